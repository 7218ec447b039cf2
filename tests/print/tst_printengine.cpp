// The print engine on a printer with exact metrics: word wrap and page fill,
// the job's lifecycle, the column grids, the printer error protocol and the
// runner that print commands use.
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"
#include "print/zahltext.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/testsupport.h"

using qortest::FakePrinter;

namespace {

// An engine of its own on a fake printer (8 pt: characters 100 twips wide,
// lines 200 twips high).
struct Engine {
    // Non-owning pointer into the printer the engine owns, kept to read its documents and
    // settings.
    FakePrinter* fake;
    std::unique_ptr<PrinterF> P;
    // Does not call InitPrinter, so tests can look at the engine before any job has begun. In
    // preview mode (the default), texts go to the stored pages and not to the printer.
    explicit Engine(bool preview = true, int format = 1)
    {
        auto f = std::make_unique<FakePrinter>();
        fake = f.get();
        P = std::make_unique<PrinterF>(std::move(f));
        intOptionDruckFormat = format;
        P->PreviewMode = preview;
    }
    // The page is counted from 1. This reads the engine's stored preview pages, so it only has
    // content in preview mode after InitPrinter.
    QStringList texts(int page = 1) const
    {
        QStringList out;
        for (const DruckText& t : P->DruckSeiten().at(page - 1).DruckTexte) out << t.Text;
        return out;
    }
};

// The exact text expected in the 482 message, compared character for character, spacing included.
const QString k482 = QStringLiteral("Es liegt ein Druckerfehler vor. Bitte überprüfen Sie  die Druckereinstellungen "
                                    "und ihren Drucker auf Fehler");

}  // namespace

class TestPrintEngine : public QObject {
    Q_OBJECT

private slots:
    // A stored quantity or time as the sheets print it: every decimal it
    // holds, at least one, never rounded.
    void gespeicherteZahl_data()
    {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<QString>("gedruckt");
        QTest::newRow("two decimals of a quantity") << "0,05" << "0,05";
        QTest::newRow("two decimals of a time") << "12,25" << "12,25";
        QTest::newRow("the widest with decimals") << "9999999,99" << "9999999,99";
        // A whole number gets ",0" added. The input's ten digits come back unchanged: there is no
        // rounding and no scientific form.
        QTest::newRow("the widest whole number") << "9999999999" << "9999999999,0";
        QTest::newRow("the most decimals") << ",123456789" << "0,123456789";
        QTest::newRow("one decimal") << "2,5" << "2,5";
        QTest::newRow("a whole number gets one") << "30" << "30,0";
        QTest::newRow("a trailing zero is kept") << "2,50" << "2,50";
        QTest::newRow("a comma at the end") << "5," << "5,0";
        QTest::newRow("leading zeros") << "007,5" << "7,5";
        // Thousands points are dropped, and the decimal comma stays.
        QTest::newRow("thousands points") << "1.234,5" << "1234,5";
        QTest::newRow("negative") << "-0,05" << "-0,05";
        QTest::newRow("blanks around") << " 12,25 " << "12,25";
        // Text that is not a number is printed as it was given.
        QTest::newRow("no number") << "abc" << "abc";
        QTest::newRow("empty") << "" << "";
    }
    void gespeicherteZahl()
    {
        QFETCH(QString, gespeichert);
        QFETCH(QString, gedruckt);
        QCOMPARE(print::GespeicherteZahl(gespeichert), gedruckt);
    }

