// The rules of input boxes, one per kind of field, held in one place: which
// characters a box takes, whatever way the text arrives (typed keys, paste,
// drag and drop, the box's context menu), what a whole value must be when the
// window stores it, and the check a box runs when it is left, which a dialog
// also runs before it acts on Enter or OK.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QFocusEvent;
class QLineEdit;
class QWidget;

namespace eingabe {

enum class Art {
    Text,      // any character; the length is the box's limit
    Ziffern,   // the digits "0" to "9"
    Dezimal,   // digits and the decimal comma
    Woche,     // digits; a whole value is empty or a week from 1 to 52
    Jahr,      // digits; a whole value is empty or a year of up to four digits
};

// Whether a character / every character of a text passes the rule.
bool zeichenErlaubt(Art art, QChar c);
bool textErlaubt(Art art, const QString& text);

// Whether a whole value passes the rule (an empty value passes): Ziffern and
// Jahr digits only, Dezimal a number with the decimal comma, Woche a whole
// number from 1 to 52 ("6" and "06" alike).
bool wertGueltig(Art art, const QString& text);

// Puts the rule on a box: a change that brings a refused character into it,
// or makes it longer than maxLaenge (0: no limit of the rule's own), is
// refused with the beep, whether typed, pasted, dropped or inserted through
// the context menu. A change that only removes text always passes, so a
// stored value that breaks the rule can still be corrected. Text set by the
// program is not refused here: the windows check it again when they store.
// The box beeps too when its own maximum length stops an input. A drop
// that brings a refused character or does not fit whole is not taken: the
// drag ends as ignored, so that a moved text stays in its source box.
void setzeRegel(QLineEdit* box, Art art, int maxLaenge = 0);
void setzeRegel(QComboBox* box, Art art, int maxLaenge = 0);
// Changes the length of a rule already set.
void setzeLaenge(QWidget* box, int maxLaenge);

// How often a box with a rule has refused an input with the beep since the
// program started; a test reads it before and after an input.
int piepZahl();

// An editable combo box keeps its text as typed: no inline completion.
void ohneErgaenzung(QComboBox* box);
// An editable combo box gets new entries (a value list read anew): the text
// it shows stays, and no entry is chosen.
void eintraegeSetzen(QComboBox* box, const QStringList& eintraege);

// The box (a line edit, an editable combo box, not its line edit, which has no
// focus of its own, or a text box) selects its whole text on the focus: at
// once, so that a key given with the focus (typed ahead while the window
// opened) replaces it too; by a click, when let go unless it dragged over a part.
void markiereBeimFokus(QWidget* box);

// Whether a focus-out is the user leaving a box for another control of its
// window: not a message or another window taking the activation, not a
// popup taking the focus (a menu, or the box's own list, which the first
// time it opens takes the focus twice, the second time for its list view).
bool verlaesst(const QFocusEvent* e);

// The check of a box when it is left. It runs when the box loses the focus
// to another control of the window (not to a message or popup), after the
// focus change has ended; fokusPruefen runs it at once. The check returns
// False when it refused the text (it has shown its message and put the focus
// back).
void beimVerlassen(QWidget* box, std::function<bool()> pruefung);

// Runs the leave check of the box that has the focus in window, once: the
// dialogs call it first when Enter or OK is to act. False when it refused.
bool fokusPruefen(QWidget* window);

}  // namespace eingabe
