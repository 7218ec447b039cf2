// Files the program did not write (Access files, metafiles) are read through
// libraries that a damaged file can crash or send into an endless loop. Such
// reading runs in the small helper program "qor-leser" beside the program:
// with a limit on time and memory, its crash or hang ends the helper only,
// and the caller says why the file was not read.
//
// The time limit counts the helper's processor time, not the clock: on a
// busy computer the helper gets less of the processor and takes longer, and
// a file is refused there for the same reason as on a quiet one. A helper
// that waits without computing is ended after kWanduhrFaktor times its time.
//
// On the GUI thread the program keeps running while it waits: windows are
// repainted and timers run, the pointer is the hourglass, and after a moment
// a small window shows what is read, the seconds so far with both limits,
// and the button "&Abbrechen", which ends the helper. Input to the other windows waits until the helper is done.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace core {

enum class HilfsArt {
    Ok,            // the helper ran to its end and wrote its answer
    Fehlt,         // the helper program is missing or cannot be started
    Zeitgrenze,    // it ran past its time limit and was ended
    Absturz,       // it crashed or gave up (memory, a huge answer): the file is damaged
    Abgebrochen,   // the user pressed "Abbrechen" and it was ended
};

struct HilfsErgebnis {
    HilfsArt art = HilfsArt::Absturz;
    QByteArray ausgabe;   // its answer (standard output)
    QString grund;        // why there is no answer, in words for a message
                          // ("das Lesen dauerte zu lange (länger als 20 s)")
    bool ok() const { return art == HilfsArt::Ok; }
};

// Runs the helper with the arguments and the bytes as its standard input;
// after zeitMs milliseconds of its processor time (or kWanduhrFaktor times
// that on the clock) it is killed. text says what is read, for the
// waiting window ("Lese Tabelle ExportObjekte aus Pumpen.mdb").
HilfsErgebnis HilfsprogrammAusfuehren(const QStringList& args, const QByteArray& eingabe, int zeitMs,
                                      const QString& text = QString());

// A helper kept off the processor by a busy computer gets this many times
// its processor time on the clock.
constexpr int kWanduhrFaktor = 5;

// The path of the helper program: beside the running program.
QString HilfsprogrammPfad();
// Another program in the helper's place (tests); empty: the one beside the
// running program again.
void HilfsprogrammPfadSetzen(const QString& pfad);

// Reading an outside file on a worker thread while the GUI thread stores
// what it read: the rows come over in pieces, and the waiting window shows
// the seconds, the rows stored of the rows to come and "&Abbrechen".
using Zeilenstueck = QList<QVariantList>;

// What the reading on the worker thread has at hand.
class Lieferung {
public:
    virtual ~Lieferung() = default;
    // The number of rows it will hand over, when known (for the progress).
    virtual void gesamt(qint64 zeilen) = 0;
    // Hands a piece over; waits while enough pieces wait to be stored. False
    // when the reading is to stop (cancelled, or no more rows are wanted).
    virtual bool liefern(Zeilenstueck stueck) = 0;
    // False when the reading is to stop: a step that takes long without
    // handing anything over (skipping a huge line) asks between its parts.
    virtual bool weiter() = 0;
    // A call that makes a long step of the reading return at once
    // (sqlite3_interrupt), made on the GUI thread when the user cancels;
    // taken back (an empty function) before its object goes.
    virtual void unterbrechenMit(std::function<void()> unterbrechen) = 0;
};

// Runs lesen on a worker thread; every piece it hands over is given to
// speichern on the calling thread, in order, while the event loop runs
// under the waiting window (text says what is read). speichern returns
// false when it wants no more rows. lesen may hand over nothing and leave
// its result in the caller's variables (read them after the return).
// Ok: read to the end and stored; Abgebrochen: the user cancelled (what was
// stored stays the caller's to roll back). An exception of lesen or
// speichern ends both and is thrown here. Without a window system or off
// the GUI thread, lesen runs on the calling thread and each piece goes
// straight to speichern.
HilfsErgebnis ImHintergrundLesen(const QString& text, const std::function<void(Lieferung&)>& lesen,
                                 const std::function<bool(Zeilenstueck&)>& speichern = {});

// Why a chosen file is no plain file to read ("es ist eine benannte Pipe,
// keine gewöhnliche Datei"), told from its kind without opening it: a
// named pipe waits for a writer, a device may never end. Empty for a plain
// file and for a path that does not exist.
QString KeineGewoehnlicheDatei(const QString& path);

// Opens a chosen file for reading without waiting on it: a named pipe, a
// device or a folder put in its place is not read. Empty when f is open,
// otherwise why not, in words ("keine Leserechte"). For a worker thread:
// the program's windows never wait for a file to open.
QString DateiOeffnen(QFile& f, const QString& path);

// Inside the helper: limits for its own address space (bytes) and processor
// time (seconds), no core file. Without effect on the address space in a
// sanitizer build, whose shadow memory needs terabytes of addresses.
void HilfsprozessBegrenzen(qint64 speicherBytes, int sekunden);

}  // namespace core
