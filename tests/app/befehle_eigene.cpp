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
// feedback window of the command, before its own commands.
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include "anlage/schluessel.h"
#include "db/recordsetmodel.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"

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
    }
    void aufraeumen() override
    {
        if (geoeffnet_) delete frmMain::instance();
    }

protected:
    // The change in the main window, the component chosen in its list.
    virtual void imFenster(qortest::Fixture& fx) = 0;
    // The change stored.
    virtual void gespeichert(qortest::Fixture& fx) = 0;
    // A dialog of the menu "Datei → Eigenschaften" over the entries chosen.
    template <class Dialog>
    void eigenschaften(const std::function<void(Dialog*)>& drin)
    {
        befehle::inModalemFenster([this] { qortest::waehle(m_, m_->mnuFile, m_->mnuFileEigenschaften); },
                                  QLatin1String(Dialog::staticMetaObject.className()), [&] {
                                      auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                                      QVERIFY(d);
                                      drin(d);
                                  });
    }

    QString index_, name_;
    frmMain* m_ = nullptr;
    bool geoeffnet_ = false;
};

// "Datei → Eigenschaften" on the component, its Ident-Nr. typed over, "&OK".
class IdentNrGeaendert : public ImHauptfenster {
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

// A second protocol window of the component, a row's text typed over,
// Enter: its first row (the commands on its other rows), or the row the
// command writes ("Lager prüfen").
class ZweitesProtokollfenster : public befehle::EigeneAenderung {
public:
    explicit ZweitesProtokollfenster(bool dieselbe) : dieselbe_(dieselbe) {}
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
        QTest::mouseClick(w->dbGrid->viewport(), Qt::LeftButton, {},
                          w->dbGrid->visualRect(w->gridModel->index(zeile, protokoll::spText)).center());
        qortest::EchteMeldungen meldungen;
        qortest::tippe(w->dbGrid, QStringLiteral("Aus dem zweiten Fenster"));
        qortest::enter(w->dbGrid);
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(meldungen.prompts.isEmpty(),
                 qPrintable(QStringLiteral("Die eigene Änderung meldete: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QCOMPARE(fx.db()
                     ->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollPositionen] WHERE [TeNummer] = ? AND [Anweisung] = ?"),
                              {index, anweisung})
                     .toString(),
                 QStringLiteral("Aus dem zweiten Fenster"));
    }

private:
    bool dieselbe_;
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

// In the feedback window, the order chosen: "IS-A&uftrag generieren"
// clicked, and in the recording window that shows the new repair order a
// labour cost typed, "&OK".
void isAuftragAusDemBefund(frmRueckmeldung& w)
{
    befehle::inModalemFenster([&w] { klicke(w.cmdISAuftrag); }, QStringLiteral("frmErfassungAllgemein"), [] {
        frmErfassungAllgemein& e = frmErfassungAllgemein::instance();
        QVERIFY2(befehle::imVordergrund(&e), qPrintable(befehle::vorn()));
        QCOMPARE(e.strAktIdentNr, QStringLiteral("P-001"));
        qortest::fokus(e.F->txtLohnkosten);
        qortest::markiere(e.F->txtLohnkosten);
        qortest::tippe(e.F->txtLohnkosten, QStringLiteral("555"));
        klicke(e.cmdOk);
        QVERIFY(!e.isVisible());
    });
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

const befehle::EigeneEintrag identNr(QStringLiteral("Stammdaten: Ident-Nr. geändert"), [] { return std::make_unique<IdentNrGeaendert>(); });
const befehle::EigeneEintrag umbenannt(QStringLiteral("Hauptfenster: umbenannt"), [] { return std::make_unique<Umbenannt>(); });
const befehle::EigeneEintrag massen(QStringLiteral("Stammdaten: Massenänderung"), [] { return std::make_unique<Massenaenderung>(); });
const befehle::EigeneEintrag zweites(QStringLiteral("Protokoll: zweites Fenster der Komponente"),
                                     [] { return std::make_unique<ZweitesProtokollfenster>(false); });
const befehle::EigeneEintrag zweitesDieselbe(QStringLiteral("Protokoll: zweites Fenster, dieselbe Zeile"),
                                             [] { return std::make_unique<ZweitesProtokollfenster>(true); });

const befehle::EigeneEintrag befundMitIsAuftrag(QStringLiteral("Rückmeldung: IS-Auftrag aus dem Befund, Befund zurückgemeldet"),
                                                [] { return std::make_unique<BefundMitIsAuftrag>(); });
const befehle::EigeneEintrag isAuftragImBefehlsfenster(QStringLiteral("Rückmeldung: IS-Auftrag aus dem Befund im selben Fenster"),
                                                       [] { return std::make_unique<IsAuftragImBefehlsfenster>(); });

}  // namespace
