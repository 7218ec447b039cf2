// The component exchange at size: 5,000 components with 20 positions each
// exported to an "Access" file and to an Excel workbook, and the Access file
// imported back into an empty folder. Each beside a raw baseline in the same
// process: the prepared SELECTs of the same rows plus prepared INSERTs into a
// plain SQLite file (export), and prepared INSERTs of the same rows into the
// program's tables (import). Prints min/median/max and the ratio of medians.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>
#include <xlsxwriter.h>

#include "db/database.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"

namespace {

// Each export writes kComponents × (kPositions + 1) rows, 5,000 × 21 = 105,000: one header row and
// 20 position rows per component.
constexpr int kComponents = 5000;
constexpr int kPositions = 20;
constexpr int kRuns = 5;

// Ten-digit zero-padded key, e.g. key(100) = "0000000100".
QString key(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

struct Stat {
    double min, med, max;
};

// Passes the run number to f so each run can write a file of its own. With kRuns = 5 the median
// t[2] is the third-smallest time.
Stat measure(const std::function<void(int)>& f)
{
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer e;
        e.start();
        f(r);
        t.push_back(e.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return {t.front(), t[t.size() / 2], t.back()};
}

// The ratio is the program's median over the raw median.
void report(const char* what, Stat prog, Stat raw)
{
    std::printf("%-28s program %8.1f / %8.1f / %8.1f ms   raw %8.1f / %8.1f / %8.1f ms   ratio %.2f\n", what, prog.min,
                prog.med, prog.max, raw.min, raw.med, raw.max, prog.med / raw.med);
}

// Return codes and error messages are ignored.
void exec(sqlite3* h, const char* sql) { sqlite3_exec(h, sql, nullptr, nullptr, nullptr); }

// The old-format conversion ("&Verarbeiten") of 20,000 headers with two Zusatz
// rows each and 2,000 designations, beside the raw prepared INSERTs of the
// same rows (live ProtokollKopf and HilfsTabelle) in one transaction each.
void altformatMessen(const QTemporaryDir& dir)
{
    // Each header makes four entries in the raw baseline (a folder, its file and two Zusatz
    // files), so zeilen = 20,000 × 4 + 2,000 = 82,000.
    constexpr int kKoepfe = 20000, kBenennungen = 2000;
    {
        // Built with every table, closed and then reopened with Database::open.
        auto neu = db::Database::create(dir.filePath(QStringLiteral("live.mdb")));
        for (const db::TableDef& t : db::schema::allTables()) neu->createTable(t);
        neu->close();
    }
    auto live = db::Database::open(dir.filePath(QStringLiteral("live.mdb")));
    exchange::altformat::ErzeugeDatenbank(dir.filePath(QStringLiteral("OldQor.mdb")));
    auto alt = db::Database::open(dir.filePath(QStringLiteral("OldQor.mdb")));
    QByteArray kopf, zusatz, te;
    // Builds the old format's CRLF-separated text. Header i uses designation i % 2000, so each of
    // the 2,000 designations is shared by ten headers.
    for (int i = 0; i < kKoepfe; ++i) {
        const QByteArray n = "T" + QByteArray::number(i);
        const QByteArray s = "S" + QByteArray::number(i % kBenennungen);
        kopf += n + "\r\n97\r\n05\r\n\r\n\r\n4711\r\n01\r\n" + s + "\r\nA\r\n\r\nID" + QByteArray::number(i) +
                "\r\n\r\n\r\n";
        // Two Zusatz rows per header, numbered "02" and "03".
        for (int z = 0; z < 2; ++z) zusatz += n + "\r\n0" + QByteArray::number(z + 2) + "\r\n" + s + "\r\na\r\n";
    }
    for (int b = 0; b < kBenennungen; ++b)
        te += "\r\nS" + QByteArray::number(b) + "\r\nA\r\nKreiselpumpe " + QByteArray::number(b) + "\r\n";
    // Loads the three texts into the old-format database before any timing.
    exchange::altformat::Lesen(*alt, QStringLiteral("ProtokollKopf"), kopf);
    exchange::altformat::Lesen(*alt, QStringLiteral("Zusatz"), zusatz);
    exchange::altformat::Lesen(*alt, QStringLiteral("TeBenennung"), te);
    const int zeilen = kKoepfe * 4 + kBenennungen;
    std::printf("old-format conversion: %d headers, %d Zusatz rows, %d designations (%d entries)\n", kKoepfe,
                kKoepfe * 2, kBenennungen, zeilen);

    // The target is emptied before each run, outside the clock.
    auto gemessen = [&](const std::function<void()>& f) {
        std::vector<double> t;
        for (int r = 0; r < kRuns; ++r) {
            // Empties the target before each run, outside the clock, so every run starts from the
            // same state.
            exchange::altformat::NeuProt(*live, *alt);
            QElapsedTimer e;
            e.start();
            f();
            t.push_back(e.nsecsElapsed() / 1e6);
        }
        std::sort(t.begin(), t.end());
        return Stat{t.front(), t[t.size() / 2], t.back()};
    };
    const Stat prog = gemessen([&] { exchange::altformat::Verarbeiten(*live, *alt); });
    // Raw: the same rows, made in the same order, by prepared INSERTs.
    const Stat raw = gemessen([&] {
        // One transaction on each handle; they are committed at the end in the reverse order.
        exec(live->handle(), "BEGIN");
        exec(alt->handle(), "BEGIN");
        sqlite3_stmt* ik = nullptr;
        sqlite3_stmt* ih = nullptr;
        sqlite3_prepare_v2(live->handle(), "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsJahr,"
                           "BezugsWoche,Kostenstelle,IdentNr) VALUES (?,?,?,?,?,?,?,?,?)", -1, &ik, nullptr);
        sqlite3_prepare_v2(alt->handle(), "INSERT INTO HilfsTabelle (TeNummer,Ze,FileIndex,Schluessel) VALUES (?,?,?,?)",
                           -1, &ih, nullptr);
        int n = 0;
        // Takes the next key with ++n, binds the nine header values and returns the key, so a
        // folder's key can be the parent of its files. The first call returns "0000000001".
        auto eintrag = [&](const QByteArray& above, const char* typ, const QByteArray& text, const QByteArray& ident) {
            const QByteArray k = key(++n).toUtf8();
            const char* v[] = {k.constData(), above.constData(), typ, "0", text.constData(), "1997", "05", "4711",
                               ident.constData()};
            for (int i = 0; i < 9; ++i) sqlite3_bind_text(ik, i + 1, v[i], -1, SQLITE_TRANSIENT);
            sqlite3_step(ik);
            sqlite3_reset(ik);
            return k;
        };
        // Writes one HilfsTabelle row linking a TeNummer and Ze to a FileIndex and a Schluessel.
        auto hilfe = [&](const QByteArray& te, const char* ze, const QByteArray& k, const QByteArray& s) {
            const char* v[] = {te.constData(), ze, k.constData(), s.constData()};
            for (int i = 0; i < 4; ++i) sqlite3_bind_text(ih, i + 1, v[i], -1, SQLITE_TRANSIENT);
            sqlite3_step(ih);
            sqlite3_reset(ih);
        };
        for (int i = 0; i < kKoepfe; ++i) {
            const QByteArray t = "T" + QByteArray::number(i), s = "S" + QByteArray::number(i % kBenennungen);
            const QByteArray name = "Kreiselpumpe " + QByteArray::number(i % kBenennungen);
            // The folder comes first. The help row then gets key(n + 1), which is the key the next
            // eintrag will take. For i = 0 the folder is key 1 and the help row and the file both
            // get key 2.
            const QByteArray ordner = eintrag("ROOTProtok", "O", name, "");
            hilfe(t, "01", key(n + 1).toUtf8(), s);
            eintrag(ordner, "F", name, "ID" + QByteArray::number(i));
            for (int z = 0; z < 2; ++z) {
                // Zusatz help rows carry Ze "02" and then "03", each followed by its file entry.
                hilfe(t, z ? "03" : "02", key(n + 1).toUtf8(), s);
                eintrag(ordner, "F", name, "");
            }
        }
        // Designations end up under ROOTKatalo, one help row and one entry each.
        for (int b = 0; b < kBenennungen; ++b) {
            hilfe("S" + QByteArray::number(b), "A", key(n + 1).toUtf8(), "S" + QByteArray::number(b));
            eintrag("ROOTKatalo", "F", "Kreiselpumpe " + QByteArray::number(b), "");
        }
        sqlite3_finalize(ik);
        sqlite3_finalize(ih);
        exec(alt->handle(), "COMMIT");
        exec(live->handle(), "COMMIT");
    });
    report("old-format conversion", prog, raw);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // With the argument "altformat" only the old-format conversion runs.
    if (app.arguments().contains(QStringLiteral("altformat"))) {   // this part alone
        altformatMessen(dir);
        return 0;
    }
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    // Creates the database, makes it the program database and then takes it through
    // Database::program().
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    db::Database::setProgramDatabasePath(path);
    auto d = db::Database::program();

    QStringList keys;
    {
        db::Transaction tx(*d);
        // Folder key 1 ("Quelle") holds the components; folder key 2 ("Ziel") is the import's
        // target.
        d->execute(QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)"),
                   {key(1), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Quelle")});
        d->execute(QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)"),
                   {key(2), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Ziel")});
        for (int c = 0; c < kComponents; ++c) {
            // Component keys run from key(100) to key(5099).
            const QString k = key(100 + c);
            keys << k;
            d->execute(QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsJahr,"
                                      "BezugsWoche,Kostenstelle,IdentNr,Hersteller,Typ,Standort) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {k, key(1), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("Pumpe %1").arg(c),
                        QStringLiteral("2024"), QStringLiteral("07"), QStringLiteral("4711"), QStringLiteral("ID-%1").arg(c),
                        QStringLiteral("KSB"), QStringLiteral("Etanorm"), QStringLiteral("Halle 3")});
            // Objekt is p/5+1 and Anweisung is (p%5)*10, so p = 0 gives "000001"/"0000" and p = 4
            // gives "000001"/"0040".
            for (int p = 0; p < kPositions; ++p)
                d->execute(QStringLiteral("INSERT INTO ProtokollPositionen (TeNummer,Objekt,Anweisung,Text,Ausfuehrender,"
                                          "Betriebszustand,AnzahlPersonen,Intervall,Planzeit,Intervalltyp) "
                                          "VALUES (?,?,?,?,?,?,?,?,?,?)"),
                           {k, QStringLiteral("%1").arg(p / 5 + 1, 6, 10, QLatin1Char('0')),
                            QStringLiteral("%1").arg((p % 5) * 10, 4, 10, QLatin1Char('0')),
                            QStringLiteral("Sichtprüfung der Lager und Dichtungen"), QStringLiteral("Mechanik"),
                            QStringLiteral("R"), QStringLiteral("1"), QStringLiteral("4W"), QStringLiteral("15"),
                            QStringLiteral("L")});
        }
        // 6000 is above the highest key written here, 5099.
        d->execute(QStringLiteral("UPDATE ProtokollKopf SET Text = ? WHERE FileIndex = 'LastIndex'"), {QStringLiteral("6000")});
        tx.commit();
    }
    std::printf("%d components, %d positions each (%d rows written per export)\n", kComponents, kPositions,
                kComponents * (kPositions + 1));

    // Raw export baseline: the same SELECTs, the same rows into a new SQLite file.
    auto rawExport = [&](const QString& file) {
        sqlite3* out = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &out);
        // Journal and syncing are off and all rows go in one transaction.
        exec(out, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN");
        // Satzart plus c0 to c31 gives 33 columns.
        QString cols = QStringLiteral("Satzart");
        for (int i = 0; i < 32; ++i) cols += QStringLiteral(",c%1").arg(i);
        exec(out, QStringLiteral("CREATE TABLE T (%1)").arg(cols).toUtf8().constData());
        sqlite3_stmt* ins = nullptr;
        // Thirty-three placeholders, one per column of T.
        sqlite3_prepare_v2(out, QStringLiteral("INSERT INTO T VALUES (?%1)").arg(QStringLiteral(",?").repeated(32)).toUtf8().constData(),
                           -1, &ins, nullptr);
        sqlite3_stmt* sk = nullptr;
        sqlite3_stmt* sp = nullptr;
        sqlite3_prepare_v2(d->handle(), "SELECT * FROM ProtokollKopf WHERE FileIndex = ?", -1, &sk, nullptr);
        sqlite3_prepare_v2(d->handle(), "SELECT * FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung",
                           -1, &sp, nullptr);
        // Satzart goes to parameter 1. Source column i goes to parameter first+i+1, so headers
        // fill from parameter 2 and positions from parameter 21. Columns that would pass the 33rd
        // are dropped. Clearing the bindings makes columns a row does not set NULL instead of
        // keeping the previous row's values.
        auto copy = [&](sqlite3_stmt* from, int first, const char* satzart) {
            sqlite3_bind_text(ins, 1, satzart, -1, SQLITE_STATIC);
            for (int i = 0; i < sqlite3_column_count(from) && first + i < 33; ++i)
                sqlite3_bind_text(ins, first + i + 1, reinterpret_cast<const char*>(sqlite3_column_text(from, i)),
                                  sqlite3_column_bytes(from, i), SQLITE_TRANSIENT);
            sqlite3_step(ins);
            sqlite3_reset(ins);
            sqlite3_clear_bindings(ins);
        };
        // For each component, its header row and then its positions in Objekt, Anweisung order, as
        // in the program's export.
        for (const QString& k : keys) {
            const QByteArray kb = k.toUtf8();
            sqlite3_bind_text(sk, 1, kb.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(sk) == SQLITE_ROW) copy(sk, 1, "1");
            sqlite3_reset(sk);
            sqlite3_bind_text(sp, 1, kb.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(sp) == SQLITE_ROW) copy(sp, 20, "2");
            sqlite3_reset(sp);
        }
        sqlite3_finalize(ins);
        sqlite3_finalize(sk);
        sqlite3_finalize(sp);
        exec(out, "COMMIT");
        sqlite3_close(out);
    };

    // Each run writes its own file raw0.db … raw4.db.
    const Stat rawEx = measure([&](int r) { rawExport(dir.filePath(QStringLiteral("raw%1.db").arg(r))); });
    const Stat acc = measure([&](int r) {
        // Writes aus0.mdb … aus4.mdb; the import below reads aus0.mdb.
        exchange::ExportKomponentenAccess(*d, keys, dir.filePath(QStringLiteral("aus%1.mdb").arg(r)), true);
    });
    report("export to Access", acc, rawEx);
    const Stat xls = measure([&](int r) {
        exchange::ExportKomponentenExcel(*d, keys, dir.filePath(QStringLiteral("aus%1.xlsx").arg(r)), true, true);
    });
    // Raw Excel baseline: the same SELECTs, cells written straight with libxlsxwriter.
    const Stat rawXls = measure([&](int r) {
        lxw_workbook_options opt{};
        // In libxlsxwriter's constant-memory mode a row is written out once a later row is
        // started. That is why put writes strictly row after row.
        opt.constant_memory = LXW_TRUE;
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(dir.filePath(QStringLiteral("raw%1.xlsx").arg(r))).constData(), &opt);
        lxw_worksheet* ws = workbook_add_worksheet(wb, "ExportObjekte");
        sqlite3_stmt* sk = nullptr;
        sqlite3_stmt* sp = nullptr;
        sqlite3_prepare_v2(d->handle(), "SELECT FileTyp,Text,BezugsJahr,BezugsWoche,Kostenstelle,IdentNr,Klassifizierung,"
                           "Lokalisierung,Hersteller,Typ,WIVerantwortlicher,Option1,Option2,Standort,KeineWartung,"
                           "KeineWartungWocheVon1,KeineWartungWocheBis1,KeineWartungWocheVon2,KeineWartungWocheBis2 "
                           "FROM ProtokollKopf WHERE FileIndex = ?", -1, &sk, nullptr);
        sqlite3_prepare_v2(d->handle(), "SELECT Objekt,Anweisung,Text,Ausfuehrender,Betriebszustand,AnzahlPersonen,"
                           "Sicherheitshinweis,Intervall,Planzeit,MaterialCode,MaterialMenge,Intervalltyp "
                           "FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung", -1, &sp, nullptr);
        // Data starts at row 2, leaving rows 0 and 1 free.
        lxw_row_t row = 2;
        // Satzart goes in column 0. Values start at column first: header fields in 1–19, position
        // fields in 20–31. NULL and empty texts are not written.
        auto put = [&](sqlite3_stmt* st, int first, const char* satzart) {
            worksheet_write_string(ws, row, 0, satzart, nullptr);
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
                if (t && *t) worksheet_write_string(ws, row, lxw_col_t(first + i), t, nullptr);
            }
            ++row;
        };
        for (const QString& k : keys) {
            const QByteArray kb = k.toUtf8();
            sqlite3_bind_text(sk, 1, kb.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(sk) == SQLITE_ROW) put(sk, 1, "1");
            sqlite3_reset(sk);
            sqlite3_bind_text(sp, 1, kb.constData(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(sp) == SQLITE_ROW) put(sp, 20, "2");
            sqlite3_reset(sp);
        }
        sqlite3_finalize(sk);
        sqlite3_finalize(sp);
        workbook_close(wb);
    });
    report("export to Excel", xls, rawXls);
    // Also sets the Excel export against the raw SQLite export, on the same rows.
    report("export to Excel (vs SQLite)", xls, rawEx);

    // Import: each run into an emptied target folder.
    const QString datei = dir.filePath(QStringLiteral("aus0.mdb"));
    // The positions are deleted first because they are found through their headers under key(2).
    // With the headers gone first, the subquery would select nothing.
    auto leeren = [&] {
        d->execute(QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer IN "
                                  "(SELECT FileIndex FROM ProtokollKopf WHERE FileAbove = ?)"), {key(2)});
        d->execute(QStringLiteral("DELETE FROM ProtokollKopf WHERE FileAbove = ?"), {key(2)});
    };
    const exchange::ImportTabelle t = exchange::TabelleLesen(datei, exchange::kTabelleAuftraege);
    // The emptying runs inside the clock on both sides.
    const Stat rawIm = measure([&](int) {
        leeren();
        // Raw: read the file's rows and insert them as they are.
        sqlite3* in = nullptr;
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &in, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(in, "SELECT * FROM ExportAuftraege", -1, &sel, nullptr);
        exec(d->handle(), "BEGIN");
        sqlite3_stmt* ik = nullptr;
        sqlite3_stmt* ip = nullptr;
        sqlite3_prepare_v2(d->handle(), "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsJahr,"
                           "BezugsWoche,Kostenstelle,IdentNr,Hersteller,Typ,Standort) VALUES (?,?,'F','0',?,?,?,?,?,?,?,?)",
                           -1, &ik, nullptr);
        sqlite3_prepare_v2(d->handle(), "INSERT INTO ProtokollPositionen (TeNummer,Objekt,Anweisung,Text,Ausfuehrender,"
                           "Betriebszustand,AnzahlPersonen,Sicherheitshinweis,Intervall,Planzeit,MaterialCode,MaterialMenge,"
                           "Intervalltyp) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &ip, nullptr);
        // New keys start at key(900001), above every key written in the setup.
        int n = 900000;
        QByteArray cur;
        while (sqlite3_step(sel) == SQLITE_ROW) {
            auto txt = [&](int c) { return reinterpret_cast<const char*>(sqlite3_column_text(sel, c)); };
            // Satzart '1' is a header: it gets a new key under "0000000002" (the target folder),
            // and file columns 2–6, 9, 10 and 15 are bound. Every other row is a position of the
            // last header, cur.
            if (txt(0)[0] == '1') {
                cur = key(++n).toUtf8();
                sqlite3_bind_text(ik, 1, cur.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(ik, 2, "0000000002", -1, SQLITE_STATIC);
                const int src[] = {2, 3, 4, 5, 6, 9, 10, 15};
                for (int i = 0; i < 8; ++i) sqlite3_bind_text(ik, 3 + i, txt(src[i]), -1, SQLITE_TRANSIENT);
                sqlite3_step(ik);
                sqlite3_reset(ik);
            } else {
                sqlite3_bind_text(ip, 1, cur.constData(), -1, SQLITE_TRANSIENT);
                // File columns 21–32 become the position's twelve fields after TeNummer.
                for (int i = 0; i < 12; ++i) sqlite3_bind_text(ip, 2 + i, txt(21 + i), -1, SQLITE_TRANSIENT);
                sqlite3_step(ip);
                sqlite3_reset(ip);
            }
        }
        sqlite3_finalize(sel);
        sqlite3_finalize(ik);
        sqlite3_finalize(ip);
        exec(d->handle(), "COMMIT");
        sqlite3_close(in);
    });
    // The program side reads the file again inside the clock, checks its form and imports it under
    // key(2).
    const Stat imp = measure([&](int) {
        leeren();
        const exchange::ImportTabelle gelesen = exchange::TabelleLesen(datei, exchange::kTabelleAuftraege);
        exchange::PruefeForm(*d, gelesen, true);
        exchange::ImportKomponenten(*d, key(2), gelesen, true);
    });
    report("import from Access", imp, rawIm);
    // The old-format part also runs after the exchange measurements.
    altformatMessen(dir);
    return 0;
}
