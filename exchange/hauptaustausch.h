// The main window's exchange commands of the menu "&Technische Einrichtung":
// component export to Access and Excel, component import from Access. Each
// checks the user's right itself, runs a plain function of exchange/ and
// reports to the user.
#pragma once

#include <QList>
#include <QStringList>

class ExplorerWindow;

namespace db {
class DataControl;
}
namespace explorer {
struct Gezeigt;
}

namespace exchange {

// The entries to export: with the tree focused the selected node's entry
// (never a root), otherwise every list item that is selected or current, in
// list order, also when no item is current. ok is false when the command
// must end without a message (nothing chosen).
// gezeigt, when given, gets them as the window shows them.
QStringList ExportMenge(ExplorerWindow& frm, bool& ok, QList<explorer::Gezeigt>* gezeigt = nullptr);

// DataCurr: the window's working record set over the plant, with which tree
// and list are read anew after an entry the command met had changed.
void mnuFileExportObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr);
void mnuFileExportAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr);
void mnuFileExportExcelObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr);
void mnuFileExportExcelAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr);
void mnuFileImportObjekt_Click(ExplorerWindow& frm, db::DataControl& DataCurr);
void mnuFileImportAuftraege_Click(ExplorerWindow& frm, db::DataControl& DataCurr);

// Rights: the Access export and the import not for "Auswerter" and "Werker",
// the Excel export not for "Werker".
bool DarfAccessAustausch();
bool DarfExcelExport();

}  // namespace exchange
