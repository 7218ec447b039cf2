// The commands of order planning and feedback: the planning run, a finding
// reported, booking and deleting an order week, a repair order raised from a
// finding; and their reads: the openings, the refresh of tree and list, the
// findings print and the order sheets. Each is driven by its keys: Enter in the week field, the buttons'
// access keys in the feedback window (a click would move the focus onto the
// button).
#include <QAbstractButton>
#include <QKeySequence>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTreeWidget>
#include <QtTest>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "db/recordsetmodel.h"
#include "feedback/frmRueckmeldung.h"
#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"
#include "print/PrinterF.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/app/befehle.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/warten.h"

namespace {

// A key pressed where the focus is in the window, the window in front (the
// desktop brings it back when a message over it closes).
void taste(QWidget* fenster, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    fenster->activateWindow();
    QVERIFY2(befehle::imVordergrund(fenster), qPrintable(befehle::vorn()));
    QWidget* f = fenster->focusWidget();
    QTest::keyClick(f ? f : fenster, key, mods);
}

// The window active again after a message, as the desktop makes it once the
// message has gone: what the window shows includes where its focus is. A
// desktop that is slow to hand it back (a busy machine) gets the user's
// click on the window.
void wiederAktiv(QWidget* fenster)
{
    if (!fenster || !fenster->isVisible()) return;
    const auto aktiv = [fenster] { return QApplication::activeWindow() == fenster->window(); };
    if (!QTest::qWaitFor(aktiv, 5000)) {
        fenster->window()->activateWindow();
        (void)QTest::qWaitFor(aktiv, 20000);
    }
}

// ---------------------------------------------------------------------------
// Planning

// The planning window of an administrator, year 2024 and week 05 typed.
void planungsfenster(std::unique_ptr<frmAuftragsplanung>& fenster)
{
    frmLogin::UserLevel = QStringLiteral("Administrator");
    fenster = std::make_unique<frmAuftragsplanung>();
    fenster->Vorbereiten();
    fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
    qortest::fokus(fenster->txtJahr);
    qortest::markiere(fenster->txtJahr);
    qortest::tippe(fenster->txtJahr, QStringLiteral("2024"));
    qortest::fokus(fenster->dbcWoche);
    qortest::tippe(fenster->dbcWoche, QStringLiteral("05"));
    QCOMPARE(fenster->dbcWoche->currentText(), QStringLiteral("05"));
}

// "&Planen" by Enter in the week field, for week 05 of 2024: the sample
// plant's pump has a weekly position.
class Planen : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        planungsfenster(fenster_);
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
    QString meldung() const override
    {
        return QStringLiteral("Die Planung der Woche 05/2024 wurde nicht durchgeführt. ") +
               befehle::gehalten(db::Vorhaben::Aendern);
    }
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

// "&Planen" of week 05 once more, the week planned before with an order
// of the pump: the question whether to plan it anew, "Ja".
class Neuplanen : public Planen {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), QStringLiteral("2024"), QStringLiteral("05"),
                              QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("Text"), QStringLiteral("Lager prüfen (alt)")}}});
        Planen::vorbereiten(fx);
    }
    QList<int> antworten(bool) const override { return {vbYes, vbYes}; }
    QString frageDesEingriffs() const override { return QStringLiteral("neu durchführen und die alte Planung überschreiben?"); }
    // The week's orders changed, or moved to other rowids, while the
    // question waits. (Emptied meanwhile, the week is planned as a new one:
    // there is no planning left to overwrite.)
    bool mitEingriff(qortest::Eingriff e, bool beiDerFrage) const override
    {
        using E = qortest::Eingriff;
        return beiDerFrage && (e == E::FeldGeaendert || e == E::LeerGefuellt || e == E::Verschoben || e == E::Umgebaut);
    }
    // The orders of the week planned before, as the question names it.
    qortest::Datensatz datensatz() const override
    {
        return {QStringLiteral("Auftrag"), {{QStringLiteral("Jahr"), QStringLiteral("2024")}, {QStringLiteral("Woche"), QStringLiteral("05")}},
                QStringLiteral("05/2024")};
    }
    QString aktuelleZeile() const override { return kKeineAktuelleZeile; }
};

