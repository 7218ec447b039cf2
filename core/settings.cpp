#include "core/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>
#include <memory>

#include "db/textcompare.h"

namespace {

QString g_file;
std::unique_ptr<QSettings> g_store;

// One store per settings file for the whole program. Values written go into
// the store at once (every reader in the program sees them) and reach the
// file when the event loop is next idle and when the program ends: closing a
// window writes its twenty sizes with one write of the file instead of
// twenty.
QSettings* store()
{
    const QString file = settingsFile();
    if (!g_store || g_store->fileName() != file) {
        if (g_store) g_store->sync();
        g_store = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
    return g_store.get();
}

QString groupPath(const QString& section)
{
    QString s = section;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

}  // namespace

QString settingsFile()
{
    if (!g_file.isEmpty()) return g_file;
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("QOR/QOR.ini"));
}

void setSettingsFile(const QString& path)
{
    // What the old file still holds is written before it is let go.
    if (g_store) g_store->sync();
    g_store.reset();
    g_file = path;
}

void syncSettings()
{
    if (g_store) g_store->sync();
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    QSettings* s = store();
    s->beginGroup(groupPath(section));
    const QVariant v = s->value(key);
    s->endGroup();
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    QSettings* s = store();
    s->beginGroup(groupPath(section));
    s->setValue(key, value);
    s->endGroup();
}

void DeleteSetting(const QString& section, const QString& key)
{
    QSettings* s = store();
    if (key.isEmpty()) {
        s->remove(groupPath(section));
    } else {
        s->beginGroup(groupPath(section));
        s->remove(key);
        s->endGroup();
    }
}

QStringList GetSettingKeys(const QString& section)
{
    QSettings* s = store();
    s->beginGroup(groupPath(section));
    const QStringList keys = s->childKeys();
    s->endGroup();
    return keys;
}

QString settingNumber(double value)
{
    return QString::number(value, 'g', 10);
}

double readSettingNumber(const QString& text, double defaultValue)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : defaultValue;
}

QString userSection(const QString& userName, const QString& suffix)
{
    // User names are matched without regard to case at the login, so "meier"
    // and "Meier" share one section.
    QString esc;
    for (const QChar c : db::foldKey(userName)) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char('%') || c.unicode() < 0x20) {
            esc += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            esc += c;
        }
    }
    if (esc.isEmpty()) esc = QStringLiteral("%00");
    return esc + suffix;
}
