// The commands of the repair orders: deleting and sorting in the overview
// "IS - Aufträge", saving and deleting in the recording window and in the
// single order; and the reads of the repair orders (below).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QtTest>

#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "explorer/ExplorerGezeigt.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "print/PrinterF.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/erfassungstart.h"
#include "repairorders/erfassungstatistik.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "repairorders/isauftraegeabfrage.h"
#include "tests/app/befehle.h"
#include "tests/app/befehle_katalog.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/warten.h"
#include "tests/mainwindow/mainwindowdriver.h"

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

// The third order, as the windows below choose it; its description is
// shown besides the key.
qortest::Datensatz drittenAuftrag()
{
    qortest::Datensatz d{QStringLiteral("Erfassung"),
                         {{QStringLiteral("Name"), QStringLiteral("Pumpe P1")}, {QStringLiteral("IdentNr"), QStringLiteral("P-001")},
                          {QStringLiteral("LaufendeNummer"), QStringLiteral("00002")}},
                         QStringLiteral("Pumpe P1 / P-001 / 00002"),
                         {},
                         QStringLiteral("Bemerkung")};
    d.ganzeZeile = true;
    return d;
}

// The order of a row of the overview, in the words of its key.
QString auftragImGrid(frmISAuftraege* w)
{
    const int r = w && w->isVisible() ? w->DBGridAuftraege->currentIndex().row() : -1;
    if (r < 0 || r >= w->model().rowCount()) return QString();
    return qortest::schluesselworte({w->model().text(r, QStringLiteral("Name")), w->model().text(r, QStringLiteral("IdentNr")),
                                     w->model().text(r, QStringLiteral("LaufendeNummer"))});
}

// The order the recording window shows, in the words of its key; "" for none.
QString auftragImFenster(const frmErfassungAllgemein* w)
{
    if (!w || !w->isVisible() || w->strAktLaufendeNummer.isEmpty()) return QString();
    return qortest::schluesselworte({w->strAktName, w->strAktIdentNr, w->strAktLaufendeNummer});
}

// Rows of the overview ("P-001/00002") with the copies of the third order
// that another program put before it (befehle::Befehl::kopienDavor), and
// the open orders another window of this program raised meanwhile (none of
// kAuftraege, no copy), in the grid's order.
QStringList mitKopien(QStringList zeilen, const QStringList& kopien, qortest::Fixture& fx)
{
    for (const QString& k : kopien) zeilen << QStringLiteral("P-001/") + k;
    for (const QVariantList& z : fx.db()->query(QStringLiteral("SELECT [Name], [IdentNr], [LaufendeNummer] FROM [Erfassung] "
                                                               "WHERE [ErledigtJN] = 0"))) {
        const QString auftrag = z.value(1).toString() + QLatin1Char('/') + z.value(2).toString();
        if (!kAuftraege.contains(z.value(0).toString() + QLatin1Char('/') + auftrag) && !zeilen.contains(auftrag)) zeilen << auftrag;
    }
    zeilen.sort();
    return zeilen;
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

// The main window behind a command that opens a window of its own: the
// window the desktop makes active again when the command's message closes.
struct Hauptfenster : QWidget {
    Hauptfenster()
    {
        setFocusPolicy(Qt::StrongFocus);
        show();
        activateWindow();
        if (befehle::imVordergrund(this)) setFocus();
    }
};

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

// The five orders stored, the overview opened as the main window's menu
// opens it.
frmISAuftraege* uebersichtGeoeffnet(qortest::Fixture& fx)
{
    auftraegeAnlegen(fx);
    erfassung::SortierungZuruecksetzen();
    frmISAuftraege* w = &frmISAuftraege::instance();
    w->zeig(QString());
    [&] {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->model().rowCount(), kAuftraege.size());
    }();
    return w;
}

// A click on a row of the overview (its second cell), which moves the
// focus into the grid.
void zeileKlicken(frmISAuftraege& w, int row, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::mouseClick(w.DBGridAuftraege->viewport(), Qt::LeftButton, mod,
                      w.DBGridAuftraege->visualRect(w.model().index(row, 1)).center());
}

// The rows of the grid: number and running number ("P-001/00002"), with
// the labour cost when mitLohn ("P-001/00002 10").
QStringList gridZeilen(frmISAuftraege& w, bool mitLohn)
{
    QStringList l;
    for (int r = 0; r < w.model().rowCount(); ++r)
        l << w.model().text(r, QStringLiteral("IdentNr")) + QLatin1Char('/') + w.model().text(r, QStringLiteral("LaufendeNummer")) +
                 (mitLohn ? QLatin1Char(' ') + w.model().text(r, QStringLiteral("Lohnkosten")) : QString());
    return l;
}

