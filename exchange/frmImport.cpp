#include "exchange/frmImport.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QStatusBar>

#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/hilfsprozess.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/hauptaustausch.h"
#include "exchange/importdatei.h"
#include "exchange/importlayout.h"

#include <sys/stat.h>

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


int px(int twips)
{
    return twipsToPx(twips);
}

int twips(int pixels)
{
    return pxToTwips(pixels);
}

QRect px(const QRect& t)
{
    return QRect(px(t.left()), px(t.top()), px(t.width()), px(t.height()));
}

// vorhaben: what the command was about, for a failure of the moment.
void fehler(const db::DbError& e, db::Vorhaben vorhaben = db::Vorhaben::Lesen)
{
    if (const QString m = textRahmen(e.number(), e.description(), vorhaben); !m.isEmpty())
        return void(ShowMessage(m, vbCritical));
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

    // The controls stand where FitControlsToForm puts them; no layout manager.
    auto* w = new QWidget(this);
    lblGrid1 = new QLabel(w);
    lblGrid1->setAlignment(Qt::AlignCenter);
    lblGrid1->setAutoFillBackground(true);
    lblGrid1->setBackgroundRole(QPalette::Button);
    DBGrid1 = new QTableView(w);
    modell = new db::RecordsetModel(this);
    DBGrid1->setModel(modell);
    DBGrid2 = new QTableView(w);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    modellPositionen = new db::RecordsetModel(this);
    DBGrid2->setModel(modellPositionen);
    cmdDo = new QPushButton(w);
    connect(cmdDo, &QPushButton::clicked, this, &frmImport::cmdDo_Click);
    setCentralWidget(w);
    statusBar();   // the conversion's progress
    resize(px(ImportEntwurf::kGrid2Left + ImportEntwurf::kGrid2Width), px(ImportEntwurf::kGrid2Top + ImportEntwurf::kGrid2Height + 1050 - ImportEntwurf::kRahmenHoehe));
}

void frmImport::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    Form_Resize();
}

void frmImport::Form_Resize()
{
    // The outer size counted as the inner area plus caption, menu bar and
    // borders, so that the places do not depend on the window manager.
    const QWidget* innen = centralWidget();
    if (!innen) return;
    const ImportLayout l = FitControlsToForm(twips(innen->height()) + ImportEntwurf::kRahmenHoehe,
                                             twips(innen->width()) + ImportEntwurf::kRahmenBreite);
    const QRect g1 = px(l.grid1);
    const int titel = qMin(px(ImportEntwurf::kCaptionHeight), g1.height());
    lblGrid1->setGeometry(g1.x(), g1.y(), g1.width(), titel);
    DBGrid1->setGeometry(g1.x(), g1.y() + titel, g1.width(), g1.height() - titel);
    DBGrid2->setGeometry(px(l.grid2));
    cmdDo->setGeometry(px(l.cmdDo));
}

frmImport* frmImport::zeig()
{
    if (frmLogin::UserLevel != QLatin1String("Administrator")) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, den Import auszuführen"), vbExclamation);
        return nullptr;
    }
    auto* f = new frmImport;
    // The live positions are read before the window is shown: when they
    // cannot be read, it is said once and the window does not open.
    try {
        f->zeigePositionen();
    } catch (...) {
        fehler(currentDbError());
        delete f;
        return nullptr;
    }
    f->showMaximized();
    return f;
}

namespace {
// The file at path as the system knows it: device and inode, and with
// inhalt its size and last change. Empty when there is none.
QString kennungVon(const QString& path, bool inhalt)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return QString();
    QString k = QStringLiteral("%1:%2").arg(st.st_dev).arg(st.st_ino);
    if (inhalt) k += QStringLiteral(":%1:%2.%3").arg(st.st_size).arg(st.st_mtim.tv_sec).arg(st.st_mtim.tv_nsec);
    return k;
}
}  // namespace

std::shared_ptr<db::Database> frmImport::alt()
{
    const QString path = QDir(programFolder()).filePath(altformat::kDateiname);
    if (kennungVon(path, false).isEmpty()) {
        // Gone since the window read it: said, never put in its place by a
        // new, empty file that a conversion would take for it.
        if (!datei_.isEmpty()) throw db::DbError(db::errFileNotFound, altformat::TextAltdateiFehlt());
        altformat::ErzeugeWennFehlt(programFolder());
    }
    // Opened anew for every command: the file that lies there now, never one
    // moved away or replaced since, through an older connection.
    std::shared_ptr<db::Database> d;
    try {
        d = db::Database::open(path);
    } catch (const db::DbError& e) {
        // Held by another program: the one wording of a held database.
        if (e.number() == db::errDatabaseInUse) db::raise(db::errLocked, altformat::kDateiname);
        throw;
    }
    // A damaged file is refused before a row of it is shown or converted;
    // a file found whole is not read again until it changes.
    const QString kennung = kennungVon(path, true);
    if (kennung != geprueft_) {
        SqliteDateiPruefen(d->handle(), path, true);
        geprueft_ = kennung;
    }
    datei_ = kennungVon(path, false);
    return d;
}

namespace {
// Every column of a grid at least as wide as its heading.
void spaltenEinpassen(QTableView* grid)
{
    QHeaderView* kopf = grid->horizontalHeader();
    for (int c = 0; c < kopf->count(); ++c) fitHeaderSection(kopf, c, twips(kopf->defaultSectionSize()));
}
}  // namespace

