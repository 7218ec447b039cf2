// Fuzz target: SQLite import files (the program's own export form) through
// the table list, the reader, the form check and the component import.
#include <QApplication>

#include "db/dberror.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "tests/fuzz/fuzzdriver.h"
#include "tests/support/testsupport.h"

namespace {

// Builds the plant every import works on. Folder 0000000001 holds components 0000000002 (with two
// positions) and 0000000003, and folder 0000000005 receives the imports.
std::unique_ptr<qortest::Fixture> neueAnlage()
{
    auto fx = std::make_unique<qortest::Fixture>();
    fx->addKopf("0000000001", "ROOTProtok", "O", "Halle");
    fx->addKopf("0000000002", "0000000001", "F", "Pumpe", "0", "ID-7");
    fx->addKopf("0000000003", "0000000001", "F", "Motor");
    fx->addKopf("0000000005", "ROOTProtok", "O", "Ziel");
    fx->addPosition("0000000002", "000020", "0010", "Lager prüfen");
    fx->addPosition("0000000002", "000010", "0020", "Öl wechseln");
    return fx;
}

QByteArray lesen(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives an empty seed rather than a failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fuzz.mdb"));
    std::unique_ptr<qortest::Fixture> fx;
    int laeufe = 0;
    // The seeds are components 2 and 3, exported twice into o and p, which differ only in the last
    // argument.
    auto saaten = [&] {
        auto a = neueAnlage();
        const QString o = dir.filePath(QStringLiteral("o.mdb"));
        const QString p = dir.filePath(QStringLiteral("p.mdb"));
        exchange::ExportKomponentenAccess(*a->db(), {"0000000002", "0000000003"}, o, false);
        exchange::ExportKomponentenAccess(*a->db(), {"0000000002", "0000000003"}, p, true);
        return QList<QByteArray>{lesen(o), lesen(p)};
    };
    return fuzz::laufen(app, "sqliteimport", [&](const QByteArray& b) {
        // Runs 0, 200, 400 and so on get a new plant, so the imports of the runs in between pile
        // up in the same folder 0000000005.
        if (laeufe++ % 200 == 0) {
            fx.reset();
            fx = neueAnlage();
            fx->db()->execute(QStringLiteral("PRAGMA synchronous=OFF"));
        }
        QFile::remove(path);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return QStringLiteral("FEHLER Datei");
        f.write(b);
        f.close();
        QStringList tabellen;
        try {
            tabellen = exchange::Tabellen(path);
        } catch (const db::DbError& e) {
            return QStringLiteral("Tabellen %1").arg(e.number());
        }
        QString art = QStringLiteral("T%1").arg(fuzz::klasse(tabellen.size()));
        for (const QString& t : tabellen.mid(0, 4)) {
            try {
                const exchange::ImportTabelle x = exchange::TabelleLesen(path, t);
                art += QStringLiteral(" Z%1S%2").arg(fuzz::klasse(x.zeilen.size())).arg(fuzz::klasse(x.spalten.size()));
                // Only the tables named kTabelleAuftraege or kTabelleObjekte, in any case, go on
                // to the form check and the import; positionen is true for the first of them.
                const bool positionen = t.compare(exchange::kTabelleAuftraege, Qt::CaseInsensitive) == 0;
                if (!positionen && t.compare(exchange::kTabelleObjekte, Qt::CaseInsensitive) != 0) continue;
                // If the form check throws, the handler below records the error and the import is
                // skipped.
                exchange::PruefeForm(*fx->db(), x, positionen);
                // The import goes into the folder 0000000005 of the plant.
                const exchange::ImportErgebnis r = exchange::ImportKomponenten(*fx->db(), "0000000005", x, positionen);
                art += QStringLiteral(" I%1F%2").arg(fuzz::klasse(r.neu.size())).arg(fuzz::klasse(r.fehler));
            } catch (const db::DbError& e) {
                // Errors from reading, checking and importing land here alike, and the loop goes
                // on with the next table.
                art += QStringLiteral(" E%1").arg(e.number());
            }
        }
        return art;
    }, saaten);
}
