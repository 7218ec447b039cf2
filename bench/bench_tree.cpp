// The plant explorer at full size: a generated plant of 20,000 folders and
// 100,000 components. Times (a) building the whole tree and (b) listing one
// folder of 5,000 components with six master-data columns, each from the
// database to the filled widget and beside the raw SQLite SELECT of the same
// rows (runs alternating, min / median / max and the ratio), once with the
// window on the screen (painting included) and once hidden; and (c) the main
// window itself: its start (with and without the splash pause), the refresh
// command and a click on the big folder's node up to the painted list, with
// the memory after start, after the refreshes and at its peak.
// QOR_BENCH_PARTS=ab runs (a) and (b) alone.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QTime>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "bench/plantgen.h"
#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "db/datacontrol.h"
#include "db/schema.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"

namespace {

constexpr int kFolders = 20000;
constexpr int kComponents = 100000;
constexpr int kBigFolderComponents = 5000;
constexpr int kBigFolder = 777;   // a folder of the plant branch, without subfolders
constexpr int kRuns = 7;

using bench::key;

struct Plant {
    QString bigFolder;   // FileIndex of the folder with 5,000 components
};

// The plant generator all benchmarks share: folders below "WI-Rundgang" and
// 1,000 below "Standards" up to depth 8, one folder of 5,000 components and
// no subfolders, the other components at random.
Plant generate(db::Database& d)
{
    bench::PlantSize size;
    size.folders = kFolders;
    size.components = kComponents;
    size.bigFolderComponents = kBigFolderComponents;
    size.positionComponents = 0;
    bench::Plant p;
    bench::generateTree(d, size, p);
    return Plant{p.bigFolder};
}

// Steps through a query reading every column as text, as a list would.
long rawSelect(sqlite3* h, const char* sql, const std::vector<QByteArray>& params)
{
    long chars = 0;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
    for (size_t i = 0; i < params.size(); ++i)
        sqlite3_bind_text(st, int(i) + 1, params[i].constData(), params[i].size(), SQLITE_TRANSIENT);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < n; ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            chars += QString::fromUtf8(t, sqlite3_column_bytes(st, c)).size();
        }
    sqlite3_finalize(st);
    return chars;
}

struct Times {
    std::vector<double> ms;
    void add(double t) { ms.push_back(t); }
    double at(double q) const
    {
        std::vector<double> t = ms;
        std::sort(t.begin(), t.end());
        return t[std::min(t.size() - 1, size_t(q * double(t.size() - 1) + 0.5))];
    }
    double min() const { return at(0); }
    double median() const { return at(0.5); }
    double p90() const { return at(0.9); }
    double max() const { return at(1); }
};

template <typename F>
double timed(F&& f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return timer.nsecsElapsed() / 1e6;
}

// Layer and raw runs alternate, so that both see the same machine state.
template <typename L, typename R>
void interleaved(Times& layer, Times& raw, L&& l, R&& r)
{
    for (int i = 0; i < kRuns; ++i) {
        layer.add(timed(l));
        raw.add(timed(r));
    }
}

void report(const char* what, const Times& layer, const Times& raw)
{
    std::printf("%s: layer min %.1f / median %.1f / max %.1f ms; raw min %.1f / median %.1f / max %.1f ms; "
                "ratio of the medians %.2f\n",
                what, layer.min(), layer.median(), layer.max(), raw.min(), raw.median(), raw.max(),
                layer.median() / raw.median());
}

void report(const char* what, const Times& t)
{
    std::printf("%s: min %.1f / median %.1f / 90%% %.1f / max %.1f ms\n", what, t.min(), t.median(), t.p90(), t.max());
}

