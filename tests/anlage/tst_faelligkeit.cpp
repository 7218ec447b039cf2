// Planning weeks, the due rule, the maintenance-free windows and the values
// of a new planned order.
#include <QtTest>

#include "anlage/auftrag.h"
#include "anlage/faelligkeit.h"
#include "core/clock.h"
#include "db/recordset.h"
#include "tests/support/testsupport.h"

using namespace planung;
// Registers both enums with Qt's meta-type system so that QTest data columns can hold them.
Q_DECLARE_METATYPE(planung::Faelligkeit)
Q_DECLARE_METATYPE(planung::Planung)

namespace {

// Builds a pattern row for an interval code and reference week. The listed numbers are used
// directly as indices into faellig.
IvaZeile muster(const QString& code, const QString& bezugsWoche, std::initializer_list<int> wochen)
{
    IvaZeile z{code, bezugsWoche, {}};
    for (int w : wochen) z.faellig[size_t(w)] = true;
    return z;
}

// A component with only reference year and week set; every other field stays default.
kopf::Komponente komponente(const QString& jahr, const QString& woche)
{
    kopf::Komponente k;
    k.BezugsJahr = jahr;
    k.BezugsWoche = woche;
    return k;
}

}  // namespace

class TestFaelligkeit : public QObject {
    Q_OBJECT

    Intervalltabellen t;

private slots:
    // The table holds spacings 1, 4 and 13 of type L, and spacing 0, Null and a non-number for the
    // no-result cases. It also holds WT of type K, plus pattern rows for 3M with reference week 05
    // (weeks 3 and 20) and Z0 with week 10.
    void initTestCase()
    {
        t.add(IntervallZeile{QStringLiteral("1W"), QStringLiteral("L"), 1, {}});
        t.add(IntervallZeile{QStringLiteral("4W"), QStringLiteral("L"), 4, {}});
        t.add(IntervallZeile{QStringLiteral("3M"), QStringLiteral("L"), 13, {}});
        t.add(IntervallZeile{QStringLiteral("Z0"), QStringLiteral("L"), 0, {}});
        t.add(IntervallZeile{QStringLiteral("ZN"), QStringLiteral("L"), QVariant(), {}});
        t.add(IntervallZeile{QStringLiteral("ZT"), QStringLiteral("L"), QStringLiteral("abc"), {}});
        t.add(IntervallZeile{QStringLiteral("WT"), QStringLiteral("K"), QVariant(), 260});
        t.add(muster(QStringLiteral("3M"), QStringLiteral("05"), {3, 20}));
        t.add(muster(QStringLiteral("Z0"), QStringLiteral("10"), {10}));
    }

    void weekArithmetic()
    {
        // A year counts as 52 weeks: 2024*52+1.
        QCOMPARE(AbsoluteWoche(2024, 1), 2024 * 52 + 1);
        // (2025*52+2) - (2024*52+50) = 52 + 2 - 50 = 4 weeks.
        QCOMPARE(*WochenSeitBezug(komponente("2024", "50"), 2025, 2), 4);
        QCOMPARE(*WochenSeitBezug(komponente("2024", "10"), 2024, 9), -1);
        QCOMPARE(*WochenSeitBezug(komponente("2024", "10"), 2025, 10), 52);
        // An empty year or a non-numeric week gives no value at all, not 0.
        QVERIFY(!WochenSeitBezug(komponente("", "10"), 2024, 9));
        QVERIFY(!WochenSeitBezug(komponente("2024", "ab"), 2024, 9));
        // A stored single-digit week is padded to two digits.
        QCOMPARE(BezugsWocheZweistellig(komponente("2024", "5")), QStringLiteral("05"));
    }

