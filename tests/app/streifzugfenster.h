// The windows the walk goes through, and one window's walk as it runs in a
// process of its own (the test program started again), so that a crash ends
// that process only and the test can tell what led to it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace streifzug {

enum class Anlage { Voll, Leer, NachSaat };

struct Fenster {
    QString name;          // as QOR_STREIFZUG_FENSTER finds it
    QStringList stufen;    // the levels that may open it; empty: the login, before any level
    Anlage anlage;
};

// Every window of the program that a user reaches: the login, the main
// window as every level and on the empty plant, every window of its menus,
// those only a hidden menu item or a start option opens, the windows that
// need a selection first (protocol, master data, mass change, print
// preview), those opened from another window (the single repair order, the
// position editor, the import-table picker), the table-name window and the
// reading helper's waiting window.
const QList<Fenster>& alleFenster();

// What the run's seed decides for one window's walk: level and plant.
struct Wahl {
    QString stufe;
    bool leer = false;
};
// A walk of chosen windows (befehle) runs at a level that may give the
// window's commands: a reading level only where the window has no other;
// the level the seed draws first stays when it may. stufe: the level a
// replay names, which wins when the window takes it.
Wahl waehle(const Fenster& f, quint64 saat, bool befehle = false, const QString& stufe = QString());
// The levels that may give a window's commands (change, report, plan).
QStringList befehlsStufen(const Fenster& f);

// The environment of a window's walk, set by the test for the process it starts.
inline const char* const kKind = "QOR_STREIFZUG_KIND";               // the window's name
inline const char* const kKindSaat = "QOR_STREIFZUG_KIND_SAAT";      // the walk's own seed
inline const char* const kKindSchritte = "QOR_STREIFZUG_KIND_SCHRITTE";
inline const char* const kKindOrdner = "QOR_STREIFZUG_KIND_ORDNER";  // the program folder, a copy of a plant
inline const char* const kKindStufe = "QOR_STREIFZUG_KIND_STUFE";
inline const char* const kKindProtokoll = "QOR_STREIFZUG_KIND_PROTOKOLL";
// A busy machine, made: the walk's process stands still this long after
// every step (ms), so that whatever runs by the clock comes due meanwhile.
inline const char* const kKindBremse = "QOR_STREIFZUG_KIND_BREMSE";

// Whether this process is a window's walk.
bool istKind();
// Runs the window's walk: starts the program as QOR does (login through its
// dialog, main window), opens the window and walks; the protocol gets every
// step. Returns the process's exit code: 0 when the walk ended, 3 after a Qt
// message of a broken state, 4 when the program could not be started.
int kindLauf(int argc, char* argv[]);

}  // namespace streifzug
