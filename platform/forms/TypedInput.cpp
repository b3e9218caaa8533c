/*
 * Keeps the note of user input as a dynamic Qt property on the form; a property never set reads as
 * false.
 */
#include "platform/forms/TypedInput.h"

#include "platform/forms/Form.h"

namespace forms {

namespace {

constexpr char kInputTyped[] = "inputTyped";
constexpr char kNoTypedInput[] = "noTypedInput";

}  // namespace

void NoteTypedInput(QWidget& control)
{
    for (QWidget* w = &control; w; w = w->parentWidget()) {
        // Tested before the form, from the control itself upwards, so a marked widget on the way
        // ends the walk.
        if (w->property(kNoTypedInput).toBool())
            return;
        if (auto* form = dynamic_cast<Form*>(w)) {
            SetInputTyped(*form, true);
            return;
        }
    }
}

void NoTypedInputFrom(QWidget& control) { control.setProperty(kNoTypedInput, true); }

bool InputTyped(const Form& form) { return form.property(kInputTyped).toBool(); }

void SetInputTyped(Form& form, bool typed) { form.setProperty(kInputTyped, typed); }

}  // namespace forms
