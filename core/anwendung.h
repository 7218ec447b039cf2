// The program's application object. It delivers every event as QApplication
// does; an error that leaves the handler of an event (a menu command, a
// button, a timer, a paint) is reported here with the program's message for
// an unexpected error, and the program goes on. Every program of the system
// that shows windows creates one in place of a QApplication:
//   Anwendung app(argc, argv);
#pragma once

#include <QApplication>

class Anwendung : public QApplication {
    Q_OBJECT
public:
    Anwendung(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
