#include "tests/support/StoredRowChecks.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <exception>

namespace {

// Rows of `table` that share the values of `keys`.
StoredRowRule Doubled(const char* name, const QString& table, const QString& keys)
{
    return {name, QStringLiteral("select %2, count(*) as ROWS_HELD from %1 group by %2 having count(*) > 1").arg(table, keys)};
}

// Codes of `table` whose numbers `order` are not 1 to n (a gap, a double, or not starting at 1).
StoredRowRule Numbered(const char* name, const QString& table, const QString& code, const QString& order)
{
    return {name, QStringLiteral("select %2, group_concat(N, ' ') as NUMBERS from (select %2, %3 as N from %1 order by %2, %3) "
                                 "group by %2 having min(N) <> 1 or max(N) <> count(*) or count(distinct N) <> count(*)")
                      .arg(table, code, order)};
}

// Rows of `child` whose `key` names no row of `parent` (by `parentKey`).
StoredRowRule Orphans(const char* name, const QString& child, const QString& key, const QString& parent,
                      const QString& parentKey)
{
    return {name, QStringLiteral("select c.%2 as %2, count(*) as ROWS_HELD from %1 c where c.%2 is null or not exists "
                                 "(select 1 from %3 p where p.%4 = c.%2) group by c.%2")
                      .arg(child, key, parent, parentKey)};
}

std::vector<StoredRowRule> MakeRules()
{
    std::vector<StoredRowRule> rules;
    // The rock tests: one row per number of a code, numbered 1 to n.
    struct Rock {
        const char* doubled;
        const char* numbered;
        const char* table;
        const char* code;
    };
    for (const Rock& r : {Rock{"two rock uniaxial tests with one number", "rock uniaxial tests not numbered 1 to n",
                               "GEO_ROCK_UNIAXIAL", "RUNI_CODE"},
                          Rock{"two rock triaxial tests with one number", "rock triaxial tests not numbered 1 to n",
                               "GEO_ROCK_TRIAXIAL", "RTRI_CODE"},
                          Rock{"two point load tests with one number", "point load tests not numbered 1 to n",
                               "GEO_ROCK_POINTLOAD", "ROCK_POINT_CODE"},
                          Rock{"two joint shear tests with one number", "joint shear tests not numbered 1 to n",
                               "GEO_ROCK_JOINTSHEAR", "RJOINT_CODE"}}) {
        rules.push_back(Doubled(r.doubled, r.table, QString::fromLatin1(r.code) + QStringLiteral(", TEST_ORDER")));
        rules.push_back(Numbered(r.numbered, r.table, r.code, QStringLiteral("TEST_ORDER")));
    }
    // Samples: one row per code, one number per borehole.
    rules.push_back(Doubled("two samples with one code", "GEO_SAMPLE_INFO", "SAMPLE_CODE"));
    rules.push_back({"two samples of a borehole with one number",
                     "select HOLE_CODE, substr(SAMPLE_CODE, -2) as NUMBER, group_concat(SAMPLE_CODE, ' ') as CODES "
                     "from GEO_SAMPLE_INFO group by HOLE_CODE, substr(SAMPLE_CODE, -2) having count(*) > 1"});
    // Soil results: one summary row per sample (per test type of a triaxial sample), numbered specimens.
    for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_UNCONFINED_USUAL"})
        rules.push_back(Doubled("two result rows of one sample", table, "SAMPLE_CODE"));
    rules.push_back(Doubled("two triaxial summaries with one code", "GEO_TRIAXIAL_USUAL", "TRI_CODE"));
    rules.push_back(Doubled("two triaxial CU specimens with one number", "GEO_TRIAXIAL_CU", "TRI_CODE, TRICU_TESTORDER"));
    rules.push_back(Doubled("two triaxial UU specimens with one number", "GEO_TRIAXIAL_UU", "TRI_CODE, TRIUU_TESTORDER"));
    rules.push_back(Numbered("triaxial CU specimens not numbered 1 to n", "GEO_TRIAXIAL_CU", "TRI_CODE", "TRICU_TESTORDER"));
    rules.push_back(Numbered("triaxial UU specimens not numbered 1 to n", "GEO_TRIAXIAL_UU", "TRI_CODE", "TRIUU_TESTORDER"));
    // Field tests: one row per code, one step per number.
    rules.push_back(Doubled("two water-pressure tests with one code", "GEO_FIELD_WATERPRESSURE", "WP_CODE"));
    rules.push_back(Doubled("two permeability tests with one code", "GEO_FIELD_PERMEABILITY", "FIELDPER_CODE"));
    rules.push_back(Doubled("two pressuremeter tests with one code", "GEO_FIELD_PRESSUREMETER", "FIELDPRES_CODE"));
    rules.push_back(Doubled("two water-pressure steps with one number", "GEO_WP_TEST", "WP_CODE, WPTEST_ORDER"));
    // Rows without their parent.
    rules.push_back(Orphans("water-pressure steps without their test", "GEO_WP_TEST", "WP_CODE", "GEO_FIELD_WATERPRESSURE", "WP_CODE"));
    rules.push_back(Orphans("permeability readings without their test", "GEO_FIELDPER_SUB", "FIELDPER_CODE",
                            "GEO_FIELD_PERMEABILITY", "FIELDPER_CODE"));
    rules.push_back(Orphans("triaxial CU specimens without their test", "GEO_TRIAXIAL_CU", "TRI_CODE", "GEO_TRIAXIAL_USUAL", "TRI_CODE"));
    rules.push_back(Orphans("triaxial UU specimens without their test", "GEO_TRIAXIAL_UU", "TRI_CODE", "GEO_TRIAXIAL_USUAL", "TRI_CODE"));
    for (const char* table : {"GEO_CLASSIFICATION", "GEO_CBR_COMPAC", "GEO_CONSOLIDATION_USUAL", "GEO_CONSOLIDATION",
                              "GEO_UNCONFINED_USUAL", "GEO_TRIAXIAL_USUAL"})
        rules.push_back(Orphans("soil results without their sample", table, "SAMPLE_CODE", "GEO_SAMPLE_INFO", "SAMPLE_CODE"));
    return rules;
}

QString Offence(const db::Recordset& rs)
{
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fields << rs.FieldName(i) + u'=' + (rs.Fields(i).IsNull() ? QStringLiteral("null") : rs.Fields(i).ToString());
    return fields.join(QStringLiteral(", "));
}

// The table a rule reads first, for the report.
QString TableOf(const QString& sql)
{
    const QStringList words = sql.split(u' ', Qt::SkipEmptyParts);
    const int from = static_cast<int>(words.indexOf(QStringLiteral("from")));
    return from >= 0 && from + 1 < words.size() ? words[from + 1] : QString();
}

}  // namespace

