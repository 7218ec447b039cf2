/*
 * Writes an SQLite file under a temporary name beside the target and then moves it into place. The
 * constructor creates the temporary file, opens it and begins one transaction. tabelle() creates a
 * table and prepares its insert, zeile() binds and runs that insert for each row, and finish()
 * commits, closes and links the file to the target name. Every SQLite failure goes through
 * fehler(), whose messages name the target and never the temporary file. The free functions build
 * the statements, check table names and tell whether a path is the program's database or one of
 * its copies.
 */
#include "exchange/accessdatei.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "db/database.h"
#include "db/dberror.h"
#include "exchange/arbeitsmappe.h"

namespace exchange {

// The path is made absolute once, so the existence check, the messages and the final link all use
// the same path.
AccessDateiSchreiber::AccessDateiSchreiber(const QString& ziel) : ziel_(QFileInfo(ziel).absoluteFilePath())
{
    if (QFileInfo::exists(ziel_))
        throw db::DbError(db::errDatabaseExists, QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(ziel_));
    const QFileInfo fi(ziel_);
    if (!fi.absoluteDir().exists())
        throw db::DbError(db::errInvalidPath, QStringLiteral("'%1' ist kein gültiger Pfad.").arg(fi.absolutePath()));
    // A unique temporary name beside the target, so that the rename stays in
    // one file system.
    QTemporaryFile t(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    // The file must outlive the QTemporaryFile object, because SQLite opens it again by name. The
    // destructor removes it unless finish() completed.
    t.setAutoRemove(false);
    if (!t.open())
        throw db::DbError(db::errInvalidPath, QStringLiteral("Die Datei '%1' kann nicht angelegt werden.").arg(ziel_));
    temp_ = t.fileName();
    t.close();
    // There is no SQLITE_OPEN_CREATE flag, so the file made above must still exist; SQLite takes
    // an empty file as a new database. On failure the handle is closed and nulled, so fehler()
    // reports it as a file that cannot be opened.
    if (sqlite3_open_v2(QFile::encodeName(temp_).constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db_);
        db_ = nullptr;
        fehler(QStringLiteral("Anlegen"));
    }
    // No journal and no syncing: after any failure only the temporary file is affected, and it is
    // discarded.
    exec("PRAGMA journal_mode=OFF");
    exec("PRAGMA synchronous=OFF");
    exec("BEGIN");
}

// The statement is finalized before the close, because SQLite refuses to close a connection that
// still has unfinalized statements.
AccessDateiSchreiber::~AccessDateiSchreiber()
{
    finalize();
    if (db_) sqlite3_close(db_);
    if (!fertig_ && !temp_.isEmpty()) QFile::remove(temp_);
}

void AccessDateiSchreiber::finalize()
{
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
}

void AccessDateiSchreiber::exec(const char* sql)
{
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) fehler(QString::fromUtf8(sql));
}

void AccessDateiSchreiber::fehler(const QString& wo)
{
    // A full or failing disk, or the file held, in the program's own words
    // and under the name the user chose, never under the temporary one.
    const int rc = db_ ? sqlite3_extended_errcode(db_) : SQLITE_CANTOPEN;
    // A nonzero program error from db::storageError is raised with the target's file name alone.
    if (const int speicher = db::storageError(rc)) db::raise(speicher, QFileInfo(ziel_).fileName());
    if ((rc & 0xff) == SQLITE_CANTOPEN)
        throw db::DbError(db::errInvalidPath, QStringLiteral("Die Datei '%1' kann nicht angelegt werden.").arg(QFileInfo(ziel_).fileName()));
    // SQLite's own message may contain the temporary path, which is replaced by the target path.
    const QString text = QString::fromUtf8(sqlite3_errmsg(db_)).replace(temp_, ziel_);
    throw db::DbError(db::errGeneral, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden (%2: %3).")
                                          .arg(QFileInfo(ziel_).fileName(), wo, text));
}

void AccessDateiSchreiber::tabelle(const QString& name, const QList<Spalte>& spalten)
{
    const QString sql = TabellenAnweisung(name, spalten);
    // The previous table's insert is dropped first, so only one prepared statement exists at a
    // time.
    finalize();
    exec(sql.toUtf8().constData());
    const QString ins = EinfuegeAnweisung(name, int(spalten.size()));
    if (sqlite3_prepare_v2(db_, ins.toUtf8().constData(), -1, &insert_, nullptr) != SQLITE_OK) fehler(ins);
    spaltenZahl_ = int(spalten.size());
}

void AccessDateiSchreiber::zeile(const QVariantList& werte)
{
    if (!insert_) throw db::DbError(db::errGeneral, QStringLiteral("Keine Tabelle angelegt"));
    // A result other than SQLITE_DONE ends the export, for example when a CHECK rejects an empty
    // text in a column whose leerErlaubt is false.
    if (ZeileEinfuegen(insert_, werte, spaltenZahl_) != SQLITE_DONE) fehler(QStringLiteral("Zeile"));
}

QString TabellenAnweisung(const QString& name, const QList<Spalte>& spalten)
{
    if (!GueltigerTabellenname(name))
        throw db::DbError(db::errInvalidName, QStringLiteral("'%1' ist kein gültiger Name.").arg(name));
    QStringList s;
    for (const Spalte& c : spalten) {
        // For example, Spalte{"Nr", 30, false} gives the quoted name, then " VARCHAR(30) NOT NULL
        // CHECK (", the quoted name again and " <> '')".
        QString d = db::Database::quoteName(c.name) + QStringLiteral(" VARCHAR(%1)").arg(c.groesse);
        if (!c.leerErlaubt) d += QStringLiteral(" NOT NULL CHECK (") + db::Database::quoteName(c.name) + QStringLiteral(" <> '')");
        s << d;
    }
    return QStringLiteral("CREATE TABLE ") + db::Database::quoteName(name) + QStringLiteral(" (") + s.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

QString EinfuegeAnweisung(const QString& name, int spaltenZahl)
{
    // At least one placeholder is written; three columns give "VALUES (?,?,?)".
    return QStringLiteral("INSERT INTO ") + db::Database::quoteName(name) + QStringLiteral(" VALUES (") +
           QStringList(qMax(spaltenZahl, 1), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
}

int ZeileEinfuegen(sqlite3_stmt* insert, const QVariantList& werte, int spaltenZahl)
{
    for (int i = 0; i < spaltenZahl; ++i) {
        // Missing trailing values are bound as Null, and values beyond spaltenZahl are ignored.
        const QVariant v = i < werte.size() ? werte[i] : QVariant();
        if (db::isNull(v)) {
            sqlite3_bind_null(insert, i + 1);
        } else {
            const QByteArray u = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because u is destroyed at the end of
            // the iteration.
            sqlite3_bind_text(insert, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        }
    }
    const int rc = sqlite3_step(insert);
    // The reset readies the statement for the next row. Every column is bound again each time, so
    // no old value carries over.
    sqlite3_reset(insert);
    return rc;
}

void AccessDateiSchreiber::finish()
{
    finalize();
    exec("COMMIT");
    if (sqlite3_close(db_) != SQLITE_OK) fehler(QStringLiteral("Schließen"));
    db_ = nullptr;
    NormaleRechte(temp_);   // a file to hand on, not a private one
    // What a file of the target's name left beside it belongs to no file
    // while the name is free.
    if (!QFileInfo::exists(ziel_) && !QFileInfo(ziel_).isSymLink())
        for (const char* rest : {"-journal", "-wal", "-shm"}) QFile::remove(ziel_ + QLatin1String(rest));
    // link() fails when the target exists: the rename never replaces a file
    // that appeared meanwhile.
    const QByteArray from = QFile::encodeName(temp_), to = QFile::encodeName(ziel_);
    // If link() fails and the target now exists, the export refuses with 3204. Otherwise it falls
    // back to rename(). On success the temporary name is removed, and only the target name
    // remains.
    if (::link(from.constData(), to.constData()) != 0) {
        if (QFileInfo::exists(ziel_))
            throw db::DbError(db::errDatabaseExists, QStringLiteral("Die Datenbank '%1' existiert bereits.").arg(ziel_));
        if (std::rename(from.constData(), to.constData()) != 0)
            throw db::DbError(db::errGeneral, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(ziel_));
    } else {
        QFile::remove(temp_);
    }
    // Set only once the file carries its final name, so the destructor no longer deletes anything.
    fertig_ = true;
}

bool GueltigerTabellenname(const QString& name)
{
    // For example, " Teile" or a name of 65 characters is refused.
    if (name.isEmpty() || name.size() > 64 || name.startsWith(QLatin1Char(' '))) return false;
    // SQLite reserves names beginning with "sqlite_" for its own tables.
    if (name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) return false;
    for (QChar c : name) {
        if (c.unicode() < 32 || c == QLatin1Char('.') || c == QLatin1Char('!') || c == QLatin1Char('`') ||
            c == QLatin1Char('[') || c == QLatin1Char(']') || c == QLatin1Char('"'))
            return false;
    }
    return true;
}

bool DieselbeDatei(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath(), cb = QFileInfo(b).canonicalFilePath();
    // A canonical path is empty for a file that does not exist, so a missing file never counts as
    // the same.
    if (ca.isEmpty() || cb.isEmpty()) return false;
    if (ca == cb) return true;
    // Hard links keep different canonical paths, but they share the same device and inode.
    struct stat sa {}, sb {};
    if (::stat(QFile::encodeName(ca).constData(), &sa) != 0 || ::stat(QFile::encodeName(cb).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IstProgrammdatenbank(const QString& path)
{
    const QString live = db::Database::programDatabasePath();
    if (!live.isEmpty() && DieselbeDatei(path, live)) return true;
    const QDir folder = QFileInfo(live).absoluteDir();
    // Each file in the live database's folder whose name matches, such as "qor_123456.MDB", is
    // compared with path.
    static const QRegularExpression kopie(QStringLiteral("^QOR_\\d{6}\\.mdb$"), QRegularExpression::CaseInsensitiveOption);
    for (const QString& f : folder.entryList(QDir::Files)) {
        if (kopie.match(f).hasMatch() && DieselbeDatei(path, folder.filePath(f))) return true;
    }
    return false;
}

}  // namespace exchange
