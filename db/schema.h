// The tables of "QOR.mdb", with their fields in the order the windows rely on,
// and the creation of a new database with its fixed data.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "db/database.h"

namespace db::schema {

// The eleven catalog tables, in the order of the catalog registry.
QStringList catalogTables();
// Size of a catalog's Text field (no longer than the field it feeds).
int catalogTextSize(const QString& table);

TableDef userTable();
TableDef protokollKopfTable();
TableDef protokollPositionenTable(const QString& name = QStringLiteral("ProtokollPositionen"), bool withKey = true);
TableDef catalogTable(const QString& table);
TableDef wartungsfreieZeitTable();
TableDef intervalleTable();
TableDef ivaTable();
// The planned orders; the yearly archive "Rückmeldungen" + year has the same fields.
TableDef auftragTable(const QString& name = QStringLiteral("Auftrag"), bool withIndexes = true);
TableDef erfassungTable();

// Every table of a new database, in creation order.
QList<TableDef> allTables();

// Creates the tables and the fixed data (intervals, counter rows) in db.
void createSchema(Database& db);
// Adds a user with a password hash.
void addUser(Database& db, const QString& name, const QString& passwordHash, const QString& level);

// A new database file with the schema, the fixed data and the administrator
// "Administrator", readable by its owner only. Refuses an existing file
// (3204). All or nothing: the file appears under its name only when complete.
std::shared_ptr<Database> createNewDatabase(const QString& path, const QString& adminPasswordHash);

// Refuses (3343) a database that lacks the program's tables: an empty file
// or another program's database.
void checkProgramDatabase(Database& db);

// Creates the indexes of the program's tables that a database made by an
// older version of the program does not have yet (its data stay as they are).
void addMissingIndexes(Database& db);

}  // namespace db::schema
