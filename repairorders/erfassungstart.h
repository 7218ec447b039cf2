// The repair order from a component of the plant, as the main window starts it:
// refusals for templates and folders, the starting values, then the recording window.
#pragma once

#include <QString>

#include "explorer/ExplorerGezeigt.h"

class QWidget;

namespace erfassung {

// komponente: the component as the main window's list shows it (its key,
// name, folder and what else the list showed of it). A component whose row
// no longer holds that (another program deleted it, changed its key or its
// name, or put another component under its key) is named in a message with
// the error a write meets, and no order is stored; the check runs again
// inside the write of the new order. Nothing happens for a folder; a
// template is refused with a message.
void IsAuftragAusKomponente(QWidget* owner, const explorer::Gezeigt& komponente);
// The same for a component known by its key (and the name shown, when
// given) alone.
void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name = QString());

}  // namespace erfassung
