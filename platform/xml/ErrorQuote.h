#pragma once

#include "platform/xml/ParseError.h"

namespace xml {

// The error as a message to the user quotes it: code, line and position as they are, the reason cut to
// kQuotedReasonChars characters and the faulty line to kQuotedLineChars characters around the error
// position, "…" standing for each part left out; line breaks and tabs in the quote become spaces. A line
// of millions of characters quoted whole keeps a message box laying itself out for minutes.
inline constexpr int kQuotedLineChars = 80;
inline constexpr int kQuotedReasonChars = 300;
ParseError Quoted(const ParseError& error);

}  // namespace xml
