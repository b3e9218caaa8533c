#pragma once

#include <QObject>
#include <QString>
#include <QtPlugin>

class QWidget;

// What an embeddable control's plug-in offers its host: one factory that makes the control.
// The control is a QWidget whose methods are Q_INVOKABLE, whose properties are Q_PROPERTY and whose
// events are signals; its dispatch numbers are class infos "DispId.<number>" naming the member,
// e.g. Q_CLASSINFO("DispId.2", "OnZoomIn").
class IControlFactory {
public:
    virtual ~IControlFactory() = default;
    virtual QString ControlName() const = 0;
    virtual QWidget* CreateControl(QWidget* parent) = 0;
};

#define BorvaneControlFactory_iid "org.borvane.ControlFactory/1.0"
Q_DECLARE_INTERFACE(IControlFactory, BorvaneControlFactory_iid)
