// Writes in the plant structure and in a catalog while another program
// changes their rows: each finds its row by key, says what it did, and the
// window then shows what is stored.
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>
#include <QMenu>
#include <QMenuBar>

#include "core/conv.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/modExplorerKatalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/bearbeitung.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

using namespace explorertest;

namespace {

// Runs body while the catalog is shown by zeig, active, with the folder of
// the key chosen in the tree and listed.
void mitOrdner(frmKatalog& katalog, const QString& key, const std::function<void(frmKatalog&)>& body)
{
    qortest::whileShown(katalog, false, [&](frmKatalog& k) {
        k.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
        QTreeWidgetItem* ordner = k.tvTreeView->node(q(key));
        QVERIFY(ordner);
        k.tvTreeView->selectNode(ordner);
        k.tvTreeView_NodeClick(ordner);
        body(k);
    });
}

}  // namespace

class TestExplorerVeraltet : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::setExplorerGlobals();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    // A key drawn for a new catalog row is free in the table: an item that
    // still carries it shows a row another program deleted after the list
    // was read. It goes, and the new row is shown under the key, without an
    // error: in the list for an entry, in list and tree for a folder.
    void newCatalogEntryTakesTheKeyOfAStaleItem_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("entry") << false;
        QTest::newRow("folder") << true;
    }

    void newCatalogEntryTakesTheKeyOfAStaleItem()
    {
        QFETCH(bool, folder);
        Katalog k;
        const QString key = QStringLiteral("0000000007");
        k.fx.db()->execute(QStringLiteral("INSERT INTO [Material] ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)"),
                           {key, QStringLiteral("0000000001"), folder ? QStringLiteral("O") : QStringLiteral("F"),
                            QStringLiteral("Zinn")});
        k.fx.db()->execute(QStringLiteral("UPDATE [Material] SET [Text] = '7' WHERE [FileIndex] = 'LastIndex'"));
        RefreshAllKat(k.data, k.frm);
        k.open(QStringLiteral("0000000001"));
        QVERIFY(k.frm.lvListView->item(q(key)));
        QCOMPARE(k.frm.tvTreeView->node(q(key)) != nullptr, folder);
        k.fx.db()->execute(QStringLiteral("DELETE FROM [Material] WHERE [FileIndex] = ?"), {key});

        QVERIFY(folder ? NewFolderEntryKat(k.data, k.frm) : NewFileEntryKat(k.data, k.frm));
        QCOMPARE(k.rec.prompts(), QStringList());
        const QString name = Nz(k.fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [Material] WHERE [FileIndex] = ?"), {key}));
        QVERIFY(!name.isEmpty() && name != QLatin1String("Zinn"));
        QTreeWidgetItem* item = k.frm.lvListView->item(q(key));
        QVERIFY(item);
        QCOMPARE(item->text(0), name);
        QCOMPARE(k.frm.lvListView->selectedItems(), QList<QTreeWidgetItem*>{item});
        QTreeWidgetItem* node = k.frm.tvTreeView->node(q(key));
        QCOMPARE(node != nullptr, folder);
        if (node) QCOMPARE(node->text(0), name);
        for (int i = 0; i < k.frm.lvListView->itemCount(); ++i) QVERIFY(k.frm.lvListView->itemAt(i)->text(0) != QLatin1String("Zinn"));
    }

    // Writes look up the rows they change by their keys: an entry or folder
    // that has gone since the window listed it (or the clipboard took it)
    // gets nothing written; the user is told, naming it, nothing else
    // changes, and tree and list show what is stored.
    void writesFindTheirRowByKey_data()
    {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QString>("weg");          // the row deleted behind the window
        QTest::addColumn<QStringList>("meldungen");
        const QString gone = QStringLiteral("' wurde inzwischen von einem anderen Programm gelöscht. Es wurde nichts "
                                            "gespeichert. Das Fenster zeigt jetzt, was die Datenbank enthält (Fehler 3167).");
        QTest::newRow("rename of a row gone") << "umbenennen" << "0000000004" << QStringList{"'Motor M1" + gone};
        QTest::newRow("new entry in a folder gone") << "neu" << "0000000002" << QStringList{"'Halle 1" + gone};
        QTest::newRow("new folder in a folder gone") << "neuer Ordner" << "0000000002" << QStringList{"'Halle 1" + gone};
        QTest::newRow("paste into a folder gone") << "einfuegen" << "0000000001" << QStringList{"'Halle 2" + gone};
        QTest::newRow("move into a folder gone") << "verschieben" << "0000000001" << QStringList{"'Halle 2" + gone};
    }

    void writesFindTheirRowByKey()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, weg);
        QFETCH(QStringList, meldungen);
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1"});
        if (befehl == QLatin1String("einfuegen") || befehl == QLatin1String("verschieben")) {
            if (befehl == QLatin1String("einfuegen"))
                ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            else
                CutEntries(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            QCOMPARE(p.frm.ClipboardKeys.size(), 2);
            p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        }
        const QStringList clipboard = p.frm.ClipboardKeys;
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {weg});
        const QStringList before = allRows(p.fx);
        if (befehl == QLatin1String("umbenennen")) {
            QString name = QStringLiteral("Motor M2");
            QVERIFY(RenameEntry(p.data, p.frm, name));
        } else if (befehl == QLatin1String("neu")) {
            QVERIFY(!NewFileEntry(p.data, p.frm));
        } else if (befehl == QLatin1String("neuer Ordner")) {
            QVERIFY(!NewFolderEntry(p.data, p.frm));
        } else {
            PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
            QCOMPARE(p.frm.ClipboardKeys, clipboard);
        }
        QCOMPARE(p.rec.prompts(), meldungen);
        QCOMPARE(allRows(p.fx), before);
        QVERIFY(!p.frm.tvTreeView->node(q(weg)));
        if (befehl != QLatin1String("umbenennen")) {
            // The folder chosen has gone: no folder is chosen or listed any
            // more, so that the same command again goes nowhere.
            QVERIFY(!p.frm.tvTreeView->selectedNode());
            QCOMPARE(p.frm.lvListView->Tag, QString());
            QCOMPARE(p.frm.lvListView->itemCount(), 0);
        } else {
            // The list shows the folder it lists as stored, with no entry current.
            QVERIFY(!p.frm.lvListView->Tag.isEmpty());
            QStringList listed = p.listTexts();
            listed.sort();
            QStringList stored = childTexts(p.fx, StoredKey(p.frm.lvListView->Tag));
            stored.removeAll(QString());   // (an entry without a name is never listed)
            QCOMPARE(listed, stored);
            QVERIFY(!p.frm.lvListView->currentItem());
            QCOMPARE(p.frm.lvListView->selectedItems().size(), 0);
        }
        QCOMPARE(p.data.recordsetType(), db::RecordsetType::Snapshot);
        QCOMPARE(p.frm.statusText(), QString());
    }

    // Another program changes the entry a window shows (or the folder it
    // pastes into) between the window's read and the user's command: deletes
    // it, gives it another key, rebuilds the table with new rows first (the
    // entry keeps its key), or deletes it and another entry takes its place.
    // The command lands on the entry by its key, or nothing is written and
    // one message names the entry as the window shows it; no other row
    // changes; tree and list then show what is stored.
    void anderesProgrammSchreibt_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("fremd");
        const QList<QPair<QString, QStringList>> befehle{
            {QStringLiteral("Anlage"),
             {"Löschen", "Löschen markierter", "Umbenennen", "Einfügen", "Stammdaten", "Massenänderung"}},
            {QStringLiteral("Katalog"), {"Löschen", "Umbenennen", "Einfügen", "Eigenschaften"}}};
        for (qortest::Eingriff f : {qortest::Eingriff::Geloescht, qortest::Eingriff::Umgeschluesselt, qortest::Eingriff::Verschoben,
                                 qortest::Eingriff::Ersetzt})
            for (const auto& [fenster, liste] : befehle)
                for (const QString& b : liste)
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(fenster, b, qortest::inWorten(f))))
                        << fenster << b << int(f);
    }
    void anderesProgrammSchreibt()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, befehl);
        QFETCH(int, fremd);
        const auto f = qortest::Eingriff(fremd);
        // By key and by the row the window read: the entry is gone when its
        // key is and its row too; changed when its folder holds it under
        // another key, or another record stands in the row it was read from
        // (replaced). The dialogs know that row as well.
        const int fehler = qortest::fehlerNach(f);
        const bool anlage = fenster == QLatin1String("Anlage");
        const bool einfuegen = befehl == QStringLiteral("Einfügen");
        qortest::explorerRahmenEinrichten();
        const auto aufraeumen = qScopeGuard([] {
            qortest::explorerRahmenAufraeumen();
            frmProtokollKopfMassen::setRunner({});
            frmKatalog::setModalRunner({});
        });
        Fixture fx(anlage ? Fixture::SampleRows : Fixture::Empty);
        MessageRecorder rec;
        const QString table = anlage ? QStringLiteral("ProtokollKopf") : QStringLiteral("Material");
        // Plant: Halle 1 { Pumpe P1, Motor M1, Gebläse G1 }, Halle 2; the
        // material catalog: Werkzeuge { Zange, Hammer, Elektro { Pruefer } }.
        if (anlage) {
            fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 2"));
            fx.addKopf(QStringLiteral("0000000007"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Gebläse G1"),
                       QStringLiteral("0"), QStringLiteral("G-001"));
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '8' WHERE [FileIndex] = 'LastIndex'"));
        } else {
            qortest::addWerkzeuge(fx);
        }
        // The entry the command goes to (the paste: its target folder).
        const QString ziel = einfuegen ? (anlage ? QStringLiteral("0000000006") : QStringLiteral("0000000004"))
                                       : QStringLiteral("0000000003");
        qortest::FremdeZeile z;
        z.tabelle = table;
        z.bedingung = QStringLiteral("[FileIndex] = ?");
        z.werte = {ziel};
        z.neuerSchluessel = QStringLiteral("[FileIndex] = '0000000099'");
        z.andererInhalt = QStringLiteral("[Text] = 'Fremder Eintrag'");
        z.davor << qortest::FremdeAnweisung{QStringLiteral("INSERT INTO %1 ([FileIndex], [FileAbove], [FileTyp], [Text]) "
                                                            "VALUES ('0000000090', ?, 'F', 'Neu davor')")
                                                 .arg(db::Database::quoteName(table)),
                                             {anlage ? QStringLiteral("ROOTProtok") : QStringLiteral("ROOT")}};

        // The window, the folder listed, the entry chosen.
        if (anlage) {
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
            imFenster(fx, rec, m, nullptr, befehl, f, fehler, table, z);
            return;
        }
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        bool gelaufen = false;
        qortest::whileShown(katalog, false, [&](frmKatalog& k) {
            gelaufen = true;
            k.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
            imFenster(fx, rec, nullptr, &k, befehl, f, fehler, table, z);
        });
        QVERIFY(gelaufen);
    }