class Uebersicht : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        w_ = uebersichtGeoeffnet(fx);
        if (QTest::currentTestFailed()) return;
        waehlen();
    }
    QStringList fensterstand() const override
    {
        aktivAbwarten(w_);
        QStringList s{befehle::fokus(), befehle::auswahl(w_->DBGridAuftraege), zeilen().join(QLatin1Char(' '))};
        return s + befehle::menues(w_);
    }
    // The open orders the grid lists, in its order.
    QStringList gezeigt() const override { return zeilen(); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList l;
        for (const QVariantList& z : fx.db()->query(QStringLiteral("SELECT [IdentNr] || '/' || [LaufendeNummer] FROM [Erfassung] "
                                                                   "WHERE [ErledigtJN] = 0 ORDER BY [Name],[IdentNr],[LaufendeNummer]")))
            l << z.value(0).toString();
        return l;
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void aufraeumen() override
    {
        if (w_) w_->close();
    }
    QString aktuelleZeile() const override { return auftragImGrid(w_); }

protected:
    // Chooses the rows the command works on.
    virtual void waehlen() = 0;
    void klick(int row, Qt::KeyboardModifiers mod = Qt::NoModifier) { zeileKlicken(*w_, row, mod); }
    QStringList zeilen() const { return gridZeilen(*w_, false); }
    QPointer<frmISAuftraege> w_;
};

// One chosen order deleted with Del or Ctrl+D: the chosen one, never another.
class EinenLoeschen : public Uebersicht {
public:
    explicit EinenLoeschen(bool strgD) : strgD_(strgD) {}
    qortest::Datensatz datensatz() const override { return drittenAuftrag(); }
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
        QCOMPARE(zeilen(), mitKopien({QStringLiteral("M-001/00001"), QStringLiteral("P-001/00001"), QStringLiteral("P-001/00003"),
                                      QStringLiteral("P-001/00004")},
                                     kopienDavor(), fx));
        // The grid stands on the order before the deleted one.
        QCOMPARE(zeilen().value(w_->DBGridAuftraege->currentIndex().row()), QStringLiteral("P-001/00001"));
    }

private:
    bool strgD_;
};

