#pragma once

// SQLite's hooks on every connection the process opens: the rows each action writes, and the pages it
// saves taken down at its first write (WriteLog).
namespace monkey {

// Installs the SQLite hooks; call before the program opens any database.
void WatchWrites();

// True once the outermost action going on wrote its first row (a save set going, whatever set it).
bool ActionWrote();

}  // namespace monkey
