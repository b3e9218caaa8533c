#pragma once

#include "platform/fs/AtomicFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>

namespace fs {

// A failed file operation; what() is the description the error handlers log.
class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& description) : std::runtime_error(description.toStdString()) {}
};

// Folder and file tests, copies, moves and deletes, as the program's file-system object offered them.
// Paths join with "/". The tests answer false on any error; the operations throw FileError.
class FileSystemObject {
public:
    bool FileExists(const QString& path) const;
    bool FolderExists(const QString& path) const;
    // A "drive" is the root of a path: "/" or any existing top folder of an absolute path.
    bool DriveExists(const QString& path) const;

    void CreateFolder(const QString& path) const;      // the parent must exist; an existing folder is an error
    // A copy that fails part way removes what it wrote of a target that did not exist before.
    void CopyFile(const QString& source, const QString& target, bool overwrite = true) const;
    // Puts a copy of source in place of target through a StagedCopy: the target is at every moment
    // either the file it was or the whole copy, and a failure leaves no temporary file behind.
    void ReplaceFileByCopy(const QString& source, const QString& target) const;
    void MoveFile(const QString& source, const QString& target) const;   // never overwrites
    void DeleteFile(const QString& path) const;
    void DeleteFolder(const QString& path) const;      // with everything inside

    QString GetFileName(const QString& path) const;
    QString GetBaseName(const QString& path) const;
    QString GetExtensionName(const QString& path) const;
    QString GetParentFolderName(const QString& path) const;
    QString BuildPath(const QString& folder, const QString& name) const;
    // A name that no file or folder of `folder` holds now, for a temporary file that stands for `name`
    // there: ".~<n>.<name>" with the lowest n below kTempNameTries. Throws FileError when all are taken.
    QString FreeTempName(const QString& folder, const QString& name) const;
    static constexpr int kTempNameTries = 1000;

    // Every line of a text file (UTF-8), without line ends.
    QStringList ReadAllLines(const QString& path) const;
};

// A copy of a file made beside its target (through io::AtomicFile: a fresh temporary name, synced to
// the disk), that takes the target's place in one rename (an existing target is replaced atomically and
// keeps its permissions). Until PutInPlace() the target is untouched; a copy not put in place is
// removed when the object goes, so an operation that fails anywhere between the two steps leaves no
// temporary file.
class StagedCopy {
public:
    // Copies source beside target; throws FileError, leaving no file, when the copy cannot be made.
    StagedCopy(const QString& source, const QString& target);
    ~StagedCopy();
    StagedCopy(const StagedCopy&) = delete;
    StagedCopy& operator=(const StagedCopy&) = delete;

    // The temporary copy, for changes to make before it is put in place (permissions, say).
    const QString& Path() const { return staged; }
    // Renames the copy onto the target. Throws FileError when it cannot; the copy is gone then.
    void PutInPlace();

private:
    std::unique_ptr<io::AtomicFile> file;
    QString staged;
    QString target;
};

}  // namespace fs
