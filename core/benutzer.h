// Writes to the table User by the user's name, never by a row's place: the
// user administration and the password change. Each write runs in one
// transaction that first finds the user as the window read him; another
// program may have deleted, renamed or changed him, or put another user in
// his row, since then. Names are one user each, compared without regard to
// case as the database (and so the login) compares them.
#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Database;
}

namespace benutzer {

// A user as a window read him: his name exactly as stored, and the stored
// password hash and level (Null where the field holds no value).
struct Gelesen {
    QString name;
    QVariant passwort;
    QVariant level;
};

enum class Ergebnis {
    Geschrieben,
    // No user holds the name read any more: another program deleted or
    // renamed him. Nothing written.
    Weg,
    // The user of that name holds other values now than were read (level,
    // password, the name's spelling), or several users hold them. Nothing
    // written.
    Geaendert,
    // Another user holds the name to be written. Nothing written.
    NameVergeben,
    // The change would leave no user with the level "Administrator".
    // Nothing written.
    EinzigerAdministrator,
};

// What a write would meet now, asked before the window's questions (the
// write asks again): the user read as `wie` (none for a new user) gone or
// changed, or `name` (none for a delete) held by another user.
Ergebnis pruefen(db::Database& db, const Gelesen* wie, const QString& name);

// A new user; refused when the name is taken.
Ergebnis anlegen(db::Database& db, const QString& name, const QString& passwortHash, const QString& level);

// The user read as `wie` gets name, level and, when given, the password
// hash. Refused when he is gone or changed, when another user holds the new
// name, or when he is an administrator who would leave none.
Ergebnis aendern(db::Database& db, const Gelesen& wie, const QString& name, const std::optional<QString>& passwortHash,
                 const QString& level);

// Deletes the user read as `wie`; refused as aendern.
Ergebnis loeschen(db::Database& db, const Gelesen& wie);

// The password of the user of that name (the first such row, the one the
// login finds); Weg when no user holds the name.
Ergebnis passwortSetzen(db::Database& db, const QString& name, const QString& passwortHash);

}  // namespace benutzer
