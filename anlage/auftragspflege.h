// Upkeep of planned orders and repair orders when components go or change:
// planned orders (Auftrag) refer to their component by its FileIndex, repair
// orders (Erfassung) by its identification number. Plain functions that need
// no window; each runs in one transaction and leaves no row with the old key.
// The yearly archive tables are never touched.
#pragma once

#include <QString>

namespace db {
class Database;
}

// Deletes every planned order of the component strTeIndex, of every year and
// week, reported or not. An empty key deletes nothing.
void DeleteTeAuftraege(db::Database& db, const QString& strTeIndex);
void DeleteTeAuftraege(const QString& strTeIndex);

// Deletes every repair order of the identification number (compared without
// regard to case, as the database compares). An empty number deletes nothing.
void DeleteErfassungAuftraege(db::Database& db, const QString& strIdentNr);
void DeleteErfassungAuftraege(const QString& strIdentNr);

// Gives every repair order of strIdentNrAlt the number strIdentNrNeu; nothing
// else changes (Name and LaufendeNummer stay). Each order is re-keyed once,
// also when the numbers differ only in case. An empty old number changes
// nothing.
void UpdateErfassungAuftraege(db::Database& db, const QString& strIdentNrAlt, const QString& strIdentNrNeu);
void UpdateErfassungAuftraege(const QString& strIdentNrAlt, const QString& strIdentNrNeu);
