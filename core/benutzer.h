// Writes to the table User: the user administration, the password change
// and what the login reads. A user is the row a window read: his name
// exactly as stored, his password hash and his level. Each write runs in
// one transaction that first finds that row as it was read; another program
// may have deleted, renamed or changed him, or put another user in his row
// or under his name, since then, and then nothing is written.
//
// Names are one user each, compared without regard to case as the database
// (and so the login) compares them. Where an old database or another
// program left several users whose names differ only in case, a name alone
// names none of them: the login refuses it, and no write picks one of them
// by that name.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace db {
class Database;
}

namespace benutzer {

// A user as a window read him: his name exactly as stored, the stored
// password hash and level (Null where the field holds no value), and the
// row he was read from (0 when unknown).
struct Gelesen {
    QString name;
    QVariant passwort;
    QVariant level;
    qint64 rowid = 0;
    // Another user as he stood in the same read (the row beside him in the
    // list, or the table's first other row): whether he still stands in his
    // row tells a rebuilt table from a copy filed under this user's name
    // beside him renamed. None when the table held no other user.
    std::shared_ptr<const Gelesen> nachbar;
};

enum class Ergebnis {
    Geschrieben,
    // No user holds the name read any more, and the row read is gone:
    // another program deleted him (or renamed him and rebuilt the table).
    // Nothing written.
    Weg,
    // The row read holds other values now (another name, level or
    // password, or another user in it), or the name read is held by
    // another user or by him with other values. Nothing written.
    Geaendert,
    // Several users hold the name without regard to case: it cannot be
    // told which of them is meant (the logged-in user, for the password
    // change and the commands on one's own row). Nothing written.
    Mehrdeutig,
    // Another user holds the name to be written. Nothing written.
    NameVergeben,
    // The change would leave no user with the level "Administrator".
    // Nothing written.
    EinzigerAdministrator,
};

// The error number a refusal stands for in the one frame of stale rows:
// 3167 for Weg, 3197 for Geaendert and Mehrdeutig, 0 for the others.
int fehlernummer(Ergebnis e);

// Every user, in table order.
QVector<Gelesen> alle(db::Database& db);

// The users holding the name without regard to case, in table order.
QVector<Gelesen> mitNamen(db::Database& db, const QString& name);

// The one user holding the name without regard to case (the login's user,
// the logged-in user): Geschrieben and him, Weg when none holds it,
// Mehrdeutig when several do.
Ergebnis einziger(db::Database& db, const QString& name, Gelesen& wer);

// Where the user read as `wie` stands now, as a window finds him again after
// a refused write: the row read, holding the password and level read under
// his name or another one (renamed); after a rebuild of the table, the one
// row holding his name, password and level. None when he is gone or his row
// holds other values.
std::optional<Gelesen> wiederfinden(db::Database& db, const Gelesen& wie);

// `angemeldet` below is the logged-in user's name. When the user read
// holds it (without regard to case), the command is about one's own row,
// and that holds only while no other user holds the name too: else the
// command is refused as Mehrdeutig.

// What a write would meet now, asked before the window's questions (the
// write asks again): the user read as `wie` (none for a new user) gone or
// changed, his name ambiguous, or `name` (none for a delete) held by
// another user.
Ergebnis pruefen(db::Database& db, const Gelesen* wie, const QString& name, const QString& angemeldet = QString());

// A new user; refused when the name is taken. neu, when given, gets the
// user as stored.
Ergebnis anlegen(db::Database& db, const QString& name, const QString& passwortHash, const QString& level,
                 Gelesen* neu = nullptr);

// The user read as `wie` gets name and, when given, level and password
// hash (else they stay as stored). Refused when he is gone or changed, when he is the logged-in user
// and another user holds that name too, when another user holds the new
// name, or when he is an administrator who would leave none. jetzt, when
// given, gets the user as stored.
Ergebnis aendern(db::Database& db, const Gelesen& wie, const QString& name, const std::optional<QString>& passwortHash,
                 const std::optional<QString>& level, const QString& angemeldet = QString(), Gelesen* jetzt = nullptr);

// Deletes the user read as `wie`; refused as aendern.
Ergebnis loeschen(db::Database& db, const Gelesen& wie, const QString& angemeldet = QString());

// The password of the logged-in user read as `wie`: refused when he is
// gone or changed, or when several users hold his name. jetzt, when given,
// gets the user as stored.
//
// Every write finds its user as read, or as a write of this program left
// him since (another window's): only another program's change refuses.
Ergebnis passwortSetzen(db::Database& db, const Gelesen& wie, const QString& passwortHash, Gelesen* jetzt = nullptr);

// Whether the user read as `gelesen` is the logged-in user (`angemeldet`,
// as the login read him and this program's own writes left him): the same
// row. Where the login did not learn his row (0), his name in the same
// spelling.
bool istAngemeldeter(const Gelesen& gelesen, const Gelesen& angemeldet);

// The users' names that differ from `name` only in case, for messages:
// "'Werker1' und 'WERKER1'".
QString namenListe(db::Database& db, const QString& name);

}  // namespace benutzer
