/*
 * Writes one-sheet xlsx workbooks through libxlsxwriter and offers helpers for the exports around
 * them. An Arbeitsmappe reserves a hidden temporary file beside the target, and the library
 * streams rows into it. fertig then closes the workbook, widens its permissions, hard-links it to
 * the target name and drops the temporary name; if fertig does not finish, the destructor removes
 * the temporary file. Library errors pass through fehler, which turns them into db::DbError.
 * Without QOR_HAVE_XLSXWRITER the constructor always throws.
 */
#include "exchange/arbeitsmappe.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "core/docopener.h"
#include "core/messages.h"
#include "db/dberror.h"

#ifdef QOR_HAVE_XLSXWRITER
#include <xlsxwriter.h>
#endif

namespace exchange {

void ArbeitsmappeOeffnen(const QString& datei, QWidget* owner)
{
    // Opened ends quietly. NoProgram says the file is kept for another program. Every other result
    // reports that it could not be opened.
    const OpenResult r = openOrChoose(datei, owner);
    if (r == OpenResult::Opened) return;
    ShowMessage(r == OpenResult::NoProgram
                    ? QStringLiteral("Auf diesem Rechner ist kein Programm für Excel-Tabellen eingerichtet. Die Datei "
                                     "'%1' wurde gespeichert und kann mit einem Tabellenprogramm geöffnet werden.")
                          .arg(datei)
                    : QStringLiteral("Die Excel-Tabelle '%1' konnte nicht geöffnet werden.").arg(datei),
                vbExclamation);
}

void NormaleRechte(const QString& datei)
{
    // umask can only be read by setting it, so it is set to 0 and put back at once; with a umask
    // of 022 the file gets 0666 & ~022 = 0644.
    const mode_t maske = ::umask(0);
    ::umask(maske);
    ::chmod(QFile::encodeName(datei).constData(), 0666 & ~maske);
}

QVariant ZahlOderText(const QString& wert)
{
    // An optional minus, 1 to 15 digits and an optional comma with 1 to 15 digits: "2,07" matches,
    // while "1.000" or "" do not and come back as text.
    static const QRegularExpression zahl(QStringLiteral("^-?[0-9]{1,15}(,[0-9]{1,15})?$"));
    if (!zahl.match(wert).hasMatch()) return wert;
    bool ok = false;
    const double d = QString(wert).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? QVariant(d) : QVariant(wert);
}

#ifdef QOR_HAVE_XLSXWRITER

struct Arbeitsmappe::Impl {
    // fertig stays false until the link into place has succeeded; while it is false, the
    // destructor deletes temp.
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
    QString temp;
    bool fertig = false;
};

namespace {

// The German reason for a library error code, appended to the failure messages; codes without a
// case of their own, such as LXW_ERROR_READING_TMPFILE, show their number.
QString grund(int code)
{
    switch (code) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("zu wenig Arbeitsspeicher");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral("die Datei kann nicht angelegt werden (fehlen Schreibrechte im Ordner?)");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral("eine Hilfsdatei kann nicht angelegt werden");
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("beim Schreiben ist ein Fehler aufgetreten (ist der Datenträger voll?)");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("zu viele Zeilen oder Spalten für ein Tabellenblatt");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("der Name des Tabellenblatts ist nicht zulässig");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("ein Text ist länger als 32767 Zeichen");
    default:
        return QStringLiteral("Fehler %1 der Bibliothek").arg(code);
    }
}

// Whether a failed write of the library met the disk rather than the data.
bool schreibfehler(int code)
{
    switch (code) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR: return true;
    default: return false;
    }
}

}  // namespace

