// The order sheets and the list of components without maintenance, read
// from the preview's recorded pages on a printer with exact metrics (8 pt:
// characters 100 twips wide, lines 200 twips high; portrait page 11000 x
// 15000, so 75 lines).
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/recordset.h"
#include "planning/auftragsdruck.h"
#include "print/PrinterF.h"
#include "print/anweisungsdruck.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"

using namespace planung;

namespace {

using Seite = QVector<DruckText>;

// Test fixture for one print: it resets the planning globals the print reads, installs a fake
// printer, and records the pages of each preview instead of showing them. It also builds a
// protocol tree of one hall with two components under it.
struct Druck {
    // Holds the test database. The orders and protocol heads of each test are written into it.
    qortest::Fixture fx;
    qortest::UseFakePrinter fake;
    // The pages of the most recent preview only. Each preview replaces them, so a test reads the
    // pages right after the print it checks.
    QVector<DruckSeite> seiten;
    // Counts the previews that ran, so a test can tell whether a print produced a job at all.
    int vorschauen = 0;
    // Running order number. auftrag turns it into each order's four-digit Anweisung, so the rows
    // of one test never share an instruction number.
    int nr = 0;

    Druck()
    {
        // First segment of every printed component path, as in "WI-Rundgang\Halle 1\Pumpe P1".
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
        // Seven empty group-change entries. Tests set index 2 or 3, and because the globals
        // outlive a test, every fixture starts again with none of them set.
        strOptionKopfwechselListe = QStringList{QString(), QString(), QString(), QString(), QString(), QString(), QString()};
        strOptionAuftragsortierung = QStringList{QString()};
        // Format 1 is portrait (the "hoch" row further down); format 2 is landscape.
        intOptionDruckFormat = 1;
        // The header-field switches are globals too; pageHeaderFooterAndLines turns the third one
        // on, so each fixture turns them all off first.
        for (bool& b : bolKopfFeld) b = false;
        // Replaces the preview window: the runner counts the preview and copies the recorded
        // pages, so tests check texts and their positions without any window.
        PrinterF::setPreviewRunner([this](PrinterF& P) {
            ++vorschauen;
            seiten = P.DruckSeiten();
        });
        // Root object "Halle 1" with the pump and the motor as its two F children. Orders point at
        // the children by TeIndex.
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 1"));
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Pumpe P1"));
        fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Motor M1"));
    }
    // Removes the runner, whose lambda captures this, so no preview can write into a fixture that
    // is gone.
    ~Druck() { PrinterF::setPreviewRunner({}); }

    // Writes one order for year 2025, week 03, object 000001, interval 1W. The defaults give a
    // 10-minute order that needs maintenance, on cost centre K1.
    void auftrag(const QString& te, const QString& gewerk, const QString& planzeit = QStringLiteral("10"),
                 const QString& keineWartung = QStringLiteral("N"), const QString& kst = QStringLiteral("K1"),
                 const QString& text = QStringLiteral("Prüfen"))
    {
        // Incremented before use, so the first order is 0001; with width 4 and zero fill, nr 12
        // becomes "0012".
        ++nr;
        // The component name follows from te: only the pump's index yields "Pumpe P1", and any
        // other index yields "Motor M1".
        fx.db()->execute(
            QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Ausfuehrender],[Kostenstelle],"
                           "[KompBezeichnung],[PlanZeit],[Text],[Intervall],[KeineWartung],[Betriebszustand]) "
                           "VALUES (?,'2025','03','000001',?,?,?,?,?,?,'1W',?,'R')"),
            {te, QStringLiteral("%1").arg(nr, 4, 10, QLatin1Char('0')), gewerk, kst,
             te == QLatin1String("0000000002") ? QStringLiteral("Pumpe P1") : QStringLiteral("Motor M1"), planzeit, text,
             keineWartung});
    }

    // Fills in what the caller left empty: year 2025, week "3" without a leading zero (the result
    // reports "03"), and the Administrator level, which applies no trade restriction of its own.
    DruckErgebnis drucken(DruckEingabe e = {})
    {
        if (e.jahr.isEmpty()) e.jahr = QStringLiteral("2025");
        if (e.woche.isEmpty()) e.woche = QStringLiteral("3");
        if (e.userLevel.isEmpty()) e.userLevel = QStringLiteral("Administrator");
        // A fresh, empty set of group-change fields for each call, so one print cannot carry
        // fields into the next.
        print::KopfwechselFelder kw;
        return Print_Auftraege(*fx.db(), e, kw);
    }

    // The texts of one page, in the order they were recorded.
    static QStringList texte(const DruckSeite& s)
    {
        QStringList l;
        for (const DruckText& t : s.DruckTexte) l << t.Text;
        return l;
    }
    // Texts of all recorded pages, page after page, for checks that don't care which page holds a
    // text.
    QStringList alle() const
    {
        QStringList l;
        for (const DruckSeite& s : seiten) l << texte(s);
        return l;
    }
    // Only the running-sum lines, in page order. A group spread over several pages therefore
    // yields one entry per page.
    QStringList summen() const
    {
        QStringList l;
        for (const QString& t : alle())
            if (t.startsWith(QLatin1String("Summierte Planzeit bisher:"))) l << t;
        return l;
    }
};