    // At 8 pt a character is 100 twips wide, so a box of width w holds w/100 characters. Each row
    // gives the text, the width, the break character, the expected lines and the returned count.
    void printText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("result");
        const QString sp = QStringLiteral(" ");
        QTest::newRow("fits on one line") << "Hallo Welt" << 1000 << sp << QStringList{"Hallo Welt"} << 1;
        // The width is 1200, so 12 characters fit. "AAAA BBBB " has 10, and adding "CCCC" would
        // make 14, so "CCCC" starts the second line.
        QTest::newRow("breaks after the blank") << "AAAA BBBB CCCC" << 1200 << sp << QStringList{"AAAA BBBB ", "CCCC"} << 2;
        QTest::newRow("over-wide word is cut at the edge, its last piece three characters at least")
            << "ABCDEFGHIJKL" << 500 << sp << QStringList{"ABCDE", "FGHI", "JKL"} << 3;
        // A word that fits a line is never broken, wherever the blank before it stands.
        QTest::newRow("a word that fits the next line goes there whole")
            << "AB CDEFGHIJ" << 800 << sp << QStringList{"AB ", "CDEFGHIJ"} << 2;
        QTest::newRow("a long word after a short one")
            << "Vor Wiedereinschalten" << 1700 << sp << QStringList{"Vor ", "Wiedereinschalten"} << 2;
        // Nine characters fit, and "AAAA BBBB" uses exactly nine. The blank after it stays on the
        // line even though it reaches past the edge.
        QTest::newRow("a word that just fits keeps its line, the blank after it ends the line")
            << "AAAA BBBB CCCC" << 900 << sp << QStringList{"AAAA BBBB ", "CCCC"} << 2;
        QTest::newRow("a word wider than the box alone is cut, on a line of its own")
            << "AB CDEFGHIJKL" << 500 << sp << QStringList{"AB ", "CDEFG", "HIJKL"} << 3;
        QTest::newRow("path keeps the backslash at the line end")
            << "Werk\\Halle 1\\Pumpe P1" << 1500 << "\\" << QStringList{"Werk\\Halle 1\\", "Pumpe P1"} << 2;
        QTest::newRow("path element that fits the next line goes there whole")
            << "Werk\\Kesselhaus Nord" << 1500 << "\\" << QStringList{"Werk\\", "Kesselhaus Nord"} << 2;
        QTest::newRow("CR LF paragraphs") << "Eins\r\nZwei" << 1000 << sp << QStringList{"Eins", "Zwei"} << 2;
        QTest::newRow("empty paragraph leaves no line")
            << "Eins\r\n\r\nZwei" << 1000 << sp << QStringList{"Eins", "Zwei"} << 2;
        QTest::newRow("CR at the very end") << "Eins\r" << 1000 << sp << QStringList{"Eins"} << 1;
        // A text box stores LF alone; some imports CR alone.
        QTest::newRow("LF paragraphs") << "Zeile eins\nZeile zwei" << 2000 << sp << QStringList{"Zeile eins", "Zeile zwei"} << 2;
        QTest::newRow("CR alone keeps the next character") << "Eins\rZwei" << 1000 << sp << QStringList{"Eins", "Zwei"} << 2;
        QTest::newRow("LF CR is two breaks") << "Eins\n\rZwei" << 1000 << sp << QStringList{"Eins", "Zwei"} << 2;
        QTest::newRow("mixed breaks") << "A\r\nB\nC\rD\n" << 1000 << sp << QStringList{"A", "B", "C", "D"} << 4;
        // Nothing is printed, but the count is still 1.
        QTest::newRow("empty text counts one line") << "" << 1000 << sp << QStringList{} << 1;
        // A box narrower than one character still takes one character per line.
        QTest::newRow("box narrower than a character") << "ABC" << 50 << sp << QStringList{"A", "B", "C"} << 3;
        // The break character is given as "x" and matches the capital "X", which stays at the end
        // of its line.
        QTest::newRow("break character ignores case") << "abcdeXfgh" << 800 << "x" << QStringList{"abcdeX", "fgh"} << 2;
        // A word wider than the box breaks after a hyphen first; only a
        // part wider than the box is cut, its last piece keeping three
        // characters, and the part after it begins a line.
        QTest::newRow("a code breaks after its hyphens")
            << "DICHTUNGSSATZ-KREISELPUMPE-DN8" << 1400 << sp << QStringList{"DICHTUNGSSATZ-", "KREISELPUMPE-", "DN8"} << 3;
        QTest::newRow("a code breaks after the last hyphen on the line")
            << "AB-CD-EFGH-IJ" << 800 << sp << QStringList{"AB-CD-", "EFGH-IJ"} << 2;
        // Nine characters fit. "DICHTUNGSSATZ-" (14) is cut into "DICHTUNGS" and "SATZ-".
        // "KREISELPUMPE-" (13) is cut into "KREISELPU", and "MPE-DN8" (7) then fits on one line.
        QTest::newRow("a part wider than the box is cut at the edge, the others after their hyphens")
            << "DICHTUNGSSATZ-KREISELPUMPE-DN8" << 900 << sp
            << QStringList{"DICHTUNGS", "SATZ-", "KREISELPU", "MPE-DN8"} << 4;
        QTest::newRow("a part cut keeps three characters, the next part stands whole")
            << "DICHTUNGSSATZ-KREISELPUMPE-DN8" << 1300 << sp
            << QStringList{"DICHTUNGSSA", "TZ-", "KREISELPUMPE-", "DN8"} << 4;
        QTest::newRow("a part cut keeps three characters at the end of the word")
            << "DICHTUNGSSATZ-KREISELPUMPE" << 1200 << sp << QStringList{"DICHTUNGSSA", "TZ-", "KREISELPUMPE"} << 3;
        QTest::newRow("after a hyphen, also before a part wider than the box")
            << "AB-CDEFGHIJKLMNOP" << 1000 << sp << QStringList{"AB-", "CDEFGHIJKL", "MNOP"} << 3;
        QTest::newRow("a blank before a hyphenated word comes first")
            << "AB CD-EFGH" << 700 << sp << QStringList{"AB ", "CD-EFGH"} << 2;
        QTest::newRow("a hyphenated word wider than the line breaks after its hyphen")
            << "Neue Dichtungs-Satz" << 1200 << sp << QStringList{"Neue ", "Dichtungs-", "Satz"} << 3;
        QTest::newRow("a leading hyphen stays on its line")
            << "-ABCDEFGH" << 500 << sp << QStringList{"-ABCD", "EFGH"} << 2;
        QTest::newRow("a path element breaks after its hyphen")
            << "Werk\\Speisewasser-Aufbereitung" << 1500 << "\\"
            << QStringList{"Werk\\", "Speisewasser-", "Aufbereitung"} << 3;
    }

    // PrintText takes left x, right x, top y, bottom y and the break character, and returns the
    // number of lines. Each line starts at the left x and lies 200 twips below the one before.
    void printText()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, separator);
        QFETCH(QStringList, lines);
        QFETCH(int, result);
        Engine e;
        e.P->InitPrinter();
        // The bottom at 10000 leaves room for every row's lines, so only the width decides the
        // breaks.
        QCOMPARE(e.P->PrintText(text, 100, 100 + width, 1000, 10000, separator), result);
        const auto& items = e.P->DruckSeiten().at(0).DruckTexte;
        QCOMPARE(e.texts(), lines);
        for (int i = 0; i < items.size(); ++i) {
            QCOMPARE(items[i].X, 100.0f);
            QCOMPARE(items[i].Y, float(1000 + 200 * i));
        }
    }

    // A block is printed only when its lines stay strictly above the bottom.
    void printText_fitBoundary_data()
    {
        QTest::addColumn<int>("yMax");
        QTest::addColumn<int>("result");
        // Two lines from y 1000 at 200 twips each end at 1400. A bottom of 1400 is therefore not
        // enough, and 0 means nothing was printed.
        QTest::newRow("exactly the room") << 1400 << 0;
        QTest::newRow("one twip more") << 1401 << 2;
        QTest::newRow("far too little") << 1100 << 0;
    }

    void printText_fitBoundary()
    {
        QFETCH(int, yMax);
        QFETCH(int, result);
        Engine e;
        e.P->InitPrinter();
        // Width 1200 gives the two lines "AAAA BBBB " and "CCCC".
        QCOMPARE(e.P->PrintText(QStringLiteral("AAAA BBBB CCCC"), 100, 1300, 1000, yMax, QStringLiteral(" ")), result);
        QCOMPARE(e.P->DruckSeiten().at(0).DruckTexte.size(), result == 0 ? 0 : 2);
    }

    void printText_overflow()
    {
        Engine e;
        e.P->InitPrinter();
        try {
            // A box 60000 twips wide is expected to raise error number 6; QFAIL catches a call
            // that returns instead.
            e.P->PrintText(QStringLiteral("x"), -30000, 30000, 0, 1000, QStringLiteral(" "));
            QFAIL("no overflow");
        } catch (const db::DbError& err) {
            QCOMPARE(err.number(), 6);
        }
    }

    void printTextClipped()
    {
        Engine e;
        e.P->InitPrinter();
        // Five lines in the room of two and a half: two are printed.
        QCOMPARE(e.P->PrintTextClipped(QStringLiteral("AAA BBB CCC DDD EEE"), 100, 500, 1000, 1500, QStringLiteral(" ")), 2);
        QCOMPARE(e.texts(), (QStringList{"AAA ", "BBB "}));
        // TextLines breaks the text the same way without printing it, and returns all five lines.
        QCOMPARE(e.P->TextLines(QStringLiteral("AAA BBB CCC DDD EEE"), 100, 500, QStringLiteral(" ")).size(), 5);
    }

    // The line of columns (characters and blanks 100 twips wide): a value
    // ends a blank before the next column and the next value; a number is
    // never cut but moves left, the text before it giving way, or, where
    // even that is not enough, what follows moves right; a text is cut with
    // "…" (a label) or wrapped (a text read whole), and a wrapped text keeps
    // a few characters a line. Values: kind (T text, Z number, F fixed, B
    // taken, W wrapped text, R right-aligned text, V right-aligned wrapped
    // text), text, x, xEnde; pieces: x, line, text.
    void spaltenSetzen_data()
    {
        QTest::addColumn<QStringList>("werte");
        QTest::addColumn<QStringList>("stuecke");
        // "12345" is 500 twips wide, and its column is 600 wide, which leaves the blank it needs
        // at the end.
        QTest::newRow("a number with a blank to spare") << QStringList{"Z|12345|1000|1600"} << QStringList{"1000|0|12345"};
        QTest::newRow("a text that just fits keeps a blank before the next column")
            << QStringList{"T|ABCDE|1000|1500", "T|X|1500|2000"} << QStringList{"1000|0|ABC…", "1500|0|X"};
        QTest::newRow("leading blanks give way to a number")
            << QStringList{"Z|  12345|1000|1600"} << QStringList{"1000|0|12345"};
        QTest::newRow("leading blanks stay where there is room")
            << QStringList{"Z|  123|1000|1600"} << QStringList{"1000|0|  123"};
        // "1234567" is 700 wide and must end at 2400, a blank before 2500, so it starts at 1700.
        // "AB" ends at 1200, which leaves that room free.
        QTest::newRow("a number moves left into room left free")
            << QStringList{"T|AB|1000|2000", "Z|1234567|2000|2500"} << QStringList{"1000|0|AB", "1700|0|1234567"};
        // Moving the number to 1700 leaves the text up to 1600, so it is cut to "ABCDE…", six
        // characters.
        QTest::newRow("the text before a number gives way")
            << QStringList{"T|ABCDEFGH|1000|2000", "Z|1234567|2000|2500"} << QStringList{"1000|0|ABCDE…", "1700|0|1234567"};
        QTest::newRow("numbers side by side move left together")
            << QStringList{"T|Sonstiges|0|1000", "Z|1234567,89|1000|1900", "Z|0|1900|2800"}
            << QStringList{"0|0|Sonsti…", "800|0|1234567,89", "1900|0|0"};
        // With nothing before it, the number cannot move left. It ends at 1600, and the text after
        // it starts a blank later, at 1700.
        QTest::newRow("last resort: the number whole, the text after it moves right")
            << QStringList{"Z|123456|1000|1300", "T|ABCDEF|1300|2500"} << QStringList{"1000|0|123456", "1700|0|ABCDEF"};
        QTest::newRow("a bar gives way") << QStringList{"Z|1234567|1000|1500", "F|***|1500|3000"}
                                         << QStringList{"1000|0|1234567", "1800|0|***"};
        // The number may not start inside the taken room 1000–2000, so it starts a blank after it,
        // at 2100.
        QTest::newRow("taken room is not free") << QStringList{"B||1000|2000", "Z|12345|2000|2300"}
                                                << QStringList{"2100|0|12345"};
        QTest::newRow("a wrapped text goes on below, within its column")
            << QStringList{"W|Vorsicht Hochspannung|1000|2100", "Z|2|2100|2400"}
            << QStringList{"1000|0|Vorsicht ", "1000|1|Hochspann", "1000|2|ung", "2100|0|2"};
        // Pushed by a wide number to less than "MMMM": the text keeps four
        // characters a line, never one or two, and is never cut; with no room
        // before it, the number gives way to the right.
        // (Broken after its hyphens, each piece of a part cut three
        // characters at least.)
        QTest::newRow("a text read whole keeps four characters a line")
            << QStringList{"W|LGEP2-400-Hochdruckfett|1000|1400", "Z|123456|1400|1700"}
            << QStringList{"1000|0|LGE", "1000|1|P2-", "1000|2|400-", "1000|3|Hoch", "1000|4|dru", "1000|5|ckf",
                           "1000|6|ett", "1500|0|123456"};
        // The "12" column needs only 300 of its 1000, so the wrapped text moves left to 500 and
        // gets four characters a line.
        QTest::newRow("a text read whole moves left into room before its column")
            << QStringList{"Z|12|0|1000", "W|ABCDEFGH|1000|1400", "Z|123456|1400|1700"}
            << QStringList{"0|0|12", "500|0|ABCD", "500|1|EFGH", "1000|0|123456"};
        QTest::newRow("a right-aligned text read whole: its widest line ends a blank before its end")
            << QStringList{"V|AB CDEFG|1000|1700", "Z|1|1700|1900"} << QStringList{"1100|0|AB ", "1100|1|CDEFG", "1700|0|1"};
        QTest::newRow("a code wrapped in its column keeps three characters on its last line")
            << QStringList{"W|LGEP2-400|1000|1900", "Z|1|1900|2100"}
            << QStringList{"1000|0|LGEP2-", "1000|1|400", "1900|0|1"};
        QTest::newRow("a number narrows the wrapped text before it")
            << QStringList{"W|Vorsicht Hochspannung|1000|2100", "Z|100|2100|2400"}
            << QStringList{"1000|0|Vorsicht ", "1000|1|Hochspann", "1000|2|ung", "2000|0|100"};
        QTest::newRow("a right-aligned text ends a blank before its end")
            << QStringList{"R|ABC|1000|2000", "Z|1|2000|2200"} << QStringList{"1600|0|ABC", "2000|0|1"};
        QTest::newRow("a right-aligned text moves with a number beside it")
            << QStringList{"R|ABC|1000|2000", "Z|100|2000|2200"} << QStringList{"1400|0|ABC", "1800|0|100"};
        QTest::newRow("blanks only are printed as they are, empty texts not at all")
            << QStringList{"T| |1000|1500", "T||1500|2000", "Z|7|2000|2500"} << QStringList{"1000|0| ", "2000|0|7"};
    }
    // Turns each row into a column value. W and V are texts that wrap, R and V are right-aligned,
    // and any other letter apart from Z, F and B makes a plain text.
    void spaltenSetzen()
    {
        QFETCH(QStringList, werte);
        QFETCH(QStringList, stuecke);
        Engine e;
        e.P->InitPrinter();
        QVector<print::Spaltenwert> w;
        for (const QString& z : werte) {
            const QStringList f = z.split(QLatin1Char('|'));
            print::Spaltenwert s;
            const QChar art = f[0].at(0);
            s.art = art == QLatin1Char('Z') ? print::Spaltenwert::Zahl
                    : art == QLatin1Char('F') ? print::Spaltenwert::Fest
                    : art == QLatin1Char('B') ? print::Spaltenwert::Belegt
                                              : print::Spaltenwert::Text;
            s.umbrechen = art == QLatin1Char('W') || art == QLatin1Char('V');
            s.rechtsbuendig = art == QLatin1Char('R') || art == QLatin1Char('V');
            s.text = f[1];
            s.x = f[2].toDouble();
            s.xEnde = f[3].toDouble();
            w << s;
        }
        QStringList out;
        // arg on a double gives the shortest form, so a position of 1700 reads "1700" as in the
        // expected rows.
        for (const print::Druckstueck& d : e.P->SpaltenSetzen(w)) out << QStringLiteral("%1|%2|%3").arg(d.x).arg(d.zeile).arg(d.text);
        QCOMPARE(out, stuecke);
    }

    // Printed: the further lines of a wrapped text one line lower each, at
    // most as many lines as asked, bold as asked and off afterwards.
    void spaltenDrucken()
    {
        Engine e;
        e.P->InitPrinter();
        // The fifth initializer, true, is what the checks below expect to make this column's
        // pieces bold. The column is 1300 wide, so the text wraps into "AAAA BBBB " and "CCCC".
        print::Spaltenwert a{print::Spaltenwert::Text, QStringLiteral("AAAA BBBB CCCC"), 1000, 2300, true};
        a.umbrechen = true;
        const QVector<print::Druckstueck> s = e.P->SpaltenSetzen({a, {print::Spaltenwert::Zahl, QStringLiteral("12"), 2300, 2700}});
        QCOMPARE(PrinterF::SpaltenZeilen(s), 2);
        QList<int> vorher;
        // The limit of one line returns 1 and prints only the first line of each column. The
        // callback is expected to receive 0 and then 1.
        QCOMPARE(e.P->SpaltenDrucken(s, 1000, 1, [&](int w) { vorher << w; }), 1);
        QCOMPARE(e.texts(), (QStringList{"AAAA BBBB ", "12"}));
        QCOMPARE(vorher, (QList<int>{0, 1}));
        QVERIFY(e.P->DruckSeiten().at(0).DruckTexte.at(0).Bold);
        QVERIFY(!e.P->DruckSeiten().at(0).DruckTexte.at(1).Bold);
        // Bold is off again once the call returns, whatever the values asked for.
        QVERIFY(!e.P->FontBold());
        // With no line limit, both lines print. The fourth stored text, from this second call,
        // lies 200 twips below 3000.
        QCOMPARE(e.P->SpaltenDrucken(s, 3000), 2);
        QCOMPARE(e.P->DruckSeiten().at(0).DruckTexte.at(3).Y, 3200.0f);
    }

    void printUnterenRand()
    {
        Engine e;
        e.P->InitPrinter();
        // With the bottom at 1500, two blank lines fit, at 1000 and 1200, and the call returns 11.
        QCOMPARE(e.P->Print_UnterenRand(10, 100, 200, 1000, 1500), 11);
        const auto& items = e.P->DruckSeiten().at(0).DruckTexte;
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].Text, QStringLiteral(" "));
        QCOMPARE(items[0].X, 100.0f);
        QCOMPARE(items[0].Y, 1000.0f);
        QCOMPARE(items[1].Y, 1200.0f);
        // With the bottom at 1100, no line fits: 0 is returned and nothing is added.
        QCOMPARE(e.P->Print_UnterenRand(10, 100, 200, 1000, 1100), 0);
        QCOMPARE(e.P->DruckSeiten().at(0).DruckTexte.size(), 2);
    }

    void jobLifecycle()
    {
        Engine e;
        QCOMPARE(e.P->Seite(), 0);
        e.P->NewPage();   // no job yet: starts one
        QCOMPARE(e.P->Seite(), 1);
        QCOMPARE(e.P->DruckSeiten().size(), 1);
        e.P->PrintString(QStringLiteral("alt"));
        e.P->NewPage();
        QCOMPARE(e.P->Seite(), 2);
        e.P->InitPrinter();   // again: afresh on page 1
        QCOMPARE(e.P->Seite(), 1);
        QCOMPARE(e.P->DruckSeiten().size(), 1);
        QVERIFY(e.P->DruckSeiten().at(0).DruckTexte.isEmpty());
        e.P->NewPage();   // an empty page stays in the store
        QCOMPARE(e.P->DruckSeiten().size(), 2);
        int shownPages = -1;
        // The runner reads the page count while zeig is showing the pages. After zeig, the store
        // is empty and the page count is back to 0.
        PrinterF::setPreviewRunner([&](PrinterF& p) { shownPages = p.Seite(); });
        e.P->zeig();
        PrinterF::setPreviewRunner({});
        QCOMPARE(shownPages, 2);
        QCOMPARE(e.P->Seite(), 0);
        QVERIFY(e.P->DruckSeiten().isEmpty());
        // In preview mode, zeig sends nothing to the printer.
        QVERIFY(e.fake->documents().isEmpty());
    }

    // With preview off, each text goes straight to the fake printer, and zeig ends the document.
    void directMode()
    {
        Engine e(false);
        e.P->InitPrinter();
        e.P->XPos(300);
        e.P->YPos(400);
        e.P->PrintString(5.0);
        e.P->XPos(1000);
        e.P->PrintString(QVariant(QStringLiteral("Text")));
        e.P->setFontBold(true);
        e.P->XPos(2000);
        e.P->PrintString(-2.5);
        e.P->NewPage();
        e.P->PrintString(QVariant());
        e.P->zeig();
        QCOMPARE(e.P->Seite(), 0);
        QCOMPARE(e.fake->documents().size(), 1);
        const auto& doc = e.fake->documents().at(0);
        QCOMPARE(doc.size(), 2);
        QCOMPARE(doc[0].size(), 3);
        // A number printed directly is padded, with a blank before a positive value and one after
        // every value, and uses a decimal comma: 5.0 gives " 5 " and -2.5 gives "-2,5 ".
        QCOMPARE(doc[0][0].text, QStringLiteral(" 5 "));
        QCOMPARE(doc[0][0].x, 300.0);
        QCOMPARE(doc[0][1].y, 400.0);   // same line
        QCOMPARE(doc[0][2].text, QStringLiteral("-2,5 "));
        QVERIFY(doc[0][2].bold);
        // A later job discards an unfinished document.
        e.P->InitPrinter();
        e.P->PrintString(QStringLiteral("halb"));
        e.P->InitPrinter();
        // The second InitPrinter discards the unfinished document and starts afresh, bold off.
        QCOMPARE(e.fake->killed(), 1);
        QVERIFY(!e.P->FontBold());
    }

    // In preview mode, numbers are stored without the padding, and the x position keeps its
    // fraction as a float.
    void previewRecordsValues()
    {
        Engine e;
        e.P->InitPrinter();
        e.P->XPos(300.4);
        e.P->YPos(400);
        e.P->PrintString(5.0);
        e.P->setFontBold(true);
        e.P->PrintString(QVariant(2.5));
        const auto& items = e.P->DruckSeiten().at(0).DruckTexte;
        QCOMPARE(items[0].Text, QStringLiteral("5"));
        QCOMPARE(items[0].X, 300.4f);
        QVERIFY(!items[0].Bold);
        QCOMPARE(items[1].Text, QStringLiteral("2,5"));
        QCOMPARE(items[1].X, 300.4f);   // the position does not move in the preview
        QVERIFY(items[1].Bold);
        QVERIFY(e.fake->documents().isEmpty());
    }

    // Format 2 gives landscape at 9 pt and format 1 gives portrait at 8 pt, read again on each
    // InitPrinter of the same engine.
    void initPrinter_formatAndNoPrinter()
    {
        Engine e(true, 2);
        e.P->InitPrinter();
        QVERIFY(e.fake->landscape());
        QCOMPARE(e.fake->pointSize(), 9);
        intOptionDruckFormat = 1;
        e.P->InitPrinter();
        QVERIFY(!e.fake->landscape());
        QCOMPARE(e.fake->pointSize(), 8);

        Engine n;
        n.fake->noPrinter = true;
        try {
            n.P->InitPrinter();
            QFAIL("no error");
        } catch (const db::DbError& err) {
            // Without a printer, InitPrinter raises 484 and leaves no job behind: no page count
            // and no stored pages.
            QCOMPARE(err.number(), 484);
        }
        QCOMPARE(n.P->Seite(), 0);
        QVERIFY(n.P->DruckSeiten().isEmpty());
    }

    void grids_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QList<double>>("anweisung");
        QTest::addColumn<QList<double>>("rueckmeldung");
        // Portrait: 11000 twips wide, 100 twips a character; landscape 15000 and 112.5.
        QTest::newRow("portrait") << 1 << false
                                  << QList<double>{100, 1100, 4850, 5950, 6150, 6350, 6650, 7750, 8550, 9050}
                                  << QList<double>{200, 1100, 6600, 7600, 8700, 9500, 10400, 11100};
        QTest::newRow("landscape") << 2 << false
                                   << QList<double>{100, 1225, 6668.1816, 7905.6816, 8130.6816, 8355.6816, 8693.1816,
                                                    9930.6816, 10830.6816, 11393.1816}
                                   << QList<double>{200, 1212.5, 9000, 10125, 11362.5, 12262.5, 13275, 14062.5};
        QTest::newRow("portrait bold") << 1 << true
                                       << QList<double>{100, 1300, 4850, 6170, 6410, 6650, 7010, 8330, 9290, 9890}
                                       << QList<double>{200, 1280, 6600, 7800, 9120, 10080, 11160, 12000};
    }

    void grids()
    {
        QFETCH(int, format);
        QFETCH(bool, bold);
        QFETCH(QList<double>, anweisung);
        QFETCH(QList<double>, rueckmeldung);
        Engine e(true, format);
        e.P->InitPrinter();
        // Bold is set after InitPrinter, since InitPrinter turns bold off.
        e.P->setFontBold(bold);
        const PrinterF& P = *e.P;
        const QList<double> a{P.XPos_Anweisung_Spalte0(), P.XPos_Anweisung_Spalte1(), P.XPos_Anweisung_Spalte2(),
                              P.XPos_Anweisung_Spalte3(), P.XPos_Anweisung_Spalte4(), P.XPos_Anweisung_Spalte5(),
                              P.XPos_Anweisung_Spalte6(), P.XPos_Anweisung_Spalte7(), P.XPos_Anweisung_Spalte8(),
                              P.XPos_Anweisung_Spalte9()};
        const QList<double> r{P.XPos_Rueckmeldung_Spalte0(), P.XPos_Rueckmeldung_Spalte1(), P.XPos_Rueckmeldung_Spalte2(),
                              P.XPos_Rueckmeldung_Spalte3(), P.XPos_Rueckmeldung_Spalte4(), P.XPos_Rueckmeldung_Spalte5(),
                              P.XPos_Rueckmeldung_Spalte6(), P.XPos_Rueckmeldung_Spalte7()};
        // A tolerance of 0.01 twips allows for the fractional landscape positions such as
        // 6668.1816. The message names the column index that failed.
        for (int i = 0; i < a.size(); ++i) QVERIFY2(qAbs(a[i] - anweisung[i]) < 0.01, qPrintable(QString::number(i)));
        for (int i = 0; i < r.size(); ++i) QVERIFY2(qAbs(r[i] - rueckmeldung[i]) < 0.01, qPrintable(QString::number(i)));
    }

    // Expected answers are 0 for Retry, 1 for Ignore, 2 for Abort or OK, and 3 otherwise. Only 482
    // to 484 and 396 show a message, and 396 shows the error's own description.
    void printerErrors_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("answer");
        QTest::newRow("482 retry") << 482 << int(vbRetry) << k482 << 0;
        QTest::newRow("483 ignore") << 483 << int(vbIgnore)
                                    << "Der Druckertreiber unterstützt die geforderte Eigenschaft nicht" << 1;
        QTest::newRow("484 abort") << 484 << int(vbAbort) << "Der Druckertreiber ist nicht verfügbar" << 2;
        QTest::newRow("396 own description") << 396 << int(vbAbort) << "Beschreibung 396" << 2;
        QTest::newRow("OK abandons") << 482 << int(vbOK) << k482 << 2;
        QTest::newRow("unknown button") << 482 << int(vbNo) << k482 << 3;
        QTest::newRow("database error") << 3021 << int(vbRetry) << QString() << 3;
        QTest::newRow("between the printer errors") << 397 << int(vbRetry) << QString() << 3;
    }

    void printerErrors()
    {
        QFETCH(int, number);
        QFETCH(int, button);
        QFETCH(QString, message);
        QFETCH(int, answer);
        qortest::MessageRecorder rec;
        rec.answer({button});
        Engine e;
        int got = -1;
        // printerErrors takes no argument and is called from inside the handler, while the thrown
        // error is still being handled.
        try {
            throw db::DbError(number, QStringLiteral("Beschreibung %1").arg(number));
        } catch (...) {
            got = e.P->printerErrors();
        }
        QCOMPARE(got, answer);
        if (message.isEmpty()) {
            QCOMPARE(rec.count(), 0);
        } else {
            QCOMPARE(rec.count(), 1);
            QCOMPARE(rec.last(), message);
            // Printer errors are asked about in a critical box with Abort, Retry and Ignore.
            QCOMPARE(rec.shown().last().style, vbCritical + vbAbortRetryIgnore);
        }
    }

    // A direct-mode job whose second text fails once with 482.
    void command_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("restored");
        QTest::newRow("retry prints it") << int(vbRetry) << QStringList{"A", "B", "C"} << int(print::PrintCommand::Completed)
                                         << false;
        QTest::newRow("ignore leaves it out") << int(vbIgnore) << QStringList{"A", "C"}
                                              << int(print::PrintCommand::Completed) << false;
        QTest::newRow("abort ends the command") << int(vbAbort) << QStringList{} << int(print::PrintCommand::Abandoned)
                                                << true;
    }

    // Each print call runs as its own step, so a printer error is answered for that step alone.
    // Retry repeats it, Ignore skips it, and Abort ends the whole command and calls the restore
    // function.
    void command()
    {
        QFETCH(int, button);
        QFETCH(QStringList, printed);
        QFETCH(int, outcome);
        QFETCH(bool, restored);
        qortest::MessageRecorder rec;
        rec.answer({button});
        Engine e(false);
        int strings = 0;
        e.P->setFaultHook([&](const QString& op) {
            // Only the second call fails, so a retried "B" is the third call and gets through.
            if (op == QLatin1String("PrintString") && ++strings == 2) print::raisePrinterError(482);
        });
        bool restoreCalled = false;
        print::PrintCommand cmd([&] { restoreCalled = true; });
        const bool done = cmd.run([&] {
            cmd.step([&] { e.P->InitPrinter(); });
            for (const char* t : {"A", "B", "C"}) cmd.step([&] { e.P->PrintString(t); });
            cmd.step([&] { e.P->zeig(); });
        });
        QCOMPARE(done, outcome == print::PrintCommand::Completed);
        QCOMPARE(int(cmd.outcome()), outcome);
        QCOMPARE(restoreCalled, restored);
        // Each row shows the 482 question exactly once.
        QCOMPARE(rec.prompts(), QStringList{k482});
        QStringList got;
        // Reads the texts of the first page of the first document, if any reached the printer.
        if (!e.fake->documents().isEmpty())
            for (const auto& item : e.fake->documents().at(0).at(0)) got << item.text;
        QCOMPARE(got, printed);
    }

    void command_passesOnOtherErrors()
    {
        qortest::MessageRecorder rec;
        bool restoreCalled = false;
        bool after = false;
        print::PrintCommand cmd([&] { restoreCalled = true; });
        QVERIFY(!cmd.run([&] {
            // An error that is not a printer error ends run at once: the rest of the body is
            // skipped, restore runs and the outcome is Failed.
            cmd.step([&] { throw db::DbError(3021, QStringLiteral("Kein aktueller Datensatz.")); });
            after = true;
        }));
        QVERIFY(!after);
        QVERIFY(restoreCalled);
        QCOMPARE(int(cmd.outcome()), int(print::PrintCommand::Failed));
        QCOMPARE(rec.count(), 1);
        // The general message gives the error number and description, in a critical box with no
        // retry choice.
        QCOMPARE(rec.last(), QStringLiteral("Es ist ein Fehler aufgetreten. Fehler Nummer: 3021  Beschreibung: Kein "
                                            "aktueller Datensatz."));
        QCOMPARE(rec.shown().last().style, int(vbCritical));
    }

    // The program's one engine keeps its state between jobs; tests put a fake printer behind it.
    void instance()
    {
        // The fake printer stays behind the shared instance only while this object lives.
        qortest::UseFakePrinter fake;
        PrinterF& P = PrinterF::instance();
        // Every call returns the same engine.
        QCOMPARE(&P, &PrinterF::instance());
        P.PreviewMode = false;
        P.InitPrinter();
        P.PrintString(QStringLiteral("x"));
        P.zeig();
        QCOMPARE(fake->documents().size(), 1);
        // PreviewMode keeps the value set here after the job, showing that the shared engine keeps
        // its state between jobs.
        QVERIFY(!P.PreviewMode);
    }

    void command_cancelledFileChoiceIsQuiet()
    {
        qortest::MessageRecorder rec;
        // The wait cursor is set so the test can show that run removes it even when it ends by
        // cancellation.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        print::PrintCommand cmd;
        // A cancelled file choice ends the command as Cancelled, with no message shown.
        QVERIFY(!cmd.run([&] { cmd.step([] { throw print::PrintCancelled{}; }); }));
        QCOMPARE(int(cmd.outcome()), int(print::PrintCommand::Cancelled));
        QCOMPARE(rec.count(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }
};

QTEST_MAIN(TestPrintEngine)
#include "tst_printengine.moc"
