// The commands of the protocols: a protocol cell (the first check of a newly
// opened window, and a later one), paste and copy through the position
// buffer, deleting a row or the marked rows, search and replace, the refresh
// with a row being edited, the position editor's "&OK" (edit, insert before,
// insert after), a row, a delete and a delete of marked rows in the
// maintenance-free periods editor. The component master data's commands are
// in befehle_stammdaten.cpp.
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "anlage/schluessel.h"
#include "core/frmLogin.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "tests/app/befehle.h"
#include "tests/app/befehle_protokolle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/eingabe.h"

using namespace protokoll;
using namespace befehle::protokolle;

namespace {

void anmelden()
{
    frmLogin::UserName = QStringLiteral("Tester");
    frmLogin::UserLevel = QStringLiteral("Administrator");
}

using qortest::aktiv;

// "Lager prüfen" of "Pumpe P1", as the grid shows it (and writes it, the
// whole row).
qortest::Datensatz lagerPruefen()
{
    qortest::Datensatz d{QStringLiteral("ProtokollPositionen"),
                         {{QStringLiteral("TeNummer"), kPumpe}, {QStringLiteral("Objekt"), QStringLiteral("000001")},
                          {QStringLiteral("Anweisung"), QStringLiteral("0010")}},
                         QStringLiteral("Objekt 000001 / Anweisung 0010")};
    d.ganzeZeile = true;
    return d;
}
// Pairs of "Pumpe P1" as stored: with the copies of "Lager prüfen" that
// another program put before it (befehle::Befehl::kopienDavor), in order.
QStringList mitKopien(QStringList paare, const QStringList& kopien)
{
    for (const QString& k : kopien) paare << QStringLiteral("000001/") + k;
    paare.sort();
    return paare;
}

// A click on a cell, as the user makes it (the focus leaves an open editor first).
void klick(QTableView* g, int row, int col, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(g->viewport(), Qt::LeftButton, mods, g->visualRect(g->model()->index(row, col)).center());
    QCoreApplication::processEvents();
}

// A click on a row's header.
void klickKopf(QTableView* g, int row)
{
    QHeaderView* kopf = g->verticalHeader();
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                      QPoint(kopf->width() / 2, kopf->sectionViewportPosition(row) + kopf->sectionSize(row) / 2));
    QCoreApplication::processEvents();
}

// A key as the keyboard sends it, with its text, to the widget with the
// focus (once the desktop has given the window its focus back).
void taste(int key, Qt::KeyboardModifiers mods, const QString& text)
{
    // (A window's shortcuts act only while it is the active window.)
    QVERIFY2(QTest::qWaitFor(
                 [] {
                     QWidget* f = QApplication::focusWidget();
                     return f && f->window() == QApplication::activeWindow();
                 },
                 20000),
             "no widget has the focus to take the key");
    QWidget* f = QApplication::focusWidget();
    const QPointer<QWidget> gedrueckt(f);
    QTest::sendKeyEvent(QTest::Press, f, Qt::Key(key), text, mods);
    QWidget* los = gedrueckt ? gedrueckt.data() : QApplication::focusWidget();
    if (los) QTest::sendKeyEvent(QTest::Release, los, Qt::Key(key), text, mods);
    QCoreApplication::processEvents();
}

QString feld(qortest::Fixture& fx, const QString& anweisung, const QString& name)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM ProtokollPositionen WHERE TeNummer = ? AND Objekt = '000001' AND "
                                "Anweisung = ?")
                     .arg(name),
                 {kPumpe, anweisung})
        .toString();
}

// What a grid shows of the row being changed.
QString offen(const db::RecordsetModel* m)
{
    if (!m->hasPending()) return QStringLiteral("keine offene Zeile");
    QStringList zellen;
    for (auto it = m->pendingCells().cbegin(); it != m->pendingCells().cend(); ++it)
        zellen << QString::number(it.key()) + QLatin1Char('=') + it.value().toString();
    return QStringLiteral("offene Zeile %1: %2").arg(m->pendingRow()).arg(zellen.join(QLatin1Char(' ')));
}

QStringList gezeigteZeilen(const frmProtokoll* w);
QStringList gespeicherteZeilen(qortest::Fixture& fx, const QString& te);

// --- Protocol window -----------------------------------------------------------

