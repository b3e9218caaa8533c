// The one way the suite writes a file over its target: the bytes go to a temporary file made
// exclusively beside the target under a name no one else holds, which is flushed and synced to the
// disk and renamed over the target only when every byte is in; the folder is then synced, so the
// rename itself survives a crash. The new file keeps the permissions of the file it replaces (a new
// target gets the ordinary 0666 less the umask). Any failure, or an object destroyed before Commit,
// removes the temporary file and leaves the target as it was; Error() tells what failed and where.
// Plain C++, no Qt, so that every layer (maplib's io included) can use it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace io {

class AtomicFile {
public:
    // Opens a fresh temporary file ".<name>.<random>~" beside the target, or the temporary name given
    // (the map loaders keep their own: ".TXB", ".TXM", ".TBD"; a file left there is replaced).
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
    // Appends every byte of the file at source (read in pieces); false when it cannot be read or
    // written.
    bool CopyFrom(const std::filesystem::path& source);
    // Flushes and syncs what was written, the file staying open and unplaced, so that it can be read
    // back (TemporaryPath) before Commit puts it in place; false on a failure.
    bool Sync();
    // Syncs the file, closes it, renames it over the target and syncs the folder; false (and nothing
    // left behind) on any failure.
    bool Commit();
    // Drops what was written; the target stays as it was.
    void Discard();

    const std::filesystem::path& Target() const { return target_; }
    const std::filesystem::path& TemporaryPath() const { return temporary_; }
    // Why the file could not be written: "<target>: <reason>"; empty while nothing failed.
    const std::string& Error() const { return error_; }

private:
    bool Fail(const char* step, int code);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::string error_;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;  // owns fd_ once taken
    bool failed_ = false;
    bool synced_ = false;
};

// Writes the bytes in place of the file at target through an AtomicFile; on a failure, false and
// (when asked for) the reason in *error.
bool WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes, std::string* error = nullptr);

// Copies the file at source in place of target through an AtomicFile (the copy is the whole file or
// nothing); false and the reason in *error when the source cannot be read or the target written.
bool CopyFileAtomically(const std::filesystem::path& source, const std::filesystem::path& target,
                        std::string* error = nullptr);

}  // namespace io
