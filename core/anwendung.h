// The program's application object. It delivers every event as QApplication
// does; an error that leaves the handler of an event (a menu command, a
// button, a timer, a paint) is reported here with the program's message for
// an unexpected error, and the program goes on. When a modal window (a
// message, a dialog) closes, the window that was active as it opened asks
// for the activation back: a desktop gives it back by itself as a rule, but
// not always (openbox, closing a message over a dialog, can leave no window
// active, and the keys the user types then go nowhere). Every program of the system
// that shows windows creates one in place of a QApplication:
//   Anwendung app(argc, argv);
#pragma once

#include <QApplication>
#include <QEvent>
#include <functional>

class Anwendung : public QApplication {
    Q_OBJECT
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // A witness of every error that leaves a handler: called inside the
    // catch, while the error is the current exception, before its message
    // is shown, with the event's receiver (null when the handler deleted it)
    // and the event's type. The walk through the windows sets one; the
    // program sets none.
    using Zeuge = std::function<void(QObject* empfaenger, QEvent::Type ereignis)>;
    static void setzeZeuge(Zeuge zeuge);
};
