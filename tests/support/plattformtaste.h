// A key pressed in the platform's message box (QMessageBox) as a user meets
// it on the desktop, in front of an active window of the program: once the
// box is the active window, its text and its buttons' texts are noted, then
// the key is pressed.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include "tests/support/warten.h"

namespace qortest {

class PlattformTaste : public QObject {
public:
    QString frage;
    QStringList knoepfe;   // sorted
    // The key pressed no button: the box was then ended by its first
    // button, so that the test goes on and says so.
    bool keinKnopf = false;

    PlattformTaste(Qt::Key taste, Qt::KeyboardModifiers mit)
    {
        fenster_.show();
        fenster_.activateWindow();
        bereit_ = QTest::qWaitForWindowActive(&fenster_, qortest::kWarteGrenzeMs);
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, [this, taste, mit] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (!box->isActiveWindow()) {
                if (!aktiviert_) box->activateWindow();
                aktiviert_ = true;
                return;
            }
            timer_.stop();
            frage = box->text();
            for (QAbstractButton* b : box->buttons()) knoepfe << b->text();
            knoepfe.sort();
            QTest::keyClick(box, taste, mit);
            const QList<QAbstractButton*> alle = box->buttons();
            if (std::none_of(alle.begin(), alle.end(), [](QAbstractButton* b) { return b->isDown(); }) && box->isVisible()) {
                keinKnopf = true;
                box->buttons().first()->click();
            }
        });
        timer_.start();
    }

    // The window behind the box became active.
    bool bereit() const { return bereit_; }

private:
    QWidget fenster_;
    bool bereit_ = false;
    QTimer timer_;
    bool aktiviert_ = false;
};

}  // namespace qortest
