// Every window at plant scale: one generated plant of a large site (100,000
// components in 20,000 folders, 20 positions on 5,000 of them and one
// component of 2,000, 50,000 repair orders, a planned week of 20,000
// orders, two archive years, catalogs of 2,000 entries) and, for every
// window the main window opens, the time from the command to the painted
// window as the user starts it (the settings of an earlier opening stored,
// maximised where the window remembers it), beside the raw SELECTs of the
// rows the window shows, in the same process. Runs alternate window and raw.
// Goals: a window showing a large set painted within 3x its raw reads and
// under 300 ms; one showing a fixed amount under 100 ms (the recording
// window, one order and its key lists, under 300 ms), whatever the plant's
// size; the overview sorted by each heading within 3x its ordered SELECT.
//
//   bench_windows [factor [runs]]      factor 0.1 = a tenth of the plant
//   bench_windows flat                 the windows of a fixed amount at
//                                      10k / 50k / 100k components and orders
//   QOR_BENCH_ONLY=text                only the windows whose name contains it
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "bench/benchzeit.h"
#include "bench/plantgen.h"
#include "core/clock.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/schema.h"
#include "exchange/frmImport.h"
#include "core/paths.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/launchtable.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "repairorders/frmISAuftraege.h"

namespace {

// --- Up to the painted window ----------------------------------------------------

// Catches the first paint of a window other than the main window after the
// command; once that paint is done (and what it left pending has run), the
// clock stops and the window is closed, which ends a modal window's loop.
class PaintWatch : public QObject {
public:
    QWidget* main = nullptr;
    bool armed = false, done = false, maximise = false;
    double ms = 0;
    QElapsedTimer clock;
    QPointer<QWidget> target;
    std::function<void(QWidget*)> closer;

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (armed && e->type() == QEvent::Paint && o->isWidgetType()) {
            QWidget* w = static_cast<QWidget*>(o)->window();
            if (w != main && w->isVisible()) {
                armed = false;
                target = w;
                QTimer::singleShot(0, this, [this] { finish(); });
            }
        }
        return false;
    }

    void finish()
    {
        QCoreApplication::processEvents();
        ms = clock.nsecsElapsed() / 1e6;
        done = true;
        if (!target) return;
        if (qEnvironmentVariableIsSet("QOR_BENCH_DEBUG"))
            std::printf("  painted: %s \"%s\"\n", target->metaObject()->className(), qPrintable(target->windowTitle()));
        if (maximise) target->showMaximized();
        if (closer)
            closer(target);
        else
            target->close();
        // A dialog that closes only through its buttons.
        if (auto* d = qobject_cast<QDialog*>(target.data()); d && d->isVisible()) d->done(QDialog::Rejected);
    }
};

PaintWatch* g_watch = nullptr;

// The command's time up to the painted window; -1 when no window came.
double untilPainted(const std::function<void()>& command, bool maximise = false,
                    const std::function<void(QWidget*)>& closer = {})
{
    PaintWatch& w = *g_watch;
    w.done = false;
    w.maximise = maximise;
    w.closer = closer;
    w.target = nullptr;
    w.armed = true;
    w.clock.start();
    // A window that never paints (or a dialog nobody answers) is closed after
    // a while, so the run goes on.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            std::printf("  (closing %s \"%s\": not painted)\n", m->metaObject()->className(), qPrintable(m->windowTitle()));
            m->close();
            if (auto* d = qobject_cast<QDialog*>(m); d && d->isVisible()) d->done(QDialog::Rejected);
        }
    });
    guard.start(10000);
    command();
    QElapsedTimer limit;
    limit.start();
    while (!w.done && limit.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    w.armed = false;
    QCoreApplication::processEvents();
    return w.done ? w.ms : -1;
}

// --- The windows -------------------------------------------------------------------

struct Raw {
    QString sql;
    QStringList params;
};

struct Window {
    QString name;
    std::function<void()> command;
    std::vector<Raw> raw;     // the SELECTs of what it shows
    bool large = false;       // shows a large set: 0.3 s, else 0.1 s
    bool remembers = false;   // keeps its placement: stored maximised
    std::function<void(QWidget*)> closer;
    std::function<void()> before;   // untimed, before each opening
    double goal = 0;                // ms; 0: 300 for a large set, else 100
};

