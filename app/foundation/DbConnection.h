#pragma once

#include "platform/db/Connection.h"

#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

// "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" followed by the database path.
QString ProjectConnectionString(const QString& dbPath);
// The template database "Pelvorn.mdb" in the program folder.
QString TemplateDatabasePath();

// The lock file of the project whose database is at dbPath: "<database>.lock" beside the database file
// itself ("P/P.mdb.lock"), however the path reaches it (a link, a folder reached through a link), so that
// every route and every program names one lock for one project. QLockFile writes into it the process id,
// the program and the computer of the program that has the project open.
QString ProjectLockPath(const QString& dbPath);

// The lock of the project database at dbPath, for a route that opens or makes that project, taken before
// anything changes: the one this program holds already (shared with gProjectLock, so that it stays held
// across the close of the project before its open again), else one taken now. A lock whose program has
// ended (it crashed, the computer went down) holds nothing and is taken over; a lock is never too old to
// hold. When another running program has the project open, the user is told "<name> 프로젝트는
// 프로그램의 다른 창에서 열려 있습니다." and the database path, and nothing is returned. A folder that
// takes no lock file (read-only) gives a lock not taken: no program can write a database there (SQLite
// puts its journal beside it), and the project opens as before. The caller puts the lock into
// gProjectLock once the project is to open; a new lock dropped on the way is released with it.
std::shared_ptr<QLockFile> TakeProjectLock(const QString& dbPath);

// Opens the project database at gDBPath into gConn (every caller gives True): a project is opened or
// created, so it is a change of the open project (NoteProjectChange). The project's lock is held first
// (gProjectLock: kept when it is gDBPath's, else taken as TakeProjectLock takes it); when another program
// has the project open, the user is told so, gConn is closed and unset and false is returned. The
// connection it replaces is closed first. On failure shows "DB에 연결할수 없습니다." and the connection
// string, leaves gConn unset (no project open), releases the project's lock and returns false.
bool OpenConnection(bool project = true);

// Re-opens gConn: True on the project at gDBPath (nothing at all when gDBPath is empty), its lock held
// as OpenConnection holds it; False on the template database, read-only ("Mode=Read") so that nothing
// can write into it, the project's lock released (the template is no project). Failure as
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

// Closes the connection when it is set and open, and unsets it; otherwise does nothing. On gConn it
// leaves the project's lock held: the project is still this program's (the metadata editor closes the
// connection to pack the project folder and opens it again).
void CloseConnection(std::unique_ptr<db::Connection>& conn);
// Closes the open project's database: gConn as CloseConnection closes it, and the project's lock
// released, so that another program may open the project.
void CloseProjectConnection();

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
