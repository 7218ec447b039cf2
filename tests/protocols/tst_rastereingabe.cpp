// Input into the protocol grid and the maintenance-free periods grid by the
// ways a user takes: a click that moves the focus out of a cell's editor,
// arrow keys, Tab, Enter, Esc, Delete, the row header, Ctrl+K in an open
// cell, search and replace, a picker, the position buffer, closing a window,
// another process holding the database, a check that cannot run. Each
// refusal is said once and leaves cursor and highlight on the refused
// place; what is stored is read back from the database.
//
// Runs with a window manager (QOR_TEST_MIT_FENSTERMANAGER): a click moves
// the focus only in an active window, as on a desktop.
#include <QtTest>

#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "anlage/positionsregeln.h"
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
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

using namespace protokoll;

namespace {
const QString kPumpe = QStringLiteral("0000000002");   // 000001/0000 "Pumpe", 000001/0010 "Lager prüfen"

// Rows of "Pumpe P1" with a second object: 0: 1/0, 1: 1/10, 2: 20/0, 3: 20/10, 4: 20/11; 5 the add row.
void zweitesObjekt(qortest::Fixture& fx)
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
frmProtokoll* oeffne(const QString& key, qortest::Fixture* mitZweitemObjekt = nullptr)
{
    if (mitZweitemObjekt) zweitesObjekt(*mitZweitemObjekt);
    frmProtokoll* w = qortest::oeffneImRahmen(key);
    if (w && !aktiv(w->dbGrid)) qWarning("the protocol window did not become active");
    return w;
}

QStringList paare(qortest::Fixture& fx)
{
    return qortest::positionsPaare(fx, kPumpe);
}

QString gespeichert(qortest::Fixture& fx, const QString& objekt, const QString& anweisung, const QString& feld)
{
    return fx.db()
        ->scalar(QStringLiteral("SELECT [%1] FROM ProtokollPositionen WHERE TeNummer = ? AND Objekt = ? AND Anweisung = ?")
                     .arg(feld),
                 {kPumpe, objekt, anweisung})
        .toString();
}

QPoint mitte(QTableView* g, int row, int col)
{
    return g->visualRect(g->model()->index(row, col)).center();
}

// A click as the user makes it: the focus leaves the open editor as the
// button goes down, then the press and the release reach the grid.
// Returns whether the focus did leave the editor.
bool klick(QTableView* g, int row, int col)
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
void taste(int key, Qt::KeyboardModifiers mods = {}, const QString& text = QString())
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

void esc()
{
    taste(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
}

// Leaves the current cell by a key or by a click on the header of a row
// (row 1 unless named), as named in the tables below.
void verlasse(QTableView* g, const QString& weg, int kopfZeile = 1)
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
void tippeZeile(QTableView* g, const QStringList& zellen)
{
    for (int i = 0; i < zellen.size(); ++i) {
        if (i > 0) taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        qortest::tippe(g, zellen[i]);
    }
}

QLineEdit* zellEditor()
{
    return qobject_cast<QLineEdit*>(QApplication::focusWidget());
}

// Another window (another program) takes the focus through the window
// manager, then the user comes back into the editor ed.
bool zumAnderenFensterUndZurueck(QWidget* ed)
{
    QWidget anderes;
    anderes.setWindowTitle(QStringLiteral("Anderes Programm"));
    anderes.resize(300, 200);
    anderes.show();
    anderes.activateWindow();
    if (!QTest::qWaitForWindowActive(&anderes)) return false;
    QTest::qWait(50);
    return aktiv(ed);
}

QList<int> markierteZeilen(QTableView* g)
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
bool hervorgehobenWieDerCursor(QTableView* g)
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
Rasterfall oeffneRaster(qortest::Fixture& fx, const QString& fenster, bool neueZeile)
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
QStringList protokollZeilen(qortest::Fixture& fx)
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
void schritte(QTableView* g, const QStringList& liste)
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
}  // namespace

class TestRasterEingabe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        programmstilEinrichten();   // as the program starts
        QVERIFY(qortest::fensterHabenRahmen());
    }
    void init()
    {
        frmLogin::UserName = QStringLiteral("Tester");
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    // A text the cell check refuses, typed into a stored row and into the
    // add row of each window on the grid, and the cell left by every way
    // there is: the real message window says the refusal once (closing adds
    // that the row could not be written, and the window stays), the editor
    // stays with the text and the focus, cursor and highlight stay on the
    // refused cell, nothing is stored. Corrected, Enter stores just that.
    // Another window taking the focus (another program; a message of the
    // program) does not leave the cell: nothing is checked or said then, also
    // not after a refusal once the window has had the focus back (else the
    // next message, e.g. closing's, would refuse the entry again).
    void abgewieseneZelleEinmal_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<bool>("neueZeile");
        QTest::addColumn<QString>("weg");
        for (const char* f : {"Protokoll", "Wartungsfreie Zeiten"})
            for (const bool neu : {false, true})
                for (const char* w : {"Klick auf eine andere Zeile", "Klick auf eine andere Zelle der Zeile",
                                      "Klick auf den Zeilenkopf", "Tab", "Umschalt+Tab", "Pfeil hoch", "Pfeil runter",
                                      "Bild hoch", "Enter", "Schließen", "Anderes Fenster"})
                    QTest::addRow("%s, %s, %s", f, neu ? "neue Zeile" : "gespeicherte Zeile", w)
                        << QString::fromUtf8(f) << neu << QString::fromUtf8(w);
    }
    void abgewieseneZelleEinmal()
    {
        QFETCH(QString, fenster);
        QFETCH(bool, neueZeile);
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, neueZeile);
        QVERIFY(r.grid);
        ProtokollGrid* g = r.grid;
        const QStringList vorher = r.gespeichert();
        QVERIFY(klick(g, r.andereZeile, r.andereSpalte) || QApplication::focusWidget() == g);
        QVERIFY(klick(g, r.zeile, r.spalte) || QApplication::focusWidget() == g);
        qortest::tippe(g, r.falsch);
        QPointer<QLineEdit> ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        {
            qortest::EchteMeldungen meldungen;
            if (weg == QLatin1String("Klick auf eine andere Zeile"))
                QVERIFY2(klick(g, r.andereZeile, r.andereSpalte), "the click did not move the focus out of the editor");
            else if (weg == QLatin1String("Klick auf eine andere Zelle der Zeile"))
                QVERIFY2(klick(g, r.zeile, r.andereSpalte), "the click did not move the focus out of the editor");
            else if (weg == QStringLiteral("Schließen"))
                r.schliessen();
            else if (weg == QLatin1String("Anderes Fenster")) {
                QVERIFY(zumAnderenFensterUndZurueck(ed));
                QCOMPARE(meldungen.prompts, QStringList{});
                QCOMPARE(ed->text(), r.falsch);
                verlasse(g, QStringLiteral("Tab"));
                QTest::qWait(50);
                QTRY_COMPARE(QApplication::activeWindow(), g->window());
                QVERIFY(zumAnderenFensterUndZurueck(ed));
            } else
                verlasse(g, weg, r.andereZeile);
            QTest::qWait(100);
            if (weg == QStringLiteral("Schließen")) {
                QVERIFY2(meldungen.prompts.size() == 2, qPrintable(meldungen.prompts.join(" / ")));
                QCOMPARE(meldungen.prompts.first(), r.meldung);
                QVERIFY(g->window()->isVisible());
            } else {
                QCOMPARE(meldungen.prompts, QStringList{r.meldung});
            }
        }
        QVERIFY(g->isEditing());
        // The message answered, the window manager gives the grid's window
        // the focus back when it gets round to it (on a busy computer, later
        // than the wait above): the editor has the focus once it does.
        QTRY_COMPARE(QApplication::activeWindow(), g->window());
        QVERIFY(ed && zellEditor() == ed);
        QCOMPARE(ed->text(), r.falsch);
        QCOMPARE(g->currentIndex(), r.model->index(r.zeile, r.spalte));
        QVERIFY(hervorgehobenWieDerCursor(g));
        QCOMPARE(r.gespeichert(), vorher);
        // The typed text corrected in its editor, Enter stores it.
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        qortest::tippe(g, r.richtig);
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(50);
        QVERIFY(!g->isEditing());
        QVERIFY(!r.model->hasPending());
        QCOMPARE(r.gespeichert(), r.danach);
    }

    // Rows typed as users do, with Tab and Shift+Tab over cells nobody typed
    // into (their editors open as the cursor passes): an untouched cell is
    // never checked, so no message comes, and Enter writes the row with the
    // defaults the row rules give. In each window on the grid, in the add
    // row and in a stored row whose cells hold what the check would refuse.
    void unberuehrteZellen_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QString>("vorher");   // SQL run before the window opens
        QTest::addColumn<QStringList>("eingabe");
        QTest::addColumn<QStringList>("gespeichert");
        const QString pumpe = QStringLiteral("000001/0000 Pumpe|Elektro|X|1||10,0|0,0");
        const QString lager = QStringLiteral("000001/0010 Lager prüfen|Elektro|X|1|1W|10,0|0,0");
        const QString neu = QStringLiteral("000001/0020 Neu|Mechanik|X|1|1W|0,0|0,0");
        const QString text = QStringLiteral("klick 2 ") + QString::number(spText);
        QTest::newRow("Protokoll: Text, dreimal Tab")
            << "Protokoll" << QString() << QStringList{text, "tippe Neu", "Tab", "Tab", "Tab", "Enter"}
            << QStringList{pumpe, lager, neu};
        QTest::newRow("Protokoll: Text, zweimal Umschalt+Tab")
            << "Protokoll" << QString() << QStringList{text, "tippe Neu", "Umschalt+Tab", "Umschalt+Tab", "Enter"}
            << QStringList{pumpe, lager, neu};
        QTest::newRow("Protokoll: neues Objekt ohne Anweisung ist eine Überschrift")
            << "Protokoll" << QString()
            << QStringList{QStringLiteral("klick 2 ") + QString::number(spObjekt), "tippe 40", "Tab", "Tab", "tippe Kupplung", "Enter"}
            << QStringList{pumpe, lager, "000040/0000 Kupplung|||0||0,0|0,0"};
        QTest::newRow("Protokoll: gespeicherte Zeile mit leeren Zellen")
            << "Protokoll"
            << "UPDATE ProtokollPositionen SET Betriebszustand = '', AnzahlPersonen = '' WHERE Anweisung = '0010'"
            << QStringList{QStringLiteral("klick 1 ") + QString::number(spText), "tippe Lager fetten", "Tab", "Tab", "Tab", "Tab", "Enter"}
            << QStringList{pumpe, "000001/0010 Lager fetten|Elektro|X|1|1W|10,0|0,0"};
        QTest::newRow("Zeiten: Kommentar, zweimal Umschalt+Tab")
            << "Wartungsfreie Zeiten" << QString()
            << QStringList{"klick 1 2", "tippe Nur Kommentar", "Umschalt+Tab", "Umschalt+Tab", "Enter"}
            << QStringList{"05-07-Urlaub", "--Nur Kommentar"};
        QTest::newRow("Zeiten: von Woche, zweimal Tab")
            << "Wartungsfreie Zeiten" << QString() << QStringList{"klick 1 0", "tippe 9", "Tab", "Tab", "Enter"}
            << QStringList{"05-07-Urlaub", "09--"};
        QTest::newRow("Zeiten: gespeicherte Zeile mit einer alten Woche")
            << "Wartungsfreie Zeiten" << "UPDATE WartungsfreieZeit SET WocheBis = '60'"
            << QStringList{"klick 0 0", "tippe 3", "Tab", "Tab", "Enter"} << QStringList{"03-60-Urlaub"};
    }
    void unberuehrteZellen()
    {
        QFETCH(QString, fenster);
        QFETCH(QString, vorher);
        QFETCH(QStringList, eingabe);
        QFETCH(QStringList, gespeichert);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const bool protokoll = fenster == QLatin1String("Protokoll");
        if (protokoll)
            fx.db()->execute(QStringLiteral("UPDATE ProtokollKopf SET WIVerantwortlicher = 'Mechanik' WHERE FileIndex = ?"), {kPumpe});
        else
            fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('05','07','Urlaub')"));
        if (!vorher.isEmpty()) fx.db()->execute(vorher);
        QTableView* g = nullptr;
        db::RecordsetModel* m = nullptr;
        if (protokoll) {
            frmProtokoll* w = oeffne(kPumpe);
            QVERIFY(w);
            g = w->dbGrid;
            m = w->gridModel;
        } else {
            frmWartungsfreieZeit::zeig();
            g = frmWartungsfreieZeit::instance()->DBGrid1;
            m = frmWartungsfreieZeit::instance()->model;
            QVERIFY(aktiv(g));
        }
        qortest::EchteMeldungen meldungen;
        schritte(g, eingabe);
        QTest::qWait(50);
        QCOMPARE(meldungen.prompts, QStringList());
        QVERIFY(!m->hasPending());
        QCOMPARE(protokoll ? protokollZeilen(fx) : zeitenTabelle(fx), gespeichert);
    }

    // The periods editor as the user met it: a week of 53 in a stored row,
    // Enter; in the add row, 53, Tab, and typing on as if the cursor had
    // gone on. Every refusal keeps the cursor in "von Woche", whatever is
    // typed next goes there, and no row is stored shifted by a cell.
    void zeitenAbgewieseneWoche()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES ('05','07','Urlaub')"));
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        ProtokollGrid* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        const QString ueber52 = QStringLiteral("Die Woche muß <= 52 sein");
        qortest::EchteMeldungen meldungen;
        klick(g, 0, 0);
        qortest::tippe(g, QStringLiteral("53"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(100);
        QCOMPARE(meldungen.prompts, QStringList{ueber52});
        QVERIFY(g->isEditing());
        QCOMPARE(zellEditor()->text(), QStringLiteral("53"));
        QCOMPARE(g->currentIndex(), w->model->index(0, 0));
        esc();
        esc();
        QVERIFY(!w->model->hasPending());

        meldungen.prompts.clear();
        klick(g, 1, 0);
        const QStringList weiter{"53", "Tab", "6", "Tab", "4", "Tab", "Test", "Enter"};
        QString getippt;
        for (const QString& s : weiter) {
            if (s == QLatin1String("Tab") || s == QLatin1String("Enter")) {
                verlasse(g, s);
                QTest::qWait(100);
                QVERIFY(g->isEditing());
                QCOMPARE(zellEditor()->text(), getippt);
                QCOMPARE(g->currentIndex(), w->model->index(1, 0));
                QVERIFY(hervorgehobenWieDerCursor(g));
            } else {
                qortest::tippe(g, s);
                getippt += s;
            }
        }
        QCOMPARE(meldungen.prompts, (QStringList{ueber52, ueber52, ueber52, QStringLiteral("Es sind nur numerische Zeichen erlaubt")}));
        QCOMPARE(zeitenTabelle(fx), QStringList{"05-07-Urlaub"});
        // Typed anew over the refused text, the range is stored as typed.
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        tippeZeile(g, {"6", "8", "Test"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(50);
        QCOMPARE(meldungen.prompts.size(), 4);
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "06-08-Test"}));
    }

    // 20/11 changed to 20/10, a pair that exists: every key that leaves the
    // row is refused once by the database, and cursor and highlight stay
    // together on the row; nothing is stored.
    void abgewieseneZeileTastatur_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Pfeil hoch im Editor", "Pfeil hoch", "Pfeil runter", "Bild hoch", "Umschalt+Tab",
                              "Tab am Zeilenende", "Klick auf den Zeilenkopf"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void abgewieseneZeileTastatur()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        klick(g, 4, spAnweisung);
        qortest::tippe(g, QStringLiteral("10"));
        if (weg != QLatin1String("Pfeil hoch im Editor")) {
            taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
            esc();   // the next cell's editor; the row keeps its change
            QVERIFY(!g->isEditing());
            QCOMPARE(w->gridModel->pendingRow(), 4);
        }
        const int spalte = weg == QLatin1String("Umschalt+Tab") ? int(spObjekt)
                           : weg == QLatin1String("Tab am Zeilenende") ? int(spIntervalltyp)
                                                                       : g->currentIndex().column();
        if (spalte != g->currentIndex().column()) g->setCurrentIndex(w->gridModel->index(4, spalte));
        verlasse(g, weg);
        QCOMPARE(msgs.prompts(), QStringList{db::errorDescription(db::errDuplicateKey)});
        QCOMPARE(g->currentIndex().row(), 4);
        QCOMPARE(markierteZeilen(g), QList<int>{4});
        QVERIFY(!g->isEditing() || g->currentIndex().row() == 4);
        QCOMPARE(w->gridModel->pendingRow(), 4);
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0011"}));
        // Once mended the move goes on.
        msgs.clear();
        g->setCurrentIndex(w->gridModel->index(4, spAnweisung));
        qortest::tippe(g, QStringLiteral("12"));
        taste(Qt::Key_Up);
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(g->currentIndex().row(), 3);
        QCOMPARE(markierteZeilen(g), QList<int>{3});
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0012"}));
    }

    // Enter in a cell's editor writes the row once: the editor is taken
    // and closed once, nothing is passed on twice (no warning of Qt's).
    void enterImEditor()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData|closeEditor")));
        klick(g, 4, spAnweisung);
        qortest::tippe(g, QStringLiteral("12"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(50);
        QVERIFY(!g->isEditing());
        QVERIFY(!w->gridModel->hasPending());
        QCOMPARE(g->currentIndex(), w->gridModel->index(4, spAnweisung));
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0012"}));
    }

    // Every way into a cell takes the cell's check: a replacement that makes
    // a text too long, a picked value too long for its field, a buffered row
    // whose text is too long (a buffer table wider than the protocol's).
    void jederWegPrueftDieZelle()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        qortest::MessageRecorder msgs;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;

        // Search and replace: "Schrauben" by 250 x "X" in "Schrauben nachziehen" (261 characters).
        klick(g, 0, spObjekt);
        w->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = w->frmSuchen;
        qortest::fokus(s->txtSuchen);
        qortest::tippe(s->txtSuchen, QStringLiteral("Schrauben"));
        qortest::fokus(s->txtErsetzen);
        qortest::einfuegen(s->txtErsetzen, QString(250, QLatin1Char('X')));
        QTest::keyClick(s->txtErsetzen, Qt::Key_X, Qt::NoModifier);   // a key release enables the buttons
        qortest::rueck(s->txtErsetzen);
        QCOMPARE(s->txtErsetzen->text().size(), 250);
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QCOMPARE(g->currentIndex(), w->gridModel->index(3, spText));
        QVERIFY(aktiv(g));
        taste(Qt::Key_H, Qt::ControlModifier);   // "Ersetzen" with the texts of the dialog
        QCOMPARE(msgs.prompts(), QStringList{MeldungZuLang(255)});
        QCOMPARE(w->gridModel->data(w->gridModel->index(3, spText)).toString(), QStringLiteral("Schrauben nachziehen"));
        QVERIFY(w->zeileSchreiben());
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Schrauben nachziehen"));
        s->hide();

        // A trade picked from the catalog that is longer than the field (30).
        msgs.clear();
        const QString langesGewerk = QString(40, QLatin1Char('G'));
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            k.Tag = langesGewerk;
            k.close();
        });
        QVERIFY(aktiv(g));
        klick(g, 4, spAusfuehrender);
        QTest::keyClick(g, Qt::Key_K, Qt::ControlModifier);
        frmKatalog::setModalRunner({});
        QTest::qWait(300);   // the window manager done with the catalog window
        QVERIFY(aktiv(g));
        taste(Qt::Key_Up);
        QCOMPARE(msgs.prompts(), QStringList{MeldungZuLang(30)});
        QCOMPARE(g->currentIndex().row(), 4);
        QCOMPARE(gespeichert(fx, QStringLiteral("000020"), QStringLiteral("0011"), QStringLiteral("Ausfuehrender")),
                 QStringLiteral("Elektro"));
        QVERIFY(aktiv(g));
        esc();
        esc();
        QVERIFY(!w->gridModel->hasPending());

        // A buffered row with a text longer than the protocol's field is turned away with the others.
        msgs.clear();
        fx.db()->execute(QStringLiteral("DROP TABLE ") + kPufferTabelle);
        fx.db()->execute(QStringLiteral("CREATE TABLE %1 (TeNummer VARCHAR(10), Objekt VARCHAR(6), Anweisung VARCHAR(4), "
                                        "Text VARCHAR(300), Ausfuehrender VARCHAR(30), Betriebszustand VARCHAR(1), "
                                        "AnzahlPersonen VARCHAR(3), Sicherheitshinweis VARCHAR(100), Intervall VARCHAR(5), "
                                        "Planzeit VARCHAR(10), MaterialCode VARCHAR(30), MaterialMenge VARCHAR(10), "
                                        "Intervalltyp VARCHAR(1))")
                             .arg(kPufferTabelle));
        fx.db()->execute(QStringLiteral("INSERT INTO %1 (TeNummer, Objekt, Anweisung, Text) VALUES ('x', '000030', '0010', ?), "
                                        "('x', '000030', '0020', 'kurz')")
                             .arg(kPufferTabelle),
                         {QString(260, QLatin1Char('T'))});
        QVERIFY(aktiv(g));
        klick(g, 0, spText);
        taste(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), (QStringList{MeldungZuLang(255), QStringLiteral("1 von 2 Positionen wurden aufgrund falscher "
                                                                                 "oder doppelter Objekt/Anweisungs Nummern "
                                                                                 "nicht übernommen")}));
        QVERIFY(paare(fx).contains(QStringLiteral("000030/0020")));
        QVERIFY(!paare(fx).contains(QStringLiteral("000030/0010")));
        UnloadKatalogForms();
    }

    // The row being edited was deleted in another window: closing says that
    // it is gone and offers to drop the edit; No keeps the window and the
    // typed text, Yes closes it. Nothing is stored.
    void schliessenNachGeloeschterZeile()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmProtokoll* b = oeffne(kPumpe);
        frmProtokoll* a = oeffne(kPumpe);
        // In a: the row is deleted.
        klick(a->dbGrid, 1, spText);
        msgs.answer({vbYes});
        taste(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        // In b: the same row edited.
        frmMDIProtokolle::instanceIfAny()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(b->parentWidget()));
        QVERIFY(aktiv(b->dbGrid));
        klick(b->dbGrid, 1, spText);
        qortest::tippe(b->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QPointer<QWidget> sub = b->parentWidget();
        msgs.clear();
        msgs.answer({vbNo});
        taste(Qt::Key_Q, Qt::ControlModifier);
        QTest::qWait(50);
        QCOMPARE(msgs.prompts(), QStringList{kMeldungZeileGeloescht});
        QCOMPARE(msgs.shown().first().style, int(vbYesNo));
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(b->gridModel->data(b->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        msgs.clear();
        msgs.answer({vbYes});
        QVERIFY(aktiv(b->dbGrid));
        taste(Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(msgs.prompts(), QStringList{kMeldungZeileGeloescht});
        QTRY_VERIFY(!sub || !sub->isVisible());
        QCOMPARE(paare(fx), QStringList{"000001/0000"});
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM ProtokollPositionen WHERE Text = 'Welle'")).toInt(), 0);
    }

    // An empty table of periods, typed as a user does: Enter on the add row
    // writes it, Down opens a fresh one; Down on the add row writes it too.
    void zeitenNeueZeilen()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        qortest::MessageRecorder msgs;
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        QTableView* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        QCOMPARE(w->model->rowCount(), 1);
        g->setCurrentIndex(w->model->index(0, 0));
        tippeZeile(g, {"05", "07", "Urlaub"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QCOMPARE(zeitenTabelle(fx), QStringList{"05-07-Urlaub"});
        taste(Qt::Key_Down);
        QCOMPARE(w->model->rowCount(), 2);
        QVERIFY(w->model->isAddRow(1));
        QCOMPARE(g->currentIndex().row(), 1);
        // The next range: Down straight from the comment's editor.
        g->setCurrentIndex(w->model->index(1, 0));
        tippeZeile(g, {"30", "31", "Inventur"});
        taste(Qt::Key_Down);
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "30-31-Inventur"}));
        QCOMPARE(w->model->rowCount(), 3);
        QCOMPARE(g->currentIndex().row(), 2);
        QVERIFY(w->model->isAddRow(2));
        QCOMPARE(msgs.count(), 0);
        // Enter on a row the row check refuses: the message, and the row
        // stays as it was, its last cell in editing with the typed text.
        g->setCurrentIndex(w->model->index(2, 0));
        tippeZeile(g, {"12", "10"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Das Wochen-Intervall ist nicht plausibel")});
        QCOMPARE(zeitenTabelle(fx).size(), 2);
        QCOMPARE(g->currentIndex(), w->model->index(2, 1));
        QVERIFY(w->DBGrid1->isEditing());
        QCOMPARE(zellEditor()->text(), QStringLiteral("10"));
        QVERIFY(hervorgehobenWieDerCursor(g));
    }

    // A row the row check refuses on Enter (the protocol: a pair that
    // exists; the periods editor: a range that ends before it begins), then
    // Esc, Esc: the first drops the open cell's entry, the second the row's
    // changes; nothing is stored, and the cursor goes on without a word.
    void escEscNachAbgewiesenerZeile_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::addColumn<QStringList>("eingabe");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("imEditor");
        QTest::newRow("Protokoll") << "Protokoll"
                                   << QStringList{QStringLiteral("klick 1 ") + QString::number(spAnweisung), "tippe 0", "Tab",
                                                  "tippe Kopf", "Enter"}
                                   << db::errorDescription(db::errDuplicateKey) << "Kopf";
        QTest::newRow("Wartungsfreie Zeiten") << "Wartungsfreie Zeiten" << QStringList{"klick 1 0", "tippe 12", "Tab", "tippe 10", "Enter"}
                                              << QStringLiteral("Das Wochen-Intervall ist nicht plausibel") << "10";
    }
    void escEscNachAbgewiesenerZeile()
    {
        QFETCH(QString, fenster);
        QFETCH(QStringList, eingabe);
        QFETCH(QString, meldung);
        QFETCH(QString, imEditor);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        const QStringList vorher = r.gespeichert();
        qortest::EchteMeldungen meldungen;
        schritte(r.grid, eingabe);
        QTest::qWait(100);
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QVERIFY(qortest::wiederAktiv(r.grid));
        // The row as before Enter: its first cell changed, the last typed in its editor.
        QVERIFY(r.model->hasPending());
        QVERIFY(r.grid->isEditing());
        QCOMPARE(zellEditor()->text(), imEditor);
        esc();
        esc();
        QVERIFY(!r.grid->isEditing());
        QVERIFY(!r.model->hasPending());
        taste(Qt::Key_Down);
        QTest::qWait(50);
        QCOMPARE(r.grid->currentIndex().row(), 2);
        QCOMPARE(meldungen.prompts, QStringList{meldung});
        QCOMPARE(r.gespeichert(), vorher);
    }

    // Ctrl+K in a cell's open editor, the cursor at the start of the typed
    // text: the column's picker or help comes, as with the editor closed,
    // and the typed text stays in the editor, which keeps the focus; a
    // picked value takes the typed text's place.
    void strgKImEditor_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("kommt");   // the picker's table, or the help message's start
        struct Fall {
            const char* name;
            int spalte;
            const char* getippt;
            const char* kommt;
        };
        for (const Fall& f : {Fall{"Text", spText, "Welle", "Anweisung"}, Fall{"Gewerk", spAusfuehrender, "Schlosser", "Gewerk"},
                              Fall{"Betriebszustand", spBetriebszustand, "L", "Zulässige Werte"},
                              Fall{"Sicherheitshinweis", spSicherheitshinweis, "Helm", "Sicherheitshinweis"},
                              Fall{"Intervall", spIntervall, "4M", "KURZFRISTIGE INTERVALLE"},
                              Fall{"Materialcode", spMaterialCode, "M-17", "Material"}})
            QTest::newRow(f.name) << f.spalte << QString::fromUtf8(f.getippt) << QString::fromUtf8(f.kommt);
    }
    void strgKImEditor()
    {
        QFETCH(int, spalte);
        QFETCH(QString, getippt);
        QFETCH(QString, kommt);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        qortest::setExplorerGlobals();
        CreateKatalogForms();
        const QHash<frmKatalog*, QString> kataloge{{frmKatalogAnweisung, QStringLiteral("Anweisung")},
                                                   {frmKatalogGewerk, QStringLiteral("Gewerk")},
                                                   {frmKatalogSicherheitshinweis, QStringLiteral("Sicherheitshinweis")},
                                                   {frmKatalogMaterial, QStringLiteral("Material")}};
        QStringList gezeigt;
        QString waehle;
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            gezeigt << kataloge.value(&k, QStringLiteral("?"));
            k.Tag = waehle;
            k.strIntervall.clear();
            k.close();
        });
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        ProtokollGrid* g = w->dbGrid;
        klick(g, 1, spalte);
        qortest::tippe(g, getippt);
        QPointer<QLineEdit> ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        taste(Qt::Key_Home);
        qortest::EchteMeldungen meldungen;
        taste(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
        // (The window manager done with the catalog window, the user is back
        // in the cell: the activation given back to it.)
        QTest::qWait(300);
        QCOMPARE(gezeigt.size() + meldungen.prompts.size(), 1);
        QVERIFY2((gezeigt + meldungen.prompts).first().startsWith(kommt), qPrintable((gezeigt + meldungen.prompts).first()));
        QVERIFY(ed && aktiv(ed));
        QVERIFY(g->isEditing());
        QVERIFY(zellEditor() == ed);
        QCOMPARE(ed->text(), getippt);
        if (!gezeigt.isEmpty()) {
            // Picked this time: the picked value in the editor.
            waehle = QStringLiteral("Gewählt");
            taste(Qt::Key_K, Qt::ControlModifier, QStringLiteral("\x0b"));
            QTest::qWait(300);
            QVERIFY(ed && aktiv(ed));
            QCOMPARE(gezeigt.size(), 2);
            QVERIFY(g->isEditing());
            QCOMPARE(zellEditor()->text(), waehle);
        }
        frmKatalog::setModalRunner({});
        UnloadKatalogForms();
    }

    // The maintenance-free periods: Delete in a cell (its editor closed or
    // open) and Delete after Ctrl+A delete no row; rows marked by their row
    // header are deleted after the question, "Nein" keeps them.
    void zeitenLoeschen()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, QStringLiteral("Wartungsfreie Zeiten"), false);
        ProtokollGrid* g = r.grid;
        const QStringList alle{"05-07-Urlaub", "30-31-Inventur", "40-41-Revision"};
        qortest::EchteMeldungen meldungen;
        klick(g, 1, 2);
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        taste(Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        klick(g, 1, 2);
        qortest::tippe(g, QStringLiteral("Inventar"));
        taste(Qt::Key_Home);
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QCOMPARE(zellEditor()->text(), QStringLiteral("nventar"));
        esc();
        QTest::qWait(50);
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(zeitenTabelle(fx), alle);

        // One row by its header: "Nein", then "Ja".
        QVERIFY(klick(g, 0, 2) || QApplication::focusWidget() == g);
        verlasse(g, QStringLiteral("Klick auf den Zeilenkopf"), 1);
        meldungen.antworte({vbNo});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QTest::qWait(100);
        QCOMPARE(meldungen.prompts, QStringList{kFrageZeileLoeschen});
        QCOMPARE(zeitenTabelle(fx), alle);
        QVERIFY(qortest::wiederAktiv(g));
        meldungen.antworte({vbYes});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QTest::qWait(100);
        QCOMPARE(meldungen.prompts, (QStringList{kFrageZeileLoeschen, kFrageZeileLoeschen}));
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "40-41-Revision"}));

        // Two rows by their headers (a click, a Shift+click).
        QVERIFY(qortest::wiederAktiv(g));
        verlasse(g, QStringLiteral("Klick auf den Zeilenkopf"), 0);
        QHeaderView* kopf = g->verticalHeader();
        QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(kopf->width() / 2, kopf->sectionViewportPosition(1) + kopf->sectionSize(1) / 2));
        QVERIFY(g->zeilenMarkiert());
        meldungen.antworte({vbYes});
        taste(Qt::Key_Delete, {}, QStringLiteral("\x7f"));
        QTest::qWait(100);
        QCOMPARE(meldungen.prompts.last(), kFrageZeilenLoeschen);
        QCOMPARE(zeitenTabelle(fx), QStringList());
    }

    // A cell check that cannot run (the database cannot be read) refuses
    // the entry with the database's message, once; the editor keeps the
    // text, and the next entry is taken. In each window on the grid.
    void pruefungOhneDatenbank_data()
    {
        QTest::addColumn<QString>("fenster");
        QTest::newRow("Protokoll") << "Protokoll";
        QTest::newRow("Wartungsfreie Zeiten") << "Wartungsfreie Zeiten";
    }
    void pruefungOhneDatenbank()
    {
        QFETCH(QString, fenster);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const Rasterfall r = oeffneRaster(fx, fenster, false);
        QVERIFY(r.grid);
        ProtokollGrid* g = r.grid;
        const auto pruefung = g->zellPruefung;
        g->zellPruefung = [](int, int, QString&) -> bool { db::raise(db::errLocked, QStringLiteral("QOR.mdb")); };
        klick(g, r.zeile, r.spalte);
        qortest::tippe(g, r.richtig);
        {
            qortest::EchteMeldungen meldungen;
            verlasse(g, QStringLiteral("Tab"));
            QTest::qWait(100);
            QCOMPARE(meldungen.prompts, QStringList{db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"))});
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QVERIFY(qortest::wiederAktiv(g));
        QVERIFY(g->isEditing());
        QCOMPARE(zellEditor()->text(), r.richtig);
        QCOMPARE(g->currentIndex(), r.model->index(r.zeile, r.spalte));
        // The check can run again: Enter takes the entry and writes the row.
        g->zellPruefung = pruefung;
        qortest::EchteMeldungen meldungen;
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(50);
        QCOMPARE(meldungen.prompts, QStringList());
        QVERIFY(!g->isEditing());
        QVERIFY(!r.model->hasPending());
        QCOMPARE(r.gespeichert(), r.danach);
    }

    // The tables the cell checks read are read as the window is filled: a
    // window just opened checks an interval while another process holds
    // the database, without a word.
    void intervallPruefungOhneLesen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
        QVERIFY(halter->holding());
        qortest::EchteMeldungen meldungen;
        klick(w->dbGrid, 1, spIntervall);
        qortest::tippe(w->dbGrid, QStringLiteral("4m"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        QTest::qWait(50);
        QCOMPARE(meldungen.prompts, QStringList());
        QCOMPARE(w->gridModel->pendingCells().value(spIntervall).toString(), QStringLiteral("4M"));
        QCOMPARE(w->gridModel->pendingCells().value(spIntervalltyp).toString(), QStringLiteral("L"));
        esc();
        esc();
        QVERIFY(!w->gridModel->hasPending());
    }

    // A protocol window that cannot be filled (another process holds the
    // database) is not left behind: the error is said once, no window (and
    // no frame of its own) stays; the windows open before stay as they are.
    void oeffnenOhneDatenbank()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString pumpe = QLatin1Char('"') + kPumpe + QLatin1Char('"');
        for (const bool rahmenOffen : {false, true}) {
            if (rahmenOffen) QVERIFY(oeffne(kPumpe));
            auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
            QVERIFY(halter->holding());
            {
                qortest::EchteMeldungen meldungen;
                QVERIFY(!frmProtokoll::Oeffnen(pumpe, QStringLiteral("Komponente 'Pumpe P1'")));
                QTest::qWait(50);
                QCOMPARE(meldungen.prompts, QStringList{textUnexpectedError(db::errLocked, db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb")))});
            }
            QCOMPARE(frmMDIProtokolle::instanceIfAny() ? frmMDIProtokolle::instanceIfAny()->children().size() : 0,
                     rahmenOffen ? 1 : 0);
            halter.reset();
        }
        QVERIFY(oeffne(kPumpe));
        QCOMPARE(frmMDIProtokolle::instanceIfAny()->children().size(), 2);
    }

    // Closed while another process holds the database, with a row edited:
    // the row cannot be written, and whether its component is still there
    // cannot be read either. The row is kept and the window stays open with
    // the write's messages; no error leaves the close. Closed again with the
    // database free, the row is stored and the window closes.
    void schliessenGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        klick(w->dbGrid, 1, spText);
        qortest::tippe(w->dbGrid, QStringLiteral("Welle"));
        taste(Qt::Key_Tab, {}, QStringLiteral("\t"));
        const QPointer<QWidget> sub = w->parentWidget();
        {
            auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
            QVERIFY(halter->holding());
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_Q, Qt::ControlModifier);
            QTest::qWait(50);
            QCOMPARE(meldungen.prompts.size(), 2);
            QCOMPARE(meldungen.prompts.first(), db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb")));
            QVERIFY(meldungen.prompts.last().startsWith(QStringLiteral("Die gerade bearbeitete Zeile")));
        }
        QVERIFY(sub && sub->isVisible());
        QCOMPARE(w->gridModel->data(w->gridModel->index(1, spText)).toString(), QStringLiteral("Welle"));
        QVERIFY(aktiv(w->dbGrid));
        taste(Qt::Key_Q, Qt::ControlModifier);
        QTRY_VERIFY(!sub || !sub->isVisible());
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")), QVariant(QStringLiteral("Welle")));
    }

    // OK of the position editor while another process holds the database:
    // its checks cannot read, which is said once; the dialog stays open with
    // its inputs and nothing is stored; OK again with the database free
    // stores the row.
    void positionseditorGehalten()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe);
        QVERIFY(w);
        w->dbGrid->setCurrentIndex(w->gridModel->index(1, spText));
        QStringList gesagt;
        bool offenNachFehler = false;
        frmProtokollPosition::setModalRunner([&](frmProtokollPosition& d) {
            d.txtText->setText(QStringLiteral("Lager fetten"));
            {
                qortest::DatabaseHolder halter(fx.dbPath());
                QVERIFY(halter.holding());
                qortest::EchteMeldungen meldungen;
                d.cmdOk_Click();
                QTest::qWait(50);
                gesagt = meldungen.prompts;
            }
            offenNachFehler = d.isVisible() && d.txtText->text() == QLatin1String("Lager fetten");
            d.cmdOk_Click();
        });
        const auto ohneLaeufer = qScopeGuard([] { frmProtokollPosition::setModalRunner({}); });
        w->mnuPopUpEdit_Click();
        QCOMPARE(gesagt.size(), 1);
        QVERIFY2(gesagt.first().contains(QString::number(db::errLocked)), qPrintable(gesagt.first()));
        QVERIFY(offenNachFehler);
        QCOMPARE(gespeichert(fx, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Text")),
                 QStringLiteral("Lager fetten"));
    }

    // A paste says its count with the pasted rows in the grid; after a
    // replacement a continued search that finds nothing leaves no mark.
    void einfuegenUndErsetzenZeigen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        const QString motor = QStringLiteral("0000000003");
        frmProtokoll* a = oeffne(kPumpe);
        klick(a->dbGrid, 0, spText);
        QTest::mouseClick(a->dbGrid->viewport(), Qt::LeftButton, Qt::ControlModifier, mitte(a->dbGrid, 1, spText));
        taste(Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        frmProtokoll* b = oeffne(motor);
        klick(b->dbGrid, 0, spText);
        QStringList gesehen;
        QTimer blick;
        blick.setInterval(2);
        QObject::connect(&blick, &QTimer::timeout, [&] {
            if (qobject_cast<frmMsgBoxTEF*>(QApplication::activeModalWidget()) && gesehen.isEmpty())
                gesehen << strMsgPrompt << QString::number(b->dbGrid->verticalHeader()->count())
                        << b->gridModel->index(1, spText).data().toString();
        });
        blick.start();
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QTest::qWait(100);
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("2 Positionen wurden eingefügt")});
        }
        blick.stop();
        // (The rows the grid shows: the two pasted and the add row.)
        QCOMPARE(gesehen, (QStringList{"2 Positionen wurden eingefügt", "3", "Lager prüfen"}));

        // "Lager" found, replaced by "Welle"; the search goes on, finds nothing.
        QVERIFY(qortest::wiederAktiv(b));
        QVERIFY(aktiv(b->dbGrid));
        b->mnuAnweisungenSuchen_Click();
        frmDBGridSuchen* s = b->frmSuchen;
        qortest::fokus(s->txtSuchen);
        qortest::tippe(s->txtSuchen, QStringLiteral("Lager"));
        qortest::fokus(s->txtErsetzen);
        qortest::tippe(s->txtErsetzen, QStringLiteral("Welle"));
        QTest::mouseClick(s->cmdSuchen, Qt::LeftButton);
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 5);
        QVERIFY(aktiv(b->dbGrid));
        {
            qortest::EchteMeldungen meldungen;
            taste(Qt::Key_H, Qt::ControlModifier, QStringLiteral("\x08"));
            QTest::qWait(100);
            QCOMPARE(meldungen.prompts, QStringList{QStringLiteral("'Lager nicht gefunden")});
        }
        QCOMPARE(b->gridModel->index(1, spText).data().toString(), QStringLiteral("Welle prüfen"));
        QCOMPARE(b->dbGrid->currentIndex(), b->gridModel->index(1, spText));
        QCOMPARE(b->dbGrid->selLength(), 0);
        // Nothing yellow is drawn.
        const QImage bild = b->dbGrid->viewport()->grab().toImage();
        int gelb = 0;
        for (int y = 0; y < bild.height(); ++y)
            for (int x = 0; x < bild.width(); ++x) {
                const QColor c = bild.pixelColor(x, y);
                if (c.red() > 230 && c.green() > 200 && c.blue() < 170) ++gelb;
            }
        QCOMPARE(gelb, 0);
    }

    // Another process holds the database: a changed comment cannot be
    // written when the row is left, and the window says so; closing says
    // the row could not be written and keeps the window open. Once the
    // database is free again, the row is written as the window closes.
    void zeitenDatenbankGesperrt()
    {
        qortest::Fixture fx;
        Aufraeumen aufraeumen;
        fx.db()->execute(QStringLiteral("INSERT INTO WartungsfreieZeit (WocheVon, WocheBis, Kommentar) VALUES "
                                        "('05','07','Urlaub'), ('30','31','Inventur')"));
        qortest::MessageRecorder msgs;
        frmWartungsfreieZeit::zeig();
        frmWartungsfreieZeit* w = frmWartungsfreieZeit::instance();
        QTableView* g = w->DBGrid1;
        QVERIFY(aktiv(g));
        g->setCurrentIndex(w->model->index(1, 2));
        auto halter = std::make_unique<qortest::DatabaseHolder>(fx.dbPath());
        QVERIFY(halter->holding());
        // Enter writes the row, Up leaves it: each says why it cannot be written.
        qortest::tippe(g, QStringLiteral("Stillstand"));
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QTest::qWait(20);
        QCOMPARE(msgs.prompts(), QStringList{db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"))});
        taste(Qt::Key_Up);
        QCOMPARE(msgs.prompts(), (QStringList{db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb")), db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb"))}));
        QCOMPARE(g->currentIndex(), w->model->index(1, 2));
        QCOMPARE(markierteZeilen(g), QList<int>{1});
        QCOMPARE(w->model->data(w->model->index(1, 2)).toString(), QStringLiteral("Stillstand"));
        msgs.clear();
        QVERIFY(!w->close());
        QCOMPARE(msgs.prompts(), (QStringList{db::errorDescription(db::errLocked, QStringLiteral("QOR.mdb")), kMeldungZeitenNichtGeschrieben}));
        QCOMPARE(msgs.shown().last().style, int(vbCritical));
        QVERIFY(w->isVisible());
        halter.reset();
        msgs.clear();
        QVERIFY(w->close());
        QCOMPARE(msgs.count(), 0);
        QCOMPARE(zeitenTabelle(fx), (QStringList{"05-07-Urlaub", "30-31-Stillstand"}));
    }
};

// The test program can also hold a database open for another test process.
int main(int argc, char* argv[])
{
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    QApplication app(argc, argv);
    TestRasterEingabe t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_rastereingabe.moc"