const befehle::Eintrag planen(QStringLiteral("Planung: Planen"), [] { return std::make_unique<Planen>(); });
const befehle::Eintrag neuplanen(QStringLiteral("Planung: Planen einer geplanten Woche"), [] { return std::make_unique<Neuplanen>(); });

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
        befehle::inModalemFenster([this] { oeffnen(); }, QStringLiteral("frmRueckmeldung"), [&] {
            frmRueckmeldung& w = frmRueckmeldung::instance();
            QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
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
    // The order of the pump chosen.
    qortest::Datensatz datensatz() const override
    {
        qortest::Datensatz d{QStringLiteral("Auftrag"),
                             {{QStringLiteral("TeIndex"), QStringLiteral("0000000002")}, {QStringLiteral("Jahr"), QStringLiteral("2024")},
                              {QStringLiteral("Woche"), QStringLiteral("05")}, {QStringLiteral("Objekt"), QStringLiteral("000001")},
                              {QStringLiteral("Anweisung"), QStringLiteral("0010")}},
                             QStringLiteral("Anweisung 0010")};
        d.ganzeZeile = true;
        return d;
    }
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
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void aufraeumen() override
    {
        frmRueckmeldung::instance().hide();
        frmRueckmeldung::Unload();
    }
    // The order of the list's current row; for a command on the week, the
    // tree's current node ("2024/05").
    QString aktuelleZeile() const override
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        if (!w.isVisible()) return QString();
        if (datensatz().schluessel.size() == 2) {
            const QTreeWidgetItem* k = w.tvTreeView->currentItem();
            return k ? k->text(0) : QString();
        }
        const auto* proxy = qobject_cast<const QSortFilterProxyModel*>(w.lvListView->model());
        const auto* liste = proxy ? qobject_cast<const db::RecordsetModel*>(proxy->sourceModel()) : nullptr;
        const QModelIndex c = w.lvListView->currentIndex();
        if (!liste || !c.isValid()) return QString();
        const int r = proxy->mapToSource(c).row();
        if (r < 0 || r >= liste->storedRowCount()) return QString();
        QStringList k;
        for (const char* f : {"TeIndex", "Jahr", "Woche", "Objekt", "Anweisung"}) k << liste->text(r, QLatin1String(f));
        return qortest::schluesselworte(k);
    }

protected:
    // Further rows and windows the command needs.
    virtual void vorbereitenWeiter() {}
    // Opens the feedback window (modal; returns when it has closed).
    virtual void oeffnen() { frmRueckmeldung::instance().zeig(); }
    // What the user types for the order before the command.
    virtual void eingeben(frmRueckmeldung&) {}
    // An access key of the window, pressed where the focus is. A button's
    // access key holds it down for a moment, as a click does, and the
    // command runs when it comes up.
    static void alt(Qt::Key t)
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        // The button of this access key (none for a label's).
        QAbstractButton* knopf = nullptr;
        for (QAbstractButton* b : w.findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == QKeySequence(QKeyCombination(Qt::AltModifier, t)))
                knopf = b;
        // An access key works in the active window only: on a busy machine
        // the window manager may not have made it active yet. What the
        // window system said while another program's process held this
        // thread is handled first, so that the activation asked for is the
        // one of now, not one the window manager has taken back meanwhile.
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
        taste(&w, t, Qt::AltModifier);
        // The key reached its button, which is held down until the command
        // runs: a key that went nowhere would pass for a command that did
        // nothing and said nothing.
        if (knopf) {
            const QWidget* aktiv = QApplication::activeWindow();
            const QWidget* popup = QApplication::activePopupWidget();
            QVERIFY2(knopf->isDown(), qPrintable(QStringLiteral("Alt+%1 erreichte den Knopf '%2' nicht (aktives Fenster: '%3', Popup: '%4')")
                                                     .arg(QKeySequence(t).toString(), knopf->text(),
                                                          aktiv ? aktiv->objectName() : QString(),
                                                          popup ? popup->objectName() : QString())));
        }
        QVERIFY(qortest::warteAufKnoepfe(&w));
    }
    // A field of the order of a component and week, by its key.
    static QString feld(qortest::Fixture& fx, const char* name, const char* te, const char* woche)
    {
        return fx.db()
            ->scalar(QStringLiteral("SELECT [%1] FROM [Auftrag] WHERE [TeIndex] = ? AND [Jahr] = '2024' AND [Woche] = ? AND "
                                    "[Objekt] = '000001' AND [Anweisung] = '0010'")
                         .arg(QString::fromUtf8(name)),
                     {QLatin1String(te), QLatin1String(woche)})
            .toString();
    }
    // The orders of week 05 (which another program may have taken away),
    // named as the message names the week.
    static qortest::Datensatz woche05(const QString& name)
    {
        return {QStringLiteral("Auftrag"), {{QStringLiteral("Jahr"), QStringLiteral("2024")}, {QStringLiteral("Woche"), QStringLiteral("05")}},
                name};
    }
};

