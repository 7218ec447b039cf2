/*
 * Turns known printer error numbers into an Abort/Retry/Ignore message and an answer, and runs a
 * print command as guarded steps. step acts on that answer: it runs the statement again, skips it,
 * or throws the local Abandon, which only run catches. run records the outcome, drops a document
 * left open, restores the window and then reports a failure. NormalPointer empties the
 * override-cursor stack for a dialog and rebuilds it afterwards.
 */
#include "print/printerrors.h"

#include <QApplication>

#include "core/errorreport.h"
#include "core/messages.h"
#include "db/dberror.h"
#include "print/PrinterF.h"
#include "print/printdevice.h"

namespace print {

namespace {
// Thrown by a step when the user abandons the command.
struct Abandon {};
}  // namespace

QString printerErrorMessage(int number, const QString& description)
{
    switch (number) {
    case errPrinterPropertyInPage: return description;
    case errPrinter:
        return QStringLiteral("Es liegt ein Druckerfehler vor. Bitte überprüfen Sie ") + QStringLiteral(" ")
               + QStringLiteral("die Druckereinstellungen und ihren Drucker auf Fehler");
    case errPrinterProperty: return QStringLiteral("Der Druckertreiber unterstützt die geforderte Eigenschaft nicht");
    case errPrinterUnavailable: return QStringLiteral("Der Druckertreiber ist nicht verfügbar");
    default: return QString();
    }
}

int printerErrors(int number, const QString& description)
{
    switch (number) {
    case errPrinterPropertyInPage:
    case errPrinter:
    case errPrinterProperty:
    case errPrinterUnavailable: break;
    // Unknown numbers get no message; step then rethrows them, so run reports them as a failure.
    default: return pePassOn;
    }
    switch (ShowMessage(printerErrorMessage(number, description), vbCritical + vbAbortRetryIgnore)) {
    case vbRetry: return peRetry;
    case vbIgnore: return peSkip;
    // OK and Cancel are not among the box's buttons; they are taken as Abort. Any other answer
    // passes the error on.
    case vbAbort:
    case vbOK:
    case vbCancel: return peAbandon;
    default: return pePassOn;
    }
}

int printerErrors(const db::DbError& error)
{
    return printerErrors(error.number(), error.description());
}

QString printErrorText(int number, const QString& description)
{
    // Worded as the other windows' "Es ist ein Fehler aufgetreten" reports;
    // a print only reads.
    return textUnexpectedError(number, description, db::Vorhaben::Lesen);
}

void reportPrintError(int number, const QString& description)
{
    ShowMessage(printErrorText(number, description), vbCritical);
}

void restoreNormalPointer()
{
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

NormalPointer::NormalPointer()
{
    while (QApplication::overrideCursor()) {
        // Prepending keeps the stack's order. Example: with hourglass on top of arrow, the list
        // becomes [arrow, hourglass], so the destructor sets the hourglass last and it is on top
        // again.
        saved_.prepend(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
    }
}

NormalPointer::~NormalPointer()
{
    for (const QCursor& c : saved_) QApplication::setOverrideCursor(c);
}

PrintCommand::PrintCommand(std::function<void()> restoreWindow) : restore_(std::move(restoreWindow))
{
    // Without a restore function, the pointer is still put back after an early end.
    if (!restore_) restore_ = &restoreNormalPointer;
}

bool PrintCommand::step(const std::function<void()>& statement)
{
    for (;;) {
        try {
            statement();
            return true;
        } catch (const db::DbError& e) {
            switch (printerErrors(e)) {
            // The statement runs again as long as the user keeps choosing Retry.
            case peRetry: continue;
            case peSkip: return false;
            // Abandon unwinds the rest of the body up to run, which alone catches it.
            case peAbandon: throw Abandon{};
            default: throw;
            }
        }
    }
}

bool PrintCommand::run(const std::function<void()>& body)
{
    CurrentError error;
    try {
        body();
        outcome_ = Completed;
        return true;
    } catch (const Abandon&) {
        outcome_ = Abandoned;
    } catch (const PrintCancelled&) {
        outcome_ = Cancelled;
    } catch (...) {
        outcome_ = Failed;
        error = currentError();
    }
    // A document the command began and did not end is dropped: no half
    // sheet goes to the printer, and no PDF file is left under the name the
    // user chose.
    if (outcome_ == Failed || outcome_ == Abandoned) PrinterF::instance().printer().killDoc();
    restore_();
    // The report comes after restore_, so the message appears over a window in its normal state.
    if (outcome_ == Failed) reportPrintError(error.number, error.description);
    return false;
}

}  // namespace print
