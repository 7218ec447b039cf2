// The feedback window: roles, view selection, lists, finding entry.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "feedback/befundeingabe.h"
#include "feedback/frmRueckmeldung.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/gezeichnet.h"

using namespace rueckmeldung;
using fbtest::Order;

namespace {

// Builds two components under ROOTProtok. Pumpe has ident P-1 and an Elektro order that was never
// reported, with empty plan time and Verbal, quantity 2,5 and interval 4W. Antrieb has no ident
// number and a Mechanik order already reported as F with plan time 1,5.
void fill(qortest::Fixture& fx)
{
    fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
               QStringLiteral("0"), QStringLiteral("P-1"));
    fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Antrieb"));
    fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                          QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                          {{QStringLiteral("PlanZeit"), QString(QLatin1String(""))},
                           {QStringLiteral("Verbal"), QString(QLatin1String(""))},
                           {QStringLiteral("Materialmenge"), QStringLiteral("2,5")},
                           {QStringLiteral("Text"), QStringLiteral("Lager prüfen")},
                           {QStringLiteral("Intervall"), QStringLiteral("4W")}}});
    fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Antrieb"), QStringLiteral("2016"), QStringLiteral("05"),
                          QStringLiteral("000100"), QStringLiteral("0020"), QStringLiteral("Mechanik"),
                          {{QStringLiteral("Befund"), QStringLiteral("F")}, {QStringLiteral("Rückmeldung"), QStringLiteral("J")},
                           {QStringLiteral("Verbal"), QStringLiteral("p")}, {QStringLiteral("PlanZeit"), QStringLiteral("1,5")}}});
}

// Unloads the window first, so no window from an earlier slot is open while the user level and
// worker trade change. An empty gewerk clears the trade.
void setLevel(const QString& level, const QString& gewerk = QString())
{
    frmRueckmeldung::Unload();
    frmLogin::UserLevel = level;
    strWerkerGewerk = gewerk;
}

}  // namespace

class TestFrmRueckmeldung : public QObject {
    Q_OBJECT

private slots:
    // Runs after every slot, a failed one included, so no modal runner or worker level carries
    // over into the next slot.
    void cleanup()
    {
        frmRueckmeldung::setModalRunner({});
        setLevel(QStringLiteral("Administrator"));
    }

