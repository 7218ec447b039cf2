// The generated plant the benchmarks share: the component tree, positions,
// repair orders, a planned week, archive years and the catalogs, each part
// on its own so that a benchmark builds only what it measures. Rows are
// written by prepared statements in one transaction per part; the same
// size always gives the same rows.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace db {
class Database;
}

namespace bench {

// A key of the tree tables: ten digits.
QString key(int n);

// A new program database at path, made the program's: a folder (key 1,
// named ordner) under the plant root holding the component Pumpe (key 2),
// the counter row at 100.
std::shared_ptr<db::Database> programmMitOrdner(const QString& path, const QString& ordner);
// Two-digit week or other number.
QString zwei(int n);

struct PlantSize {
    int folders = 20000;
    int components = 100000;
    int bigFolderComponents = 5000;   // components in one folder without subfolders
    int positionComponents = 5000;    // components with positions
    int positionsEach = 20;
    int bigComponentPositions = 2000;   // one further component with this many positions
    int repairOrders = 50000;
    int weekOrders = 20000;
    int archiveRowsPerYear = 150000;
    int catalogEntries = 2000;
};

// The large site; factor 0.1 gives a tenth of every count (the folders and
// the big folder shrink with it).
PlantSize plantSize(double factor = 1.0);

struct Plant {
    PlantSize size;
    QString bigFolder;      // key of the folder holding bigFolderComponents components
    QString bigComponent;   // key of the component with bigComponentPositions positions
    QString year;           // the year of the planned week; the archive holds it and the one before
    QString week;
    std::vector<QString> componentKeys;   // every component, in order of generation
};

// Folders and components into ProtokollKopf, as bench_tree had them:
// folders below "ROOTProtok" (the plant) and 1,000 below "ROOTKatalo"
// (standards), each below a random earlier folder of its branch up to depth
// 8; one folder gets bigFolderComponents components, the rest spread at
// random. Component c: Text "Komponente c", IdentNr "ID-c" (unique).
void generateTree(db::Database& d, const PlantSize& s, Plant& p);
// positionsEach positions on the first positionComponents plant components
// (headings, long- and short-term intervals), and bigComponentPositions on one more.
void generatePositions(db::Database& d, const PlantSize& s, Plant& p);
// Repair orders into Erfassung, five to a component. naming(komponente)
// gives name and IdentNr; the default takes the plant's components.
using Naming = std::function<std::pair<QString, QString>(int)>;
void generateRepairOrders(db::Database& d, int orders, const Naming& naming);
Naming plantNaming();
// weekOrders planned orders of the week p.week of p.year into Auftrag, from
// the positions of the first components.
void generateWeek(db::Database& d, const PlantSize& s, Plant& p);
// Two archive tables "Rückmeldungen<year>" (p.year and the year before) of
// archiveRowsPerYear booked rows each.
void generateArchive(db::Database& d, const PlantSize& s, const Plant& p);
// catalogEntries entries in 40 folders in each of the eleven catalogs.
void generateCatalogs(db::Database& d, const PlantSize& s);
// All of it.
Plant generatePlant(db::Database& d, const PlantSize& s, const QString& year, const QString& week);

// A prepared INSERT bound from texts (an empty QString binds Null when
// nullEmpty is set).
class Inserter {
public:
    Inserter(sqlite3* h, const char* sql);
    ~Inserter();
    void put(const QStringList& v, bool nullEmpty = false);

private:
    sqlite3* h_;
    sqlite3_stmt* st_ = nullptr;
};

// Steps through a SELECT reading every column as text, as a grid would; the
// number of rows.
int rawSelect(sqlite3* h, const QString& sql, const QStringList& params = {});

}  // namespace bench
