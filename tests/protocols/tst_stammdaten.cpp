// Master data of the plant structure: presets of a new entry, the checks on
// OK with their messages and focus, writing with the repair orders in one
// transaction, the input layer of the dialogs and the maintenance-free
// periods editor. The mass change has its own tests (tst_stammdatenmassen).
#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QtTest>
#include <functional>

#include "core/conv.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/settings.h"
#include "db/datacontrol.h"
#include "db/recordsetmodel.h"
#include "protocols/frmProtokollKopf.h"
#include <QHeaderView>
#include <QTableView>

#include "anlage/schluessel.h"
#include "explorer/modExplorerMain.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "core/twips.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdateneingabe.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/protocols/stammdatenanlage.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using qortest::Fixture;
using qortest::MessageRecorder;
using namespace stammdatenanlage;

namespace {

// Seeds one repair order in Erfassung with a fixed name and the given identification number and
// running number. The values are bound as parameters, so a number holding an apostrophe, such as
// "P-'9", needs no quoting. The write tests use these rows to see whether writing master data
// re-keys or deletes them.
void addRepairOrder(Fixture& fx, const QString& identNr, const QString& lfd)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer]) VALUES ('x',?,?)"),
                     {identNr, lfd});
}

// Reads every repair order as "IdentNr|LaufendeNummer" and sorts the list, so a comparison does
// not depend on the table's row order. For example, rows (P-001, 00002) and (M-001, 00001) give
// {"M-001|00001", "P-001|00002"}.
QStringList repairOrders(Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [IdentNr],[LaufendeNummer] FROM [Erfassung]")))
        out << r.value(0).toString() + QLatin1Char('|') + r.value(1).toString();
    out.sort();
    return out;
}

}  // namespace

// Qt test object: each private slot is one test, and QtTest runs init before each test and cleanup
// after it. The tests share the global user level, the dialog runner and the single periods-editor
// window, so those are reset around every test.
class TestStammdaten : public QObject {
    Q_OBJECT

private slots:
    // Several tests lower the global user level (Master, User, Werker), and the rights checks read
    // it, so each test starts again as Administrator.
    void init() { frmLogin::UserLevel = QStringLiteral("Administrator"); }

    void cleanup()
    {
        // The runner lambdas capture a test's locals by reference. Passing an empty function keeps
        // a later test's dialog from calling into a finished test's stack.
        frmProtokollKopf::setRunner({});
        // The periods editor is reached through a single instance. Deleting a leftover one makes
        // the next zeig() build a new window that reads the settings and table again.
        if (frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance()) delete w;
    }

    // Rights table for DarfAendern. The second argument is false for a plant entry and true for a
    // template. Administrator and Master may change both, User only plant entries, and Werker,
    // Auswerter and Gast neither.
    void rightsByLevel()
    {
        struct Case {
            const char* level;
            bool plant, vorlage;
        };
        for (const Case& c : {Case{"Administrator", true, true}, Case{"Master", true, true}, Case{"User", true, false},
                              Case{"Werker", false, false}, Case{"Auswerter", false, false}, Case{"Gast", false, false}}) {
            QCOMPARE(stammdaten::DarfAendern(QLatin1String(c.level), false), c.plant);
            QCOMPARE(stammdaten::DarfAendern(QLatin1String(c.level), true), c.vorlage);
        }
    }

