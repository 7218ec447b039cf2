// The walk through the program's windows: every step picks, with a seeded
// generator, a shown and enabled widget of the window in front and an action
// that fits it, and does it with the events a user's hands give (through the
// window system: a press and release that moves the focus, keys with their
// text, the close box). Messages, questions and file dialogs are answered
// with one of their buttons, inside their own modal loops: each step asks
// the event loop for the next one before it acts, so that the next step runs
// inside whatever loop the action opens.
//
// The walk is deterministic for a seed: its choices depend on the seed and
// on what the windows show once their events are handled, never on the
// clock. The program's periodic timers (the main window's, the recording
// window's) do not run by themselves but once after every step. The delays
// of the toolkit and the program that wait for a user's hand to rest (the
// name editor after a slow second click on a selected row, the scroll to a
// pressed row, the click of a button by its access key, a submenu, a delay
// of the program's own, however short) never run by the clock either: they
// all pass between two steps, as if the hand had rested there. The reading
// helper's waiting window stays hidden and the walk waits for the helper's
// end, except in the walk of that window; no step is chosen while the
// program works on a thread of its pool (a metafile drawn), nor in the
// round that hands over what such work made.
//
// Every step is written in words to the protocol before it is done, so that
// the last lines tell what led to a crash.
//
// Besides crashes the walk sees what a user would only notice later:
//   - every error that leaves a handler and reaches the program's message
//     for an unexpected error, with the handler's receiver and the stack of
//     its throw;
//   - a command still running (a running mark, core::Laufmarke, alive) when
//     the walk is back at the top of the event loop;
//   - with failures on (streifzugfehler.h), steps that meet a held database
//     or a full disk: afterwards the database must be as before the step,
//     and the next step gives the same command again, which must take
//     effect or say why not;
//   - commands on a chosen row (delete, rename, a cell's entry) that act on
//     another row or drop the input without a word;
//   - a window shown in a step that met a failure whose list shows other
//     rows than the database holds: before another program holds the
//     database for a window's reopening, it changes a row the window
//     listed, so that a reopening that shows its old list is seen;
//   - with another program's writes on (streifzugfremd.cpp), between two
//     steps (also while a question waits for its answer, and just before a
//     checked command on what it is about to write, never inside one)
//     another program (a process of its own) renumbers, deletes or inserts
//     rows of the tables behind the open windows, writes a copy or another
//     record under a key, or rebuilds a table so that every rowid moves. The
//     walk keeps what the database then holds; after each of the following
//     steps no row outside the command's own key has changed: a write on a
//     chosen row lands on the record shown or nowhere, a row shown as
//     deleted is gone, no row is stored that the user never typed, and the
//     rows the other program wrote that no window shows are changed by no
//     step.

#include <QByteArray>
#include <climits>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>

#include "tests/app/streifzugfehler.h"
#include "tests/app/streifzugfremd.h"
#include "tests/app/streifzugquellen.h"
#include "tests/support/pruefsumme.h"

class QAbstractItemView;
class QMenu;
class QWidget;

