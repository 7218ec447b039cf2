// Something that happens while the program's question is open: another
// program changes rows between the user's click and the answer. It runs as
// the message window with that question comes up (the program's own, or
// the platform's box of the styles it does not show), before anybody (the
// user, qortest::EchteMeldungen) can answer it.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <functional>

#include "core/frmMsgBoxTEF.h"
#include "core/modGlobal.h"

namespace qortest {

class BeiDerFrage : public QObject {
public:
    BeiDerFrage(QString frage, std::function<void()> tun) : frage_(std::move(frage)), tun_(std::move(tun))
    {
        qApp->installEventFilter(this);
    }
    ~BeiDerFrage() override { qApp->removeEventFilter(this); }
    // Whether the question came up (and tun ran, once).
    bool getan() const { return getan_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (getan_ || e->type() != QEvent::Show) return false;
        const auto* box = qobject_cast<QMessageBox*>(o);
        if ((qobject_cast<frmMsgBoxTEF*>(o) && strMsgPrompt == frage_) || (box && box->text() == frage_)) {
            getan_ = true;
            tun_();
        }
        return false;
    }

private:
    QString frage_;
    std::function<void()> tun_;
    bool getan_ = false;
};

}  // namespace qortest
