#pragma once

#include "platform/db/Connection.h"
#include "platform/fs/LockFile.h"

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
// every route and every program names one lock file for one name. A database name too long for it (over
// 250 bytes: a file name takes 255) gives a lock file named by the start of the name and a checksum of
// the whole ("<start>~<8 hex digits>.lock"). It holds the process id, the program and the computer of the
// program that has the project open, and the database's identity (fs::LockFile).
QString ProjectLockPath(const QString& dbPath);

// The longest database file name, in bytes, SQLite can write: its journal "<name>-journal" beside it
// takes 8 bytes more of the 255 a file name has.
inline constexpr int kMaxWritableDatabaseNameBytes = 255 - 8;

// What a project's lock is taken for: a route that opens or makes the project, or the write of its
// metadata file (which needs no right to write the database, nor a name SQLite can write).
enum class LockPurpose { OpenProject, WriteMetadata };

// The lock of the project database at dbPath, for a route that opens or makes that project (or writes
// its metadata file), taken before anything changes or is asked. The lock belongs to the database file
// (fs::LockFile: the kernel's lock on the file itself, besides its lock file), so one this program holds
// already is the one given back, by whatever name or path dbPath reaches its file (a hard link, a folder
// renamed since; shared with gProjectLock, so that it stays held across the close of the project before
// its open again); else one is taken now. The kernel's locks go with their program, so a lock file that
// no running program holds is taken over whatever it holds (empty, other bytes, a program that ended, a
// read-only or another user's file, a copied folder's lock). Refused, with a message, and nothing
// returned:
//   - another running program holds it: "<name> 프로젝트는 실행 중인 다른 프로그램에서 열려 있습니다. 그
//     프로그램에서 프로젝트를 닫은 뒤 다시 여십시오." and the database path (a program that holds the file
//     by another name, a hard link, is that too); when its lock file names another computer, "<name>
//     프로젝트는 다른 컴퓨터(<host>)의 프로그램에서 열려 있습니다. 그 컴퓨터에서 프로젝트를 닫은 뒤 다시
//     여십시오." and the path;
//   - no lock held here, but the file names another computer and this very database (a network share):
//     the other computer's message, and that the lock file may be deleted when no program there has the
//     project open, with the lock file's path;
//   - the lock file cannot be read, is no file (a folder) or cannot be replaced: "<name> 프로젝트의 잠금
//     파일을 읽거나 지울 수 없습니다. 이 프로젝트를 연 프로그램이 실행 중이지 않다면 이 파일을 지운 뒤 다시
//     여십시오." and the lock file's path;
//   - the project's folder cannot be written (checked first): "<name> 프로젝트의 폴더에 쓸 수 없어 프로젝트를
//     열 수 없습니다. 폴더의 쓰기 권한을 확인하세요." and the folder's path: no program could write the
//     database there (SQLite puts its journal beside it), and two would open it unlocked;
//   - for a project to open: the database file cannot be written by this user, "<name> 프로젝트 파일에 쓸
//     수 없어 프로젝트를 열 수 없습니다. 파일의 쓰기 권한을 확인하세요." and the path; its name is longer
//     than kMaxWritableDatabaseNameBytes, "<name> 프로젝트 파일의 이름이 너무 길어 프로젝트를 열 수
//     없습니다. 파일 이름은 247바이트(한글 82자)까지 쓸 수 있습니다. 파일 이름을 줄인 뒤 다시 여십시오." and
//     the path (checked before the lock).
// A folder that is not there gives a lock not taken, without a word: the route's opening or making of
// the database tells the user. The caller puts the lock into gProjectLock once the project is to open;
// a new lock dropped on the way is released with it. A lock taken before its database was there (a new
// project) holds the database once HoldMadeProject has adopted it.
std::shared_ptr<fs::LockFile> TakeProjectLock(const QString& dbPath, LockPurpose purpose = LockPurpose::OpenProject);

// A project database was just made (copied into place) at dbPath under `lock`, taken before: the lock
// takes the new file (fs::LockFile::AdoptSubject). False, with a message, when it cannot.
bool HoldMadeProject(const std::shared_ptr<fs::LockFile>& lock, const QString& dbPath);

// True when gDBPath still names the database file the project's lock holds (or no lock holds a file, or
// no project is open). A program never opens a database again by a path that no longer names its file:
// every route that reaches the open project by its path again (the connection brought back by a switch
// of windows, the metadata editor's connection, its save of the project's metadata file, 저장 후 압축, the
// wizard) asks this first, and so does ProjectConnection between two units of work, so that a page's
// load or save finds the project where it is now. When the file was moved (its folder or the file
// renamed), the user is told, with both places, that the program goes on with the project where it is
// now and does not open the file now at the old place; gDBPath and gImagePath (when inside the project's
// folder) follow it, and so does every path inside the project's folder given before (ProjectPathNow),
// and the follower installed with FollowProjectMoves runs. When it cannot be found (removed), the
// connection and the lock are closed, the user is told so, and false is returned.
bool CheckProjectPath();
// Installs what runs after the open project's file was found moved (replacing an earlier one): the old
// and the new database path. The metadata editor installs it: its paths inside the project's folder
// follow. It must not throw.
void FollowProjectMoves(std::function<void(const QString& from, const QString& to)> follow);
// A path inside the open project's folder given while the project was at an earlier place (a page's
// picture read before the project was found moved, CheckProjectPath) where it is now, after every move
// found since the project was opened; any other path as it is. A picture is never read, written or
// removed by a path to the old place, which may be another project's by now.
QString ProjectPathNow(const QString& path);

// Opens the project database at gDBPath into gConn (every caller gives True): a project is opened or
// created, so it is a change of the open project (NoteProjectChange). The project's lock is held first
// (gProjectLock: kept when it holds gDBPath's file, CheckProjectPath first, else taken as TakeProjectLock
// takes it); when another program has the project open, the user is told so, gConn is closed and unset
// and false is returned. The
// connection it replaces is closed first. On failure shows "DB에 연결할수 없습니다." and the connection
// string, leaves gConn unset (no project open), releases the project's lock and returns false.
bool OpenConnection(bool project = true);

// Re-opens gConn: True on the project at gDBPath (nothing at all when gDBPath is empty), its lock held
// as OpenConnection holds it (a project whose file is gone from gDBPath is not opened: CheckProjectPath);
// False on the template database, read-only ("Mode=Read") so that nothing can write into it, the
// project's lock released once its connection is closed (the template is no project). Failure as
// OpenConnection.
bool ConnectDB(bool project);
// ConnectDB(True) for a switch of windows, which brings the last project's connection back. When a
// project is open now and none was before (none, or the template database only), or the other way round
// (its file gone), the open project has changed (NoteProjectChange), so that whoever follows the project
// learns it at once.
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

// The shared connection; db::Error when no project is connected. Outside a transaction it first follows
// the open project's file where it is now (CheckProjectPath, which tells the user of a move): found moved,
// the connection is opened again by the new path (the same object; a failure leaves it closed); found
// gone, db::Error (the connection is closed, the user told).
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