    void istFaellig_data()
    {
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<QString>("bezugsJahr");
        QTest::addColumn<QString>("bezugsWoche");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<int>("woche");
        QTest::addColumn<Faelligkeit>("erwartet");
        const auto ja = Faelligkeit::Faellig, nein = Faelligkeit::NichtFaellig, keins = Faelligkeit::KeinErgebnis;
        QTest::newRow("before the reference week") << "4W" << "2024" << "10" << 2024 << 9 << nein;
        QTest::newRow("the reference week itself") << "4W" << "2024" << "10" << 2024 << 10 << ja;
        QTest::newRow("year before the reference year") << "1W" << "2024" << "10" << 2023 << 30 << nein;
        // With spacing 4 from week 50, the distances are 0 (week 50), 4 (2025/02) and 8 (2025/06),
        // all due. Distances 2 (week 52) and 6 (2025/04) are not.
        QTest::newRow("spacing 4 from 50: 50") << "4W" << "2024" << "50" << 2024 << 50 << ja;
        QTest::newRow("spacing 4 from 50: 52") << "4W" << "2024" << "50" << 2024 << 52 << nein;
        QTest::newRow("spacing 4 from 50: next 02") << "4W" << "2024" << "50" << 2025 << 2 << ja;
        QTest::newRow("spacing 4 from 50: next 04") << "4W" << "2024" << "50" << 2025 << 4 << nein;
        QTest::newRow("spacing 4 from 50: next 06") << "4W" << "2024" << "50" << 2025 << 6 << ja;
        // Interval codes are looked up regardless of case.
        QTest::newRow("code in small letters") << "4w" << "2024" << "50" << 2025 << 6 << ja;
        // The 3M pattern for week 05 flags weeks 3 and 20. Week 3 of 2024 lies before the
        // reference week, so it is not due.
        QTest::newRow("pattern: flag before reference") << "3M" << "2024" << "05" << 2024 << 3 << nein;
        QTest::newRow("pattern: flagged week") << "3M" << "2024" << "05" << 2024 << 20 << ja;
        QTest::newRow("pattern: flag in a later year") << "3M" << "2024" << "05" << 2025 << 3 << ja;
        // Week 18 is 13 weeks after week 5, yet it is not due, because the pattern replaces the
        // spacing.
        QTest::newRow("pattern overrides spacing") << "3M" << "2024" << "05" << 2024 << 18 << nein;
        // A stored "5" finds the pattern row kept under "05".
        QTest::newRow("stored week 5 uses pattern 05") << "3M" << "2024" << "5" << 2024 << 20 << ja;
        // Reference week 06 has no pattern row, so spacing 13 applies: 19 - 6 = 13, due.
        QTest::newRow("no pattern for week 06: spacing") << "3M" << "2024" << "06" << 2024 << 19 << ja;
        QTest::newRow("spacing 0") << "Z0" << "2024" << "01" << 2024 << 5 << keins;
        QTest::newRow("spacing Null") << "ZN" << "2024" << "01" << 2024 << 5 << keins;
        QTest::newRow("spacing no number") << "ZT" << "2024" << "01" << 2024 << 5 << keins;
        // A week before the reference is "not due" even where the spacing would give no result, so
        // this check comes before the spacing.
        QTest::newRow("spacing 0 before reference") << "Z0" << "2024" << "10" << 2024 << 5 << nein;
        // With spacing 0, a flagged pattern week still counts as due.
        QTest::newRow("spacing 0 with a pattern") << "Z0" << "2024" << "10" << 2025 << 10 << ja;
        QTest::newRow("reference year empty") << "4W" << "" << "10" << 2024 << 10 << keins;
        QTest::newRow("reference week no number") << "4W" << "2024" << "x" << 2024 << 10 << keins;
        QTest::newRow("interval not defined") << "9X" << "2024" << "10" << 2024 << 10 << keins;
        // Week 53 lies outside 1 to 52 and yields no result.
        QTest::newRow("week 53") << "1W" << "2024" << "10" << 2024 << 53 << keins;
    }

    void istFaellig()
    {
        QFETCH(QString, intervall);
        QFETCH(QString, bezugsJahr);
        QFETCH(QString, bezugsWoche);
        QFETCH(int, jahr);
        QFETCH(int, woche);
        QFETCH(Faelligkeit, erwartet);
        QCOMPARE(IstFaellig(intervall, komponente(bezugsJahr, bezugsWoche), jahr, woche, t), erwartet);
    }

