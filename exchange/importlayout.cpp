/*
 * Places the controls for a window of outer height hoehe and width breite in twips; for example,
 * height 11000 gives the first grid 9950 and the button top 9970.
 */
#include "exchange/importlayout.h"

namespace exchange {

ImportLayout FitControlsToForm(int hoehe, int breite)
{
    using E = ImportEntwurf;
    ImportLayout l;
    const int gridHoehe = hoehe - 1050;
    l.grid1 = QRect(E::kGrid1Left, E::kGrid1Top, E::kGrid1Width, gridHoehe > 0 ? gridHoehe : 0);
    l.grid2 = QRect(E::kGrid2Left, E::kGrid2Top, E::kGrid2Width, E::kGrid2Height);
    const int breiteKnopf = breite - 50;
    l.cmdDo = QRect(0, hoehe - 1030, breiteKnopf > 0 ? breiteKnopf : 0, 330);
    return l;
}

}  // namespace exchange
