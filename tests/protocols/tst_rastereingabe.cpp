// Input into the protocol grid and the maintenance-free periods grid by the
// ways a user takes: a click that moves the focus out of a cell's editor,
// arrow keys, Tab, Enter, the row header, search and replace, a picker, the
// position buffer, closing a window, another process holding the database.
// Each refusal is said once and leaves cursor and highlight on the refused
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
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/settings.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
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

// The window of w active and the focus in w, as before the user types there.
bool aktiv(QWidget* w)
{
    // (A window that has just closed may still take the activation back
    // from the window manager: asked again until it holds.)
    for (int versuch = 0; versuch < 25; ++versuch) {
        qortest::fokus(w);
        const bool da = QTest::qWaitFor(
            [w] {
                QWidget* f = QApplication::focusWidget();
                return QApplication::activeWindow() == w->window() && f && (f == w || w->isAncestorOf(f));
            },
            200);
        if (da) return true;
    }
    return false;
}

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
    QStringList p;
    for (const auto& r : fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung FROM ProtokollPositionen WHERE TeNummer = ? "
                                                       "ORDER BY Objekt, Anweisung"),
                                        {kPumpe}))
        p << r[0].toString() + QLatin1Char('/') + r[1].toString();
    return p;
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
    QTest::sendKeyEvent(QTest::Press, f, Qt::Key(key), text, mods);
    if (QApplication::focusWidget() == f || !QApplication::focusWidget())
        QTest::sendKeyEvent(QTest::Release, f, Qt::Key(key), text, mods);
    QCoreApplication::processEvents();
}

void esc()
{
    taste(Qt::Key_Escape, {}, QStringLiteral("\x1b"));
}

// Leaves the current cell by a key or by a click on the header of row 1,
// as named in the tables below.
void verlasse(QTableView* g, const QString& weg)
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
                          QPoint(kopf->width() / 2, kopf->sectionViewportPosition(1) + kopf->sectionSize(1) / 2));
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

QStringList zeitenTabelle(qortest::Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [WocheVon],[WocheBis],[Kommentar] FROM "
                                                               "[WartungsfreieZeit] ORDER BY _rowid_")))
        out << Nz(r.value(0)) + QLatin1Char('-') + Nz(r.value(1)) + QLatin1Char('-') + Nz(r.value(2));
    return out;
}
}  // namespace

class TestRasterEingabe : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qortest::fensterHabenRahmen());
    }
    void init()
    {
        frmLogin::UserName = QStringLiteral("Tester");
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }

    // "abc" typed into Objekt and left by every way there is: the real
    // message window says "Nur numerische Zeichen erlaubt" once, the editor
    // stays with the text, cursor and highlight stay on its row.
    void abgewieseneZelleEinmal_data()
    {
        QTest::addColumn<QString>("weg");
        for (const char* w : {"Klick auf eine andere Zeile", "Klick auf eine andere Zelle der Zeile", "Klick auf den Zeilenkopf",
                              "Tab", "Umschalt+Tab", "Pfeil hoch", "Pfeil runter", "Bild hoch", "Enter"})
            QTest::newRow(w) << QString::fromUtf8(w);
    }
    void abgewieseneZelleEinmal()
    {
        QFETCH(QString, weg);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        Aufraeumen aufraeumen;
        frmProtokoll* w = oeffne(kPumpe, &fx);
        ProtokollGrid* g = w->dbGrid;
        QVERIFY(klick(g, 3, spText) || QApplication::focusWidget() == g);
        QVERIFY(klick(g, 3, spObjekt) || QApplication::focusWidget() == g);
        qortest::tippe(g, QStringLiteral("abc"));
        QLineEdit* ed = zellEditor();
        QVERIFY(ed && g->isEditing());
        QTest::failOnWarning(QRegularExpression(QStringLiteral("commitData")));
        {
            qortest::EchteMeldungen meldungen;
            if (weg == QLatin1String("Klick auf eine andere Zeile"))
                QVERIFY2(klick(g, 1, spText), "the click did not move the focus out of the editor");
            else if (weg == QLatin1String("Klick auf eine andere Zelle der Zeile"))
                QVERIFY2(klick(g, 3, spText), "the click did not move the focus out of the editor");
            else
                verlasse(g, weg);
            QTest::qWait(100);
            QCOMPARE(meldungen.prompts, QStringList{kMeldungNumerisch});
        }
        QVERIFY(g->isEditing());
        QCOMPARE(zellEditor(), ed);
        QCOMPARE(ed->text(), QStringLiteral("abc"));
        QCOMPARE(g->currentIndex(), w->gridModel->index(3, spObjekt));
        QCOMPARE(markierteZeilen(g), QList<int>{3});
        esc();
        esc();
        QVERIFY(!w->gridModel->hasPending());
        QCOMPARE(paare(fx), (QStringList{"000001/0000", "000001/0010", "000020/0000", "000020/0010", "000020/0011"}));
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
        // Enter on a row the row check refuses: the message, and the row stays.
        g->setCurrentIndex(w->model->index(2, 0));
        tippeZeile(g, {"12", "10"});
        taste(Qt::Key_Return, {}, QStringLiteral("\r"));
        QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Das Wochen-Intervall ist nicht plausibel")});
        QCOMPARE(zeitenTabelle(fx).size(), 2);
        QCOMPARE(g->currentIndex().row(), 2);
        QCOMPARE(markierteZeilen(g), QList<int>{2});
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
        QCOMPARE(msgs.prompts(), QStringList{db::errorDescription(db::errLocked)});
        taste(Qt::Key_Up);
        QCOMPARE(msgs.prompts(), (QStringList{db::errorDescription(db::errLocked), db::errorDescription(db::errLocked)}));
        QCOMPARE(g->currentIndex(), w->model->index(1, 2));
        QCOMPARE(markierteZeilen(g), QList<int>{1});
        QCOMPARE(w->model->data(w->model->index(1, 2)).toString(), QStringLiteral("Stillstand"));
        msgs.clear();
        QVERIFY(!w->close());
        QCOMPARE(msgs.prompts(), (QStringList{db::errorDescription(db::errLocked), kMeldungZeitenNichtGeschrieben}));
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
