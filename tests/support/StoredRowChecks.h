#pragma once

// The rules every stored project keeps whatever a page did to it (tests/support/StoredRowRules.h, the one
// table the tests and the monkey share), run over a database after a page wrote.

#include "platform/db/Connection.h"
#include "tests/support/StoredRowRules.h"

#include <QString>
#include <QStringList>
#include <vector>

// Which rules a check runs: those that hold after every write, and those that hold once a page saved for the
// pages named, as `savedBy` names them (PagesOwningRules() gives them all; the table holds none such now).
using PagesSaved = QStringList;
PagesSaved PagesOwningRules();

// Every broken rule, one line each: the rule's name, then its offending rows ("COLUMN=value, ..."), rows
// separated by "; ". Empty when every rule holds. A rule whose query fails is reported as broken too.
QStringList BrokenStoredRowRules(db::Connection& conn, const PagesSaved& saved = {});
// The same over the project database at `path`, read through a connection of its own.
QStringList BrokenStoredRowRules(const QString& path, const PagesSaved& saved = {});

// A test's check: every rule holds over the database of `conn` (or at `path`); the failure lists the
// broken rules with their rows.
void ExpectStoredRowsConsistent(db::Connection& conn, const PagesSaved& saved = {});
void ExpectStoredRowsConsistent(const QString& path, const PagesSaved& saved = {});
