/*
 * Checks project folders on disk and loads a project's pages back through the running program.
 * ProjectWatch walks a folder and sends each file, by its name and first bytes, to SQLite's
 * integrity check or to xmllint. RowsOf and RowsLost work as a pair: one snapshot of the rows
 * before, one after, then a comparison of the two. LoadEveryPage swaps in a RecordingInteraction,
 * so that dialogs are answered at once and their text lands in the list it returns. Problems come
 * back as text for the caller to judge.
 */
#include "monkey/ProjectChecks.h"

#include "app/foundation/DataPages.h"
#include "app/foundation/ProjectHousekeeping.h"
#include "app/foundation/modGlobal.h"
#include "app/shell/MainInfo.h"
#include "app/pagekit/PageOrder.h"
#include "monkey/ActionLog.h"
#include "monkey/SqliteReader.h"
#include "platform/db/Connection.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Interaction.h"
#include "platform/forms/TypedInput.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace monkey {
namespace {

// A file that cannot be opened gives an empty array and a short file gives fewer bytes than asked,
// so both callers then simply find no match.
QByteArray FirstBytes(const QString& path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

// A picture the user picked is copied as it is, whatever it holds (a database picked in a picture
// dialog among them): the program's databases are the files that are no pictures by name.
bool IsDatabase(const QString& path)
{
    static const QStringList pictures{".jpg", ".jpeg", ".bmp", ".png", ".gif", ".tif", ".tiff"};
    for (const QString& suffix : pictures)
        if (path.endsWith(suffix, Qt::CaseInsensitive))
            return false;
    // The 15 characters are compared as a prefix of the 16 bytes read; an empty file therefore
    // counts as no database.
    return FirstBytes(path, 16).startsWith("SQLite format 3");
}

// The metadata documents are the .xml files; a file the user picked as a picture is copied as it is,
// whatever it holds.
bool IsXml(const QString& path)
{
    if (!path.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        return false;
    // Trimming lets a document begin with blank lines or spaces before its first tag.
    const QByteArray head = FirstBytes(path, 64).trimmed();
    return head.startsWith("<?xml") || head.startsWith("<!DOCTYPE");
}

}  // namespace

// The list is held by reference and filled while dialogs are answered, so the caller's list must
// outlive this object.
RecordingInteraction::RecordingInteraction(QString open, QStringList& asked) : open_(std::move(open)), asked_(asked) {}

int RecordingInteraction::MsgBox(const QString& prompt, int style, const QString&)
{
    asked_ << "message: " + prompt;
    // A plain message gets OK, a question that offers No gets No, and what is left gets Cancel.
    const int buttons = forms::ButtonsOf(style);
    // (the question about input typed and not saved is answered 저장 안 함: 취소 would keep the project
    // the run left open, and the site would not open)
    return buttons == forms::vbYesNo || buttons == forms::vbYesNoCancel || buttons == forms::vbSaveDiscardCancel
               ? forms::vbNo
           : buttons == forms::vbOKOnly                                  ? forms::vbOK
                                                                         : forms::vbCancel;
}

QString RecordingInteraction::InputBox(const QString& prompt, const QString&, const QString&)
{
    asked_ << "input box: " + prompt;
    return {};
}

forms::FileDialogResult RecordingInteraction::ShowOpen(const forms::FileDialogRequest&)
{
    // The dialog counts as accepted even when open_ is empty; the program then receives an empty
    // file name, not a cancel.
    forms::FileDialogResult result;
    result.cancelled = false;
    result.fileName = open_;
    result.fileTitle = QFileInfo(open_).fileName();
    return result;
}

QString IntegrityOf(const QString& database)
{
    const SqliteReader db(database);
    if (!db.Open())
        return "cannot open: " + db.Error();
    // A sound database gives the single row "ok", a damaged one a row for each finding. A read
    // that breaks off adds its error, so the joined text equals "ok" only after a complete read.
    QStringList rows;
    if (db.Each(QStringLiteral("PRAGMA integrity_check"), {},
                [&rows](const QStringList&, const std::vector<StoredValue>& values) { rows << values.front().Text(); }) !=
        ReadEnd::Done)
        rows << "integrity_check: " + db.Error();
    return rows.join("; ");
}

SavedRows RowsOf(const QString& folder)
{
    SavedRows saved;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!IsDatabase(path))
            continue;
        Heartbeat();
        // The entry is made before the open, so a file that cannot be opened still has its key,
        // and RowsLost does not call the database gone.
        QMap<QString, int>& rows = saved[path];
        const SqliteReader db(path);
        if (!db.Open()) {
            rows[QStringLiteral("(cannot open: %1)").arg(db.Error())] = 1;
            continue;
        }
        QStringList tables;
        db.Each(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"), {},
                [&tables](const QStringList&, const std::vector<StoredValue>& values) { tables << values.front().Text(); });
        for (const QString& table : tables) {
            // replace() changes the string in place, so it works on a copy and the row keys keep
            // the real name. A table named a"b is selected as "a""b".
            QString quoted = table;
            const QString sql = "SELECT * FROM \"" + quoted.replace('"', "\"\"") + "\"";
            const ReadEnd end = db.Each(sql, {}, [&](const QStringList&, const std::vector<StoredValue>& values) {
                // A row of table T holding 1, NULL and the blob byte 0A becomes T|1|NULL|0a. Equal
                // rows share one key, whose count goes up.
                QStringList row{table};
                for (const StoredValue& value : values)
                    row << (value.null   ? QStringLiteral("NULL")
                            : value.blob ? QString::fromLatin1(value.bytes.toHex())
                                         : value.Text());
                ++rows[row.join(u'|')];
            });
            if (end == ReadEnd::NotPrepared)
                rows[table + ": (cannot read: " + db.Error() + ")"] += 1;
        }
    }
    return saved;
}

