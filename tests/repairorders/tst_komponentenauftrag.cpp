// "IS-Auftrag erstellen" in the main window for the component the list
// shows, while another program changes that component. A change of its data
// (its name, its identification number) is no refusal: the new order takes
// the data as stored now. Only another record in its place is refused: the
// component deleted, renumbered, or another component under its key. Then no
// order is stored, the list shows what is stored, standing on the component
// where it is now (or on nothing), and the one message says so in the words
// of this command; given again, the command works on the component found.
//
// The same order raised from a finding in the feedback window: the windows
// of the finding and of the repair order write their own rows, and a write
// in one never makes the other refuse its next one.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "explorer/modExplorerStd.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/feedback/feedbackfixture.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");
const QString kPumpe = QStringLiteral("0000000002");

// "Pumpe P1" as another program sees it; feld is the column it changes.
qortest::Datensatz pumpe(const QString& feld)
{
    return {QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), kPumpe}}, QStringLiteral("Pumpe P1"),
            {QStringLiteral("IdentNr")}, feld, feld == QLatin1String("IdentNr") ? QStringLiteral("P-777") : QString()};
}

// Every repair order stored: name, number, running number.
QStringList auftraege(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral(
             "SELECT [Name],[IdentNr],[LaufendeNummer] FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer]")))
        l << z.value(0).toString() + QLatin1Char('|') + z.value(1).toString() + QLatin1Char('|') + z.value(2).toString();
    return l;
}

// The key of the list's selected entry, "" for none.
QString gewaehlt(frmMain* m)
{
    const QTreeWidgetItem* item = m->lvListView->selectedItem();
    return item ? StoredKey(KeyedItemView::key(item)) : QString();
}


// "Pumpe P1" of "Halle 1" clicked in the main window's list, "Datei" →
// "Stammdaten" chosen and "P-001-neu" typed as its Ident-Nr., OK.
void neueIdentNr(frmMain* m)
{
    QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
    QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
    frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
        d.show();
        QVERIFY(QTest::qWaitForWindowActive(&d, qortest::kWarteGrenzeMs));
        qortest::fokus(d.txtIdentNr);
        qortest::markiere(d.txtIdentNr);
        qortest::tippe(d.txtIdentNr, QStringLiteral("P-001-neu"));
        d.cmdOk_Click();
    });
    qortest::waehle(m, m->mnuFile, m->mnuFileEigenschaften);
    QVERIFY(qortest::keineMeldungOffen());
    frmProtokollKopf::setRunner({});
}

// The overview of the repair orders opened, its one order clicked.
frmISAuftraege& uebersichtAufDemAuftrag()
{
    frmISAuftraege& u = frmISAuftraege::instance();
    u.zeig(QString());
    if (!QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs) || u.model().rowCount() != 1) qWarning("overview not shown");
    QTest::mouseClick(u.DBGridAuftraege->viewport(), Qt::LeftButton, {},
                      u.DBGridAuftraege->visualRect(u.model().index(0, 1)).center());
    return u;
}

// "Pumpe P1" of "Halle 1" clicked in the main window's list.
void pumpeInDerListe(frmMain* m)
{
    QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
    QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
}

// An order of "Pumpe P1" in the overview, clicked; then the main window
// active again beside it.
frmISAuftraege& uebersichtNebenDemHauptfenster(qortest::Fixture& fx, frmMain*& m)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[Lohnkosten],[ErledigtJN],[erledigtam]) VALUES "
                                    "('Pumpe P1','P-001','00001','2016.01.01','0','2030.01.01','10',0,'')"));
    m = qortest::openMainWindow(QStringLiteral("Administrator"));
    if (!QTest::qWaitForWindowExposed(m)) qWarning("main window not shown");
    frmISAuftraege& u = uebersichtAufDemAuftrag();
    if (u.DBGridAuftraege->currentIndex().row() != 0) qWarning("order not clicked");
    qortest::aktiviere(m->lvListView);
    if (!QTest::qWaitForWindowActive(m, qortest::kWarteGrenzeMs)) qWarning("main window not active");
    return u;
}
// Beside the overview: a command of the main window's menu "Aufträge"
// ("IS-Aufträge bearbeiten", "IS-Auftrag erstellen"), and in the recording
// window it opens the order moved to (">" until the window shows it) and
// drin run.
void imErfassungsfenster(frmMain* m, QAction* befehl, const QString& lfdNr,
                         const std::function<void(frmErfassungAllgemein&)>& drin)
{
    bool lief = false;
    frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
        lief = true;
        e.show();
        QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
        for (int i = 0; i < 10 && e.strAktLaufendeNummer != lfdNr; ++i)
            QTest::mouseClick(e.cmdMoveNext, Qt::LeftButton, {}, e.cmdMoveNext->rect().center());
        QCOMPARE(e.strAktLaufendeNummer, lfdNr);
        drin(e);
    });
    qortest::waehle(m, m->mnuAuftrag, befehl);
    frmErfassungAllgemein::setModalRunner({});
    QVERIFY(lief);
    QVERIFY(!frmErfassungAllgemein::isLoaded());
}

