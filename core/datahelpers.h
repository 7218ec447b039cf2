// Helpers for windows that work through data controls over tree tables.
#pragma once

#include <QString>

namespace db {
class DataControl;
}

// Switch a data control to an editable dynaset, or back to a read-only
// snapshot, querying its record source anew and returning to the entry that
// was current (by its FileIndex). True when that entry is not found again;
// False when it is found or when there was none. SetDataDynaset closes the
// record set taken before; SetDataSnapshot leaves it open but no longer the
// control's.
bool SetDataDynaset(db::DataControl& control);
bool SetDataSnapshot(db::DataControl& control);

// True when at most one row of ProtokollKopf (folder or component, plant or
// template) carries the identification number; compared without regard to
// case. Queries through the given control, which is left on the last match;
// the one-argument form uses the main window's DataProtokollKopfReferenz.
bool IsIdentNrUnique(db::DataControl& referenz, const QString& identNr);
bool IsIdentNrUnique(const QString& identNr);