class Protokollbefehl : public befehle::Befehl {
public:
    // "Lager prüfen" holds no safety note (NULL, as a row another tool
    // wrote may hold it); then the window opened as the command needs it.
    void vorbereiten(qortest::Fixture& fx) final
    {
        fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Sicherheitshinweis] = NULL WHERE [TeNummer] = ? AND "
                                        "[Anweisung] = '0010'"),
                         {kPumpe});
        oeffnen(fx);
    }
    virtual void oeffnen(qortest::Fixture& fx) = 0;
    QStringList fensterstand() const override
    {
        wiederAktiv(w_);
        QStringList s{befehle::auswahl(w_->dbGrid), befehle::editor(w_->dbGrid), befehle::fokus(), offen(w_->gridModel),
                      QString::number(w_->gridModel->rowCount())};
        return s + befehle::menues(frmMDIProtokolle::instanceIfAny());
    }
    // The rows the grid shows (none once the window has closed: its
    // component gone).
    QStringList gezeigt() const override { return w_ ? gezeigteZeilen(w_) : QStringList(); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return w_ ? gespeicherteZeilen(fx, w_->Zustand.Tag) : QStringList();
    }
    void aufraeumen() override { wegraeumen({frmMDIProtokolle::instanceIfAny()}); }
    // The grid's current position; for a command on the component (new
    // positions), the component the window shows.
    QString aktuelleZeile() const override { return zeileImGrid(datensatz()); }

protected:
    QString zeileImGrid(const qortest::Datensatz& satz) const
    {
        if (!w_ || !w_->isVisible()) return QString();
        if (satz.tabelle == QLatin1String("ProtokollKopf")) return w_->Zustand.Tag;
        const int r = w_->dbGrid->currentIndex().row();
        if (r < 0 || r >= w_->gridModel->storedRowCount()) return QString();
        return qortest::schluesselworte(
            {w_->Zustand.Tag, w_->gridModel->text(r, QStringLiteral("Objekt")), w_->gridModel->text(r, QStringLiteral("Anweisung"))});
    }
    // "Pumpe P1"'s two rows marked, a click and a Ctrl+click.
    static bool beideZeilenMarkiert(frmProtokoll* w)
    {
        if (!w) return false;
        klick(w->dbGrid, 0, spText);
        klick(w->dbGrid, 1, spText, Qt::ControlModifier);
        return w->dbGrid->selectionModel()->selectedRows().size() == 2;
    }
    frmProtokoll* oeffne(const QString& key)
    {
        anmelden();
        frmProtokoll* w = qortest::oeffneImRahmen(key);
        if (w && !aktiv(w->dbGrid)) qWarning("the protocol window did not become active");
        return w;
    }
    QPointer<frmProtokoll> w_;
};

// A cell of "Lager prüfen" typed into, Enter. The first cell check of a
// window just opened: its tables are read as the window was filled, so the
// check has nothing to read; the row cannot be written, and after the
// message the cell is in editing with the typed text as before. A later
// check (the interval's), after the text has been stored the same way.
class Zelle : public Protokollbefehl {
public:
    explicit Zelle(bool spaeter) : spaeter_(spaeter) {}
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    void oeffnen(qortest::Fixture& fx) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(w_);
        tippeInZelle(spText, QStringLiteral("Lager fetten"));
        if (!spaeter_) return;
        ausfuehren();
        QCOMPARE(feld(fx, QStringLiteral("0010"), QStringLiteral("Text")), QStringLiteral("Lager fetten"));
        tippeInZelle(spIntervall, QStringLiteral("2w"));
    }
    void ausfuehren() override { qortest::enter(w_->dbGrid); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(feld(fx, QStringLiteral("0010"), QStringLiteral("Text")), QStringLiteral("Lager fetten"));
        if (spaeter_)
            QCOMPARE(feld(fx, QStringLiteral("0010"), QStringLiteral("Intervall")) +
                         feld(fx, QStringLiteral("0010"), QStringLiteral("Intervalltyp")),
                     QStringLiteral("2WL"));
        QVERIFY(!w_->dbGrid->isEditing());
        QVERIFY(!w_->gridModel->hasPending());
    }

private:
    void tippeInZelle(int spalte, const QString& text)
    {
        klick(w_->dbGrid, 1, spalte);
        qortest::tippe(w_->dbGrid, text);
        QVERIFY(w_->dbGrid->isEditing());
    }
    bool spaeter_;
};

// The rows of "Pumpe P1" copied (Ctrl+C), pasted into "Motor M1" (Ctrl+V).
class Einfuegen : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        QVERIFY(beideZeilenMarkiert(oeffne(kPumpe)));
        taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        w_ = oeffne(kMotor);
        QVERIFY(w_);
        klick(w_->dbGrid, 0, spText);
    }
    // The positions go into "Motor M1", as long as it is the one chosen.
    qortest::Datensatz datensatz() const override { return komponente(kMotor, QStringLiteral("Motor M1")); }
    bool landet(qortest::Eingriff e) const override { return e == qortest::Eingriff::FeldGeaendert; }
    void ausfuehren() override { taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(qortest::positionsPaare(fx, kMotor), (QStringList{"000001/0000", "000001/0010"}));
        QCOMPARE(w_->gridModel->storedRowCount(), 2);
    }
};

// Two rows marked with Ctrl and copied into the buffer (Ctrl+C).
class Kopieren : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(beideZeilenMarkiert(w_));
    }
    // One of the two rows copied.
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    void ausfuehren() override { taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Aendern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionenBuffer WHERE TeNummer = ?"), {kPumpe})
                     .toInt(),
                 2);
    }
};