// Three marked orders (a click, then Shift and a click) deleted with Ctrl+D.
class MehrereLoeschen : public Uebersicht {
public:
    // One of the three.
    qortest::Datensatz datensatz() const override { return drittenAuftrag(); }
    void waehlen() override
    {
        klick(1);
        klick(3, Qt::ShiftModifier);
    }
    void ausfuehren() override { taste(w_->DBGridAuftraege, Qt::Key_D, QStringLiteral("\x04"), Qt::ControlModifier); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    // The others may be deleted all the same when the one is gone; it is named.
    bool landet(qortest::Eingriff) const override { return true; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(geloeschteAuftraege(fx), kAuftraege.mid(1, 3));
        QCOMPARE(zeilen(), mitKopien({QStringLiteral("M-001/00001"), QStringLiteral("P-001/00004")}, kopienDavor(), fx));
    }
};

// A click on the heading "Meldedatum": the latest report first. It stores
// nothing; held, the rows, their order and the next direction stay.
class Sortieren : public Uebersicht {
public:
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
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

// The recording window opened as the main window's menu "IS-Aufträge
// bearbeiten" opens it, moved to the third order (">" twice); drin runs in
// its loop.
void imErfassungsfenster(QPointer<frmErfassungAllgemein>& w, const std::function<void()>& drin)
{
    befehle::inModalemFenster([] { frmErfassungAllgemein::instance().zeig(nullptr, QString()); },
                              QStringLiteral("frmErfassungAllgemein"), [&] {
                                  w = &frmErfassungAllgemein::instance();
                                  klicke(w->cmdMoveNext);
                                  klicke(w->cmdMoveNext);
                                  QCOMPARE(w->strAktLaufendeNummer, QStringLiteral("00002"));
                                  drin();
                              });
}

// The single order opened from the overview by Enter on the chosen row, the
// third order; drin runs in its loop.
void imEinzelauftrag(frmISAuftraege& uebersicht, QPointer<frmErfassungAllgemeinEinzel>& d, const std::function<void()>& drin)
{
    befehle::inModalemFenster([&] { qortest::enter(uebersicht.DBGridAuftraege); }, QStringLiteral("frmErfassungAllgemeinEinzel"),
                              [&] {
                                  d = qobject_cast<frmErfassungAllgemeinEinzel*>(QApplication::activeModalWidget());
                                  QVERIFY(d);
                                  QCOMPARE(d->txtLaufendeNummer->text(), QStringLiteral("00002"));
                                  drin();
                              });
}

// The labour cost typed and "Erledigt?" ticked.
void alsErledigtGetippt(erfassung::Felder& f, const QString& lohn)
{
    ersetze(f.txtLohnkosten, lohn);
    klicke(f.chkErledigtJN);
    QVERIFY(f.chkErledigtJN->isChecked());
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
        imErfassungsfenster(w_, [&] {
            alsErledigtGetippt(*w_->F, QStringLiteral("120"));
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return w_; }
    qortest::Datensatz datensatz() const override { return drittenAuftrag(); }
    // The order the recording window shows: after a refused save it keeps
    // the input and names the order where it stands now, or none.
    QString aktuelleZeile() const override { return auftragImFenster(w_); }
    QStringList fensterstand() const override
    {
        if (!w_) return {QStringLiteral("zu")};
        return QStringList{fokusFenster(w_), w_->dbcName->currentText(), w_->dbcIdentNr->currentText(),
                           w_->dbcLaufendeNummer->currentText(), w_->strAktLaufendeNummer} +
               boxen(*w_->F);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }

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
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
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

// Esc with the input typed: "Änderungen übernehmen?", "Ja" stores as
// "&Übernehmen" stores, and the window closes.
class ErfassungEsc : public Erfassung {
public:
    void ausfuehren() override { taste(w_->focusWidget() ? w_->focusWidget() : w_.data(), Qt::Key_Escape, QStringLiteral("\x1b"), {}); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        alsErledigtGespeichert(fx, QStringLiteral("120"));
        QVERIFY(!w_ || !w_->isVisible());
    }
};

const befehle::Eintrag erfassungEsc(QStringLiteral("IS-Auftrag: Übernehmen durch Esc im Erfassungsfenster"),
                                    [] { return std::make_unique<ErfassungEsc>(); });
const befehle::Eintrag erfassungUebernehmen(QStringLiteral("IS-Auftrag: Übernehmen im Erfassungsfenster"),
                                            [] { return std::make_unique<ErfassungUebernehmen>(); });
const befehle::Eintrag erfassungLoeschen(QStringLiteral("IS-Auftrag: Löschen im Erfassungsfenster"),
                                         [] { return std::make_unique<ErfassungLoeschen>(); });

// Runs oeffnen; when the recording window comes up, what it shows (the
// order's number, running number and labour cost, its description) is
// kept and the window closed. Empty when it did not come up.
QStringList erfassungsfensterZeigt(const std::function<void()>& oeffnen)
{
    QStringList gezeigt;
    befehle::wennModalesFenster(oeffnen, QStringLiteral("frmErfassungAllgemein"), [&] {
        const frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
        gezeigt = QStringList{w.strAktIdentNr + QLatin1Char('/') + w.strAktLaufendeNummer + QLatin1Char(' ') +
                                  w.F->txtLohnkosten->text(),
                              w.F->txtBeschreibung->toPlainText()};
    });
    return gezeigt;
}

// "Pumpe P1" as the main window's list shows it in "Halle 1": what a new
// order for it is checked with.
explorer::Gezeigt pumpeInDerListe()
{
    explorer::Gezeigt g;
    g.key = QStringLiteral("0000000002");
    g.text = QStringLiteral("Pumpe P1");
    g.above = QStringLiteral("0000000001");
    g.vorlage = false;
    g.identNr = QStringLiteral("P-001");
    return g;
}

// A new order for the component "Pumpe P1", as the main window's list
// popup starts it: the order is numbered and stored, then the recording
// window shows it. Held or failing, no order is stored and no window shows.
class Neuanlage : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        auftraegeAnlegen(fx);
        qortest::setExplorerGlobals();
        m_ = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m_));
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("0000000001"))));
        QVERIFY(qortest::klickeEintrag(m_, QStringLiteral("Pumpe P1")));
    }
    // The new order is raised for "Pumpe P1".
    qortest::Datensatz datensatz() const override
    {
        return befehle::anlagenzeile(QStringLiteral("0000000002"), QStringLiteral("Pumpe P1"));
    }
    // "Aufträge" → "IS-Auftrag erstellen" on the component the list shows.
    void ausfuehren() override
    {
        gezeigt_ = erfassungsfensterZeigt([this] { qortest::waehle(m_, m_->mnuAuftrag, m_->mnuAuftraegeISAuftragErstellen); });
    }
    // The window is open only while the command runs: what it showed.
    QStringList fensterstand() const override { return gezeigt_; }
    QString aktuelleZeile() const override { return kKeineAktuelleZeile; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    // Only for the component as the list showed it: deleted or replaced, it
    // is refused. Renamed by another program, it is the same record: the
    // order is stored under the name it has now, as the first order of that
    // name (00001).
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }
    QList<qortest::Zeilenaenderung> nachFeldaenderung(QList<qortest::Zeilenaenderung> aenderung) const override
    {
        for (qortest::Zeilenaenderung& z : aenderung)
            if (z.tabelle == QLatin1String("Erfassung") && z.vorher.isEmpty())
                z.nachher.replace(z.spalten.indexOf(QStringLiteral("LaufendeNummer")), QStringLiteral("00001"));
        return aenderung;
    }
    void aufraeumen() override { delete frmMain::instance(); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gezeigt_.value(0), QStringLiteral("P-001/00005 0"));
        QCOMPARE(feld(fx, QStringLiteral("Pumpe P1/P-001/00005"), "Prioritaet"), QStringLiteral("0"));
        QCOMPARE(geloeschteAuftraege(fx), QStringList());
    }

private:
    QStringList gezeigt_;
    frmMain* m_ = nullptr;
};

const befehle::Eintrag neuanlage(QStringLiteral("IS-Auftrag: Neuanlage für eine Komponente"),
                                 [] { return std::make_unique<Neuanlage>(); });

