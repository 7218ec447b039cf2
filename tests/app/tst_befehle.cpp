// Every changing command of the program, tried as the user meets a database
// that another program holds for a moment (a backup tool, the sqlite3 shell):
// the command says it once, stores nothing and leaves its window as it was
// (selection, focus, menus, an open editor); afterwards, with the database
// free, the same command by the same keys stores what the user chose, on the
// object the user chose. The commands are in tests/app/befehle_*.cpp.
// A writing command is tried a third time, before the free run, with its
// n-th write or sync failing (n = 1, 2, … until it gets through; the disk
// full and a failing disk in turn), so that a command failing half-way is
// tried as well as one failing at its first statement.
// A command on a record of its window is tried a fourth time, each on a
// fresh plant, once for every kind of qortest::Eingriff: between the
// window's read and the command, another program (a process of its own)
// deletes the record, changes its key, puts rows before it, puts another
// record at its rowid, rebuilds its table, changes its key and puts another
// record under the old one, deletes it and writes another record under its
// key, changes a column the window shows, renumbers it and puts a copy with
// every value under the old key, fills a column the window read empty,
// renumbers its component together with the positions, or deletes the user
// logged in and writes him anew. A command that asks is tried besides with
// every change made the moment its first question shows
// (anderesProgrammBeiDerFrage), then answered as on the unchanged plant;
// a command whose question is about no such row (a table of an exchange
// file, the whole plant, the rows below a folder) with the changes of its
// own kind it names (Befehl::aenderungenBeiDerFrage), and with those it
// names for the time before it (Befehl::aenderungenVorDemBefehl).
// The command then stores nothing and says so once, naming the record with
// the number of the error a write by its key meets (3167, 3197), or (where
// that is right) stores a part of what it stores on the unchanged plant and
// names what it left out; or it asks its question again with what changed,
// and the user declines. With rows put before the record or its table
// rebuilt, it stores what it stores on the unchanged plant. No other row of
// any table changes: the change is compared row by row with the free run's.
// After a refusal the window shows what the database holds, its current row
// is the record that was current, where it stands now, or no row; and the
// same command given again by the same keys changes no row but those it
// changes on the unchanged plant (the record where it stands now).
// In every run in which no other program wrote since the window read (held,
// failing, free, on the unchanged plant, with rows put before the record or
// its table rebuilt), a refusal of a stale row (3167, 3197) fails the row,
// naming the message.
// The table of own changes (befehle::EigeneAenderung): another window of
// this program on the command's record (its master data, its name, a mass
// change, a second protocol window, its editor or search dialog, the
// recording window or the single order beside the overview) changes it
// first; the command then stores what it stores on the unchanged plant
// (onto the row as the other window stored it, where its window read that
// anew), says nothing else, and its window shows the new data; where the
// other window changed the very row of a window that cannot read it anew,
// the command refuses once without blaming another program.
// Beside them, the table of reads (befehle::Lesung): each read once while
// the database is held (one message; the window not shown or as before; no
// print), then free (the window shows what a fresh query returns).
// QOR_BEFEHLE_TEIL=k/n runs every n-th row from the k-th (CTest runs the
// table in parts side by side).
// QOR_TEST_MIT_FENSTERMANAGER: as on a desktop, the window manager gives
// the focus back to the command's window when its message closes.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/laufmarke.h"
#include "core/password.h"
#include "db/dberror.h"
#include "anlage/schluessel.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "mainwindow/frmMain.h"
#include "tests/app/befehle.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/beiderfrage.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/kleineplatte.h"
#include "print/PrinterF.h"
#include "print/printdevice.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Waits until no message or other modal window is open any more (but the
// command's own modal window, which stays open through both runs).
template <class T>
bool keinFensterOffen(const T& b)
{
    return qortest::warteBis([&] {
        QWidget* m = QApplication::activeModalWidget();
        return !m || m == b.modalesFenster();
    });
}

// The window that is active as a command starts (none when the command
// opens the program's first window), and whether a widget in it has the
// focus.
struct Aktiv {
    QPointer<QWidget> fenster = QApplication::activeWindow();
    bool da = !fenster.isNull();
    bool fokus = QApplication::focusWidget() != nullptr;
};

// Once a message has closed, a desktop gives the window that was active
// before the command its activation back, and the window gives the focus
// back to its widget; the window's stand is read after that, as the user
// sees it. (A window the command closed leaves the activation to another.)
bool zurueckImFenster(const Aktiv& vorher)
{
    if (!vorher.da) return true;
    const auto zurueck = [&] {
        QWidget* aktiv = QApplication::activeWindow();
        if (vorher.fenster && vorher.fenster->isVisible() ? aktiv != vorher.fenster : !aktiv) return false;
        return !vorher.fokus || QApplication::focusWidget();
    };
    bool ok = qortest::warteBis(zurueck, 10000);
    if (!ok && vorher.fenster && vorher.fenster->isVisible() && !QApplication::activeWindow()) {
        // A window manager on a busy machine may leave no window active
        // after the message: the user clicks on the window, which gets the
        // activation and gives the focus back to its own widget.
        vorher.fenster->activateWindow();
        if (!qortest::warteBis(zurueck, 5000)) QApplication::setActiveWindow(vorher.fenster);
        ok = qortest::warteBis(zurueck);
    }
    if (!ok) {
        const QWidget* aktiv = QApplication::activeWindow();
        qWarning().noquote() << "aktiv:" << (aktiv ? aktiv->windowTitle() : QStringLiteral("kein Fenster"))
                             << "vorher:" << (vorher.fenster ? vorher.fenster->windowTitle() : QStringLiteral("geschlossen"));
    }
    return ok;
}

// What an explorer window (the main window, a catalog) shows that differs
// from the database: the rows of the listed folder, by name, when the list
// shows a folder; with baum, tree nodes whose row does not hold them (the
// name, in the folder above): a click lists a folder, the tree is read by
// "Aktualisieren".
QString explorerAbweichungen(ExplorerWindow* w, qortest::Fixture& fx, bool baum)
{
    QStringList l;
    const QString tabelle = w->baumTabelle();
    if (tabelle.isEmpty()) return QStringLiteral("keine Tabelle");
    const QString t = db::Database::quoteName(tabelle);
    for (QTreeWidgetItemIterator it(w->tvTreeView); baum && *it; ++it) {
        const QString k = StoredKey(KeyedItemView::key(*it));
        if (k.isEmpty() || k == kRootProtok || k == kRootKatalo || k == kRootKatalog) continue;
        const QString oben = (*it)->parent() ? StoredKey(KeyedItemView::key((*it)->parent())) : QString();
        const QList<QVariantList> r = fx.db()->query(QStringLiteral("SELECT [Text], [FileAbove] FROM %1 WHERE [FileIndex] = ?").arg(t), {k});
        if (r.size() != 1 || r.first().value(0).toString() != (*it)->text(0) ||
            (!oben.isEmpty() && oben != kRootKatalog && r.first().value(1).toString() != oben))
            l << QStringLiteral("Knoten %1 '%2'").arg(k, (*it)->text(0));
    }
    if (w->explorerViewMode() == 0 && !w->lvListView->Tag.isEmpty()) {
        QStringList gezeigt, gelesen;
        for (int i = 0; i < w->lvListView->itemCount(); ++i) gezeigt << w->lvListView->itemAt(i)->text(0);
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] IN ('O', 'F') AND [Text] <> ''").arg(t),
                 {StoredKey(w->lvListView->Tag)}))
            gelesen << r.value(0).toString();
        gezeigt.sort();
        gelesen.sort();
        if (gezeigt != gelesen)
            l << QStringLiteral("Liste %1: gezeigt %2, gelesen %3")
                     .arg(w->lvListView->Tag, gezeigt.join(QLatin1Char(',')), gelesen.join(QLatin1Char(',')));
    }
    return l.join(QStringLiteral("; "));
}

