#pragma once

// The rules every stored project keeps whatever a page did to it (tests/support/StoredRowRules.h, the one
// table the tests and the monkey share), run over a database after a page wrote.

#include "platform/db/Connection.h"
#include "tests/support/StoredRowRules.h"

#include <QString>
#include <QStringList>
#include <vector>

// Which rules a check runs: those that hold after every write, or also those that hold once the pages
// that own them saved (the counts of GEO_SITETEST that 삽입 and 삭제 write at once).
enum class StoredRowScope { AnyTime, AfterSaves };

// Every broken rule, one line each: the rule's name, then its offending rows ("COLUMN=value, ..."), rows
// separated by "; ". Empty when every rule holds. A rule whose query fails is reported as broken too.
QStringList BrokenStoredRowRules(db::Connection& conn, StoredRowScope scope = StoredRowScope::AnyTime);
// The same over the project database at `path`, read through a connection of its own.
QStringList BrokenStoredRowRules(const QString& path, StoredRowScope scope = StoredRowScope::AnyTime);

// A test's check: every rule holds over the database of `conn` (or at `path`); the failure lists the
// broken rules with their rows.
void ExpectStoredRowsConsistent(db::Connection& conn, StoredRowScope scope = StoredRowScope::AnyTime);
void ExpectStoredRowsConsistent(const QString& path, StoredRowScope scope = StoredRowScope::AnyTime);
