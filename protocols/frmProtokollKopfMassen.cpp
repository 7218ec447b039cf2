#include "protocols/frmProtokollKopfMassen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/stammdaten.h"
#include "protocols/stammdateneingabe.h"

namespace {

std::function<void(frmProtokollKopfMassen&)> g_runner;

}  // namespace

void frmProtokollKopfMassen::setRunner(std::function<void(frmProtokollKopfMassen&)> runner)
{
    g_runner = std::move(runner);
}

frmProtokollKopfMassen::frmProtokollKopfMassen(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr)
    : QDialog(frmCurr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      data_(DataProtKopf),
      frm_(frmCurr)
{
    setObjectName(QStringLiteral("frmProtokollKopfMassen"));
    setWindowTitle(QStringLiteral("Stammdaten - Massenänderung"));
    auto* outer = new QVBoxLayout(this);
    outer->setSizeConstraint(QLayout::SetFixedSize);
    auto* grid = new QGridLayout;
    outer->addLayout(grid);
    eingabe = new StammdatenEingabe(this, grid, data_, QStringLiteral("Woche muss >= 1 und <= 52 sein"));
    using T = StammdatenEingabe::Tasten;
    StammdatenEingabe& f = *eingabe;

    txtBezugsJahr = f.textZeile(QStringLiteral("Bezugs-&Jahr"), QStringLiteral("txtBezugsJahr"),
                                QStringLiteral("BezugsJahr"), 4, T::Ziffern, QStringLiteral("0000"), true);
    txtBezugsWoche = f.textZeile(QStringLiteral("&Bezugs-Woche"), QStringLiteral("txtBezugsWoche"),
                                 QStringLiteral("BezugsWoche"), 2, T::Ziffern, QStringLiteral("00"), true);
    dbcKostenstelle = f.comboZeile(QStringLiteral("&Kostenstelle"), QStringLiteral("dbcKostenstelle"),
                                   QStringLiteral("Kostenstelle"));
    f.picker(QStringLiteral("cmdKostenstelle"), QStringLiteral(" Kostenstellen-Katalog "), &frmKatalogKostenstelle, true);
    dbcKlassifizierung = f.comboZeile(QStringLiteral("Klassifi&zierung"), QStringLiteral("dbcKlassifizierung"),
                                      QStringLiteral("Klassifizierung"));
    f.picker(QStringLiteral("cmdKlassifizierung"), QStringLiteral(" Klassifizierungs-Katalog "),
             &frmKatalogKlassifizierung, true);
    dbcStandort = f.comboZeile(QStringLiteral("&Standort"), QStringLiteral("dbcStandort"), QStringLiteral("Standort"));
    dbcLokalisierung = f.comboZeile(QStringLiteral("&Lokalisierung"), QStringLiteral("dbcLokalisierung"),
                                    QStringLiteral("Lokalisierung"));
    f.picker(QStringLiteral("cmdLokalisierung"), QStringLiteral("Lokalisierungs-Katalog "), &frmKatalogLokalisierung,
             true);
    dbcHersteller = f.comboZeile(QStringLiteral("&Hersteller"), QStringLiteral("dbcHersteller"),
                                 QStringLiteral("Hersteller"));
    f.picker(QStringLiteral("cmdHersteller"), QStringLiteral("Hersteller-Katalog"), &frmKatalogHersteller, false);
    dbcTyp = f.comboZeile(QStringLiteral("&Typ"), QStringLiteral("dbcTyp"), QStringLiteral("Typ"));
    dbcWIVerantwortlicher = f.comboZeile(QStringLiteral("Inspekt&eur"), QStringLiteral("dbcWIVerantwortlicher"),
                                         QStringLiteral("WIVerantwortlicher"));
    f.picker(QStringLiteral("cmdGewerk"), QStringLiteral(" Gewerke-Katalog "), &frmKatalogGewerk, true);
    dbcAnlagenVerantwortlicher = f.comboZeile(QStringLiteral("WI-Ste&uerung"),
                                              QStringLiteral("dbcAnlagenVerantwortlicher"),
                                              QStringLiteral("AnlagenVerantwortlicher"));
    dbcOption1 = f.comboZeile(QStringLiteral("Lauf&weg"), QStringLiteral("dbcOption1"), QStringLiteral("Option1"));
    f.picker(QStringLiteral("cmdOption1"), QStringLiteral(" Laufweg-Katalog "), &frmKatalogLaufweg, true);
    dbcOption2 = f.comboZeile(QStringLiteral("Optio&n"), QStringLiteral("dbcOption2"), QStringLiteral("Option2"));
    f.picker(QStringLiteral("cmdOption2"), QStringLiteral(" Options-Katalog "), &frmKatalogOption, true);
    QLineEdit* wochen[4];
    f.fensterZeilen(chkKeineWartung, wochen);
    txtWocheVon1 = wochen[0];
    txtWocheBis1 = wochen[1];
    txtWocheVon2 = wochen[2];
    txtWocheBis2 = wochen[3];

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancle = new QPushButton(QStringLiteral("&Abbrechen"), this);
    cmdCancle->setObjectName(QStringLiteral("cmdCancle"));
    cmdCancle->setAutoDefault(false);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancle);
    outer->addLayout(buttons);
    connect(cmdOk, &QPushButton::clicked, this, &frmProtokollKopfMassen::cmdOk_Click);
    connect(cmdCancle, &QPushButton::clicked, this, &frmProtokollKopfMassen::cmdCancle_Click);

    QWidget* order[] = {txtBezugsJahr, txtBezugsWoche, dbcKostenstelle, dbcKlassifizierung, dbcStandort,
                        dbcLokalisierung, dbcHersteller, dbcTyp, dbcWIVerantwortlicher, dbcAnlagenVerantwortlicher,
                        dbcOption1, dbcOption2, chkKeineWartung, txtWocheVon1, txtWocheBis1, txtWocheVon2,
                        txtWocheBis2, cmdOk, cmdCancle};
    for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

// Each activation, also the return from a catalog, puts the focus into the year.
bool frmProtokollKopfMassen::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate) txtBezugsJahr->setFocus();
    return QDialog::event(e);
}

