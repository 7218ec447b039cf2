// The planning run at plant scale against a raw SQLite baseline in the same
// process: 5,000 plant components in a four-level tree with 20 positions each
// (object headings, long- and short-term intervals, IVA week patterns,
// maintenance-free windows). Measured: the run of one week, of week "00",
// and of all 52 weeks one after another. The baseline runs one prepared
// SELECT of the same positions and prepared INSERTs of the very rows the run
// wrote, in one transaction, into the same table with the same indexes.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <sqlite3.h>
#include <vector>

#include "core/messages.h"
#include "db/database.h"
#include "db/schema.h"
#include "planning/planungslauf.h"

namespace {

// The plant size: 5,000 components with 20 positions each, 100,000 position rows in all.
constexpr int kKomponenten = 5000;
constexpr int kPositionen = 20;

// Zero-padded ten-digit key, e.g. 7 gives "0000000007".
QString key(int n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// Builds the whole plant in one transaction, committed at the end; all keys come from one counter
// in creation order, so halls, lines, stations and components interleave.
void anlageBauen(db::Database& d)
{
    db::Transaction tx(d);
    int next = 1;
    // Twelve long-term intervals, picked by (komp + p) % 12.
    const char* langfristig[] = {"1W", "2W", "4W", "3M", "6M", "1J", "8W", "6W", "3M", "4W", "2J", "1W"};
    const char* kurzfristig[] = {"WT", "1T", "2T", "7T"};
    // Four levels of folders: 5 halls, 10 lines each, 10 stations each (500
    // folders at the third level), ten components in each station.
    int komp = 0;
    for (int h = 0; h < 5; ++h) {
        const QString halle = key(next++);
        d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,?,?,?)"),
                  {halle, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Halle %1").arg(h)});
        for (int l = 0; l < 10; ++l) {
            const QString linie = key(next++);
            d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,?,?,?)"),
                      {linie, halle, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Linie %1").arg(l)});
            for (int s = 0; s < 10; ++s) {
                const QString station = key(next++);
                d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text]) VALUES (?,?,?,?,?)"),
                          {station, linie, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("Station %1").arg(s)});
                // komp counts components over the whole plant, 0 to 4999.
                for (int c = 0; c < 10; ++c, ++komp) {
                    const QString k = key(next++);
                    // Every tenth component gets a maintenance-free window from week 45 to week
                    // 05.
                    const bool fenster = komp % 10 == 0;
                    d.execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],"
                                             "[BezugsJahr],[BezugsWoche],[Kostenstelle],[Lokalisierung],[WIVerantwortlicher],"
                                             "[KeineWartung],[KeineWartungWocheVon1],[KeineWartungWocheBis1]) "
                                             "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                              {k, station, QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("Komponente %1").arg(komp),
                               QStringLiteral("2024"), QStringLiteral("%1").arg(komp % 52 + 1, 2, 10, QLatin1Char('0')),
                               QStringLiteral("K%1").arg(komp % 40), QStringLiteral("Ebene %1").arg(komp % 7),
                               QStringLiteral("Elektro"), fenster ? QStringLiteral("J") : QStringLiteral("N"),
                               fenster ? QStringLiteral("45") : QString(), fenster ? QStringLiteral("05") : QString()});
                    // Five positions per object: objekt = p / 5 + 1 gives objects 1 to 4, and
                    // anweisung runs 0, 10, 20, 30, 40.
                    for (int p = 0; p < kPositionen; ++p) {
                        const int objekt = p / 5 + 1;
                        const int anweisung = p % 5 * 10;   // 0 = heading line
                        QString intervall, typ;
                        // Positions 0, 5, 10 and 15 are heading lines with no interval. Of the
                        // rest, p % 4 == 3 picks 3, 7, 11 and 19 as short-term (type "K"), which
                        // leaves twelve long-term positions per component. For example, komp 0
                        // with p 1 gets "2W", and with p 3 "7T".
                        if (anweisung == 0) {
                            typ = QStringLiteral("L");
                        } else if (p % 4 == 3) {
                            intervall = QString::fromLatin1(kurzfristig[(komp + p) % 4]);
                            typ = QStringLiteral("K");
                        } else {
                            intervall = QString::fromLatin1(langfristig[(komp + p) % 12]);
                            typ = QStringLiteral("L");
                        }
                        d.execute(QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],"
                                                 "[Ausfuehrender],[Betriebszustand],[AnzahlPersonen],[Intervall],[Planzeit],"
                                                 "[MaterialCode],[MaterialMenge],[Intervalltyp]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                                  {k, QStringLiteral("%1").arg(objekt, 6, 10, QLatin1Char('0')),
                                   QStringLiteral("%1").arg(anweisung, 4, 10, QLatin1Char('0')),
                                   QStringLiteral("Sichtprüfung und Funktionsprüfung Teil %1").arg(p),
                                   p % 2 ? QStringLiteral("Elektro") : QStringLiteral("Mechanik"),
                                   p % 3 ? QStringLiteral("R") : QStringLiteral("L"), QStringLiteral("1"), intervall,
                                   QStringLiteral("15"), QString(), QStringLiteral("0"), typ});
                    }
                }
            }
        }
    }
    // Fixed week patterns for "3M" at the reference weeks 01 to 13.
    for (int bw = 1; bw <= 13; ++bw) {
        QStringList namen{QStringLiteral("[Intervall]"), QStringLiteral("[BezugsWoche]")};
        QVariantList werte{QStringLiteral("3M"), QStringLiteral("%1").arg(bw, 2, 10, QLatin1Char('0'))};
        QStringList q{QStringLiteral("?"), QStringLiteral("?")};
        // For reference week bw, flags weeks bw, bw+13, bw+26 and bw+39; bw = 1 sets W01, W14, W27
        // and W40, and bw = 13 sets W13, W26, W39 and W52.
        for (int w = 1; w <= 52; ++w) {
            namen << QStringLiteral("[W%1]").arg(w, 2, 10, QLatin1Char('0'));
            werte << ((w - bw) % 13 == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            q << QStringLiteral("?");
        }
        d.execute(QStringLiteral("INSERT INTO [IVA] (%1) VALUES (%2)").arg(namen.join(QLatin1Char(',')), q.join(QLatin1Char(','))), werte);
    }
    tx.commit();
}

