// Writes a whole file under a temporary name beside it and renames it over the target, so that a
// failed write never leaves a half-written file in its place. Plain C++, no Qt.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

namespace io {

// true when the bytes were written and the file renamed into place; on failure nothing is left.
inline bool ReplaceFile(const std::filesystem::path& target, std::string_view bytes)
{
    std::filesystem::path temporary = target;
    temporary += ".tmp~";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, target, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace io