    // Cases for PlanungFuer. planungFuer always uses reference week 01, and year and week are
    // passed as text.
    void planungFuer_data()
    {
        QTest::addColumn<QString>("teNummer");
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<QString>("bezugsJahr");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QString>("woche");
        QTest::addColumn<Planung>("erwartet");
        // An empty interval, an undefined interval or an empty component key is skipped, not
        // evaluated.
        QTest::newRow("no interval") << "0000000002" << "" << "2024" << "2024" << "10" << Planung::Uebergangen;
        QTest::newRow("interval not defined") << "0000000002" << "XX" << "2024" << "2024" << "10" << Planung::Uebergangen;
        QTest::newRow("no component key") << "" << "1W" << "2024" << "2024" << "10" << Planung::Uebergangen;
        QTest::newRow("week run") << "0000000002" << "1W" << "2024" << "2024" << "10" << Planung::Faellig;
        // A type K interval is planned in week "00". The same reference year is due, a later
        // reference year is not, and an empty one gives no result.
        QTest::newRow("short-term, same year") << "0000000002" << "WT" << "2024" << "2024" << "00" << Planung::Faellig;
        QTest::newRow("short-term, later reference") << "0000000002" << "WT" << "2025" << "2024" << "00" << Planung::NichtFaellig;
        QTest::newRow("short-term, no reference year") << "0000000002" << "WT" << "" << "2024" << "00" << Planung::KeinErgebnis;
        // From 2024/01 to week 12 with spacing 0 and no Z0 pattern for week 01, the result is
        // none.
        QTest::newRow("spacing 0") << "0000000002" << "Z0" << "2024" << "2024" << "12" << Planung::KeinErgebnis;
        // A planning year that is not a number yields no result rather than an error.
        QTest::newRow("year no number") << "0000000002" << "1W" << "2024" << "abcd" << "10" << Planung::KeinErgebnis;
    }

    void planungFuer()
    {
        QFETCH(QString, teNummer);
        QFETCH(QString, intervall);
        QFETCH(QString, bezugsJahr);
        QFETCH(QString, jahr);
        QFETCH(QString, woche);
        QFETCH(Planung, erwartet);
        protokoll::Position p;
        p.TeNummer = teNummer;
        p.Intervall = intervall;
        QCOMPARE(PlanungFuer(p, komponente(bezugsJahr, QStringLiteral("01")), jahr, woche, t), erwartet);
    }

    void fenster_data()
    {
        QTest::addColumn<QString>("keineWartung");
        // Each entry is a two-digit week text; an empty text leaves that bound unset.
        QTest::addColumn<QStringList>("fenster");   // Von1, Bis1, Von2, Bis2
        QTest::addColumn<QStringList>("innen");
        QTest::addColumn<QStringList>("aussen");
        const QStringList w4505{"45", "05", "", ""};
        // A window from 45 to 05 wraps over the year end: 45 to 52 and 01 to 05 are inside. The
        // short-term week 00 also falls inside, while 06 and 44 do not.
        QTest::newRow("over the year end") << "J" << w4505 << QStringList{"45", "52", "01", "05", "00"}
                                           << QStringList{"06", "44"};
        // Within one year, 00 lies outside because it comes before 10.
        QTest::newRow("within a year") << "J" << QStringList{"10", "20", "", ""} << QStringList{"10", "15", "20"}
                                       << QStringList{"09", "21", "00"};
        // An empty to-week makes the window run to week 52.
        QTest::newRow("open end") << "J" << QStringList{"10", "", "", ""} << QStringList{"10", "52"}
                                  << QStringList{"09", "00"};
        // A window with no from-week is ignored entirely.
        QTest::newRow("no from-week: ignored") << "J" << QStringList{"", "20", "", ""} << QStringList{}
                                               << QStringList{"01", "10", "20", "00"};
        QTest::newRow("second window") << "J" << QStringList{"", "", "30", "32"} << QStringList{"30", "32"}
                                       << QStringList{"29", "33"};
        // A week counts as inside if either window holds it.
        QTest::newRow("either window") << "J" << QStringList{"01", "02", "50", "52"} << QStringList{"02", "51"}
                                       << QStringList{"03", "49"};
        // Unless the flag is J, no week is inside. "N" and an empty flag are the two cases
        // checked.
        QTest::newRow("flag N") << "N" << w4505 << QStringList{} << QStringList{"45", "01", "00"};
        QTest::newRow("flag empty") << "" << w4505 << QStringList{} << QStringList{"45"};
    }

