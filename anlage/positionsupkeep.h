// The protocol positions of a component (rows of ProtokollPositionen whose
// TeNummer is the component's FileIndex) go with the component: deleted when
// it is deleted, copied when it is copied; and the template test of a plant
// entry. Plain functions that need no window; the main window's public
// procedures of the same names call them.
#pragma once

#include <QString>

namespace db {
class Database;
}

// Deletes every position of the component strTeIndex (a FileIndex without
// quotes). An empty key deletes nothing.
void DeleteTePositionenNeu(db::Database& db, const QString& strTeIndex);
void DeleteTePositionenNeu(const QString& strTeIndex);

// Adds, for every position of the component strTeIndex, a position with the
// same values and TeNummer strDestTeIndex. Nothing happens for an empty
// source key or when source and destination are the same.
void CopyTePositionenNeu(db::Database& db, const QString& strTeIndex, const QString& strDestTeIndex);
void CopyTePositionenNeu(const QString& strTeIndex, const QString& strDestTeIndex);

// False only when ProtokollKopf has a row with this FileIndex whose Katalog is
// "0" (a plant entry); True for a template, a key without a row and the empty key.
bool IsStandard(db::Database& db, const QString& strTeIndex);
bool IsStandard(const QString& strTeIndex);
