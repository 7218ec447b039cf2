// The file dialog of the exchange commands, as a seam: tests set a handler
// that answers instead of the dialog.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace exchange {

// speichern: the save dialog (no overwrite prompt), else the open dialog.
// Returns the chosen file, or an empty text when the user cancels.
QString DateiWaehlen(QWidget* owner, bool speichern, const QString& filter, const QString& vorgabe);

using DateiDialog = std::function<QString(bool speichern, const QString& filter, const QString& vorgabe)>;
void setDateiDialog(DateiDialog dialog);   // empty: the real dialog

// The save dialog of the exports: asks again while the chosen file exists
// ("Es muß eine noch nicht existierende Datei angegeben werden", style 48).
// Empty when cancelled.
QString NeueDateiWaehlen(QWidget* owner, const QString& filter, const QString& vorgabe);

}  // namespace exchange
