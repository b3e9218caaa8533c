#pragma once

#include "platform/xml/ParseError.h"

namespace xml {

// The error as a message to the user quotes it: code, line and position as they are, the reason cut to
// kQuotedReasonChars characters and the faulty line to kQuotedLineChars characters around the error
// position, "…" standing for each part left out; the quote is Readable. A line of millions of characters
// quoted whole keeps a message box laying itself out for minutes.
inline constexpr int kQuotedLineChars = 80;
inline constexpr int kQuotedReasonChars = 300;
ParseError Quoted(const ParseError& error);

// The text as a message may show it: line breaks and tabs become spaces, and every other character that
// prints nothing (control characters, the stand-in for bytes that were no text in their encoding, a lone
// half of a surrogate pair) becomes "?", one for one; a binary file's line gives no raw bytes.
QString Readable(const QString& text);

}  // namespace xml
