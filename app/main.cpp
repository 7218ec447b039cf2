// The program QOR.
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "core/anwendung.h"
#include "core/programmstil.h"
#include "core/programpicture.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/twips.h"
#include "exchange/frmImport.h"
#include "mainwindow/frmMain.h"

int main(int argc, char* argv[])
{
    // An error that leaves a command is reported, and the program goes on.
    Anwendung app(argc, argv);
    programmstilEinrichten();
    programmschriftEinrichten();
    QApplication::setWindowIcon(programIcon());
    QApplication::setApplicationName(QStringLiteral("QOR"));
    QApplication::setOrganizationName(QStringLiteral("QOR"));
    // The program speaks German, the platform's own dialogs too.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator qtGerman;
    if (qtGerman.load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtGerman);
    Main();
    // Without a successful login no window is open, and the program ends.
    if (!frmMain::instance()) {
        syncSettings();
        return 0;
    }
    // The old-format import is reached only by this start option.
    if (app.arguments().contains(QStringLiteral("--altformat-import"))) exchange::frmImport::zeig();
    const int rc = app.exec();
    syncSettings();
    return rc;
}
