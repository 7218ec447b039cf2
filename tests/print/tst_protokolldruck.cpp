// The layouts of the protocol and structure listings on a printer with exact
// metrics (8 pt portrait: characters 100 twips wide, bold 120, lines 200
// high, page 11000 x 15000; 9 pt landscape: 112.5 wide, lines 225 high,
// page 15000 x 11000), asserted on the preview's recorded items.
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "print/PrinterF.h"
#include "print/protokolldruck.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/testsupport.h"

namespace {

// The component that every test prints, used both as the header row's [FileIndex] and as the
// positions' [TeNummer].
const QString kKomp = QStringLiteral("0000000002");

// Records a print job in preview mode on the fake printer, so each print call leaves a DruckText
// item on its page instead of output, and offers lookups over those items.
struct Job {
    // Declared before P, so members are built in that order and the fake printer is in place by
    // the time the constructor runs InitPrinter.
    qortest::UseFakePrinter fake;
    PrinterF& P = PrinterF::instance();
    explicit Job(int format = 1)
    {
        // Set before InitPrinter so the printer starts with this format's metrics: 1 for portrait,
        // 2 for landscape.
        intOptionDruckFormat = format;
        P.PreviewMode = true;
        P.InitPrinter();
    }
    // PrinterF is a single shared instance, so a hook installed by one test would otherwise stay
    // active for every test after it.
    ~Job() { P.setFaultHook({}); }
    // Pages are numbered from 1, as the page-number texts count them.
    const QVector<DruckText>& items(int page = 1) const { return P.DruckSeiten().at(page - 1).DruckTexte; }
    // The texts on the line with top y, left to right.
    QStringList line(double y, int page = 1) const
    {
        QList<DruckText> on;
        for (const DruckText& t : items(page))
            if (qFuzzyCompare(double(t.Y) + 1, y + 1)) on << t;
        // Stable, so texts at the same X keep the order in which they were printed.
        std::stable_sort(on.begin(), on.end(), [](const DruckText& a, const DruckText& b) { return a.X < b.X; });
        QStringList out;
        for (const DruckText& t : on) out << t.Text;
        return out;
    }
    // Returns the first item whose text matches exactly, or nullptr; a text that occurs twice is
    // only checked at its first position.
    const DruckText* find(const QString& text, int page = 1) const
    {
        for (const DruckText& t : items(page))
            if (t.Text == text) return &t;
        return nullptr;
    }
    int count(const QString& text, int page = 1) const
    {
        int n = 0;
        // The bool adds 1 for a match and 0 otherwise.
        for (const DruckText& t : items(page)) n += t.Text == text;
        return n;
    }
};

// Switches the optional header fields 1 to 14 together; index 0 is left as it is.
void setFlags(bool on)
{
    for (int i = 1; i <= 14; ++i) bolKopfFeld[i] = on;
}

void setKopf(qortest::Fixture& fx, const QString& field, const QVariant& value)
{
    // The column name is put into the SQL text, while the value is bound, so a QVariant() stores
    // NULL.
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [%1] = ? WHERE [FileIndex] = ?").arg(field), {value, kKomp});
}

db::DataControl kopf(const QString& index = kKomp)
{
    // Rebinding the same SQL with the component's index and then refreshing loads the one header
    // row before it is printed.
    db::DataControl d(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"));
    d.setRecordSource(d.recordSource(), {index});
    d.refresh();
    return d;
}

// Plain literals, converted when stored: text as UTF-8 for the umlauts, the numbers as Latin-1.
struct Pos {
    const char* objekt;
    const char* anweisung;
    const char* text;
};

// A component's positions, read in the listing's order.
db::DataControl positionen(qortest::Fixture& fx, std::initializer_list<Pos> rows)
{
    // Clears every position, so the listing holds only the rows a test passes in.
    fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollPositionen]"));
    for (const Pos& p : rows)
        fx.addPosition(kKomp, QString::fromLatin1(p.objekt), QString::fromLatin1(p.anweisung), QString::fromUtf8(p.text),
                       QString(), QString());
    // Only what a test sets itself.
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = NULL, [Betriebszustand] = NULL, "
                                    "[AnzahlPersonen] = NULL, [Planzeit] = NULL, [MaterialMenge] = NULL"));
    // Sorted by object and instruction, so an object's "0000" heading comes before its
    // instructions.
    db::DataControl d(QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]"));
    d.setRecordSource(d.recordSource(), {kKomp});
    d.refresh();
    return d;
}

}  // namespace

