// The own changes of the table of own changes (befehle::EigeneAenderung):
// another window of this program on the record of a protocol window's
// command changes it first. The master data's Ident-Nr. changed in the
// dialog of the main window, the component renamed in the main window's
// list, its type changed by a mass change over it and another entry, and a
// row of its protocol changed in a second protocol window of the same
// component. And the feedback window beside the repair orders of the same
// component: a repair order raised from a finding (its labour cost typed in
// the recording window that shows it) and the finding reported, before the
// commands of the repair-order windows; the same order raised from the
// feedback window of the command, before its own commands. And the
// overview of the repair orders beside the windows that write them: an
// order's labour cost typed in the recording window, a new order raised
// for a component from the main window's list, before the overview's
// commands; an order deleted in the overview, before the recording
// window's.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <algorithm>

#include "anlage/schluessel.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/frmKatalogEigenschaften.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"
#include "tests/support/pruefsumme.h"

namespace {

// The component a command's record is or hangs on: its key (FileIndex of a
// plant row, TeNummer of a position).
QString komponente(const qortest::Datensatz& satz)
{
    for (const auto& k : satz.schluessel)
        if (k.first == QLatin1String("TeNummer") ||
            (satz.tabelle == QLatin1String("ProtokollKopf") && k.first == QLatin1String("FileIndex")))
            return k.second.toString();
    return QString();
}

QString kopffeld(qortest::Fixture& fx, const QString& feld, const QString& index)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT coalesce(%1, '') FROM [ProtokollKopf] WHERE [FileIndex] = ?").arg(db::Database::quoteName(feld)),
                 {index})
        .toString();
}

// The rows another window of this program changed (each as read and as
// stored), and what a command whose window read them anew then stores: the
// change on the unchanged plant with those rows as stored, in the columns
// the other window changed and the command left as they were. A row of the
// change is one of them when it holds its key (in a table of the tree, its
// FileIndex).
class GespeicherteZeilen {
public:
    void vorher(qortest::Fixture& fx) { stand_ = qortest::zeilenStand(fx.dbPath()); }
    void nachher(qortest::Fixture& fx)
    {
        for (const qortest::Zeilenaenderung& z : qortest::geaenderteZeilen(stand_, qortest::zeilenStand(fx.dbPath())))
            if (!z.vorher.isEmpty() && !z.nachher.isEmpty()) zeilen_ << z;
    }
    QList<qortest::Zeilenaenderung> angewandt(QList<qortest::Zeilenaenderung> aenderung) const
    {
        for (qortest::Zeilenaenderung& z : aenderung)
            for (const qortest::Zeilenaenderung& o : zeilen_) {
                if (z.tabelle != o.tabelle || z.spalten != o.spalten) continue;
                QList<int> schluessel;
                for (const QString& f : schluesselVon(o.tabelle))
                    for (int i = 0; i < o.spalten.size(); ++i)
                        if (o.spalten.at(i).compare(f, Qt::CaseInsensitive) == 0) schluessel << i;
                for (QStringList* werte : {&z.vorher, &z.nachher}) {
                    if (werte->isEmpty() || schluessel.isEmpty()) continue;
                    if (!std::all_of(schluessel.cbegin(), schluessel.cend(), [&](int i) { return werte->at(i) == o.vorher.at(i); }))
                        continue;
                    for (int i = 0; i < o.vorher.size(); ++i)
                        if (o.vorher.at(i) != o.nachher.at(i) && werte->at(i) == o.vorher.at(i)) (*werte)[i] = o.nachher.at(i);
                }
            }
        return aenderung;
    }

private:
    static QStringList schluesselVon(const QString& tabelle)
    {
        if (tabelle == QLatin1String("Erfassung"))
            return {QStringLiteral("Name"), QStringLiteral("IdentNr"), QStringLiteral("LaufendeNummer")};
        if (tabelle == QLatin1String("ProtokollPositionen"))
            return {QStringLiteral("TeNummer"), QStringLiteral("Objekt"), QStringLiteral("Anweisung")};
        return {QStringLiteral("FileIndex")};
    }
    QMap<QString, qortest::Tabelleninhalt> stand_;
    QList<qortest::Zeilenaenderung> zeilen_;
};

