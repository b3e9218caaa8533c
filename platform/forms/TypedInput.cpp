#include "platform/forms/TypedInput.h"

#include "platform/forms/Form.h"

namespace forms {

namespace {

constexpr char kInputTyped[] = "inputTyped";

}  // namespace

void NoteTypedInput(QWidget& control)
{
    for (QWidget* w = &control; w; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<Form*>(w)) {
            SetInputTyped(*form, true);
            return;
        }
    }
}

bool InputTyped(const Form& form) { return form.property(kInputTyped).toBool(); }

void SetInputTyped(Form& form, bool typed) { form.setProperty(kInputTyped, typed); }

}  // namespace forms
