// What the commands of the protocols and of the master data share in the
// table of changing commands (tests/app/befehle_protokolle.cpp,
// befehle_stammdaten.cpp): the components they work on, the windows a row
// leaves, the window active again after a message, and a modal window a
// read opens.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>

#include "tests/app/befehle.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace befehle::protokolle {

inline const QString kPumpe = QStringLiteral("0000000002");   // 000001/0000 "Pumpe", 000001/0010 "Lager prüfen"
inline const QString kMotor = QStringLiteral("0000000003");   // no positions

inline qortest::Datensatz komponente(const QString& index, const QString& name)
{
    return befehle::anlagenzeile(index, name);
}

// Deletes the windows a row left open; an entry refused there is dropped
// without its messages.
inline void wegraeumen(std::initializer_list<QWidget*> fenster)
{
    qortest::MessageRecorder still;
    for (QWidget* w : fenster) delete w;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The window active again after a message (fensterstand reads its focus).
inline void wiederAktiv(QWidget* fenster)
{
    if (fenster) (void)qortest::wiederAktiv(fenster);
}

// A modal window the read opens, met as the user meets it: once it is the
// active window, fasse takes what it shows and schliesse closes it.
inline void wennOffen(const std::function<QWidget*()>& fenster, const std::function<void()>& fasse,
                      const std::function<void()>& schliesse, QTimer& warten)
{
    warten.setInterval(10);
    QObject::connect(&warten, &QTimer::timeout, [fenster, fasse, schliesse, &warten] {
        QWidget* f = fenster();
        if (!f || QApplication::activeModalWidget() != f || !f->isActiveWindow()) return;
        warten.stop();
        fasse();
        schliesse();
    });
    warten.start();
}

}  // namespace befehle::protokolle