namespace streifzug {

// Random numbers that are the same for a seed on every machine (splitmix64).
class Zufall {
public:
    explicit Zufall(quint64 saat) : s_(saat) {}
    quint64 naechste();
    int zahl(int n);            // 0 … n-1; 0 when n <= 0
    bool prozent(int p);        // true in p of 100 cases
    template <class T>
    const T& eines(const QList<T>& l)
    {
        return l.at(zahl(int(l.size())));
    }

private:
    quint64 s_;
};

// The seed of one window's walk: the run's seed mixed with the window's name,
// so that a walk replays alone with the same seed.
quint64 saatFuer(quint64 saat, const QString& name);

// The protocol file, one line at a time, each written through at once:
//   "S n text"   step n
//   "N text"     a note
//   "B n text"   a finding at step n
//   "F text"     a question answered: "<changes while it waited> | <window> | <question>"
//   "E n"        the walk ended after n steps
class Protokoll {
public:
    explicit Protokoll(const QString& pfad);
    void schritt(int nr, const QString& text);
    void notiz(const QString& text);
    void befund(int nr, const QString& text);
    void ende(int schritte);
    // "F text": a question answered, with what another program changed while it waited.
    void frage(const QString& text);

private:
    void zeile(const QString& text);
    QFile datei_;
};

// The window a walk is about: how it is opened and how it is told apart. A
// walk without one walks the main window.
struct Heim {
    std::function<QString()> wie;                // the opening in words (it may choose what to open)
    std::function<void()> vorbereiten;           // then what the user does first (choosing what to open)
    std::function<void()> oeffnen;               // and the action that opens it; may run a modal loop
    std::function<bool(QWidget*)> istHeim;       // whether a shown window is it
};

class Laeufer : public QObject {
public:
    // The walk running in this process, or nullptr.
    static Laeufer* aktiv();
    Laeufer(quint64 saat, int schritte, Protokoll& protokoll);
    ~Laeufer() override;
    void setzeHeim(const Heim& heim);
    // The folder whose files the file dialogs offer.
    void setzeDateiordner(const QString& ordner) { dateiordner_ = ordner; }
    // Whether the reading helper's waiting window is walked (its own walk,
    // where the helper never ends by itself): then it comes up after its
    // delay; otherwise the walk waits for the helper's end.
    void setzeWartefensterBegehen(bool ja) { wartefensterBegehen_ = ja; }
    // A busy machine: the process stands still ms after every step.
    void setzeBremse(int ms) { bremseMs_ = ms; }
    // Starts the walk: its first step comes from the event loop.
    void starte();
    // Called once when the walk has ended and its windows are closed.
    std::function<void()> fertig;
    int gegangen() const { return gegangen_; }
    bool beendet() const { return beendet_; }
    // A finding: written to the protocol with the step it came at. art
    // tells findings of the same kind (default: the text); the same kind
    // again is only noted.
    void befund(const QString& text, const QString& art = QString());
    // The step being done, in words.
    const QString& letzterSchritt() const { return letzterSchritt_; }

    // A row of a view in words: its path (a tree's nodes above it) and the
    // texts of its cells.
    struct Zeile {
        QString pfad;
        QString text;
        bool aufgeklappt = false;   // a tree's node with its children shown
        Zeilenschluessel schluessel;   // its table and key, when the walk knows them
        QString schluesselInHand;      // the key the user's input in hand gives it once stored
        Werte werte;                // of a chosen row: what it showed of its record
        bool operator==(const Zeile& o) const { return pfad == o.pfad && text == o.text; }
    };

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Kandidat {
        double gewicht;
        std::function<void()> tun;
    };

    void takt();
    bool oben() const;
    void obenPruefen();
    bool beschaeftigt() const;
    QWidget* ziel();
    bool heimOffen() const;
    void schritt(const QString& fenster, const QString& text);
    void aktiviere(QWidget* w);
    void fahreUhren();
    void merkeUhren(QWidget* fenster);
    void verzoegerungenAblaufen();
    void liefereTimer(QObject* o, int id);

    // The kinds of steps.
    void schrittImFenster(QWidget* w);
    void schrittImMenue(QMenu* m);
    void schrittImAufklapper(QWidget* p);
    void antworte(QWidget* w);
    void dateiWaehlen(QWidget* w);
    void aufraeumen(QWidget* w);
    void ende();
    void frageNotieren(QWidget* meldung, const QString& antwort);

    QList<Kandidat> kandidaten(QWidget* w);
    void zeilenschritt(QAbstractItemView* v);
    void rad(QWidget* w);
    void groesse(QWidget* fenster);

    // Failures and the commands whose effect the walk checks.
    void fehlerschritt(QWidget* f);
    Stoerung waehleStoerung(int* n);
    void stoerungBeginnen(Stoerung art, int n);
    void stoerungBeenden();
    void listenNachStoerungPruefen();
    void andererAendert(QWidget* fenster);
    void ordnerlistenPruefen();
    QList<Kandidat> gepruefteBefehle(QWidget* f);
    void befehlGeben(const QList<Kandidat>& befehle);   // one of them, by their weights
    void loeschen(QAbstractItemView* v);
    void loeschtaste(QAbstractItemView* v, const QList<Zeile>& gewaehlt, int taste, bool nochmals);
    void umbenennen(QAbstractItemView* v);
    void umbenennenMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& name, bool nochmals);
    void zweiterKlick(QAbstractItemView* v);
    void zelleingabe(QAbstractItemView* v);
    void zelleingabeMit(QAbstractItemView* v, const QPersistentModelIndex& i, const QString& text, int abschluss,
                        bool nochmals);
    // A write on a chosen row, checked: what changed in the database is that
    // row, and a text shown as changed is stored.
    struct Schreibziel;
    std::shared_ptr<Schreibziel> schreibzielMerken(QAbstractItemView* v, const QModelIndex& i);
    void schreibzielPruefen(const std::shared_ptr<Schreibziel>& z, const QString& eingegeben);
    // The click into the row chosen left another row in hand: its save is
    // judged as that row's (one row of the table), and what follows as the
    // chosen cell's.
    void verlasseneZeilePruefen(const std::shared_ptr<Schreibziel>& z, int fremdVorher);
    QList<Zeile> zeilen(QAbstractItemView* v, bool* vollstaendig = nullptr) const;
    QList<Zeile> gewaehlteZeilen(QAbstractItemView* v) const;
    Zeile zeileVon(const QModelIndex& i, const QAbstractItemView* v = nullptr) const;
    // The row a checked command chooses among the cells z of v: after
    // another program wrote, mostly the row it changed.
    QModelIndex zeileWaehlen(QAbstractItemView* v, const QList<QModelIndex>& z);

