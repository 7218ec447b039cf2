/*
 * Picks files for the exchange commands through a Qt file dialog or, when one is set, a
 * replacement handler held in a function-local static. DateiWaehlen derives the dialog's kind from
 * the filter, completes a missing suffix and remembers the folder of every chosen file.
 * NeueDateiWaehlen repeats the choice until a file that does not exist yet is chosen or the choice
 * is cancelled.
 */
#include "exchange/dateiwahl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/messages.h"
#include "core/dateiordner.h"

namespace exchange {

namespace {
DateiDialog& dialog()
{
    static DateiDialog d;
    return d;
}
}  // namespace

void setDateiDialog(DateiDialog d)
{
    // An empty function makes dialog() test false, which brings back the real dialog.
    dialog() = std::move(d);
}

QString DialogArt(bool speichern, const QString& filter)
{
    const QString endung = FilterEndung(filter);
    const QString was = endung == QLatin1String("mdb")    ? QStringLiteral("Access")
                        : endung == QLatin1String("xlsx") ? QStringLiteral("Excel")
                                                          : QStringLiteral("Text");
    // Any suffix other than mdb or xlsx counts as Text, so an open dialog over "*.*" is "Import
    // Text".
    return (speichern ? QStringLiteral("Export ") : QStringLiteral("Import ")) + was;
}

QString FilterEndung(const QString& filter)
{
    // '*' is not among the allowed characters, so "*.*" finds no match and gives an empty suffix.
    static const QRegularExpression muster(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch m = muster.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString DateiWaehlen(QWidget* owner, bool speichern, const QString& filter, const QString& vorgabe)
{
    const QString art = DialogArt(speichern, filter);
    QString datei;
    if (dialog()) {
        datei = dialog()(speichern, filter, vorgabe);
    } else {
        const QDir ordner(Dateiordner(art));
        if (speichern)
            datei = QFileDialog::getSaveFileName(owner, QString(), ordner.filePath(vorgabe), filter, nullptr,
                                                 QFileDialog::DontConfirmOverwrite);
        else
            datei = QFileDialog::getOpenFileName(owner, QString(), ordner.path(), filter);
    }
    // A cancel returns here, before any folder is remembered.
    if (datei.isEmpty()) return datei;
    // A name typed without suffix gets the filter's, so that the import's
    // filter finds the file again.
    const QString endung = FilterEndung(filter);
    if (speichern && !endung.isEmpty() && QFileInfo(datei).suffix().isEmpty()) datei += QLatin1Char('.') + endung;
    DateiordnerMerken(art, datei);
    return datei;
}

QString NeueDateiWaehlen(QWidget* owner, const QString& filter, const QString& vorgabe)
{
    QString name = vorgabe;
    for (;;) {
        const QString f = DateiWaehlen(owner, true, filter, name);
        if (f.isEmpty()) return f;
        if (!QFileInfo::exists(f)) return f;
        ShowMessage(QStringLiteral("Es muß eine noch nicht existierende Datei angegeben werden"), vbExclamation);
        // The program is ending: nobody is left to choose.
        if (msg::ohneAntwort()) return QString();
        // The refused name is offered again as the default.
        name = f;
    }
}

}  // namespace exchange
