/*
 * Deletes the rows and sets aside the pictures of all boreholes numbered above given limits. The
 * limits are checked and turned into bounds first; the bounds then drive one delete per table and
 * one pass over the picture names. Renamed pictures are remembered in pictures_, which either
 * Finish() empties by deleting the files or the destructor walks to rename them back. The flag
 * finished_ decides between the two, so Finish() belongs after the commit.
 */
#include "app/entry/HoleRemoval.h"

#include "app/foundation/ErrorLog.h"
#include "app/foundation/HoleNumbering.h"
#include "app/foundation/modGlobal.h"
#include "platform/fs/FileSystemObject.h"
#include "platform/vb/VbRuntime.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kPictureTag = QStringLiteral("[Err]Project -> DeleteGarbageHole ");

// The hole code a picture name begins with, upper-cased; empty when the name begins with none.
QString PictureHole(const QString& fileName)
{
    const QString head = fileName.left(10).toUpper();
    return IsHoleCodeForm(head) ? head : QString();
}

// The picture folder and its sub-folders.
QStringList PictureFolders()
{
    QStringList folders;
    // An empty QDir path stands for the working directory, so an unset picture folder has to give
    // no folders at all.
    if (gImagePath.isEmpty() || !QFileInfo(gImagePath).isDir())
        return folders;
    folders << gImagePath;
    const QDir root(gImagePath);
    // Goes one level down only: a folder inside a sub-folder is not searched.
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << root.filePath(sub);
    return folders;
}

}  // namespace

HoleRemoval::HoleRemoval(db::Connection& conn) : conn_(conn) {}

HoleRemoval::~HoleRemoval()
{
    if (finished_)
        return;
    // The rows stay: every picture set aside takes its name back, the last first.
    const fs::FileSystemObject& fso = gFSO;
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) {
        // An exception that left a destructor would end the program, so a failed move is logged
        // and the loop goes on with the next picture.
        try {
            fso.MoveFile(it->temporary, it->original);
        } catch (const std::exception&) {
            LogCaughtError(ErrLog::Form, kPictureTag);
        }
    }
}

// Reads the schema as one row per column and folds the rows into one entry per table. Tables with
// none of the three code columns are dropped.
std::vector<HoleRemoval::KeyedTable> HoleRemoval::HoleTables(db::Connection& conn)
{
    db::Recordset rs = conn.Execute(QStringLiteral(
        "select m.name as TABLE_NAME, p.name as COLUMN_NAME from sqlite_master as m "
        "join pragma_table_info(m.name) as p where m.type = 'table' and m.name not like 'sqlite_%' "
        "order by m.rowid, p.cid"));
    struct Columns {
        QString table;
        bool hole = false, sample = false, tri = false;
    };
    std::vector<Columns> tables;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString table = rs.Fields(QStringLiteral("TABLE_NAME")).ToString();
        const QString column = rs.Fields(QStringLiteral("COLUMN_NAME")).ToString().toUpper();
        // The query orders by table, so a name that differs from the last one starts a new table.
        if (tables.empty() || tables.back().table != table)
            tables.push_back({table});
        Columns& t = tables.back();
        t.hole = t.hole || column == QLatin1String("HOLE_CODE");
        t.sample = t.sample || column == QLatin1String("SAMPLE_CODE");
        t.tri = t.tri || column == QLatin1String("TRI_CODE");
    }
    std::vector<KeyedTable> keyed;
    for (const Columns& t : tables) {
        // Table names cannot be bound as parameters, so the name is quoted, with inner quotes
        // doubled: a"b becomes "a""b".
        const QString quoted = QLatin1Char('"') + QString(t.table).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
        // A table gets one expression even when it has several of the columns; HOLE_CODE goes
        // before SAMPLE_CODE, and that before TRI_CODE.
        if (t.hole)
            keyed.push_back({quoted, QStringLiteral("HOLE_CODE")});
        else if (t.sample)
            keyed.push_back({quoted, QStringLiteral("substr(SAMPLE_CODE, 1, 10)")});
        else if (t.tri)
            keyed.push_back({quoted, QStringLiteral("substr(TRI_CODE, 1, 10)")});
    }
    return keyed;
}

