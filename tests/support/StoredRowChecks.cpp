/*
 * Runs each query of kStoredRowRules over a database and turns the rows it returns into one line
 * of text per broken rule. The Broken functions gather the lines, and the Expect functions make a
 * test failure of them. The overloads taking a path open their own connection and then share the
 * same loop.
 */
#include "tests/support/StoredRowChecks.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <exception>

namespace {

QString Offence(const db::Recordset& rs)
{
    // Gives text such as "WP_CODE=B1W01, ROWS_HELD=2"; a null column is written as null, which
    // keeps it apart from empty text.
    QStringList fields;
    for (int i = 0; i < rs.FieldCount(); ++i)
        fields << rs.FieldName(i) + u'=' + (rs.Fields(i).IsNull() ? QStringLiteral("null") : rs.Fields(i).ToString());
    return fields.join(QStringLiteral(", "));
}

// The table a rule reads first, for the report.
QString TableOf(const QString& sql)
{
    // Several rules share a name, so the table tells them apart. The first match may lie in a
    // subquery: the SPT count rule reports GEO_SPT, not GEO_SITETEST.
    static const QRegularExpression firstTable(QStringLiteral("from (GEO_\\w+)"));
    return firstTable.match(sql).captured(1);
}

}  // namespace

PagesSaved PagesOwningRules()
{
    PagesSaved pages;
    for (const StoredRowRule& rule : kStoredRowRules)
        if (rule.savedBy && !pages.contains(QString::fromLatin1(rule.savedBy)))
            pages << QString::fromLatin1(rule.savedBy);
    return pages;
}

QStringList BrokenStoredRowRules(db::Connection& conn, const PagesSaved& saved)
{
    QStringList broken;
    for (const StoredRowRule& rule : kStoredRowRules) {
        // A rule without savedBy runs every time; one with it runs only if the caller names that
        // page.
        if (rule.savedBy && !saved.contains(QString::fromLatin1(rule.savedBy)))
            continue;
        const QString sql = QString::fromUtf8(rule.sql);
        QStringList rows;
        try {
            for (db::Recordset rs = conn.Execute(sql); !rs.EOF_(); rs.MoveNext())
                rows << Offence(rs);
        } catch (const std::exception& e) {
            // Rows read before the failure are kept, and the loop goes on, so one bad query does
            // not hide the other rules.
            rows << QStringLiteral("the rule's query failed: ") + QString::fromUtf8(e.what());
        }
        // All three values go into one arg() call, so a "%1" inside a stored value is not taken
        // for a placeholder.
        if (!rows.isEmpty())
            broken << QStringLiteral("%1 (%2): %3").arg(QString::fromUtf8(rule.name), TableOf(sql), rows.join(QStringLiteral("; ")));
    }
    return broken;
}

QStringList BrokenStoredRowRules(const QString& path, const PagesSaved& saved)
{
    db::Connection conn;
    conn.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Mode=Read").arg(path));
    return BrokenStoredRowRules(conn, saved);
}

void ExpectStoredRowsConsistent(db::Connection& conn, const PagesSaved& saved)
{
    const QStringList broken = BrokenStoredRowRules(conn, saved);
    // EXPECT rather than ASSERT lets the test carry on after the failure.
    EXPECT_TRUE(broken.isEmpty()) << "stored rows break the rules:\n" << broken.join(u'\n').toStdString();
}

void ExpectStoredRowsConsistent(const QString& path, const PagesSaved& saved)
{
    const QStringList broken = BrokenStoredRowRules(path, saved);
    EXPECT_TRUE(broken.isEmpty()) << "stored rows in " << path.toStdString() << " break the rules:\n"
                                  << broken.join(u'\n').toStdString();
}