// "Fehler" and a working time of 1,5 typed, "zurückmel&den" by Alt+D.
class Zurueckmelden : public Rueckmeldung {
protected:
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

// The same entries, then back in the list (a click on the pump's order)
// and Up to the motor's: "Änderungen übernehmen?", "Ja" reports the pump's
// order as "zurückmel&den" does.
class ZurueckmeldenBeimWechsel : public Zurueckmelden {
    void eingeben(frmRueckmeldung& w) override
    {
        Zurueckmelden::eingeben(w);
        if (QTest::currentTestFailed()) return;
        const QPoint p = w.lvListView->visualRect(w.lvListView->model()->index(1, 0)).center();
        QTest::mousePress(w.lvListView->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w.lvListView->viewport(), Qt::LeftButton, {}, p);
        QCOMPARE(QApplication::focusWidget(), w.lvListView);
        QCOMPARE(w.lvListView->model()->index(0, 0).data().toString(), QStringLiteral("Motor M1"));
    }
    void ausfuehren() override { taste(&frmRueckmeldung::instance(), Qt::Key_Up); }
    QList<int> antworten(bool) const override { return {vbYes}; }
};

// "Auftrags&woche verbuchen" by Alt+W, the week deleted afterwards.
class Verbuchen : public Rueckmeldung {
    // A copy of an order filed under its old key beside it renumbered is
    // one order more in the week: the command books or deletes the week as
    // it holds its orders when it is given.
    bool mitEingriff(qortest::Eingriff e, bool) const override { return e != qortest::Eingriff::Zwilling; }
    // (As the tree shows it.)
    qortest::Datensatz datensatz() const override { return woche05(QStringLiteral("2024/05")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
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
    // A copy of an order filed under its old key beside it renumbered is
    // one order more in the week: the command books or deletes the week as
    // it holds its orders when it is given.
    bool mitEingriff(qortest::Eingriff e, bool) const override { return e != qortest::Eingriff::Zwilling; }
    // (As the question before names it.)
    qortest::Datensatz datensatz() const override { return woche05(QStringLiteral("05/2024")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void ausfuehren() override { alt(Qt::Key_Odiaeresis); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '05'")), 0);
        QCOMPARE(fbtest::count(fx, QStringLiteral("SELECT COUNT(*) FROM [Auftrag] WHERE [Woche] = '06'")), 1);
    }
};

// The feedback window opened from the main window's menu "Aufträge →
// Rückmeldungen", "IS-A&uftrag generieren" by Alt+U for the pump (Ident-Nr.
// P-001): the repair order is stored, then the recording window shows it
// (its own modal loop), is looked at and closed. Held or failing, nothing
// is stored and the recording window does not come up.
class ISAuftrag : public Rueckmeldung {
    void vorbereitenWeiter() override
    {
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator"));
        QVERIFY(haupt_);
    }
    void oeffnen() override { qortest::waehle(haupt_, haupt_->mnuAuftrag, haupt_->mnuAuftraegeRueckmeldungen); }
    void ausfuehren() override
    {
        gezeigt_.clear();
        befehle::wennModalesFenster([] { alt(Qt::Key_U); }, QStringLiteral("frmErfassungAllgemein"), [this] {
            frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
            QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
            gezeigt_ << w.strAktName + QLatin1Char('/') + w.strAktIdentNr + QLatin1Char('/') + w.strAktLaufendeNummer
                     << w.F->txtBeschreibung->toPlainText() << w.F->cmbAuftragsherkunft->currentText()
                     << w.F->cmbAuftragsart->currentText();
        });
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gezeigt_.value(0), QStringLiteral("Pumpe P1/P-001/00001"));
        QCOMPARE(gezeigt_.value(1), QStringLiteral("Lager prüfen"));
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
        if (frmErfassungAllgemein::isLoaded()) frmErfassungAllgemein::unload();
        delete frmMain::instance();
    }

    frmMain* haupt_ = nullptr;
    QStringList gezeigt_;
};

const befehle::Eintrag zurueckmelden(QStringLiteral("Rückmeldung: Befund zurückmelden"),
                                     [] { return std::make_unique<Zurueckmelden>(); });
const befehle::Eintrag zurueckmeldenBeimWechsel(QStringLiteral("Rückmeldung: Befund übernehmen beim Wechsel des Auftrags"),
                                                [] { return std::make_unique<ZurueckmeldenBeimWechsel>(); });
const befehle::Eintrag verbuchen(QStringLiteral("Rückmeldung: Woche verbuchen"), [] { return std::make_unique<Verbuchen>(); });
const befehle::Eintrag wocheLoeschen(QStringLiteral("Rückmeldung: Woche löschen"),
                                     [] { return std::make_unique<WocheLoeschen>(); });
const befehle::Eintrag isAuftrag(QStringLiteral("Rückmeldung: IS-Auftrag aus einem Befund"),
                                 [] { return std::make_unique<ISAuftrag>(); });

}  // namespace

// ---------------------------------------------------------------------------
// Reads of the feedback and planning windows: the openings (from the main
// window's menu), the refresh of tree and list by a node, a grouping, a
// filter option and the list mode, and the prints. Rows changed behind the
// window after it read them must never be shown as current.

namespace {

void menue(const char* name)
{
    auto* eintrag = frmMain::instance()->findChild<QAction*>(QLatin1String(name));
    QVERIFY(eintrag && eintrag->isVisible() && eintrag->isEnabled());
    eintrag->trigger();
}

QStringList zeilen(qortest::Fixture& fx, const QString& sql, const QVariantList& werte = {})
{
    QStringList z;
    for (const QVariantList& r : fx.db()->query(sql, werte)) {
        QStringList zellen;
        for (const QVariant& v : r) zellen << v.toString();
        z << zellen.join(QLatin1Char('|'));
    }
    return z;
}

QStringList sortiert(QStringList l)
{
    l.sort();
    return l;
}

// The tree's nodes from the top, each indented by its depth.
void knotenText(const QTreeWidgetItem* item, int tiefe, QStringList& aus)
{
    aus << QStringLiteral("Baum ") + QString(tiefe * 2, QLatin1Char(' ')) + item->text(0);
    for (int i = 0; i < item->childCount(); ++i) knotenText(item->child(i), tiefe + 1, aus);
}

// What the window shows of the plant's orders: the tree, and the rows of
// the list in view (sorted: the list's own order is its sort column's).
QStringList angezeigt(frmRueckmeldung& w)
{
    QStringList s;
    for (int i = 0; i < w.tvTreeView->topLevelItemCount(); ++i) knotenText(w.tvTreeView->topLevelItem(i), 0, s);
    QStringList z;
    const bool uebersicht = w.cmbAuftraege->currentIndex() == 1;
    const int n = uebersicht ? w.overviewRowCount() : w.listRowCount();
    for (int r = 1; r <= n; ++r) {
        QStringList zellen;
        for (int c = 0; c < 6; ++c) zellen << (uebersicht ? w.overviewText(r, c) : w.listText(r, c));
        z << (uebersicht ? QStringLiteral("Übersicht ") : QStringLiteral("Liste ")) + zellen.join(QLatin1Char('|'));
    }
    return s + sortiert(z);
}

// The tree as shown: for a read of the list alone, which keeps it.
QStringList angezeigterBaum()
{
    QStringList baum;
    for (const QString& z : angezeigt(frmRueckmeldung::instance()))
        if (z.startsWith(QLatin1String("Baum "))) baum << z;
    return baum;
}

// The same from a fresh query: the tree of grouping 1 (week, component) or
// 0 (component, week), and the orders of the condition as the list or the
// overview shows them.
QStringList baumAbfrage(qortest::Fixture& fx, int gruppierung)
{
    const QString sql = QStringLiteral(
        "SELECT DISTINCT A.[Jahr] || '/' || A.[Woche], K.[Text], A.[KompBezeichnung], A.[TeIndex], A.[Jahr], A.[Woche] "
        "FROM [Auftrag] A JOIN [ProtokollKopf] K ON K.[FileIndex] = A.[TeIndex] ORDER BY %1")
        .arg(gruppierung == 1 ? QStringLiteral("A.[Jahr], A.[Woche], A.[KompBezeichnung], A.[TeIndex]")
                              : QStringLiteral("A.[KompBezeichnung], A.[TeIndex], A.[Jahr], A.[Woche]"));
    QStringList s;
    QString oben;
    for (const QVariantList& r : fx.db()->query(sql)) {
        const QString woche = r[0].toString(), komponente = r[1].toString();
        const QString gruppe = gruppierung == 1 ? woche : r[3].toString() + r[2].toString();
        if (gruppe != oben) s << QStringLiteral("Baum ") + (gruppierung == 1 ? woche : komponente);
        s << QStringLiteral("Baum   ") + (gruppierung == 1 ? komponente : woche);
        oben = gruppe;
    }
    return s;
}

QStringList listeAbfrage(qortest::Fixture& fx, const QString& bedingung)
{
    return sortiert(zeilen(fx, QStringLiteral("SELECT 'Liste ' || COALESCE(K.[Text], 'Diese Komponente existiert nicht mehr!'), "
                                              "A.[Jahr] || '--' || A.[Woche], A.[Objekt], A.[Anweisung], "
                                              "COALESCE(A.[Kostenstelle], ' '), A.[Rückmeldung] FROM [Auftrag] A "
                                              "LEFT JOIN [ProtokollKopf] K ON K.[FileIndex] = A.[TeIndex] WHERE ") +
                                   bedingung + QStringLiteral(" AND A.[KeineWartung] = 'N'")));
}

QStringList uebersichtAbfrage(qortest::Fixture& fx, const QString& bedingung)
{
    const QString von = QStringLiteral(" FROM [Auftrag] A LEFT JOIN [ProtokollKopf] K ON K.[FileIndex] = A.[TeIndex] WHERE ") +
                        bedingung + QStringLiteral(" AND A.[KeineWartung] = 'N'");
    const QString zahlen = QStringLiteral("COUNT(*), SUM(A.[Rückmeldung] <> 'N'), SUM(UPPER(COALESCE(A.[Befund], '')) IN ('F', 'R')), "
                                          "SUM(CAST(A.[PlanZeit] AS INTEGER))");
    QStringList z = zeilen(fx, QStringLiteral("SELECT 'Übersicht ' || COALESCE(K.[Text], 'Diese Komponente existiert nicht mehr!') "
                                              "|| ' - ' || A.[Jahr] || '--' || A.[Woche], ") +
                                   zahlen + QStringLiteral(", MAX(COALESCE(A.[Datum], ''))") + von +
                                   QStringLiteral(" GROUP BY A.[TeIndex], A.[Jahr], A.[Woche]"));
    z += zeilen(fx, QStringLiteral("SELECT 'Übersicht   GESAMT:', ") + zahlen + QStringLiteral(", ''") + von);
    return sortiert(z);
}

const QString kWoche05 = QStringLiteral("A.[Jahr] = '2024' AND A.[Woche] = '05'");

// The orders the feedback reads start from: week 05 of 2024 with the
// orders of the pump (reported, finding "R") and of the motor, week 06 with
// the pump's.
void rueckmeldungsAuftraege(qortest::Fixture& fx)
{
    const auto auftrag = [&](const char* te, const char* name, const char* woche, const char* text) {
        fbtest::addOrder(fx, {QLatin1String(te), QLatin1String(name), QStringLiteral("2024"), QLatin1String(woche),
                              QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("PlanZeit"), QStringLiteral("2")}, {QStringLiteral("Text"), QLatin1String(text)}}});
    };
    auftrag("0000000002", "Pumpe P1", "05", "Befund-Pumpe");
    auftrag("0000000003", "Motor M1", "05", "Befund-Motor");
    auftrag("0000000002", "Pumpe P1", "06", "Lager prüfen");
    fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'R' WHERE [TeIndex] = '0000000002' "
                                    "AND [Woche] = '05'"));
}

