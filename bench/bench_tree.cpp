// The plant explorer at full size: a generated plant of 20,000 folders and
// 100,000 components. Times (a) building the whole tree and (b) listing one
// folder of 5,000 components with six master-data columns, each beside the raw
// SQLite SELECT of the same rows, and prints the ratios; then (c) the same
// through the main window itself: its start routine, the refresh command and
// a click on the big folder's node.
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <vector>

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
constexpr int kRuns = 5;

QString key(int n) { return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0')); }

struct Plant {
    QString bigFolder;   // FileIndex of the folder with 5,000 components
};

// Folders: 19,000 below "WI-Rundgang", 1,000 below "Standards", each one below
// a random earlier folder of its branch (or the root) up to depth 8; one
// folder gets 5,000 components and no subfolders, the others share the rest
// of the components at random.
Plant generate(db::Database& d)
{
    std::mt19937 rnd(4711);
    Plant plant;
    db::Transaction tx(d);
    sqlite3* h = d.handle();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text,BezugsWoche,BezugsJahr,"
                       "Kostenstelle,IdentNr,Hersteller,Typ,Standort) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    auto put = [&](const QStringList& v) {
        std::vector<QByteArray> keep;
        for (int i = 0; i < v.size(); ++i) {
            keep.push_back(v[i].toUtf8());
            sqlite3_bind_text(st, i + 1, keep.back().constData(), keep.back().size(), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    std::vector<int> depth(kFolders + 1, 0);
    const int plantFolders = kFolders - 1000;
    int next = 1;
    for (int f = 0; f < kFolders; ++f, ++next) {
        const bool standards = f >= plantFolders;
        const int first = standards ? plantFolders : 0;
        QString above = standards ? QStringLiteral("ROOTKatalo") : QStringLiteral("ROOTProtok");
        if (f - first >= 20) {
            int p;
            do p = first + int(rnd() % unsigned(f - first));
            while (depth[p] >= 8 || p == kBigFolder);
            depth[f] = depth[p] + 1;
            above = key(p + 1);
        }
        put({key(next), above, QStringLiteral("O"), standards ? QStringLiteral("1") : QStringLiteral("0"),
             QStringLiteral("Anlage %1").arg(f, 5, 10, QLatin1Char('0')), QString(), QString(), QString(), QString(),
             QString(), QString(), QString()});
    }
    plant.bigFolder = key(kBigFolder + 1);
    for (int c = 0; c < kComponents; ++c, ++next) {
        int folder = kBigFolder;
        while (c >= kBigFolderComponents && folder == kBigFolder) folder = int(rnd() % unsigned(kFolders));
        const bool standards = folder >= plantFolders;
        put({key(next), key(folder + 1), QStringLiteral("F"), standards ? QStringLiteral("1") : QStringLiteral("0"),
             QStringLiteral("Komponente %1").arg(c, 6, 10, QLatin1Char('0')),
             QStringLiteral("%1").arg(1 + c % 52, 2, 10, QLatin1Char('0')), QStringLiteral("2024"),
             QStringLiteral("KST-%1").arg(c % 300), QStringLiteral("ID-%1").arg(c, 6, 10, QLatin1Char('0')),
             QStringLiteral("Hersteller %1").arg(c % 40), QStringLiteral("Typ %1").arg(c % 900), QStringLiteral("Halle")});
    }
    sqlite3_finalize(st);
    d.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
              {QString::number(next)});
    tx.commit();
    return plant;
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

template <typename F>
double medianMs(F&& f)
{
    std::vector<double> t;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        f();
        t.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QOR.mdb"));
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    auto d = db::Database::open(path);

    QElapsedTimer gen;
    gen.start();
    const Plant plant = generate(*d);
    std::printf("generated %d folders and %d components in %.0f ms\n", kFolders, kComponents, gen.nsecsElapsed() / 1e6);

    strRootWIRundgang = QStringLiteral("WI-Rundgang");
    strRootStandards = QStringLiteral("Standards");
    // Six master-data columns (the field list numbers from 1).
    strStammdatenFelder = {QString(), QStringLiteral("BezugsWoche"), QStringLiteral("BezugsJahr"),
                           QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"), QStringLiteral("Hersteller"),
                           QStringLiteral("Typ")};
    intKopfIndex = {0, 1, 2, 3, 4, 5, 6};

    ExplorerWindow frm;
    frm.lvListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("BezugsWoche"), QStringLiteral("BezugsJahr"),
                                     QStringLiteral("Kostenstelle"), QStringLiteral("IdentNr"),
                                     QStringLiteral("Hersteller"), QStringLiteral("Typ")});
    frm.resize(1200, 800);
    frm.show();
    app.processEvents();

    db::DataControl data(QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [Text]"), db::RecordsetType::Snapshot, d);

    // (a) the whole tree
    const double tRead = medianMs([&] { data.refresh(); });
    const double tTree = medianMs([&] {
        RefreshTreeView(data, frm);
        app.processEvents();
    });
    const int nodes = frm.tvTreeView->nodeCount();
    long rawTreeChars = 0;
    const double tRawTree = medianMs([&] {
        rawTreeChars = rawSelect(d->handle(),
                                 "SELECT FileIndex, FileAbove, Text FROM ProtokollKopf WHERE FileTyp = 'O' ORDER BY Text",
                                 {});
    });
    const double tAll = medianMs([&] {
        RefreshAll(data, frm);
        app.processEvents();
    });

    // (b) one folder of 5,000 components
    QTreeWidgetItem* bigNode = frm.tvTreeView->node(QuotedKey(plant.bigFolder));
    frm.tvTreeView->selectNode(bigNode);
    const double tList = medianMs([&] {
        frm.lvListView->Tag.clear();
        RefreshListView(data, frm, QuotedKey(plant.bigFolder));
        app.processEvents();
    });
    const int rows = frm.lvListView->itemCount();
    const QByteArray folder = plant.bigFolder.toUtf8();
    const double tRawList = medianMs([&] {
        for (const char* typ : {"O", "F"}) {
            const std::vector<QByteArray> params{folder, QByteArray(typ)};
            rawSelect(d->handle(),
                      "SELECT FileIndex, Text, FileTyp, Katalog, BezugsWoche, BezugsJahr, Kostenstelle, IdentNr, "
                      "Hersteller, Typ FROM ProtokollKopf WHERE FileAbove = ? AND FileTyp = ? ORDER BY Text",
                      params);
        }
    });

    std::printf("(a) tree of %d nodes: build %.1f ms (reading the record set %.1f ms more, RefreshAll %.1f ms); "
                "raw SELECT of the folders %.1f ms; ratio build / raw %.2f\n",
                nodes, tTree, tRead, tAll, tRawTree, tTree / tRawTree);
    std::printf("(b) folder of %d rows, 6 columns: listing %.1f ms; raw SELECT of the rows %.1f ms; ratio %.2f\n", rows,
                tList, tRawList, tList / tRawList);

    // (c) the main window over the same plant
    d.reset();
    db::Database::setProgramDatabasePath(path);
    setSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    frmLogin::UserName = QStringLiteral("bench");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    frmMain::setStartPauseForTests(false);
    QElapsedTimer start;
    start.start();
    frmMain* m = frmMain::Show();
    app.processEvents();
    const double tStart = start.nsecsElapsed() / 1e6;
    const double tMainAll = medianMs([&] {
        m->mnuViewRefresh_Click();
        app.processEvents();
    });
    QTreeWidgetItem* mainBig = m->tvTreeView->node(QuotedKey(plant.bigFolder));
    m->tvTreeView->selectNode(mainBig);
    const double tMainList = medianMs([&] {
        m->lvListView->Tag.clear();
        m->tvTreeView_NodeClick(mainBig);
        app.processEvents();
    });
    const int mainRows = m->lvListView->itemCount();
    std::printf("(c) main window: start routine %.1f ms; refresh %.1f ms; node click on the folder of %d rows %.1f ms "
                "(ratio to the raw SELECT %.2f)\n",
                tStart, tMainAll, mainRows, tMainList, tMainList / tRawList);
    delete m;
    return (nodes == kFolders + 2 && rows == kBigFolderComponents && rawTreeChars > 0 &&
            mainRows == kBigFolderComponents)
               ? 0
               : 1;
}
