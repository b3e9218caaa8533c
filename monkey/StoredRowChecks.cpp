#include "monkey/StoredRowChecks.h"

#include "monkey/SaveRules.h"
#include "monkey/SqliteReader.h"

#include <QFileInfo>
#include <sys/stat.h>

namespace monkey {
namespace {

// A rule as a query that gives the rows breaking it (none when the database holds to it), with what it
// says of them.
struct RowRule {
    const char* what;
    const char* table;
    const char* sql;
};

// The test rows by their number under their code; the readings, steps and specimens by their test.
const RowRule kRules[] = {
    {"two tests with one number under one code", "GEO_ROCK_UNIAXIAL",
     "select HOLE_CODE, RUNI_CODE, TEST_ORDER, count(*) from GEO_ROCK_UNIAXIAL group by HOLE_CODE, RUNI_CODE, TEST_ORDER "
     "having count(*) > 1"},
    {"two tests with one number under one code", "GEO_ROCK_TRIAXIAL",
     "select HOLE_CODE, RTRI_CODE, TEST_ORDER, count(*) from GEO_ROCK_TRIAXIAL group by HOLE_CODE, RTRI_CODE, TEST_ORDER "
     "having count(*) > 1"},
    {"two tests with one number under one code", "GEO_ROCK_POINTLOAD",
     "select HOLE_CODE, ROCK_POINT_CODE, TEST_ORDER, count(*) from GEO_ROCK_POINTLOAD group by HOLE_CODE, ROCK_POINT_CODE, "
     "TEST_ORDER having count(*) > 1"},
    {"two tests with one number under one code", "GEO_ROCK_JOINTSHEAR",
     "select HOLE_CODE, RJOINT_CODE, TEST_ORDER, count(*) from GEO_ROCK_JOINTSHEAR group by HOLE_CODE, RJOINT_CODE, "
     "TEST_ORDER having count(*) > 1"},
    {"two specimens with one number under one test", "GEO_TRIAXIAL_CU",
     "select TRI_CODE, TRICU_TESTORDER, count(*) from GEO_TRIAXIAL_CU group by TRI_CODE, TRICU_TESTORDER having count(*) > 1"},
    {"two specimens with one number under one test", "GEO_TRIAXIAL_UU",
     "select TRI_CODE, TRIUU_TESTORDER, count(*) from GEO_TRIAXIAL_UU group by TRI_CODE, TRIUU_TESTORDER having count(*) > 1"},
    {"two steps with one number under one test", "GEO_WP_TEST",
     "select HOLE_CODE, WP_CODE, WPTEST_ORDER, count(*) from GEO_WP_TEST group by HOLE_CODE, WP_CODE, WPTEST_ORDER "
     "having count(*) > 1"},
    {"a reading without its test row in GEO_FIELD_PERMEABILITY", "GEO_FIELDPER_SUB",
     "select distinct s.HOLE_CODE, s.FIELDPER_CODE from GEO_FIELDPER_SUB s where not exists (select 1 from "
     "GEO_FIELD_PERMEABILITY p where p.FIELDPER_CODE = s.FIELDPER_CODE)"},
    {"a step without its test row in GEO_FIELD_WATERPRESSURE", "GEO_WP_TEST",
     "select distinct s.HOLE_CODE, s.WP_CODE from GEO_WP_TEST s where not exists (select 1 from GEO_FIELD_WATERPRESSURE p "
     "where p.WP_CODE = s.WP_CODE)"},
    {"a step without its test row in GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
     "select distinct s.SAMPLE_CODE from GEO_CONSOLIDATION s where not exists (select 1 from GEO_CONSOLIDATION_USUAL p "
     "where p.SAMPLE_CODE = s.SAMPLE_CODE)"},
    {"a specimen without its test row in GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_CU",
     "select distinct s.TRI_CODE from GEO_TRIAXIAL_CU s where not exists (select 1 from GEO_TRIAXIAL_USUAL p "
     "where p.TRI_CODE = s.TRI_CODE)"},
    {"a specimen without its test row in GEO_TRIAXIAL_USUAL", "GEO_TRIAXIAL_UU",
     "select distinct s.TRI_CODE from GEO_TRIAXIAL_UU s where not exists (select 1 from GEO_TRIAXIAL_USUAL p "
     "where p.TRI_CODE = s.TRI_CODE)"},
};

QString RowText(const std::vector<StoredValue>& values)
{
    QStringList texts;
    for (const StoredValue& v : values)
        texts << (v.null ? QStringLiteral("NULL") : v.Text());
    return texts.join('|');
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
        if (db.Open())
            depths_[QFileInfo(file).canonicalFilePath()] = {InodeOf(file), DepthsOf(db)};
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
        for (const RowRule& rule : kRules) {
            QStringList rows;
            // (a database of another schema, without the table, holds no such rows)
            db.Each(QString::fromUtf8(rule.sql), {}, [&](const QStringList&, const std::vector<StoredValue>& v) {
                rows << RowText(v);
            });
            if (!rows.isEmpty())
                failures << QStringLiteral("%1: %2 holds %3 after the action [%4]: %5")
                                .arg(file, QString::fromUtf8(rule.table), QString::fromUtf8(rule.what), action,
                                     rows.mid(0, 6).join(QStringLiteral("; ")));
        }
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
