// The statistics over a year of a large plant: 5,000 components × 20
// positions, a feedback archive of 52 booked weeks (about 300,000 rows) and
// the planned orders of the year. Measures planned effort ("alle", weeks 01
// to 52), reported effort (weeks 01 to 52) and the statistics of selected
// entries (all components), each against the raw SELECT of the rows it reads
// on the same connection. Prints min/median/max of 5 runs and the ratio of
// the medians.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "bench/benchzeit.h"
#include "db/database.h"
#include "db/schema.h"
#include "statistics/aufwand.h"
#include "statistics/ausgewaehlt.h"

namespace {

// 5,000 components with keys 100 to 5099 (see key), each with kPositionen positions and 60
// bookings, so the archive gets 5,000 × 60 = 300,000 rows and the Auftrag table 5,000 × 12 =
// 60,000 rows.
constexpr int kKomponenten = 5000;
constexpr int kPositionen = 20;
constexpr int kRunden = 5;
const QString kJahr = QStringLiteral("2024");

// Zero-pads to ten digits, e.g. key(1) gives "0000000001" and key(5099) gives "0000005099", the
// form FileIndex and TeNummer use.
QString key(int i)
{
    return QStringLiteral("%1").arg(i, 10, 10, QLatin1Char('0'));
}
// Two-digit week such as "07"; the padding lets the SQL compare weeks as strings, so '07' falls
// between '01' and '52'.
QString zwei(int w)
{
    return QStringLiteral("%1").arg(w, 2, 10, QLatin1Char('0'));
}

// Builds the schema plus the archive table for kJahr, then inserts everything in one transaction
// that is committed only at the end; the root "Werk" hangs under key(0), and every component hangs
// under the root.
void fuellen(db::Database& d)
{
    db::schema::createSchema(d);
    d.createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen") + kJahr, true));
    db::Transaction tx(d);
    const char* gewerke[] = {"Elektro", "Mechanik", "Hydraulik", "Pneumatik"};
    const char* intervalle[] = {"1W", "2W", "4W", "8W", "3M", "6M", "1J", "WT"};
    d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,?,?,?)"),
              {key(1), key(0), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Werk")});
    int archiv = 0;
    for (int k = 0; k < kKomponenten; ++k) {
        const QString te = key(100 + k);
        d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],[BezugsJahr],"
                                 "[BezugsWoche]) VALUES (?,?,'F','0',?,?,?)"),
                  {te, key(1), QStringLiteral("Komponente %1").arg(k), QStringLiteral("2023"), zwei(1 + k % 52)});
        for (int p = 0; p < kPositionen; ++p) {
            // (k + p) % 8 rotates the intervals, so neighbouring components start at different
            // intervals; only "WT" gets Intervalltyp K, all others L.
            const QString iv = QLatin1String(intervalle[(k + p) % 8]);
            const QString typ = iv == QLatin1String("WT") ? QStringLiteral("K") : QStringLiteral("L");
            d.execute(QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],"
                                     "[Intervall],[Intervalltyp],[Planzeit],[MaterialMenge],[Betriebszustand]) "
                                     "VALUES (?,?,?,'Prüfen',?,?,?,?,'1,5','B')"),
                      {te, QStringLiteral("%1").arg(p / 5 + 1, 6, 10, QLatin1Char('0')), zwei(p % 5 + 1).rightJustified(4, QLatin1Char('0')),
                       QLatin1String(gewerke[p % 4]), iv, typ, QStringLiteral("%1,5").arg(5 + p)});
        }
        // The year's bookings: about 60 rows a component spread over the 52 weeks.
        for (int r = 0; r < 60; ++r, ++archiv) {
            // Integer division spreads the 60 bookings over weeks 1 to 52: r = 0 gives week 1, r =
            // 30 gives 1 + 1560/60 = 27, and r = 59 gives 1 + 3068/60 = 52.
            const int w = 1 + (r * 52 / 60);
            d.execute(QStringLiteral("INSERT INTO [Rückmeldungen2024] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Befund],[PlanZeit],"
                                     "[Intervall],[IntervallTyp],[Ausfuehrender],[Kostenstelle]) VALUES (?,?,?,'000001',?,?,?,?,?,?,'K1')"),
                      {te, kJahr, zwei(w), zwei(r % 20).rightJustified(4, QLatin1Char('0')),
                       QLatin1String(r % 7 == 0 ? "F" : (r % 11 == 0 ? "S" : "")), QStringLiteral("%1").arg(10 + r % 30),
                       QLatin1String(intervalle[r % 8]), QLatin1String(r % 8 == 7 ? "K" : "L"), QLatin1String(gewerke[r % 4])});
            // Every fifth booking also books an order in the same week, which gives 12 orders a
            // component.
            if (r % 5 == 0)
                d.execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche]) VALUES (?,?,?)"), {te, kJahr, zwei(w)});
        }
    }
    tx.commit();
    // archiv counts the inserted booking rows, so it prints 300,000 here.
    std::printf("rows: %d positions, %d archive rows\n", kKomponenten * kPositionen, archiv);
}

// Steps through every row and column of a SELECT.
void rawSelect(sqlite3* h, const char* sql, const std::vector<std::string>& binds = {})
{
    // Return codes are not checked; a failing prepare leaves st null and the loop simply reads no
    // rows.
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (size_t i = 0; i < binds.size(); ++i) sqlite3_bind_text(st, int(i + 1), binds[i].c_str(), -1, SQLITE_TRANSIENT);
    // The bytes are summed into a volatile so the column reads have an effect the compiler has to
    // keep.
    volatile size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(st); ++c) bytes += size_t(sqlite3_column_bytes(st, c));
    sqlite3_finalize(st);
}