struct Result {
    QString name;
    bench::Zeiten w, r;
    bool large;
    bool hasRaw;
    int rows;
    double goal = 0;
    double limit() const { return goal > 0 ? goal : (large ? 300 : 100); }
};

bool goalMet(const Result& x)
{
    if (x.w.median < 0 || x.w.median > x.limit()) return false;
    return !x.hasRaw || x.r.median < 1 || x.w.median <= 3 * x.r.median || !x.large;
}

void printHeader()
{
    std::printf("%-44s %26s %24s %7s %6s %s\n", "window", "min / median / max ms", "raw min / median / max", "ratio",
                "rows", "goal");
}

void print(const Result& x)
{
    const double limit = x.limit();
    char ratio[16] = "-";
    if (x.hasRaw && x.r.median > 0.05) std::snprintf(ratio, sizeof ratio, "%.2f", x.w.median / x.r.median);
    std::printf("%-44s %8.1f %8.1f %8.1f %7.1f %7.1f %7.1f %7s %6d %s (%s, %.0f ms)\n", qPrintable(x.name), x.w.min,
                x.w.median, x.w.max, x.r.min, x.r.median, x.r.max, ratio, x.rows, goalMet(x) ? "met" : "NOT met",
                x.large ? "3x raw" : (x.goal > 0 ? "fixed" : "small"), limit);
    std::fflush(stdout);
}

Result measure(const Window& win, int runs, sqlite3* h)
{
    // The first opening stores the window's settings, as a previous run did.
    if (win.before) win.before();
    untilPainted(win.command, win.remembers, win.closer);
    std::vector<double> tw, tr;
    int rows = 0;
    for (int i = 0; i < runs; ++i) {
        if (win.before) win.before();
        tw.push_back(untilPainted(win.command, false, win.closer));
        tr.push_back(bench::messeEinmal([&] {
            rows = 0;
            for (const Raw& r : win.raw) rows += bench::rawSelect(h, r.sql, r.params);
        }));
    }
    return Result{win.name, bench::auswerten(tw), bench::auswerten(tr), win.large, !win.raw.empty(), rows, win.goal};
}

bool selected(const QString& name)
{
    const QString only = qEnvironmentVariable("QOR_BENCH_ONLY");
    return only.isEmpty() || name.contains(only, Qt::CaseInsensitive);
}

struct Setup {
    QTemporaryDir dir;
    bench::Plant plant;
    frmMain* main = nullptr;
};

// A fresh program database with the plant, the settings file and the main window.
void setUp(Setup& s, const bench::PlantSize& size, bool archive)
{
    const QString path = s.dir.filePath(QStringLiteral("QOR.mdb"));
    db::schema::createNewDatabase(path, QStringLiteral("-"));
    QElapsedTimer t;
    t.start();
    {
        auto d = db::Database::open(path);
        const QDate heute = Today();
        s.plant.size = size;
        s.plant.year = QString::number(heute.year());
        s.plant.week = bench::zwei(std::min(52, heute.weekNumber()));
        bench::generateTree(*d, size, s.plant);
        bench::generatePositions(*d, size, s.plant);
        bench::generateRepairOrders(*d, size.repairOrders, bench::plantNaming());
        bench::generateWeek(*d, size, s.plant);
        if (archive) bench::generateArchive(*d, size, s.plant);
        bench::generateCatalogs(*d, size);
    }
    std::printf("plant: %d folders, %d components, %d positions + %d, %d repair orders, week %s/%s of %d orders, "
                "archive %d rows a year, catalogs of %d; generated in %.1f s\n",
                size.folders, size.components, size.positionComponents * size.positionsEach, size.bigComponentPositions,
                size.repairOrders, qPrintable(s.plant.year), qPrintable(s.plant.week), size.weekOrders,
                archive ? size.archiveRowsPerYear : 0, size.catalogEntries, t.nsecsElapsed() / 1e9);
    db::Database::setProgramDatabasePath(path);
    setSettingsFile(s.dir.filePath(QStringLiteral("settings.ini")));
    frmLogin::UserName = QStringLiteral("bench");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    frmMain::setStartPauseForTests(false);
    s.main = frmMain::Show();
    QCoreApplication::processEvents();
}

