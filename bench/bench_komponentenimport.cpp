// The component import at size: an "Access" export (SQLite) of 300,000
// components imported into an empty folder, as "&Import Komponenten
// (Access-Format)" runs it: the form from the column list, the rows read on
// a worker thread and stored piece by piece under the waiting window, one
// transaction. Beside it the whole table read first and then imported (the
// plain functions the tests call), and two raw baselines in the same
// process: the same rows read raw by SQLite, and read raw and inserted by
// prepared INSERTs into ProtokollKopf in one transaction.
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sqlite3.h>

#include "bench/benchzeit.h"
#include "db/database.h"
#include "db/schema.h"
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
    exchange::ExportKomponentenAccess(d, {QStringLiteral("0000000002")}, datei, false);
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

void zeile(const char* was, const bench::Zeiten& z, const bench::Zeiten& lesen, const bench::Zeiten& einfuegen)
{
    std::printf("%-34s %8.1f / %8.1f / %8.1f ms   ratio %5.1f to raw read (%.1f ms), %4.1f to raw read+insert (%.1f ms)\n",
                was, z.min, z.median, z.max, z.median / lesen.median, lesen.median, z.median / einfuegen.median,
                einfuegen.median);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    db::Database::setProgramDatabasePath(path);
    auto d = db::Database::program();
    const QString ins = QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)");
    const QString ziel = QStringLiteral("0000000001");
    d->execute(ins, {ziel, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Ziel")});
    d->execute(ins, {QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("0"),
                     QStringLiteral("Pumpe")});
    d->execute(QStringLiteral("UPDATE ProtokollKopf SET Text = '100' WHERE FileIndex = 'LastIndex'"));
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
    const bench::Zeiten rohGelesen = bench::messen(kRunden, [&] { rohLesen(false); });
    const bench::Zeiten rohEingefuegt = bench::messen(kRunden, [&] { rohLesen(true); });

    std::vector<double> ganz, stueckweise;
    for (int r = 0; r < kRunden; ++r) {
        leeren();
        ganz.push_back(bench::messeEinmal([&] {
            const exchange::ImportTabelle t = exchange::TabelleLesen(datei, exchange::kTabelleObjekte);
            exchange::PruefeForm(*d, t, false);
            exchange::ImportKomponenten(*d, ziel, t, false);
        }));
        leeren();
        stueckweise.push_back(bench::messeEinmal([&] {
            const exchange::ImportTabelle form = exchange::TabellenForm(datei, exchange::kTabelleObjekte);
            exchange::PruefeForm(*d, form, false);
            exchange::KomponentenEinlesen(*d, ziel, datei, form, false);
        }));
    }
    const qint64 gezaehlt = d->scalar(QStringLiteral("SELECT count(*) FROM ProtokollKopf WHERE FileAbove = ?"), {ziel}).toLongLong();
    std::printf("%d components (%lld imported)\n", kKomponenten, gezaehlt);
    zeile("read whole, then imported", bench::auswerten(ganz), rohGelesen, rohEingefuegt);
    zeile("read and imported piece by piece", bench::auswerten(stueckweise), rohGelesen, rohEingefuegt);
    return 0;
}
