/*
 * Keeps one zip archive open at a time behind C functions that return 1 or 0, with the reason for
 * a 0 kept as text. Opening sets the shared state, additions and deletions are queued in libzip's
 * handle, and only ArchiveClose writes them to disk. A failed add, delete or extraction on an open
 * archive drops that archive with its unwritten changes, so the caller has to open it again.
 * Extraction first checks the whole archive against the target folder, the size limit and the free
 * space, then unpacks entry by entry. The state is shared without a lock, so calls must not
 * overlap.
 */
#include "outside/kessik/Kessik.h"

#include "platform/fs/AtomicFile.h"

#include <zip.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fsys = std::filesystem;

namespace {

// The one current archive and the reason of the last failure.
struct State {
    // Owned here: it is null when no archive is open, and either zip_discard or a successful
    // zip_close releases it.
    zip_t* archive = nullptr;
    std::string path;
    // True when the archive came from ArchiveNew. ArchiveClose uses it to refuse writing a new
    // archive that has no entries.
    bool created = false;
    std::string lastError;
    // Upper bound in bytes for the unpacked total of one extraction. It belongs to no archive, so
    // it outlives closing and discarding.
    uint64_t extractLimit = DefaultExtractLimit;
};

State& state()
{
    static State s;
    return s;
}

// Returns 0 so that a caller can record the reason and leave in one statement. It leaves the
// archive alone; the exported functions decide whether to discard it.
int32_t Fail(std::string reason)
{
    state().lastError = std::move(reason);
    return 0;
}

int32_t Succeed()
{
    state().lastError.clear();
    return 1;
}

// Copies the text, because libzip owns the original and it would not outlive the handle that
// DiscardCurrent releases.
std::string ZipReason(zip_t* archive)
{
    return zip_strerror(archive);
}

// A failed zip_open returns no handle to ask, only a code, so a temporary zip_error_t turns the
// code into text. The text is copied before zip_error_fini releases it.
std::string OpenReason(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string reason = zip_error_strerror(&error);
    zip_error_fini(&error);
    return reason;
}

// Drops the archive without writing, so the file on disk stays as it was before the queued
// changes. lastError is left untouched, which lets callers record a reason first and discard
// afterwards.
void DiscardCurrent()
{
    State& s = state();
    if (s.archive)
        zip_discard(s.archive);
    s.archive = nullptr;
    s.path.clear();
}

int32_t Open(const char* path, int flags)
{
    if (!path || !*path)
        return Fail("No archive path was given.");
    // The previous archive goes before the new one is tried, so a failed open leaves none open. A
    // missing path is refused earlier and leaves the current archive in place.
    DiscardCurrent();
    int code = 0;
    zip_t* archive = zip_open(path, flags, &code);
    if (!archive)
        return Fail(std::string("Cannot open the archive ") + path + ": " + OpenReason(code));
    state().archive = archive;
    state().path = path;
    state().created = (flags & ZIP_CREATE) != 0;
    return Succeed();
}

int32_t AddOneFile(const fsys::path& file, const std::string& name)
{
    zip_t* archive = state().archive;
    // Start 0 and length -1 take the whole file. libzip reads the data only in zip_close, so the
    // file must stay in place until ArchiveClose.
    zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
    if (!source)
        return Fail("Cannot read " + file.string() + ": " + ZipReason(archive));
    // ZIP_FL_OVERWRITE makes a second file of the same name replace the first entry instead of
    // failing.
    if (zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // zip_file_add takes over the source only when it succeeds; after a failure it still has
        // to be freed here.
        zip_source_free(source);
        return Fail("Cannot add " + name + ": " + ZipReason(archive));
    }
    return 1;
}

int32_t AddOneFolder(const std::string& name)
{
    zip_t* archive = state().archive;
    // libzip adds the closing slash itself, so names come without one. There is no overwrite flag
    // here: a folder entry that already exists makes the call fail.
    if (zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
        return Fail("Cannot add " + name + "/: " + ZipReason(archive));
    return 1;
}

// An entry name that stays inside the extraction folder: relative, no empty or ".." step.
bool SafeEntryName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos ||
        name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos)
            end = name.size();
        const std::string step = name.substr(start, end - start);
        if (step == "..")
            return false;
        // An empty step is allowed only at the very end, where a folder's slash leaves it. "a/b/"
        // gives "a", "b" and an empty step with end at size 4, and passes; "a//b" gives an empty
        // step with end at 2, and is refused.
        if (step.empty() && end != name.size())
            return false;
        start = end + 1;
    }
    return true;
}

