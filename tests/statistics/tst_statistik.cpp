// The statistics runs without windows: the planned amount of a position, the
// planned and reported effort lists, the statistics of selected entries, the
// effort distribution, the raw-data export and the exports of the lists.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "exchange/accessdatei.h"
#include "exchange/dateiwahl.h"
#include "statistics/aufwand.h"
#include "statistics/ausgewaehlt.h"
#include "statistics/export.h"
#include "statistics/frmTabellenName.h"
#include "statistics/rohdaten.h"
#include "statistics/verteilung.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"
#include "print/PrinterF.h"

#include <QLineEdit>

using namespace statistik;

namespace {

// Builds the interval tables that the pure calculations receive instead of the database. Each
// IntervallZeile gives a name, a type (L for the long-term rows, K for the short-term one), a
// spacing in weeks and a yearly count. These are the same columns that
// verteilungBlattSpaeteresJahr writes into Intervalle.
planung::Intervalltabellen tabellen()
{
    planung::Intervalltabellen t;
    t.add(planung::IntervallZeile{QStringLiteral("4W"), QStringLiteral("L"), 4, 0});
    t.add(planung::IntervallZeile{QStringLiteral("6W"), QStringLiteral("L"), 6, 0});
    t.add(planung::IntervallZeile{QStringLiteral("1J"), QStringLiteral("L"), 52, 0});
    t.add(planung::IntervallZeile{QStringLiteral("2J"), QStringLiteral("L"), 104, 0});
    t.add(planung::IntervallZeile{QStringLiteral("MU"), QStringLiteral("L"), 4, 0});
    // This is the only short-term row: spacing 0 and 260 per year. Each due week therefore carries
    // amount × 260 / 52, so 30 minutes become 150 and 60 become 300.
    t.add(planung::IntervallZeile{QStringLiteral("WT"), QStringLiteral("K"), 0, 260});
    // IvaZeile binds a week pattern to an interval and a reference week. faellig is indexed by
    // week number, so indices 5 and 30 stand for weeks 05 and 30. MU also keeps its 4-week spacing
    // row above, which the pattern overrides.
    planung::IvaZeile iva{QStringLiteral("MU"), QStringLiteral("10"), {}};
    iva.faellig[5] = iva.faellig[30] = true;
    t.add(iva);
    // Half-yearly with a pattern that flags weeks 05 and 30.
    t.add(planung::IntervallZeile{QStringLiteral("6M"), QStringLiteral("L"), 26, 0});
    planung::IvaZeile halb{QStringLiteral("6M"), QStringLiteral("30"), {}};
    halb.faellig[5] = halb.faellig[30] = true;
    t.add(halb);
    return t;
}

// Builds a minimal header for the pure calculation: only the file index and the reference year and
// week are set, all as strings.
kopf::Komponente komponente(const QString& jahr, const QString& woche)
{
    kopf::Komponente k;
    k.FileIndex = QStringLiteral("0000000001");
    k.BezugsJahr = jahr;
    k.BezugsWoche = woche;
    return k;
}

// A small plant: folder F1 with components K1 and K2 (both named "Pumpe"),
// K3 directly under the plant root, template T1; reference 2024 week 01.
struct Anlage {
    // The fixture owns the test database. db is taken from it once at construction and shared by
    // every helper below.
    qortest::Fixture fx;
    std::shared_ptr<db::Database> db = fx.db();
    Anlage()
    {
        // Header rows take a te number, a parent, a kind and a name. The fifth argument on the
        // Vorlage row marks the template that the run over all entries leaves out.
        fx.addKopf(QStringLiteral("0000000010"), QStringLiteral("0000000000"), QStringLiteral("O"), QStringLiteral("Halle"));
        fx.addKopf(QStringLiteral("0000000011"), QStringLiteral("0000000010"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fx.addKopf(QStringLiteral("0000000012"), QStringLiteral("0000000010"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fx.addKopf(QStringLiteral("0000000013"), QStringLiteral("0000000000"), QStringLiteral("F"), QStringLiteral("Motor"));
        fx.addKopf(QStringLiteral("0000000020"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Vorlage"),
                   QStringLiteral("1"));
    }
    // Adds one position for object 000001, then sets its trade and planned time. The UPDATE
    // matches on te number and instruction, so a second call with the same pair overwrites both
    // values of every matching row.
    void position(const QString& te, const QString& anweisung, const QString& gewerk, const QString& intervall,
                  const QString& typ, const QString& planzeit)
    {
        fx.addPosition(te, QStringLiteral("000001"), anweisung, QStringLiteral("x"), intervall, typ);
        db->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = ?, [Planzeit] = ? WHERE [TeNummer] = ? AND "
                                   "[Anweisung] = ?"),
                    {gewerk, planzeit, te, anweisung});
    }
    // Creates the year's archive table of reported work. meldung for that year needs this table
    // first, and while it is absent the statistics end with errTableNotFound or KeinArchiv.
    void archiv(const QString& jahr)
    {
        db->createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen") + jahr, true));
    }
    // Inserts one reported row into the year's archive, with instruction 0001 and trade Elektro
    // fixed. The defaults give a 4W long-term report for object 000001, and passing QVariant() as
    // the finding stores Null.
    void meldung(const QString& jahr, const QString& te, const QString& woche, const QVariant& befund, const QString& planzeit,
                 const QString& intervall = QStringLiteral("4W"), const QString& typ = QStringLiteral("L"),
                 const QString& objekt = QStringLiteral("000001"))
    {
        db->execute(QStringLiteral("INSERT INTO [Rückmeldungen%1] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Befund],[PlanZeit],"
                                   "[Intervall],[IntervallTyp],[Ausfuehrender]) VALUES (?,?,?,?,'0001',?,?,?,?,'Elektro')")
                        .arg(jahr),
                    {te, jahr, woche, objekt, befund, planzeit, intervall, typ});
    }
};

// Picks the keys named in felder out of alle, in the order of felder. The grouping columns of a
// list therefore follow the call, not the order the statistics offers them. A name that is not
// offered is dropped without notice.
QList<Schluessel> schluessel(const QList<Schluessel>& alle, const QStringList& felder)
{
    QList<Schluessel> out;
    for (const QString& f : felder)
        for (const Schluessel& s : alle)
            if (s.feld == f) out << s;
    return out;
}

}  // namespace

// Every slot runs without windows. Message boxes go through MessageRecorder with scripted answers,
// file dialogs and the program opener are replaced by lambdas, and printed sheets are read back
// through PdfSheet.
class TestStatistik : public QObject {
    Q_OBJECT

private slots:
    // Qt runs init before every slot, so a dialog or opener lambda that captured an earlier slot's
    // locals is never called again.
    void init() { exchange::setDateiDialog({}); setOeffner({}); }

    // The worked examples of the planned amount (reference J week 10).
    void geplanterAufwandPosition_data()
    {
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("menge");
        QTest::addColumn<int>("wert");   // 0 time, 1 material
        QTest::addColumn<QList<int>>("bereich");   // year offset and week, from and to
        QTest::addColumn<double>("ergebnis");
        // Reference 2024 week 10, spacing 4, weeks 1 to 20: weeks 10, 14 and 18 are due, so 3 × 30
        // = 90.
        QTest::newRow("spacing only") << "4W" << "L" << "30" << "" << 0 << QList<int>{0, 1, 0, 20} << 90.0;
        // Week 50 of 2024 is due. The next one, 50 + 4 = 54, wraps to week 02 of 2025, and week 06
        // lies past week 03, so 2 × 30 = 60.
        QTest::newRow("over the year end") << "4W" << "L" << "30" << "" << 0 << QList<int>{0, 50, 1, 3} << 60.0;
        // 1,5 uses a decimal comma. 2024 from week 10 has only pattern week 30, while 2025 has 05
        // and 30, giving 3 × 1,5 = 4,5.
        QTest::newRow("pattern over two years") << "MU" << "L" << "1,5" << "" << 0 << QList<int>{0, 1, 1, 52} << 4.5;
        // Material is read from menge. Weeks 10 to 13 are due, each worth 2 × 260 / 52 = 10, so
        // the four weeks give 40.
        QTest::newRow("short-term material") << "WT" << "K" << "" << "2" << 1 << QList<int>{0, 8, 0, 13} << 40.0;
        QTest::newRow("before the reference") << "4W" << "L" << "30" << "" << 0 << QList<int>{-1, 1, 0, 9} << 0.0;
        // Only week 10 is due, worth 30 × 260 / 52 = 150.
        QTest::newRow("short-term ends in the reference week") << "WT" << "K" << "30" << "" << 0 << QList<int>{0, 1, 0, 10} << 150.0;
        QTest::newRow("long-term ends in the reference week") << "4W" << "L" << "30" << "" << 0 << QList<int>{0, 1, 0, 10} << 30.0;
        // The spacing alone would make week 10 due. With the pattern, only week 30 counts in the
        // reference year, and it lies beyond week 29.
        QTest::newRow("pattern overrides the spacing") << "MU" << "L" << "10" << "" << 0 << QList<int>{0, 10, 0, 29} << 0.0;
        QTest::newRow("empty amount") << "4W" << "L" << "" << "" << 0 << QList<int>{0, 1, 0, 52} << 0.0;
        QTest::newRow("unknown interval") << "9X" << "L" << "30" << "" << 0 << QList<int>{0, 1, 0, 52} << 0.0;
    }
    void geplanterAufwandPosition()
    {
        QFETCH(QString, intervall);
        QFETCH(QString, typ);
        QFETCH(QString, zeit);
        QFETCH(QString, menge);
        QFETCH(int, wert);
        QFETCH(QList<int>, bereich);
        QFETCH(double, ergebnis);
        // In each data row bereich[0] and bereich[2] are year offsets from J, and bereich[1] and
        // bereich[3] are weeks.
        const qint64 J = 2024;
        const kopf::Komponente k = komponente(QStringLiteral("2024"), QStringLiteral("10"));
        const PositionsWerte p{k.FileIndex, intervall, typ, zeit, menge};
        // The range runs from year and week to year and week. wert selects whether the time column
        // or the material column is summed.
        QCOMPARE(GeplanterAufwandPosition(p, &k, J + bereich[0], bereich[1], J + bereich[2], bereich[3],
                                          wert ? Wert::Material : Wert::Zeit, tabellen()),
                 ergebnis);
        // One week before the reference week nothing is due.
        QCOMPARE(GeplanterAufwandPosition(p, &k, J, 1, J, 9, Wert::Zeit, tabellen()), 0.0);
    }

    void geplanterAufwandLaufAlleUndAusgewaehlt()
    {
        Anlage a;
        a.position(QStringLiteral("0000000011"), QStringLiteral("0001"), QStringLiteral("Elektro"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("10"));
        a.position(QStringLiteral("0000000012"), QStringLiteral("0001"), QStringLiteral("elektro"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("1,5"));
        a.position(QStringLiteral("0000000012"), QStringLiteral("0000"), QStringLiteral("Elektro"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("999"));   // a heading never counts
        a.position(QStringLiteral("0000000013"), QStringLiteral("0001"), QStringLiteral("Mechanik"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral(""));      // sums to 0: no row
        a.position(QStringLiteral("0000000020"), QStringLiteral("0001"), QStringLiteral("Elektro"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("7"));     // a template
        // Both years are 2024 and the range covers weeks 1 to 2, so each 1W position is due twice.
        GeplantParameter p;
        p.vonJahr = p.bisJahr = 2024;
        p.vonWoche = 1;
        p.bisWoche = 2;
        p.schluessel = schluessel(SchluesselGeplant(), {QStringLiteral("Ausfuehrender")});
        Statistikliste l = GeplanterAufwand(*a.db, p);
        // Case variants of one trade merge; the first position's value is shown.
        QCOMPARE(l.kopf, (QStringList{QStringLiteral("Gewerk"), QStringLiteral("Zeitaufwand")}));
        // 23 is 2 × 10 from K1 plus 2 × 1,5 from K2. The heading 0000, the template and the empty
        // Mechanik position add nothing.
        QCOMPARE(l.zeilen, (QList<QStringList>{{QStringLiteral("Elektro"), QStringLiteral("23")}}));

        p.schluessel = schluessel(SchluesselGeplant(), {QStringLiteral("TeNummer")});
        // Grouped by te number, the same amounts stay two rows, 20 and 3, each labelled with its
        // component's name.
        l = GeplanterAufwand(*a.db, p);
        // Two components with one name stay apart.
        QCOMPARE(l.zeilen, (QList<QStringList>{{QStringLiteral("Pumpe"), QStringLiteral("20")},
                                               {QStringLiteral("Pumpe"), QStringLiteral("3")}}));

        // "ausgewählte": the folder in the list is walked; the template counts when selected.
        p.alle = false;
        // The folder 0000000010 expands to K1 and K2, and the template is counted because it is
        // selected itself: 2 × 7 = 14.
        p.auswahl.eintraege = QStringList{QStringLiteral("0000000010"), QStringLiteral("0000000020")};
        l = GeplanterAufwand(*a.db, p);
        // Three rows result: the two Pumpe components and the template. K3 is outside the folder.
        QCOMPARE(l.zeilen.size(), 3);
        QCOMPARE(l.zeilen.last(), (QStringList{QStringLiteral("Vorlage"), QStringLiteral("14")}));
        // With the tree: the entries under the node, not the node itself.
        p.auswahl = Auswahl{true, QStringLiteral("0000000011"), {}};
        QCOMPARE(GeplanterAufwand(*a.db, p).zeilen.size(), 0);
    }

    // A key without a value and the empty key are one group; "ß" and "ss"
    // are one key as the database sorts them.
    void geplanterAufwandNullUndLeer()
    {
        Anlage a;
        a.position(QStringLiteral("0000000011"), QStringLiteral("0001"), QStringLiteral("B"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("1"));
        a.position(QStringLiteral("0000000011"), QStringLiteral("0002"), QStringLiteral("C"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("2"));
        a.position(QStringLiteral("0000000011"), QStringLiteral("0003"), QStringLiteral("B"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("4"));
        a.position(QStringLiteral("0000000012"), QStringLiteral("0001"), QStringLiteral("Straße"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("8"));
        a.position(QStringLiteral("0000000012"), QStringLiteral("0002"), QStringLiteral("STRASSE"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("16"));
        // Every material code becomes Null, then instruction 0003 gets the empty string. Trade B
        // thus has one position with each kind of missing key.
        a.db->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [MaterialCode] = NULL"));
        a.db->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [MaterialCode] = '' WHERE [Anweisung] = '0003'"));
        GeplantParameter p;
        p.vonJahr = p.bisJahr = 2024;
        p.vonWoche = p.bisWoche = 1;
        // Material code comes first, so the merged empty key fills the first column of every row.
        p.schluessel = schluessel(SchluesselGeplant(), {QStringLiteral("MaterialCode"), QStringLiteral("Ausfuehrender")});
        const Statistikliste l = GeplanterAufwand(*a.db, p);
        // B is 1 + 4 = 5 across Null and empty. Straße is 8 + STRASSE 16 = 24, shown under the
        // first spelling.
        QCOMPARE(l.zeilen, (QList<QStringList>{{QString(), QStringLiteral("B"), QStringLiteral("5")},
                                               {QString(), QStringLiteral("C"), QStringLiteral("2")},
                                               {QString(), QStringLiteral("Straße"), QStringLiteral("24")}}));
    }

    void rueckgemeldeterAufwand()
    {
        Anlage a;
        RueckParameter p;
        p.jahr = QStringLiteral("2024");
        p.vonWoche = QStringLiteral("10");
        p.bisWoche = QStringLiteral("12");
        // Without the 2024 archive the run fails with errTableNotFound rather than returning an
        // empty list.
        QCOMPARE(qortest::errorOf([&] { RueckgemeldeterAufwand(*a.db, p); }), int(db::errTableNotFound));
        a.archiv(QStringLiteral("2024"));
        // Three short-term reports for K1 in weeks 10 to 12, 30 minutes each, give 3 × 150 = 450.
        for (const char* w : {"10", "11", "12"})
            a.meldung(QStringLiteral("2024"), QStringLiteral("0000000011"), QLatin1String(w), QString(), QStringLiteral("30"),
                      QStringLiteral("WT"), QStringLiteral("K"));
        // K2's report with finding S and its report with the Null finding both drop out, so K2
        // gets no row.
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000012"), QStringLiteral("11"), QStringLiteral("S"), QStringLiteral("45"));
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000012"), QStringLiteral("11"), QVariant(), QStringLiteral("45"));
        // K3's empty planned time counts as 0 but still yields the Motor row.
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000013"), QStringLiteral("11"), QStringLiteral("F"), QString());
        p.schluessel = schluessel(SchluesselRueckgemeldet(), {QStringLiteral("TeIndex")});
        Statistikliste l = RueckgemeldeterAufwand(*a.db, p);
        // The short-term share 30 × 260 / 52 per booked week; "S" and Null findings left out;
        // an empty amount counts 0 and its row stays.
        QCOMPARE(l.zeilen, (QList<QStringList>{{QStringLiteral("Pumpe"), QStringLiteral("450")},
                                               {QStringLiteral("Motor"), QStringLiteral("0")}}));
        // Week 12 alone without keys gives a single total row holding one week's short-term share,
        // 150.
        p.vonWoche = QStringLiteral("12");
        p.schluessel.clear();
        QCOMPARE(RueckgemeldeterAufwand(*a.db, p).zeilen, (QList<QStringList>{{QStringLiteral("150")}}));
        // An amount that is no number ends the run with its error; no partial list comes back.
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000013"), QStringLiteral("12"), QString(), QStringLiteral("abc"));
        // Week 12 is in range, so the abc row is read and the whole call fails with that error
        // code.
        QCOMPARE(qortest::errorOf([&] { RueckgemeldeterAufwand(*a.db, p); }), 13);
    }

    void statistikAusgewaehlt()
    {
        Anlage a;
        // Year 2024, weeks 01 to 52, with the folder 0000000010 selected in list mode.
        AusgewaehltParameter p{QStringLiteral("2024"), QStringLiteral("01"), QStringLiteral("52"),
                               Auswahl{false, {}, {QStringLiteral("0000000010")}}, {}};
        // Four orders are added for K1. The one in week 00 lies outside 01 to 52, so column 2
        // counts 3.
        a.db->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche]) VALUES ('0000000011','2024','05'),"
                                     "('0000000011','2024','06'),('0000000011','2024','07'),('0000000011','2024','00')"));
        // No archive: A counted, B to F zero, the B and C ratios "-".
        Statistikliste l = StatistikAusgewaehlt(*a.db, p);
        // The rows are K1, K2 and the closing sum row.
        QCOMPARE(l.zeilen.size(), 3);
        QCOMPARE(l.zeilen[0].mid(0, 8), (QStringList{QStringLiteral("Pumpe"), QStringLiteral("Halle"), QStringLiteral("3"),
                                                     QStringLiteral("0"), QStringLiteral("0,00"), QStringLiteral("0"),
                                                     QStringLiteral("0"), QStringLiteral("0")}));
        QCOMPARE(l.zeilen[0][8], QStringLiteral("0,00"));
        QCOMPARE(l.zeilen[0][12], QStringLiteral("-"));
        QCOMPARE(l.zeilen[1][8], QStringLiteral("-"));
        // With the archive, K1 gets two F reports in weeks 05 and 06. The ratio in column 4 then
        // matches 3 orders over 2 reports, 1,50.
        a.archiv(QStringLiteral("2024"));
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000011"), QStringLiteral("05"), QStringLiteral("F"), QStringLiteral("60"));
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000011"), QStringLiteral("06"), QStringLiteral("F"), QStringLiteral("30"));
        l = StatistikAusgewaehlt(*a.db, p);
        QCOMPARE(l.zeilen[0][4], QStringLiteral("1,50"));
        QCOMPARE(l.zeilen[0][16], QStringLiteral("1,33"));
        // The sum row is always the last one. Its ratio prints as 1,5, without the trailing zero
        // the component row shows.
        QCOMPARE(l.zeilen.last()[0], QStringLiteral("   *** Summe aller ausgew. Komponenten ***"));
        QCOMPARE(l.zeilen.last().mid(2, 6), (QStringList{QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1,5"),
                                                        QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0")}));
    }

    void verteilungWochen_data()
    {
        QTest::addColumn<QString>("intervall");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("bezugsJahr");
        QTest::addColumn<QString>("bezugsWoche");
        QTest::addColumn<QString>("jahr");
        QTest::addColumn<QList<int>>("wochen");
        // jede lists the weeks von, von + schritt and so on up to 52; schritt 1 gives every week
        // from von.
        auto jede = [](int von, int schritt) {
            QList<int> l;
            for (int w = von; w <= 52; w += schritt) l << w;
            return l;
        };
        QTest::newRow("4W reference year") << "4W" << "L" << "2024" << "10" << "2024" << jede(10, 4);
        // Reference 2023 week 10, spacing 4: the 2024 weeks start at 02, the reference week
        // shifted down by whole spacings.
        QTest::newRow("4W year before") << "4W" << "L" << "2023" << "10" << "2024" << jede(2, 4);
        // Spacing 6: 2024 starts at 10 − 6 = 4 and continues with 10, 16 and so on up to 52.
        QTest::newRow("6W year before") << "6W" << "L" << "2023" << "10" << "2024" << jede(4, 6);
        QTest::newRow("1J two years before") << "1J" << "L" << "2022" << "52" << "2024" << QList<int>{52};
        // With a two-year spacing from 2023 week 20, no week falls into 2024. Starting from 2022,
        // week 20 of 2024 is due.
        QTest::newRow("2J year before") << "2J" << "L" << "2023" << "20" << "2024" << QList<int>{};
        QTest::newRow("2J two years before") << "2J" << "L" << "2022" << "20" << "2024" << QList<int>{20};
        // Short-term rows are due in every week from the reference week on in the reference year,
        // and in every week of a later year.
        QTest::newRow("short-term from the reference week") << "WT" << "K" << "2024" << "40" << "2024" << jede(40, 1);
        QTest::newRow("short-term later year") << "WT" << "K" << "2023" << "40" << "2024" << jede(1, 1);
        // A reference year later than the distributed year yields no weeks.
        QTest::newRow("reference next year") << "4W" << "L" << "2025" << "01" << "2024" << QList<int>{};
        QTest::newRow("pattern from the start week") << "MU" << "L" << "2024" << "10" << "2024" << QList<int>{30};
        // A later year: the start week goes down by the spacing (30 - 26 = 4),
        // so week 05 counts as the planning run plans it.
        QTest::newRow("pattern in a later year") << "6M" << "L" << "2025" << "30" << "2026" << QList<int>{5, 30};
        QTest::newRow("pattern two years later") << "6M" << "L" << "2025" << "30" << "2027" << QList<int>{5, 30};
        QTest::newRow("pattern in its reference year") << "6M" << "L" << "2025" << "30" << "2025" << QList<int>{30};
        // MU has spacing 4 and reference week 10, which lies above the spacing. In the later year
        // both pattern weeks count.
        QTest::newRow("pattern, later year, start above the spacing") << "MU" << "L" << "2023" << "10" << "2024"
                                                                       << QList<int>{5, 30};
    }
    void verteilungWochen()
    {
        QFETCH(QString, intervall);
        QFETCH(QString, typ);
        QFETCH(QString, bezugsJahr);
        QFETCH(QString, bezugsWoche);
        QFETCH(QString, jahr);
        QFETCH(QList<int>, wochen);
        // Zero-initialised. Indices 1 to 52 are the weeks and all of them are checked below.
        Wochen w{};
        // Each due week carries 60 minutes, and the result is written into w.
        VerteileAufwand(VerteilungsZeile{intervall, typ, QStringLiteral("60"), bezugsWoche, bezugsJahr}, jahr, tabellen(), w);
        // Short-term weeks carry 60 × 260 / 52 = 300; long-term weeks carry the 60 itself.
        const double je = typ == QLatin1String("K") ? 300.0 : 60.0;
        for (int k = 1; k <= 52; ++k) QCOMPARE(w[size_t(k)], wochen.contains(k) ? je : 0.0);
    }

    // The sheet of a year after the reference year, with a week pattern:
    // half-yearly from 2025/30, 90 minutes, pattern weeks 05 and 30; the
    // year 2026 gets both weeks, 1,50 h each, 180 minutes in all.
    void verteilungBlattSpaeteresJahr()
    {
        Anlage a;
        a.position(QStringLiteral("0000000011"), QStringLiteral("0001"), QStringLiteral("Elektro"), QStringLiteral("6M"),
                   QStringLiteral("L"), QStringLiteral("90"));
        // Every header moves to reference 2025 week 30.
        a.db->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '2025', [BezugsWoche] = '30'"));
        // AufwandsverteilungAnzeigen receives only the database, so the 6M interval and its
        // pattern are inserted there rather than taken from tabellen().
        a.db->execute(QStringLiteral("INSERT INTO [Intervalle] ([Intervall],[Typ],[Abstand],[HÄufigkeit]) VALUES ('6M','L',26,0)"));
        a.db->execute(QStringLiteral("INSERT INTO [IVA] ([Intervall],[BezugsWoche],[W05],[W30]) VALUES ('6M','30','1','1')"));
        qortest::MessageRecorder m;
        // Queues No as the answer to the next yes/no prompt of the run.
        m.answer({vbNo});
        // The sheet printed under this name is read back as text.
        qortest::PdfSheet pdf(QStringLiteral("aufwandsverteilung_2026"));
        QVERIFY(AufwandsverteilungAnzeigen(*a.db, QStringLiteral("Elektro"), QStringLiteral("2026"), PrinterF::instance()));
        const QString t = pdf.text();
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("\\b5\\s+50,00 %\\s+1,50 h"))), qPrintable(t));
        QVERIFY2(t.contains(QRegularExpression(QStringLiteral("\\b30\\s+50,00 %\\s+1,50 h"))), qPrintable(t));
        // Week 4 is no pattern week, so it shows 0,00 % and 0,00 h.
        QVERIFY(t.contains(QRegularExpression(QStringLiteral("\\b4\\s+0,00 %\\s+0,00 h"))));
        QVERIFY(t.contains(QStringLiteral("Gesamtzeit: 3,00 h.")));
        // The same for the pattern "*" and the year after.
        m.answer({vbNo});
        qortest::PdfSheet alle(QStringLiteral("aufwandsverteilung_2027_alle"));
        // The pattern * selects every trade. Only the Elektro position exists, so 2027 gives the
        // same figures as 2026.
        QVERIFY(AufwandsverteilungAnzeigen(*a.db, QStringLiteral("*"), QStringLiteral("2027"), PrinterF::instance()));
        const QString t2 = alle.text();
        QVERIFY2(t2.contains(QRegularExpression(QStringLiteral("\\b5\\s+50,00 %\\s+1,50 h"))), qPrintable(t2));
        QVERIFY(t2.contains(QStringLiteral("Gesamtzeit: 3,00 h.")));
    }

    void verteilungMusterUndNull()
    {
        Anlage a;
        a.position(QStringLiteral("0000000011"), QStringLiteral("0001"), QStringLiteral("Elektro"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("60"));
        a.position(QStringLiteral("0000000012"), QStringLiteral("0001"), QStringLiteral("Elektronik"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral("30"));
        a.position(QStringLiteral("0000000013"), QStringLiteral("0001"), QStringLiteral("Mechanik"), QStringLiteral("1W"),
                   QStringLiteral("L"), QStringLiteral(""));
        // El* matches Elektro and Elektronik, while the plain name matches only itself.
        QCOMPARE(VerteilungsZeilen(*a.db, QStringLiteral("El*")).size(), 2);
        QCOMPARE(VerteilungsZeilen(*a.db, QStringLiteral("Elektro")).size(), 1);
        // Nothing contributes: the message and no preview.
        qortest::MessageRecorder m;
        // A local printer is enough here, since neither call reaches a sheet.
        PrinterF P;
        // Mechanik's only position has no planned time, so the total is 0 and the call returns
        // false after the message.
        QVERIFY(!AufwandsverteilungAnzeigen(*a.db, QStringLiteral("Mechanik"), QStringLiteral("2024"), P));
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Gesamte Ausführungszeit = 0")});
        m.clear();
        // No position has a trade starting with Vorlage, which leads to the other message.
        QVERIFY(!AufwandsverteilungAnzeigen(*a.db, QStringLiteral("Vorlage*"), QStringLiteral("2024"), P));
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Keine Aufträge für dieses Gewerk vorhanden")});
    }

    void exporteDateiwahl()
    {
        QTemporaryDir dir;
        qortest::MessageRecorder m;
        // The list has a header but no rows, so the export stops before any file dialog.
        Statistikliste leer{{QStringLiteral("Zeitaufwand")}, {}, {}};
        int dialoge = 0;
        // Counts dialog calls; the empty path it returns would mean cancel.
        exchange::setDateiDialog([&](bool, const QString&, const QString&) { ++dialoge; return QString(); });
        ListenExport e{&leer, {Feld{QStringLiteral("Zeitaufwand"), 20}}, QStringLiteral("Geplanter Zeitaufwand"),
                       QStringLiteral("Geplanter Zeitaufwand"), QStringLiteral("a.mdb"), QStringLiteral("a.xls")};
        QVERIFY(!ExportAccess(e));
        QCOMPARE(m.prompts(), QStringList{QStringLiteral("Keine Statistikdaten vorhanden")});
        QCOMPARE(dialoge, 0);

        // An existing file: the message and the dialog again; then cancel: no file.
        const QString vorhanden = dir.filePath(QStringLiteral("da.mdb"));
        // Creates an empty file at the name that will be offered first, which has to survive
        // untouched.
        QFile f(vorhanden);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        Statistikliste l{{QStringLiteral("Zeitaufwand")}, {}, {{QStringLiteral("12,5")}}};
        e.liste = &l;
        // The first answer names the existing file and the second cancels.
        QStringList antworten{vorhanden, QString()};
        exchange::setDateiDialog([&](bool, const QString&, const QString&) { return antworten.takeFirst(); });
        m.clear();
        QVERIFY(!ExportAccess(e));
        QCOMPARE(m.prompts(), (QStringList{QStringLiteral("Es muß eine noch nicht existierende Datei angegeben werden"),
                                           QStringLiteral("Es fand kein Export statt")}));
        // Only the pre-existing file is in the directory, and it is still 0 bytes.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("da.mdb")});
        QCOMPARE(QFileInfo(vorhanden).size(), 0);
    }

    // A result list in a workbook: grouping keys as text (a code with leading
    // zeros stays one), the sums as numbers; ".xlsx" proposed.
    void excelListeZahlen()
    {
        QTemporaryDir dir;
        qortest::MessageRecorder m;
        Statistikliste l{{QStringLiteral("Kostenstelle"), QStringLiteral("Zeitaufwand")},
                         {QStringLiteral("Kostenstelle"), QString()},
                         {{QStringLiteral("0042"), QStringLiteral("37,5")}, {QStringLiteral("4620"), QStringLiteral("12")}}};
        // Columns from index 1 on are written as numbers; earlier ones are written as text.
        l.zahlenAb = 1;
        const QString pfad = dir.filePath(QStringLiteral("liste"));
        QString vorgeschlagen;
        // Records the proposed name and answers with a path that has no extension.
        exchange::setDateiDialog([&](bool, const QString&, const QString& vorgabe) {
            vorgeschlagen = vorgabe;
            return pfad;
        });
        ListenExport e{&l, {}, QStringLiteral("Geplanter Zeitaufwand"), QStringLiteral("Geplanter Zeitaufwand"),
                       QString(), QStringLiteral("QOR_GeplanterAufwand.xlsx")};
        // Three scripted answers in order. A1 below holds the first data row, so no header row
        // precedes the data.
        m.answer({vbNo, vbOK, vbNo});
        QVERIFY(ExportExcel(e));
        QCOMPARE(vorgeschlagen, QStringLiteral("QOR_GeplanterAufwand.xlsx"));
        QProcess p;
        // ExportExcel appended .xlsx to the chosen path. The worksheet XML is read straight out of
        // the zip.
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), pfad + QStringLiteral(".xlsx"), QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(p.waitForFinished());
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        // Without unzip the output is empty and the checks are skipped rather than failed.
        if (xml.isEmpty()) QSKIP("unzip is not installed");
        // 0042 is an inline string, so its leading zeros survive, while 37,5 becomes the number
        // 37.5.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><is><t>0042</t>")));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A2\" t=\"inlineStr\"><is><t>4620</t>")));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"B1\"><v>37.5</v></c>")));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"B2\"><v>12</v></c>")));
    }

    // The distribution's sheet: week, percent and hours as numbers.
    void verteilungZahlen()
    {
        QTemporaryDir dir;
        qortest::MessageRecorder m;
        Wochen minuten{};
        // 90 and 30 minutes out of 120 in all give 75 % and 25 %, and 1,5 h and 0,5 h.
        minuten[1] = 90;
        minuten[2] = 30;
        const QString pfad = dir.filePath(QStringLiteral("verteilung.xlsx"));
        QString vorgeschlagen;
        exchange::setDateiDialog([&](bool, const QString&, const QString& vorgabe) {
            vorgeschlagen = vorgabe;
            return pfad;
        });
        // The opener does nothing, so no program starts whatever the last answer is.
        setOeffner([](const QString&) {});
        m.answer({vbNo, vbOK, vbNo});
        QVERIFY(VerteilungExportieren(minuten));
        QCOMPARE(vorgeschlagen, QStringLiteral("QOR_Aufwandsverteilung.xlsx"));
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), pfad, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(p.waitForFinished());
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        if (xml.isEmpty()) QSKIP("unzip is not installed");
        // Row 1 holds week 1, 75 percent and 1.5 hours, each in a plain numeric cell.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>75</v></c><c r=\"C1\"><v>1.5</v></c>")));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"B2\"><v>25</v></c><c r=\"C2\"><v>0.5</v></c>")));
    }

    void accessExportMitSqlite3Gelesen()
    {
        QTemporaryDir dir;
        qortest::MessageRecorder m;
        Statistikliste l{{QStringLiteral("Gewerk"), QStringLiteral("Zeitaufwand")}, {}, {{QStringLiteral("Elektro"), QStringLiteral("37,5")},
                                                                                          {QStringLiteral("Mechanik"), QStringLiteral("12")}}};
        const QString pfad = dir.filePath(QStringLiteral("QOR_GeplanterAufwand.mdb"));
        // The path is returned only for the Access filter and the proposed default name; any other
        // call cancels. A successful export therefore proves both were passed.
        exchange::setDateiDialog([&](bool, const QString& filter, const QString& vorgabe) {
            if (filter != kFilterAccess || vorgabe != QLatin1String("QOR_GeplanterAufwand.mdb")) return QString();
            return pfad;
        });
        ListenExport e{&l, {Feld{QStringLiteral("Gewerk"), 30}, Feld{QStringLiteral("Zeitaufwand"), 20}},
                       QStringLiteral("Geplanter Zeitaufwand"), QString(), QStringLiteral("QOR_GeplanterAufwand.mdb"), QString()};
        QVERIFY(ExportAccess(e));
        QCOMPARE(m.last(), QStringLiteral("Die Statistik wurde exportiert"));
        QProcess p;
        // The .mdb file opens in sqlite3, and the values come back as the list's text, 37,5
        // included.
        p.start(QStringLiteral("sqlite3"), {pfad, QStringLiteral("SELECT * FROM [Geplanter Zeitaufwand] ORDER BY rowid;")});
        QVERIFY(p.waitForFinished());
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QStringLiteral("Elektro|37,5\nMechanik|12\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);   // no temporary file left
    }

    void tabellennamenBeiKollision()
    {
        // Effort lists: the caption directly followed by Geplant(n).
        const QStringList vergeben{QStringLiteral("Geplanter Zeitaufwand"), QStringLiteral("Geplanter ZeitaufwandGeplant(1)")};
        QString name = QStringLiteral("Geplanter Zeitaufwand");
        int n = 0;
        // The existence check is asked first. On errTableExists the error callback proposes
        // Geplant(1), which is also taken, then Geplant(2), which is free and is written back into
        // name.
        QVERIFY(TabellenNameFinden(name, [&](const QString& t) { return vergeben.contains(t); }, [&](int fehler, const QString&) {
            return fehler == db::errTableExists ? QStringLiteral("Geplanter ZeitaufwandGeplant(%1)").arg(++n) : QString();
        }));
        QCOMPARE(name, QStringLiteral("Geplanter ZeitaufwandGeplant(2)"));
        // A name the engine refuses asks for another; giving none ends it.
        name = QStringLiteral("Rückgem. Zeitaufwand");
        // No existence check is given. The refused name leads to errInvalidName, the callback
        // returns empty, and the search fails.
        QVERIFY(!TabellenNameFinden(name, {}, [](int fehler, const QString&) {
            return fehler == db::errInvalidName ? QString() : QStringLiteral("x");
        }));
        // The table-name dialog: blanks count as cancelling; a name is taken as typed.
        frmTabellenName::setRunner([](frmTabellenName& d) {
            // The runner stands in for the dialog's own loop: blanks are typed and OK is pressed.
            d.txtName->setText(QStringLiteral("   "));
            d.cmdOk_Click();
        });
        QVERIFY(!frmTabellenName::NameValid());
        frmTabellenName::setRunner([](frmTabellenName& d) {
            d.txtName->setText(QStringLiteral("Meine Tabelle"));
            d.cmdOk_Click();
        });
        QVERIFY(frmTabellenName::NameValid());
        // Resetting the runner keeps later code from reaching these lambdas.
        frmTabellenName::setRunner({});
        // Without the full stop, the same caption is a valid table name.
        QVERIFY(exchange::GueltigerTabellenname(QStringLiteral("Rückgem Zeitaufwand")));
    }

    void excelExportUndRohdaten()
    {
        Anlage a;
        a.archiv(QStringLiteral("2024"));
        // K2 reports in week 02, K1 in weeks 03 and 00. The week 00 row never reaches the sheet.
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000012"), QStringLiteral("02"), QStringLiteral("R"), QStringLiteral("5"));
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000011"), QStringLiteral("03"), QString(), QStringLiteral("7"));
        a.meldung(QStringLiteral("2024"), QStringLiteral("0000000011"), QStringLiteral("00"), QString(), QStringLiteral("9"));
        QTemporaryDir dir;
        qortest::MessageRecorder m;
        // The three strings go in by reference and can be rewritten, as von becomes 01 below.
        QString jahr = QStringLiteral("2024"), von = QStringLiteral("0"), bis = QStringLiteral("52");
        // Week 0 is rejected as the start week.
        QCOMPARE(RohdatenExportieren(*a.db, jahr, von, bis), RohdatenErgebnis::WocheVonFalsch);
        von = QStringLiteral("1");
        bis = QStringLiteral("53");
        QCOMPARE(RohdatenExportieren(*a.db, jahr, von, bis), RohdatenErgebnis::WocheBisFalsch);
        // von was normalised to two digits before bis was rejected.
        QCOMPARE(von, QStringLiteral("01"));
        jahr = QStringLiteral("2023");
        bis = QStringLiteral("52");
        // There is no archive table for 2023.
        QCOMPARE(RohdatenExportieren(*a.db, jahr, von, bis), RohdatenErgebnis::KeinArchiv);
        jahr = QStringLiteral("2024");
        const QString pfad = dir.filePath(QStringLiteral("roh.xls"));
        exchange::setDateiDialog([&](bool, const QString&, const QString&) { return pfad; });
        QStringList geoeffnet;
        setOeffner([&](const QString& d) { geoeffnet << d; });
        m.clear();
        // Yes inserts the two header rows, OK acknowledges the export, and Yes opens the file
        // through the opener.
        m.answer({vbYes, vbOK, vbYes});
        QCOMPARE(RohdatenExportieren(*a.db, jahr, von, bis), RohdatenErgebnis::Exportiert);
        QCOMPARE(m.prompts(), (QStringList{QStringLiteral("2 Kopfzeilen mit Feldbezeichnungen einfügen?"),
                                           QStringLiteral("Die Statistik wurde exportiert"),
                                           QStringLiteral("Excel-Tabelle jetzt aufrufen?")}));
        QCOMPARE(geoeffnet, QStringList{pfad});
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), pfad, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(p.waitForFinished());
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        // Headers in row 1, data from row 3 ordered by component; week "00" never.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A1\" t=\"inlineStr\"><is><t>Interne_Komponenten-Nr</t>")));
        // Row 2 has no cell in column A.
        QVERIFY(!xml.contains(QStringLiteral("r=\"A2\"")));
        // K1 comes before K2 although K2's report was inserted first. The week 00 row would have
        // been row 5.
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A3\" t=\"inlineStr\"><is><t>0000000011</t>")));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"A4\" t=\"inlineStr\"><is><t>0000000012</t>")));
        QVERIFY(!xml.contains(QStringLiteral("r=\"A5\"")));
        // The time is a number; the object number keeps its zeros as text.
        QVERIFY(xml.contains(QRegularExpression(QStringLiteral("<c r=\"J3\"><v>[0-9.]+</v></c>"))));
        QVERIFY(xml.contains(QStringLiteral("<c r=\"E3\" t=\"inlineStr\"><is><t>000001</t>")));
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), pfad, QStringLiteral("xl/workbook.xml")});
        QVERIFY(p.waitForFinished());
        // The workbook names its sheet Rohdaten.
        QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("name=\"Rohdaten\"")));
    }
};

QTEST_MAIN(TestStatistik)
#include "tst_statistik.moc"
