#include "exchange/importdatei.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include "db/database.h"
#include "db/dberror.h"
#include "core/hilfsprozess.h"
#include "exchange/vorbereitet.h"

#include <QDataStream>
#include <QSet>
#include <cstring>

#ifdef QOR_HAVE_LIBMDB
#include <glib.h>
#include <mdbtools.h>
#endif

namespace exchange {

namespace {

// The longest value read from a column without a size (memo, number, date).
constexpr int kWertGrenze = 65536;
// No value of an import file is longer than this, whatever the file's
// schema computes.
constexpr int kSqliteLaengenGrenze = 16 * 1024 * 1024;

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
        // The file's schema is not trusted: its functions run only where they
        // are harmless, and no value grows past the limit.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kSqliteLaengenGrenze);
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
// Reads a Jet file through libmdb; runs in the reading helper only. Every
// result of the library is checked before use: a damaged file is reported
// as no database.
struct JetLeser {
    MdbHandle* mdb = nullptr;
    QString path;
    explicit JetLeser(const QString& p) : path(p)
    {
        mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
        if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE) || !mdb->catalog) {
            if (mdb) mdb_close(mdb);
            mdb = nullptr;
            unbekannt(path);
        }
    }
    ~JetLeser()
    {
        if (mdb) mdb_close(mdb);
    }
    JetLeser(const JetLeser&) = delete;
    JetLeser& operator=(const JetLeser&) = delete;
    QStringList tabellen()
    {
        QStringList names;
        const unsigned n = qMin(mdb->num_catalog, unsigned(mdb->catalog->len));
        for (unsigned i = 0; i < n; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
            if (!e || e->object_type != MDB_TABLE) continue;
            const QString n = QString::fromUtf8(e->object_name, int(qstrnlen(e->object_name, sizeof e->object_name)));
            if (n.isEmpty() || n.startsWith(QLatin1String("MSys"))) continue;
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
        struct Freigabe {
            MdbTableDef* t;
            ~Freigabe() { mdb_free_tabledef(t); }
        } freigabe{table};
        // A Jet table has at most 255 columns; a larger count is a damaged page.
        if (!mdb_read_columns(table) || !table->columns || table->num_cols > 255 ||
            table->columns->len < table->num_cols)
            unbekannt(path);
        const int n = int(table->num_cols);
        QList<QByteArray> puffer(n, QByteArray(MDB_BIND_SIZE + 1, '\0'));
        QList<int> laengen(n, 0);
        QList<MdbColumn*> memos(n, nullptr);
        for (int i = 0; i < n; ++i) {
            auto* c = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (!c) unbekannt(path);
            t.spalten << QString::fromUtf8(c->name, int(qstrnlen(c->name, sizeof c->name)));
            int size = 0;
            if (c->col_type == MDB_TEXT) size = IS_JET3(mdb) ? c->col_size : c->col_size / 2;
            t.groessen << qMax(0, size);
            // A memo column stays unbound: libmdb would follow its chain of
            // pages to the end when it fetches the row.
            if (c->col_type == MDB_MEMO) {
                memos[i] = c;
                continue;
            }
            if (mdb_bind_column(table, i + 1, puffer[i].data(), &laengen[i]) == -1) unbekannt(path);
        }
        mdb_rewind_table(table);
        while (mdb_fetch_row(table)) {
            QVariantList r;
            r.reserve(n);
            for (int i = 0; i < n; ++i) {
                if (memos[i]) {
                    r << memo(memos[i]);
                    continue;
                }
                const int len = qBound(0, laengen[i], int(MDB_BIND_SIZE));
                r << (len > 0 ? QVariant(QString::fromUtf8(puffer[i].constData(), len)) : QVariant());
            }
            t.zeilen << r;
        }
        return t;
    }

    // The memo of the fetched row, at most kWertGrenze characters. Its text
    // lies in a chain of long-value pages; a damaged file can make the chain
    // run in a circle or claim megabytes. The pages are taken one by one
    // through libmdb, and reading stops at a page already read and as soon as
    // the bytes hold more characters than the import uses.
    QVariant memo(MdbColumn* c)
    {
        const int start = c->cur_value_start, len = c->cur_value_len;
        const int seite = int(mdb->fmt->pg_size);
        if (len <= 0) return QVariant();
        if (len < MDB_MEMO_OVERHEAD || start < 0 || start > seite - len) return QString();
        // Unicode text takes two bytes a character, compressed text less.
        constexpr int kRohGrenze = 2 * (kWertGrenze + 1) + 2;
        unsigned char kopf[MDB_MEMO_OVERHEAD];
        std::memcpy(kopf, mdb->pg_buf + start, sizeof kopf);
        QByteArray stueck(seite + MDB_MEMO_OVERHEAD, '\0');
        c->bind_ptr = stueck.data();
        QByteArray roh;
        QSet<quint32> gelesen{quint32(mdb_get_int32(kopf, 4))};
        size_t n = mdb_ole_read(mdb, c, kopf, size_t(stueck.size()));
        while (n > 0 && n <= size_t(stueck.size()) && roh.size() < kRohGrenze) {
            roh.append(stueck.constData(), qsizetype(n));
            const quint32 weiter = c->cur_blob_pg_row;
            if (!weiter || gelesen.contains(weiter)) break;
            gelesen.insert(weiter);
            n = mdb_ole_read_next(mdb, c, kopf);
        }
        c->bind_ptr = nullptr;
        if (roh.size() > kRohGrenze) roh.truncate(kRohGrenze);
        if (!IS_JET3(mdb) && roh.size() % 2 != 0) roh.chop(1);
        QByteArray text(4 * (kWertGrenze + 2), '\0');
        const int geschrieben = mdb_unicode2ascii(mdb, roh.constData(), size_t(roh.size()), text.data(), size_t(text.size() - 1));
        return QString::fromUtf8(text.constData(), qBound(0, geschrieben, int(text.size() - 1))).left(kWertGrenze);
    }
};

// The helper's answer: a status byte (0 the result follows, 1 an error's
// number and description follow), then the result.
constexpr qint64 kJetSpeicher = 1024LL * 1024 * 1024;
// The table list needs the catalog only: a file whose catalog takes longer
// is damaged. A table of a large plant may take its time.
constexpr int kJetListeZeitMs = 4000;
constexpr int kJetTabelleZeitMs = 20000;

int jetZeitMs(const QStringList& args)
{
    return args.value(0) == QLatin1String("jet-tabellen") ? kJetListeZeitMs : kJetTabelleZeitMs;
}

// The error for a helper that gave no answer, with the real reason.
[[noreturn]] void nichtGelesen(const QString& path, const core::HilfsErgebnis& h)
{
    int number = db::errDatabaseCorrupt;
    switch (h.art) {
    case core::HilfsArt::Fehlt: number = db::errIsamNotFound; break;
    case core::HilfsArt::Zeitgrenze: number = db::errTimeout; break;
    case core::HilfsArt::Abgebrochen: number = db::errCancelled; break;
    case core::HilfsArt::Absturz:
    case core::HilfsArt::Ok: break;
    }
    throw db::DbError(number, QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.")
                                  .arg(QFileInfo(path).fileName(), h.grund));
}

QByteArray jetImHilfsprogramm(const QStringList& args, const QString& path)
{
    const QString datei = QFileInfo(path).fileName();
    const QString text = args.value(0) == QLatin1String("jet-tabellen")
                             ? QStringLiteral("Lese die Tabellenliste aus %1").arg(datei)
                             : QStringLiteral("Lese die Tabelle %1 aus %2").arg(args.value(2), datei);
    const core::HilfsErgebnis h = core::HilfsprogrammAusfuehren(args, QByteArray(), jetZeitMs(args), text);
    if (!h.ok()) nichtGelesen(path, h);
    QDataStream in(h.ausgabe);
    quint8 status = 0xff;
    in >> status;
    if (status == 1) {
        qint32 number = 0;
        QString text;
        in >> number >> text;
        if (in.status() != QDataStream::Ok) unbekannt(path);
        throw db::DbError(number, text);
    }
    if (status != 0) unbekannt(path);
    return h.ausgabe.mid(1);
}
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
    case Dateiart::Jet: {
        QDataStream in(jetImHilfsprogramm({QStringLiteral("jet-tabellen"), path}, path));
        QStringList names;
        in >> names;
        if (in.status() != QDataStream::Ok) unbekannt(path);
        return names;
    }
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
        // The named columns are read, each value cut to one character more
        // than its field holds (a too long value stays recognisable for the
        // checks, and a huge one is never read whole). A generated or hidden
        // column is no stored data: the table is refused.
        QStringList auswahl;
        for (const auto& r : l.query(QStringLiteral("PRAGMA table_xinfo(%1)").arg(q))) {
            if (r.value(6).toInt() != 0)
                throw db::DbError(db::errUnrecognizedFormat,
                                  QStringLiteral("Die Tabelle '%1' hat berechnete oder verborgene Spalten.").arg(stored));
            db::FieldType type;
            int size = 0;
            db::parseDeclaredType(r.value(2).toString(), type, size);
            const QString spalte = r.value(1).toString();
            t.spalten << spalte;
            t.groessen << (type == db::FieldType::Text ? size : 0);
            // The declared size is the file's word: checked before it is
            // counted with; a size past the limit (VARCHAR(2147483647)) is
            // read like a memo.
            const int grenze = type == db::FieldType::Text && size > 0 && size < kWertGrenze ? size + 1 : kWertGrenze;
            auswahl << QStringLiteral("substr(%1, 1, %2)").arg(db::Database::quoteName(spalte)).arg(grenze);
        }
        if (auswahl.isEmpty()) unbekannt(path);
        t.zeilen = l.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(auswahl.join(QStringLiteral(", ")), q));
        return t;
    }
