// Files the program did not write (Access files, metafiles) are read through
// libraries that a damaged file can crash or send into an endless loop. Such
// reading runs in the small helper program "qor-leser" beside the program:
// with a limit on time and memory, its crash or hang ends the helper only,
// and the caller reports the file as unreadable.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace core {

struct HilfsErgebnis {
    bool ok = false;      // the helper ran to its end and wrote its answer
    QByteArray ausgabe;   // its answer (standard output)
    QString grund;        // why there is no answer: crash, time, missing helper
};

// Runs the helper with the arguments and the bytes as its standard input;
// after zeitMs milliseconds it is killed.
HilfsErgebnis HilfsprogrammAusfuehren(const QStringList& args, const QByteArray& eingabe, int zeitMs);

// The path of the helper program: beside the running program.
QString HilfsprogrammPfad();

// Inside the helper: limits for its own address space (bytes) and processor
// time (seconds), no core file. Without effect on the address space in a
// sanitizer build, whose shadow memory needs terabytes of addresses.
void HilfsprozessBegrenzen(qint64 speicherBytes, int sekunden);

}  // namespace core
