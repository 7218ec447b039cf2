// The own changes of the table of own changes (befehle::EigeneAenderung):
// another window of this program on the record of a protocol window's
// command changes it first. The master data's Ident-Nr. changed in the
// dialog of the main window, the component renamed in the main window's
// list, its type changed by a mass change over it and another entry, and a
// row of its protocol changed in a second protocol window of the same
// component.
#include <QApplication>
#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTreeWidget>
#include <QtTest>

#include "anlage/schluessel.h"
#include "db/recordsetmodel.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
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
        QVERIFY(befehle::imVordergrund(m_));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(kopffeld(fx, QStringLiteral("FileAbove"), index_))));
        QVERIFY(qortest::klickeEintrag(m_, name_));
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        imFenster(fx);
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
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

const befehle::EigeneEintrag identNr(QStringLiteral("Stammdaten: Ident-Nr. geändert"), [] { return std::make_unique<IdentNrGeaendert>(); });
const befehle::EigeneEintrag umbenannt(QStringLiteral("Hauptfenster: umbenannt"), [] { return std::make_unique<Umbenannt>(); });
const befehle::EigeneEintrag massen(QStringLiteral("Stammdaten: Massenänderung"), [] { return std::make_unique<Massenaenderung>(); });
const befehle::EigeneEintrag zweites(QStringLiteral("Protokoll: zweites Fenster der Komponente"),
                                     [] { return std::make_unique<ZweitesProtokollfenster>(false); });
const befehle::EigeneEintrag zweitesDieselbe(QStringLiteral("Protokoll: zweites Fenster, dieselbe Zeile"),
                                             [] { return std::make_unique<ZweitesProtokollfenster>(true); });

}  // namespace
