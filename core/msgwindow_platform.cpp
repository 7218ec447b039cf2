// The message windows: the program's own for its five styles, the platform's
// box titled "QOR" for every other style.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "core/frmMsgBoxTEF.h"
#include "core/messages.h"
#include "core/modGlobal.h"

namespace msg {

namespace {

int showPlatformMessageBox(const QString& prompt, int style, bool* beantwortet)
{
    // On the heap: it goes with the window it belongs to, should that go first.
    QPointer<QMessageBox> box = new QMessageBox(QApplication::activeWindow());
    box->setWindowTitle(QStringLiteral("QOR"));
    box->setText(prompt);
    const int icon = style & 0x70;
    box->setIcon(icon == vbCritical ? QMessageBox::Critical
                : icon == vbQuestion ? QMessageBox::Question
                : icon == vbExclamation ? QMessageBox::Warning
                : icon == vbInformation ? QMessageBox::Information
                                        : QMessageBox::NoIcon);
    struct B {
        QMessageBox::StandardButton b;
        int r;
    };
    QList<B> bs;
    switch (style & 0x0f) {
    case vbOKCancel: bs = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbAbortRetryIgnore: bs = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}}; break;
    case vbYesNoCancel: bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}}; break;
    case vbYesNo: bs = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}}; break;
    case vbRetryCancel: bs = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}}; break;
    default: bs = {{QMessageBox::Ok, vbOK}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B& b : bs) all |= b.b;
    box->setStandardButtons(all);
    // Every button in German with its access key, as in the program's own
    // window, whatever texts the platform gives: the printer-error question
    // is answered by A, W or I as a question by J or N.
    const struct {
        QMessageBox::StandardButton b;
        const char* text;
    } texte[] = {{QMessageBox::Ok, "O&K"},           {QMessageBox::Cancel, "&Abbrechen"}, {QMessageBox::Yes, "&Ja"},
                 {QMessageBox::No, "&Nein"},         {QMessageBox::Abort, "&Abbrechen"},  {QMessageBox::Retry, "&Wiederholen"},
                 {QMessageBox::Ignore, "&Ignorieren"}};
    for (const auto& t : texte)
        if (QAbstractButton* knopf = box->button(t.b)) knopf->setText(QString::fromUtf8(t.text));
    const int standard = (style >> 8) & 0x3;
    if (standard < bs.size()) box->setDefaultButton(bs[standard].b);
    const auto pressed = box->exec();
    // Gone, or still open because the program's event loops were told to stop.
    const bool offen = !box || box->isVisible();
    if (beantwortet) *beantwortet = !offen;
    delete box;
    if (!offen)
        for (const B& b : bs)
            if (b.b == pressed) return b.r;
    // Nobody answered: the answer that changes nothing, as the close box
    // gives it (a question answered "Nein" goes on with nothing).
    for (const int r : {int(vbCancel), int(vbNo), int(vbAbort)})
        for (const B& b : bs)
            if (b.r == r) return r;
    return vbOK;
}

}  // namespace

int showMessageWindow(const QString& prompt, int style, bool* beantwortet)
{
    if (beantwortet) *beantwortet = true;
    switch (style) {
    case vbOKOnly:
    case vbCritical:
    case vbExclamation:
    case vbOKCancel:
    case vbYesNo:
        strMsgPrompt = prompt;
        intMsgButtons = style;
        intMsgResult = 0;
        if (!frmMsgBoxTEF::zeig() && beantwortet) *beantwortet = false;
        return intMsgResult;
    default:
        return showPlatformMessageBox(prompt, style, beantwortet);
    }
}

}  // namespace msg
