// The layout of the old-format import window, in twips: the grid over the
// chosen old table grows with the window's height, the button sits along its
// bottom edge over the whole width; the grid over the live positions keeps
// its designed place beside it.
#pragma once

#include <QRect>

namespace exchange {

// The designed places (twips) of the window "Import". The grid rectangles
// include the caption bar of the grid over the old table.
struct ImportEntwurf {
    static constexpr int kGrid1Left = 0;
    static constexpr int kGrid1Top = 0;
    static constexpr int kGrid1Width = 7620;
    static constexpr int kGrid2Left = 7680;
    static constexpr int kCaptionHeight = 255;   // the caption bar of the grid over the old table
    static constexpr int kGrid2Top = kCaptionHeight;   // its rows level with the old table's
    static constexpr int kGrid2Width = 7560;
    static constexpr int kGrid2Height = 10215;
    // The outer window counts its caption, menu bar and borders on top of the
    // inner area the controls are placed in.
    static constexpr int kRahmenHoehe = 700;
    static constexpr int kRahmenBreite = 50;
};

struct ImportLayout {
    QRect grid1;   // DBGrid1 with its caption bar
    QRect grid2;   // DBGrid2
    QRect cmdDo;
};

// FitControlsToForm: the places for a window of the given outer height and
// width (twips).
ImportLayout FitControlsToForm(int hoehe, int breite);

}  // namespace exchange
