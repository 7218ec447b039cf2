// The file dialog of the exchange commands, as a seam: tests set a handler
// that answers instead of the dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace exchange {

// The file type of the Access exchange files in the file dialogs.
inline const QString kFilterAccess = QStringLiteral("Access Datenbank (*.mdb)");

// speichern: the save dialog (no overwrite prompt), else the open dialog.
// Returns the chosen file, or an empty text when the user cancels. The dialog
// starts in the folder last used for its kind (DialogArt) or in the user's
// documents folder and remembers the chosen one; a file name chosen for
// saving without suffix gets the filter's ("QOR" -> "QOR.mdb").
QString DateiWaehlen(QWidget* owner, bool speichern, const QString& filter, const QString& vorgabe);

// The kind of a dialog for the folder it remembers: "Export Access",
// "Import Access", "Export Excel", "Import Text", ...
QString DialogArt(bool speichern, const QString& filter);
// The suffix of the filter's first pattern ("Excel Tabelle (*.xlsx)" ->
// "xlsx"); empty for "*.*".
QString FilterEndung(const QString& filter);

// The seam stands in for the dialog only: suffix and folder are handled as for the real one.
using DateiDialog = std::function<QString(bool speichern, const QString& filter, const QString& vorgabe)>;
void setDateiDialog(DateiDialog dialog);   // empty: the real dialog

// The save dialog of the exports: asks again while the chosen file exists
// ("Es muß eine noch nicht existierende Datei angegeben werden", style 48).
// Empty when cancelled.
QString NeueDateiWaehlen(QWidget* owner, const QString& filter, const QString& vorgabe);

}  // namespace exchange
