// The commands of order planning and feedback: the planning run, a finding
// reported, booking and deleting an order week, a repair order raised from a
// finding. Each is driven by its keys: Enter in the week field, the buttons'
// access keys in the feedback window (a click would move the focus onto the
// button).
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "feedback/frmRueckmeldung.h"
#include "planning/frmAuftragsplanung.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/app/befehle.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"

namespace {

// A key pressed where the focus is in the window, the window in front (the
// desktop brings it back when a message over it closes).
void taste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    fenster->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fenster));
    QWidget* f = fenster->focusWidget();
    QTest::keyClick(f ? f : fenster, key, mods);
}

// The window active again after a message, as the desktop makes it once the
// message has gone: what the window shows includes where its focus is.
void wiederAktiv(QWidget* fenster)
{
    if (fenster && fenster->isVisible())
        (void)QTest::qWaitFor([fenster] { return QApplication::activeWindow() == fenster->window(); }, 20000);
}

// ---------------------------------------------------------------------------
// Planning

// "&Planen" by Enter in the week field, for week 05 of 2024: the sample
// plant's pump has a weekly position.
class Planen : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        fenster_ = std::make_unique<frmAuftragsplanung>();
        fenster_->Vorbereiten();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtJahr);
        qortest::markiere(fenster_->txtJahr);
        qortest::tippe(fenster_->txtJahr, QStringLiteral("2024"));
        qortest::fokus(fenster_->dbcWoche);
        qortest::tippe(fenster_->dbcWoche, QStringLiteral("05"));
        QCOMPARE(fenster_->dbcWoche->currentText(), QStringLiteral("05"));
    }
    void ausfuehren() override { taste(fenster_.get(), Qt::Key_Return); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QStringList fensterstand() const override
    {
        const frmAuftragsplanung& f = *fenster_;
        wiederAktiv(fenster_.get());
        return {befehle::fokus(),
                f.lblTitel->text(),
                QStringLiteral("%1/%2").arg(f.ProgressBar->value()).arg(f.ProgressBar->maximum()),
                f.txtJahr->text(),
                f.dbcWoche->currentText(),
                f.dbcGewerk->currentText(),
                f.dbcKostenstelle->currentText(),
                f.dbcLokalisierung->currentText()};
    }
    QString meldung() const override { return QStringLiteral("Die Planung der Woche 05/2024 wurde nicht durchgeführt"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Jahr] = '2024' AND [Woche] = '05' "
                                                  "AND [TeIndex] = '0000000002' AND [Anweisung] = '0010'")),
                 1);
        QCOMPARE(fenster_->lblTitel->text(), QStringLiteral("1 langfristige Aufträge geplant. Warte auf Eingaben"));
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmAuftragsplanung> fenster_;
};

const befehle::Eintrag planen(QStringLiteral("Planung: Planen"), [] { return std::make_unique<Planen>(); });

// ---------------------------------------------------------------------------
// Feedback

// The feedback window over week 05 of 2024 with the orders of the pump and
// the motor, and one order of week 06; the order of the pump is chosen by a
// click.
class Rueckmeldung : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const auto auftrag = [&](const char* te, const char* name, const char* woche) {
            fbtest::addOrder(fx, {QLatin1String(te), QLatin1String(name), QStringLiteral("2024"), QLatin1String(woche),
                                  QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                                  {{QStringLiteral("PlanZeit"), QStringLiteral("2")}, {QStringLiteral("Text"), QStringLiteral("Lager prüfen")}}});
        };
        auftrag("0000000002", "Pumpe P1", "05");
        auftrag("0000000003", "Motor M1", "05");
        auftrag("0000000002", "Pumpe P1", "06");
        vorbereitenWeiter();
    }
    // The window opened from the main window's menu, modal; the order of the
    // pump clicked, the entries typed; then the two runs.
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([] { frmRueckmeldung::instance().zeig(); }, QStringLiteral("frmRueckmeldung"), [&] {
            frmRueckmeldung& w = frmRueckmeldung::instance();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QCOMPARE(w.tvTreeView->currentItem()->text(0), QStringLiteral("2024/05"));
            QCOMPARE(w.listText(2, 0), QStringLiteral("Pumpe P1"));
            const QModelIndex pumpe = w.lvListView->model()->index(1, 0);
            const QPoint p = w.lvListView->visualRect(pumpe).center();
            QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
            QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
            QCOMPARE(w.txtIdentNr->text(), QStringLiteral("P-001"));
            eingeben(w);
            if (QTest::currentTestFailed()) return;
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return &frmRueckmeldung::instance(); }
    QStringList fensterstand() const override
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        wiederAktiv(&w);
        QStringList s{befehle::fokus(), befehle::auswahl(w.tvTreeView), befehle::auswahl(w.lvListView), w.lblTitel->text()};
        for (QLineEdit* e : {w.txtIdentNr, w.txtJahr, w.txtWoche, w.txtObjekt, w.txtAnweisung, w.txtZeit, w.txtMaterialMenge,
                             w.txtAuftragstext})
            s << e->objectName() + QLatin1Char('=') + e->text();
        s << w.cmbMeldungsCode->currentText() << w.cmbVerbal->currentText() << w.dbcMaterial->currentText()
          << w.dbcKostenstelle->currentText() << w.txtBemerkung->toPlainText() << w.lblStatus->text();
        for (int n = 1; n <= w.listRowCount(); ++n) s << w.listText(n, 0) + QLatin1Char('|') + w.listText(n, 5);
        return s;
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer:3260"); }
    void aufraeumen() override
    {
        frmRueckmeldung::instance().hide();
        frmRueckmeldung::Unload();
    }

protected:
    // Further rows and windows the command needs.
    virtual void vorbereitenWeiter() {}
    // What the user types for the order before the command.
    virtual void eingeben(frmRueckmeldung&) {}
    // An access key of the window, pressed where the focus is. A button's
    // access key holds it down for a moment, as a click does, and the
    // command runs when it comes up.
    static void alt(Qt::Key t)
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        taste(&w, t, Qt::AltModifier);
        QVERIFY(QTest::qWaitFor(
            [&w] {
                const auto knoepfe = w.findChildren<QAbstractButton*>();
                return std::none_of(knoepfe.begin(), knoepfe.end(), [](QAbstractButton* b) { return b->isDown(); });
            },
            5000));
    }
    static QString feld(qortest::Fixture& fx, const char* name, const char* te, const char* woche)
    {
        return fx.db()
            ->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ? AND [Woche] = ?").arg(QString::fromUtf8(name)),
                     {QLatin1String(te), QLatin1String(woche)})
            .toString();
    }
};

