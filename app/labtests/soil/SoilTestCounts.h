#pragma once

#include "platform/forms/TextBox.h"

#include <QString>

// The test-count boxes of the consolidation and triaxial pages ("시험 갯수 :"): a count is a whole
// number of at most two digits.

// Checks the box as the pages' change handlers do: an empty box passes; a text that is not a whole
// number ("-1", ".5" and letters alike) gives "숫자를 입력하세요", one of more than two digits the
// two-digit message ("주의: 최고 2 자리까지의 값을 입력하세요."); on failure the box is emptied and
// takes the focus back (the emptying raises its change handling again).
bool CheckTestCount(forms::TextBox& box);

// The count a box holds; an empty box, or anything that is not a whole number of 0 to 99, counts as 0.
long TestCountOf(const QString& text);

// The largest count a box takes.
inline constexpr long kMaxTestCount = 99;