// Lists the big folder in the main window and selects n of its rows, the list focused.
void selectInBigFolder(Setup& s, int n)
{
    frmMain& m = *s.main;
    QTreeWidgetItem* node = m.tvTreeView->node(QuotedKey(s.plant.bigFolder));
    if (m.tvTreeView->selectedNode() != node) {
        m.tvTreeView->selectNode(node);
        m.tvTreeView_NodeClick(node);
        QCoreApplication::processEvents();
    }
    m.lvListView->clearSelection();
    for (int i = 0; i < n && i < m.lvListView->itemCount(); ++i) m.lvListView->itemAt(i)->setSelected(true);
    m.lvListView->setCurrentItem(m.lvListView->itemAt(0), 0, QItemSelectionModel::NoUpdate);
    m.lvListView->setFocus();
    QCoreApplication::processEvents();
}

std::vector<Window> windows(Setup& s)
{
    using mainwindow::launch::Find;
    using mainwindow::launch::Run;
    frmMain& m = *s.main;
    const bench::Plant& p = s.plant;
    auto launch = [&m](const char* command) {
        return [&m, command] { Run(m, *Find(QLatin1String(command))); };
    };
    std::vector<Window> w;

    static const char* katalogBefehle[] = {"mnuKatalogAnweisungen", "mnuKatalogMaterial", "mnuKatalogSicherheitshinweise",
                                           "mnuKatalogGewerk", "mnuKatalogBenennungen", "mnuKatalogHersteller",
                                           "mnuKatalogKostenstellen", "mnuKatalogKlassifizierung", "mnuKatalogLokalisierung",
                                           "mnuKatalogOption1", "mnuKatalogOption2"};
    static const char* katalogTabellen[] = {"Texte", "Material", "SHinweise", "Gewerke", "Benennungen", "Hersteller",
                                            "Kostenstellen", "Klassifizierungen", "Lokalisierungen", "Option1", "Option2"};
    for (int i = 0; i < 11; ++i) {
        const QString t = QLatin1String(katalogTabellen[i]);
        // The folders in the tree, the first folder's entries in the list.
        w.push_back({QStringLiteral("catalog %1").arg(t), launch(katalogBefehle[i]),
                     {{QStringLiteral("SELECT FileIndex, FileAbove, Text FROM [%1] WHERE FileTyp = 'O' ORDER BY Text").arg(t), {}},
                      {QStringLiteral("SELECT * FROM [%1] WHERE FileAbove = ? ORDER BY Text").arg(t), {bench::key(1)}}},
                     false, true, {}, {}});
    }
    w.push_back({QStringLiteral("options"), launch("mnuViewOptions"), {}, false, false, {}, {}});
    w.push_back({QStringLiteral("users"), launch("mnuViewUser"), {{QStringLiteral("SELECT * FROM [User]"), {}}}, false,
                 false, {}, {}});
    w.push_back({QStringLiteral("planning"), launch("mnuAuftragGenerieren"),
                 {{QStringLiteral("SELECT DISTINCT [Woche] FROM [Auftrag] WHERE [Jahr] = ? ORDER BY [Woche]"), {p.year}}},
                 false, false, {}, {}});
    w.push_back({QStringLiteral("feedback on the planned week"), launch("mnuAuftraegeRueckmeldungen"),
                 {{QStringLiteral("SELECT DISTINCT [Jahr],[Woche] FROM [Auftrag] ORDER BY [Jahr],[Woche]"), {}},
                  {QStringLiteral("SELECT A.*, K.[Text] FROM [Auftrag] AS A LEFT JOIN [ProtokollKopf] AS K ON "
                                  "K.[FileIndex] = A.[TeIndex] WHERE A.[Jahr] = ? AND A.[Woche] = ? ORDER BY A.[TeIndex], "
                                  "A.[Objekt], A.[Anweisung]"),
                   {p.year, p.week}}},
                 true, false, {}, {}});
    // One order and its key lists.
    w.push_back({QStringLiteral("recording \"Allgemeine Erfassung\""), launch("mnuAuftraegeISAuftragBearbeiten"),
                 {{QStringLiteral("SELECT * FROM [Erfassung] ORDER BY [Name],[IdentNr],[LaufendeNummer] LIMIT 1"), {}},
                  {QStringLiteral("SELECT DISTINCT [IdentNr] FROM [Erfassung] WHERE [Name] = ? ORDER BY [IdentNr]"),
                   {QStringLiteral("Komponente 000000")}},
                  {QStringLiteral("SELECT [LaufendeNummer] FROM [Erfassung] WHERE [IdentNr] = ? ORDER BY [LaufendeNummer]"),
                   {QStringLiteral("ID-000000")}}},
                 false, false, {}, {}, 300});
    const QString offen = QStringLiteral("SELECT * FROM [Erfassung] WHERE ([ErledigtJN] = 0 OR [ErledigtJN] IS NULL) ");
    w.push_back({QStringLiteral("overview \"IS - Auftraege\""), launch("mnuAuftragstabelle"),
                 {{offen + QStringLiteral("ORDER BY [Name],[IdentNr],[LaufendeNummer]"), {}}}, true, true, {}, {}});
    // The single order, from the overview's current row.
    w.push_back({QStringLiteral("single order (from the overview)"),
                 [] { frmISAuftraege::instance().DBGridAuftraege_DblClick(); },
                 {{QStringLiteral("SELECT * FROM [Erfassung] WHERE [Name] = ? AND [IdentNr] = ? AND [LaufendeNummer] = ?"),
                   {QStringLiteral("Komponente 000000"), QStringLiteral("ID-000000"), QStringLiteral("00001")}}},
                 false, false, {},
                 [] {
                     frmISAuftraege& o = frmISAuftraege::instance();
                     if (!o.isVisible()) {
                         o.zeig(QString());
                         QCoreApplication::processEvents();
                     }
                     o.DBGridAuftraege->setCurrentIndex(o.model().index(0, 0));
                 }});
    static const char* statistik[][2] = {{"statistics planned", "mnuStatistikenPlan"},
                                         {"statistics reported", "mnuStatistikGemeldet"},
                                         {"statistics distribution", "mnuStatistikAufwandsverteilung"},
                                         {"statistics selected entries", "mnuStatistikAusgewaehlt"},
                                         {"statistics raw data export", "mnuRohdatenExport"}};
    for (auto& st : statistik) {
        std::vector<Raw> raw;
        if (QLatin1String(st[1]) == QLatin1String("mnuStatistikAufwandsverteilung"))
            raw.push_back({QStringLiteral("SELECT [Ausfuehrender] FROM [ProtokollPositionen] GROUP BY [Ausfuehrender] "
                                          "ORDER BY [Ausfuehrender]"),
                           {}});
        w.push_back({QLatin1String(st[0]), launch(st[1]), raw, false, false, {}, {}});
    }
    // The protocol window in its frame: the component's positions.
    w.push_back({QStringLiteral("protocol window (%1 positions)").arg(p.size.bigComponentPositions),
                 [key = p.bigComponent] { frmProtokoll::Oeffnen(QuotedKey(key), QStringLiteral("Komponente 'gross'")); },
                 {{QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]"),
                   {p.bigComponent}},
                  {QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {p.bigComponent}}},
                 true, true,
                 [](QWidget* frame) {
                     if (auto* f = qobject_cast<frmMDIProtokolle*>(frame)) {
                         if (QMdiSubWindow* sub = f->mdiArea()->activeSubWindow()) sub->close();
                     } else {
                         frame->close();
                     }
                 },
                 {}});
    // The master data of one component, and the mass change of 300.
    Setup* sp = &s;
    w.push_back({QStringLiteral("master data (one component)"), [&m] { m.mnuFileEigenschaften_Click(); },
                 {{QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {p.componentKeys[size_t(p.size.positionComponents + 1)]}}},
                 false, false, {}, [sp] { selectInBigFolder(*sp, 1); }});
    w.push_back({QStringLiteral("mass change (300 entries)"), [&m] { m.mnuFileEigenschaften_Click(); },
                 {{QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileAbove] = ? AND [FileTyp] = 'F' ORDER BY [Text] LIMIT 300"),
                   {p.bigFolder}}},
                 false, false, {}, [sp] { selectInBigFolder(*sp, 300); }});
    // The import window: the live protocol positions in its lower grid.
    w.push_back({QStringLiteral("import (old format)"), [] { exchange::frmImport::zeig(); },
                 {{QStringLiteral("SELECT * FROM [ProtokollPositionen]"), {}}}, true, false,
                 [](QWidget* win) {
                     win->close();
                     win->deleteLater();
                 },
                 {}});
    return w;
}

}  // namespace

