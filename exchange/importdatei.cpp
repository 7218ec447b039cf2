#include "exchange/importdatei.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "db/database.h"
#include "db/dberror.h"
#include "exchange/vorbereitet.h"

#ifdef QOR_HAVE_LIBMDB
#include <glib.h>
#include <mdbtools.h>
#endif

namespace exchange {

namespace {

[[noreturn]] void unbekannt(const QString& path)
{
    throw db::DbError(db::errUnrecognizedFormat,
                      QStringLiteral("Nicht erkanntes Datenbankformat '%1'.").arg(QFileInfo(path).fileName()));
}

struct SqliteLeser {
    sqlite3* db = nullptr;
    explicit SqliteLeser(const QString& path, bool schreiben = false)
    {
        const int flags = schreiben ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            unbekannt(path);
        }
    }
    ~SqliteLeser() { sqlite3_close(db); }
    QList<QVariantList> query(const QString& sql)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            throw db::DbError(db::errGeneral, QString::fromUtf8(sqlite3_errmsg(db)));
        QList<QVariantList> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) rows << ZeileAlsText(st);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw db::DbError(db::errGeneral, QString::fromUtf8(sqlite3_errmsg(db)));
        return rows;
    }
    void exec(const QString& sql)
    {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw db::DbError(db::errGeneral, QString::fromUtf8(sqlite3_errmsg(db)));
    }
};

QStringList sqliteTabellen(SqliteLeser& l)
{
    QStringList names;
    try {
        for (const auto& r : l.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))) {
            const QString n = r.value(0).toString();
            if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) names << n;
        }
    } catch (const db::DbError&) {
        throw db::DbError(db::errUnrecognizedFormat, QStringLiteral("Nicht erkanntes Datenbankformat."));
    }
    return names;
}

QString gespeicherterName(const QStringList& names, const QString& table)
{
    for (const QString& n : names)
        if (n.compare(table, Qt::CaseInsensitive) == 0) return n;
    throw db::DbError(db::errTableNotFound,
                      QStringLiteral("Die Tabelle '%1' konnte nicht gefunden werden.").arg(table));
}

#ifdef QOR_HAVE_LIBMDB
struct JetLeser {
    MdbHandle* mdb = nullptr;
    explicit JetLeser(const QString& path)
    {
        mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
            if (mdb) mdb_close(mdb);
            mdb = nullptr;
            unbekannt(path);
        }
    }
    ~JetLeser()
    {
        if (mdb) mdb_close(mdb);
    }
    QStringList tabellen()
    {
        QStringList names;
        for (unsigned i = 0; i < mdb->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (e->object_type != MDB_TABLE) continue;
            const QString n = QString::fromUtf8(e->object_name);
            if (n.startsWith(QLatin1String("MSys"))) continue;
            names << n;
        }
        return names;
    }
    ImportTabelle lesen(const QString& stored)
    {
        ImportTabelle t;
        t.name = stored;
        QByteArray name = stored.toUtf8();
        MdbTableDef* table = mdb_read_table_by_name(mdb, name.data(), MDB_TABLE);
        if (!table) gespeicherterName({}, stored);
        mdb_read_columns(table);
        const int n = int(table->num_cols);
        QList<QByteArray> puffer(n, QByteArray(MDB_BIND_SIZE, '\0'));
        QList<int> laengen(n, 0);
        for (int i = 0; i < n; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            t.spalten << QString::fromUtf8(c->name);
            int size = 0;
            if (c->col_type == MDB_TEXT) size = IS_JET3(mdb) ? c->col_size : c->col_size / 2;
            t.groessen << size;
            mdb_bind_column(table, i + 1, puffer[i].data(), &laengen[i]);
        }
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            QVariantList r;
            for (int i = 0; i < n; ++i)
                r << (laengen[i] > 0 ? QVariant(QString::fromUtf8(puffer[i].constData(), laengen[i])) : QVariant());
            t.zeilen << r;
        }
        mdb_free_tabledef(table);
        return t;
    }
};
#endif

}  // namespace

int ImportTabelle::spalte(const QString& n) const
{
    for (int i = 0; i < spalten.size(); ++i)
        if (spalten[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

Dateiart DateiartVon(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        throw db::DbError(db::errFileNotFound, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
    if (!f.open(QIODevice::ReadOnly)) return Dateiart::Unbekannt;
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return Dateiart::SQLite;
    if (head.mid(4, 15) == QByteArray("Standard Jet DB") || head.mid(4, 15) == QByteArray("Standard ACE DB"))
        return Dateiart::Jet;
    return Dateiart::Unbekannt;
}

QStringList Tabellen(const QString& path)
{
    switch (DateiartVon(path)) {
    case Dateiart::SQLite: {
        SqliteLeser l(path);
        return sqliteTabellen(l);
    }
#ifdef QOR_HAVE_LIBMDB
    case Dateiart::Jet: return JetLeser(path).tabellen();
#endif
    default: unbekannt(path);
    }
}

ImportTabelle TabelleLesen(const QString& path, const QString& table)
{
    switch (DateiartVon(path)) {
    case Dateiart::SQLite: {
        SqliteLeser l(path);
        const QString stored = gespeicherterName(sqliteTabellen(l), table);
        ImportTabelle t;
        t.name = stored;
        const QString q = db::Database::quoteName(stored);
        for (const auto& r : l.query(QStringLiteral("PRAGMA table_info(%1)").arg(q))) {
            db::FieldType type;
            int size = 0;
            db::parseDeclaredType(r.value(2).toString(), type, size);
            t.spalten << r.value(1).toString();
            t.groessen << (type == db::FieldType::Text ? size : 0);
        }
        t.zeilen = l.query(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(q));
        return t;
    }
#ifdef QOR_HAVE_LIBMDB
    case Dateiart::Jet: {
        JetLeser j(path);
        return j.lesen(gespeicherterName(j.tabellen(), table));
    }
#endif
    default: unbekannt(path);
    }
}

void TabellenLoeschen(const QString& path, const QStringList& tables)
{
    if (DateiartVon(path) != Dateiart::SQLite)
        throw db::DbError(db::errReadOnly, QStringLiteral("Die Datei '%1' kann nur gelesen werden.").arg(path));
    SqliteLeser l(path, true);
    const QStringList names = sqliteTabellen(l);
    l.exec(QStringLiteral("BEGIN"));
    try {
        for (const QString& t : tables)
            l.exec(QStringLiteral("DROP TABLE %1").arg(db::Database::quoteName(gespeicherterName(names, t))));
        l.exec(QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_exec(l.db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace exchange
