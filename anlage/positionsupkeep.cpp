/*
 * Keeps a component's rows in ProtokollPositionen in step with the component: deletes them, or
 * copies them under another key, each write in its own transaction. The template test is left to
 * kopf::IstVorlage. Each function has a form that takes a database and one that uses the program's
 * database.
 */
#include "anlage/positionsupkeep.h"

#include <QStringList>

#include "anlage/komponente.h"
#include "db/database.h"

namespace {

const QString kPositionen = QStringLiteral("ProtokollPositionen");

}  // namespace

void DeleteTePositionenNeu(db::Database& db, const QString& strTeIndex)
{
    if (strTeIndex.isEmpty()) return;
    db::Transaction tx(db);
    db.execute(QStringLiteral("DELETE FROM [ProtokollPositionen] WHERE [TeNummer] = ?"), {strTeIndex});
    tx.commit();
}

void DeleteTePositionenNeu(const QString& strTeIndex)
{
    DeleteTePositionenNeu(*db::Database::program(), strTeIndex);
}

void CopyTePositionenNeu(db::Database& db, const QString& strTeIndex, const QString& strDestTeIndex)
{
    // Copying a component onto itself would add every one of its rows again under the same key.
    if (strTeIndex.isEmpty() || strTeIndex == strDestTeIndex) return;
    // Every field in the table's order; TeNummer takes the destination key.
    QStringList target, source;
    for (const db::FieldDef& f : db.tableDef(kPositionen).fields) {
        const QString name = db::Database::quoteName(f.name);
        target << name;
        // For example, the columns TeNummer, Objekt become the SELECT list "?, [Objekt]".
        source << (f.name.compare(QLatin1String("TeNummer"), Qt::CaseInsensitive) == 0 ? QStringLiteral("?") : name);
    }
    db::Transaction tx(db);
    // The first parameter fills the placeholder in the SELECT list with the destination key; the
    // second is the source key in WHERE.
    db.execute(QStringLiteral("INSERT INTO [ProtokollPositionen] (%1) SELECT %2 FROM [ProtokollPositionen] WHERE [TeNummer] = ?")
                   .arg(target.join(QLatin1Char(',')), source.join(QLatin1Char(','))),
               {strDestTeIndex, strTeIndex});
    tx.commit();
}

void CopyTePositionenNeu(const QString& strTeIndex, const QString& strDestTeIndex)
{
    CopyTePositionenNeu(*db::Database::program(), strTeIndex, strDestTeIndex);
}

bool IsStandard(db::Database& db, const QString& strTeIndex)
{
    return kopf::IstVorlage(db, strTeIndex);
}

bool IsStandard(const QString& strTeIndex)
{
    return IsStandard(*db::Database::program(), strTeIndex);
}
