// Input into the grids of the protocol window and of the maintenance-free
// periods editor as a user makes it, for the tests of those grids: windows
// opened active, clicks that move the focus out of a cell's editor, keys
// with their text, the ways of leaving a cell, and what is stored.
#pragma once

#include <QtTest>
#include <memory>

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "anlage/positionsregeln.h"
#include "core/anwendung.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/frmMsgBoxTEF.h"
#include "core/laufmarke.h"
#include "core/modGlobal.h"
#include "core/messages.h"
#include "core/programmstil.h"
#include "core/settings.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "protocols/positionspuffer.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"


namespace raster {

using namespace protokoll;

inline const QString kPumpe = QStringLiteral("0000000002");   // 000001/0000 "Pumpe", 000001/0010 "Lager prüfen"

// Rows of "Pumpe P1" with a second object: 0: 1/0, 1: 1/10, 2: 20/0, 3: 20/10, 4: 20/11; 5 the add row.
inline void zweitesObjekt(qortest::Fixture& fx)
{
    fx.addPosition(kPumpe, QStringLiteral("000020"), QStringLiteral("0000"), QStringLiteral("Getriebe"), QString(),
                   QStringLiteral("L"));
    fx.addPosition(kPumpe, QStringLiteral("000020"), QStringLiteral("0010"), QStringLiteral("Schrauben nachziehen"));
    fx.addPosition(kPumpe, QStringLiteral("000020"), QStringLiteral("0011"), QStringLiteral("Öl wechseln"));
}

using qortest::aktiv;
using qortest::zeitenTabelle;

// Opens the window active, with the focus in its grid; given the fixture,
// "Pumpe P1" gets its second object first.
inline frmProtokoll* oeffne(const QString& key, qortest::Fixture* mitZweitemObjekt = nullptr)
{
    if (mitZweitemObjekt) zweitesObjekt(*mitZweitemObjekt);
    frmProtokoll* w = qortest::oeffneImRahmen(key);
    if (w && !aktiv(w->dbGrid)) qWarning("the protocol window did not become active");
    return w;
}

inline QStringList paare(qortest::Fixture& fx)
{
    return qortest::positionsPaare(fx, kPumpe);
}

inline QString gespeichert(qortest::Fixture& fx, const QString& objekt, const QString& anweisung, const QString& feld)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM ProtokollPositionen WHERE TeNummer = ? AND Objekt = ? AND Anweisung = ?")
                     .arg(feld),
                 {kPumpe, objekt, anweisung})
        .toString();
}

inline QPoint mitte(QTableView* g, int row, int col)
{
    return g->visualRect(g->model()->index(row, col)).center();
}

// A click as the user makes it: the focus leaves the open editor as the
// button goes down, then the press and the release reach the grid.
// Returns whether the focus did leave the editor.
inline bool klick(QTableView* g, int row, int col)
{
    QWidget* vorher = QApplication::focusWidget();
    bool verlassen = false;
    const auto c = QObject::connect(qApp, &QApplication::focusChanged, qApp, [&](QWidget* alt, QWidget*) {
        if (alt == vorher) verlassen = true;
    });
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, mitte(g, row, col));
    QObject::disconnect(c);
    QCoreApplication::processEvents();
    return verlassen;
}

// A key as the keyboard sends it, to the widget that has the focus.
inline void taste(int key, Qt::KeyboardModifiers mods = {}, const QString& text = QString())
{
    QWidget* f = QApplication::focusWidget();
    if (!f) {
        qWarning("no widget has the focus to take the key");
        return;
    }
    const QPointer<QWidget> gedrueckt(f);
    QTest::sendKeyEvent(QTest::Press, f, Qt::Key(key), text, mods);
    // (The press may have closed the widget: an editor that Enter ends.)
    if (gedrueckt && (QApplication::focusWidget() == f || !QApplication::focusWidget()))
        QTest::sendKeyEvent(QTest::Release, f, Qt::Key(key), text, mods);
    QCoreApplication::processEvents();
}

