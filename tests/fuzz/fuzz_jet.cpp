// Fuzz target: Access (Jet) files through the import's reader. By default
// through the program's own path (the reading helper); with QOR_FUZZ_DIREKT=1
// libmdb runs in this process, to see what the library itself does.
#include <QTemporaryDir>

#include "db/dberror.h"
#include "exchange/importdatei.h"
#include "tests/fuzz/fuzzdriver.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.mdb"));
    // The environment is read once, so every run of a process takes the same path.
    const bool direkt = qEnvironmentVariableIntValue("QOR_FUZZ_DIREKT") == 1;
    return fuzz::laufen(app, "jet", [&](const QByteArray& b) {
        // Each input overwrites the same file, because WriteOnly truncates.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("FEHLER Datei");
        f.write(b);
        f.close();
        if (direkt) {
            const QByteArray a = exchange::JetHilfsantwort({QStringLiteral("jet-tabellen"), path});
            // The helper's first answer byte is its status, or -1 for an empty answer; the rest is
            // a QDataStream.
            const int status = a.isEmpty() ? -1 : int(a.at(0));
            QString art = QStringLiteral("direkt %1").arg(status);
            QDataStream in(a.mid(1));
            QStringList tabellen;
            // The table names are read only for status 0; otherwise the list stays empty and no
            // table is asked for.
            if (status == 0) in >> tabellen;
            // At most four tables are asked for, each counted by the size class of its answer's
            // bytes.
            for (const QString& t : tabellen.mid(0, 4))
                art += QStringLiteral(" %1").arg(
                    fuzz::klasse(exchange::JetHilfsantwort({QStringLiteral("jet-tabelle"), path, t}).size()));
            return art;
        }
        QStringList tabellen;
        try {
            tabellen = exchange::Tabellen(path);
        } catch (const db::DbError& e) {
            return QStringLiteral("Tabellen %1").arg(e.number());
        }
        // For example, five tables give klasse(5) = 3, so the kind starts "T3".
        QString art = QStringLiteral("T%1").arg(fuzz::klasse(tabellen.size()));
        for (const QString& t : tabellen.mid(0, 4)) {
            try {
                const exchange::ImportTabelle x = exchange::TabelleLesen(path, t);
                art += QStringLiteral(" Z%1S%2").arg(fuzz::klasse(x.zeilen.size())).arg(fuzz::klasse(x.spalten.size()));
            } catch (const db::DbError& e) {
                art += QStringLiteral(" E%1").arg(e.number());
            }
        }
        return art;
    });
}
