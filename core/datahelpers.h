// Helpers for windows that work through data controls over tree tables.
#pragma once

#include <QString>

#include "db/datacontrol.h"

// Switch a data control to an editable dynaset, or back to a read-only
// snapshot, querying its record source anew and returning to the entry that
// was current (by its FileIndex). True when that entry is not found again;
// False when it is found or when there was none. SetDataDynaset closes the
// record set taken before; SetDataSnapshot leaves it open but no longer the
// control's. A switch that fails leaves the control as it was (its type, its
// record set and current row) and passes the error on.
bool SetDataDynaset(db::DataControl& control);
bool SetDataSnapshot(db::DataControl& control);

// Keeps a data control as it stands when made: record source, record-set
// type, record set and current row. Unless keep() was called, puts it back
// when it goes, so that a command that fails leaves its window's data control
// as it was before the command, however far its switches had got.
class DataControlKeeper {
public:
    explicit DataControlKeeper(db::DataControl& control) : control_(control), state_(control.state()) {}
    ~DataControlKeeper()
    {
        if (!kept_) control_.restore(state_);
    }
    DataControlKeeper(const DataControlKeeper&) = delete;
    DataControlKeeper& operator=(const DataControlKeeper&) = delete;
    // The command has stored its change: the control stays as it now stands.
    void keep() { kept_ = true; }

private:
    db::DataControl& control_;
    db::DataControl::State state_;
    bool kept_ = false;
};

// True when at most one row of ProtokollKopf (folder or component, plant or
// template) carries the identification number; compared without regard to
// case. Queries through the given control, which is left on the last match;
// the one-argument form uses the main window's DataProtokollKopfReferenz.
bool IsIdentNrUnique(db::DataControl& referenz, const QString& identNr);
bool IsIdentNrUnique(const QString& identNr);
