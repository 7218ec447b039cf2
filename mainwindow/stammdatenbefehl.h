// The master-data command of the main window ("&Stammdaten", the popups, the
// toolbar button "Eigenschaften", F8, and the step after a new entry): the
// master-data dialog for the selected entry, or the mass change for several
// selected list rows; afterwards the list row and the folder's tree node show
// the stored values.
#pragma once

class frmMain;

// bolEdt True edits the selection; False gives the entry the explorer has
// just created and selected its first master data.
void EditStammdaten(frmMain& m, bool bolEdt);