    // Another program writes (streifzugfremd.cpp): a step of its own that
    // changes rows behind the open windows, and the check after each step
    // that follows it.
    struct Fremdwache;
    // Whether another program writes before this step (by the seed, in
    // prozent of the steps), and its writing; false when it found nothing
    // to change: no step was taken.
    bool fremdJetzt(int prozent, bool frage = false);
    bool fremdSchreibt(QWidget* f);
    // Before a checked command on row i of v (its click given): now and then
    // another program changes what the command is about to write, aimed as
    // the command table aims it.
    void fremdVorBefehl(QAbstractItemView* v, const QModelIndex& i);
    // It changes the row with key k of tabelle (shown in wo, in the view
    // ansicht) as art says; frage: the question that waits meanwhile.
    // False when it found nothing to change.
    bool fremdAusfuehren(const QString& tabelle, const QString& k, qortest::Eingriff art, const QString& wo, QAbstractItemView* ansicht,
                         QWidget* frage);
    // What the user does next: a checked command, or a row clicked and a
    // command button of the window.
    QList<Kandidat> nachFremdBefehle(QWidget* f);
    void zeileUndKnopf(QAbstractItemView* v);
    void fremdPruefen();
    void fremdGezeigtNehmen();
    // What another program changed outside the walk's own action is what the walk expects now.
    void fremdUebernehmen();
    // The key another program renumbered the row with key k of tabelle to; empty when it did not.
    QString umnummeriert(const QString& tabelle, const QString& k) const;
    // Every key it stood under since, in order, when it was renumbered again
    // (a window may show one it read on the way); the last is umnummeriert().
    // bis: only the other program's writes up to that one (by fremdZaehler_),
    // the state a view read then.
    QStringList umnummerierungen(const QString& tabelle, const QString& k, int bis = INT_MAX) const;
    // Whether another program wrote another record under the key k of tabelle
    // (the record that held it deleted, or renumbered); bis as above.
    bool andererDatensatzUnter(const QString& tabelle, const QString& k, int bis = INT_MAX) const;
    // Whether a window showed the row a changed (its key and the values it
    // held before), or a tree entry it lies below.
    // jetzt: the rows of a's table as they are now.
    bool gezeigtOderDarunter(const qortest::Zeilenaenderung& a, const qortest::Tabelleninhalt& jetzt) const;
    void fremdVergleichen(const QList<qortest::Zeilenaenderung>& aenderungen, const QMap<QString, qortest::Tabelleninhalt>& nachher);
    QStringList positionenPruefen(const QList<qortest::Zeilenaenderung>& aenderungen,
                                  const QMap<QString, qortest::Tabelleninhalt>& nachher) const;
    void archivPruefen(const QString& tabelle, const QList<qortest::Zeilenaenderung>& aenderungen,
                       const QMap<QString, qortest::Tabelleninhalt>& nachher);
    // A delete checked in the database: the rows of the view's table that it
    // removed are the chosen ones (a tree's with what lies below them), and a
    // chosen row the view no longer shows is gone.
    // weg: the rows with a key the view no longer shows.
    void loeschungPruefen(QAbstractItemView* v, const QString& taste, const QList<Zeile>& gewaehlt, const QList<Zeile>& weg,
                          const QMap<QString, qortest::Tabelleninhalt>& vorher, const QSet<QString>& gezeigtNachher);
    void texteingabe(QWidget* box);
    void taste(QWidget* w);
    void tippe(QWidget* fenster, const QString& wohin, const QString& text);
    void abschluss(QWidget* fenster);
    void zieheText(QWidget* quelle);