    // VorbelegungNeu presets a new entry from the folder it is made in, given the current year and
    // the name to use.
    void presetsOfANewEntry()
    {
        Fixture fx(Fixture::SampleRows);
        // Directly below the plant root: current year, week "01", the name.
        kopf::Komponente e = stammdaten::VorbelegungNeu(*fx.db(), QStringLiteral("ROOTProtok"), 2026, QStringLiteral("File"));
        // Below the root, the year passed in becomes the reference year as text, the week is "01"
        // and "Keine Wartung" is "N".
        QCOMPARE(e.BezugsJahr, QStringLiteral("2026"));
        QCOMPARE(e.BezugsWoche, QStringLiteral("01"));
        QCOMPARE(e.Text, QStringLiteral("File"));
        QCOMPARE(e.KeineWartung, QStringLiteral("N"));
        QVERIFY(e.Kostenstelle.isEmpty() && e.IdentNr.isEmpty() && e.KeineWartungWocheVon1.isEmpty());

        // Below an installation: everything of the parent, windows included;
        // an empty year stays empty; never the identification number.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '', [BezugsWoche] = '07', "
                                        "[Kostenstelle] = 'K 7', [Typ] = 'T', [KeineWartung] = 'J', "
                                        "[KeineWartungWocheVon2] = '30', [KeineWartungWocheBis2] = '32', "
                                        "[IdentNr] = 'H-1' WHERE [FileIndex] = ?"),
                         {kHalle});
        // The parent was given a distinct value in each field beforehand, so every copied field
        // can be told apart. Its empty year stays empty instead of falling back to the year passed
        // in, and its 'H-1' is not taken over.
        e = stammdaten::VorbelegungNeu(*fx.db(), kHalle, 2026, QStringLiteral("File( 2)"));
        QCOMPARE(e.BezugsJahr, QString());
        QCOMPARE(e.BezugsWoche, QStringLiteral("07"));
        QCOMPARE(e.Kostenstelle, QStringLiteral("K 7"));
        QCOMPARE(e.Typ, QStringLiteral("T"));
        QCOMPARE(e.KeineWartung, QStringLiteral("J"));
        QCOMPARE(e.KeineWartungWocheVon2, QStringLiteral("30"));
        QCOMPARE(e.KeineWartungWocheBis2, QStringLiteral("32"));
        QCOMPARE(e.IdentNr, QString());
        QCOMPARE(e.Text, QStringLiteral("File( 2)"));
    }

    // Table-driven test of PruefeEingabe. Each case opens an entry, changes a copy of its row in
    // one respect, and checks the ok flag, the last message shown and the name of the widget to be
    // focused. Each change is chosen so that it reaches exactly one check.
    void okChecksInTheirOrder()
    {
        Fixture fx(Fixture::SampleRows);
        // Gives the folder an identification number with an apostrophe, so the duplicate check
        // must match a quoted value. The "duplicate with apostrophe" case depends on this row.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [IdentNr] = ? WHERE [FileIndex] = ?"),
                         {QStringLiteral("O'Brien-1"), kHalle});
        // Plant supplies the data control (p.data) that the checks read. p.auf opens an entry and
        // returns its stored row.
        Plant p;
        struct Case {
            const char* name;
            QString entry;
            std::function<void(kopf::Komponente&)> change;
            QList<int> answers;
            bool ok;
            QString message;   // the last message shown ("" = none)
            QString focus;
        };
        // Texts shared by several cases. A question's answer is queued in the case's answers list.
        const QString noIdent = QStringLiteral("Solange keine Ident-Nr angegeben ist, können für diese Komponente "
                                               "keine IS-Aufträge angelegt werden. Wollen Sie das Feld Ident-Nr also "
                                               "wirklich leer lassen?");
        const QString duplicate = QStringLiteral("Diese Identifikations-Nr. existiert schon; bitte andere angeben");
        const QString dropWeeks = QStringLiteral("Sie haben Intervalle eingegeben, aber 'Keine Wartung' nicht "
                                                 "angeklickt! Bei 'OK' werden die Intervalle nicht gespeichert");
        // Notes on the less obvious cases: "m-001" collides with the stored "M-001", so the
        // duplicate check ignores case. The unchanged entry passes with its own number, so the row
        // passed as third argument keeps it from counting as its own duplicate. Templates need
        // neither year nor week. A blank number asks no question, and only an empty one does. 31
        // characters exceed the 30 allowed for the cost centre.
        const QList<Case> cases{
            {"unchanged", kPumpe, [](kopf::Komponente&) {}, {}, true, {}, {}},
            {"blank name", kPumpe, [](kopf::Komponente& e) { e.Text = QStringLiteral("   "); }, {}, false,
             QStringLiteral("Bitte eine Benennung eingeben"), QStringLiteral("dbcBenennung")},
            {"no year", kPumpe, [](kopf::Komponente& e) { e.BezugsJahr = QStringLiteral(" "); }, {}, false,
             QStringLiteral("Bitte Bezugsjahr eingeben"), QStringLiteral("txtBezugsJahr")},
            {"no week of a folder", kHalle, [](kopf::Komponente& e) { e.BezugsWoche.clear(); }, {}, false,
             QStringLiteral("Bitte Bezugswoche eingeben"), QStringLiteral("txtBezugsWoche")},
            {"week ab", kPumpe, [](kopf::Komponente& e) { e.BezugsWoche = QStringLiteral("ab"); }, {}, false,
             stammdaten::textWochenzahl(), QStringLiteral("txtBezugsWoche")},
            {"week 53", kPumpe, [](kopf::Komponente& e) { e.BezugsWoche = QStringLiteral("53"); }, {}, false,
             stammdaten::textWochenzahl(), QStringLiteral("txtBezugsWoche")},
            {"template without year and week", kVorlage,
             [](kopf::Komponente& e) { e.BezugsJahr.clear(); e.BezugsWoche.clear(); }, {}, true, {}, {}},
            {"duplicate number", kPumpe, [](kopf::Komponente& e) { e.IdentNr = QStringLiteral("m-001"); }, {}, false,
             duplicate, QStringLiteral("txtIdentNr")},
            {"duplicate with apostrophe", kPumpe, [](kopf::Komponente& e) { e.IdentNr = QStringLiteral("O'Brien-1"); },
             {}, false, duplicate, QStringLiteral("txtIdentNr")},
            {"new number with apostrophe", kPumpe,
             [](kopf::Komponente& e) { e.IdentNr = QStringLiteral("O'Brien-2"); }, {}, true, {}, {}},
            {"text over its size", kPumpe, [](kopf::Komponente& e) { e.Kostenstelle = QString(31, QLatin1Char('k')); },
             {}, false, stammdaten::textZuLang(30), QStringLiteral("dbcKostenstelle")},
            {"checked without weeks", kPumpe, [](kopf::Komponente& e) { e.KeineWartung = QStringLiteral("J"); }, {},
             false, QStringLiteral("Bitte ein Wochenintervall eingeben"), QStringLiteral("txtWocheVon1")},
            {"first pair half", kPumpe,
             [](kopf::Komponente& e) {
                 // Box ticked with only the first "from" week: the pair is half filled, so it is
                 // refused as not plausible, with focus on that "from" box.
                 e.KeineWartung = QStringLiteral("J");
                 e.KeineWartungWocheVon1 = QStringLiteral("10");
             },
             {}, false, stammdaten::textNichtPlausibel(), QStringLiteral("txtWocheVon1")},
            {"second pair half", kPumpe,
             [](kopf::Komponente& e) {
                 // The first pair is complete and the second has only its "to" week, so the focus
                 // goes to the second pair's "from" box.
                 e.KeineWartung = QStringLiteral("J");
                 e.KeineWartungWocheVon1 = QStringLiteral("10");
                 e.KeineWartungWocheBis1 = QStringLiteral("12");
                 e.KeineWartungWocheBis2 = QStringLiteral("40");
             },
             {}, false, stammdaten::textNichtPlausibel(), QStringLiteral("txtWocheVon2")},
            {"only the second pair", kPumpe,
             [](kopf::Komponente& e) {
                 // Only the second pair, from week 50 to week 03, is accepted. The first pair may
                 // stay empty, and a range may run over the turn of the year.
                 e.KeineWartung = QStringLiteral("J");
                 e.KeineWartungWocheVon2 = QStringLiteral("50");
                 e.KeineWartungWocheBis2 = QStringLiteral("03");
             },
             {}, true, {}, {}},
            {"weeks unchecked, Cancel", kPumpe, [](kopf::Komponente& e) { e.KeineWartungWocheVon1 = QStringLiteral("10"); },
             {vbCancel}, false, dropWeeks, QStringLiteral("chkKeineWartung")},
            {"weeks unchecked, OK", kPumpe, [](kopf::Komponente& e) { e.KeineWartungWocheVon1 = QStringLiteral("10"); },
             {vbOK}, true, dropWeeks, {}},
            {"plant component without number, No", kPumpe, [](kopf::Komponente& e) { e.IdentNr.clear(); }, {vbNo},
             false, noIdent, QStringLiteral("txtIdentNr")},
            {"plant component without number, Yes", kPumpe, [](kopf::Komponente& e) { e.IdentNr.clear(); }, {vbYes},
             true, noIdent, {}},
            {"blank number asks nothing", kPumpe, [](kopf::Komponente& e) { e.IdentNr = QStringLiteral(" "); }, {},
             true, {}, {}},
            {"template with number", kVorlage, [](kopf::Komponente& e) { e.IdentNr = QStringLiteral("V-1"); }, {},
             false,
             QStringLiteral("Im Bereich 'Standards' darf keine Ident-Nr angegeben werden. Dies ist nur im Bereich "
                            "'WI-Rundgang' möglich (und dort auch sehr zu empfehlen)"),
             QStringLiteral("txtIdentNr")},
            {"folder with number", kHalle, [](kopf::Komponente& e) { e.IdentNr = QStringLiteral("M-001"); }, {}, false,
             QStringLiteral("Bei einer 'Technischen Einrichtung' darf keine Ident-Nr angegeben werden. Dies ist nur "
                            "bei 'Komponenten' im Bereich 'WI-Rundgang' möglich (und dort auch sehr zu empfehlen)"),
             QStringLiteral("txtIdentNr")},
        };
        // A new recorder per case keeps messages apart. Answers are queued in order for any
        // question the check asks, for example vbCancel for the dropped-weeks question.
        for (const Case& c : cases) {
            MessageRecorder rec;
            for (int a : c.answers) rec.answer({a});
            // row is the stored state and e the edited copy. PruefeEingabe takes e by non-const
            // reference and may change it, for example by padding or by clearing weeks.
            const kopf::Komponente row = p.auf(c.entry);
            kopf::Komponente e = row;
            c.change(e);
            const stammdaten::Pruefung r = stammdaten::PruefeEingabe(p.data, e, row);
            QVERIFY2(r.ok == c.ok, c.name);
            // On failure the message names the case and what was actually shown.
            QVERIFY2(rec.last() == c.message, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + rec.last()));
            QVERIFY2(r.fokus == c.focus, c.name);
            // Answering OK to the dropped-weeks question clears the typed week from e, so it is
            // not written.
            if (QLatin1String(c.name) == QLatin1String("weeks unchecked, OK")) QVERIFY(e.KeineWartungWocheVon1.isEmpty());
        }
    }

    // A passing check pads in place: year "16" becomes "0016" (four digits) and week "5" becomes
    // "05" (two digits).
    void yearAndWeekOfAPlantEntryArePadded()
    {
        Fixture fx(Fixture::SampleRows);
        Plant p;
        MessageRecorder rec;
        const kopf::Komponente row = p.auf(kPumpe);
        kopf::Komponente e = row;
        e.BezugsJahr = QStringLiteral("16");
        e.BezugsWoche = QStringLiteral("5");
        QVERIFY(stammdaten::PruefeEingabe(p.data, e, row).ok);
        QCOMPARE(e.BezugsJahr, QStringLiteral("0016"));
        QCOMPARE(e.BezugsWoche, QStringLiteral("05"));
    }

    // Two repair orders carry P-001 and one carries M-001. The third argument of
    // SchreibeStammdaten is the number the entry had before, and the orders under that number
    // follow the change.
    void writingReKeysOrDeletesTheRepairOrders()
    {
        Fixture fx(Fixture::SampleRows);
        addRepairOrder(fx, QStringLiteral("P-001"), QStringLiteral("00001"));
        addRepairOrder(fx, QStringLiteral("P-001"), QStringLiteral("00002"));
        addRepairOrder(fx, QStringLiteral("M-001"), QStringLiteral("00001"));
        Plant p;
        MessageRecorder rec;

        // Changed: moved to the new number, all fields written as typed.
        kopf::Komponente e = p.auf(kPumpe);
        // The new number holds an apostrophe, and the name has spaces at both ends. Both are
        // stored exactly as given, without trimming.
        e.IdentNr = QStringLiteral("P-'9");
        e.Text = QStringLiteral(" Pumpe neu ");
        e.Kostenstelle = QStringLiteral("K1");
        e.KeineWartung = QStringLiteral("J");
        e.KeineWartungWocheVon1 = QStringLiteral("10");
        e.KeineWartungWocheBis1 = QStringLiteral("12");
        // Both orders of P-001 move to "P-'9" with their running numbers. The M-001 order is
        // untouched.
        QVERIFY(stammdaten::SchreibeStammdaten(p.data, e, QStringLiteral("P-001")));
        QCOMPARE(repairOrders(fx), (QStringList{"M-001|00001", "P-'9|00001", "P-'9|00002"}));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Text")), QStringLiteral(" Pumpe neu "));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("KeineWartung")), QStringLiteral("J"));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("KeineWartungWocheBis1")), QStringLiteral("12"));
        // The control is read-only again and stands on the saved row.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.data.recordset().text(QStringLiteral("Kostenstelle")), QStringLiteral("K1"));

        // Emptied: deleted.
        e = p.auf(kPumpe);
        // With the number emptied, the orders under the previous number "P-'9" are deleted rather
        // than re-keyed.
        e.IdentNr.clear();
        QVERIFY(stammdaten::SchreibeStammdaten(p.data, e, QStringLiteral("P-'9")));
        QCOMPARE(repairOrders(fx), (QStringList{"M-001|00001"}));

        // No number before: nothing touched, though another one carries it.
        e = p.auf(kPumpe);
        e.IdentNr = QStringLiteral("M-001x");
        // With an empty previous number, no order is re-keyed or deleted. No message is shown in
        // the whole sequence.
        QVERIFY(stammdaten::SchreibeStammdaten(p.data, e, QString()));
        QCOMPARE(repairOrders(fx), (QStringList{"M-001|00001"}));
        QCOMPARE(rec.count(), 0);
    }

    // The trigger aborts every UPDATE on Erfassung, so re-keying the orders fails. The test checks
    // that the master-data write fails with it, leaving both tables as they were.
    void aFailingRepairOrderUpkeepChangesNothing()
    {
        Fixture fx(Fixture::SampleRows);
        addRepairOrder(fx, QStringLiteral("M-001"), QStringLiteral("00001"));
        // SQLite RAISE(ABORT) fails the statement with the text 'gesperrt', which must appear in
        // the reported message.
        fx.db()->execute(QStringLiteral("CREATE TRIGGER [kaputt] BEFORE UPDATE ON [Erfassung] BEGIN "
                                        "SELECT RAISE(ABORT, 'gesperrt'); END"));
        Plant p;
        MessageRecorder rec;

        // Through the dialog: the error is reported and the dialog stays open.
        frmLogin::UserLevel = QStringLiteral("Master");
        p.auf(kMotor);
        bool stillOpen = false;
        // The runner stands in for the user. zeig calls it with the open dialog and returns the
        // dialog's result text.
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.txtIdentNr->setText(QStringLiteral("M-002"));
            d.dbcKostenstelle->setEditText(QStringLiteral("K9"));
            d.cmdOk_Click();
            // Still visible with an empty Tag means OK neither closed the dialog nor set a result.
            stillOpen = d.isVisible() && d.Tag.isEmpty();
            d.cmdCancle_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, true, nullptr), QStringLiteral("Cancel"));
        QVERIFY(stillOpen);
        // Exactly one message, the database error. The stored number and cost centre and the
        // repair order are all unchanged.
        QCOMPARE(rec.count(), 1);
        QVERIFY(rec.last().contains(QStringLiteral("gesperrt")));
        QCOMPARE(feld(fx, kMotor, QStringLiteral("IdentNr")), QStringLiteral("M-001"));
        QCOMPARE(feld(fx, kMotor, QStringLiteral("Kostenstelle")), QString());
        QCOMPARE(repairOrders(fx), (QStringList{"M-001|00001"}));
        // After the failure the control is again a snapshot, showing the number stored before.
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.data.recordset().text(QStringLiteral("IdentNr")), QStringLiteral("M-001"));
    }

    // The clock is held at a fixed moment for this test, so presets that depend on the current
    // time stay repeatable.
    void dialogLoadsSavesAndCancels()
    {
        Fixture fx(Fixture::SampleRows);
        qortest::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        Plant p;
        MessageRecorder rec;

        // An existing entry: Cancel changes nothing.
        p.auf(kPumpe);
        // Cancel after changing the type leaves Typ empty in the table, and the row count stays at
        // five.
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Stammdaten"));
            QCOMPARE(d.dbcBenennung->currentText(), QStringLiteral("Pumpe P1"));
            QCOMPARE(d.txtIdentNr->text(), QStringLiteral("P-001"));
            d.dbcTyp->setEditText(QStringLiteral("anders"));
            d.cmdCancle_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, true, nullptr), QStringLiteral("Cancel"));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Typ")), QString());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf]")).toInt(), 5);

        // OK stores the values and answers "OK"; the lists offer them next time.
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcHersteller->setEditText(QStringLiteral("ACME"));
            // A week typed as "9" is stored as "09", padded on OK.
            d.txtBezugsWoche->setText(QStringLiteral("9"));
            d.cmdOk_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, true, nullptr), QStringLiteral("OK"));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("Hersteller")), QStringLiteral("ACME"));
        QCOMPARE(feld(fx, kPumpe, QStringLiteral("BezugsWoche")), QStringLiteral("09"));
        // After OK the control stands on the saved entry.
        QCOMPARE(p.data.recordset().text(QStringLiteral("FileIndex")), kPumpe);
        p.auf(kMotor);
        QStringList offered;
        // The combo lists are filled only when their popup is opened, so Hersteller is empty at
        // first. After showing and hiding both popups, Hersteller offers the value stored before,
        // and Benennung lists "Vorlage Pumpe" first.
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            // The lists are read when the user opens them.
            QCOMPARE(d.dbcHersteller->count(), 0);
            for (QComboBox* c : {d.dbcHersteller, d.dbcBenennung}) {
                c->showPopup();
                c->hidePopup();
            }
            for (int i = 0; i < d.dbcHersteller->count(); ++i) offered << d.dbcHersteller->itemText(i);
            QCOMPARE(d.dbcBenennung->findText(QStringLiteral("Vorlage Pumpe")), 0);
            d.cmdCancle_Click();
        });
        frmProtokollKopf::zeig(p.data, true, nullptr);
        QVERIFY(offered.contains(QStringLiteral("ACME")));

        // A restricted user is refused by the dialog itself.
        frmLogin::UserLevel = QStringLiteral("User");
        p.auf(kVorlage);
        bool shown = false;
        frmProtokollKopf::setRunner([&](frmProtokollKopf&) { shown = true; });
        QCOMPARE(frmProtokollKopf::zeig(p.data, true, nullptr), QStringLiteral("Cancel"));
        QVERIFY(!shown);
        QCOMPARE(rec.last(), stammdaten::textNichtBerechtigt());
    }

    // Another user changed the entry after the list was read: the dialog
    // shows it as stored now, and its repair orders follow the number
    // stored now when the number is changed.
    void dialogShowsTheEntryAsStoredNow()
    {
        Fixture fx(Fixture::SampleRows);
        Plant p;
        MessageRecorder rec;
        // The entry is opened first, and the other user's change is written afterwards.
        p.auf(kPumpe);
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Typ] = 'T-200', [IdentNr] = 'P-002' WHERE [FileIndex] = ?"),
                         {kPumpe});
        addRepairOrder(fx, QStringLiteral("P-002"), QStringLiteral("00001"));
        QStringList gesehen;
        // The dialog reads the row again as it opens, so it shows the type and number stored now.
        // The order under P-002 is the one re-keyed.
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            gesehen << d.dbcTyp->currentText() << d.txtIdentNr->text();
            d.txtIdentNr->setText(QStringLiteral("P-003"));
            d.cmdOk_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, true, nullptr), QStringLiteral("OK"));
        QCOMPARE(gesehen, (QStringList{"T-200", "P-002"}));
        // Only the order under the number stored now existed, and it moves to P-003. No message
        // appears.
        QCOMPARE(repairOrders(fx), QStringList{"P-003|00001"});
        QCOMPARE(rec.count(), 0);
    }

    // The dialog's OK writes only onto the entry as the dialog read it (its
    // key and every field), and a new entry only into the folder it was
    // made in (its key and its name): another program's change meanwhile
    // stores nothing, names the entry with its number, and the dialog keeps
    // what was typed. A number another component got meanwhile is refused
    // as it is on the first check.
    void dialogWritesOnlyOntoTheEntryAsRead_data()
    {
        // neu opens a new entry instead of an existing one. anweisungen are the statements the
        // other program runs while the question waits. gesagt is the message expected after that
        // question.
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QStringList>("anweisungen");
        QTest::addColumn<QString>("gesagt");
        // The entry the dialog is opened over ("Pumpe P1" unless given).
        QTest::addColumn<QString>("eintrag");
        // Message for a changed entry, naming it by its text. A deleted entry gets a different
        // text.
        const QString pumpeGeaendert = QStringLiteral("'Pumpe P1' wurde inzwischen von einem anderen Programm geändert. Es "
                                                      "wurde nichts gespeichert. Ihre Eingaben stehen noch im Fenster. Wenn "
                                                      "Sie es schließen, zeigt das Fenster dahinter, was die Datenbank jetzt "
                                                      "enthält; geben Sie Ihre Änderung dort noch einmal ein (Fehler 3197).");
        // One field changed by the other program is enough to refuse.
        QTest::newRow("ein Feld geändert")
            << false << QStringList{QStringLiteral("UPDATE ProtokollKopf SET Hersteller = 'Fremd' WHERE FileIndex = '0000000002'")}
            << pumpeGeaendert << QString();
        // The row moves to another key, and a new row takes the old key. The key matches, but the
        // record does not, so it counts as changed.
        QTest::newRow("ein anderer Eintrag unter dem Schlüssel")
            << false
            << QStringList{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = '0000000099', IdentNr = 'P-099' WHERE FileIndex = "
                                          "'0000000002'"),
                           QStringLiteral("INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Katalog, Text) VALUES "
                                          "('0000000002', '0000000001', 'F', '0', 'Fremd')")}
            << pumpeGeaendert << QString();
        // Another component takes N-1 meanwhile, so the number typed now is refused with
        // textIdentNrVergeben.
        QTest::newRow("die Nummer einer anderen Komponente")
            << false << QStringList{QStringLiteral("UPDATE ProtokollKopf SET IdentNr = 'N-1' WHERE FileIndex = '0000000003'")}
            << stammdaten::textIdentNrVergeben() << QString();
        // For a new entry, renaming its folder refuses the store, and the folder is named in the
        // message.
        QTest::newRow("neu, ein anderer Ordner unter dem Schlüssel")
            << true
            << QStringList{QStringLiteral("UPDATE ProtokollKopf SET Text = 'Halle 9' WHERE FileIndex = '0000000001'")}
            << QStringLiteral("'Halle 1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gespeichert. "
                              "Ihre Eingaben stehen noch im Fenster. Wenn Sie es schließen, zeigt das Fenster dahinter, was "
                              "die Datenbank jetzt enthält; geben Sie Ihre Änderung dort noch einmal ein (Fehler 3197).")
            << QString();
        // Its name changed: the old name is not written back over it.
        QTest::newRow("umbenannt")
            << false << QStringList{QStringLiteral("UPDATE ProtokollKopf SET Text = 'Fremd 2' WHERE FileIndex = '0000000002'")}
            << pumpeGeaendert << QString();
        // The dialog is opened over the folder itself, so the folder is named.
        QTest::newRow("ein Ordner umbenannt")
            << false << QStringList{QStringLiteral("UPDATE ProtokollKopf SET Text = 'Fremd 2' WHERE FileIndex = '0000000001'")}
            << QStringLiteral("'Halle 1' wurde inzwischen von einem anderen Programm geändert. Es wurde nichts gespeichert. "
                              "Ihre Eingaben stehen noch im Fenster. Wenn Sie es schließen, zeigt das Fenster dahinter, was "
                              "die Datenbank jetzt enthält; geben Sie Ihre Änderung dort noch einmal ein (Fehler 3197).")
            << kHalle;
        // Another record in its row, under another key: changed, not deleted.
        QTest::newRow("ein anderer Eintrag in seiner Zeile")
            << false
            << QStringList{QStringLiteral("UPDATE ProtokollKopf SET FileIndex = '0000000098', Text = 'Fremd', IdentNr = 'F-098' "
                                          "WHERE FileIndex = '0000000002'")}
            << pumpeGeaendert << QString();
        // A deleted entry gets the "gelöscht" message instead.
        QTest::newRow("gelöscht")
            << false << QStringList{QStringLiteral("DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'")}
            << QStringLiteral("'Pumpe P1' wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts gespeichert. "
                              "Ihre Eingaben stehen noch im Fenster. Wenn Sie es schließen, zeigt das Fenster dahinter, was "
                              "die Datenbank jetzt enthält (Fehler 3167).")
            << QString();
    }

    void dialogWritesOnlyOntoTheEntryAsRead()
    {
        QFETCH(bool, neu);
        QFETCH(QStringList, anweisungen);
        QFETCH(QString, gesagt);
        QFETCH(QString, eintrag);
        // Opened over a folder, no number is typed, since folders refuse identification numbers.
        const bool ordner = eintrag == kHalle;
        Fixture fx(Fixture::SampleRows);
        // The explorer window is built and the folder selected and listed, because NewFileEntry
        // makes the new entry in that list.
        qortest::setExplorerGlobals();
        Plant p;
        qortest::PlantWindow w;
        QVERIFY(RefreshAll(p.data, w));
        w.tvTreeView->selectNode(w.tvTreeView->node(qortest::q(kHalle)));
        RefreshListView(p.data, w, qortest::q(kHalle));
        if (neu)
            QVERIFY(NewFileEntry(p.data, w));
        else
            p.auf(eintrag.isEmpty() ? kPumpe : eintrag);
        // A week typed without the box ticked: OK asks whether to store
        // without it, after its checks; the other program writes while the
        // question waits.
        const QString frage = QStringLiteral("Sie haben Intervalle eingegeben, aber 'Keine Wartung' nicht angeklickt! Bei "
                                             "'OK' werden die Intervalle nicht gespeichert");
        // fremdBeiDerFrage fills vorher. The final comparison expects no change although the other
        // program's statements change the table, so vorher must hold the state after those
        // statements.
        QMap<QString, QByteArray> vorher;
        // When the question text appears, the statements are run against the database file.
        // getan() later shows they ran.
        const qortest::BeiDerFrage dazwischen = fremdBeiDerFrage(fx.dbPath(), frage, anweisungen, vorher);
        // Real message boxes are answered and recorded. The first answer, OK, agrees to drop the
        // weeks, so the store goes on to meet the other program's change.
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbOK});
        bool offen = false;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.dbcTyp->setEditText(QStringLiteral("T-100"));
            if (!ordner) d.txtIdentNr->setText(QStringLiteral("N-1"));
            // Box unticked with a week typed: OK asks the dropped-weeks question after its checks,
            // which is when the other program writes.
            d.chkKeineWartung->setChecked(false);
            d.txtWocheVon1->setText(QStringLiteral("10"));
            d.cmdOk_Click();
            // Still open and still holding the typed type means the typed input was kept.
            offen = d.isVisible() && d.dbcTyp->currentText() == QLatin1String("T-100");
            d.cmdCancle_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, neu ? false : true, &w), QStringLiteral("Cancel"));
        QVERIFY(dazwischen.getan());
        QVERIFY(offen);
        // Exactly two prompts are shown: the question, then the message for this row.
        QCOMPARE(meldungen.prompts, (QStringList{frage, gesagt}));
        // Nothing in any table changed after the other program's writes.
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
    }

    // A new entry is preset from its folder, has no row while the dialog is
    // open, and is stored with its master data on OK; Cancel stores nothing
    // and takes it from the window.
    void newEntryIsPresetAndStoredOnlyWithItsMasterData()
    {
        Fixture fx(Fixture::SampleRows);
        qortest::FixedClock clock(QDateTime(QDate(2026, 3, 4), QTime(10, 0)));
        qortest::setExplorerGlobals();
        // The folder gets a ticked box, weeks 20 to 22 and an empty year, which a new entry below
        // it inherits.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [KeineWartung] = 'J', [KeineWartungWocheVon1] = '20', "
                                        "[KeineWartungWocheBis1] = '22', [BezugsJahr] = '' WHERE [FileIndex] = ?"),
                         {kHalle});
        // A key in use since the counter was set: the new key passes it by.
        fx.addKopf(QStringLiteral("0000000005"), kHalle, QStringLiteral("F"), QStringLiteral("Lüfter"));
        Plant p;
        MessageRecorder rec;
        qortest::PlantWindow w;
        QVERIFY(RefreshAll(p.data, w));
        // Selects a folder in the tree and lists its entries, as a user's click would.
        const auto liste = [&w, &p](const QString& ordner) {
            w.tvTreeView->selectNode(w.tvTreeView->node(qortest::q(ordner)));
            RefreshListView(p.data, w, qortest::q(ordner));
        };
        // Table state before any new entry, compared after Cancel.
        const auto vorher = qortest::tabellenStand(fx.dbPath());

        liste(kHalle);
        // The listed texts before the new item, so Cancel can be shown to restore the list
        // exactly.
        const QStringList gezeigt = [&w] {
            QStringList t;
            for (int i = 0; i < w.lvListView->itemCount(); ++i) t << w.lvListView->itemAt(i)->text(0);
            return t;
        }();
        // NewFileEntry adds an unsaved item to the window. The dialog then opens over it with no
        // row yet.
        QVERIFY(NewFileEntry(p.data, w));
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            // Preset name "File", the empty year, the ticked box with week 22 and no number, all
            // inherited from the folder.
            QCOMPARE(d.dbcBenennung->currentText(), QStringLiteral("File"));
            QCOMPARE(d.txtBezugsJahr->text(), QString());
            QVERIFY(d.chkKeineWartung->isChecked());
            QCOMPARE(d.txtWocheBis1->text(), QStringLiteral("22"));
            QCOMPARE(d.txtIdentNr->text(), QString());
            // Nothing is stored while the dialog is open.
            QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
            d.cmdCancle_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, false, &w), QStringLiteral("Cancel"));
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        // After Cancel no unsaved item remains, and the list reads as before.
        QVERIFY(!w.unsavedEntry);
        QStringList nachher;
        for (int i = 0; i < w.lvListView->itemCount(); ++i) nachher << w.lvListView->itemAt(i)->text(0);
        QCOMPARE(nachher, gezeigt);

        // Below the plant root: the current year and week "01"; OK stores
        // entry and master data together under the next free key.
        liste(QStringLiteral("ROOTProtok"));
        QVERIFY(NewFileEntry(p.data, w));
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            QCOMPARE(d.txtBezugsJahr->text(), QStringLiteral("2026"));
            QCOMPARE(d.txtBezugsWoche->text(), QStringLiteral("01"));
            QVERIFY(!d.chkKeineWartung->isChecked());
            d.dbcBenennung->setEditText(QStringLiteral("Gebläse"));
            d.txtIdentNr->setText(QStringLiteral("N-1"));
            d.cmdOk_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, false, &w), QStringLiteral("OK"));
        // Key 0000000005 is already taken, so the next free key is 0000000006, and the counter row
        // LastIndex then holds "7".
        const QString neu = QStringLiteral("0000000006");
        QCOMPARE(feld(fx, neu, QStringLiteral("Text")), QStringLiteral("Gebläse"));
        QCOMPARE(feld(fx, neu, QStringLiteral("FileAbove")), QStringLiteral("ROOTProtok"));
        QCOMPARE(feld(fx, neu, QStringLiteral("FileTyp")), QStringLiteral("F"));
        QCOMPARE(feld(fx, neu, QStringLiteral("Katalog")), QStringLiteral("0"));
        QCOMPARE(feld(fx, neu, QStringLiteral("BezugsJahr")), QStringLiteral("2026"));
        QCOMPARE(feld(fx, neu, QStringLiteral("KeineWartung")), QStringLiteral("N"));
        QCOMPARE(feld(fx, neu, QStringLiteral("IdentNr")), QStringLiteral("N-1"));
        QCOMPARE(feld(fx, QStringLiteral("LastIndex"), QStringLiteral("Text")), QStringLiteral("7"));
        QCOMPARE(rec.count(), 0);
        // The window's item has the row's key; the control stands on the row.
        QVERIFY(!w.unsavedEntry);
        QVERIFY(w.lvListView->item(qortest::q(neu)));
        // The item now carries the row's key and still shows "File" in its first column.
        QCOMPARE(w.lvListView->item(qortest::q(neu))->text(0), QStringLiteral("File"));
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.data.recordset().text(QStringLiteral("FileIndex")), neu);

        // A new template is checked as a template: no identification number.
        liste(QStringLiteral("ROOTKatalo"));
        // A new folder under the template root. Its week is cleared, which templates allow. It is
        // stored with Katalog "1" and FileTyp "O" and appears as a tree node.
        QVERIFY(NewFolderEntry(p.data, w));
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.txtBezugsWoche->clear();
            d.cmdOk_Click();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, false, &w), QStringLiteral("OK"));
        QCOMPARE(feld(fx, QStringLiteral("0000000007"), QStringLiteral("Katalog")), QStringLiteral("1"));
        QCOMPARE(feld(fx, QStringLiteral("0000000007"), QStringLiteral("FileTyp")), QStringLiteral("O"));
        QVERIFY(w.tvTreeView->node(qortest::q(QStringLiteral("0000000007"))));
        QCOMPARE(rec.count(), 0);
    }

    // The folder of a new entry removed by another user while the dialog was
    // open: OK stores nothing and says so; the dialog stays for Cancel.
    void newEntryInAFolderGoneIsNotStored()
    {
        Fixture fx(Fixture::SampleRows);
        qortest::setExplorerGlobals();
        Plant p;
        MessageRecorder rec;
        qortest::PlantWindow w;
        QVERIFY(RefreshAll(p.data, w));
        w.tvTreeView->selectNode(w.tvTreeView->node(qortest::q(kHalle)));
        RefreshListView(p.data, w, qortest::q(kHalle));
        QVERIFY(NewFileEntry(p.data, w));
        // The folder and the entries kPumpe and kMotor are deleted after the new item was made and
        // before the dialog opens.
        fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] IN (?, ?, ?)"),
                         {kHalle, kPumpe, kMotor});
        const auto vorher = qortest::tabellenStand(fx.dbPath());
        bool offen = false;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.txtIdentNr->setText(QStringLiteral("N-1"));
            d.cmdOk_Click();
            // The runner does not press Cancel. With no result set, zeig still returns "Cancel".
            offen = d.isVisible() && d.Tag.isEmpty();
        });
        QCOMPARE(frmProtokollKopf::zeig(p.data, false, &w), QStringLiteral("Cancel"));
        QVERIFY(offen);
        QCOMPARE(rec.prompts(), QStringList{"'Halle 1' wurde inzwischen von einem anderen Programm gelöscht. Es wurde "
                                            "nichts gespeichert. Ihre Eingaben stehen noch im Fenster. Wenn Sie es "
                                            "schließen, zeigt das Fenster dahinter, was die Datenbank jetzt enthält "
                                            "(Fehler 3167)."});
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        QVERIFY(!w.unsavedEntry);
        // Closed, the window behind shows what is stored: the folder gone,
        // nothing chosen and listed instead of it (no neighbour, not the
        // folder above).
        QVERIFY(!w.tvTreeView->node(qortest::q(kHalle)));
        QVERIFY(!w.tvTreeView->selectedNode());
        // An empty Tag on the list view means no folder is listed.
        QCOMPARE(w.lvListView->Tag, QString());
        QVERIFY(!w.lvListView->item(qortest::q(kPumpe)));
    }

    void inputLayer()
    {
        Fixture fx(Fixture::SampleRows);
        Plant p;
        p.auf(kPumpe);
        MessageRecorder rec;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            // Window weeks: "6" -> "06"; out of range emptied with the message.
            const QList<QPair<QString, QString>> weeks{{"6", "06"}, {"52", "52"}, {"", ""}, {"0", ""}, {"00", ""},
                                                       {"53", ""}, {"ab", ""}};
            for (const auto& w : weeks) {
                rec.clear();
                d.txtWocheVon1->setText(w.first);
                // wocheVerlassen is the check run when a week box is left, and it is called
                // directly here.
                d.eingabe->wocheVerlassen(d.txtWocheVon1);
                QCOMPARE(d.txtWocheVon1->text(), w.second);
                // A message appears only when non-empty input is emptied. For example, "" to ""
                // shows none, while "0" to "" shows one.
                QCOMPARE(rec.count(), w.second.isEmpty() && !w.first.isEmpty() ? 1 : 0);
            }
            // The last message, from "ab", is the week range text.
            QCOMPARE(rec.last(), QStringLiteral("Die Woche muss >= 1 und <= 52 sein"));
            // The year takes digits only.
            d.txtBezugsJahr->clear();
            d.txtBezugsJahr->setFocus();
            // The letter and the space are not accepted, so "2a0 16" becomes "2016".
            QTest::keyClicks(d.txtBezugsJahr, QStringLiteral("2a0 16"));
            QCOMPARE(d.txtBezugsJahr->text(), QStringLiteral("2016"));
            // A full combo takes no further character unless text is selected.
            d.dbcKostenstelle->setEditText(QString(30, QLatin1Char('k')));
            d.dbcKostenstelle->lineEdit()->deselect();
            QVERIFY(!d.eingabe->zeichenErlaubt(d.dbcKostenstelle, QStringLiteral("Kostenstelle")));
            // Typed into the box itself, as the keyboard does.
            d.dbcKostenstelle->setFocus();
            // With the cursor at the end of a full box, typed "xy" is not taken.
            d.dbcKostenstelle->lineEdit()->end(false);
            QTest::keyClicks(d.dbcKostenstelle, QStringLiteral("xy"));
            QCOMPARE(d.dbcKostenstelle->currentText(), QString(30, QLatin1Char('k')));
            // Two selected characters would be replaced, so a character is allowed again.
            d.dbcKostenstelle->lineEdit()->setSelection(0, 2);
            QVERIFY(d.eingabe->zeichenErlaubt(d.dbcKostenstelle, QStringLiteral("Kostenstelle")));
            QCOMPARE(d.txtIdentNr->maxLength(), 40);
            QCOMPARE(d.findChild<QWidget*>(QStringLiteral("cmdLokalisierung"))->toolTip(),
                     QStringLiteral(" Lokalisierungs-Katalog"));
            d.cmdCancle_Click();
        });
        frmProtokollKopf::zeig(p.data, true, nullptr);
    }

    // The master-data dialog driven as a user does: keys with their X11
    // texts, paste, drop, Tab and Enter; then the row read back.
    void inputByEveryWayReachesTheStore()
    {
        Fixture fx(Fixture::SampleRows);
        // Another entry gets a manufacturer, so the manufacturer list holds a longer value
        // starting with the letters typed in the "typed combo text" case. That case checks the
        // typed text is not completed to it.
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Hersteller] = 'Siemens' WHERE [FileIndex] = ?"), {kMotor});
        Plant p;
        MessageRecorder rec;
        struct Fall {
            const char* name;
            std::function<void(frmProtokollKopf&)> eingabe;   // ends with the focus where Enter is pressed
            QStringList meldungen;
            QList<QPair<QString, QString>> gespeichert;         // field, value; empty: the dialog stays open
        };
        // Finds a dialog widget by its object name.
        auto box = [](frmProtokollKopf& d, const char* name) { return d.findChild<QWidget*>(QLatin1String(name)); };
        // Focuses the box, selects all its text and types, so the text replaces the content as a
        // user's typing would.
        auto ersetze = [&](frmProtokollKopf& d, const char* name, const QString& text) {
            QWidget* b = box(d, name);
            qortest::fokus(b);
            qortest::markiere(b);
            qortest::tippe(b, text);
        };
        // Ticks the box, types the "from" week, tabs on and types the "to" week. The focus ends in
        // the "to" box, where Enter is pressed.
        auto wochen = [&](frmProtokollKopf& d, const QString& von, const QString& bis) {
            d.chkKeineWartung->setChecked(true);
            ersetze(d, "txtWocheVon1", von);
            qortest::tab(&d);
            ersetze(d, "txtWocheBis1", bis);
        };
        const QString woche = QStringLiteral("Die Woche muss >= 1 und <= 52 sein");
        bool geklickt = false;   // OK clicked instead of Enter
        const QList<Fall> faelle{
            {"pasted letters never reach the year",
             [&](frmProtokollKopf& d) {
                 // The pasted "ab12" is refused as a whole. The pasted "2016" then replaces the
                 // selection.
                 qortest::fokus(d.txtBezugsJahr);
                 qortest::markiere(d.txtBezugsJahr);
                 qortest::einfuegen(d.txtBezugsJahr, QStringLiteral("ab12"));
                 qortest::einfuegen(d.txtBezugsJahr, QStringLiteral("2016"));
             },
             {},
             {{"BezugsJahr", "2016"}}},
            {"dropped letters neither", [&](frmProtokollKopf& d) {
                 // Dropped "x5" is refused, and dropped "2017" is taken.
                 d.txtBezugsJahr->clear();
                 qortest::fallenLassen(d.txtBezugsJahr, QStringLiteral("x5"));
                 qortest::fallenLassen(d.txtBezugsJahr, QStringLiteral("2017"));
                 qortest::fokus(d.txtBezugsJahr);
             },
             {}, {{"BezugsJahr", "2017"}}},
            {"a year set by the program is checked on store",
             [&](frmProtokollKopf& d) {
                 // setText bypasses the key filter, so the letters reach the box. They are caught
                 // by the check on store with textNurZiffern, and the dialog stays open.
                 d.txtBezugsJahr->setText(QStringLiteral("ab12"));
                 qortest::fokus(d.txtIdentNr);
             },
             {stammdaten::textNurZiffern()},
             {}},
            {"a reference week set by the program", [&](frmProtokollKopf& d) {
                 // A reference week set by code is refused on store with textWochenzahl.
                 d.txtBezugsWoche->setText(QStringLiteral("x5"));
                 qortest::fokus(d.txtIdentNr);
             },
             {stammdaten::textWochenzahl()}, {}},
            {"week typed and Enter: padded", [&](frmProtokollKopf& d) { wochen(d, QStringLiteral("2"), QStringLiteral("5")); },
             {},
             {{"KeineWartung", "J"}, {"KeineWartungWocheVon1", "02"}, {"KeineWartungWocheBis1", "05"}}},
            {"week typed and OK clicked at once: padded", [&](frmProtokollKopf& d) {
                 // OK is clicked right after typing with no Enter. The "from" and "to" weeks are
                 // still padded to "03" and "04" before storing.
                 wochen(d, QStringLiteral("3"), QStringLiteral("4"));
                 QTest::mouseClick(d.cmdOk, Qt::LeftButton);   // press and release with no pause between
                 geklickt = true;
             },
             {}, {{"KeineWartungWocheVon1", "03"}, {"KeineWartungWocheBis1", "04"}}},
            {"week 53 and OK clicked at once: the box's message, once", [&](frmProtokollKopf& d) {
                 // Week 53 with an immediate click shows the week message only once, not once from
                 // the leave check and once from OK.
                 wochen(d, QStringLiteral("1"), QStringLiteral("53"));
                 QTest::mouseClick(d.cmdOk, Qt::LeftButton);
                 geklickt = true;
             },
             {woche}, {}},
            {"week 53 and Enter: refused by the leave check", [&](frmProtokollKopf& d) {
                 // With Enter, leaving the "to" box refuses 53, and nothing is stored.
                 wochen(d, QStringLiteral("1"), QStringLiteral("53"));
             },
             {woche}, {}},
            {"week letters are not typed", [&](frmProtokollKopf& d) { wochen(d, QStringLiteral("x1"), QStringLiteral("y3")); },
             {}, {{"KeineWartungWocheVon1", "01"}, {"KeineWartungWocheBis1", "03"}}},
            {"week set by the program is checked on store", [&](frmProtokollKopf& d) {
                 // Weeks set by code skip the key filter. "ab" is caught by the check on store.
                 d.chkKeineWartung->setChecked(true);
                 d.txtWocheVon1->setText(QStringLiteral("1"));
                 d.txtWocheBis1->setText(QStringLiteral("ab"));
                 qortest::fokus(d.txtIdentNr);
             },
             {stammdaten::textWochenzahl()}, {}},
            {"a typed combo text stays as typed", [&](frmProtokollKopf& d) {
                 // "Sie" is stored as typed, not completed to a longer list value.
                 ersetze(d, "dbcHersteller", QStringLiteral("Sie"));
                 qortest::tab(&d);
             },
             {}, {{"Hersteller", "Sie"}}},
            {"the name is selected on focus: typing replaces it", [&](frmProtokollKopf& d) {
                 // The name is selected when it gets focus. The wait lets that selection happen
                 // before typing, so "Neu" replaces "Pumpe P1".
                 qortest::fokus(d.dbcBenennung);
                 QVERIFY(qortest::warteAufRuhe());
                 qortest::tippe(d.dbcBenennung, QStringLiteral("Neu"));
             },
             {}, {{"Text", "Neu"}}},
            {"Delete with its X11 text in a full combo", [&](frmProtokollKopf& d) {
                 // 30 'k' fill the box. Delete at position 0 leaves 29, so typed "a" fits and "b"
                 // is refused, giving "a" followed by 29 'k'.
                 d.dbcKostenstelle->setEditText(QString(30, QLatin1Char('k')));
                 qortest::fokus(d.dbcKostenstelle);
                 d.dbcKostenstelle->lineEdit()->setCursorPosition(0);
                 qortest::entf(d.dbcKostenstelle);
                 qortest::tippe(d.dbcKostenstelle, QStringLiteral("ab"));   // the first fits again, the second not
             },
             {}, {{"Kostenstelle", QStringLiteral("a") + QString(29, QLatin1Char('k'))}}},
        };
        // The row is reset and reopened for each case, so no case depends on the one before.
        for (const Fall& c : faelle) {
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '2024', [BezugsWoche] = '01', "
                                            "[KeineWartung] = 'N', [KeineWartungWocheVon1] = '', [KeineWartungWocheBis1] = '', "
                                            "[Hersteller] = '', [Kostenstelle] = '', [Text] = 'Pumpe P1' WHERE [FileIndex] = ?"),
                             {kPumpe});
            p.auf(kPumpe);
            rec.clear();
            bool offen = false;
            geklickt = false;
            frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                c.eingabe(d);
                // Enter is pressed unless the case already clicked OK.
                if (!geklickt) qortest::enter(&d);
                // A default button may click a moment later.
                QVERIFY(qortest::warteAufKnoepfe(&d) && qortest::warteAufRuhe());
                offen = d.isVisible();
                // A dialog still open is cancelled, so zeig can return.
                if (offen) d.cmdCancle_Click();
            });
            const QString tag = frmProtokollKopf::zeig(p.data, true, nullptr);
            QVERIFY2(rec.prompts() == c.meldungen, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") +
                                                               rec.prompts().join(QLatin1Char('|'))));
            // The dialog stays open exactly when nothing is expected to be stored.
            QVERIFY2(offen == c.gespeichert.isEmpty(), c.name);
            QCOMPARE(tag, c.gespeichert.isEmpty() ? QStringLiteral("Cancel") : QStringLiteral("OK"));
            for (const auto& f : c.gespeichert) QVERIFY2(feld(fx, kPumpe, f.first) == f.second, c.name);
            // A refused case leaves the year as reset, showing that nothing was written.
            if (c.gespeichert.isEmpty()) QCOMPARE(feld(fx, kPumpe, QStringLiteral("BezugsJahr")), QStringLiteral("2024"));
        }
    }

    void maintenanceFreePeriodsEditor()
    {
        Fixture fx;
        MessageRecorder rec;
        frmLogin::UserName = QStringLiteral("meier");
        // A stored width of 10 twips for the third column is read when the window opens. It is
        // raised to 15 twips, that is 1 pixel.
        SaveSetting(frmWartungsfreieZeit::section(QStringLiteral("\\Spalte02")), QStringLiteral("Width"),
                    QStringLiteral("10"));
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Wartungsfreie Zeiten"));
        QCOMPARE(w->model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("bis Woche"));
        // 660 twips, at least as wide as the caption in the bold face of a selected row
        QHeaderView* kopf = w->DBGrid1->horizontalHeader();
        // 660 twips / 15 = 44 pixels, unless the caption in the bold face plus header padding is
        // wider.
        QCOMPARE(w->DBGrid1->columnWidth(1),
                 std::max(660 / 15, QFontMetrics(headerCaptionFont(kopf, 1)).horizontalAdvance(QStringLiteral("bis Woche")) +
                                        headerPadding(kopf)));
        // kopfLuecken lists header gaps, and it must find none.
        const QStringList luecken = qortest::kopfLuecken(w->DBGrid1);
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
        QCOMPARE(w->DBGrid1->columnWidth(2), 1);   // 10 twips raised to 15
        QCOMPARE(w->model->rowCount(), 1);         // the empty row for a new range

        // Typed into the grid as a user does: a cell is checked when it is
        // taken over, the row when it is left; the table read back.
        QTableView* g = w->DBGrid1;
        qortest::fokus(g);
        // Selects a cell, types into it and takes the text over with Tab or Enter. Processing
        // events lets the cell check run.
        auto zelle = [&](int row, int column, const QString& text, bool tab = false) {
            g->setCurrentIndex(w->model->index(row, column));
            qortest::tippe(g, text);
            if (tab) qortest::tab(g);
            else qortest::enter(g);
            QCoreApplication::processEvents();
        };
        // Moving the current index to another row leaves the row, which runs the row check. The
        // wait lets that finish.
        auto verlasse = [&](int row) {
            g->setCurrentIndex(w->model->index(row, 2));
            QVERIFY(qortest::warteAufRuhe());
        };
        // Reads the table in insertion order, with nulls as empty text, joined by '-'. "05-07-" is
        // weeks 05 to 07 with no comment, and "--nur Kommentar" is a comment alone.
        auto tabelle = [&] {
            QStringList out;
            for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [WocheVon],[WocheBis],[Kommentar] FROM "
                                                                       "[WartungsfreieZeit] ORDER BY _rowid_")))
                out << Nz(r.value(0)) + QLatin1Char('-') + Nz(r.value(1)) + QLatin1Char('-') + Nz(r.value(2));
            return out;
        };
        struct Fall {
            const char* name;
            std::function<void()> eingabe;
            QStringList meldungen, tabelle;
        };
        // The cases run in order on the same table, each starting from the state the one before
        // left.
        const QList<Fall> faelle{
            {"a new range, padded", [&] { zelle(0, 0, "5", true); zelle(0, 1, "7"); verlasse(1); }, {}, {"05-07-"}},
            {"cells refused as they are left, each kept in editing until Esc drops it", [&] {
                 // Each refused value stays in edit mode until Esc drops it, so the stored row
                 // stays "05-07-".
                 for (const char* falsch : {"53", "0", "x"}) {
                     zelle(0, 0, QString::fromLatin1(falsch));
                     QVERIFY(w->DBGrid1->isEditing());
                     qortest::esc(g);
                 }
                 verlasse(1);
             },
             {"Die Woche muß <= 52 sein", "Die Woche muß >= 1 sein", "Es sind nur numerische Zeichen erlaubt"}, {"05-07-"}},
            {"moved by editing the first week first", [&] { zelle(0, 0, "10", true); zelle(0, 1, "12"); verlasse(1); }, {},
             {"10-12-"}},
            {"a reversed range is refused when the row is left", [&] {
                 // A first week of 20 is above the stored 12. The reversed range is refused when
                 // the row is left.
                 zelle(0, 0, "20", true);
                 verlasse(1);
             },
             {"Das Wochen-Intervall ist nicht plausibel"}, {"10-12-"}},
            {"and the user is back on it to correct it", [&] {
                 // After the refusal the current row is the refused one again, so it can be
                 // corrected there.
                 QCOMPARE(g->currentIndex().row(), 0);
                 zelle(0, 1, "25");
                 verlasse(1);
             },
             {}, {"20-25-"}},
            {"one week, and a comment only", [&] {
                 // The second row holds a single week, 05 to 05. The third row holds only a
                 // comment.
                 zelle(1, 0, "5", true);
                 zelle(1, 1, "5");
                 verlasse(0);
                 zelle(2, 2, "nur Kommentar");
                 verlasse(0);
             },
             {}, {"20-25-", "05-05-", "--nur Kommentar"}},
        };
        for (const Fall& c : faelle) {
            rec.clear();
            c.eingabe();
            QVERIFY2(rec.prompts() == c.meldungen, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + rec.prompts().join(QLatin1Char('|'))));
            QVERIFY2(tabelle() == c.tabelle, qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + tabelle().join(QLatin1Char('|'))));
        }
        // Three stored rows plus the empty row for a new range.
        QCOMPARE(w->model->rowCount(), 4);
        // A row refused as the window closes keeps the window open.
        rec.clear();
        // A "to" week of 3 is below 20, so closing is refused with the range message and then a
        // critical one, and the window stays open.
        zelle(0, 1, "3", true);
        QVERIFY(!w->close());
        QCOMPARE(rec.prompts(), (QStringList{QStringLiteral("Das Wochen-Intervall ist nicht plausibel"),
                                             kMeldungZeitenNichtGeschrieben}));
        QCOMPARE(rec.shown().last().style, int(vbCritical));
        // Corrected to 30, the row is updated rather than added, so there are still three rows.
        zelle(0, 1, "30");
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [WocheVon],[WocheBis],[Kommentar] FROM [WartungsfreieZeit] "
                                               "ORDER BY _rowid_")).size(), 3);

        // Closing keeps the layout; a Werker gets a read-only grid.
        w->close();
        QCOMPARE(GetSetting(frmWartungsfreieZeit::section(QStringLiteral("\\Zeile")), QStringLiteral("Height")),
                 QStringLiteral("420"));
        QCOMPARE(GetSetting(frmWartungsfreieZeit::section(), QStringLiteral("WindowState")), QStringLiteral("0"));
        // The instance goes away only after the close is processed, so the test waits for it.
        QTRY_VERIFY(!frmWartungsfreieZeit::instance());
        // For Werker the grid shows the three rows without an empty new row. Cells are not
        // editable, and setData is refused.
        frmLogin::UserLevel = QStringLiteral("Werker");
        frmWartungsfreieZeit::zeig();
        w = frmWartungsfreieZeit::instance();
        QCOMPARE(w->model->rowCount(), 3);
        QVERIFY(!(w->model->flags(w->model->index(0, 0)) & Qt::ItemIsEditable));
        QVERIFY(!w->model->setData(w->model->index(0, 2), QStringLiteral("x")));
    }
};

// (Another process of it may be the other program that writes.)
QOR_QTEST_MAIN_MIT_HALTER(TestStammdaten)
#include "tst_stammdaten.moc"
