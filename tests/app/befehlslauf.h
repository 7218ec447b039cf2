// What the runs of the table of changing commands share (tst_befehle.cpp
// drives them; befehlslauf_lesen.cpp holds the reads, befehlslauf_eigene.cpp
// the run after an own change, befehlslauf_anderesprogramm.cpp the fourth
// run, another program writes): the windows waited for and made active
// again, the one frame of a failure, a refusal of a stale row where no other
// program wrote, the part of the table a run takes, and what a command
// stores and asks on the unchanged plant, the measure of its later runs.
#pragma once

#include <QApplication>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>
#include <functional>
#include <memory>

#include "tests/app/befehle.h"
#include "tests/support/eingabe.h"
#include "tests/support/eingriff.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace befehlslauf {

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
bool zurueckImFenster(const Aktiv& vorher);

template <class T>
struct Aufraeumen {
    T* b;
    ~Aufraeumen() { b->aufraeumen(); }
};

// A failure of the moment is said in the one frame, "… (Fehler 3260).", in
// every window; a message that does not name the number is another one.
bool imEinenRahmen(const QString& meldung, int nummer);

// The refusals of a stale row among the prompts (messages and questions):
// those that name the error a write meets on a row another program deleted
// or changed (3167, 3197). Where no other program wrote since the window
// read, each is a false refusal of the user's own work, said in full.
QString falscheWeigerungen(const QStringList& prompts, const QString& lauf);
#define KEINE_FALSCHE_WEIGERUNG(prompts, lauf)                                     \
    do {                                                                           \
        const QString befund_ = befehlslauf::falscheWeigerungen((prompts), (lauf)); \
        QVERIFY2(befund_.isEmpty(), qPrintable(befund_));                          \
    } while (false)

// Whether row i belongs to the part of the table this run takes:
// QOR_BEFEHLE_TEIL=k/n takes the rows k, k + n, k + 2n, … (counted from 1);
// without it, every row.
bool imTeil(int i);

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
QMap<int, Referenz>& referenzen();

// A change row by row with every password hash as one word: a hash is
// salted anew by each run that stores it.
QList<qortest::Zeilenaenderung> ungesalzen(QList<qortest::Zeilenaenderung> a);

// The questions among the prompts a message recorder answered.
QStringList fragenVon(const qortest::EchteMeldungen& m);

// Whether a prompt is the question f asked again: with other numbers, or
// after words on what changed meanwhile.
bool wiederGefragt(const QString& prompt, const QString& f);

// The answers of the fourth run: the command's own questions (as on the
// unchanged plant, their numbers aside) by the row's answers, in order; the
// same question asked again (with what changed) "Nein"; any other question
// (an offer to read the rows anew) "Ja".
qortest::EchteMeldungen::Wahl antwortwahl(const QStringList& fragen);

// The command given with the real message window, answered as on the
// unchanged plant: what the window showed once every window of the command
// is closed again and the program is idle.
struct Gegeben {
    QStringList prompts;     // every text shown
    QStringList meldungen;   // the messages that were no question
    QStringList gemeldet;    // those, and the questions the unchanged plant did not ask
};
void mitEchtenMeldungen(befehle::Befehl& b, const Referenz& referenz, Gegeben& g);

// What the command of row nr does on the unchanged plant, kept from
// its free run, or made by a run of its own.
void referenzSichern(int nr);

// The reads: each once while the database is held, then free.
void zweiLesungen(befehle::Lesung& l, qortest::Fixture& fx, qortest::UseFakePrinter& drucker);

// A print of a read onto a full disk, then with room again.
void aufVollerPlatte(befehle::Lesung& l);

// The own change made in its window; then the user clicks back into the
// command's window, where the focus was.
void eigeneAendern(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx);

// The window the command is given in, as the user left it for the own
// change.
QPointer<QWidget>& befehlsfenster();

// The command after the own change: it stores what it stores on the
// unchanged plant, refuses nothing, says what it says there, and its
// window shows what the database holds and the new data.
void nachDerEigenenAenderung(befehle::Befehl& b, befehle::EigeneAenderung& a, qortest::Fixture& fx,
                             const Referenz& referenz);

// The fourth run: another program changes the command's record (or, for a
// change of the command's own kind, the rows its question is about) between
// the window's read and the command, or while its question waits. What a row
// of it found is kept here until the row ends.
struct Lauf;
class VierterLauf {
public:
    // The rows of the fourth run (beiDerFrage: of the run at the question):
    // each command on a record, with each kind of change its record allows;
    // at the question, each command that asks (its answers say so), with
    // every kind as well: rows put before the record, another record at its
    // rowid or its table rebuilt while the question waits included.
    static void vierteLaeufe(bool beiDerFrage);
    void vierterLaufDerZeile(bool beiDerFrage);

private:
    static QList<befehle::Befehl::FremdeAenderung> fremdeAenderungen(const befehle::Befehl& b, bool beiDerFrage);
    void fremdeAenderung(befehle::Befehl& b, qortest::Fixture& fx, const befehle::Befehl::FremdeAenderung& a,
                         const Referenz& referenz, bool beiDerFrage);
    void vierterLauf(befehle::Befehl& b, qortest::Fixture& fx, qortest::Eingriff eingriff, const Referenz& referenz,
                     bool beiDerFrage);
    void vierterLaufPruefen(befehle::Befehl& b, qortest::Fixture& fx, const std::shared_ptr<const Lauf>& laufZeiger,
                            const Referenz& referenz);
    static QString aktuelleZeilePruefen(const befehle::Befehl& b, const Lauf& lauf);
    void nochEinmal(befehle::Befehl& b, const Lauf& lauf, const Referenz& referenz);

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
};

}  // namespace befehlslauf
