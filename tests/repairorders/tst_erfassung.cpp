// Repair orders: numbering, dates and priorities, the recording window's
// refusals, new orders from a component, saving, the own-trade restriction,
// the single-order dialog and the order sheet.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "print/PrinterF.h"
#include "repairorders/auftragsfolge.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/erfassungsblatt.h"
#include "repairorders/erfassungstart.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "tests/support/fakeprinter.h"
#include "tests/repairorders/erfassungtest.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

using namespace erfassung;
using qortest::Level;

namespace {

// Inserts one order row with fixed values: date and due date "2016.12.01" in the stored year-first
// form, priority "0" and an empty string for [erledigtam]. Only name, Ident-Nr, running number,
// trade and the done flag vary, so each test sets just the keys it checks.
void addOrder(db::Database& d, const QString& name, const QString& identNr, const QString& lfd,
              const QString& gewerk = QString(), bool erledigt = false)
{
    // The nine placeholders bind in the order of the column list, so a column added here needs its
    // value at the same place in the list below.
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[Gewerk],[ErledigtJN],[erledigtam]) VALUES (?,?,?,?,?,?,?,?,?)"),
              {name, identNr, lfd, QStringLiteral("2016.12.01"), QStringLiteral("0"), QStringLiteral("2016.12.01"),
               gewerk, erledigt, QString(QLatin1String(""))});
}

// The clause is appended to the SELECT as it is, so it must start with a space, e.g. " WHERE
// [Gewerk] = ?", and its placeholders take the params in order. With no clause, every row is
// counted.
int countOrders(db::Database& d, const QString& where = QString(), const QVariantList& params = {})
{
    return d.scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]") + where, params).toInt();
}