// A change through the main window: the component's folder clicked in the
// tree, the component in the list (and the entries besides it with Ctrl).
// The main window the command's window came from, or one opened for it.
class ImHauptfenster : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("Protokoll: "), QStringLiteral("Austausch: Export der Positionen im Protokollfenster"),
                QStringLiteral("Austausch: Import der Positionen im Protokollfenster")};
    }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        index_ = komponente(satz);
        QVERIFY2(!index_.isEmpty(), "Der Datensatz des Befehls ist keine Komponente und hängt an keiner");
        name_ = kopffeld(fx, QStringLiteral("Text"), index_);
        m_ = frmMain::instance();
        if (!m_) {
            qortest::setExplorerGlobals();
            m_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
            geoeffnet_ = true;
        }
        QVERIFY(m_);
        m_->activateWindow();
        QVERIFY2(befehle::imVordergrund(m_), qPrintable(befehle::vorn()));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(kopffeld(fx, QStringLiteral("FileAbove"), index_))));
        QVERIFY(qortest::klickeEintrag(m_, name_));
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        zeilen_.vorher(fx);
        imFenster(fx);
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        // The desktop hands the focus back to the main window once the
        // dialog has closed, in its own time; the user goes back to the
        // command's window only after that, or the desktop's late hand-back
        // takes the command's keys away from it.
        QVERIFY2(befehle::imVordergrund(m_), qPrintable(befehle::vorn()));
        QVERIFY2(meldungen.meldungen().isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        gespeichert(fx);
        zeilen_.nachher(fx);
    }
    void aufraeumen() override
    {
        if (geoeffnet_) delete frmMain::instance();
        frmProtokollKopf::setRunner({});
    }
    QList<qortest::Zeilenaenderung> mitGespeichertem(QList<qortest::Zeilenaenderung> aenderung) const override
    {
        return zeilen_.angewandt(aenderung);
    }

protected:
    // The change in the main window, the component chosen in its list.
    virtual void imFenster(qortest::Fixture& fx) = 0;
    // The change stored.
    virtual void gespeichert(qortest::Fixture& fx) = 0;
    // A dialog of the menu "Datei → Eigenschaften" over the entries chosen.
    template <class Dialog>
    // (A main window of the command's own saves the master data that follow
    // its new entries as they come: the user's dialog here is the real one,
    // and that preset is put back after it, until the row is done.)
    void eigenschaften(const std::function<void(Dialog*)>& drin)
    {
        frmProtokollKopf::setRunner({});
        befehle::inModalemFenster([this] { qortest::waehle(m_, m_->mnuFile, m_->mnuFileEigenschaften); },
                                  QLatin1String(Dialog::staticMetaObject.className()), [&] {
                                      auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                                      QVERIFY(d);
                                      drin(d);
                                  });
        if (!geoeffnet_) qortest::saveNewMasterDataAsPreset();
    }

    QString index_, name_;
    frmMain* m_ = nullptr;
    bool geoeffnet_ = false;
    GespeicherteZeilen zeilen_;
};

// "Datei → Eigenschaften" on the component, its Ident-Nr. typed over, "&OK".
// Besides the protocol window's commands, the main window's own on the
// component after its master-data dialog.
class IdentNrGeaendert : public ImHauptfenster {
    QStringList befehle() const override
    {
        return ImHauptfenster::befehle() << QStringLiteral("Hauptfenster: Umbenennen in der Liste")
                                         << QStringLiteral("Hauptfenster: Löschen einer Zeile der Liste");
    }
    void imFenster(qortest::Fixture& fx) override
    {
        neu_ = kopffeld(fx, QStringLiteral("IdentNr"), index_) + QStringLiteral("-neu");
        eigenschaften<frmProtokollKopf>([this](frmProtokollKopf* d) {
            QVERIFY(qortest::aktiv(d->dbcTyp));
            qortest::fokus(d->txtIdentNr);
            qortest::markiere(d->txtIdentNr);
            qortest::tippe(d->txtIdentNr, neu_);
            qortest::enter(d->txtIdentNr);
        });
    }
    void gespeichert(qortest::Fixture& fx) override { QCOMPARE(kopffeld(fx, QStringLiteral("IdentNr"), index_), neu_); }
    QString neu_;
};

// The component renamed in the main window's list (F2, a new name, Enter).
// (An export names its table by the component's name.)
class Umbenannt : public ImHauptfenster {
    QStringList befehle() const override
    {
        return {QStringLiteral("Protokoll: "), QStringLiteral("Austausch: Import der Positionen im Protokollfenster")};
    }
    void imFenster(qortest::Fixture&) override
    {
        neu_ = name_ + QStringLiteral(" neu");
        qortest::umbenennen(m_->lvListView, neu_);
    }
    void gespeichert(qortest::Fixture& fx) override { QCOMPARE(kopffeld(fx, QStringLiteral("Text"), index_), neu_); }
    QString zuSehen() const override { return neu_; }
    QString neu_;
};

