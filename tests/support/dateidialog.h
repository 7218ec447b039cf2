// The program's real file dialog answered as the user answers it: while an
// EchterDateidialog lives, each file dialog that comes up (Qt's own dialog,
// as on a desktop without a dialog of the platform) gets, once it is the
// active window, the path typed into its name field and Enter; a list of
// completions the typing opens is closed first, as the user closes it.
//   qortest::EchterDateidialog dialog(pfad);
//   … the command that asks for a file …
//   QCOMPARE(dialog.beantwortet, 1);
// The exchange's dialog seam (exchange::setDateiDialog) must be empty.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "tests/support/eingabe.h"

namespace qortest {

class EchterDateidialog : public QObject {
public:
    explicit EchterDateidialog(const QString& pfad) : pfad_(pfad)
    {
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d->property("qortest_beantwortet").toBool()) return;
            // The user answers the dialog in front of him.
            if (!d->isActiveWindow()) {
                d->activateWindow();
                return;
            }
            auto* feld = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!feld) return;
            d->setProperty("qortest_beantwortet", true);
            ++beantwortet;
            const QPointer<QFileDialog> dialog(d);
            fokus(feld);
            markiere(feld);
            tippe(feld, pfad_);
            if (!dialog) return;
            if (QCompleter* c = feld->completer(); c && c->popup() && c->popup()->isVisible()) esc(c->popup());
            if (dialog) enter(feld);
        });
        timer_.start();
    }
    void setPfad(const QString& pfad) { pfad_ = pfad; }
    int beantwortet = 0;

private:
    QString pfad_;
    QTimer timer_;
};

}  // namespace qortest
