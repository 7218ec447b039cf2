/*
 * Maps a user level text to an edit right, compared exactly, so "administrator" gets None; also
 * tests whether a path lies under the templates root.
 */
#include "anlage/explorerrights.h"

#include "core/frmLogin.h"
#include "core/modGlobal.h"

namespace explorer {

EditRight editRightFor(const QString& level)
{
    if (level == QLatin1String("Administrator") || level == QLatin1String("Master")) return EditRight::All;
    if (level == QLatin1String("User")) return EditRight::PlantOnly;
    return EditRight::None;
}

EditRight currentEditRight()
{
    return editRightFor(frmLogin::UserLevel);
}

bool IsTemplateBranch(const QString& fullPath)
{
    // An empty root would match every path, so it is made to match none.
    return !strRootStandards.isEmpty() && fullPath.left(strRootStandards.size()) == strRootStandards;
}

}  // namespace explorer
