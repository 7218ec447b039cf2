// The main window's exchange commands of the menu "&Technische Einrichtung":
// component export to Access and Excel, component import from Access. Each
// checks the user's right itself, runs a plain function of exchange/ and
// reports to the user.
#pragma once

#include <QStringList>

class ExplorerWindow;

namespace exchange {

// The entries to export: with the tree focused the selected node's entry
// (never a root), otherwise every list item that is selected or current, in
// list order. ok is false when the command must end without a message.
// namen, when given, gets their names as the window shows them.
QStringList ExportMenge(ExplorerWindow& frm, bool& ok, QStringList* namen = nullptr);

void mnuFileExportObjekt_Click(ExplorerWindow& frm);
void mnuFileExportAuftraege_Click(ExplorerWindow& frm);
void mnuFileExportExcelObjekt_Click(ExplorerWindow& frm);
void mnuFileExportExcelAuftraege_Click(ExplorerWindow& frm);
void mnuFileImportObjekt_Click(ExplorerWindow& frm);
void mnuFileImportAuftraege_Click(ExplorerWindow& frm);

// Rights: the Access export and the import not for "Auswerter" and "Werker",
// the Excel export not for "Werker".
bool DarfAccessAustausch();
bool DarfExcelExport();

}  // namespace exchange