    // Refusals (streifzugabgleich.cpp): a message that a write or delete
    // was refused because another program changed its row (3167, 3197).
    // Once the command that brought it has ended, the window it came from
    // shows what the database holds (when the message says the window
    // behind a dialog shows it once the dialog is closed: that one then),
    // unless the message says that the window still shows what it read.
    struct Ablehnung;
    void ablehnungMerken(QWidget* meldung, const QString& text);
    // A refusal no other program's write brought: the window that refused
    // (and every window it was opened from) was shown after the last one.
    void ablehnungOhneFremdes(QWidget* meldung, QWidget* fenster, const QString& text);
    void ablehnungenPruefen();
    // Every view of the window against a fresh read; anlass says when.
    void frischPruefen(QWidget* fenster, const QString& anlass, QWidget* nurIn = nullptr);
    // Whether one of the messages shown since the n-th is a refusal.
    bool abgelehntSeit(int n) const;
    // A click on a row (streifzugabgleich.cpp): the record clicked, and the
    // one current before, as the view showed them. When only answers and the
    // other program's writes came in between, the view then stands on the
    // record clicked (or where it stands now), the one before, or no row:
    // never on a row by the position of the click.
    struct Klick;
    std::shared_ptr<Klick> klickMerken(QAbstractItemView* v, const QModelIndex& i);
    void klickPruefen(const std::shared_ptr<Klick>& k);
    // After a refused command on chosen rows, the view's current row is one
    // of them (where it stood when the view read its rows: gelesen, the
    // other program's writes it had met then; -1 when it kept the rows it
    // showed when the command began) or none.
    void cursorNachAblehnungPruefen(QAbstractItemView* v, const QString& befehl, const QList<Zeile>& gewaehlt, int gelesen);
    // The keys a chosen row may stand under now: its own, and the one the
    // other program renumbered it to.
    QSet<QString> schluesselJetzt(const QString& tabelle, const QString& k) const;
    // The keys a row a view showed under k may stand under once the view
    // read again after the other program's write bis: its own, and every key
    // a record that stood under k, whenever the view read it, was renumbered
    // to by then (a copy under the old key renumbered in turn is such a
    // record, too).
    QSet<QString> schluesselBisLesen(const QString& tabelle, const QString& k, int bis) const;
    // The cut of explorer entries and their paste into a folder
    // (streifzugausschnitt.cpp): what moves is what was shown at the cut.
    void ausschneidenEinfuegen(QAbstractItemView* liste);
    // A file dialog's damaged file (streifzugdateien.cpp): refused whole,
    // with a message that names it, nothing stored, no window opened.
    struct Dateiwahl;
    void dateiGewaehlt(const QString& pfad, const QString& endung);
    void dateiwahlPruefen();

