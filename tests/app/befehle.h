// The table of the program's changing commands, each tried while another
// program holds the database, with its n-th write failing, then with the
// database free; and, on fresh plants, after another program changed the
// record the command works on (datensatz, the fourth run), and while the
// command's question waits for its answer (tests/app/tst_befehle). Every
// area of the program adds its commands in a file
// tests/app/befehle_<area>.cpp of its own:
//
//   namespace {
//   class Umbenennen : public befehle::Befehl {
//       void vorbereiten(qortest::Fixture& fx) override { … opens the window, chooses the row … }
//       void ausfuehren() override { … F2, the new name typed, Enter … }
//       QStringList fensterstand() const override { return {befehle::fokus(), …}; }
//       void gespeichert(qortest::Fixture& fx) override { QCOMPARE(…); }
//       QString meldung() const override { return QStringLiteral("Kann Umbenennung nicht durchführen"); }
//       qortest::Datensatz datensatz() const override { return befehle::anlagenzeile(kHalle, QStringLiteral("Halle 1")); }
//       QString aktuelleZeile() const override { return befehle::aktuellerSchluessel(m->tvTreeView); }
//   };
//   const befehle::Eintrag e(QStringLiteral("Hauptfenster: Umbenennen im Baum"), [] { return std::make_unique<Umbenennen>(); });
//   }
//
// The test runs in the program's application object with its style and
// font; messages are the program's real windows, answered by a click.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

#include "db/dberror.h"
#include "tests/support/eingriff.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

class QAbstractItemView;
class QComboBox;
class QTreeWidget;
class QWidget;

namespace befehle {

class Befehl {
public:
    virtual ~Befehl() = default;
    // The plant the command needs (the fixture's sample rows unless it says).
    virtual qortest::Fixture::Content inhalt() const { return qortest::Fixture::SampleRows; }
    // Adds what the command needs to the fixture's plant, opens its window as
    // the user does and chooses what the command works on (a row, a cell,
    // an open editor). Runs with the database free.
    virtual void vorbereiten(qortest::Fixture& fx) = 0;
    // The database the command changes: another program holds it in the
    // first run, and its tables must be as before afterwards. The program's
    // own unless the command writes another (the old-format import writes
    // "OldQor.mdb").
    virtual QString datenbank(qortest::Fixture& fx) const { return fx.dbPath(); }
    // Whether the other program only reads that database in the first run
    // (a shared lock: the command may read it, but cannot commit), instead
    // of holding it exclusively.
    virtual bool nurGelesen() const { return false; }
    // The command by the user's keys or clicks. It is given twice: once while
    // another program holds the database, once with the database free.
    virtual void ausfuehren() = 0;
    // The answers to the questions the command asks, in order: vbYes, vbNo,
    // vbOK, vbCancel (plain messages are answered by their one button and
    // take an answer of the list too). gehalten: for the run while the
    // database is held.
    virtual QList<int> antworten(bool gehalten) const
    {
        Q_UNUSED(gehalten);
        return {};
    }
    // The window as the user sees it, in words: what is selected and current,
    // where the focus is, which menu items are on, which editor is open and
    // what the window shows. It must be the same after the failed run as
    // before it.
    virtual QStringList fensterstand() const = 0;
    // The window after a failed run, from its stand before (fensterstand):
    // as before, unless the command puts text into the window as typing
    // does (a replacement into a cell); that text then stands there, not
    // stored, as typed text stands after a write that failed.
    virtual QStringList nachFehlschlag(const QStringList& vorher) const { return vorher; }
    // The one message of the failed run: a text it contains ("" for any).
    // The same message is expected when a write of the command fails half-way
    // (the third run, below).
    virtual QString meldung() const = 0;
    // Whether the command writes a database; a writing command gets a third
    // run, before the free one: its n-th write or sync fails (n = 1, 2, …,
    // the disk full and a failing disk in turn) until the command gets
    // through, and at every n the failure is said once, no table changes and
    // the window stays as before.
    virtual bool schreibt() const { return true; }
    // After the free run: what the user chose is stored, on the object the
    // user chose (QVERIFY and QCOMPARE inside).
    virtual void gespeichert(qortest::Fixture& fx) = 0;
    // Closes what the command's windows left open; runs also when a check
    // failed.
    virtual void aufraeumen() {}
    // The two runs, given as tabelle. A command of a modal window (the
    // recording window, the single order) opens that window here as the
    // user does and calls tabelle from inside its loop once the window is
    // filled as the user leaves it (see inModalemFenster).
    virtual void laufen(const std::function<void()>& tabelle) { tabelle(); }
    // That modal window while it is open: the table waits for the messages
    // above it, not for it.
    virtual QWidget* modalesFenster() const { return nullptr; }

