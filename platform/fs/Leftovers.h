// Files a writer left behind when it was killed before it finished: a writer that replaces a file by
// renaming writes "<name>.XXXXXX" beside it first (six letters or digits, as mkstemp(3) and the zip
// library's writer name them) and renames it over "<name>" at its end; killed before, the temporary
// stays, as large as the file was to be, and nobody ever removes it. Plain C++, no Qt.
#pragma once

#include <filesystem>
#include <vector>

namespace fs {

// Removes the temporaries of `target` left behind: the files beside it named "<target's name>.XXXXXX",
// only those provably left (regular files, owned by this user, that no process has open: a writer still
// at work holds its temporary open, and every process that could write a file of this user's, its own or
// root's when this is root, can be looked at in /proc). `target` itself is never touched, nor any other
// name. Returns the paths removed; a file that cannot be removed stays, without a word.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& target);

// True when a process this user may look at (/proc/<pid>/fd) has the file open.
bool OpenInAnyProcess(const std::filesystem::path& file);

}  // namespace fs
