// Protocol window against raw SQLite, in one process on the same rows:
// opening a window over 2,000 positions (against the raw SELECT of them),
// once in the frame that is already open, as a user opens every component
// after the first, and once as the first window, which builds the frame too;
// a search walk through every row without a hit (against the same SELECT)
// and pasting 500 rows from the buffer (against 500 raw INSERTs in one
// transaction). The window over a component without positions shows what
// the window costs without its rows. Each measured step and its raw counterpart run alternately;
// prints min/median/max and the ratio of the medians. QOR_BENCH_RUNS sets
// the number of runs (9), QOR_BENCH_NUR_FENSTER stops after the opening in
// the open frame (for profiling).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sqlite3.h>
#include <vector>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/programmstil.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "db/recordsetmodel.h"
#include "db/schema.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/protokollgrid.h"

namespace {

constexpr int kRows = 2000;
constexpr int kPaste = 500;
constexpr int kRuns = 9;
const QString kGross = QStringLiteral("0000000001");
const QString kLeer = QStringLiteral("0000000002");

struct Stats {
    double min, median, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

double ms(const std::function<void()>& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

const char* const kCols[] = {"TeNummer", "Objekt", "Anweisung", "Text", "Ausfuehrender", "Betriebszustand", "AnzahlPersonen",
                             "Sicherheitshinweis", "Intervall", "Planzeit", "MaterialCode", "MaterialMenge", "Intervalltyp"};

QByteArray wert(int col, int i, const QString& te)
{
    switch (col) {
    case 0: return te.toUtf8();
    case 1: return QByteArray::number(i / 10 + 1).rightJustified(6, '0');
    case 2: return QByteArray::number((i % 10) * 10).rightJustified(4, '0');
    case 3: return QStringLiteral("Sichtprüfung der Lager und Dichtungen %1").arg(i).toUtf8();
    case 4: return "Elektro";
    case 5: return (i % 10) ? "X" : "";
    case 6: return (i % 10) ? "1" : "0";
    case 7: return "Helm tragen";
    case 8: return (i % 10) ? "4W" : "";
    case 9: return "10,0";
    case 10: return "M-100";
    case 11: return "1,0";
    default: return "L";
    }
}

double rawInsert(sqlite3* h, const char* table, const QString& te, int n)
{
    return ms([&] {
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("INSERT INTO ") + table +
                               " (TeNummer,Objekt,Anweisung,Text,Ausfuehrender,Betriebszustand,AnzahlPersonen,"
                               "Sicherheitshinweis,Intervall,Planzeit,MaterialCode,MaterialMenge,Intervalltyp) "
                               "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)";
        sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr);
        for (int i = 0; i < n; ++i) {
            for (int c = 0; c < 13; ++c) {
                const QByteArray v = wert(c, i, te);
                sqlite3_bind_text(st, c + 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
            }
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    });
}

double rawSelect(sqlite3* h, const QString& te, long& bytes)
{
    return ms([&] {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung", -1, &st,
                           nullptr);
        const QByteArray k = te.toUtf8();
        sqlite3_bind_text(st, 1, k.constData(), int(k.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                sqlite3_column_text(st, c);
                bytes += sqlite3_column_bytes(st, c);
            }
        sqlite3_finalize(st);
    });
}

void report(const char* what, const Stats& layer, const Stats& raw)
{
    std::printf("%-34s window min %7.2f  median %7.2f  max %7.2f ms | raw min %6.2f  median %6.2f  max %6.2f ms | ratio %.2f\n",
                what, layer.min, layer.median, layer.max, raw.min, raw.median, raw.max, layer.median / raw.median);
}

}  // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    programmstilEinrichten();   // as the program starts
    const int runs = qMax(1, qEnvironmentVariableIsSet("QOR_BENCH_RUNS") ? qEnvironmentVariableIntValue("QOR_BENCH_RUNS") : kRuns);
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("QOR.mdb"));
    db::schema::createNewDatabase(path, QStringLiteral("x")).reset();
    db::Database::setProgramDatabasePath(path);
    setSettingsFile(QDir(dir.path()).filePath(QStringLiteral("settings.ini")));
    frmLogin::UserName = QStringLiteral("Bench");
    frmLogin::UserLevel = QStringLiteral("Administrator");
    int nichtGefunden = 0;
    msg::setHandler([&nichtGefunden](const QString& prompt, int) {
        if (prompt.endsWith(QLatin1String(" nicht gefunden"))) ++nichtGefunden;
        return int(vbOK);
    });
    auto db = db::Database::program();
    for (const QString& k : {kGross, kLeer})
        db->execute(QStringLiteral("INSERT INTO ProtokollKopf (FileIndex,FileAbove,FileTyp,Katalog,Text) VALUES (?,?,?,?,?)"),
                    {k, QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("0"), QStringLiteral("Pumpe ") + k});
    sqlite3* h = db->handle();
    rawInsert(h, "ProtokollPositionen", kGross, kRows);

