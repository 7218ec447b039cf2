/*
 * Describes the program's tables as field and index lists and builds a new database file from
 * them. Table builders return TableDef values, allTables collects them in creation order, and
 * createSchema creates them and writes the fixed rows in one transaction. createNewDatabase builds
 * the file under a temporary name with the schema and an administrator, then moves it to its final
 * name only if nothing is there yet. checkProgramDatabase and addMissingIndexes reuse the same
 * definitions to check an opened database and to add indexes it lacks.
 */
#include "db/schema.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "db/recordset.h"

namespace db::schema {

namespace {

// A text field of the given size; the trailing flag is always passed as true here.
FieldDef text(const QString& name, int size)
{
    return FieldDef{name, FieldType::Text, size, true};
}

// Memo fields carry size 0, as their length is not fixed by the definition.
FieldDef memo(const QString& name)
{
    return FieldDef{name, FieldType::Memo, 0, true};
}

// The columns every tree table shares, with the counter row's index.
QList<FieldDef> treeColumns(int textSize, bool withKatalog)
{
    // Field order is FileIndex, FileAbove, FileTyp, then Katalog when asked for, then Text, so
    // Katalog sits before Text and every later field is appended after Text.
    QList<FieldDef> f{text(QStringLiteral("FileIndex"), 10), text(QStringLiteral("FileAbove"), 10),
                      text(QStringLiteral("FileTyp"), 1)};
    if (withKatalog) f << text(QStringLiteral("Katalog"), 1);
    f << text(QStringLiteral("Text"), textSize);
    return f;
}

QList<IndexDef> treeIndexes(const QString& table)
{
    return {IndexDef{table + QStringLiteral("_FileIndex"), {QStringLiteral("FileIndex")}, true},
            IndexDef{table + QStringLiteral("_FileAbove"), {QStringLiteral("FileAbove")}, false}};
}

// Fills only FileIndex, FileAbove, FileTyp and Text, with Text starting at "0"; Katalog in
// ProtokollKopf and BESCHREIBUNG in catalogs stay unset in this row.
void addCounterRow(Database& db, const QString& table)
{
    db.execute(QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)")
                   .arg(Database::quoteName(table)),
               {QStringLiteral("LastIndex"), QStringLiteral("NONE"), QStringLiteral("X"), QStringLiteral("0")});
}

}  // namespace

// createSchema walks this list twice, once to create the catalog tables through allTables and once
// to add their counter rows.
QStringList catalogTables()
{
    return {QStringLiteral("Texte"),         QStringLiteral("Material"),          QStringLiteral("SHinweise"),
            QStringLiteral("Gewerke"),       QStringLiteral("Kostenstellen"),     QStringLiteral("Klassifizierungen"),
            QStringLiteral("Lokalisierungen"), QStringLiteral("Hersteller"),      QStringLiteral("Benennungen"),
            QStringLiteral("Option1"),       QStringLiteral("Option2")};
}

int catalogTextSize(const QString& table)
{
    // Matching ignores case: "Texte" gives 255, "SHinweise" 100, "Gewerke", "Kostenstellen" and
    // "Material" 30, and every other name, such as "Hersteller", 50.
    const QString t = table.toLower();
    if (t == QLatin1String("texte")) return 255;
    if (t == QLatin1String("shinweise")) return 100;
    if (t == QLatin1String("kostenstellen") || t == QLatin1String("gewerke") || t == QLatin1String("material")) return 30;
    return 50;
}

TableDef userTable()
{
    return TableDef{QStringLiteral("User"),
                    {text(QStringLiteral("Name"), 50), text(QStringLiteral("Paßwort"), 255), text(QStringLiteral("Level"), 50)},
                    {}};
}

