// The system's code page (CP949) of the map library's own files, converted to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace gdi {

// Bytes that are not valid CP949 (or UTF-8) come out as '?'.
std::string Cp949ToUtf8(std::string_view text);
std::string Utf8ToCp949(std::string_view text);

}  // namespace gdi
