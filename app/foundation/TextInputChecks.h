#pragma once

#include "platform/forms/TextBox.h"

// Checks of what the user types into a text box, called from the pages' change and lost-focus
// handlers. A failed check shows its message (title "정보", information icon), empties the box and
// returns false. Neither has an error handler: a failure passes to the calling page.

// The box must be empty or hold a number whose trimmed text has at most `maxLength` characters (sign and
// separators count). On failure the box also takes the focus back.
bool CheckTextNumeric(forms::TextBox& box, int maxLength);

// The box must hold a number (as the pages store it, CellNumber: "1,5" is none) with at most `integerDigits` characters before its first "." and at most
// `decimalDigits` after it (each trimmed). An empty box fails without a message. A text that is no
// number gives the box the focus back; too many digits do not.
bool CheckTextDecimal(forms::TextBox& box, int integerDigits, int decimalDigits);

// A number box takes no control character (a NUL pasted with a number, say; blanks such as a tab or a
// line break are not meant): no number holds one, so the box refuses it the moment it comes in, as it
// refuses a letter: "숫자를 입력하세요", the box emptied and given the focus back; false then. For the boxes
// whose number is checked when they are left (CheckTextDecimal), run from their Change, so that such a
// text is told at the box even when the page is saved without the box being left.
bool RefuseControlCharacters(forms::TextBox& box);