// The component and another entry of its folder marked (a Ctrl+click),
// "Datei → Eigenschaften", a type typed, "&OK", "Ja".
class Massenaenderung : public ImHauptfenster {
    void imFenster(qortest::Fixture&) override
    {
        QTreeWidgetItem* andere = nullptr;
        for (int i = 0; i < m_->lvListView->itemCount() && !andere; ++i)
            if (m_->lvListView->itemAt(i)->text(0) != name_) andere = m_->lvListView->itemAt(i);
        QVERIFY2(andere, "Der Ordner der Komponente hat keinen anderen Eintrag");
        QTest::mouseClick(m_->lvListView->viewport(), Qt::LeftButton, Qt::ControlModifier, qortest::namensfeld(m_->lvListView, andere));
        eigenschaften<frmProtokollKopfMassen>([](frmProtokollKopfMassen* d) {
            QVERIFY(qortest::aktiv(d->dbcTyp));
            qortest::markiere(d->dbcTyp);
            qortest::tippe(d->dbcTyp, QStringLiteral("T-300"));
            qortest::enter(d->dbcTyp);
        });
    }
    void gespeichert(qortest::Fixture& fx) override { QCOMPARE(kopffeld(fx, QStringLiteral("Typ"), index_), QStringLiteral("T-300")); }
};

// A second protocol window of the component, and in it a row's text
// changed: its first row (the commands on its other rows) or the row the
// command writes ("Lager prüfen"). The text typed over in the grid, Enter;
// or in the position editor ("Bearbeiten" of the row's popup menu, the
// text typed over, Enter); or the row's first word replaced through the
// window's search dialog (Ctrl+F, the word and its replacement typed,
// "&Suchen", Ctrl+H).
enum class ImZweiten { Zelle, Positionseditor, Ersetzen };

class ZweitesProtokollfenster : public befehle::EigeneAenderung {
public:
    ZweitesProtokollfenster(bool dieselbe, ImZweiten weg = ImZweiten::Zelle) : dieselbe_(dieselbe), weg_(weg) {}
    bool zeigtAlleZeilen() const override { return false; }
    bool dieselbeZeile() const override { return dieselbe_; }
    QStringList befehle() const override
    {
        QStringList b{QStringLiteral("Protokoll: Zelle"), QStringLiteral("Protokoll: Zeile löschen"),
                      QStringLiteral("Protokoll: Positionseditor, Bearbeiten"), QStringLiteral("Protokoll: Aktualisieren mit offener Zeile"),
                      QStringLiteral("Protokoll: Suchen und Ersetzen")};
        if (!dieselbe_) b << QStringLiteral("Protokoll: Positionseditor");
        return b;
    }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        const QString index = komponente(satz);
        frmProtokoll* w = qortest::oeffneImRahmen(index);
        QVERIFY(w && qortest::aktiv(w->dbGrid));
        int zeile = 0;
        if (dieselbe_)
            for (int r = 0; r < w->gridModel->storedRowCount(); ++r)
                if (qortest::schluesselworte({index, w->gridModel->text(r, QStringLiteral("Objekt")),
                                              w->gridModel->text(r, QStringLiteral("Anweisung"))}) == qortest::schluesselworte(satz))
                    zeile = r;
        QVERIFY(w->gridModel->storedRowCount() > zeile);
        const QString anweisung = w->gridModel->text(zeile, QStringLiteral("Anweisung"));
        const QString alt = w->gridModel->text(zeile, QStringLiteral("Text"));
        QString neu = QStringLiteral("Aus dem zweiten Fenster");
        qortest::EchteMeldungen meldungen;
        const auto klickeZelle = [&](int spalte) {
            QTest::mouseClick(w->dbGrid->viewport(), Qt::LeftButton, {},
                              w->dbGrid->visualRect(w->gridModel->index(zeile, spalte)).center());
        };
        if (weg_ == ImZweiten::Zelle) {
            klickeZelle(protokoll::spText);
            qortest::tippe(w->dbGrid, neu);
            qortest::enter(w->dbGrid);
        } else if (weg_ == ImZweiten::Positionseditor) {
            klickeZelle(protokoll::spText);
            befehle::inModalemFenster([w] { qortest::waehleImRahmen(w->mnuPopUp, w->mnuPopUpEdit); },
                                      QStringLiteral("frmProtokollPosition"), [&] {
                                          auto* d = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                          QVERIFY(d && qortest::aktiv(d->txtText));
                                          QCOMPARE(d->txtAnweisung->text(), anweisung);
                                          qortest::markiere(d->txtText);
                                          qortest::tippe(d->txtText, neu);
                                          qortest::enter(d->txtText);
                                      });
        } else {
            const QString wort = alt.section(QLatin1Char(' '), 0, 0);
            neu = QStringLiteral("Zweitfenster") + alt.mid(wort.size());
            // The search starts after the row chosen: from the row above
            // downwards, or from the row below upwards for the first row.
            const bool aufwaerts = zeile == 0;
            QVERIFY(w->gridModel->storedRowCount() > zeile + 1 || !aufwaerts);
            QTest::mouseClick(w->dbGrid->viewport(), Qt::LeftButton, {},
                              w->dbGrid->visualRect(w->gridModel->index(aufwaerts ? zeile + 1 : zeile - 1, protokoll::spObjekt)).center());
            tasteIn(w->dbGrid, Qt::Key_F, QStringLiteral("\x06"));
            frmDBGridSuchen* s = w->frmSuchen;
            QVERIFY(s->isVisible() && qortest::aktiv(s->txtSuchen));
            qortest::tippe(s->txtSuchen, wort);
            qortest::tab(s->txtSuchen);
            qortest::tippe(s->txtErsetzen, QStringLiteral("Zweitfenster"));
            if (aufwaerts) {
                qortest::fokus(s->cmbRichtung);
                QTest::keyClick(s->cmbRichtung, Qt::Key_Down);
                QCOMPARE(s->cmbRichtung->currentIndex(), 1);
            }
            QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
            QVERIFY(qortest::aktiv(w->dbGrid));
            QCOMPARE(w->dbGrid->currentIndex(), w->gridModel->index(zeile, protokoll::spText));
            tasteIn(w->dbGrid, Qt::Key_H, QStringLiteral("\x08"));
            // The replacement stored, the search goes on and finds the word
            // no more: said as on the unchanged plant.
            QVERIFY(qortest::warteAufRuhe());
            const QString weiter = QStringLiteral("'%1 nicht gefunden").arg(wort);
            QVERIFY2(meldungen.prompts == QStringList{weiter}, qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
            meldungen.prompts.clear();
        }
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QCOMPARE(fx.db()
                     ->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollPositionen] WHERE [TeNummer] = ? AND [Anweisung] = ?"),
                              {index, anweisung})
                     .toString(),
                 neu);
    }

