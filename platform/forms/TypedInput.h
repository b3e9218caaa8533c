#pragma once

// The user's own input in a form: a form notes that its user gave input in its controls (text typed, an
// entry picked, a box ticked, an option or a date chosen, a grid cell typed into or emptied), never what
// code writes into them. The controls note it before their own event runs, so a handler that loads the
// form anew has the last word; the program clears the note where the form is loaded or saved.

class QWidget;

namespace forms {

class Form;

// Notes the user's input in `control` (a widget on a form): the form that holds it has input typed.
// Nothing is noted for a control inside one marked with NoTypedInputFrom.
void NoteTypedInput(QWidget& control);

// What the user gives in `control` and the controls inside it (a search box, say) is not input of the
// form: nothing of it is kept, so nothing of it is lost when the form goes.
void NoTypedInputFrom(QWidget& control);

// Input typed in the form since the note was last cleared.
bool InputTyped(const Form& form);
void SetInputTyped(Form& form, bool typed);

// The buttons of the question before typed input is dropped (a message box style beside VB's
// vbOKOnly ... vbRetryCancel): "저장", answered vbYes; "저장 안 함", vbNo; "취소", vbCancel.
inline constexpr int vbSaveDiscardCancel = 6;

}  // namespace forms
