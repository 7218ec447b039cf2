// Messages and questions. ShowMessage is the only way any window shows a
// message or asks a question; tests replace what answers it.
#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// Button styles and answers as the program uses them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,   // the second button answers Enter
    vbDefaultButton3 = 512,
};
enum MsgResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows the prompt with the style's buttons and returns the button pressed.
int ShowMessage(const QString& prompt, int buttons = vbOKOnly);

// One line of text from the user, as typed (empty when OK was given on an
// empty box); none when the user cancelled ("Abbrechen", Esc, the close
// box) or nobody answered (see msg::ohneAntwort).
std::optional<QString> InputBox(const QString& prompt, const QString& title = QString(),
                                const QString& defaultText = QString());

namespace msg {

// When set, the handler answers every message instead of a window.
using Handler = std::function<int(const QString& prompt, int style)>;
void setHandler(Handler handler);
bool hasHandler();

// A handler's text is the one typed and confirmed; none is a cancel.
using InputHandler =
    std::function<std::optional<QString>(const QString& prompt, const QString& title, const QString& defaultText)>;
void setInputHandler(InputHandler handler);

// Whether the window of the last ShowMessage or InputBox closed without an
// answer from the user: the program was told to end (its event loops stop,
// and every window shown after that closes at once), or, for an input box,
// the window it was asked from was closed. It then returned what its close
// box gives. A question that is asked again until it is answered stops here.
bool ohneAntwort();

// The message windows themselves, used when no handler is set. beantwortet,
// when given, tells whether the user answered (see ohneAntwort).
int showMessageWindow(const QString& prompt, int style, bool* beantwortet = nullptr);
std::optional<QString> showInputWindow(const QString& prompt, const QString& title, const QString& defaultText,
                                       bool* beantwortet = nullptr);

// Whether w is one of the windows that ShowMessage and InputBox show.
bool istMeldungsfenster(const QWidget* w);

}  // namespace msg
