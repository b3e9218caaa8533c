// Numbers as the library writes them into files, URLs and its own texts: always with a point, never
// with the host's decimal comma or grouping, whatever locale the program or the host set for the C
// library (the library and the map control load into other programs). Plain C++, no Qt.
#pragma once

#include <array>
#include <charconv>
#include <string>

namespace io {

// The value as "%.<decimals>f" prints it in the C locale ("nan", "inf" and "-inf" as printf does).
inline std::string FixedText(double value, int decimals)
{
    std::array<char, 512> text{};
    const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    if (error != std::errc())
        return std::string();
    return std::string(text.data(), end);
}

}  // namespace io