// The rows the run wrote for a week, in the order it wrote them, with their
// values as stored (Null stays Null); the week becomes "RR" (a week field
// holds two characters) so the baseline's copies can be told apart and
// deleted afterwards. Read before the
// baseline is timed.
constexpr int kAuftragFelder = 27;
// Twenty-seven columns, matching kAuftragFelder, in one fixed order used by both the SELECT and
// the INSERT; index 2 is Woche.
const char* const kAuftragSpalten =
    "TeIndex,Jahr,Woche,Objekt,Anweisung,WIVerantwortlicher,Ausfuehrender,Kostenstelle,"
    "Lokalisierung,Option1,KompBezeichnung,Betriebszustand,BetriebszustandXL,PlanZeit,Materialcode,"
    "Materialmenge,Bemerkung,Text,Rückmeldung,Befund,Verbal,Intervall,Datum,AnzahlPersonen,"
    "SicherheitsHinweis,IntervallTyp,KeineWartung";

const QByteArray kMarke("RR");

// One stored value; it stays null unless a non-Null column was read into it.
struct Wert {
    bool null = true;
    QByteArray text;
};
using Zeile = std::array<Wert, kAuftragFelder>;

// ORDER BY rowid returns the rows in the order the run inserted them.
std::vector<Zeile> geschriebeneZeilen(db::Database& d, const QString& jahr, const QString& woche)
{
    std::vector<Zeile> zeilen;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT ") + kAuftragSpalten + " FROM Auftrag WHERE Jahr = ? AND Woche = ? ORDER BY rowid";
    sqlite3_prepare_v2(d.handle(), sql.constData(), -1, &st, nullptr);
    const QByteArray j = jahr.toUtf8(), w = woche.toUtf8();
    sqlite3_bind_text(st, 1, j.constData(), j.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, w.constData(), w.size(), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        Zeile z;
        for (int c = 0; c < kAuftragFelder; ++c) {
            if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
            z[size_t(c)].null = false;
            z[size_t(c)].text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
        }
        // Woche matched the bound week, so it is never Null here; only its text is replaced by the
        // marker.
        z[2].text = kMarke;
        zeilen.push_back(std::move(z));
    }
    sqlite3_finalize(st);
    return zeilen;
}

