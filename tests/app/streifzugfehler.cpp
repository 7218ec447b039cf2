#include "tests/app/streifzugfehler.h"

#include <sqlite3.h>

#include "db/database.h"
#include "tests/support/testsupport.h"

namespace streifzug {

namespace {

qint64 pragma(sqlite3* h, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 wert = -1;
    if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wert = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return wert;
}

bool setzeGrenze(sqlite3* h, qint64 seiten)
{
    return pragma(h, QByteArray("PRAGMA max_page_count = " + QByteArray::number(seiten)).constData()) >= 0;
}

}  // namespace

QString inWorten(Stoerung s)
{
    return s == Stoerung::Gehalten ? QStringLiteral("ein anderes Programm hält die Datenbank")
                                   : QStringLiteral("der Datenträger ist voll");
}

bool fehlerAn()
{
    return qEnvironmentVariable("QOR_STREIFZUG_FEHLER", QStringLiteral("1")) != QLatin1String("0");
}

bool meldetVollePlatte(const QString& text)
{
    return text.contains(QLatin1String("3026")) || text.contains(QStringLiteral("kein Platz mehr frei"));
}

Stoerfall::Stoerfall(Stoerung art)
{
    const QString pfad = db::Database::programDatabasePath();
    if (pfad.isEmpty()) return;
    if (art == Stoerung::Gehalten) {
        halter_ = std::make_unique<qortest::DatabaseHolder>(pfad);
        wirkt_ = halter_->holding();
        return;
    }
    try {
        db_ = db::Database::program();
    } catch (...) {
        return;
    }
    grenze_ = pragma(db_->handle(), "PRAGMA max_page_count");
    const qint64 seiten = pragma(db_->handle(), "PRAGMA page_count");
    wirkt_ = grenze_ > 0 && seiten > 0 && setzeGrenze(db_->handle(), seiten);
}

Stoerfall::~Stoerfall()
{
    if (db_ && db_->isOpen() && grenze_ > 0) setzeGrenze(db_->handle(), grenze_);
    halter_.reset();
}

}  // namespace streifzug