    // The fourth run, "another program writes": between the window's read
    // (vorbereiten) and the command, another program changes the record the
    // command works on (every kind of qortest::Eingriff: deletes it, changes
    // its key, puts rows before it, puts another record at its rowid,
    // rebuilds its table, puts another record under its old key or its key,
    // changes a column the window shows). A command that asks is tried
    // besides with the change made the moment its first question shows,
    // then answered as antworten says. The record, as the window shows it:
    // the one the command writes or deletes (for a command on several marked
    // rows, one of them); for a command that creates a record, the record it
    // creates it in (the folder of a new entry, the component of new
    // positions); for an export, the record it reads. Empty for a command
    // that works on no record of the window's (a planning or statistics run,
    // the options): it has no fourth run.
    virtual qortest::Datensatz datensatz() const { return {}; }
    // Whether the command may rightly store what it stores after that
    // change (a new record in a folder that is still the one shown, the
    // other rows of a command on several, an export of the record as it is
    // now): then its change is a part of the one on the unchanged plant
    // (or all of it), and what it leaves out it names once. Otherwise, and
    // always when it stores nothing, it says so once, naming the record,
    // with the number of the error a write by the record's key meets
    // (qortest::fehlerNach). With rows put before the record, or its table
    // rebuilt, the command does what it does on the unchanged plant, always.
    virtual bool landet(qortest::Eingriff) const { return false; }
    // What it stores when it lands after a changed column (FeldGeaendert):
    // the change on the unchanged plant with the column's value as it is
    // now (given), and what else follows from that value (a number counted
    // per name starts anew under a new name).
    virtual QList<qortest::Zeilenaenderung> nachFeldaenderung(QList<qortest::Zeilenaenderung> aenderung) const
    {
        return aenderung;
    }
    // Whether the command is tried with that kind of change (beiDerFrage:
    // in the run at the question). A command on a whole week plans or
    // deletes what the week holds when it is given: only a change while its
    // question waits, that leaves the week's orders where they are, tells.
    virtual bool mitEingriff(qortest::Eingriff, bool beiDerFrage) const
    {
        Q_UNUSED(beiDerFrage);
        return true;
    }
    // The question at which another program makes its change in the run at
    // the question (words it contains); "" for the first question.
    virtual QString frageDesEingriffs() const { return QString(); }
    // Changes at the question for a command whose question is about no row
    // of the kinds of qortest::Eingriff (a table of an exchange file, the
    // whole plant, the rows below a folder): each is written by another
    // program into datenbank() the moment the question shows, in a row of
    // its own of the run at the question, and the question answered as on
    // the unchanged plant.
    struct FremdeAenderung {
        QString name;
        QList<qortest::FremdeAnweisung> anweisungen;
        // Words of the one message the command then gives: it stores
        // nothing, its window shows what the database holds (gezeigt,
        // abfrage), and given again the command works. Empty when the
        // question's premise still holds: the command stores what the user
        // chose (gespeichert, and pruefen) and says nothing else.
        QString meldung;
        std::function<void(qortest::Fixture&)> pruefen;
    };
    using AenderungBeiDerFrage = FremdeAenderung;
    virtual QList<FremdeAenderung> aenderungenBeiDerFrage() const { return {}; }
    // The same for changes made before the command: written after the
    // window read (vorbereiten), before the user gives the command, each in
    // a row of its own of the fourth run (anderesProgrammSchreibt). A
    // command that refuses then may refuse before it asks.
    virtual QList<FremdeAenderung> aenderungenVorDemBefehl() const { return {}; }
    // After a refusal in the fourth run: the record the window's current row
    // (or its dialog's row) shows, in the words of the datensatz's key
    // (qortest::schluesselworte: its key's values joined by "/", the other
    // records of the same table likewise); "" when no row is current. It
    // must be "" or the record that was current when the command began,
    // where it stands now: after the record's key changed, under its new
    // key; after it was deleted or another record took its key, on no row.
    // kKeineAktuelleZeile for a window that has no current row.
    virtual QString aktuelleZeile() const { return kNichtGesagt; }
    static inline const QString kKeineAktuelleZeile = QStringLiteral("(das Fenster hat keine aktuelle Zeile)");
    static inline const QString kNichtGesagt = QStringLiteral("(nicht gesagt)");
    // After the fourth run: the rows the window lists, in words, and the
    // same words from a query of the database (both empty: not compared).
    virtual QStringList gezeigt() const { return {}; }
    virtual QStringList abfrage(qortest::Fixture&) const { return {}; }
    // The window behind the command's dialog shows the database only once
    // a dialog kept open with what was typed is closed, as its message says.
    virtual bool zeigtNachDemDialog() const { return false; }
    // In gespeichert: the copies of the record that another program put
    // before it in the fourth run (the same rows with other values in the
    // key's last column, one copy of each row per value given here), which
    // a check of a whole table or list meets besides; none in the other
    // runs.
    const QStringList& kopienDavor() const { return kopienDavor_; }
    void setzeKopienDavor(const QStringList& schluessel) { kopienDavor_ = schluessel; }

private:
    QStringList kopienDavor_;
};

// A table's row: its name and how its case is made.
template <class T>
struct FallVon {
    QString name;
    std::function<std::unique_ptr<T>()> neu;
};

// The rows of the table of T, as their files added them.
template <class T>
QList<FallVon<T>>& tabelleVon()
{
    static QList<FallVon<T>> t;
    return t;
}

// Adds a row to the table of T (a static object in the area's file).
template <class T>
class EintragVon {
public:
    EintragVon(const QString& name, std::function<std::unique_ptr<T>()> neu)
    {
        tabelleVon<T>().append({name, std::move(neu)});
    }
};

// Every row of the table of T, in the order of their names.
template <class T>
QList<FallVon<T>> alleVon()
{
    QList<FallVon<T>> t = tabelleVon<T>();
    std::stable_sort(t.begin(), t.end(), [](const FallVon<T>& a, const FallVon<T>& b) { return a.name < b.name; });
    return t;
}

using Fabrik = std::function<std::unique_ptr<Befehl>()>;
using Fall = FallVon<Befehl>;
using Eintrag = EintragVon<Befehl>;

// Every command of the table, in the order of their names.
inline QList<Fall> alle() { return alleVon<Befehl>(); }

// The table of own changes beside it: another window of this program
// that shows the record a command works on (its master data, its name in
// the main window, a mass change over it, a second protocol window) changes
// it as the user does, between the command's window read and the command.
// The command's window has read nothing another program wrote: the command
// stores what it stores on the unchanged plant, says nothing but what it
// says there, and its window shows the new data. (Where the other window
// changed the very row the command writes, its refusal is right, but does
// not blame another program.)
//
//   class IdentNrGeaendert : public befehle::EigeneAenderung {
//       QStringList befehle() const override { return {QStringLiteral("Protokoll: ")}; }
//       void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) override { … the master-data dialog, OK … }
//   };
//   const befehle::EigeneEintrag e(QStringLiteral("Stammdaten: Ident-Nr. geändert"), [] { return std::make_unique<IdentNrGeaendert>(); });
class EigeneAenderung {
public:
    virtual ~EigeneAenderung() = default;
    // The commands of the table it is tried with: the beginnings of their
    // names.
    virtual QStringList befehle() const = 0;
    // Whether it is made while the command's own (modal) window is open
    // (from inside laufen, as the user reaches the other window from it);
    // otherwise before the command's window opens a dialog.
    virtual bool imBefehlsfenster() const { return false; }
    // The change through the other window, as the user makes it, on the
    // command's record (for a position: on its component). The user then
    // goes back to the command's window (the table gives it the activation
    // and the focus back).
    virtual void aendern(qortest::Fixture& fx, const qortest::Datensatz& satz) = 0;
    // A value the change gave the record and the command's window shows
    // (its caption, a field); "" when the window shows none of it.
    virtual QString zuSehen() const { return QString(); }
    // Whether the command's window shows every row as stored after its
    // command (its rows compared with the database's, in any order). Not
    // when the change was to a row the command's window shows but does not
    // write (a row of a second window over the same rows): that row it
    // reads anew with "Aktualisieren".
    virtual bool zeigtAlleZeilen() const { return true; }
    // Whether the change was to the very row the command writes: then the
    // command rightly refuses, once, stores nothing, and its words do not
    // blame another program.
    virtual bool dieselbeZeile() const { return false; }
    // What the command stores after the change (the change on the unchanged
    // plant is given), where its window read anew what the other window
    // wrote: the row the other window changed as that window stored it.
    // (A window beside a modal one that writes its rows: the command writes
    // its row all the same.) Unchanged by default.
    virtual QList<qortest::Zeilenaenderung> mitGespeichertem(QList<qortest::Zeilenaenderung> aenderung) const
    {
        return aenderung;
    }
    // Closes the windows it opened; runs also when a check failed.
    virtual void aufraeumen() {}
};

using EigeneFall = FallVon<EigeneAenderung>;
using EigeneEintrag = EintragVon<EigeneAenderung>;
inline QList<EigeneFall> alleEigenen() { return alleVon<EigeneAenderung>(); }

// The table of reads beside it: every window opened for the first time and
// again, every refresh and view switch, the search, the catalog pickers,
// the table choices and every print from a view, each tried twice. While
// another program holds the database the read says so once and shows
// either no window or exactly what it showed before, and prints nothing;
// with the database free the same read shows what a fresh query returns.
// Between vorbereiten and the two runs, aendern changes the rows behind the
// window, so that old rows shown as current are seen:
//
//   class SucheNeu : public befehle::Lesung {
//       void vorbereiten(qortest::Fixture& fx) override { … opens the window, shows its rows … }
//       void aendern(befehle::AndereArbeit& a) override { … another component matches now … }
//       void ausfuehren() override { … F5, or the menu, or the search typed … }
//       QStringList fensterstand() const override { return {…rows, captions, headings, selection…}; }
//       QStringList gezeigt() const override { return {…the rows shown, in words…}; }
//       QStringList abfrage(qortest::Fixture& fx) const override { return {…the same words, from a query…}; }
//       QString meldung() const override { return QString(); }
//   };
//   const befehle::LesungEintrag l(QStringLiteral("Hauptfenster: Aktualisieren"), [] { return std::make_unique<SucheNeu>(); });
// Another user's work on the rows behind a window, as aendern gives it: the
// statements are gathered and then written at once by another program (a
// process of its own, qortest::anderesProgrammSchreibt), as a colleague's
// SQLite tool writes them. The program's connection learns of them only by
// the database's data version, as a read of the program meets them.
//   void aendern(befehle::AndereArbeit& a) override
//   {
//       a.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Halle A' WHERE [FileIndex] = ?"), {kHalle});
//       a << qortest::kopfZeile(…);
//   }
class AndereArbeit {
public:
    void execute(const QString& sql, const QVariantList& werte = {}) { anweisungen_.append({sql, werte}); }
    AndereArbeit& operator<<(const qortest::FremdeAnweisung& a)
    {
        anweisungen_.append(a);
        return *this;
    }
    const QList<qortest::FremdeAnweisung>& anweisungen() const { return anweisungen_; }

private:
    QList<qortest::FremdeAnweisung> anweisungen_;
};

class Lesung {
public:
    virtual ~Lesung() = default;
    virtual qortest::Fixture::Content inhalt() const { return qortest::Fixture::SampleRows; }
    // Opens what the read starts from, as the user does (for a read "again":
    // the window opened and closed once before). Runs with the database free.
    virtual void vorbereiten(qortest::Fixture& fx) = 0;
    // Changes the rows the read shows, as another user's work since the
    // window last read them: written by another program into the database
    // the read reads, after vorbereiten, with the database free.
    virtual void aendern(AndereArbeit& a) = 0;
    // The database the read reads; another program holds it in the first run.
    virtual QString datenbank(qortest::Fixture& fx) const { return fx.dbPath(); }
    // The read by the user's keys or clicks, given in both runs.
    virtual void ausfuehren() = 0;
    // Answers to the questions the read asks, in order (see Befehl).
    virtual QList<int> antworten(bool gehalten) const
    {
        Q_UNUSED(gehalten);
        return {};
    }
    // What the window shows, in words (rows, captions, headings, selection,
    // loaded state): after the failed run the same as before it. Empty while
    // the window is not shown.
    virtual QStringList fensterstand() const = 0;
    // Whether a window the read opens may stay closed when the read fails
    // (an opening); a refresh keeps its window as it was.
    virtual bool oeffnet() const { return false; }
    // After the free run: the rows the window (or the print) shows, in
    // words, and the same words from a fresh query of the database.
    virtual QStringList gezeigt() const = 0;
    virtual QStringList abfrage(qortest::Fixture& fx) const = 0;
    // The one message of the failed run: a text it contains ("" for any).
    virtual QString meldung() const = 0;
    // The read ends in a print or preview: the failed run prints nothing
    // (the table counts documents and previews).
    virtual bool druckt() const { return false; }
    virtual void aufraeumen() {}
    // As Befehl::laufen and modalesFenster, for a read inside a modal window.
    virtual void laufen(const std::function<void()>& tabelle) { tabelle(); }
    virtual QWidget* modalesFenster() const { return nullptr; }
};

using LesungFall = FallVon<Lesung>;
using LesungEintrag = EintragVon<Lesung>;
inline QList<LesungFall> alleLesungen() { return alleVon<Lesung>(); }

// A row of the plant (a folder or a component) by its key, as the windows
// name it; its identification number is its own too. The manufacturer is
// shown in no list (another record of the same look differs there).
inline qortest::Datensatz anlagenzeile(const QString& index, const QString& name)
{
    qortest::Datensatz d{QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), index}}, name, {QStringLiteral("IdentNr")}};
    d.verborgen = QStringLiteral("Hersteller");
    return d;
}