TableDef protokollKopfTable()
{
    // Uses the tree columns with Katalog and a 50-character Text; the header fields below come
    // after Text.
    TableDef t{QStringLiteral("ProtokollKopf"), treeColumns(50, true), treeIndexes(QStringLiteral("ProtokollKopf"))};
    t.fields << text(QStringLiteral("BezugsJahr"), 4) << text(QStringLiteral("BezugsWoche"), 2)
             << text(QStringLiteral("Kostenstelle"), 30) << text(QStringLiteral("IdentNr"), 40)
             << text(QStringLiteral("Klassifizierung"), 50) << text(QStringLiteral("Lokalisierung"), 50)
             << text(QStringLiteral("Hersteller"), 50) << text(QStringLiteral("Typ"), 50)
             << text(QStringLiteral("WIVerantwortlicher"), 30) << text(QStringLiteral("AnlagenVerantwortlicher"), 50)
             << text(QStringLiteral("Option1"), 50) << text(QStringLiteral("Option2"), 50)
             << text(QStringLiteral("Standort"), 50) << text(QStringLiteral("KeineWartung"), 1)
             << text(QStringLiteral("KeineWartungWocheVon1"), 2) << text(QStringLiteral("KeineWartungWocheBis1"), 2)
             << text(QStringLiteral("KeineWartungWocheVon2"), 2) << text(QStringLiteral("KeineWartungWocheBis2"), 2);
    // Added after the FileIndex and FileAbove indexes from treeIndexes.
    t.indexes << IndexDef{QStringLiteral("ProtokollKopf_IdentNr"), {QStringLiteral("IdentNr")}, false};
    return t;
}

TableDef protokollPositionenTable(const QString& name, bool withKey)
{
    TableDef t{name,
               {text(QStringLiteral("TeNummer"), 10), text(QStringLiteral("Objekt"), 6), text(QStringLiteral("Anweisung"), 4),
                text(QStringLiteral("Text"), 255), text(QStringLiteral("Ausfuehrender"), 30),
                text(QStringLiteral("Betriebszustand"), 1), text(QStringLiteral("AnzahlPersonen"), 3),
                text(QStringLiteral("Sicherheitshinweis"), 100), text(QStringLiteral("Intervall"), 5),
                text(QStringLiteral("Planzeit"), 10), text(QStringLiteral("MaterialCode"), 30),
                text(QStringLiteral("MaterialMenge"), 10), text(QStringLiteral("Intervalltyp"), 1)},
               {}};
    // The three-column key over TeNummer, Objekt and Anweisung is only added when withKey is set;
    // allTables builds the buffer table without it.
    if (withKey)
        t.indexes << IndexDef{name + QStringLiteral("_Key"),
                              {QStringLiteral("TeNummer"), QStringLiteral("Objekt"), QStringLiteral("Anweisung")},
                              true};
    return t;
}

TableDef catalogTable(const QString& table)
{
    // Text size comes from catalogTextSize, so "Texte" gets 255 and "Material" 30.
    TableDef t{table, treeColumns(catalogTextSize(table), false), treeIndexes(table)};
    // Only the Texte catalog gets Standardintervall, placed after Text; every catalog ends with
    // the BESCHREIBUNG memo.
    if (table.compare(QLatin1String("Texte"), Qt::CaseInsensitive) == 0) t.fields << text(QStringLiteral("Standardintervall"), 5);
    t.fields << memo(QStringLiteral("BESCHREIBUNG"));
    return t;
}

TableDef wartungsfreieZeitTable()
{
    return TableDef{QStringLiteral("WartungsfreieZeit"),
                    {text(QStringLiteral("WocheVon"), 2), text(QStringLiteral("WocheBis"), 2), text(QStringLiteral("Kommentar"), 255)},
                    {}};
}

TableDef intervalleTable()
{
    // The column name "HÄufigkeit" must be spelled exactly as here, because createSchema inserts
    // into it by name.
    return TableDef{QStringLiteral("Intervalle"),
                    {text(QStringLiteral("Intervall"), 5), text(QStringLiteral("Typ"), 1),
                     FieldDef{QStringLiteral("Abstand"), FieldType::Long, 4, true},
                     FieldDef{QStringLiteral("HÄufigkeit"), FieldType::Long, 4, true}},
                    {IndexDef{QStringLiteral("Intervalle_Intervall"), {QStringLiteral("Intervall")}, false}}};
}