inline void esc()
{
    taste(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
}

// Leaves the current cell by a key or by a click on the header of a row
// (row 1 unless named), as named in the tables below.
inline void verlasse(QTableView* g, const QString& weg, int kopfZeile = 1)
{
    if (weg.startsWith(QLatin1String("Pfeil hoch"))) taste(Qt::Key_Up);
    else if (weg == QLatin1String("Pfeil runter")) taste(Qt::Key_Down);
    else if (weg == QLatin1String("Bild hoch")) taste(Qt::Key_PageUp);
    else if (weg == QLatin1String("Umschalt+Tab")) taste(Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("\t"));
    else if (weg.startsWith(QLatin1String("Tab"))) taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
    else if (weg == QLatin1String("Enter")) taste(Qt::Key_Return, {}, QStringLiteral("\r"));
    else if (weg == QLatin1String("Klick auf den Zeilenkopf")) {
        QHeaderView* kopf = g->verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, {},
                          QPoint(kopf->width() / 2,
                                 kopf->sectionViewportPosition(kopfZeile) + kopf->sectionSize(kopfZeile) / 2));
    } else {
        QFAIL(qPrintable(QStringLiteral("no such way: ") + weg));
    }
}

// Types the cells of a row from the current cell on, Tab between them.
inline void tippeZeile(QTableView* g, const QStringList& zellen)
{
    for (int i = 0; i < zellen.size(); ++i) {
        if (i > 0) taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        qortest::tippe(g, zellen[i]);
    }
}

inline QLineEdit* zellEditor()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Another window (another program) takes the focus through the window
// manager, then the user comes back into the editor ed.
inline bool zumAnderenFensterUndZurueck(QWidget* ed)
{
    QWidget anderes;
    anderes.setWindowTitle(QStringLiteral("Anderes Programm"));
    anderes.resize(300, 200);
    anderes.show();
    anderes.activateWindow();
    if (!qortest::warteAufAktiv(&anderes)) return false;
    return aktiv(ed);
}

inline QList<int> markierteZeilen(QTableView* g)
{
    QList<int> r;
    for (const QModelIndex& i : g->selectionModel()->selectedRows()) r << i.row();
    std::sort(r.begin(), r.end());
    return r;
}

// Declared after the fixture: closes the windows while their database is
// still there, also when a case has failed halfway.
struct Aufraeumen {
    ~Aufraeumen()
    {
        qortest::MessageRecorder still;   // a failed case may leave a refused entry behind
        delete frmMDIProtokolle::instanceIfAny();
        delete frmWartungsfreieZeit::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// The highlight where the cursor is: its row marked alone (in a grid that
// marks cells, its cell).
inline bool hervorgehobenWieDerCursor(QTableView* g)
{
    const QModelIndex cur = g->currentIndex();
    QItemSelectionModel* auswahl = g->selectionModel();
    if (g->selectionBehavior() != QAbstractItemView::SelectRows) return auswahl->selectedIndexes() == QModelIndexList{cur};
    return auswahl->selectedRows().size() == 1 && auswahl->isRowSelected(cur.row(), QModelIndex());
}

// A window on the protocol grid, opened active with its grid focused, with
// a cell its check refuses: in a stored row or in the add row.
struct Rasterfall {
    ProtokollGrid* grid = nullptr;
    db::RecordsetModel* model = nullptr;
    int zeile = 0, spalte = 0;             // the cell
    int andereZeile = 0, andereSpalte = 0;  // another row, another column
    QString falsch, meldung;               // a refused text and its message
    QString richtig;                       // a text taken in its place
    QStringList danach;                    // what is stored once richtig is
    std::function<QStringList()> gespeichert;
    std::function<void()> schliessen;      // closes the window as the user does
};

// "Protokoll": "Pumpe P1" with its second object (rows 0 to 4, add row 5);
// "Wartungsfreie Zeiten": three ranges (rows 0 to 2, add row 3).
inline Rasterfall oeffneRaster(qortest::Fixture& fx, const QString& fenster, bool neueZeile)
{
    Rasterfall r;
    if (fenster == QLatin1String("Protokoll")) {
        frmProtokoll* w = oeffne(kPumpe, &fx);
        if (!w) return r;
        r.grid = w->dbGrid;
        r.model = w->gridModel;
        r.zeile = neueZeile ? 5 : 3;
        r.spalte = spObjekt;
        r.andereZeile = 1;
        r.andereSpalte = spText;
        r.falsch = QStringLiteral("abc");
        r.meldung = kMeldungNumerisch;
        r.richtig = QStringLiteral("7");
        // 20/10 moved to object 7; a new object 7 with no instruction is its heading line.
        r.danach = neueZeile ? QStringList{"000001/0000", "000001/0010", "000007/0000", "000020/0000", "000020/0010", "000020/0011"}
                             : QStringList{"000001/0000", "000001/0010", "000007/0010", "000020/0000", "000020/0011"};
        r.gespeichert = [&fx] { return paare(fx); };
        r.schliessen = [] { taste(Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11")); };
        return r;
    }
    fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES "
                                    "('05','07','Urlaub'), ('30','31','Inventur'), ('40','41','Revision')"));
    frmWartungsfreieZeit::zeig();
    frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
    if (!aktiv(w->DBGrid1)) qWarning("the periods editor did not become active");
    r.grid = w->DBGrid1;
    r.model = w->model;
    r.zeile = neueZeile ? 3 : 2;
    r.spalte = 0;
    r.andereZeile = 0;
    r.andereSpalte = 2;
    r.falsch = neueZeile ? QStringLiteral("x") : QStringLiteral("0");
    r.meldung = neueZeile ? QStringLiteral("Es sind nur numerische Zeichen erlaubt") : QStringLiteral("Die Woche muß >= 1 sein");
    r.richtig = QStringLiteral("12");
    r.danach = neueZeile ? QStringList{"05-07-Urlaub", "30-31-Inventur", "40-41-Revision", "12--"}
                         : QStringList{"05-07-Urlaub", "30-31-Inventur", "12-41-Revision"};
    r.gespeichert = [&fx] { return zeitenTabelle(fx); };
    r.schliessen = [w] { w->close(); };
    return r;
}

// The rows of "Pumpe P1": "Objekt/Anweisung Text|Gewerk|Betriebszustand|
// AnzahlPersonen|Intervall|Planzeit|Materialmenge".
inline QStringList protokollZeilen(qortest::Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung, Text, Ausfuehrender, Betriebszustand, "
                                                               "AnzahlPersonen, Intervall, Planzeit, MaterialMenge FROM "
                                                               "ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung"),
                                                {kPumpe})) {
        QStringList felder;
        for (int i = 2; i < r.size(); ++i) felder << Nz(r.value(i));
        out << Nz(r.value(0)) + QLatin1Char('/') + Nz(r.value(1)) + QLatin1Char(' ') + felder.join(QLatin1Char('|'));
    }
    return out;
}

