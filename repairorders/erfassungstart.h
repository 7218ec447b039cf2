// The repair order from a component of the plant, as the main window starts it:
// refusals for templates and folders, the starting values, then the recording window.
#pragma once

#include <QString>

class QWidget;

namespace erfassung {

// fileIndex: the component's plain key. Nothing happens for a key without a
// row or for a folder; a template is refused with a message.
void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex);

}  // namespace erfassung
