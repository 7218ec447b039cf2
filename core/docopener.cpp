/*
 * Opens a document through the desktop. openOrChoose first calls the current opener, which by
 * default asks xdg-mime whether a program is set for the file's type and then hands the file to
 * QDesktopServices. Only on NoProgram does it call the chooser, which by default asks the desktop
 * portal over D-Bus to let the user pick a program. Both steps go through replaceable function
 * objects held in two globals, so tests can stand in for the desktop; an empty one falls back to
 * the default.
 */
#include "core/docopener.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>
#include <optional>

#include "core/messages.h"
#include "core/paths.h"

namespace {

// Empty until setDocumentOpener fills them; while empty, documentOpener and openWithChooser return
// the defaults.
DocumentOpener g_opener;
OpenWithChooser g_chooser;

// Whether the desktop names a program for the file's type; nothing when it
// cannot tell.
std::optional<bool> hasDefaultProgram(const QString& file)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return std::nullopt;
    const QString type = QMimeDatabase().mimeTypeForFile(file).name();
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), type});
    // Five seconds at most: a hang, a crash or a missing xdg-mime gives no answer rather than
    // NoProgram.
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit) return std::nullopt;
    // Empty output is taken as no program for the type.
    return !p.readAllStandardOutput().trimmed().isEmpty();
}

}  // namespace

OpenResult openDocument(const QString& file, QWidget*)
{
    if (!QFileInfo(file).isFile()) return OpenResult::Failed;
    // Only a definite no stops here: an optional holding nothing compares unequal to false, so an
    // unknown answer still tries openUrl.
    if (hasDefaultProgram(file) == false) return OpenResult::NoProgram;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())) ? OpenResult::Opened
                                                                                                : OpenResult::NoProgram;
}

// The desktop portal's "open file" with the choice of the program.
bool chooseProgramToOpen(const QString& file, QWidget* owner)
{
    QDBusInterface portal(QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                          QStringLiteral("org.freedesktop.portal.OpenURI"), QDBusConnection::sessionBus());
    if (!portal.isValid()) return false;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return false;
    // The portal takes the owning window as "x11:" followed by its id in hex; with no owner the
    // parent string stays empty.
    const QString parent = owner ? QStringLiteral("x11:%1").arg(owner->window()->winId(), 0, 16) : QString();
    QVariantMap options;
    options.insert(QStringLiteral("ask"), true);
    const QDBusReply<QDBusObjectPath> reply =
        portal.call(QStringLiteral("OpenFile"), parent, QVariant::fromValue(QDBusUnixFileDescriptor(f.handle())), options);
    return reply.isValid();
}

OpenResult openOrChoose(const QString& file, QWidget* owner)
{
    const OpenResult r = documentOpener()(file, owner);
    if (r == OpenResult::NoProgram && openWithChooser()(file, owner)) return OpenResult::Opened;
    return r;
}

void OpenDocumentation(QWidget* owner)
{
    const QString file = programFile(QStringLiteral("QOR.PDF"));
    const OpenResult r = openOrChoose(file, owner);
    if (r == OpenResult::Opened) return;
    ShowMessage(r == OpenResult::NoProgram
                    ? QStringLiteral("Auf diesem Rechner ist kein Programm für PDF-Dateien eingerichtet.\n\nDas Handbuch "
                                     "ist die Datei\n%1\nSie kann mit einem PDF-Programm geöffnet werden.")
                          .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath()))
                    : QStringLiteral("Die Dokumentationsdatei QOR.PDF existiert nicht oder konnte nicht geöffnet werden"),
                vbExclamation);
}

void setDocumentOpener(DocumentOpener opener, OpenWithChooser chooser)
{
    g_opener = std::move(opener);
    g_chooser = std::move(chooser);
}

DocumentOpener documentOpener()
{
    return g_opener ? g_opener : DocumentOpener(openDocument);
}

OpenWithChooser openWithChooser()
{
    return g_chooser ? g_chooser : OpenWithChooser(chooseProgramToOpen);
}
