#pragma once

// What the metadata table writers share: the checked connection of the metadata tables and the
// keyed upsert and trim of one table. Values are bound, never spliced into the SQL.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <cstdint>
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
// A new id of a table: the highest stored one + 1 (1 for an empty table); a count + 1 could meet an id
// left by a deleted row.
std::int64_t NextMetaId(db::Connection& conn, const QString& table, const QString& idColumn);

// A responsible party as the sections show it: its names, role, address, online resource (codes as
// KEYs) and its four contact lists in list order.
struct MetaPartyRecord {
    QString idvdname, orgname, pstname, rolecode, city, adminarea, postalcode, countrycode, linkage, funccode;
    QStringList voices, faxes, emails, deliveryPts;
};
// Writes the party into mtdt_rpsbparty (the row with its three names, else a new id) and its lists into
// mtdt_voice, mtdt_fax, mtdt_email and mtdt_deliverypt by position, empty entries skipped and rows
// beyond a list's length deleted. Returns the party id.
std::int64_t WriteMetaParty(db::Connection& conn, const MetaPartyRecord& party);
