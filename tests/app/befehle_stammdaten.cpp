// The commands of the component master data: the master-data dialog's
// "&OK" (with the Ident-Nr. cleared besides) and the mass change's, over the
// entries chosen in the main window's list or among the hits of a search
// view; and the reads that open the dialog and the mass change.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <type_traits>

#include "anlage/schluessel.h"
#include "core/conv.h"
#include "db/dberror.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "tests/app/befehle.h"
#include "tests/app/befehle_protokolle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"

using namespace befehle::protokolle;

namespace {

using qortest::aktiv;

// A master-data dialog opened from the main window's menu over the entries
// of "Halle 1" chosen in its list (a click, Ctrl+clicks for more), or over
// the hits of a search view (ansicht, as the menu "Ansicht" numbers them);
// both runs go while the dialog is open (its own modal loop), the type
// changed, Enter (its default button "&OK").
template <class Dialog>
class Stammdatenbefehl : public befehle::Befehl {
public:
    explicit Stammdatenbefehl(QStringList eintraege, int ansicht = 0) : eintraege_(std::move(eintraege)), ansicht_(ansicht) {}
    void vorbereiten(qortest::Fixture&) override
    {
        qortest::setExplorerGlobals();
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        QVERIFY(qortest::klickeOrdner(haupt_, QStringLiteral("\"0000000001\"")));
        if (ansicht_ != 0) {
            qortest::waehle(haupt_, haupt_->mnuView, haupt_->mnuViewMode[ansicht_]);
            QCOMPARE(haupt_->mainMode, ansicht_);
        }
        for (int i = 0; i < eintraege_.size(); ++i) {
            QTreeWidgetItem* item = nullptr;
            for (int n = 0; n < haupt_->lvListView->itemCount(); ++n)
                if (haupt_->lvListView->itemAt(n)->text(0) == eintraege_.at(i)) item = haupt_->lvListView->itemAt(n);
            QVERIFY(item);
            QTest::mouseClick(haupt_->lvListView->viewport(), Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                              qortest::namensfeld(haupt_->lvListView, item));
        }
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([this] { qortest::waehle(haupt_, haupt_->mnuFile, haupt_->mnuFileEigenschaften); },
                                  QLatin1String(Dialog::staticMetaObject.className()), [&] {
                                      dialog_ = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                                      QVERIFY(dialog_ && aktiv(dialog_->dbcTyp));
                                      qortest::markiere(dialog_->dbcTyp);
                                      qortest::tippe(dialog_->dbcTyp, QStringLiteral("T-100"));
                                      weiterTippen();
                                      if (QTest::currentTestFailed()) return;
                                      tabelle();
                                  });
        dialog_ = nullptr;
    }
    QWidget* modalesFenster() const override { return dialog_; }
    // The first entry chosen.
    qortest::Datensatz datensatz() const override
    {
        return komponente(eintraege_.first() == QLatin1String("Pumpe P1") ? kPumpe : kMotor, eintraege_.first());
    }
    void ausfuehren() override { qortest::enter(dialog_->dbcTyp); }
    // The entry the master-data dialog shows while it is open, then the
    // current row of the main window's list.
    QString aktuelleZeile() const override
    {
        if (dialog_ && dialog_->isVisible()) return dialogZeile();
        return befehle::aktuellerSchluessel(haupt_->lvListView);
    }
    QStringList fensterstand() const override
    {
        wiederAktiv(dialog_);
        return {befehle::fokus(), dialog_->dbcTyp->currentText(), dialog_->txtBezugsJahr->text(),
                QString::number(dialog_->isVisible())};
    }
    void aufraeumen() override { wegraeumen({frmMain::instance()}); }

protected:
    // The types of the entries chosen, each by its key.
    QStringList typen(qortest::Fixture& fx) const
    {
        QStringList t;
        for (const QString& name : eintraege_)
            t << fx.db()
                     ->scalar(QStringLiteral("SELECT [Typ] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                              {name == QLatin1String("Pumpe P1") ? kPumpe : kMotor})
                     .toString();
        return t;
    }
    // The entry the open dialog shows.
    virtual QString dialogZeile() const = 0;
    // Further input after the type.
    virtual void weiterTippen() {}
    QStringList eintraege_;
    int ansicht_;
    frmMain* haupt_ = nullptr;
    QPointer<Dialog> dialog_;
};

// identNrLeer: the Ident-Nr. cleared besides; "&OK" then asks whether it
// is to stay empty, "Ja".
class StammdatenOk : public Stammdatenbefehl<frmProtokollKopf> {
public:
    explicit StammdatenOk(bool identNrLeer = false) : Stammdatenbefehl({QStringLiteral("Pumpe P1")}), identNrLeer_(identNrLeer) {}
    QList<int> antworten(bool) const override
    {
        if (identNrLeer_) return {vbYes};
        return {};
    }
    void weiterTippen() override
    {
        if (!identNrLeer_) return;
        qortest::fokus(dialog_->txtIdentNr);
        qortest::markiere(dialog_->txtIdentNr);
        QTest::keyClick(dialog_->txtIdentNr, Qt::Key_Delete);
        QCOMPARE(dialog_->txtIdentNr->text(), QString());
    }
    QString dialogZeile() const override { return dialog_->Eingaben().FileIndex; }
    // (The dialog writes every field of the master data.)
    qortest::Datensatz datensatz() const override
    {
        qortest::Datensatz d = Stammdatenbefehl::datensatz();
        d.ganzeZeile = true;
        return d;
    }
    // The dialog keeps what was typed after a refusal; the list behind it
    // shows what is stored once it is closed, as its message says.
    bool zeigtNachDemDialog() const override { return true; }
    QString meldung() const override
    {
        return QStringLiteral("Die Stammdaten konnten nicht gespeichert werden. ") +
               befehle::gehalten(db::Vorhaben::Speichern);
    }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(typen(fx), QStringList{"T-100"});
        if (identNrLeer_)
            QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT coalesce([IdentNr], '') FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kPumpe})
                         .toString(),
                     QString());
    }

