// Booking a week of 20,000 orders (with the year's 5,000 short-term orders)
// into the yearly archive, against raw INSERT ... SELECT statements on the
// same connection; and building the tree and the overview of that week
// against a raw SELECT of the same rows. Prints min/median/max and ratios.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>
#include <sqlite3.h>

#include "bench/benchzeit.h"
#include "db/database.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "feedback/auftragsbaum.h"
#include "feedback/verbuchung.h"

using namespace rueckmeldung;

namespace {

// With kPositionen this gives 1,000 × 20 = 20,000 orders in week 05, and kKurzfristig adds 5,000
// orders in week 00; these are the counts the booking report names.
constexpr int kKomponenten = 1000;
constexpr int kPositionen = 20;        // orders per component in the week
constexpr int kKurzfristig = 5000;     // short-term orders of the year
constexpr int kRuns = 7;

// Pads to ten digits with zeros, e.g. key(7) = "0000000007".
QString key(int i) { return QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0')); }

// Writes the test data in one transaction: 1,000 component headers under ROOTProtok, then the
// week's orders, then the short-term orders. The commit at the end is needed, or the rows are not
// kept.
void fill(db::Database& d)
{
    db::Transaction tx(d);
    for (int k = 1; k <= kKomponenten; ++k)
        d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,?,?,?)"),
                  {key(k), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("Komponente %1").arg(k)});
    // Each order's fields come from the component k and the position p. Objekt is p/5+1 padded to
    // six digits and Anweisung is (p%5+1)*10 padded to four, so p = 7 gives "000002" and "0030".
    // Ausfuehrender is Mechanik when p%3 is 0. Every 50th component gets KeineWartung "J". Week
    // "00" rows get Intervall 1T and IntervallTyp K.
    auto order = [&](int k, const QString& woche, int p) {
        d.execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[WIVerantwortlicher],"
                                 "[Ausfuehrender],[Kostenstelle],[KompBezeichnung],[PlanZeit],[Text],[Rückmeldung],[Befund],"
                                 "[Verbal],[Intervall],[Datum],[IntervallTyp],[KeineWartung]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {key(k), QStringLiteral("2016"), woche, QStringLiteral("%1").arg(p / 5 + 1, 6, 10, QLatin1Char('0')),
                   QStringLiteral("%1").arg((p % 5 + 1) * 10, 4, 10, QLatin1Char('0')), QStringLiteral("Meier"),
                   p % 3 ? QStringLiteral("Elektro") : QStringLiteral("Mechanik"), QStringLiteral("4711"),
                   QStringLiteral("Komponente %1").arg(k), QStringLiteral("1,5"), QStringLiteral("Sichtprüfung der Lager"),
                   p % 2 ? QStringLiteral("J") : QStringLiteral("N"), p % 7 ? QString(QLatin1String("")) : QStringLiteral("F"),
                   QStringLiteral(" "), woche == QLatin1String("00") ? QStringLiteral("1T") : QStringLiteral("4W"),
                   QStringLiteral("01.02.2016"), woche == QLatin1String("00") ? QStringLiteral("K") : QStringLiteral("L"),
                   k % 50 ? QStringLiteral("N") : QStringLiteral("J")});
    };
    for (int k = 1; k <= kKomponenten; ++k)
        for (int p = 0; p < kPositionen; ++p) order(k, QStringLiteral("05"), p);
    // Component i % 1000 + 1 and position i / 1000, so each component gets five short-term orders
    // with p from 0 to 4.
    for (int i = 0; i < kKurzfristig; ++i) order(i % kKomponenten + 1, QStringLiteral("00"), i / kKomponenten);
    tx.commit();
}

using Stats = bench::Zeiten;

// Runs f kRuns times through bench::messen and returns its min, median and max.
Stats measure(const std::function<void()>& f)
{
    return bench::messen(kRuns, f);
}

// On failure it prints the statement and SQLite's message to stderr, frees the message and goes
// on, so a failed statement does not stop the timing.
void exec(sqlite3* h, const char* sql)
{
    char* err = nullptr;
    if (sqlite3_exec(h, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, err);
        sqlite3_free(err);
    }
}

