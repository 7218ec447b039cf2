// A window's stored place and size. Every window that keeps its geometry in
// the per-user settings reads and writes it here, with one meaning for each
// value:
//   "Left", "Top", "Width", "Height"  the outer window (its frame included)
//                                    in the normal state, in twips;
//   "WindowState"                     0 normal, 1 minimised, 2 maximised.
// A window closed maximised or minimised thus stores where it goes back to
// when it is restored, and a window that was never shown in the normal state
// keeps the place and size it was given. A value read and left alone is
// written back as it was read.
#pragma once

#include <QString>

class QWidget;

struct Fensterlage {
    // Before the key names: "Main" gives "MainLeft", "MainWindowState" ...
    QString praefix;
    // Defaults when nothing (or no number) is stored; width and height read
    // below 100 twips become 100.
    double left = 0;
    double top = 0;
    double width = 14000;
    double height = 12000;
    int windowState = 0;
    // Whether the window keeps a window state: read with the geometry, and
    // written (unless the window is minimised) when zustandSchreiben is set.
    bool mitZustand = true;
    bool zustandSchreiben = true;
    // When position and size are written.
    enum Schreiben {
        NurNormal,        // only while the window is in the normal state
        AusserMinimiert,  // unless the window is minimised
        Immer,            // in every state
    };
    Schreiben lageSchreiben = NurNormal;
};

// Reads the window's stored geometry from the section and gives it to the
// window: its frame at Left/Top (moved onto the screen when its title bar
// would lie off it), Width x Height large, then the stored state. Call it
// before the window is shown; it may also be called again for a hidden
// window. From then on the window's normal geometry is followed, also while
// it is maximised or minimised.
void fensterlageLesen(QWidget* fenster, const QString& section, const Fensterlage& art);

// Writes the window's geometry to the section as art says. A top-level
// window counts with its frame; a child window (a document window in a
// frame) with its own geometry in its parent.
void fensterlageSchreiben(QWidget* fenster, const QString& section, const Fensterlage& art);

// Forgets the window manager's frame learnt so far, as at the program's start
// (for tests that start the program's windows more than once).
void fensterrahmenVergessen();