using Zeiten = bench::Zeiten;
Zeiten messen(const std::function<void()>& f)
{
    // Every measurement gets the same kRunden = 5 runs.
    return bench::messen(kRunden, f);
}

void bericht(const char* name, const Zeiten& lauf, const Zeiten& roh)
{
    // The ratio divides the medians, so 2.00 means the layer took twice as long as the raw reads.
    std::printf("%-34s run %8.1f / %8.1f / %8.1f ms   raw %8.1f / %8.1f / %8.1f ms   ratio %.2f\n", name, lauf.min, lauf.median,
                lauf.max, roh.min, roh.median, roh.max, lauf.median / roh.median);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Unbuffered output makes each line, such as the fill time, appear at once, before the long
    // measurements start.
    setvbuf(stdout, nullptr, _IONBF, 0);
    QTemporaryDir dir;
    auto d = db::Database::create(dir.filePath(QStringLiteral("QOR.mdb")));
    {
        QElapsedTimer t;
        t.start();
        fuellen(*d);
        std::printf("filled in %.1f s\n", t.elapsed() / 1000.0);
    }
    sqlite3* h = d->handle();

    using namespace statistik;
    QList<Schluessel> keysG, keysR;
    // Keeps only the Gewerk and component keys, in the order SchluesselGeplant lists them; the
    // swap below puts Ausfuehrender first, as in the raw ORDER BY.
    for (const Schluessel& s : SchluesselGeplant())
        if (s.feld == QLatin1String("Ausfuehrender") || s.feld == QLatin1String("TeNummer")) keysG << s;
    std::swap(keysG[0], keysG[1]);   // Gewerk, then Komponente
    for (const Schluessel& s : SchluesselRueckgemeldet())
        if (s.feld == QLatin1String("Ausfuehrender") || s.feld == QLatin1String("TeIndex")) keysR << s;
    std::swap(keysR[0], keysR[1]);

    GeplantParameter gp;
    gp.vonJahr = gp.bisJahr = 2024;
    gp.vonWoche = 1;
    gp.bisWoche = 52;
    gp.schluessel = keysG;
    int zeilen = 0;
    // Each run overwrites zeilen, so the printed count comes from the last run.
    const Zeiten g = messen([&] { zeilen = int(GeplanterAufwand(*d, gp).zeilen.size()); });
    const Zeiten gRoh = messen([&] {
        // The raw side reads the positions of catalog-0 components, without the '0000' rows,
        // sorted like the grouping; it also reads the whole head table, which the layer needs for
        // names.
        rawSelect(h, "SELECT P.* FROM ProtokollPositionen AS P INNER JOIN ProtokollKopf AS K ON P.TeNummer = K.FileIndex "
                     "WHERE P.Anweisung <> '0000' AND K.Katalog = '0' ORDER BY P.Ausfuehrender, P.TeNummer");
        rawSelect(h, "SELECT * FROM ProtokollKopf");
    });
    bericht("planned effort (alle, 01-52)", g, gRoh);
    std::printf("  %d result rows\n", zeilen);

    RueckParameter rp;
    rp.jahr = kJahr;
    rp.vonWoche = QStringLiteral("01");
    rp.bisWoche = QStringLiteral("52");
    rp.schluessel = keysR;
    const Zeiten r = messen([&] { zeilen = int(RueckgemeldeterAufwand(*d, rp).zeilen.size()); });
    const Zeiten rRoh = messen([&] {
        rawSelect(h, "SELECT * FROM [Rückmeldungen2024] WHERE Woche >= '01' AND Woche <= '52' AND Befund <> 'S' "
                     "ORDER BY Ausfuehrender, TeIndex");
        rawSelect(h, "SELECT * FROM ProtokollKopf");
    });
    bericht("reported effort (01-52)", r, rRoh);
    std::printf("  %d result rows\n", zeilen);

    AusgewaehltParameter ap{kJahr, QStringLiteral("01"), QStringLiteral("52"), Auswahl{true, key(0), {}}, {}};
    // The plant root's entries: the folder "Werk" and all its components.
    const Zeiten a = messen([&] { zeilen = int(StatistikAusgewaehlt(*d, ap).zeilen.size()); });
    // The raw counterpart goes component by component, as the selection does: one order count and
    // one booking read per component. That makes 10,000 small queries after the head table.
    const Zeiten aRoh = messen([&] {
        rawSelect(h, "SELECT * FROM ProtokollKopf");
        for (int k = 0; k < kKomponenten; ++k) {
            const std::string te = key(100 + k).toStdString();
            // The unary + on Jahr and Woche keeps SQLite from using an index on those columns, so
            // each lookup goes by TeIndex alone.
            rawSelect(h, "SELECT COUNT(*) FROM Auftrag WHERE TeIndex = ? AND +Jahr = '2024' AND +Woche >= '01' AND +Woche <= '52'", {te});
            rawSelect(h, "SELECT Befund, PlanZeit FROM [Rückmeldungen2024] WHERE TeIndex = ? AND Woche >= '01' AND Woche <= '52'", {te});
        }
    });
    bericht("selected entries (all components)", a, aRoh);
    std::printf("  %d result rows\n", zeilen);
    return 0;
}
