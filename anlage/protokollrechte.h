// Who may change a component's protocol: the one rule behind the protocol
// window's locks, checked again inside every changing command.
#pragma once

#include <QString>

namespace protokoll {

// "Administrator" and "Master" may change every protocol, "User" those of
// plant components, nobody else (templates stay closed below "Master";
// "Werker" and "Auswerter" never change a protocol).
bool DarfAendern(const QString& userLevel, bool vorlage);

// "Werker" and "Auswerter": the levels that read only, whatever the component.
bool NurLesend(const QString& userLevel);

}  // namespace protokoll
