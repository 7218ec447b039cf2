// What a print command does when printing fails.
//
// The engine and the report layouts pass every error on; only the print
// command decides. `printerErrors` tells the user about a known printer error
// and answers what to do; `PrintCommand` runs a command as a sequence of
// statements and acts on that answer:
//
//   print::PrintCommand cmd([this] { restoreNormalPointer(); statusBar()->clearMessage(); });
//   cmd.run([&] {
//       PrinterF& P = PrinterF::instance();
//       cmd.step([&] { P.PreviewMode = preview; });
//       cmd.step([&] { P.InitPrinter(); });
//       cmd.step([&] { zeile = Print_Protokoll_Kopf(1, data); });
//       while (...) {
//           int r = 0;
//           cmd.step([&] { r = Print_Protokoll_Zeile(data, zeile); });
//           ...
//       }
//       cmd.step([&] { P.zeig(); });
//   });
//
// A statement that fails with a known printer error is run again (Retry),
// left out (Ignore: step returns false and the command goes on) or ends the
// command (Abort: the window is put back into its normal state). Any other
// error ends the command too: the window is put back and the error is
// reported once ("Es ist ein Fehler aufgetreten", its number and
// description); the program keeps running. A command that ends early drops
// the document it began: nothing of it is printed, no PDF file is left.
#pragma once

#include <QCursor>
#include <QList>
#include <QString>
#include <functional>

namespace db {
class DbError;
}

namespace print {

enum PrinterErrorAnswer : int {
    peRetry = 0,     // run the failed statement again
    peSkip = 1,      // go on after it
    peAbandon = 2,   // stop the print command
    pePassOn = 3,    // not a printer error known here
};

// Known printer errors (396, 482, 483, 484) are shown as a critical message
// with Abort, Retry and Ignore; the answer follows the button. Every other
// number answers pePassOn without a message.
int printerErrors(int number, const QString& description);
int printerErrors(const db::DbError& error);

// The message text of a known printer error; empty for any other number.
QString printerErrorMessage(int number, const QString& description);

// Reports an error that ended a print command (critical style).
void reportPrintError(int number, const QString& description);
QString printErrorText(int number, const QString& description);

// Puts the mouse pointer back to normal (every hourglass set is taken off).
void restoreNormalPointer();

// The normal pointer for the lifetime of a dialog that the user works in
// while a command waits (the preview, the choice of a file); the command's
// hourglass comes back afterwards.
class NormalPointer {
public:
    NormalPointer();
    ~NormalPointer();
    NormalPointer(const NormalPointer&) = delete;
    NormalPointer& operator=(const NormalPointer&) = delete;

private:
    QList<QCursor> saved_;
};

class PrintCommand {
public:
    enum Outcome { NotRun, Completed, Abandoned, Cancelled, Failed };

    // restoreWindow puts the calling window back into its normal state when
    // the command ends early; without one, the mouse pointer is restored.
    explicit PrintCommand(std::function<void()> restoreWindow = {});

    // Runs one statement under the printer error protocol. Returns true when
    // it ran, false when the user chose to leave it out. Only inside run().
    bool step(const std::function<void()>& statement);

    // Runs the command; true when it ran to its end. An abandoned, cancelled
    // (no file named for a PDF job) or failed command returns false after
    // the window was restored (and, when failed, the error reported).
    bool run(const std::function<void()>& body);

    Outcome outcome() const { return outcome_; }

private:
    std::function<void()> restore_;
    Outcome outcome_ = NotRun;
};

}  // namespace print