    void fenster()
    {
        QFETCH(QString, keineWartung);
        QFETCH(QStringList, fenster);
        QFETCH(QStringList, innen);
        QFETCH(QStringList, aussen);
        kopf::Komponente k;
        k.KeineWartung = keineWartung;
        k.KeineWartungWocheVon1 = fenster[0];
        k.KeineWartungWocheBis1 = fenster[1];
        k.KeineWartungWocheVon2 = fenster[2];
        k.KeineWartungWocheBis2 = fenster[3];
        for (const QString& w : innen) QVERIFY2(InKeineWartungFenster(k, w), qPrintable(w));
        for (const QString& w : aussen) QVERIFY2(!InKeineWartungFenster(k, w), qPrintable(w));
    }

    // Loads the tables from the fixture database. Lookups ignore the case of the code. In IVA, the
    // flag columns with "1" count as due and "x" does not.
    void tablesFromDatabase()
    {
        qortest::Fixture fx;
        auto db = fx.db();
        db->execute(QStringLiteral("INSERT INTO [IVA] ([Intervall],[BezugsWoche],[W03],[W20],[W21]) VALUES (?,?,?,?,?)"),
                    {QStringLiteral("6M"), QStringLiteral("05"), QStringLiteral("1"), QStringLiteral("1"),
                     QStringLiteral("x")});
        const Intervalltabellen geladen = Intervalltabellen::laden(*db);
        QVERIFY(geladen.intervall(QStringLiteral("4w")));
        QCOMPARE(geladen.intervall(QStringLiteral("4W"))->Typ, QStringLiteral("L"));
        QCOMPARE(geladen.intervall(QStringLiteral("4W"))->Abstand.toInt(), 4);
        QVERIFY(!geladen.intervall(QStringLiteral("XX")));
        const IvaZeile* z = geladen.iva(QStringLiteral("6M"), QStringLiteral("05"));
        QVERIFY(z);
        QVERIFY(z->faelligInWoche(3) && z->faelligInWoche(20));
        QVERIFY(!z->faelligInWoche(21) && !z->faelligInWoche(4));
        // The IVA lookup matches the week text exactly, so "5" misses "05". IstFaellig pads the
        // stored week first and still finds the 2025/20 flag.
        QVERIFY(!geladen.iva(QStringLiteral("6M"), QStringLiteral("5")));
        QCOMPARE(IstFaellig(QStringLiteral("6M"), komponente("2024", "5"), 2025, 20, geladen), Faelligkeit::Faellig);
    }

    void auftrag_data()
    {
        // The XL operating state is "Z" for L, X and empty, and R is copied as R.
        QTest::addColumn<QString>("betriebszustand");
        QTest::addColumn<QString>("xl");
        QTest::newRow("L") << "L" << "Z";
        QTest::newRow("X") << "X" << "Z";
        QTest::newRow("empty") << "" << "Z";
        QTest::newRow("R") << "R" << "R";
    }