// The end of a read, as the user goes on once the database answers again:
// in every explorer window shown (the main window in its structure view, a
// catalog) a click into the tree, into the list (a folder there opened by a
// double click) and "Aktualisieren", without a message. The main window
// lists a folder clicked as the table holds it; a catalog lists it from the
// rows its window read, and reads the table anew by "Aktualisieren": then
// tree and list show what the database holds.
void explorerZumSchluss(qortest::Fixture& fx)
{
    qortest::EchteMeldungen meldungen;
    for (QWidget* f : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<ExplorerWindow*>(f);
        QWidget* modal = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || (modal && modal != w)) continue;
        auto* m = qobject_cast<frmMain*>(w);
        if (m && m->explorerViewMode() != 0) qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur"));
        // A node other than the one selected: a click on that one lists
        // nothing anew (a slow second click would name it).
        QTreeWidgetItem* knoten = nullptr;
        for (QTreeWidgetItemIterator it(w->tvTreeView); *it && !knoten; ++it)
            if (*it != w->tvTreeView->selectedNode() && !StoredKey(KeyedItemView::key(*it)).isEmpty()) knoten = *it;
        if (knoten) {
            qortest::klickeKnoten(w->tvTreeView, knoten);
            QVERIFY(qortest::warteAufVerzoegertenEditor(w->tvTreeView));
            QVERIFY(qortest::warteAufRuhe());
            if (m) QCOMPARE(explorerAbweichungen(w, fx, false), QString());
        }
        ExplorerList* lv = w->lvListView;
        QTreeWidgetItem* eintrag = lv->itemCount() > 0 ? lv->itemAt(0) : nullptr;
        for (int i = 0; i < lv->itemCount(); ++i)
            if (lv->itemAt(i)->data(0, explorer::ImageRole).toInt() == 13) {
                eintrag = lv->itemAt(i);
                break;
            }
        if (eintrag) {
            const QPoint p = qortest::namensfeld(lv, eintrag);
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, p);
            if (eintrag->data(0, explorer::ImageRole).toInt() == 13)
                QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, p);
            else
                QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
            QVERIFY(qortest::warteAufRuhe());
            if (m) QCOMPARE(explorerAbweichungen(w, fx, false), QString());
        }
        if (m)
            qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
        else if (auto* k = qobject_cast<frmKatalog*>(w))
            qortest::waehle(k->menuBar(), k->mnuView, k->mnuViewRefresh);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(explorerAbweichungen(w, fx, true), QString());
    }
    QCOMPARE(meldungen.prompts, QStringList());
}

template <class T>
struct Aufraeumen {
    T* b;
    ~Aufraeumen() { b->aufraeumen(); }
};

// The message a command gives when its write fails: the words it gives
// while the database is held, with the failure's number and description in
// place of those of the held database.
QString imFehlerfall(QString meldung, qortest::Schreibfehler::Art art)
{
    const int nummer = art == qortest::Schreibfehler::Voll ? 3026 : 3043;
    for (const QString& datei : {QStringLiteral("QOR.mdb"), QStringLiteral("OldQor.mdb"), QString()})
        for (auto v : {db::Vorhaben::Speichern, db::Vorhaben::Aendern, db::Vorhaben::Loeschen, db::Vorhaben::Lesen,
                       db::Vorhaben::Optionen, db::Vorhaben::Exportieren})
            meldung.replace(db::errorDescription(db::errLocked, datei, v).chopped(1),
                            db::errorDescription(nummer, datei, v).chopped(1));
    return meldung.replace(QStringLiteral("3260"), QString::number(nummer));
}

// A failure of the moment is said in the one frame, "… (Fehler 3260).", in
// every window; a message that does not name the number is another one.
bool imEinenRahmen(const QString& meldung, int nummer)
{
    if (!meldung.contains(QString::number(nummer))) return true;
    return meldung.endsWith(QStringLiteral(" (Fehler %1).").arg(nummer)) && !meldung.contains(QStringLiteral("Fehler Nummer"));
}

// The refusals of a stale row among the prompts (messages and questions):
// those that name the error a write meets on a row another program deleted
// or changed (3167, 3197). Where no other program wrote since the window
// read, each is a false refusal of the user's own work, said in full.
QString falscheWeigerungen(const QStringList& prompts, const QString& lauf)
{
    static const QRegularExpression weigerung(QStringLiteral("\\b(%1|%2)\\b").arg(db::errRecordDeleted).arg(db::errRecordChanged));
    QStringList gefunden;
    for (const QString& p : prompts)
        if (weigerung.match(p).hasMatch()) gefunden << QStringLiteral("  \"") + p + QLatin1Char('"');
    if (gefunden.isEmpty()) return QString();
    return lauf + QStringLiteral(": eine Weigerung, obwohl kein anderes Programm seit dem Lesen des Fensters schrieb:\n") +
           gefunden.join(QLatin1Char('\n'));
}
#define KEINE_FALSCHE_WEIGERUNG(prompts, lauf)                                   \
    do {                                                                         \
        const QString befund_ = falscheWeigerungen((prompts), (lauf));           \
        QVERIFY2(befund_.isEmpty(), qPrintable(befund_));                        \
    } while (false)

// Whether row i belongs to the part of the table this run takes:
// QOR_BEFEHLE_TEIL=k/n takes the rows k, k + n, k + 2n, … (counted from 1);
// without it, every row.
bool imTeil(int i)
{
    const QStringList teil = qEnvironmentVariable("QOR_BEFEHLE_TEIL").split(QLatin1Char('/'));
    const int k = teil.value(0).toInt(), n = teil.value(1).toInt();
    return k < 1 || n < 1 || i % n == k - 1;
}

// The most writes a command may need in the third run before it counts as
// never getting through.
constexpr int kMeisteSchreibvorgaenge = 400;

// Counts the prints begun while it lives: documents the printer finished or
// began, and the preview shown.
class Drucke : public QObject {
public:
    explicit Drucke(qortest::UseFakePrinter& drucker) : drucker_(drucker), vorher_(drucker->documents().size())
    {
        PrinterF::instance().installEventFilter(this);
    }
    ~Drucke() override { PrinterF::instance().removeEventFilter(this); }
    int begonnen() const
    {
        return int(drucker_->documents().size() - vorher_) + (drucker_->current().isEmpty() ? 0 : 1) + vorschauen_;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) ++vorschauen_;
        return false;
    }

private:
    qortest::UseFakePrinter& drucker_;
    qsizetype vorher_;
    int vorschauen_ = 0;
};


// What a command stores on the unchanged plant, row by row, and the
// questions it asks there: the measure of its fourth run. Kept from the
// free run of the row (gehaltenDannFrei) in the same process, or made by a
// run of its own.
struct Referenz {
    QList<qortest::Zeilenaenderung> aenderung;
    QStringList fragen;
    // The messages that were no question (a count, a note).
    QStringList meldungen;
};
QMap<int, Referenz>& referenzen()
{
    static QMap<int, Referenz> r;
    return r;
}

// A change row by row with every password hash as one word: a hash is
// salted anew by each run that stores it.
QList<qortest::Zeilenaenderung> ungesalzen(QList<qortest::Zeilenaenderung> a)
{
    for (qortest::Zeilenaenderung& z : a)
        for (QStringList* werte : {&z.vorher, &z.nachher})
            for (QString& w : *werte)
                if (isPasswordHash(w)) w = QStringLiteral("<Hash>");
    std::sort(a.begin(), a.end(), [](const qortest::Zeilenaenderung& x, const qortest::Zeilenaenderung& y) {
        return std::tie(x.tabelle, x.vorher, x.nachher) < std::tie(y.tabelle, y.vorher, y.nachher);
    });
    return a;
}

// The questions among the prompts a message recorder answered.
QStringList fragenVon(const qortest::EchteMeldungen& m)
{
    QStringList f;
    for (int i = 0; i < m.prompts.size(); ++i)
        if (m.fragen.value(i)) f << m.prompts.at(i);
    return f;
}

// What a row of the fourth run knows of its change.
struct Lauf {
    QString datenbank;
    qortest::Datensatz satz;
    qortest::Eingriff eingriff = qortest::Eingriff::Geloescht;
    qortest::Eingriffsplan plan;
    // The copies of the record put before it (Verschoben), by their keys.
    QStringList kopien;
    // The database right after the change, before the command's write.
    QMap<QString, QByteArray> stand;
    QMap<QString, qortest::Tabelleninhalt> zeilen;
    bool geschrieben = false;
    // The record the window's current row showed as the command began.
    QString aktuellVorher;
    // The command's dialog, and whether the command closed it.
    QPointer<QWidget> dialog;
    bool dialogZu = false;
};

