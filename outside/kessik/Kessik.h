// Kessik: a zip archive of files and folders, one archive at a time, for callers that bind the
// functions by name. Paths are UTF-8.
//
// Every function returns 1 on success and 0 on failure; ArchiveLastError() then tells why. An archive
// is written only by ArchiveClose, to a temporary file that replaces the target when complete: a failure
// anywhere leaves no partial archive and an older archive at the path as it was.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define KESSIK_API __declspec(dllexport)
#else
#define KESSIK_API __attribute__((visibility("default")))
#endif

extern "C" {

typedef int32_t (*KessikPathFn)(const char* path);
typedef int32_t (*KessikCloseFn)();
typedef const char* (*KessikErrorFn)();

// Starts a new, empty archive to be written at the path (an archive there is replaced at the close);
// an archive still current is discarded first.
KESSIK_API int32_t ArchiveNew(const char* path) noexcept;
// Makes the existing archive at the path current, for adding or extracting.
KESSIK_API int32_t ArchiveOpen(const char* path) noexcept;
// Adds the file under its own name. A failure of this or of AddFolder discards the current archive.
KESSIK_API int32_t AddFile(const char* path) noexcept;
// Adds the folder and everything below it, named relative to the folder's parent ("P/", "P/P.mdb",
// "P/Image/"), with UTF-8 names; symbolic links are left out.
KESSIK_API int32_t AddFolder(const char* path) noexcept;
// Takes the entry of that name, as AddFolder names its entries ("P/P.mdb.lock"), out of the current
// archive; at the close it is not written (an existing archive's entry is dropped from it). An archive
// without such an entry stays as it is: that is no failure. A failure discards the current archive.
KESSIK_API int32_t DeleteEntry(const char* name) noexcept;
// Writes every entry of the current archive below the folder (created when missing). The whole
// extraction is refused before anything is written (the folder included) when an entry's name is
// absolute or climbs out of the folder, an entry is a symbolic link or another special file, an entry
// would stand where another entry or an existing file needs a folder (or the other way round), or the
// entries unpack to more than the extraction limit or than the folder's disk has free. A failure
// discards the current archive.
KESSIK_API int32_t Extract(const char* folder) noexcept;
// The most bytes one extraction may unpack, all entries together (0: the default, DefaultExtractLimit).
// Stays for every later extraction. Always succeeds.
KESSIK_API int32_t SetExtractLimit(uint64_t bytes) noexcept;
// Writes and closes the current archive; a failure discards it.
KESSIK_API int32_t ArchiveClose() noexcept;
// The reason of the last failure (UTF-8), empty after a success.
KESSIK_API const char* ArchiveLastError() noexcept;
}

// The extraction limit until SetExtractLimit says otherwise: 512 MiB, well above a project folder's
// database and photos, far below what a small archive of repeated bytes unpacks to.
inline constexpr uint64_t DefaultExtractLimit = uint64_t{512} << 20;

namespace KessikNames {
inline constexpr const char* kLibrary = "Kessik";
inline constexpr const char* ArchiveNew = "ArchiveNew";
inline constexpr const char* ArchiveOpen = "ArchiveOpen";
inline constexpr const char* AddFile = "AddFile";
inline constexpr const char* AddFolder = "AddFolder";
inline constexpr const char* DeleteEntry = "DeleteEntry";
inline constexpr const char* Extract = "Extract";
inline constexpr const char* SetExtractLimit = "SetExtractLimit";
inline constexpr const char* ArchiveClose = "ArchiveClose";
inline constexpr const char* ArchiveLastError = "ArchiveLastError";
}  // namespace KessikNames
