// What the user chose in the explorer windows, kept across another program's
// change. Each command of the main window (structure view and a search view)
// and of a catalog window is given with the user's clicks and keys, answered
// in the program's real message window, after another program changed the
// entry it works on: deleted it, renumbered it, renumbered it and put another
// entry under its old key, deleted it and put another entry under its key,
// changed a field the window read, or rebuilt the table.
//
// The command lands on the entry as the window showed it, or writes nothing
// and says so once, naming the entry with the number of what became of it.
// The window then shows what is stored and stands on what the user chose,
// found under its key or the new key another program gave it, or on nothing;
// never on a neighbour. The same command given again touches nothing else.
#include <QLineEdit>
#include <QScopeGuard>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include "core/conv.h"
#include "core/messages.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "tests/explorer/bearbeitung.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

using namespace explorertest;

namespace {

const QString kHalle1 = QStringLiteral("0000000001");
const QString kPumpe = QStringLiteral("0000000002");
const QString kMotor = QStringLiteral("0000000003");
const QString kHalle2 = QStringLiteral("0000000006");
const QString kGeblaese = QStringLiteral("0000000007");
// The key another program gives the entry it renumbers.
const QString kNeu = QStringLiteral("0000000099");

// What another program does to the entry between the window's read and the command.
enum class Art { Geloescht, Umgeschluesselt, AndererUnterAltemSchluessel, GleicheUnterAltemSchluessel, AndererUnterSchluessel, FeldGeaendert, Umgebaut };

QString inWorten(Art a)
{
    switch (a) {
    case Art::Geloescht: return QStringLiteral("gelöscht");
    case Art::Umgeschluesselt: return QStringLiteral("Schlüssel geändert");
    case Art::AndererUnterAltemSchluessel: return QStringLiteral("Schlüssel geändert, ein anderer unter dem alten");
    case Art::GleicheUnterAltemSchluessel: return QStringLiteral("Schlüssel geändert, eine gleiche Kopie unter dem alten");
    case Art::AndererUnterSchluessel: return QStringLiteral("gelöscht, ein anderer unter dem Schlüssel");
    case Art::FeldGeaendert: return QStringLiteral("ein gelesenes Feld geändert");
    case Art::Umgebaut: return QStringLiteral("Tabelle umgebaut");
    }
    return QString();
}

// The number of what the command meets; 0 where it lands.
int fehlerNach(Art a)
{
    switch (a) {
    case Art::Geloescht: return db::errRecordDeleted;
    case Art::Umgebaut: return 0;
    default: return db::errRecordChanged;
    }
}

// Whether the entry is still there as shown, under the new key.
bool unterNeuemSchluessel(Art a)
{
    return a == Art::Umgeschluesselt || a == Art::AndererUnterAltemSchluessel || a == Art::GleicheUnterAltemSchluessel;
}

// An entry of a tree table, as the window shows it.
struct Eintrag {
    QString key, name, oben;
    bool ordner = false;
};

QList<qortest::FremdeAnweisung> aenderung(Fixture& fx, const QString& tabelle, const Eintrag& e, Art a)
{
    const QString t = db::Database::quoteName(tabelle);
    const qortest::FremdeAnweisung weg{QStringLiteral("DELETE FROM %1 WHERE [FileIndex] = ?").arg(t), {e.key}};
    const qortest::FremdeAnweisung neuerSchluessel{QStringLiteral("UPDATE %1 SET [FileIndex] = ? WHERE [FileIndex] = ?").arg(t),
                                                   {kNeu, e.key}};
    const qortest::FremdeAnweisung anderer{
        QStringLiteral("INSERT INTO %1 ([FileIndex],[FileAbove],[FileTyp],[Text]) VALUES (?,?,?,?)").arg(t),
        {e.key, e.oben, e.ordner ? QStringLiteral("O") : QStringLiteral("F"), QStringLiteral("Fremder Eintrag")}};
    switch (a) {
    case Art::Geloescht: return {weg};
    case Art::Umgeschluesselt: return {neuerSchluessel};
    case Art::AndererUnterAltemSchluessel: return {neuerSchluessel, anderer};
    case Art::AndererUnterSchluessel: return {weg, anderer};
    case Art::GleicheUnterAltemSchluessel: {
        // The row read keeps its rowid under the new key; the copy under
        // the old one holds every value the window read, and is not it.
        qortest::FremdeZeile z;
        z.tabelle = tabelle;
        z.bedingung = QStringLiteral("[FileIndex] = ?");
        z.werte = {e.key};
        z.neuerSchluessel = QStringLiteral("[FileIndex] = ?");
        z.neuerSchluesselWerte = {kNeu};
        return qortest::eingriff(*fx.db(), z, qortest::Eingriff::Zwilling);
    }
    case Art::FeldGeaendert:
        // A field the window read but does not name the entry by: the
        // plant's identification number, a catalog's further column.
        return {{QStringLiteral("UPDATE %1 SET %2 = 'fremd' WHERE [FileIndex] = ?")
                     .arg(t, tabelle == QLatin1String("ProtokollKopf") ? QStringLiteral("[IdentNr]") : QStringLiteral("[BESCHREIBUNG]")),
                 {e.key}}};
    case Art::Umgebaut: {
        qortest::FremdeZeile z;
        z.tabelle = tabelle;
        z.bedingung = QStringLiteral("[FileIndex] = ?");
        z.werte = {e.key};
        return qortest::eingriff(*fx.db(), z, qortest::Eingriff::Umgebaut);
    }
    }
    return {};
}

// The row of the list with that name, clicked on its name (with Ctrl: added
// to the marks).
void klickeZeile(ExplorerList* lv, const QString& name, Qt::KeyboardModifiers mod = {})
{
    QTreeWidgetItem* row = qortest::zeileNamens(lv, name);
    QVERIFY2(row, qPrintable(name));
    lv->scrollToItem(row);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, mod, qortest::namensfeld(lv, row));
    QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
}

