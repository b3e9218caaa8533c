/*
 * Deletes the regular files beside a target that carry its name, a dot and six letters or digits,
 * once no process is seen holding them open. RemoveLeftoverTemporaries walks the target's folder
 * and puts each entry through the cheap tests first: the name, then lstat, and last
 * OpenInAnyProcess, which scans the descriptors listed under /proc. No state is kept between
 * calls.
 */
#include "platform/fs/Leftovers.h"

#include <cctype>
#include <string>
#include <system_error>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs {

namespace {

// "<name>." and six letters or digits.
bool TemporaryOf(const std::string& candidate, const std::string& name)
{
    // The 7 is the dot plus six characters: for "a.db" (4) only names of 11 fit, such as
    // "a.db.Ab12Cd", with the dot at index 4. Testing the size first keeps that index in range.
    if (candidate.size() != name.size() + 7 || candidate.compare(0, name.size(), name) != 0 || candidate[name.size()] != '.')
        return false;
    for (std::size_t i = name.size() + 1; i < candidate.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(candidate[i])))
            return false;
    return true;
}

bool AllDigits(const char* text)
{
    // Without this an empty text would pass the loop and count as digits.
    if (!*text)
        return false;
    for (; *text; ++text)
        if (!std::isdigit(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

}  // namespace

bool OpenInAnyProcess(const std::filesystem::path& file)
{
    // Device and inode are compared, not paths, so a file opened through another hard link still
    // matches.
    struct stat wanted {};
    if (::stat(file.c_str(), &wanted) != 0)
        return false;
    DIR* processes = ::opendir("/proc");
    if (!processes)
        return true;  // nothing can be seen: taken as open
    bool open = false;
    while (!open) {
        const dirent* process = ::readdir(processes);
        if (!process)
            break;
        if (!AllDigits(process->d_name))
            continue;
        const std::string folder = std::string("/proc/") + process->d_name + "/fd";
        DIR* descriptors = ::opendir(folder.c_str());
        if (!descriptors)
            continue;  // ended meanwhile, or another user's
        while (const dirent* descriptor = ::readdir(descriptors)) {
            if (!AllDigits(descriptor->d_name))
                continue;
            struct stat info {};
            if (::stat((folder + '/' + descriptor->d_name).c_str(), &info) == 0 && info.st_dev == wanted.st_dev &&
                info.st_ino == wanted.st_ino) {
                open = true;
                break;
            }
        }
        ::closedir(descriptors);
    }
    ::closedir(processes);
    return open;
}

std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& target)
{
    std::vector<std::filesystem::path> removed;
    const std::string name = target.filename().string();
    if (name.empty())
        return removed;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::error_code error;
    // With the error_code overloads, a folder that cannot be read ends the loop instead of
    // throwing.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        const std::filesystem::path candidate = entry->path();
        if (!TemporaryOf(candidate.filename().string(), name))
            continue;
        struct stat info {};
        // lstat does not follow links, so a symbolic link with a matching name is skipped.
        if (::lstat(candidate.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
            continue;
        if (OpenInAnyProcess(candidate))
            continue;
        if (::unlink(candidate.c_str()) == 0)
            removed.push_back(candidate);
    }
    return removed;
}

}  // namespace fs
