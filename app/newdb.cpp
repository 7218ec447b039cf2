// Creates a new, empty "QOR.mdb" with every table, the fixed data and the
// first administrator, and beside it the old-format database "OldQor.mdb"
// when that is missing. Never overwrites an existing file.
//
//   qor-newdb [--if-missing] PATH
//
// The administrator's password comes from QOR_ADMIN_PASSWORD; when that is
// unset, a random password is generated and printed once.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "core/password.h"
#include "db/schema.h"
#include "exchange/altformat.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(QStringLiteral("--if-missing")) > 0;
    if (args.size() != 1) {
        std::fprintf(stderr, "Aufruf: qor-newdb [--if-missing] DATEI\n");
        return 2;
    }
    const QString path = args.first();
    try {
        if (exchange::altformat::ErzeugeWennFehlt(QFileInfo(path).absolutePath()))
            std::printf("Neue Datenbank angelegt: %s\n",
                        qPrintable(QFileInfo(path).absoluteDir().filePath(exchange::altformat::kDateiname)));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Fehler Nummer: %d. Beschreibung: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    if (QFileInfo::exists(path)) {
        if (ifMissing) return 0;
        std::fprintf(stderr, "Die Datei %s existiert bereits und bleibt unverändert.\n", qPrintable(path));
        return 1;
    }
    QString password = qEnvironmentVariable("QOR_ADMIN_PASSWORD");
    const bool generated = password.isEmpty();
    try {
        if (generated) password = randomPassword();
        db::schema::createNewDatabase(path, hashPassword(password));
    } catch (const db::DbError& e) {
        std::fprintf(stderr, "Fehler Nummer: %d. Beschreibung: %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    std::printf("Neue Datenbank angelegt: %s\n", qPrintable(QFileInfo(path).absoluteFilePath()));
    if (generated)
        std::printf("Benutzer \"Administrator\", Passwort: %s\n"
                    "(Dieses Passwort wird nur jetzt angezeigt.)\n",
                    qPrintable(password));
    else
        std::printf("Benutzer \"Administrator\", Passwort aus QOR_ADMIN_PASSWORD.\n");
    return 0;
}
