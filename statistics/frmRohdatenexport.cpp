/*
 * Shows a dialog for the raw-data export. The user enters one year and a range of weeks, and
 * statistik::RohdatenExportieren does the export, reporting its progress through a callback that
 * drives the progress bar. The export returns a result code. The click handler turns that code
 * into either a focused box or a closed window.
 */
#include "statistics/frmRohdatenexport.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/clock.h"
#include "db/database.h"
#include "db/dberror.h"
#include "statistics/rohdaten.h"
#include "statistics/statistikmodell.h"

frmRohdatenexport::frmRohdatenexport(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rohdatenexport"));
    txtJahr = statistik::ZahlenBox(4);
    txtWocheVon = statistik::ZahlenBox(2);
    txtWocheBis = statistik::ZahlenBox(2);
    cmdExportieren = new QPushButton(QStringLiteral("E&xportieren (Excel)"));
    cmdAbbruch = new QPushButton(QStringLiteral("&Abbruch"));
    cmdExportieren->setDefault(true);   // Enter in a box exports
    ProgressBar = new QProgressBar;
    auto* Label1 = new QLabel(QStringLiteral("&Jahr"));
    Label1->setBuddy(txtJahr);
    auto* Label3 = new QLabel(QStringLiteral("&von"));
    Label3->setBuddy(txtWocheVon);
    auto* Label4 = new QLabel(QStringLiteral("&bis"));
    Label4->setBuddy(txtWocheBis);
    auto* g = new QGridLayout(this);
    g->addWidget(Label1, 0, 0);
    g->addWidget(txtJahr, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Woche")), 1, 1);
    g->addWidget(Label3, 2, 0);
    g->addWidget(txtWocheVon, 2, 1);
    g->addWidget(Label4, 3, 0);
    g->addWidget(txtWocheBis, 3, 1);
    g->addWidget(ProgressBar, 4, 0, 1, 3);
    g->addWidget(cmdExportieren, 5, 1);
    g->addWidget(cmdAbbruch, 5, 2);
    connect(cmdExportieren, &QPushButton::clicked, this, &frmRohdatenexport::cmdExportieren_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    // The dialog opens on the year before today's year, with the full range of weeks 01 to 52.
    txtJahr->setText(QString::number(Today().year() - 1));
    txtWocheVon->setText(QStringLiteral("01"));
    txtWocheBis->setText(QStringLiteral("52"));
}

void frmRohdatenexport::zeig()
{
    // The permission is checked before the window is built. If it is refused, nothing is shown.
    if (!statistik::StatistikErlaubt()) return;
    frmRohdatenexport f;
    f.exec();
}

void frmRohdatenexport::cmdExportieren_Click()
{
    // The permission is checked again on every click, not only when the window opens.
    if (!statistik::StatistikErlaubt()) return;
    QString jahr = txtJahr->text(), von = txtWocheVon->text(), bis = txtWocheBis->text();
    using E = statistik::RohdatenErgebnis;
    E r;
    try {
        // The callback receives (i, n) and sets the maximum on every call, so the bar always uses
        // the total the export reports last.
        r = statistik::RohdatenExportieren(*db::Database::program(), jahr, von, bis, [this](int i, int n) {
            ProgressBar->setMaximum(n);
            ProgressBar->setValue(i);
        });
    } catch (const db::DbError& e) {
        // Said once; the window stays with the year and weeks typed.
        statistik::FehlerMelden(e.number(), e.description(), QStringLiteral("Es ist ein Fehler aufgetreten. "),
                                db::Vorhaben::Exportieren);
        // On a DbError the method returns here, so the boxes are not written back and the result
        // is not evaluated.
        return;
    }
    // After a call without an exception, the three texts are written back into the boxes as the
    // local strings stand at that point.
    txtJahr->setText(jahr);
    txtWocheVon->setText(von);
    txtWocheBis->setText(bis);
    // The result decides where the user continues. A bad from-week focuses "von". A bad to-week,
    // or a to-week before the from-week, focuses "bis". A bad year focuses and selects the year.
    // Exported closes the dialog. Any other code leaves the window unchanged.
    switch (r) {
    case E::WocheVonFalsch: txtWocheVon->setFocus(); break;
    case E::WocheBisFalsch:
    case E::BisVorVon: txtWocheBis->setFocus(); break;
    case E::JahrFalsch:
        txtJahr->setFocus();
        txtJahr->selectAll();
        break;
    case E::Exportiert: close(); break;
    default: break;
    }
}
