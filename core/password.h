// Password hashes: salted, from libsodium; no password is ever stored plain.
#pragma once

#include <QString>

// A failure (no memory for the hash) is thrown as a db::DbError, so that the
// windows report it as they report the database's errors.
QString hashPassword(const QString& password);
// True when the password belongs to the stored hash.
bool verifyPassword(const QString& password, const QString& storedHash);
// True when a stored value is one of our hashes (and not a plain password).
bool isPasswordHash(const QString& stored);
// A random password for a new administrator.
QString randomPassword(int length = 12);