private:
    // The rest of anderesProgrammSchreibt, in the main window m or the catalog window k.
    void imFenster(Fixture& fx, MessageRecorder& rec, frmMain* m, frmKatalog* k, const QString& befehl, qortest::Eingriff f,
                   int fehler, const QString& table, const qortest::FremdeZeile& z)
    {
        const bool anlage = m != nullptr;
        ExplorerWindow* w = m ? static_cast<ExplorerWindow*>(m) : k;
        const bool einfuegen = befehl == QStringLiteral("Einfügen");
        const bool markiert = befehl == QStringLiteral("Löschen markierter") || befehl == QStringLiteral("Massenänderung");
        const QString ordner = QStringLiteral("0000000001");
        const QString ziel = z.werte.value(0).toString();
        const QString zielName = einfuegen ? (anlage ? QStringLiteral("Halle 2") : QStringLiteral("Elektro"))
                                           : (anlage ? QStringLiteral("Motor M1") : QStringLiteral("Hammer"));
        const QString zweiter = QStringLiteral("0000000007");
        const QString zweiterName = befehl == QStringLiteral("Massenänderung") ? QStringLiteral("Pumpe P1") : QStringLiteral("Gebläse G1");
        const QString zweiterKey = befehl == QStringLiteral("Massenänderung") ? QStringLiteral("0000000002") : zweiter;
        const auto listeOrdner = [&](const QString& key) {
            if (m) {
                qortest::listFolder(m, q(key));
            } else {
                QTreeWidgetItem* node = k->tvTreeView->node(q(key));
                k->tvTreeView->selectNode(node);
                k->tvTreeView_NodeClick(node);
            }
        };
        listeOrdner(ordner);
        if (einfuegen) {
            // An entry copied with Ctrl+C, then the target folder chosen in the tree.
            QVERIFY(qortest::waehleZeile(w->lvListView, anlage ? QStringLiteral("Pumpe P1") : QStringLiteral("Zange")));
            QTest::keyClick(w->lvListView, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(w->ClipboardKeys.size(), 2);
            QTreeWidgetItem* node = w->tvTreeView->node(q(ziel));
            QVERIFY(node);
            w->tvTreeView->selectNode(node);
            w->tvTreeView->setFocus();
        } else {
            QVERIFY(qortest::waehleZeile(w->lvListView, zielName));
            if (markiert) {
                QTreeWidgetItem* zweite = qortest::zeileNamens(w->lvListView, zweiterName);
                QVERIFY(zweite);
                zweite->setSelected(true);
            }
        }

        // Between the read and the write: before the command, or while its dialog is open.
        QMap<QString, qortest::Tabelleninhalt> vorher;
        const auto fremdJetzt = [&] {
            QVERIFY(qortest::eingreifen(*fx.db(), fx.dbPath(), z, f));
            vorher = qortest::zeilenStand(fx.dbPath());
        };
        const bool imDialog = befehl == QLatin1String("Stammdaten") || befehl == QStringLiteral("Massenänderung") ||
                              befehl == QLatin1String("Eigenschaften");
        if (!imDialog) fremdJetzt();
        bool dialogOffen = false;
        if (befehl.startsWith(QStringLiteral("Löschen"))) {
            rec.answer({vbYes});
            if (m)
                qortest::waehle(m->menuBar(), m->mnuFile, m->mnuFileDelete);
            else
                qortest::waehle(k->menuBar(), k->mnuFile, k->mnuFileDelete);
        } else if (befehl == QLatin1String("Umbenennen")) {
            QTest::keyClick(w->lvListView, Qt::Key_F2);
            QLineEdit* box = qortest::editorOf(w->lvListView);
            QVERIFY(box);
            qortest::markiere(box);
            qortest::tippe(box, zielName + QStringLiteral(" neu"));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!w->lvListView->labelEditing());
        } else if (einfuegen) {
            QTest::keyClick(w->tvTreeView, Qt::Key_V, Qt::ControlModifier);
        } else if (befehl == QLatin1String("Stammdaten")) {
            frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
                fremdJetzt();
                qortest::fokus(d.dbcStandort);
                qortest::tippe(d.dbcStandort, QStringLiteral("Halle Nord"));
                QTest::mouseClick(d.cmdOk, Qt::LeftButton);
                dialogOffen = d.isVisible();
                // Refused, the dialog keeps the entry; the user gives up.
                if (dialogOffen) {
                    QCOMPARE(qortest::text(d.dbcStandort), QStringLiteral("Halle Nord"));
                    QTest::mouseClick(d.cmdCancle, Qt::LeftButton);
                }
            });
            QTest::keyClick(w->lvListView, Qt::Key_F8);
        } else if (befehl == QStringLiteral("Massenänderung")) {
            rec.answer({vbYes});
            frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
                fremdJetzt();
                qortest::fokus(d.dbcStandort);
                qortest::tippe(d.dbcStandort, QStringLiteral("Halle Nord"));
                QTest::mouseClick(d.cmdOk, Qt::LeftButton);
            });
            QTest::keyClick(w->lvListView, Qt::Key_F8);
        } else {
            frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) {
                fremdJetzt();
                qortest::markiere(d.txtProp[0]);
                qortest::tippe(d.txtProp[0], zielName + QStringLiteral(" neu"));
                QTest::mouseClick(d.cmdOK, Qt::LeftButton);
            });
            k->mnuFileEigenschaften_Click();
        }
        QVERIFY(qortest::warteAufRuhe());

        // What was stored.
        const QStringList aenderung = treeChanges(vorher, qortest::zeilenStand(fx.dbPath()), table);
        QStringList erwartet;
        if (markiert && fehler == db::errRecordDeleted && befehl.startsWith(QStringLiteral("Löschen")))
            erwartet << QStringLiteral("-") + zweiter;   // the other one marked goes; the first has gone already
        if (fehler == 0) {
            if (befehl.startsWith(QStringLiteral("Löschen"))) {
                erwartet << QStringLiteral("-") + ziel;
                if (markiert) erwartet << QStringLiteral("-") + zweiter;
            } else if (befehl == QLatin1String("Umbenennen") || befehl == QLatin1String("Eigenschaften")) {
                erwartet << ziel + QStringLiteral(" Text: %1 > %1 neu").arg(zielName);
            } else if (einfuegen) {
                // The copy, and the counter row moves on (checked below).
            } else {
                erwartet << ziel + QStringLiteral(" Standort:  > Halle Nord");
                if (markiert) erwartet << zweiterKey + QStringLiteral(" Standort:  > Halle Nord");
            }
        }
        erwartet.sort();
        if (!einfuegen || fehler != 0) {
            QCOMPARE(aenderung, erwartet);
        } else {
            QCOMPARE(aenderung.size(), 2);
            QVERIFY2(aenderung[0].startsWith(QLatin1Char('+')) && aenderung[1].startsWith(QStringLiteral("LastIndex Text:")),
                     qPrintable(aenderung.join(QStringLiteral(", "))));
            QCOMPARE(childTexts(fx, ziel, table).count(anlage ? QStringLiteral("Pumpe P1") : QStringLiteral("Zange")), 1);
        }
        // Nothing else, in any table.
        QStringList andereTabellen;
        for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath())))
            // (A component deleted takes its positions and orders, one copied its positions.)
            if (a.tabelle != table && !((fehler == 0 || markiert) && befehl.startsWith(QStringLiteral("Löschen"))) &&
                !(fehler == 0 && einfuegen))
                andereTabellen << a.tabelle;
        QCOMPARE(andereTabellen, QStringList());

        // What was said.
        QStringList veraltet;
        for (const QString& p : rec.prompts())
            if (p.contains(QStringLiteral("anderen Programm"))) veraltet << p;
        if (fehler == 0) {
            QCOMPARE(veraltet, QStringList());
        } else {
            QVERIFY2(veraltet.size() == 1, qPrintable(rec.prompts().join(QStringLiteral(" | "))));
            const QString t = veraltet.first();
            QVERIFY2(t.startsWith(QLatin1Char('\'') + zielName + QStringLiteral("' wurde inzwischen von einem anderen Programm ") +
                                  (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                     qPrintable(t));
            QVERIFY2(t.contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(t));
            if (!befehl.startsWith(QStringLiteral("Löschen")) || fehler == db::errRecordChanged)
                QVERIFY2(t.contains(befehl.startsWith(QStringLiteral("Löschen")) ? QStringLiteral("Es wurde nichts gelöscht")
                                                                                : QStringLiteral("Es wurde nichts gespeichert")),
                         qPrintable(t));
            if (befehl == QLatin1String("Stammdaten")) QVERIFY(dialogOffen);
        }

        // Tree and list show what is stored: every folder node, the listed
        // folder's entries. A paste whose folder has gone, or another record
        // stands in its place, chooses and lists none any more.
        if (einfuegen && (fehler == db::errRecordDeleted || f == qortest::Eingriff::Ersetzt)) {
            QVERIFY(!w->tvTreeView->selectedNode());
            QCOMPARE(w->lvListView->Tag, QString());
        } else {
            QVERIFY(!w->lvListView->Tag.isEmpty() || w->explorerViewMode() != 0);
        }
        QStringList gelistet;
        for (int i = 0; i < w->lvListView->itemCount(); ++i) gelistet << w->lvListView->itemAt(i)->text(0);
        gelistet.sort();
        QStringList gespeichert = childTexts(fx, StoredKey(w->lvListView->Tag), table);
        gespeichert.removeAll(QString());
        QCOMPARE(gelistet, gespeichert);
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [FileIndex], [Text] FROM %1 WHERE [FileTyp] = 'O'").arg(db::Database::quoteName(table)))) {
            QTreeWidgetItem* node = w->tvTreeView->node(q(r.value(0).toString()));
            QVERIFY2(node && node->text(0) == r.value(1).toString(), qPrintable(r.value(1).toString()));
        }
        QVERIFY(!w->tvTreeView->node(q(ziel)) || fehler == 0);
    }

