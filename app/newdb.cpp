// Creates a new, empty "QOR.mdb" with every table, the fixed data and the
// first administrator, and beside it the old-format database "OldQor.mdb"
// when that is missing. Never overwrites an existing file.
//
//   qor-newdb [--if-missing] PATH
//   qor-newdb --help
//
// --if-missing is the first set-up of a program folder (make run): it
// creates the database only when the folder holds neither it nor a monthly
// copy; a lost database is never replaced by an empty one.
//
// The administrator's password comes from QOR_ADMIN_PASSWORD; when that is
// unset, a random password is generated and printed once.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

#include "core/password.h"
#include "core/startup.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "exchange/altformat.h"

static const char kAufruf[] =
    "Aufruf: qor-newdb [--if-missing] [--] DATEI\n"
    "       qor-newdb --help\n"
    "\n"
    "Legt die neue, leere Datenbank DATEI (z. B. build/QOR.mdb) mit allen Tabellen\n"
    "und dem Benutzer \"Administrator\" an, und daneben die Datenbank des alten\n"
    "Formats OldQor.mdb, wenn sie fehlt. Eine vorhandene Datei bleibt unverändert.\n"
    "\n"
    "  --if-missing  nur bei der ersten Einrichtung anlegen: ist DATEI schon\n"
    "                vorhanden, ohne Meldung nichts tun; fehlt sie, aber liegt eine\n"
    "                Monatskopie (QOR_JJJJMM.mdb) daneben, nichts anlegen und sagen,\n"
    "                dass die Datenbank aus einer Monatskopie zurückzuholen ist\n"
    "  --help, -h    diesen Text zeigen\n"
    "\n"
    "Das Passwort des Administrators kommt aus der Umgebungsvariablen\n"
    "QOR_ADMIN_PASSWORD; ist sie nicht gesetzt, wird ein zufälliges Passwort\n"
    "erzeugt und einmal angezeigt.\n";

// An error on the terminal: a failure of the moment (the disk full, the file
// held by another program) in the program's one frame, any other with its
// number and description.
static void fehlerAusgeben(const db::DbError& e)
{
    const QString moment = db::momentText(e.number(), e.description(), db::Vorhaben::Aendern);
    if (!moment.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(moment));
    else
        std::fprintf(stderr, "Fehler Nummer: %d. Beschreibung: %s\n", e.number(), qPrintable(e.description()));
}

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Options come before the path; after "--" everything is a path.
    bool ifMissing = false;
    bool unbekannteOption = false;
    QStringList paths;
    bool nurPfade = false;
    for (const QString& a : app.arguments().mid(1)) {
        if (nurPfade || !a.startsWith(QLatin1Char('-'))) {
            paths << a;
        } else if (a == QLatin1String("--")) {
            nurPfade = true;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kAufruf, stdout);
            return 0;
        } else if (a == QLatin1String("--if-missing")) {
            ifMissing = true;
        } else {
            unbekannteOption = true;  // never taken for the name of a new database
        }
    }
    if (unbekannteOption || paths.size() != 1) {
        std::fputs(kAufruf, stderr);
        return 2;
    }
    const QString path = paths.first();
    if (ifMissing && !QFileInfo::exists(path)) {
        const QStringList kopien = Monatskopien(path);
        if (!kopien.isEmpty()) {
            std::fprintf(stderr,
                         "Die Datenbank %s fehlt, aber daneben liegen Monatskopien (die jüngste: %s).\n"
                         "Hier war QOR schon eingerichtet: es wird keine neue, leere Datenbank angelegt.\n"
                         "Holen Sie die Datenbank aus einer Monatskopie zurück (Handbuch, Kapitel „Start, Anmeldung\n"
                         "und Benutzer“, Abschnitt „Die Datenbank aus einer Monatskopie zurückholen“).\n",
                         qPrintable(QFileInfo(path).absoluteFilePath()), qPrintable(kopien.first()));
            return 0;
        }
    }
    try {
        if (exchange::altformat::ErzeugeWennFehlt(QFileInfo(path).absolutePath()))
            std::printf("Neue Datenbank angelegt: %s\n",
                        qPrintable(QFileInfo(path).absoluteDir().filePath(exchange::altformat::kDateiname)));
    } catch (const db::DbError& e) {
        fehlerAusgeben(e);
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
        fehlerAusgeben(e);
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