// "Fehler" and a working time of 1,5 typed, "zurückmel&den" by Alt+D.
class Zurueckmelden : public Rueckmeldung {
    void eingeben(frmRueckmeldung& w) override
    {
        alt(Qt::Key_L);
        QCOMPARE(QApplication::focusWidget(), w.cmbMeldungsCode);
        qortest::tippe(w.cmbMeldungsCode, QStringLiteral("F"));
        QCOMPARE(w.cmbMeldungsCode->currentText(), QStringLiteral("Fehler"));
        qortest::fokus(w.txtZeit);
        qortest::tippe(w.txtZeit, QStringLiteral("1,5"));
        QCOMPARE(w.txtZeit->text(), QStringLiteral("1,5"));
    }
    void ausfuehren() override { alt(Qt::Key_D); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(feld(fx, "Befund", "0000000002", "05"), QStringLiteral("F"));
        QCOMPARE(feld(fx, "PlanZeit", "0000000002", "05"), QStringLiteral("1,5"));
        QCOMPARE(feld(fx, "Rückmeldung", "0000000002", "05"), QStringLiteral("J"));
        QCOMPARE(feld(fx, "Rückmeldung", "0000000003", "05"), QStringLiteral("N"));
        QCOMPARE(feld(fx, "Rückmeldung", "0000000002", "06"), QStringLiteral("N"));
        frmRueckmeldung& w = frmRueckmeldung::instance();
        QCOMPARE(w.listText(2, 5), QStringLiteral("J"));
        QCOMPARE(w.focusWidget(), w.lvListView);
    }
};

// "Auftrags&woche verbuchen" by Alt+W, the week deleted afterwards.
class Verbuchen : public Rueckmeldung {
    void ausfuehren() override { alt(Qt::Key_W); }
    QList<int> antworten(bool) const override { return {vbYes, vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Rückmeldungen2024] WHERE [Woche] = '05'")), 2);
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Rückmeldungen2024] WHERE [Woche] <> '05'")), 0);
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '05'")), 0);
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '06'")), 1);
    }
};

// "Auftragswoche l&öschen" by Alt+Ö.
class WocheLoeschen : public Rueckmeldung {
    void ausfuehren() override { alt(Qt::Key_Odiaeresis); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '05'")), 0);
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '06'")), 1);
    }
};

// "IS-A&uftrag generieren" by Alt+U for the pump (Ident-Nr. P-001); the
// recording window that shows the new repair order is closed at once.
class ISAuftrag : public Rueckmeldung {
    void vorbereitenWeiter() override
    {
        frmErfassungAllgemein::setModalRunner([this](frmErfassungAllgemein&) { ++gezeigt_; });
    }
    void ausfuehren() override { alt(Qt::Key_U); }
    QString meldung() const override { return QStringLiteral("Fehler Nummer:"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gezeigt_, 1);
        const QList<QVariantList> z = fx.db()->query(
            QStringLiteral("SELECT [Name],[IdentNr],[Bemerkung],[AuftragsHerkunft],[Auftragsart] FROM [Erfassung]"));
        QCOMPARE(z.size(), 1);
        QCOMPARE(z.first().value(0).toString(), QStringLiteral("Pumpe P1"));
        QCOMPARE(z.first().value(1).toString(), QStringLiteral("P-001"));
        QCOMPARE(z.first().value(2).toString(), QStringLiteral("Lager prüfen"));
        QCOMPARE(z.first().value(3).toInt(), 1);
        QCOMPARE(z.first().value(4).toInt(), 1);
    }
    void aufraeumen() override
    {
        Rueckmeldung::aufraeumen();
        frmErfassungAllgemein::setModalRunner({});
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
    }

    int gezeigt_ = 0;
};

const befehle::Eintrag zurueckmelden(QStringLiteral("Rückmeldung: Befund zurückmelden"),
                                     [] { return std::make_unique<Zurueckmelden>(); });
const befehle::Eintrag verbuchen(QStringLiteral("Rückmeldung: Woche verbuchen"), [] { return std::make_unique<Verbuchen>(); });
const befehle::Eintrag wocheLoeschen(QStringLiteral("Rückmeldung: Woche löschen"),
                                     [] { return std::make_unique<WocheLoeschen>(); });
const befehle::Eintrag isAuftrag(QStringLiteral("Rückmeldung: IS-Auftrag aus einem Befund"),
                                 [] { return std::make_unique<ISAuftrag>(); });

}  // namespace