// Whether a command asks before it writes: its answers hold one to a
// question.
bool fragt(const befehle::Befehl& b)
{
    const QList<int> a = b.antworten(false);
    return a.contains(vbYes) || a.contains(vbNo) || a.contains(vbCancel);
}

// Rows put before the record, or its table rebuilt: the command does what
// it does on the unchanged plant.
bool wieAufDerUnveraenderten(qortest::Eingriff e)
{
    return e == qortest::Eingriff::Verschoben || e == qortest::Eingriff::Umgebaut;
}

// A text with its numbers left out: a question asked again with another
// count.
QString ohneZahlen(QString s)
{
    static const QRegularExpression zahl(QStringLiteral("[0-9]+"));
    return s.replace(zahl, QStringLiteral("#"));
}

// Whether a prompt is the question f asked again: with other numbers, or
// after words on what changed meanwhile.
bool wiederGefragt(const QString& prompt, const QString& f)
{
    return ohneZahlen(prompt) == ohneZahlen(f) || (prompt != f && ohneZahlen(prompt).endsWith(ohneZahlen(f)));
}

// Whether a prompt is one of the command's questions on the unchanged
// plant, asked again.
bool istWiederholt(const QString& prompt, const QStringList& fragen)
{
    return !prompt.isEmpty() && !fragen.contains(prompt) &&
           std::any_of(fragen.cbegin(), fragen.cend(), [&](const QString& f) { return wiederGefragt(prompt, f); });
}

// The answers of the fourth run: the command's own questions (as on the
// unchanged plant, their numbers aside) by the row's answers, in order; the
// same question asked again (with what changed) "Nein"; any other question
// (an offer to read the rows anew) "Ja".
qortest::EchteMeldungen::Wahl antwortwahl(const QStringList& fragen)
{
    auto offen = std::make_shared<QStringList>(fragen);
    return [fragen, offen](const QString& f) -> std::optional<int> {
        for (int i = 0; i < offen->size(); ++i)
            if (ohneZahlen(offen->at(i)) == ohneZahlen(f)) {
                offen->removeAt(i);
                return std::nullopt;
            }
        const bool wieder = std::any_of(fragen.cbegin(), fragen.cend(), [&f](const QString& q) { return wiederGefragt(f, q); });
        return wieder ? vbNo : vbYes;
    };
}

// The command given with the real message window, answered as on the
// unchanged plant: what the window showed once every window of the command
// is closed again and the program is idle.
struct Gegeben {
    QStringList prompts;     // every text shown
    QStringList meldungen;   // the messages that were no question
    QStringList gemeldet;    // those, and the questions the unchanged plant did not ask
};
void mitEchtenMeldungen(befehle::Befehl& b, const Referenz& referenz, Gegeben& g)
{
    qortest::EchteMeldungen meldungen;
    meldungen.antworte(b.antworten(false));
    meldungen.waehle(antwortwahl(referenz.fragen));
    b.ausfuehren();
    if (QTest::currentTestFailed()) return;
    QVERIFY(keinFensterOffen(b));
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(keinFensterOffen(b));
    g.prompts = meldungen.prompts;
    g.meldungen = meldungen.meldungen();
    g.gemeldet = g.meldungen;
    for (const QString& f : fragenVon(meldungen))
        if (!referenz.fragen.contains(f)) g.gemeldet << f;
}

// What a command stores with the value of the record's changed column as
// it is now where it stores the value it read (a name taken over).
QList<qortest::Zeilenaenderung> mitFeldwert(QList<qortest::Zeilenaenderung> aenderung, const QString& alt, const QString& neu)
{
    for (qortest::Zeilenaenderung& z : aenderung)
        for (QString& w : z.nachher)
            if (w == alt) w = neu;
    return ungesalzen(aenderung);
}

// The rows the command may change when given again: those it changes or
// deletes on the unchanged plant, the record's rows where they stand now
// (under its new key, with the column another program changed as it is
// now); none of the record's when it has gone.
QList<qortest::Zeilenaenderung> erlaubteZeilen(const QList<qortest::Zeilenaenderung>& referenz, const Lauf& lauf)
{
    QList<qortest::Zeilenaenderung> erlaubt;
    for (qortest::Zeilenaenderung z : referenz) {
        if (z.vorher.isEmpty()) continue;
        const auto spalte = [&z](const QString& name) {
            for (int i = 0; i < z.spalten.size(); ++i)
                if (z.spalten.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
            return -1;
        };
        // (Every row of a component renumbered under its new key.)
        if (!lauf.plan.komponenteVorher.isEmpty())
            for (const QString& name : {QStringLiteral("FileIndex"), QStringLiteral("FileAbove"), QStringLiteral("TeNummer")})
                if (spalte(name) >= 0 && z.vorher.value(spalte(name)) == lauf.plan.komponenteVorher)
                    z.vorher[spalte(name)] = lauf.plan.komponenteDanach;
        bool desSatzes = z.tabelle.compare(lauf.satz.tabelle, Qt::CaseInsensitive) == 0;
        for (const auto& [name, wert] : lauf.satz.schluessel)
            desSatzes = desSatzes && spalte(name) >= 0 && z.vorher.value(spalte(name)) == wert.toString();
        if (desSatzes) {
            if (lauf.plan.schluesselDanach.isEmpty()) continue;
            for (int k = 0; k < lauf.satz.schluessel.size(); ++k)
                z.vorher[spalte(lauf.satz.schluessel.at(k).first)] = lauf.plan.schluesselDanach.value(k);
            if (!lauf.plan.feld.isEmpty() && spalte(lauf.plan.feld) >= 0) z.vorher[spalte(lauf.plan.feld)] = lauf.plan.feldwertDanach;
        }
        erlaubt << z;
    }
    return erlaubt;
}

}  // namespace

class TestBefehle : public QObject {
    Q_OBJECT

private slots:
    // The whole table runs on one day: a reference kept from before
    // midnight meets rows run after it.
    void initTestCase() { uhr_.emplace(QDateTime::currentDateTime()); }
    void cleanupTestCase() { uhr_.reset(); }