QStringList sortiert(QStringList l)
{
    l.removeAll(QString());
    l.sort();
    return l;
}

// The rows of a tree table that changed between two stands, by key:
// "-key", "+key" (with its folder) or "key".
QStringList geaendert(const QMap<QString, qortest::Tabelleninhalt>& vorher, const QMap<QString, qortest::Tabelleninhalt>& nachher,
                      const QString& tabelle)
{
    QStringList out;
    for (const qortest::Zeilenaenderung& a : qortest::geaenderteZeilen(vorher, nachher)) {
        if (a.tabelle != tabelle) continue;
        if (a.nachher.isEmpty())
            out << QStringLiteral("-") + a.wert(QStringLiteral("FileIndex"));
        else if (a.vorher.isEmpty())
            out << QStringLiteral("+") + a.wert(QStringLiteral("FileIndex"), true) + QStringLiteral(" in ") +
                       a.wert(QStringLiteral("FileAbove"), true);
        else
            out << a.wert(QStringLiteral("FileIndex"));
    }
    out.sort();
    return out;
}

}  // namespace

class TestExplorerWahl : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qortest::explorerRahmenEinrichten();
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }
    void cleanup()
    {
        qortest::explorerRahmenAufraeumen();
        frmKatalog::setModalRunner({});
    }

    void befehlNachAnderemProgramm_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("art");
        const QList<QPair<QString, QStringList>> faelle{
            {QStringLiteral("Struktur"),
             {"Löschen", "Löschen markierter", "Umbenennen", "Löschen im Baum", "Einfügen", "Ausschneiden und Einfügen"}},
            {QStringLiteral("Suche"), {"Löschen", "Löschen markierter", "Umbenennen"}},
            {QStringLiteral("Katalog"),
             {"Löschen", "Löschen markierter", "Umbenennen", "Löschen im Baum", "Einfügen", "Ausschneiden und Einfügen",
              "Eigenschaften", "Neu"}}};
        for (const auto& [fenster, befehle] : faelle)
            for (const QString& b : befehle)
                for (Art a : {Art::Geloescht, Art::Umgeschluesselt, Art::AndererUnterAltemSchluessel, Art::GleicheUnterAltemSchluessel,
                              Art::AndererUnterSchluessel, Art::FeldGeaendert, Art::Umgebaut})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(fenster, b, inWorten(a)))) << fenster << b << int(a);
    }

    void befehlNachAnderemProgramm()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, befehl);
        QFETCH(int, art);
        const bool anlage = fenster != QLatin1String("Katalog");
        Fixture fx(anlage ? Fixture::SampleRows : Fixture::Empty);
        // Plant: Halle 1 { Gebläse G1, Motor M1, Pumpe P1 }, Halle 2, and
        // the template Vorlage Pumpe; the material catalog: Werkzeuge
        // { Elektro { Pruefer }, Hammer, Zange }.
        if (anlage) {
            fx.addKopf(kHalle2, QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Halle 2"));
            fx.addKopf(kGeblaese, kHalle1, QStringLiteral("F"), QStringLiteral("Gebläse G1"), QStringLiteral("0"), QStringLiteral("G-001"));
            fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = '8' WHERE [FileIndex] = 'LastIndex'"));
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
            QVERIFY(QTest::qWaitForWindowActive(m, qortest::kWarteGrenzeMs));
            imFenster(fx, m, nullptr, fenster == QLatin1String("Suche"), befehl, Art(art));
            return;
        }
        qortest::addWerkzeuge(fx);
        frmKatalog katalog;
        katalog.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        bool gelaufen = false;
        qortest::whileShown(katalog, false, [&](frmKatalog& k) {
            gelaufen = true;
            k.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&k, qortest::kWarteGrenzeMs));
            imFenster(fx, nullptr, &k, false, befehl, Art(art));
        });
        QVERIFY(gelaufen);
    }

