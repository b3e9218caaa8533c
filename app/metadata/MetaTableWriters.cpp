#include "app/metadata/MetaTableWriters.h"

#include "app/foundation/modGlobal.h"

#include <QStringList>
#include <stdexcept>

db::Connection& MetaTablesConnection()
{
    if (!gOraConn || gOraConn->State() != db::adStateOpen)
        throw std::runtime_error("The metadata tables are not connected; nothing was written.");
    if (gMetadataID.isEmpty())
        throw std::runtime_error("No metadata id is set; nothing was written.");
    return *gOraConn;
}

void UpsertMetaRow(db::Connection& conn, const MetaTableRow& row)
{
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
    if (row.columns.empty())
        return;
    QStringList sets;
    std::vector<db::Value> values;
    for (const auto& [name, value] : row.columns) {
        sets << name + QStringLiteral(" = ?");
        values.push_back(value);
    }
    values.insert(values.end(), keyValues.begin(), keyValues.end());
    conn.Execute(QStringLiteral("update ") + row.table + QStringLiteral(" set ") + sets.join(QStringLiteral(", ")) +
                     QStringLiteral(" where ") + condition,
                 values);
}

void DeleteMetaRowsAbove(db::Connection& conn, const QString& table, const QString& ownerColumn, const db::Value& owner,
                         const QString& numberColumn, int count)
{
    conn.Execute(QStringLiteral("delete from ") + table + QStringLiteral(" where ") + ownerColumn + QStringLiteral(" = ? and ") +
                     numberColumn + QStringLiteral(" > ?"),
                 owner, count);
}
