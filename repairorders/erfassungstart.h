// The repair order from a component of the plant, as the main window starts it:
// refusals for templates and folders, the starting values, then the recording window.
#pragma once

#include <QString>

class QWidget;

namespace erfassung {

// fileIndex: the component's plain key, name: the component as the list
// shows it. A component no longer stored under the key (another program
// deleted it or changed its key) is named in a message; nothing happens for
// a folder; a template is refused with a message.
void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name = QString());

}  // namespace erfassung
