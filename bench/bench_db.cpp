// Database layer against raw SQLite: 100,000 position rows inserted in one
// transaction, then rows found by criterion. Prints the ratio layer / raw.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <sqlite3.h>

#include "db/recordset.h"
#include "db/schema.h"

namespace {

constexpr int kRows = 100000;
constexpr int kFinds = 20000;

QString teNummer(int i) { return QStringLiteral("%1").arg(i / 20, 10, 10, QLatin1Char('0')); }
QString objekt(int i) { return QStringLiteral("%1").arg(i % 20 / 5, 6, 10, QLatin1Char('0')); }
QString anweisung(int i) { return QStringLiteral("%1").arg((i % 5 + 1) * 10, 4, 10, QLatin1Char('0')); }

std::shared_ptr<db::Database> freshDb(const QTemporaryDir& dir, const char* name)
{
    auto d = db::Database::create(dir.filePath(QString::fromLatin1(name)));
    d->createTable(db::schema::protokollPositionenTable());
    return d;
}

double layerInsert(db::Database& d)
{
    QElapsedTimer t;
    t.start();
    db::Transaction tx(d);
    db::Recordset rs = d.openRecordset(QStringLiteral("ProtokollPositionen"));
    for (int i = 0; i < kRows; ++i) {
        rs.addNew();
        rs.setValue(QStringLiteral("TeNummer"), teNummer(i));
        rs.setValue(QStringLiteral("Objekt"), objekt(i));
        rs.setValue(QStringLiteral("Anweisung"), anweisung(i));
        rs.setValue(QStringLiteral("Text"), QStringLiteral("Sichtprüfung der Lager"));
        rs.setValue(QStringLiteral("Ausfuehrender"), QStringLiteral("Elektro"));
        rs.setValue(QStringLiteral("Intervall"), QStringLiteral("4W"));
        rs.setValue(QStringLiteral("Planzeit"), QStringLiteral("10,0"));
        rs.update();
    }
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

double rawInsert(db::Database& d)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = d.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h,
                       "INSERT INTO ProtokollPositionen (TeNummer,Objekt,Anweisung,Text,Ausfuehrender,Intervall,Planzeit) "
                       "VALUES (?,?,?,?,?,?,?)",
                       -1, &st, nullptr);
    const QByteArray text = QStringLiteral("Sichtprüfung der Lager").toUtf8();
    for (int i = 0; i < kRows; ++i) {
        const QByteArray a = teNummer(i).toUtf8(), b = objekt(i).toUtf8(), c = anweisung(i).toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), b.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, c.constData(), c.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 4, text.constData(), text.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 5, "Elektro", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 6, "4W", -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 7, "10,0", -1, SQLITE_TRANSIENT);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

double layerFind(db::Database& d, long& found)
{
    QElapsedTimer t;
    t.start();
    db::Recordset rs = d.openRecordset(QStringLiteral("ProtokollPositionen"), db::RecordsetType::Snapshot);
    for (int k = 0; k < kFinds; ++k) {
        const int i = (k * 7919) % kRows;
        if (rs.findFirst(QStringLiteral("TeNummer = ? AND Objekt = ?"), {teNummer(i), objekt(i)}))
            found += rs.text(QStringLiteral("Anweisung")).size();
    }
    return t.nsecsElapsed() / 1e6;
}

double rawFind(db::Database& d, long& found)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(d.handle(),
                       "SELECT * FROM ProtokollPositionen WHERE TeNummer = ? AND Objekt = ? ORDER BY rowid LIMIT 1", -1, &st,
                       nullptr);
    for (int k = 0; k < kFinds; ++k) {
        const int i = (k * 7919) % kRows;
        const QByteArray a = teNummer(i).toUtf8(), b = objekt(i).toUtf8();
        sqlite3_bind_text(st, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), b.size(), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            found += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))).size();
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return t.nsecsElapsed() / 1e6;
}

// LIKE with a pattern that makes a backtracking matcher take exponential
// time: 12 times "*a", then "b", against texts of 255 characters, half of
// them without the final "b". The raw baseline is SQLite's own LIKE with
// "%" on the same rows in the same process.
struct Times {
    double min = 0, median = 0, max = 0;
};

Times timesOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return Times{v.front(), v[v.size() / 2], v.back()};
}

void likeBench(const QTemporaryDir& dir)
{
    constexpr int kLikeRows = 2000;
    constexpr int kRuns = 5;
    auto d = db::Database::create(dir.filePath(QStringLiteral("like.mdb")));
    d->execute(QStringLiteral("CREATE TABLE L (Name TEXT)"));
    {
        db::Transaction tx(*d);
        for (int i = 0; i < kLikeRows; ++i)
            d->execute(QStringLiteral("INSERT INTO L (Name) VALUES (?)"),
                       {QString(254, QLatin1Char('a')) + (i % 2 ? QStringLiteral("b") : QStringLiteral("a"))});
        tx.commit();
    }
    QString layerPattern, rawPattern;
    for (int i = 0; i < 12; ++i) {
        layerPattern += QStringLiteral("*a");
        rawPattern += QStringLiteral("%a");
    }
    layerPattern += QStringLiteral("b");
    rawPattern += QStringLiteral("b");

    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(d->path()).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM L WHERE Name LIKE ?", -1, &st, nullptr);
    const QByteArray rp = rawPattern.toUtf8();

    std::vector<double> layer, base;
    int layerCount = 0, rawCount = 0;
    for (int r = 0; r < kRuns; ++r) {
        QElapsedTimer t;
        t.start();
        layerCount = d->scalar(QStringLiteral("SELECT count(*) FROM L WHERE Name LIKE ?"), {layerPattern}).toInt();
        layer.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        sqlite3_bind_text(st, 1, rp.constData(), int(rp.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) rawCount = sqlite3_column_int(st, 0);
        sqlite3_reset(st);
        base.push_back(t.nsecsElapsed() / 1e6);
    }
    sqlite3_finalize(st);
    sqlite3_close_v2(raw);
    const Times l = timesOf(layer), b = timesOf(base);
    std::printf("LIKE 12 x '*a' + 'b' on %d texts of 255 characters: layer %.1f/%.1f/%.1f ms, raw %.1f/%.1f/%.1f ms "
                "(min/median/max), ratio %.2f%s\n",
                kLikeRows, l.min, l.median, l.max, b.min, b.median, b.max, l.median / b.median,
                layerCount == rawCount ? "" : "  RESULTS DIFFER");
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    auto layerDb = freshDb(dir, "layer.mdb");
    auto rawDb = freshDb(dir, "raw.mdb");
    const double li = layerInsert(*layerDb);
    const double ri = rawInsert(*rawDb);
    long lf = 0, rf = 0;
    const double lfind = layerFind(*layerDb, lf);
    const double rfind = rawFind(*rawDb, rf);
    std::printf("insert %d rows: layer %.0f ms, raw %.0f ms, ratio %.2f\n", kRows, li, ri, li / ri);
    std::printf("find %d rows (incl. opening the record set): layer %.0f ms, raw %.0f ms, ratio %.2f\n", kFinds, lfind, rfind,
                lfind / rfind);
    likeBench(dir);
    std::printf("total ratio (layer / raw): %.2f  (target 1.5 or less)%s\n", (li + lfind) / (ri + rfind),
                lf == rf ? "" : "  RESULTS DIFFER");
    return lf == rf ? 0 : 1;
}
