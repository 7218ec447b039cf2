// The commands of the repair orders: deleting and sorting in the overview
// "IS - Aufträge", saving and deleting in the recording window and in the
// single order.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "db/database.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/app/befehle.h"
#include "tests/support/eingabe.h"

namespace {

// Five open orders; in the grid's order (name, identification number,
// running number): Motor M1 M-001/00001, Pumpe P1 P-001/00001 to 00004.
const QStringList kAuftraege{QStringLiteral("Motor M1/M-001/00001"), QStringLiteral("Pumpe P1/P-001/00001"),
                             QStringLiteral("Pumpe P1/P-001/00002"), QStringLiteral("Pumpe P1/P-001/00003"),
                             QStringLiteral("Pumpe P1/P-001/00004")};

void auftraegeAnlegen(qortest::Fixture& fx)
{
    frmLogin::UserName = QStringLiteral("Administrator");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    // Report dates out of the key order, so that a sort by date shows another order.
    const char* datum[] = {"2016.03.01", "2016.01.01", "2016.05.01", "2016.02.01", "2016.04.01"};
    for (int i = 0; i < kAuftraege.size(); ++i) {
        const QStringList k = kAuftraege.at(i).split(QLatin1Char('/'));
        fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                        "[ZuErledigenBis],[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],"
                                        "[AuftragsHerkunft],[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],"
                                        "[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) "
                                        "VALUES (?,?,?,?,'0','2016.06.01','1','30','10','0','0','0','0','0','0',?,'',"
                                        "'',0,'')"),
                         {k[0], k[1], k[2], QLatin1String(datum[i]), QStringLiteral("Auftrag %1").arg(i + 1)});
    }
}

// The orders of kAuftraege no longer stored.
QStringList geloeschteAuftraege(qortest::Fixture& fx)
{
    QStringList l = kAuftraege;
    for (const QVariantList& z : fx.db()->query(
             QStringLiteral("SELECT [Name] || '/' || [IdentNr] || '/' || [LaufendeNummer] FROM [Erfassung]")))
        l.removeAll(z.value(0).toString());
    return l;
}

QString feld(qortest::Fixture& fx, const QString& auftrag, const char* name)
{
    const QStringList k = auftrag.split(QLatin1Char('/'));
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM [Erfassung] WHERE [Name] = ? AND [IdentNr] = ? AND [LaufendeNummer] = ?")
                     .arg(QLatin1String(name)),
                 {k[0], k[1], k[2]})
        .toString();
}

// Waits until the window is active again with the focus in it: after a
// message the window manager hands the activation back when it gets to it,
// later on a busy machine. A window that never gets it back shows so in
// its stand.
void aktivAbwarten(QWidget* fenster)
{
    if (!fenster || !fenster->isVisible()) return;
    (void)QTest::qWaitFor(
        [fenster] {
            const QWidget* f = QApplication::focusWidget();
            return fenster->isActiveWindow() && f && f->window() == fenster;
        },
        10000);
}

// A key with the text the keyboard sends with it (Ctrl+D: "\x04"), once its
// window is the active one with the focus in it: the window's shortcuts
// answer only then.
void taste(QWidget* w, Qt::Key key, const QString& text, Qt::KeyboardModifiers mod)
{
    aktivAbwarten(w->window());
    QTest::sendKeyEvent(QTest::Press, w, key, text, mod);
    QTest::sendKeyEvent(QTest::Release, w, key, text, mod);
}

// A click on a button or box: the press takes the focus, as on a desktop.
void klicke(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// A box's text replaced by typed keys.
void ersetze(QWidget* box, const QString& text)
{
    qortest::fokus(box);
    qortest::markiere(box);
    qortest::tippe(box, text);
    QCOMPARE(qortest::text(box), text);
}

// The window that holds the focus: after a message it is the command's
// window again (a click on a button has moved the focus onto the button).
QString fokusFenster(QWidget* fenster)
{
    aktivAbwarten(fenster);
    const QWidget* f = QApplication::focusWidget();
    return QStringLiteral("Fokus in ") + (f ? f->window()->objectName() : QStringLiteral("-"));
}

// ---------------------------------------------------------------------------
// The overview, opened as the main window's menu opens it.

class Uebersicht : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        auftraegeAnlegen(fx);
        erfassung::SortierungZuruecksetzen();
        w_ = &frmISAuftraege::instance();
        w_->zeig(QString());
        QVERIFY(QTest::qWaitForWindowExposed(w_));
        QCOMPARE(w_->model().rowCount(), kAuftraege.size());
        waehlen();
    }
    QStringList fensterstand() const override
    {
        aktivAbwarten(w_);
        QStringList s{befehle::fokus(), befehle::auswahl(w_->DBGridAuftraege), zeilen().join(QLatin1Char(' '))};
        return s + befehle::menues(w_);
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void aufraeumen() override
    {
        if (w_) w_->close();
    }

protected:
    // Chooses the rows the command works on.
    virtual void waehlen() = 0;
    // A click on a row (its second cell), which moves the focus into the grid.
    void klick(int row, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::mouseClick(w_->DBGridAuftraege->viewport(), Qt::LeftButton, mod,
                          w_->DBGridAuftraege->visualRect(w_->model().index(row, 1)).center());
    }
    QStringList zeilen() const
    {
        QStringList l;
        for (int r = 0; r < w_->model().rowCount(); ++r)
            l << w_->model().text(r, QStringLiteral("IdentNr")) + QLatin1Char('/') +
                     w_->model().text(r, QStringLiteral("LaufendeNummer"));
        return l;
    }
    QPointer<frmISAuftraege> w_;
};

