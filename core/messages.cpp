#include "core/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>

#include "core/frmMsgBoxTEF.h"

namespace {
msg::Handler g_handler;
msg::InputHandler g_inputHandler;
bool g_beantwortet = true;

// Ends a question when the window it was asked from is closed (hidden, not
// minimised): nobody is left to answer it there.
class FensterWache : public QObject {
public:
    FensterWache(QWidget* fenster, QDialog* frage) : fenster_(fenster), frage_(frage)
    {
        if (fenster) fenster->installEventFilter(this);
    }
    ~FensterWache() override
    {
        if (fenster_) fenster_->removeEventFilter(this);
    }
    bool verlassen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched == fenster_ && !fenster_->isVisible() && frage_ &&
            frage_->isVisible()) {
            verlassen = true;
            frage_->reject();
        }
        return false;
    }

private:
    QPointer<QWidget> fenster_;
    QPointer<QDialog> frage_;
};

}  // namespace

int ShowMessage(const QString& prompt, int buttons)
{
    g_beantwortet = true;
    if (g_handler) return g_handler(prompt, buttons);
    return msg::showMessageWindow(prompt, buttons, &g_beantwortet);
}

std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    g_beantwortet = true;
    if (g_inputHandler) return g_inputHandler(prompt, title, defaultText);
    return msg::showInputWindow(prompt, title, defaultText, &g_beantwortet);
}

namespace msg {

void setHandler(Handler handler) { g_handler = std::move(handler); }
bool hasHandler() { return bool(g_handler); }
bool ohneAntwort() { return !g_beantwortet; }
void setInputHandler(InputHandler handler) { g_inputHandler = std::move(handler); }

bool istMeldungsfenster(const QWidget* w)
{
    return qobject_cast<const frmMsgBoxTEF*>(w) || qobject_cast<const QMessageBox*>(w) || qobject_cast<const QInputDialog*>(w);
}

std::optional<QString> showInputWindow(const QString& prompt, const QString& title, const QString& defaultText,
                                       bool* beantwortet)
{
    QWidget* fenster = QApplication::activeWindow();
    // Made here rather than by QInputDialog::getText, to see how it ended.
    QPointer<QInputDialog> box = new QInputDialog(fenster);
    box->setWindowTitle(title.isEmpty() ? QStringLiteral("QOR") : title);
    box->setLabelText(prompt);
    box->setTextValue(defaultText);
    // One size, the one its text needs: the desktop gives it no strip to
    // resize it by. (Its size hint builds the dialog's layout.)
    box->adjustSize();
    if (QLayout* l = box->layout()) l->setSizeConstraint(QLayout::SetFixedSize);
    const FensterWache wache(fenster, box);
    const bool ok = box->exec() == QDialog::Accepted;
    // Gone with its window, closed with it, or still open because the
    // program's event loops were told to stop: nobody answered.
    const bool offen = box && box->isVisible();
    if (beantwortet) *beantwortet = box && !offen && !wache.verlassen;
    std::optional<QString> t;
    if (box && ok) t = box->textValue();
    delete box;
    return t;
}

}  // namespace msg