private:
    // A key with the text the keyboard sends with it, once the window has
    // the focus (its shortcuts answer only then).
    static void tasteIn(QWidget* w, Qt::Key key, const QString& text)
    {
        QVERIFY(qortest::aktiv(w));
        QTest::sendKeyEvent(QTest::Press, w, key, text, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, text, Qt::ControlModifier);
    }
    bool dieselbe_;
    ImZweiten weg_;
};

// In the catalog window of the command, "Datei → Eigenschaften" on the row
// chosen ("K-210"): its description typed over in the property dialog,
// "&OK". The catalog's rename in its list follows, on the row as stored.
class KatalogBeschreibung : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override { return {QStringLiteral("Katalog: Umbenennen in der Liste")}; }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        auto* k = qobject_cast<frmKatalog*>(QApplication::activeWindow());
        QVERIFY2(k, qPrintable(befehle::vorn()));
        zeilen_.vorher(fx);
        qortest::EchteMeldungen meldungen;
        befehle::inModalemFenster([k] { qortest::waehle(k->menuBar(), k->mnuFile, k->mnuFileEigenschaften); },
                                  QStringLiteral("frmKatalogEigenschaften"), [&] {
                                      auto* d = qobject_cast<frmKatalogEigenschaften*>(QApplication::activeModalWidget());
                                      QVERIFY(d && d->txtProp.size() > 1);
                                      QCOMPARE(d->txtProp.first()->text(), satz.name);
                                      QLineEdit* box = d->txtProp.at(1);
                                      qortest::fokus(box);
                                      qortest::markiere(box);
                                      qortest::tippe(box, QStringLiteral("Aus den Eigenschaften"));
                                      qortest::enter(box);
                                  });
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        zeilen_.nachher(fx);
        QVERIFY(!QApplication::activeModalWidget());
    }
    QList<qortest::Zeilenaenderung> mitGespeichertem(QList<qortest::Zeilenaenderung> aenderung) const override
    {
        return zeilen_.angewandt(aenderung);
    }

private:
    GespeicherteZeilen zeilen_;
};

// ---------------------------------------------------------------------------
// The feedback window and the repair orders of "Pumpe P1" (P-001).