// The current row deleted (Ctrl+D, "Ja").
class ZeileLoeschen : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(w_);
        klick(w_->dbGrid, 1, spText);
    }
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    void ausfuehren() override { taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(qortest::positionsPaare(fx, kPumpe), mitKopien({"000001/0000"}, kopienDavor()));
    }
};

// Both rows of "Pumpe P1" marked (a click, a Ctrl+click) and deleted
// (Ctrl+D, "Ja"). A row another program deleted meanwhile is gone already:
// the other one is deleted, and the message says so; one it changed stops
// the delete of both.
class MarkierteZeilenLoeschen : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(beideZeilenMarkiert(w_));
    }
    // One of the rows marked.
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    bool landet(qortest::Eingriff) const override { return true; }
    void ausfuehren() override { taste(Qt::Key_D, Qt::ControlModifier, QStringLiteral("\x04")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(qortest::positionsPaare(fx, kPumpe), mitKopien({}, kopienDavor()));
    }
};

// "Lager" found in "Lager prüfen" through "S&uchen" (Ctrl+F; the search
// text, the replacement "Welle" typed, "&Suchen" clicked), then "E&rsetzen"
// (Ctrl+H): the replacement is written with its row. A row that cannot be
// written keeps the replacement in the cell, marked and not stored, as the
// message says of what was typed; the next Ctrl+H stores it.
class SuchenErsetzen : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(w_);
        klick(w_->dbGrid, 0, spObjekt);
        taste(Qt::Key_F, Qt::ControlModifier, QStringLiteral("\x06"));
        frmDBGridSuchen* s = w_->frmSuchen;
        QVERIFY(s->isVisible() && aktiv(s->txtSuchen));
        qortest::tippe(s->txtSuchen, QStringLiteral("Lager"));
        qortest::tab(s->txtSuchen);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s->txtErsetzen));
        qortest::tippe(s->txtErsetzen, QStringLiteral("Welle"));
        QCOMPARE(s->txtSuchen->text() + QLatin1Char('>') + s->txtErsetzen->text(), QStringLiteral("Lager>Welle"));
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QVERIFY(!s->isVisible());
        // The grid's window active again, the user's click on it when the
        // window manager has not handed it back (on a busy machine the
        // toolkit may still take the hidden search window for the active one).
        QVERIFY(aktiv(w_->dbGrid));
        QCOMPARE(w_->dbGrid->currentIndex(), w_->gridModel->index(1, spText));
        QCOMPARE(w_->dbGrid->selLength(), 5);
    }
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    void ausfuehren() override { taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08")); }
    QStringList fensterstand() const override
    {
        frmDBGridSuchen* s = w_->frmSuchen;
        return Protokollbefehl::fensterstand()
               << QStringLiteral("Markierung %1/%2").arg(w_->dbGrid->selStart()).arg(w_->dbGrid->selLength())
               << (s->isVisible() ? QStringLiteral("Suchen gezeigt") : QStringLiteral("Suchen verborgen"))
               << s->txtSuchen->text() + QLatin1Char('>') + s->txtErsetzen->text();
    }
    QStringList nachFehlschlag(const QStringList& vorher) const override
    {
        QStringList s = vorher;
        for (QString& z : s)
            z = z == QLatin1String("keine offene Zeile") ? QStringLiteral("offene Zeile 1: %1=Welle prüfen").arg(spText)
                                                          : z.replace(QStringLiteral("Lager prüfen"), QStringLiteral("Welle prüfen"));
        return s;
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(feld(fx, QStringLiteral("0010"), QStringLiteral("Text")), QStringLiteral("Welle prüfen"));
        QVERIFY(!w_->gridModel->hasPending());
    }
};