Arbeitsmappe::Arbeitsmappe(const QString& ziel, const QString& blatt)
    : d_(std::make_unique<Impl>()), ziel_(QFileInfo(ziel).absoluteFilePath())
{
    // Checked before anything is created, so an existing file is refused without leaving a
    // temporary file behind; fertig checks again through link.
    if (QFileInfo::exists(ziel_))
        throw db::DbError(db::errDatabaseExists, QStringLiteral("Die Datei '%1' existiert bereits.").arg(ziel_));
    const QFileInfo fi(ziel_);
    // A unique temporary name beside the target, so that putting it into
    // place stays in one file system.
    QTemporaryFile t(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    // The file must outlive t, because the library writes to its name after t is closed and
    // destroyed.
    t.setAutoRemove(false);
    if (!t.open())
        throw db::DbError(db::errInvalidPath,
                          QStringLiteral("Die Arbeitsmappe '%1' kann nicht angelegt werden: %2")
                              .arg(ziel_, grund(LXW_ERROR_CREATING_XLSX_FILE)));
    d_->temp = t.fileName();
    t.close();
    try {
        lxw_workbook_options opt{};
        opt.constant_memory = LXW_TRUE;   // rows go out in order; memory stays flat on large sheets
        d_->wb = workbook_new_opt(QFile::encodeName(d_->temp).constData(), &opt);
        if (!d_->wb) fehler(LXW_ERROR_MEMORY_MALLOC_FAILED);
        d_->ws = workbook_add_worksheet(d_->wb, blatt.left(31).toUtf8().constData());
        if (!d_->ws) fehler(LXW_ERROR_INVALID_SHEETNAME_CHARACTER);
    } catch (...) {   // the destructor does not run for an object never made
        if (d_->wb) workbook_close(d_->wb);
        QFile::remove(d_->temp);
        throw;
    }
}

Arbeitsmappe::~Arbeitsmappe()
{
    if (d_->wb) workbook_close(d_->wb);   // frees it; the file goes below
    if (!d_->fertig && !d_->temp.isEmpty()) QFile::remove(d_->temp);
}

void Arbeitsmappe::fehler(int code)
{
    // A full or failing disk in the words of every other write, naming the
    // workbook's file.
    const int err = errno;
    // errno is taken first, before building messages can change it; the writers clear it before
    // each library call so an old value is not blamed. For disk codes, a nonzero number from
    // db::fileStorageError is raised instead of errGeneral.
    if (schreibfehler(code))
        if (const int speicher = db::fileStorageError(err, ziel_)) db::raise(speicher, QFileInfo(ziel_).fileName());
    throw db::DbError(db::errGeneral,
                      QStringLiteral("Die Arbeitsmappe '%1' konnte nicht geschrieben werden: %2").arg(ziel_, grund(code)));
}

void Arbeitsmappe::text(int zeile, int spalte, const QString& wert)
{
    if (wert.isEmpty()) return;
    errno = 0;
    const lxw_error e =
        worksheet_write_string(d_->ws, lxw_row_t(zeile), lxw_col_t(spalte), wert.toUtf8().constData(), nullptr);
    if (e != LXW_NO_ERROR) fehler(e);
}

void Arbeitsmappe::zahl(int zeile, int spalte, double wert)
{
    errno = 0;
    const lxw_error e = worksheet_write_number(d_->ws, lxw_row_t(zeile), lxw_col_t(spalte), wert, nullptr);
    if (e != LXW_NO_ERROR) fehler(e);
}

void Arbeitsmappe::zelle(int zeile, int spalte, const QVariant& wert)
{
    if (!wert.isValid() || wert.isNull()) return;
    if (wert.typeId() == QMetaType::QString)
        text(zeile, spalte, wert.toString());
    else
        zahl(zeile, spalte, wert.toDouble());
}

void Arbeitsmappe::fertig()
{
    lxw_workbook* wb = d_->wb;
    // Cleared before closing, since workbook_close frees the workbook even when it fails; the
    // destructor then only removes the temporary file.
    d_->wb = nullptr;
    errno = 0;
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) fehler(e);
    // QTemporaryFile created the file readable only by its owner; it gets the umask's permissions
    // before it appears under the target name.
    NormaleRechte(d_->temp);
    // link() fails when the target exists: a file that appeared meanwhile is
    // never replaced.
    const QByteArray from = QFile::encodeName(d_->temp), to = QFile::encodeName(ziel_);
    if (::link(from.constData(), to.constData()) != 0) {
        // Storage errors from link are raised first. After that, an existing target means one
        // appeared after the constructor's check, and anything else is a general write failure.
        if (const int speicher = db::fileStorageError(errno, ziel_)) db::raise(speicher, QFileInfo(ziel_).fileName());
        if (QFileInfo::exists(ziel_))
            throw db::DbError(db::errDatabaseExists, QStringLiteral("Die Datei '%1' existiert bereits.").arg(ziel_));
        throw db::DbError(db::errGeneral, QStringLiteral("Die Arbeitsmappe '%1' konnte nicht geschrieben werden: %2")
                                              .arg(ziel_, grund(LXW_ERROR_CREATING_XLSX_FILE)));
    }
    QFile::remove(d_->temp);
    d_->fertig = true;
}

#else

struct Arbeitsmappe::Impl {};
Arbeitsmappe::Arbeitsmappe(const QString& ziel, const QString&) : d_(std::make_unique<Impl>()), ziel_(ziel)
{
    throw db::DbError(db::errOperationNotSupported, QStringLiteral("Excel-Dateien können nicht geschrieben werden."));
}
Arbeitsmappe::~Arbeitsmappe() = default;
void Arbeitsmappe::fehler(int) { throw db::DbError(db::errGeneral, ziel_); }
void Arbeitsmappe::text(int, int, const QString&) {}
void Arbeitsmappe::zahl(int, int, double) {}
void Arbeitsmappe::zelle(int, int, const QVariant&) {}
void Arbeitsmappe::fertig() {}

#endif

}  // namespace exchange
