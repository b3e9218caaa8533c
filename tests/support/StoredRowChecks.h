#pragma once

// The rules every project database keeps whatever a page did to it, in one table the tests share: no two
// tests, steps, specimens or samples under one number, the tests of a code numbered 1 to n, and no
// reading, step, specimen or laboratory result without the row it belongs to. Each rule is a query that
// returns the rows that break it; a test runs them all after a page wrote.

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <vector>

struct StoredRowRule {
    const char* name;  // what the rule keeps, as a failure names it
    QString sql;       // the rows that break it (each row one offence)
};

// The rules over the test tables of the project schema.
const std::vector<StoredRowRule>& StoredRowRules();

// Every broken rule, one line each: the rule's name, then its offending rows ("COLUMN=value, ..."), rows
// separated by "; ". Empty when every rule holds. A rule whose query fails is reported as broken too.
QStringList BrokenStoredRowRules(db::Connection& conn);
// The same over the project database at `path`, read through a connection of its own.
QStringList BrokenStoredRowRules(const QString& path);

// A test's check: every rule holds over the database of `conn` (or at `path`); the failure lists the
// broken rules with their rows.
void ExpectStoredRowsConsistent(db::Connection& conn);
void ExpectStoredRowsConsistent(const QString& path);