// "Ansicht → Aktualisieren" chosen in the menu while the text of "Lager
// prüfen" is changed and the cursor stands in the next cell's editor: the
// row is written first, then the rows are read again.
class AktualisierenMitOffenerZeile : public Protokollbefehl {
public:
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(w_);
        klick(w_->dbGrid, 1, spText);
        qortest::tippe(w_->dbGrid, QStringLiteral("Lager fetten"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QVERIFY(w_->gridModel->hasPending());
    }
    qortest::Datensatz datensatz() const override { return lagerPruefen(); }
    void ausfuehren() override { qortest::waehleImRahmen(w_->mnuView, w_->mnuViewRefresh); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(feld(fx, QStringLiteral("0010"), QStringLiteral("Text")), QStringLiteral("Lager fetten"));
        QVERIFY(!w_->gridModel->hasPending());
        // (Read anew: the copies another program put before it stand before it.)
        QCOMPARE(w_->gridModel->text(1 + int(kopienDavor().size()), QStringLiteral("Text")), QStringLiteral("Lager fetten"));
    }
};

// The position editor over "Lager prüfen", opened by "&Bearbeiten", "Da&vor
// einfügen" or "Da&nach einfügen" in the menu "&Zeile" as the user does;
// both runs go while it is open (its own modal loop): a text typed over
// the box's text, Enter (its default button "&OK").
class Positionseditor : public Protokollbefehl {
public:
    Positionseditor(QAction* frmProtokoll::*eintrag, QString text, QStringList paare)
        : eintrag_(eintrag), text_(std::move(text)), paare_(std::move(paare))
    {
    }
    void oeffnen(qortest::Fixture&) override
    {
        w_ = oeffne(kPumpe);
        QVERIFY(w_);
        klick(w_->dbGrid, 1, spText);
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        qortest::inModalemFenster([this] { qortest::waehleImRahmen(w_->mnuPopUp, w_->*eintrag_); },
                                  QStringLiteral("frmProtokollPosition"), [&] {
                                      dialog_ = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                      QVERIFY(dialog_ && aktiv(dialog_->txtText));
                                      qortest::markiere(dialog_->txtText);
                                      qortest::tippe(dialog_->txtText, text_);
                                      tabelle();
                                  });
        dialog_ = nullptr;
    }
    QWidget* modalesFenster() const override { return dialog_; }
    bool zeigtNachDemDialog() const override { return true; }
    // A new position goes into "Pumpe P1" as long as it is the component
    // shown, as a paste does (its name changed or not).
    bool landet(qortest::Eingriff e) const override
    {
        return eintrag_ != &frmProtokoll::mnuPopUpEdit && e == qortest::Eingriff::FeldGeaendert;
    }
    // The row edited; a new position goes into "Pumpe P1".
    qortest::Datensatz datensatz() const override
    {
        return eintrag_ == &frmProtokoll::mnuPopUpEdit ? lagerPruefen() : komponente(kPumpe, QStringLiteral("Pumpe P1"));
    }
    void ausfuehren() override { qortest::enter(dialog_->txtText); }
    // The editor's position while it is open (a new one: its component),
    // then the grid's.
    QString aktuelleZeile() const override
    {
        if (!dialog_ || !dialog_->isVisible() || !w_) return zeileImGrid(datensatz());
        if (eintrag_ != &frmProtokoll::mnuPopUpEdit) return w_->Zustand.Tag;
        return qortest::schluesselworte({w_->Zustand.Tag, dialog_->txtObjekt->text(), dialog_->txtAnweisung->text()});
    }
    QStringList fensterstand() const override
    {
        wiederAktiv(dialog_);
        return {befehle::fokus(),
                dialog_->txtObjekt->text() + QLatin1Char('/') + dialog_->txtAnweisung->text(),
                dialog_->txtText->text(),
                QString::number(dialog_->isVisible()),
                befehle::auswahl(w_->dbGrid),
                QString::number(w_->gridModel->rowCount())};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(qortest::positionsPaare(fx, kPumpe),
                 eintrag_ == &frmProtokoll::mnuPopUpEdit ? mitKopien(paare_, kopienDavor()) : paare_);
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = ?"), {text_}).toInt(), 1);
    }

private:
    QAction* frmProtokoll::*eintrag_;
    QString text_;
    QStringList paare_;
    QPointer<frmProtokollPosition> dialog_;
};

// --- Maintenance-free periods editor ---------------------------------------

class Zeitenbefehl : public befehle::Befehl {
public:
    // The range 30 to 31, "Inventur".
    qortest::Datensatz datensatz() const override
    {
        return {QStringLiteral("WartungsfreieZeit"),
                {{QStringLiteral("WocheVon"), QStringLiteral("30")}, {QStringLiteral("WocheBis"), QStringLiteral("31")},
                 {QStringLiteral("Kommentar"), QStringLiteral("Inventur")}},
                QStringLiteral("Woche 30 bis 31")};
    }
    QStringList fensterstand() const override
    {
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        wiederAktiv(w);
        return {befehle::auswahl(w->DBGrid1), befehle::editor(w->DBGrid1), befehle::fokus(), offen(w->model),
                QString::number(w->model->rowCount())};
    }
    // The ranges the editor shows.
    QStringList gezeigt() const override
    {
        QStringList z;
        const frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        for (int r = 0; w && r < w->model->storedRowCount(); ++r)
            z << w->model->index(r, 0).data().toString() + QLatin1Char('-') + w->model->index(r, 1).data().toString() +
                     QLatin1Char('-') + w->model->index(r, 2).data().toString();
        return z;
    }
    QStringList abfrage(qortest::Fixture& fx) const override { return qortest::zeitenTabelle(fx); }
    void aufraeumen() override { wegraeumen({frmWartungsfreieZeit::instance()}); }
    // The range of the grid's current row.
    QString aktuelleZeile() const override
    {
        const frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        const int r = w && w->isVisible() ? w->DBGrid1->currentIndex().row() : -1;
        if (r < 0 || r >= w->model->storedRowCount()) return QString();
        return qortest::schluesselworte({w->model->index(r, 0).data().toString(), w->model->index(r, 1).data().toString(),
                                         w->model->index(r, 2).data().toString()});
    }

protected:
    // The ranges stored, with the copies of the range that another program
    // put first (befehle::Befehl::kopienDavor), in order: another program
    // may have rebuilt the table meanwhile.
    QStringList mitKopien(QStringList zeiten) const
    {
        for (const QString& kommentar : kopienDavor()) zeiten << QStringLiteral("30-31-") + kommentar;
        zeiten.sort();
        return zeiten;
    }
    static QStringList gespeicherteZeiten(qortest::Fixture& fx)
    {
        QStringList z = qortest::zeitenTabelle(fx);
        z.sort();
        return z;
    }
    ProtokollGrid* oeffne(qortest::Fixture& fx)
    {
        anmelden();
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES "
                                        "('05','07','Urlaub'), ('30','31','Inventur'), ('40','41','Revision')"));
        frmWartungsfreieZeit::zeig();
        ProtokollGrid* g = frmWartungsfreieZeit::instance()->DBGrid1;
        if (!aktiv(g)) qWarning("the periods editor did not become active");
        return g;
    }
};

