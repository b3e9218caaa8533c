/*
 * Offers file operations on Qt strings over std::filesystem and AtomicFile. The existence queries
 * answer false on an error, while operations that change or read files throw FileError. Most of
 * these first run a query, to give a plain message, and still check the system's result, since the
 * file may change in between. Replacing by copy has two halves: StagedCopy's constructor writes
 * and syncs a copy beside the target, and PutInPlace renames it over.
 */
#include "platform/fs/FileSystemObject.h"
#include "platform/fs/CappedFile.h"

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace fs {

namespace {

std::filesystem::path native(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

[[noreturn]] void fail(const QString& what, const QString& path, const std::error_code& ec)
{
    throw FileError(QStringLiteral("%1 '%2': %3").arg(what, path, QString::fromStdString(ec.message())));
}

// True when anything (a dangling link too) holds the path, or when that cannot be told.
bool taken(const std::filesystem::path& path)
{
    std::error_code ec;
    // An error yields the type none, which differs from not_found and so counts as taken.
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

// Links are followed: a link to a regular file counts, a dangling one does not.
bool FileSystemObject::FileExists(const QString& path) const
{
    std::error_code ec;
    return !path.isEmpty() && std::filesystem::is_regular_file(native(path), ec);
}

bool FileSystemObject::FolderExists(const QString& path) const
{
    std::error_code ec;
    return !path.isEmpty() && std::filesystem::is_directory(native(path), ec);
}

bool FileSystemObject::DriveExists(const QString& path) const
{
    if (!path.startsWith(u'/'))
        return false;
    // The text between the first two slashes: "/mnt/a/b" gives "mnt", so "/mnt" is tested. The
    // root alone gives an empty text and counts as present.
    const QString top = path.section(u'/', 1, 1);
    return top.isEmpty() || FolderExists(u'/' + top);
}

void FileSystemObject::CreateFolder(const QString& path) const
{
    std::error_code ec;
    if (FolderExists(path))
        throw FileError(QStringLiteral("File already exists '%1'").arg(path));
    // Makes the last level only; the parent must exist. A false result without an error means the
    // folder appeared after the check above, hence the substitute code.
    if (!std::filesystem::create_directory(native(path), ec))
        fail(QStringLiteral("Cannot create folder"), path, ec ? ec : std::make_error_code(std::errc::file_exists));
}

void FileSystemObject::CopyFile(const QString& source, const QString& target, bool overwrite) const
{
    if (!FileExists(source))
        throw FileError(QStringLiteral("File not found '%1'").arg(source));
    // Noted before copying, so that the cleanup below removes only a file this call made. When in
    // doubt taken() says true, and the file is left.
    const bool targetExisted = taken(native(target));
    std::error_code ec;
    const auto options = overwrite ? std::filesystem::copy_options::overwrite_existing
                                   : std::filesystem::copy_options::none;
    if (!std::filesystem::copy_file(native(source), native(target), options, ec) || ec) {
        std::error_code ignored;
        if (!targetExisted && std::filesystem::is_regular_file(native(target), ignored))
            std::filesystem::remove(native(target), ignored);  // the part written before the failure
        fail(QStringLiteral("Cannot copy to"), target, ec ? ec : std::make_error_code(std::errc::file_exists));
    }
}

// The temporary StagedCopy lives until the end of the statement; if either half throws before the
// rename, its destruction removes the copy and the target is unchanged.
void FileSystemObject::ReplaceFileByCopy(const QString& source, const QString& target) const
{
    StagedCopy(source, target).PutInPlace();
}

void FileSystemObject::MoveFile(const QString& source, const QString& target) const
{
    if (!FileExists(source))
        throw FileError(QStringLiteral("File not found '%1'").arg(source));
    // A POSIX rename replaces an existing file without asking, so an occupied target is refused
    // first.
    if (FileExists(target) || FolderExists(target))
        throw FileError(QStringLiteral("File already exists '%1'").arg(target));
    std::error_code ec;
    // Works within one file system only; a move to another ends in the error below.
    std::filesystem::rename(native(source), native(target), ec);
    if (ec)
        fail(QStringLiteral("Cannot move to"), target, ec);
}

void FileSystemObject::DeleteFile(const QString& path) const
{
    if (!FileExists(path))
        throw FileError(QStringLiteral("File not found '%1'").arg(path));
    std::error_code ec;
    if (!std::filesystem::remove(native(path), ec) || ec)
        fail(QStringLiteral("Cannot delete"), path, ec);
}

// Takes the whole tree. After a failure part-way, what was already deleted stays deleted.
void FileSystemObject::DeleteFolder(const QString& path) const
{
    if (!FolderExists(path))
        throw FileError(QStringLiteral("Path not found '%1'").arg(path));
    std::error_code ec;
    std::filesystem::remove_all(native(path), ec);
    if (ec)
        fail(QStringLiteral("Cannot delete"), path, ec);
}

QString FileSystemObject::GetFileName(const QString& path) const { return QFileInfo(path).fileName(); }
// Cuts at the last dot: "a.tar.gz" has the base name "a.tar" and the extension "gz".
QString FileSystemObject::GetBaseName(const QString& path) const { return QFileInfo(path).completeBaseName(); }
QString FileSystemObject::GetExtensionName(const QString& path) const { return QFileInfo(path).suffix(); }

// Trailing slashes are ignored: "/a/b//" gives "/a", "/a" gives "/", and a bare "b" gives an empty
// string. The size test keeps "/" itself from being chopped to nothing.
QString FileSystemObject::GetParentFolderName(const QString& path) const
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const int slash = p.lastIndexOf(u'/');
    if (slash < 0)
        return QString();
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

QString FileSystemObject::BuildPath(const QString& folder, const QString& name) const
{
    if (folder.isEmpty())
        return name;
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// For "a.txt" tries ".~0.a.txt", then ".~1.a.txt" and so on, returning the name without its
// folder. Nothing is created, so the name is not reserved for the caller.
QString FileSystemObject::FreeTempName(const QString& folder, const QString& name) const
{
    for (int i = 0; i < kTempNameTries; ++i) {
        const QString temp = QStringLiteral(".~%1.%2").arg(i).arg(name);
        if (!taken(native(BuildPath(folder, temp))))
            return temp;
    }
    throw FileError(QStringLiteral("No free temporary name for '%1' in '%2' after %3 tries")
                        .arg(name, folder)
                        .arg(kTempNameTries));
}

StagedCopy::StagedCopy(const QString& source, const QString& target)
    : file(std::make_unique<io::AtomicFile>(native(target))), target(target)
{
    // The temporary file already exists at this point; throwing destroys the file member, which
    // removes it.
    if (!FileSystemObject().FileExists(source))
        throw FileError(QStringLiteral("File not found '%1'").arg(source));
    // Synced but not committed, so that the copy can be read back under its staged name while the
    // target still holds its old content.
    if (!file->CopyFrom(native(source)) || !file->Sync()) {
        const QString reason = QString::fromStdString(file->Error());
        file->Discard();
        throw FileError(QStringLiteral("Cannot copy to '%1': %2").arg(target, reason));
    }
    staged = QString::fromStdU16String(file->TemporaryPath().u16string());
}

// Destroying the AtomicFile deletes a copy that was not put in place.
StagedCopy::~StagedCopy() = default;

// Works once: Commit leaves no open descriptor, so a second call throws.
void StagedCopy::PutInPlace()
{
    if (!file->Commit())
        throw FileError(QStringLiteral("Cannot replace '%1': %2").arg(target, QString::fromStdString(file->Error())));
}

QStringList FileSystemObject::ReadAllLines(const QString& path) const
{
    QString why;
    const std::optional<QByteArray> bytes = ReadCappedFile(path, MaxTextFileBytes, &why);
    if (!bytes)
        throw FileError(QStringLiteral("Cannot read '%1': %2").arg(path, why));
    // "a\r\nb\n" splits into "a\r", "b" and an empty piece, and ends as "a", "b". Only one empty
    // piece is dropped at the end, so a blank last line survives; an empty file gives no lines.
    QStringList lines = QString::fromUtf8(*bytes).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

}  // namespace fs
