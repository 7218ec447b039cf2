// The program's widget style: the platform's own, with its standard icons
// made once, and the program's one rule for Enter in a dialog.
//
// Icons: a style builds a standard icon anew on every request and decodes
// its pictures each time; every protocol child window asks for five of them
// (its system menu), every message box for one.
//
// Enter: no push button is auto-default. Enter in a box of a dialog presses
// the button the dialog names its default (its main command, by
// QPushButton::setDefault) or, when it names none, nothing; never the first
// button of the dialog or the last one that had the focus. A button that has
// the focus takes Enter itself while it keeps the focus, as on the desktop;
// a dialog that handles Enter before its controls do keeps doing so.
#pragma once

class QPushButton;

// Puts the style in place; call once, right after the application object is
// made and before the first window. A second call changes nothing.
void programmstilEinrichten();

// A button that Enter never presses, not even while it has the focus (the
// waiting window's "&Abbrechen": a key typed ahead never cancels a read).
// Space and its access key still press it.
void KnopfOhneEnter(QPushButton* knopf);
