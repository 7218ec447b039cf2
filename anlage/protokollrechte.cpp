/*
 * Decides from the user level, and for "User" also the template flag, whether a protocol may be
 * changed or only read.
 */
#include "anlage/protokollrechte.h"

namespace protokoll {

bool DarfAendern(const QString& userLevel, bool vorlage)
{
    if (userLevel == QLatin1String("Administrator") || userLevel == QLatin1String("Master")) return true;
    return userLevel == QLatin1String("User") && !vorlage;
}

bool NurLesend(const QString& userLevel)
{
    return userLevel == QLatin1String("Werker") || userLevel == QLatin1String("Auswerter");
}

}  // namespace protokoll
