#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// The picture files of a project (its folder's Image/ and the sub-folders there, one per kind of picture:
// HOLE, FIELD_*, SOIL_*, ROCK_*) held against the database that names them.
namespace monkey {

// The files of one picture folder: file name -> checksum of its bytes (SHA-1, hex).
using PictureFiles = QMap<QString, QByteArray>;
// The picture folders of a project: the folder's name under Image/ ("" for Image/ itself) -> its files.
// A project without Image/ has none.
using PictureSnapshot = QMap<QString, PictureFiles>;

// The picture folders of the project in `projectFolder` (the folder that holds its database) as they
// are now: every regular file of Image/ and of its sub-folders (one level), by name, with its checksum.
// A file that cannot be read is listed with the checksum "unreadable".
PictureSnapshot TakePictureSnapshot(const QString& projectFolder);

// What changed between two snapshots, each file as "FOLDER/name" (a file of Image/ itself as "name").
struct PictureChanges {
    QStringList added;     // in `after` only
    QStringList removed;   // in `before` only
    QStringList changed;   // in both, with other bytes
    bool Empty() const { return added.isEmpty() && removed.isEmpty() && changed.isEmpty(); }
    // "added A, B; removed C; changed D" (only the kinds that hold files); "" when empty.
    QString Text() const;
};
PictureChanges DiffPictureSnapshots(const PictureSnapshot& before, const PictureSnapshot& after);

}  // namespace monkey
