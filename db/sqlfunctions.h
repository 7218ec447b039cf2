// The text semantics of the database as SQLite functions: the collation every
// text column is declared with, LIKE, and upper/lower case. The program
// registers them on each connection; the same source, built as the loadable
// extension "libqorsqlite", gives them to any other SQLite program.
#pragma once

struct sqlite3;

namespace db {

// Lead-in of the error text of a malformed LIKE pattern and of a refused
// ESCAPE clause; the rest of the text is the pattern.
inline constexpr const char* kPatternErrorTag = "QOR_PATTERN:";
inline constexpr const char* kEscapeErrorTag = "QOR_ESCAPE:";

// Registers the collation and the functions on a connection; returns the
// SQLite result code.
int registerSqlFunctions(sqlite3* db);

}  // namespace db