const std::vector<StoredRowRule>& StoredRowRules()
{
    static const std::vector<StoredRowRule> rules = MakeRules();
    return rules;
}

QStringList BrokenStoredRowRules(db::Connection& conn)
{
    QStringList broken;
    for (const StoredRowRule& rule : StoredRowRules()) {
        QStringList rows;
        try {
            for (db::Recordset rs = conn.Execute(rule.sql); !rs.EOF_(); rs.MoveNext())
                rows << Offence(rs);
        } catch (const std::exception& e) {
            rows << QStringLiteral("the rule's query failed: ") + QString::fromUtf8(e.what());
        }
        if (!rows.isEmpty())
            broken << QStringLiteral("%1 (%2): %3").arg(QString::fromLatin1(rule.name), TableOf(rule.sql), rows.join(QStringLiteral("; ")));
    }
    return broken;
}

QStringList BrokenStoredRowRules(const QString& path)
{
    db::Connection conn;
    conn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Read").arg(path));
    return BrokenStoredRowRules(conn);
}

void ExpectStoredRowsConsistent(db::Connection& conn)
{
    const QStringList broken = BrokenStoredRowRules(conn);
    EXPECT_TRUE(broken.isEmpty()) << "stored rows break the rules:\n" << broken.join(u'\n').toStdString();
}

void ExpectStoredRowsConsistent(const QString& path)
{
    const QStringList broken = BrokenStoredRowRules(path);
    EXPECT_TRUE(broken.isEmpty()) << "stored rows in " << path.toStdString() << " break the rules:\n"
                                  << broken.join(u'\n').toStdString();
}
