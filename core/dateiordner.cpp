/*
 * Picks the folder a file dialog starts in: the logged-in user's remembered folder for that kind,
 * then the documents folder, then the home folder. DateiordnerMerken stores the folder of a chosen
 * file for the next dialog of the same kind.
 */
#include "core/dateiordner.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/frmLogin.h"
#include "core/settings.h"

namespace {

QString dateiordnerAbschnitt()
{
    return userSection(frmLogin::UserName, QStringLiteral("\\Dateidialoge"));
}

}  // namespace

QString Dateiordner(const QString& kind)
{
    if (!frmLogin::UserName.isEmpty()) {
        const QString gemerkt = GetSetting(dateiordnerAbschnitt(), kind);
        // A remembered folder that no longer exists is skipped, so a deleted or unmounted folder
        // falls through to the documents folder.
        if (!gemerkt.isEmpty() && QFileInfo(gemerkt).isDir()) return gemerkt;
    }
    const QString dokumente = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!dokumente.isEmpty() && QFileInfo(dokumente).isDir()) return dokumente;
    return QDir::homePath();
}

void DateiordnerMerken(const QString& kind, const QString& file)
{
    if (frmLogin::UserName.isEmpty() || file.isEmpty()) return;
    const QString ordner = QFileInfo(file).absolutePath();
    if (QFileInfo(ordner).isDir()) SaveSetting(dateiordnerAbschnitt(), kind, ordner);
}