    // Opening. A user opens the frame with the first component and every
    // further component in the frame that is already open, so the window is
    // timed both ways: in the open frame (the window is closed again after
    // each run, outside the timing) and as the first window, which also
    // builds and loads the frame (the frame is deleted after each run).
    std::vector<double> open, sel, openLeer, openFrame, selFrame, data, dataRaw, walk, walkRaw, paste, ins;
    long bytes = 0;
    const QString index = QStringLiteral("\"%1\"").arg(kGross);
    const QString caption = QStringLiteral("Komponente 'Pumpe'");
    frmMDIProtokolle::instance();   // the frame of the first measurement
    QApplication::processEvents();
    // Closes a window and lets the frame settle (repaint, activation), outside the timing.
    auto schliessen = [](frmProtokoll* w) {
        w->parentWidget()->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    for (int r = 0; r < runs; ++r) {
        frmProtokoll* w = nullptr;
        open.push_back(ms([&] {
            w = frmProtokoll::Oeffnen(index, caption);
            QApplication::processEvents();
        }));
        sel.push_back(rawSelect(h, kGross, bytes));
        // Search walk through every row: a text that is nowhere, from the first cell.
        w->frmSuchen->txtSuchen->setText(QStringLiteral("nirgends"));
        w->dbGrid->setCurrentIndex(w->gridModel->index(0, 1));
        walk.push_back(ms([&] { w->frmSuchen->Weitersuchen(w->dbGrid, &w->DataProtokollPosition, 0); }));
        walkRaw.push_back(rawSelect(h, kGross, bytes));
        schliessen(w);
        // The same window over a component without positions: what building
        // and painting the window costs without the rows.
        openLeer.push_back(ms([&] {
            w = frmProtokoll::Oeffnen(QStringLiteral("\"%1\"").arg(kLeer), QStringLiteral("Komponente 'leer'"));
            QApplication::processEvents();
        }));
        schliessen(w);
        if (!frmMDIProtokolle::instance()->children().isEmpty()) std::printf("the window did not close\n");
    }
    delete frmMDIProtokolle::instanceIfAny();
    if (qEnvironmentVariableIsSet("QOR_BENCH_NUR_FENSTER")) return 0;   // profiling the opening in an open frame
    for (int r = 0; r < runs; ++r) {
        openFrame.push_back(ms([&] {
            frmProtokoll::Oeffnen(index, caption);
            QApplication::processEvents();
        }));
        selFrame.push_back(rawSelect(h, kGross, bytes));
        delete frmMDIProtokolle::instanceIfAny();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The data part of opening: the window's record set and its grid model.
        data.push_back(ms([&] {
            db::DataControl dc(QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt], "
                                              "[Anweisung]"));
            dc.setRecordSource(dc.recordSource(), {kGross});
            dc.refresh();
            db::RecordsetModel m;
            m.setRecordset(dc.recordset());
            if (m.rowCount() != kRows) std::printf("model shows %d rows\n", m.rowCount());
        }));
        dataRaw.push_back(rawSelect(h, kGross, bytes));
    }
    if (nichtGefunden != runs) std::printf("the walk ended early: %d of %d walks reported\n", nichtGefunden, runs);
    report("open 2000 positions (frame open)", stats(open), stats(sel));
    report("  as first window, with its frame", stats(openFrame), stats(selFrame));
    report("  without rows (vs the 2000 rows)", stats(openLeer), stats(sel));
    report("  its record set and grid model", stats(data), stats(dataRaw));
    report("search walk through 2000 rows", stats(walk), stats(walkRaw));

    // Paste 500 rows from the buffer into an empty protocol; the frame
    // empties the buffer when it opens, so the buffer is filled after.
    for (int r = 0; r < runs; ++r) {
        db->execute(QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer = ?"), {kLeer});
        frmProtokoll* w = frmProtokoll::Oeffnen(QStringLiteral("\"%1\"").arg(kLeer), QStringLiteral("Komponente 'leer'"));
        db->execute(QStringLiteral("DELETE FROM ProtokollPositionenBuffer"));
        rawInsert(h, "ProtokollPositionenBuffer", kGross, kPaste);
        paste.push_back(ms([&] { w->mnuPopUpEinfuegen_Click(); }));
        if (w->gridModel->storedRowCount() != kPaste) std::printf("paste stored %d rows\n", w->gridModel->storedRowCount());
        delete frmMDIProtokolle::instanceIfAny();
        db->execute(QStringLiteral("DELETE FROM ProtokollPositionen WHERE TeNummer = ?"), {kLeer});
        ins.push_back(rawInsert(h, "ProtokollPositionen", kLeer, kPaste));
    }
    report("paste 500 rows", stats(paste), stats(ins));
    std::printf("(goals: opening <= 3x the raw SELECT and under 200 ms; paste <= 3x the raw INSERTs)\n");
    db.reset();
    return bytes > 0 ? 0 : 1;
}
