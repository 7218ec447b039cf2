// Something that happens while the program's question is open: another
// program changes rows between the user's click and the answer. It runs as
// the message window with that question comes up, before anybody (the
// user, qortest::EchteMeldungen) can answer it: at the first message of
// the text given, or question whose words contain it; with no text given,
// at the first question of any words (the program's message window with "&Ja" or
// "Abbrechen", the platform's box with more than one button).
#pragma once

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QString>
#include <functional>

#include "core/frmMsgBoxTEF.h"
#include "core/messages.h"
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
    // The question's words.
    const QString& gefragt() const { return gefragt_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (getan_ || e->type() != QEvent::Show) return false;
        QString text;
        bool frage = false;
        if (qobject_cast<frmMsgBoxTEF*>(o)) {
            text = strMsgPrompt;
            frage = intMsgButtons == vbYesNo || intMsgButtons == vbOKCancel;
        } else if (auto* plattform = qobject_cast<QMessageBox*>(o)) {
            text = plattform->text();
            frage = plattform->buttons().size() > 1;
        } else {
            return false;
        }
        if (frage_.isEmpty() ? frage : text == frage_ || (frage && text.contains(frage_))) {
            getan_ = true;
            gefragt_ = text;
            tun_();
        }
        return false;
    }

private:
    QString frage_;
    std::function<void()> tun_;
    bool getan_ = false;
    QString gefragt_;
};

}  // namespace qortest
