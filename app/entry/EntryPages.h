#pragma once

// What the project and borehole entry pages share: the small field handlers and the steps to the
// next pages.

#include "platform/forms/Forms.h"

#include <QString>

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

// Both open the next page for the borehole `current` shows (PageHoleOf), which becomes current again
// first (a click in the tree may have made another one current since).
//
// Opens the field test page from `current` as the page order does after the layer page: the page's
// InitArray and Setting, `current` hidden, the page shown at the tab of the first selected field test
// (in the order SPT, TCR/RQD, DSF, joint spacing, water pressure, permeability, pressuremeter, Q: tabs
// 0 to 7, else 8) with that tab's grid focused (on tabs 4 to 6 at column 2 of row 1). False, with
// nothing changed, while no field test page is registered or when the user keeps the input not saved
// on it (LoadDataPage). Failures go to the caller.
bool OpenFieldTestPage(forms::Form& current);

// Opens a page of the page order by its registered name: its Setting, `current` hidden, the page shown
// and its grid focused. False, with nothing changed, while no page of that name is registered or when
// the user keeps the input not saved on it (LoadDataPage).
bool OpenPageWithGrid(forms::Form& current, const QString& name);
