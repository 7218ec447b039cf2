// Database layer against raw SQLite: 100,000 position rows inserted in one
// transaction, then rows found by criterion. Each pass runs several times,
// layer and raw alternating on fresh files; prints min / median / max and the
// ratio of the medians.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sqlite3.h>
#include <vector>

#include "db/recordset.h"
#include "db/schema.h"

namespace {

constexpr int kRows = 100000;
constexpr int kFinds = 20000;
constexpr int kRuns = 7;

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
    // Field indexes once per loop, as every insert loop of the program does.
    const int fTeNummer = rs.fieldIndex(QStringLiteral("TeNummer")), fObjekt = rs.fieldIndex(QStringLiteral("Objekt")),
              fAnweisung = rs.fieldIndex(QStringLiteral("Anweisung")), fText = rs.fieldIndex(QStringLiteral("Text")),
              fAusfuehrender = rs.fieldIndex(QStringLiteral("Ausfuehrender")),
              fIntervall = rs.fieldIndex(QStringLiteral("Intervall")), fPlanzeit = rs.fieldIndex(QStringLiteral("Planzeit"));
    const QVariant text(QStringLiteral("Sichtprüfung der Lager")), elektro(QStringLiteral("Elektro")),
        intervall(QStringLiteral("4W")), planzeit(QStringLiteral("10,0"));
    for (int i = 0; i < kRows; ++i) {
        rs.addNew();
        rs.setValue(fTeNummer, teNummer(i));
        rs.setValue(fObjekt, objekt(i));
        rs.setValue(fAnweisung, anweisung(i));
        rs.setValue(fText, text);
        rs.setValue(fAusfuehrender, elektro);
        rs.setValue(fIntervall, intervall);
        rs.setValue(fPlanzeit, planzeit);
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

// Every fifth row given a new text through a dynaset over the whole table,
// in one transaction: each write finds its record by the table's key (the
// row read still holding it) before it writes. The raw baseline writes by
// row number alone.
constexpr int kUpdates = kRows / 5;

[[gnu::noinline]] double layerUpdate(db::Database& d, double& oeffnen)
{
    QElapsedTimer t;
    t.start();
    db::Transaction tx(d);
    db::Recordset rs = d.openRecordset(QStringLiteral("ProtokollPositionen"));
    oeffnen = t.nsecsElapsed() / 1e6;
    const int fText = rs.fieldIndex(QStringLiteral("Text"));
    const QVariant text(QStringLiteral("Sichtprüfung der Lager, geändert"));
    rs.moveFirst();
    for (int i = 0; !rs.eof(); ++i, rs.moveNext()) {
        if (i % 5) continue;
        rs.edit();
        rs.setValue(fText, text);
        rs.update();
    }
    tx.commit();
    return t.nsecsElapsed() / 1e6;
}

[[gnu::noinline]] double rawUpdate(db::Database& d)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = d.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "UPDATE ProtokollPositionen SET Text = ? WHERE rowid = ?", -1, &st, nullptr);
    const QByteArray text = QStringLiteral("Sichtprüfung der Lager, geändert").toUtf8();
    for (int i = 0; i < kRows; i += 5) {
        sqlite3_bind_text(st, 1, text.constData(), text.size(), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, i + 1);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    return t.nsecsElapsed() / 1e6;
}

// A loop that reads a value of every row of a dynaset opened over the whole
// table: the opening reads the row numbers, the first value read reads the
// values (erstZeilen), or the opening reads rows and values at once (the
// count asked first, as a window's data control does).
[[gnu::noinline]] double layerRead(db::Database& d, bool erstZeilen, long& summe)
{
    QElapsedTimer t;
    t.start();
    db::Recordset rs = erstZeilen ? d.openRecordset(QStringLiteral("ProtokollPositionen"))
                                  : d.openRecordset(QStringLiteral("ProtokollPositionen"), db::RecordsetType::Dynaset, {},
                                                    db::Fetch::WhenNeeded);
    if (!erstZeilen) summe += rs.recordCount();
    const int fText = rs.fieldIndex(QStringLiteral("Text"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) summe += rs.value(fText).toString().size();
    return t.nsecsElapsed() / 1e6;
}

// The raw side of the same job when it must learn its rows too: every row
// read with its rowid and every column's value, as the record set's opening
// reads them (in one transaction, without writing).
[[gnu::noinline]] double rawRead(db::Database& d, long& summe)
{
    QElapsedTimer t;
    t.start();
    sqlite3* h = d.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(h, "SELECT _rowid_, * FROM ProtokollPositionen", -1, &st, nullptr);
    const int n = sqlite3_column_count(st);
    std::vector<sqlite3_int64> zeilen;
    zeilen.reserve(kRows);
    while (sqlite3_step(st) == SQLITE_ROW) {
        zeilen.push_back(sqlite3_column_int64(st, 0));
        for (int i = 1; i < n; ++i) {
            sqlite3_value* v = sqlite3_column_value(st, i);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: summe += long(sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: summe += long(sqlite3_value_double(v)); break;
            case SQLITE_NULL: break;
            default: summe += sqlite3_value_bytes(v) + (sqlite3_value_text(v) ? 1 : 0);
            }
        }
    }
    sqlite3_finalize(st);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
    summe += long(zeilen.size());
    return t.nsecsElapsed() / 1e6;
}

// LIKE with a pattern that makes a backtracking matcher take exponential
// time: 12 times "*a", then "b", against texts of 255 characters, half of
// them without the final "b". The raw baseline is SQLite's own LIKE with
// "%" on the same rows in the same process.
struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spreadOf(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return Spread{v.front(), v[v.size() / 2], v.back()};
}

void likeBench(const QTemporaryDir& dir)
{
    constexpr int kLikeRows = 2000;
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
    const Spread l = spreadOf(layer), b = spreadOf(base);
    std::printf("LIKE 12 x '*a' + 'b' on %d texts of 255 characters: layer %.1f/%.1f/%.1f ms, raw %.1f/%.1f/%.1f ms "
                "(min/median/max), ratio %.2f%s\n",
                kLikeRows, l.min, l.median, l.max, b.min, b.median, b.max, l.median / b.median,
                layerCount == rawCount ? "" : "  RESULTS DIFFER");
}

struct Times {
    std::vector<double> ms;
    double at(double q) const
    {
        std::vector<double> t = ms;
        std::sort(t.begin(), t.end());
        return t[size_t(q * double(t.size() - 1) + 0.5)];
    }
};

void report(const char* what, const Times& layer, const Times& raw)
{
    std::printf("%s: layer min %.0f / median %.0f / max %.0f ms; raw min %.0f / median %.0f / max %.0f ms; "
                "ratio of the medians %.2f\n",
                what, layer.at(0), layer.at(0.5), layer.at(1), raw.at(0), raw.at(0.5), raw.at(1),
                layer.at(0.5) / raw.at(0.5));
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // A number of runs as the first argument (for a profiler: 1).
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : kRuns;
    QTemporaryDir dir;
    Times li, ri, lfind, rfind, lupd, rupd, lopen, lwrite, rlesen, llesenSpaet, llesenGleich;
    long rsumme = 0;
    long lf = 0, rf = 0;
    for (int run = 0; run < runs; ++run) {
        const QByteArray layerName = "layer" + QByteArray::number(run) + ".mdb";
        const QByteArray rawName = "raw" + QByteArray::number(run) + ".mdb";
        auto layerDb = freshDb(dir, layerName.constData());
        auto rawDb = freshDb(dir, rawName.constData());
        li.ms.push_back(layerInsert(*layerDb));
        ri.ms.push_back(rawInsert(*rawDb));
        lf = rf = 0;
        lfind.ms.push_back(layerFind(*layerDb, lf));
        rfind.ms.push_back(rawFind(*rawDb, rf));
        double oeffnen = 0;
        lupd.ms.push_back(layerUpdate(*layerDb, oeffnen));
        lopen.ms.push_back(oeffnen);
        lwrite.ms.push_back(lupd.ms.back() - oeffnen);
        rlesen.ms.push_back(rawRead(*rawDb, rsumme));
        rupd.ms.push_back(rawUpdate(*rawDb));
        llesenSpaet.ms.push_back(layerRead(*layerDb, true, rsumme));
        llesenGleich.ms.push_back(layerRead(*layerDb, false, rsumme));
    }
    char line[80];
    std::snprintf(line, sizeof line, "insert %d rows", kRows);
    report(line, li, ri);
    std::snprintf(line, sizeof line, "find %d rows (opening the record set included)", kFinds);
    report(line, lfind, rfind);
    std::snprintf(line, sizeof line, "update %d rows by their key (opening the record set included)", kUpdates);
    report(line, lupd, rupd);
    // The raw baseline reads no rows: the record set's opening, which reads
    // all of them, apart from its writes.
    std::printf("  of which opening the record set (reading its %d rows): median %.0f ms; the writes alone: median %.0f ms, "
                "ratio %.2f\n",
                kRows, lopen.at(0.5), lwrite.at(0.5), lwrite.at(0.5) / rupd.at(0.5));
    // The same job raw when it reads its rows as well: opening against
    // reading, then the writes.
    std::printf("  raw reading the same rows first (rowid and every value): median %.0f ms; the whole job, layer / raw: %.2f\n",
                rlesen.at(0.5), lupd.at(0.5) / (rlesen.at(0.5) + rupd.at(0.5)));
    std::printf("read a value of every row of a dynaset over the table: row numbers first, values at the first value "
                "read: median %.0f ms; rows and values at once: median %.0f ms; raw reading rowid and every value: "
                "median %.0f ms\n",
                llesenSpaet.at(0.5), llesenGleich.at(0.5), rlesen.at(0.5));
    likeBench(dir);
    std::printf("total ratio (layer / raw, medians): %.2f%s\n", (li.at(0.5) + lfind.at(0.5)) / (ri.at(0.5) + rfind.at(0.5)),
                lf == rf ? "" : "  RESULTS DIFFER");
    return lf == rf ? 0 : 1;
}
