#pragma once

struct sqlite3;

namespace db {

// Registers on a SQLite connection the Jet functions the program's SQL uses, with Jet's rules:
// mid(s, start[, length]) counting characters from 1, len(s), trim/ltrim/rtrim (blanks only),
// ucase, lcase, val(s). A null argument gives null. A failure inside one (out of memory) is the
// statement's SQL error. Returns SQLITE_OK, or the code of the registration that failed.
int RegisterJetFunctions(sqlite3* db);

}  // namespace db
