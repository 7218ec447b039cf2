// The main window's exchange commands of the menu "&Technische Einrichtung":
// component export to Access and Excel, component import from Access. Each
// checks the user's right itself, runs a plain function of exchange/ and
// reports to the user.
#pragma once

#include <QStringList>

class frmMain;

namespace exchange {

// The entries to export: with the tree focused the selected node's entry
// (never a root), otherwise every list item that is selected or current, in
// list order. ok is false when the command must end without a message.
QStringList ExportMenge(frmMain& frm, bool& ok);

void mnuFileExportObjekt_Click(frmMain& frm);
void mnuFileExportAuftraege_Click(frmMain& frm);
void mnuFileExportExcelObjekt_Click(frmMain& frm);
void mnuFileExportExcelAuftraege_Click(frmMain& frm);
void mnuFileImportObjekt_Click(frmMain& frm);
void mnuFileImportAuftraege_Click(frmMain& frm);

// Reloads the main window's tree and list (or its search) from the database,
// as after a change made elsewhere; a selected folder that is gone gives way
// to the nearest one above it. Nothing when there is no main window.
void HauptfensterAuffrischen();

// Connects the six menu items of the main window to their commands.
void VerbindeMenues(frmMain& frm);

// Rights: the Access export and the import not for "Auswerter" and "Werker",
// the Excel export not for "Werker".
bool DarfAccessAustausch();
bool DarfExcelExport();

}  // namespace exchange
