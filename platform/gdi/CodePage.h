// The system's code page (CP949) of the map library's own files, converted to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

// Bytes that are not valid CP949 (or UTF-8) come out as '?'. When the converter cannot be had at all,
// the ASCII bytes (the same in both) come through and every other byte comes out as '?'.
std::string Cp949ToUtf8(std::string_view text);
std::string Utf8ToCp949(std::string_view text);

// The conversion behind both, between two iconv code sets that agree on ASCII (open to tests).
std::string ConvertCodePage(std::string_view text, const char* to, const char* from);

}  // namespace gdi
