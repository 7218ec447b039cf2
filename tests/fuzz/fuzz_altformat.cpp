// Fuzz target: old-format text files, read into the old database's tables
// (the first byte chooses the table) and converted into the plant.
#include <QApplication>

#include "db/database.h"
#include "db/dberror.h"
#include "exchange/altformat.h"
#include "tests/fuzz/fuzzdriver.h"
#include "tests/support/testsupport.h"

using namespace exchange::altformat;

// The input's first byte picks the old table and the rest is that table's file; the returned text
// is the result kind the fuzz driver sorts inputs by.
int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // fx owns the plant's database and the folder; alt is the old database, whose file lies in
    // that folder.
    std::unique_ptr<qortest::Fixture> fx;
    std::shared_ptr<db::Database> alt;
    int laeufe = 0;
    const QStringList tabellen = Tabellen();
    // Builds one seed per table: the table's index as the first byte, then three records of as
    // many CRLF-ended lines as the table has fields. For four fields each record is "H1", "01",
    // text, text, because k = 1 gives 1 % 3 == 1 and k = 3 gives 0.
    auto saaten = [&] {
        auto zeilen = [](std::initializer_list<const char*> z) {
            QByteArray b;
            for (const char* s : z) b += QByteArray(s) + "\r\n";
            return b;
        };
        QList<QByteArray> s;
        for (int i = 0; i < tabellen.size(); ++i) {
            QByteArray b(1, char(i));
            const int n = int(Felder(tabellen[i]).size());
            for (int r = 0; r < 3; ++r)
                for (int k = 0; k < n; ++k) b += zeilen({k == 0 ? "H1" : (k % 3 == 1 ? "01" : "Zahnr\xe4" "der \x80")});
            s << b;
        }
        return s;
    };
    return fuzz::laufen(app, "altformat", [&](const QByteArray& b) {
        // Runs 0, 100, 200 and so on start from new databases, so inputs in between work on the
        // same ones.
        if (laeufe++ % 100 == 0) {
            // alt is released before fx because its file lies in fx's folder.
            alt.reset();
            fx.reset();
            fx = std::make_unique<qortest::Fixture>();
            const QString path = fx->folder() + QStringLiteral("/") + kDateiname;
            ErzeugeDatenbank(path);
            alt = db::Database::shared(path);
            // Nothing here needs to survive a power cut.
            alt->execute(QStringLiteral("PRAGMA synchronous=OFF"));
            fx->db()->execute(QStringLiteral("PRAGMA synchronous=OFF"));
        }
        if (b.isEmpty()) return QStringLiteral("leer");
        // The modulo maps every first byte to a table; with five tables, 0x83 (131) gives 131 % 5
        // = 1.
        const QString tabelle = tabellen[uchar(b[0]) % tabellen.size()];
        QString art = tabelle.left(3);
        try {
            const Leseergebnis r = Lesen(*alt, tabelle, b.mid(1));
            art += QStringLiteral(" D%1F%2").arg(fuzz::klasse(r.datensaetze)).arg(fuzz::klasse(r.fehler));
        } catch (const db::DbError& e) {
            // A read that throws ends the run with its error number, and no conversion follows.
            return art + QStringLiteral(" E%1").arg(e.number());
        }
        // Only first bytes of 0x80 or more go on from reading to conversion into the plant.
        if (uchar(b[0]) >= 0x80) {
            try {
                // NeuProt runs on the plant and the old database before each Verarbeiten.
                NeuProt(*fx->db(), *alt);
                art += QStringLiteral(" V%1").arg(fuzz::klasse(Verarbeiten(*fx->db(), *alt).eintraege));
            } catch (const db::DbError& e) {
                art += QStringLiteral(" VE%1").arg(e.number());
            }
        }
        return art;
    }, saaten);
}
