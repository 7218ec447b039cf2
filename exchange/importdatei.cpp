#include "exchange/importdatei.h"

#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <sqlite3.h>

#include "db/database.h"
#include "db/dberror.h"
#include "core/hilfsprozess.h"
#include "exchange/vorbereitet.h"

#include <QDataStream>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <utility>
#include <exception>
#include <optional>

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

// A chosen file that is no database this program reads: damaged, or of
// another kind. Said of that file, so that nobody takes it for QOR.mdb.
[[noreturn]] void unbekannt(const QString& path)
{
    throw db::DbError(db::errUnrecognizedFormat, TextKeineImportdatei(path));
}

// The words for a failure of SQLite on an import file: the program's, with
// the file's name, never the engine's.
[[noreturn]] void sqliteFehler(const QString& path, int rc)
{
    // A page that cannot be read: the file's fault or its disk's, said as a
    // reading that failed.
    if (rc == SQLITE_IOERR_READ || rc == SQLITE_IOERR_SHORT_READ)
        throw db::DbError(db::errDatabaseCorrupt, QStringLiteral("Die Datei '%1' kann nicht gelesen werden: beim Lesen trat "
                                                                 "ein Fehler auf.")
                                                          .arg(QFileInfo(path).fileName()));
    // Held by another program, a full or failing disk: the one wording of
    // each, naming the file (a full disk is no damaged file).
    if (const int speicher = db::storageError(rc)) db::raise(speicher, QFileInfo(path).fileName());
    QString grund;
    int number = db::errDatabaseCorrupt;
    switch (rc & 0xff) {
    case SQLITE_CORRUPT: grund = QStringLiteral("die Datei ist beschädigt"); break;
    case SQLITE_INTERRUPT:
        number = db::errCancelled;
        grund = QStringLiteral("das Lesen wurde abgebrochen");
        break;
    case SQLITE_TOOBIG: grund = QStringLiteral("sie enthält einen Wert von mehr als 16 MB"); break;
    case SQLITE_NOMEM: grund = QStringLiteral("der Arbeitsspeicher reicht nicht aus"); break;
    case SQLITE_READONLY:
        if (rc == SQLITE_READONLY_ROLLBACK) {
            grund = QStringLiteral("ein abgebrochenes Schreiben hat sie unfertig hinterlassen (daneben liegt '%1-journal'), "
                                   "und QOR darf sie nicht wiederherstellen")
                        .arg(QFileInfo(path).fileName());
            break;
        }
        throw db::DbError(db::errReadOnly, QStringLiteral("Die Datei '%1' kann nur gelesen werden.").arg(QFileInfo(path).fileName()));
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: grund = QStringLiteral("sie lässt sich nicht öffnen"); break;
    default: unbekannt(path);   // no SQLite file, or one this program cannot read
    }
    const QString text = QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.").arg(QFileInfo(path).fileName(), grund);
    throw db::DbError(number, text);
}

// Why a file whose table has a computed or hidden column is no import file.
QString TextBerechneteSpalten(const QString& tabelle)
{
    return QStringLiteral("Ihre Tabelle '%1' hat berechnete oder verborgene Spalten").arg(tabelle);
}

