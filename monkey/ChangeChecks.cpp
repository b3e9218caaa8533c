#include "monkey/ValueChecks.h"

#include "app/foundation/HoleNumbering.h"
#include "monkey/ActionLog.h"
#include "monkey/SaveRules.h"
#include "monkey/WriteLog.h"

#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

// The rows of every project database and its picture folders after each action against those after the
// last: what changed must be the work of this action's writes, and only a save changes them.
namespace monkey {
namespace {

qulonglong InodeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<qulonglong>(st.st_ino) : 0;
}

// The hole codes a database holds, for telling which borehole a row belongs to.
QStringList HoleCodes(const QMap<QString, int>& rows)
{
    QStringList codes;
    for (auto it = rows.begin(); it != rows.end(); ++it)
        if (it.key().startsWith(QLatin1String("GEO_HEADER|"))) {
            const QStringList values = it.key().split('|');
            for (const QString& v : values.mid(1))
                if (v.size() == 10 && v.at(0).isLetter() && v.right(3).toInt() > 0) {
                    codes << v;
                    break;
                }
        }
    return codes;
}

// The boreholes a row mentions: its values that begin with a hole code of the site, or with a code of
// the hole code's form whose borehole the site does not hold (a row written under a made-up code), in
// upper case.
QSet<QString> HolesOf(const QString& row, const QStringList& codes)
{
    QSet<QString> holes;
    for (const QString& v : row.split('|').mid(1)) {
        for (const QString& code : codes)
            if (v.startsWith(code, Qt::CaseInsensitive))
                holes.insert(code.toUpper());
        if (v.size() >= 10 && IsHoleCodeForm(v.left(10)))
            holes.insert(v.left(10).toUpper());
    }
    return holes;
}

// A failure of "only a save writes" whose action names one of MONKEY_REPORT_ONLY's texts (comma-separated,
// a page's name say) is printed, not failed: a run aimed at another fault goes on past one already known.
// The stream of actions is the same either way.
bool ReportedOnly(const QString& failure)
{
    for (const QString& text : qEnvironmentVariable("MONKEY_REPORT_ONLY").split(',', Qt::SkipEmptyParts))
        if (failure.section(QStringLiteral("] is no save"), 0, 0).contains(text)) {
            std::fprintf(stderr, "monkey: reported, not failed (MONKEY_REPORT_ONLY): %s\n", qPrintable(failure.left(400)));
            LogAction(("check: reported, not failed: " + failure.left(200)).toStdString());
            return true;
        }
    return false;
}

}  // namespace

void ValueChecks::Remember(const SavedRows& rows)
{
    rows_ = rows;
    inodes_.clear();
    for (auto it = rows_.begin(); it != rows_.end(); ++it)
        inodes_[it.key()] = InodeOf(it.key());
}

QStringList ValueChecks::CheckPictures()
{
    WriteLog& log = Log();
    QMap<QString, PictureSnapshot> now;
    QMap<QString, qulonglong> inodes;
    for (auto it = rows_.begin(); it != rows_.end(); ++it) {
        const QString folder = QFileInfo(it.key()).absolutePath();
        now[folder] = TakePictureSnapshot(folder);
        inodes[folder] = InodeOf(it.key());
    }
    QStringList failures;
    if (log.saveBy.isEmpty())
        for (auto it = now.begin(); it != now.end(); ++it) {
            // (a project made anew in its place, a new project, starts afresh)
            if (!pictures_.contains(it.key()) || pictureInodes_.value(it.key()) != inodes.value(it.key()))
                continue;
            const PictureChanges changes = DiffPictureSnapshots(pictures_.value(it.key()), it.value());
            if (changes.Empty())
                continue;
            QStringList lines;
            for (std::uint64_t i = firstLine_; i < ActionsLogged() && lines.size() < 3; ++i) {
                const QString line = QString::fromStdString(LoggedAction(i));
                if (!line.isEmpty() && !line.section(' ', 1).startsWith(QLatin1String("check:")))
                    lines << line;
            }
            const QString failure = QStringLiteral("only a save writes, and the action [%1] is no save, yet it changed "
                                                   "the picture files of %2/Image: %3")
                                        .arg(lines.join(QStringLiteral(" / ")), it.key(), changes.Text());
            if (!ReportedOnly(failure))
                failures << failure;
        }
    pictures_ = now;
    pictureInodes_ = inodes;
    return failures;
}