void frmProtokollKopfMassen::zeig(db::DataControl& DataProtKopf, ExplorerWindow* frmCurr)
{
    if (!frmCurr) frmCurr = frmMain::instance();
    frmProtokollKopfMassen dlg(DataProtKopf, frmCurr);
    dlg.eingabe->ladeListen();
    if (g_runner) {
        dlg.show();
        g_runner(dlg);
    } else {
        dlg.exec();
    }
}

kopf::Komponente frmProtokollKopfMassen::Eingaben() const
{
    kopf::Komponente e;
    e.BezugsJahr = txtBezugsJahr->text();
    e.BezugsWoche = txtBezugsWoche->text();
    e.Kostenstelle = dbcKostenstelle->currentText();
    e.Klassifizierung = dbcKlassifizierung->currentText();
    e.Standort = dbcStandort->currentText();
    e.Lokalisierung = dbcLokalisierung->currentText();
    e.Hersteller = dbcHersteller->currentText();
    e.Typ = dbcTyp->currentText();
    e.WIVerantwortlicher = dbcWIVerantwortlicher->currentText();
    e.AnlagenVerantwortlicher = dbcAnlagenVerantwortlicher->currentText();
    e.Option1 = dbcOption1->currentText();
    e.Option2 = dbcOption2->currentText();
    e.KeineWartung = chkKeineWartung->isChecked() ? QStringLiteral("J") : QStringLiteral("N");
    e.KeineWartungWocheVon1 = txtWocheVon1->text();
    e.KeineWartungWocheBis1 = txtWocheBis1->text();
    e.KeineWartungWocheVon2 = txtWocheVon2->text();
    e.KeineWartungWocheBis2 = txtWocheBis2->text();
    return e;
}

// The keys of the list's selected entries, in list order.
QStringList frmProtokollKopfMassen::ausgewaehlt() const
{
    QStringList keys;
    if (!frm_) return keys;
    for (int i = 0; i < frm_->lvListView->itemCount(); ++i) {
        QTreeWidgetItem* item = frm_->lvListView->itemAt(i);
        if (item->isSelected()) keys << StoredKey(KeyedItemView::key(item));
    }
    return keys;
}

void frmProtokollKopfMassen::cmdOk_Click()
{
    if (ShowMessage(QStringLiteral("Wollen Sie diese Änderungen jetzt wirklich an allen ausgewählten Objekten "
                                   "durchführen?"),
                    vbYesNo) != vbYes)
        return;
    kopf::Komponente e = Eingaben();
    const stammdaten::Pruefung p = stammdaten::PruefeMassenEingabe(data_, e);
    txtBezugsJahr->setText(e.BezugsJahr);
    txtBezugsWoche->setText(e.BezugsWoche);
    if (!p.ok) {
        if (auto* w = findChild<QWidget*>(p.fokus)) w->setFocus();
        return;
    }
    if (stammdaten::MassenAenderung(data_, ausgewaehlt(), e, frmLogin::UserLevel) < 0) return;
    accept();
}

void frmProtokollKopfMassen::cmdCancle_Click()
{
    reject();
}
