#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" followed by the database path.
QString ProjectConnectionString(const QString& dbPath);
// The template database "Pelvorn.mdb" in the program folder.
QString TemplateDatabasePath();

// Opens the project database at gDBPath into gConn (every caller gives True): a project is opened or
// created, so it is a change of the open project (NoteProjectChange). The connection it replaces is closed first. On failure shows
// "DB에 연결할수 없습니다." and the connection string, leaves gConn unset (no project open) and returns
// false.
bool OpenConnection(bool project = true);

// Re-opens gConn: True on the project at gDBPath (nothing at all when gDBPath is empty), False on the
// template database, read-only ("Mode=Read") so that nothing can write into it. Failure as
// OpenConnection.
bool ConnectDB(bool project);
// ConnectDB(True) for a switch of windows, which brings the last project's connection back. When no
// project was open before (none, or the template database only) and one is open now, the open project
// has changed (NoteProjectChange), so that whoever follows the project learns it at once.
bool ReconnectProject();

// The open project changed (opened, created or closed: OpenConnection, the main window's CloseProject):
// counts it in gProjectChanges, then runs the follower installed with FollowProjectChanges.
void NoteProjectChange();
// Installs what runs after each change of the open project (replacing an earlier one; empty for none).
// The metadata editor installs it from its own file: its document follows the project, shown or not.
// The follower reports its own errors; it must not throw.
void FollowProjectChanges(std::function<void()> follow);

// Why a database could not be opened, said in Korean as the program's messages are, from the error the
// opening (or its first statement) gave: no such file, no database, a damaged one, not allowed, in use.
// The database's own words follow on a line of their own, in brackets, for whoever supports the user.
QString DatabaseFailureText(const std::exception& error);

// Closes the connection when it is set and open, and unsets it; otherwise does nothing.
void CloseConnection(std::unique_ptr<db::Connection>& conn);

// True when gConn is set, whatever its state.
bool IsDBConnected();

// The shared connection; db::Error when no project is connected.
db::Connection& ProjectConnection();

// The number of rows of `fromWhere` (a table and its condition, "GEO_SPT where HOLE_CODE =?"), counted
// by "select count(*) as co from " with the values bound.
long CountRows(db::Connection& conn, const QString& fromWhere, const std::vector<db::Value>& params);

// A column of the current row as a box shows it: a null column reads as the empty text.
QString TextOf(const db::Recordset& rs, const QString& column);
inline QString TextOf(const db::Recordset& rs, const char* column) { return TextOf(rs, QString::fromLatin1(column)); }

// True when the project database at gDBPath has that column in that table (names compare exactly,
// case-sensitively). Any error gives False. Uses a connection of its own, closed before it returns.
bool FieldExists(const QString& tableName, const QString& columnName);
