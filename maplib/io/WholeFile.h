// Whole files written in one step: the bytes go to a temporary file beside the target ("<path>.part"),
// which is renamed over the target only when every byte was written. A failure leaves the target
// as it was and no temporary file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <system_error>

inline bool WriteWholeFile(const std::string& path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        return false;
    const std::string temporary = path + ".part";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}