void klicke(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// The repair orders of the pump with their labour cost ("00001 555").
QStringList pumpenauftraege(qortest::Fixture& fx)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(QStringLiteral("SELECT [LaufendeNummer] || ' ' || [Lohnkosten] FROM [Erfassung] "
                                                               "WHERE [IdentNr] = 'P-001' ORDER BY [LaufendeNummer]")))
        l << z.value(0).toString();
    return l;
}

// In the recording window that shows a new repair order of the pump: a
// labour cost typed, "&OK".
void neuenPumpenauftragSpeichern()
{
    frmErfassungAllgemein& e = frmErfassungAllgemein::instance();
    QVERIFY2(befehle::imVordergrund(&e), qPrintable(befehle::vorn()));
    QCOMPARE(e.strAktIdentNr, QStringLiteral("P-001"));
    qortest::fokus(e.F->txtLohnkosten);
    qortest::markiere(e.F->txtLohnkosten);
    qortest::tippe(e.F->txtLohnkosten, QStringLiteral("555"));
    klicke(e.cmdOk);
    QVERIFY(!e.isVisible());
}

// In the feedback window, the order chosen: "IS-A&uftrag generieren"
// clicked, and the new repair order stored.
void isAuftragAusDemBefund(frmRueckmeldung& w)
{
    befehle::inModalemFenster([&w] { klicke(w.cmdISAuftrag); }, QStringLiteral("frmErfassungAllgemein"),
                              neuenPumpenauftragSpeichern);
}

// Beside the overview of the repair orders: the feedback window opened, the
// pump's order of week 05 of 2024 clicked, a repair order raised from it,
// then the finding reported (a working time typed, "zurückmel&den"). The
// commands of the repair-order windows on the pump's orders follow.
class BefundMitIsAuftrag : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("IS-Aufträge: einen Auftrag löschen"), QStringLiteral("IS-Aufträge: markierte Aufträge löschen"),
                QStringLiteral("IS-Auftrag: Übernehmen"), QStringLiteral("IS-Auftrag: Löschen"), QStringLiteral("IS-Auftrag: OK")};
    }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz&) override
    {
        // (The order planned before.)
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), QStringLiteral("2024"), QStringLiteral("05"),
                              QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("PlanZeit"), QStringLiteral("2")}, {QStringLiteral("Text"), QStringLiteral("Lager prüfen")}}});
        const QStringList vorher = pumpenauftraege(fx);
        qortest::EchteMeldungen meldungen;
        befehle::inModalemFenster([] { frmRueckmeldung::instance().zeig(); }, QStringLiteral("frmRueckmeldung"), [] {
            frmRueckmeldung& w = frmRueckmeldung::instance();
            QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
            QCOMPARE(w.listRowCount(), 1);
            const QPoint p = w.lvListView->visualRect(w.lvListView->model()->index(0, 0)).center();
            QTest::mouseClick(w.lvListView->viewport(), Qt::LeftButton, {}, p);
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-001"));
            isAuftragAusDemBefund(w);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
            qortest::fokus(w.txtZeit);
            qortest::markiere(w.txtZeit);
            qortest::tippe(w.txtZeit, QStringLiteral("1,5"));
            klicke(w.cmdRueckmeldung);
            QVERIFY(qortest::warteAufRuhe());
        });
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QCOMPARE(pumpenauftraege(fx), vorher + QStringList{QStringLiteral("%1 555").arg(vorher.size() + 1, 5, 10, QLatin1Char('0'))});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Rückmeldung] || '/' || [PlanZeit] FROM [Auftrag] WHERE [TeIndex] = '0000000002'"))
                     .toString(),
                 QStringLiteral("J/1,5"));
    }
    void aufraeumen() override { frmRueckmeldung::Unload(); }
};

// In the feedback window of the command, the finding typed: a repair order
// raised from the order, its labour cost typed in the recording window,
// "&OK"; back in the feedback window, the command on the order or its week.
// (A second repair order raised from it would take the next running
// number: it is not the command of the unchanged plant.)
class IsAuftragImBefehlsfenster : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override { return {QStringLiteral("Rückmeldung: Befund"), QStringLiteral("Rückmeldung: Woche")}; }
    bool imBefehlsfenster() const override { return true; }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz&) override
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
        qortest::EchteMeldungen meldungen;
        isAuftragAusDemBefund(w);
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QCOMPARE(pumpenauftraege(fx), QStringList{QStringLiteral("00001 555")});
    }
};

// ---------------------------------------------------------------------------
// The overview "IS - Aufträge" and the windows that write its orders.

