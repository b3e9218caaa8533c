// The fuzz input as the readers take it: a file with a path, made in memory (memfd), never on disk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

class MemoryFile {
public:
    MemoryFile(const std::uint8_t* data, std::size_t size) : fd_(memfd_create("fuzz-input", 0))
    {
        if (fd_ < 0)
            std::abort();
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = write(fd_, data + done, size - done);
            if (n <= 0)
                std::abort();
            done += static_cast<std::size_t>(n);
        }
    }
    ~MemoryFile() { close(fd_); }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    std::string Path() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

// The folder the targets that write files write in: the memory-backed /dev/shm where there is one
// (a flush to the disk per input would set the pace), else the temporary folder.
inline const std::string& FuzzWritingFolder()
{
    static const std::string folder = [] {
        std::error_code error;
        if (std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0)
            return std::string("/dev/shm");
        return std::filesystem::temp_directory_path(error).string();
    }();
    return folder;
}

// A folder of the run's own in the writing folder, for readers that find files beside each other by name.
inline const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        std::string pattern = FuzzWritingFolder() + "/fuzz-input-XXXXXX";
        if (!mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

inline void WriteScratchFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
