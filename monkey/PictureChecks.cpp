/*
 * Checks that the picture files under a project's Image folder and the database rows naming them
 * still agree after an action. AfterAction drives it: it takes checksums of the files, reads the
 * references out of the database after a write, and hands Judge the state kept from the previous
 * call together with the new one. Files and references meet on subfolder and file name, so both
 * sides must spell these alike. The kept state moves forward on each call, so calls have to follow
 * the actions in order. DiffPictureSnapshots and PictureChanges::Text stand beside that path and
 * put the difference of two snapshots into words.
 */
#include "monkey/PictureChecks.h"

#include "monkey/SqliteReader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QFileInfo>
#include <sys/stat.h>

namespace monkey {
namespace {

// SHA-1 of the content in hex, read through the device rather than loaded whole. A file that
// cannot be opened or read gets the word "unreadable", which can't equal a real sum of 40 hex
// digits; two such files do compare as equal.
QByteArray ChecksumOf(const QString& path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArrayLiteral("unreadable");
    return hash.result().toHex();
}

// File name to checksum, for this folder alone without its subfolders. Hidden and system files are
// listed too, so that a stray one shows up in a comparison.
PictureFiles FilesOf(const QDir& folder)
{
    PictureFiles files;
    for (const QFileInfo& f : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        files.insert(f.fileName(), ChecksumOf(f.absoluteFilePath()));
    return files;
}

// The empty folder is Image itself: "HOLE" and "a.jpg" give "HOLE/a.jpg", while "" and "a.jpg"
// give "a.jpg". Judge and the diff use the result as a key, so both must build it here.
QString InFolder(const QString& folder, const QString& name)
{
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// A picture column of the schema: its table, the column of the name and of the file picked, the folder
// under Image/, and the column whose rows share one picture (null: each row its own).
struct PictureColumn {
    const char* table;
    const char* column;
    const char* local;
    const char* folder;
    const char* sharedBy;
};

// The table and column names go into the SQL text as they stand, and the folder is looked up as a
// snapshot key, case included. A table with two pictures has two entries, so one row can yield two
// references.
const PictureColumn kPictureColumns[] = {
    {"GEO_HEADER", "SITE_PIC", "SITE_LOCAL", "HOLE", nullptr},
    {"GEO_HEADER", "CORE_PIC", "CORE_LOCAL", "HOLE", nullptr},
    {"GEO_FIELD_WATERPRESSURE", "GRAPH_IMAGE", "GRAPH_LOCAL", "FIELD_WATERPRESSURE", nullptr},
    {"GEO_FIELD_PERMEABILITY", "GRAPH_IMAGE", "GRAPH_LOCAL", "FIELD_PERMEABILITY", nullptr},
    {"GEO_FIELD_PRESSUREMETER", "GRAPH_IMAGE", "GRAPH_LOCAL", "FIELD_PRESSUREMETER", nullptr},
    {"GEO_CLASSIFICATION", "GRAPH_IMAGE", "GRAPH_LOCAL", "SOIL_CLASSIFICATION", nullptr},
    {"GEO_CBR_COMPAC", "GRAPH_IMAGE1", "GRAPH_LOCAL1", "SOIL_CBR", nullptr},
    {"GEO_CBR_COMPAC", "GRAPH_IMAGE2", "GRAPH_LOCAL2", "SOIL_CBR", nullptr},
    {"GEO_CONSOLIDATION_USUAL", "GRAPH_IMAGE", "GRAPH_LOCAL", "SOIL_CONSOLIDATION", nullptr},
    {"GEO_UNCONFINED_USUAL", "GRAPH_IMAGE", "GRAPH_LOCAL", "SOIL_UNCONFINED", nullptr},
    {"GEO_TRIAXIAL_CU", "GRAPH_IMAGE1", "GRAPH_LOCAL1", "SOIL_TRIAXIAL", "TRI_CODE"},
    {"GEO_TRIAXIAL_CU", "GRAPH_IMAGE2", "GRAPH_LOCAL2", "SOIL_TRIAXIAL", "TRI_CODE"},
    {"GEO_TRIAXIAL_UU", "GRAPH_IMAGE1", "GRAPH_LOCAL1", "SOIL_TRIAXIAL", "TRI_CODE"},
    {"GEO_TRIAXIAL_UU", "GRAPH_IMAGE2", "GRAPH_LOCAL2", "SOIL_TRIAXIAL", "TRI_CODE"},
    {"GEO_ROCK_UNIAXIAL", "GRAPH_IMAGE1", "GRAPH_LOCAL1", "ROCK_UNIAXIAL", nullptr},
    {"GEO_ROCK_UNIAXIAL", "GRAPH_IMAGE2", "GRAPH_LOCAL2", "ROCK_UNIAXIAL", nullptr},
    {"GEO_ROCK_TRIAXIAL", "GRAPH_IMAGE", "GRAPH_LOCAL", "ROCK_TRIAXIAL", "RTRI_CODE"},
    {"GEO_ROCK_POINTLOAD", "GRAPH_IMAGE", "GRAPH_LOCAL", "ROCK_POINTLOAD", "ROCK_POINT_CODE"},
    {"GEO_ROCK_JOINTSHEAR", "GRAPH_IMAGE", "GRAPH_LOCAL", "ROCK_JOINTSHEAR", "RJOINT_CODE"},
};

// "", "0" (the pages' mark for no picture) and NULL name no picture.
bool NamesPicture(const QString& name) { return !name.trimmed().isEmpty() && name != QLatin1String("0"); }

// A name a folder can hold: a plain file name (no path, not "." or "..").
bool PlainName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != QLatin1String(".") && name != QLatin1String("..");
}

// Tells a database replaced by another file at the same path from the one seen before; 0 stands
// for a file that stat cannot reach.
unsigned long long InodeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

QString Shown(const PictureChecks::Reference& r)
{
    return QStringLiteral("%1.%2 (row %3) '%4'").arg(r.table, r.column, r.row, r.name);
}

}  // namespace

// Keys are the names of the subfolders of Image, with the empty key for files lying in Image
// itself. Only one level is read; folders deeper down are left out.
PictureSnapshot TakePictureSnapshot(const QString& projectFolder)
{
    PictureSnapshot snapshot;
    const QDir images(projectFolder + QStringLiteral("/Image"));
    // An empty project folder has to be caught by itself, as the path built above would then be
    // "/Image" at the root of the file system.
    if (projectFolder.isEmpty() || !images.exists())
        return snapshot;
    snapshot.insert(QString(), FilesOf(images));
    for (const QString& sub : images.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
        snapshot.insert(sub, FilesOf(QDir(images.filePath(sub))));
    return snapshot;
}

// Groups without entries are left out, so no change gives an empty text; otherwise it reads like
// "added HOLE/a.jpg; removed HOLE/b.jpg".
QString PictureChanges::Text() const
{
    QStringList parts;
    if (!added.isEmpty())
        parts << QStringLiteral("added ") + added.join(QStringLiteral(", "));
    if (!removed.isEmpty())
        parts << QStringLiteral("removed ") + removed.join(QStringLiteral(", "));
    if (!changed.isEmpty())
        parts << QStringLiteral("changed ") + changed.join(QStringLiteral(", "));
    return parts.join(QStringLiteral("; "));
}

PictureChanges DiffPictureSnapshots(const PictureSnapshot& before, const PictureSnapshot& after)
{
    PictureChanges changes;
    // Folders of both sides are walked, since one that is new or gone stands in only one snapshot;
    // value() then gives an empty map for the other, and its files all count as added or removed.
    // A renamed file appears once under each.
    QStringList folders = before.keys() + after.keys();
    folders.removeDuplicates();
    folders.sort();
    for (const QString& folder : folders) {
        const PictureFiles was = before.value(folder);
        const PictureFiles now = after.value(folder);
        for (auto it = was.begin(); it != was.end(); ++it) {
            if (!now.contains(it.key()))
                changes.removed << InFolder(folder, it.key());
            else if (now.value(it.key()) != it.value())
                changes.changed << InFolder(folder, it.key());
        }
        for (auto it = now.begin(); it != now.end(); ++it)
            if (!was.contains(it.key()))
                changes.added << InFolder(folder, it.key());
    }
    return changes;
}

// One reference for each row and picture column that names a picture. A database that does not
// open gives an empty list, the same as one without pictures.
std::vector<PictureChecks::Reference> PictureChecks::ReferencesOf(const QString& path)
{
    std::vector<Reference> references;
    const SqliteReader db(path);
    if (!db.Open())
        return references;
    for (const PictureColumn& c : kPictureColumns) {
        // The callback reads the results by position: 0 the rowid, 1 the picture's name, 2 the
        // file picked, 3 the shared code, or the rowid again where each row has its own picture.
        const QString sql = QStringLiteral("select rowid, %1, %2, %3 from %4")
                                .arg(QString::fromLatin1(c.column), QString::fromLatin1(c.local),
                                     c.sharedBy ? QString::fromLatin1(c.sharedBy) : QStringLiteral("rowid"),
                                     QString::fromLatin1(c.table));
        // (a database of another schema, without the table, names no pictures)
        db.Each(sql, {}, [&](const QStringList&, const std::vector<StoredValue>& v) {
            if (v.size() < 4 || v[1].null || !NamesPicture(v[1].Text()))
                return;
            // The owner decides which rows may name the same file. Code "t1" in GEO_TRIAXIAL_CU
            // gives "GEO_TRIAXIAL_CU|T1|GRAPH_IMAGE1" for the first picture, so its rows agree
            // whatever the case of the code, while the second picture has another owner.
            const QString owner = v[3].null ? QStringLiteral("NULL") : v[3].Text().toUpper();
            references.push_back({QString::fromLatin1(c.folder), QString::fromLatin1(c.table), QString::fromLatin1(c.column),
                                  v[0].Text(),
                                  QString::fromLatin1(c.table) + u'|' + owner + u'|' + QString::fromLatin1(c.column),
                                  v[1].Text(), v[2].null ? QString() : v[2].Text()});
        });
    }
    return references;
}

// Each of the four checks adds its own texts, and an empty list means that none found anything.
// The first two pass over what was already so before the action, so that an action answers only
// for what it brought about.
QStringList PictureChecks::Judge(const PictureSnapshot& filesBefore, const std::vector<Reference>& before,
                                 const PictureSnapshot& filesAfter, const std::vector<Reference>& after,
                                 const QString& projectFolder, bool selectionSaved)
{
    QStringList failures;
    auto exists = [](const PictureSnapshot& files, const Reference& r) {
        return PlainName(r.name) && files.value(r.folder).contains(r.name);
    };
    // Points into `before`, which must stay unchanged while the map is in use.
    QHash<QString, const Reference*> was;   // by row and column
    for (const Reference& r : before)
        was.insert(r.Key(), &r);

    // names of files that are there
    for (const Reference& r : after) {
        if (exists(filesAfter, r))
            continue;
        const Reference* old = was.value(r.Key());
        if (old && !exists(filesBefore, *old))
            continue;   // it named a missing file before the action too
        failures << QStringLiteral("%1 names no file of Image/%2").arg(Shown(r), r.folder);
    }

    // no two rows (but those of one shared picture) name one file
    auto doubles = [](const std::vector<Reference>& refs) {
        // Owners are held in a set, so three rows of one shared code naming a file count once and
        // are no double. Two rows of GEO_HEADER naming HOLE/a.jpg count as two owners and are
        // told.
        QHash<QString, QSet<QString>> owners;   // "folder/name" -> owners
        for (const Reference& r : refs)
            owners[InFolder(r.folder, r.name)].insert(r.owner);
        QMap<QString, QStringList> doubled;
        for (auto it = owners.begin(); it != owners.end(); ++it)
            if (it.value().size() > 1) {
                QStringList names(it.value().begin(), it.value().end());
                names.sort();
                doubled.insert(it.key(), names);
            }
        return doubled;
    };
    const QMap<QString, QStringList> doubledBefore = doubles(before);
    const QMap<QString, QStringList> doubledAfter = doubles(after);
    for (auto it = doubledAfter.begin(); it != doubledAfter.end(); ++it)
        if (!doubledBefore.contains(it.key()))
            failures << QStringLiteral("Image/%1 is named by %2").arg(it.key(), it.value().join(QStringLiteral(" and ")));

    // a picked file's bytes under the name its row gives it
    const QString images = QDir(projectFolder + QStringLiteral("/Image")).absolutePath();
    QMap<QString, QSet<QByteArray>> picked;   // "folder/name" -> the checksums of the files picked for it
    QMap<QString, QStringList> pickedFrom;
    for (const Reference& r : after) {
        const Reference* old = was.value(r.Key());
        // Same picked path and same name as before means nothing was picked for this row in the
        // action. A row without an earlier state is judged if it has a picked path.
        if (r.local.isEmpty() || (old && old->local == r.local && old->name == r.name))
            continue;
        const QFileInfo source(r.local);
        // The bytes can be compared only while the source is still there, and only if it lies
        // outside Image. The slash added to the path keeps a neighbour such as "Image2" from
        // counting as inside.
        if (!source.isFile() || source.absoluteFilePath().startsWith(images + u'/'))
            continue;
        // Rows sharing a picture can bring several sources for one file; matching any one of them
        // is enough below.
        picked[InFolder(r.folder, r.name)].insert(ChecksumOf(source.absoluteFilePath()));
        pickedFrom[InFolder(r.folder, r.name)] << r.local;
    }
    for (auto it = picked.begin(); it != picked.end(); ++it) {
        const QString folder = it.key().section(u'/', 0, 0);
        // Everything after the first slash, so a name that itself holds a slash stays whole and is
        // then not found among the plain file names.
        const QString name = it.key().section(u'/', 1);
        if (!filesAfter.value(folder).contains(name))
            continue;   // told above
        if (!it.value().contains(filesAfter.value(folder).value(name)))
            failures << QStringLiteral("Image/%1 does not hold the bytes of the file picked for it (%2)")
                            .arg(it.key(), pickedFrom.value(it.key()).join(QStringLiteral(", ")));
    }

    // a file no row names any more is gone
    QSet<QString> namedAfter;
    for (const Reference& r : after)
        namedAfter.insert(InFolder(r.folder, r.name));
    QSet<QString> told;
    for (const Reference& r : before) {
        const QString file = InFolder(r.folder, r.name);
        // A leftover is told only if the file was there both before and after, and once however
        // many rows named it. A saved selection turns this check off altogether.
        if (selectionSaved || namedAfter.contains(file) || told.contains(file) || !exists(filesBefore, r) ||
            !exists(filesAfter, r))
            continue;
        told.insert(file);
        failures << QStringLiteral("Image/%1 stays, though no row names it any more (%2 named it)").arg(file, Shown(r));
    }
    return failures;
}

QStringList PictureChecks::AfterAction(const QString& database, bool wrote, const QSet<QString>& saved)
{
    // Empty if the database does not exist; the state kept below is then emptied, and the next
    // database starts afresh.
    const QString file = QFileInfo(database).canonicalFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    const unsigned long long inode = InodeOf(file);
    const PictureSnapshot files = file.isEmpty() ? PictureSnapshot() : TakePictureSnapshot(folder);
    // Path and inode must both match the last call. On the first call, or after another database
    // was opened or put in its place, there is nothing to compare with, and the state is only
    // recorded.
    const bool same = !file.isEmpty() && file == database_ && inode == inode_;
    QStringList failures;
    if (!same || wrote) {
        std::vector<Reference> references = file.isEmpty() ? std::vector<Reference>() : ReferencesOf(file);
        if (same) {
            ++checked_;
            for (const QString& f : Judge(files_, references_, files, references, folder,
                                          saved.contains(QStringLiteral("frmSelectClass"))))
                failures << file + QStringLiteral(": ") + f;
        }
        // Replaced only after Judge has read the old references. Without a write they are kept as
        // they are, while the file snapshot below is renewed on every call.
        references_ = std::move(references);
    }
    database_ = file;
    inode_ = inode;
    files_ = files;
    return failures;
}

}  // namespace monkey
