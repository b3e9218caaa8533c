// Zip archives as Kessik extracts them: opened, every entry written below a fresh folder (entries that
// lead outside it refuse the archive), closed. Whatever the bytes, nothing may land outside the folder.
#include "FuzzInput.h"
#include "outside/kessik/Kessik.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 1 << 16)
        return 0;
    const MemoryFile file(data, size);
    std::string pattern = FuzzWritingFolder() + "/kessik-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path base(pattern);
    const std::filesystem::path inside = base / "inside";
    if (ArchiveOpen(file.Path().c_str()) == 1) {
        Extract(inside.string().c_str());
        ArchiveClose();
    }
    // Only the extraction folder may have been written.
    for (const auto& entry : std::filesystem::directory_iterator(base))
        if (entry.path() != inside)
            std::abort();
    std::error_code ec;
    std::filesystem::remove_all(base, ec);
    return 0;
}
