// Who may change the entries of an explorer tree, and which branch of the
// plant tree an entry lies in.
#pragma once

#include <QString>

namespace explorer {

enum class EditRight {
    All,         // "Administrator", "Master": every row
    PlantOnly,   // "User": plant rows, no templates
    None,        // "Auswerter", "Werker" and every level the program does not know
};

// The right of a level text, compared exactly.
EditRight editRightFor(const QString& level);
// The right of the logged-in user (frmLogin::UserLevel).
EditRight currentEditRight();

// True when a tree node's full path lies in the template branch: its first
// characters, as many as strRootStandards has, equal strRootStandards exactly.
bool IsTemplateBranch(const QString& fullPath);

}  // namespace explorer