// Another user's work since the window read its rows: the motor's order of
// week 05 reported with a finding, a second order of the pump in week 05,
// the motor planned in weeks 06 and 07.
void rueckmeldungsAuftraegeAendern(befehle::AndereArbeit& a)
{
    a.execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'F' WHERE [TeIndex] = '0000000003' "
                                    "AND [Woche] = '05'"));
    const auto auftrag = [&](const char* te, const char* name, const char* woche, const char* anweisung, const char* zeit) {
        a << fbtest::orderZeile({QLatin1String(te), QLatin1String(name), QStringLiteral("2024"), QLatin1String(woche),
                              QStringLiteral("000001"), QLatin1String(anweisung), QStringLiteral("Elektro"),
                              {{QStringLiteral("PlanZeit"), QLatin1String(zeit)}, {QStringLiteral("Text"), QStringLiteral("Neu")}}});
    };
    auftrag("0000000002", "Pumpe P1", "05", "0020", "3");
    auftrag("0000000003", "Motor M1", "06", "0010", "1");
    auftrag("0000000003", "Motor M1", "07", "0010", "1");
}

// The feedback window as the user sees it: focus, tree, lists, captions,
// choices and detail fields; nothing while it is not shown.
QStringList rueckmeldungsStand()
{
    frmRueckmeldung& w = frmRueckmeldung::instance();
    if (!w.isVisible()) return {};
    wiederAktiv(&w);
    QStringList s{befehle::fokus(),
                  befehle::auswahl(w.tvTreeView),
                  befehle::auswahl(w.lvListView),
                  befehle::auswahl(w.lvListView2),
                  w.lblTitel->text(),
                  w.lblTreeView->text(),
                  w.cmbView->currentText(),
                  w.cmbAuftraege->currentText(),
                  QStringLiteral("Liste %1, Übersicht %2").arg(w.lvListView->isVisible()).arg(w.lvListView2->isVisible())};
    for (int i = 0; i < 3; ++i) s << w.optOption[i]->text() + (w.optOption[i]->isChecked() ? QStringLiteral(" gesetzt") : QString());
    for (QLineEdit* e : {w.txtIdentNr, w.txtJahr, w.txtWoche, w.txtObjekt, w.txtAnweisung, w.txtZeit, w.txtMaterialMenge,
                         w.txtAuftragstext})
        s << e->objectName() + QLatin1Char('=') + e->text();
    s << w.cmbMeldungsCode->currentText() << w.cmbVerbal->currentText() << w.lblStatus->text();
    // The rows in the order shown.
    for (int n = 1; n <= w.listRowCount(); ++n) s << QStringLiteral("Zeile ") + w.listText(n, 0) + QLatin1Char('|') + w.listText(n, 5);
    for (int n = 1; n <= w.overviewRowCount(); ++n)
        s << QStringLiteral("Übersicht ") + w.overviewText(n, 0) + QLatin1Char('|') + w.overviewText(n, 1);
    return s + angezeigt(w);
}

