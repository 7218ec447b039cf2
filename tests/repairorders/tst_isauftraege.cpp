// The repair-order overview: its query from the filters, the heading sort,
// the role lock, settings, marking and deleting, opening an order, and the
// statistics report with its frequency page.
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include "core/clock.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "db/database.h"
#include "print/PrinterF.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/erfassungstatistik.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/support/fakeprinter.h"
#include "tests/repairorders/erfassungtest.h"
#include "tests/support/eingabe.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace erfassung;
using qortest::Level;

namespace {

// One row of the Erfassung table as the tests fill it. The brace initialisers in this file fill
// the fields in declaration order: name, ident, lfd, datum, faellig, kst, gewerk, then erledigt,
// std, min and herkunft. Hours, minutes and origin default to "0", so most rows only give the
// first seven.
struct Auftrag {
    QString name, ident, lfd, datum, faellig, kst, gewerk;
    bool erledigt = false;
    QString std = QStringLiteral("0"), min = QStringLiteral("0"), herkunft = QStringLiteral("0");
};

// Inserts one order with 19 bound values that must stay in the order of the column list. Priority,
// Auftragsart, Schadensart and SchadensUrsache are always "0", erledigtam is empty, Lohnkosten is
// "10", and material and external costs are "0". Only the fields of the Auftrag vary.
void add(db::Database& d, const Auftrag& a)
{
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam],[Stunden],[Minuten],"
                             "[Lohnkosten],[materialkosten],[Fremdkosten],[AuftragsHerkunft],[Auftragsart],[Schadensart],"
                             "[SchadensUrsache]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {a.name, a.ident, a.lfd, a.datum, QStringLiteral("0"), a.faellig, a.kst, a.gewerk, a.erledigt,
               QString(QLatin1String("")), a.std, a.min, QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("0"),
               a.herkunft, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")});
}

// Runs the built overview query as a subquery with its own bound params and reduces each row to
// "Name/LaufendeNummer". The data rows can then compare the rows chosen and their order with one
// QStringList.
QStringList rows(const UebersichtAbfrage& a)
{
    QStringList l;
    // The outer SELECT projects a single concatenated column, so value(0) is the whole
    // "Name/LaufendeNummer" key.
    for (const QVariantList& r : db::Database::program()->query(
             QStringLiteral("SELECT [Name] || '/' || [LaufendeNummer] FROM (") + a.sql() + QStringLiteral(")"), a.params))
        l << r.value(0).toString();
    return l;
}

// Four orders that the query rows are built around. Pumpe/00001 is open with K1 and Elektro.
// Pumpe/00002 is done with K2 and Mechanik. PUMPE 2/00001 is open with K1 and lower-case elektro.
// O'Brien/00001 is open, its cost centre is a single blank and its trade holds a literal asterisk.
// Dates are stored as yyyy.mm.dd.
void fixture(db::Database& d)
{
    add(d, {QStringLiteral("Pumpe"), QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("2016.01.10"),
            QStringLiteral("2016.02.01"), QStringLiteral("K1"), QStringLiteral("Elektro")});
    add(d, {QStringLiteral("Pumpe"), QStringLiteral("1"), QStringLiteral("00002"), QStringLiteral("2016.03.10"),
            QStringLiteral("2016.04.01"), QStringLiteral("K2"), QStringLiteral("Mechanik"), true});
    add(d, {QStringLiteral("PUMPE 2"), QStringLiteral("2"), QStringLiteral("00001"), QStringLiteral("2016.05.10"),
            QStringLiteral("2016.06.01"), QStringLiteral("K1"), QStringLiteral("elektro")});
    add(d, {QStringLiteral("O'Brien"), QStringLiteral("3"), QStringLiteral("00001"), QStringLiteral("2016.07.10"),
            QStringLiteral("2016.08.01"), QStringLiteral(" "), QStringLiteral("Elektro*")});
}


}  // namespace