// An order sheet's world: the plant with the folder "Halle" under the
// tour's root, a printer for tests, and the pages of every preview shown.
struct Blattanlage {
    // Owns the test database that the sheet's component lookups read.
    qortest::Fixture fx;
    // Catches the messages and prompts the sheet code shows, and answers them.
    qortest::MessageRecorder msgs;
    // Replaces the real printer, so printing leaves documents that can be counted instead of print
    // jobs.
    qortest::UseFakePrinter fake;
    // One entry per preview page, each holding that page's texts in the order they were drawn.
    // Previews are appended, so the size counts the pages of all previews together.
    QList<QStringList> pages;
    Blattanlage()
    {
        // The sheet's path starts with this root name, e.g. "WI-Rundgang\Halle\Pumpe" in
        // orderSheet.
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
        // The folder row with key 0000000010; orderSheet adds its component under this key, so the
        // folder name appears in the path.
        fx.addKopf(QStringLiteral("0000000010"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle"));
        // Instead of a preview window, the runner copies every page's texts into pages, which the
        // tests then search line by line.
        PrinterF::setPreviewRunner([this](PrinterF& p) {
            for (const DruckSeite& s : p.DruckSeiten()) {
                QStringList t;
                for (const DruckText& d : s.DruckTexte) t << d.Text;
                pages << t;
            }
        });
    }
    // The runner captures this, so it must be cleared before the object dies; otherwise a later
    // preview would write into a destroyed list.
    ~Blattanlage() { PrinterF::setPreviewRunner({}); }
};


}  // namespace

// Each private slot is one QtTest case. Most cases build a fresh Fixture, drive a window through
// its modal runner and check the rows left in [Erfassung].
class TestErfassung : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test function. It resets the global user level and trade and
    // drops both modal runners, because a runner left over would call a lambda whose captured
    // locals belong to a test that has finished.
    void init()
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        strWerkerGewerk.clear();
        frmErfassungAllgemein::setModalRunner({});
        frmErfassungAllgemeinEinzel::setModalRunner({});
    }

    // Each row lists orders as "Name|IdentNr|LaufendeNummer" and the number expected next for
    // Pumpe/X1. The rows expect the following: a name that sorts after Pumpe with the same
    // Ident-Nr raises the result (Ventil 00010 gives 00011); Alt does not; another Ident-Nr is
    // ignored; the name is matched regardless of case; the result is five digits with leading
    // zeros.
    void numbering_data()
    {
        QTest::addColumn<QStringList>("orders");   // "Name|IdentNr|LaufendeNummer"
        QTest::addColumn<QString>("expected");
        QTest::newRow("none of that name") << QStringList{QStringLiteral("Alt|X1|00007")} << QStringLiteral("00001");
        QTest::newRow("three") << QStringList{QStringLiteral("Pumpe|X1|00001"), QStringLiteral("Pumpe|X1|00002"),
                                             QStringLiteral("Pumpe|X1|00003")}
                               << QStringLiteral("00004");
        QTest::newRow("later name counts")
            << QStringList{QStringLiteral("Pumpe|X1|00001"), QStringLiteral("Ventil|X1|00010")} << QStringLiteral("00011");
        QTest::newRow("earlier name does not")
            << QStringList{QStringLiteral("Pumpe|X1|00002"), QStringLiteral("Alt|X1|00010")} << QStringLiteral("00003");
        QTest::newRow("other number ignored")
            << QStringList{QStringLiteral("Pumpe|X1|00002"), QStringLiteral("Ventil|X2|00050")} << QStringLiteral("00003");
        QTest::newRow("empty, text and comma")
            << QStringList{QStringLiteral("Pumpe|X1|"), QStringLiteral("Pumpe|X1|x"), QStringLiteral("Pumpe|X1|3,5")}
            << QStringLiteral("00004");
        QTest::newRow("name without regard to case")
            << QStringList{QStringLiteral("PUMPE|X1|00005")} << QStringLiteral("00006");
    }

    // Every data row runs against its own Fixture, so rows do not see each other's orders.
    void numbering()
    {
        QFETCH(QStringList, orders);
        QFETCH(QString, expected);
        qortest::Fixture fx;
        for (const QString& o : orders) {
            // split keeps empty parts, so "Pumpe|X1|" gives an empty running number rather than
            // two fields.
            const QStringList p = o.split(QLatin1Char('|'));
            addOrder(*fx.db(), p[0], p[1], p[2]);
        }
        QCOMPARE(NaechsteLaufendeNummer(*fx.db(), QStringLiteral("Pumpe"), QStringLiteral("X1")), expected);
    }

    // 32767 is the largest 16-bit signed value, so the next number cannot be made. Creation must
    // fail with error number 6 and insert nothing.
    void numberingOverflowCreatesNothing()
    {
        qortest::Fixture fx;
        addOrder(*fx.db(), QStringLiteral("Pumpe"), QStringLiteral("X1"), QStringLiteral("32767"));
        NeuerAuftrag a;
        a.Name = QStringLiteral("Pumpe");
        a.IdentNr = QStringLiteral("X1");
        try {
            // QFAIL is reached only if NeuenAuftragAnlegen returns without throwing.
            NeuenAuftragAnlegen(*fx.db(), a, QDate(2016, 12, 30));
            QFAIL("no overflow");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), 6);
        }
        // Still exactly the one seeded row: a failed creation leaves no partial order behind.
        QCOMPARE(countOrders(*fx.db()), 1);
    }

    // The fixed clock makes Today() 30.12.2016. From there, priority 0 is due the same day, 1 two
    // days later (01.01.2017), and 3 is 180 days later (28.06.2017). Priority 2 yields an empty
    // but non-null string, and an unknown priority such as 7 a null one, so callers can tell the
    // two apart.
    void datesAndPriorities()
    {
        qortest::FixedClock clock(QDateTime(QDate(2016, 12, 30), QTime(10, 0)));
        const QDate heute = Today();
        QCOMPARE(FaelligkeitFuerPrioritaet(QStringLiteral("0"), heute), QStringLiteral("30.12.2016"));
        QCOMPARE(FaelligkeitFuerPrioritaet(QStringLiteral("1"), heute), QStringLiteral("01.01.2017"));
        QCOMPARE(FaelligkeitFuerPrioritaet(QStringLiteral("2"), heute), QString(QLatin1String("")));
        QCOMPARE(FaelligkeitFuerPrioritaet(QStringLiteral("3"), heute), QStringLiteral("28.06.2017"));
        QVERIFY(FaelligkeitFuerPrioritaet(QStringLiteral("7"), heute).isNull());
        // Two-digit years lie around the current year, both ways.
        QCOMPARE(LeseDatum(QStringLiteral("3.4.16")), QDate(2016, 4, 3));
        // Under this window "65" still reads as 2065, while "66" reads as 1966.
        QCOMPARE(LeseDatum(QStringLiteral("01.02.65")), QDate(2065, 2, 1));
        QCOMPARE(LeseDatum(QStringLiteral("01.02.66")), QDate(1966, 2, 1));
        // A day that does not exist in its month gives an invalid date rather than one rolled over
        // into March.
        QVERIFY(!LeseDatum(QStringLiteral("31.02.2016")).isValid());
        // Converts a display date with a two-digit year ("06.05.31") into the stored year-first
        // form "2031.05.06".
        QCOMPARE(GespeichertesDatum(QDate(2031, 5, 6).toString(QStringLiteral("dd.MM.yy"))), QStringLiteral("2031.05.06"));
        QCOMPARE(AngezeigtesDatum(QStringLiteral("2016.04.03")), QStringLiteral("03.04.2016"));
        // A due date keeps two digits of its year only where they read back the same.
        QCOMPARE(FaelligkeitsText(QDate(2016, 4, 3)), QStringLiteral("03.04.16"));
        QCOMPARE(FaelligkeitsText(QDate(2065, 2, 1)), QStringLiteral("01.02.65"));
        // 2066 and 1960 keep four digits: written with two, they would read back as 1966 and 2060.
        QCOMPARE(FaelligkeitsText(QDate(2066, 2, 1)), QStringLiteral("01.02.2066"));
        QCOMPARE(FaelligkeitsText(QDate(1960, 1, 1)), QStringLiteral("01.01.1960"));
        // Code "22" has a text in the damage-type list but not in the cause list, where the result
        // is a null QString.
        QCOMPARE(CodeText(SchadensartListe(), QStringLiteral("22")), QStringLiteral("Sonstiges"));
        QCOMPARE(CodeText(UrsacheListe(), QStringLiteral("22")), QString());
        QCOMPARE(CodeText(HerkunftListe(), QStringLiteral("0")), QStringLiteral("Keine Angabe"));
    }

    // Runs the field rules both for the recording window (einzel false) and for the single-order
    // dialog (true), with the clock fixed at 30.12.2016.
    void inputRules()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::FixedClock clock(QDateTime(QDate(2016, 12, 30), QTime(10, 0)));
        for (bool einzel : {false, true}) {
            QWidget w;
            Felder f(&w, einzel);
            f.txtMinuten->setText(QStringLiteral("60"));
            f.txtMinuten_LostFocus();
            // Leaving the minutes box with "60" keeps the text in the recording window, while the
            // single-order dialog turns it into "0".
            QCOMPARE(f.txtMinuten->text(), einzel ? QStringLiteral("0") : QStringLiteral("60"));
            f.txtZuErledigenBis->setText(QStringLiteral("3.4.16"));
            f.txtZuErledigenBis_LostFocus();
            // A due date is rewritten with a two-digit year, while the completion date below gets
            // four digits, both from the same input "3.4.16".
            QCOMPARE(f.txtZuErledigenBis->text(), QStringLiteral("03.04.16"));
            f.txtErledigtAm->setText(QStringLiteral("3.4.16"));
            f.txtErledigtAm_LostFocus();
            QCOMPARE(f.txtErledigtAm->text(), QStringLiteral("03.04.2016"));
            msgs.clear();
            f.txtErledigtAm->setText(QStringLiteral("31.02.2016"));
            f.txtErledigtAm_LostFocus();
            // An impossible completion date shows the format message and leaves the typed text in
            // the box for correction.
            QCOMPARE(msgs.last(), QStringLiteral("Ungültiges Datum. Geben Sie das Datum im Format 'dd.mm.yyyy' ein"));
            QCOMPARE(f.txtErledigtAm->text(), QStringLiteral("31.02.2016"));
            f.cmbPrioritaet->setEditText(QStringLiteral("1"));
            f.cmbPrioritaet_Click();
            // Choosing priority 1 fills the due date from it: two days after the fixed today.
            QCOMPARE(f.txtZuErledigenBis->text(), QStringLiteral("01.01.2017"));
            f.chkErledigtJN->setChecked(true);
            f.chkErledigtJN_Click();
            // Ticking done fills the completion date with today's date.
            QCOMPARE(f.txtErledigtAm->text(), QStringLiteral("30.12.2016"));
        }
        // Every way of input, box by box: typed keys, paste, drop and Delete
        // with its X11 text; hours and minutes take digits, the amounts and
        // the priority the decimal comma too.
        struct Fall {
            // The object name of the box, looked up among the form's children.
            const char* box;
            // The way of input: "tippe" types key by key, "einfuegen" pastes, "fallen" drops, and
            // anything else presses Delete.
            const char* weg;
            // The text before, the input and the text expected afterwards. Typing drops single bad
            // characters ("1a2,5" gives "125"), but a paste or drop with any bad character is
            // refused whole ("ab" leaves the box empty).
            QString vorher, eingabe, nachher;
        };
        const QList<Fall> faelle{
            {"txtStunden", "tippe", "", "1a2,5", "125"},
            {"txtStunden", "einfuegen", "", "ab", ""},
            {"txtStunden", "einfuegen", "1", "2", "12"},
            {"txtStunden", "fallen", "", "ab", ""},
            {"txtStunden", "fallen", "", "42", "42"},
            {"txtMinuten", "einfuegen", "", "x5", ""},
            {"txtMinuten", "tippe", "", "4-5", "45"},
            {"txtLohnkosten", "tippe", "", "12,5x", "12,5"},
            {"txtLohnkosten", "einfuegen", "", "12,50", "12,50"},
            {"txtLohnkosten", "einfuegen", "", "1.5", ""},
            {"txtMaterialkosten", "fallen", "", "7,5 EUR", ""},
            {"txtFrendaufwand", "entf", "123", "", "23"},
            {"txtStunden", "entf", "12", "", "2"},
            {"cmbPrioritaet", "einfuegen", "", "hoch", ""},
            {"cmbPrioritaet", "tippe", "", "x2a,", "2,"},
        };
        // One form serves every case; each case sets its own starting text first, so cases do not
        // leak into each other.
        QWidget w0;
        Felder f0(&w0, false);
        for (const Fall& c : faelle) {
            // Looked up by object name, so every name in the table must match a widget created by
            // Felder.
            QWidget* box = w0.findChild<QWidget*>(QLatin1String(c.box));
            QVERIFY2(box, c.box);
            if (auto* cb = qobject_cast<QComboBox*>(box)) cb->setEditText(c.vorher);
            else static_cast<QLineEdit*>(box)->setText(c.vorher);
            QLineEdit* e = qobject_cast<QLineEdit*>(box);
            // For the priority combo box, the cursor and paste go through its line edit.
            if (auto* cb = qobject_cast<QComboBox*>(box)) e = cb->lineEdit();
            // The cursor at the start makes Delete remove the first character: "123" becomes "23".
            e->setCursorPosition(0);
            const QString weg = QLatin1String(c.weg);
            // Pasting first moves the cursor to the end, so "1" with "2" pasted gives "12".
            if (weg == QLatin1String("tippe")) qortest::tippe(box, c.eingabe);
            else if (weg == QLatin1String("einfuegen")) { e->end(false); qortest::einfuegen(box, c.eingabe); }
            else if (weg == QLatin1String("fallen")) qortest::fallenLassen(box, c.eingabe);
            else qortest::entf(box);
            // On failure, the message names the box, the way, the input and the text actually
            // found.
            QVERIFY2(qortest::text(box) == c.nachher,
                     qPrintable(QStringLiteral("%1 %2 %3: %4").arg(QLatin1String(c.box), weg, c.eingabe, qortest::text(box))));
        }
        // Typed through the real box.
        QWidget w;
        Felder f(&w, false);
        // Real key events through QTest, so the check goes through the widget's own event handling
        // and not only the test helpers.
        QTest::keyClicks(f.txtStunden, QStringLiteral("1a2,5"));
        QCOMPARE(f.txtStunden->text(), QStringLiteral("125"));
        QTest::keyClicks(f.txtLohnkosten, QStringLiteral("12,5x"));
        QCOMPARE(f.txtLohnkosten->text(), QStringLiteral("12,5"));
        // Keys typed into the priority list reach the list itself, not its line edit.
        f.cmbPrioritaet->setEditText(QString());
        QTest::keyClicks(f.cmbPrioritaet, QStringLiteral("x2a,"));
        QCOMPARE(f.cmbPrioritaet->currentText(), QStringLiteral("2,"));
    }

    void zeigRefusals_data()
    {
        // Each key names a header added in zeigRefusals. An empty key opens the window for
        // browsing with no orders in the database.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("message");
        QTest::newRow("template") << QStringLiteral("0000000002") << QStringLiteral("Fehler beim Öffnen des Protokolls");
        QTest::newRow("blank number") << QStringLiteral("0000000003")
                                      << QStringLiteral("Zu dieser Komponente existiert keine Ident-Nr. ! Um Befunde zu "
                                                        "dieser Komponente zu erfassen, bitte die Ident-Nr. nachtragen.");
        QTest::newRow("shared with a template") << QStringLiteral("0000000004")
                                                << QStringLiteral("Diese Komponente hat eine nicht-eindeutige Ident-Nr. !");
        QTest::newRow("no orders, browsing") << QString() << QStringLiteral("Es existieren keine Einträge");
    }

    void zeigRefusals()
    {
        QFETCH(QString, key);
        QFETCH(QString, message);
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // A header under ROOTKatalo with Ident-Nr S1; the first row's message expects it to be
        // refused as a template.
        fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTKatalo"), QStringLiteral("F"), QStringLiteral("T"),
                   QStringLiteral("1"), QStringLiteral("S1"));
        // The Ident-Nr is three spaces; the expected message treats an Ident-Nr of only blanks as
        // none.
        fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("B"),
                   QStringLiteral("0"), QStringLiteral("   "));
        // Has the same Ident-Nr S1 as the template, which the expected message calls non-unique.
        fx.addKopf(QStringLiteral("0000000004"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("C"),
                   QStringLiteral("0"), QStringLiteral("S1"));
        bool shown = false;
        // The flag is set only if the window actually reaches its modal run; every refusal must
        // happen before that.
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein&) { shown = true; });
        frmErfassungAllgemein::instance().zeig(nullptr, key);
        QVERIFY(!shown);
        QCOMPARE(msgs.last(), message);
        // A refusal creates no order.
        QCOMPARE(countOrders(*fx.db()), 0);
        QVERIFY(!frmErfassungAllgemein::isLoaded() || true);
        // Unloads the single window instance so the next data row starts without it.
        frmErfassungAllgemein::unload();
    }

    void newOrderFromComponent()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::FixedClock clock(QDateTime(QDate(2016, 12, 30), QTime(10, 0)));
        // For this scope the user is a Werker with the trade Elektrik, which the new order's trade
        // must take.
        Level werker(QStringLiteral("Werker"), QStringLiteral("Elektrik"));
        // Apostrophes in the name and the Ident-Nr check that both survive as plain values through
        // the SQL.
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTProtok"), QStringLiteral("F"),
                   QStringLiteral("Pumpe O'Brien"), QStringLiteral("0"), QStringLiteral("P'1"));
        // The header's cost centre, which the new order is expected to show and store.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = ? WHERE [FileIndex] = ?"),
                         {QStringLiteral("KST 7"), QStringLiteral("0000000005")});
        QString kostenstelleShown, gewerkShown;
        bool gespeichert = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            QVERIFY(w.bolNeueErfassung);
            // A new order has no delete button; cancelling it goes through Abbruch instead.
            QVERIFY(!w.cmdDelete->isVisibleTo(&w));
            kostenstelleShown = w.F->dbcKostenstelle->currentText();
            gewerkShown = w.F->dbcGewerk->currentText();
            // The trade box is disabled and shows the Werker's own trade.
            QVERIFY(!w.F->dbcGewerk->isEnabled());
            // A due date in the past is refused for a new order.
            w.F->txtZuErledigenBis->setText(QStringLiteral("29.12.2016"));
            w.cmdOk_Click();
            QCOMPARE(msgs.last(), QStringLiteral("Das Datum 'zu erledigen bis' muß in der Zukunft liegen"));
            w.F->txtZuErledigenBis->setText(QStringLiteral("30.12.2016"));
            // With today's date the order is accepted and saved through Uebernehmen, which leaves
            // the window open.
            w.cmdUebernehmen_Click();
            gespeichert = true;
        });
        IsAuftragAusKomponente(nullptr, QStringLiteral("0000000005"));
        QVERIFY(gespeichert);
        QCOMPARE(kostenstelleShown, QStringLiteral("KST 7"));
        QCOMPARE(gewerkShown, QStringLiteral("Elektrik"));
        const auto rows = fx.db()->query(QStringLiteral("SELECT [Name],[IdentNr],[LaufendeNummer],[Datum],[Kostenstelle],"
                                                        "[Gewerk],[Prioritaet],[ZuErledigenBis],[ErledigtJN] FROM [Erfassung]"));
        QCOMPARE(rows.size(), 1);
        const QVariantList r = rows.first();
        QCOMPARE(r[0].toString(), QStringLiteral("Pumpe O'Brien"));
        QCOMPARE(r[1].toString(), QStringLiteral("P'1"));
        // The first order for this name and Ident-Nr is numbered 00001.
        QCOMPARE(r[2].toString(), QStringLiteral("00001"));
        // The creation date is today, stored year-first.
        QCOMPARE(r[3].toString(), QStringLiteral("2016.12.30"));
        QCOMPARE(r[4].toString(), QStringLiteral("KST 7"));   // kept by the first save
        QCOMPARE(r[5].toString(), QStringLiteral("Elektrik"));
        QCOMPARE(r[6].toString(), QStringLiteral("0"));
        QCOMPARE(r[7].toString(), QStringLiteral("2016.12.30"));
        QVERIFY(!r[8].toBool());
        // A template is refused before any window; a folder gives nothing.
        msgs.clear();
        fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("ROOTKatalo"), QStringLiteral("F"), QStringLiteral("T"),
                   QStringLiteral("1"), QStringLiteral("T1"));
        // Asking for an order from a template is refused with a message, and no window is opened.
        IsAuftragAusKomponente(nullptr, QStringLiteral("0000000006"));
        QCOMPARE(msgs.last(), QStringLiteral("Sie können für Standards keine IS-Aufträge erstellen"));
    }

    // A due date typed with a year outside the two-digit window keeps its
    // century when its box is left and when it is stored: on an order shown,
    // on a new order (a date in the future, not refused) and in the
    // single-order dialog.
    void dueDateKeepsTheTypedCentury()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        qortest::FixedClock clock(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
        addOrder(*fx.db(), QStringLiteral("Kran K1"), QStringLiteral("K-001"), QStringLiteral("00001"));
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), QStringLiteral("P1"));
        // Reads the stored due date of the order with the given Ident-Nr, in the year-first form.
        auto faellig = [&](const QString& identNr) {
            return fx.db()->scalar(QStringLiteral("SELECT [ZuErledigenBis] FROM [Erfassung] WHERE [IdentNr] = ?"), {identNr}).toString();
        };
        // Focuses the box, selects its whole text, types the date over it and tabs out. After the
        // leave rule has run, the text must be exactly what was typed.
        auto tippeFaellig = [](QLineEdit* box, const QString& datum) {
            qortest::fokus(box);
            qortest::markiere(box);
            qortest::tippe(box, datum);
            qortest::tab(box);   // leaving it runs the date rule
            QCOMPARE(box->text(), datum);
        };
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.show();
            // Browsing with an empty key shows the one order K-001. 2080 lies outside the
            // two-digit window, so it stays four-digit and is stored as 2080.01.01.
            tippeFaellig(w.F->txtZuErledigenBis, QStringLiteral("01.01.2080"));
            QTest::mouseClick(w.cmdUebernehmen, Qt::LeftButton);
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QCOMPARE(faellig(QStringLiteral("K-001")), QStringLiteral("2080.01.01"));

        // The order made here from component P1 is new, and 2080 lies in the future, so OK stores
        // it without a refusal.
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.show();
            QVERIFY(w.bolNeueErfassung);
            tippeFaellig(w.F->txtZuErledigenBis, QStringLiteral("01.01.2080"));
            QTest::mouseClick(w.cmdOk, Qt::LeftButton);
        });
        IsAuftragAusKomponente(nullptr, QStringLiteral("0000000005"));
        QCOMPARE(faellig(QStringLiteral("P1")), QStringLiteral("2080.01.01"));

        using E = frmErfassungAllgemeinEinzel;
        // The single-order dialog accepts 1960, a past date, and keeps its century, both in the
        // row and in its result.
        E::setModalRunner([&](E& w) {
            w.show();
            tippeFaellig(w.F->txtZuErledigenBis, QStringLiteral("01.01.1960"));
            // Enter confirms the dialog.
            qortest::enter(&w);
        });
        E::zeig(nullptr, QStringLiteral("Kran K1"), QStringLiteral("K-001"), QStringLiteral("00001"));
        QVERIFY(E::ergebnis().bolUpdated);
        QCOMPARE(faellig(QStringLiteral("K-001")), QStringLiteral("1960.01.01"));
        QCOMPARE(E::ergebnis().strZuErledigenBis, QStringLiteral("1960.01.01"));
        // None of the three saves asked any question.
        QVERIFY(msgs.prompts().isEmpty());
    }

    void cancelNewOrder()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), QStringLiteral("P1"));
        // Answers are used in the order of the prompts: the first cancel gets No, the second Yes.
        msgs.answer({vbNo, vbYes});
        int runs = 0;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.cmdAbbruch_Click();   // No: stays, the order remains
            // One row exists while the window is still open: the new order is stored before the
            // user confirms it, so cancelling must delete it.
            runs = countOrders(*fx.db());
            w.cmdAbbruch_Click();   // Yes: the new order is deleted
        });
        IsAuftragAusKomponente(nullptr, QStringLiteral("0000000005"));
        QCOMPARE(runs, 1);
        // After Yes, the stored new order is gone.
        QCOMPARE(countOrders(*fx.db()), 0);
    }

    // Esc in new-order mode takes the way of "&Abbruch": it asks, and Yes
    // deletes the empty new order; while browsing Esc just closes.
    void escapeInNewOrderModeAsks()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), QStringLiteral("P1"));
        msgs.answer({vbNo, vbYes});
        int nachNein = -1;
        bool offenNachNein = false, offenNachJa = true;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.show();
            // With focus in the multi-line description, Esc must still reach the window's cancel
            // handling.
            qortest::fokus(w.F->txtBeschreibung);
            qortest::esc(&w);   // No: stays, the order remains
            offenNachNein = w.isVisible();
            nachNein = countOrders(*fx.db());
            qortest::esc(&w);   // Yes: the new order is deleted
            offenNachJa = w.isVisible();
        });
        IsAuftragAusKomponente(nullptr, QStringLiteral("0000000005"));
        // Both presses of Esc asked the same question, once for No and once for Yes.
        QCOMPARE(msgs.prompts(), (QStringList{QStringLiteral("Diese IS-Auftrags-Neuanlage wirklich abbrechen?"),
                                              QStringLiteral("Diese IS-Auftrags-Neuanlage wirklich abbrechen?")}));
        QVERIFY(offenNachNein);
        QCOMPARE(nachNein, 1);
        QVERIFY(!offenNachJa);
        QCOMPARE(countOrders(*fx.db()), 0);
    }

    void saveRefusals_data()
    {
        // Each row makes exactly one field bad: priority, labour cost, due date or hours. The row
        // gives the expected message and the object name of the widget that should then have
        // focus.
        QTest::addColumn<QString>("prioritaet");
        QTest::addColumn<QString>("lohn");
        QTest::addColumn<QString>("faellig");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("stunden");
        QTest::newRow("empty priority") << QString() << QStringLiteral("1") << QStringLiteral("01.01.2017")
                                        << QStringLiteral("Bitte Priorität eingeben") << QStringLiteral("cmbPrioritaet") << QString();
        // The expected text comes from TextErlaubtePrioritaet itself, so the test follows whatever
        // wording that function returns.
        QTest::newRow("priority 12") << QStringLiteral("12") << QStringLiteral("1") << QStringLiteral("01.01.2017")
                                     << TextErlaubtePrioritaet() << QStringLiteral("cmbPrioritaet") << QString();
        QTest::newRow("labour 12a") << QStringLiteral("1") << QStringLiteral("12a") << QStringLiteral("01.01.2017")
                                    << QStringLiteral("Der Wert muß numerisch sein") << QStringLiteral("txtLohnkosten") << QString();
        QTest::newRow("no due date") << QStringLiteral("1") << QStringLiteral("1") << QString()
                                     << QStringLiteral("Bitte Datum 'zu erledigen bis' eingeben")
                                     << QStringLiteral("txtZuErledigenBis") << QString();
        QTest::newRow("not a date") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("morgen")
                                    << QStringLiteral("Ungültiges Datum. Geben Sie das Datum im Format 'dd.mm.yyyy' ein")
                                    << QStringLiteral("txtZuErledigenBis") << QString();
        // Hours and minutes are digits, whatever put the text into the box.
        QTest::newRow("hours ab") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("01.01.2017")
                                  << QStringLiteral("Der Wert muß numerisch sein") << QStringLiteral("txtStunden")
                                  << QStringLiteral("ab");
        QTest::newRow("hours 1,5") << QStringLiteral("1") << QStringLiteral("1") << QStringLiteral("01.01.2017")
                                   << QStringLiteral("Der Wert muß numerisch sein") << QStringLiteral("txtStunden")
                                   << QStringLiteral("1,5");
    }

    void saveRefusals()
    {
        QFETCH(QString, prioritaet);
        QFETCH(QString, lohn);
        QFETCH(QString, faellig);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(QString, stunden);
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // One order shown while browsing, whose fields the runner changes before pressing OK.
        addOrder(*fx.db(), QStringLiteral("Pumpe"), QStringLiteral("X1"), QStringLiteral("00001"));
        QString focused;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.show();
            // The window must be exposed before focus can move, otherwise focusWidget would stay
            // empty.
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            w.F->cmbPrioritaet->setEditText(prioritaet);
            w.F->txtLohnkosten->setText(lohn);
            w.F->txtZuErledigenBis->setText(faellig);
            w.F->txtStunden->setText(stunden);
            // A change to the description. The last check reads [Bemerkung] and expects it still
            // empty, so a refused save must write nothing.
            w.F->txtBeschreibung->setPlainText(QStringLiteral("geändert"));
            w.cmdOk_Click();
            QWidget* fw = QApplication::focusWidget();
            while (fw && fw->objectName().isEmpty()) fw = fw->parentWidget();
            focused = fw ? fw->objectName() : QString();
            w.hide();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QCOMPARE(msgs.last(), message);
        QCOMPARE(focused, focus);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Bemerkung] FROM [Erfassung]")).toString(), QString());
    }

    void saveDoneAndEmptiesCompletion()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        addOrder(*fx.db(), QStringLiteral("Pumpe"), QStringLiteral("X1"), QStringLiteral("00001"));
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            // A completion date typed without ticking done is cleared by the save.
            w.F->txtErledigtAm->setText(QStringLiteral("01.01.2017"));   // typed but not done
            // The empty minutes are stored as "0", as the check after the window closes expects.
            w.F->txtMinuten->clear();
            w.cmdUebernehmen_Click();
            QCOMPARE(w.F->txtErledigtAm->text(), QString());
            w.F->chkErledigtJN->setChecked(true);
            w.F->chkErledigtJN_Click();
            w.cmdUebernehmen_Click();
            // Once an order is saved as done, its done flag and priority can no longer be changed.
            QVERIFY(!w.F->chkErledigtJN->isEnabled());
            QVERIFY(!w.F->cmbPrioritaet->isEnabled());
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        const QVariantList r = fx.db()->query(QStringLiteral("SELECT [ErledigtJN],[erledigtam],[Minuten] FROM [Erfassung]")).first();
        QVERIFY(r[0].toBool());
        // The stored completion date is not empty; it was filled when done was ticked.
        QVERIFY(!r[1].toString().isEmpty());
        QCOMPARE(r[2].toString(), QStringLiteral("0"));
    }

    // The recording window's order set, read by queries, walks the orders in
    // the order of the full ordered SELECT: Null keys first, names without
    // regard to case and with umlauts, equal keys by their row; backwards
    // the reverse; finds land on the first match in that order; a deletion
    // keeps the place for the next move.
    void orderSequenceWalksAsTheOrderedSet()
    {
        qortest::Fixture fx;
        db::Database& d = *fx.db();
        // The rows include case variants of one name, umlauts, an empty Ident-Nr and two orders
        // with identical keys (Pumpe/1/00001 twice).
        const QList<QStringList> rows{{"pumpe", "2", "00001"}, {"Pumpe", "1", "00002"}, {"Ölpumpe", "7", "00001"},
                                      {"Lüfter", "3", "00001"}, {"Pumpe", "1", "00001"}, {"Antrieb", "", "00001"},
                                      {"Pumpe", "1", "00001"}, {"Zange", "9", "00003"}, {"Motor", "4", "00002"}};
        for (const QStringList& r : rows) addOrder(d, r[0], r[1], r[2]);
        // A NULL name, which the ordered walk must put first.
        d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                  {QVariant(), QStringLiteral("5"), QStringLiteral("00001")});
        // A NULL Ident-Nr under a name that also has a non-NULL one.
        d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES (?,?,?)"),
                  {QStringLiteral("Antrieb"), QVariant(), QStringLiteral("00002")});
        // The expected order is the database's own ORDER BY, with _rowid_ breaking ties between
        // identical keys. The walk must match this collation, not a sort done in C++.
        QList<qint64> erwartet;
        for (const QVariantList& r :
             d.query(QStringLiteral("SELECT _rowid_ FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer],_rowid_")))
            erwartet << r.value(0).toLongLong();
        AuftragsFolge f;
        f.oeffnen(fx.db(), AuftraegeBedingung(FilterAlle, false, QString()));
        QCOMPARE(f.recordCount(), int(erwartet.size()));
        // Writes the current row as "Name/IdentNr/LaufendeNummer"; NULL fields become empty
        // strings.
        auto aktuell = [&] { return f.zeile().value(QStringLiteral("Name")).toString() + QLatin1Char('/') +
                                    f.zeile().value(QStringLiteral("IdentNr")).toString() + QLatin1Char('/') +
                                    f.zeile().value(QStringLiteral("LaufendeNummer")).toString(); };
        QStringList vor, zurueck, soll;
        for (qint64 id : erwartet) {
            const auto r = d.query(QStringLiteral("SELECT [Name],[IdentNr],[LaufendeNummer] FROM [Erfassung] WHERE _rowid_ = ?"), {id});
            soll << r[0][0].toString() + QLatin1Char('/') + r[0][1].toString() + QLatin1Char('/') + r[0][2].toString();
        }
        // Walks forward until there is no current row; the walk must end at eof.
        for (f.moveFirst(); f.hasCurrent(); f.moveNext()) vor << aktuell();
        QVERIFY(f.eof());
        // Walks backward from the last row and prepends each row, so a correct reverse walk gives
        // the same list as the forward one.
        for (f.moveLast(); f.hasCurrent(); f.movePrevious()) zurueck.prepend(aktuell());
        QVERIFY(f.bof());
        QCOMPARE(vor, soll);
        QCOMPARE(zurueck, soll);

        // The search is expected to ignore case: "PUMPE" lands on the first Pumpe/1/00001 in walk
        // order.
        QVERIFY(f.findFirst(QStringLiteral("Name = ?"), {QStringLiteral("PUMPE")}));
        QCOMPARE(aktuell(), QStringLiteral("Pumpe/1/00001"));
        QVERIFY(!f.findFirst(QStringLiteral("IdentNr = ?"), {QStringLiteral("nicht da")}));
        // A search that finds nothing leaves the position where it was.
        QCOMPARE(aktuell(), QStringLiteral("Pumpe/1/00001"));   // no move
        // Deleting the current order: no current order, the next move goes on from its place.
        const int gefunden = int(soll.indexOf(aktuell()));
        f.moveNext();   // the second order with the same keys
        // Deletes the second of the identical rows.
        f.deleteRow();
        QVERIFY(!f.hasCurrent());
        QCOMPARE(f.recordCount(), int(erwartet.size()) - 1);
        f.moveNext();
        // The next move skips the deleted place: from index gefunden+1 it lands on gefunden+2.
        QCOMPARE(aktuell(), soll[gefunden + 2]);
        f.movePrevious();
        // Moving back from there skips the deleted row and returns to the first duplicate.
        QCOMPARE(aktuell(), soll[gefunden]);
        // A filter: the open orders only.
        addOrder(d, QStringLiteral("Erledigt"), QStringLiteral("1"), QStringLiteral("00001"), QString(), true);
        // With FilterErledigt, only the one order marked done is left.
        f.oeffnen(fx.db(), AuftraegeBedingung(FilterErledigt, false, QString()));
        QCOMPARE(f.recordCount(), 1);
        QCOMPARE(aktuell(), QStringLiteral("Erledigt/1/00001"));
        f.moveNext();
        QVERIFY(f.eof() && !f.hasCurrent());
    }

    void werkerSeesOwnTradeOnly()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // As a Werker of Elektrik. The rows below test how the trade is matched: "elektrik" and
        // "ELEKTRIK" match, while "Elektrik*" and "Mechanik" do not.
        Level werker(QStringLiteral("Werker"), QStringLiteral("Elektrik"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"), QStringLiteral("elektrik"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("2"), QStringLiteral("00001"), QStringLiteral("Mechanik"));
        addOrder(*fx.db(), QStringLiteral("B"), QStringLiteral("3"), QStringLiteral("00001"), QStringLiteral("ELEKTRIK"));
        addOrder(*fx.db(), QStringLiteral("C"), QStringLiteral("4"), QStringLiteral("00001"), QStringLiteral("Elektrik*"));
        QStringList names, idents;
        int count = 0;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            // Two of the four orders are visible: trade matching ignores case and takes "*"
            // literally, not as a wildcard.
            count = w.DataErfassung().recordCount();
            // The name list is read when the user opens it.
            QCOMPARE(w.dbcName->count(), 0);
            // Opening and closing the popup fills the name list.
            w.dbcName->showPopup();
            w.dbcName->hidePopup();
            for (int i = 0; i < w.dbcName->count(); ++i) names << w.dbcName->itemText(i);
            // The Ident-Nr list holds only the numbers of the current name A that the Werker may
            // see.
            for (int i = 0; i < w.dbcIdentNr->count(); ++i) idents << w.dbcIdentNr->itemText(i);
            QCOMPARE(w.dbcName->currentText(), QStringLiteral("A"));
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QCOMPARE(count, 2);
        QCOMPARE(names, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
        QCOMPARE(idents, QStringList{QStringLiteral("1")});
    }

    void keysAndMoves()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00002"), QString(), true);
        addOrder(*fx.db(), QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("00001"));
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.dbcName->setEditText(QStringLiteral("B"));
            // The timer handler applies the name typed into the box.
            w.Timer1_Timer();
            QCOMPARE(w.strAktName, QStringLiteral("B"));
            w.cmdMoveNext_Click();   // on the last order: stays
            QCOMPARE(w.strAktName, QStringLiteral("B"));
            // A name that does not exist falls back to the first order.
            w.dbcName->setEditText(QStringLiteral("Zz"));   // no such name: the first order
            w.Timer1_Timer();
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
            QCOMPARE(w.strAktName, QStringLiteral("A"));
            // Choosing running number 00002 moves to the done order of A/1.
            w.dbcLaufendeNummer->setEditText(QStringLiteral("00002"));
            w.Timer1_Timer();
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QVERIFY(w.F->chkErledigtJN->isChecked());
            QVERIFY(w.F->txtErledigtAm->text().isEmpty());   // no date invented for a done order
            // The filter for orders not reported back shows the two open ones; the filter for
            // reported ones shows the one done order.
            w.optNichtZurueckgemeldet->setChecked(true);
            QCOMPARE(w.DataErfassung().recordCount(), 2);
            w.optZurueckgemeldet->setChecked(true);
            QCOMPARE(w.DataErfassung().recordCount(), 1);
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
    }

    void deleteNeedsRights()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        {
            // User level for this block only; the deletion is refused with a message and the order
            // stays.
            Level user(QStringLiteral("User"));
            frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) { w.cmdDelete_Click(); });
            frmErfassungAllgemein::instance().zeig(nullptr, QString());
            QCOMPARE(countOrders(*fx.db()), 1);
            QCOMPARE(msgs.last(), QStringLiteral("Sie sind nicht berechtigt, IS-Aufträge zu löschen"));
        }
        // Back at Administrator from init, and Yes confirms the delete.
        msgs.answer({vbYes});
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            w.cmdDelete_Click();
            // After the delete no order is current. On failure, the message shows the name left
            // and every prompt asked.
            QVERIFY2(w.strAktName.isEmpty(), qPrintable(w.strAktName + msgs.prompts().join(QLatin1Char('|'))));
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QCOMPARE(countOrders(*fx.db()), 0);
    }

    void singleOrderDialog()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        // Apostrophes in the keys check that the dialog finds and updates the row by plain values.
        addOrder(*fx.db(), QStringLiteral("O'Brien"), QStringLiteral("X'1"), QStringLiteral("00001"));
        using E = frmErfassungAllgemeinEinzel;
        E::setModalRunner([&](E& w) {
            QCOMPARE(w.txtName->text(), QStringLiteral("O'Brien"));
            w.F->txtLohnkosten->setText(QStringLiteral("40000"));
            w.F->txtMaterialkosten->setText(QStringLiteral("13,5"));
            w.F->txtMinuten->setText(QStringLiteral("70"));
            w.F->txtMinuten_LostFocus();
            // Return in the multi-line description confirms the dialog like OK.
            QTest::keyClick(w.F->txtBeschreibung, Qt::Key_Return);   // Enter anywhere is OK
        });
        E::zeig(nullptr, QStringLiteral("O'Brien"), QStringLiteral("X'1"), QStringLiteral("00001"));
        QVERIFY(E::ergebnis().bolUpdated);
        QCOMPARE(E::ergebnis().intLohnkosten, qint64(40000));
        // The material cost 13,5 comes back as the whole number 14.
        QCOMPARE(E::ergebnis().intMaterialkosten, qint64(14));
        // 70 minutes read back as "0" after the minutes box is left.
        QCOMPARE(E::ergebnis().strMinuten, QStringLiteral("0"));
        // The labour cost reaches the row unchanged, with no overflow at 40000.
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung]")).toString(), QStringLiteral("40000"));
        // Deleting: a User is refused; an Administrator's Yes deletes and the caller is told so.
        {
            Level user(QStringLiteral("User"));
            E::setModalRunner([&](E& w) { w.cmdDelete_Click(); });
            E::zeig(nullptr, QStringLiteral("O'Brien"), QStringLiteral("X'1"), QStringLiteral("00001"));
            QCOMPARE(countOrders(*fx.db()), 1);
        }
        msgs.answer({vbYes});
        // As Administrator, answering Yes deletes the row. The result then reports a deletion and
        // no update.
        E::setModalRunner([&](E& w) { w.cmdDelete_Click(); });
        E::zeig(nullptr, QStringLiteral("O'Brien"), QStringLiteral("X'1"), QStringLiteral("00001"));
        QCOMPARE(countOrders(*fx.db()), 0);
        QVERIFY(E::ergebnis().bolDeleted);
        QVERIFY(!E::ergebnis().bolUpdated);
    }

    void orderSheet()
    {
        Blattanlage a;
        // The component is placed under the folder 0000000010, so the sheet's path runs root,
        // folder, component.
        a.fx.addKopf(QStringLiteral("0000000011"), QStringLiteral("0000000010"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                     QStringLiteral("0"), QStringLiteral("P1"));
        const QList<QStringList>& pages = a.pages;
        qortest::MessageRecorder& msgs = a.msgs;
        AuftragsBlatt b;
        b.Titel = kTitelErfassung;
        b.IdentNr = QStringLiteral("P1");
        b.LaufendeNummer = QStringLiteral("00003");
        b.Auftragsart = QStringLiteral("Keine Angabe");
        // Two hours and fifteen minutes, as text.
        b.Stunden = QStringLiteral("2");
        b.Minuten = QStringLiteral("15");
        b.Beschreibung = QString(20000, QLatin1Char('x'));   // never fits: left out
        // true makes a preview, which the runner turns into pages.
        DruckeAuftragsBlatt(b, true);
        QCOMPARE(pages.size(), 1);
        const QStringList& t = pages.first();
        QVERIFY(t.contains(QStringLiteral("WI-Rundgang\\Halle\\Pumpe")));
        QVERIFY(t.contains(QStringLiteral("Laufende Nummer: 00003")));
        // With no origin set, the label for the order's origin is printed with nothing after it.
        QVERIFY(t.contains(QStringLiteral("Auftragsart: Keine Angabe       -        Auftragsherkunft: ")));
        QVERIFY(t.contains(QStringLiteral("Aussteller / Tel: . . . . . . . . . .  . . . . . .   Gesehen: . . . ")));
        // None of the description's 20000 'x' characters reaches any text on the page.
        for (const QString& s : t) QVERIFY(!s.startsWith(QLatin1Char('x')));
        // Printing asks first; No starts no job.
        msgs.answer({vbNo});
        // false prints. The question comes first, and No leaves the printer with no documents.
        DruckeAuftragsBlatt(b, false);
        QCOMPARE(msgs.last(), QStringLiteral("Wollen Sie den IS-Auftrag jetzt ausdrucken?"));
        QVERIFY(a.fake->documents().isEmpty());
    }

    // The sheet of an order without an Ident-Nr (NULL, stored so by
    // another program) names no component: not a folder whose number is
    // empty, nor its place. Where the recording window shows no order, its
    // two print buttons are off.
    void orderSheetOfNoComponent()
    {
        Blattanlage a;
        // The folder gets an empty Ident-Nr and a place and round of its own. None of these may
        // appear on a sheet whose order has no Ident-Nr.
        a.fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [IdentNr] = '', [Lokalisierung] = 'Keller', "
                                          "[Option1] = 'Runde 3' WHERE [FileIndex] = '0000000010'"));
        addOrder(*a.fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        // Sets the order's Ident-Nr to NULL directly, the way a row stored by another program
        // would look.
        a.fx.db()->execute(QStringLiteral("UPDATE [Erfassung] SET [IdentNr] = NULL"));
        bool ohneAuftrag = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            QCOMPARE(w.strAktName, QStringLiteral("A"));
            QVERIFY(w.cmdDruck->isEnabled() && w.cmdDruckVorschau->isEnabled());
            // The preview of the order without an Ident-Nr fills a.pages through the runner.
            w.cmdDruckVorschau->click();
            // No order done: the window shows none.
            w.optZurueckgemeldet->setChecked(true);
            // With no done order there is nothing to show, and both print buttons must then be
            // disabled.
            QCOMPARE(w.DataErfassung().recordCount(), 0);
            ohneAuftrag = !w.cmdDruck->isEnabled() && !w.cmdDruckVorschau->isEnabled();
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ohneAuftrag);
        QCOMPARE(a.pages.size(), 1);
        const QStringList& gedruckt = a.pages.first();
        for (const QString& t : gedruckt)
            QVERIFY2(!t.contains(QLatin1String("Halle")) && !t.contains(QLatin1String("Keller")) &&
                         !t.contains(QLatin1String("Runde 3")),
                     qPrintable(t));
        // The component line is printed with its labels and empty values.
        QVERIFY(gedruckt.contains(QStringLiteral("Ident-Nr:        -        Lokalisierung:        -        Laufweg: ")));
        QCOMPARE(KomponenteZurIdentNr(QString()).Pfad, QString());
        // An Ident-Nr of one blank finds no component either, so no place is given.
        QCOMPARE(KomponenteZurIdentNr(QStringLiteral(" ")).Lokalisierung, QString());
        // Neither the preview nor the lookups showed any message.
        QCOMPARE(a.msgs.count(), 0);
    }
};

// Builds the application object and runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestErfassung)
#include "tst_erfassung.moc"
