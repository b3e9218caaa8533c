// The code page a drawing's header names ($DWGCODEPAGE), as the converter knows it, and the texts of
// the drawing decoded from it.
#pragma once

#include <string>
#include <string_view>

namespace dxf {

// The converter's name for a $DWGCODEPAGE value, in any case: ANSI_n and DOSn give CPn, ISO8859-n gives
// ISO-8859-n; MACINTOSH, BIG5, GB2312, JOHAB, KSC5601 (CP949) and UTF-8 are known by name. An empty,
// unknown or unconvertible name gives "CP949", the code page of the system's own drawings.
std::string CodePageCharset(std::string_view dwgCodePage);

// A text of the drawing, in the named converter code set, as UTF-8; a byte that is not valid there
// comes out as '?'.
std::string DecodeText(std::string_view text, const std::string& charset);

}  // namespace dxf
