// The folder a file dialog starts in: the one the user chose last in a
// dialog of the same kind (kept in the user's settings), otherwise the
// user's documents folder.
#pragma once

#include <QString>

// kind: a short name of the dialog's purpose ("Export Excel", "PDF", ...).
QString Dateiordner(const QString& kind);
// Remembers the folder of file for dialogs of this kind (for the logged-in
// user; nothing without one).
void DateiordnerMerken(const QString& kind, const QString& file);
