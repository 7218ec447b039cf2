// The main window's master-data command: which dialog opens (or which refusal
// is shown) by user level, entry and selection, through menu, popup, toolbar
// and F8; and the list row and tree node showing the stored values afterwards.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/stammdaten.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "anlage/schluessel.h"
#include "core/startup.h"
#include "db/dberror.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/testsupport.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");

frmMain* openMain(const QString& level)
{
    return qortest::openMainWindow(level);
}

using qortest::listFolder;
using qortest::selectRows;

// "Motor M1" as the list shows it: name and Ident-Nr. (its own), Kostenstelle
// and Hersteller as the list's further columns; its type is shown nowhere.
qortest::Datensatz motorWieGelistet()
{
    qortest::Datensatz d{QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), QStringLiteral("0000000003")}},
                         QStringLiteral("Motor M1"), {QStringLiteral("IdentNr")}};
    d.verborgen = QStringLiteral("Typ");
    return d;
}

QTreeWidgetItem* row(frmMain* m, const QString& text)
{
    for (int i = 0; i < m->lvListView->itemCount(); ++i)
        if (m->lvListView->itemAt(i)->text(0) == text) return m->lvListView->itemAt(i);
    return nullptr;
}

// The sample plant in the main window of a Master, "Halle 1" listed and
// "Pumpe P1" selected, with the stand of its tables then.
struct HalleGelistet {
    qortest::Fixture fx{qortest::Fixture::SampleRows};
    qortest::MessageRecorder rec;
    frmMain* m = nullptr;
    QMap<QString, QByteArray> vorher;

    HalleGelistet()
    {
        m = openMain(QStringLiteral("Master"));
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Pumpe P1")});
        vorher = qortest::tabellenStand(fx.dbPath());
    }
    // The tables changed since.
    QStringList geaendert() const { return qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())); }
};

}  // namespace

class TestStammdatenBefehl : public QObject {
    Q_OBJECT

