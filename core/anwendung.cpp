#include "core/anwendung.h"

#include <QScopedValueRollback>
#include <cstdio>

#include "core/errorreport.h"
#include "core/startup.h"

Anwendung::Anwendung(int& argc, char** argv) : QApplication(argc, argv) {}

bool Anwendung::notify(QObject* receiver, QEvent* event)
{
    // While the message of one error is open, a second error is written to
    // the error output only: the message window itself stays answerable.
    static bool meldet = false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnded&) {
        throw;   // the immediate end that tests ask for
    } catch (...) {
        if (meldet) {
            const CurrentError e = currentError();
            std::fprintf(stderr, "QOR: %d %s\n", e.number, qPrintable(e.description));
            return false;
        }
        const QScopedValueRollback melden(meldet, true);
        try {
            ShowUnexpectedError();
        } catch (...) {
            std::fputs("QOR: Fehler beim Melden eines Fehlers\n", stderr);
        }
        return false;
    }
}
