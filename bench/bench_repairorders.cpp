// Repair orders at plant scale: 50,000 orders. Opening the overview with its
// default filter, sorting by a column and querying with a name pattern, each
// from the database to the filled grid, against the raw SELECT of the same
// rows; and the statistics report over all orders into the preview.
// Passes alternate layer and raw; min/median/max in ms and the ratio.
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "bench/benchzeit.h"
#include "bench/plantgen.h"
#include "core/frmLogin.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/schema.h"
#include "print/PrinterF.h"
#include "repairorders/erfassungstatistik.h"
#include "repairorders/frmISAuftraege.h"

namespace {

constexpr int kOrders = 50000;
constexpr int kPasses = 5;

using Stats = bench::Zeiten;

Stats stats(std::vector<double> v)
{
    return bench::auswerten(std::move(v));
}

double timed(const std::function<void()>& f)
{
    return bench::messeEinmal(f);
}

// Every column of every row read, as a grid of the same rows would need them.
int rawSelect(sqlite3* h, const char* sql, const char* param = nullptr)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK) {
        std::printf("raw query failed: %s\n", sqlite3_errmsg(h));
        return 0;
    }
    if (param) sqlite3_bind_text(st, 1, param, -1, SQLITE_TRANSIENT);
    int n = 0, rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        ++n;
    }
    if (rc != SQLITE_DONE) std::printf("raw query failed: %s\n", sqlite3_errmsg(h));
    sqlite3_finalize(st);
    return n;
}

void report(const char* what, const std::vector<double>& layer, const std::vector<double>& raw)
{
    const Stats l = stats(layer), r = stats(raw);
    std::printf("%-34s layer %7.1f / %7.1f / %7.1f ms   raw %7.1f / %7.1f / %7.1f ms   ratio %.2f\n", what, l.min,
                l.median, l.max, r.min, r.median, r.max, l.median / r.median);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    auto d = db::schema::createNewDatabase(path, QStringLiteral("-"));
    // Five orders to a pump, from the plant generator all benchmarks share.
    bench::generateRepairOrders(*d, kOrders, [](int komp) {
        return std::make_pair(QStringLiteral("Pumpe %1").arg(komp, 5, 10, QLatin1Char('0')), QStringLiteral("ID%1").arg(komp));
    });
    d.reset();
    db::Database::setProgramDatabasePath(path);
    setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    frmLogin::UserName = QStringLiteral("bench");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    // The same connection, with the program's collation and LIKE registered.
    auto programm = db::Database::program();
    sqlite3* raw = programm->handle();

    frmISAuftraege& w = frmISAuftraege::instance();
    std::vector<double> openL, openR, sortL, sortR, nameL, nameR;
    for (int p = 0; p < kPasses; ++p) {
        openL.push_back(timed([&] {
            w.zeig(QString());
            w.DBGridAuftraege->viewport()->repaint();
        }));
        openR.push_back(timed([&] {
            rawSelect(raw, "SELECT * FROM [Erfassung] WHERE ([ErledigtJN] = 0 OR [ErledigtJN] IS NULL) "
                           "ORDER BY [Name],[IdentNr],[LaufendeNummer]");
        }));
        sortL.push_back(timed([&] {
            w.DBGridAuftraege_HeadClick(3);
            w.DBGridAuftraege->viewport()->repaint();
        }));
        sortR.push_back(timed([&] {
            rawSelect(raw, "SELECT * FROM [Erfassung] WHERE ([ErledigtJN] = 0 OR [ErledigtJN] IS NULL) order by datum desc");
        }));
        nameL.push_back(timed([&] {
            w.txtName->setText(QStringLiteral("Pumpe 01*"));
            w.mnuViewRefresh_Click();
            w.DBGridAuftraege->viewport()->repaint();
        }));
        nameR.push_back(timed([&] {
            rawSelect(raw, "SELECT * FROM [Erfassung] WHERE ([ErledigtJN] = 0 OR [ErledigtJN] IS NULL) AND [Name] LIKE ? "
                           "ORDER BY [Name],[IdentNr],[LaufendeNummer]",
                      "Pumpe 01*");
        }));
        w.txtName->clear();
        w.close();
    }
    std::printf("%d repair orders, %d passes (min / median / max)\n", kOrders, kPasses);
    report("overview opened (open orders)", openL, openR);
    report("sorted by report date", sortL, sortR);
    report("name pattern \"Pumpe 01*\"", nameL, nameR);

    PrinterF::setPreviewRunner([](PrinterF& P) {
        std::printf("statistics report: %d pages\n", int(P.DruckSeiten().size()));
    });
    const double t = timed([&] {
        erfassung::DruckeStatistik(
            true, {QStringLiteral("SELECT * FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer]"), {}},
            erfassung::CodeTexte::Kurz(), QString());
    });
    std::printf("statistics report over all orders into the preview: %.0f ms\n", t);
    return 0;
}
