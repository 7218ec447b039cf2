// Password hashes: salted, from libsodium; no password is ever stored plain.
#pragma once

#include <QString>

QString hashPassword(const QString& password);
// True when the password belongs to the stored hash.
bool verifyPassword(const QString& password, const QString& storedHash);
// True when a stored value is one of our hashes (and not a plain password).
bool isPasswordHash(const QString& stored);
// A random password for a new administrator.
QString randomPassword(int length = 12);