    QString opened_;   // "single", "mass" or ""

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0, 3, 8};   // Kostenstelle, Hersteller
        opened_.clear();
        frmProtokollKopf::setRunner([this](frmProtokollKopf& d) {
            opened_ = QStringLiteral("single");
            d.cmdCancle_Click();
        });
        frmProtokollKopfMassen::setRunner([this](frmProtokollKopfMassen& d) {
            opened_ = QStringLiteral("mass");
            d.cmdCancle_Click();
        });
    }

    void cleanup()
    {
        frmProtokollKopf::setRunner({});
        frmProtokollKopfMassen::setRunner({});
        delete frmMain::instance();
    }

    void commandTable_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<QString>("target");   // plant, template, root, several
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("message");
        const QString refused = stammdaten::textNichtBerechtigt();
        const QString root = QStringLiteral("'WI-Rundgang' und 'Standards' besitzen keine Stammdaten ");
        for (const char* level : {"Administrator", "Master", "User", "Werker(Elektro)", "Auswerter"}) {
            const QString l = QLatin1String(level);
            const bool all = l == QLatin1String("Administrator") || l == QLatin1String("Master");
            const bool user = l == QLatin1String("User");
            QTest::addRow("%s plant", level) << l << "plant" << (all || user ? "single" : "") << (all || user ? "" : refused);
            QTest::addRow("%s template", level) << l << "template" << (all ? "single" : "") << (all ? "" : refused);
            QTest::addRow("%s root", level) << l << "root" << "" << root;
            // Several rows: the mass change, refused before it opens to a level that may change nothing.
            QTest::addRow("%s several", level) << l << "several" << (all || user ? "mass" : "") << (all || user ? "" : refused);
        }
    }

    void commandTable()
    {
        QFETCH(QString, level);
        QFETCH(QString, target);
        QFETCH(QString, opened);
        QFETCH(QString, message);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(level);
        if (target == QLatin1String("plant")) {
            listFolder(m, QuotedKey(kHalle));
            selectRows(m, {QStringLiteral("Motor M1")});
            m->Form_KeyDown(Qt::Key_F8);
        } else if (target == QLatin1String("template")) {
            listFolder(m, QuotedKey(kRootKatalo));
            selectRows(m, {QStringLiteral("Vorlage Pumpe")});
            m->mnuPopUpLv1Eigenschaften_Click();
        } else if (target == QLatin1String("root")) {
            listFolder(m, QuotedKey(kRootKatalo));
            m->tvTreeView->setFocus();
            m->mnuPopUpTvEigenschaften_Click();
        } else {
            listFolder(m, QuotedKey(kHalle));
            selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
            m->Toolbar_ButtonClick(m->toolbarButton(QStringLiteral("Eigenschaften")));
        }
        QCOMPARE(opened_, opened);
        QCOMPARE(rec.last(), message);
        if (opened == QLatin1String("single")) QCOMPARE(m->statusText(), QStringLiteral("Verändere Stammdaten"));
    }

    // The entry as the tree or the list shows it: when another program has
    // renamed it since, the dialog does not open onto the row as it is now;
    // the message names the entry as shown, nothing is stored, and the
    // window shows what is stored.
    void folderChangedSinceShownOpensNothing()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Master"));
        listFolder(m, QuotedKey(kHalle));
        m->tvTreeView->selectNode(m->tvTreeView->node(QuotedKey(kHalle)));
        m->tvTreeView->setFocus();
        QVERIFY(qortest::anderesProgrammSchreibt(
            fx.dbPath(), {{QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Fremd' WHERE [FileIndex] = ?"), {kHalle}}}));
        const auto vorher = qortest::tabellenStand(fx.dbPath());
        m->mnuPopUpTvEigenschaften_Click();
        QCOMPARE(opened_, QString());
        QCOMPARE(rec.count(), 1);
        QVERIFY2(rec.last().startsWith(QStringLiteral("'Halle 1' wurde inzwischen von einem anderen Programm geändert")),
                 qPrintable(rec.last()));
        QVERIFY2(rec.last().contains(QStringLiteral("(Fehler 3197)")), qPrintable(rec.last()));
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Fremd"));
    }

    // "Motor M1" chosen in the list of "Halle 1" or among the hits of the
    // search view, alone (the master-data dialog) or with "Pumpe P1" (the
    // mass change); then another program changes it, every way it can. F8
    // opens a dialog only onto the entries as the list showed them (the
    // table rebuilt, they still are); otherwise nothing opens, the message
    // names the entry with the error a write by its key meets, says that
    // nothing opened (no change to enter again), the list shows what is
    // stored, and the marks stand on the entries chosen as they stand now.
    void changedSinceShownOpensNothing_data()
    {
        QTest::addColumn<bool>("mehrere");
        QTest::addColumn<bool>("suche");
        QTest::addColumn<int>("eingriff");
        qortest::Datensatz motor = motorWieGelistet();
        for (const bool mehrere : {false, true})
            for (const bool suche : {false, true})
                for (const qortest::Eingriff e : qortest::kAlleEingriffe) {
                    if (!qortest::moeglich(motor, e)) continue;
                    QTest::addRow("%s, %s, %s", mehrere ? "Massenänderung" : "Stammdaten", suche ? "Suchansicht" : "Liste",
                                  qPrintable(qortest::inWorten(e)))
                        << mehrere << suche << int(e);
                }
    }
    void changedSinceShownOpensNothing()
    {
        QFETCH(bool, mehrere);
        QFETCH(bool, suche);
        QFETCH(int, eingriff);
        const auto e = qortest::Eingriff(eingriff);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Master"));
        listFolder(m, QuotedKey(kHalle));
        if (suche) qortest::waehle(m, m->mnuView, m->mnuViewMode[1]);
        selectRows(m, mehrere ? QStringList{QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")}
                              : QStringList{QStringLiteral("Motor M1")});
        const qortest::Eingriffsplan plan = qortest::planeEingriff(fx.dbPath(), motorWieGelistet(), e);
        QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), plan.anweisungen));
        const auto vorher = qortest::tabellenStand(fx.dbPath());
        m->Form_KeyDown(Qt::Key_F8);
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        if (qortest::fehlerNach(e) == 0) {
            QCOMPARE(rec.prompts(), QStringList());
            QCOMPARE(opened_, mehrere ? QStringLiteral("mass") : QStringLiteral("single"));
            return;
        }
        QCOMPARE(opened_, QString());
        QCOMPARE(rec.count(), 1);
        const QString text = rec.last();
        QVERIFY2(text.startsWith(QStringLiteral("'Motor M1' wurde inzwischen von einem anderen Programm ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("(Fehler %1)").arg(qortest::fehlerNach(e))), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("es wurde nichts geöffnet")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Änderung")), qPrintable(text));
        // The marks on the entries chosen, as they stand now (none on one
        // that holds other values now).
        QStringList markiert;
        for (QTreeWidgetItem* i : m->lvListView->selectedItems()) markiert << StoredKey(KeyedItemView::key(i));
        markiert.sort();
        QStringList erwartet = qortest::wieBeurteilt(e) == qortest::Eingriff::FeldGeaendert ? QStringList() : plan.schluesselDanach;
        if (mehrere) erwartet << QStringLiteral("0000000002");
        erwartet.sort();
        QCOMPARE(markiert, erwartet);
    }

    void okShowsTheStoredValuesInRowAndNode()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Master"));
        QVERIFY(m->mnuFileEigenschaften->isEnabled());
        QVERIFY(m->toolbarButton(QStringLiteral("Eigenschaften"))->isEnabled());
        listFolder(m, QuotedKey(kRootProtok));
        selectRows(m, {QStringLiteral("Halle 1")});
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Halle A"));
            d.dbcKostenstelle->setEditText(QStringLiteral("K 4711"));
            d.cmdOk_Click();
        });
        m->mnuFileEigenschaften_Click();
        QTreeWidgetItem* item = row(m, QStringLiteral("Halle A"));
        QVERIFY(item);
        QCOMPARE(item->text(1), QStringLiteral("K 4711"));
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Halle A"));

        // The mass change: every selected row shows its stored values.
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        rec.answer({vbYes});
        frmProtokollKopfMassen::setRunner([](frmProtokollKopfMassen& d) {
            d.dbcHersteller->setEditText(QStringLiteral("ACME"));
            d.dbcKostenstelle->setEditText(QStringLiteral(" "));
            d.cmdOk_Click();
        });
        // (The rows show what is stored; the mass change writes only onto
        // entries as their rows show them.)
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Kostenstelle] = 'alt'"));
        m->DataProtokollKopf.refresh();
        for (const char* t : {"Motor M1", "Pumpe P1"}) row(m, QLatin1String(t))->setText(1, QStringLiteral("alt"));
        m->mnuFileEigenschaften_Click();
        for (const char* t : {"Motor M1", "Pumpe P1"}) {
            QCOMPARE(row(m, QLatin1String(t))->text(2), QStringLiteral("ACME"));
            QCOMPARE(row(m, QLatin1String(t))->text(1), QString());
        }
    }

    // The folder listed renamed by its master data (F8 on its tree node):
    // the list's title and the window's caption name it by its new name.
    void folderRenamedNamesTitleAndCaption()
    {
        HalleGelistet h;
        frmMain* m = h.m;
        m->tvTreeView->selectNode(m->tvTreeView->node(QuotedKey(kHalle)));
        m->tvTreeView->setFocus();
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle 1"));
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Halle A"));
            d.cmdOk_Click();
        });
        m->Form_KeyDown(Qt::Key_F8);
        QCOMPARE(h.rec.count(), 0);
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->text(0), QStringLiteral("Halle A"));
        QCOMPARE(m->lblTitle[1]->text(), QStringLiteral("Inhalt von: 'WI-Rundgang\\Halle A'"));
        QCOMPARE(m->windowTitle(), QStringLiteral("'QOR' - WI-Rundgang\\Halle A"));
    }

    void newEntryCancelledGoesAgain()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder rec;
        frmMain* m = openMain(QStringLiteral("Administrator"));
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Pumpe P1")});
        QString presetName;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            presetName = d.dbcBenennung->currentText();
            d.cmdCancle_Click();
        });
        m->mnuFileNeuOrdner_Click();
        QCOMPARE(presetName, QStringLiteral("Ordner"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf]")).toInt(), 5);
        QCOMPARE(m->lvListView->itemCount(), 2);
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->childCount(), 0);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt(), 2);

        // A folder made in the tree's selected folder, which the list does not
        // show: the dialog is for the new folder, and Cancel takes only it.
        QTreeWidgetItem* standards = m->tvTreeView->node(QuotedKey(kRootKatalo));
        m->tvTreeView->selectNode(standards);
        presetName.clear();
        m->mnuFileNeuOrdner_Click();
        QCOMPARE(presetName, QStringLiteral("Ordner"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf]")).toInt(), 5);
        QCOMPARE(standards->childCount(), 0);
        QCOMPARE(m->lvListView->itemCount(), 2);
        QVERIFY(row(m, QStringLiteral("Pumpe P1")));
        listFolder(m, QuotedKey(kHalle));
        selectRows(m, {QStringLiteral("Pumpe P1")});

        // Saved: the new component keeps the name typed and is listed with it.
        frmProtokollKopf::setRunner([](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Lüfter"));
            d.txtIdentNr->setText(QStringLiteral("L-1"));
            d.cmdOk_Click();
        });
        m->mnuFileNeuProtokoll_Click();
        QVERIFY(row(m, QStringLiteral("Lüfter")));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [IdentNr] FROM [ProtokollKopf] WHERE [Text] = ?"),
                                 {QStringLiteral("Lüfter")}).toString(),
                 QStringLiteral("L-1"));
    }

    // The program ends while the master-data dialog of a new installation or
    // component is open: nothing of the entry had been stored, so nothing of
    // it is left behind.
    void programEndWithTheDialogOpenLeavesNoEntry()
    {
        HalleGelistet h;
        qortest::MessageRecorder& rec = h.rec;
        frmMain* m = h.m;
        const qortest::EndProgramTrap trap;
        QStringList waehrendOffen;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.dbcKostenstelle->setEditText(QStringLiteral("K 1"));
            d.txtIdentNr->setText(QStringLiteral("N-1"));
            waehrendOffen << h.geaendert();
            EndProgramNow();
        });
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, m->mnuFileNeuOrdner_Click());
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, m->mnuFileNeuProtokoll_Click());
        QCOMPARE(waehrendOffen, QStringList());
        QCOMPARE(h.geaendert(), QStringList());
        QCOMPARE(rec.count(), 0);
    }

    // "OK" in the master-data dialog of a new component while another program
    // holds the database, and with its n-th write failing (n = 1, 2, …): one
    // message each time, nothing stored, the dialog open with what was typed
    // and the window as it was; then OK stores entry and master data together.
    void okFailingStoresNothingUntilItGetsThrough()
    {
        HalleGelistet h;
        qortest::Fixture& fx = h.fx;
        qortest::MessageRecorder& rec = h.rec;
        frmMain* m = h.m;
        const auto fenster = [m] {
            QStringList s{qortest::names(m->lvListView).join(QLatin1Char('|')),
                          qortest::selectedNames(m->lvListView).join(QLatin1Char('|')), m->statusText(),
                          m->DataProtokollKopf.recordsetType() == db::RecordsetType::Snapshot ? QStringLiteral("Snapshot")
                                                                                            : QStringLiteral("Dynaset")};
            if (m->DataProtokollKopf.recordset().hasCurrent())
                s << m->DataProtokollKopf.recordset().text(QStringLiteral("FileIndex"));
            if (m->unsavedEntry) s << m->unsavedEntry->text << KeyedItemView::key(m->lvListView->selectedItem());
            return s;
        };
        const auto eingaben = [](frmProtokollKopf& d) {
            return QStringList{d.dbcBenennung->currentText(), d.dbcKostenstelle->currentText(), d.txtIdentNr->text(),
                               d.txtBezugsJahr->text(), d.txtBezugsWoche->text()};
        };
        int fehlschlaege = 0;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            d.dbcBenennung->setEditText(QStringLiteral("Gebläse"));
            d.dbcKostenstelle->setEditText(QStringLiteral("K 1"));
            d.txtIdentNr->setText(QStringLiteral("N-1"));
            const QStringList getippt = eingaben(d);
            const QStringList stand = fenster();
            QVERIFY(m->unsavedEntry);
            const auto pruefe = [&](const QString& wo, const QString& beschreibung) {
                QVERIFY2(rec.count() == 1, qPrintable(wo + rec.prompts().join(QStringLiteral(" | "))));
                QVERIFY2(rec.last().contains(QStringLiteral("Neuer Eintrag konnte nicht angelegt werden")), qPrintable(wo + rec.last()));
                QVERIFY2(rec.last().contains(beschreibung), qPrintable(wo + rec.last()));
                QVERIFY2(d.isVisible() && d.Tag.isEmpty(), qPrintable(wo));
                QCOMPARE(eingaben(d), getippt);
                QCOMPARE(fenster(), stand);
                QCOMPARE(h.geaendert(), QStringList());
                rec.clear();
            };
            {
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                d.cmdOk_Click();
            }
            pruefe(QStringLiteral("gehalten: "),
                   db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"))));
            for (int n = 1;; ++n) {
                QVERIFY(n < 400);
                const auto art = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
                bool getroffen = false;
                {
                    qortest::Schreibfehler fehler(n, art);
                    d.cmdOk_Click();
                    getroffen = fehler.getroffen();
                }
                if (!getroffen) break;
                ++fehlschlaege;
                const int nummer = art == qortest::Schreibfehler::Voll ? 3026 : 3043;
                pruefe(QStringLiteral("Schreibvorgang %1: ").arg(n),
                       db::textWithNumber(nummer, db::errorDescription(nummer, QStringLiteral("QOR.mdb"))));
                if (QTest::currentTestFailed()) return;
            }
            QCOMPARE(d.Tag, QStringLiteral("OK"));
        });
        m->mnuFileNeuProtokoll_Click();
        QVERIFY(fehlschlaege >= 4);
        QCOMPARE(rec.count(), 0);

        // Stored once, with its master data, under the key the counter gave.
        const QString neu = QStringLiteral("0000000005");
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileAbove] = ?"), {kHalle}).toInt(), 3);
        const QVariantList zeile = fx.db()
                                       ->query(QStringLiteral("SELECT [Text],[FileTyp],[Katalog],[Kostenstelle],[IdentNr] "
                                                              "FROM [ProtokollKopf] WHERE [FileIndex] = ? AND [FileAbove] = ?"),
                                               {neu, kHalle})
                                       .value(0);
        QCOMPARE(zeile, (QVariantList{QStringLiteral("Gebläse"), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("K 1"),
                                      QStringLiteral("N-1")}));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'")).toString(),
                 QStringLiteral("6"));
        // The list shows it under its key, with the stored values.
        QVERIFY(!m->unsavedEntry);
        QTreeWidgetItem* item = m->lvListView->item(QuotedKey(neu));
        QVERIFY(item);
        QCOMPARE(item->text(0), QStringLiteral("Gebläse"));
        QCOMPARE(item->text(1), QStringLiteral("K 1"));
        QCOMPARE(m->lvListView->selectedItems(), QList<QTreeWidgetItem*>{item});
    }

    // Cancel after a failed OK: the new entry goes from the window, and
    // nothing was stored.
    void cancelAfterAFailedOkStoresNothing()
    {
        HalleGelistet h;
        qortest::MessageRecorder& rec = h.rec;
        frmMain* m = h.m;
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            {
                qortest::Schreibfehler fehler(3, qortest::Schreibfehler::Voll);
                d.cmdOk_Click();
                QVERIFY(fehler.getroffen());
            }
            QCOMPARE(rec.count(), 1);
            d.cmdCancle_Click();
        });
        m->mnuFileNeuOrdner_Click();
        QCOMPARE(h.geaendert(), QStringList());
        QVERIFY(!m->unsavedEntry);
        QCOMPARE(qortest::names(m->lvListView), (QStringList{"Motor M1", "Pumpe P1"}));
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->childCount(), 0);
    }

    // F8 while another program holds the database: the entry (the entries
    // marked, for the mass change) cannot be read, which is said once in the
    // words for a window that did not open; no dialog opens.
    void whileHeldSaysNoWindowOpened_data()
    {
        QTest::addColumn<bool>("mehrere");
        QTest::newRow("Stammdaten") << false;
        QTest::newRow("Massenänderung") << true;
    }
    void whileHeldSaysNoWindowOpened()
    {
        QFETCH(bool, mehrere);
        HalleGelistet h;
        if (mehrere) selectRows(h.m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        {
            qortest::DatabaseHolder halter(h.fx.dbPath());
            QVERIFY(halter.holding());
            h.m->Form_KeyDown(Qt::Key_F8);
        }
        QCOMPARE(opened_, QString());
        QCOMPARE(h.rec.count(), 1);
        QVERIFY2(h.rec.last().contains(QStringLiteral("Es wurde nichts gelesen, und das Fenster wurde nicht geöffnet.")),
                 qPrintable(h.rec.last()));
        QVERIFY2(!h.rec.last().contains(QStringLiteral("bleibt, wie es war")), qPrintable(h.rec.last()));
    }

    // The window's own master-data change (name, Ident-Nr, a shown column;
    // one entry or several) is no other program's: every later command of
    // the main window on that entry, in the structure view and in a search
    // view, and a paste of it copied or cut before the change, does its work
    // without a refusal.
    void ownChangeIsNoRefusal_data()
    {
        QTest::addColumn<QString>("aenderung");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<bool>("suche");
        for (const char* a : {"Name", "Ident-Nr", "Kostenstelle", "Massenänderung"})
            for (const char* b : {"Stammdaten", "Umbenennen", "Löschen", "Kopieren davor", "Ausschneiden davor"})
                for (const bool suche : {false, true}) {
                    if (suche && QLatin1String(b).endsWith(QLatin1String("davor"))) continue;
                    QTest::addRow("%s, %s%s", a, b, suche ? ", Suchansicht" : "") << a << b << suche;
                }
    }
    void ownChangeIsNoRefusal()
    {
        QFETCH(QString, aenderung);
        QFETCH(QString, befehl);
        QFETCH(bool, suche);
        const QString kPumpe = QStringLiteral("0000000002");
        HalleGelistet h;
        frmMain* m = h.m;
        if (suche) {
            m->mnuViewMode_Click(1);
            QCOMPARE(m->mainMode, 1);
            selectRows(m, {QStringLiteral("Pumpe P1")});
        }
        if (befehl == QLatin1String("Kopieren davor")) m->mnuEditCopy_Click();
        if (befehl == QLatin1String("Ausschneiden davor")) m->mnuEditCut_Click();
        QString name = QStringLiteral("Pumpe P1");
        if (aenderung == QStringLiteral("Massenänderung")) {
            selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
            h.rec.answer({vbYes});
            frmProtokollKopfMassen::setRunner([](frmProtokollKopfMassen& d) {
                d.dbcKostenstelle->setEditText(QStringLiteral("K 9"));
                d.cmdOk_Click();
            });
        } else {
            frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                if (aenderung == QLatin1String("Name")) d.dbcBenennung->setEditText(name = QStringLiteral("Pumpe P9"));
                if (aenderung == QLatin1String("Ident-Nr")) d.txtIdentNr->setText(QStringLiteral("ID-P1-neu"));
                if (aenderung == QLatin1String("Kostenstelle")) d.dbcKostenstelle->setEditText(QStringLiteral("K 9"));
                d.cmdOk_Click();
            });
        }
        m->Form_KeyDown(Qt::Key_F8);
        QVERIFY2(h.rec.count() <= 1, qPrintable(h.rec.prompts().join(QLatin1Char('|'))));
        h.rec.clear();
        QVERIFY(row(m, name));
        selectRows(m, {name});
        const auto vorher = qortest::tabellenStand(h.fx.dbPath());

        h.rec.answer({vbYes});
        opened_.clear();
        frmProtokollKopf::setRunner([this](frmProtokollKopf& d) {
            opened_ = QStringLiteral("single");
            d.cmdCancle_Click();
        });
        if (befehl == QLatin1String("Stammdaten")) {
            m->Form_KeyDown(Qt::Key_F8);
            QCOMPARE(opened_, QStringLiteral("single"));
        } else if (befehl == QLatin1String("Umbenennen")) {
            qortest::umbenennen(m->lvListView, QStringLiteral("Pumpe P2"));
            QCOMPARE(h.fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe}).toString(),
                     QStringLiteral("Pumpe P2"));
        } else if (befehl == QStringLiteral("Löschen")) {
            m->mnuFileDelete_Click();
            QCOMPARE(h.fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe}).toInt(), 0);
        } else {
            // Pasted into the plant's root folder.
            listFolder(m, QuotedKey(kRootProtok));
            m->lvListView->clearSelection();
            m->lvListView->setFocus();
            m->mnuEditPaste_Click();
            QCOMPARE(h.fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollKopf] WHERE [FileAbove] = ? AND [Text] = ?"),
                                       {kRootProtok, name})
                         .toInt(),
                     1);
        }
        QVERIFY2(h.rec.prompts().filter(QStringLiteral("anderen Programm")).isEmpty(),
                 qPrintable(h.rec.prompts().join(QLatin1Char('|'))));
        QVERIFY(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(h.fx.dbPath())).size() > 0 ||
                befehl == QLatin1String("Stammdaten"));
    }

    // The new entry's command while another program holds the database: the
    // names it reads say so once; nothing is shown and no dialog opens.
    void newEntryWhileHeldShowsNothing()
    {
        HalleGelistet h;
        qortest::Fixture& fx = h.fx;
        qortest::MessageRecorder& rec = h.rec;
        frmMain* m = h.m;
        const QStringList vorher = qortest::names(m->lvListView);
        {
            qortest::DatabaseHolder halter(fx.dbPath());
            QVERIFY(halter.holding());
            m->mnuFileNeuProtokoll_Click();
            m->mnuFileNeuOrdner_Click();
        }
        QCOMPARE(opened_, QString());
        QCOMPARE(rec.count(), 2);
        QVERIFY(rec.last().contains(QStringLiteral("Neuer Eintrag konnte nicht angelegt werden")));
        QCOMPARE(qortest::names(m->lvListView), vorher);
        QCOMPARE(qortest::selectedNames(m->lvListView), QStringList{"Pumpe P1"});
        QCOMPARE(m->tvTreeView->node(QuotedKey(kHalle))->childCount(), 0);
        QVERIFY(!m->unsavedEntry);
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestStammdatenBefehl)
#include "tst_stammdatenbefehl.moc"
