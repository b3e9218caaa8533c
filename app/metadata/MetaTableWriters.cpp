/*
 * Writes metadata rows through parameterised SQL, inserting or updating by key.
 * MetaTablesConnection checks the shared connection and metadata id and hands out the connection
 * that the other functions take as an argument. WriteMetaParty shows how they combine: it finds or
 * numbers a party, upserts its row, then upserts each list entry under a running number and
 * deletes the rows numbered higher. Errors are not caught here and reach the caller.
 */
#include "app/metadata/MetaTableWriters.h"

#include "app/foundation/modGlobal.h"

#include <QStringList>
#include <stdexcept>

db::Connection& MetaTablesConnection()
{
    // The pointer is tested before State() is called on it. Both checks throw before any statement
    // runs.
    if (!gOraConn || gOraConn->State() != db::adStateOpen)
        throw std::runtime_error("The metadata tables are not connected; nothing was written.");
    if (gMetadataID.isEmpty())
        throw std::runtime_error("No metadata id is set; nothing was written.");
    return *gOraConn;
}

void UpsertMetaRow(db::Connection& conn, const MetaTableRow& row)
{
    // The keys must not be empty, or the condition after "where" would be missing. Values go in as
    // parameters, while table and column names become part of the SQL text and so must be plain
    // identifiers.
    QStringList where;
    std::vector<db::Value> keyValues;
    for (const auto& [name, value] : row.keys) {
        where << name + QStringLiteral(" = ?");
        keyValues.push_back(value);
    }
    const QString condition = where.join(QStringLiteral(" and "));
    const db::Recordset found =
        conn.Execute(QStringLiteral("select count(*) as co from ") + row.table + QStringLiteral(" where ") + condition, keyValues);
    if (found[0].ToInt64() < 1) {
        QStringList names;
        std::vector<db::Value> values;
        // Names and values are collected in the same pass, keys first, so that the n-th mark
        // belongs to the n-th name.
        for (const auto& [name, value] : row.keys) {
            names << name;
            values.push_back(value);
        }
        for (const auto& [name, value] : row.columns) {
            names << name;
            values.push_back(value);
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        conn.Execute(QStringLiteral("insert into ") + row.table + QStringLiteral(" (") + names.join(QStringLiteral(", ")) +
                         QStringLiteral(") values (") + marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                     values);
        return;
    }
    // A row made of keys alone has nothing to update once it exists, and a "set" without columns
    // would not be valid SQL.
    if (row.columns.empty())
        return;
    QStringList sets;
    std::vector<db::Value> values;
    for (const auto& [name, value] : row.columns) {
        sets << name + QStringLiteral(" = ?");
        values.push_back(value);
    }
    // Parameters are bound by position: the set values come first and the key values after them,
    // as in the statement. Columns a and b with key k give a, b, k.
    values.insert(values.end(), keyValues.begin(), keyValues.end());
    conn.Execute(QStringLiteral("update ") + row.table + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" where ") + condition,
                 values);
}

void DeleteMetaRowsAbove(db::Connection& conn, const QString& table, const QString& ownerColumn, const db::Value& owner,
                         const QString& numberColumn, int count)
{
    // Rows are numbered from 1, so a count of 2 keeps rows 1 and 2, and a count of 0 removes every
    // numbered row of the owner.
    conn.Execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + ownerColumn + QStringLiteral(" = ? and ") +
                     numberColumn + QStringLiteral(" > ?"),
                 owner, count);
}

std::int64_t NextMetaId(db::Connection& conn, const QString& table, const QString& idColumn)
{
    // On an empty table max gives null, which coalesce turns into 0, so the first id is 1; a
    // highest id of 7 gives 8. The number is not reserved: a second call before the insert returns
    // the same one.
    return conn.Execute(QStringLiteral("select coalesce(max(") + idColumn + QStringLiteral("), 0) + 1 as id from ") + table)[0]
        .ToInt64();
}

std::int64_t WriteMetaParty(db::Connection& conn, const MetaPartyRecord& party)
{
    // The three names together identify a party. A known party keeps its id and has its other
    // columns overwritten; a change in any of the names leads to a different row.
    const db::Recordset found = conn.Execute(
        QStringLiteral("select rpsbpartyid from mtdt_rpsbparty where idvdname = ? and orgname = ? and pstname = ?"),
        party.idvdname, party.orgname, party.pstname);
    const std::int64_t id =
        found.RecordCount() > 0 ? found[0].ToInt64() : NextMetaId(conn, QStringLiteral("mtdt_rpsbparty"), QStringLiteral("rpsbpartyid"));
    UpsertMetaRow(conn, {QStringLiteral("mtdt_rpsbparty"),
                         {{QStringLiteral("rpsbpartyid"), static_cast<long long>(id)}},
                         {{QStringLiteral("idvdname"), party.idvdname},
                          {QStringLiteral("orgname"), party.orgname},
                          {QStringLiteral("pstname"), party.pstname},
                          {QStringLiteral("rolecode"), party.rolecode},
                          {QStringLiteral("city"), party.city},
                          {QStringLiteral("adminarea"), party.adminarea},
                          {QStringLiteral("postalcode"), party.postalcode},
                          {QStringLiteral("countrycode"), party.countrycode},
                          {QStringLiteral("linkage"), party.linkage},
                          {QStringLiteral("funccode"), party.funccode}}});
    struct ListTable {
        const QStringList& entries;
        const char* table;
        const char* id;
        const char* column;
    };
    // The party's row is written before these, as each list row carries its id. ListTable only
    // refers to the lists in party, which outlives the loop.
    for (const ListTable& target : {ListTable{party.voices, "mtdt_voice", "voiceid", "voicenum"},
                                    ListTable{party.faxes, "mtdt_fax", "faxid", "faxnum"},
                                    ListTable{party.emails, "mtdt_email", "emailid", "email"},
                                    ListTable{party.deliveryPts, "mtdt_deliverypt", "deliveryptid", "deliverypt"}}) {
        const QString table = QString::fromLatin1(target.table);
        int number = 0;
        for (const QString& entry : target.entries) {
            if (entry.isEmpty())
                continue;
            // Blank entries use up no number: "a", "", "b" become rows 1 and 2. The deletion below
            // then clears what a longer earlier list left behind, or all its rows when no entry
            // remains.
            ++number;
            UpsertMetaRow(conn, {table,
                                 {{QStringLiteral("rpsbpartyid"), static_cast<long long>(id)}, {QString::fromLatin1(target.id), number}},
                                 {{QString::fromLatin1(target.column), entry}}});
        }
        DeleteMetaRowsAbove(conn, table, QStringLiteral("rpsbpartyid"), static_cast<long long>(id), QString::fromLatin1(target.id),
                            number);
    }
    return id;
}
