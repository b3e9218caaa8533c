#include "monkey/StoredRowChecks.h"

#include "monkey/SaveRules.h"
#include "monkey/SqliteReader.h"
#include "tests/support/StoredRowRules.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

namespace monkey {
namespace {

// What a database breaks of the shared rules: for each offence its key ("rule|what the first column
// names") and its text. Rules that hold once a page saved count only for the boreholes of `saved` saved by
// that page, and only when `saved` is given.
struct Offence {
    QString key;
    QString text;
    bool afterSave = false;
};

// The offences of `db` against the shared rules; those of the rules that hold after a save only for the
// boreholes `saved` by their page (none when `saved` is null).
std::vector<Offence> OffencesOf(const SqliteReader& db, const std::vector<PageValues>* saved)
{
    std::vector<Offence> offences;
    for (const StoredRowRule& rule : kStoredRowRules) {
        QSet<QString> holes;
        if (rule.savedBy) {
            if (!saved)
                continue;
            for (const PageValues& page : *saved)
                if (page.page == QLatin1String(rule.savedBy) && !page.hole.isEmpty())
                    holes.insert(page.hole.toUpper());
            if (holes.isEmpty())
                continue;
        }
        // the table the rule reads first, for the report
        static const QRegularExpression firstTable(QStringLiteral("from (GEO_\\w+)"));
        const QString table = firstTable.match(QString::fromUtf8(rule.sql)).captured(1);
        // (a database of another schema, without the table, holds no such rows)
        db.Each(QString::fromUtf8(rule.sql), {}, [&](const QStringList& columns, const std::vector<StoredValue>& v) {
            const QString first = v.empty() || v[0].null ? QStringLiteral("NULL") : v[0].Text();
            if (rule.savedBy && !holes.contains(first.toUpper()))
                return;
            QStringList named;
            for (std::size_t i = 0; i < v.size() && i < static_cast<std::size_t>(columns.size()); ++i)
                named << columns[static_cast<int>(i)] + u'=' + (v[i].null ? QStringLiteral("NULL") : v[i].Text());
            offences.push_back({QString::fromUtf8(rule.name) + u'|' + table + u'|' + first.toUpper(),
                                QStringLiteral("%1 holds %2: %3").arg(table, QString::fromUtf8(rule.name), named.join(QStringLiteral(", "))),
                                rule.savedBy != nullptr});
        });
    }
    return offences;
}

// The depths of the boreholes (HOLE_TOTAL_DEPTH by HOLE_CODE); nothing when the file has no such table.
QMap<QString, QString> DepthsOf(const SqliteReader& db)
{
    QMap<QString, QString> depths;
    db.Each(QStringLiteral("select HOLE_CODE, HOLE_TOTAL_DEPTH from GEO_HEADER"), {},
            [&](const QStringList&, const std::vector<StoredValue>& v) {
                depths[v[0].Text().toUpper()] = v[1].null ? QString() : v[1].Text();
            });
    return depths;
}

// True when a page saved for the borehole showed `depth` where its save stores the total depth: the
// borehole page's 굴진심도 or a bottom (심도 TO) of the layer page's grid.
bool ShownAtSave(const std::vector<PageValues>& saved, const QString& hole, const QString& depth)
{
    for (const PageValues& page : saved) {
        if (page.hole.compare(hole, Qt::CaseInsensitive) != 0)
            continue;
        for (auto it = page.values.begin(); it != page.values.end(); ++it) {
            const bool depthBox = page.page == QLatin1String("frmHole") && OwnName(it.key()) == QLatin1String("txtDepth");
            const bool bottom = page.page == QLatin1String("frmLayerInfo") &&
                                page.captions.value(it.key()).contains(QLatin1String("TO"));
            if ((depthBox || bottom) && !it.value().trimmed().isEmpty() && StoredAlike(it.value(), depth))
                return true;
        }
    }
    return false;
}

unsigned long long InodeOf(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0;
}

}  // namespace

void StoredRowChecks::Know(const QStringList& files)
{
    for (const QString& file : files) {
        const SqliteReader db(file);
        if (!db.Open())
            continue;
        const QString canonical = QFileInfo(file).canonicalFilePath();
        depths_[canonical] = {InodeOf(file), DepthsOf(db)};
        Offences& known = offences_[canonical];
        known = {InodeOf(file), {}};
        for (const Offence& o : OffencesOf(db, nullptr))
            known.keys.insert(o.key);
    }
}

QStringList StoredRowChecks::AfterWrite(const QStringList& files, const std::vector<PageValues>& saved,
                                        const QString& action, bool depthConfirmed)
{
    QStringList failures;
    for (const QString& written : files) {
        const QString file = QFileInfo(written).canonicalFilePath();
        const SqliteReader db(file);
        if (file.isEmpty() || !db.Open())
            continue;
        ++checked_;
        // what broke no rule before and does now (a database made anew in its place starts afresh)
        const unsigned long long inodeNow = InodeOf(file);
        const bool knownBefore = offences_.contains(file) && offences_[file].inode == inodeNow;
        const QSet<QString> before = knownBefore ? offences_[file].keys : QSet<QString>();
        QSet<QString> offending;
        QStringList broken;
        for (const Offence& o : OffencesOf(db, &saved)) {
            if (!o.afterSave)
                offending.insert(o.key);
            // a rule that holds once its page saved is held whatever the borehole held before the save
            if ((o.afterSave || (knownBefore && !before.contains(o.key))) && broken.size() < 6)
                broken << o.text;
        }
        if (!broken.isEmpty())
            failures << QStringLiteral("%1: stored rows break the rules after the action [%2]: %3")
                            .arg(file, action, broken.join(QStringLiteral("; ")));
        offences_[file] = {inodeNow, offending};
        // a total depth replaced only by the save of a page that showed the new value (a borehole made
        // anew or gone is no replacement)
        const QMap<QString, QString> now = DepthsOf(db);
        const unsigned long long inode = InodeOf(file);
        if (depths_.contains(file) && depths_[file].inode == inode) {
            const QMap<QString, QString>& then = depths_[file].byHole;
            for (auto it = now.begin(); it != now.end(); ++it) {
                if (!then.contains(it.key()) || then.value(it.key()).isNull() || it.value().isNull())
                    continue;
                const QString& was = then.value(it.key());
                if (was == it.value() || StoredAlike(was, it.value()))
                    continue;
                if (!depthConfirmed && !ShownAtSave(saved, it.key(), it.value()))
                    failures << QStringLiteral("%1: GEO_HEADER[%2].HOLE_TOTAL_DEPTH was '%3' and holds '%4' after the "
                                               "action [%5], and no page saved for the borehole showed '%4'")
                                    .arg(file, it.key(), was, it.value(), action);
            }
        }
        depths_[file] = {inode, now};
    }
    return failures;
}

}  // namespace monkey