// A comment changed, Enter.
class ZeitenZeile : public Zeitenbefehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        ProtokollGrid* g = oeffne(fx);
        klick(g, 1, 2);
        qortest::tippe(g, QStringLiteral("Stillstand"));
        QVERIFY(g->isEditing());
    }
    void ausfuehren() override { qortest::enter(frmWartungsfreieZeit::instance()->DBGrid1); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Speichern); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gespeicherteZeiten(fx), mitKopien({"05-07-Urlaub", "30-31-Stillstand", "40-41-Revision"}));
    }
};

// A row marked by its header, Delete, "Ja".
class ZeitenLoeschen : public Zeitenbefehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        ProtokollGrid* g = oeffne(fx);
        klick(g, 0, 2);
        klickKopf(g, 1);
        QVERIFY(g->zeilenMarkiert());
    }
    void ausfuehren() override { taste(Qt::Key_Delete, {}, QStringLiteral("\x7f")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gespeicherteZeiten(fx), mitKopien({"05-07-Urlaub", "40-41-Revision"}));
    }
};

// Two ranges marked by their row headers (a click, a Ctrl+click), Delete,
// "Ja". One another program deleted is gone already: the other one is
// deleted; one it changed stops the delete of both.
class ZeitenMarkiertLoeschen : public Zeitenbefehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        ProtokollGrid* g = oeffne(fx);
        klick(g, 0, 2);
        klickKopf(g, 1);
        QHeaderView* kopf = g->verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          QPoint(kopf->width() / 2, kopf->sectionViewportPosition(2) + kopf->sectionSize(2) / 2));
        QCoreApplication::processEvents();
        QVERIFY(g->zeilenMarkiert());
        QCOMPARE(g->selectionModel()->selectedRows().size(), 2);
    }
    bool landet(qortest::Eingriff) const override { return true; }
    void ausfuehren() override { taste(Qt::Key_Delete, {}, QStringLiteral("\x7f")); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Loeschen); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(gespeicherteZeiten(fx), mitKopien({"05-07-Urlaub"}));
    }
};

// --- Reads ---------------------------------------------------------------------

// The rows a protocol window shows, "000001/0010 Lager prüfen", and the
// same words from the database.
QStringList gezeigteZeilen(const frmProtokoll* w)
{
    QStringList z;
    const db::RecordsetModel* m = w->gridModel;
    for (int r = 0; r < m->storedRowCount(); ++r)
        z << m->index(r, spObjekt).data().toString() + QLatin1Char('/') + m->index(r, spAnweisung).data().toString() +
                 QLatin1Char(' ') + m->index(r, spText).data().toString();
    return z;
}

QStringList gespeicherteZeilen(qortest::Fixture& fx, const QString& te)
{
    QStringList z;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung, Text FROM ProtokollPositionen "
                                                               "WHERE TeNummer = ? ORDER BY Objekt, Anweisung"),
                                                {te}))
        z << Nz(r.value(0)) + QLatin1Char('/') + Nz(r.value(1)) + QLatin1Char(' ') + Nz(r.value(2));
    return z;
}

// Another user's work on "Pumpe P1": "Lager prüfen" renamed, an object added.
void pumpeAendern(befehle::AndereArbeit& a)
{
    a.execute(QStringLiteral("UPDATE ProtokollPositionen SET Text = 'Lager fetten' WHERE TeNummer = ? AND "
                                    "Anweisung = '0010'"),
                     {kPumpe});
    a << qortest::positionsZeile(kPumpe, QStringLiteral("000002"), QStringLiteral("0000"), QStringLiteral("Welle"), QString(), QString());
}

// A protocol window in words: cursor, editor, focus, the row being
// edited, its rows.
QStringList protokollStand(frmProtokoll* w)
{
    QStringList s{befehle::auswahl(w->dbGrid), befehle::editor(w->dbGrid), befehle::fokus(), offen(w->gridModel)};
    return s << gezeigteZeilen(w);
}