// One chosen order deleted with Del or Ctrl+D: the chosen one, never another.
class EinenLoeschen : public Uebersicht {
public:
    explicit EinenLoeschen(bool strgD) : strgD_(strgD) {}
    void waehlen() override { klick(2); }   // Pumpe P1 P-001/00002
    void ausfuehren() override
    {
        if (strgD_) taste(w_->DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier);
        else qortest::entf(w_->DBGridAuftraege);
    }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(geloeschteAuftraege(fx), QStringList{kAuftraege.at(2)});
        QCOMPARE(zeilen(), (QStringList{QStringLiteral("M-001/00001"), QStringLiteral("P-001/00001"),
                                        QStringLiteral("P-001/00003"), QStringLiteral("P-001/00004")}));
        // The grid stands on the order before the deleted one.
        QCOMPARE(w_->DBGridAuftraege->currentIndex().row(), 1);
    }

private:
    bool strgD_;
};

// Three marked orders (a click, then Shift and a click) deleted with Ctrl+D.
class MehrereLoeschen : public Uebersicht {
public:
    void waehlen() override
    {
        klick(1);
        klick(3, Qt::ShiftModifier);
    }
    void ausfuehren() override { taste(w_->DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(geloeschteAuftraege(fx), kAuftraege.mid(1, 3));
        QCOMPARE(zeilen(), (QStringList{QStringLiteral("M-001/00001"), QStringLiteral("P-001/00004")}));
    }
};

// A click on the heading "Meldedatum": the latest report first. It stores
// nothing; held, the rows, their order and the next direction stay.
class Sortieren : public Uebersicht {
public:
    void waehlen() override { klick(2); }
    void ausfuehren() override
    {
        QHeaderView* kopf = w_->DBGridAuftraege->horizontalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(kopf->sectionViewportPosition(3) + kopf->sectionSize(3) / 2, kopf->height() / 2));
    }
    QStringList fensterstand() const override
    {
        return Uebersicht::fensterstand() << QStringLiteral("nächste Sortierung:") + erfassung::SortierungFuerSpalte(3);
    }
    void gespeichert(qortest::Fixture&) override
    {
        QCOMPARE(zeilen(), (QStringList{QStringLiteral("P-001/00002"), QStringLiteral("P-001/00004"),
                                        QStringLiteral("M-001/00001"), QStringLiteral("P-001/00003"),
                                        QStringLiteral("P-001/00001")}));
        QCOMPARE(erfassung::SortierungFuerSpalte(3), QStringLiteral(" order by datum asc"));
    }
};

const befehle::Eintrag einenEntf(QStringLiteral("IS-Aufträge: einen Auftrag löschen (Entf)"),
                                 [] { return std::make_unique<EinenLoeschen>(false); });
const befehle::Eintrag einenStrgD(QStringLiteral("IS-Aufträge: einen Auftrag löschen (Strg+D)"),
                                  [] { return std::make_unique<EinenLoeschen>(true); });
const befehle::Eintrag mehrere(QStringLiteral("IS-Aufträge: markierte Aufträge löschen"),
                               [] { return std::make_unique<MehrereLoeschen>(); });
const befehle::Eintrag sortieren(QStringLiteral("IS-Aufträge: nach Meldedatum sortieren"),
                                 [] { return std::make_unique<Sortieren>(); });

// The boxes of an order window as the user sees them: texts, the done lock.
QStringList boxen(const erfassung::Felder& f)
{
    return QStringList{f.chkErledigtJN->isEnabled() ? QStringLiteral("offen") : QStringLiteral("gesperrt")} + f.stand();
}

// The order stored as the rows below type it: labour cost, done today.
void alsErledigtGespeichert(qortest::Fixture& fx, const QString& lohn)
{
    QCOMPARE(feld(fx, kAuftraege.at(2), "Lohnkosten"), lohn);
    QCOMPARE(feld(fx, kAuftraege.at(2), "ErledigtJN"), QStringLiteral("1"));
    QCOMPARE(feld(fx, kAuftraege.at(2), "erledigtam"), Today().toString(QStringLiteral("yyyy.MM.dd")));
    for (int i : {0, 1, 3, 4}) {
        QCOMPARE(feld(fx, kAuftraege.at(i), "Lohnkosten"), QStringLiteral("10"));
        QCOMPARE(feld(fx, kAuftraege.at(i), "ErledigtJN"), QStringLiteral("0"));
    }
}

// ---------------------------------------------------------------------------
// The recording window, opened as the main window's menu
// "IS-Aufträge bearbeiten" opens it, on the third order (">" twice), its
// labour cost typed and "Erledigt?" ticked.

