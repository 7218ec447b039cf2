// A damaged file chosen in a file dialog (streifzug.h): an export cut short,
// a foreign file that is no database, a text file of the old format with a
// line missing or zero bytes, a file that is not there. The command that
// opened the dialog refuses it whole: a message names the file, nothing is
// stored in the program's database nor in the old-format one, and no
// window opens to show what was read of it.
#include "tests/app/streifzug.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "core/messages.h"
#include "db/database.h"
#include "exchange/altformat.h"
#include "exchange/frmImport.h"
#include "tests/app/streifzuganlage.h"
#include "tests/app/streifzughand.h"
#include "tests/support/pruefsumme.h"

namespace streifzug {

struct Laeufer::Dateiwahl {
    QString datei;        // its name, as a message names it
    QString schaden;      // why it cannot be read whole
    QString schritt;      // the step that chose it
    int tiefe = 0;        // the depth of steps the dialog was answered at
    int meldungen = 0;    // messages shown before
    int fremd = 0;        // the other program's writes before
    int wartefenster = 0; // the reading helper's waiting window shown before
    int aufgegangen = 0;  // windows shown before
    QMap<QString, QByteArray> programm, altformat;   // the stands of both databases
};

namespace {

QString altformatPfad()
{
    return QDir(QFileInfo(db::Database::programDatabasePath()).absolutePath()).filePath(exchange::altformat::kDateiname);
}

// The old-format table the import window reads text files into.
QString altformatTabelle()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<exchange::frmImport*>(w); f && f->isVisible()) return f->tabelle;
    return QString();
}

}  // namespace

void Laeufer::dateiGewaehlt(const QString& pfad, const QString& endung)
{
    dateiwahl_.reset();
    // The imports' dialogs: of Access files, and the old-format import's of every file.
    const QString tabelle = altformatTabelle();
    if (endung != QLatin1String("mdb") && tabelle.isEmpty()) return;
    const QString schaden = schadenDer(pfad, tabelle);
    if (schaden.isEmpty() || stoerfall_) return;
    auto d = std::make_shared<Dateiwahl>();
    d->datei = QFileInfo(pfad).fileName();
    d->schaden = schaden;
    d->schritt = letzterSchritt_;
    d->tiefe = taktTiefe_;
    d->meldungen = int(gezeigteMeldungen_.size());
    d->fremd = fremdZaehler_;
    d->wartefenster = wartefensterGezeigt_;
    d->aufgegangen = int(aufgegangeneFenster_.size());
    d->programm = qortest::tabellenStand(db::Database::programDatabasePath());
    if (QFileInfo::exists(altformatPfad())) d->altformat = qortest::tabellenStand(altformatPfad());
    if (d->programm.isEmpty()) return;   // not readable now: nothing to compare with
    protokoll_.notiz(QStringLiteral("Beschädigte Datei gewählt: %1 (%2)").arg(d->datei, d->schaden));
    dateiwahl_ = std::move(d);
}

void Laeufer::dateiwahlPruefen()
{
    // Once the command that opened the dialog has ended.
    if (!dateiwahl_ || taktTiefe_ >= dateiwahl_->tiefe) return;
    const std::shared_ptr<Dateiwahl> d = std::move(dateiwahl_);
    if (stoerfall_) return;
    QStringList gesagt;
    bool genannt = false;
    for (int i = d->meldungen; i < gezeigteMeldungen_.size(); ++i) {
        gesagt << kurz(gezeigteMeldungen_[i], 90);
        if (gezeigteMeldungen_[i].contains(d->datei, Qt::CaseInsensitive)) genannt = true;
    }
    // A failure of the database said instead: the file was not the matter then.
    for (const QString& m : gesagt)
        if (meldetStoerung(m)) return;
    const QString was = QStringLiteral("Die Datei '%1' (%2), gewählt im Schritt '%3',").arg(d->datei, d->schaden, d->schritt);
    // A reading the user ended in the helper's waiting window ("Abbrechen")
    // imports nothing and says nothing.
    const bool abgebrochen = wartefensterGezeigt_ != d->wartefenster;
    if (!genannt && !abgebrochen)
        befund(QStringLiteral("%1 wurde ohne eine Meldung, die sie nennt, gelesen%2")
                   .arg(was, gesagt.isEmpty() ? QStringLiteral(": keine Meldung")
                                              : QStringLiteral("; gemeldet: ") + gesagt.mid(0, 3).join(QStringLiteral(" / "))),
               QStringLiteral("Beschädigte Datei ohne Meldung: ") + d->datei);
    QStringList neu;
    for (int i = d->aufgegangen; i < aufgegangeneFenster_.size(); ++i)
        if (!aufgegangeneFenster_[i].isEmpty() && !neu.contains(QLatin1Char('\'') + aufgegangeneFenster_[i] + QLatin1Char('\'')))
            neu << QLatin1Char('\'') + aufgegangeneFenster_[i] + QLatin1Char('\'');
    if (!neu.isEmpty())
        befund(QStringLiteral("%1 wurde nicht ganz abgewiesen: das Fenster %2 ist aufgegangen und zeigt, was von ihr gelesen wurde")
                   .arg(was, neu.join(QStringLiteral(", "))),
               QStringLiteral("Beschädigte Datei, Fenster: ") + d->datei);
    // Another program's writes meanwhile change the databases, not the file.
    if (d->fremd != fremdZaehler_) return;
    QStringList anders;
    const auto programm = qortest::tabellenStand(db::Database::programDatabasePath());
    if (!programm.isEmpty())
        for (const QString& t : qortest::geaenderteTabellen(d->programm, programm)) anders << QStringLiteral("QOR.mdb: ") + t;
    if (!d->altformat.isEmpty()) {
        const auto alt = qortest::tabellenStand(altformatPfad());
        if (!alt.isEmpty())
            for (const QString& t : qortest::geaenderteTabellen(d->altformat, alt)) anders << exchange::altformat::kDateiname + QStringLiteral(": ") + t;
    }
    if (!anders.isEmpty())
        befund(QStringLiteral("%1 wurde nicht ganz abgewiesen: gespeichert wurde in %2").arg(was, anders.join(QStringLiteral(", "))),
               QStringLiteral("Beschädigte Datei gespeichert: ") + d->datei);
}

}  // namespace streifzug