// A protocol window opened by a double click on "Pumpe P1" in the main
// window's list, for the first time or again (a window of the component
// opened before stays open, with the rows it read then).
class ProtokollOeffnen : public befehle::Lesung {
public:
    explicit ProtokollOeffnen(bool wieder) : wieder_(wieder) {}
    void vorbereiten(qortest::Fixture&) override
    {
        qortest::setExplorerGlobals();
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        QVERIFY(qortest::klickeOrdner(haupt_, QStringLiteral("\"0000000001\"")));
        if (!wieder_) return;
        ausfuehren();
        QCOMPARE(fenster().size(), 1);
    }
    void aendern(befehle::AndereArbeit& a) override { pumpeAendern(a); }
    void ausfuehren() override
    {
        // The user goes back to the main window for it.
        haupt_->activateWindow();
        QVERIFY(qortest::aktiv(haupt_->lvListView));
        QVERIFY(qortest::klickeEintrag(haupt_, QStringLiteral("Pumpe P1"), true));
    }
    bool oeffnet() const override { return true; }
    QStringList fensterstand() const override
    {
        QStringList s;
        for (frmProtokoll* w : fenster()) s << w->windowTitle() << gezeigteZeilen(w);
        return s;
    }
    QStringList gezeigt() const override { return fenster().isEmpty() ? QStringList() : gezeigteZeilen(fenster().last()); }
    QStringList abfrage(qortest::Fixture& fx) const override { return gespeicherteZeilen(fx, kPumpe); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { wegraeumen({frmMDIProtokolle::instanceIfAny(), frmMain::instance()}); }

private:
    // The protocol windows shown, in the order they were opened.
    static QList<frmProtokoll*> fenster()
    {
        frmMDIProtokolle* f = frmMDIProtokolle::instanceIfAny();
        return f && f->isVisible() ? f->children() : QList<frmProtokoll*>();
    }
    bool wieder_;
    frmMain* haupt_ = nullptr;
};

// "Ansicht → Aktualisieren" in the protocol window of "Pumpe P1", the
// cursor on "Lager prüfen".
class ProtokollAktualisieren : public befehle::Lesung {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        anmelden();
        w_ = qortest::oeffneImRahmen(kPumpe);
        QVERIFY(w_ && aktiv(w_->dbGrid));
        klick(w_->dbGrid, 1, spText);
    }
    void aendern(befehle::AndereArbeit& a) override { pumpeAendern(a); }
    void ausfuehren() override { qortest::waehleImRahmen(w_->mnuView, w_->mnuViewRefresh); }
    QStringList fensterstand() const override
    {
        wiederAktiv(w_);
        return protokollStand(w_);
    }
    QStringList gezeigt() const override { return gezeigteZeilen(w_); }
    QStringList abfrage(qortest::Fixture& fx) const override { return gespeicherteZeilen(fx, kPumpe); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { wegraeumen({frmMDIProtokolle::instanceIfAny()}); }

private:
    frmProtokoll* w_ = nullptr;
};

// The maintenance-free periods editor opened by the main window's command,
// for the first time, or again while it is open (it reads its rows anew).
class ZeitenOeffnen : public befehle::Lesung {
public:
    explicit ZeitenOeffnen(bool wieder) : wieder_(wieder) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES "
                                        "('05','07','Urlaub'), ('30','31','Inventur')"));
        qortest::setExplorerGlobals();
        haupt_ = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Tester"));
        if (!wieder_) return;
        ausfuehren();
        QVERIFY(frmWartungsfreieZeit::instance() && aktiv(frmWartungsfreieZeit::instance()->DBGrid1));
        klick(frmWartungsfreieZeit::instance()->DBGrid1, 1, 2);
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        a.execute(QStringLiteral("UPDATE WartungsfreieZeit SET Kommentar = 'Stillstand' WHERE WocheVon = '30'"));
        a.execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('40','41','Revision')"));
    }
    // The main window's command (its menu item is hidden: the program
    // reaches the editor through the command alone).
    void ausfuehren() override { haupt_->mnuWartungsfreieZeiten->trigger(); }
    bool oeffnet() const override { return true; }
    QStringList fensterstand() const override
    {
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        if (!w || !w->isVisible()) return {};
        wiederAktiv(w);
        return QStringList{befehle::auswahl(w->DBGrid1), befehle::editor(w->DBGrid1), befehle::fokus()} << gezeigt();
    }
    QStringList gezeigt() const override
    {
        QStringList z;
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        if (!w) return z;
        for (int r = 0; r < w->model->storedRowCount(); ++r)
            z << w->model->index(r, 0).data().toString() + QLatin1Char('-') + w->model->index(r, 1).data().toString() +
                     QLatin1Char('-') + w->model->index(r, 2).data().toString();
        return z;
    }
    QStringList abfrage(qortest::Fixture& fx) const override { return qortest::zeitenTabelle(fx); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { wegraeumen({frmWartungsfreieZeit::instance(), frmMain::instance()}); }

private:
    bool wieder_;
    frmMain* haupt_ = nullptr;
};

