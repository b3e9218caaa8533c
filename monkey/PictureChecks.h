#pragma once

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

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

namespace monkey {

// The picture files of the open project held against the rows that name them, after every action that
// wrote (read with SQLite itself). Each picture column of the schema (GEO_HEADER's photos, GRAPH_IMAGE*
// of the test tables) names a file of its folder (Image/HOLE, Image/FIELD_*, Image/SOIL_*, Image/ROCK_*);
// after the action
//  - a name stored names a file of its folder (a name that named a missing file before may go on doing so:
//    renaming a sample moves the name of a picture whose file is missing, and the fixture's names name none);
//  - no two rows name one file, but the rows of one test where its page gives all of them one picture (the
//    specimens of a soil triaxial test, the tests of a rock triaxial, point load or joint shear sample);
//  - a picture the user picked (its row's GRAPH_LOCAL, SITE_LOCAL or CORE_LOCAL, written by the action,
//    names a file outside the picture folders) holds that file's bytes under the name the row gives it;
//  - a file a row named before the action, named by no row after it (its test deleted, its picture removed
//    or renamed), is gone; but not after a save of the test selection page, whose removal of the results of
//    the tests unticked leaves their pictures as they are.
class PictureChecks {
public:
    // After an outermost action: `database` the project open now; `wrote`, the action committed a write;
    // `saved`, the data pages whose save it made. Gives the failures.
    QStringList AfterAction(const QString& database, bool wrote, const QSet<QString>& saved);
    // How many actions that wrote were held against the rules.
    int Checked() const { return checked_; }

    // A picture a row names: its folder (under Image/), the row (table, rowid, column), what shares a
    // picture with it ("table|owner|column"), the name and the file picked for it.
    struct Reference {
        QString folder, table, column, row, owner, name, local;
        QString Key() const { return table + u'|' + row + u'|' + column; }
    };
    // Every picture the database at `path` names (none when it cannot be read).
    static std::vector<Reference> ReferencesOf(const QString& path);
    // The failures of an action that took the project from `before` to `after` (files and rows), in the
    // project folder `projectFolder`; `selectionSaved`, the test selection page saved in it.
    static QStringList Judge(const PictureSnapshot& filesBefore, const std::vector<Reference>& before,
                             const PictureSnapshot& filesAfter, const std::vector<Reference>& after,
                             const QString& projectFolder, bool selectionSaved);

private:
    QString database_;
    unsigned long long inode_ = 0;
    PictureSnapshot files_;
    std::vector<Reference> references_;
    int checked_ = 0;
};

}  // namespace monkey
