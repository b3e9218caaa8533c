#pragma once

// The section contract of the metadata editor. The editor window talks to the four section controls
// on its tabs only through these members, called late-bound by name (platform/dispatch): it holds no
// typed interface to them, receives no events from them and uses no result.
//
//   member                              UctrlObjectInfo        UctrlRefSystem        UctrlIDInfo        UctrlDataQuality
//   set-up of combos and list views     UserControl_Init       UserControl_Init      UserControl_Init   UserControl_Init
//   empty every control                 ClearControls          ClearControls         ClearControls      ClearControls
//   load the controls from gMetaDoc     XMLMetaObjectToMetaUI  XMLRefSystemToMetaUI  XMLIDToMetaUI      XMLDataQualityToMetaUI
//   fill defaults for a new document    Wizard                 Wizard                Wizard             Wizard
//   identification only                                                              SStabEnable, init_focus(short)
//
// Only XMLIDToMetaUI (an optional boolean the editor never passes) and init_focus take an argument. A
// section that lacks a member makes the call fail with dispatch::DispatchError.
//
// A section control is a QWidget whose members are Q_INVOKABLE. Each tab's control is made by the
// factory installed for the tab; a section joins from its own file:
//
//     static const MetaSectionRegistration<UctrlObjectInfo> registration(kObjectInfoTab);
//
// A tab whose section is not part of the program holds a UctrlEmptySection.

#include "platform/dispatch/Dispatch.h"
#include "platform/forms/Form.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <memory>

namespace forms {
class CommandButton;
}

// The tabs of the editor's SSTab1, each with its section.
enum MetaSectionTab : int {
    kObjectInfoTab = 0,   // UctrlObjectInfo
    kRefSystemTab = 1,    // UctrlRefSystem
    kIDInfoTab = 2,       // UctrlIDInfo
    kDataQualityTab = 3,  // UctrlDataQuality
};
inline constexpr int kMetaSectionCount = 4;

// The control name and the load-from-document member of the section on a tab (0 to 3).
QString MetaSectionName(int tab);
QString MetaSectionLoadMember(int tab);

// One section as the window holds it: the control and its dispatch interface.
class UctrlMetaSection {
public:
    UctrlMetaSection() = default;
    UctrlMetaSection(std::unique_ptr<QWidget> control, int tab);

    QWidget* Control() const { return control_.get(); }
    const QString& Name() const { return name_; }
    // Calls a member by name; dispatch::DispatchError when the section has no such member, and
    // whatever the member itself throws.
    void Call(const QString& member, const QVariantList& args = {});
    // The section's load-from-document member (without arguments).
    void LoadFromDocument();

private:
    std::unique_ptr<QWidget> control_;
    QString name_;
    QString loadMember_;
    dispatch::Dispatch dispatch_;
};

// Makes the section control of a tab, named `name`, inside `container` (the tab's page), with `host`
// the editor window.
using MetaSectionFactory =
    std::function<std::unique_ptr<QWidget>(forms::ControlHost& host, const QString& name, QWidget* container)>;

// Installs the factory of a tab (0 to 3) and returns the one it replaces; an empty factory puts the
// empty section back. The window makes its sections when it is created.
MetaSectionFactory SetMetaSectionFactory(int tab, MetaSectionFactory factory);
// The section control of a tab as the installed factory makes it. Its text boxes keep only the
// characters an XML document can hold (xml::XmlText), as the document keeps what they write.
std::unique_ptr<QWidget> MakeMetaSection(int tab, forms::ControlHost& host, QWidget* container);

template <class T>
struct MetaSectionRegistration {
    explicit MetaSectionRegistration(int tab)
    {
        SetMetaSectionFactory(tab, [](forms::ControlHost& host, const QString& name, QWidget* container) {
            return std::unique_ptr<QWidget>(std::make_unique<T>(host, name, container));
        });
    }
};

// The buttons of a section whose click changes the document (a list's 추가 and 삭제, a record added or
// deleted, a contact or converted coordinates put in): a click of the user's is input in the editor,
// noted on its form as the boxes note what is typed (platform/forms/TypedInput), so that the document
// is not dropped unasked. A click raised by code notes nothing.
void NoteInputOnClick(std::initializer_list<forms::CommandButton*> buttons);

// A section that answers every member of the contract and does nothing: it holds a tab until the
// section of that tab is part of the program.
class UctrlEmptySection : public forms::UserControl {
    Q_OBJECT
public:
    UctrlEmptySection(forms::ControlHost& host, const QString& name, QWidget* container);

    Q_INVOKABLE void UserControl_Init() {}
    Q_INVOKABLE void ClearControls() {}
    Q_INVOKABLE void XMLMetaObjectToMetaUI() {}
    Q_INVOKABLE void XMLRefSystemToMetaUI() {}
    Q_INVOKABLE void XMLIDToMetaUI(bool reset = false) { (void)reset; }
    Q_INVOKABLE void XMLDataQualityToMetaUI() {}
    Q_INVOKABLE void Wizard() {}
    Q_INVOKABLE void SStabEnable() {}
    Q_INVOKABLE void init_focus(short index) { (void)index; }
};