// "&Abbruch" of the new order for "Pumpe P1" (00005) the recording window
// shows, answered "Ja": the new order is deleted and the window closes.
// Another program's change refuses it: nothing is deleted; the window
// closes only when the new order is gone already, and otherwise shows the
// order where it stands now, or none.
class NeuanlageAbbrechen : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override { auftraegeAnlegen(fx); }
    void laufen(const std::function<void()>& tabelle) override
    {
        befehle::inModalemFenster(
            [] { erfassung::IsAuftragAusKomponente(nullptr, pumpeInDerListe()); },
            QStringLiteral("frmErfassungAllgemein"), [&] {
                w_ = &frmErfassungAllgemein::instance();
                QCOMPARE(w_->strAktLaufendeNummer, QStringLiteral("00005"));
                tabelle();
            });
    }
    QWidget* modalesFenster() const override { return w_; }
    qortest::Datensatz datensatz() const override
    {
        return {QStringLiteral("Erfassung"),
                {{QStringLiteral("Name"), QStringLiteral("Pumpe P1")}, {QStringLiteral("IdentNr"), QStringLiteral("P-001")},
                 {QStringLiteral("LaufendeNummer"), QStringLiteral("00005")}},
                QStringLiteral("Pumpe P1 / P-001 / 00005")};
    }
    void ausfuehren() override { klicke(w_->cmdAbbruch); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    // The order the window shows after the refusal; closed, none.
    QString aktuelleZeile() const override { return auftragImFenster(w_); }
    QStringList fensterstand() const override
    {
        if (!w_ || !w_->isVisible()) return {QStringLiteral("zu")};
        return QStringList{fokusFenster(w_), w_->dbcName->currentText(), w_->dbcIdentNr->currentText(),
                           w_->dbcLaufendeNummer->currentText(), w_->strAktLaufendeNummer} +
               boxen(*w_->F);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(!w_ || !w_->isVisible());
        QCOMPARE(geloeschteAuftraege(fx), QStringList());
        QCOMPARE(feld(fx, QStringLiteral("Pumpe P1/P-001/00005"), "LaufendeNummer"), QString());
    }

private:
    QPointer<frmErfassungAllgemein> w_;
};

const befehle::Eintrag neuanlageAbbrechen(QStringLiteral("IS-Auftrag: Neuanlage abbrechen"),
                                          [] { return std::make_unique<NeuanlageAbbrechen>(); });

// ---------------------------------------------------------------------------
// The single order, opened from the overview by Enter on the chosen row
// (Pumpe P1 P-001/00002), its labour cost typed and "Erledigt?" ticked.

class Einzel : public Uebersicht {
public:
    void waehlen() override { klick(2); }
    void laufen(const std::function<void()>& tabelle) override
    {
        imEinzelauftrag(*w_, d_, [&] {
            alsErledigtGetippt(*d_->F, QStringLiteral("250"));
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return d_; }
    qortest::Datensatz datensatz() const override { return drittenAuftrag(); }
    // The overview behind the open single order is read anew when it
    // closes: not compared while it is open.
    QStringList gezeigt() const override { return {}; }
    QStringList abfrage(qortest::Fixture&) const override { return {}; }
    // The order the single order names while it is open (after a refused
    // save it keeps the input and names the order where it stands now, or
    // none), then the overview's.
    QString aktuelleZeile() const override
    {
        if (!d_ || !d_->isVisible()) return Uebersicht::aktuelleZeile();
        if (d_->txtLaufendeNummer->text().isEmpty()) return QString();
        return qortest::schluesselworte({d_->txtName->text(), d_->txtIdentNr->text(), d_->txtLaufendeNummer->text()});
    }
    QStringList fensterstand() const override
    {
        if (!d_ || !d_->isVisible()) return {QStringLiteral("Einzelauftrag zu")};
        return QStringList{fokusFenster(d_), d_->txtIdentNr->text(), d_->txtLaufendeNummer->text()} + boxen(*d_->F);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }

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
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void ausfuehren() override { klicke(d_->cmdDelete); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(!d_ || !d_->isVisible());
        QCOMPARE(geloeschteAuftraege(fx), QStringList{kAuftraege.at(2)});
    }
};

// Esc with the input typed: "Änderungen übernehmen?", "Ja" stores as "&OK"
// stores, and closes.
class EinzelEsc : public EinzelOk {
public:
    void ausfuehren() override { taste(d_->focusWidget() ? d_->focusWidget() : d_.data(), Qt::Key_Escape, QStringLiteral("\x1b"), {}); }
    QList<int> antworten(bool) const override { return {vbYes}; }
};

const befehle::Eintrag einzelOk(QStringLiteral("IS-Auftrag: OK im Einzelauftrag"), [] { return std::make_unique<EinzelOk>(); });
const befehle::Eintrag einzelEsc(QStringLiteral("IS-Auftrag: OK durch Esc im Einzelauftrag"), [] { return std::make_unique<EinzelEsc>(); });
const befehle::Eintrag einzelLoeschen(QStringLiteral("IS-Auftrag: Löschen im Einzelauftrag"),
                                      [] { return std::make_unique<EinzelLoeschen>(); });

}  // namespace

// ---------------------------------------------------------------------------
// The reads of the repair orders: the overview opened, refreshed, filtered
// and sorted, the recording window and the single order opened, and the
// order sheet and the statistics previewed. Between the window's last read
// and the read tried, another user's work changed the orders: one order is
// done now, one has another labour cost, a new one sorts first and was
// reported last.

namespace {

void auftraegeAendern(befehle::AndereArbeit& a)
{
    a.execute(QStringLiteral("UPDATE [Erfassung] SET [ErledigtJN] = 1, [erledigtam] = '2016.07.01' "
                                    "WHERE [IdentNr] = 'P-001' AND [LaufendeNummer] = '00001'"));
    a.execute(QStringLiteral("UPDATE [Erfassung] SET [Lohnkosten] = '99', [Bemerkung] = 'geändert', "
                                    "[AuftragsHerkunft] = '2', [Schadensart] = '3' WHERE [IdentNr] = 'M-001'"));
    a.execute(QStringLiteral("UPDATE [Erfassung] SET [Lohnkosten] = '77', [Bemerkung] = 'neu bewertet' "
                                    "WHERE [IdentNr] = 'P-001' AND [LaufendeNummer] = '00002'"));
    a.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                                    "[ZuErledigenBis],[Stunden],[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],"
                                    "[AuftragsHerkunft],[Auftragsart],[Schadensart],[SchadensUrsache],[Bemerkung],"
                                    "[Kostenstelle],[Gewerk],[ErledigtJN],[erledigtam]) VALUES ('Anlage A1','A-001',"
                                    "'00001','2016.09.01','0','2016.10.01','2','0','5','0','0','1','0','0','4',"
                                    "'Leck','K7','',0,'')"));
}

