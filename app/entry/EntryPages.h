#pragma once

// What the project and borehole entry pages share: reading a row into boxes, the page messages and
// the small field handlers.

#include "platform/db/Recordset.h"
#include "platform/forms/Forms.h"

#include <QString>

// A column read into a box: a null column reads as the empty text.
QString TextOf(const db::Recordset& rs, const char* column);

// The message of a required-field check: title "정보", OK, the information icon.
void Inform(const QString& message);

// The question of a Previous button on a page whose check failed; true when the user goes back
// without saving.
bool LeaveUnsaved();

// A box that takes numbers only: a text that is not empty and not numeric is refused with "숫자를
// 입력하세요", emptied and given the focus again. True when the text stands.
bool RefuseNonNumeric(forms::TextBox& box);

// Selects the whole text of a box when it gets the focus.
template <class Box>
void SelectAllOnFocus(Box& box)
{
    box.GotFocus = [&box] {
        box.SetSelStart(0);
        box.SetSelLength(static_cast<int>(box.Text().size()));
    };
}
