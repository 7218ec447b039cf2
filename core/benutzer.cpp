#include "core/benutzer.h"

#include "db/database.h"
#include "db/dberror.h"
#include "db/gelesenersatz.h"

namespace benutzer {

namespace {

const QString kAdministrator = QStringLiteral("Administrator");
const QString kZeilen = QStringLiteral("SELECT _rowid_, [Name], [Paßwort], [Level] FROM [User]");

bool gleich(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

Gelesen alsGelesen(const QVariantList& z)
{
    return {z.value(1).toString(), z.value(2), z.value(3), z.value(0).toLongLong(), {}};
}

QVector<Gelesen> lesen(db::Database& db, const QString& bedingung, const QVariantList& werte)
{
    QVector<Gelesen> l;
    for (const QVariantList& z : db.query(kZeilen + bedingung + QStringLiteral(" ORDER BY _rowid_"), werte))
        l.append(alsGelesen(z));
    // Each with another user of the same read beside him.
    if (l.size() >= 2) {
        QVector<std::shared_ptr<const Gelesen>> ohne;
        for (const Gelesen& g : l) ohne.append(std::make_shared<const Gelesen>(g));
        for (qsizetype i = 0; i < l.size(); ++i) l[i].nachbar = ohne[i == 0 ? 1 : i - 1];
    } else if (l.size() == 1) {
        const QList<QVariantList> andere =
            db.query(kZeilen + QStringLiteral(" WHERE _rowid_ <> ? ORDER BY _rowid_ LIMIT 1"), {l.first().rowid});
        if (!andere.isEmpty()) l.first().nachbar = std::make_shared<const Gelesen>(alsGelesen(andere.first()));
    }
    return l;
}

std::optional<Gelesen> zeileBei(db::Database& db, qint64 rowid)
{
    if (rowid <= 0) return std::nullopt;
    const QVector<Gelesen> l = lesen(db, QStringLiteral(" WHERE _rowid_ = ?"), {rowid});
    if (l.isEmpty()) return std::nullopt;
    return l.first();
}

// The row holds exactly what was read: the name in its spelling, the
// password hash and the level.
bool haeltGelesenes(const Gelesen& z, const Gelesen& wie)
{
    return z.name == wie.name && gleich(z.passwort, wie.passwort) && gleich(z.level, wie.level);
}

// This program's own writes onto users, each as the row held it before and
// after: a window that read a user before another window of this program
// changed him finds him again as that write left him. Only what this
// program wrote itself stands in for what was read; a change by another
// program refuses as before. The oldest are forgotten first.
constexpr int kEigeneHoechstens = 64;
QVector<std::pair<Gelesen, Gelesen>>& eigene()
{
    static QVector<std::pair<Gelesen, Gelesen>> l;
    return l;
}

bool gleicherStand(const Gelesen& a, const Gelesen& b)
{
    return a.rowid == b.rowid && haeltGelesenes(a, b);
}

void eigeneSchreibung(const Gelesen& vorher, const Gelesen& nachher)
{
    auto& l = eigene();
    if (l.size() >= kEigeneHoechstens) l.removeFirst();
    l.append({vorher, nachher});
}

// The user as read, and after him each state this program's own writes
// left him in, oldest first. Bounded: each write is taken once.
QVector<Gelesen> staende(const Gelesen& wie)
{
    QVector<Gelesen> s{wie};
    for (const auto& [vorher, nachher] : eigene())
        if (gleicherStand(vorher, s.last())) s.append(nachher);
    return s;
}

// The row of the user as read, by the one rule of db/gelesenersatz.h: the
// row read, while it holds what was read (his name, password and level);
// where the table was rebuilt (as the user read beside him tells), the one
// row of his name that holds it. Weg when the row read is gone and no row
// holds his name; Geaendert otherwise (the row read holds other values, or
// his name is held by another user or by him with other values): never
// another user taken for him, nor a copy of him under his name while his
// row stands renamed, nor one written under his name after he was deleted.
Ergebnis findeGenau(db::Database& db, const Gelesen& wie, Gelesen& dort)
{
    db::GelesenerSatz s;
    s.tabelle = QStringLiteral("User");
    s.rowid = wie.rowid;
    s.schluessel = {{QStringLiteral("Name"), wie.name}};
    s.werte = {{QStringLiteral("Paßwort"), wie.passwort}, {QStringLiteral("Level"), wie.level}};
    if (wie.nachbar)
        s.nachbar = db::GelesenerSatz::Nachbar{wie.nachbar->rowid,
                                               {wie.nachbar->name},
                                               {{QStringLiteral("Paßwort"), wie.nachbar->passwort},
                                                {QStringLiteral("Level"), wie.nachbar->level}}};
    const db::Lage l = db::lage(db, s);
    if (l.da()) {
        if (const std::optional<Gelesen> z = zeileBei(db, l.rowid)) {
            dort = *z;
            return Ergebnis::Geschrieben;
        }
    }
    return l.verbleib == db::Verbleib::Weg ? Ergebnis::Weg : Ergebnis::Geaendert;
}

// As findeGenau, also where another window of this program has written the
// user since he was read: he is found as that write left him.
Ergebnis finde(db::Database& db, const Gelesen& wie, Gelesen& dort)
{
    const QVector<Gelesen> s = staende(wie);
    const Ergebnis e = findeGenau(db, wie, dort);
    if (e == Ergebnis::Geschrieben) return e;
    for (qsizetype i = 1; i < s.size(); ++i)
        if (findeGenau(db, s[i], dort) == Ergebnis::Geschrieben) return Ergebnis::Geschrieben;
    return e;
}

bool andererHatNamen(db::Database& db, const QString& name, qint64 ausser)
{
    for (const Gelesen& z : mitNamen(db, name))
        if (z.rowid != ausser) return true;
    return false;
}

// The row found is the logged-in user's (his name, without regard to
// case), and another user holds that name too: which of them is one's own
// cannot be told.
bool eigenerMehrdeutig(db::Database& db, const Gelesen& dort, const QString& angemeldet)
{
    if (angemeldet.isEmpty()) return false;
    const QVector<Gelesen> mit = mitNamen(db, angemeldet);
    if (mit.size() < 2) return false;
    for (const Gelesen& z : mit)
        if (z.rowid == dort.rowid) return true;
    return false;
}

// An administrator who loses the level leaves another one behind. The
// level compares exactly, as the login reads it.
bool letzterAdministrator(db::Database& db, const Gelesen& dort)
{
    if (dort.level.toString() != kAdministrator) return false;
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [User] WHERE [Level] = ? COLLATE BINARY AND _rowid_ <> ?"),
                     {kAdministrator, dort.rowid})
               .toInt() == 0;
}

}  // namespace

int fehlernummer(Ergebnis e)
{
    switch (e) {
    case Ergebnis::Weg: return db::errRecordDeleted;
    case Ergebnis::Geaendert:
    case Ergebnis::Mehrdeutig: return db::errRecordChanged;
    case Ergebnis::Geschrieben:
    case Ergebnis::NameVergeben:
    case Ergebnis::EinzigerAdministrator: break;
    }
    return 0;
}

QVector<Gelesen> alle(db::Database& db)
{
    return lesen(db, QString(), {});
}

QVector<Gelesen> mitNamen(db::Database& db, const QString& name)
{
    return lesen(db, QStringLiteral(" WHERE [Name] = ?"), {name});
}

Ergebnis einziger(db::Database& db, const QString& name, Gelesen& wer)
{
    const QVector<Gelesen> mit = mitNamen(db, name);
    if (mit.isEmpty()) return Ergebnis::Weg;
    if (mit.size() > 1) return Ergebnis::Mehrdeutig;
    wer = mit.first();
    return Ergebnis::Geschrieben;
}

std::optional<Gelesen> wiederfinden(db::Database& db, const Gelesen& wie)
{
    Gelesen dort;
    if (finde(db, wie, dort) == Ergebnis::Geschrieben) return dort;
    // His row, with the values read besides his name: he, renamed.
    if (const std::optional<Gelesen> an = zeileBei(db, wie.rowid);
        an && gleich(an->passwort, wie.passwort) && gleich(an->level, wie.level))
        return an;
    return std::nullopt;
}

Ergebnis pruefen(db::Database& db, const Gelesen* wie, const QString& name, const QString& angemeldet)
{
    Gelesen dort;
    if (wie) {
        if (const Ergebnis e = finde(db, *wie, dort); e != Ergebnis::Geschrieben) return e;
        if (eigenerMehrdeutig(db, dort, angemeldet)) return Ergebnis::Mehrdeutig;
    }
    if (!name.isEmpty() && andererHatNamen(db, name, wie ? dort.rowid : 0)) return Ergebnis::NameVergeben;
    return Ergebnis::Geschrieben;
}

Ergebnis anlegen(db::Database& db, const QString& name, const QString& passwortHash, const QString& level, Gelesen* neu)
{
    db::Transaction tx(db);
    if (andererHatNamen(db, name, 0)) return Ergebnis::NameVergeben;
    db.execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES (?, ?, ?)"), {name, passwortHash, level});
    const qint64 rowid = db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    const std::optional<Gelesen> gespeichert = zeileBei(db, rowid);
    tx.commit();
    if (neu && gespeichert) *neu = *gespeichert;
    return Ergebnis::Geschrieben;
}

Ergebnis aendern(db::Database& db, const Gelesen& wie, const QString& name, const std::optional<QString>& passwortHash,
                 const std::optional<QString>& level, const QString& angemeldet, Gelesen* jetzt)
{
    db::Transaction tx(db);
    Gelesen dort;
    if (const Ergebnis e = finde(db, wie, dort); e != Ergebnis::Geschrieben) return e;
    if (eigenerMehrdeutig(db, dort, angemeldet)) return Ergebnis::Mehrdeutig;
    if (andererHatNamen(db, name, dort.rowid)) return Ergebnis::NameVergeben;
    if (level && *level != kAdministrator && letzterAdministrator(db, dort)) return Ergebnis::EinzigerAdministrator;
    QString sql = QStringLiteral("UPDATE [User] SET [Name] = ?");
    QVariantList werte{name};
    if (passwortHash) {
        sql += QStringLiteral(", [Paßwort] = ?");
        werte << *passwortHash;
    }
    if (level) {
        sql += QStringLiteral(", [Level] = ?");
        werte << *level;
    }
    werte << dort.rowid;
    db.execute(sql + QStringLiteral(" WHERE _rowid_ = ?"), werte);
    const std::optional<Gelesen> gespeichert = zeileBei(db, dort.rowid);
    tx.commit();
    if (gespeichert) eigeneSchreibung(dort, *gespeichert);
    if (jetzt && gespeichert) *jetzt = *gespeichert;
    return Ergebnis::Geschrieben;
}

Ergebnis loeschen(db::Database& db, const Gelesen& wie, const QString& angemeldet)
{
    db::Transaction tx(db);
    Gelesen dort;
    if (const Ergebnis e = finde(db, wie, dort); e != Ergebnis::Geschrieben) return e;
    if (eigenerMehrdeutig(db, dort, angemeldet)) return Ergebnis::Mehrdeutig;
    if (letzterAdministrator(db, dort)) return Ergebnis::EinzigerAdministrator;
    db.execute(QStringLiteral("DELETE FROM [User] WHERE _rowid_ = ?"), {dort.rowid});
    tx.commit();
    return Ergebnis::Geschrieben;
}

Ergebnis passwortSetzen(db::Database& db, const Gelesen& wie, const QString& passwortHash, Gelesen* jetzt)
{
    db::Transaction tx(db);
    // A name that several users hold names none of them: never the first.
    if (mitNamen(db, wie.name).size() > 1) return Ergebnis::Mehrdeutig;
    Gelesen dort;
    if (const Ergebnis e = finde(db, wie, dort); e != Ergebnis::Geschrieben) return e;
    db.execute(QStringLiteral("UPDATE [User] SET [Paßwort] = ? WHERE _rowid_ = ?"), {passwortHash, dort.rowid});
    const std::optional<Gelesen> gespeichert = zeileBei(db, dort.rowid);
    tx.commit();
    if (gespeichert) eigeneSchreibung(dort, *gespeichert);
    if (jetzt && gespeichert) *jetzt = *gespeichert;
    return Ergebnis::Geschrieben;
}

bool istAngemeldeter(const Gelesen& gelesen, const Gelesen& angemeldet)
{
    if (gelesen.rowid > 0 && angemeldet.rowid > 0) return gelesen.rowid == angemeldet.rowid;
    return gelesen.name == angemeldet.name;
}

QString namenListe(db::Database& db, const QString& name)
{
    QStringList namen;
    for (const Gelesen& z : mitNamen(db, name)) namen << QLatin1Char('\'') + z.name + QLatin1Char('\'');
    if (namen.size() < 2) return namen.value(0);
    const QString letzter = namen.takeLast();
    return namen.join(QStringLiteral(", ")) + QStringLiteral(" und ") + letzter;
}

}  // namespace benutzer
