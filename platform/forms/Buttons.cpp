#include "platform/forms/Buttons.h"
#include "platform/forms/TypedInput.h"

#include "platform/vb/VbRuntime.h"

#include <QScopedValueRollback>

namespace forms {

namespace {

// Above 0 while code sets an option button's Value: the option is not the user's choice. One count
// serves every option button: the program runs on one thread.
int settingOption = 0;

}  // namespace

CommandButton::CommandButton(ControlHost& host, const QString& name, QWidget* container)
    : QPushButton(nullptr), Control(*this, host, name, container)
{
    setAutoDefault(false);
    QObject::connect(this, &QPushButton::clicked, this, [this] { Click.Raise(); });
}

void CommandButton::SetValue(bool value)
{
    if (value)
        Click.Raise();
}

CheckBox::CheckBox(ControlHost& host, const QString& name, QWidget* container)
    : QCheckBox(nullptr), Control(*this, host, name, container)
{
    QObject::connect(this, &QCheckBox::stateChanged, this, [this] { Click.Raise(); });
}

int CheckBox::Value() const
{
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::SetValue(int value)
{
    if (value < vbUnchecked || value > vbGrayed)
        throw vb::VbError(380, QStringLiteral("Invalid property value"));
    if (value == vbGrayed)
        setTristate(true);
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
}

void CheckBox::nextCheckState()
{
    // The user only ticks and unticks; grayed is set by code.
    NoteTypedInput(*this);
    setCheckState(checkState() == Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
}

OptionButton::OptionButton(ControlHost& host, const QString& name, QWidget* container)
    : QRadioButton(nullptr), Control(*this, host, name, container)
{
    QObject::connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        if (settingOption == 0)
            NoteTypedInput(*this);  // chosen by the user
        Click.Raise();
    });
}

void OptionButton::SetValue(bool value)
{
    if (value == isChecked())
        return;
    const QScopedValueRollback setting(settingOption, settingOption + 1);
    if (value) {
        setChecked(true);
        return;
    }
    // Qt keeps the checked button of an exclusive group checked; VB lets code clear it.
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(true);
}


}  // namespace forms