// The ratio is the layer's median over the raw median; above 1 means the layer is slower.
void report(const char* what, const Stats& layer, const Stats& raw)
{
    std::printf("%-34s layer min/median/max %8.1f %8.1f %8.1f ms | raw %8.1f %8.1f %8.1f ms | ratio %.2f\n", what,
                layer.min, layer.median, layer.max, raw.min, raw.median, raw.max, layer.median / raw.median);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto d = db::Database::create(dir.filePath(QStringLiteral("QOR.mdb")));
    db::schema::createSchema(*d);
    fill(*d);
    // This run is outside the clock. It makes the table "Rückmeldungen2016" that the raw
    // statements below delete from and insert into.
    WocheVerbuchen(*d, QStringLiteral("2016"), QStringLiteral("05"), false);   // creates the archive

    // Every run books the same week again, so the raw side must delete the week before it inserts
    // to write the same rows.
    const Stats booking = measure([&] { WocheVerbuchen(*d, QStringLiteral("2016"), QStringLiteral("05"), false); });
    sqlite3* h = d->handle();
    // Used only for its field names, so the raw INSERT lists the archive's columns in schema
    // order.
    const db::TableDef def = db::schema::auftragTable(QStringLiteral("x"));
    QStringList cols, kurz;
    for (const db::FieldDef& f : def.fields) {
        cols << QLatin1Char('"') + f.name + QLatin1Char('"');
        // The short-term column list matches cols except that Woche is the literal '05'. Orders of
        // week 00 are therefore archived under week 05.
        kurz << (f.name == QLatin1String("Woche") ? QStringLiteral("'05'") : QLatin1Char('"') + f.name + QLatin1Char('"'));
    }
    const QByteArray del = QStringLiteral("DELETE FROM \"Rückmeldungen2016\" WHERE Jahr = '2016' AND Woche = '05'").toUtf8();
    // KeineWartung = 'N' leaves out the orders of every 50th component, matching the rows fill
    // marked "J".
    const QByteArray ins = QStringLiteral("INSERT INTO \"Rückmeldungen2016\" (%1) SELECT %1 FROM Auftrag WHERE Jahr = '2016' AND "
                                          "Woche = '05' AND KeineWartung = 'N'").arg(cols.join(QLatin1Char(','))).toUtf8();
    const QByteArray insK = QStringLiteral("INSERT INTO \"Rückmeldungen2016\" (%1) SELECT %2 FROM Auftrag WHERE Jahr = '2016' AND "
                                           "Woche = '00'").arg(cols.join(QLatin1Char(',')), kurz.join(QLatin1Char(','))).toUtf8();
    const Stats rawBooking = measure([&] {
        exec(h, "BEGIN");
        exec(h, del.constData());
        exec(h, ins.constData());
        exec(h, insK.constData());
        exec(h, "COMMIT");
    });
    report("booking (20,000 + 5,000 rows)", booking, rawBooking);

    // Tree (grouping 1) and overview of the week's node, as the window does.
    const Benutzer admin{QStringLiteral("Administrator"), QString()};
    // Filled inside the measured lambda and printed afterwards, so the printed counts are those of
    // the last run.
    int nodes = 0, groups = 0;
    const Stats tree = measure([&] {
        const Komponenten komp = Komponenten::laden(*d);
        const QVector<BaumKnoten> n = BuildAuftragsTree(*d, 1, admin, komp);
        nodes = int(n.size());
        // Finds the week's node by its caption "2016/05" and dereferences the result directly.
        const BaumKnoten& week =
            *std::find_if(n.begin(), n.end(), [](const BaumKnoten& b) { return b.caption == QLatin1String("2016/05"); });
        const ListenAbfrage q = AuftragsAbfrage(week.filter, 0, admin);
        db::Recordset rs = d->openRecordset(q.sql, db::RecordsetType::Dynaset, q.params);
        groups = int(FillListUebersicht(rs, komp).size());
    });
    // The raw side reads the same rows: the tree's statement and the list's.
    auto readAll = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        long long sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sum += sqlite3_column_bytes(st, c);
        sqlite3_finalize(st);
        return sum;
    };
    const Stats rawTree = measure([&] {
        long long sum = readAll("SELECT DISTINCT Jahr, Woche, KompBezeichnung, TeIndex FROM Auftrag "
                                "ORDER BY Jahr, Woche, KompBezeichnung, TeIndex");
        sum += readAll("SELECT * FROM Auftrag WHERE Jahr = '2016' AND Woche = '05' AND KeineWartung = 'N' "
                       "ORDER BY KompBezeichnung, TeIndex, Jahr, Woche, Objekt, Anweisung");
        // The sum feeds a possible print, which gives the reads' result a use.
        if (sum == 42) std::printf("-");
    });
    std::printf("tree nodes %d, overview rows %d\n", nodes, groups);
    {
        // A single extra pass with one running timer. Each stage's time is the difference of the
        // cumulative readings, e.g. tB − tK for the tree.
        QElapsedTimer e;
        e.start();
        const Komponenten komp = Komponenten::laden(*d);
        const double tK = e.nsecsElapsed() / 1e6;
        const QVector<BaumKnoten> n = BuildAuftragsTree(*d, 1, admin, komp);
        const double tB = e.nsecsElapsed() / 1e6;
        const BaumKnoten& week =
            *std::find_if(n.begin(), n.end(), [](const BaumKnoten& b) { return b.caption == QLatin1String("2016/05"); });
        const ListenAbfrage q = AuftragsAbfrage(week.filter, 0, admin);
        db::Recordset rs = d->openRecordset(q.sql, db::RecordsetType::Dynaset, q.params);
        // Asking for the count here puts the record set's reading of its rows into the "open"
        // figure rather than the overview.
        rs.recordCount();
        const double tO = e.nsecsElapsed() / 1e6;
        FillListUebersicht(rs, komp);
        const double tU = e.nsecsElapsed() / 1e6;
        std::printf("  components %.1f, tree %.1f, open %.1f, overview %.1f ms\n", tK, tB - tK, tO - tB, tU - tO);
    }
    report("tree + overview of the week", tree, rawTree);
    return 0;
}
