// A file read by records: opened once (a regular file only, no larger than a cap), its size taken at
// opening, and every read naming its offset and length, checked against that size before anything is
// read. Reads go through a window of the file kept in memory, so that records read one after another
// cost one system call per window, not one per record. Copies share the open file and its window.
// Plain C++, no Qt.
#pragma once

#include "maplib/io/WholeFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace io {

class RecordFile {
public:
    RecordFile() = default;

    // The file, or nothing with why filled as OpenRegularFile fills it.
    static std::optional<RecordFile> Open(const std::string& path, std::uint64_t maxBytes = MaxWholeFileBytes,
                                          WholeFileRefusal* why = nullptr);

    bool IsOpen() const { return file_ != nullptr; }
    const std::string& Path() const;
    // The size seen at opening; every read is held to it.
    std::uint64_t Size() const;
    // True when count bytes at offset lie inside the file.
    bool Holds(std::uint64_t offset, std::uint64_t count) const;
    // Copies count bytes at offset to target: false (target unspecified) when they pass the end of the
    // file, or the file gives fewer (it shrank since it was opened) or fails.
    bool ReadAt(std::uint64_t offset, void* target, std::size_t count) const;

private:
    struct File;
    std::shared_ptr<File> file_;
};

}  // namespace io