// Compares whole path steps, not characters, so "/out" holds "/out/a" but not "/outer/a". The base
// counts as inside itself.
bool Inside(const fsys::path& base, const fsys::path& target)
{
    const auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end();
}

// The file type an entry's attributes give (S_IFREG, S_IFDIR, S_IFLNK, …), 0 when they give none (an
// archive made elsewhere than on Unix says nothing of links).
mode_t EntryType(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0 || system != ZIP_OPSYS_UNIX)
        return 0;
    // Unix archivers keep the file mode in the upper 16 bits. Attributes of 0xA1FF0000 shift to
    // 0xA1FF, and the mask leaves 0xA000, which is S_IFLNK.
    return static_cast<mode_t>(attributes >> 16) & S_IFMT;
}

// The nearest folder at or above path that exists (for the free space of a folder still to be made).
fsys::path ExistingAncestor(fsys::path path)
{
    std::error_code ec;
    // Climbs one step at a time and stops at the root, which has no relative part left. For
    // "/a/b/c" where only "/a" exists, the result is "/a".
    while (!fsys::exists(path, ec) && path.has_relative_path())
        path = path.parent_path();
    return path;
}

// Unpacks one planned entry. ExtractAll has already checked the target, and size is the unpacked
// size that was counted against the limit and the free space.
int32_t ExtractEntry(zip_t* archive, zip_uint64_t index, const fsys::path& target, bool folder, zip_uint64_t size)
{
    std::error_code ec;
    if (folder) {
        fsys::create_directories(target, ec);
        return ec ? Fail("Cannot make the folder " + target.string() + ": " + ec.message()) : 1;
    }
    fsys::create_directories(target.parent_path(), ec);
    if (ec)
        return Fail("Cannot make the folder " + target.parent_path().string() + ": " + ec.message());
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        return Fail("Cannot read the entry " + target.filename().string() + ": " + ZipReason(archive));
    // The entry replaces a file of that name whole or not at all: a full disk leaves the old one.
    io::AtomicFile out(target);
    std::vector<char> buffer(64 * 1024);
    zip_uint64_t written = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(entry, buffer.data(), buffer.size());
        // written never exceeds size, so the subtraction cannot wrap. With size 100 and 90
        // written, a read of 11 is refused before those bytes are written, and Commit is not
        // reached.
        if (got > 0 && static_cast<zip_uint64_t>(got) > size - written) {
            // More than the directory said, which the limit was held to.
            zip_fclose(entry);
            return Fail("The entry " + target.filename().string() + " unpacks to more than its stated size.");
        }
        if (got > 0)
            written += static_cast<zip_uint64_t>(got);
        if (got < 0) {
            const std::string reason = zip_file_strerror(entry);
            zip_fclose(entry);
            return Fail("Cannot read the entry " + target.filename().string() + ": " + reason);
        }
        if (got == 0)
            break;
        if (!out.Write(buffer.data(), static_cast<std::size_t>(got)))
            break;
    }
    zip_fclose(entry);
    // A failed Write also ends the loop and arrives here, so the result of Commit decides for both
    // cases and out supplies the reason.
    return out.Commit() ? 1 : Fail("Cannot write " + out.Error());
}