// The feedback window opened from the main window's menu "&Rückmeldungen";
// what it shows is taken inside its loop.
class RueckmeldungOeffnen : public befehle::Lesung {
public:
    explicit RueckmeldungOeffnen(bool nochmal) : nochmal_(nochmal) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        rueckmeldungsAuftraege(fx);
        frmRueckmeldung::Unload();
        QVERIFY(qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator")));
        // Opened and closed once before: the week chosen, as the user left it.
        if (nochmal_)
            befehle::inModalemFenster([] { menue("mnuAuftraegeRueckmeldungen"); }, QStringLiteral("frmRueckmeldung"), [] {});
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        rueckmeldungsAuftraegeAendern(a);
        // The week planned anew after a protocol row was deleted: the pump's
        // order of week 06 gone, another order in its place.
        a.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = '0000000002' AND [Woche] = '06'"));
        a << fbtest::orderZeile({QStringLiteral("0000000003"), QStringLiteral("Motor M1"), QStringLiteral("2024"), QStringLiteral("06"),
                              QStringLiteral("000001"), QStringLiteral("0020")});
    }
    void ausfuehren() override
    {
        gezeigt_.clear();
        offen_.clear();
        (void)befehle::wennModalesFenster([] { menue("mnuAuftraegeRueckmeldungen"); }, QStringLiteral("frmRueckmeldung"), [this] {
            gezeigt_ = angezeigt(frmRueckmeldung::instance());
            offen_ = rueckmeldungsStand();
        });
    }
    // What the window showed when it came up (it is closed right after);
    // nothing when it did not come up.
    QStringList fensterstand() const override { return offen_; }
    bool oeffnet() const override { return true; }
    QStringList gezeigt() const override { return gezeigt_; }
    QStringList abfrage(qortest::Fixture& fx) const override { return baumAbfrage(fx, 1) + listeAbfrage(fx, kWoche05); }
    // Held, the window does not open, and the message says so.
    QString meldung() const override
    {
        return QStringLiteral("Das Fenster 'Rückmeldung' wurde nicht geöffnet. ") + befehle::gehalten(db::Vorhaben::Oeffnen);
    }
    void aufraeumen() override
    {
        frmRueckmeldung::Unload();
        delete frmMain::instance();
    }

private:
    bool nochmal_;
    QStringList gezeigt_;
    QStringList offen_;
};