void frmImport::zeigeTabelle(const QString& table)
{
    // Read first: caption, button, headings and rows change together, and
    // only once the rows are there.
    db::Recordset rs = alt()->openRecordset(table, db::RecordsetType::Snapshot);
    for (const Eintrag& e : kEintraege) {
        if (table != QLatin1String(e.table)) continue;
        cmdDo->setText(QString::fromUtf8(e.button));
        lblGrid1->setText(QString::fromUtf8(e.grid));
    }
    tabelle = table;
    QVector<db::RecordsetModel::Column> cols;
    for (const QString& f : altformat::Felder(table)) cols.append({f, f});
    modell->setColumns(cols);
    modell->setRecordset(rs);
    spaltenEinpassen(DBGrid1);
}

void frmImport::zeigePositionen()
{
    db::Recordset rs = db::Database::program()->openRecordset(QStringLiteral("ProtokollPositionen"), db::RecordsetType::Snapshot);
    QVector<db::RecordsetModel::Column> cols;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        db::RecordsetModel::Column c;
        c.field = c.caption = rs.fieldName(i);
        cols.append(c);
    }
    modellPositionen->setColumns(cols);
    modellPositionen->setRecordset(rs);
    spaltenEinpassen(DBGrid2);
}

void frmImport::waehleTabelle(const QString& table)
{
    bool bekannt = false;
    for (const Eintrag& e : kEintraege) bekannt = bekannt || table == QLatin1String(e.table);
    if (!bekannt) return;
    try {
        zeigeTabelle(table);
    } catch (...) {
        // The window stays as it was: the table shown before, under its own
        // caption and headings.
        fehler(altformat::AltdateiFehler(currentDbError()));
    }
}

void frmImport::fensterAuffrischen()
{
    // The main window shows the plant as it is stored now; so do both grids.
    hauptfenster::auffrischen();
    try {
        if (!tabelle.isEmpty()) zeigeTabelle(tabelle);
        zeigePositionen();
    } catch (...) {
        fehler(altformat::AltdateiFehler(currentDbError()));
    }
}

void frmImport::cmdDo_Click()
{
    if (tabelle.isEmpty()) return;   // no table chosen yet
    const QString datei = DateiWaehlen(this, false, QStringLiteral(" Alle Dateien(*.*) (*.*)"), QString());
    if (datei.isEmpty()) return;
    // Told by its kind, without opening it: a folder, a named pipe or a
    // device is refused at once.
    const QFileInfo fi(datei);
    if (!fi.exists()) {
        fehler(db::DbError(53, QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(fi.fileName())));
        return;
    }
    if (const QString grund = core::KeineGewoehnlicheDatei(datei); !grund.isEmpty()) {
        fehler(db::DbError(75, altformat::TextNichtLesbar(datei, grund)));
        return;
    }
    altformat::Leseergebnis r;
    try {
        core::WaitPointer wait;
        // The rows appended one by one are not drawn; the grid comes back
        // however the reading ends.
        DBGrid1->hide();
        const auto zeigen = qScopeGuard([this] { DBGrid1->show(); });
        r = altformat::Lesen(*alt(), tabelle, datei, db::Database::program().get());
    } catch (...) {
        const db::DbError e = altformat::AltdateiFehler(currentDbError());
        // Cancelled in the waiting window: nothing was stored, nothing to say.
        if (e.number() != db::errCancelled) fehler(e, db::Vorhaben::Aendern);
        return;
    }
    QString nichtGezeigt;
    try {
        zeigeTabelle(tabelle);
    } catch (...) {
        // Stored all the same: the closing message says so, and why the
        // grid does not show it yet.
        const db::DbError e = altformat::AltdateiFehler(currentDbError());
        nichtGezeigt = QStringLiteral("\n\nDie Tabelle kann nicht neu angezeigt werden: ") +
                       db::descriptionText(e.number(), e.description(), db::Vorhaben::Lesen);
    }
    ShowMessage(altformat::Lesemeldung(r) + nichtGezeigt, vbExclamation);
}

void frmImport::mnuVerarbeiten_Click()
{
    altformat::Umwandlung u;
    try {
        core::WaitPointer wait;
        const auto status = qScopeGuard([this] { statusBar()->clearMessage(); });
        u = altformat::Verarbeiten(*db::Database::program(), *alt(), [this](int done, int total) {
            statusBar()->showMessage(QStringLiteral("Verarbeite Protokollköpfe (%1 von %2)").arg(done).arg(total));
            statusBar()->repaint();   // drawn now: no events run inside the conversion
        });
    } catch (...) {
        fehler(altformat::AltdateiFehler(currentDbError()), db::Vorhaben::Aendern);
        return;
    }
    fensterAuffrischen();
    int style = 0;
    const QString m = altformat::Verarbeitungsmeldung(u, style);
    ShowMessage(m, style);
}

void frmImport::mnuClearNeuProt_Click()
{
    if (ShowMessage(altformat::NeuProtFrage(), vbYesNo) != vbYes)
        return;
    try {
        core::WaitPointer wait;
        altformat::NeuProt(*db::Database::program(), *alt());
    } catch (...) {
        fehler(altformat::AltdateiFehler(currentDbError()), db::Vorhaben::Aendern);
        return;
    }
    fensterAuffrischen();   // no window shows what was deleted
}

}  // namespace exchange
