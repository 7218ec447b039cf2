#include "core/messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "core/frmMsgBoxTEF.h"

namespace {
msg::Handler g_handler;
msg::InputHandler g_inputHandler;
}  // namespace

int ShowMessage(const QString& prompt, int buttons)
{
    if (g_handler) return g_handler(prompt, buttons);
    return msg::showMessageWindow(prompt, buttons);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    if (g_inputHandler) return g_inputHandler(prompt, title, defaultText);
    return msg::showInputWindow(prompt, title, defaultText);
}

namespace msg {

void setHandler(Handler handler) { g_handler = std::move(handler); }
bool hasHandler() { return bool(g_handler); }
void setInputHandler(InputHandler handler) { g_inputHandler = std::move(handler); }

bool istMeldungsfenster(const QWidget* w)
{
    return qobject_cast<const frmMsgBoxTEF*>(w) || qobject_cast<const QMessageBox*>(w) || qobject_cast<const QInputDialog*>(w);
}

QString showInputWindow(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString t = QInputDialog::getText(QApplication::activeWindow(), title.isEmpty() ? QStringLiteral("QOR") : title,
                                            prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? t : QString(QLatin1String(""));
}

}  // namespace msg
