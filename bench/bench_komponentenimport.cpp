// The component import at size: an "Access" export (SQLite) of 300,000
// components imported into an empty folder, as "&Import Komponenten
// (Access-Format)" runs it: the form from the column list, the rows read on
// a worker thread and stored piece by piece under the waiting window, one
// transaction. Beside it the whole table read first and then imported (the
// plain functions the tests call), and two raw baselines in the same
// process: the same rows read raw by SQLite, and read raw and inserted by
// prepared INSERTs into ProtokollKopf in one transaction. Apart, the check
// that the file is whole (its size against its header, its pages by
// SQLite's own check), which every import makes before the first row: the
// table list, which makes it and reads nothing else.
//   bench_komponentenimport [ganz|stueckweise]   one way only, once (for a profiler)
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

#include "bench/benchzeit.h"
#include "bench/plantgen.h"
#include "db/database.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"

namespace {

constexpr int kKomponenten = 300000;
constexpr int kRunden = 3;

void roh(sqlite3* h, const char* sql)
{
    char* fehler = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &fehler) != SQLITE_OK) std::fprintf(stderr, "%s\n", fehler);
    sqlite3_free(fehler);
}

// The export of one component gives the form; SQLite fills it.
void exportMachen(db::Database& d, const QString& datei)
{
    exchange::ExportKomponentenAccess(d, {bench::key(2)}, datei, false);
    sqlite3* h = nullptr;
    sqlite3_open(QFile::encodeName(datei).constData(), &h);
    roh(h, "DELETE FROM ExportObjekte");
    const QByteArray fuellen =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                       "INSERT INTO ExportObjekte (FileTyp, Name, BezugsJahr, BezugsWoche, Kostenstelle, IdentNr, "
                       "Hersteller, Typ, Standort) SELECT 'F', 'Pumpe ' || i, '2024', printf('%02d', 1 + i % 52), "
                       "'KST-' || (i % 300), 'ID-' || i, 'Hersteller ' || (i % 40), 'Typ ' || (i % 900), 'Halle' FROM n")
            .arg(kKomponenten)
            .toUtf8();
    roh(h, fuellen.constData());
    sqlite3_close(h);
}

// The processor time of this process (all its threads) so far, ms: on a
// busy machine steadier than the time on the clock.
double prozessorMs()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

struct Messung {
    std::vector<double> uhr, prozessor;
    void messen(const std::function<void()>& f)
    {
        const double vorher = prozessorMs();
        uhr.push_back(bench::messeEinmal(f));
        prozessor.push_back(prozessorMs() - vorher);
    }
};