private:
    bool identNrLeer_;
};

// "Pumpe P1" and "Motor M1" marked in the list of "Halle 1", or among the
// hits of the search view (ansicht 1).
class Massenaenderung : public Stammdatenbefehl<frmProtokollKopfMassen> {
public:
    explicit Massenaenderung(int ansicht = 0)
        : Stammdatenbefehl({QStringLiteral("Pumpe P1"), QStringLiteral("Motor M1")}, ansicht)
    {
    }
    // (It changes the entries marked in the list; its row is the list's.)
    QString dialogZeile() const override { return befehle::aktuellerSchluessel(haupt_->lvListView); }
    // The second entry marked.
    qortest::Datensatz datensatz() const override { return komponente(kMotor, QStringLiteral("Motor M1")); }
    // One write into the entries as the list showed them: any of them
    // changed, and nothing is written.
    bool landet(qortest::Eingriff) const override { return false; }
    QList<int> antworten(bool) const override { return {vbYes}; }
    // The list shows what is stored once the refusal closed the dialog:
    // each entry by its key and name.
    QStringList gezeigt() const override
    {
        QStringList z;
        for (int i = 0; i < haupt_->lvListView->itemCount(); ++i) {
            const QTreeWidgetItem* item = haupt_->lvListView->itemAt(i);
            z << StoredKey(KeyedItemView::key(item)) + QLatin1Char(' ') + item->text(0);
        }
        z.sort();
        return z;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QString sql = QStringLiteral("SELECT [FileIndex], [Text] FROM [ProtokollKopf] WHERE ");
        QVariantList werte;
        if (ansicht_ == 0) {
            sql += QStringLiteral("[FileAbove] = ?");
            werte << QStringLiteral("0000000001");
        } else {
            sql += QStringLiteral("[FileTyp] = 'F'");
        }
        QStringList z;
        for (const QVariantList& r : fx.db()->query(sql, werte))
            z << r.value(0).toString() + QLatin1Char(' ') + r.value(1).toString();
        z.sort();
        return z;
    }
    QString meldung() const override
    {
        return QStringLiteral("konnten nicht geändert werden; es wurde nichts geändert. ") +
               befehle::gehalten(db::Vorhaben::Speichern);
    }
    void gespeichert(qortest::Fixture& fx) override { QCOMPARE(typen(fx), (QStringList{"T-100", "T-100"})); }
};

// --- Reads ---------------------------------------------------------------------