// Orders in words as the rows below compare them.
QStringList auftraegeAus(qortest::Fixture& fx, const QString& bedingungUndOrdnung)
{
    QStringList l;
    for (const QVariantList& z : fx.db()->query(
             QStringLiteral("SELECT [IdentNr] || '/' || [LaufendeNummer] || ' ' || [Lohnkosten] FROM [Erfassung] ") +
             bedingungUndOrdnung))
        l << z.value(0).toString();
    return l;
}

const QString kOffenNachSchluessel = QStringLiteral("WHERE [ErledigtJN] = 0 ORDER BY [Name],[IdentNr],[LaufendeNummer]");

// The pages of the last document printed (the command table puts a test
// printer in place), as texts.
QList<QStringList> gedruckteSeiten()
{
    QList<QStringList> seiten;
    auto* p = dynamic_cast<qortest::FakePrinter*>(&PrinterF::instance().printer());
    if (!p || p->documents().isEmpty()) return seiten;
    for (const qortest::FakePrinter::Page& s : p->documents().last()) {
        QStringList t;
        for (const qortest::FakePrinter::Item& i : s) t << i.text;
        seiten << t;
    }
    return seiten;
}

int gedruckteDokumente()
{
    auto* p = dynamic_cast<qortest::FakePrinter*>(&PrinterF::instance().printer());
    return p ? int(p->documents().size()) : 0;
}

// The overview, opened as the main window's menu opens it, on the third
// order.
class UebersichtLesung : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        w_ = uebersichtGeoeffnet(fx);
        if (QTest::currentTestFailed()) return;
        zeileKlicken(*w_, 2);
        waehlen();
    }
    void aendern(befehle::AndereArbeit& a) override { auftraegeAendern(a); }
    QStringList fensterstand() const override
    {
        if (!w_ || !w_->isVisible()) return {};
        aktivAbwarten(w_);
        QStringList optionen;
        for (const QRadioButton* o : {w_->optNichtZurueckgemeldet, w_->optZurueckgemeldet, w_->optAlleAuftraege})
            if (o->isChecked()) optionen << o->text();
        return QStringList{befehle::fokus(), befehle::auswahl(w_->DBGridAuftraege), zeilen().join(QLatin1Char(' ')),
                           optionen.join(QLatin1Char(',')), w_->windowTitle(),
                           QStringLiteral("nächste Sortierung:") + erfassung::SortierungFuerSpalte(3)} +
               befehle::menues(w_);
    }
    QStringList gezeigt() const override { return zeilen(); }
    QStringList abfrage(qortest::Fixture& fx) const override { return auftraegeAus(fx, kOffenNachSchluessel); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override
    {
        if (w_) w_->close();
    }

protected:
    virtual void waehlen() {}
    QStringList zeilen() const { return gridZeilen(*w_, true); }
    QPointer<frmISAuftraege> w_;
};

// Opened from the main window's menu, for the first time or again after it
// was closed: a read that fails shows no window.
class UebersichtOeffnen : public UebersichtLesung {
public:
    explicit UebersichtOeffnen(bool nochmal) : nochmal_(nochmal) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        if (frmISAuftraege::isLoaded()) frmISAuftraege::instance().close();
        haupt_ = std::make_unique<Hauptfenster>();
        if (!nochmal_) {
            auftraegeAnlegen(fx);
            erfassung::SortierungZuruecksetzen();
            w_ = &frmISAuftraege::instance();
            return;
        }
        UebersichtLesung::vorbereiten(fx);
        w_->close();
        QVERIFY(!w_->isVisible());
    }
    bool oeffnet() const override { return true; }
    void ausfuehren() override
    {
        w_ = &frmISAuftraege::instance();
        w_->zeig(QString());
    }
    // Not opened, the window says so.
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    void aufraeumen() override
    {
        UebersichtLesung::aufraeumen();
        haupt_.reset();
    }

private:
    const bool nochmal_;
    std::unique_ptr<Hauptfenster> haupt_;
};

// Enter in the name filter: the option's query read again.
class UebersichtEnter : public UebersichtLesung {
    void waehlen() override { qortest::fokus(w_->txtName); }
    void ausfuehren() override { qortest::enter(w_->txtName); }
};

