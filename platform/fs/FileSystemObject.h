#pragma once

#include <QString>
#include <QStringList>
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
    void CopyFile(const QString& source, const QString& target, bool overwrite = true) const;
    void MoveFile(const QString& source, const QString& target) const;   // never overwrites
    void DeleteFile(const QString& path) const;
    void DeleteFolder(const QString& path) const;      // with everything inside

    QString GetFileName(const QString& path) const;
    QString GetBaseName(const QString& path) const;
    QString GetExtensionName(const QString& path) const;
    QString GetParentFolderName(const QString& path) const;
    QString BuildPath(const QString& folder, const QString& name) const;

    // Every line of a text file (UTF-8), without line ends.
    QStringList ReadAllLines(const QString& path) const;
};

}  // namespace fs
