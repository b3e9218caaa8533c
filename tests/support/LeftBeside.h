#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The temporary files the atomic writer left beside target (".<name>.<tag>~"): none once a write is
// over, whether it succeeded or failed.
inline std::vector<std::string> LeftBeside(const std::filesystem::path& target)
{
    std::vector<std::string> left;
    const std::string prefix = "." + target.filename().string() + ".";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && name.back() == '~')
            left.push_back(name);
    }
    return left;
}
