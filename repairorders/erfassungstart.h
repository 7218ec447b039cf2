// The repair order for a component of the plant, as the main window starts it:
// refusals for templates and folders, the starting values, then the recording window.
#pragma once

#include <QString>
#include <functional>

#include "explorer/ExplorerGezeigt.h"

class QWidget;

namespace db {
class Database;
}

namespace erfassung {

// Whether the component the list showed is still that record, whatever
// its data, by the one rule of db/gelesenersatz.h: 0 while the row it was
// read from holds its key (its name, number, cost centre or folder may have
// changed since: the order takes them as stored now); after a rebuild of
// the table, while the one row under its key holds everything shown. Else
// errRecordChanged (its row stands under another key, the key held by
// another component, or the row is gone and another component holds the
// key, however alike) or errRecordDeleted. Without the row read (a key
// given alone), the key alone. Reads only.
int KomponenteNichtMehr(db::Database& d, const explorer::Gezeigt& komponente);

// komponente: the component as the main window's list shows it (its key,
// name, folder and the row it was read from). A component that is no
// longer that record (KomponenteNichtMehr) is named in a message with the
// error a write meets, and no order is stored; the check runs again inside
// the write of the new order. Before that message neuLesen, when given,
// reads the caller's window anew (true when it did), so that the message
// says what the window shows. Nothing happens for a folder; a template is
// refused with a message.
void IsAuftragAusKomponente(QWidget* owner, const explorer::Gezeigt& komponente,
                            const std::function<bool()>& neuLesen = {});
// The same for a component known by its key (and the name shown, when
// given) alone.
void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name = QString());

}  // namespace erfassung
