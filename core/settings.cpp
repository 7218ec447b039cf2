#include "core/settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

#include "db/textcompare.h"

namespace {

QString g_file;

std::unique_ptr<QSettings> store()
{
    return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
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
    g_file = path;
}

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue)
{
    auto s = store();
    s->beginGroup(groupPath(section));
    const QVariant v = s->value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    auto s = store();
    s->beginGroup(groupPath(section));
    s->setValue(key, value);
    s->endGroup();
    s->sync();
}

void DeleteSetting(const QString& section, const QString& key)
{
    auto s = store();
    if (key.isEmpty()) {
        s->remove(groupPath(section));
    } else {
        s->beginGroup(groupPath(section));
        s->remove(key);
        s->endGroup();
    }
    s->sync();
}

QStringList GetSettingKeys(const QString& section)
{
    auto s = store();
    s->beginGroup(groupPath(section));
    return s->childKeys();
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