private:
    void imFenster(Fixture& fx, frmMain* m, frmKatalog* k, bool suche, const QString& befehl, Art art)
    {
        ExplorerWindow* w = m ? static_cast<ExplorerWindow*>(m) : k;
        ExplorerList* lv = w->lvListView;
        ExplorerTree* tv = w->tvTreeView;
        const bool anlage = m != nullptr;
        const QString tabelle = anlage ? QStringLiteral("ProtokollKopf") : QStringLiteral("Material");
        const bool neu = befehl == QLatin1String("Neu");
        // Commands whose choice is the tree's folder: a new entry goes into
        // the folder listed, which the tree has selected.
        const bool imBaum = befehl == QStringLiteral("Löschen im Baum") || befehl == QStringLiteral("Einfügen") || neu;
        const bool markiert = befehl == QStringLiteral("Löschen markierter");
        const bool loeschen = befehl.startsWith(QStringLiteral("Löschen"));
        const QString liste = anlage ? kHalle1 : QStringLiteral("0000000001");
        // The entry the command works on (a paste: its folder), and the
        // other entries it needs.
        const Eintrag ziel = neu      ? Eintrag{liste, QStringLiteral("Werkzeuge"), QStringLiteral("ROOT"), true}
                             : imBaum ? (anlage ? Eintrag{kHalle2, QStringLiteral("Halle 2"), QStringLiteral("ROOTProtok"), true}
                                              : Eintrag{QStringLiteral("0000000004"), QStringLiteral("Elektro"), liste, true})
                                    : (anlage ? Eintrag{kMotor, QStringLiteral("Motor M1"), kHalle1}
                                              : Eintrag{QStringLiteral("0000000003"), QStringLiteral("Hammer"), liste});
        const Eintrag zweiter = anlage ? Eintrag{kGeblaese, QStringLiteral("Gebläse G1"), kHalle1}
                                       : Eintrag{QStringLiteral("0000000002"), QStringLiteral("Zange"), liste};
        const Eintrag kopie = anlage ? Eintrag{kPumpe, QStringLiteral("Pumpe P1"), kHalle1} : zweiter;
        const QString ordnerZiel = anlage ? kHalle2 : QStringLiteral("0000000004");
        const QString neuerName = ziel.name + QStringLiteral(" neu");
        // A catalog's tree shows a folder by its name alone: a further
        // column changed is nothing it showed.
        const int fehler = !anlage && imBaum && art == Art::FeldGeaendert ? 0 : fehlerNach(art);

        // The window, what it lists, and what the user chooses.
        if (suche) {
            qortest::waehle(m->menuBar(), m->mnuView, m->mnuViewMode[1]);
            QCOMPARE(m->mainMode, 1);
        } else {
            qortest::klickeKnoten(tv, tv->node(q(liste)));
            QVERIFY(qortest::warteAufVerzoegertenEditor(tv));
            QCOMPARE(lv->Tag, q(liste));
        }
        if (befehl == QStringLiteral("Einfügen")) {
            klickeZeile(lv, kopie.name);
            QTest::keyClick(lv, Qt::Key_C, Qt::ControlModifier);
            QCOMPARE(w->ClipboardKeys, (QStringList{QString(), q(kopie.key)}));
            qortest::klickeKnoten(tv, tv->node(q(ziel.key)));
        } else if (befehl == QStringLiteral("Ausschneiden und Einfügen")) {
            klickeZeile(lv, ziel.name);
            QTest::keyClick(lv, Qt::Key_X, Qt::ControlModifier);
            QCOMPARE(w->ClipboardKeys, (QStringList{QString(), q(ziel.key)}));
            qortest::klickeKnoten(tv, tv->node(q(ordnerZiel)));
        } else if (neu) {
            tv->setFocus();
        } else if (imBaum) {
            qortest::klickeKnoten(tv, tv->node(q(ziel.key)));
        } else {
            klickeZeile(lv, ziel.name);
            if (markiert) klickeZeile(lv, zweiter.name, Qt::ControlModifier);
        }
        QVERIFY(qortest::warteAufVerzoegertenEditor(imBaum || befehl.startsWith(QStringLiteral("Aus")) ? static_cast<QWidget*>(tv) : lv));
        if (QTest::currentTestFailed()) return;

        // The command by the user's keys and clicks; the other program
        // writes before it, or while its dialog is open.
        QMap<QString, qortest::Tabelleninhalt> vorher;
        const auto anderesProgramm = [&] {
            QVERIFY(qortest::anderesProgrammSchreibt(fx.dbPath(), aenderung(fx, tabelle, ziel, art)));
            vorher = qortest::zeilenStand(fx.dbPath());
        };
        bool dialogGeoeffnet = false;
        QStringList prompts;
        const auto geben = [&](bool zweitesMal) {
            qortest::EchteMeldungen echte;
            const auto gesagt = qScopeGuard([&] { prompts = echte.prompts; });
            if (loeschen) {
                echte.antworte({vbYes});
                qortest::waehle(w->menuBar(), m ? m->mnuFile : k->mnuFile, m ? m->mnuFileDelete : k->mnuFileDelete);
            } else if (befehl == QLatin1String("Umbenennen")) {
                if (lv->currentItem()) {
                    qortest::umbenennen(lv, zweitesMal ? ziel.name + QStringLiteral(" zwei") : neuerName);
                } else {
                    qortest::aktiviere(lv);
                    QTest::keyClick(lv, Qt::Key_F2);
                    QVERIFY(!lv->labelEditing());
                }
            } else if (neu) {
                qortest::waehle(w->menuBar(), k->mnuFile, k->mnuFileNewText, k->mnuFileNew);
                // A new entry's name opens for editing: the name it got is kept.
                if (lv->labelEditing()) qortest::esc(lv);
            } else if (befehl == QLatin1String("Eigenschaften")) {
                dialogGeoeffnet = false;
                frmKatalogEigenschaften::setRunner([&](frmKatalogEigenschaften& d) {
                    dialogGeoeffnet = true;
                    if (!zweitesMal) anderesProgramm();
                    QCOMPARE(d.txtProp.first()->text(), ziel.name);
                    qortest::fokus(d.txtProp.first());
                    qortest::markiere(d.txtProp.first());
                    qortest::tippe(d.txtProp.first(), neuerName);
                    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
                });
                qortest::waehle(w->menuBar(), k->mnuFile, k->mnuFileEigenschaften);
            } else {
                qortest::aktiviere(tv);
                QTest::keyClick(tv, Qt::Key_V, Qt::ControlModifier);
            }
            QVERIFY(qortest::warteAufRuhe());
            // (A catalog window shown by its own loop is modal itself.)
            QVERIFY(qortest::warteBis([] {
                QWidget* w = QApplication::activeModalWidget();
                return !w || !msg::istMeldungsfenster(w);
            }));
        };
        if (befehl != QLatin1String("Eigenschaften")) anderesProgramm();
        if (QTest::currentTestFailed()) return;
        geben(false);
        if (QTest::currentTestFailed()) return;
        const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | "));

        // What was stored: where the command lands, what it does on the
        // unchanged plant; otherwise nothing (a delete of marked entries
        // deletes the others when the one has gone).
        const auto nachher = qortest::zeilenStand(fx.dbPath());
        const QStringList aenderungen = geaendert(vorher, nachher, tabelle);
        QStringList erwartet;
        if (fehler == 0) {
            if (loeschen) {
                erwartet << QStringLiteral("-") + ziel.key;
                if (markiert) erwartet << QStringLiteral("-") + zweiter.key;
                if (imBaum && !anlage) erwartet << QStringLiteral("-0000000005");   // Pruefer, inside Elektro
            } else if (befehl == QLatin1String("Umbenennen") || befehl == QLatin1String("Eigenschaften") ||
                       befehl.startsWith(QStringLiteral("Aus"))) {
                erwartet << ziel.key;
            }
        } else if (markiert && fehler == db::errRecordDeleted) {
            erwartet << QStringLiteral("-") + zweiter.key;
        }
        if (neu && fehler == 0) {
            QVERIFY2(aenderungen.size() == 2 && aenderungen.filter(QStringLiteral(" in ") + liste).size() == 1,
                     qPrintable(aenderungen.join(QLatin1Char(','))));   // the entry, and the counter row
            QCOMPARE(childTexts(fx, liste, tabelle).count(QStringLiteral("File")), 1);
        } else if (befehl == QStringLiteral("Einfügen") && fehler == 0) {
            QCOMPARE(aenderungen.size(), 2);   // the copy, and the counter row
            QVERIFY2(aenderungen.contains(QStringLiteral("LastIndex")), qPrintable(aenderungen.join(QLatin1Char(','))));
            QCOMPARE(childTexts(fx, ziel.key, tabelle).count(kopie.name), 1);
        } else {
            erwartet.sort();
            QVERIFY2(aenderungen == erwartet, qPrintable(aenderungen.join(QLatin1Char(',')) + alles));
        }
        if (fehler != 0 && !(markiert && fehler == db::errRecordDeleted))
            QCOMPARE(qortest::geaenderteZeilen(vorher, nachher).size(), 0);
        if (befehl == QLatin1String("Umbenennen") && fehler == 0) QCOMPARE(textOf(fx, tabelle, ziel.key), neuerName);

        // What was said: once, naming the entry as shown, with its number.
        QStringList veraltet;
        for (const QString& p : prompts)
            if (p.contains(QStringLiteral("anderen Programm"))) veraltet << p;
        if (fehler == 0) {
            QVERIFY2(veraltet.isEmpty(), qPrintable(alles));
            return;
        }
        QVERIFY2(veraltet.size() == 1, qPrintable(alles));
        QVERIFY2(veraltet.first().startsWith(QLatin1Char('\'') + ziel.name + QStringLiteral("' wurde inzwischen von einem anderen Programm ") +
                                             (fehler == db::errRecordDeleted ? QStringLiteral("gelöscht") : QStringLiteral("geändert"))),
                 qPrintable(alles));
        QVERIFY2(veraltet.first().contains(QStringLiteral("(Fehler %1)").arg(fehler)), qPrintable(alles));
        QVERIFY2(!veraltet.first().contains(QStringLiteral("Es ist ein Fehler aufgetreten")), qPrintable(alles));
        if (befehl == QLatin1String("Eigenschaften")) QVERIFY(dialogGeoeffnet);

        // The window shows what is stored.
        if (suche) {
            QStringList alle;
            for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileTyp] = 'F'")))
                alle << r.value(0).toString();
            QCOMPARE(sortiert(qortest::names(lv)), sortiert(alle));
        } else if (!lv->Tag.isEmpty()) {
            QCOMPARE(sortiert(qortest::names(lv)), sortiert(childTexts(fx, StoredKey(lv->Tag), tabelle)));
        }
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [FileIndex],[Text],[FileAbove] FROM %1 WHERE [FileTyp] = 'O'").arg(db::Database::quoteName(tabelle)))) {
            QTreeWidgetItem* node = tv->node(q(r.value(0).toString()));
            if (node) QCOMPARE(node->text(0), r.value(1).toString());
        }

        // It stands on what the user chose, found again, or on nothing.
        QStringList gewaehlt;   // keys, where they are now
        if (unterNeuemSchluessel(art)) gewaehlt << kNeu;
        if (markiert && fehler == db::errRecordChanged) gewaehlt << zweiter.key;
        if (imBaum) {
            QCOMPARE(KeyedItemView::key(tv->selectedNode()), gewaehlt.isEmpty() ? QString() : q(kNeu));
            if (gewaehlt.isEmpty()) {
                QCOMPARE(lv->Tag, QString());
                QCOMPARE(lv->itemCount(), 0);
            } else {
                QCOMPARE(lv->Tag, q(kNeu));
            }
        } else if (befehl.startsWith(QStringLiteral("Aus"))) {
            // The folder pasted into was chosen, and is there still.
            QCOMPARE(KeyedItemView::key(tv->selectedNode()), q(ordnerZiel));
            QCOMPARE(w->ClipboardKeys.size(), 1);
        } else {
            QStringList markierteKeys;
            for (QTreeWidgetItem* i : lv->selectedItems()) markierteKeys << StoredKey(KeyedItemView::key(i));
            markierteKeys.sort();
            QStringList erwarteteMarken = gewaehlt;
            erwarteteMarken.sort();
            QCOMPARE(markierteKeys, erwarteteMarken);
            // The current row is the one clicked last, found again, or none.
            const QString aktuell = markiert ? (gewaehlt.contains(zweiter.key) ? zweiter.key : QString())
                                             : (unterNeuemSchluessel(art) ? kNeu : QString());
            QCOMPARE(StoredKey(KeyedItemView::key(lv->currentItem())), aktuell);
            if (markiert && !gewaehlt.isEmpty()) {
                QVERIFY2(veraltet.first().contains(QStringLiteral("bleiben gekennzeichnet")), qPrintable(alles));
                // An entry renumbered stays marked, and the words say so.
                QVERIFY2(veraltet.first().contains(QStringLiteral("auch unter ihrer neuen Nummer")) == unterNeuemSchluessel(Art(art)),
                         qPrintable(alles));
            }
        }

        // The same command again touches only what the user chose, where
        // it is now.
        const auto vorDemZweiten = qortest::zeilenStand(fx.dbPath());
        geben(true);
        if (QTest::currentTestFailed()) return;
        for (const QString& z : geaendert(vorDemZweiten, qortest::zeilenStand(fx.dbPath()), tabelle)) {
            QString key = z.startsWith(QLatin1Char('-')) ? z.mid(1) : z;
            if (z.startsWith(QLatin1Char('+'))) key = z.section(QStringLiteral(" in "), 1);   // a copy in the folder chosen
            QVERIFY2(gewaehlt.contains(key) || key == QLatin1String("LastIndex"),
                     qPrintable(QStringLiteral("beim zweiten Mal geändert: ") + z));
        }
        if (befehl == QLatin1String("Eigenschaften")) QCOMPARE(dialogGeoeffnet, !gewaehlt.isEmpty());
    }

    static QString textOf(Fixture& fx, const QString& tabelle, const QString& key)
    {
        return Nz(fx.db()->scalar(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileIndex] = ?").arg(db::Database::quoteName(tabelle)),
                                  {key}));
    }
};

QOR_TEST_MAIN_MIT_DATENBANKHALTER(TestExplorerWahl)
#include "tst_explorerwahl.moc"