// The baseline: the same position query stepped to its end with every
// column read, then the same rows the run wrote inserted by one prepared
// statement in one transaction.
double roh(db::Database& d, const QString& jahr, const QString& woche)
{
    // The rows are read before the clock starts, so the baseline time covers only the query and
    // the inserts.
    const std::vector<Zeile> zeilen = geschriebeneZeilen(d, jahr, woche);
    QElapsedTimer t;
    t.start();
    sqlite3* h = d.handle();
    sqlite3_stmt* sel = nullptr;
    const char* sql =
        "SELECT B.TeNummer, B.Objekt, B.Anweisung, B.Text, B.Ausfuehrender, B.Betriebszustand, "
        "B.AnzahlPersonen, B.Sicherheitshinweis, B.Intervall, B.Planzeit, B.Materialcode, B.Materialmenge, B.Intervalltyp "
        "FROM ProtokollKopf AS A, ProtokollPositionen AS B WHERE B.IntervallTyp = ? AND B.Anweisung <> ? "
        "AND A.BezugsJahr <= ? AND A.Katalog = ? AND A.FileIndex = B.TeNummer ORDER BY B.TeNummer";
    sqlite3_prepare_v2(h, sql, -1, &sel, nullptr);
    const QByteArray j = jahr.toUtf8();
    // Week "00" plans short-term positions ("K") and every other week long-term ones ("L"); "0000"
    // excludes the heading lines.
    sqlite3_bind_text(sel, 1, woche == QLatin1String("00") ? "K" : "L", -1, SQLITE_STATIC);
    sqlite3_bind_text(sel, 2, "0000", -1, SQLITE_STATIC);
    sqlite3_bind_text(sel, 3, j.constData(), j.size(), SQLITE_TRANSIENT);
    sqlite3_bind_text(sel, 4, "0", -1, SQLITE_STATIC);
    // Every column is read as text; the sum keeps the reads from being dropped.
    size_t gelesen = 0;
    while (sqlite3_step(sel) == SQLITE_ROW)
        for (int c = 0; c < 13; ++c) {
            const auto* p = sqlite3_column_text(sel, c);
            // Adding the first byte makes the sum depend on the data; a Null column yields a null
            // pointer and adds 0.
            gelesen += size_t(sqlite3_column_bytes(sel, c)) + (p ? *p : 0);
        }
    sqlite3_finalize(sel);

    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    const QByteArray einfuegen = QByteArray("INSERT INTO Auftrag (") + kAuftragSpalten +
                                 ") VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)";
    sqlite3_prepare_v2(h, einfuegen.constData(), -1, &ins, nullptr);
    for (const Zeile& z : zeilen) {
        for (int c = 0; c < kAuftragFelder; ++c) {
            const Wert& v = z[size_t(c)];
            if (v.null)
                sqlite3_bind_null(ins, c + 1);
            else
                sqlite3_bind_text(ins, c + 1, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
        }
        if (sqlite3_step(ins) != SQLITE_DONE) std::fprintf(stderr, "baseline insert failed\n");
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    // The baseline rows are committed, so they are deleted by their "RR" week after the clock has
    // stopped.
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    const double ms = t.nsecsElapsed() / 1e6;
    if (gelesen == 0) std::fprintf(stderr, "baseline read nothing\n");
    d.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Woche] = ?"), {QString::fromLatin1(kMarke)});
    return ms;
}

struct Lauf {
    double ms = 0;
    int zeilen = 0;
};

// Times one whole Planen call for the given year and week; the row count comes from the result's
// geschrieben.
Lauf planen(db::Database& d, const QString& jahr, const QString& woche)
{
    QElapsedTimer t;
    t.start();
    int fortschritte = 0;
    planung::PlanungsAnzeige a;
    a.fortschritt = [&](int) { ++fortschritte; };
    const planung::PlanungsErgebnis r = planung::Planen(d, {jahr, woche, QStringLiteral("Administrator"), QString()}, a);
    return Lauf{t.nsecsElapsed() / 1e6, r.geschrieben};
}

struct Stat {
    double min, med, max;
};
// Takes v by value, so sorting leaves the caller's vector untouched; for an even count the median
// is the upper middle, e.g. two values give the larger.
Stat stat(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return Stat{v.front(), v[v.size() / 2], v.back()};
}

void bericht(const char* name, const std::vector<double>& lauf, const std::vector<double>& basis, int zeilen)
{
    const Stat l = stat(lauf), b = stat(basis);
    std::printf("%-22s rows %6d  run min/med/max %7.0f %7.0f %7.0f ms   raw %7.0f %7.0f %7.0f ms   ratio (median) %.2f\n", name,
                zeilen, l.min, l.med, l.max, b.min, b.med, b.max, l.med / b.med);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The offscreen platform lets QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Any message the run raises is answered with vbYes, so no dialog waits for input.
    msg::setHandler([](const QString&, int) { return int(vbYes); });
    QTemporaryDir dir;
    auto d = db::Database::create(dir.filePath(QStringLiteral("QOR.mdb")));
    db::schema::createSchema(*d);
    QElapsedTimer t;
    t.start();
    anlageBauen(*d);
    std::printf("plant: %d components, %d positions, built in %.0f ms\n", kKomponenten, kKomponenten * kPositionen,
                t.nsecsElapsed() / 1e6);

    const QString jahr = QStringLiteral("2025");
    auto leeren = [&] { d->execute(QStringLiteral("DELETE FROM [Auftrag]")); };

    for (const QString& woche : {QStringLiteral("10"), QStringLiteral("00")}) {
        std::vector<double> lauf, basis;
        int zeilen = 0;
        // With any argument each week is measured twice instead of five times.
        for (int i = 0; i < (argc > 1 ? 2 : 5); ++i) {
            // Auftrag is emptied before each run so that every run plans into an empty table; the
            // baseline right after it copies the rows this run wrote.
            leeren();
            const Lauf l = planen(*d, jahr, woche);
            lauf.push_back(l.ms);
            zeilen = l.zeilen;
            basis.push_back(roh(*d, jahr, woche));
        }
        bericht(woche == QLatin1String("00") ? "week 00 (short-term)" : "one week (10)", lauf, basis, zeilen);
    }

    // "kurz": only the two single runs.
    if (argc > 1 && QByteArray(argv[1]) == "kurz") return 0;
    std::vector<double> lauf, basis;
    int zeilen = 0;
    // Auftrag is emptied once per round, so the 52 weeks build on each other as in sequential
    // planning; each week's baseline is timed right after its run and removes only its own "RR"
    // rows.
    for (int i = 0; i < 3; ++i) {
        leeren();
        double l = 0, b = 0;
        zeilen = 0;
        for (int w = 1; w <= 52; ++w) {
            const QString woche = QStringLiteral("%1").arg(w, 2, 10, QLatin1Char('0'));
            const Lauf x = planen(*d, jahr, woche);
            l += x.ms;
            zeilen += x.zeilen;
            b += roh(*d, jahr, woche);
        }
        lauf.push_back(l);
        basis.push_back(b);
    }
    bericht("52 weeks in a row", lauf, basis, zeilen);
    // Restores the default message handler.
    msg::setHandler({});
    return 0;
}