// A catalog as a picker of the protocol window, first opened: by Ctrl+K in
// the cell "Text" of "Lager prüfen", by the button of the cell
// "Materialcode", or by the safety note's button "K" of the position
// editor over that row. The user looks at it and closes it.
class Katalogwahl : public befehle::Lesung {
public:
    enum Weg { StrgK, Zellknopf, Positionseditor };
    explicit Katalogwahl(Weg weg) : weg_(weg) {}
    QString tabelle() const
    {
        return weg_ == StrgK ? QStringLiteral("Texte") : weg_ == Zellknopf ? QStringLiteral("Material") : QStringLiteral("SHinweise");
    }
    frmKatalog* katalog() const
    {
        return weg_ == StrgK ? frmKatalogAnweisung : weg_ == Zellknopf ? frmKatalogMaterial : frmKatalogSicherheitshinweis;
    }
    void vorbereiten(qortest::Fixture& fx) override
    {
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        const QString t = tabelle();
        qortest::addKatalogRow(fx, t, QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("O"), QStringLiteral("Pumpen"));
        qortest::addKatalogRow(fx, t, QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Dichtung"));
        qortest::addKatalogRow(fx, t, QStringLiteral("0000000003"), QStringLiteral("ROOT"), QStringLiteral("F"), QStringLiteral("Allgemein"));
        anmelden();
        w_ = qortest::oeffneImRahmen(kPumpe);
        QVERIFY(w_ && aktiv(w_->dbGrid));
        klick(w_->dbGrid, 1, weg_ == Zellknopf ? int(spMaterialCode) : int(spText));
    }
    void aendern(befehle::AndereArbeit& a) override
    {
        const QString t = tabelle();
        a.execute(QStringLiteral("UPDATE %1 SET Text = 'Allgemeines' WHERE FileIndex = '0000000003'")
                             .arg(db::Database::quoteName(t)));
        a << qortest::katalogZeile(t, QStringLiteral("0000000004"), QStringLiteral("ROOT"), QStringLiteral("F"), QStringLiteral("Neu"));
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        if (weg_ != Positionseditor) {
            tabelle();
            return;
        }
        qortest::inModalemFenster([this] { qortest::waehleImRahmen(w_->mnuPopUp, w_->mnuPopUpEdit); },
                                  QStringLiteral("frmProtokollPosition"), [&] {
                                      editor_ = qobject_cast<frmProtokollPosition*>(QApplication::activeModalWidget());
                                      QVERIFY(editor_ && aktiv(editor_->txtText));
                                      // The user is in the safety note's box (the button
                                      // puts the focus there before it opens the catalog).
                                      QTest::mouseClick(editor_->dbcSicherheitshinweis->lineEdit(), Qt::LeftButton);
                                      QVERIFY(editor_->dbcSicherheitshinweis->lineEdit()->hasFocus());
                                      tabelle();
                                  });
        editor_ = nullptr;
    }
    QWidget* modalesFenster() const override { return editor_; }
    void ausfuehren() override
    {
        gesehen_.clear();
        frmKatalog* k = katalog();
        QTimer warten;
        wennOffen([k]() -> QWidget* { return k; },
                  [this, k] {
                      ++gezeigtMal_;
                      gesehen_ = QStringList{QStringLiteral("Liste ") + k->lvListView->Tag};
                      for (int i = 0; i < k->lvListView->itemCount(); ++i) gesehen_ << k->lvListView->itemAt(i)->text(0);
                  },
                  [k] { k->close(); }, warten);
        if (weg_ == StrgK) {
            taste(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
        } else if (weg_ == Zellknopf) {
            ProtokollGrid* g = w_->dbGrid;
            const QRect knopf = ZellknopfDelegate::knopfRect(g->visualRect(g->currentIndex()));
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, knopf.center());
        } else {
            QTest::mouseClick(editor_->cmdSicherheitshinweis, Qt::LeftButton);
        }
        QVERIFY(QTest::qWaitFor([k] { return !k->isVisible(); }));
    }
    QStringList fensterstand() const override
    {
        QStringList s{katalog()->isVisible() ? QStringLiteral("Katalog gezeigt") : QStringLiteral("Katalog verborgen"),
                      QStringLiteral("%1-mal gezeigt").arg(gezeigtMal_)};
        if (editor_) {
            wiederAktiv(editor_);
            return s << befehle::fokus() << editor_->dbcSicherheitshinweis->currentText() << protokollStand(w_);
        }
        wiederAktiv(w_);
        return s << protokollStand(w_);
    }
    QStringList gezeigt() const override { return gesehen_; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        // The listed folder: its folders first, then its entries, each by name.
        const frmKatalog* k = katalog();
        QStringList z{QStringLiteral("Liste ") + k->lvListView->Tag};
        for (const QString typ : {QStringLiteral("O"), QStringLiteral("F")})
            for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ? AND "
                                                                       "[FileTyp] = ? ORDER BY [Text]")
                                                            .arg(db::Database::quoteName(tabelle())),
                                                        {StoredKey(k->lvListView->Tag), typ}))
                z << Nz(r.value(0));
        return z;
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::NichtGeoeffnet); }
    void aufraeumen() override
    {
        qortest::MessageRecorder still;
        delete frmMDIProtokolle::instanceIfAny();
        UnloadKatalogForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    Weg weg_;
    frmProtokoll* w_ = nullptr;
    frmProtokollPosition* editor_ = nullptr;
    QStringList gesehen_;
    int gezeigtMal_ = 0;
};