    // Only Werker loses booking and sees a single order of its own trade. Auswerter keeps the full
    // list but can neither cancel, report nor book.
    void roles_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("storno");     // CheckStorno and its warnings shown
        QTest::addColumn<bool>("report");     // zurückmelden, IS-Auftrag
        QTest::addColumn<bool>("book");       // verbuchen, löschen
        QTest::addColumn<int>("orders");      // orders in the list of week 2016/05
        QTest::newRow("Administrator") << "Administrator" << true << true << true << 2;
        QTest::newRow("Master") << "Master" << true << true << true << 2;
        QTest::newRow("User") << "User" << true << true << true << 2;
        QTest::newRow("Werker") << "Werker" << true << true << false << 1;
        QTest::newRow("Auswerter") << "Auswerter" << false << false << false << 2;
    }
    void roles()
    {
        QFETCH(QString, level);
        QFETCH(bool, storno);
        QFETCH(bool, report);
        QFETCH(bool, book);
        QFETCH(int, orders);
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        // The trade is given in lower case while the order's trade is Elektro. The Werker row's
        // count of 1 therefore requires the match to ignore case.
        setLevel(level, QStringLiteral("elektro"));
        bool ran = false;
        // The runner is called while the window is shown, so the checks see the state that zeig
        // set up for this level.
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            QCOMPARE(w.windowTitle(), QStringLiteral("Rückmeldung"));
            QVERIFY(w.isMaximized());
            QCOMPARE(w.cmbView->currentText(), QStringLiteral("Woche - Komponente"));
            QCOMPARE(w.lblTreeView->text(), QStringLiteral("Kompon&enten"));
            QCOMPARE(w.CheckStorno->isVisible(), storno);
            QCOMPARE(w.LabelStorno->isVisible(), storno);
            QCOMPARE(w.cmdRueckmeldung->isEnabled(), report);
            QCOMPARE(w.cmdISAuftrag->isEnabled(), report);
            QCOMPARE(w.cmdVerbuchen->isEnabled(), book);
            QCOMPARE(w.cmdLoeschen->isEnabled(), book);
            QVERIFY(w.cmdDrucken[0]->isEnabled());
            QCOMPARE(w.listRowCount(), orders);
            // Typed into the cost-centre box itself, as the keyboard does: it stops at the field size.
            w.dbcKostenstelle->setEditText(QString(30, QLatin1Char('k')));
            w.dbcKostenstelle->setFocus();
            w.dbcKostenstelle->lineEdit()->end(false);
            QTest::keyClicks(w.dbcKostenstelle, QStringLiteral("xy"));
            QCOMPARE(w.dbcKostenstelle->currentText(), QString(30, QLatin1Char('k')));
            w.dbcKostenstelle->setEditText(QString());
            // The handlers check the level themselves.
            w.cmbMeldungsCode->setCurrentIndex(2);
            // Three answers, in order: yes to booking, no to deleting, and no to deleting the
            // week.
            msgs.answer({vbYes, vbNo, vbNo});   // booked, not deleted; no week deletion
            w.cmdRueckmeldung_Click();
            // Each handler is called directly, even when its button is disabled, so only the level
            // check inside the handler stops a forbidden action.
            w.cmdVerbuchen_Click();
            w.cmdLoeschen_Click();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        // Exactly one order becomes 'S' where reporting is allowed, and none otherwise.
        const int reported = fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Befund] = 'S'"));
        QCOMPARE(reported, report ? 1 : 0);
        // Both orders survive because deletion was declined. The table Rückmeldungen2016 appears
        // only where booking is allowed.
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")), 2);
        QCOMPARE(fx.db()->tableExists(QStringLiteral("Rückmeldungen2016")), book);
    }

    void viewsAndLists()
    {
        qortest::Fixture fx;
        fill(fx);
        setLevel(QStringLiteral("Administrator"));
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            // Sorted by name ascending: Antrieb first.
            QCOMPARE(w.listText(1, 0), QStringLiteral("Antrieb"));
            // Year and week are joined by two dashes. A null cost centre shows as one space.
            QCOMPARE(w.listText(1, 1), QStringLiteral("2016--05"));
            QCOMPARE(w.listText(1, 4), QStringLiteral(" "));   // null cost centre
            // Each click on column 0 flips the sort order. Descending puts Pumpe first, and the
            // next click brings Antrieb back to the top.
            w.lvListView_ColumnClick(0);
            QCOMPARE(w.listText(1, 0), QStringLiteral("Pumpe"));
            w.lvListView_ColumnClick(0);
            QCOMPARE(w.listText(1, 0), QStringLiteral("Antrieb"));
            // Grouping chosen while shown: the caption follows.
            w.cmbView->setCurrentIndex(0);
            QCOMPARE(w.lblTreeView->text(), QStringLiteral("Komponenten"));
            QCOMPARE(w.tvTreeView->topLevelItem(0)->text(0), QStringLiteral("Antrieb"));
            QCOMPARE(w.listRowCount(), 1);
            // Overview: left frame hidden, detail fields empty, total row.
            w.cmbView->setCurrentIndex(1);
            w.cmbAuftraege->setCurrentIndex(1);
            QVERIFY(!w.fraLeft->isVisible());
            QVERIFY(w.lvListView2->isVisible());
            QVERIFY(w.txtJahr->text().isEmpty());
            QCOMPARE(w.overviewRowCount(), 3);
            QCOMPARE(w.overviewText(1, 0), QStringLiteral("  GESAMT:"));
            QCOMPARE(w.overviewText(1, 4), QStringLiteral("1,5"));
            // Sorting the overview moves the total to the last row, and clicking that row leaves
            // the title empty.
            w.lvListView2_ColumnClick(0);
            QCOMPARE(w.overviewText(3, 0), QStringLiteral("  GESAMT:"));
            w.lvListView2_ItemClick(3);   // the total row: empty title
            QVERIFY(w.lblTitel->text().isEmpty());
            // Switching back to mode 0 restores the left frame.
            w.cmbAuftraege->setCurrentIndex(0);
            QVERIFY(w.fraLeft->isVisible());
            // Filter "nur zur&ückgemeldete Aufträge".
            w.optOption_Click(2);
            QCOMPARE(w.listRowCount(), 1);
            w.optOption_Click(0);
            QCOMPARE(w.listRowCount(), 2);
            w.close();
            QVERIFY(!w.isVisible());
        });
        frmRueckmeldung::instance().zeig();
        // Reopening keeps the filter and list mode.
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) { QCOMPARE(w.listRowCount(), 2); });
        frmRueckmeldung::instance().zeig();
    }

    // The headings of both lists are drawn whole, also in the bold face of
    // a selected row.
    void headingsWholeWhileARowIsSelected()
    {
        qortest::Fixture fx;
        fill(fx);
        setLevel(QStringLiteral("Administrator"));
        QStringList luecken;
        bool ran = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            ran = true;
            // The window is shown and exposed so the headers are really painted before kopfLuecken
            // inspects them.
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            // Every gap found in a header is collected. The slot passes only when neither list
            // reports any.
            luecken << qortest::kopfLuecken(w.lvListView);
            w.cmbView->setCurrentIndex(1);
            w.cmbAuftraege->setCurrentIndex(1);
            QVERIFY(w.lvListView2->isVisible());
            luecken << qortest::kopfLuecken(w.lvListView2);
            w.close();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(ran);
        QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join(QStringLiteral("; "))));
    }

    void findingEntry()
    {
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        setLevel(QStringLiteral("Administrator"));
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            // Ascending is the default sort, so one click makes it descending and row 1 is Pumpe.
            w.lvListView_ColumnClick(0);   // descending: Pumpe first
            w.ShowAuftrag(1);
            // Display of a never reported order.
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
            // The empty stored plan time shows as 0,0 and no report code is selected. The empty
            // Verbal selects index 2, as keyRules states.
            QCOMPARE(w.txtZeit->text(), QStringLiteral("0,0"));
            QCOMPARE(w.txtMaterialMenge->text(), QStringLiteral("2,5"));
            QCOMPARE(w.cmbMeldungsCode->currentIndex(), -1);
            QCOMPARE(w.cmbVerbal->currentIndex(), 2);
            QCOMPARE(w.lblStatus->text(), QStringLiteral(" nicht zurückgemeldet "));
            QCOMPARE(w.lblIntervall->text(), QStringLiteral("4W"));
            // Quantity checked first: only its message.
            w.txtMaterialMenge->setText(QStringLiteral("1,2,3"));
            w.txtZeit->setText(QStringLiteral("x"));
            w.cmdRueckmeldung_Click();
            QCOMPARE(msgs.prompts(), (QStringList{"Die 'Material-Menge' muß numerisch sein"}));
            // "Fehler" with an empty time.
            w.txtMaterialMenge->setText(QStringLiteral("2,5"));
            w.txtZeit->clear();
            // Code index 1 with an empty time still reports. The row's column 5 turns to J, and
            // the stored time becomes 0,0.
            w.cmbMeldungsCode->setCurrentIndex(1);
            w.cmdRueckmeldung_Click();
            QCOMPARE(w.lblStatus->text(), QStringLiteral(" zurückgemeldet "));
            QCOMPARE(w.listText(1, 5), QStringLiteral("J"));
            // A text longer than its field: an error, the row unchanged.
            msgs.clear();
            w.cmbMeldungsCode->setCurrentIndex(0);
            // The box limit is raised so that all 300 characters reach the handler. Storing fails
            // with a numbered error, and the row keeps 'Lager prüfen'.
            w.txtAuftragstext->setMaxLength(1000);
            w.txtAuftragstext->setText(QString(300, QLatin1Char('x')));
            w.cmdRueckmeldung_Click();
            QCOMPARE(msgs.count(), 1);
            QVERIFY(msgs.last().startsWith(QLatin1String("Fehler Nummer:")));
            // Immediate cancellation by a click on the order; the refused text is dropped on the question.
            w.CheckStorno->setChecked(true);
            msgs.clear();
            msgs.answer({vbNo});
            w.lvListView_ItemClick(2);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
        });
        frmRueckmeldung::instance().zeig();
        // Pumpe keeps F, J, 0,0 and its text from the earlier successful report. Antrieb ends as
        // 'S', with its Verbal in upper case.
        const auto row = fx.db()->query(QStringLiteral("SELECT [Befund],[Rückmeldung],[PlanZeit],[Verbal],[Text] FROM [Auftrag] "
                                                       "WHERE [TeIndex] = '0000000001'"));
        QCOMPARE(row.first(), (QVariantList{"F", "J", "0,0", " ", "Lager prüfen"}));
        const auto antrieb = fx.db()->query(QStringLiteral("SELECT [Befund],[Verbal] FROM [Auftrag] WHERE [TeIndex] = '0000000002'"));
        QCOMPARE(antrieb.first(), (QVariantList{"S", "P"}));
    }

    // A repair order from a finding: origin "WI", kind "Befundbearbeitung WI",
    // the order's text as description, a worker's own trade; a component
    // without identification number gives none.
    void repairOrder()
    {
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        // A worker of trade Elektro: only Pumpe is listed, and the repair order carries that
        // trade.
        setLevel(QStringLiteral("Werker"), QStringLiteral("Elektro"));
        bool shown = false;
        // The capture window's runner does nothing except record that the window was opened.
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein&) { shown = true; });
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            QCOMPARE(w.listRowCount(), 1);   // Pumpe, the own trade
            w.cmdISAuftrag_Click();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(shown);
        const auto rows = fx.db()->query(QStringLiteral("SELECT [Name],[IdentNr],[AuftragsHerkunft],[Auftragsart],[Schadensart],"
                                                        "[Bemerkung],[Gewerk] FROM [Erfassung]"));
        QCOMPARE(rows.size(), 1);
        // One row, holding the component name, the ident number, the order text as Bemerkung and
        // the worker's trade.
        QCOMPARE(rows.first(), (QVariantList{"Pumpe", "P-1", "1", "1", "0", "Lager prüfen", "Elektro"}));

        setLevel(QStringLiteral("Administrator"));
        shown = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            // The default ascending sort puts Antrieb in row 1.
            w.ShowAuftrag(1);   // Antrieb: no identification number
            w.cmdISAuftrag_Click();
        });
        frmRueckmeldung::instance().zeig();
        // Without an ident number no capture window opens. A message names the reason, and no
        // second row is stored.
        QVERIFY(!shown);
        QVERIFY(msgs.last().startsWith(QLatin1String("Zu dieser Komponente existiert keine Ident-Nr. !")));
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")), 1);
        // The capture window's runner and instance are cleared so later slots start without them.
        frmErfassungAllgemein::setModalRunner({});
        frmErfassungAllgemein::unload();
    }

    // The detail boxes by every way of input, with the keys' X11 texts:
    // Delete works everywhere, also in a full box; time and quantity take
    // digits and the comma, pasted or typed; nothing else reaches the order.
    void inputByEveryWay()
    {
        qortest::Fixture fx;
        fill(fx);
        qortest::MessageRecorder msgs;
        setLevel(QStringLiteral("Administrator"));
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            w.lvListView_ColumnClick(0);
            w.ShowAuftrag(1);
            // Each case holds the box, its text before input, the way of input as passed to
            // gibEin, the text entered, and the text expected afterwards.
            struct Fall {
                QWidget* box;
                QString vorher;
                const char* weg;
                QString eingabe, nachher;
            };
            const QString voll(30, QLatin1Char('k'));
            // Typing "1a,5" into the time gives 1,5, because the letter is dropped. Pasting "ab"
            // or dropping "x5" leaves the box empty. Forty characters pasted into dbcMaterial are
            // refused. The full cost-centre box loses one character on entf but takes nothing
            // typed or pasted.
            const QList<Fall> faelle{
                {w.txtZeit, "1,5", "entf", "", ",5"},
                {w.txtMaterialMenge, "2,5", "entf", "", ",5"},
                {w.txtZeit, "", "tippe", "1a,5", "1,5"},
                {w.txtZeit, "", "einfuegen", "ab", ""},
                {w.txtMaterialMenge, "", "einfuegen", "3,25", "3,25"},
                {w.txtMaterialMenge, "", "fallen", "x5", ""},
                {w.dbcKostenstelle, voll, "entf", "", voll.mid(1)},
                {w.dbcKostenstelle, voll, "tippe", "x", voll},
                {w.dbcKostenstelle, voll, "einfuegen", "x", voll},
                {w.dbcMaterial, "", "einfuegen", QString(40, QLatin1Char('m')), QString()},
            };
            for (const Fall& c : faelle) {
                const QString weg = QLatin1String(c.weg);
                // gibEin returns the text the box holds after the input, which must equal the
                // expected text. A mismatch reports the box name, the way of input and the actual
                // text.
                const QString ist = qortest::gibEin(c.box, weg, c.vorher, c.eingabe);
                QVERIFY2(ist == c.nachher,
                         qPrintable(c.box->objectName() + QLatin1Char(' ') + weg + QLatin1String(": ") + ist));
            }
            // Pasted letters never reach the stored time.
            w.txtZeit->setText(QStringLiteral("1,5"));
            w.txtMaterialMenge->clear();
            qortest::fokus(w.txtZeit);
            w.txtZeit->selectAll();
            qortest::einfuegen(w.txtZeit, QStringLiteral("ab"));
            w.cmbMeldungsCode->setCurrentIndex(0);
            w.cmdRueckmeldung_Click();
        });
        frmRueckmeldung::instance().zeig();
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [PlanZeit] FROM [Auftrag] WHERE [TeIndex] = '0000000001'")).toString(),
                 QStringLiteral("1,5"));
    }

    void keyRules()
    {
        // Null and unknown Verbal values map to -1, and the empty string maps to 2. The report
        // code lookup maps a lower-case "r" to index 0.
        QCOMPARE(VerbalIndex(QVariant()), -1);
        QCOMPARE(VerbalIndex(QStringLiteral("X")), -1);
        QCOMPARE(VerbalIndex(QStringLiteral("")), 2);
        QCOMPARE(MeldungsCodeIndex(QStringLiteral("r")), 0);
    }
};

QTEST_MAIN(TestFrmRueckmeldung)
#include "tst_frmrueckmeldung.moc"