    void gehaltenDannFrei_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::Fall> alle = befehle::alle();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i)) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void gehaltenDannFrei()
    {
        QFETCH(int, nr);
        const befehle::Fall fall = befehle::alle().at(nr);
        std::unique_ptr<befehle::Befehl> b = fall.neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] { zweiLaeufe(*b, fx, nr); });
    }

    void anderesProgrammSchreibt_data() { vierteLaeufe(false); }
    void anderesProgrammSchreibt() { vierterLaufDerZeile(false); }

    // The same while the command's question waits: the change is made the
    // moment the first question shows.
    void anderesProgrammBeiDerFrage_data() { vierteLaeufe(true); }
    void anderesProgrammBeiDerFrage() { vierterLaufDerZeile(true); }

    // The table of own changes: each command with each change another
    // window of this program makes meanwhile to the record it works on.
    void eigeneAenderung_data()
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("aenderung");
        const QList<befehle::Fall> alle = befehle::alle();
        const QList<befehle::EigeneFall> eigene = befehle::alleEigenen();
        for (int i = 0; i < alle.size(); ++i) {
            if (!imTeil(i)) continue;
            for (int j = 0; j < eigene.size(); ++j) {
                const QStringList befehle = eigene.at(j).neu()->befehle();
                if (std::any_of(befehle.cbegin(), befehle.cend(), [&](const QString& b) { return alle.at(i).name.startsWith(b); }))
                    QTest::newRow(qPrintable(eigene.at(j).name + QStringLiteral(" | ") + alle.at(i).name)) << i << j;
            }
        }
    }

    void eigeneAenderung()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Befehle mit eigenen Änderungen in diesem Teil");
        QFETCH(int, nr);
        QFETCH(int, aenderung);
        referenzSichern(nr);
        if (QTest::currentTestFailed()) return;
        const Referenz referenz = referenzen().value(nr);
        std::unique_ptr<befehle::Befehl> b = befehle::alle().at(nr).neu();
        std::unique_ptr<befehle::EigeneAenderung> a = befehle::alleEigenen().at(aenderung).neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        const Aufraeumen<befehle::EigeneAenderung> aufraeumenEigene{a.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        befehlsfenster() = nullptr;
        if (!a->imBefehlsfenster()) eigeneAendern(*b, *a, fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] {
            if (a->imBefehlsfenster()) eigeneAendern(*b, *a, fx);
            if (QTest::currentTestFailed()) return;
            nachDerEigenenAenderung(*b, *a, fx, referenz);
        });
    }

    void lesenGehaltenDannFrei_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::LesungFall> alle = befehle::alleLesungen();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i)) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void lesenGehaltenDannFrei()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Lesungen in diesem Teil");
        QFETCH(int, nr);
        const befehle::LesungFall fall = befehle::alleLesungen().at(nr);
        std::unique_ptr<befehle::Lesung> l = fall.neu();
        qortest::Fixture fx(l->inhalt());
        qortest::UseFakePrinter drucker;
        const Aufraeumen<befehle::Lesung> aufraeumen{l.get()};
        l->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        l->laufen([&] { zweiLesungen(*l, fx, drucker); });
    }

    // Every print of the table of reads onto a disk that is full, or
    // becomes full while the file is written (in its first blocks, at its
    // end): one message naming the file, nothing left of the file and an
    // older file of that name as it was, the window as before; with room
    // again the same print writes the whole file. A preview is printed by
    // its "Drucken", all its pages.
    void druckAufVollerPlatte_data()
    {
        QTest::addColumn<int>("nr");
        const QList<befehle::LesungFall> alle = befehle::alleLesungen();
        for (int i = 0; i < alle.size(); ++i)
            if (imTeil(i) && alle.at(i).neu()->druckt()) QTest::newRow(qPrintable(alle.at(i).name)) << i;
    }

    void druckAufVollerPlatte()
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Drucke in diesem Teil");
        QFETCH(int, nr);
        std::unique_ptr<befehle::Lesung> l = befehle::alleLesungen().at(nr).neu();
        qortest::Fixture fx(l->inhalt());
        qortest::UseFakePrinter drucker;
        const Aufraeumen<befehle::Lesung> aufraeumen{l.get()};
        l->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        l->laufen([&] { aufVollerPlatte(*l); });
    }