// A read of the feedback window while it is shown, opened modally as the
// program does, the first week chosen.
class RueckmeldungLesung : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("Administrator");
        rueckmeldungsAuftraege(fx);
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([] { frmRueckmeldung::instance().zeig(); }, QStringLiteral("frmRueckmeldung"), [&] {
            frmRueckmeldung& w = frmRueckmeldung::instance();
            QVERIFY2(befehle::imVordergrund(&w), qPrintable(befehle::vorn()));
            QCOMPARE(w.tvTreeView->currentItem()->text(0), QStringLiteral("2024/05"));
            qortest::fokus(startfokus(w));
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return &frmRueckmeldung::instance(); }
    void aendern(befehle::AndereArbeit& a) override { rueckmeldungsAuftraegeAendern(a); }
    // Where the user's way to the read leaves the focus: there from the start.
    virtual QWidget* startfokus(frmRueckmeldung& w) const { return w.lvListView; }
    QStringList fensterstand() const override { return rueckmeldungsStand(); }
    QStringList gezeigt() const override { return angezeigt(frmRueckmeldung::instance()); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override
    {
        frmRueckmeldung::instance().hide();
        frmRueckmeldung::Unload();
    }
};

// Another week chosen by a click on its node.
class RueckmeldungKnoten : public RueckmeldungLesung {
    QWidget* startfokus(frmRueckmeldung& w) const override { return w.tvTreeView; }
    void ausfuehren() override
    {
        frmRueckmeldung& w = frmRueckmeldung::instance();
        const auto knoten = w.tvTreeView->findItems(QStringLiteral("2024/06"), Qt::MatchExactly);
        QCOMPARE(knoten.size(), 1);
        const QPoint p = w.tvTreeView->visualItemRect(knoten.first()).center();
        QTest::mousePress(w.tvTreeView->viewport(), Qt::LeftButton, {}, p);
        QTest::mouseRelease(w.tvTreeView->viewport(), Qt::LeftButton, {}, p);
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        // The tree as it was read at the opening, the list of week 06 now.
        return angezeigterBaum() + listeAbfrage(fx, QStringLiteral("A.[Jahr] = '2024' AND A.[Woche] = '06'"));
    }
};

// A box of the window chosen by keys: Alt and its access key, then a
// cursor key.
void perTasten(QComboBox* frmRueckmeldung::*box, Qt::Key zugriff, Qt::Key pfeil)
{
    frmRueckmeldung& w = frmRueckmeldung::instance();
    taste(&w, zugriff, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), w.*box);
    taste(&w, pfeil);
}

// The grouping "Komponente - Woche" chosen by keys: Alt+E to its box, the
// cursor key up.
class RueckmeldungGruppierung : public RueckmeldungLesung {
    QWidget* startfokus(frmRueckmeldung& w) const override { return w.cmbView; }
    void ausfuehren() override { perTasten(&frmRueckmeldung::cmbView, Qt::Key_E, Qt::Key_Up); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        // The first component, the motor, with its orders of every week.
        return baumAbfrage(fx, 0) + listeAbfrage(fx, QStringLiteral("A.[TeIndex] = '0000000003'"));
    }
};

// A button of the window by its access key, as the user gives it: the
// keys go to the window that has the focus, so the window is the active one
// first (a window manager on a busy machine may hand the activation back
// late); then until the click has run its command. (Waiting only until the
// button is up again passes at once when the key never reached it.)
void perZugriffstaste(QAbstractButton* knopf, Qt::Key key)
{
    frmRueckmeldung& w = frmRueckmeldung::instance();
    bool geklickt = false;
    const QMetaObject::Connection c = QObject::connect(knopf, &QAbstractButton::clicked, knopf, [&geklickt] { geklickt = true; });
    wiederAktiv(&w);
    taste(&w, key, Qt::AltModifier);
    const bool ok = qortest::warteBis([&geklickt] { return geklickt; });
    QObject::disconnect(c);
    QVERIFY2(ok, qPrintable(QStringLiteral("'%1' kam nicht an").arg(knopf->text())));
}

// "nur &offene Aufträge" by Alt+O.
class RueckmeldungFilter : public RueckmeldungLesung {
    QWidget* startfokus(frmRueckmeldung& w) const override { return w.optOption[1]; }
    void ausfuehren() override { perZugriffstaste(frmRueckmeldung::instance().optOption[1], Qt::Key_O); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return angezeigterBaum() + listeAbfrage(fx, kWoche05 + QStringLiteral(" AND A.[Rückmeldung] = 'N'"));
    }
};

// The list mode "Übersicht" by keys: Alt+F to its box, the cursor key down.
class RueckmeldungUebersicht : public RueckmeldungLesung {
    QWidget* startfokus(frmRueckmeldung& w) const override { return w.cmbAuftraege; }
    void ausfuehren() override { perTasten(&frmRueckmeldung::cmbAuftraege, Qt::Key_F, Qt::Key_Down); }
    QStringList abfrage(qortest::Fixture& fx) const override { return angezeigterBaum() + uebersichtAbfrage(fx, kWoche05); }
};

// The texts of the last document printed that begin with anfang, sorted;
// none when nothing was printed.
QStringList gedruckteTexte(const QString& anfang)
{
    QStringList t;
    auto* drucker = dynamic_cast<qortest::FakePrinter*>(&PrinterF::instance().printer());
    if (!drucker || drucker->documents().isEmpty()) return t;
    for (const auto& seite : drucker->documents().last())
        for (const auto& item : seite)
            if (item.text.trimmed().startsWith(anfang)) t << item.text.trimmed();
    return sortiert(t);
}

