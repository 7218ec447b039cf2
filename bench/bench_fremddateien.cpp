// Outside files at size: 8,000 import rows sharing one name into one folder
// (the unique-name rule), 8,000 distinct 50-character names that differ only
// in their last four characters imported again into the folder that holds
// them (equal once cut for their suffix), and an old-format text file of 20 MB of line breaks
// read into the old database. Each beside a raw baseline in the same
// process (prepared INSERTs of the same rows); the old-format reading also
// with the peak memory it adds.
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <sys/resource.h>

#include "bench/benchzeit.h"
#include "bench/plantgen.h"
#include "db/database.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"

namespace {

// Reads the process's peak resident size, which only ever grows, and divides by 1024 to turn the
// kilobytes Linux reports into megabytes. A later reading minus an earlier one is therefore growth
// of the peak, and it is zero when the work stayed below an earlier high-water mark.
long peakMb()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

// Baseline writer: prepares the statement once, binds the same text to each of its felder
// parameters for n rows in one transaction, then rolls back so the table is as before for later
// measurements. Step results are not checked.
void rawInserts(sqlite3* h, const char* sql, int n, int felder, const QString& text)
{
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    const QByteArray t = text.toUtf8();
    for (int i = 0; i < n; ++i) {
        for (int k = 1; k <= felder; ++k) sqlite3_bind_text(st, k, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    auto d = bench::programmMitOrdner(path, QStringLiteral("Quelle"));
    // Inserts a folder row (FileTyp "O") directly under ROOTProtok; the five placeholders take
    // key, parent, type, catalogue and text.
    const QString ins = QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)");
    const QString aus = dir.filePath(QStringLiteral("aus.mdb"));
    // Exports the single component "0000000002" to get a table with the real column layout, read
    // back at once as the import input.
    exchange::ExportKomponentenAccess(*d, {QStringLiteral("0000000002")}, aus, false);
    exchange::ImportTabelle t = exchange::TabelleLesen(aus, exchange::kTabelleObjekte);
    const QVariantList zeile = t.zeilen.value(0);
    constexpr int kZeilen = 8000;
    // Fills the table to 8,000 copies of that one row, so every imported row carries the same name
    // and each row after the first goes through the unique-name rule.
    for (int i = 1; i < kZeilen; ++i) t.zeilen << zeile;

    // Each run takes a fresh ten-digit folder key (the first run 11 becomes "0000000011"), so all
    // three imports go into an empty folder; the folder insert falls inside the timed work.
    int ordner = 10;
    const bench::Zeiten prog = bench::messen(3, [&] {
        const QString o = QStringLiteral("%1").arg(++ordner, 10, 10, QLatin1Char('0'));
        d->execute(ins, {o, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Ziel")});
        exchange::ImportKomponenten(*d, o, t, false);
    });
    // Raw: the rows with the names the rule gives, by a prepared INSERT.
    int roh = 0;
    // Raw writer for a given naming: row keys come from roh, which is never reset, so they stay
    // distinct across runs and calls ("R" plus nine digits, e.g. "R000000001"), and each run is
    // rolled back.
    auto rohEinfuegen = [&](const std::function<QString(int)>& name) {
        return bench::messen(3, [&] {
            sqlite3_exec(d->handle(), "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(d->handle(),
                               "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,'X','F','0',?)",
                               -1, &st, nullptr);
            for (int i = 0; i < kZeilen; ++i) {
                const QByteArray k = QStringLiteral("R%1").arg(++roh, 9, 10, QLatin1Char('0')).toUtf8();
                const QByteArray n = name(i).toUtf8();
                sqlite3_bind_text(st, 1, k.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 2, n.constData(), -1, SQLITE_TRANSIENT);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            sqlite3_exec(d->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        });
    };
    // Row i gets "Pumpe( i+1)", from "Pumpe( 1)" to "Pumpe( 8000)".
    const bench::Zeiten raw = rohEinfuegen([](int i) { return QStringLiteral("Pumpe( %1)").arg(i + 1); });
    std::printf("%d rows of one name     program %8.1f / %8.1f / %8.1f ms   raw %8.1f ms   ratio %.1f\n", kZeilen, prog.min,
                prog.median, prog.max, raw.median, prog.median / raw.median);

    // 8,000 long names, "Kreiselpumpe ... 0000" to "... 7999", each folder
    // holding them already (imported once, outside the clock).
    exchange::ImportTabelle lang = t;
    const int textSpalte = lang.spalte(QStringLiteral("Name"));
    // Each name is 50 characters: a 46-character text ending in " N" plus a four-digit number,
    // e.g. row 7 ends in "N0007".
    for (int i = 0; i < kZeilen; ++i)
        lang.zeilen[i][textSpalte] =
            QStringLiteral("Kreiselpumpe mit Gleitringdichtung, Halle 3, N%1").arg(i, 4, 10, QLatin1Char('0'));
    QString langOrdner;
    std::vector<double> zeitenLang;
    // In each of three rounds a new folder is filled by an untimed import, and only the second
    // import of the same names is timed.
    for (int r = 0; r < 3; ++r) {
        langOrdner = QStringLiteral("%1").arg(++ordner, 10, 10, QLatin1Char('0'));
        d->execute(ins, {langOrdner, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Ziel")});
        exchange::ImportKomponenten(*d, langOrdner, lang, false);
        zeitenLang.push_back(bench::messeEinmal([&] { exchange::ImportKomponenten(*d, langOrdner, lang, false); }));
    }
    const bench::Zeiten langProg = bench::auswerten(zeitenLang);
    const QStringList langNamen = [&] {
        QStringList n;
        for (const QVariantList& z : lang.zeilen) n << z.value(textSpalte).toString();
        return n;
    }();
    // Cut to 50 characters, all names become equal, so the raw names carry rising suffixes: i = 0
    // gives the first 46 characters plus "( 2)", and i = 7998 the first 43 plus "( 8000)".
    const bench::Zeiten langRaw = rohEinfuegen([&](int i) {
        const QString suffix = QStringLiteral("( %1)").arg(i + 2);
        return langNamen[i].left(50 - int(suffix.size())) + suffix;
    });
    std::printf("%d long names again     program %8.1f / %8.1f / %8.1f ms   raw %8.1f ms   ratio %.1f\n", kZeilen,
                langProg.min, langProg.median, langProg.max, langRaw.median, langProg.median / langRaw.median);

    // 20 MB of CR LF: ten million empty lines, five million MaterialFile records.
    const QString text = dir.filePath(QStringLiteral("leer.txt"));
    {
        QFile f(text);
        f.open(QIODevice::WriteOnly);
        // 524,288 copies of two bytes make a 1 MiB block; twenty writes give the 20 MiB file.
        const QByteArray block = QByteArray("\r\n").repeated(512 * 1024);
        for (int i = 0; i < 20; ++i) f.write(block);
    }
    const QString altPath = dir.filePath(exchange::altformat::kDateiname);
    exchange::altformat::ErzeugeDatenbank(altPath);
    auto alt = db::Database::shared(altPath);
    const long vorher = peakMb();
    exchange::altformat::Leseergebnis r;
    const double ms = bench::messeEinmal([&] {
        QFile f(text);
        f.open(QIODevice::ReadOnly);
        r = exchange::altformat::Lesen(*alt, QStringLiteral("MaterialFile"), f);
    });
    const long nachher = peakMb();
    // The raw baseline inserts exactly as many rows as the reader reported, each binding two
    // fields.
    const double rawMs = bench::messeEinmal([&] {
        rawInserts(alt->handle(), "INSERT INTO MaterialFile (Materialcode, MaterialBezeichnung) VALUES (?, ?)",
                   int(r.datensaetze), 2, QString());
    });
    std::printf("20 MB of line breaks     program %8.1f ms (%lld records, peak memory %ld MB, +%ld MB)   raw %8.1f ms   ratio %.1f\n",
                ms, r.datensaetze, nachher, nachher - vorher, rawMs, ms / rawMs);
    return 0;
}