// Steps of a user on a grid: "klick ROW COLUMN", "tippe TEXT", or a key of verlasse().
inline void schritte(QTableView* g, const QStringList& liste)
{
    for (const QString& s : liste) {
        if (s.startsWith(QLatin1String("klick "))) {
            const QStringList p = s.split(QLatin1Char(' '));
            klick(g, p.value(1).toInt(), p.value(2).toInt());
        } else if (s.startsWith(QLatin1String("tippe "))) {
            qortest::tippe(g, s.mid(6));
        } else {
            verlasse(g, s);
        }
    }
}

// Every test of these grids starts as the program does (its style; windows
// with frames under the window manager) and runs for a user who may change
// everything.
inline void wieDasProgramm()
{
    programmstilEinrichten();
    QVERIFY(qortest::fensterHabenRahmen());
}

inline void anmelden()
{
    frmLogin::UserName = QStringLiteral("Tester");
    frmLogin::UserLevel = QStringLiteral("Administrator");
}

// A failure of the moment for the object's lifetime, by its number: another
// process holds the database (db::errLocked), or the disk is full (3026) or
// fails (3043) from the next write on. zeilen() gives a test the three as
// rows of its column "fehler".
class Augenblicksfehler {
public:
    Augenblicksfehler(int fehler, const QString& datenbank)
    {
        if (fehler == db::errLocked)
            halter_ = std::make_unique<qortest::DatabaseHolder>(datenbank);
        else
            platte_ = std::make_unique<qortest::Schreibfehler>(
                1, fehler == 3026 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe);
    }
    // Whether the failure is in place (the other process holds the database).
    bool bereit() const { return !halter_ || halter_->holding(); }
    static void zeilen()
    {
        QTest::addColumn<int>("fehler");
        QTest::newRow("gehalten") << int(db::errLocked);
        QTest::newRow("Datenträger voll") << 3026;
        QTest::newRow("Datenträger defekt") << 3043;
    }

private:
    std::unique_ptr<qortest::DatabaseHolder> halter_;
    std::unique_ptr<qortest::Schreibfehler> platte_;
};

}  // namespace raster

// The test program, in the program's application object (which gives the
// activation back after a message or a picker); it can also hold a database
// open for another test process.
#define RASTER_TEST_MAIN(Klasse)                                       \
    int main(int argc, char* argv[])                                   \
    {                                                                  \
        if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;        \
        Anwendung app(argc, argv);                                     \
        Klasse t;                                                      \
        return QTest::qExec(&t, argc, argv);                           \
    }