// A click on "Alle Aufträge" (the focus already on it).
class UebersichtAlle : public UebersichtLesung {
    void waehlen() override { qortest::fokus(w_->optAlleAuftraege); }
    void ausfuehren() override { klicke(w_->optAlleAuftraege); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return auftraegeAus(fx, QStringLiteral("ORDER BY [Name],[IdentNr],[LaufendeNummer]"));
    }
};

// A click on the heading "Meldedatum": the latest report first.
class UebersichtSortieren : public UebersichtLesung {
    void ausfuehren() override
    {
        QHeaderView* kopf = w_->DBGridAuftraege->horizontalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(kopf->sectionViewportPosition(3) + kopf->sectionSize(3) / 2, kopf->height() / 2));
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return auftraegeAus(fx, QStringLiteral("WHERE [ErledigtJN] = 0 ORDER BY [Datum] DESC"));
    }
};

// "D&ruck", answered "Ja": the statistics of the orders listed, with the
// page of finding frequencies. A failed read begins no job.
class UebersichtStatistik : public UebersichtLesung {
    void waehlen() override { qortest::fokus(w_->cmdStatistik[1]); }
    void ausfuehren() override { klicke(w_->cmdStatistik[1]); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    bool druckt() const override { return true; }
    QStringList fensterstand() const override
    {
        return UebersichtLesung::fensterstand() << QStringLiteral("Dokumente %1").arg(gedruckteDokumente());
    }
    // The component headings and running numbers of the report, and the
    // lines of the frequency page.
    QStringList gezeigt() const override
    {
        QStringList l;
        static const QRegularExpression nummer(QStringLiteral("^\\d{5}$"));
        const QList<QStringList> seiten = gedruckteSeiten();
        for (const QString& t : seiten.value(0))
            if (t.contains(QLatin1String("IdentNr.:")) || nummer.match(t).hasMatch()) l << t;
        for (const QString& t : seiten.value(1))
            if (t.contains(QLatin1String("  *  "))) l << t.trimmed();
        return l;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList l;
        QString gruppe;
        bool erste = true;
        const auto zeilen = fx.db()->query(QStringLiteral(
            "SELECT [Name],[IdentNr],[LaufendeNummer],[Kostenstelle] FROM [Erfassung] WHERE [ErledigtJN] = 0 "
            "ORDER BY [Name],[IdentNr],[LaufendeNummer]"));
        for (const QVariantList& z : zeilen) {
            if (erste || z.value(1).toString().toUpper() != gruppe) {
                l << z.value(0).toString() + QStringLiteral("       -    IdentNr.:   ") + z.value(1).toString() +
                         QStringLiteral("       -    Kostenstelle:   ") + z.value(3).toString();
                gruppe = z.value(1).toString().toUpper();
                erste = false;
            }
            l << z.value(2).toString();
        }
        const erfassung::CodeTexte kurz = erfassung::CodeTexte::Kurz();
        const std::pair<const QStringList*, const char*> bloecke[] = {
            {&kurz.Herkunft, "AuftragsHerkunft"}, {&kurz.Schadensart, "Schadensart"}, {&kurz.Ursache, "SchadensUrsache"}};
        for (const auto& b : bloecke)
            for (int i = 0; i < b.first->size(); ++i)
                l << QStringLiteral("%1  *  %2")
                         .arg(fx.db()
                                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung] WHERE [ErledigtJN] = 0 AND [%1] = ?")
                                               .arg(QLatin1String(b.second)),
                                           {QString::number(i)})
                                  .toInt())
                         .arg(b.first->at(i))
                         .trimmed();
        return l;
    }
};