// The order a command of the repair-order windows works on: its name,
// number and running number; for a command on no record of its own (a
// sort), the order chosen in the overview.
QStringList auftragVon(const qortest::Datensatz& satz)
{
    QStringList k;
    for (const char* f : {"Name", "IdentNr", "LaufendeNummer"})
        for (const auto& [spalte, wert] : satz.schluessel)
            if (spalte == QLatin1String(f)) k << wert.toString();
    if (k.isEmpty() && frmISAuftraege::isLoaded()) {
        frmISAuftraege& u = frmISAuftraege::instance();
        const int r = u.DBGridAuftraege->currentIndex().row();
        for (const char* f : {"Name", "IdentNr", "LaufendeNummer"})
            if (r >= 0) k << u.model().text(r, QLatin1String(f));
    }
    return k;
}

// In an order window: its labour cost typed over with 3,5, "&OK", and the
// window closes.
void lohnkostenTippen(erfassung::Felder& f, QPushButton* ok, QWidget* fenster)
{
    qortest::fokus(f.txtLohnkosten);
    qortest::markiere(f.txtLohnkosten);
    qortest::tippe(f.txtLohnkosten, QStringLiteral("3,5"));
    klicke(ok);
    QVERIFY(!fenster->isVisible());
}

// The labour cost stored in an order.
QString lohnkosten(qortest::Fixture& fx, const QStringList& auftrag)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [Name] = ? AND [IdentNr] = ? AND [LaufendeNummer] = ?"),
                 {auftrag.value(0), auftrag.value(1), auftrag.value(2)})
        .toString();
}

QStringList aktuellImErfassungsfenster(const frmErfassungAllgemein& e)
{
    return {e.strAktName, e.strAktIdentNr, e.strAktLaufendeNummer};
}

// A change of the repair orders that another window makes while the
// command's window stays open behind it, and after which that window reads
// its orders anew: its command then writes the rows as the other window
// stored them (mitGespeichertem).
class ErfassungGeaendert : public befehle::EigeneAenderung {
public:
    QList<qortest::Zeilenaenderung> mitGespeichertem(QList<qortest::Zeilenaenderung> aenderung) const override
    {
        return zeilen_.angewandt(aenderung);
    }

protected:
    // The change as the user makes it.
    virtual void imFenster(qortest::Fixture& fx, const qortest::Datensatz& satz) = 0;
    void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        zeilen_.vorher(fx);
        qortest::EchteMeldungen meldungen;
        imFenster(fx, satz);
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        zeilen_.nachher(fx);
    }

private:
    GespeicherteZeilen zeilen_;
};

// The recording window as the main window's menu "IS-Aufträge bearbeiten"
// opens it, moved with ">" to the order of the command, its labour cost
// typed, "&OK". The overview behind it then deletes that order (alone, or
// marked with others) or opens it in the single order, and the single
// order stores or deletes it, as on the unchanged plant.
class LohnImErfassungsfenster : public ErfassungGeaendert {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("IS-Aufträge: "), QStringLiteral("IS-Auftrag: OK im Einzelauftrag"),
                QStringLiteral("IS-Auftrag: OK durch Esc im Einzelauftrag"), QStringLiteral("IS-Auftrag: Löschen im Einzelauftrag")};
    }

protected:
    void imFenster(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        const QStringList auftrag = auftragVon(satz);
        QCOMPARE(auftrag.size(), 3);
        befehle::inModalemFenster([] { frmErfassungAllgemein::instance().zeig(nullptr, QString()); },
                                  QStringLiteral("frmErfassungAllgemein"), [&] {
                                      frmErfassungAllgemein& e = frmErfassungAllgemein::instance();
                                      QVERIFY2(befehle::imVordergrund(&e), qPrintable(befehle::vorn()));
                                      for (int i = 0; i < 20 && aktuellImErfassungsfenster(e) != auftrag; ++i) klicke(e.cmdMoveNext);
                                      QCOMPARE(aktuellImErfassungsfenster(e), auftrag);
                                      lohnkostenTippen(*e.F, e.cmdOk, &e);
                                  });
        if (QTest::currentTestFailed()) return;
        QCOMPARE(lohnkosten(fx, auftrag), QStringLiteral("3,5"));
    }
};

// In the overview of the command, Enter on the order chosen there: in the
// single order its labour cost typed, "&OK". The overview's command on the
// same order follows.
class LohnImEinzelauftrag : public ErfassungGeaendert {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("IS-Aufträge: einen Auftrag löschen"), QStringLiteral("IS-Aufträge: nach Meldedatum sortieren")};
    }

