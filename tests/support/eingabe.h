// Input as a user gives it, through real events: keys with the text X11
// sends with them, paste from the clipboard, drop, Tab, Enter and Esc.
//   qortest::tippe(box, "2016");          // one key per character
//   qortest::einfuegen(box, "ab12");      // clipboard, then Ctrl+V
//   qortest::entf(box);                   // Delete, text "\x7f"
#pragma once

#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <initializer_list>

#include "core/messages.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace qortest {

// Puts the focus into w (its window made active first).
void fokus(QWidget* w);
// Makes w's window the active one again, as the desktop does after a
// message: the window gives the focus back to the widget that had it.
void aktiviere(QWidget* w);
// Sends the window manager a request of the extended window manager hints
// (e.g. "_NET_CLOSE_WINDOW") for w's window with the given data, as a click
// on the window's close box does. False without a window manager (the
// offscreen platform).
bool wunschAnFenstermanager(QWidget* w, const char* nachricht, std::initializer_list<quint32> daten);
// What the X server and the window manager hold of the focus and of the
// windows given: the focused X window, the manager's active window, and
// each window's X id, map state and window manager states. Empty without
// a window manager. For the message of a failed check.
QString fenstermanagerSicht(const QList<QWidget*>& fenster);
// The X window that has the keyboard focus on the X server now (0 for
// none, 1 for the window under the pointer); 0 without an X server (the
// offscreen platform).
quint32 xFokus();
// The window the window manager names active (_NET_ACTIVE_WINDOW); 0 for
// none or without an X server.
quint32 fenstermanagerAktiv();
// While it lives, the X server serves this program's connection only: the
// window manager's requests wait, so a check sees what the program itself
// did (its own requests are served at once). Nothing without an X server.
class XServerAngehalten {
public:
    XServerAngehalten();
    ~XServerAngehalten();
    XServerAngehalten(const XServerAngehalten&) = delete;
    XServerAngehalten& operator=(const XServerAngehalten&) = delete;

private:
    bool gehalten_ = false;
};
// A user's key or click reaches the program as an X event that carries the
// X server's time, and the program sends its requests (the focus given
// back after a dialog, the clipboard taken) with the time of the last event
// it saw; the X server ignores a focus request older than its last change
// of the focus. A test's input carries no time: this brings the program's
// time up to the X server's now, as a user's input does. False without an
// X server, or while XServerAngehalten holds it. Every key and mouse button
// a test presses or lets go does this first, in every test program that
// uses these helpers (set up as its application starts).
bool xZeitNachfuehren();
// Types text into w, one key press and release per character.
void tippe(QWidget* w, const QString& text);
// The Delete key with its X11 text "\x7f", and Backspace with "\b".
void entf(QWidget* w);
void rueck(QWidget* w);
// Selects the whole text of a line edit or of an editable combo box.
void markiere(QWidget* w);
// Puts text on the clipboard and presses Ctrl+V (text "\x16") in w.
void einfuegen(QWidget* w, const QString& text);
// Drops text onto w as a drag from another program would.
void fallenLassen(QWidget* w, const QString& text);
// Drags the selected text of quelle (a line edit or a plain text box) with
// the mouse onto ziel and lets it go there, as a user does: a move inside
// the program through the platform's drag. Returns when the drag has ended.
void ziehe(QWidget* quelle, QWidget* ziel);
// Tab, Enter (text "\r") and Esc (text "\x1b") sent to the widget that has
// the focus in w's window, as the keyboard does.
void tab(QWidget* w);
void enter(QWidget* w);
void esc(QWidget* w);
// A click of the left button at p in w as the desktop gives it: press and
// release go through the window system to w's window, so that a message
// which the press brings up takes the release, as it does for a user, whose
// hand lets go while the message comes up (a release sent straight to w
// would still reach it).
void klickeDurchsFenster(QWidget* w, const QPoint& p);
// A menu command chosen with the mouse: a click on the menu's title in the
// menu bar, then on the item (in the submenu unter, when given, which the
// keyboard opens: arrow keys to its title, then Right).
void waehle(QMenuBar* leiste, QMenu* menu, QAction* item, QMenu* unter = nullptr);
// A command that opens a modal window, run as the user meets it: oeffnen
// opens the window (and returns once it has closed); as soon as the window
// called name is shown as the active modal window, drin runs inside its
// loop. A dialog drin leaves open is closed after it (rejected), so that
// oeffnen returns.
void inModalemFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin);
// The same for an opening that may fail: false when the window did not open.
bool wennModalesFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin);
// The text of a line edit or of an editable combo box.
QString text(QWidget* w);
// One case of a table of inputs: w (a line edit or an editable combo box)
// holds vorher and gets the focus with the cursor at the start; then eingabe
// arrives by weg: "tippe", "einfuegen", "fallen" or "entf" (Delete, eingabe
// unused). Returns the box's text afterwards.
QString gibEin(QWidget* w, const QString& weg, const QString& vorher, const QString& eingabe);

// While it lives, every real message window of the program (which takes the
// focus as it opens, unlike MessageRecorder's answers) is recorded and
// answered by a mouse click once it is the active window: a message on its
// OK button, a question on the button of the next answer given to antworte
// (vbYes, vbNo, vbOK, vbCancel), or, when none is left, on "&Nein" or
// "&Abbrechen". The platform's box (the styles the program's own window
// does not show) is answered the same way.
class EchteMeldungen : public QObject {
public:
    EchteMeldungen();
    void antworte(std::initializer_list<int> antworten) { antworten_ = antworten; }
    void antworte(const QList<int>& antworten) { antworten_ = antworten; }
    // Chooses the answer to a question itself (its text given), without
    // taking one of antworte; std::nullopt leaves it to them.
    using Wahl = std::function<std::optional<int>(const QString& frage)>;
    void waehle(Wahl wahl) { wahl_ = std::move(wahl); }
    QStringList prompts;
    // For each prompt, whether it was a question (more than one answer).
    QList<bool> fragen;
    // The messages that were no question: the reports of an error, a count…
    QStringList meldungen() const;

private:
    QTimer timer_;
    QList<int> antworten_;
    Wahl wahl_;
};

}  // namespace qortest