// The record the current item of a tree or list of keyed items shows (the
// key its item carries, without quotes); "" for no current item.
QString aktuellerSchluessel(const QTreeWidget* ansicht);

// The message of a command or read that meets a database another program
// holds: the one frame, "… (Fehler 3260).", worded for what it is about.
QString gehalten(db::Vorhaben vorhaben, const QString& datei = QStringLiteral("QOR.mdb"));

// Pieces of a window's stand.
// The focus widget in words: its class and object name, and those of the
// window it is in.
QString fokus();
// The current index and the selected rows of a view.
QString auswahl(const QAbstractItemView* view);
// Every action of the window's menu bar with its state (on, off, hidden),
// checked after the program's own menu-state update has run.
QStringList menues(QWidget* fenster);
// The editor open in a view, with its text; "kein Editor" when none.
QString editor(const QAbstractItemView* view);
// The entries of a box's list, in order.
QStringList eintraege(const QComboBox* box);

// Until w's window is the application's active window, whose shortcuts and
// keys the user reaches: QTest::qWaitForWindowActive also holds for a dialog
// while only the window it belongs to has the focus (an access key then
// reaches that window's menu bar), and never for a window whose activation
// the window system took back for a moment after a menu while the
// application kept it (on a busy machine). A window not made active gets
// what the user's click on it gives.
bool imVordergrund(QWidget* w, int grenzeMs = qortest::kWarteGrenzeMs);
// Which windows are in front, modal, open and have the focus: for the
// message of a failed imVordergrund.
QString vorn();

// For laufen of a modal window: oeffnen opens the window (and returns when
// it has closed); once the window called name is the active modal window,
// drin runs inside its loop. A window drin leaves open is closed after it
// (QDialog::done), so that oeffnen returns.
void inModalemFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin);
// The same for an opening that may fail (a read while another program
// holds the database keeps the window closed): false when the window did
// not come up, and drin did not run.
bool wennModalesFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin);

}  // namespace befehle
