// The per-user settings store: values by section and key, as text.
// Sections are written with "\" between their parts ("Meier\env\MainSettings").
#pragma once

#include <QString>
#include <QStringList>

QString GetSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSetting(const QString& section, const QString& key, const QString& value);
void DeleteSetting(const QString& section, const QString& key = QString());
QStringList GetSettingKeys(const QString& section);

// Numbers in the store: written in their plain text form with a point, read
// back with a point or a comma; a text that is no number reads as the default.
QString settingNumber(double value);
double readSettingNumber(const QString& text, double defaultValue);

// A section of the user's own: the user name, without regard to case and
// escaped, followed by suffix, so that a "\" or "/" in a name cannot reach
// another user's settings.
QString userSection(const QString& userName, const QString& suffix);

// The store's file; tests point it at a file of their own.
void setSettingsFile(const QString& path);
// Writes what the store holds to its file now (it is written by itself when
// the program is idle and when it ends). A file that cannot be written is
// said once (per settings file); what was set stays in the store, for the
// next write, and the file keeps what it held.
void syncSettings();
QString settingsFile();
// The message of a settings file that cannot be written.
QString textEinstellungenNichtGeschrieben(const QString& file);