protected:
    void imFenster(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        const QStringList auftrag = auftragVon(satz);
        QCOMPARE(auftrag.size(), 3);
        frmISAuftraege& u = frmISAuftraege::instance();
        QVERIFY2(befehle::imVordergrund(&u), qPrintable(befehle::vorn()));
        befehle::inModalemFenster([&u] { qortest::enter(u.DBGridAuftraege); }, QStringLiteral("frmErfassungAllgemeinEinzel"), [&] {
            auto* d = qobject_cast<frmErfassungAllgemeinEinzel*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE((QStringList{d->txtName->text(), d->txtIdentNr->text(), d->txtLaufendeNummer->text()}), auftrag);
            lohnkostenTippen(*d->F, d->cmdOk, d);
        });
        if (QTest::currentTestFailed()) return;
        QCOMPARE(lohnkosten(fx, auftrag), QStringLiteral("3,5"));
    }
};

// In the main window, "Halle 1" clicked in the tree and "Pumpe P1" in the
// list, "Aufträge → IS-Auftrag erstellen"; in the recording window that
// shows the new order a labour cost typed, "&OK". The overview's commands
// follow, with the new order among its rows.
class IsAuftragErstellt : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("IS-Aufträge: einen Auftrag löschen"), QStringLiteral("IS-Aufträge: markierte Aufträge löschen"),
                QStringLiteral("IS-Auftrag: OK im Einzelauftrag"), QStringLiteral("IS-Auftrag: Löschen im Einzelauftrag")};
    }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz&) override
    {
        qortest::setExplorerGlobals();
        m_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        QVERIFY(m_);
        m_->activateWindow();
        QVERIFY2(befehle::imVordergrund(m_), qPrintable(befehle::vorn()));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("0000000001"))));
        QVERIFY(qortest::klickeEintrag(m_, QStringLiteral("Pumpe P1")));
        const QStringList vorher = pumpenauftraege(fx);
        qortest::EchteMeldungen meldungen;
        befehle::inModalemFenster([this] { qortest::waehle(m_, m_->mnuAuftrag, m_->mnuAuftraegeISAuftragErstellen); },
                                  QStringLiteral("frmErfassungAllgemein"), neuenPumpenauftragSpeichern);
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QCOMPARE(pumpenauftraege(fx), vorher + QStringList{QStringLiteral("%1 555").arg(vorher.size() + 1, 5, 10, QLatin1Char('0'))});
    }
    void aufraeumen() override { delete m_.data(); }

private:
    QPointer<frmMain> m_;
};

// In the overview "IS - Aufträge" (opened from the main window's menu),
// an order of another component deleted: its row clicked, Ctrl+D, "Ja".
// (An order stored for it before: the commands run on the orders as they
// were.) The recording window, opened afterwards, then works on its
// orders; and so does the single order, opened from the overview on the
// order of the command, clicked there again.
class ImUebersichtGeloescht : public befehle::EigeneAenderung {
public:
    QStringList befehle() const override
    {
        return {QStringLiteral("IS-Auftrag: Übernehmen"), QStringLiteral("IS-Auftrag: Löschen im Erfassungsfenster"),
                QStringLiteral("IS-Auftrag: Neuanlage"), QStringLiteral("IS-Auftrag: OK im Einzelauftrag"),
                QStringLiteral("IS-Auftrag: Löschen im Einzelauftrag")};
    }
    void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override
    {
        const bool offen = frmISAuftraege::isLoaded();
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                        "[ZuErledigenBis],[ErledigtJN]) VALUES ('Lüfter L1','L-001','00001','2016.07.01','0',"
                                        "'2016.08.01',0)"));
        u_ = &frmISAuftraege::instance();
        u_->zeig(QString());
        QVERIFY(QTest::qWaitForWindowExposed(u_));
        QVERIFY2(befehle::imVordergrund(u_), qPrintable(befehle::vorn()));
        int zeile = -1;
        for (int r = 0; r < u_->model().rowCount(); ++r)
            if (u_->model().text(r, QStringLiteral("IdentNr")) == QLatin1String("L-001")) zeile = r;
        QVERIFY(zeile >= 0);
        QTest::mouseClick(u_->DBGridAuftraege->viewport(), Qt::LeftButton, {},
                          u_->DBGridAuftraege->visualRect(u_->model().index(zeile, 1)).center());
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        QTest::sendKeyEvent(QTest::Press, u_->DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::Release, u_->DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
        QVERIFY(qortest::warteBis([] { return !QApplication::activeModalWidget(); }));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts.size(), 1);
        QVERIFY2(meldungen.prompts.first().startsWith(QStringLiteral("Wollen Sie wirklich löschen?")), qPrintable(meldungen.prompts.first()));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [Erfassung] WHERE [IdentNr] = 'L-001'")).toInt(), 0);
        if (!offen) return;
        // The overview is the command's window: its order clicked again.
        const QStringList auftrag = auftragVon(satz);
        int wieder = -1;
        for (int r = 0; r < u_->model().rowCount(); ++r)
            if (QStringList{u_->model().text(r, QStringLiteral("Name")), u_->model().text(r, QStringLiteral("IdentNr")),
                            u_->model().text(r, QStringLiteral("LaufendeNummer"))} == auftrag)
                wieder = r;
        QVERIFY(wieder >= 0);
        QTest::mouseClick(u_->DBGridAuftraege->viewport(), Qt::LeftButton, {},
                          u_->DBGridAuftraege->visualRect(u_->model().index(wieder, 1)).center());
    }
    void aufraeumen() override
    {
        if (u_) u_->close();
    }