private slots:
    // A catalog writes a name or a move only into a row that still holds
    // what the window showed of it: its name, and the folder it lies in.
    // Another program renames the entry, renumbers its folder (and files
    // another folder under the old key), or does so while the message about
    // a name cut to the field waits. Nothing is written then, one message
    // names the entry with 3197, and tree and list show what is stored. A
    // name cut to the field is checked against the folder's other entries;
    // an entry pasted into the folder it lies in keeps its name.
    void katalogSchreibtNurAufGezeigtes_data()
    {
        QTest::addColumn<QString>("befehl");      // "Liste", "Baum": F2 and a name typed; "Einfügen": Ctrl+X, Ctrl+V
        QTest::addColumn<QString>("eintrag");     // the entry's name as shown (list or tree)
        QTest::addColumn<QString>("ziel");        // the paste's folder, or the name typed
        QTest::addColumn<QStringList>("fremd");   // what the other program does
        QTest::addColumn<bool>("beiDerMeldung");  // ... while the message about the cut name waits
        QTest::addColumn<QStringList>("meldungen");   // words each message holds, in order
        const QString m = QStringLiteral("[Material]");
        const QString umbenannt = QStringLiteral("UPDATE %1 SET [Text] = 'Fremd 1' WHERE [FileIndex] = '%2'");
        // Werkzeuge (1) renumbered to 8, and another folder filed under its old key.
        const QStringList werkzeugeUmnummeriert{
            QStringLiteral("UPDATE %1 SET [FileIndex] = '0000000008' WHERE [FileIndex] = '0000000001'").arg(m),
            QStringLiteral("UPDATE %1 SET [FileAbove] = '0000000008' WHERE [FileAbove] = '0000000001'").arg(m),
            QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES ('0000000001','ROOT','O','Fremder Ordner')").arg(m)};
        // Elektro (4) likewise.
        const QStringList elektroUmnummeriert{
            QStringLiteral("UPDATE %1 SET [FileIndex] = '0000000009' WHERE [FileIndex] = '0000000004'").arg(m),
            QStringLiteral("UPDATE %1 SET [FileAbove] = '0000000009' WHERE [FileAbove] = '0000000004'").arg(m),
            QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES ('0000000004','0000000001','O','Elektro')").arg(m)};
        const QString lang(31, QLatin1Char('y'));
        const QString zuLang = QStringLiteral("höchstens 30 Zeichen");
        const QString geaendert = QStringLiteral("(Fehler 3197)");
        QTest::newRow("Liste: Name geändert") << "Liste" << "Hammer" << "Hammer neu"
                                              << QStringList{umbenannt.arg(m, QStringLiteral("0000000003"))} << false
                                              << QStringList{geaendert};
        QTest::newRow("Baum: Name geändert") << "Baum" << "Elektro" << "Elektrik"
                                             << QStringList{umbenannt.arg(m, QStringLiteral("0000000004"))} << false
                                             << QStringList{geaendert};
        QTest::newRow("Liste: Ordner umnummeriert") << "Liste" << "Hammer" << "Hammer neu" << werkzeugeUmnummeriert << false
                                                    << QStringList{geaendert};
        QTest::newRow("Baum: Elternordner umnummeriert") << "Baum" << "Elektro" << "Elektrik" << werkzeugeUmnummeriert << false
                                                         << QStringList{geaendert};
        // The copy under the target's old key is not the folder chosen: the
        // paste is refused for the target before the entry is asked.
        QTest::newRow("Einfügen: Eintrag umbenannt, Ziel umnummeriert, eine gleiche Kopie unter dem alten Schlüssel")
            << "Einfügen" << "Zange" << "0000000004"
            << (QStringList{umbenannt.arg(m, QStringLiteral("0000000002"))} + elektroUmnummeriert) << false
            << QStringList{geaendert};
        QTest::newRow("Einfügen in den eigenen Ordner") << "Einfügen" << "Zange" << "0000000001" << QStringList() << false
                                                        << QStringList();
        QTest::newRow("Einfügen in den eigenen Ordner: Eintrag umbenannt")
            << "Einfügen" << "Zange" << "0000000001" << QStringList{umbenannt.arg(m, QStringLiteral("0000000002"))} << false
            << QStringList{geaendert};
        QTest::newRow("Liste: gekürzt gleich einem anderen Eintrag")
            << "Liste" << "Hammer" << lang
            << QStringList{QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES ('0000000007','0000000001','F','%2')")
                               .arg(m, QString(30, QLatin1Char('y')))}
            << false << QStringList{zuLang, QStringLiteral("existiert in diesem Verzeichnis schon")};
        QTest::newRow("Liste: Name geändert, während die Meldung des gekürzten Namens wartet")
            << "Liste" << "Hammer" << lang << QStringList{umbenannt.arg(m, QStringLiteral("0000000003"))} << true
            << QStringList{zuLang, geaendert};
        QTest::newRow("Baum: Elternordner umnummeriert, während die Meldung des gekürzten Namens wartet")
            << "Baum" << "Elektro" << lang << werkzeugeUmnummeriert << true << QStringList{zuLang, geaendert};
    }

    void katalogSchreibtNurAufGezeigtes()
    {
        QFETCH(QString, befehl);
        QFETCH(QString, eintrag);
        QFETCH(QString, ziel);
        QFETCH(QStringList, fremd);
        QFETCH(bool, beiDerMeldung);
        QFETCH(QStringList, meldungen);
        const auto aufraeumen = qScopeGuard([] { frmKatalog::setModalRunner({}); });
        Fixture fx(Fixture::Empty);
        qortest::addWerkzeuge(fx);
        const QString table = QStringLiteral("Material");
        QList<qortest::FremdeAnweisung> anweisungen;
        for (const QString& sql : std::as_const(fremd)) anweisungen << qortest::FremdeAnweisung{sql, {}};
        QMap<QString, qortest::Tabelleninhalt> vorher;
        const auto fremdJetzt = [&] {
            QVERIFY(anweisungen.isEmpty() || qortest::anderesProgrammSchreibt(fx.dbPath(), anweisungen));
            vorher = qortest::zeilenStand(fx.dbPath());
        };
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Material-Katalog"), table, QStringLiteral("Material-Code"));
        qortest::EchteMeldungen echte;
        bool gelaufen = false;
        // The folder a paste goes into, as shown.
        QString zielName;
        qortest::whileShown(katalog, false, [&](frmKatalog& k) {
            gelaufen = true;
            k.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
            ExplorerTree* tv = k.tvTreeView;
            QTreeWidgetItem* werkzeuge = tv->node(q("0000000001"));
            QVERIFY(werkzeuge);
            tv->selectNode(werkzeuge);
            k.tvTreeView_NodeClick(werkzeuge);
            KeyedItemView* view = k.lvListView;
            if (befehl == QLatin1String("Baum")) {
                QTreeWidgetItem* node = tv->node(q("0000000004"));
                QVERIFY(node && node->text(0) == eintrag);
                werkzeuge->setExpanded(true);
                tv->selectNode(node);
                tv->setFocus();
                view = tv;
            } else {
                QVERIFY(qortest::waehleZeile(k.lvListView, eintrag));
            }
            if (befehl == QStringLiteral("Einfügen")) {
                QTest::keyClick(k.lvListView, Qt::Key_X, Qt::ControlModifier);
                QCOMPARE(k.ClipboardKeys.size(), 2);
                QTreeWidgetItem* node = tv->node(q(ziel));
                QVERIFY(node);
                zielName = node->text(0);
                tv->selectNode(node);
                k.tvTreeView_NodeClick(node);
                tv->setFocus();
            }
            std::unique_ptr<qortest::BeiDerFrage> frage;
            if (beiDerMeldung)
                frage = std::make_unique<qortest::BeiDerFrage>(QStringLiteral("Benennungen können höchstens 30 Zeichen lang sein"),
                                                              fremdJetzt);
            else
                fremdJetzt();
            if (befehl == QStringLiteral("Einfügen")) {
                QTest::keyClick(tv, Qt::Key_V, Qt::ControlModifier);
            } else {
                QTest::keyClick(view, Qt::Key_F2);
                QLineEdit* box = qortest::editorOf(view);
                QVERIFY(box);
                qortest::markiere(box);
                qortest::tippe(box, ziel);
                QTest::keyClick(box, Qt::Key_Return);
                QTRY_VERIFY(!view->labelEditing());
            }
            QVERIFY(qortest::warteAufRuhe());
            if (frage) QVERIFY(frage->getan());

            // Nothing written since the other program's change; the words said.
            const QList<qortest::Zeilenaenderung> geschrieben = qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath()));
            QVERIFY2(geschrieben.isEmpty(), qPrintable(qortest::inWorten(geschrieben).join(QStringLiteral("; "))));
            QVERIFY2(echte.prompts.size() == meldungen.size(), qPrintable(echte.prompts.join(QStringLiteral(" | "))));
            for (int i = 0; i < meldungen.size(); ++i)
                QVERIFY2(echte.prompts[i].contains(meldungen[i]), qPrintable(echte.prompts.join(QStringLiteral(" | "))));
            if (!meldungen.isEmpty() && meldungen.last() == QLatin1String("(Fehler 3197)"))
                QVERIFY2(echte.prompts.last().startsWith(QLatin1Char('\'') + eintrag + QLatin1Char('\'')) ||
                             (!zielName.isEmpty() && echte.prompts.last().startsWith(QLatin1Char('\'') + zielName + QLatin1Char('\''))),
                         qPrintable(echte.prompts.last()));

            // Tree and list show what is stored.
            for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [FileIndex], [Text] FROM [Material] WHERE [FileTyp] = 'O'"))) {
                QTreeWidgetItem* node = tv->node(q(r.value(0).toString()));
                QVERIFY2(node && node->text(0) == r.value(1).toString(), qPrintable(r.value(1).toString()));
            }
            QStringList gelistet;
            for (int i = 0; i < k.lvListView->itemCount(); ++i) gelistet << k.lvListView->itemAt(i)->text(0);
            gelistet.sort();
            QStringList gespeichert = childTexts(fx, StoredKey(k.lvListView->Tag), table);
            gespeichert.removeAll(QString());
            QCOMPARE(gelistet, gespeichert);
        });
        QVERIFY(gelaufen);
    }

    // Another program deletes an entry and the catalog's top folder it lies
    // in; a rename of the entry (F2, a name typed, Enter) is refused. The
    // window then shows what is stored: no folder is left to list, so the
    // list keeps none of the rows it showed, the deleted entry least of all.
    void renameRefusedWithTheTopFolderGoneEmptiesTheList()
    {
        const auto aufraeumen = qScopeGuard([] { frmKatalog::setModalRunner({}); });
        Fixture fx(Fixture::Empty);
        qortest::addWerkzeuge(fx);
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::EchteMeldungen echte;
        bool gelaufen = false;
        mitOrdner(katalog, QStringLiteral("0000000001"), [&](frmKatalog& k) {
            gelaufen = true;
            QVERIFY(qortest::waehleZeile(k.lvListView, QStringLiteral("Hammer")));
            QVERIFY(qortest::anderesProgrammSchreibt(
                fx.dbPath(), {{QStringLiteral("DELETE FROM [Material] WHERE [FileIndex] IN ('0000000003', '0000000001')"), {}}}));
            const QMap<QString, qortest::Tabelleninhalt> vorher = qortest::zeilenStand(fx.dbPath());

            QTest::keyClick(k.lvListView, Qt::Key_F2);
            QLineEdit* box = qortest::editorOf(k.lvListView);
            QVERIFY(box);
            qortest::markiere(box);
            qortest::tippe(box, QStringLiteral("Hammer neu"));
            QTest::keyClick(box, Qt::Key_Return);
            QTRY_VERIFY(!k.lvListView->labelEditing());
            QVERIFY(qortest::warteAufRuhe());

            const QList<qortest::Zeilenaenderung> geschrieben = qortest::geaenderteZeilen(vorher, qortest::zeilenStand(fx.dbPath()));
            QVERIFY2(geschrieben.isEmpty(), qPrintable(qortest::inWorten(geschrieben).join(QStringLiteral("; "))));
            QCOMPARE(echte.prompts.size(), 1);
            QVERIFY2(echte.prompts.first().startsWith(QStringLiteral("'Hammer' wurde inzwischen von einem anderen Programm gelöscht")) &&
                         echte.prompts.first().endsWith(QStringLiteral("(Fehler 3167).")),
                     qPrintable(echte.prompts.first()));
            QVERIFY(!k.tvTreeView->node(q("0000000001")));
            QVERIFY(!k.tvTreeView->selectedNode());
            QVERIFY(!k.lvListView->item(q("0000000003")));
            QCOMPARE(k.lvListView->itemCount(), 0);
            QCOMPARE(k.lvListView->Tag, QString());
        });
        QVERIFY(gelaufen);
    }

    // The empty catalog folder "Zentrale" chosen in the tree, "Löschen":
    // while the question waits, another program moves K-100 into it. "Ja"
    // deletes nothing: the folder's content is not what the user was asked
    // about. The window then shows the folder with K-100, still chosen, and
    // the delete given again takes both.
    void folderDeleteTakesOnlyWhatWasAsked()
    {
        const auto aufraeumen = qScopeGuard([] { frmKatalog::setModalRunner({}); });
        Fixture fx(Fixture::Empty);
        qortest::addKostenstellen(fx);
        const QString table = QStringLiteral("Kostenstellen");
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Kostenstellen-Katalog"), table, QStringLiteral("Kostenstelle"));
        qortest::EchteMeldungen echte;
        bool gelaufen = false;
        mitOrdner(katalog, QStringLiteral("0000000006"), [&](frmKatalog& k) {
            gelaufen = true;
            k.tvTreeView->setFocus();
            QCOMPARE(k.lvListView->itemCount(), 0);
            {
                qortest::BeiDerFrage frage(QStringLiteral("Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?"), [&] {
                    QVERIFY(qortest::anderesProgrammSchreibt(
                        fx.dbPath(), {{QStringLiteral("UPDATE [Kostenstellen] SET [FileAbove] = '0000000006' WHERE [FileIndex] = '0000000002'"), {}}}));
                });
                echte.antworte({vbYes});
                k.mnuFileDelete->trigger();
                QVERIFY(qortest::warteAufRuhe());
                QVERIFY(frage.getan());
            }
            QCOMPARE(childTexts(fx, QStringLiteral("0000000006"), table), QStringList{"K-100"});
            QCOMPARE(echte.meldungen().size(), 1);
            QVERIFY2(echte.meldungen().first().startsWith(QStringLiteral("Der Inhalt von 'Zentrale' wurde inzwischen von einem "
                                                                         "anderen Programm geändert. Es wurde nichts gelöscht.")) &&
                         echte.meldungen().first().endsWith(QStringLiteral("(Fehler 3197).")),
                     qPrintable(echte.meldungen().first()));
            QCOMPARE(k.tvTreeView->selectedNode(), k.tvTreeView->node(q("0000000006")));
            QCOMPARE(k.lvListView->Tag, q("0000000006"));
            QCOMPARE(qortest::names(k.lvListView), QStringList{"K-100"});

            // Given again, it takes what it now shows.
            echte.antworte({vbYes});
            k.tvTreeView->setFocus();
            k.mnuFileDelete->trigger();
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [Kostenstellen] WHERE [FileIndex] IN ('0000000002', "
                                                    "'0000000006')")).toInt(),
                     0);
        });
        QVERIFY(gelaufen);
    }

    // Of the clipboard's entries, those gone are told in one message; the
    // others are pasted.
    void pasteTellsOfEntriesGone()
    {
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Motor M1", "Vorlage im Werk"});
        ExplorerCopy(p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.frm.ClipboardKeys.size(), 3);
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000006")});
        p.frm.tvTreeView->selectNode(p.frm.tvTreeView->node(q("0000000001")));
        PasteEntries(p.data, p.frm, p.frm.ClipboardCut, p.frm.ClipboardKeys);
        QCOMPARE(p.rec.prompts(), QStringList{"'Vorlage im Werk' wurde inzwischen von einem anderen Programm gelöscht und nicht "
                                              "eingefügt. Die übrigen Einträge des Zwischenspeichers wurden eingefügt. Das "
                                              "Fenster zeigt jetzt, was die Datenbank enthält (Fehler 3167)."});
        QCOMPARE(childTexts(p.fx, QStringLiteral("0000000001")), (QStringList{"Kopie", "Motor M1"}));
    }

    // A marked row that has gone already leaves the list; it is named, and
    // the others are deleted.
    void deleteOfARowGoneTakesItsItem()
    {
        Plant p;
        QVERIFY(p.zeigen());
        p.open(QStringLiteral("0000000002"));
        p.mark({"Pumpen", "Motor M1"});
        p.fx.db()->execute(QStringLiteral("DELETE FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {QStringLiteral("0000000003")});
        p.rec.answer({vbYes});
        DeleteSelectedEntries(p.data, p.frm, false);
        QCOMPARE(p.rec.prompts(),
                 (QStringList{"Wollen Sie die gekennzeichneten Einträge jetzt wirklich löschen?",
                              "'Pumpen' wurde inzwischen von einem anderen Programm gelöscht und ist nicht mehr vorhanden. "
                              "Die übrigen gekennzeichneten Einträge wurden gelöscht. Das Fenster zeigt jetzt, was die "
                              "Datenbank enthält (Fehler 3167)."}));
        QCOMPARE(field(p.fx, QStringLiteral("0000000004"), QStringLiteral("Text")), QString());
        QCOMPARE(p.listTexts(), QStringList{"Vorlage im Werk"});
        QVERIFY(!p.frm.tvTreeView->node(q("0000000003")));
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestExplorerVeraltet)
#include "tst_explorerveraltet.moc"
