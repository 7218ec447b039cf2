/*
 * Deletes or re-keys the rows that refer to a component when it is removed or its identification
 * number changes. Each public function returns at once on an empty key; otherwise it sends one
 * parameterised statement through runOnce. The overloads without a database argument use
 * db::Database::program().
 */
#include "anlage/auftragspflege.h"

#include "db/database.h"

namespace {

// Puts the single statement in its own transaction; commit is reached only when execute returns
// normally.
void runOnce(db::Database& db, const QString& sql, const QVariantList& values)
{
    db::Transaction tx(db);
    db.execute(sql, values);
    tx.commit();
}

}  // namespace

void DeleteTeAuftraege(db::Database& db, const QString& strTeIndex)
{
    // An empty key is refused rather than sent, so rows with an empty TeIndex are never deleted by
    // this call.
    if (strTeIndex.isEmpty()) return;
    runOnce(db, QStringLiteral("DELETE FROM [Auftrag] WHERE [TeIndex] = ?"), {strTeIndex});
}

void DeleteTeAuftraege(const QString& strTeIndex)
{
    DeleteTeAuftraege(*db::Database::program(), strTeIndex);
}

void DeleteErfassungAuftraege(db::Database& db, const QString& strIdentNr)
{
    if (strIdentNr.isEmpty()) return;
    runOnce(db, QStringLiteral("DELETE FROM [Erfassung] WHERE [IdentNr] = ?"), {strIdentNr});
}

void DeleteErfassungAuftraege(const QString& strIdentNr)
{
    DeleteErfassungAuftraege(*db::Database::program(), strIdentNr);
}

void UpdateErfassungAuftraege(db::Database& db, const QString& strIdentNrAlt, const QString& strIdentNrNeu)
{
    if (strIdentNrAlt.isEmpty()) return;
    // One statement visits each matching row once, so a new number that meets
    // the old criterion again (a change of case only) cannot loop.
    runOnce(db, QStringLiteral("UPDATE [Erfassung] SET [IdentNr] = ? WHERE [IdentNr] = ?"), {strIdentNrNeu, strIdentNrAlt});
}

void UpdateErfassungAuftraege(const QString& strIdentNrAlt, const QString& strIdentNrNeu)
{
    UpdateErfassungAuftraege(*db::Database::program(), strIdentNrAlt, strIdentNrNeu);
}