// "Befu&nde drucken" by Alt+N: the findings of week 05 on paper.
class RueckmeldungDrucken : public RueckmeldungLesung {
    void ausfuehren() override { perZugriffstaste(frmRueckmeldung::instance().cmdDrucken[0], Qt::Key_N); }
    bool druckt() const override { return true; }
    QStringList gezeigt() const override { return gedruckteTexte(QStringLiteral("Befund-")); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return sortiert(zeilen(fx, QStringLiteral("SELECT [Text] FROM [Auftrag] WHERE [Jahr] = '2024' AND [Woche] = '05' "
                                                  "AND [Befund] <> ''")));
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        rueckmeldungsAuftraegeAendern(a);
        a.execute(QStringLiteral("UPDATE [Auftrag] SET [Text] = 'Befund-Motor neu' WHERE [TeIndex] = '0000000003' "
                                        "AND [Woche] = '05'"));
    }
};

// ---------------------------------------------------------------------------
// Planning

QString diesesJahr() { return QString::number(Today().year()).rightJustified(4, QLatin1Char('0')); }

// The planning window opened from the main window's menu "&Planung": the
// weeks of this year that have orders.
class PlanungOeffnen : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        for (const char* woche : {"03", "05"})
            fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), diesesJahr(), QLatin1String(woche),
                                  QStringLiteral("000001"), QStringLiteral("0010")});
        QVERIFY(qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator")));
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [Woche] = '03'"));
        a << fbtest::orderZeile({QStringLiteral("0000000003"), QStringLiteral("Motor M1"), diesesJahr(), QStringLiteral("07"),
                              QStringLiteral("000001"), QStringLiteral("0010")});
    }
    void ausfuehren() override
    {
        gezeigt_.clear();
        (void)befehle::wennModalesFenster([] { menue("mnuAuftragGenerieren"); }, QStringLiteral("frmAuftragsplanung"), [this] {
            auto* w = qobject_cast<frmAuftragsplanung*>(QApplication::activeModalWidget());
            QVERIFY(w);
            gezeigt_ << QStringLiteral("Jahr ") + w->txtJahr->text();
            for (const QString& woche : befehle::eintraege(w->dbcWoche)) gezeigt_ << QStringLiteral("Woche ") + woche;
        });
    }
    // What the window showed when it came up (it is closed right after);
    // nothing when it did not come up.
    QStringList fensterstand() const override { return gezeigt_; }
    bool oeffnet() const override { return true; }
    QStringList gezeigt() const override { return gezeigt_; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList z{QStringLiteral("Jahr ") + diesesJahr()};
        for (const QString& w : zeilen(fx, QStringLiteral("SELECT DISTINCT [Woche] FROM [Auftrag] WHERE [Jahr] = ? ORDER BY [Woche]"),
                                       {diesesJahr()}))
            z << QStringLiteral("Woche ") + w;
        return z;
    }
    QString meldung() const override
    {
        return QStringLiteral("Die Auftragsplanung wurde nicht geöffnet. ") + befehle::gehalten(db::Vorhaben::Oeffnen);
    }
    void aufraeumen() override { delete frmMain::instance(); }

private:
    QStringList gezeigt_;
};

// "&Drucken" in the planning window for week 05 of 2024, the question
// answered "&Ja": the order sheets on paper.
class PlanungDrucken : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        const auto auftrag = [&](const char* te, const char* name, const char* anweisung, const char* text) {
            fbtest::addOrder(fx, {QLatin1String(te), QLatin1String(name), QStringLiteral("2024"), QStringLiteral("05"),
                                  QStringLiteral("000001"), QLatin1String(anweisung), QStringLiteral("Elektro"),
                                  {{QStringLiteral("PlanZeit"), QStringLiteral("2")}, {QStringLiteral("Text"), QLatin1String(text)}}});
        };
        auftrag("0000000002", "Pumpe P1", "0010", "Auftrag-Pumpe");
        auftrag("0000000003", "Motor M1", "0010", "Auftrag-Motor");
        planungsfenster(fenster_);
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("UPDATE [Auftrag] SET [Text] = 'Auftrag-Pumpe neu' WHERE [TeIndex] = '0000000002'"));
        a.execute(QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = '0000000003'"));
        a << fbtest::orderZeile({QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), QStringLiteral("2024"), QStringLiteral("05"),
                              QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Elektro"),
                              {{QStringLiteral("PlanZeit"), QStringLiteral("1")}, {QStringLiteral("Text"), QStringLiteral("Auftrag-Dichtung")}}});
    }
    void ausfuehren() override
    {
        taste(fenster_.get(), Qt::Key_D, Qt::AltModifier);
        QVERIFY(qortest::warteBis([this] { return !fenster_->cmdDrucken->isDown(); }));
    }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QStringList fensterstand() const override
    {
        const frmAuftragsplanung& f = *fenster_;
        wiederAktiv(fenster_.get());
        return {befehle::fokus(), f.lblTitel->text(), f.txtJahr->text(), f.dbcWoche->currentText(), f.dbcGewerk->currentText(),
                f.dbcKostenstelle->currentText(), f.dbcLokalisierung->currentText()};
    }
    bool druckt() const override { return true; }
    QStringList gezeigt() const override { return gedruckteTexte(QStringLiteral("Auftrag-")); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return sortiert(zeilen(fx, QStringLiteral("SELECT A.[Text] FROM [Auftrag] A JOIN [ProtokollKopf] K ON K.[FileIndex] = "
                                                  "A.[TeIndex] WHERE A.[Jahr] = '2024' AND A.[Woche] = '05' AND A.[KeineWartung] = 'N'")));
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmAuftragsplanung> fenster_;
};