class TestIsAuftraege : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test slot: an administrator named Meier, no werker trade, and the sort
    // flags reset. Without the reset, a flag turned by one test would make the next test's first
    // heading click sort ascending instead of descending.
    void init()
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmLogin::UserName = QStringLiteral("Meier");
        strWerkerGewerk.clear();
        SortierungZuruecksetzen();
    }

    // Each row gives the option, the seven filter box texts, the werker flag and the expected
    // "Name/LaufendeNummer" keys in the order the query returns them.
    void query_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QStringList>("boxes");   // name, kst, gewerk, mvon, mbis, zvon, zbis
        QTest::addColumn<bool>("werker");
        QTest::addColumn<QStringList>("expected");
        // Seven default-constructed, empty strings, one per filter box. The lambda mit copies them
        // and fills a single box by index.
        const QStringList leer(7);
        auto mit = [&](int i, const QString& v) {
            QStringList b = leer;
            b[i] = v;
            return b;
        };
        // Cost centre K1 matches exactly the two K1 orders, one open and one done would both count
        // under FilterAlle; here both K1 orders happen to be open.
        QTest::newRow("all, cost centre only") << int(FilterAlle) << mit(1, QStringLiteral("K1")) << false
                                               << QStringList{QStringLiteral("Pumpe/00001"), QStringLiteral("PUMPE 2/00001")};
        // With all boxes empty, the open option drops only Pumpe/00002, the one order stored with
        // erledigt true.
        QTest::newRow("open, empty boxes")
            << int(FilterOffen) << leer << false
            << QStringList{QStringLiteral("O'Brien/00001"), QStringLiteral("Pumpe/00001"), QStringLiteral("PUMPE 2/00001")};
        // The done option keeps only the one order inserted with erledigt true.
        QTest::newRow("done") << int(FilterErledigt) << leer << false << QStringList{QStringLiteral("Pumpe/00002")};
        // Without an asterisk the name must match whole but ignoring case. "pumpe" finds both
        // "Pumpe" rows and not "PUMPE 2".
        QTest::newRow("name without wildcard is exact")
            << int(FilterAlle) << mit(0, QStringLiteral("pumpe")) << false
            << QStringList{QStringLiteral("Pumpe/00001"), QStringLiteral("Pumpe/00002")};
        // A trailing asterisk turns the name into a prefix match that ignores case, so "PUMPE 2"
        // joins and O'Brien stays out.
        QTest::newRow("name pattern") << int(FilterAlle) << mit(0, QStringLiteral("pumpe*")) << false
                                      << QStringList{QStringLiteral("Pumpe/00001"), QStringLiteral("Pumpe/00002"),
                                                     QStringLiteral("PUMPE 2/00001")};
        // A name containing an apostrophe must still find its row, which the bound parameters of
        // the built query allow.
        QTest::newRow("apostrophe") << int(FilterAlle) << mit(0, QStringLiteral("O'Brien")) << false
                                    << QStringList{QStringLiteral("O'Brien/00001")};
        // A box holding only a blank is not treated as empty. It matches the one order whose cost
        // centre is stored as " ".
        QTest::newRow("blanks still filter") << int(FilterAlle) << mit(1, QStringLiteral(" ")) << false
                                             << QStringList{QStringLiteral("O'Brien/00001")};
        // Report dates are typed as dd.mm.yyyy and both bounds count. 10.03.2016 to 10.05.2016
        // keeps the orders reported on 2016.03.10 and 2016.05.10 exactly.
        QTest::newRow("report dates inclusive")
            << int(FilterAlle) << (QStringList{QString(), QString(), QString(), QStringLiteral("10.03.2016"),
                                               QStringLiteral("10.05.2016"), QString(), QString()})
            << false << QStringList{QStringLiteral("Pumpe/00002"), QStringLiteral("PUMPE 2/00001")};
        // For a werker the trade is compared whole, ignoring case. "Elektro" matches Elektro and
        // elektro but not O'Brien's "Elektro*".
        QTest::newRow("werker exact trade")
            << int(FilterAlle) << mit(2, QStringLiteral("Elektro")) << true
            << QStringList{QStringLiteral("Pumpe/00001"), QStringLiteral("PUMPE 2/00001")};
        // For other levels the same asterisk is a pattern, so all three trades starting with
        // "Elektro" match, O'Brien's included.
        QTest::newRow("trade pattern for others")
            << int(FilterAlle) << mit(2, QStringLiteral("Elektro*")) << false
            << QStringList{QStringLiteral("O'Brien/00001"), QStringLiteral("Pumpe/00001"), QStringLiteral("PUMPE 2/00001")};
        // 31.02.2016 is no date, so the from-box is left out of the query instead of emptying the
        // result. The done option alone still yields Pumpe/00002.
        QTest::newRow("invalid date left out") << int(FilterErledigt) << mit(3, QStringLiteral("31.02.2016")) << false
                                               << QStringList{QStringLiteral("Pumpe/00002")};
    }

    // Builds a fresh database per data row and copies the boxes into the filter in the order name,
    // cost centre, trade, report from/to, due from/to. That order must match the comment on the
    // boxes column.
    void query()
    {
        QFETCH(int, option);
        QFETCH(QStringList, boxes);
        QFETCH(bool, werker);
        QFETCH(QStringList, expected);
        qortest::Fixture fx;
        fixture(*fx.db());
        UebersichtFilter f;
        f.option = Filter(option);
        f.Name = boxes[0];
        f.Kostenstelle = boxes[1];
        f.Gewerk = boxes[2];
        f.MeldedatumVon = boxes[3];
        f.MeldedatumBis = boxes[4];
        f.ZuErledigenVon = boxes[5];
        f.ZuErledigenBis = boxes[6];
        f.werker = werker;
        QCOMPARE(rows(BaueUebersichtAbfrage(f)), expected);
    }

    void headingSort()
    {
        // Each sort shown turns its flag; columns that share a flag turn it together.
        auto sortiere = [](int spalte) {
            // Asks for the order text first and only then reports it as shown, the same two steps
            // the window performs around a successful read.
            const QString text = SortierungFuerSpalte(spalte);
            SortierungGezeigt(spalte);
            return text;
        };
        // The first sort on a column after the reset is descending; showing it turns the flag, so
        // the second call is ascending.
        QCOMPARE(sortiere(3), QStringLiteral(" order by datum desc"));
        QCOMPARE(sortiere(3), QStringLiteral(" order by datum asc"));
        // Not shown (the read failed): the direction stays.
        QCOMPARE(SortierungFuerSpalte(3), QStringLiteral(" order by datum desc"));
        QCOMPARE(sortiere(3), QStringLiteral(" order by datum desc"));
        // Columns 0 and 1 share one flag. Column 0 shows descending and turns the flag, so column
        // 1 then reads ascending; the two texts also differ in spacing and both are compared
        // exactly.
        QCOMPARE(sortiere(0), QStringLiteral(" order by name,IdentNr,Laufendenummer desc"));
        QCOMPARE(sortiere(1), QStringLiteral(" order by name, IdentNr, Laufendenummer asc"));
        // Columns 6 and 7 share a flag in the same way and sort on hours, then minutes.
        QCOMPARE(sortiere(6), QStringLiteral(" order by stunden desc, minuten desc"));
        QCOMPARE(sortiere(7), QStringLiteral(" order by stunden asc , minuten asc"));
        // These columns have no sort, so a click on their heading yields no ORDER BY text.
        for (int c : {11, 12, 13, 14, 15, 16, 19}) QVERIFY(sortiere(c).isEmpty());
    }

    void windowLevelsAndSettings()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        fixture(*fx.db());
        // Stores a width of 10 for column 0 in Meier's user section before the window opens, so
        // the window must read it. The stored 10 comes back as a one-pixel column and is written
        // on close as 15, so the width is kept in whole pixels.
        SaveSetting(userSection(QStringLiteral("Meier"), QStringLiteral("\\env\\ISAufträge\\Spalte00")),
                    QStringLiteral("Width"), QStringLiteral("10"));
        // The window is a single instance shared by every test; each test opens it with zeig and
        // closes it again.
        frmISAuftraege& w = frmISAuftraege::instance();
        // Opening with an empty argument selects the open-orders option, so the three open fixture
        // orders are listed.
        w.zeig(QString());
        QVERIFY(w.optNichtZurueckgemeldet->isChecked());
        QCOMPARE(w.model().rowCount(), 3);
        QCOMPARE(w.DBGridAuftraege->horizontalHeader()->sectionSize(0), 1);   // 15 twips
        // Only the administrator set in init may delete, so the popup entry starts enabled.
        QVERIFY(w.mnuPopUpDelete->isEnabled());
        // The sort keeps the filter; refreshing restores the default order.
        w.DBGridAuftraege_HeadClick(3);   // latest report first
        // O'Brien has the latest report, 2016.07.10.
        QCOMPARE(w.model().text(0, QStringLiteral("Name")), QStringLiteral("O'Brien"));
        w.DBGridAuftraege_HeadClick(3);   // earliest first
        // Pumpe/00001 has the earliest report, 2016.01.10. The count stays 3, so sorting re-reads
        // with the open-orders filter.
        QCOMPARE(w.model().text(0, QStringLiteral("Name")), QStringLiteral("Pumpe"));
        QCOMPARE(w.model().rowCount(), 3);
        // Refresh gives up the heading sort; O'Brien is back on top in the default order.
        w.mnuViewRefresh_Click();
        QCOMPARE(w.model().text(0, QStringLiteral("Name")), QStringLiteral("O'Brien"));
        // Closing is what writes the column widths that are read back below.
        w.close();
        QCOMPARE(GetSetting(userSection(QStringLiteral("Meier"), QStringLiteral("\\env\\ISAufträge\\Spalte00")),
                            QStringLiteral("Width")),
                 QStringLiteral("15"));

        // For each level below administrator the window opens read-only with delete disabled.
        // Calling the delete handler directly is still refused with a message, so the check is in
        // the handler and not only in the menu state.
        for (const QString& level : {QStringLiteral("User"), QStringLiteral("Auswerter"), QStringLiteral("Werker")}) {
            Level l(level, QStringLiteral("elektro"));
            w.zeig(QString());
            QVERIFY(w.readOnly());
            QVERIFY(!w.mnuPopUpDelete->isEnabled());
            msgs.clear();
            w.DBGridAuftraege->setCurrentIndex(w.model().index(0, 0));
            w.mnuPopUpDelete_Click();
            QCOMPARE(msgs.last(), QStringLiteral("Sie sind nicht berechtigt, IS-Aufträge zu löschen"));
            if (level == QLatin1String("Werker")) {
                QVERIFY(!w.txtGewerk->isEnabled());
                QCOMPARE(w.txtGewerk->text(), QStringLiteral("elektro"));
                // The werker's trade box is locked to "elektro", and the exact trade match leaves
                // Pumpe/00001 and PUMPE 2/00001, without O'Brien's "Elektro*".
                QCOMPARE(w.model().rowCount(), 2);
            }
            w.close();
        }
        // All four fixture rows survive, so none of the refused deletes removed anything.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 4);
    }

    // After "Aktuali&sieren", a heading sort and another option the grid
    // stays on the order the user chose, where it is listed now, and the
    // delete's question names that order. When the order is no longer
    // listed (deleted behind the window), the grid stands on no row, and
    // Ctrl+D deletes nothing the user did not choose.
    void auswahlBleibtNachNeuemLesen()
    {
        qortest::Fixture fx;
        fixture(*fx.db());
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
        // Reads the current row as "Name/LaufendeNummer", or an empty string when the grid has no
        // current row (row -1).
        const auto gewaehlt = [&w] {
            const int r = w.DBGridAuftraege->currentIndex().row();
            return r < 0 ? QString()
                         : w.model().text(r, QStringLiteral("Name")) + QLatin1Char('/') + w.model().text(r, QStringLiteral("LaufendeNummer"));
        };
        const auto klicke = [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center()); };
        // Gives the grid focus and an active window, sends Ctrl+D as press and release with its
        // control character, then waits until no modal window is left. Any question is therefore
        // answered before the checks go on.
        const auto strgD = [&w] {
            qortest::aktiviere(w.DBGridAuftraege);
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            QTest::sendKeyEvent(QTest::Press, w.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
            QTest::sendKeyEvent(QTest::Release, w.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
            QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
        };
        // The open orders: O'Brien, Pumpe, PUMPE 2; the last one clicked.
        QCOMPARE(w.model().rowCount(), 3);
        // Row 2 in the default open-orders order is PUMPE 2/00001; column 1 is clicked so the
        // click lands on a visible cell.
        QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, {},
                          w.DBGridAuftraege->visualRect(w.model().index(2, 1)).center());
        QCOMPARE(gewaehlt(), QStringLiteral("PUMPE 2/00001"));
        klicke(w.cmdAktualisieren);
        QCOMPARE(gewaehlt(), QStringLiteral("PUMPE 2/00001"));
        QHeaderView* kopf = w.DBGridAuftraege->horizontalHeader();
        // Clicks the middle of heading section 3, the report date, through the header viewport as
        // a user would.
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->sectionViewportPosition(3) + kopf->sectionSize(3) / 2, kopf->height() / 2));
        QCOMPARE(w.model().text(0, QStringLiteral("Name")), QStringLiteral("O'Brien"));   // the latest report first
        // The order moved to another row with the sort, yet it is still the current one.
        QCOMPARE(gewaehlt(), QStringLiteral("PUMPE 2/00001"));
        klicke(w.optAlleAuftraege);
        // The all-orders option adds Pumpe/00002, and the current order is kept across this
        // re-read too.
        QCOMPARE(w.model().rowCount(), 4);
        QCOMPARE(gewaehlt(), QStringLiteral("PUMPE 2/00001"));
        {
            qortest::EchteMeldungen meldungen;
            // The queued No keeps the order. The question must name it as name / ident / running
            // number.
            meldungen.antworte({vbNo});
            strgD();
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Wollen Sie wirklich löschen?\n\nAusgewählt ist der Auftrag "
                                                                   "'PUMPE 2 / 2 / 00001'.")});
            QCOMPARE(gewaehlt(), QStringLiteral("PUMPE 2/00001"));
        }
        // Removes the selected order behind the window's back.
        fx.db()->execute(QStringLiteral("DELETE FROM [Erfassung] WHERE [Name] = 'PUMPE 2'"));
        klicke(w.cmdAktualisieren);
        QCOMPARE(w.model().rowCount(), 3);
        // After the re-read the vanished order is not replaced by whatever now stands on its old
        // row; no row is current.
        QCOMPARE(gewaehlt(), QString());
        qortest::EchteMeldungen meldungen;
        strgD();
        QCOMPARE(meldungen.prompts, QStringList());
        // No question was asked and the three remaining rows are untouched.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 3);
        w.close();
    }

    // The grid shows its dates as the filter boxes take them, dd.mm.yyyy;
    // they are stored as yyyy.mm.dd, by which the heading still sorts. A
    // text that is no date is shown as stored.
    void datenWieImFilter()
    {
        qortest::Fixture fx;
        fixture(*fx.db());
        // Gives Pumpe/00002 a done date so column 20 has a date to format. The doubled apostrophe
        // on the next line is SQL escaping for O'Brien.
        fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [erledigtam] = '2016.04.02' WHERE [LaufendeNummer] = '00002'"));
        // A due date that is no date at all, to show that text passes through unchanged.
        fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [ZuErledigenBis] = 'bald' WHERE [Name] = 'O''Brien'"));
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        QTest::mouseClick(w.optAlleAuftraege, Qt::LeftButton, {}, w.optAlleAuftraege->rect().center());
        QCOMPARE(w.model().rowCount(), 4);
        const auto zeile = [&w](int r) {
            QStringList z;
            // Columns 0, 3, 5 and 20 are name, report date, due date and done date, joined with
            // '|'. An empty done date leaves a trailing '|'.
            for (int c : {0, 3, 5, 20}) z << w.model().index(r, c).data().toString();
            return z.join(QLatin1Char('|'));
        };
        // Rows 0 to 2 of the default order: O'Brien, then the two Pumpe orders, with each stored
        // yyyy.mm.dd shown as dd.mm.yyyy.
        QCOMPARE(zeile(0), QStringLiteral("O'Brien|10.07.2016|bald|"));
        QCOMPARE(zeile(1), QStringLiteral("Pumpe|10.01.2016|01.02.2016|"));
        QCOMPARE(zeile(2), QStringLiteral("Pumpe|10.03.2016|01.04.2016|02.04.2016"));
        // Sorting descending on the stored report dates puts 2016.07.10 first and 2016.01.10 on
        // the last of the four rows.
        w.DBGridAuftraege_HeadClick(3);   // the latest report first
        QCOMPARE(zeile(0), QStringLiteral("O'Brien|10.07.2016|bald|"));
        QCOMPARE(zeile(3), QStringLiteral("Pumpe|10.01.2016|01.02.2016|"));
        w.close();
    }

    // With the default widths every heading is drawn whole, also in the
    // bold face the header takes while a row is selected.
    void headingsWholeWhileARowIsSelected()
    {
        qortest::Fixture fx;
        fixture(*fx.db());
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        QVERIFY(w.model().rowCount() > 0);
        // kopfLuecken returns one text per heading that does not fit; joined, they become the
        // failure message.
        const QStringList luecken = qortest::kopfLuecken(w.DBGridAuftraege);
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
        w.close();
    }

    // The date boxes' checks with the real message window, which takes the
    // focus: each message once, when the box is left or when Enter queries.
    void dateChecksShowEachMessageOnce()
    {
        qortest::Fixture fx;
        fixture(*fx.db());
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        // One check: the box, a from date set first when the box is the report to-date, the text
        // typed, whether Enter is pressed instead of leaving, and the exact messages expected.
        struct Fall {
            QLineEdit* box;
            QString von, text;
            bool enter;
            QStringList meldungen;
        };
        const QString datum = QStringLiteral("Kein gültiges Datum. Geben Sie 'dd.mm.yyyy' ein");
        const QString intervall = QStringLiteral("Das Zeitintervall ist nicht plausibel");
        // 31.02.2016 and "x" are rejected as dates. A to-date before its from-date gives the
        // interval message. "1.1.2016" with single digits passes silently.
        const QList<Fall> faelle{
            {w.txtMeldedatumVon, "", "31.02.2016", false, {datum}},
            {w.txtZuErledigenVon, "", "x", false, {datum}},
            {w.txtMeldedatumBis, "02.01.2016", "01.01.2016", false, {intervall}},
            {w.txtZuErledigenBis, "", "1.1.2016", false, {}},
            // Enter queries; the query names the date it leaves out, once.
            {w.txtMeldedatumVon, "", "31.02.2016", true, {datum}},
        };
        for (const Fall& c : faelle) {
            // Empties all date boxes first, so a text left from the previous case cannot raise its
            // own message when focus moves.
            for (QLineEdit* b : {w.txtMeldedatumVon, w.txtMeldedatumBis, w.txtZuErledigenVon, w.txtZuErledigenBis})
                b->clear();
            if (c.box == w.txtMeldedatumBis) w.txtMeldedatumVon->setText(c.von);
            // A new recorder per case, so the prompts compared are only those of this case.
            qortest::EchteMeldungen meldungen;
            qortest::fokus(c.box);
            qortest::tippe(c.box, c.text);
            if (c.enter) qortest::enter(c.box);
            else qortest::fokus(w.txtName);   // the user leaves the box
            // Waits until pending events have run, since the message window and the focus changes
            // are processed through the event loop.
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY2(meldungen.prompts == c.meldungen, qPrintable(c.box->objectName() + QLatin1Char(' ') + meldungen.prompts.join(QLatin1Char('|'))));
            // After a message the focus must be back in the box that failed, so the user can
            // correct it.
            if (!c.meldungen.isEmpty()) QCOMPARE(w.focusWidget(), c.box);   // back in the box
        }
        for (QLineEdit* b : {w.txtMeldedatumVon, w.txtMeldedatumBis, w.txtZuErledigenVon, w.txtZuErledigenBis}) b->clear();
        w.close();
    }

    void markAndDelete()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // Sixty orders N00 to N59; their names order the grid so row i holds N followed by i with
        // two digits.
        for (int i = 0; i < 60; ++i)
            add(*fx.db(), {QStringLiteral("N%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("1"), QStringLiteral("00001"),
                           QStringLiteral("2016.01.01"), QStringLiteral("2016.01.01"), QString(), QString()});
        frmISAuftraege& w = frmISAuftraege::instance();
        // The small height keeps most rows off screen, so row 40 must be scrolled into view before
        // its visual rectangle can be clicked.
        w.resize(800, 300);
        w.zeig(QString());
        w.DBGridAuftraege->scrollTo(w.model().index(40, 0));
        // Left press on row 40, Shift press on row 42: exactly those three.
        QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.DBGridAuftraege->visualRect(w.model().index(40, 1)).center());
        QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          w.DBGridAuftraege->visualRect(w.model().index(42, 1)).center());
        QStringList marked;
        // selectedRows gives rows in no fixed order, hence the sort before the compare.
        for (const QModelIndex& i : w.DBGridAuftraege->selectionModel()->selectedRows())
            marked << w.model().text(i.row(), QStringLiteral("Name"));
        marked.sort();
        QCOMPARE(marked, (QStringList{QStringLiteral("N40"), QStringLiteral("N41"), QStringLiteral("N42")}));
        // No cancels the delete of the marked rows: all 60 stay.
        msgs.answer({vbNo});
        w.mnuPopUpDelete_Click();
        QCOMPARE(msgs.last(), QStringLiteral("Möchten Sie die markierten Aufträge wirklich löschen?"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 60);
        msgs.answer({vbYes});
        // Yes deletes the three marked rows, and the grid re-reads to 60 - 3 = 57.
        w.mnuPopUpDelete_Click();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [Name] IN ('N40','N41','N42')")).toInt(), 0);
        QCOMPARE(w.model().rowCount(), 57);
        w.close();
    }

    // A query that fails (the orders' table gone under the window) is
    // reported as every unexpected error of the program is, in style 16,
    // and the window stays as it was: its rows, current row, option and the
    // direction of the heading sort.
    void failedQueryIsTheUnexpectedError()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        fixture(*fx.db());
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        // Opening with the table in place shows no message, so every message below comes from the
        // failures.
        QCOMPARE(msgs.count(), 0);
        w.DBGridAuftraege->setCurrentIndex(w.model().index(1, 0));
        auto zeilen = [&] {
            QStringList l;
            for (int r = 0; r < w.model().rowCount(); ++r) l << w.model().text(r, QStringLiteral("Name"));
            return l;
        };
        const QStringList vorher = zeilen();
        QCOMPARE(vorher.size(), 3);
        // Renaming the table makes every following read fail.
        fx.db()->execute(QStringLiteral("ALTER TABLE [Erfassung] RENAME TO [ErfassungWeg]"));
        QTest::mouseClick(w.cmdAktualisieren, Qt::LeftButton);
        QCOMPARE(msgs.count(), 1);
        QCOMPARE(msgs.shown().first().style, int(vbCritical));
        // Takes the number and description out of the shown text and rebuilds it with
        // textUnexpectedError. The equality shows the window uses that shared format and not a
        // text of its own.
        const QRegularExpression text(QStringLiteral("^Es ist ein Fehler aufgetreten\\. Fehler Nummer: (\\d+)  Beschreibung: (.+)$"));
        const QRegularExpressionMatch m = text.match(msgs.last());
        QVERIFY2(m.hasMatch(), qPrintable(msgs.last()));
        QCOMPARE(msgs.last(), textUnexpectedError(m.captured(1).toInt(), m.captured(2)));
        QVERIFY(w.isVisible());
        QCOMPARE(zeilen(), vorher);
        QCOMPARE(w.DBGridAuftraege->currentIndex().row(), 1);
        // Another option, a heading: each says it once and changes nothing.
        QTest::mouseClick(w.optAlleAuftraege, Qt::LeftButton);
        QCOMPARE(msgs.count(), 2);
        QVERIFY(w.optNichtZurueckgemeldet->isChecked());
        // A failed heading sort shows one message and does not turn the flag, since only a shown
        // sort does; the column still reads descending.
        w.DBGridAuftraege_HeadClick(3);
        QCOMPARE(msgs.count(), 3);
        QCOMPARE(SortierungFuerSpalte(3), QStringLiteral(" order by datum desc"));
        QCOMPARE(zeilen(), vorher);
        QCOMPARE(w.DBGridAuftraege->currentIndex().row(), 1);
        fx.db()->execute(QStringLiteral("ALTER TABLE [ErfassungWeg] RENAME TO [Erfassung]"));
        // Free again: the filter of the rows shown, and the first click sorts descending.
        w.DBGridAuftraege_HeadClick(3);
        QCOMPARE(w.model().text(0, QStringLiteral("Name")), QStringLiteral("O'Brien"));
        QCOMPARE(w.model().rowCount(), 3);
        w.close();
    }

    void openingAnOrder()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        fixture(*fx.db());
        frmISAuftraege& w = frmISAuftraege::instance();
        w.zeig(QString());
        // Row 1 of the default order is Pumpe/00001, an open order.
        w.DBGridAuftraege->setCurrentIndex(w.model().index(1, 0));   // Pumpe/00001, open
        // The runner stands in for the dialog's modal loop. It enters a description, ticks done,
        // fires the checkbox handler as a click would, then confirms with OK.
        frmErfassungAllgemeinEinzel::setModalRunner([](frmErfassungAllgemeinEinzel& d) {
            d.F->txtBeschreibung->setPlainText(QStringLiteral("erledigt"));
            d.F->chkErledigtJN->setChecked(true);
            d.F->chkErledigtJN_Click();
            d.cmdOk_Click();
        });
        w.DBGridAuftraege_DblClick();
        // Clears the runner so no later double click runs this script.
        frmErfassungAllgemeinEinzel::setModalRunner({});
        // Saved as done: it leaves the list of open orders.
        QCOMPARE(w.model().rowCount(), 2);
        {
            // At the Auswerter level a double click must not open the order dialog at all; opened
            // stays false.
            Level a(QStringLiteral("Auswerter"));
            bool opened = false;
            frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel&) { opened = true; });
            w.DBGridAuftraege_DblClick();
            QVERIFY(!opened);
            frmErfassungAllgemeinEinzel::setModalRunner({});
        }
        w.close();
    }

    void statisticsReport()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        QList<QStringList> pages;
        // Collects the text items of every preview page, one QStringList per page, so the report
        // can be checked without printing.
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            for (const DruckSeite& s : p.DruckSeiten()) {
                QStringList t;
                for (const DruckText& d : s.DruckTexte) t << d.Text;
                pages << t;
            }
        });
        // An empty selection: the totals page and the frequency page.
        const Abfrage leer{QStringLiteral("SELECT * FROM [Erfassung] ORDER BY [Name]"), {}};
        // With true the pages go to the preview runner. Even with no rows the report has a totals
        // page showing 0:00 and a frequency page with a zero count.
        DruckeStatistik(true, leer, CodeTexte::Kurz(), QString());
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("0:00  (h)")));
        QVERIFY(pages[1].contains(QStringLiteral("Befundhäufigkeit")));
        QVERIFY(pages[1].contains(QStringLiteral("              0  *  KA")));
        // One component with three orders; 2 h + 135 min carry into 4:15.
        pages.clear();
        // Three orders of one component, ident 7 and cost centre K. Hours 2, 0, 0 and 45 minutes
        // each give 2 h + 135 min = 4 h 15 min.
        for (int i = 1; i <= 3; ++i)
            add(*fx.db(), {QStringLiteral("Pumpe"), QStringLiteral("7"), QStringLiteral("0000%1").arg(i),
                           QStringLiteral("2016.01.01"), QStringLiteral("2016.01.01"), QStringLiteral("K"), QString(), false,
                           i == 1 ? QStringLiteral("2") : QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("1")});
        // Nine more orders under another name, so the frequency page counts across groups.
        for (int i = 0; i < 9; ++i)
            add(*fx.db(), {QStringLiteral("Z"), QStringLiteral("8"), QStringLiteral("0001%1").arg(i),
                           QStringLiteral("2016.01.01"), QStringLiteral("2016.01.01"), QString(), QString(), false,
                           QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        const Abfrage alle{QStringLiteral("SELECT * FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer]"), {}};
        DruckeStatistik(true, alle, CodeTexte::Voll(), QString());
        PrinterF::setPreviewRunner({});
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("Pumpe       -    IdentNr.:   7       -    Kostenstelle:   K")));
        QVERIFY(pages[0].contains(QStringLiteral("4:15  (h)")));
        // 2:45 is the line of the first Pumpe order, 2 hours and 45 minutes.
        QVERIFY(pages[0].contains(QStringLiteral("2:45")));
        // All twelve orders, 3 + 9, share origin "1" and are counted in one frequency line.
        QVERIFY(pages[1].contains(QStringLiteral("              12  *  WI")));
        // Printing asks first.
        msgs.answer({vbNo});
        // With false the report asks before printing; the queued No leaves the fake printer
        // without documents.
        DruckeStatistik(false, alle, CodeTexte::Voll(), QString());
        QCOMPARE(msgs.last(), QStringLiteral("Wollen Sie die Statistik jetzt ausdrucken?"));
        QVERIFY(fake->documents().isEmpty());
    }

    // The statistics' groups: a name without a value sorts with the empty
    // name, numbers differing in case are one group, and a first group
    // without a number keeps its heading and its totals.
    void statisticsGroupsAsSorted()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::UseFakePrinter fake;
        QList<QStringList> pages;
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            for (const DruckSeite& s : p.DruckSeiten()) {
                QStringList t;
                for (const DruckText& d : s.DruckTexte) t << d.Text;
                pages << t;
            }
        });
        // Each order has name X, its own ident and running number, and only its hours set; the
        // hours 1, 2, 4, 8, 16 make each total show which orders were summed.
        auto order = [&](const QString& ident, const QString& lfd, const QString& std) {
            add(*fx.db(), {QStringLiteral("X"), ident, lfd, QStringLiteral("2016.01.01"), QStringLiteral("2016.01.01"), QString(),
                           QString(), false, std, QStringLiteral("0"), QStringLiteral("1")});
        };
        order(QString(QLatin1String("")), QStringLiteral("00001"), QStringLiteral("1"));
        order(QStringLiteral("a7"), QStringLiteral("00002"), QStringLiteral("2"));
        order(QStringLiteral("A7"), QStringLiteral("00003"), QStringLiteral("4"));
        order(QStringLiteral("b8"), QStringLiteral("00004"), QStringLiteral("8"));
        order(QStringLiteral("a7"), QStringLiteral("00005"), QStringLiteral("16"));
        // Names become NULL for two orders and empty for three, all overriding the X inserted
        // above.
        fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [Name] = NULL WHERE [LaufendeNummer] IN ('00002','00004')"));
        fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [Name] = '' WHERE [LaufendeNummer] IN ('00001','00003','00005')"));
        DruckeStatistik(true, AuftraegeAbfrage(FilterAlle, false, QString(), StatistikReihenfolge()), CodeTexte::Voll(), QString());
        PrinterF::setPreviewRunner({});
        QCOMPARE(msgs.count(), 0);
        QStringList summen;
        // value(0) yields an empty list when no page was produced, so the compare fails instead of
        // indexing past the end.
        for (const QString& t : pages.value(0))
            if (t.endsWith(QLatin1String("(h)"))) summen << t;
        // 1:00 is the order without an ident. 22:00 = 2 + 4 + 16 joins a7 and A7 across NULL and
        // empty names. 8:00 is b8 alone.
        QCOMPARE(summen, (QStringList{QStringLiteral("1:00  (h)"), QStringLiteral("22:00  (h)"), QStringLiteral("8:00  (h)")}));
    }

    void orderLineFitRule()
    {
        qortest::Fixture fx;
        qortest::UseFakePrinter fake;
        add(*fx.db(), {QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("2016.01.01"),
                       QStringLiteral("2016.01.01"), QString(), QString()});
        // A snapshot on the one order, moved to its first record, is the row the line printer
        // reads.
        auto rs = db::Recordset::open(fx.db(), QStringLiteral("SELECT * FROM [Erfassung]"), db::RecordsetType::Snapshot);
        rs.moveFirst();
        PrinterF& P = PrinterF::instance();
        P.PreviewMode = true;
        // Preview mode with the fake printer fixes the page height used by the fit rule.
        P.InitPrinter();
        // The fake printer: 15000 high, 200 per line: S / h = 75; line n fits while n + 5 <= 70.
        QVERIFY(Print_Erfassung_Zeile(P, 65, rs, CodeTexte::Voll()));
        QVERIFY(!Print_Erfassung_Zeile(P, 66, rs, CodeTexte::Voll()));
    }
};

// Creates the application and runs the private slots in declaration order, with init before each.
// The moc include below is needed because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestIsAuftraege)
#include "tst_isauftraege.moc"