// Enter on the third order opens it in the single order; a read that
// fails opens no dialog and leaves the overview as it was.
class EinzelOeffnen : public UebersichtLesung {
    void ausfuehren() override
    {
        befehle::wennModalesFenster([this] { qortest::enter(w_->DBGridAuftraege); }, QStringLiteral("frmErfassungAllgemeinEinzel"),
                                  [this] {
                                      auto* d = qobject_cast<frmErfassungAllgemeinEinzel*>(QApplication::activeModalWidget());
                                      if (!d) return;
                                      gezeigt_ = QStringList{d->txtIdentNr->text() + QLatin1Char('/') +
                                                             d->txtLaufendeNummer->text() + QLatin1Char(' ') +
                                                             d->F->txtLohnkosten->text(),
                                                             d->F->txtBeschreibung->toPlainText()};
                                      klicke(d->cmdAbbruch);
                                  });
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    QStringList gezeigt() const override { return gezeigt_; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return auftraegeAus(fx, QStringLiteral("WHERE [IdentNr] = 'P-001' AND [LaufendeNummer] = '00002'")) +
               QStringList{feld(fx, kAuftraege.at(2), "Bemerkung")};
    }

    QStringList gezeigt_;
};

const befehle::LesungEintrag uebersichtOeffnen(QStringLiteral("IS-Aufträge: Übersicht öffnen"),
                                               [] { return std::make_unique<UebersichtOeffnen>(false); });
const befehle::LesungEintrag uebersichtNochmal(QStringLiteral("IS-Aufträge: Übersicht wieder öffnen"),
                                               [] { return std::make_unique<UebersichtOeffnen>(true); });
const befehle::LesungEintrag uebersichtEnter(QStringLiteral("IS-Aufträge: Enter im Namensfilter"),
                                             [] { return std::make_unique<UebersichtEnter>(); });
const befehle::LesungEintrag uebersichtAlle(QStringLiteral("IS-Aufträge: Alle Aufträge"),
                                            [] { return std::make_unique<UebersichtAlle>(); });
const befehle::LesungEintrag uebersichtSortieren(QStringLiteral("IS-Aufträge: nach Meldedatum sortieren"),
                                                 [] { return std::make_unique<UebersichtSortieren>(); });
const befehle::LesungEintrag uebersichtStatistik(QStringLiteral("IS-Aufträge: Statistik drucken"),
                                                 [] { return std::make_unique<UebersichtStatistik>(); });
const befehle::LesungEintrag einzelOeffnen(QStringLiteral("IS-Auftrag: Einzelauftrag öffnen"),
                                           [] { return std::make_unique<EinzelOeffnen>(); });

// The recording window opened from the main window's menu "IS-Aufträge
// bearbeiten": it shows the first order; a read that fails shows no window.
class ErfassungOeffnen : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        auftraegeAnlegen(fx);
        haupt_ = std::make_unique<Hauptfenster>();
    }
    void aufraeumen() override { haupt_.reset(); }
    void aendern(befehle::AndereArbeit& a) override { auftraegeAendern(a); }
    bool oeffnet() const override { return true; }
    void ausfuehren() override
    {
        gezeigt_ = erfassungsfensterZeigt([] { frmErfassungAllgemein::instance().zeig(nullptr, QString()); });
    }
    // The window is open only while the read runs.
    QStringList fensterstand() const override { return gezeigt_; }
    QStringList gezeigt() const override { return gezeigt_; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        const QStringList erste = auftraegeAus(fx, QStringLiteral("ORDER BY [Name],[IdentNr],[LaufendeNummer] LIMIT 1"));
        return erste + QStringList{fx.db()
                                       ->scalar(QStringLiteral("SELECT [Bemerkung] FROM [Erfassung] ORDER BY [Name],"
                                                               "[IdentNr],[LaufendeNummer] LIMIT 1"))
                                       .toString()};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }

private:
    QStringList gezeigt_;
    std::unique_ptr<Hauptfenster> haupt_;
};

// The order sheet printed from the recording window ("IS-Auftrag &Druck",
// answered "Ja"), on the third order:
// the component's place and master data are read for it. Another user
// moved the component meanwhile (its hall renamed, another location and
// route).
class Auftragsblatt : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture& fx) override { auftraegeAnlegen(fx); }
    void laufen(const std::function<void()>& tabelle) override
    {
        imErfassungsfenster(w_, [&] {
            qortest::fokus(w_->cmdDruck);
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return w_; }
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Halle 9' WHERE [FileIndex] = '0000000001'"));
        a.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Lokalisierung] = 'Keller', [Option1] = 'Runde 7' "
                                        "WHERE [IdentNr] = 'P-001'"));
    }
    void ausfuehren() override { klicke(w_->cmdDruck); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    bool druckt() const override { return true; }
    QStringList fensterstand() const override
    {
        if (!w_) return {QStringLiteral("zu")};
        return QStringList{fokusFenster(w_), w_->dbcIdentNr->currentText(), w_->dbcLaufendeNummer->currentText(),
                           QStringLiteral("Dokumente %1").arg(gedruckteDokumente())} +
               boxen(*w_->F);
    }
    // The sheet's lines of the component: its path and its master data.
    QStringList gezeigt() const override
    {
        QStringList l;
        for (const QString& t : gedruckteSeiten().value(0))
            if (t.startsWith(strRootWIRundgang + QLatin1Char('\\')) || t.startsWith(QLatin1String("Ident-Nr: "))) l << t;
        return l;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        const QVariantList k = fx.db()
                                   ->query(QStringLiteral("SELECT k.[Text], k.[Lokalisierung], k.[Option1], o.[Text] FROM "
                                                          "[ProtokollKopf] k, [ProtokollKopf] o WHERE k.[IdentNr] = 'P-001' "
                                                          "AND o.[FileIndex] = k.[FileAbove]"))
                                   .value(0);
        const QString trenner = QStringLiteral("       -        ");
        return {strRootWIRundgang + QLatin1Char('\\') + k.value(3).toString() + QLatin1Char('\\') + k.value(0).toString(),
                QStringLiteral("Ident-Nr: P-001") + trenner + QStringLiteral("Lokalisierung: ") + k.value(1).toString() +
                    trenner + QStringLiteral("Laufweg: ") + k.value(2).toString()};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }

private:
    QPointer<frmErfassungAllgemein> w_;
};

const befehle::LesungEintrag erfassungOeffnen(QStringLiteral("IS-Auftrag: Erfassungsfenster öffnen"),
                                              [] { return std::make_unique<ErfassungOeffnen>(); });
const befehle::LesungEintrag auftragsblatt(QStringLiteral("IS-Auftrag: Auftragsblatt drucken"),
                                           [] { return std::make_unique<Auftragsblatt>(); });

