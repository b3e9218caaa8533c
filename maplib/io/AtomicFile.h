// The one way the library writes a file: the bytes go to a temporary file beside the target, which is
// flushed to the disk and renamed over the target only when every byte is in. Any failure (or an
// object destroyed before Commit) removes the temporary file and leaves the target as it was. The
// file is created with the ordinary permissions (0666 less the umask). Plain C++, no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

namespace io {

class AtomicFile {
public:
    // Opens "<target>.part", or the temporary name given (the map loaders keep their own: ".TXB",
    // ".TXM", ".TBD"); a file left there by an earlier run is replaced.
    explicit AtomicFile(std::filesystem::path target, std::filesystem::path temporary = {});
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // false when a write failed (then every later one and Commit fail too).
    bool Write(const void* data, std::size_t size);
    bool Write(std::string_view bytes) { return Write(bytes.data(), bytes.size()); }
    // The file as a C stream, for encoders that write to one (libjpeg, libpng); null when not open.
    // Once taken, every write goes through it; Commit flushes it.
    std::FILE* Stream();
    // Flushes the file to the disk, closes it and renames it over the target; false (and nothing
    // left behind) on any failure.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Discard();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }

private:
    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;  // owns fd_ once taken
    bool failed_ = false;
};

// Writes the bytes in place of the file at target through an AtomicFile.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

}  // namespace io
