#include "core/benutzer.h"

#include "db/database.h"

namespace benutzer {

namespace {

const QString kAdministrator = QStringLiteral("Administrator");

bool gleich(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

// The users holding the name (without regard to case), in table order:
// rowid, Name, Paßwort, Level.
QList<QVariantList> mitNamen(db::Database& db, const QString& name)
{
    return db.query(QStringLiteral("SELECT _rowid_, [Name], [Paßwort], [Level] FROM [User] WHERE [Name] = ? ORDER BY _rowid_"),
                    {name});
}

// The row of the user as read: the first row holding exactly what was read.
// Weg when no row holds his name, Geaendert when none holds what was read.
Ergebnis finde(db::Database& db, const Gelesen& wie, qint64& rowid)
{
    const QList<QVariantList> zeilen = mitNamen(db, wie.name);
    if (zeilen.isEmpty()) return Ergebnis::Weg;
    for (const QVariantList& z : zeilen) {
        if (z.value(1).toString() == wie.name && gleich(z.value(2), wie.passwort) && gleich(z.value(3), wie.level)) {
            rowid = z.value(0).toLongLong();
            return Ergebnis::Geschrieben;
        }
    }
    return Ergebnis::Geaendert;
}

bool andererHatNamen(db::Database& db, const QString& name, qint64 ausser)
{
    for (const QVariantList& z : mitNamen(db, name))
        if (z.value(0).toLongLong() != ausser) return true;
    return false;
}

// An administrator who loses the level leaves another one behind. The
// level compares exactly, as the login reads it.
bool letzterAdministrator(db::Database& db, const Gelesen& wie, qint64 rowid)
{
    if (wie.level.toString() != kAdministrator) return false;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [User] WHERE [Level] = ? COLLATE BINARY AND _rowid_ <> ?"),
                     {kAdministrator, rowid})
               .toInt() == 0;
}

}  // namespace

Ergebnis pruefen(db::Database& db, const Gelesen* wie, const QString& name)
{
    qint64 rowid = -1;
    if (wie)
        if (const Ergebnis e = finde(db, *wie, rowid); e != Ergebnis::Geschrieben) return e;
    if (!name.isEmpty() && andererHatNamen(db, name, rowid)) return Ergebnis::NameVergeben;
    return Ergebnis::Geschrieben;
}

Ergebnis anlegen(db::Database& db, const QString& name, const QString& passwortHash, const QString& level)
{
    db::Transaction tx(db);
    if (andererHatNamen(db, name, -1)) return Ergebnis::NameVergeben;
    db.execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES (?, ?, ?)"), {name, passwortHash, level});
    tx.commit();
    return Ergebnis::Geschrieben;
}

Ergebnis aendern(db::Database& db, const Gelesen& wie, const QString& name, const std::optional<QString>& passwortHash,
                 const QString& level)
{
    db::Transaction tx(db);
    qint64 rowid = -1;
    if (const Ergebnis e = finde(db, wie, rowid); e != Ergebnis::Geschrieben) return e;
    if (andererHatNamen(db, name, rowid)) return Ergebnis::NameVergeben;
    if (level != kAdministrator && letzterAdministrator(db, wie, rowid)) return Ergebnis::EinzigerAdministrator;
    if (passwortHash)
        db.execute(QStringLiteral("UPDATE [User] SET [Name] = ?, [Paßwort] = ?, [Level] = ? WHERE _rowid_ = ?"),
                   {name, *passwortHash, level, rowid});
    else
        db.execute(QStringLiteral("UPDATE [User] SET [Name] = ?, [Level] = ? WHERE _rowid_ = ?"), {name, level, rowid});
    tx.commit();
    return Ergebnis::Geschrieben;
}

Ergebnis loeschen(db::Database& db, const Gelesen& wie)
{
    db::Transaction tx(db);
    qint64 rowid = -1;
    if (const Ergebnis e = finde(db, wie, rowid); e != Ergebnis::Geschrieben) return e;
    if (letzterAdministrator(db, wie, rowid)) return Ergebnis::EinzigerAdministrator;
    db.execute(QStringLiteral("DELETE FROM [User] WHERE _rowid_ = ?"), {rowid});
    tx.commit();
    return Ergebnis::Geschrieben;
}

Ergebnis passwortSetzen(db::Database& db, const QString& name, const QString& passwortHash)
{
    db::Transaction tx(db);
    const QList<QVariantList> zeilen = mitNamen(db, name);
    if (zeilen.isEmpty()) return Ergebnis::Weg;
    db.execute(QStringLiteral("UPDATE [User] SET [Paßwort] = ? WHERE _rowid_ = ?"), {passwortHash, zeilen.first().value(0)});
    tx.commit();
    return Ergebnis::Geschrieben;
}

}  // namespace benutzer