TableDef ivaTable()
{
    TableDef t{QStringLiteral("IVA"),
               {text(QStringLiteral("Intervall"), 5), text(QStringLiteral("BezugsWoche"), 2)},
               {IndexDef{QStringLiteral("IVA_Key"), {QStringLiteral("Intervall"), QStringLiteral("BezugsWoche")}, false}}};
    // Appends 52 one-character week columns after Intervall and BezugsWoche; zero-padding to two
    // digits gives w = 7 as "W07" and w = 52 as "W52".
    for (int w = 1; w <= 52; ++w) t.fields << text(QStringLiteral("W%1").arg(w, 2, 10, QLatin1Char('0')), 1);
    return t;
}

TableDef auftragTable(const QString& name, bool withIndexes)
{
    TableDef t{name,
               {text(QStringLiteral("TeIndex"), 10),          text(QStringLiteral("Jahr"), 4),
                text(QStringLiteral("Woche"), 2),             text(QStringLiteral("Objekt"), 6),
                text(QStringLiteral("Anweisung"), 4),         text(QStringLiteral("WIVerantwortlicher"), 30),
                text(QStringLiteral("Ausfuehrender"), 30),    text(QStringLiteral("Kostenstelle"), 30),
                text(QStringLiteral("Lokalisierung"), 50),    text(QStringLiteral("Option1"), 50),
                text(QStringLiteral("KompBezeichnung"), 50),  text(QStringLiteral("Betriebszustand"), 1),
                text(QStringLiteral("BetriebszustandXL"), 1), text(QStringLiteral("PlanZeit"), 10),
                text(QStringLiteral("Materialcode"), 30),     text(QStringLiteral("Materialmenge"), 10),
                text(QStringLiteral("Bemerkung"), 255),       text(QStringLiteral("Text"), 255),
                text(QStringLiteral("Rückmeldung"), 1),       text(QStringLiteral("Befund"), 1),
                text(QStringLiteral("Verbal"), 1),            text(QStringLiteral("Intervall"), 5),
                text(QStringLiteral("Datum"), 10),            text(QStringLiteral("AnzahlPersonen"), 3),
                text(QStringLiteral("SicherheitsHinweis"), 100), text(QStringLiteral("IntervallTyp"), 1),
                text(QStringLiteral("KeineWartung"), 1)},
               {}};
    // Without withIndexes the table gets the same fields but no index on Jahr/Woche or TeIndex.
    if (withIndexes)
        t.indexes << IndexDef{name + QStringLiteral("_JahrWoche"), {QStringLiteral("Jahr"), QStringLiteral("Woche")}, false}
                  << IndexDef{name + QStringLiteral("_TeIndex"), {QStringLiteral("TeIndex")}, false};
    return t;
}