    Zufall zufall_;
    // The walk's step comes by this timer, never by one of the program's.
    QTimer taktUhr_;
    int schritte_;
    QString letzterSchritt_;
    int taktTiefe_ = 0;
    // The event loop level in which the innermost running step runs.
    int schrittSchleife_ = 0;
    bool fehler_ = false;           // failures on
    QString vorsatz_;               // what the steps of the moment run under, in words
    int meldungen_ = 0;             // message windows shown so far
    int aufgegangen_ = 0;           // windows shown so far (messages too)
    QStringList gezeigteMeldungen_; // their texts
    QString letzteMeldung_;         // the last one answered, and how often in a row
    int gleicheMeldungen_ = 0;
    bool abwerfen_ = false;         // the next step drops the edit in hand
    int frisch_ = 0;                // steps left in a window just opened
    bool wiederOeffnen_ = false;    // the walk's own window was closed to be opened again
    QSet<QString> befundArten_;     // the kinds of findings written
    int laufmarken_ = 0;            // running marks alive at the last step back at the top
    int bejahen_ = 0;               // inside a checked command: questions mostly answered yes
    // The failure of the step running, and what it is checked against.
    std::unique_ptr<Stoerfall> stoerfall_;
    Stoerung stoerung_ = Stoerung::Gehalten;
    int stoerungAb_ = 0;            // the write it strikes first (full or failing disk)
    QMap<QString, QByteArray> standVorher_;
    int meldungenVorher_ = 0;
    QList<QPointer<QWidget>> fensterVorher_;                   // the windows shown before the step
    QMap<QAbstractItemView*, QStringList> listenVorher_;        // the rows of the lists over record sets
    bool editorVorher_ = false;     // a cell or name editor was open at the step's start
    int stoerTiefe_ = 0;            // the depth of steps the failure came at
    // The same command once more, at the next step in a window at the depth
    // it was given at.
    std::function<void()> nochmal_;
    int nochmalTiefe_ = 0;
    QMap<QString, int> aufraeumAntworten_;   // the clean-up's answers per message
    QMap<QWidget*, int> schliessversuche_;
    int gegangen_ = 0;
    // The step at which the other program last moved every row of a table
    // (a rebuild, rows put before): a rowid a window read before it no
    // longer names that row.
    QHash<QString, int> umgebautBei_;
    bool neuAngeordnet(const QString& tabelle) const;
    int aufgeraeumt_ = 0;
    int generation_ = 0;
    int neueDateien_ = 0;
    bool beendet_ = false;
    const QEvent* liefert_ = nullptr;   // the timer event the walk delivers itself
    bool wartefensterBegehen_ = false;
    bool gestartet_ = false;
    int bremseMs_ = 0;
    bool gleichtAb_ = false;
    Protokoll& protokoll_;
    Heim heim_;
    bool mitHeim_ = false;
    QString dateiordner_;
    QPointer<QWidget> heimFenster_;
    QPointer<QWidget> aktuell_;
    QList<QPointer<QWidget>> fenster_;    // shown windows, the newest last
    QList<QPointer<QTimer>> uhren_;       // the program's periodic timers
    bool fremdAn_ = false;                // another program writes between steps
    std::shared_ptr<Fremdwache> fremd_;   // what it wrote, and what the steps since may change
    bool nachFremd_ = false;              // the next step in a window gives a checked command
    int gepruefterBefehl_ = 0;            // a checked command runs: no other program writes meanwhile (but while
                                          // its question waits, when it took its stands in a Befehlsrahmen)
    int fremdZaehler_ = 0;                // the other program's writes so far
    // The other program's writes before each window was shown: a window
    // shown since its last write read what the database holds.
    QHash<QWidget*, int> fremdBeimZeigen_;
    // Rows this program itself deleted (counted by an update hook on its
    // connection), each step that deleted some with the window it acted in,
    // and how many such steps there were when each window was shown: a
    // refusal that says its record is gone is true when another window of
    // this program deleted rows since.
    qint64 eigeneLoeschungen_ = 0;
    qint64 loeschungenGezaehlt_ = 0;
    QPointer<QWidget> schrittFenster_;
    QList<QPointer<QWidget>> eigeneLoescher_;
    QHash<QWidget*, int> loescherBeimZeigen_;
    void eigeneLoeschungenZaehlen();
    int antwortSchritte_ = 0;             // steps that answered a message or were the other program's
    int fensterAufgegangen_ = 0;          // windows shown so far, messages and menus not counted
    QStringList aufgegangeneFenster_;     // and their names, in that order
    int wartefensterGezeigt_ = 0;         // the reading helper's waiting window shown so far
    QList<std::shared_ptr<Ablehnung>> ablehnungen_;
    std::shared_ptr<Dateiwahl> dateiwahl_;
    QMap<QWidget*, QStringList> frageFremd_;   // a question shown: the other program's changes while it waited
    // The orders another program reported while a question waited: once the
    // command that asked has ended, they are still reported (or booked),
    // unless it asked again (streifzugfremd.cpp).
    QMap<QWidget*, QStringList> frageBerichte_;
    struct Berichtsschutz;
    std::shared_ptr<Berichtsschutz> berichtsschutz_;
    void berichteSchuetzen(QWidget* frage, const QString& antwort);
    void berichtsschutzPruefen();

    // The stands a checked command judges by, taken anew when another
    // program writes while the command's question waits: the command is
    // judged by what the database held just before its own write, and by
    // what the windows showed when it began. The rows it is about (table,
    // keys) are those the other program then mostly changes.
    struct Befehlsstand {
        QMap<QString, qortest::Tabelleninhalt>* stand;
        std::function<bool(const QString&)> nur;
    };
    QList<Befehlsstand> befehlsstaende_;
    QString befehlsTabelle_;
    QStringList befehlsSchluessel_;

public:
    class Befehlsrahmen {
    public:
        Befehlsrahmen(Laeufer& l, QMap<QString, qortest::Tabelleninhalt>* stand, std::function<bool(const QString&)> nur = {},
                      const QString& tabelle = QString(), const QStringList& schluessel = QStringList());
        ~Befehlsrahmen();
        Befehlsrahmen(const Befehlsrahmen&) = delete;
        Befehlsrahmen& operator=(const Befehlsrahmen&) = delete;

    private:
        Laeufer& l_;
        QString tabelle_;
        QStringList schluessel_;
    };
};

// The text pool of the walk and the words for a text in the protocol.
const QStringList& textvorrat();
QString inWorten(const QString& text);

}  // namespace streifzug
