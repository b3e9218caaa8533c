#pragma once

#include "platform/forms/Control.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

namespace forms {

enum CheckBoxValue : int { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

// A command button: Click runs when the user presses it, and when code sets Value to true.
class CommandButton : public QPushButton, public Control {
public:
    CommandButton(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    // Pressing the button from code (VB's cmd.Value = True) runs Click.
    void SetValue(bool value);
    bool Default() const { return isDefault(); }
    void SetDefault(bool isDefault) { setDefault(isDefault); }

    Event<> Click{this, "Click"};
};

// A check box: Value 0 unchecked, 1 checked, 2 grayed. Click runs at once on every change of Value, by
// the user or by code.
class CheckBox : public QCheckBox, public Control {
public:
    CheckBox(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    int Value() const;
    void SetValue(int value);

    Event<> Click{this, "Click"};

protected:
    void nextCheckState() override;
};

// An option button; the option buttons of one container exclude each other. Click runs at once when
// Value becomes true, by the user or by code.
class OptionButton : public QRadioButton, public Control {
public:
    OptionButton(ControlHost& host, const QString& name, QWidget* container = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    bool Value() const { return isChecked(); }
    void SetValue(bool value);

    Event<> Click{this, "Click"};
};

}  // namespace forms