    void auftrag()
    {
        QFETCH(QString, betriebszustand);
        QFETCH(QString, xl);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // Pinning the clock fixes the Datum field at 03.03.2025.
        qortest::FixedClock clk(QDateTime(QDate(2025, 3, 3), QTime(9, 0)));
        auto db = fx.db();
        // Gives the component a responsible person, location, option and a no-maintenance window
        // from week 45 to 05.
        db->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [WIVerantwortlicher]=?, [Lokalisierung]=?, [Option1]=?,"
                                   " [KeineWartung]='J', [KeineWartungWocheVon1]='45', [KeineWartungWocheBis1]='05'"
                                   " WHERE [FileIndex]='0000000002'"),
                    {QStringLiteral("Mechanik"), QStringLiteral("Halle 1"), QStringLiteral("Weg A")});
        // MaterialCode is set to Null to check that Null reaches the order unchanged.
        db->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Betriebszustand]=?, [MaterialCode]=NULL"
                                   " WHERE [Anweisung]='0010'"),
                    {betriebszustand});
        db::Recordset pos = db->openRecordset(
            QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [Anweisung] = '0010'"), db::RecordsetType::Snapshot);
        db::Recordset komp = db->openRecordset(QStringLiteral("ProtokollKopf"), db::RecordsetType::Dynaset);
        QVERIFY(komp.findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000002")}));

        db::Recordset auf = db->openRecordset(QStringLiteral("select * from  [Auftrag]"), db::RecordsetType::Dynaset);
        const auto werte = AuftragWerte(pos, komp, QStringLiteral("2025"), QStringLiteral("10"));
        // AuftragWerte gives one value per field of Auftrag, in the table's own field order.
        QCOMPARE(werte.size(), auf.fieldCount());
        for (int i = 0; i < werte.size(); ++i) QCOMPARE(werte[i].name, auf.fieldName(i));   // the table's order
        auf.addNew();
        FuelleAuftrag(auf, werte);
        auf.update();
        auf.addNew();
        // A second order for week 00 of the same year.
        FuelleAuftrag(auf, AuftragWerte(pos, komp, QStringLiteral("2025"), QStringLiteral("00")));
        auf.update();

        // Sorting by week in descending order puts the week 10 row first and the week 00 row
        // second.
        const auto rows = db->query(QStringLiteral(
            "SELECT [TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[WIVerantwortlicher],[Ausfuehrender],[Kostenstelle],"
            "[Lokalisierung],[Option1],[KompBezeichnung],[Betriebszustand],[BetriebszustandXL],[PlanZeit],"
            "[Materialcode],[Materialmenge],[Bemerkung],[Text],[Rückmeldung],[Befund],[Verbal],[Intervall],[Datum],"
            "[AnzahlPersonen],[SicherheitsHinweis],[IntervallTyp],[KeineWartung] FROM [Auftrag] ORDER BY [Woche] DESC"));
        QCOMPARE(rows.size(), 2);
        const QVariantList& r = rows[0];
        // Planned time and quantity use a decimal comma. KeineWartung is "N" because week 10 lies
        // outside the 45-to-05 window.
        const QVariantList erwartet{"0000000002", "2025", "10", "000001", "0010", "Mechanik", "Elektro", QVariant(),
                                    "Halle 1", "Weg A", "Pumpe P1", betriebszustand, xl, "10,0",
                                    QVariant(), "0,0", "", "Lager prüfen", "N", "", "", "1W", "03.03.2025",
                                    "1", "", "L", "N"};
        for (int i = 0; i < erwartet.size(); ++i) {
            if (db::isNull(erwartet[i]))
                QVERIFY2(db::isNull(r[i]), qPrintable(QString::number(i)));   // Null is copied as Null
            else
                QCOMPARE(r[i].toString(), erwartet[i].toString());
        }
        // The year's short-term row: week "00", inside the window 45 to 05.
        QCOMPARE(rows[1][2].toString(), QStringLiteral("00"));
        QCOMPARE(rows[1][1].toString(), QStringLiteral("2025"));
        // Index 26 is KeineWartung, "J" for week 00 inside the window.
        QCOMPARE(rows[1][26].toString(), QStringLiteral("J"));
    }
};

QTEST_GUILESS_MAIN(TestFaelligkeit)
#include "tst_faelligkeit.moc"