void zeile(const char* was, const Messung& m, const Messung& lesen, const Messung& einfuegen)
{
    const bench::Zeiten z = bench::auswerten(m.uhr), p = bench::auswerten(m.prozessor);
    const double l = bench::auswerten(lesen.uhr).median, e = bench::auswerten(einfuegen.uhr).median;
    const double lp = bench::auswerten(lesen.prozessor).median, ep = bench::auswerten(einfuegen.prozessor).median;
    std::printf("%-34s %8.1f / %8.1f / %8.1f ms (processor %8.1f ms)   ratio %5.1f (%5.1f) to raw read (%.1f ms, %.1f ms),"
                " %4.1f (%4.1f) to raw read+insert (%.1f ms, %.1f ms)\n",
                was, z.min, z.median, z.max, p.median, z.median / l, p.median / lp, l, lp, z.median / e, p.median / ep, e, ep);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ziel = bench::key(1);
    auto d = bench::programmMitOrdner(dir.filePath(QStringLiteral("QOR.mdb")), QStringLiteral("Ziel"));
    const QString datei = dir.filePath(QStringLiteral("QOR_Objekte.mdb"));
    exportMachen(*d, datei);
    auto leeren = [&] {
        d->execute(QStringLiteral("DELETE FROM ProtokollKopf WHERE FileAbove = ?"), {ziel});
        d->execute(QStringLiteral("UPDATE ProtokollKopf SET Text = '100' WHERE FileIndex = 'LastIndex'"));
    };

    // Raw: the rows read by a prepared SELECT, every value taken as text;
    // then the same with a prepared INSERT of each into ProtokollKopf.
    auto rohLesen = [&](bool einfuegen) {
        sqlite3* in = nullptr;
        sqlite3_open_v2(QFile::encodeName(datei).constData(), &in, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* sel = nullptr;
        sqlite3_prepare_v2(in, "SELECT * FROM ExportObjekte", -1, &sel, nullptr);
        sqlite3_stmt* ik = nullptr;
        if (einfuegen) {
            roh(d->handle(), "BEGIN");
            sqlite3_prepare_v2(d->handle(),
                               "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsJahr,BezugsWoche,"
                               "Kostenstelle,IdentNr,Hersteller,Typ,Standort) VALUES (?,?,'F','0',?,?,?,?,?,?,?,?)",
                               -1, &ik, nullptr);
        }
        int n = 1000000;
        qint64 bytes = 0;
        const int spalten = sqlite3_column_count(sel);
        while (sqlite3_step(sel) == SQLITE_ROW) {
            for (int c = 0; c < spalten; ++c) {
                sqlite3_column_text(sel, c);
                bytes += sqlite3_column_bytes(sel, c);
            }
            if (!einfuegen) continue;
            const QByteArray k = QByteArray::number(++n).rightJustified(10, '0');
            sqlite3_bind_text(ik, 1, k.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(ik, 2, "0000000001", -1, SQLITE_STATIC);
            const int quelle[] = {1, 2, 3, 4, 5, 8, 9, 14};
            for (int i = 0; i < 8; ++i)
                sqlite3_bind_text(ik, 3 + i, reinterpret_cast<const char*>(sqlite3_column_text(sel, quelle[i])), -1,
                                  SQLITE_TRANSIENT);
            sqlite3_step(ik);
            sqlite3_reset(ik);
        }
        sqlite3_finalize(sel);
        sqlite3_close(in);
        if (einfuegen) {
            sqlite3_finalize(ik);
            roh(d->handle(), "ROLLBACK");
        }
        if (bytes == 0) std::fprintf(stderr, "no rows\n");
    };
    const QString nur = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const int runden = nur.isEmpty() ? kRunden : 1;
    Messung rohGelesen, rohEingefuegt, ganz, stueckweise, geprueft;
    for (int r = 0; r < runden; ++r) {
        rohGelesen.messen([&] { rohLesen(false); });
        rohEingefuegt.messen([&] { rohLesen(true); });
        if (nur.isEmpty()) geprueft.messen([&] { exchange::Tabellen(datei); });
    }
    for (int r = 0; r < runden; ++r) {
        leeren();
        if (nur.isEmpty() || nur == QLatin1String("ganz")) ganz.messen([&] {
            const exchange::ImportTabelle t = exchange::TabelleLesen(datei, exchange::kTabelleObjekte);
            exchange::PruefeForm(*d, t, false);
            exchange::ImportKomponenten(*d, ziel, t, false);
        });
        leeren();
        if (nur.isEmpty() || nur == QLatin1String("stueckweise")) stueckweise.messen([&] {
            const exchange::ImportTabelle form = exchange::TabellenForm(datei, exchange::kTabelleObjekte);
            exchange::PruefeForm(*d, form, false);
            exchange::KomponentenEinlesen(*d, ziel, datei, form, false);
        });
    }
    const qint64 gezaehlt = d->scalar(QStringLiteral("SELECT count(*) FROM ProtokollKopf WHERE FileAbove = ?"), {ziel}).toLongLong();
    std::printf("%d components (%lld imported)\n", kKomponenten, gezaehlt);
    if (!geprueft.uhr.empty()) {
        const bench::Zeiten z = bench::auswerten(geprueft.uhr);
        std::printf("%-34s %8.1f / %8.1f / %8.1f ms (processor %8.1f ms)   ratio %5.2f to raw read\n",
                    "file checked whole (table list)", z.min, z.median, z.max, bench::auswerten(geprueft.prozessor).median,
                    z.median / bench::auswerten(rohGelesen.uhr).median);
    }
    if (!ganz.uhr.empty()) zeile("read whole, then imported", ganz, rohGelesen, rohEingefuegt);
    if (!stueckweise.uhr.empty()) zeile("read and imported piece by piece", stueckweise, rohGelesen, rohEingefuegt);
    return 0;
}