// Tab out of the week field of the planning window (week 05 of 2024 typed):
// the trade, cost-centre and location lists of that week are read. Another
// user planned further orders of the week meanwhile.
class PlanungAuswahllisten : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        fbtest::addOrder(fx, {QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"), QStringLiteral("2024"), QStringLiteral("05"),
                              QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("Kostenstelle"), QStringLiteral("K-100")}, {QStringLiteral("Lokalisierung"), QStringLiteral("Halle")}}});
        planungsfenster(fenster_);
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        a << fbtest::orderZeile({QStringLiteral("0000000003"), QStringLiteral("Motor M1"), QStringLiteral("2024"), QStringLiteral("05"),
                              QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Mechanik"),
                              {{QStringLiteral("Kostenstelle"), QStringLiteral("K-200")}, {QStringLiteral("Lokalisierung"), QStringLiteral("Keller")}}});
    }
    void ausfuehren() override
    {
        // Back into the week field after a message, then out of it again.
        if (!fenster_->dbcWoche->hasFocus()) qortest::fokus(fenster_->dbcWoche);
        taste(fenster_.get(), Qt::Key_Tab);
    }
    QStringList fensterstand() const override
    {
        const frmAuftragsplanung& f = *fenster_;
        wiederAktiv(fenster_.get());
        return QStringList{f.lblTitel->text(), f.txtJahr->text(), f.dbcWoche->currentText()} + gezeigt();
    }
    QStringList gezeigt() const override
    {
        QStringList l;
        for (const QComboBox* box : {fenster_->dbcGewerk, fenster_->dbcKostenstelle, fenster_->dbcLokalisierung})
            l << box->objectName() + QLatin1String(": ") + befehle::eintraege(box).join(QLatin1Char('|'));
        return l;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList l;
        for (const auto& [name, feld] : {std::pair{"dbcGewerk", "Ausfuehrender"}, std::pair{"dbcKostenstelle", "Kostenstelle"},
                                         std::pair{"dbcLokalisierung", "Lokalisierung"}})
            l << QLatin1String(name) + QLatin1String(": ") +
                     zeilen(fx, QStringLiteral("SELECT DISTINCT [%1] FROM [Auftrag] WHERE [Jahr] = '2024' AND [Woche] = '05' "
                                               "ORDER BY [%1]").arg(QLatin1String(feld)))
                         .join(QLatin1Char('|'));
        return l;
    }
    QString meldung() const override
    {
        // Only read, and the lists emptied: the message says so.
        return QStringLiteral("Die Auswahllisten der Woche 05/2024 konnten nicht gelesen werden; sie sind leer. ") +
               befehle::gehalten(db::Vorhaben::Oeffnen);
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmAuftragsplanung> fenster_;
};

const befehle::LesungEintrag planungAuswahllisten(QStringLiteral("Planung: Auswahllisten beim Verlassen der Woche"),
                                                  [] { return std::make_unique<PlanungAuswahllisten>(); });

const befehle::LesungEintrag rueckmeldungErstesOeffnen(QStringLiteral("Rückmeldung: erstes Öffnen"),
                                                       [] { return std::make_unique<RueckmeldungOeffnen>(false); });
const befehle::LesungEintrag rueckmeldungNochmalOeffnen(QStringLiteral("Rückmeldung: erneutes Öffnen"),
                                                        [] { return std::make_unique<RueckmeldungOeffnen>(true); });
const befehle::LesungEintrag rueckmeldungKnoten(QStringLiteral("Rückmeldung: Woche im Baum"),
                                                [] { return std::make_unique<RueckmeldungKnoten>(); });
const befehle::LesungEintrag rueckmeldungGruppierung(QStringLiteral("Rückmeldung: Gruppierung"),
                                                     [] { return std::make_unique<RueckmeldungGruppierung>(); });
const befehle::LesungEintrag rueckmeldungFilter(QStringLiteral("Rückmeldung: nur offene Aufträge"),
                                                [] { return std::make_unique<RueckmeldungFilter>(); });
const befehle::LesungEintrag rueckmeldungUebersicht(QStringLiteral("Rückmeldung: Übersicht"),
                                                    [] { return std::make_unique<RueckmeldungUebersicht>(); });
const befehle::LesungEintrag rueckmeldungDrucken(QStringLiteral("Rückmeldung: Befunde drucken"),
                                                 [] { return std::make_unique<RueckmeldungDrucken>(); });
const befehle::LesungEintrag planungOeffnen(QStringLiteral("Planung: Öffnen"), [] { return std::make_unique<PlanungOeffnen>(); });
const befehle::LesungEintrag planungDrucken(QStringLiteral("Planung: Auftragsdruck"),
                                            [] { return std::make_unique<PlanungDrucken>(); });

}  // namespace