// A name of the file's (a table, a column) as SQL text: quoted, whatever it
// holds.
QString bezeichner(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The rows of an SQLite import file come over in pieces of this many.
constexpr int kZeilenJeStueck = 1000;

struct SqliteLeser {
    sqlite3* db = nullptr;
    QString path;
    explicit SqliteLeser(const QString& p, bool schreiben = false) : path(p)
    {
        const int flags = schreiben ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            unbekannt(path);
        }
        // Extended result codes tell a failed read from a failed write.
        sqlite3_extended_result_codes(db, 1);
        // The file's schema is not trusted: its functions run only where they
        // are harmless, and no value grows past the limit.
        sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kSqliteLaengenGrenze);
        if (!schreiben) journalZurueckrollen();
    }
    ~SqliteLeser() { sqlite3_close(db); }

    // A write that failed half-way (a drop in the picker on a full or
    // failing disk) leaves its journal beside the file, and a reader may
    // not roll it back: rolled back here as every writer of the file would
    // on opening it, which gives the file its last whole state again.
    void journalZurueckrollen()
    {
        if (sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_READONLY_ROLLBACK)
            return;
        sqlite3* w = nullptr;
        int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &w, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(w, 1);
            sqlite3_db_config(w, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(w, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            rc = sqlite3_exec(w, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        }
        sqlite3_close(w);
        if (rc != SQLITE_OK) sqliteFehler(path, rc == SQLITE_READONLY || rc == SQLITE_CANTOPEN ? SQLITE_READONLY_ROLLBACK : rc);
    }
    SqliteLeser(const SqliteLeser&) = delete;
    SqliteLeser& operator=(const SqliteLeser&) = delete;

    // A statement with its texts bound, finalized at the end.
    struct Anweisung {
        SqliteLeser& l;
        sqlite3_stmt* st = nullptr;
        Anweisung(SqliteLeser& leser, const QString& sql, const QStringList& werte) : l(leser)
        {
            const int rc = sqlite3_prepare_v2(l.db, sql.toUtf8().constData(), -1, &st, nullptr);
            if (rc != SQLITE_OK) sqliteFehler(l.path, rc);
            for (int i = 0; i < werte.size(); ++i) {
                const QByteArray u = werte[i].toUtf8();
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        ~Anweisung() { sqlite3_finalize(st); }
        Anweisung(const Anweisung&) = delete;
        Anweisung& operator=(const Anweisung&) = delete;
        // The next row; false at the end.
        bool schritt()
        {
            const int rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) return true;
            if (rc != SQLITE_DONE) sqliteFehler(l.path, rc);
            return false;
        }
    };

    QList<QVariantList> query(const QString& sql, const QStringList& werte = {})
    {
        Anweisung a(*this, sql, werte);
        QList<QVariantList> rows;
        while (a.schritt()) rows << ZeileAlsText(a.st);
        return rows;
    }
    void exec(const QString& sql)
    {
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) sqliteFehler(path, rc);
    }
};

// While it lives, "Abbrechen" makes a long step on the connection return at
// once; taken back before the connection closes.
struct Unterbrechbar {
    core::Lieferung& l;
    Unterbrechbar(core::Lieferung& lieferung, sqlite3* db) : l(lieferung)
    {
        l.unterbrechenMit([db] { sqlite3_interrupt(db); });
    }
    ~Unterbrechbar() { l.unterbrechenMit({}); }
    Unterbrechbar(const Unterbrechbar&) = delete;
    Unterbrechbar& operator=(const Unterbrechbar&) = delete;
};

QStringList sqliteTabellen(SqliteLeser& l)
{
    QStringList names;
    for (const auto& r : l.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))) {
        const QString n = r.value(0).toString();
        if (!n.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) names << n;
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

// How a table of an SQLite file is read: its form from its column list,
// and the SELECT of its rows in stored order.
struct SqliteTabelle {
    ImportTabelle form;   // without rows
    QString auswahl;      // SELECT ... FROM ...
    QString zaehlen;      // SELECT count(*) FROM ...
};

SqliteTabelle sqliteTabelle(SqliteLeser& l, const QString& table)
{
    SqliteTabelle t;
    const QString stored = gespeicherterName(sqliteTabellen(l), table);
    t.form.name = stored;
    // The named columns are read, each value cut to one character more than
    // its field holds, or than a report quotes (a too long value stays
    // recognisable for the checks and quotable, and a huge one is never read
    // whole). A generated or hidden column is no stored data: the table is
    // refused.
    QStringList spalten;
    for (const auto& r : l.query(QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?)"), {stored})) {
        if (r.value(2).toInt() != 0)
            throw db::DbError(db::errUnrecognizedFormat, TextKeineImportdatei(l.path, TextBerechneteSpalten(stored)));
        db::FieldType type;
        int size = 0;
        db::parseDeclaredType(r.value(1).toString(), type, size);
        const QString spalte = r.value(0).toString();
        t.form.spalten << spalte;
        t.form.groessen << (type == db::FieldType::Text ? size : 0);
        // The declared size is the file's word: checked before it is counted
        // with; a size past the limit (VARCHAR(2147483647)) is read like a memo.
        const int grenze =
            type == db::FieldType::Text && size > 0 && size < kWertGrenze ? qMax(size, kZitatLaenge) + 1 : kWertGrenze;
        spalten << QStringLiteral("substr(%1, 1, %2)").arg(bezeichner(spalte), QString::number(grenze));
    }
    if (spalten.isEmpty()) unbekannt(l.path);
    // Stored order: a table with rowid is read along its rowid (whatever its
    // columns are called); one without, along its primary key as stored.
    const QString q = bezeichner(stored);
    QString von = q + QStringLiteral(" NOT INDEXED");
    const auto art = l.query(QStringLiteral("SELECT wr FROM pragma_table_list(?) WHERE schema = 'main'"), {stored});
    if (!art.isEmpty() && art[0].value(0).toInt() != 0) {
        QStringList schluessel;
        for (const auto& i : l.query(QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'pk'"), {stored}))
            for (const auto& k : l.query(QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?) "
                                                        "WHERE key = 1 ORDER BY seqno"),
                                         {i.value(0).toString()}))
                schluessel << QStringLiteral("%1 COLLATE %2%3")
                                  .arg(bezeichner(k.value(0).toString()), bezeichner(k.value(2).toString()),
                                       k.value(1).toInt() ? QStringLiteral(" DESC") : QString());
        von = q;
        if (!schluessel.isEmpty()) von += QStringLiteral(" ORDER BY ") + schluessel.join(QStringLiteral(", "));
    }
    t.auswahl = QStringLiteral("SELECT %1 FROM %2").arg(spalten.join(QStringLiteral(", ")), von);
    t.zaehlen = QStringLiteral("SELECT count(*) FROM %1").arg(q);
    return t;
}

// A read transaction on the file for its length: the pages checked by
// SqliteDateiPruefen are the pages read after it.
struct Lesung {
    SqliteLeser& l;
    explicit Lesung(SqliteLeser& leser) : l(leser) { l.exec(QStringLiteral("BEGIN")); }
    ~Lesung() { sqlite3_exec(l.db, "ROLLBACK", nullptr, nullptr, nullptr); }
    Lesung(const Lesung&) = delete;
    Lesung& operator=(const Lesung&) = delete;
};

// A reading of the import file on a worker thread, under the waiting window;
// the user's cancel as the error 3059.
void imHintergrund(const QString& text, const QString& path, const std::function<void(core::Lieferung&)>& lesen,
                   const std::function<bool(core::Zeilenstueck&)>& speichern = {})
{
    if (core::ImHintergrundLesen(text, lesen, speichern).art == core::HilfsArt::Abgebrochen)
        sqliteFehler(path, SQLITE_INTERRUPT);
}

QString tabelleLesenText(const QString& path, const QString& table)
{
    return QStringLiteral("Lese die Tabelle %1 aus %2").arg(table, QFileInfo(path).fileName());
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
    const QString text = QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.").arg(QFileInfo(path).fileName(), h.grund);
    throw db::DbError(number, text);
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

QString TextKeineImportdatei(const QString& path, const QString& grund)
{
    return QStringLiteral("Die gewählte Datei '%1' ist keine Datenbank, die QOR lesen kann: %2. Die Datenbank von QOR "
                          "ist davon nicht betroffen.")
        .arg(QFileInfo(path).fileName(),
             grund.isEmpty() ? QStringLiteral("Sie ist beschädigt oder hat ein anderes Format") : grund);
}

void SqliteDateiPruefen(sqlite3* h, const QString& path, bool seiten)
{
    // The first value of a statement's first row; the engine's errors in the
    // program's words.
    auto wert = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(h, sql, -1, &st, nullptr);
        QVariant v;
        if (rc == SQLITE_OK) {
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) v = ZeileAlsText(st).value(0);
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK) sqliteFehler(path, rc);
        return v;
    };
    // A transaction of its own when the caller has none: the size and the
    // pages are those of one moment.
    const bool eigene = sqlite3_get_autocommit(h) != 0;
    if (eigene && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) sqliteFehler(path, sqlite3_errcode(h));
    struct Ende {
        sqlite3* h;
        bool eigene;
        ~Ende()
        {
            if (eigene) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    } ende{h, eigene};
    const qint64 seite = wert("PRAGMA page_size").toLongLong();
    const qint64 seitenzahl = wert("PRAGMA page_count").toLongLong();
    const bool wal = wert("PRAGMA journal_mode").toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    const qint64 groesse = QFileInfo(path).size();
    // SQLite reads the missing end of a page cut short as zeros and builds
    // rows of them, and an empty file as a database without tables. A file
    // in write-ahead mode keeps its newest pages beside it: whole pages are
    // all its size can tell.
    const bool passt = seite > 0 && seitenzahl > 0 && (wal ? groesse % seite == 0 : groesse == seitenzahl * seite);
    if (!passt) sqliteFehler(path, SQLITE_CORRUPT);
    if (!seiten) return;
    // The page check computes a column that the file's own expression
    // computes and that may not be empty, for every row: an 8 KB file could
    // keep it busy for minutes. No import reads such a column (the form
    // check refuses it); the file is refused before.
    const QVariant berechnet =
        wert("SELECT m.name FROM sqlite_master m, pragma_table_xinfo(m.name) x WHERE m.type = 'table' AND "
             "m.sql NOT LIKE 'CREATE VIRTUAL%' AND x.hidden = 2 AND x.\"notnull\" LIMIT 1");
    if (!db::isNull(berechnet))
        throw db::DbError(db::errUnrecognizedFormat, TextKeineImportdatei(path, TextBerechneteSpalten(berechnet.toString())));
    if (wert("PRAGMA quick_check(1)").toString() != QLatin1String("ok")) sqliteFehler(path, SQLITE_CORRUPT);
}

int ImportTabelle::spalte(const QString& n) const
{
    for (int i = 0; i < spalten.size(); ++i)
        if (spalten[i].compare(n, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

namespace {

// The error number of an import file that cannot be opened or is no plain file.
constexpr int kNichtLesbar = 3051;

[[noreturn]] void nichtLesbar(const QString& path, const QString& grund)
{
    throw db::DbError(kNichtLesbar, QStringLiteral("Die Datei '%1' kann nicht gelesen werden: %2.")
                                        .arg(QFileInfo(path).fileName(), grund));
}

[[noreturn]] void fehlt(const QString& path)
{
    throw db::DbError(db::errFileNotFound, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(path));
}

// A write that failed on a full or failing disk may leave the file's
// journal beside it, empty or without its header: nothing to roll back, but
// a file the user did not make. Taken away under the file's write lock,
// once SQLite has found it not hot (a hot one it rolls back as the lock is
// taken); when the lock cannot be had, it stays for the next writer.
void journalAufraeumen(const QString& path)
{
    const QString journal = path + QStringLiteral("-journal");
    if (!QFileInfo::exists(journal)) return;
    sqlite3* d = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &d, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(d, "BEGIN IMMEDIATE; SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK) {
        QFile::remove(journal);
        sqlite3_exec(d, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(d);
}

}  // namespace

void ImportDateiPruefen(const QString& path)
{
    if (!QFileInfo::exists(path)) fehlt(path);
    const QString grund = core::KeineGewoehnlicheDatei(path);
    if (!grund.isEmpty()) nichtLesbar(path, grund);
}

namespace {

// The pages of a Jet file: 2048 bytes in the format of Jet 3 (version byte
// 0 at offset 0x14 of its header), 4096 in every later one.
qint64 jetSeitengroesse(const QByteArray& kopf)
{
    return kopf.size() > 0x14 && kopf.at(0x14) == 0 ? 2048 : 4096;
}

// The kind of file by its first bytes; with ganz, a Jet file whose size is
// no whole number of its pages (cut short by an interrupted copy, or with
// bytes after its last page) is refused as damaged: libmdb would read the
// missing pages as none and leave their rows out without a word.
Dateiart dateiart(const QString& path, bool ganz)
{
    QFile f;
    const QString grund = core::DateiOeffnen(f, path);
    if (!grund.isEmpty()) {
        if (!QFileInfo::exists(path)) fehlt(path);
        nichtLesbar(path, grund);
    }
    const QByteArray head = f.read(32);
    if (head.startsWith(QByteArray("SQLite format 3\0", 16))) return Dateiart::SQLite;
    if (head.mid(4, 15) != QByteArray("Standard Jet DB") && head.mid(4, 15) != QByteArray("Standard ACE DB"))
        return Dateiart::Unbekannt;
    const qint64 seite = jetSeitengroesse(head);
    if (ganz && (f.size() < seite || f.size() % seite != 0)) sqliteFehler(path, SQLITE_CORRUPT);
    return Dateiart::Jet;
}

}  // namespace

Dateiart DateiartVon(const QString& path)
{
    return dateiart(path, true);
}

QStringList Tabellen(const QString& path, Dateiart* art)
{
    ImportDateiPruefen(path);
    // The file is first opened by the worker thread, never here.
    Dateiart a = Dateiart::Unbekannt;
    QStringList names;
    imHintergrund(QStringLiteral("Lese die Tabellenliste aus %1").arg(QFileInfo(path).fileName()), path,
                  [&](core::Lieferung& lieferung) {
                      a = DateiartVon(path);
                      if (a != Dateiart::SQLite) return;
                      SqliteLeser l(path);
                      const Unterbrechbar unterbrechbar(lieferung, l.db);
                      const Lesung lesung(l);
                      SqliteDateiPruefen(l.db, l.path, true);
                      names = sqliteTabellen(l);
                  });
    if (art) *art = a;
    switch (a) {
    case Dateiart::SQLite: return names;
#ifdef QOR_HAVE_LIBMDB
    case Dateiart::Jet: {
        QDataStream in(jetImHilfsprogramm({QStringLiteral("jet-tabellen"), path}, path));
        in >> names;
        if (in.status() != QDataStream::Ok) unbekannt(path);
        return names;
    }
#endif
    default: unbekannt(path);
    }
}

ImportTabelle TabellenForm(const QString& path, const QString& table)
{
    ImportDateiPruefen(path);
    ImportTabelle t;
    imHintergrund(tabelleLesenText(path, table), path, [&](core::Lieferung& lieferung) {
        t.art = DateiartVon(path);
        if (t.art != Dateiart::SQLite) return;
        SqliteLeser l(path);
        const Unterbrechbar unterbrechbar(lieferung, l.db);
        // The form from the schema alone: a wrong form is refused at once,
        // however many rows follow; the pages are checked before the rows.
        const Lesung lesung(l);
        SqliteDateiPruefen(l.db, l.path, false);
        t = sqliteTabelle(l, table).form;
        t.art = Dateiart::SQLite;
    });
    switch (t.art) {
    case Dateiart::SQLite: return t;
#ifdef QOR_HAVE_LIBMDB
    case Dateiart::Jet: {
        // The table list first, under its short limit: a damaged catalog is
        // found there, and an unknown table costs no long read.
        const QString stored = gespeicherterName(Tabellen(path), table);
        QDataStream in(jetImHilfsprogramm({QStringLiteral("jet-tabelle"), path, stored}, path));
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

void ZeilenLesen(const QString& path, const ImportTabelle& form, core::Lieferung& lieferung)
{
    if (DateiartVon(path) != Dateiart::SQLite) {
        // The helper has read the table whole.
        lieferung.gesamt(form.zeilen.size());
        for (qsizetype i = 0; i < form.zeilen.size(); i += kZeilenJeStueck)
            if (!lieferung.liefern(form.zeilen.mid(i, kZeilenJeStueck))) return;
        return;
    }
    SqliteLeser l(path);
    const Unterbrechbar unterbrechbar(lieferung, l.db);
    // Checked whole before the first row, in the transaction the rows are
    // read in.
    const Lesung lesung(l);
    SqliteDateiPruefen(l.db, l.path, true);
    const SqliteTabelle t = sqliteTabelle(l, form.name);
    // The file changed since its form was checked: not read.
    if (t.form.spalten != form.spalten || t.form.groessen != form.groessen) unbekannt(path);
    {
        SqliteLeser::Anweisung zaehlen(l, t.zaehlen, {});
        if (zaehlen.schritt()) lieferung.gesamt(sqlite3_column_int64(zaehlen.st, 0));
    }
    SqliteLeser::Anweisung zeilen(l, t.auswahl, {});
    core::Zeilenstueck stueck;
    stueck.reserve(kZeilenJeStueck);
    while (zeilen.schritt()) {
        stueck << ZeileAlsText(zeilen.st);
        if (stueck.size() < kZeilenJeStueck) continue;
        if (!lieferung.liefern(std::move(stueck))) return;
        stueck = core::Zeilenstueck();
        stueck.reserve(kZeilenJeStueck);
    }
    if (!stueck.isEmpty()) lieferung.liefern(std::move(stueck));
}

void ZeilenEinlesen(const QString& path, const ImportTabelle& form, const std::function<bool(core::Zeilenstueck&)>& speichern)
{
    imHintergrund(tabelleLesenText(path, form.name), path, [&](core::Lieferung& l) { ZeilenLesen(path, form, l); },
                  speichern);
}

ImportTabelle TabelleLesen(const QString& path, const QString& table)
{
    ImportTabelle t = TabellenForm(path, table);
    if (t.art != Dateiart::SQLite) return t;   // the helper has read it whole
    const ImportTabelle form = t;
    ZeilenEinlesen(path, form, [&](core::Zeilenstueck& z) {
        t.zeilen.append(std::move(z));
        return true;
    });
    return t;
}

namespace {

// The root pages of the file's own tables, by stored name.
QMap<QString, qint64> wurzeln(SqliteLeser& l)
{
    QMap<QString, qint64> w;
    for (const auto& r : l.query(QStringLiteral("SELECT name, rootpage FROM sqlite_master WHERE type = 'table'")))
        if (!r.value(0).toString().startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            w.insert(r.value(0).toString(), r.value(1).toLongLong());
    return w;
}

// The table stored under that name as it is now: its columns, and every
// value of its rows in stored order with its kind, digested.
Tabellenkennung kennungVon(SqliteLeser& l, const QString& stored, qint64 wurzel)
{
    Tabellenkennung k{stored, wurzel, {}, {}};
    for (const auto& r : l.query(QStringLiteral("SELECT name FROM pragma_table_xinfo(?)"), {stored})) k.spalten << r.value(0).toString();
    QCryptographicHash digest(QCryptographicHash::Sha256);
    SqliteLeser::Anweisung zeilen(l, QStringLiteral("SELECT * FROM %1").arg(bezeichner(stored)), {});
    while (zeilen.schritt()) {
        for (int i = 0; i < sqlite3_column_count(zeilen.st); ++i) {
            const int art = sqlite3_column_type(zeilen.st, i);
            const char* daten = art == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(zeilen.st, i))
                                                   : reinterpret_cast<const char*>(sqlite3_column_text(zeilen.st, i));
            const qint64 laenge = sqlite3_column_bytes(zeilen.st, i);
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(&art), sizeof art));
            digest.addData(QByteArrayView(reinterpret_cast<const char*>(&laenge), sizeof laenge));
            if (daten) digest.addData(QByteArrayView(daten, laenge));
        }
    }
    k.inhalt = digest.result();
    return k;
}

bool gleicherInhalt(const Tabellenkennung& a, const Tabellenkennung& b) { return a.spalten == b.spalten && a.inhalt == b.inhalt; }

// Whether this process may write the file, and, where a write makes its
// journal beside the file (every mode but write-ahead), create a file in
// its folder: 3027 in words otherwise, before anything is written.
void schreibbarPruefen(SqliteLeser& l)
{
    const QFileInfo echt(QFileInfo(l.path).canonicalFilePath());
    const auto darf = [](const QString& pfad, int modus) {
        return ::faccessat(AT_FDCWD, QFile::encodeName(pfad).constData(), modus, AT_EACCESS) == 0;
    };
    if (!darf(echt.absoluteFilePath(), W_OK))
        throw db::DbError(db::errReadOnly, TextSchreibgeschuetzt(l.path, false, errno == EROFS));
    const QList<QVariantList> modus = l.query(QStringLiteral("PRAGMA journal_mode"));
    if (modus.value(0).value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) return;
    if (!darf(echt.absolutePath(), W_OK | X_OK))
        throw db::DbError(db::errReadOnly, TextSchreibgeschuetzt(l.path, true, errno == EROFS));
}

// A write into the file that SQLite refused, in the program's words naming
// the file: a full or failing disk, another program that holds it, a file
// or folder that cannot be written, a damaged file, the user's cancel.
[[noreturn]] void schreibFehler(SqliteLeser& l, int rc)
{
    switch (rc & 0xff) {
    case SQLITE_READONLY: throw db::DbError(db::errReadOnly, TextSchreibgeschuetzt(l.path, false));
    case SQLITE_CANTOPEN: {
        // The journal beside the file could not be made.
        const int e = sqlite3_system_errno(l.db);
        if (e == ENOSPC || e == EDQUOT) db::raise(3026, QFileInfo(l.path).fileName());
        if (e == EACCES || e == EPERM || e == EROFS) throw db::DbError(db::errReadOnly, TextSchreibgeschuetzt(l.path, true, e == EROFS));
        break;
    }
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_INTERRUPT: sqliteFehler(l.path, rc);
    default: break;
    }
    throw db::DbError(db::errGeneral, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2.")
                                          .arg(QFileInfo(l.path).fileName(), QString::fromUtf8(sqlite3_errmsg(l.db))));
}

// The file opened as its writer: a Jet file refused, one of another kind
// said as no database.
void alsSqliteZumSchreiben(const QString& path)
{
    const Dateiart art = DateiartVon(path);
    if (art == Dateiart::Jet) throw db::DbError(db::errReadOnly, TextNurLesbar(path));
    if (art != Dateiart::SQLite) unbekannt(path);
}

// One write into an exchange file, on a worker thread under the waiting
// window (text says what is written): the file opened as its writer, one
// transaction from BEGIN IMMEDIATE to the commit that schreiben makes. A
// failure takes it back (a journal left that is no way back goes), and
// "Abbrechen" before the commit writes nothing (3059); after it, the write
// is done.
void inDateiSchreiben(const QString& path, const QString& text, const std::function<void(SqliteLeser&)>& schreiben)
{
    bool fertig = false;
    const core::HilfsErgebnis h = core::ImHintergrundLesen(text, [&](core::Lieferung& lieferung) {
        alsSqliteZumSchreiben(path);
        std::exception_ptr fehler;
        {
            SqliteLeser l(path, true);
            // A lock of a moment (another program's short read) is waited
            // for, as the program's own database does.
            sqlite3_busy_timeout(l.db, 250);
            const Unterbrechbar unterbrechbar(lieferung, l.db);
            try {
                // The commit is on the disk when it returns, also in write-ahead mode.
                if (const int rc = sqlite3_exec(l.db, "PRAGMA synchronous=FULL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
                    rc != SQLITE_OK)
                    schreibFehler(l, rc);
                schreiben(l);
            } catch (...) {
                sqlite3_exec(l.db, "ROLLBACK", nullptr, nullptr, nullptr);
                fehler = std::current_exception();
            }
        }
        if (fehler) {
            journalAufraeumen(path);
            std::rethrow_exception(fehler);
        }
        fertig = true;
    });
    if (h.art == core::HilfsArt::Abgebrochen && !fertig) sqliteFehler(path, SQLITE_INTERRUPT);
}

}  // namespace

QList<Tabellenkennung> TabellenKennungen(const QString& path, const QStringList& tables)
{
    ImportDateiPruefen(path);
    QList<Tabellenkennung> kennungen;
    imHintergrund(QStringLiteral("Lese die Tabellen aus %1").arg(QFileInfo(path).fileName()), path, [&](core::Lieferung& lieferung) {
        // A file the delete cannot write is said before its question.
        alsSqliteZumSchreiben(path);
        SqliteLeser l(path);
        const Unterbrechbar unterbrechbar(lieferung, l.db);
        const Lesung lesung(l);
        SqliteDateiPruefen(l.db, l.path, false);
        schreibbarPruefen(l);
        const QMap<QString, qint64> w = wurzeln(l);
        for (const QString& t : tables) {
            QString stored;
            try {
                stored = gespeicherterName(w.keys(), t);
            } catch (const db::DbError&) {
                throw db::DbError(db::errTableNotFound, TextTabelleWeg(path, t));
            }
            kennungen << kennungVon(l, stored, w.value(stored));
        }
    });
    return kennungen;
}

void TabellenLoeschen(const QString& path, const QList<Tabellenkennung>& tables, QStringList* verbleib)
{
    ImportDateiPruefen(path);
    // On the worker thread, as every opening of a chosen file; "Abbrechen"
    // interrupts it before its end, and then nothing is dropped.
    QStringList jetzt;
    // (Said also when the premise no longer holds.)
    const auto nennen = qScopeGuard([&] {
        if (verbleib) *verbleib = jetzt;
    });
    inDateiSchreiben(path, QStringLiteral("Lösche Tabellen aus %1").arg(QFileInfo(path).fileName()), [&](SqliteLeser& l) {
        // Nothing is dropped from a damaged file.
        SqliteDateiPruefen(l.db, l.path, true);
        // The question's premise checked again: each table is still the one
        // it named. Where one is not, nothing is dropped, and the first such
        // table is said.
        const QMap<QString, qint64> w = wurzeln(l);
        std::optional<db::DbError> abweichung;
        QStringList gespeichert;
        for (const Tabellenkennung& k : tables) {
            QString stored;
            for (auto it = w.cbegin(); it != w.cend() && stored.isEmpty(); ++it)
                if (it.key().compare(k.name, Qt::CaseInsensitive) == 0) stored = it.key();
            const bool gleich = !stored.isEmpty() && gleicherInhalt(kennungVon(l, stored, w.value(stored)), k);
            // The table read, at its root page under another name.
            QString umbenannt;
            if (!(gleich && w.value(stored) == k.wurzel))
                for (auto it = w.cbegin(); it != w.cend() && umbenannt.isEmpty(); ++it)
                    if (it.key() != stored && it.value() == k.wurzel && gleicherInhalt(kennungVon(l, it.key(), it.value()), k))
                        umbenannt = it.key();
            if (gleich && umbenannt.isEmpty()) {
                gespeichert << stored;
                jetzt << stored;
            } else if (!umbenannt.isEmpty()) {
                jetzt << umbenannt;
                if (!abweichung)
                    abweichung =
                        db::DbError(db::errTableNotFound, TextTabelleUmbenannt(path, k.name, umbenannt, !stored.isEmpty()));
            } else if (!abweichung) {
                abweichung = stored.isEmpty() ? db::DbError(db::errTableNotFound, TextTabelleWeg(path, k.name))
                                              : db::DbError(db::errRecordChanged, TextTabelleErsetzt(path, k.name));
            }
        }
        if (abweichung) throw *abweichung;
        for (const QString& t : gespeichert) l.exec(QStringLiteral("DROP TABLE %1").arg(bezeichner(t)));
        l.exec(QStringLiteral("COMMIT"));
    });
}

QStringList TabellenZumSchreiben(const QString& path)
{
    ImportDateiPruefen(path);
    QStringList names;
    imHintergrund(QStringLiteral("Lese die Tabellenliste aus %1").arg(QFileInfo(path).fileName()), path,
                  [&](core::Lieferung& lieferung) {
                      alsSqliteZumSchreiben(path);
                      // As its writer opens it: a journal left beside it is
                      // rolled back as the reading begins.
                      SqliteLeser l(path, true);
                      const Unterbrechbar unterbrechbar(lieferung, l.db);
                      const Lesung lesung(l);
                      SqliteDateiPruefen(l.db, l.path, true);
                      schreibbarPruefen(l);
                      names = sqliteTabellen(l);
                  });
    return names;
}

void TabelleInDateiSchreiben(const QString& path, const QString& name, const QList<Spalte>& spalten,
                             const QList<QVariantList>& zeilen, bool ersetzen)
{
    ImportDateiPruefen(path);
    const QString tabelle = TabellenAnweisung(name, spalten);
    const QString text = QStringLiteral("Schreibe die Tabelle %1 in %2").arg(name, QFileInfo(path).fileName());
    inDateiSchreiben(path, text, [&](SqliteLeser& l) {
        const auto exec = [&](const QString& sql) {
            if (const int rc = sqlite3_exec(l.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); rc != SQLITE_OK)
                schreibFehler(l, rc);
        };
        SqliteDateiPruefen(l.db, l.path, false);
        schreibbarPruefen(l);
        // What the question was about, asked again inside the write: a table
        // another program put there meanwhile is not replaced unasked; one
        // it took away needs no replacing.
        QString stored;
        for (const QString& t : sqliteTabellen(l))
            if (t.compare(name, Qt::CaseInsensitive) == 0) stored = t;
        if (!stored.isEmpty() && !ersetzen)
            throw db::DbError(db::errTableExists, QStringLiteral("Die Tabelle '%1' gibt es inzwischen in der Datei '%2': Ein "
                                                                 "anderes Programm hat sie angelegt. Es wurde nichts exportiert. "
                                                                 "Exportieren Sie noch einmal; QOR fragt dann, ob sie "
                                                                 "überschrieben werden soll.")
                                                      .arg(name, QFileInfo(path).fileName()));
        if (!stored.isEmpty()) exec(QStringLiteral("DROP TABLE %1").arg(bezeichner(stored)));
        exec(tabelle);
        sqlite3_stmt* ins = nullptr;
        const auto freigeben = qScopeGuard([&ins] { sqlite3_finalize(ins); });
        const QByteArray einfuegen = EinfuegeAnweisung(name, int(spalten.size())).toUtf8();
        if (const int rc = sqlite3_prepare_v2(l.db, einfuegen.constData(), -1, &ins, nullptr); rc != SQLITE_OK) schreibFehler(l, rc);
        for (const QVariantList& z : zeilen)
            if (const int rc = ZeileEinfuegen(ins, z, int(spalten.size())); rc != SQLITE_DONE) schreibFehler(l, rc);
        sqlite3_finalize(std::exchange(ins, nullptr));
        exec(QStringLiteral("COMMIT"));
    });
}

QString TextNurLesbar(const QString& path)
{
    return QStringLiteral("Die Datei '%1' ist eine Access-Datei im Jet-Format: QOR kann ihre Tabellen lesen, ändert "
                          "aber nichts in ihr.")
        .arg(QFileInfo(path).fileName());
}

QString TextSchreibgeschuetzt(const QString& path, bool ordner, bool schreibgeschuetzterDatentraeger)
{
    const QString name = QFileInfo(path).fileName();
    if (schreibgeschuetzterDatentraeger)
        return QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: Sie liegt auf einem schreibgeschützten "
                              "Datenträger.")
            .arg(name);
    if (!ordner)
        return QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: Sie ist schreibgeschützt.").arg(name);
    return QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: Ihr Ordner ist schreibgeschützt, und beim "
                          "Schreiben legt QOR neben ihr eine Hilfsdatei an ('%1-journal'), die das Schreiben absichert. "
                          "Wählen Sie eine Datei in einem Ordner, in den Sie schreiben dürfen.")
        .arg(name);
}

QString TextTabelleWeg(const QString& path, const QString& table)
{
    return QStringLiteral("Die Tabelle '%1' gibt es in der Datei '%2' nicht mehr: Ein anderes Programm hat sie "
                          "inzwischen gelöscht. Es wurde keine Tabelle gelöscht. Die Liste zeigt jetzt die Tabellen, "
                          "die die Datei enthält; markieren Sie die zu löschenden Tabellen und löschen Sie sie noch einmal.")
        .arg(table, QFileInfo(path).fileName());
}

QString TextTabelleUmbenannt(const QString& path, const QString& table, const QString& neu, bool andereUnterDemNamen)
{
    return QStringLiteral("Die Tabelle '%1' in der Datei '%2' hat ein anderes Programm inzwischen umbenannt in '%3'.%4 "
                          "Es wurde keine Tabelle gelöscht. Die Liste zeigt jetzt die Tabellen, die die Datei enthält, "
                          "die Tabelle unter ihrem neuen Namen markiert; löschen Sie sie noch einmal, wenn sie gelöscht "
                          "werden soll.")
        .arg(table, QFileInfo(path).fileName(), neu,
             andereUnterDemNamen ? QStringLiteral(" Unter dem Namen '%1' steht jetzt eine andere Tabelle.").arg(table) : QString());
}

QString TextTabelleErsetzt(const QString& path, const QString& table)
{
    return QStringLiteral("Die Tabelle '%1' in der Datei '%2' ist nicht mehr die, nach der gefragt wurde: Ein anderes "
                          "Programm hat sie inzwischen geändert oder eine andere Tabelle unter ihrem Namen gespeichert. Es "
                          "wurde keine Tabelle gelöscht. Die Liste zeigt jetzt die Tabellen, die die Datei enthält; "
                          "markieren Sie die zu löschenden Tabellen und löschen Sie sie noch einmal.")
        .arg(table, QFileInfo(path).fileName());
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
        // The program has checked the file's size before it started the
        // helper; here libmdb reads whatever it is given.
        if (dateiart(path, false) != Dateiart::Jet) unbekannt(path);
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