// Resident memory now and at its peak, in MB.
double rssMb()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakRssMb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    Plant plant;
    {
        auto d = db::Database::open(path);
        QElapsedTimer gen;
        gen.start();
        plant = generate(*d);
        std::printf("generated %d folders and %d components in %.0f ms\n", kFolders, kComponents,
                    gen.nsecsElapsed() / 1e6);
    }
    std::printf("memory before the main window: %.0f MB\n", rssMb());

    // (c) the real main window over the plant: start, refresh and a click on
    // the big folder's node, each up to the painted window.
    db::Database::setProgramDatabasePath(path);
    setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    frmLogin::UserName = QStringLiteral("bench");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    // Six master-data columns as list columns, the rest of the options as stored.
    auto startMain = [&] {
        frmMain* m = frmMain::Show();
        app.processEvents();
        return m;
    };
    Times tStartPaused, tStart, tMainAll, tClick;
    double memStart = 0, memRefresh = 0;
    int mainRows = 0;
    // QOR_BENCH_PARTS=ab leaves out the main window, e.g. for a profile of
    // the tree and the list alone.
    const bool withMain = !qEnvironmentVariable("QOR_BENCH_PARTS").contains(QLatin1Char('a'));
    if (withMain) {
        // With the splash pause: it counts from the splash and overlaps the loading.
        for (int i = 0; i < 3; ++i) {
            // The pause depends on where in its second the splash appears:
            // the runs start early, in the middle and late in a second.
            const int at = 100 + 350 * i;
            while (QTime::currentTime().msec() / 50 != at / 50) QThread::msleep(5);
            frmMain* m = nullptr;
            tStartPaused.add(timed([&] { m = startMain(); }));
            delete m;
        }
        frmMain::setStartPauseForTests(false);
        for (int i = 0; i < kRuns; ++i) {
            frmMain* m = nullptr;
            tStart.add(timed([&] { m = startMain(); }));
            if (i + 1 < kRuns) delete m;
        }
        frmMain* m = frmMain::instance();
        memStart = rssMb();
        for (int i = 0; i < kRuns; ++i) tMainAll.add(timed([&] {
            m->mnuViewRefresh_Click();
            app.processEvents();
        }));
        memRefresh = rssMb();
        QTreeWidgetItem* mainBig = m->tvTreeView->node(QuotedKey(plant.bigFolder));
        QTreeWidgetItem* other = m->tvTreeView->node(QuotedKey(key(kBigFolder + 2)));
        for (int i = 0; i < 2 * kRuns; ++i) {
            // Another folder first, so that each click lists the big one anew.
            m->tvTreeView->selectNode(other);
            m->tvTreeView_NodeClick(other);
            app.processEvents();
            m->tvTreeView->selectNode(mainBig);
            tClick.add(timed([&] {
                m->tvTreeView_NodeClick(mainBig);
                app.processEvents();
            }));
        }
        mainRows = m->lvListView->itemCount();
        delete m;
    }

    // (a) and (b): the explorer operations over a data control as the main
    // window holds it, from the database to the filled widget.
    strRootWIRundgang = QStringLiteral("WI-Rundgang");
    strRootStandards = QStringLiteral("Standards");
    strStammdatenFelder = {QString(), QStringLiteral("BezugsWoche"), QStringLiteral("BezugsJahr"),
                           QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"), QStringLiteral("Hersteller"),
                           QStringLiteral("Typ")};
    intKopfIndex = {0, 1, 2, 3, 4, 5, 6};
    auto d = db::Database::open(path);
    ExplorerWindow frm;
    frm.lvListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("BezugsWoche"), QStringLiteral("BezugsJahr"),
                                     QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"),
                                     QStringLiteral("Hersteller"), QStringLiteral("Typ")});
    frm.resize(1200, 800);
    frm.show();
    app.processEvents();
    db::DataControl data(QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), db::RecordsetType::Snapshot, d);
    data.setFetch(db::Fetch::WhenNeeded);

    // Each twice: with the window on the screen (up to the painted window),
    // and with the window hidden (from the database to the filled widget,
    // nothing painted).
    int nodes = 0, rows = 0;
    long rawTreeChars = 0;
    for (const bool onScreen : {false, true}) {
        frm.setVisible(onScreen);
        app.processEvents();
        Times tTree, tRawTree;
        interleaved(
            tTree, tRawTree,
            [&] {
                data.refresh();
                RefreshTreeView(data, frm);
                app.processEvents();
            },
            [&] {
                rawTreeChars = rawSelect(
                    d->handle(), "SELECT FileIndex, FileAbove, Text FROM ProtokollKopf WHERE FileTyp = 'O' ORDER BY Text", {});
            });
        nodes = frm.tvTreeView->nodeCount();

        QTreeWidgetItem* bigNode = frm.tvTreeView->node(QuotedKey(plant.bigFolder));
        frm.tvTreeView->selectNode(bigNode);
        const QByteArray folder = plant.bigFolder.toUtf8();
        Times tList, tRawList;
        interleaved(
            tList, tRawList,
            [&] {
                frm.lvListView->Tag.clear();
                RefreshListView(data, frm, QuotedKey(plant.bigFolder));
                app.processEvents();
            },
            [&] {
                for (const char* typ : {"O", "F"}) {
                    const std::vector<QByteArray> params{folder, QByteArray(typ)};
                    rawSelect(d->handle(),
                              "SELECT FileIndex, Text, FileTyp, Katalog, BezugsWoche, BezugsJahr, Kostenstelle, IdentNr, "
                              "Hersteller, Typ FROM ProtokollKopf WHERE FileAbove = ? AND FileTyp = ? ORDER BY Text",
                              params);
                }
            });
        rows = frm.lvListView->itemCount();
        // What painting alone costs: the rows on the screen, whatever the
        // number of rows behind them.
        Times tPaintTree, tPaintList;
        if (onScreen)
            for (int i = 0; i < kRuns; ++i) {
                tPaintTree.add(timed([&] { frm.tvTreeView->viewport()->repaint(); }));
                tPaintList.add(timed([&] { frm.lvListView->viewport()->repaint(); }));
            }

        const char* how = onScreen ? "window painted" : "widget filled, window hidden";
        char line[160];
        std::snprintf(line, sizeof line, "(a) tree of %d nodes, reading included, %s", nodes, how);
        report(line, tTree, tRawTree);
        std::snprintf(line, sizeof line, "(b) folder of %d rows, 6 columns, reading included, %s", rows, how);
        report(line, tList, tRawList);
        if (onScreen) {
            report("(a) repainting the tree's visible nodes alone", tPaintTree);
            report("(b) repainting the list's visible rows alone", tPaintList);
        }
    }
    if (!withMain) return (nodes == kFolders + 2 && rows == kBigFolderComponents) ? 0 : 1;
    char line[160];
    report("(c) main window start, splash pause included", tStartPaused);
    report("(c) main window start, without the pause", tStart);
    report("(c) main window refresh", tMainAll);
    std::snprintf(line, sizeof line, "(c) main window click on the folder of %d rows, list painted", mainRows);
    report(line, tClick);
    std::printf("(c) memory after start %.0f MB, after %d refreshes %.0f MB; peak resident %.0f MB\n", memStart, kRuns,
                memRefresh, peakRssMb());
    return (nodes == kFolders + 2 && rows == kBigFolderComponents && rawTreeChars > 0 &&
            mainRows == kBigFolderComponents)
               ? 0
               : 1;
}