TableDef erfassungTable()
{
    return TableDef{QStringLiteral("Erfassung"),
                    {text(QStringLiteral("Name"), 50),
                     text(QStringLiteral("IdentNr"), 40),
                     text(QStringLiteral("LaufendeNummer"), 5),
                     text(QStringLiteral("Datum"), 10),
                     text(QStringLiteral("Prioritaet"), 1),
                     text(QStringLiteral("ZuErledigenBis"), 10),
                     text(QStringLiteral("Stunden"), 4),
                     text(QStringLiteral("Minuten"), 2),
                     text(QStringLiteral("Lohnkosten"), 12),
                     text(QStringLiteral("materialkosten"), 12),
                     text(QStringLiteral("Fremdkosten"), 12),
                     text(QStringLiteral("AuftragsHerkunft"), 2),
                     text(QStringLiteral("Auftragsart"), 2),
                     text(QStringLiteral("Schadensart"), 2),
                     text(QStringLiteral("SchadensUrsache"), 2),
                     text(QStringLiteral("Bemerkung"), 255),
                     text(QStringLiteral("Druck"), 10),
                     text(QStringLiteral("Kostenstelle"), 30),
                     text(QStringLiteral("Gewerk"), 30),
                     FieldDef{QStringLiteral("ErledigtJN"), FieldType::Boolean, 1, true},
                     text(QStringLiteral("erledigtam"), 10)},
                    {IndexDef{QStringLiteral("Erfassung_IdentNr"), {QStringLiteral("IdentNr")}, false},
                     // The recording window steps through the orders in this order.
                     IndexDef{QStringLiteral("Erfassung_Schluessel"),
                              {QStringLiteral("Name"), QStringLiteral("IdentNr"), QStringLiteral("LaufendeNummer")},
                              false}}};
}

QList<TableDef> allTables()
{
    // Twenty tables in all: four here, the eleven catalogs, then five more.
    QList<TableDef> t{userTable(), protokollKopfTable(), protokollPositionenTable(),
                      protokollPositionenTable(QStringLiteral("ProtokollPositionenBuffer"), false)};
    for (const QString& c : catalogTables()) t << catalogTable(c);
    t << wartungsfreieZeitTable() << intervalleTable() << ivaTable() << auftragTable() << erfassungTable();
    return t;
}

void createSchema(Database& db)
{
    // Tables, counter rows and interval rows are written inside this transaction and committed
    // together at the end.
    Transaction tx(db);
    for (const TableDef& t : allTables()) db.createTable(t);

    addCounterRow(db, QStringLiteral("ProtokollKopf"));
    // The counter rows need their tables, so they are written only after every table is created.
    for (const QString& c : catalogTables()) addCounterRow(db, c);

    struct Iv {
        const char* code;
        const char* typ;
        int abstand;
        int haeufigkeit;
    };
    // Short-term intervals: executions per year; long-term: spacing in weeks.
    static const Iv intervals[] = {
        {"1T", "K", 0, 365}, {"WT", "K", 0, 260}, {"2T", "K", 0, 104}, {"3T", "K", 0, 156}, {"5T", "K", 0, 260},
        {"7T", "K", 0, 52},  {"1W", "L", 1, 0},   {"2W", "L", 2, 0},   {"4W", "L", 4, 0},   {"6W", "L", 6, 0},
        {"8W", "L", 8, 0},   {"3M", "L", 13, 0},  {"4M", "L", 17, 0},  {"6M", "L", 26, 0},  {"1J", "L", 52, 0},
        {"2J", "L", 104, 0}, {"3J", "L", 156, 0}, {"4J", "L", 208, 0}, {"5J", "L", 260, 0}, {"10J", "L", 520, 0},
    };
    for (const Iv& iv : intervals) {
        // Typ "K" rows store only HÄufigkeit and leave Abstand NULL; other rows store only
        // Abstand. So "1T" becomes (NULL, 365) and "3M" becomes (13, NULL).
        const bool shortTerm = QLatin1String(iv.typ) == QLatin1String("K");
        db.execute(QStringLiteral("INSERT INTO [Intervalle] ([Intervall],[Typ],[Abstand],[HÄufigkeit]) VALUES (?,?,?,?)"),
                   {QString::fromLatin1(iv.code), QString::fromLatin1(iv.typ),
                    shortTerm ? QVariant() : QVariant(iv.abstand), shortTerm ? QVariant(iv.haeufigkeit) : QVariant()});
    }
    tx.commit();
}

void addUser(Database& db, const QString& name, const QString& passwordHash, const QString& level)
{
    // The hash is stored exactly as the caller passes it; nothing is hashed here.
    db.execute(QStringLiteral("INSERT INTO [User] ([Name],[Paßwort],[Level]) VALUES (?,?,?)"), {name, passwordHash, level});
}

