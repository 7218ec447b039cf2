/*
 * Hashes and checks passwords and makes random ones with libsodium, which is initialised once
 * before its first use; failures reach callers as db::DbError.
 */
#include "core/password.h"

#include <sodium.h>

#include "db/dberror.h"

namespace {
void ensureSodium()
{
    // The result of sodium_init is kept, so after a failure every later call throws again.
    static const bool ok = sodium_init() >= 0;
    if (!ok) throw db::DbError(db::errGeneral, QStringLiteral("Die Verschlüsselung der Passwörter steht nicht zur Verfügung."));
}
}  // namespace

QString hashPassword(const QString& password)
{
    ensureSodium();
    const QByteArray p = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), p.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw db::DbError(7, QStringLiteral("Nicht genügend Speicher, um das Passwort zu verschlüsseln."));
    // The hash text is NUL-terminated ASCII and carries its own salt and cost limits, which
    // verification reads back.
    return QString::fromLatin1(out);
}

bool verifyPassword(const QString& password, const QString& storedHash)
{
    ensureSodium();
    // A value without the Argon2 prefix, such as a plain stored password, never verifies.
    if (!isPasswordHash(storedHash)) return false;
    const QByteArray p = password.toUtf8();
    const QByteArray h = storedHash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), p.constData(), p.size()) == 0;
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

QString randomPassword(int length)
{
    ensureSodium();
    // Leaves out l, o, I, O, 0 and 1; randombytes_uniform picks each of the 56 characters with
    // equal chance.
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    const uint32_t n = sizeof(alphabet) - 1;
    QString s;
    for (int i = 0; i < length; ++i) s.append(QLatin1Char(alphabet[randombytes_uniform(n)]));
    return s;
}