class Erfassung : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override { auftraegeAnlegen(fx); }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([] { frmErfassungAllgemein::instance().zeig(nullptr, QString()); },
                                  QStringLiteral("frmErfassungAllgemein"), [&] {
                                      w_ = &frmErfassungAllgemein::instance();
                                      QTest::mouseClick(w_->cmdMoveNext, Qt::LeftButton);
                                      QTest::mouseClick(w_->cmdMoveNext, Qt::LeftButton);
                                      QCOMPARE(w_->strAktLaufendeNummer, QStringLiteral("00002"));
                                      ersetze(w_->F->txtLohnkosten, QStringLiteral("120"));
                                      klicke(w_->F->chkErledigtJN);
                                      QVERIFY(w_->F->chkErledigtJN->isChecked());
                                      tabelle();
                                  });
    }
    QWidget* modalesFenster() const override { return w_; }
    QStringList fensterstand() const override
    {
        if (!w_) return {QStringLiteral("zu")};
        return QStringList{fokusFenster(w_), w_->dbcName->currentText(), w_->dbcIdentNr->currentText(),
                           w_->dbcLaufendeNummer->currentText(), w_->strAktLaufendeNummer} +
               boxen(*w_->F);
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer:3260"); }

protected:
    QPointer<frmErfassungAllgemein> w_;
};

// "&Übernehmen" stores the boxes into the order shown; stored as done,
// the done box, its date, the due date and the priority are locked.
class ErfassungUebernehmen : public Erfassung {
public:
    void ausfuehren() override { klicke(w_->cmdUebernehmen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        alsErledigtGespeichert(fx, QStringLiteral("120"));
        QCOMPARE(w_->strAktLaufendeNummer, QStringLiteral("00002"));
        QVERIFY(!w_->F->chkErledigtJN->isEnabled());
    }
};

// "L&öschen", answered "Ja", deletes the order shown.
class ErfassungLoeschen : public Erfassung {
public:
    void ausfuehren() override { klicke(w_->cmdDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(geloeschteAuftraege(fx), QStringList{kAuftraege.at(2)});
        // The window shows an order of the set again.
        QVERIFY(kAuftraege.contains(w_->strAktName + QLatin1Char('/') + w_->strAktIdentNr + QLatin1Char('/') +
                                    w_->strAktLaufendeNummer));
    }
};

const befehle::Eintrag erfassungUebernehmen(QStringLiteral("IS-Auftrag: Übernehmen im Erfassungsfenster"),
                                            [] { return std::make_unique<ErfassungUebernehmen>(); });
const befehle::Eintrag erfassungLoeschen(QStringLiteral("IS-Auftrag: Löschen im Erfassungsfenster"),
                                         [] { return std::make_unique<ErfassungLoeschen>(); });

// ---------------------------------------------------------------------------
// The single order, opened from the overview by Enter on the chosen row
// (Pumpe P1 P-001/00002), its labour cost typed and "Erledigt?" ticked.

class Einzel : public Uebersicht {
public:
    void waehlen() override { klick(2); }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster([this] { qortest::enter(w_->DBGridAuftraege); },
                                  QStringLiteral("frmErfassungAllgemeinEinzel"), [&] {
                                      d_ = qobject_cast<frmErfassungAllgemeinEinzel*>(QApplication::activeModalWidget());
                                      QVERIFY(d_);
                                      QCOMPARE(d_->txtLaufendeNummer->text(), QStringLiteral("00002"));
                                      ersetze(d_->F->txtLohnkosten, QStringLiteral("250"));
                                      klicke(d_->F->chkErledigtJN);
                                      QVERIFY(d_->F->chkErledigtJN->isChecked());
                                      tabelle();
                                  });
    }
    QWidget* modalesFenster() const override { return d_; }
    QStringList fensterstand() const override
    {
        if (!d_ || !d_->isVisible()) return {QStringLiteral("Einzelauftrag zu")};
        return QStringList{fokusFenster(d_), d_->txtIdentNr->text(), d_->txtLaufendeNummer->text()} + boxen(*d_->F);
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }

protected:
    QPointer<frmErfassungAllgemeinEinzel> d_;
};

// "&OK" stores the boxes and closes.
class EinzelOk : public Einzel {
public:
    void ausfuehren() override { klicke(d_->cmdOk); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(!d_ || !d_->isVisible());
        alsErledigtGespeichert(fx, QStringLiteral("250"));
    }
};

// "L&öschen", answered "Ja", deletes the order and closes.
class EinzelLoeschen : public Einzel {
public:
    void ausfuehren() override { klicke(d_->cmdDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(!d_ || !d_->isVisible());
        QCOMPARE(geloeschteAuftraege(fx), QStringList{kAuftraege.at(2)});
    }
};

const befehle::Eintrag einzelOk(QStringLiteral("IS-Auftrag: OK im Einzelauftrag"), [] { return std::make_unique<EinzelOk>(); });
const befehle::Eintrag einzelLoeschen(QStringLiteral("IS-Auftrag: Löschen im Einzelauftrag"),
                                      [] { return std::make_unique<EinzelLoeschen>(); });

}  // namespace
