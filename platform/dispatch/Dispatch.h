#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <stdexcept>

class QWidget;
class QPluginLoader;

namespace dispatch {

// A late-bound call that could not be made: an unknown name or number, arguments that do not fit,
// a control that is gone. The caller handles it (its error handler logs it).
class DispatchError : public std::runtime_error {
public:
    explicit DispatchError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

// The dispatch interface of one control (any QObject): members called by dispatch number or by name
// at the moment of the call, properties read and written by name.
class Dispatch {
public:
    Dispatch() = default;
    explicit Dispatch(QObject* target) : target_(target) {}

    bool IsSet() const { return !target_.isNull(); }
    QObject* Target() const { return target_.data(); }

    // Calls the member that the class info "DispId.<number>" names.
    QVariant Invoke(int dispId, const QVariantList& args = {});
    // Calls the invokable member of that name (letter case ignored, as late binding did) whose
    // parameter count matches; each argument is converted to the parameter's type.
    QVariant Invoke(const QString& name, const QVariantList& args = {});

    QVariant GetProperty(const QString& name) const;
    void SetProperty(const QString& name, const QVariant& value);

    // The member name of a dispatch number, or an empty text.
    QString NameOf(int dispId) const;

private:
    QPointer<QObject> target_;
};

// Connects a control's event (a signal, by its normalized signature such as
// "GetCurrentPos(double&,double&)") to a receiver's slot or invokable method of the same parameters.
// Direct connection, so by-reference arguments written by the receiver reach the control.
bool ConnectEvent(QObject* control, const char* signalSignature, QObject* receiver, const char* slotSignature);

// A control made by a plug-in of the program folder. The control widget is owned by its parent.
struct LoadedControl {
    QWidget* widget = nullptr;
    Dispatch dispatch;
    QString error;  // why nothing was loaded
};

// Loads the plug-in named `library` (e.g. "Vantor2DXGeo") from `folder` and makes its control inside
// `parent`. A missing or broken plug-in gives no widget and the reason in `error`.
LoadedControl LoadControl(const QString& folder, const QString& library, QWidget* parent);

}  // namespace dispatch