// A master-data dialog opened from the main window's menu ("Datei →
// Eigenschaften") over "Pumpe P1" chosen in the list of "Halle 1" (with
// "Motor M1" besides: the mass change); the user looks at it (ansehen) and
// cancels.
template <class Dialog>
class StammdatenOeffnen : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        qortest::setExplorerGlobals();
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        QVERIFY(qortest::klickeOrdner(haupt_, QStringLiteral("\"0000000001\"")));
        QVERIFY(qortest::klickeEintrag(haupt_, QStringLiteral("Pumpe P1")));
        if (!std::is_same_v<Dialog, frmProtokollKopfMassen>) return;
        QTest::mouseClick(haupt_->lvListView->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          qortest::namensfeld(haupt_->lvListView, haupt_->lvListView->item(QStringLiteral("\"0000000003\""))));
        QCOMPARE(haupt_->lvListView->selectedItems().size(), 2);
    }
    void ausfuehren() override
    {
        gesehen_.clear();
        QTimer warten;
        wennOffen([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()); },
                  [this] { ansehen(*qobject_cast<Dialog*>(QApplication::activeModalWidget())); },
                  [] { QTest::mouseClick(qobject_cast<Dialog*>(QApplication::activeModalWidget())->cmdCancle, Qt::LeftButton); },
                  warten);
        qortest::waehle(haupt_, haupt_->mnuFile, haupt_->mnuFileEigenschaften);
    }
    bool oeffnet() const override { return true; }
    QStringList fensterstand() const override
    {
        // Between the reads the dialog is closed; the list as the user left it.
        return {befehle::auswahl(haupt_->lvListView)};
    }
    QStringList gezeigt() const override { return gesehen_; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    void aufraeumen() override { wegraeumen({frmMain::instance()}); }

protected:
    virtual void ansehen(Dialog& d) = 0;
    frmMain* haupt_ = nullptr;
    QStringList gesehen_;
};

// The master-data dialog shows the entry as stored now.
class EinzelOeffnen : public StammdatenOeffnen<frmProtokollKopf> {
public:
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("UPDATE ProtokollKopf SET Typ = 'T-200', Hersteller = 'Neuhaus', BezugsWoche = '07' "
                                        "WHERE FileIndex = ?"),
                         {kPumpe});
    }
    void ansehen(frmProtokollKopf& d) override
    {
        gesehen_ = {d.dbcBenennung->currentText(), d.txtBezugsJahr->text(), d.txtBezugsWoche->text(), d.dbcTyp->currentText(),
                    d.dbcHersteller->currentText()};
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        const QVariantList r = fx.db()->query(QStringLiteral("SELECT Text, BezugsJahr, BezugsWoche, Typ, Hersteller FROM "
                                                             "ProtokollKopf WHERE FileIndex = ?"),
                                              {kPumpe})
                                   .value(0);
        QStringList z;
        for (const QVariant& v : r) z << Nz(v);
        return z;
    }
};

// The mass change: held, it says so and does not open; free, it opens, and
// its lists offer the values the components hold now (the manufacturers'
// list opened with F4, as the user does).
class MassenaenderungOeffnen : public StammdatenOeffnen<frmProtokollKopfMassen> {
public:
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("UPDATE ProtokollKopf SET Hersteller = 'Neuhaus' WHERE FileIndex = ?"), {kPumpe});
    }
    void ansehen(frmProtokollKopfMassen& d) override
    {
        qortest::fokus(d.dbcHersteller);
        QTest::keyClick(d.dbcHersteller, Qt::Key_F4);
        gesehen_ = befehle::eintraege(d.dbcHersteller);
        d.dbcHersteller->hidePopup();
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList z;
        for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Hersteller] FROM [ProtokollKopf] WHERE [FileTyp] = 'F' "
                                                                   "GROUP BY [Hersteller] ORDER BY [Hersteller]")))
            if (z.isEmpty() || z.last() != Nz(r.value(0))) z << Nz(r.value(0));
        return z;
    }
};

const befehle::LesungEintrag l4(QStringLiteral("Stammdaten: Dialog öffnen"), [] { return std::make_unique<EinzelOeffnen>(); });
const befehle::LesungEintrag l4m(QStringLiteral("Stammdaten: Massenänderung öffnen"),
                                 [] { return std::make_unique<MassenaenderungOeffnen>(); });

const befehle::Eintrag e8(QStringLiteral("Stammdaten: OK"), [] { return std::make_unique<StammdatenOk>(); });
const befehle::Eintrag e17(QStringLiteral("Stammdaten: OK mit leerer Ident-Nr."), [] { return std::make_unique<StammdatenOk>(true); });
const befehle::Eintrag e9(QStringLiteral("Stammdaten: Massenänderung"), [] { return std::make_unique<Massenaenderung>(); });
const befehle::Eintrag e9s(QStringLiteral("Stammdaten: Massenänderung in der Suchansicht"),
                           [] { return std::make_unique<Massenaenderung>(1); });

}  // namespace
