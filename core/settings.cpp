#include "core/settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>

#include "core/messages.h"
#include "db/dberror.h"
#include "db/textcompare.h"

namespace {

QString g_file;
std::unique_ptr<QSettings> g_store;
bool g_einstellungenGeplant = false;
// The file could not be written, and the user has been told (once per file).
bool g_einstellungenGesagt = false;

// A file that cannot be written is said once: what was set stays in the
// store, and the next write of the file tries again.
void einstellungenNichtGeschriebenMelden(const QString& file)
{
    if (std::exchange(g_einstellungenGesagt, true)) return;
    const QString text = textEinstellungenNichtGeschrieben(file);
    // A tool without windows says it on its terminal.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "QOR: %s\n", text.toLocal8Bit().constData());
        return;
    }
    ShowMessage(text, vbExclamation);
}

// Writes the store to its file.
void einstellungenSchreiben(QSettings& s)
{
    s.sync();
    // (The status keeps the first failure: once said, nothing more to say.)
    if (s.status() != QSettings::NoError) einstellungenNichtGeschriebenMelden(s.fileName());
}

// One store per settings file for the whole program. Values written go into
// the store at once (every reader in the program sees them) and reach the
// file when the event loop is next idle and when the program ends: closing a
// window writes its twenty sizes with one write of the file instead of
// twenty. The file is replaced whole or not at all: a write that fails
// leaves the settings stored before as they were.
QSettings* store()
{
    const QString file = settingsFile();
    if (!g_store || g_store->fileName() != file) {
        if (g_store) einstellungenSchreiben(*g_store);
        g_store = std::make_unique<QSettings>(file, QSettings::IniFormat);
        g_store->setAtomicSyncRequired(true);
    }
    return g_store.get();
}

// The file written once the event loop is next idle.
void einstellungenSchreibenGeplant()
{
    if (g_einstellungenGeplant || !QCoreApplication::instance()) return;
    g_einstellungenGeplant = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        g_einstellungenGeplant = false;
        syncSettings();
    });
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
    if (g_store) einstellungenSchreiben(*g_store);
    g_store.reset();
    g_file = path;
    g_einstellungenGesagt = false;
}

void syncSettings()
{
    if (g_store) einstellungenSchreiben(*g_store);
}

QString textEinstellungenNichtGeschrieben(const QString& file)
{
    const QFileInfo fi(file);
    const QString datei = QDir::toNativeSeparators(fi.absoluteFilePath());
    const QString folge =
        QStringLiteral("Was Sie in dieser Sitzung eingestellt haben, ist noch nicht gespeichert; QOR versucht es bei der "
                       "nächsten Einstellung und beim Beenden noch einmal. Gelingt es bis dahin nicht, gelten beim "
                       "nächsten Start die zuletzt gespeicherten Einstellungen; die Datei mit ihnen bleibt, wie sie ist.");
    // The folder, or the first one above it that exists, on a full disk.
    QString ordner = fi.absolutePath();
    while (!QFileInfo::exists(ordner) && !QDir(ordner).isRoot()) ordner = QFileInfo(ordner).absolutePath();
    const QStorageInfo platz(ordner);
    if (platz.isValid() && platz.bytesAvailable() == 0)
        return db::textWithNumber(3026, QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei für '%1', die Datei mit "
                                                       "Ihren Einstellungen (Fensterlagen, Spaltenbreiten und Optionen). ")
                                                .arg(datei) +
                                            folge + QStringLiteral(" Bitte schaffen Sie Platz auf dem Datenträger."));
    return QStringLiteral("Die Datei '%1' mit Ihren Einstellungen (Fensterlagen, Spaltenbreiten und Optionen) kann nicht "
                          "geschrieben werden: sie oder ihr Ordner ist schreibgeschützt, oder der Datenträger nimmt nichts "
                          "mehr auf. ")
               .arg(datei) +
           folge + QStringLiteral(" Bitte verständigen Sie den Administrator.");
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
    einstellungenSchreibenGeplant();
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
    einstellungenSchreibenGeplant();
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