// Expected sum text, with three spaces on each side of the number: "3" gives "Summierte Planzeit
// bisher:   3   Minuten".
QString summe(const QString& minuten)
{
    return QStringLiteral("Summierte Planzeit bisher:   ") + minuten + QStringLiteral("   Minuten");
}

}  // namespace

class TestAuftragsdruck : public QObject {
    Q_OBJECT

private slots:
    // A count of -1 means the print must fail. The four orders below are Elektro, elektronik,
    // Mechanik (K2) and O'Neil. Matching ignores case: "EL*" finds Elektro and elektronik, "?"
    // stands for one character, "k2" finds the one K2 order, and "el*" with K2 finds none because
    // the K2 order is Mechanik.
    void filters_data()
    {
        QTest::addColumn<QString>("gewerk");
        QTest::addColumn<QString>("kostenstelle");
        QTest::addColumn<int>("anzahl");
        QTest::newRow("none") << "" << "" << 4;
        QTest::newRow("EL*") << "EL*" << "" << 2;
        QTest::newRow("apostrophe") << "o'neil" << "" << 1;
        QTest::newRow("single character") << "Mech?nik" << "" << 1;
        QTest::newRow("cost centre") << "" << "k2" << 1;
        QTest::newRow("both") << "el*" << "K2" << 0;
        QTest::newRow("malformed pattern, reported") << "[" << "" << -1;
    }