private:
    static QByteArray dateiinhalt(const QString& datei)
    {
        QFile f(datei);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The print of a read, as the user meets a disk with `frei` bytes left
    // (none: -1): the messages that were no question.
    static QStringList drucken(befehle::Lesung& l, const QString& ordner, qint64 frei)
    {
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(l.antworten(false));
        std::optional<qortest::KleinePlatte> platte;
        if (frei >= 0) platte.emplace(ordner, frei);
        const Aktiv vorher;
        l.ausfuehren();
        if (QTest::currentTestFailed()) return {};
        [&] {
            QVERIFY(keinFensterOffen(l));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(keinFensterOffen(l));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            if (platte) QVERIFY(platte->getroffen());
        }();
        return meldungen.meldungen();
    }

    void aufVollerPlatte(befehle::Lesung& l)
    {
        QTemporaryDir platte;
        const QString datei = QDir(platte.path()).filePath(QStringLiteral("Druck.pdf"));
        print::setPdfFileChooser([datei] { return datei; });
        std::unique_ptr<print::PrintDevice> vorher = PrinterF::instance().setPrinterDevice(std::make_unique<print::QtPrinterDevice>(true));
        PrinterF::setPreviewRunner([](PrinterF& p) {
            p.txtSeiteVon->setText(QStringLiteral("1"));
            p.txtSeiteBis->setText(QString::number(p.DruckSeiten().size()));
            p.cmdDruckenVonBis_Click();
        });
        const auto zurueck = qScopeGuard([&] {
            PrinterF::setPreviewRunner({});
            print::setPdfFileChooser({});
            PrinterF::instance().setPrinterDevice(std::move(vorher));
        });
        const auto dateien = [&] { return QDir(platte.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
        // With room: the whole file.
        QCOMPARE(drucken(l, platte.path(), -1), QStringList());
        if (QTest::currentTestFailed()) return;
        const QByteArray ganz = dateiinhalt(datei);
        QVERIFY2(ganz.startsWith("%PDF-") && ganz.trimmed().endsWith("%%EOF"), qPrintable(QString::number(ganz.size())));
        const QString meldung = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei für 'Druck.pdf'. Es wurde nichts "
                                               "gedruckt. Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es dann "
                                               "noch einmal (Fehler 3026).");
        const QList<std::pair<qint64, bool>> faelle{{0, false}, {4096, true}, {ganz.size() - 200, false}, {ganz.size() - 1, true}};
        for (const auto& [frei, alteDatei] : faelle) {
            if (!alteDatei) QVERIFY(QFile::remove(datei));
            const QByteArray alt = dateiinhalt(datei);
            const QStringList fenster = l.fensterstand();
            QCOMPARE(drucken(l, platte.path(), frei), QStringList{meldung});
            if (QTest::currentTestFailed()) return;
            QCOMPARE(l.fensterstand(), fenster);
            QCOMPARE(dateien(), alteDatei ? QStringList{QStringLiteral("Druck.pdf")} : QStringList());
            if (alteDatei) QCOMPARE(dateiinhalt(datei), alt);
            // With room again.
            QCOMPARE(drucken(l, platte.path(), -1), QStringList());
            if (QTest::currentTestFailed()) return;
            QCOMPARE(dateien(), QStringList{QStringLiteral("Druck.pdf")});
            QVERIFY(dateiinhalt(datei).trimmed().endsWith("%%EOF"));
        }
    }

    // The own change made in its window; then the user clicks back into the
    // command's window, where the focus was.
    // The window the command is given in, as the user left it for the own
    // change.
    static QPointer<QWidget>& befehlsfenster()
    {
        static QPointer<QWidget> f;
        return f;
    }
    static void eigeneAendern(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx)
    {
        const QPointer<QWidget> fenster = QApplication::activeWindow();
        befehlsfenster() = fenster;
        const QPointer<QWidget> fokus = QApplication::focusWidget();
        QPointer<QMdiSubWindow> unterfenster;
        for (QWidget* w = fokus; w && !unterfenster; w = w->parentWidget()) unterfenster = qobject_cast<QMdiSubWindow*>(w);
        a.aendern(fx, b.datensatz());
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        if (!fenster || !fenster->isVisible()) return;
        fenster->activateWindow();
        QVERIFY2(befehle::imVordergrund(fenster), "Das Fenster des Befehls wurde nach der eigenen Änderung nicht wieder aktiv");
        if (unterfenster && unterfenster->mdiArea()) unterfenster->mdiArea()->setActiveSubWindow(unterfenster);
        if (fokus) fokus->setFocus(Qt::MouseFocusReason);
        QVERIFY(qortest::warteAufRuhe());
    }

    // The command after the own change: it stores what it stores on the
    // unchanged plant, refuses nothing, says what it says there, and its
    // window shows what the database holds and the new data.
    void nachDerEigenenAenderung(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx, const Referenz& referenz)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = b.datenbank(fx);
        const auto zeilen = qortest::zeilenStand(datenbank);
        const auto stand = qortest::tabellenStand(datenbank);
        if (!befehlsfenster()) befehlsfenster() = QApplication::activeWindow();
        const QPointer<QWidget> fenster = befehlsfenster();
        Gegeben g;
        mitEchtenMeldungen(b, referenz, g);
        if (QTest::currentTestFailed()) return;
        const QStringList& prompts = g.prompts;
        const QStringList& gemeldet = g.gemeldet;
        QCOMPARE(core::Laufmarke::lebende(), 0);
        if (a.dieselbeZeile()) {
            // The very row changed in the other window: refused once,
            // nothing stored, no other program blamed.
            QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung: ") + prompts.join(QStringLiteral(" | "))));
            static const QRegularExpression anderes(QStringLiteral("andere[ns]? Programm"));
            QVERIFY2(!anderes.match(gemeldet.first()).hasMatch(),
                     qPrintable(QStringLiteral("Die Weigerung nennt ein anderes Programm, obwohl ein Fenster dieses Programms die Zeile "
                                               "änderte: ") +
                                gemeldet.first()));
            return;
        }
        KEINE_FALSCHE_WEIGERUNG(prompts, QStringLiteral("Nach einer Änderung in einem eigenen Fenster"));
        const QList<qortest::Zeilenaenderung> aenderung =
            ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank)));
        const QList<qortest::Zeilenaenderung> erwartet = ungesalzen(a.mitGespeichertem(referenz.aenderung));
        const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | ")) + QStringLiteral("\nGeändert:\n") +
                              qortest::inWorten(aenderung).join(QLatin1Char('\n')) + QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                              qortest::inWorten(erwartet).join(QLatin1Char('\n'));
        QVERIFY2(gemeldet == referenz.meldungen,
                 qPrintable(QStringLiteral("nicht die Meldungen der unveränderten Anlage (") + referenz.meldungen.join(QStringLiteral(" | ")) +
                            QLatin1Char(')') + alles));
        QVERIFY2(aenderung == erwartet, qPrintable(QStringLiteral("nicht wie auf der unveränderten Anlage") + alles));
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) return;
        QStringList gezeigt = b.gezeigt(), abgefragt = b.abfrage(fx);
        gezeigt.sort();
        abgefragt.sort();
        QVERIFY2(!a.zeigtAlleZeilen() || gezeigt == abgefragt, qPrintable(QStringLiteral("Das Fenster zeigt nicht, was die Datenbank enthält:\n  gezeigt:   ") +
                                                  gezeigt.join(QStringLiteral(" | ")) + QStringLiteral("\n  abgefragt: ") +
                                                  abgefragt.join(QStringLiteral(" | "))));
        if (!a.zuSehen().isEmpty())
            QVERIFY2(zeigtText(fenster, a.zuSehen()),
                     qPrintable(QStringLiteral("Das Fenster des Befehls zeigt nicht '%1' (Titel: %2)")
                                    .arg(a.zuSehen(), titel(fenster).join(QStringLiteral(" | ")))));
    }

    // The captions of a window and of the windows in it (its frame's
    // sub-windows), and the texts of its labels.
    static QStringList titel(QWidget* fenster)
    {
        QStringList t;
        if (!fenster) return t;
        t << fenster->windowTitle();
        for (const QWidget* w : fenster->findChildren<QWidget*>())
            if (w->isVisible() && (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) || !w->windowTitle().isEmpty()))
                t << w->windowTitle();
        for (const QLabel* l : fenster->findChildren<QLabel*>())
            if (l->isVisible()) t << l->text();
        t.removeAll(QString());
        return t;
    }
    static bool zeigtText(QWidget* fenster, const QString& text)
    {
        const QStringList t = titel(fenster);
        return std::any_of(t.cbegin(), t.cend(), [&text](const QString& s) { return s.contains(text); });
    }

    // The fourth run's comparison of window and database (and its current
    // row) when it waits for the command's dialog to close.
    std::function<void()> nachDemDialog_;
    // What a row of the fourth run found after its refusal besides (the
    // error's number, the window, its current row, the command given
    // again), each said at the end of the row.
    QStringList befunde_;
    // The answers of the fourth run, and its checks when the command closed
    // its dialog (what it says may come after the dialog has gone).
    std::unique_ptr<qortest::EchteMeldungen> meldungen_;
    std::function<void()> nachDemSchliessen_;

    void zweiLesungen(befehle::Lesung& l, qortest::Fixture& fx, qortest::UseFakePrinter& drucker)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = l.datenbank(fx);
        const QStringList fenster = l.fensterstand();
        // Another user's work, written by another program.
        befehle::AndereArbeit arbeit;
        l.aendern(arbeit);
        if (QTest::currentTestFailed()) return;
        QVERIFY(!arbeit.anweisungen().isEmpty());
        QVERIFY(qortest::anderesProgrammSchreibt(datenbank, arbeit.anweisungen()));
        const auto stand = qortest::tabellenStand(datenbank);
        QVERIFY(!stand.isEmpty());

        // Held by another program: one message, no print, and the window
        // either not shown or showing what it showed before.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(l.antworten(true));
            const Drucke drucke(drucker);
            qortest::DatabaseHolder halter(datenbank);
            QVERIFY(halter.holding());
            const Aktiv vorher;
            l.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(l));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(keinFensterOffen(l));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(l.meldung()), qPrintable(gemeldet.first()));
            QVERIFY2(imEinenRahmen(gemeldet.first(), db::errLocked), qPrintable(gemeldet.first()));
            QCOMPARE(drucke.begonnen(), 0);
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QStringList fensterDanach = l.fensterstand();
        if (!(l.oeffnet() && fensterDanach.isEmpty())) QCOMPARE(fensterDanach, fenster);

        // Free again: the read shows what the database holds now.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(l.antworten(false));
            l.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(l));
            for (const QString& m : meldungen.meldungen())
                QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QCOMPARE(l.gezeigt(), l.abfrage(fx));
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        if (datenbank == fx.dbPath()) explorerZumSchluss(fx);
    }

    void zweiLaeufe(befehle::Befehl& b, qortest::Fixture& fx, int nr)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = b.datenbank(fx);
        const auto stand = qortest::tabellenStand(datenbank);
        QVERIFY(!stand.isEmpty());
        const auto zeilen = qortest::zeilenStand(datenbank);
        QStringList fragen, hinweise;
        const QStringList fenster = b.fensterstand();

        // Held by another program: one message, nothing stored, the window
        // as before.
        {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(true));
            qortest::DatabaseHolder halter(datenbank, b.nurGelesen());
            QVERIFY(halter.holding());
            const Aktiv vorher;
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            QVERIFY(qortest::warteAufRuhe());
            QVERIFY(keinFensterOffen(b));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Gehalten"));
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(b.meldung()), qPrintable(gemeldet.first()));
            QVERIFY2(imEinenRahmen(gemeldet.first(), db::errLocked), qPrintable(gemeldet.first()));
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        // A window left otherwise than before fails the row; the free run
        // still shows what the same command then does in it (on which
        // object it acts).
        const QStringList fensterDanach = b.fensterstand();
        const QStringList fensterErwartet = b.nachFehlschlag(fenster);
        if (fensterDanach != fensterErwartet)
            qWarning().noquote() << "Fenster nach dem gehaltenen Lauf:" << fensterDanach.join(QStringLiteral(" | "))
                                 << "\nerwartet:" << fensterErwartet.join(QStringLiteral(" | "));

        // A write failing half-way: the n-th write or sync fails, for
        // n = 1, 2, … until the command gets through; the run in which no
        // write failed is the free run.
        for (int n = 1; b.schreibt(); ++n) {
            QVERIFY2(n <= kMeisteSchreibvorgaenge, "Der Befehl kam mit fehlschlagenden Schreibvorgängen nie durch");
            const auto art = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
            const QString lauf = QStringLiteral("Schreibvorgang %1 schlägt fehl (%2)").arg(n).arg(qortest::Schreibfehler::inWorten(art));
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(false));
            bool getroffen = false;
            QString datei;
            const Aktiv vorher;
            {
                qortest::Schreibfehler fehler(n, art);
                b.ausfuehren();
                if (QTest::currentTestFailed()) {
                    qWarning().noquote() << lauf;
                    return;
                }
                QVERIFY2(keinFensterOffen(b), qPrintable(lauf));
                getroffen = fehler.getroffen();
                datei = fehler.ersteDatei();
            }
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, getroffen ? lauf : QStringLiteral("Frei"));
            if (!getroffen) {
                for (const QString& m : meldungen.meldungen())
                    QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
                fragen = fragenVon(meldungen);
                hinweise = meldungen.meldungen();
                break;
            }
            QVERIFY(keinFensterOffen(b));
            QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
            const QString wo = lauf + QStringLiteral(" in ") + datei + QStringLiteral(": ");
            const QStringList gemeldet = meldungen.meldungen();
            QVERIFY2(gemeldet.size() == 1, qPrintable(wo + QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
            QVERIFY2(gemeldet.first().contains(imFehlerfall(b.meldung(), art)), qPrintable(wo + gemeldet.first()));
            QVERIFY2(imEinenRahmen(gemeldet.first(), art == qortest::Schreibfehler::Voll ? 3026 : 3043),
                     qPrintable(wo + gemeldet.first()));
            QVERIFY2(core::Laufmarke::lebende() == 0, qPrintable(wo + QStringLiteral("ein Befehl läuft noch")));
            const QStringList geaendert = qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank));
            QVERIFY2(geaendert.isEmpty(), qPrintable(wo + QStringLiteral("geändert: ") + geaendert.join(QStringLiteral(", "))));
            const QStringList jetzt = b.fensterstand();
            if (jetzt != fensterDanach) {
                qWarning().noquote() << wo << "Fenster:" << jetzt.join(QStringLiteral(" | "))
                                     << "\nvorher:" << fensterDanach.join(QStringLiteral(" | "));
                QFAIL(qPrintable(wo + QStringLiteral("das Fenster ist nicht wie vorher")));
            }
        }

        // Free again (when the command writes nothing of a database, it
        // still runs here): the same command stores what the user chose.
        if (!b.schreibt()) {
            qortest::EchteMeldungen meldungen;
            meldungen.antworte(b.antworten(false));
            b.ausfuehren();
            if (QTest::currentTestFailed()) return;
            QVERIFY(keinFensterOffen(b));
            KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Frei"));
            for (const QString& m : meldungen.meldungen())
                QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
            fragen = fragenVon(meldungen);
            hinweise = meldungen.meldungen();
        }
        QCOMPARE(core::Laufmarke::lebende(), 0);
        if (!b.datensatz().leer())
            referenzen().insert(nr, {ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank))), fragen, hinweise});
        b.gespeichert(fx);
        if (QTest::currentTestFailed()) return;
        QCOMPARE(fensterDanach, fensterErwartet);
    }

    // What the command of row nr does on the unchanged plant, kept from
    // its free run, or made by a run of its own.
    void referenzSichern(int nr)
    {
        if (referenzen().contains(nr)) return;
        std::unique_ptr<befehle::Befehl> b = befehle::alle().at(nr).neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        b->laufen([&] { referenzLauf(*b, fx, nr); });
    }

    // The command on the unchanged plant, for the measure of its fourth run.
    void referenzLauf(befehle::Befehl& b, qortest::Fixture& fx, int nr)
    {
        const QString datenbank = b.datenbank(fx);
        const auto zeilen = qortest::zeilenStand(datenbank);
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(b.antworten(false));
        b.ausfuehren();
        if (QTest::currentTestFailed()) return;
        QVERIFY(keinFensterOffen(b));
        QCOMPARE(core::Laufmarke::lebende(), 0);
        KEINE_FALSCHE_WEIGERUNG(meldungen.prompts, QStringLiteral("Auf der unveränderten Anlage"));
        for (const QString& m : meldungen.meldungen()) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
        referenzen().insert(nr, {ungesalzen(qortest::geaenderterInhalt(zeilen, qortest::zeilenStand(datenbank))), fragenVon(meldungen),
                                 meldungen.meldungen()});
        b.gespeichert(fx);
    }

    // The rows of the fourth run (beiDerFrage: of the run at the question):
    // each command on a record, with each kind of change its record allows;
    // at the question, each command that asks (its answers say so), with
    // every kind as well: rows put before the record, another record at its
    // rowid or its table rebuilt while the question waits included.
    static void vierteLaeufe(bool beiDerFrage)
    {
        QTest::addColumn<int>("nr");
        QTest::addColumn<int>("eingriff");
        const QList<befehle::Fall> alle = befehle::alle();
        for (int i = 0; i < alle.size(); ++i) {
            if (!imTeil(i)) continue;
            const std::unique_ptr<befehle::Befehl> b = alle.at(i).neu();
            const qortest::Datensatz satz = b->datensatz();
            if (beiDerFrage && !fragt(*b)) continue;
            // (A change of the command's own kind: a negative number.)
            const QList<befehle::Befehl::FremdeAenderung> eigene = fremdeAenderungen(*b, beiDerFrage);
            for (int j = 0; j < eigene.size(); ++j)
                QTest::newRow(qPrintable(alle.at(i).name + QStringLiteral(" | ") + eigene.at(j).name)) << i << -1 - j;
            if (satz.leer()) continue;
            for (const qortest::Eingriff e : qortest::kAlleEingriffe) {
                if (!qortest::moeglich(satz, e) || !b->mitEingriff(e, beiDerFrage)) continue;
                QTest::newRow(qPrintable(alle.at(i).name + QStringLiteral(" | ") + qortest::inWorten(e))) << i << int(e);
            }
        }
    }

    void vierterLaufDerZeile(bool beiDerFrage)
    {
        if (!QTest::currentDataTag()) QSKIP("Keine Befehle auf einem Datensatz in diesem Teil");
        QFETCH(int, nr);
        QFETCH(int, eingriff);
        const befehle::Fall fall = befehle::alle().at(nr);
        referenzSichern(nr);
        if (QTest::currentTestFailed()) return;
        const Referenz referenz = referenzen().value(nr);
        if (beiDerFrage && referenz.fragen.isEmpty()) QSKIP("Der Befehl fragt auf der unveränderten Anlage nichts");
        std::unique_ptr<befehle::Befehl> b = fall.neu();
        qortest::Fixture fx(b->inhalt());
        const Aufraeumen<befehle::Befehl> aufraeumen{b.get()};
        b->vorbereiten(fx);
        if (QTest::currentTestFailed()) return;
        nachDemDialog_ = nullptr;
        nachDemSchliessen_ = nullptr;
        befunde_.clear();
        if (eingriff < 0) {
            b->laufen([&] { fremdeAenderung(*b, fx, fremdeAenderungen(*b, beiDerFrage).value(-1 - eingriff), referenz, beiDerFrage); });
            return;
        }
        b->laufen([&] { vierterLauf(*b, fx, qortest::Eingriff(eingriff), referenz, beiDerFrage); });
        if (QTest::currentTestFailed()) return;
        QVERIFY(qortest::warteAufRuhe());
        if (nachDemSchliessen_) {
            nachDemSchliessen_();
            if (QTest::currentTestFailed()) return;
        }
        meldungen_.reset();
        if (nachDemDialog_) nachDemDialog_();
        if (QTest::currentTestFailed()) return;
        QVERIFY2(befunde_.isEmpty(), qPrintable(befunde_.join(QStringLiteral("\n"))));
    }

    // The changes of the command's own kind, at its question or before it.
    static QList<befehle::Befehl::FremdeAenderung> fremdeAenderungen(const befehle::Befehl& b, bool beiDerFrage)
    {
        return beiDerFrage ? b.aenderungenBeiDerFrage() : b.aenderungenVorDemBefehl();
    }

    // A change of the command's own kind (Befehl::aenderungenBeiDerFrage),
    // made the moment its question shows (beiDerFrage), or before the
    // command (Befehl::aenderungenVorDemBefehl). Where the question's
    // premise no longer holds: one message that names what changed, in the
    // one frame, nothing stored, the window showing what the database holds;
    // given again, the command works. Otherwise it stores what the user
    // chose and says what it says on the unchanged plant.
    void fremdeAenderung(befehle::Befehl& b, qortest::Fixture& fx, const befehle::Befehl::FremdeAenderung& a,
                         const Referenz& referenz, bool beiDerFrage)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString datenbank = b.datenbank(fx);
        bool geschrieben = false;
        QMap<QString, QByteArray> stand;
        const auto schreiben = [&] {
            geschrieben = qortest::anderesProgrammSchreibt(datenbank, a.anweisungen);
            stand = qortest::tabellenStand(datenbank);
        };
        Gegeben g;
        if (beiDerFrage) {
            qortest::BeiDerFrage frage(b.frageDesEingriffs(), schreiben);
            mitEchtenMeldungen(b, referenz, g);
            if (QTest::currentTestFailed()) return;
            QVERIFY2(frage.getan(), "Der Befehl stellte seine Frage nicht");
            QVERIFY2(geschrieben, "Das andere Programm konnte nicht schreiben, während die Frage wartete");
        } else {
            schreiben();
            QVERIFY2(geschrieben, "Das andere Programm konnte nicht schreiben");
            mitEchtenMeldungen(b, referenz, g);
            if (QTest::currentTestFailed()) return;
        }
        const QStringList& prompts = g.prompts;
        const QStringList& gemeldet = g.gemeldet;
        QCOMPARE(core::Laufmarke::lebende(), 0);
        const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | "));
        if (a.meldung.isEmpty()) {
            KEINE_FALSCHE_WEIGERUNG(prompts, a.name);
            QVERIFY2(gemeldet == referenz.meldungen, qPrintable(QStringLiteral("nicht die Meldungen der unveränderten Anlage (") +
                                                                referenz.meldungen.join(QStringLiteral(" | ")) + QLatin1Char(')') + alles));
            b.gespeichert(fx);
            if (QTest::currentTestFailed()) return;
            if (a.pruefen) a.pruefen(fx);
            return;
        }
        QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
        QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung") + alles));
        QVERIFY2(gemeldet.first().contains(a.meldung), qPrintable(QStringLiteral("die Meldung sagt nicht '") + a.meldung +
                                                                  QLatin1Char('\'') + alles));
        QVERIFY2(!gemeldet.first().contains(QStringLiteral("Fehler Nummer")), qPrintable(QStringLiteral("nicht im einen Rahmen") + alles));
        QCOMPARE(b.gezeigt(), b.abfrage(fx));
        if (a.pruefen) a.pruefen(fx);
        if (QTest::currentTestFailed()) return;
        // Given again, with nothing changed meanwhile: it works.
        const auto vorher = qortest::tabellenStand(datenbank);
        Gegeben nochmals;
        mitEchtenMeldungen(b, referenz, nochmals);
        if (QTest::currentTestFailed()) return;
        KEINE_FALSCHE_WEIGERUNG(nochmals.prompts, QStringLiteral("Noch einmal"));
        for (const QString& m : std::as_const(nochmals.meldungen)) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
        QVERIFY2(!qortest::geaenderteTabellen(vorher, qortest::tabellenStand(datenbank)).isEmpty(),
                 qPrintable(QStringLiteral("Noch einmal gegeben, speicherte der Befehl nichts; Meldungen: ") +
                            nochmals.prompts.join(QStringLiteral(" | "))));
    }

    // Another program changes the command's record after the window read
    // it (beiDerFrage: the moment the command's first question shows); the
    // command, by the same keys.
    void vierterLauf(befehle::Befehl& b, qortest::Fixture& fx, qortest::Eingriff eingriff, const Referenz& referenz,
                     bool beiDerFrage)
    {
        QCOMPARE(core::Laufmarke::lebende(), 0);
        auto lauf = std::make_shared<Lauf>();
        lauf->datenbank = b.datenbank(fx);
        lauf->satz = b.datensatz();
        lauf->eingriff = eingriff;
        // (The same new keys the copies get.)
        if (eingriff == qortest::Eingriff::Verschoben) lauf->kopien = qortest::freieSchluessel(lauf->datenbank, lauf->satz, 2);
        lauf->plan = qortest::planeEingriff(lauf->datenbank, lauf->satz, eingriff);
        if (lauf->plan.anweisungen.isEmpty() && eingriff == qortest::Eingriff::LeerGefuellt)
            QSKIP("Der Datensatz des Befehls hat kein leeres Textfeld");
        QVERIFY2(!lauf->plan.anweisungen.isEmpty(), "Der Datensatz des Befehls ist nicht in der Datenbank");
        lauf->aktuellVorher = b.aktuelleZeile();
        const auto aendern = [lauf] {
            lauf->geschrieben = qortest::anderesProgrammSchreibt(lauf->datenbank, lauf->plan.anweisungen);
            lauf->stand = qortest::tabellenStand(lauf->datenbank);
            lauf->zeilen = qortest::zeilenStand(lauf->datenbank);
        };
        std::unique_ptr<qortest::BeiDerFrage> frage;
        if (beiDerFrage) {
            frage = std::make_unique<qortest::BeiDerFrage>(b.frageDesEingriffs(), aendern);
        } else {
            aendern();
            QVERIFY(lauf->geschrieben);
            QVERIFY(!lauf->stand.isEmpty());
        }

        // The answers stay on until the checks: a window the command closes
        // may say what it met once it has gone (after its caller read anew).
        meldungen_ = std::make_unique<qortest::EchteMeldungen>();
        meldungen_->antworte(b.antworten(false));
        meldungen_->waehle(antwortwahl(referenz.fragen));
        lauf->dialog = b.modalesFenster();
        const bool dialogOffen = lauf->dialog && lauf->dialog->isVisible();
        b.ausfuehren();
        if (QTest::currentTestFailed()) return;
        QVERIFY(keinFensterOffen(b));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(keinFensterOffen(b));
        if (frage) {
            QVERIFY2(frage->getan(), "Der Befehl stellte seine Frage nicht");
            frage.reset();
            QVERIFY2(lauf->geschrieben, "Das andere Programm konnte nicht schreiben, während die Frage wartete");
            QVERIFY(!lauf->stand.isEmpty());
        }
        const auto pruefen = [this, &b, &fx, lauf, referenz] { vierterLaufPruefen(b, fx, lauf, referenz); };
        // (Where it lands as on the unchanged plant, what it stored is
        // checked with the window as the command left it.)
        if (!wieAufDerUnveraenderten(eingriff) && dialogOffen && !(lauf->dialog && lauf->dialog->isVisible())) {
            lauf->dialogZu = true;
            nachDemSchliessen_ = pruefen;
        } else {
            pruefen();
        }
    }

    void vierterLaufPruefen(befehle::Befehl& b, qortest::Fixture& fx, const std::shared_ptr<const Lauf>& laufZeiger,
                            const Referenz& referenz)
    {
        const Lauf& lauf = *laufZeiger;
        const qortest::Eingriff eingriff = lauf.eingriff;
        const qortest::Datensatz& satz = lauf.satz;
        QStringList prompts = meldungen_->prompts, gemeldet = meldungen_->meldungen();
        // A question the command does not ask on the unchanged plant is its
        // report too (an offer to read the rows anew, its question asked
        // again with what changed).
        for (const QString& f : fragenVon(*meldungen_))
            if (!referenz.fragen.contains(f)) gemeldet << f;
        meldungen_.reset();
        QCOMPARE(core::Laufmarke::lebende(), 0);
        if (qEnvironmentVariableIsSet("QOR_BEFEHLE_ZEIGEN")) qInfo().noquote() << "Meldungen:" << prompts.join(QStringLiteral(" | "));
        const QList<qortest::Zeilenaenderung> aenderung =
            ungesalzen(qortest::geaenderterInhalt(lauf.zeilen, qortest::zeilenStand(lauf.datenbank)));
        const QString alles = QStringLiteral("\nMeldungen: ") + prompts.join(QStringLiteral(" | ")) +
                              QStringLiteral("\nGeändert:\n") + qortest::inWorten(aenderung).join(QLatin1Char('\n')) +
                              QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                              qortest::inWorten(referenz.aenderung).join(QLatin1Char('\n'));
        const auto ohneFehler = [&gemeldet] {
            return std::none_of(gemeldet.cbegin(), gemeldet.cend(), [](const QString& m) { return m.contains(QStringLiteral("Fehler")); });
        };
        if (wieAufDerUnveraenderten(eingriff)) {
            // The record itself untouched: a refusal of it is false.
            KEINE_FALSCHE_WEIGERUNG(prompts, qortest::inWorten(eingriff) + alles);
            // The rows before it untouched, the record's change the same.
            QVERIFY2(aenderung == referenz.aenderung, qPrintable(QStringLiteral("nicht wie auf der unveränderten Anlage") + alles));
            for (const QString& m : gemeldet) QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m + alles));
            b.setzeKopienDavor(lauf.kopien);
            b.gespeichert(fx);
            if (QTest::currentTestFailed()) qWarning().noquote() << alles;
            // (The window may show the rows it read, and the record as
            // written.)
            return;
        }
        // The report: the one message, or the question asked again.
        const QString bericht = gemeldet.value(0);
        const bool wiederGefragt = istWiederholt(bericht, referenz.fragen);
        // (With its component renumbered every row of it moved alike: the
        // record may be named by its component, or by the first of its
        // rows the command met.)
        const bool nenntIhn = wiederGefragt || bericht.contains(satz.name) ||
                              (eingriff == qortest::Eingriff::KomponenteUmgeschluesselt &&
                               (bericht.contains(lauf.plan.komponenteName) ||
                                bericht.contains(QStringLiteral("(Fehler %1)").arg(qortest::fehlerNach(eingriff)))));
        // Where it may, the command stores what it stores on the unchanged
        // plant (a new entry in the folder still shown, an export of the
        // record as it is now), with the changed column's value as it is now
        // where it takes it from the record.
        const qortest::Eingriff art = qortest::wieBeurteilt(eingriff);
        const bool ganz = b.landet(art) && ohneFehler() &&
                          (aenderung == referenz.aenderung ||
                           (eingriff == qortest::Eingriff::FeldGeaendert &&
                            aenderung == b.nachFeldaenderung(
                                             mitFeldwert(referenz.aenderung, lauf.plan.feldwertVorher, lauf.plan.feldwertDanach))));
        if (ganz) {
        } else if (b.landet(art) && !aenderung.isEmpty()) {
            // What it stores is a part of what it stores on the unchanged
            // plant; what it leaves out (the record) it names once, in the
            // frame of a stale row, with its number; no unexpected error.
            QVERIFY2(qortest::enthaelt(referenz.aenderung, aenderung),
                     qPrintable(QStringLiteral("nicht auf den Zeilen des gezeigten Schlüssels") + alles));
            for (const QString& m : gemeldet)
                QVERIFY2(!m.contains(QStringLiteral("Es ist ein Fehler aufgetreten")), qPrintable(m + alles));
            QVERIFY2(gemeldet.size() == 1 && nenntIhn,
                     qPrintable(QStringLiteral("nicht eine Meldung, die '") + satz.name + QStringLiteral("' nennt") + alles));
        } else {
            // Nothing stored, and said once, naming the record.
            const QStringList geaendert = qortest::geaenderteTabellen(lauf.stand, qortest::tabellenStand(lauf.datenbank));
            QVERIFY2(geaendert.isEmpty(),
                     qPrintable(QStringLiteral("gespeichert in ") + geaendert.join(QStringLiteral(", ")) + alles));
            QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("nicht eine Meldung") + alles));
            QVERIFY2(nenntIhn, qPrintable(QStringLiteral("die Meldung nennt nicht '") + satz.name + QStringLiteral("'") + alles));
        }
        if (ganz) return;
        // The error a write by the record's key meets.
        const QString nummer = QStringLiteral("(Fehler %1)").arg(qortest::fehlerNach(eingriff));
        if (!wiederGefragt && !bericht.contains(nummer))
            befunde_ << QStringLiteral("Die Meldung nennt nicht ") + nummer + QStringLiteral(": ") + bericht;
        // The user logged in is another row now: his session's commands
        // are refused with words that say to log in again.
        static const QRegularExpression neuAnmelden(QStringLiteral("anmelden|melden Sie sich[^.]* an|Anmeldung"),
                                                    QRegularExpression::CaseInsensitiveOption);
        if (eingriff == qortest::Eingriff::AngemeldeterNeu && !neuAnmelden.match(bericht).hasMatch())
            befunde_ << QStringLiteral("Die Meldung sagt nicht, sich neu anzumelden: ") + bericht;
        // After a refused write, or one that left the record out, the window
        // shows what the database holds, its current row on the record
        // chosen or on none. A dialog that stays open with what was typed
        // leaves the window behind as it is until it is closed.
        const auto fenster = [this, &b, &fx, laufZeiger] {
            const QStringList gezeigt = b.gezeigt(), abgefragt = b.abfrage(fx);
            if (gezeigt != abgefragt)
                befunde_ << QStringLiteral("Das Fenster zeigt nicht, was die Datenbank enthält:\n  gezeigt:   ") +
                                gezeigt.join(QStringLiteral(" | ")) + QStringLiteral("\n  abgefragt: ") +
                                abgefragt.join(QStringLiteral(" | "));
            befunde_ << aktuelleZeilePruefen(b, *laufZeiger);
            befunde_.removeAll(QString());
        };
        if (b.zeigtNachDemDialog() && b.modalesFenster() && b.modalesFenster()->isVisible())
            nachDemDialog_ = fenster;
        else
            fenster();
        if (!lauf.dialogZu) nochEinmal(b, lauf, referenz);
    }

    // After a refusal the window's current row is the record that was
    // current, where it stands now, or no row; never a neighbour, never
    // another record under the old key.
    // "" when it is.
    static QString aktuelleZeilePruefen(const befehle::Befehl& b, const Lauf& lauf)
    {
        const QString jetzt = b.aktuelleZeile();
        if (jetzt == befehle::Befehl::kKeineAktuelleZeile) return QString();
        if (jetzt == befehle::Befehl::kNichtGesagt || lauf.aktuellVorher == befehle::Befehl::kNichtGesagt)
            return QStringLiteral("Die Zeile der Tabelle sagt nicht, welchen Datensatz die aktuelle Zeile ihres Fensters zeigt "
                                  "(aktuelleZeile)");
        const QString satz = qortest::schluesselworte(lauf.satz);
        const QString danach = qortest::schluesselworte(lauf.plan.schluesselDanach);
        const QString vorherJetzt = lauf.aktuellVorher == satz ? danach : lauf.aktuellVorher;
        QStringList erlaubt{QString(), vorherJetzt, danach};
        erlaubt.removeDuplicates();
        if (erlaubt.contains(jetzt)) return QString();
        return QStringLiteral("Die aktuelle Zeile zeigt nach der Weigerung '%1' (vorher '%2'); erlaubt: '%3'")
            .arg(jetzt, lauf.aktuellVorher, erlaubt.join(QStringLiteral("', '")));
    }

    // The same command given again by the same keys and answers ("Ja" to
    // an offer to read anew): every row it changes or deletes is one it
    // changes on the unchanged plant, the record taken where it stands now.
    void nochEinmal(befehle::Befehl& b, const Lauf& lauf, const Referenz& referenz)
    {
        const auto vorher = qortest::zeilenStand(lauf.datenbank);
        Gegeben g;
        mitEchtenMeldungen(b, referenz, g);
        if (QTest::currentTestFailed()) {
            qWarning("beim zweiten Mal");
            return;
        }
        const QStringList& prompts = g.prompts;
        const QList<qortest::Zeilenaenderung> zweite =
            ungesalzen(qortest::geaenderterInhalt(vorher, qortest::zeilenStand(lauf.datenbank)));
        QList<qortest::Zeilenaenderung> erlaubt = erlaubteZeilen(referenz.aenderung, lauf);
        QList<qortest::Zeilenaenderung> fremd;
        for (const qortest::Zeilenaenderung& z : zweite) {
            if (z.vorher.isEmpty()) continue;
            const auto it = std::find_if(erlaubt.begin(), erlaubt.end(), [&z](const qortest::Zeilenaenderung& e) {
                return e.tabelle.compare(z.tabelle, Qt::CaseInsensitive) == 0 && e.vorher == z.vorher;
            });
            if (it == erlaubt.end())
                fremd << z;
            else
                erlaubt.erase(it);
        }
        if (!fremd.isEmpty())
            befunde_ << QStringLiteral("Noch einmal gegeben, änderte der Befehl Zeilen, die er auf der unveränderten Anlage nicht "
                                       "ändert:\n") +
                            qortest::inWorten(fremd).join(QLatin1Char('\n')) + QStringLiteral("\nMeldungen beim zweiten Mal: ") +
                            prompts.join(QStringLiteral(" | ")) + QStringLiteral("\nAuf der unveränderten Anlage:\n") +
                            qortest::inWorten(referenz.aenderung).join(QLatin1Char('\n'));
    }

    std::optional<qortest::FixedClock> uhr_;
};

int main(int argc, char* argv[])
{
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    Anwendung app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    programmstilEinrichten();
    programmschriftEinrichten();
    TestBefehle tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_befehle.moc"