#ifdef QOR_HAVE_LIBMDB
    case Dateiart::Jet: {
        // The table list first, under its short limit: a damaged catalog is
        // found there, and an unknown table costs no long read.
        const QString stored = gespeicherterName(Tabellen(path), table);
        QDataStream in(jetImHilfsprogramm({QStringLiteral("jet-tabelle"), path, stored}, path));
        ImportTabelle t;
        in >> t.name >> t.spalten >> t.groessen >> t.zeilen;
        if (in.status() != QDataStream::Ok || t.groessen.size() != t.spalten.size()) unbekannt(path);
        for (const QVariantList& r : t.zeilen)
            if (r.size() != t.spalten.size()) unbekannt(path);
        return t;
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

void JetHilfsprozessBegrenzen(const QStringList& args)
{
#ifdef QOR_HAVE_LIBMDB
    core::HilfsprozessBegrenzen(kJetSpeicher, jetZeitMs(args) / 1000);
#else
    Q_UNUSED(args);
#endif
}

QByteArray JetHilfsantwort(const QStringList& args)
{
    QByteArray out;
    QDataStream o(&out, QIODevice::WriteOnly);
    try {
#ifdef QOR_HAVE_LIBMDB
        const QString path = args.value(1);
        if (DateiartVon(path) != Dateiart::Jet) unbekannt(path);
        JetLeser j(path);
        if (args.value(0) == QLatin1String("jet-tabellen")) {
            const QStringList names = j.tabellen();
            o << quint8(0) << names;
        } else {
            const ImportTabelle t = j.lesen(gespeicherterName(j.tabellen(), args.value(2)));
            o << quint8(0) << t.name << t.spalten << t.groessen << t.zeilen;
        }
#else
        unbekannt(args.value(1));
#endif
    } catch (const db::DbError& e) {
        out.clear();
        o.device()->seek(0);
        o << quint8(1) << qint32(e.number()) << e.description();
    }
    return out;
}

}  // namespace exchange