std::shared_ptr<Database> createNewDatabase(const QString& path, const QString& adminPasswordHash)
{
    const QFileInfo target(path);
    const QString abs = target.absoluteFilePath();
    // isSymLink catches a dangling link, for which exists() is false because it follows the link.
    if (target.exists() || target.isSymLink()) raise(errDatabaseExists, abs);
    // The parent folder must already exist; no directories are created.
    if (!QFileInfo(target.absolutePath()).isDir()) raise(errInvalidPath, abs);

    // Built under a name of its own, readable by its owner only (it holds
    // password hashes), and put in place only when complete: a failure
    // leaves no half-made database behind.
    QTemporaryFile file(abs + QStringLiteral(".neu-XXXXXX"));
    // The template puts the temporary file in the target's own folder, so the later rename stays
    // on the same file system.
    if (!file.open()) raise(errInvalidPath, abs);
    // Cleanup is left to removeTemp, so the QTemporaryFile destructor does not delete anything by
    // name when the function returns.
    file.setAutoRemove(false);
    const QString tmp = file.fileName();
    // Closed so that Database::open works on the file by its name.
    file.close();
    QFile::setPermissions(tmp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    auto removeTemp = [&] {
        QFile::remove(tmp);
        // Also removes the "-journal" rollback file SQLite may leave beside the database.
        QFile::remove(tmp + QStringLiteral("-journal"));
    };
    try {
        auto db = Database::open(tmp);
        // SQLite only honours the encoding before the first table exists, so this must come before
        // createSchema.
        db->execute(QStringLiteral("PRAGMA encoding='UTF-8'"));
        Transaction tx(*db);
        createSchema(*db);
        addUser(*db, QStringLiteral("Administrator"), adminPasswordHash, QStringLiteral("Administrator"));
        tx.commit();
        // Closed before the rename so that no connection or journal is still tied to the temporary
        // name.
        db->close();
    } catch (...) {
        // Any failure removes the temporary file and journal, then rethrows the original exception
        // unchanged.
        removeTemp();
        throw;
    }
    // Converted to the local file name encoding for the POSIX calls below.
    const QByteArray from = QFile::encodeName(tmp);
    const QByteArray to = QFile::encodeName(abs);
    // Never over a file that appeared meanwhile.
    int rc = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    // EINVAL means the file system does not support RENAME_NOREPLACE; link() also refuses an
    // existing target with EEXIST, and the temporary name is unlinked once the link exists.
    if (rc != 0 && errno == EINVAL) {
        rc = ::link(from.constData(), to.constData());
        if (rc == 0) ::unlink(from.constData());
    }
    if (rc != 0) {
        // errno is saved first because removeTemp's file calls may overwrite it.
        const int err = errno;
        removeTemp();
        raise(err == EEXIST ? errDatabaseExists : errInvalidPath, abs);
    }
    // The caller gets a fresh connection on the final path, not the one used while building.
    return Database::open(abs);
}

void checkProgramDatabase(Database& db)
{
    // The tables without which no window of the program can work; a file
    // without them (an empty or another program's database) is not ours.
    for (const char* t : {"User", "ProtokollKopf", "ProtokollPositionen", "Intervalle"})
        if (!db.tableExists(QString::fromLatin1(t))) raise(errUnrecognizedFormat, db.path());
}

void addMissingIndexes(Database& db)
{
    // Only tables named in allTables are visited, and tables the database lacks are skipped rather
    // than created.
    for (const TableDef& t : allTables()) {
        if (!db.tableExists(t.name)) continue;
        for (const IndexDef& ix : t.indexes) {
            // An index counts as present by name alone, so an existing index with that name is
            // kept even if its columns differ.
            const bool vorhanden =
                db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = ?"), {ix.name})
                    .toInt() > 0;
            if (!vorhanden) db.createIndex(t.name, ix);
        }
    }
}

}  // namespace db::schema