// The rows every database holds now against those it held after the last action: what changed must
// be the work of this action's writes.
QStringList ValueChecks::CheckRows()
{
    WriteLog& log = Log();
    QMap<QString, QSet<QString>> written;   // file -> tables written
    for (const Write& w : log.committed)
        written[QFileInfo(w.file).canonicalFilePath()].insert(w.table);
    if (log.committed.empty() && !log.rolledBack) {
        // nothing was written through SQLite: the files may still have come or gone (a new project,
        // a copy); they are looked at when a write comes
        bool sameFiles = true;
        for (auto it = rows_.begin(); it != rows_.end() && sameFiles; ++it)
            sameFiles = QFileInfo::exists(it.key());
        if (sameFiles)
            return {};
    }
    ++changesChecked_;
    const SavedRows now = RowsOf(folder_);
    QStringList failures;
    QStringList pages;
    for (const PageValues& page : log.shown)
        pages << page.page;
    const QString savedPage = pages.join(QStringLiteral(", "));
    // (a page of no borehole among those saved: any borehole's rows may change)
    const QSet<QString> savedHoles = log.holes.contains(QString()) ? QSet<QString>() : log.holes;
    // Only a save writes: rows an action that is no save changed, by table (the action named once).
    QMap<QString, QStringList> unsaved;   // "file: table" -> the rows changed
    for (auto db = now.begin(); db != now.end(); ++db) {
        const QString file = db.key();
        const qulonglong inode = InodeOf(file);
        // a database that is new, or a file made anew in its place (a new project, a copy), starts here
        if (!rows_.contains(file) || inodes_.value(file) != inode)
            continue;
        const QMap<QString, int>& then = rows_[file];
        const QSet<QString> tables = written.value(QFileInfo(file).canonicalFilePath());
        const QStringList codes = HoleCodes(then) + HoleCodes(*db);
        auto judge = [&](const QString& row, const QString& what) {
            const QString table = row.section('|', 0, 0);
            const QString shown = row.size() > 200 ? row.left(200) + "…" : row;
            if (log.saveBy.isEmpty())
                unsaved[file + ": " + table] << what + " " + (row.size() > 120 ? row.left(120) + "…" : row);
            if (!tables.contains(table.toUpper())) {
                failures << QStringLiteral("%1: a row %2 with no write to %3 in the action: %4")
                                .arg(file, what, table, shown);
                return;
            }
            const QSet<QString> holes = HolesOf(row, codes);
            // a row belongs to one borehole: a row written that names two (its hole code one, the
            // code of its layer or sample another) is a value stored under the wrong borehole
            if (what != QLatin1String("vanished") && holes.size() > 1) {
                QStringList names(holes.begin(), holes.end());
                names.sort();
                failures << QStringLiteral("%1: a row %2 that names the boreholes %3: %4")
                                .arg(file, what, names.join(QStringLiteral(" and ")), shown);
                return;
            }
            if (!savedHoles.isEmpty() && !holes.isEmpty() && !holes.intersects(savedHoles)) {
                QStringList saved(savedHoles.begin(), savedHoles.end()), named(holes.begin(), holes.end());
                saved.sort();
                named.sort();
                failures << QStringLiteral("%1: the save of %2 for borehole %3 %4 a row of borehole %5: %6")
                                .arg(file, savedPage, saved.join(QStringLiteral(", ")), what,
                                     named.join(QStringLiteral(", ")), shown);
                return;
            }
        };
        for (auto row = then.begin(); row != then.end(); ++row) {
            const int count = db->value(row.key());
            if (count < row.value())
                judge(row.key(), "vanished");
        }
        for (auto row = db->begin(); row != db->end(); ++row) {
            const int count = then.value(row.key());
            if (row.value() > count) {
                if (count >= 1)
                    judge(row.key(), "doubled");
                else
                    judge(row.key(), "came");
                if (count >= 1 && !DoublesAllowed(row.key().section('|', 0, 0)))
                    failures << QStringLiteral("%1: a row now stands %2 times (%3 before): %4")
                                    .arg(file).arg(row.value()).arg(count).arg(row.key().left(200));
            }
        }
    }
    if (!unsaved.isEmpty()) {
        QStringList lines;
        for (std::uint64_t i = firstLine_; i < ActionsLogged() && lines.size() < 3; ++i) {
            const QString line = QString::fromStdString(LoggedAction(i));
            if (!line.isEmpty() && !line.section(' ', 1).startsWith(QLatin1String("check:")))
                lines << line;
        }
        for (auto it = unsaved.begin(); it != unsaved.end(); ++it) {
            QStringList rows = it.value();
            if (rows.size() > 6)
                rows = rows.mid(0, 6) << QStringLiteral("(and %1 more)").arg(it.value().size() - 6);
            const QString failure = QStringLiteral("only a save writes, and the action [%1] is no save, yet it changed %2: %3")
                                        .arg(lines.join(QStringLiteral(" / ")), it.key(), rows.join(QStringLiteral("; ")));
            if (!ReportedOnly(failure))
                failures << failure;
        }
    }
    Remember(now);
    return failures;
}

}  // namespace monkey