int main(int argc, char** argv)
{
    // A screen of a desktop's size for the maximised windows.
    QTemporaryDir screenDir;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile f(screenDir.filePath(QStringLiteral("screen.json")));
        f.open(QIODevice::WriteOnly);
        f.write(R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + f.fileName()).toUtf8());
    }
    QApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    msg::setHandler([](const QString& prompt, int) {
        std::printf("  (message: %s)\n", qPrintable(prompt.left(100)));
        return int(vbYes);
    });
    PaintWatch watch;
    g_watch = &watch;
    app.installEventFilter(&watch);

    const bool flat = argc > 1 && QByteArray(argv[1]) == "flat";
    const double factor = !flat && argc > 1 ? QByteArray(argv[1]).toDouble() : 1.0;
    const int runs = argc > 2 ? std::max(1, QByteArray(argv[2]).toInt()) : 5;

    if (!flat) {
        Setup s;
        setProgramFolder(s.dir.path());
        setUp(s, bench::plantSize(factor > 0 ? factor : 1.0), true);
        watch.main = s.main;
        std::printf("%d runs each; the window from the command to the painted window, raw = the SELECTs of what it "
                    "shows\n", runs);
        printHeader();
        auto h = db::Database::program()->handle();
        for (const Window& w : windows(s))
            if (selected(w.name)) print(measure(w, runs, h));
        if (selected(QStringLiteral("overview sorted"))) {
            // The overview sorted by each heading that sorts, twice (descending, ascending).
            frmISAuftraege& o = frmISAuftraege::instance();
            o.zeig(QString());
            QCoreApplication::processEvents();
            static const struct {
                int spalte;
                const char* order[2];
            } kopf[] = {{0, {"name,IdentNr,Laufendenummer desc", "name, IdentNr, Laufendenummer asc"}},
                        {3, {"datum desc", "datum asc"}},
                        {4, {"Prioritaet desc", "Prioritaet asc"}},
                        {5, {"ZuErledigenBis desc", "ZuErledigenBis asc"}},
                        {6, {"stunden desc, minuten desc", "stunden asc, minuten asc"}},
                        {8, {"lohnkosten desc", "lohnkosten asc"}},
                        {9, {"materialkosten desc", "materialkosten asc"}},
                        {10, {"fremdkosten desc", "fremdkosten asc"}},
                        {17, {"Kostenstelle desc", "Kostenstelle asc"}},
                        {18, {"Gewerk desc", "Gewerk asc"}},
                        {20, {"ErledigtAm desc", "ErledigtAm asc"}}};
            for (auto& k : kopf) {
                std::vector<double> tw, tr;
                for (int i = 0; i < runs; ++i)
                    for (int richtung = 0; richtung < 2; ++richtung) {
                        tw.push_back(bench::messeEinmal([&] {
                            o.DBGridAuftraege_HeadClick(k.spalte);
                            o.DBGridAuftraege->viewport()->repaint();
                        }));
                        tr.push_back(bench::messeEinmal([&] {
                            bench::rawSelect(h, QStringLiteral("SELECT * FROM [Erfassung] WHERE ([ErledigtJN] = 0 OR "
                                                               "[ErledigtJN] IS NULL) order by %1")
                                                    .arg(QLatin1String(k.order[richtung])));
                        }));
                    }
                print(Result{QStringLiteral("overview sorted by column %1").arg(k.spalte), bench::auswerten(tw),
                             bench::auswerten(tr), true, true, o.model().rowCount()});
            }
            o.close();
        }
        delete s.main;
        return 0;
    }

    // The windows that show a fixed amount, as the plant grows.
    for (const int n : {10000, 50000, 100000}) {
        Setup s;
        setProgramFolder(s.dir.path());
        bench::PlantSize size = bench::plantSize(n / 100000.0);
        size.repairOrders = n;
        size.catalogEntries = 2000;   // the catalogs stay; components and orders grow
        setUp(s, size, false);
        watch.main = s.main;
        printHeader();
        auto h = db::Database::program()->handle();
        for (const Window& w : windows(s))
            if (w.name.startsWith(QLatin1String("recording")) || w.name.startsWith(QLatin1String("master data")) ||
                w.name.startsWith(QLatin1String("protocol")) || w.name.startsWith(QLatin1String("single")) ||
                w.name.startsWith(QLatin1String("mass")))
                print(measure(w, runs, h));
        frmISAuftraege::instance().close();
        delete s.main;
        QCoreApplication::processEvents();
    }
    return 0;
}
