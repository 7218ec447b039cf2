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
// on what the windows show, never on the clock; the program's periodic
// timers (the main window's, the recording window's) do not run by
// themselves but once after every step.
//
// Every step is written in words to the protocol before it is done, so that
// the last lines tell what led to a crash.
#pragma once

#include <QFile>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemView;
class QMenu;
class QTimer;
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
//   "B text"     a finding (the walk ends)
//   "E n"        the walk ended after n steps
class Protokoll {
public:
    explicit Protokoll(const QString& pfad);
    void schritt(int nr, const QString& text);
    void notiz(const QString& text);
    void befund(const QString& text);
    void ende(int schritte);

private:
    void zeile(const QString& text);
    QFile datei_;
};

// The window a walk is about: how it is opened and how it is told apart. A
// walk without one walks the main window.
struct Heim {
    std::function<QString()> wie;                // the opening in words (it may choose what to open)
    std::function<void()> oeffnen;               // then opens it as the user does; may run a modal loop
    std::function<bool(QWidget*)> istHeim;       // whether a shown window is it
};

class Laeufer : public QObject {
public:
    Laeufer(quint64 saat, int schritte, Protokoll& protokoll);
    ~Laeufer() override;
    void setzeHeim(const Heim& heim);
    // The folder whose files the file dialogs offer.
    void setzeDateiordner(const QString& ordner) { dateiordner_ = ordner; }
    // Starts the walk: its first step comes from the event loop.
    void starte();
    // Called once when the walk has ended and its windows are closed.
    std::function<void()> fertig;
    int gegangen() const { return gegangen_; }
    bool beendet() const { return beendet_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct Kandidat {
        double gewicht;
        std::function<void()> tun;
    };

    void takt();
    bool beschaeftigt() const;
    QWidget* ziel();
    bool heimOffen() const;
    void schritt(const QString& fenster, const QString& text);
    void aktiviere(QWidget* w);
    void fahreUhren();
    void merkeUhren(QWidget* fenster);

    // The kinds of steps.
    void schrittImFenster(QWidget* w);
    void schrittImMenue(QMenu* m);
    void schrittImAufklapper(QWidget* p);
    void antworte(QWidget* w);
    void dateiWaehlen(QWidget* w);
    void aufraeumen(QWidget* w);
    void ende();

    QList<Kandidat> kandidaten(QWidget* w);
    void zeilenschritt(QAbstractItemView* v);
    void texteingabe(QWidget* box);
    void taste(QWidget* w);
    void tippe(QWidget* fenster, const QString& wohin, const QString& text);
    void abschluss(QWidget* fenster);
    void zieheText(QWidget* quelle);

    Zufall zufall_;
    int schritte_;
    int gegangen_ = 0;
    int aufgeraeumt_ = 0;
    int generation_ = 0;
    int neueDateien_ = 0;
    bool beendet_ = false;
    bool liefert_ = false;
    bool gleichtAb_ = false;
    Protokoll& protokoll_;
    Heim heim_;
    bool mitHeim_ = false;
    QString dateiordner_;
    QPointer<QWidget> heimFenster_;
    QPointer<QWidget> aktuell_;
    QList<QPointer<QWidget>> fenster_;    // shown windows, the newest last
    QList<QPointer<QTimer>> uhren_;       // the program's periodic timers
};

// The text pool of the walk and the words for a text in the protocol.
const QStringList& textvorrat();
QString inWorten(const QString& text);

}  // namespace streifzug