namespace {

// The boreholes of one limit: the seven-character prefix of its codes and the code of the last
// borehole that stays, both upper case.
struct Bound {
    QString prefix;
    QString last;
    // Codes of one prefix differ only in a number of fixed width, so text order is number order:
    // with a count of 3, 004 and 012 hold while 003 stays.
    bool Holds(const QString& hole) const { return hole.left(7) == prefix && hole > last; }
};

std::vector<Bound> BoundsOf(const std::vector<HoleRemoval::Above>& limits)
{
    std::vector<Bound> bounds;
    for (const HoleRemoval::Above& limit : limits) {
        const QString prefix = (kProjectCode + limit.holeType).toUpper();
        // Three digits complete the prefix to a whole code, so the form check for hole codes can
        // judge it. The throw comes before the first delete.
        if (prefix.size() != 7 || !IsHoleCodeForm(prefix + QStringLiteral("000")) || limit.count < 0 ||
            limit.count > kMaxHolesOfType)
            throw std::invalid_argument(QStringLiteral("no hole type %1 with a count of %2")
                                            .arg(limit.holeType)
                                            .arg(limit.count)
                                            .toStdString());
        bounds.push_back({prefix, MakeHoleCode(limit.holeType, limit.count).toUpper()});
    }
    return bounds;
}

}  // namespace

void HoleRemoval::DeleteGarbageHoles(const std::vector<Above>& limits, const Progress& progress)
{
    const std::vector<Bound> bounds = BoundsOf(limits);
    // Without a limit the condition would be empty and the delete statement would end in a bare
    // "where".
    if (bounds.empty())
        return;
    // One condition for every limit: "({} > ? and substr({}, 1, 7) = ?) or ...", "{}" the hole code
    // expression of the table, letter case ignored.
    QStringList terms;
    std::vector<db::Value> params;
    for (const Bound& bound : bounds) {
        terms << QStringLiteral("({} > ? collate nocase and substr({}, 1, 7) = ? collate nocase)");
        // The order follows the placeholders of the term: the last code that stays, then the
        // prefix.
        params.emplace_back(bound.last);
        params.emplace_back(bound.prefix);
    }
    const QString condition = terms.join(QStringLiteral(" or "));

    const std::vector<KeyedTable> tables = HoleTables(conn_);
    const int steps = static_cast<int>(tables.size()) + 1;
    int done = 0;
    for (const KeyedTable& t : tables) {
        QString where = condition;
        where.replace(QStringLiteral("{}"), t.holeExpression);
        // "returning" hands back the code of each deleted row, so no select is needed beforehand.
        // A borehole with twenty rows comes back twenty times and is noted once.
        db::Recordset holes = conn_.Execute(QStringLiteral("delete from ") + t.table + QStringLiteral(" where ") + where +
                                                QStringLiteral(" returning ") + t.holeExpression,
                                            params);
        for (; !holes.EOF_(); holes.MoveNext())
            NoteRemoved(holes.Fields(0).ToString());
        if (progress)
            progress(++done, steps);
    }

    const fs::FileSystemObject& fso = gFSO;
    for (const QString& folder : PictureFolders()) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            const QString hole = PictureHole(name);
            // Applies the same bounds as the delete, so a picture goes even when its borehole had
            // no row left.
            if (hole.isEmpty() || std::none_of(bounds.begin(), bounds.end(), [&](const Bound& b) { return b.Holds(hole); }))
                continue;
            const QString original = dir.filePath(name);
            const QString temporary = dir.filePath(fso.FreeTempName(folder, name));
            fso.MoveFile(original, temporary);
            // Noted only once the move succeeded: a move that throws leaves this picture under its
            // own name, and the destructor returns the ones before it.
            pictures_.push_back({original, temporary});
        }
    }
    if (progress)
        progress(++done, steps);
}

void HoleRemoval::NoteRemoved(const QString& holeCode)
{
    // The search in the list is case-sensitive, so codes that differ only in letter case are
    // folded together first.
    const QString code = holeCode.toUpper();
    if (!code.isEmpty() && !removedHoles_.contains(code))
        removedHoles_ << code;
}

void HoleRemoval::Finish() noexcept
{
    // Set before the files go, so the destructor gives no name back even when a deletion below
    // fails.
    finished_ = true;
    const fs::FileSystemObject& fso = gFSO;
    for (const SetAside& picture : pictures_) {
        try {
            fso.DeleteFile(picture.temporary);
        } catch (const std::exception&) {
            LogCaughtError(ErrLog::Form, kPictureTag);
        }
    }
    pictures_.clear();
}
