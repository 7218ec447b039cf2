/*
 * Resolves program files against a folder set by setProgramFolder, or else the executable's
 * folder.
 */
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_folder;
}

QString programFolder()
{
    if (!g_folder.isEmpty()) return g_folder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    // An empty folder restores the default.
    g_folder = folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

QString programFile(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}
