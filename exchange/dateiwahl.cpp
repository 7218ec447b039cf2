#include "exchange/dateiwahl.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "core/messages.h"
#include "core/paths.h"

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
    dialog() = std::move(d);
}

QString DateiWaehlen(QWidget* owner, bool speichern, const QString& filter, const QString& vorgabe)
{
    if (dialog()) return dialog()(speichern, filter, vorgabe);
    const QString start = QDir(programFolder()).filePath(vorgabe);
    if (speichern)
        return QFileDialog::getSaveFileName(owner, QString(), start, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    return QFileDialog::getOpenFileName(owner, QString(), QDir(programFolder()).path(), filter);
}

QString NeueDateiWaehlen(QWidget* owner, const QString& filter, const QString& vorgabe)
{
    QString name = vorgabe;
    for (;;) {
        const QString f = DateiWaehlen(owner, true, filter, name);
        if (f.isEmpty()) return f;
        if (!QFileInfo::exists(f)) return f;
        ShowMessage(QStringLiteral("Es muß eine noch nicht existierende Datei angegeben werden"), vbExclamation);
        name = f;
    }
}

}  // namespace exchange
