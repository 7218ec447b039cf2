#include "exchange/frmImport.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/paths.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "mainwindow/hourglass.h"

namespace exchange {

namespace {

struct Eintrag {
    const char* menu;
    const char* table;
    const char* button;
    const char* grid;
};
const Eintrag kEintraege[] = {
    {"&Objekt", "Objekt", "Objekt importieren", "Objekt"},
    {"&Anweisung", "Anweisungen", "Anweisungen importieren", "Anweisungen"},
    {"&MaterialFile", "MaterialFile", "MaterialFile importieren", "MaterialFile"},
    {"&Schlüssel", "Schluessel", "Schlüssel importieren", "Schluessel"},
    {"&TeBennenung", "TeBenennung", "TeBenennung importieren", "TeBennenung"},
    {"Protokoll&Kopf", "ProtokollKopf", "ProtokollKopf importieren", "ProtokollKopf"},
    {"Protokoll&Positionen", "ProtokollPositionen", "ProtokollPositionen importieren", "ProtokollPositionen"},
    {"&Zusatz", "Zusatz", "Zusatz importieren", "Zusatz"},
};

void fehler(const db::DbError& e)
{
    ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) + QStringLiteral("  Beschreibung: ") +
                    e.description(),
                vbCritical);
}

}  // namespace

frmImport::frmImport(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmImport"));
    setWindowTitle(QStringLiteral("Import"));
    setAttribute(Qt::WA_DeleteOnClose);
    QMenu* imp = menuBar()->addMenu(QStringLiteral("&Import"));
    for (const Eintrag& e : kEintraege) {
        const QString t = QString::fromUtf8(e.table);
        imp->addAction(QString::fromUtf8(e.menu), this, [this, t] { waehleTabelle(t); });
    }
    imp->addSeparator();
    imp->addAction(QStringLiteral("&Verarbeiten"), this, &frmImport::mnuVerarbeiten_Click);
    menuBar()->addMenu(QStringLiteral("&Löschen"))->addAction(QStringLiteral("&NeuProt"), this, &frmImport::mnuClearNeuProt_Click);

    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    lblGrid1 = new QLabel(w);
    DBGrid1 = new QTableView(w);
    modell = new db::RecordsetModel(this);
    DBGrid1->setModel(modell);
    cmdDo = new QPushButton(w);
    connect(cmdDo, &QPushButton::clicked, this, &frmImport::cmdDo_Click);
    l->addWidget(lblGrid1);
    l->addWidget(DBGrid1, 1);
    l->addWidget(cmdDo, 0, Qt::AlignLeft);
    setCentralWidget(w);
    resize(900, 600);
}

frmImport* frmImport::zeig()
{
    if (frmLogin::UserLevel != QLatin1String("Administrator")) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, den Import auszuführen"), vbExclamation);
        return nullptr;
    }
    auto* f = new frmImport;
    f->showMaximized();
    return f;
}

std::shared_ptr<db::Database> frmImport::alt()
{
    const QString path = QDir(programFolder()).filePath(altformat::kDateiname);
    altformat::ErzeugeWennFehlt(programFolder());
    return db::Database::shared(path);
}

void frmImport::zeigeTabelle()
{
    QVector<db::RecordsetModel::Column> cols;
    for (const QString& f : altformat::Felder(tabelle)) cols.append({f, f});
    modell->setColumns(cols);
    modell->setRecordset(alt()->openRecordset(tabelle, db::RecordsetType::Snapshot));
}

void frmImport::waehleTabelle(const QString& table)
{
    for (const Eintrag& e : kEintraege) {
        if (table != QLatin1String(e.table)) continue;
        tabelle = table;
        cmdDo->setText(QString::fromUtf8(e.button));
        lblGrid1->setText(QString::fromUtf8(e.grid));
    }
    try {
        zeigeTabelle();
    } catch (const db::DbError& e) {
        fehler(e);
    }
}

void frmImport::cmdDo_Click()
{
    if (tabelle.isEmpty()) return;   // no table chosen yet
    const QString datei = DateiWaehlen(this, false, QStringLiteral(" Alle Dateien(*.*) (*.*)"), QString());
    if (datei.isEmpty()) return;
    QFile f(datei);
    if (!f.open(QIODevice::ReadOnly)) {
        fehler(db::DbError(53, QStringLiteral("Datei nicht gefunden")));
        return;
    }
    altformat::Leseergebnis r;
    try {
        mainwindow::WaitPointer wait;
        DBGrid1->hide();
        r = altformat::Lesen(*alt(), tabelle, f.readAll());
        DBGrid1->show();
        zeigeTabelle();
    } catch (const db::DbError& e) {
        DBGrid1->show();
        fehler(e);
        return;
    }
    if (r.abgeschnitten) ShowMessage(QStringLiteral("Fehler Nummer: 62  Beschreibung: Einlesen hinter Dateiende."), vbCritical);
    ShowMessage(altformat::Lesemeldung(r), vbExclamation);
}

void frmImport::mnuVerarbeiten_Click()
{
    try {
        mainwindow::WaitPointer wait;
        altformat::Verarbeiten(*db::Database::program(), *alt());
    } catch (const db::DbError& e) {
        fehler(e);
    }
}

void frmImport::mnuClearNeuProt_Click()
{
    if (ShowMessage(QStringLiteral("Sollen die Anlagenstruktur mit allen Protokollpositionen und Aufträgen "
                                   "und die HilfsTabelle geleert werden?"),
                    vbYesNo) != vbYes)
        return;
    try {
        mainwindow::WaitPointer wait;
        altformat::NeuProt(*db::Database::program(), *alt());
        if (!tabelle.isEmpty()) zeigeTabelle();
    } catch (const db::DbError& e) {
        fehler(e);
    }
}

}  // namespace exchange