    void filters()
    {
        QFETCH(QString, gewerk);
        QFETCH(QString, kostenstelle);
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("elektronik"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Mechanik"), QStringLiteral("5"), QStringLiteral("N"),
                  QStringLiteral("K2"));
        // A trade containing an apostrophe must still be found by the "o'neil" filter.
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("O'Neil"));
        qortest::MessageRecorder msg;
        DruckEingabe e;
        e.gewerk = gewerk;
        e.kostenstelle = kostenstelle;
        const DruckErgebnis r = d.drucken(e);
        QFETCH(int, anzahl);
        // The error case ends with Fehler and exactly one critical message box.
        if (anzahl < 0) {
            QCOMPARE(r.ende, DruckErgebnis::Fehler);
            QCOMPARE(msg.count(), 1);
            QCOMPARE(msg.shown().first().style, int(vbCritical));
            return;
        }
        QCOMPARE(r.auftraege, anzahl);
    }

    void pageHeaderFooterAndLines()
    {
        Druck d;
        // With the third header field on, each page carries a "KSt.: " text.
        bolKopfFeld3 = true;
        d.fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'K1' WHERE [FileIndex] = '0000000002'"));
        // Planned times with a decimal comma: 1,5 + 1,5 add up to a sum printed as "3".
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("1,5"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("1,5"));
        qortest::MessageRecorder msg;
        const DruckErgebnis r = d.drucken();
        QCOMPARE(r.ende, DruckErgebnis::Gedruckt);
        QCOMPARE(r.woche, QStringLiteral("03"));
        QCOMPARE(msg.count(), 0);   // the preview asks nothing
        QCOMPARE(d.vorschauen, 1);
        QCOMPARE(d.seiten.size(), 1);
        const QStringList t = Druck::texte(d.seiten[0]);
        QCOMPARE(t.first(), QStringLiteral("WI - AUFTRAG"));
        QVERIFY(t.contains(QStringLiteral("Blatt Nr.  1")));
        QVERIFY(t.contains(QStringLiteral("'Elektro'")));
        QVERIFY(t.contains(QStringLiteral("  für Woche: 03      im Jahr: 2025")));
        QVERIFY(t.contains(QStringLiteral("Komponente: WI-Rundgang\\Halle 1\\Pumpe P1")));
        QVERIFY(t.contains(QStringLiteral("KSt.: ")));
        QCOMPARE(t.count(QStringLiteral("1,5")), 2);
        QCOMPARE(d.summen(), QStringList{summe(QStringLiteral("3"))});
        // The component block at line 9, the first order line below it at line 15.
        for (const DruckText& x : d.seiten[0].DruckTexte) {
            if (x.Text.startsWith(QLatin1String("Komponente: "))) QCOMPARE(x.Y, 2000.0f);
            if (x.Text == QLatin1String("    0001")) QCOMPARE(x.Y, 3000.0f);
            // The foot's "Datum" sits at 14000, five 200-twip lines above the 15000-twip page end.
            if (x.Text == QLatin1String("Datum")) QCOMPARE(x.Y, 14000.0f);
        }
    }

    // Orders marked KeineWartung 'J' get no sheet. Their component appears only on the list page,
    // and once only although the motor has two such orders.
    void onlyOrdersOutsideTheWindowsThenTheList()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        qortest::MessageRecorder msg;
        const DruckErgebnis r = d.drucken();
        QCOMPARE(r.auftraege, 1);
        QCOMPARE(r.keineWartung, 1L);
        QCOMPARE(d.seiten.size(), 2);
        QVERIFY(!Druck::texte(d.seiten[0]).contains(QStringLiteral("Komponente: WI-Rundgang\\Halle 1\\Motor M1")));
        const QStringList liste = Druck::texte(d.seiten[1]);
        QVERIFY(liste.contains(QStringLiteral("Für die Woche 03/2025 ist für folgende Komponenten keine Wartung vorgesehen")));
        QCOMPARE(liste.count(QStringLiteral("WI-Rundgang\\Halle 1\\Motor M1")), 1);   // one entry per component
        QVERIFY(liste.contains(QStringLiteral("Unterschrift: _ _ _ _ _ _ _ _ _ _")));
    }

    // Two components of one name without maintenance: one entry each.
    void twoComponentsOfOneNameWithoutMaintenance()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        // Renames every order to "Aggregat". The list must then still tell the two components
        // apart, by their paths rather than by the order's name.
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [KompBezeichnung] = 'Aggregat'"));
        qortest::MessageRecorder msg;
        const DruckErgebnis r = d.drucken();
        // The result here is 1, as with a single component.
        QCOMPARE(r.keineWartung, 1L);
        const QStringList liste = d.alle();
        QCOMPARE(liste.count(QStringLiteral("WI-Rundgang\\Halle 1\\Pumpe P1")), 1);
        QCOMPARE(liste.count(QStringLiteral("WI-Rundgang\\Halle 1\\Motor M1")), 1);
    }

    // Elektro and ELEKTRO fall into one group: 10 + 10 = 20 on page one, and Mechanik's 10 on page
    // two.
    void tradesDifferingInCaseFormOneGroup()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("ELEKTRO"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Mechanik"));
        qortest::MessageRecorder msg;
        d.drucken();
        QCOMPARE(d.seiten.size(), 2);
        QCOMPARE(d.summen(), (QStringList{summe(QStringLiteral("20")), summe(QStringLiteral("10"))}));
    }

    void groupChangeByOptionAndIgnoredOptionValues()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("N"), QStringLiteral("K1"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("N"), QStringLiteral("K2"));
        qortest::MessageRecorder msg;
        // Kostenstelle at index 3 makes a change of cost centre start a new page: K1 on page one,
        // K2 on page two, headed "   Kst: 'K2'".
        strOptionKopfwechselListe[3] = QStringLiteral("Kostenstelle");
        d.drucken();
        QCOMPARE(d.seiten.size(), 2);
        QVERIFY(Druck::texte(d.seiten[1]).contains(QStringLiteral("   Kst: 'K2'")));

        // Values the options cannot hold are left out of the print's SQL.
        strOptionKopfwechselListe[3] = QStringLiteral("Kostenstelle] DESC; DROP TABLE [Auftrag");
        // Of these sort entries only "Standort" is a plain field name, and it alone reaches the
        // SQL, as ProtokollKopf.[Standort].
        strOptionAuftragsortierung = QStringList{QString(), QStringLiteral("Text] ; DROP"), QStringLiteral("Standort")};
        const DruckEingabe e{QStringLiteral("2025"), QStringLiteral("03")};
        // The selection is built directly so its SQL text can be inspected without printing.
        const Auswahl a = AuftragsAuswahl(*d.fx.db(), e, QStringLiteral("2025"), QStringLiteral("03"), KopfwechselAusOptionen(), false);
        QVERIFY(!a.sql.contains(QLatin1String("DROP")));
        QVERIFY(a.sql.contains(QLatin1String("ProtokollKopf.[Standort]")));
        d.drucken();
        QCOMPARE(d.seiten.size(), 1);
        QCOMPARE(msg.count(), 0);
    }

    // A group-change field without a value and one holding the empty text
    // are one group: sorted together, printed once with one sum.
    void nullAndEmptyFormOneGroup()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("1"), QStringLiteral("N"), QStringLiteral("B"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("2"), QStringLiteral("N"), QStringLiteral("C"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("4"), QStringLiteral("N"), QStringLiteral("B"));
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [MaterialCode] = NULL WHERE [Anweisung] IN ('0001','0002')"));
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [MaterialCode] = '' WHERE [Anweisung] = '0003'"));
        // Index 2 groups by material code and index 3 by cost centre; both appear in the page
        // heading as "Kst: 'B'   Mat: ''".
        strOptionKopfwechselListe[2] = QStringLiteral("MaterialCode");
        strOptionKopfwechselListe[3] = QStringLiteral("Kostenstelle");
        qortest::MessageRecorder msg;
        d.drucken();
        QCOMPARE(msg.count(), 0);
        QCOMPARE(d.seiten.size(), 2);
        QCOMPARE(d.summen(), (QStringList{summe(QStringLiteral("5")), summe(QStringLiteral("2"))}));
        QVERIFY(Druck::texte(d.seiten[0]).join(QLatin1Char('|')).contains(QStringLiteral("Kst: 'B'   Mat: ''")));
        QVERIFY(Druck::texte(d.seiten[1]).join(QLatin1Char('|')).contains(QStringLiteral("Kst: 'C'   Mat: ''")));
        {
            // The same on paper.
            qortest::PdfSheet pdf(QStringLiteral("auftraege_gruppen"));
            d.drucken();
            QCOMPARE(pdf.pages(), 2);
            const QString t = pdf.text();
            QCOMPARE(t.count(QStringLiteral("Kst: 'B'")), 1);
            QVERIFY(t.simplified().contains(QStringLiteral("Summierte Planzeit bisher: 5 Minuten")));
        }
    }

    // 130 orders of 1,5 minutes fill three pages; the sum on the last page is 130 × 1.5 = 195.
    void groupOverThreePagesShowsRunningSums()
    {
        Druck d;
        for (int i = 0; i < 130; ++i) d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("1,5"));
        qortest::MessageRecorder msg;
        d.drucken();
        QCOMPARE(d.seiten.size(), 3);
        const QStringList s = d.summen();
        QCOMPARE(s.size(), 3);
        QCOMPARE(s.last(), summe(QStringLiteral("195")));
        // Page 2 goes on with the next order line right below the header;
        // neither the component block nor a heading is repeated.
        const QStringList t2 = Druck::texte(d.seiten[1]);
        QVERIFY(!t2.join(QLatin1Char('|')).contains(QLatin1String("Komponente:")));
        float oberste = 1e9f;
        for (const DruckText& x : d.seiten[1].DruckTexte)
            if (x.Text.startsWith(QLatin1String("    0"))) oberste = qMin(oberste, x.Y);
        // On a continuation page the first order line stands at 1600 twips (eight lines). On page
        // one it stands at 3000, below the component block.
        QCOMPARE(oberste, 1600.0f);
        const int seite1 = Druck::texte(d.seiten[0]).count(QStringLiteral("1,5"));
        // Page one's sum is its own orders only: for example, 60 lines of 1,5 minutes would give
        // 90.
        QCOMPARE(s.first(), summe(QString::number(qRound(seite1 * 1.5))));
    }

    // A worker gets only the own trade, compared without case: ELEKTRO matches Elektro and elektro
    // but not Elektronik, even with the trade filter "*".
    void werkerSeesOnlyTheOwnTrade()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("elektro"));
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektronik"));
        qortest::MessageRecorder msg;
        DruckEingabe e;
        e.userLevel = QStringLiteral("Werker");
        e.werkerGewerk = QStringLiteral("ELEKTRO");
        e.gewerk = QStringLiteral("*");
        QCOMPARE(d.drucken(e).auftraege, 2);
    }

    // First block: the only order needs no maintenance, so there are no sheets and the result is
    // Leer with one prompt, yet the list is still previewed once. Second block: week 04 has no
    // orders, so the result reports -1, one message appears and no second preview runs.
    void withoutOrderSheets()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000003"), QStringLiteral("Elektro"), QStringLiteral("10"), QStringLiteral("J"));
        {
            qortest::MessageRecorder msg;
            const DruckErgebnis r = d.drucken();
            QCOMPARE(r.ende, DruckErgebnis::Leer);
            QCOMPARE(msg.prompts(), QStringList{QStringLiteral("Es sind keine Aufträge mit diesen Angaben vorhanden")});
            QCOMPARE(d.vorschauen, 1);
            QCOMPARE(d.seiten.size(), 1);
            QVERIFY(Druck::texte(d.seiten[0]).contains(QStringLiteral("WI-Rundgang\\Halle 1\\Motor M1")));
        }
        {
            qortest::MessageRecorder msg;
            DruckEingabe e;
            e.woche = QStringLiteral("04");
            const DruckErgebnis r = d.drucken(e);
            QCOMPARE(r.keineWartung, -1L);
            QCOMPARE(msg.count(), 1);
            QCOMPARE(d.vorschauen, 1);   // no job
        }
    }

    // Printing without preview asks first. No ends with Abgebrochen and no document reaches the
    // printer; Yes prints exactly one.
    void directPrintAsksFirst()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        qortest::MessageRecorder msg;
        msg.answer({vbNo});
        DruckEingabe e;
        e.vorschau = false;
        const DruckErgebnis r = d.drucken(e);
        QCOMPARE(r.ende, DruckErgebnis::Abgebrochen);
        QCOMPARE(msg.last(), QStringLiteral("Aufträge für die Woche 03 im Jahr 2025  jetzt wirklich drucken?"));
        QVERIFY(d.fake->documents().isEmpty());

        msg.answer({vbYes});
        QCOMPARE(d.drucken(e).ende, DruckErgebnis::Gedruckt);
        QCOMPARE(d.fake->documents().size(), 1);
    }

    // Positions with instruction 0000 are object headings and print bold, in object order,
    // including objects without orders (000001, 000005). Objects 000003 and 000006 have no 0000
    // position and so get no heading.
    void objectHeadingsFromTheProtocol()
    {
        Druck d;
        auto pos = [&](const char* objekt, const char* anweisung, const char* text) {
            d.fx.addPosition(QStringLiteral("0000000002"), QLatin1String(objekt), QLatin1String(anweisung), QString::fromUtf8(text));
        };
        pos("000001", "0000", "Bereich A");   // heading only
        pos("000002", "0000", "Antrieb");
        pos("000002", "0010", "Lager");
        pos("000003", "0010", "Ohne Kopf");
        pos("000005", "0000", "Kupplung");    // heading only
        pos("000006", "0010", "Bolzen");      // no heading of its own
        // Inserts an order without cost centre or interval; only the object and instruction vary.
        auto auftrag = [&](const char* objekt, const char* anweisung) {
            d.fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Ausfuehrender],"
                                              "[KompBezeichnung],[PlanZeit],[Text],[KeineWartung]) "
                                              "VALUES ('0000000002','2025','03',?,?,'Elektro','Pumpe P1','5','x','N')"),
                               {QLatin1String(objekt), QLatin1String(anweisung)});
        };
        auftrag("000002", "0010");
        auftrag("000003", "0010");
        auftrag("000006", "0010");
        qortest::MessageRecorder msg;
        d.drucken();
        QStringList fett;
        for (const DruckText& x : d.seiten[0].DruckTexte)
            if (x.Bold && !x.Text.startsWith(QLatin1String("Komponente")) && !x.Text.startsWith(QLatin1Char('\''))) fett << x.Text;
        QCOMPARE(fett, (QStringList{QStringLiteral("Bereich A"), QStringLiteral("Antrieb"), QStringLiteral("Kupplung")}));
    }

    // A planned time that is no number: the message names the order. Printed
    // on paper (a PDF file chosen), nothing is left under the chosen name.
    void planZeitNoNumberNamesTheOrder()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("abc"));
        qortest::MessageRecorder msg;
        d.drucken();
        QVERIFY(msg.count() >= 1);
        const QString m = msg.prompts().join(QLatin1Char('|'));
        QVERIFY2(m.contains(QStringLiteral("Typen unverträglich (Komponente 'Pumpe P1', Objekt 000001, Anweisung 0002: "
                                           "PlanZeit 'abc' ist keine Zahl)")),
                 qPrintable(m));
        // Clears the recorder so the second run's count starts at zero: the print question, then
        // the error.
        msg.clear();
        qortest::PdfSheet pdf(QStringLiteral("auftraege_planzeit"));
        msg.answer({vbYes});
        DruckEingabe e;
        e.vorschau = false;
        QCOMPARE(d.drucken(e).ende, DruckErgebnis::Fehler);
        QCOMPARE(msg.count(), 2);   // the question, then the error
        QVERIFY(msg.last().contains(QStringLiteral("PlanZeit 'abc' ist keine Zahl")));
        // A paper print that fails leaves no file under the chosen name.
        QVERIFY(!pdf.exists());
    }

    // A material quantity that is no number, stored so by another program,
    // beside a material code: printed as stored after the code, on paper
    // as in the preview, with no message; the planned times summed as ever.
    void mengeNoNumberPrintedAsStored()
    {
        Druck d;
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("10"));
        d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("5"));
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Materialcode] = 'DICHTUNG-10', [Materialmenge] = 'zwei Stück' "
                                          "WHERE [Anweisung] = '0001'"));
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Materialcode] = 'LGEP2-400', [Materialmenge] = '1,5' "
                                          "WHERE [Anweisung] = '0002'"));
        qortest::MessageRecorder msg;
        QCOMPARE(d.drucken().ende, DruckErgebnis::Gedruckt);
        QCOMPARE(msg.prompts(), QStringList());
        QVERIFY(d.alle().contains(QStringLiteral("zwei Stück")));
        QCOMPARE(d.summen().last(), summe(QStringLiteral("15")));
        qortest::PdfSheet pdf(QStringLiteral("auftraege_menge"));
        msg.answer({vbYes});
        DruckEingabe e;
        e.vorschau = false;
        QCOMPARE(d.drucken(e).ende, DruckErgebnis::Gedruckt);
        QCOMPARE(msg.count(), 1);   // the question alone
        QVERIFY(pdf.exists());
        // On the order's line, after its code, read from the sheet.
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(pdf.file(), 1);
        const auto wort = [&](const QString& t) -> const qortest::PdfWort* {
            for (const qortest::PdfWort& w : ws)
                if (w.text == t) return &w;
            return nullptr;
        };
        const qortest::PdfWort *nr = wort(QStringLiteral("0001")), *code = wort(QStringLiteral("DICHTUNG-10")),
                               *zwei = wort(QStringLiteral("zwei")), *stueck = wort(QStringLiteral("Stück"));
        QVERIFY(nr && code && zwei && stueck);
        for (const qortest::PdfWort* w : {code, zwei, stueck}) QVERIFY2(std::abs(w->yMax - nr->yMax) < 1, qPrintable(w->text));
        QVERIFY(zwei->xMin > code->xMax && stueck->xMin > zwei->xMax);
    }

    // The safety note and the material code stand whole on the sheet,
    // wrapped in their columns: the order line takes as many lines as its
    // longest column, the next begins right below it, and a page ends before
    // an order line that no longer fits above the foot, portrait and
    // landscape.
    void noteAndCodeWrapTheLineGrows_data()
    {
        // Format values as in the fixture: 1 portrait ("hoch"), 2 landscape ("quer").
        QTest::addColumn<int>("format");
        QTest::newRow("hoch") << 1;
        QTest::newRow("quer") << 2;
    }
    void noteAndCodeWrapTheLineGrows()
    {
        QFETCH(int, format);
        Druck d;
        intOptionDruckFormat = format;
        const QString hinweis = QStringLiteral("Freischalten, gegen Wiedereinschalten sichern, Spannungsfreiheit feststellen");
        const QString code = QStringLiteral("DICHTUNGSSATZ-KREISELPUMPE-DN8");
        const int n = 40;
        // Forty 30-minute orders, each with the same long note and code, so every order line wraps
        // to the same height.
        for (int i = 0; i < n; ++i) d.auftrag(QStringLiteral("0000000002"), QStringLiteral("Elektro"), QStringLiteral("30"));
        d.fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [SicherheitsHinweis] = ?, [Materialcode] = ?, [Materialmenge] = '2'"),
                           {hinweis, code});
        qortest::MessageRecorder msg;
        d.drucken();
        // Landscape pages are 11000 twips high, portrait 15000.
        const double H = format == 2 ? 11000 : 15000;
        const float zh = format == 2 ? 225 : 200;   // a line at 9 and at 8 points
        QVERIFY(d.seiten.size() > 1);
        int zeilen = 0, auftraege = 0;
        for (int s = 0; s < d.seiten.size(); ++s) {
            const Seite& t = d.seiten[s].DruckTexte;
            // The order lines of the page, top down, and where note and code begin.
            QList<float> ys;
            float xh = -1, xc = -1;
            for (const DruckText& x : t) {
                // An order number is recorded alone, as four spaces and four digits, such as "
                // 0001".
                if (QRegularExpression(QStringLiteral("^    \\d{4}$")).match(x.Text).hasMatch()) ys << x.Y;
                if (x.Text.startsWith(QLatin1String("Freischalten"))) xh = x.X;
                if (x.Text.startsWith(QLatin1String("DICHT"))) xc = x.X;
            }
            QVERIFY(!ys.isEmpty());
            std::sort(ys.begin(), ys.end());
            for (int k = 0; k < ys.size(); ++k) {
                // An order line's band runs down to the next order line's Y, or to the page end
                // for the last line on the page.
                const float von = ys[k], bis = k + 1 < ys.size() ? ys[k + 1] : float(H);
                QString h, c;
                float unten = von;
                for (const DruckText& x : t) {
                    if (x.Y < von || x.Y >= bis) continue;
                    // The remarks line stands under the code's first line.
                    if (x.Text.startsWith(QLatin1Char('_'))) continue;
                    // The pieces at the note's X, joined without separators, must give back the
                    // whole note, so wrapping may drop no text.
                    if (x.X == xh) h += x.Text;
                    if (x.X == xc) c += x.Text;
                    if (x.X == xh || x.X == xc) unten = qMax(unten, x.Y);
                }
                QCOMPARE(h, hinweis);
                QCOMPARE(c, code);
                // Line count from the lowest piece: in portrait, a last piece 600 twips below the
                // order line gives 600 / 200 + 1 = 4 lines.
                const int z = qRound((unten - von) / zh) + 1;
                QVERIFY(z > 1);
                if (zeilen == 0) zeilen = z;
                QCOMPARE(z, zeilen);
                // The next order line right below; the last above the foot.
                if (k + 1 < ys.size()) QCOMPARE(ys[k + 1], von + zh * z);
                // The last line of each order stays above the foot, which takes six lines: in
                // portrait it must end by 15000 − 1200 = 13800.
                QVERIFY(unten + zh <= H - 6 * zh);
                ++auftraege;
            }
            // The page ended because the next order line did not fit.
            if (s + 1 < d.seiten.size()) QVERIFY(ys.last() + 2 * zh * zeilen >= H - 6 * zh);
        }
        QCOMPARE(auftraege, n);
        // All 40 orders were printed, and the final sum is 30 × 40 = 1200.
        QCOMPARE(d.summen().last(), summe(QString::number(30 * n)));
    }

    void orderLineThatNeverFits()
    {
        Druck d;
        // Preview mode and printer set up by hand, since Print_AnweisungsZeile is called here
        // without Print_Auftraege.
        PrinterF& P = PrinterF::instance();
        P.PreviewMode = true;
        P.InitPrinter();
        // 600 repeats of "Wort " make a text too long for any one page.
        const QString lang = QStringLiteral("Wort ").repeated(600);
        // Every column of the line is given as a literal, so no order row is needed; instruction
        // 0010 carries the long text.
        db::Recordset rs = d.fx.db()->openRecordset(
            QStringLiteral("SELECT ? AS Anweisung, ? AS Text, '1W' AS Intervall, '2' AS PlanZeit, '' AS Objekt, "
                           "'' AS SicherheitsHinweis, '' AS AnzahlPersonen, '' AS Betriebszustand, '' AS Materialcode, "
                           "'' AS Materialmenge"),
            db::RecordsetType::Snapshot, {QStringLiteral("0010"), lang});
        double zeit = 0;
        // With false, an overlong line is not printed: 0 is returned, no time is added, and the
        // record is not consumed.
        QCOMPARE(print::Print_AnweisungsZeile(rs, 8, zeit, false), 0);
        QCOMPARE(zeit, 0.0);
        QVERIFY(!rs.eof());
        // With true it is printed anyway, over more than 50 lines; its 2 minutes are added and the
        // recordset moves on.
        const int n = print::Print_AnweisungsZeile(rs, 8, zeit, true);
        QVERIFY(n > 50);
        QCOMPARE(zeit, 2.0);
        QVERIFY(rs.eof());
        // "WT" yields a 40-character weekday line, while "4T" yields none.
        QCOMPARE(print::Wochentagszeile(QStringLiteral("WT")).size(), 40);
        QVERIFY(print::Wochentagszeile(QStringLiteral("4T")).isEmpty());
        // Shows the preview, which the fixture's runner records instead of displaying.
        P.zeig();
    }
};

QTEST_MAIN(TestAuftragsdruck)
#include "tst_auftragsdruck.moc"
