#pragma once

// What the metadata table writers share: the checked connection of the metadata tables and the
// keyed upsert and trim of one table. Values are bound, never spliced into the SQL.

#include "platform/db/Connection.h"

#include <QString>
#include <vector>

// gOraConn, open, with gMetadataID set; std::runtime_error otherwise (nothing is written).
db::Connection& MetaTablesConnection();

struct MetaTableRow {
    QString table;
    std::vector<std::pair<QString, db::Value>> keys;
    std::vector<std::pair<QString, db::Value>> columns;
};
// Updates the columns of the row with those keys, or inserts keys and columns when there is none.
void UpsertMetaRow(db::Connection& conn, const MetaTableRow& row);
// Deletes the rows of the table with that owner key whose number column is above the count.
void DeleteMetaRowsAbove(db::Connection& conn, const QString& table, const QString& ownerColumn, const db::Value& owner,
                         const QString& numberColumn, int count);