// The comparison runs one way: rows added since are not reported, while a changed row shows up as
// the loss of its old text.
QStringList RowsLost(const SavedRows& before, const SavedRows& after)
{
    QStringList lost;
    for (auto db = before.begin(); db != before.end(); ++db) {
        if (!after.contains(db.key())) {
            lost << db.key() + ": the database is gone";
            continue;
        }
        // A row absent now counts as 0. Three copies before and two after give one line, not one
        // for each missing copy.
        const QMap<QString, int>& now = after[db.key()];
        for (auto row = db->begin(); row != db->end(); ++row)
            if (now.value(row.key()) < row.value())
                lost << db.key() + ": " + (row.key().size() > 200 ? row.key().left(200) + "…" : row.key());
    }
    return lost;
}

QString XmlProblemsOf(const QString& document)
{
    QProcess xmllint;
    xmllint.setWorkingDirectory(QFileInfo(document).absolutePath());
    xmllint.start(QStringLiteral("xmllint"), {"--noout", "--valid", document});
    // The wait is in milliseconds, and it also fails when xmllint could not be started, so that
    // case gets the same message.
    if (!xmllint.waitForFinished(8000)) {
        // After the kill, the second wait lets the process end before the QProcess object is
        // destroyed.
        xmllint.kill();
        xmllint.waitForFinished();
        return QStringLiteral("xmllint did not finish");
    }
    if (xmllint.exitStatus() == QProcess::NormalExit && xmllint.exitCode() == 0)
        return {};
    return QString::fromLocal8Bit(xmllint.readAllStandardError()).trimmed();
}

// With seen_ still empty every file counts as changed, so this first pass checks them all and
// records their stamps; its problems are dropped, and later calls start from this state.
ProjectWatch::ProjectWatch(QString folder) : folder_(std::move(folder)) { Check(true); }

QStringList ProjectWatch::CheckChanged() { return Check(true); }

QStringList ProjectWatch::CheckAll() { return Check(false); }

QStringList ProjectWatch::Check(bool onlyChanged)
{
    QStringList problems;
    QDirIterator it(folder_, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // the journal of a database being written is no document of its own
        if (path.endsWith("-journal") || path.endsWith("-wal") || path.endsWith("-shm"))
            continue;
        const QPair<QDateTime, qint64> stamp{info.lastModified(), info.size()};
        const bool changed = seen_.value(path) != stamp;
        // The stamp is stored before the check and in both modes: CheckAll also resets what
        // CheckChanged compares with, and a damaged file is reported once by CheckChanged until it
        // changes again.
        seen_[path] = stamp;
        if (onlyChanged && !changed)
            continue;
        Heartbeat();
        if (IsDatabase(path)) {
            ++checked_;
            const QString result = IntegrityOf(path);
            if (result != "ok")
                problems << path + ": " + result;
        } else if (IsXml(path)) {
            ++checked_;
            const QString result = XmlProblemsOf(path);
            if (!result.isEmpty())
                problems << path + ": " + result;
        }
        Heartbeat();
    }
    return problems;
}

QStringList LoadEveryPage(const QString& database)
{
    QStringList asked;
    // The recorder must be in place before the open action is triggered, since its ShowOpen
    // supplies the database path.
    std::unique_ptr<forms::Interaction> previous =
        forms::SetInteraction(std::make_unique<RecordingInteraction>(database, asked));
    forms::Instance<MainInfo>().FileOpen.Action().trigger();
    QApplication::processEvents();
    asked.clear();   // what closing the project the monkey left asked is no part of the load
    if (gDBPath != database)
        asked << "the site " + database + " did not open (open project: " + gDBPath + ")";
    // The codes are gathered first, so the recordset is finished with before any page loads.
    QStringList holes;
    if (gConn)
        for (db::Recordset rs = gConn->Execute("SELECT HOLE_CODE FROM GEO_HEADER ORDER BY HOLE_CODE"); !rs.EOF_();
             rs.MoveNext())
            holes << rs.Fields(0).ToString();
    for (const QString& hole : holes) {
        EnableHole(hole);
        for (const QString& name : DataPageNames()) {
            Heartbeat();
            forms::Form* form = DataPageForm(name);
            auto* page = dynamic_cast<DataPage*>(form);
            if (!page)
                continue;
            // Marks where this page's messages start, so that only those get the borehole and page
            // name put in front.
            const qsizetype before = asked.size();
            try {
                page->InitArray();
                page->Setting();
            } catch (const std::exception& e) {
                // An exception becomes one more line, and the run goes on with the next page.
                asked << "error: " + QString::fromUtf8(e.what());
            }
            for (qsizetype i = before; i < asked.size(); ++i)
                asked[i] = hole + " " + name + ": " + asked[i];
            QApplication::processEvents();
        }
    }
    HideDataForms();
    // The recorder refers to the local list, so it is replaced before the function returns.
    forms::SetInteraction(std::move(previous));
    return asked;
}

}  // namespace monkey