const befehle::LesungEintrag l1(QStringLiteral("Protokoll: Fenster öffnen"), [] { return std::make_unique<ProtokollOeffnen>(false); });
const befehle::LesungEintrag l2(QStringLiteral("Protokoll: Fenster noch einmal öffnen"),
                                [] { return std::make_unique<ProtokollOeffnen>(true); });
const befehle::LesungEintrag l3(QStringLiteral("Protokoll: Aktualisieren"), [] { return std::make_unique<ProtokollAktualisieren>(); });
const befehle::LesungEintrag l5(QStringLiteral("Wartungsfreie Zeiten: Fenster öffnen"), [] { return std::make_unique<ZeitenOeffnen>(false); });
const befehle::LesungEintrag l6(QStringLiteral("Wartungsfreie Zeiten: Fenster noch einmal öffnen"),
                                [] { return std::make_unique<ZeitenOeffnen>(true); });
const befehle::LesungEintrag l7(QStringLiteral("Protokoll: Katalog über Strg+K"),
                                [] { return std::make_unique<Katalogwahl>(Katalogwahl::StrgK); });
const befehle::LesungEintrag l8(QStringLiteral("Protokoll: Katalog über den Zellknopf"),
                                [] { return std::make_unique<Katalogwahl>(Katalogwahl::Zellknopf); });
const befehle::LesungEintrag l9(QStringLiteral("Positionseditor: Katalog über den Knopf"),
                                [] { return std::make_unique<Katalogwahl>(Katalogwahl::Positionseditor); });

const befehle::Eintrag e1(QStringLiteral("Protokoll: Zelle, erste Prüfung im neuen Fenster"),
                          [] { return std::make_unique<Zelle>(false); });
const befehle::Eintrag e2(QStringLiteral("Protokoll: Zelle, spätere Prüfung"), [] { return std::make_unique<Zelle>(true); });
const befehle::Eintrag e3(QStringLiteral("Protokoll: Zeilen einfügen"), [] { return std::make_unique<Einfuegen>(); });
const befehle::Eintrag e4(QStringLiteral("Protokoll: Zeilen in den Puffer kopieren"), [] { return std::make_unique<Kopieren>(); });
const befehle::Eintrag e5(QStringLiteral("Protokoll: Zeile löschen"), [] { return std::make_unique<ZeileLoeschen>(); });
const befehle::Eintrag e15(QStringLiteral("Protokoll: markierte Zeilen löschen"),
                           [] { return std::make_unique<MarkierteZeilenLoeschen>(); });
const befehle::Eintrag e16(QStringLiteral("Wartungsfreie Zeiten: markierte Zeilen löschen"),
                           [] { return std::make_unique<ZeitenMarkiertLoeschen>(); });
const befehle::Eintrag e6(QStringLiteral("Wartungsfreie Zeiten: Zeile"), [] { return std::make_unique<ZeitenZeile>(); });
const befehle::Eintrag e7(QStringLiteral("Wartungsfreie Zeiten: Zeile löschen"), [] { return std::make_unique<ZeitenLoeschen>(); });
const befehle::Eintrag e10(QStringLiteral("Protokoll: Suchen und Ersetzen"), [] { return std::make_unique<SuchenErsetzen>(); });
const befehle::Eintrag e11(QStringLiteral("Protokoll: Aktualisieren mit offener Zeile"),
                           [] { return std::make_unique<AktualisierenMitOffenerZeile>(); });
const befehle::Eintrag e12(QStringLiteral("Protokoll: Positionseditor, Bearbeiten"), [] {
    return std::make_unique<Positionseditor>(&frmProtokoll::mnuPopUpEdit, QStringLiteral("Lager fetten"),
                                             QStringList{"000001/0000", "000001/0010"});
});
const befehle::Eintrag e13(QStringLiteral("Protokoll: Positionseditor, Davor einfügen"), [] {
    return std::make_unique<Positionseditor>(&frmProtokoll::mnuPopUpInsertBefore, QStringLiteral("Dichtung prüfen"),
                                             QStringList{"000001/0000", "000001/0005", "000001/0010"});
});
const befehle::Eintrag e14(QStringLiteral("Protokoll: Positionseditor, Danach einfügen"), [] {
    return std::make_unique<Positionseditor>(&frmProtokoll::mnuPopUpInsertAfter, QStringLiteral("Dichtung prüfen"),
                                             QStringList{"000001/0000", "000001/0010", "000001/0020"});
});

}  // namespace
