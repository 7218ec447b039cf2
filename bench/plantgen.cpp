/*
 * Builds a synthetic plant in a program database for the benchmarks, and counts the rows of a raw
 * query read as text. Each generator opens a db::Transaction, prepares one Inserter on the
 * database's sqlite handle, writes its rows and commits. generatePlant runs the parts in order.
 * generateTree must come first: it fills Plant::componentKeys, which positions, the week and the
 * archive index into. A fixed random seed makes the tree repeat for the same PlantSize.
 */
#include "bench/plantgen.h"

#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <random>

#include "db/database.h"
#include "db/schema.h"

namespace bench {

QString key(int n)
{
    // Pads to ten digits, e.g. 42 gives "0000000042"; a wider number keeps all its digits.
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

std::shared_ptr<db::Database> programmMitOrdner(const QString& path, const QString& ordner)
{
    // The path is made the program database before program() is asked for it.
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    db::Database::setProgramDatabasePath(path);
    auto d = db::Database::program();
    const QString ins = QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)");
    d->execute(ins, {key(1), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), ordner});
    d->execute(ins, {key(2), key(1), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("Pumpe")});
    // The counter row is set to 100, above keys 1 and 2 used here.
    d->execute(QStringLiteral("UPDATE ProtokollKopf SET Text = '100' WHERE FileIndex = 'LastIndex'"));
    return d;
}