// A catalog button ("K") of an order window: beside "Kostenstelle" in the
// recording window, beside "Gewerk" in the single order (opened from the
// overview). The picker shows the catalog as the table holds it now; once
// it is closed, the box's list holds the catalog's entries as they are now.
// A catalog that cannot be read is said once and not shown, and both boxes
// keep their lists and texts.
class KatalogKnopf : public befehle::Lesung {
public:
    explicit KatalogKnopf(bool einzel) : einzel_(einzel) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        qortest::addKostenstellen(fx);
        // Gewerke: Gewerke { Elektrik, Mechanik, Extern { Kran } }.
        const QString g = QStringLiteral("Gewerke");
        qortest::addKatalogRow(fx, g, QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"), g);
        qortest::addKatalogRow(fx, g, QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"),
                               QStringLiteral("Elektrik"));
        qortest::addKatalogRow(fx, g, QStringLiteral("0000000003"), QStringLiteral("0000000001"), QStringLiteral("F"),
                               QStringLiteral("Mechanik"));
        qortest::addKatalogRow(fx, g, QStringLiteral("0000000004"), QStringLiteral("0000000001"), QStringLiteral("O"),
                               QStringLiteral("Extern"));
        qortest::addKatalogRow(fx, g, QStringLiteral("0000000005"), QStringLiteral("0000000004"), QStringLiteral("F"),
                               QStringLiteral("Kran"));
        if (!einzel_) {
            auftraegeAnlegen(fx);
            return;
        }
        uebersicht_ = uebersichtGeoeffnet(fx);
        if (QTest::currentTestFailed()) return;
        zeileKlicken(*uebersicht_, 2);
    }
    // Both catalogs changed: an entry renamed, one added, one gone.
    void aendern(befehle::AndereArbeit& a) override
    {
        befehle::kostenstellenAendern(a);
        a.execute(QStringLiteral("UPDATE [Gewerke] SET [Text] = 'Schlosserei' WHERE [FileIndex] = '0000000003'"));
        a.execute(QStringLiteral("DELETE FROM [Gewerke] WHERE [FileIndex] = '0000000005'"));
        a << qortest::katalogZeile(QStringLiteral("Gewerke"), QStringLiteral("0000000006"), QStringLiteral("0000000001"),
                               QStringLiteral("F"), QStringLiteral("Hydraulik"));
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        const auto drin = [&](QDialog* fenster, erfassung::Felder* f) {
            fenster_ = fenster;
            F_ = f;
            // The user is in the box beside the button.
            qortest::fokus(box());
            tabelle();
        };
        QPointer<frmErfassungAllgemeinEinzel> d;
        QPointer<frmErfassungAllgemein> w;
        if (einzel_) imEinzelauftrag(*uebersicht_, d, [&] { drin(d, d->F); });
        else imErfassungsfenster(w, [&] { drin(w, w->F); });
        fenster_ = nullptr;
        F_ = nullptr;
    }
    QWidget* modalesFenster() const override { return fenster_; }
    void ausfuehren() override
    {
        frmKatalog* k = katalog();
        gesehen_.clear();
        befehle::wennModalesFenster([this] { klicke(einzel_ ? F_->cmdGewerk : F_->cmdKostenstelle); },
                                    QStringLiteral("frmKatalog"), [this, k] {
                                        ++gezeigtMal_;
                                        gesehen_ = befehle::katalogGezeigt(k);
                                        k->close();
                                    });
    }
    QStringList fensterstand() const override
    {
        return QStringList{QStringLiteral("Katalog %1-mal gezeigt").arg(gezeigtMal_), fokusFenster(fenster_),
                           befehle::fokus(), liste(F_->dbcKostenstelle), liste(F_->dbcGewerk)} +
               boxen(*F_);
    }
    // The picker's tree and list, then the box's list after it closed.
    QStringList gezeigt() const override { return QStringList(gesehen_) << liste(box()); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList eintraege;
        for (const QVariantList& z :
             fx.db()->query(QStringLiteral("SELECT DISTINCT [Text] FROM %1 WHERE [FileTyp] = 'F' ORDER BY [Text]")
                                .arg(db::Database::quoteName(katalog()->strKatalogTabelle))))
            eintraege << z.value(0).toString();
        return befehle::katalogAbfrage(fx, katalog()) << eintraege.join(QLatin1Char(','));
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    void aufraeumen() override
    {
        if (uebersicht_) uebersicht_->close();
        qortest::MessageRecorder still;
        UnloadKatalogForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    frmKatalog* katalog() const { return einzel_ ? frmKatalogGewerk : frmKatalogKostenstelle; }
    QComboBox* box() const { return einzel_ ? F_->dbcGewerk : F_->dbcKostenstelle; }
    static QString liste(const QComboBox* c) { return befehle::eintraege(c).join(QLatin1Char(',')); }

    const bool einzel_;
    QPointer<frmISAuftraege> uebersicht_;
    QWidget* fenster_ = nullptr;
    erfassung::Felder* F_ = nullptr;
    QStringList gesehen_;
    int gezeigtMal_ = 0;
};

const befehle::LesungEintrag kostenstelleKnopf(QStringLiteral("IS-Auftrag: Katalog Kostenstelle über den Knopf"),
                                               [] { return std::make_unique<KatalogKnopf>(false); });
const befehle::LesungEintrag gewerkKnopf(QStringLiteral("IS-Auftrag: Katalog Gewerk über den Knopf im Einzelauftrag"),
                                         [] { return std::make_unique<KatalogKnopf>(true); });

}  // namespace
