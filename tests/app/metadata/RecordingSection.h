#pragma once

// A section of the metadata editor that records every call of the contract as "<section>.<member>"
// into one journal shared by the four tabs, and can be told to fail in one member.

#include "app/metadata/UctrlMetaSection.h"

#include <QStringList>
#include <functional>
#include <stdexcept>

class RecordingSection : public forms::UserControl {
    Q_OBJECT
public:
    RecordingSection(forms::ControlHost& host, const QString& name, QWidget* container)
        : UserControl(host, name, container)
    {
    }

    // The calls of every recording section, in order.
    static QStringList& Journal()
    {
        static QStringList journal;
        return journal;
    }
    // "<section>.<member>" that throws instead of returning.
    static QString& FailOn()
    {
        static QString failing;
        return failing;
    }
    // Runs with each call as it is recorded (e.g. to look at the screen in the middle of a command).
    static std::function<void(const QString&)>& OnCall()
    {
        static std::function<void(const QString&)> hook;
        return hook;
    }

    Q_INVOKABLE void UserControl_Init() { Record("UserControl_Init"); }
    Q_INVOKABLE void ClearControls() { Record("ClearControls"); }
    Q_INVOKABLE void XMLMetaObjectToMetaUI() { Record("XMLMetaObjectToMetaUI"); }
    Q_INVOKABLE void XMLRefSystemToMetaUI() { Record("XMLRefSystemToMetaUI"); }
    Q_INVOKABLE void XMLIDToMetaUI(bool reset = false) { Record(reset ? "XMLIDToMetaUI(True)" : "XMLIDToMetaUI"); }
    Q_INVOKABLE void XMLDataQualityToMetaUI() { Record("XMLDataQualityToMetaUI"); }
    Q_INVOKABLE void Wizard() { Record("Wizard"); }
    Q_INVOKABLE void SStabEnable() { Record("SStabEnable"); }
    Q_INVOKABLE void init_focus(short index) { Record("init_focus(" + QString::number(index) + ")"); }

private:
    void Record(const QString& member)
    {
        const QString call = Name() + u'.' + member;
        Journal() << call;
        if (OnCall())
            OnCall()(call);
        if (call == FailOn())
            throw std::runtime_error("the section failed in " + call.toStdString());
    }
};

// A section that offers nothing of the contract.
class MuteSection : public forms::UserControl {
    Q_OBJECT
public:
    MuteSection(forms::ControlHost& host, const QString& name, QWidget* container) : UserControl(host, name, container) {}
};