QString zwei(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

PlantSize plantSize(double f)
{
    PlantSize s;
    // Rounds n*f to the nearest integer and never goes below least. With f = 0.1, folders 20000
    // gives 2000; with f = 0.01 it gives 200, raised to 1100.
    auto scale = [f](int n, int least) { return std::max(least, int(n * f + 0.5)); };
    // generateTree puts 1000 folders in the standards branch, so 1100 leaves at least 100 plant
    // folders.
    s.folders = scale(s.folders, 1100);
    s.components = scale(s.components, 1000);
    s.bigFolderComponents = scale(s.bigFolderComponents, 100);
    s.positionComponents = scale(s.positionComponents, 100);
    s.repairOrders = scale(s.repairOrders, 100);
    // generateWeek indexes component i / positionsEach, so this cap keeps week orders on
    // components that have positions. With f = 0.1, min(2000, 500*20) = 2000.
    s.weekOrders = std::min(scale(s.weekOrders, 100), s.positionComponents * s.positionsEach);
    s.archiveRowsPerYear = scale(s.archiveRowsPerYear, 1000);
    s.catalogEntries = scale(s.catalogEntries, 100);
    return s;
}

Inserter::Inserter(sqlite3* h, const char* sql) : h_(h)
{
    // On failure, the error is printed and nothing is thrown.
    if (sqlite3_prepare_v2(h, sql, -1, &st_, nullptr) != SQLITE_OK)
        std::fprintf(stderr, "plant: %s: %s\n", sql, sqlite3_errmsg(h));
}

Inserter::~Inserter()
{
    sqlite3_finalize(st_);
}

void Inserter::put(const QStringList& v, bool nullEmpty)
{
    for (int i = 0; i < v.size(); ++i) {
        if (nullEmpty && v[i].isEmpty()) {
            // SQLite parameters count from 1.
            sqlite3_bind_null(st_, i + 1);
            continue;
        }
        const QByteArray b = v[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, since b is gone after this iteration.
        sqlite3_bind_text(st_, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(st_) != SQLITE_DONE) std::fprintf(stderr, "plant: insert failed: %s\n", sqlite3_errmsg(h_));
    // reset lets the statement run again, but it keeps its bindings. A later put with fewer values
    // leaves the remaining parameters as they were.
    sqlite3_reset(st_);
}

int rawSelect(sqlite3* h, const QString& sql, const QStringList& params)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray q = sql.toUtf8();
    // A query that fails to prepare counts as zero rows.
    if (sqlite3_prepare_v2(h, q.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "raw query failed: %s\n", sqlite3_errmsg(h));
        return 0;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QByteArray b = params[i].toUtf8();
        sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    int n = 0, rc;
    const int cols = sqlite3_column_count(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < cols; ++c) {
            // The text is read before its byte count, as SQLite advises; a NULL column gives an
            // empty string. Each conversion is discarded and only its cost is measured.
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            (void)QString::fromUtf8(t, sqlite3_column_bytes(st, c));
        }
        ++n;
    }
    // After a step error, the rows counted so far are still returned.
    if (rc != SQLITE_DONE) std::fprintf(stderr, "raw query failed: %s\n", sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return n;
}

void generateTree(db::Database& d, const PlantSize& s, Plant& plant)
{
    // Fixed seed: the same size always gives the same parents and folders.
    std::mt19937 rnd(4711);
    // One transaction spans every folder and component.
    db::Transaction tx(d);
    Inserter ins(d.handle(),
                 "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsWoche,BezugsJahr,"
                 "Kostenstelle,IdentNr,Hersteller,Typ,Standort,Lokalisierung,WIVerantwortlicher) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    const int kFolders = s.folders;
    // With 1100 folders, this gives 550.
    const int bigFolder = std::min(777, kFolders / 2);   // a folder of the plant branch, without subfolders
    std::vector<int> depth(size_t(kFolders) + 1, 0);
    // Folders 0 to plantFolders-1 go to the plant root; the last 1000 go to the standards root
    // with Katalog "1".
    const int plantFolders = kFolders - 1000;
    // Folders and components share this key counter, so folder f has key f+1 and the components
    // follow.
    int next = 1;
    for (int f = 0; f < kFolders; ++f, ++next) {
        const bool standards = f >= plantFolders;
        const int first = standards ? plantFolders : 0;
        QString above = standards ? QStringLiteral("ROOTKatalo") : QStringLiteral("ROOTProtok");
        // The first 20 folders of each branch sit directly under the root. Each later folder takes
        // a random earlier folder of its own branch as parent. Parents at depth 8 are rejected,
        // which caps the depth at 8, and so is the big folder, which keeps it free of subfolders.
        if (f - first >= 20) {
            int q;
            do q = first + int(rnd() % unsigned(f - first));
            while (depth[size_t(q)] >= 8 || q == bigFolder);
            depth[size_t(f)] = depth[size_t(q)] + 1;
            above = key(q + 1);
        }
        // nullEmpty turns the ten empty trailing columns into NULL.
        ins.put({key(next), above, QStringLiteral("O"), standards ? QStringLiteral("1") : QStringLiteral("0"),
                 QStringLiteral("Anlage %1").arg(f, 5, 10, QLatin1Char('0')), QString(), QString(), QString(), QString(),
                 QString(), QString(), QString(), QString(), QString()},
                true);
    }
    plant.bigFolder = key(bigFolder + 1);
    plant.componentKeys.clear();
    plant.componentKeys.reserve(size_t(s.components));
    for (int c = 0; c < s.components; ++c, ++next) {
        // The components with positions first, in the plant branch; then the big folder.
        int folder;
        // By default, components 5001 to 10000 go into the big folder. Components 0 to 5000 go
        // only to plant-branch folders; this includes component 5000, which generatePositions
        // takes as the big component.
        if (c >= s.positionComponents + 1 && c < s.positionComponents + 1 + s.bigFolderComponents) {
            folder = bigFolder;
        } else {
            do folder = int(rnd() % unsigned(kFolders));
            while (folder == bigFolder || (c <= s.positionComponents && folder >= plantFolders));
        }
        const bool standards = folder >= plantFolders;
        plant.componentKeys.push_back(key(next));
        ins.put({key(next), key(folder + 1), QStringLiteral("F"), standards ? QStringLiteral("1") : QStringLiteral("0"),
                 QStringLiteral("Komponente %1").arg(c, 6, 10, QLatin1Char('0')), zwei(1 + c % 52), QStringLiteral("2024"),
                 QStringLiteral("KST-%1").arg(c % 300), QStringLiteral("ID-%1").arg(c, 6, 10, QLatin1Char('0')),
                 QStringLiteral("Hersteller %1").arg(c % 40), QStringLiteral("Typ %1").arg(c % 900), QStringLiteral("Halle"),
                 QStringLiteral("Ebene %1").arg(c % 7), QStringLiteral("Elektro")},
                true);
    }
    // Stores next, one past the last key used.
    d.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"), {QString::number(next)});
    tx.commit();
}

void generatePositions(db::Database& d, const PlantSize& s, Plant& p)
{
    static const char* langfristig[] = {"1W", "2W", "4W", "3M", "6M", "1J", "8W", "6W", "3M", "4W", "2J", "1W"};
    static const char* kurzfristig[] = {"WT", "1T", "2T", "7T"};
    db::Transaction tx(d);
    Inserter ins(d.handle(),
                 "INSERT INTO ProtokollPositionen (TeNummer,Objekt,Anweisung,Text,Ausfuehrender,Betriebszustand,"
                 "AnzahlPersonen,Intervall,Planzeit,MaterialCode,MaterialMenge,Intervalltyp) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)");
    auto position = [&](const QString& te, int komp, int objekt, int anweisung, int n) {
        QString intervall, typ;
        // Anweisung 0 is a heading: type L, with an empty interval bound as empty text, not NULL.
        if (anweisung == 0) {
            typ = QStringLiteral("L");
        } else if (n % 4 == 3) {
            intervall = QLatin1String(kurzfristig[(komp + n) % 4]);
            typ = QStringLiteral("K");
        } else {
            intervall = QLatin1String(langfristig[(komp + n) % 12]);
            typ = QStringLiteral("L");
        }
        ins.put({te, QStringLiteral("%1").arg(objekt, 6, 10, QLatin1Char('0')),
                 QStringLiteral("%1").arg(anweisung, 4, 10, QLatin1Char('0')),
                 QStringLiteral("Sichtprüfung und Funktionsprüfung Teil %1").arg(n),
                 n % 2 ? QStringLiteral("Elektro") : QStringLiteral("Mechanik"), n % 3 ? QStringLiteral("R") : QStringLiteral("L"),
                 QStringLiteral("1"), intervall, QStringLiteral("15"), QString(), QStringLiteral("0"), typ});
    };
    // Keeps index n in range, because componentKeys[n] becomes the big component.
    const int n = std::min(s.positionComponents, int(p.componentKeys.size()) - 1);
    for (int k = 0; k < n; ++k)
        for (int q = 0; q < s.positionsEach; ++q) position(p.componentKeys[size_t(k)], k, q / 5 + 1, q % 5 * 10, q);
    p.bigComponent = p.componentKeys[size_t(n)];
    // The big component groups its positions twenty to an Objekt.
    for (int q = 0; q < s.bigComponentPositions; ++q) position(p.bigComponent, n, q / 20 + 1, q % 20 * 10, q);
    tx.commit();
}

Naming plantNaming()
{
    // Gives the Text and IdentNr that generateTree writes for component komp, so the orders name
    // existing components.
    return [](int komp) {
        return std::make_pair(QStringLiteral("Komponente %1").arg(komp, 6, 10, QLatin1Char('0')),
                              QStringLiteral("ID-%1").arg(komp, 6, 10, QLatin1Char('0')));
    };
}

void generateRepairOrders(db::Database& d, int orders, const Naming& naming)
{
    db::Transaction tx(d);
    Inserter ins(d.handle(),
                 "INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],[ZuErledigenBis],"
                 "[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],[AuftragsHerkunft],[Auftragsart],"
                 "[Schadensart],[SchadensUrsache],[Bemerkung],[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) "
                 "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < orders; ++i) {
        // Five orders per component, with LaufendeNummer 1 to 5.
        const auto [name, ident] = naming(i / 5);
        // Days stop at 28, so every month gets a valid date. Without nullEmpty, the empty done
        // date of the unfinished orders binds as empty text.
        ins.put({name, ident, QStringLiteral("%1").arg(i % 5 + 1, 5, 10, QLatin1Char('0')),
                 QStringLiteral("2016.%1.%2").arg(zwei(i % 12 + 1), zwei(i % 28 + 1)), QString::number(i % 4),
                 QStringLiteral("2017.01.01"), QString::number(i % 9), QString::number(i % 60), QStringLiteral("120,50"),
                 QStringLiteral("30"), QStringLiteral("0"), QString::number(i % 5), QString::number(i % 7),
                 QString::number(i % 23), QString::number(i % 6), QStringLiteral("Lager getauscht, Dichtung erneuert"),
                 QStringLiteral("KST %1").arg(i % 40), i % 3 ? QStringLiteral("Elektro") : QStringLiteral("Mechanik"),
                 i % 4 == 0 ? QStringLiteral("1") : QStringLiteral("0"),
                 i % 4 == 0 ? QStringLiteral("2016.12.01") : QString()});
    }
    tx.commit();
}

void generateWeek(db::Database& d, const PlantSize& s, Plant& p)
{
    db::Transaction tx(d);
    Inserter ins(d.handle(),
                 "INSERT INTO Auftrag (TeIndex,Jahr,Woche,Objekt,Anweisung,WIVerantwortlicher,Ausfuehrender,Kostenstelle,"
                 "Lokalisierung,KompBezeichnung,Betriebszustand,PlanZeit,Text,Intervall,AnzahlPersonen,IntervallTyp,"
                 "KeineWartung) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    for (int i = 0; i < s.weekOrders; ++i) {
        // Row i follows position q of component komp. With positionsEach 20, i = 47 gives komp 2
        // and q 7: Objekt 000002, Anweisung 0030. When s does not come from plantSize, weekOrders
        // must stay within componentKeys.size()*positionsEach.
        const int komp = i / s.positionsEach, q = i % s.positionsEach;
        ins.put({p.componentKeys[size_t(komp)], p.year, p.week, QStringLiteral("%1").arg(q / 5 + 1, 6, 10, QLatin1Char('0')),
                 QStringLiteral("%1").arg(q % 5 * 10 + 10, 4, 10, QLatin1Char('0')), QStringLiteral("Elektro"),
                 q % 2 ? QStringLiteral("Elektro") : QStringLiteral("Mechanik"), QStringLiteral("KST-%1").arg(komp % 300),
                 QStringLiteral("Ebene %1").arg(komp % 7), QStringLiteral("Komponente %1").arg(komp, 6, 10, QLatin1Char('0')),
                 QStringLiteral("R"), QStringLiteral("15"), QStringLiteral("Sichtprüfung und Funktionsprüfung Teil %1").arg(q),
                 QStringLiteral("4W"), QStringLiteral("1"), QStringLiteral("L"), QStringLiteral("N")});
    }
    tx.commit();
}

void generateArchive(db::Database& d, const PlantSize& s, const Plant& p)
{
    static const char* gewerke[] = {"Elektro", "Mechanik", "Hydraulik", "Pneumatik"};
    static const char* intervalle[] = {"1W", "2W", "4W", "8W", "3M", "6M", "1J", "WT"};
    for (int y = 0; y < 2; ++y) {
        const QString jahr = QString::number(p.year.toInt() - y);
        const QString table = QStringLiteral("Rückmeldungen") + jahr;
        // Each year's table is created before its own transaction opens.
        d.createTable(db::schema::auftragTable(table, true));
        db::Transaction tx(d);
        const QByteArray sql = QStringLiteral("INSERT INTO [%1] (TeIndex,Jahr,Woche,Objekt,Anweisung,Befund,PlanZeit,Intervall,"
                                              "IntervallTyp,Ausfuehrender,Kostenstelle,KompBezeichnung,Text,Rückmeldung,Datum) "
                                              "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                   .arg(table)
                                   .toUtf8();
        Inserter ins(d.handle(), sql.constData());
        // By default 150000/5000 = 30 rows per component. plantSize keeps positionComponents at
        // 100 or more, so the divisor is not zero.
        const int perComponent = std::max(1, s.archiveRowsPerYear / s.positionComponents);
        for (int r = 0; r < s.archiveRowsPerYear; ++r) {
            const int komp = (r / perComponent) % s.positionComponents, i = r % perComponent;
            // Spreads a component's rows over weeks 1 to 52. With perComponent 30, i = 29 gives
            // week 1 + 1508/30 = 51.
            const int w = 1 + (i * 52 / perComponent);
            // Befund is F on every seventh row and S on every eleventh row that is not a seventh;
            // otherwise it is NULL. Week 51 dates to month 1+51/5 = 11 and day 1+51%28 = 24.
            ins.put({p.componentKeys[size_t(komp)], jahr, zwei(w), QStringLiteral("000001"),
                     QStringLiteral("%1").arg(i % 20, 4, 10, QLatin1Char('0')),
                     QLatin1String(i % 7 == 0 ? "F" : (i % 11 == 0 ? "S" : "")), QStringLiteral("%1").arg(10 + i % 30),
                     QLatin1String(intervalle[i % 8]), QLatin1String(i % 8 == 7 ? "K" : "L"), QLatin1String(gewerke[i % 4]),
                     QStringLiteral("KST-%1").arg(komp % 300), QStringLiteral("Komponente %1").arg(komp, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Prüfen"), QStringLiteral("J"), QStringLiteral("%1.%2.%3").arg(jahr, zwei(1 + w / 5), zwei(1 + w % 28))},
                    true);
        }
        tx.commit();
    }
}

void generateCatalogs(db::Database& d, const PlantSize& s)
{
    // One transaction covers every catalog table.
    db::Transaction tx(d);
    for (const QString& table : db::schema::catalogTables()) {
        const QByteArray sql =
            QStringLiteral("INSERT INTO [%1] (FileIndex,FileAbove,FileTyp,Text,BESCHREIBUNG) VALUES (?,?,?,?,?)").arg(table).toUtf8();
        // Destroyed at the end of each table's iteration, so the statement is finalized before the
        // commit.
        Inserter ins(d.handle(), sql.constData());
        int next = 1;
        constexpr int kOrdner = 40;
        for (int f = 0; f < kOrdner; ++f)
            ins.put({key(next++), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Gruppe %1").arg(f, 2, 10, QLatin1Char('0')),
                     QString()},
                    true);
        // Entries take keys 41 and up; entry e goes under folder key 1+e%40.
        for (int e = 0; e < s.catalogEntries; ++e)
            ins.put({key(next++), key(1 + e % kOrdner), QStringLiteral("F"),
                     QStringLiteral("%1 %2").arg(table.left(4), QStringLiteral("%1").arg(e, 5, 10, QLatin1Char('0'))),
                     QStringLiteral("Beschreibung des Eintrags %1").arg(e)},
                    true);
        // Each table gets its own counter, one past its last key.
        d.execute(QStringLiteral("UPDATE [%1] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'").arg(table), {QString::number(next)});
    }
    tx.commit();
}

Plant generatePlant(db::Database& d, const PlantSize& s, const QString& year, const QString& week)
{
    Plant p;
    p.size = s;
    p.year = year;
    p.week = week;
    // The tree must come first: it fills componentKeys for positions, the week and the archive.
    // Repair orders depend only on the naming.
    generateTree(d, s, p);
    generatePositions(d, s, p);
    generateRepairOrders(d, s.repairOrders, plantNaming());
    generateWeek(d, s, p);
    generateArchive(d, s, p);
    generateCatalogs(d, s);
    return p;
}

}  // namespace bench