// The rows of the overview ("00001 10": running number and labour cost).
QStringList zeilen(frmISAuftraege& u)
{
    QStringList l;
    for (int r = 0; r < u.model().rowCount(); ++r)
        l << u.model().text(r, QStringLiteral("LaufendeNummer")) + QLatin1Char(' ') + u.model().text(r, QStringLiteral("Lohnkosten"));
    return l;
}

// Ctrl+D in the overview's grid, as the keyboard sends it.
void strgD(frmISAuftraege& u)
{
    qortest::aktiviere(u.DBGridAuftraege);
    QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
    QTest::sendKeyEvent(QTest::Press, u.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, u.DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
    QVERIFY(qortest::keineMeldungOffen());
}

}  // namespace

class TestKomponentenauftrag : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        frmProtokollKopf::setRunner({});
        if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().close();
        frmErfassungAllgemein::setModalRunner({});
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
        if (frmMain::instance()) delete frmMain::instance();
    }

    void anderesProgrammAendertDieKomponente_data()
    {
        QTest::addColumn<int>("eingriff");
        QTest::addColumn<QString>("feld");
        for (const qortest::Eingriff e : qortest::kAlleEingriffe) {
            // A change of the users is none of the component's.
            if (e == qortest::Eingriff::AngemeldeterNeu) continue;
            QTest::newRow(qPrintable(qortest::inWorten(e))) << int(e) << QStringLiteral("Text");
        }
        QTest::newRow("Ident-Nr geändert") << int(qortest::Eingriff::FeldGeaendert) << QStringLiteral("IdentNr");
    }

    void anderesProgrammAendertDieKomponente()
    {
        QFETCH(int, eingriff);
        QFETCH(QString, feld);
        const auto e = qortest::Eingriff(eingriff);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(kHalle)));
        QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
        QCOMPARE(gewaehlt(m), kPumpe);

        const qortest::Eingriffsplan plan = qortest::planeEingriff(fx.dbPath(), pumpe(feld), e);
        QVERIFY(!plan.anweisungen.isEmpty());
        QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), plan.anweisungen));
        // The component as stored now.
        const auto jetzt = [&](const QString& key) {
            const auto z = fx.db()->query(QStringLiteral("SELECT [Text],[IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {key});
            return z.isEmpty() ? QString() : z.first().value(0).toString() + QLatin1Char('|') + z.first().value(1).toString();
        };
        const QString danach = plan.schluesselDanach.isEmpty() ? QString() : plan.schluesselDanach.first();

        QStringList geoeffnet;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            geoeffnet << w.strAktName + QLatin1Char('|') + w.strAktIdentNr + QLatin1Char('|') + w.strAktLaufendeNummer;
        });
        qortest::EchteMeldungen meldungen;
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragErstellen);
        QVERIFY(qortest::keineMeldungOffen());

        // A write by the component's key lands where the record set's would:
        // the component itself, renamed or not, or the table rebuilt.
        // A column filled that was empty is a change of its data as well.
        const bool schreibt = qortest::fehlerNach(e) == 0 || qortest::wieBeurteilt(e) == qortest::Eingriff::FeldGeaendert;
        if (schreibt) {
            const QString name = jetzt(kPumpe);
            QVERIFY2(meldungen.prompts.isEmpty(), qPrintable(meldungen.prompts.join(QLatin1Char('\n'))));
            QCOMPARE(geoeffnet, QStringList{name + QStringLiteral("|00001")});
            QCOMPARE(auftraege(fx), QStringList{name + QStringLiteral("|00001")});
            return;
        }
        QCOMPARE(geoeffnet, QStringList());
        QCOMPARE(auftraege(fx), QStringList());
        QCOMPARE(meldungen.prompts.size(), 1);
        const QString text = meldungen.prompts.first();
        const int fehler = e == qortest::Eingriff::Geloescht ? int(db::errRecordDeleted) : int(db::errRecordChanged);
        QVERIFY2(text.startsWith(QStringLiteral("'Pumpe P1' wurde inzwischen von einem anderen Programm ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(text));
        // Nothing was typed: no change to enter again; the list shows what is stored.
        QVERIFY2(!text.contains(QStringLiteral("Änderung")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält")), qPrintable(text));
        if (fehler == db::errRecordChanged)
            QVERIFY2(text.contains(QStringLiteral("erstellen Sie den IS-Auftrag dann noch einmal")), qPrintable(text));
        QCOMPARE(m->lvListView->item(QuotedKey(kPumpe)) != nullptr, !jetzt(kPumpe).isEmpty());
        // The list stands on the component where it is now, or on nothing.
        QCOMPARE(gewaehlt(m), danach);
        if (danach.isEmpty()) return;

        // Given again: the order for the component chosen, under its new key.
        meldungen.prompts.clear();
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragErstellen);
        QVERIFY(qortest::keineMeldungOffen());
        if (e == qortest::Eingriff::Zwilling) {
            // The copy under the old key holds the same Ident-Nr.: no order
            // is raised for a number two components hold.
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Diese Komponente hat eine nicht-eindeutige Ident-Nr. !")});
            QCOMPARE(auftraege(fx), QStringList());
            return;
        }
        QVERIFY2(meldungen.prompts.isEmpty(), qPrintable(meldungen.prompts.join(QLatin1Char('\n'))));
        QCOMPARE(auftraege(fx), QStringList{QStringLiteral("Pumpe P1|P-001|00001")});
    }

    // The user's own change first: "Stammdaten" of "Pumpe P1", a new
    // Ident-Nr. stored (its orders take it too). The repair order for the
    // component the list shows is then stored with it, without a refusal.
    void eigeneStammdatenDavor()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        qortest::EchteMeldungen meldungen;
        neueIdentNr(m);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe}).toString(),
                 QStringLiteral("P-001-neu"));
        QStringList geoeffnet;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) { geoeffnet << w.strAktIdentNr; });
        qortest::waehle(m, m->mnuAuftrag, m->mnuAuftraegeISAuftragErstellen);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(geoeffnet, QStringList{QStringLiteral("P-001-neu")});
        QCOMPARE(auftraege(fx), QStringList{QStringLiteral("Pumpe P1|P-001-neu|00001")});
    }

    // A repair order raised from the finding of "Pumpe": the recording
    // window stores what is typed into the new order, the finding is then
    // reported in the feedback window, and the order opened from the
    // overview and changed once more: each write lands, no window refuses.
    void befundUndIsAuftrag()
    {
        qortest::Fixture fx;
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), QStringLiteral("P-1"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("PlanZeit"), QStringLiteral("1")}, {QStringLiteral("Text"), QStringLiteral("Lager prüfen")}}});
        const auto klicke = [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); };
        qortest::EchteMeldungen meldungen;
        int erfasst = 0;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& e) {
            ++erfasst;
            e.show();
            QVERIFY(QTest::qWaitForWindowActive(&e, qortest::kWarteGrenzeMs));
            qortest::fokus(e.F->txtLohnkosten);
            qortest::markiere(e.F->txtLohnkosten);
            qortest::tippe(e.F->txtLohnkosten, QStringLiteral("555"));
            klicke(e.cmdOk);
            QVERIFY(!e.isVisible());
        });
        bool gelaufen = false;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            gelaufen = true;
            w.show();
            QVERIFY(QTest::qWaitForWindowActive(&w, qortest::kWarteGrenzeMs));
            QCOMPARE(w.listRowCount(), 1);
            const QPoint p = w.lvListView->visualRect(w.lvListView->model()->index(0, 0)).center();
            QTest::mouseClick(w.lvListView->viewport(), Qt::LeftButton, {}, p);
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-1"));
            klicke(w.cmdISAuftrag);
            QVERIFY(qortest::warteBis([&w] { return QApplication::activeModalWidget() == &w; }));
            qortest::fokus(w.txtZeit);
            qortest::markiere(w.txtZeit);
            qortest::tippe(w.txtZeit, QStringLiteral("2"));
            klicke(w.cmdRueckmeldung);
            QVERIFY(qortest::warteBis([&w] { return QApplication::activeModalWidget() == &w; }));
            w.hide();
        });
        frmRueckmeldung::instance().zeig();
        QVERIFY(gelaufen);
        QCOMPARE(erfasst, 1);
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [IdentNr] = 'P-1'")).toString(),
                 QStringLiteral("555"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Rückmeldung] || '/' || [PlanZeit] FROM [Auftrag] WHERE [TeIndex] = '0000000001'")).toString(),
                 QStringLiteral("J/2"));

        // The order opened from the overview: changed once more.
        frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel& d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d, qortest::kWarteGrenzeMs));
            qortest::fokus(d.F->txtLohnkosten);
            qortest::markiere(d.F->txtLohnkosten);
            qortest::tippe(d.F->txtLohnkosten, QStringLiteral("600"));
            klicke(d.cmdOk);
        });
        frmISAuftraege& u = uebersichtAufDemAuftrag();
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), 0);
        qortest::enter(u.DBGridAuftraege);
        QVERIFY(qortest::keineMeldungOffen());
        u.close();
        frmErfassungAllgemeinEinzel::setModalRunner({});
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [IdentNr] = 'P-1'")).toString(),
                 QStringLiteral("600"));
    }

    // The overview of the repair orders stays open while the user gives
    // "Pumpe P1" a new Ident-Nr. in its master data (its order takes it
    // too): the overview shows the order as stored, standing on it, and
    // its delete is no refusal of the user's own change.
    void eigeneStammdatenBeiOffenerUebersicht()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = nullptr;
        frmISAuftraege& u = uebersichtNebenDemHauptfenster(fx, m);
        QVERIFY(m->isActiveWindow() && u.model().rowCount() == 1);
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), 0);
        qortest::EchteMeldungen meldungen;
        neueIdentNr(m);
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(u.model().text(0, QStringLiteral("IdentNr")), QStringLiteral("P-001-neu"));
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), 0);

        qortest::aktiviere(u.DBGridAuftraege);
        QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
        meldungen.antworte({vbYes});
        qortest::waehleMenuepunkt(&u, QStringLiteral("&Zeile"), QStringLiteral("&Löschen"));
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Wollen Sie wirklich löschen?\n\nAusgewählt ist der Auftrag "
                                                               "'Pumpe P1 / P-001-neu / 00001'.")});
        QCOMPARE(auftraege(fx), QStringList());
        u.close();
    }

    // The overview stays open while the user works on its orders in the
    // recording window: the labour cost of the order chosen in the overview
    // typed, "&OK"; or the order deleted there. As soon as that window has
    // closed, the overview shows the orders as stored, on the order chosen
    // and with the marks the user set (an order gone is neither), and its
    // next command meets no change of the user's own: the delete of that
    // order, alone or marked with another, goes through, and Enter on the
    // grid opens no order that is gone, and says nothing of another program.
    void erfassungsfensterBeiOffenerUebersicht_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::newRow("Lohnkosten, Strg+D") << QStringLiteral("Strg+D");
        QTest::newRow("Lohnkosten, beide markiert, Strg+D") << QStringLiteral("markiert");
        QTest::newRow("gelöscht, Enter") << QStringLiteral("Enter");
    }
    void erfassungsfensterBeiOffenerUebersicht()
    {
        QFETCH(QString, befehl);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                        "[ZuErledigenBis],[Lohnkosten],[ErledigtJN],[erledigtam]) VALUES "
                                        "('Pumpe P1','P-001','00001','2016.01.01','0','2030.01.01','10',0,''), "
                                        "('Pumpe P1','P-001','00002','2016.01.02','0','2030.01.01','20',0,'')"));
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        frmISAuftraege& u = frmISAuftraege::instance();
        u.zeig(QString());
        QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
        QCOMPARE(zeilen(u), (QStringList{QStringLiteral("00001 10"), QStringLiteral("00002 20")}));
        // The first order chosen (and with Shift the second marked too).
        QTest::mouseClick(u.DBGridAuftraege->viewport(), Qt::LeftButton, {}, u.DBGridAuftraege->visualRect(u.model().index(0, 1)).center());
        if (befehl == QLatin1String("markiert"))
            QTest::mouseClick(u.DBGridAuftraege->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              u.DBGridAuftraege->visualRect(u.model().index(1, 1)).center());
        const int markiert = int(u.DBGridAuftraege->selectionModel()->selectedRows().size());
        const int aktuell = u.DBGridAuftraege->currentIndex().row();

        qortest::EchteMeldungen meldungen;
        qortest::aktiviere(m->lvListView);
        QVERIFY(QTest::qWaitForWindowActive(m, qortest::kWarteGrenzeMs));
        if (befehl == QLatin1String("Enter")) {
            meldungen.antworte({vbYes});
            imErfassungsfenster(m, m->mnuAuftraegeISAuftragBearbeiten, QStringLiteral("00001"), [](frmErfassungAllgemein& e) {
                QTest::mouseClick(e.cmdDelete, Qt::LeftButton, {}, e.cmdDelete->rect().center());
                QVERIFY(QTest::qWaitFor([&e] { return QApplication::activeModalWidget() == &e; }));
                e.close();
            });
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Diesen IS-Auftrag wirklich löschen?")});
            meldungen.prompts.clear();
            // Gone from the overview at once; the overview on no order.
            QCOMPARE(zeilen(u), QStringList{QStringLiteral("00002 20")});
            QCOMPARE(u.DBGridAuftraege->currentIndex().row(), -1);
            bool geoeffnet = false;
            frmErfassungAllgemeinEinzel::setModalRunner([&](frmErfassungAllgemeinEinzel&) { geoeffnet = true; });
            qortest::aktiviere(u.DBGridAuftraege);
            QVERIFY(QTest::qWaitForWindowActive(&u, qortest::kWarteGrenzeMs));
            qortest::enter(u.DBGridAuftraege);
            QVERIFY(qortest::keineMeldungOffen());
            frmErfassungAllgemeinEinzel::setModalRunner({});
            QVERIFY(!geoeffnet);
            QCOMPARE(meldungen.prompts, QStringList());
            u.close();
            return;
        }
        imErfassungsfenster(m, m->mnuAuftraegeISAuftragBearbeiten, QStringLiteral("00001"), [](frmErfassungAllgemein& e) {
            qortest::fokus(e.F->txtLohnkosten);
            qortest::markiere(e.F->txtLohnkosten);
            qortest::tippe(e.F->txtLohnkosten, QStringLiteral("3,5"));
            QTest::mouseClick(e.cmdOk, Qt::LeftButton, {}, e.cmdOk->rect().center());
        });
        QCOMPARE(meldungen.prompts, QStringList());
        // Shown as stored at once, the choice and the marks kept.
        QCOMPARE(zeilen(u), (QStringList{QStringLiteral("00001 3,5"), QStringLiteral("00002 20")}));
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), aktuell);
        QCOMPARE(int(u.DBGridAuftraege->selectionModel()->selectedRows().size()), markiert);

        meldungen.antworte({vbYes});
        strgD(u);
        if (befehl == QLatin1String("markiert")) {
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Möchten Sie die markierten Aufträge wirklich löschen?")});
            QCOMPARE(auftraege(fx), QStringList());
        } else {
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("Wollen Sie wirklich löschen?\n\nAusgewählt ist der Auftrag "
                                                                   "'Pumpe P1 / P-001 / 00001'.")});
            QCOMPARE(auftraege(fx), QStringList{QStringLiteral("Pumpe P1|P-001|00002")});
        }
        u.close();
    }

    // The overview stays open while the user raises a new order for "Pumpe
    // P1" from the main window's list ("IS-Auftrag erstellen", "&OK" in the
    // recording window): the overview lists it as soon as that window has
    // closed, still on the order the user chose there.
    void isAuftragErstellenBeiOffenerUebersicht()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = nullptr;
        frmISAuftraege& u = uebersichtNebenDemHauptfenster(fx, m);
        QVERIFY(m->isActiveWindow() && u.model().rowCount() == 1);
        pumpeInDerListe(m);
        qortest::EchteMeldungen meldungen;
        imErfassungsfenster(m, m->mnuAuftraegeISAuftragErstellen, QStringLiteral("00002"), [](frmErfassungAllgemein& e) {
            QTest::mouseClick(e.cmdOk, Qt::LeftButton, {}, e.cmdOk->rect().center());
        });
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(zeilen(u), (QStringList{QStringLiteral("00001 10"), QStringLiteral("00002 0")}));
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), 0);
        u.close();
    }

    // The same while the user deletes "Pumpe P1" in the main window (its
    // repair order goes with it): the overview no longer lists the order.
    void komponenteGeloeschtBeiOffenerUebersicht()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = nullptr;
        frmISAuftraege& u = uebersichtNebenDemHauptfenster(fx, m);
        QVERIFY(m->isActiveWindow() && u.model().rowCount() == 1);
        pumpeInDerListe(m);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes, vbYes, vbYes});
        qortest::waehle(m, m->mnuFile, m->mnuFileDelete);
        QVERIFY(qortest::keineMeldungOffen());
        QCOMPARE(auftraege(fx), QStringList());
        QCOMPARE(u.model().rowCount(), 0);
        QCOMPARE(u.DBGridAuftraege->currentIndex().row(), -1);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestKomponentenauftrag)
#include "tst_komponentenauftrag.moc"