int32_t AddFileAlone(const char* path)
{
    if (!path || !*path)
        return Fail("No file was given.");
    const fsys::path file(path);
    std::error_code ec;
    // symlink_status does not follow links, so a link to a file is refused. A path that cannot be
    // examined is not a regular file either and gets the same message.
    if (!fsys::is_regular_file(fsys::symlink_status(file, ec)))
        return Fail("Not a file: " + file.string());
    // Only the last step of the path becomes the entry name: "/x/y/a.txt" is stored as "a.txt",
    // and a later "/z/a.txt" replaces it.
    return AddOneFile(file, file.filename().string());
}

}  // namespace

extern "C" {

int32_t ArchiveNew(const char* path) noexcept
{
    try {
        // ZIP_TRUNCATE ignores what an existing file holds, but that file is replaced only when
        // zip_close writes the new one.
        return Open(path, ZIP_CREATE | ZIP_TRUNCATE);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

int32_t ArchiveOpen(const char* path) noexcept
{
    try {
        // Without ZIP_CREATE a missing file is an error. ZIP_CHECKCONS adds stricter consistency
        // checks and fails the open when they do not hold.
        return Open(path, ZIP_CHECKCONS);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

int32_t AddFile(const char* path) noexcept
{
    try {
        if (!state().archive)
            return Fail("No archive is open.");
        if (AddFileAlone(path))
            return Succeed();
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    DiscardCurrent();
    return 0;
}

}  // extern "C"

namespace {

// Queues the folder and everything below it under the folder's own name. With "x/photos/" the base
// is "x", so "x/photos/a.jpg" is stored as "photos/a.jpg".
int32_t AddFolderTree(const char* path)
{
    if (!path || !*path)
        return Fail("No folder was given.");
    fsys::path folder = fsys::path(path).lexically_normal();
    // A trailing slash leaves an empty last step; without this, filename() would be empty and the
    // top entry would have no name.
    if (!folder.has_filename())
        folder = folder.parent_path();
    std::error_code ec;
    if (!fsys::is_directory(fsys::symlink_status(folder, ec)))
        return Fail("Not a folder: " + folder.string());
    const fsys::path base = folder.parent_path();
    std::vector<fsys::directory_entry> entries;
    // The whole tree is listed before anything is added, and an error ends the loop so that a
    // partial list is refused below. Links to folders are not descended into.
    for (fsys::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        entries.push_back(*it);
    if (ec)
        return Fail("Cannot read the folder " + folder.string() + ": " + ec.message());
    // Directory iteration has no fixed order. Sorting by path gives the same entry order on each
    // run and puts a folder before its contents.
    std::sort(entries.begin(), entries.end(),
              [](const fsys::directory_entry& a, const fsys::directory_entry& b) { return a.path() < b.path(); });
    if (!AddOneFolder(folder.filename().string()))
        return 0;
    for (const fsys::directory_entry& entry : entries) {
        const fsys::file_status status = entry.symlink_status(ec);
        if (ec)
            return Fail("Cannot read " + entry.path().string() + ": " + ec.message());
        const std::string name = entry.path().lexically_relative(base).generic_string();
        if (fsys::is_directory(status)) {
            if (!AddOneFolder(name))
                return 0;
        } else if (fsys::is_regular_file(status)) {
            if (!AddOneFile(entry.path(), name))
                return 0;
        }
        // symbolic links and special files are left out
    }
    return Succeed();
}

}  // namespace

extern "C" {

int32_t AddFolder(const char* path) noexcept
{
    try {
        if (!state().archive)
            return Fail("No archive is open.");
        if (AddFolderTree(path))
            return 1;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // The tree may be half queued by now, so the whole archive is dropped rather than left with
    // part of a folder.
    DiscardCurrent();
    return 0;
}

int32_t DeleteEntry(const char* name) noexcept
{
    try {
        zip_t* archive = state().archive;
        if (!archive)
            return Fail("No archive is open.");
        if (!name || !*name) {
            Fail("No entry name was given.");
        } else {
            const zip_int64_t index = zip_name_locate(archive, name, 0);
            if (index < 0 || zip_delete(archive, static_cast<zip_uint64_t>(index)) == 0)
                return Succeed();
            // The reason is read from the archive, so this must come before DiscardCurrent.
            Fail(std::string("Cannot take out ") + name + ": " + ZipReason(archive));
        }
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    DiscardCurrent();
    return 0;
}

}  // extern "C"

namespace {

int32_t ExtractAll(const char* folder)
{
    zip_t* archive = state().archive;
    if (!archive)
        return Fail("No archive is open.");
    if (!folder || !*folder)
        return Fail("No folder was given.");
    std::error_code ec;
    // Resolves links and dots in the part that exists and accepts a folder still to be made.
    // Targets are resolved in the same way, which makes the step-by-step comparison in Inside
    // meaningful.
    const fsys::path base = fsys::weakly_canonical(folder, ec);
    if (ec)
        return Fail(std::string("Cannot use the folder ") + folder + ": " + ec.message());
    if (fsys::exists(base, ec) && !fsys::is_directory(base, ec))
        return Fail(std::string("Cannot use the folder ") + folder + ": it is a file; nothing was extracted.");
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return Fail("Cannot read the archive: " + ZipReason(archive));
    struct Planned {
        zip_uint64_t index;
        fsys::path target;
        bool folder;
        zip_uint64_t size;
    };
    // The first loop only plans; a refusal there or in the checks that follow leaves the disk
    // unchanged.
    std::vector<Planned> plan;
    std::set<fsys::path> files;    // the targets of file entries
    std::set<fsys::path> folders;  // every folder the entries need, their own and their parents
    zip_uint64_t total = 0;
    const auto refuse = [](const std::string& name, const std::string& why) {
        return Fail("The entry \"" + name + "\" " + why + "; nothing was extracted.");
    };
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!raw)
            return Fail("Cannot read the archive: " + ZipReason(archive));
        const std::string name = raw;
        if (!SafeEntryName(name))
            return Fail("The entry \"" + name + "\" leads outside the folder; nothing was extracted.");
        // Resolving the joined path follows links that already stand in the folder, so Inside
        // judges where the entry would really land, not just how its name reads.
        fsys::path target = fsys::weakly_canonical(base / fsys::path(name), ec);
        if (!target.has_filename())
            target = target.parent_path();  // a folder's name ends in a slash
        if (ec || !Inside(base, target))
            return Fail("The entry \"" + name + "\" leads outside the folder; nothing was extracted.");
        // The trailing slash alone decides between folder and file; the Unix type serves only to
        // refuse links and special files.
        const bool isFolder = name.back() == '/';
        const mode_t type = EntryType(archive, static_cast<zip_uint64_t>(i));
        if (type == S_IFLNK)
            return refuse(name, "is a symbolic link");
        if (type != 0 && type != S_IFREG && type != S_IFDIR)
            return refuse(name, "is no file or folder");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
            return Fail("Cannot read the archive: " + ZipReason(archive));
        const zip_uint64_t size = isFolder ? 0 : stat.size;
        // Tested by subtraction because total + size could wrap round to a small number and slip
        // under the limit. Entries with the same target are each counted.
        if (size > UINT64_MAX - total)
            return refuse(name, "takes the extraction past any size");
        total += size;
        (isFolder ? folders : files).insert(target);
        // For "a/b/c.txt" this records "a/b" and "a". Inside ends the walk when the target is the
        // base itself, whose parent already lies above it.
        for (fsys::path above = target.parent_path(); above != base && Inside(base, above); above = above.parent_path())
            folders.insert(above);
        plan.push_back({static_cast<zip_uint64_t>(i), target, isFolder, size});
    }
    // A file where a folder is needed (an entry "a" and an entry "a/b", or a file "a" already in the
    // folder) would fail part-way: refused before anything is written.
    for (const fsys::path& needed : folders) {
        const std::string name = needed.lexically_relative(base).generic_string();
        if (files.count(needed))
            return refuse(name, "is both a file and a folder");
        // The first test looks at the name itself and the second follows links, so a link to a
        // folder is accepted while a dangling link counts as an obstacle.
        if (fsys::exists(fsys::symlink_status(needed, ec)) && !fsys::is_directory(needed, ec))
            return refuse(name + "/", "needs a folder where the file " + needed.string() + " stands");
    }
    for (const fsys::path& file : files)
        if (fsys::is_directory(file, ec))
            return refuse(file.lexically_relative(base).generic_string(), "is a file where the folder " + file.string() + " stands");
    const uint64_t limit = state().extractLimit;
    // A total equal to the limit is allowed. The sum uses the stated sizes, which ExtractEntry
    // enforces for each entry while unpacking.
    if (total > limit)
        return Fail("The archive unpacks to " + std::to_string(total) + " bytes, more than the extraction limit of " +
                    std::to_string(limit) + " bytes; nothing was extracted.");
    // The target folder may not exist yet, so its nearest existing ancestor is asked for the free
    // space.
    const fsys::space_info space = fsys::space(ExistingAncestor(base), ec);
    if (ec)
        return Fail("Cannot tell the free space of " + base.string() + ": " + ec.message() + "; nothing was extracted.");
    if (total > space.available)
        return Fail("The archive unpacks to " + std::to_string(total) + " bytes, more than the " +
                    std::to_string(space.available) + " bytes free for " + base.string() + "; nothing was extracted.");
    fsys::create_directories(base, ec);
    if (ec)
        return Fail("Cannot make the folder " + base.string() + ": " + ec.message());
    // Writes in archive order. A failure stops here, and entries already unpacked stay on disk.
    for (const Planned& entry : plan)
        if (!ExtractEntry(archive, entry.index, entry.target, entry.folder, entry.size))
            return 0;
    return Succeed();
}

}  // namespace

extern "C" {

int32_t Extract(const char* folder) noexcept
{
    try {
        if (ExtractAll(folder))
            return 1;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
    // Each failure ends up here, even a missing folder argument, so a retry needs ArchiveOpen
    // again.
    DiscardCurrent();
    return 0;
}

int32_t SetExtractLimit(uint64_t bytes) noexcept
{
    // Zero restores the default rather than forbidding extraction. The value is read when Extract
    // runs, so set it beforehand.
    state().extractLimit = bytes == 0 ? DefaultExtractLimit : bytes;
    return Succeed();
}

int32_t ArchiveClose() noexcept
{
    try {
        State& s = state();
        if (!s.archive)
            return Fail("No archive is open.");
        zip_t* archive = s.archive;
        const std::string path = s.path;
        // The state is cleared before the outcome is known, so no archive is open afterwards
        // whether the write succeeds or fails. The copied path is still needed for the messages.
        s.archive = nullptr;
        s.path.clear();
        // libzip deletes the file of an archive without entries: an older archive stays instead.
        if (s.created && zip_get_num_entries(archive, 0) == 0) {
            zip_discard(archive);
            return Fail("The archive " + path + " holds no entry; nothing was written.");
        }
        if (zip_close(archive) < 0) {
            const std::string reason = ZipReason(archive);
            // A failed zip_close leaves the handle with the caller, so it is released here, after
            // its reason has been copied.
            zip_discard(archive);
            return Fail("Cannot write the archive " + path + ": " + reason);
        }
        return Succeed();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

// The pointer leads into the shared string, so copy the text before the next call that sets or
// clears it. After a success it is empty.
const char* ArchiveLastError() noexcept { return state().lastError.c_str(); }
}