class TestProtokollDruck : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test; these globals outlive a test and would otherwise carry one test's
    // state into the next.
    void init()
    {
        setFlags(false);
        bolLetzteZeileObjekt = false;
    }

    // ---- page headers ---------------------------------------------------------

    void protocolHeader_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("R");
        QTest::addColumn<int>("ruleCopies");
        QTest::newRow("portrait from line 1") << 1 << 1 << 200.0 << 8250.0 << 36;
        QTest::newRow("portrait from line 3") << 1 << 3 << 200.0 << 8250.0 << 36;
        QTest::newRow("landscape") << 2 << 1 << 225.0 << 11250.0 << 44;
    }

    void protocolHeader()
    {
        QFETCH(int, format);
        QFETCH(int, zeile);
        QFETCH(double, h);
        QFETCH(double, R);
        QFETCH(int, ruleCopies);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::FixedClock clock(QDateTime(QDate(2026, 12, 12), QTime(20, 15, 30)));
        Job job(format);
        db::DataControl d = kopf();
        // The asserted count is 7, while text appears on six lines, from y to y + 5h.
        QCOMPARE(Print_Protokoll_Kopf(zeile, d), 7);

        const double y = zeile * h;
        QCOMPARE(job.line(y), (QStringList{"WI-Übersicht", "               Blatt Nr.  1"}));
        // The title stands at a fixed 200 twips in both formats.
        QCOMPARE(job.find(QStringLiteral("WI-Übersicht"))->X, 200.0f);
        QCOMPARE(double(job.find(QStringLiteral("               Blatt Nr.  1"))->X), R);
        // The time is printed because the clock is not at midnight; structureHeader covers the
        // date-only case.
        QCOMPARE(job.line(y + h), QStringList{"   Gedruckt : 12.12.2026 20:15:30"});
        QCOMPARE(job.line(y + 2 * h), QStringList(ruleCopies, QStringLiteral("---")));
        QCOMPARE(job.line(y + 3 * h), (QStringList{"Objekt/", "  Sicherheits-", "A", "B", "I", "Material-", "Material", "Plan-"}));
        QCOMPARE(job.line(y + 4 * h),
                 (QStringList{"Anweisung", "                         Anweisungstext", "    hinweis", "P", "Z", "V",
                              "   code  ", "menge ", "zeit", "Gewerk"}));
        QCOMPARE(job.line(y + 5 * h), QStringList(ruleCopies, QStringLiteral("---")));
        // Each head starts at its column.
        QCOMPARE(double(job.find(QStringLiteral("Objekt/"))->X), job.P.XPos_Anweisung_Spalte0());
        QCOMPARE(double(job.find(QStringLiteral("  Sicherheits-"))->X), job.P.XPos_Anweisung_Spalte2());
        QCOMPARE(double(job.find(QStringLiteral("Gewerk"))->X), job.P.XPos_Anweisung_Spalte9());
        // Three texts on the first two lines, 8 + 10 column heads, and the two rules.
        QCOMPARE(job.items().size(), 3 + 18 + 2 * ruleCopies);
        for (const DruckText& t : job.items()) QVERIFY(!t.Bold);
    }

    void pageNumberHasASignPosition()
    {
        // The number follows "Blatt Nr.  " with the same two blanks for one or two digits, so a
        // two-digit number makes the text one character longer.
        QCOMPARE(print::BlattNrText(3), QStringLiteral("               Blatt Nr.  3"));
        QCOMPARE(print::BlattNrText(12), QStringLiteral("               Blatt Nr.  12"));
    }

    void structureHeader_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("titleX");
        QTest::addColumn<double>("R");
        // The title is centred with regular widths: (11000 - 19 * 100) / 2 = 4550 in portrait, and
        // the landscape row computes the same formula.
        QTest::newRow("portrait") << 1 << 4550.0 << 8250.0;
        QTest::newRow("landscape") << 2 << (15000 - 19 * 112.5) / 2 << 11250.0;
    }

    void structureHeader()
    {
        QFETCH(int, format);
        QFETCH(double, titleX);
        QFETCH(double, R);
        qortest::FixedClock clock(QDateTime(QDate(2026, 1, 5), QTime(0, 0)));
        Job job(format);
        // Two page breaks first, so the header prints on page 3 and must show that page's number.
        job.P.NewPage();
        job.P.NewPage();
        Print_ProtokollStruktur_Kopf();
        // Measured rather than fixed, so the same lines work in both formats; the header starts at
        // one line down, not at 0.
        const double h = job.P.TextHeight(QStringLiteral("O"));
        QCOMPARE(double(job.find(QStringLiteral("Komponentenstruktur"), 3)->X), titleX);
        QCOMPARE(job.line(h, 3), (QStringList{"Komponentenstruktur", "               Blatt Nr.  3"}));
        QCOMPARE(double(job.find(QStringLiteral("               Blatt Nr.  3"), 3)->X), R);
        // At midnight the date alone.
        QCOMPARE(job.line(2 * h, 3), QStringList{"   Gedruckt : 05.01.2026"});
        QVERIFY(job.line(3 * h, 3).size() > 30);
        QCOMPARE(job.line(4 * h, 3), QStringList());
    }

    // ---- component block ----------------------------------------------------

    void blockFitTest_data()
    {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("result");
        // 75 lines a page; the path may not reach 8 lines above the bottom.
        QTest::newRow("exactly 8 lines left") << 66 << 0;
        QTest::newRow("path would end too low") << 64 << 0;
        QTest::newRow("11 lines left") << 63 << 8;
    }

    void blockFitTest()
    {
        QFETCH(int, zeile);
        QFETCH(int, result);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = kopf();
        // In C++ the literal holds a single backslash between the two path levels.
        QCOMPARE(Print_Protokoll_Komponente(d, zeile, QStringLiteral("WI-Rundgang\\Halle 1")), result);
        if (result == 0) QCOMPARE(job.items().size(), 0);   // not even the rule
        // The path is printed bold, so bold must be switched off again afterwards.
        QVERIFY(!job.P.FontBold());
    }

    void blockFixedRowsOnly()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        setKopf(fx, QStringLiteral("BezugsJahr"), QStringLiteral("2016"));
        setKopf(fx, QStringLiteral("BezugsWoche"), QStringLiteral("05"));
        setKopf(fx, QStringLiteral("Kostenstelle"), QStringLiteral("K100"));
        Job job;
        db::DataControl d = kopf();
        QCOMPARE(Print_Protokoll_Komponente(d, 10, QStringLiteral("WI-Rundgang\\Halle 1")), 8);
        QCOMPARE(job.line(11 * 200), QStringList(36, QStringLiteral("***")));
        // The printed path is the passed folder followed by a backslash and "Pumpe P1" from the
        // sample data.
        QCOMPARE(job.line(12 * 200), (QStringList{"Komponente:", "WI-Rundgang\\Halle 1\\Pumpe P1"}));
        const DruckText* pfad = job.find(QStringLiteral("WI-Rundgang\\Halle 1\\Pumpe P1"));
        QVERIFY(pfad->Bold);
        QCOMPARE(pfad->X, 1300.0f);   // a blank after "Komponente:"
        QCOMPARE(job.line(13 * 200), QStringList());
        QCOMPARE(job.line(14 * 200), (QStringList{"BWoche: ", "2016/05"}));
        QVERIFY(job.find(QStringLiteral("2016/05"))->Bold);
        // The value starts right after the label's width, as in blockAllFields, where "KSt.: " at
        // 3500 is followed by "Kos" at 3500 + 6 * 100.
        QCOMPARE(job.find(QStringLiteral("2016/05"))->X, 900.0f);
        // Kostenstelle is set, but with the switches off none of the optional lines get text,
        // though they still count toward the 8.
        for (int z = 15; z <= 18; ++z) QCOMPARE(job.line(z * 200), QStringList());
        QVERIFY(!job.P.FontBold());
    }

    void blockReferenceWeek_data()
    {
        QTest::addColumn<QVariant>("jahr");
        QTest::addColumn<QVariant>("woche");
        QTest::addColumn<QString>("shown");
        QTest::newRow("year and week") << QVariant(QStringLiteral("2016")) << QVariant(QStringLiteral("05")) << "2016/05";
        // The year and week are joined by "/" even when both are NULL.
        QTest::newRow("both empty") << QVariant() << QVariant() << "/";
    }

    void blockReferenceWeek()
    {
        QFETCH(QVariant, jahr);
        QFETCH(QVariant, woche);
        QFETCH(QString, shown);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        setKopf(fx, QStringLiteral("BezugsJahr"), jahr);
        setKopf(fx, QStringLiteral("BezugsWoche"), woche);
        Job job;
        db::DataControl d = kopf();
        Print_Protokoll_Komponente(d, 0, QStringLiteral("WI-Rundgang"));
        QCOMPARE(job.line(4 * 200), (QStringList{"BWoche: ", shown}));
    }

    void blockAllFields()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        const QStringList fields{"Kostenstelle", "Klassifizierung", "Standort", "AnlagenVerantwortlicher", "Hersteller",
                                 "Typ", "WIVerantwortlicher", "Lokalisierung", "Option1", "Option2"};
        // Each field gets its first three letters, so the value shows which field landed where.
        for (const QString& f : fields) setKopf(fx, f, f.left(3));
        setFlags(true);
        Job job;
        db::DataControl d = kopf();
        QCOMPARE(Print_Protokoll_Komponente(d, 0, QStringLiteral("WI-Rundgang")), 8);   // no weeks set
        // Labels are matched to fields by the code, not by name: "WI-Steuerung: " shows
        // AnlagenVerantwortlicher, "Laufweg: " shows Option1 and "Inspekteur: " shows
        // WIVerantwortlicher; "2024/01" and "P-001" come from the sample row.
        QCOMPARE(job.line(4 * 200), (QStringList{"BWoche: ", "2024/01", "KSt.: ", "Kos", "Ident Nr: ", "P-001"}));
        QCOMPARE(job.line(5 * 200), (QStringList{"Klass.: ", "Kla", "Standort: ", "Sta", "WI-Steuerung: ", "Anl"}));
        QCOMPARE(job.line(6 * 200), (QStringList{"Herst.: ", "Her", "Typ: ", "Typ", "Inspekteur: ", "WIV"}));
        QCOMPARE(job.line(7 * 200), (QStringList{"Lok.: ", "Lok", "Laufweg: ", "Opt", "Option: ", "Opt"}));
        // Three label columns per line, starting at 3500 and 7000 for the second and third.
        QCOMPARE(job.find(QStringLiteral("KSt.: "))->X, 3500.0f);
        QCOMPARE(job.find(QStringLiteral("Kos"))->X, 4100.0f);
        QCOMPARE(job.find(QStringLiteral("Ident Nr: "))->X, 7000.0f);
        QCOMPARE(job.line(8 * 200), QStringList());
    }

    void blockMaintenanceFreeWeeks_data()
    {
        QTest::addColumn<QStringList>("weeks");   // Von1, Bis1, Von2, Bis2
        QTest::addColumn<QString>("shown");       // "" = no line
        // With only the first window, the four blanks that would separate it from the second
        // remain at the end of the text.
        QTest::newRow("first window only") << QStringList{"10", "12", "", ""} << "10 - 12    ";
        QTest::newRow("second window only") << QStringList{"", "", "20", "22"} << "20 - 22";
        QTest::newRow("both") << QStringList{"10", "12", "20", "22"} << "10 - 12    20 - 22";
        // Values made only of blanks count as empty, so no line is printed; the "" entry is stored
        // as NULL.
        QTest::newRow("blanks only") << QStringList{" ", " ", "  ", ""} << "";
    }

    void blockMaintenanceFreeWeeks()
    {
        QFETCH(QStringList, weeks);
        QFETCH(QString, shown);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        const QStringList fields{"KeineWartungWocheVon1", "KeineWartungWocheBis1", "KeineWartungWocheVon2",
                                 "KeineWartungWocheBis2"};
        for (int i = 0; i < 4; ++i) setKopf(fx, fields[i], weeks[i].isEmpty() ? QVariant() : QVariant(weeks[i]));
        // The switch for the maintenance-free line, used under this name and not through the
        // bolKopfFeld array.
        bolKopfFeld14 = true;
        Job job;
        db::DataControl d = kopf();
        // One extra line, 9, when the weeks are printed; otherwise the usual 8.
        QCOMPARE(Print_Protokoll_Komponente(d, 0, QStringLiteral("WI-Rundgang")), shown.isEmpty() ? 8 : 9);
        if (shown.isEmpty()) {
            QCOMPARE(job.line(8 * 200), QStringList());
        } else {
            QCOMPARE(job.line(8 * 200), QStringList{"Keine Wartung in den Wochen:  " + shown});
            QVERIFY(job.find("Keine Wartung in den Wochen:  " + shown)->Bold);
        }
    }

    void blockLongPathBreaksAtBackslash()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = kopf();
        QStringList parts;
        for (int i = 0; i < 12; ++i) parts << QStringLiteral("Anlagenteil %1").arg(i);
        // Twelve levels of 13 characters joined by 11 backslashes cannot fit on one line beside
        // the label.
        const QString ordner = parts.join(QLatin1Char('\\'));
        const int r = Print_Protokoll_Komponente(d, 0, ordner);
        QVERIFY(r > 8);
        // Every path line beyond the first adds to the 8, so r - 7 is the number of path lines.
        const int p = r - 7;
        for (int k = 0; k < p; ++k) {
            const QStringList l = job.line((2 + k) * 200);
            // The path piece is always last on its line; "Komponente:" stands only on the first.
            const QString piece = l.last();
            QCOMPARE(job.find(piece)->X, 1300.0f);
            // Each break comes right after a backslash, which stays on the upper line.
            if (k < p - 1) QVERIFY(piece.endsWith(QLatin1Char('\\')));
        }
        QCOMPARE(job.line((2 + p + 1) * 200).first(), QStringLiteral("BWoche: "));
    }

    // A path longer than a whole page is cut off at its limit when asked.
    void blockClipped()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = kopf();
        // 200 levels need far more lines than a page has.
        const QString ordner = QStringList(200, QStringLiteral("Ebene mit langem Namen")).join(QLatin1Char('\\'));
        QCOMPARE(Print_Protokoll_Komponente(d, 8, ordner), 0);
        QCOMPARE(job.items().size(), 0);
        // With the cut allowed, the block prints, and its height still follows r - 7 path lines.
        const int r = Print_Protokoll_Komponente(d, 8, ordner, true);
        QVERIFY(r > 7);
        // Nothing below the path's limit but the grid.
        for (const DruckText& t : job.items()) QVERIFY(t.Y < 15000 - 200);
        QCOMPARE(job.line((8 + 2 + (r - 7) + 1) * 200), (QStringList{"BWoche: ", "2024/01"}));
    }

    // ---- position line --------------------------------------------------------

    void headingsGetAnEmptyLineAfterInstructions()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = positionen(fx, {{"000001", "0000", "Pumpe"},
                                            {"000001", "0010", "Lager prüfen"},
                                            {"000002", "0000", "Motor"},
                                            {"000002", "0010", "Wicklung messen"},
                                            {"000003", "0000", "Kupplung"},
                                            {"000004", "0000", "Welle"}});
        // The flag marks that the last printed line was a heading, so the first heading here gets
        // no empty line before it.
        bolLetzteZeileObjekt = true;   // as after a heading of an earlier job
        int zeile = 10;
        QList<int> lines;
        // Each call consumes one record until the recordset is at its end.
        while (!d.recordset().eof()) {
            const int n = Print_Protokoll_Zeile(d, zeile);
            QCOMPARE(n, 1);
            lines << zeile;
            // The empty line before a heading is added to zeile by the call itself, which is why
            // 13 and 16 are recorded rather than 12 and 15.
            zeile += n;
        }
        // Heading, instruction, empty line, heading, instruction, empty line, two headings.
        QCOMPARE(lines, (QList<int>{10, 11, 13, 14, 16, 17}));
        // The object "000001" is printed as "  00-0001", and an instruction keeps its four digits
        // after four blanks.
        QCOMPARE(job.line(10 * 200), (QStringList{"  00-0001", "Pumpe"}));
        QCOMPARE(job.line(11 * 200), (QStringList{"    0010", "Lager prüfen"}));
        QCOMPARE(job.line(13 * 200), (QStringList{"  00-0002", "Motor"}));
        QCOMPARE(job.line(17 * 200), (QStringList{"  00-0004", "Welle"}));
        // The last row printed was a heading, so the flag is left set.
        QVERIFY(bolLetzteZeileObjekt);

        // The flag carries over: the next component's first heading follows
        // at once; after an instruction it gets its empty line.
        db::DataControl e = positionen(fx, {{"000001", "0000", "Pumpe"}, {"000001", "0010", "Lager"}});
        zeile = 30;
        QCOMPARE(Print_Protokoll_Zeile(e, zeile), 1);
        QCOMPARE(zeile, 30);
        bolLetzteZeileObjekt = false;
        // Rereads the rows, so the same heading is printed again, now after an instruction.
        e.refresh();
        QCOMPARE(Print_Protokoll_Zeile(e, zeile), 1);
        QCOMPARE(zeile, 31);
    }

    void instructionColumns()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = positionen(fx, {{"000001", "0010", "Lager prüfen"}, {"000001", "0020", ""}});
        // Fills every column of the first instruction; the second gets only a quantity that is not
        // a number.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Sicherheitshinweis] = 'S3', "
                                        "[AnzahlPersonen] = '2', [Betriebszustand] = 'A', [Intervall] = '4W', "
                                        "[MaterialCode] = 'M-7', [MaterialMenge] = '2,5', [Planzeit] = '30', "
                                        "[Ausfuehrender] = 'Elektro' WHERE [Anweisung] = '0010'"));
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [MaterialMenge] = 'abc' WHERE [Anweisung] = '0020'"));
        d.refresh();
        int zeile = 20;
        QCOMPARE(Print_Protokoll_Zeile(d, zeile), 1);
        QCOMPARE(job.line(4000), (QStringList{"    0010", "Lager prüfen", "  S3", "2", "A", "4W", "M-7", "2,5", "30,0", "Elektro"}));
        const double cols[] = {job.P.XPos_Anweisung_Spalte0(), job.P.XPos_Anweisung_Spalte1(),
                               job.P.XPos_Anweisung_Spalte2(), job.P.XPos_Anweisung_Spalte3(),
                               job.P.XPos_Anweisung_Spalte4(), job.P.XPos_Anweisung_Spalte5(),
                               job.P.XPos_Anweisung_Spalte6(), job.P.XPos_Anweisung_Spalte7(),
                               job.P.XPos_Anweisung_Spalte8(), job.P.XPos_Anweisung_Spalte9()};
        int i = 0;
        // Each text starts exactly at its column, in order; every one is unique on the page, so
        // find picks the right item.
        for (const QString& t : job.line(4000)) QCOMPARE(double(job.find(t)->X), cols[i++]);

        // Without text: one line wherever it stands; the quantity as typed.
        int unten = 74;
        QCOMPARE(Print_Protokoll_Zeile(d, unten), 1);
        // With no text and no plan time, only the number and the raw quantity appear.
        QCOMPARE(job.line(74 * 200), (QStringList{"    0020", "abc"}));
        QVERIFY(d.recordset().eof());
        for (const DruckText& t : job.items()) QVERIFY(!t.Bold);
    }

    void instructionTextWrapsAndFits()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        // Column 1 to the right margin is 3200 twips: 32 characters a line,
        // so 90 characters make three lines of 30.
        const QString text = QStringLiteral("Wort ").repeated(18);
        db::DataControl d = positionen(fx, {{"000001", "0010", ""}});
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Text] = ?"), {text});
        d.refresh();
        int zeile = 69;   // three lines must stay above line 72
        // Refused: nothing is recorded, and the record stays current for the next page.
        QCOMPARE(Print_Protokoll_Zeile(d, zeile), 0);
        QCOMPARE(job.items().size(), 0);
        QVERIFY(!d.recordset().eof());
        zeile = 68;
        QCOMPARE(Print_Protokoll_Zeile(d, zeile), 3);
        QCOMPARE(job.line(68 * 200).first(), QStringLiteral("    0010"));
        // The third line holds only the rest of the text.
        QCOMPARE(job.line(70 * 200).size(), 1);
    }

    void headingThatDoesNotFit()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Job job;
        db::DataControl d = positionen(fx, {{"000001", "0000", "Pumpe"}});
        int zeile = 69;
        QCOMPARE(Print_Protokoll_Zeile(d, zeile), 0);
        // With the flag cleared in init, the empty line before the heading is added to zeile even
        // though the heading is refused.
        QCOMPARE(zeile, 70);   // the empty line was counted
        QVERIFY(!bolLetzteZeileObjekt);
        QVERIFY(!d.recordset().eof());
        QCOMPARE(job.items().size(), 0);
        // Cut off when asked: the number and one line at least.
        zeile = 80;
        QCOMPARE(Print_Protokoll_Zeile(d, zeile, true), 1);
        QVERIFY(d.recordset().eof());
    }

    void errorNamesTheStep()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        Job job;
        db::DataControl d = positionen(fx, {{"000001", "0010", ""}});
        // Every PrintString call throws, so the first text of the line fails.
        job.P.setFaultHook([](const QString& op) {
            if (op == QLatin1String("PrintString")) throw db::DbError(482, QStringLiteral("Druckerfehler"));
        });
        int zeile = 10;
        // The error is passed on to the caller after a single critical message.
        QVERIFY_THROWS_EXCEPTION(db::DbError, Print_Protokoll_Zeile(d, zeile));
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last(), QStringLiteral("Schwerer Fehler: 0006"));
        QCOMPARE(rec.shown().last().style, int(vbCritical));
        // The failed record stays current.
        QVERIFY(!d.recordset().eof());
    }
};

// Provides main, which runs every private slot of the class as a test, calling init before each
// one.
QTEST_MAIN(TestProtokollDruck)
#include "tst_protokolldruck.moc"