private:
    QPointer<frmISAuftraege> u_;
};

const befehle::EigeneEintrag identNr(QStringLiteral("Stammdaten: Ident-Nr. geändert"), [] { return std::make_unique<IdentNrGeaendert>(); });
const befehle::EigeneEintrag umbenannt(QStringLiteral("Hauptfenster: umbenannt"), [] { return std::make_unique<Umbenannt>(); });
const befehle::EigeneEintrag massen(QStringLiteral("Stammdaten: Massenänderung"), [] { return std::make_unique<Massenaenderung>(); });
const befehle::EigeneEintrag zweites(QStringLiteral("Protokoll: zweites Fenster der Komponente"),
                                     [] { return std::make_unique<ZweitesProtokollfenster>(false); });
const befehle::EigeneEintrag zweitesDieselbe(QStringLiteral("Protokoll: zweites Fenster, dieselbe Zeile"),
                                             [] { return std::make_unique<ZweitesProtokollfenster>(true); });
const befehle::EigeneEintrag editorImZweiten(QStringLiteral("Protokoll: Positionseditor im zweiten Fenster"), [] {
    return std::make_unique<ZweitesProtokollfenster>(false, ImZweiten::Positionseditor);
});
const befehle::EigeneEintrag editorImZweitenDieselbe(QStringLiteral("Protokoll: Positionseditor im zweiten Fenster, dieselbe Zeile"), [] {
    return std::make_unique<ZweitesProtokollfenster>(true, ImZweiten::Positionseditor);
});
const befehle::EigeneEintrag ersetzenImZweiten(QStringLiteral("Protokoll: Suchen und Ersetzen im zweiten Fenster"), [] {
    return std::make_unique<ZweitesProtokollfenster>(false, ImZweiten::Ersetzen);
});
const befehle::EigeneEintrag ersetzenImZweitenDieselbe(
    QStringLiteral("Protokoll: Suchen und Ersetzen im zweiten Fenster, dieselbe Zeile"),
    [] { return std::make_unique<ZweitesProtokollfenster>(true, ImZweiten::Ersetzen); });

const befehle::EigeneEintrag katalogBeschreibung(QStringLiteral("Katalog: Beschreibung in den Eigenschaften geändert"),
                                                 [] { return std::make_unique<KatalogBeschreibung>(); });

const befehle::EigeneEintrag befundMitIsAuftrag(QStringLiteral("Rückmeldung: IS-Auftrag aus dem Befund, Befund zurückgemeldet"),
                                                [] { return std::make_unique<BefundMitIsAuftrag>(); });
const befehle::EigeneEintrag lohnImErfassungsfenster(QStringLiteral("IS-Auftrag: Lohnkosten im Erfassungsfenster geändert"),
                                                     [] { return std::make_unique<LohnImErfassungsfenster>(); });
const befehle::EigeneEintrag lohnImEinzelauftrag(QStringLiteral("IS-Auftrag: Lohnkosten im Einzelauftrag geändert"),
                                                 [] { return std::make_unique<LohnImEinzelauftrag>(); });
const befehle::EigeneEintrag isAuftragErstellt(QStringLiteral("Hauptfenster: IS-Auftrag erstellt"),
                                               [] { return std::make_unique<IsAuftragErstellt>(); });
const befehle::EigeneEintrag imUebersichtGeloescht(QStringLiteral("IS-Aufträge: Auftrag in der Übersicht gelöscht"),
                                                   [] { return std::make_unique<ImUebersichtGeloescht>(); });
const befehle::EigeneEintrag isAuftragImBefehlsfenster(QStringLiteral("Rückmeldung: IS-Auftrag aus dem Befund im selben Fenster"),
                                                       [] { return std::make_unique<IsAuftragImBefehlsfenster>(); });

}  // namespace
