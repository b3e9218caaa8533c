// Files of the fuzz targets that write what they read: a name in the temporary folder that is the
// process's own in the writing folder, and the bytes of a file.
#pragma once

#include "FuzzInput.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

inline std::string FuzzTempName(const std::string& tag, const std::string& suffix)
{
    return FuzzWritingFolder() + "/fuzz-" + tag + "-" + std::to_string(getpid()) + suffix;
}

inline std::vector<char> FuzzFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The check of a reader that writes what it read: the file first, written from the input, read back
// and written again as second, must give the same bytes. Both files are removed.
template <typename Reader>
bool FuzzSameBytesAgain(const std::string& first, const std::string& second, Reader readAndWriteAgain)
{
    const bool same = readAndWriteAgain() && FuzzFileBytes(first) == FuzzFileBytes(second);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
    return same;
}
