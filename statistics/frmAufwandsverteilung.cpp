/*
 * A dialog that takes a trade, which may contain the wildcards * and ?, and a year, then shows
 * that trade's effort distribution. zeig checks the statistics permission and fills the trade box
 * from the protocol positions before running the dialog modally. Anzeigen checks both entries and
 * hands them to AufwandsverteilungAnzeigen with the printer form. The catalog button copies the
 * catalog's chosen Tag into the trade box.
 */
#include "statistics/frmAufwandsverteilung.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "core/clock.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "print/PrinterF.h"
#include "statistics/statistik.h"
#include "statistics/statistikmodell.h"
#include "statistics/verteilung.h"

frmAufwandsverteilung::frmAufwandsverteilung(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAufwandsverteilung"));
    setWindowTitle(QStringLiteral("Aufwandsverteilung"));
    dbcAusfuehrender = new QComboBox;
    dbcAusfuehrender->setEditable(true);
    // NoInsert leaves typed text, such as a wildcard pattern, as the current text without adding
    // it as an item.
    dbcAusfuehrender->setInsertPolicy(QComboBox::NoInsert);
    cmdGewerk = new QPushButton(QStringLiteral("K"));
    cmdGewerk->setToolTip(QStringLiteral(" Gewerke-Katalog "));
    cmdGewerk->setMaximumWidth(30);
    txtJahr = statistik::ZahlenBox(4);
    cmdAnzeigen = new QPushButton(QStringLiteral("An&zeigen"));
    cmdAbbruch = new QPushButton(QStringLiteral("&Abbruch"));
    // Enter in a box shows the distribution.
    cmdAnzeigen->setDefault(true);
    auto* Label1 = new QLabel(QStringLiteral("&Jahr"));
    Label1->setBuddy(txtJahr);
    auto* Label2 = new QLabel(QStringLiteral("&Gewerk"));
    Label2->setBuddy(dbcAusfuehrender);
    auto* Label3 = new QLabel(QStringLiteral("Summierung möglich durch * bzw. ?"));
    auto* g = new QGridLayout(this);
    g->addWidget(Label2, 0, 0);
    g->addWidget(dbcAusfuehrender, 0, 1);
    g->addWidget(cmdGewerk, 0, 2);
    g->addWidget(Label3, 1, 1, 1, 2);
    g->addWidget(Label1, 2, 0);
    g->addWidget(txtJahr, 2, 1);
    g->addWidget(cmdAnzeigen, 3, 1);
    g->addWidget(cmdAbbruch, 3, 2);
    // A dialog of fixed size: the desktop gives it no resize handle.
    g->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdAnzeigen, &QPushButton::clicked, this, &frmAufwandsverteilung::cmdAnzeigen_Click);
    connect(cmdGewerk, &QPushButton::clicked, this, &frmAufwandsverteilung::cmdGewerk_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &QDialog::reject);
    // The year starts as the current year.
    txtJahr->setText(QString::number(Today().year()));
}

void frmAufwandsverteilung::trageLaden()
{
    // Cleared first so that reloading adds no duplicate entries; GROUP BY gives each distinct
    // trade once, sorted.
    dbcAusfuehrender->clear();
    for (const QVariantList& r : db::Database::program()->query(QStringLiteral(
             "SELECT [Ausfuehrender] FROM [ProtokollPositionen] GROUP BY [Ausfuehrender] ORDER BY [Ausfuehrender]")))
        dbcAusfuehrender->addItem(r.value(0).toString());
    // The box starts empty, so a trade must be chosen or typed before Anzeigen accepts it.
    dbcAusfuehrender->setCurrentText(QString());
}

void frmAufwandsverteilung::zeig()
{
    if (!statistik::StatistikErlaubt()) return;
    frmAufwandsverteilung f;
    // The trades are read before the window shows; when that fails the
    // window does not open.
    try {
        f.trageLaden();
    } catch (const db::DbError& e) {
        // Errors for which isMomentError holds are reported as an aborted opening; all others go
        // through FehlerMelden.
        if (db::isMomentError(e.number()))
            ShowErrorAborted(QStringLiteral("Die Aufwandsverteilung wurde nicht geöffnet"), e.number(), e.description(),
                             db::Vorhaben::Oeffnen);
        else
            statistik::FehlerMelden(e.number(), e.description(), QStringLiteral("Es ist ein Fehler aufgetreten."));
        return;
    }
    f.exec();
}

void frmAufwandsverteilung::cmdGewerk_Click()
{
    // Focus moves to the trade box first, so it is there again once the catalog closes.
    dbcAusfuehrender->setFocus();
    frmKatalog* k = KatalogForMenu(QStringLiteral("mnuKatalogGewerk"));
    if (!k) return;
    k->zeig(this, true);
    // An empty Tag leaves the typed trade unchanged.
    if (!k->Tag.isEmpty()) dbcAusfuehrender->setCurrentText(k->Tag);
}

void frmAufwandsverteilung::cmdAnzeigen_Click()
{
    // The permission is checked again on every click, not only when the window opens.
    if (!statistik::StatistikErlaubt()) return;
    // A text of only spaces counts as empty, but the untrimmed text is what is passed on.
    if (dbcAusfuehrender->currentText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte ein Gewerk auswählen (Sie können auch die Platzhalter * und ? verwenden und damit "
                                   "zusammenfassende Summierungen erreichen)"),
                    vbExclamation);
        dbcAusfuehrender->setFocus();
        return;
    }
    const QString jahr = statistik::JahrVierstellig(txtJahr->text());
    if (jahr.isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Jahreszahl eingeben"), vbExclamation);
        txtJahr->setFocus();
        txtJahr->selectAll();
        return;
    }
    // The normalized year from JahrVierstellig is written back, so the box shows the year actually
    // used.
    txtJahr->setText(jahr);
    try {
        statistik::AufwandsverteilungAnzeigen(*db::Database::program(), dbcAusfuehrender->currentText(), jahr,
                                              PrinterF::instance());
    } catch (const db::DbError& e) {
        // Said once; the window stays with the trade and year typed.
        statistik::FehlerMelden(e.number(), e.description(), QStringLiteral("Es ist ein Fehler aufgetreten."));
    }
}
