#include "protocols/frmProtokoll.h"

#include "exchange/positionsaustausch.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

#include "anlage/komponente.h"
#include "anlage/protokollrechte.h"
#include "core/conv.h"
#include "core/fensterlage.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hourglass.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "db/recordsetmodel.h"
#include "explorer/frmKatalog.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/eigeneaenderungen.h"
#include "protocols/positionspuffer.h"
#include "protocols/protokollgrid.h"
#include "protocols/zellpruefung.h"

using namespace protokoll;

namespace {

struct Spaltendef {
    const char* caption;
    const char* field;
    int breite;   // twips
};
const Spaltendef kSpalten[kSpaltenAnzahl] = {
    {"TENUMMER", "TeNummer", 0},
    {"Objekt", "Objekt", 660},
    {"Anweisung", "Anweisung", 930},
    {"Text", "Text", 4300},
    {"Gewerk", "Ausfuehrender", 1095},
    {"Betriebszustand", "Betriebszustand", 1215},
    {"AnzahlPersonen", "AnzahlPersonen", 1395},
    {"Sicherheitshinweis", "Sicherheitshinweis", 1440},
    {"Intervall", "Intervall", 795},
    {"Planzeit", "Planzeit", 780},
    {"Materialcode", "Materialcode", 1095},
    {"Materialmenge", "Materialmenge", 1170},
    {"Intervalltyp", "Intervalltyp", 945},
};
constexpr double kZeilenhoehe = 420;
constexpr double kMindestmass = 15;

const QString kMeldungHilfeBetriebszustand = QStringLiteral("Zulässige Werte: R=in Ruhe, L=in Lauf/Betrieb, X=egal");
const QString kMeldungHilfeIntervall = QStringLiteral(
    "KURZFRISTIGE INTERVALLE: 1T=täglich, WT=Mo-Fr, 2T=MoFr, 3T=MoDo, 5T=MoDiMiFrSa, 7T=Mo  LANGFRISTIGE INTERVALLE: "
    "1W=wöchentlich, 2W=2-wöchentlich, 4W=4-wöchentlich, 6W=6-wöchentlich, 8W=8-wöchentlich, 3M=3-monatlich, "
    "4M=4-monatlich, 6M=6-monatlich, 1J=1-jährlich, 2J=2-jährlich, 3J=3-jährlich, 4J=4-jährlich, 5J=5-jährlich, "
    "10J=10-jährlich");
const QString kMeldung3426 = QStringLiteral(
    "Die gerade bearbeitete Zeile konnte nicht aktualisiert werden. Bitte überprüfen Sie, ob das "
    "Objekt/Anweisungs-Nummernpaar doppelt vorhanden ist und ändern Sie dieses gegebenenfalls");

const QString kProtokollUebrigeGeloescht = QStringLiteral("Die übrigen markierten Positionen wurden gelöscht.");

QString section(const QString& suffix)
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\Protokoll") + suffix);
}

QString spaltenSection(int col)
{
    return section(QStringLiteral("\\Spalte%1").arg(col, 2, 10, QLatin1Char('0')));
}

// The widths of the columns without a stored width: at least as wide as the
// caption and as the column's numbers (the object numbers have six digits).
// They depend only on the fonts, so every window with the same fonts shares them.
const std::array<double, kSpaltenAnzahl>& vorgabeBreiten(const QFont& kopfSchrift, const QFont& zellSchrift)
{
    static QFont kopfBekannt, zellBekannt;
    static std::array<double, kSpaltenAnzahl> breiten{};
    static bool berechnet = false;
    if (berechnet && kopfBekannt == kopfSchrift && zellBekannt == zellSchrift) return breiten;
    QFont kopf = kopfSchrift;
    kopf.setBold(true);   // captions may be shown in bold
    const QFontMetrics fk(kopf);
    const QFontMetrics fz(zellSchrift);
    for (int col = 0; col < kSpaltenAnzahl; ++col) {
        const QString caption = QLatin1String(kSpalten[col].caption);
        const QString probe = col == spObjekt ? QStringLiteral("000000") : caption;
        breiten[size_t(col)] = qMax(double(kSpalten[col].breite),
                                    (qMax(fk.horizontalAdvance(caption), fz.horizontalAdvance(probe)) + 16) * twipsPerPixel());
    }
    kopfBekannt = kopfSchrift;
    zellBekannt = zellSchrift;
    berechnet = true;
    return breiten;
}

}  // namespace

frmProtokoll::frmProtokoll(QWidget* parent) : QWidget(parent), fensterNummer_(NaechsteFensterNummer())
{
    setAttribute(Qt::WA_DeleteOnClose);
    dbGrid = new ProtokollGrid(this);
    gridModel = new db::RecordsetModel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dbGrid);
    dbGrid->knopfSpalten = {spText, spAusfuehrender, spBetriebszustand, spSicherheitshinweis, spIntervall, spMaterialCode};
    dbGrid->zellPruefung = [this](int row, int col, QString& text) { return dbGrid_BeforeColUpdate(row, col, text); };
    dbGrid->knopfGedrueckt = [this](int col) { dbGrid_ButtonClick(col); };
    dbGrid->mausGedrueckt = [this](QMouseEvent* e) { return dbGrid_MouseDown(e); };
    dbGrid->mausLosgelassen = [this](QMouseEvent* e) { return dbGrid_MouseUp(e); };
    dbGrid->mausBewegt = [this](QMouseEvent* e) { return dbGrid_MouseMove(e); };
    dbGrid->tasteGedrueckt = [this](QKeyEvent* e) { return dbGrid_KeyDown(e); };
    dbGrid->tasteLosgelassen = [this](QKeyEvent* e) { return dbGrid_KeyUp(e); };
    dbGrid->zelleUeberspringen = [this](int row, int col) { return ueberschriftsfeld(row, col); };
    gridModel->setRowBuffered(true);
    gridModel->setRowWriter([this](int row, const QMap<int, QVariant>& cells) { return dbGrid_BeforeUpdate(row, cells); });
    // A row another program changed meanwhile: the user may drop the change
    // and read the protocol anew, at the same place.
    dbGrid->zeilenName = [this](int row) { return zeilenName(row); };
    dbGrid->vonDiesemProgramm = [this](int row) { return vonDiesemProgramm(row); };
    dbGrid->frageNeuLesen = QStringLiteral("Wollen Sie Ihre Änderung verwerfen und das Protokoll neu lesen?");
    dbGrid->hinweisNeuLesen = QStringLiteral("Wählen Sie in einem Moment Aktualisieren.");
    dbGrid->nachNeuLesen = [this] { syncRecordset(); };
    // Read anew after a refusal: the component renumbered meanwhile (its row
    // as read, under another key) is followed there; one deleted or
    // replaced has nothing more to show here, and the window closes once
    // the message has been read.
    dbGrid->vorNeuLesen = [this] { return komponenteNachfuehren(); };
    connect(gridModel, &db::RecordsetModel::writeFailed, dbGrid, &ProtokollGrid::schreibfehlerMelden);
    buildMenus();
    Form_Load();
}

frmProtokoll::~frmProtokoll()
{
    delete suchDialog_;
}

frmDBGridSuchen* frmProtokoll::suchDialog()
{
    if (suchDialog_) return suchDialog_;
    // Owned by its window, so that it stays in front of it; still modeless.
    suchDialog_ = new frmDBGridSuchen(this);
    suchDialog_->setWindowFlag(Qt::Window, true);
    suchDialog_->darfErsetzen = [this] {
        if (bolAenderbar) return true;
        ShowMessage(bolNurLesend ? QStringLiteral("Sie sind nicht berechtigt, Stammdaten zu editieren")
                                 : QStringLiteral("Sie sind nicht berechtigt, Standards zu editieren"),
                    vbExclamation);
        return false;
    };
    if (!suchTitel_.isNull()) suchDialog_->setWindowTitle(suchTitel_);
    return suchDialog_;
}

QList<QMenu*> frmProtokoll::menus() const
{
    return {mnuAnweisungen, mnuPopUp, mnuView, mnuWindows};
}

void frmProtokoll::buildMenus()
{
    auto item = [this](QMenu* menu, QAction*& a, const QString& text, const QKeySequence& key, void (frmProtokoll::*slot)()) {
        a = menu->addAction(text);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        if (slot) connect(a, &QAction::triggered, this, slot);
    };
    auto sep = [](QMenu* menu, QAction*& a) { a = menu->addSeparator(); };
    mnuAnweisungen = new QMenu(QStringLiteral("&Komponente"), this);
    item(mnuAnweisungen, mnuAnweisungenImport, QStringLiteral("&Importieren"), {}, &frmProtokoll::mnuAnweisungenImport_Click);
    item(mnuAnweisungen, mnuAnweisungenExport, QStringLiteral("&Exportieren"), {}, &frmProtokoll::mnuAnweisungenExport_Click);
    sep(mnuAnweisungen, mnuAnweisungenAb);
    item(mnuAnweisungen, mnuAnweisungenSuchen, QStringLiteral("S&uchen"), QKeySequence(Qt::CTRL | Qt::Key_F),
         &frmProtokoll::mnuAnweisungenSuchen_Click);
    item(mnuAnweisungen, mnuAnweisungenWeitersuchen, QStringLiteral("&Weitersuchen"), QKeySequence(Qt::Key_F3),
         &frmProtokoll::mnuAnweisungenWeitersuchen_Click);
    item(mnuAnweisungen, mnuAnweisungenErsetzen, QStringLiteral("E&rsetzen"), QKeySequence(Qt::CTRL | Qt::Key_H),
         &frmProtokoll::mnuAnweisungenErsetzen_Click);
    sep(mnuAnweisungen, mnuAnweisungenAb2);
    item(mnuAnweisungen, mnuAnweisungenBeenden, QStringLiteral("&Schließen"), QKeySequence(Qt::CTRL | Qt::Key_Q),
         &frmProtokoll::mnuAnweisungenBeenden_Click);
    // Import and export of positions are hidden and off by design: their
    // commands (those of the data exchange) work, but no menu offers them.
    for (QAction* a : {mnuAnweisungenImport, mnuAnweisungenExport, mnuAnweisungenAb}) {
        a->setVisible(false);
        a->setEnabled(false);
    }

    mnuPopUp = new QMenu(QStringLiteral("&Zeile"), this);
    item(mnuPopUp, mnuPopUpEdit, QStringLiteral("&Bearbeiten"), {}, &frmProtokoll::mnuPopUpEdit_Click);
    sep(mnuPopUp, mnuPopUpAb0);
    item(mnuPopUp, mnuPopUpInsertBefore, QStringLiteral("Da&vor einfügen"), {}, &frmProtokoll::mnuPopUpInsertBefore_Click);
    item(mnuPopUp, mnuPopUpInsertAfter, QStringLiteral("Da&nach einfügen"), {}, &frmProtokoll::mnuPopUpInsertAfter_Click);
    sep(mnuPopUp, mnuPopUpAb1);
    item(mnuPopUp, mnuPopUpMarkieren, QStringLiteral("Alle Zeilen &markieren"), {}, &frmProtokoll::mnuPopUpMarkieren_Click);
    item(mnuPopUp, mnuPopUpKopieren, QStringLiteral("Zeilen &kopieren"), QKeySequence(Qt::CTRL | Qt::Key_C),
         &frmProtokoll::mnuPopUpKopieren_Click);
    item(mnuPopUp, mnuPopUpEinfuegen, QStringLiteral("Zeilen &einfügen"), QKeySequence(Qt::CTRL | Qt::Key_V),
         &frmProtokoll::mnuPopUpEinfuegen_Click);
    sep(mnuPopUp, mnuPopUpAb2);
    item(mnuPopUp, mnuPopUpDelete, QStringLiteral("&Löschen"), QKeySequence(Qt::CTRL | Qt::Key_D),
         &frmProtokoll::mnuPopUpDelete_Click);

    mnuView = new QMenu(QStringLiteral("&Ansicht"), this);
    item(mnuView, mnuViewRefresh, QStringLiteral("&Aktualisieren"), {}, &frmProtokoll::mnuViewRefresh_Click);
    mnuWindows = new QMenu(QStringLiteral("&Fenster"), this);
    item(mnuWindows, mnuCascade, QStringLiteral("Ü&berlappend"), {}, &frmProtokoll::mnuCascade_Click);
    item(mnuWindows, mnuTile1, QStringLiteral("&Nebeneinander"), {}, &frmProtokoll::mnuTile1_Click);
    item(mnuWindows, mnuTile2, QStringLiteral("&Untereinander"), {}, &frmProtokoll::mnuTile2_Click);

    actWeitersuchenAufwaerts = new QAction(this);
    actWeitersuchenAufwaerts->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    actWeitersuchenAufwaerts->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(actWeitersuchenAufwaerts);
    connect(actWeitersuchenAufwaerts, &QAction::triggered, this,
            [this] { frmSuchen->Weitersuchen(dbGrid, &DataProtokollPosition, 1); });
}

void frmProtokoll::Form_Load()
{
    QVector<db::RecordsetModel::Column> cols;
    for (const Spaltendef& s : kSpalten) {
        db::RecordsetModel::Column c;
        c.field = QLatin1String(s.field);
        c.caption = QLatin1String(s.caption);
        c.editable = c.field != QLatin1String("TeNummer");
        cols << c;
    }
    gridModel->setColumns(cols);
    dbGrid->setModel(gridModel);
    const std::array<double, kSpaltenAnzahl>& vorgaben = vorgabeBreiten(dbGrid->horizontalHeader()->font(), dbGrid->font());
    for (int col = 1; col < kSpaltenAnzahl; ++col) {
        const double vorgabe = vorgaben[size_t(col)];
        const double w = qMax(kMindestmass, readSettingNumber(GetSetting(spaltenSection(col), QStringLiteral("Width"),
                                                                         settingNumber(vorgabe)),
                                                              vorgabe));
        dbGrid->setColumnWidth(col, qMax(1, twipsToPx(w)));
    }
    dbGrid->setColumnHidden(spTeNummer, true);
    const double h = qMax(kMindestmass, readSettingNumber(GetSetting(section(QStringLiteral("\\Zeile")),
                                                                     QStringLiteral("Height"), settingNumber(kZeilenhoehe)),
                                                          kZeilenhoehe));
    dbGrid->verticalHeader()->setMinimumSectionSize(1);
    dbGrid->verticalHeader()->setDefaultSectionSize(qMax(1, twipsToPx(h)));
    setWindowTitle(QStringLiteral("Komponente"));
    bolNurLesend = NurLesend(frmLogin::UserLevel);
    if (bolNurLesend) gridModel->setEditable(false);
}

frmProtokoll* frmProtokoll::Oeffnen(const QString& strIndex, const QString& caption)
{
    // A window that cannot be filled (the database cannot be read) goes
    // again; the error is said once and nothing else changes.
    frmMDIProtokolle* frame = nullptr;
    frmProtokoll* w = nullptr;
    QPointer<QMdiSubWindow> sub;
    try {
        frame = frmMDIProtokolle::instance();
        w = new frmProtokoll();
        sub = frame->addChild(w);
        w->setWindowTitle(caption);
        if (!w->zeig(strIndex)) {
            sub->close();
            return nullptr;
        }
    } catch (const std::exception& e) {
        if (sub)
            delete sub;
        else
            delete w;
        if (const auto* dbe = dynamic_cast<const db::DbError*>(&e))
            ShowMessage(db::descriptionText(dbe->number(), dbe->description(), db::Vorhaben::Lesen), vbExclamation);
        else
            ShowUnexpectedError();
        return nullptr;
    }
    frame->show();
    frame->sizeNewChild(sub);
    frame->raise();
    frame->activateWindow();
    frame->mdiArea()->setActiveSubWindow(sub);
    return w;
}

bool frmProtokoll::zeig(const QString& strIndex)
{
    Zustand.Tag = strIndex.mid(1, 10);
    Zustand.lngLetztesObjekt = 0;
    Zustand.intLetzteAnweisung = 0;
    auto db = DataProtokollPosition.database();

    // The component's head row: its place (plant or template) and its default trade.
    Zustand.schema = db->stand().schema;
    const auto kopfZeile = db->query(QStringLiteral("SELECT [Katalog], [FileTyp], [WIVerantwortlicher], [Text], [IdentNr], "
                                                    "_rowid_ FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                                     {Zustand.Tag});
    // First lock: the one rule for changing this protocol (a key without a row counts as a template).
    const kopf::Bereich bereich = kopfZeile.isEmpty() ? kopf::BereichVon(false, QString(), QString())
                                                      : kopf::BereichVon(true, Nz(kopfZeile.first().value(0)),
                                                                         Nz(kopfZeile.first().value(1)));
    bolAenderbar = DarfAendern(frmLogin::UserLevel, bereich.vorlage);
    if (kopfZeile.isEmpty()) return false;
    Zustand.strVorgabeGewerk = kopfZeile.first().value(2).toString();
    Zustand.strName = kopfZeile.first().value(3).toString();
    Zustand.strIdentNr = Nz(kopfZeile.first().value(4));
    Zustand.kopfGelesen = true;
    Zustand.strFileTyp = Nz(kopfZeile.first().value(1));
    Zustand.kopfRowid = kopfZeile.first().value(5).toLongLong();
    Zustand.kopfNachbar = db::nachbarLesen(*db, QStringLiteral("ProtokollKopf"), {QStringLiteral("FileIndex")}, Zustand.kopfRowid,
                                           {QStringLiteral("Text"), QStringLiteral("FileAbove")});

    DataProtokollPosition.setRecordSource(
        QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt], [Anweisung]"),
        {Zustand.Tag});
    DataProtokollPosition.refresh();
    // The tables the grid's checks read, read now: a check never has to.
    intervalle_ = planung::Intervalltabellen::laden(*db);
    db::Recordset& rs = DataProtokollPosition.recordset();
    // A row is written or deleted only while it is still the row shown: its
    // place may have gone to another component's row meanwhile.
    rs.setKeyFields({QStringLiteral("TeNummer"), QStringLiteral("Objekt"), QStringLiteral("Anweisung")});
    if (rs.recordCount() > 0) {
        rs.moveLast();
        Merken(Zustand, protokoll::Position::ausDatensatz(rs));
        rs.moveFirst();
    }
    positionMerken();
    gridModel->setRecordset(rs);
    gridModel->setEditable(bolAenderbar);
    gridModel->setAddRow(bolAenderbar);
    // The pickers act only where the protocol may be changed; the help
    // texts of operating state and interval are there for everyone.
    if (!bolAenderbar) dbGrid->knopfSpalten = {spBetriebszustand, spIntervall};
    if (gridModel->rowCount() > 0)
        dbGrid->selectionModel()->setCurrentIndex(gridModel->index(0, spObjekt), QItemSelectionModel::NoUpdate);
    suchTitel_ = QStringLiteral("Suchen in ") + windowTitle();
    if (suchDialog_) suchDialog_->setWindowTitle(suchTitel_);
    show();
    applyLocks();
    return true;
}

void frmProtokoll::applyLocks()
{
    for (QAction* a : {mnuPopUpDelete, mnuPopUpEdit, mnuPopUpInsertAfter, mnuPopUpInsertBefore, mnuPopUpEinfuegen})
        a->setEnabled(bolAenderbar);
    mnuPopUp->menuAction()->setEnabled(bolAenderbar);
    if (bolNurLesend) {
        for (QAction* a : {mnuAnweisungenImport, mnuAnweisungenExport, mnuAnweisungenErsetzen, mnuPopUpKopieren,
                           mnuPopUpMarkieren})
            a->setEnabled(false);
    }
}

const planung::Intervalltabellen& frmProtokoll::dataIntervalle() const
{
    static const planung::Intervalltabellen keine;
    return intervalle_ ? *intervalle_ : keine;
}

int frmProtokoll::aktuelleZeile() const
{
    const QModelIndex cur = dbGrid->currentIndex();
    if (!cur.isValid() || cur.row() >= gridModel->storedRowCount()) return -1;
    return cur.row();
}

void frmProtokoll::syncRecordset()
{
    db::Recordset& rs = DataProtokollPosition.recordset();
    const int row = aktuelleZeile();
    if (row >= 0) rs.setAbsolutePosition(row);
}

bool frmProtokoll::zeileSchreiben()
{
    return dbGrid->zeileSchreiben();
}

QList<db::Bookmark> frmProtokoll::selectedBookmarks() const
{
    QList<db::Bookmark> list;
    for (const QModelIndex& i : dbGrid->selectionModel()->selectedRows())
        if (i.row() < gridModel->storedRowCount()) list << gridModel->bookmarkAt(i.row());
    return list;
}

void frmProtokoll::restoreCurrent(int row, int column)
{
    const int n = gridModel->rowCount();
    if (n == 0) return;
    dbGrid->setCurrentIndex(gridModel->index(qBound(0, row, n - 1), qMax(1, column)));
}

QString frmProtokoll::zeilenName(int row) const
{
    return PositionsName(gridModel->text(row, QStringLiteral("Objekt")), gridModel->text(row, QStringLiteral("Anweisung")));
}

// --- Grid editing -----------------------------------------------------------

bool frmProtokoll::dbGrid_BeforeColUpdate(int row, int ColIndex, QString& text)
{
    if (ColIndex < spObjekt || ColIndex > spIntervalltyp) return true;
    const int groesse = DataProtokollPosition.recordset().fieldSize(QLatin1String(kSpalten[ColIndex].field));
    const Zellpruefung z = ZellePruefen(ColIndex, text, groesse, dataIntervalle());
    text = z.text;
    if (!z.meldung.isEmpty()) {
        ShowMessage(z.meldung, vbExclamation);
        return false;
    }
    if (z.typGefunden) gridModel->setPendingCell(row, spIntervalltyp, z.typ);
    return true;
}

bool frmProtokoll::dbGrid_BeforeUpdate(int row, const QMap<int, QVariant>& cells)
{
    if (!bolAenderbar) return false;
    db::Recordset& rs = DataProtokollPosition.recordset();
    // The component and the row are asked in the transaction that writes
    // the row; what is said comes once the transaction is over.
    QStringList meldungen;
    bool ok = false;
    bool umnummeriert = false;
    QStringList gelesen;   // the row as read, when one was edited
    const ProtokollZustand vorher = Zustand;
    {
        db::Transaction tx(*rs.database());
        // The component is its row: data changed under the window (its name,
        // number...) is shown, never refused.
        folgenGesagt_ = false;
        const KomponenteJetzt komponente = KomponenteLesen(*rs.database(), Zustand);
        if (komponente.umnummeriert() && row >= 0) {
            // Its rows went with it: the row is refused as one changed, and
            // the window follows the component once the user drops the change.
            umnummeriert = true;
        } else if (komponente.fehler && schliessend_) {
            komponenteFehlte_ = komponente.umnummeriert() ? 1 : 2;   // asked about by the closing
        } else if (komponente.umnummeriert()) {
            // A new row: kept until the user drops it.
            meldungen << MeldungKomponenteUmnummeriert(
                Zustand.strName, komponente.fehler,
                QStringLiteral("Es wurde nichts gespeichert; Ihre Eingabe steht noch in der neuen Zeile. Wenn Sie sie mit Esc "
                               "verwerfen und Aktualisieren wählen, zeigt das Protokollfenster die Komponente unter ihrer neuen "
                               "Nummer."));
        } else if (komponente.fehler) {
            meldungen << MeldungKomponenteFehlt(Zustand.strName, komponente.fehler, kKomponenteWegSchliessen);
        } else {
            komponenteZeigen(komponente);
            if (row < 0) {
                rs.addNew();
            } else {
                rs.setAbsolutePosition(row);
                gelesen = ZeilenWerte(rs);
                rs.edit();
            }
            for (auto it = cells.cbegin(); it != cells.cend(); ++it)
                rs.setValue(QLatin1String(kSpalten[it.key()].field), it.value());
            try {
                ok = ZeileSpeichern(rs, Zustand, dataIntervalle(), Positionsfelder(rs), &meldungen);
            } catch (...) {
                if (rs.editMode() != db::EditMode::None) rs.cancelUpdate();
                throw;
            }
            if (!ok && rs.editMode() != db::EditMode::None) rs.cancelUpdate();
            if (ok) {
                try {
                    tx.commit();
                } catch (...) {
                    // Not stored: the numbers of the last row are those before.
                    Zustand = vorher;
                    throw;
                }
            }
        }
    }
    if (umnummeriert) {
        // The question says it; the window follows the component without
        // saying it again once the user drops the change.
        dbGrid->weigerungsGrund = MeldungKomponenteUmnummeriert(Zustand.strName);
        folgenGesagt_ = true;
        throw db::DbError(db::errRecordChanged, dbGrid->weigerungsGrund);
    }
    if (ok && !gelesen.isEmpty()) aenderungMerken(gelesen, ZeilenWerte(rs));
    for (const QString& m : std::as_const(meldungen)) ShowMessage(m, vbExclamation);
    return ok;
}

void frmProtokoll::dbGrid_ButtonClick(int ColIndex)
{
    if (ColIndex == spBetriebszustand) {
        ShowMessage(kMeldungHilfeBetriebszustand, vbExclamation);
        return;
    }
    if (ColIndex == spIntervall) {
        ShowMessage(kMeldungHilfeIntervall, vbExclamation);
        return;
    }
    frmKatalog* katalog = nullptr;
    switch (ColIndex) {
    case spText: katalog = frmKatalogAnweisung; break;
    case spAusfuehrender: katalog = frmKatalogGewerk; break;
    case spSicherheitshinweis: katalog = frmKatalogSicherheitshinweis; break;
    case spMaterialCode: katalog = frmKatalogMaterial; break;
    default: return;
    }
    if (!bolAenderbar || !katalog) return;
    const QModelIndex cur = dbGrid->currentIndex();
    if (!cur.isValid()) return;
    katalog->zeig(this, true);
    if (katalog->Tag.isEmpty()) return;
    const QString intervall = ColIndex == spText ? katalog->strIntervall : QString();
    if (dbGrid->isEditing() && cur.column() == ColIndex)
        dbGrid->setCellText(katalog->Tag);
    else
        gridModel->setPendingCell(cur.row(), ColIndex, katalog->Tag);
    if (!intervall.isEmpty()) gridModel->setPendingCell(cur.row(), spIntervall, intervall);
}

bool frmProtokoll::ueberschriftsfeld(int row, int col) const
{
    switch (col) {
    case spAusfuehrender:
    case spBetriebszustand:
    case spAnzahlPersonen:
    case spSicherheitshinweis:
    case spIntervall:
    case spPlanzeit:
    case spMaterialCode:
    case spMaterialMenge:
    case spIntervalltyp: break;
    default: return false;
    }
    // An object heading line: instruction number 0 (as shown, the pending
    // change included); its work fields are cleared when it is written, and
    // its interval type is only derived.
    const QString anweisung = gridModel->data(gridModel->index(row, spAnweisung)).toString().trimmed();
    return !anweisung.isEmpty() && IsNumeric(anweisung) && CDbl(anweisung) == 0;
}

// --- Mouse and keys ---------------------------------------------------------

bool frmProtokoll::dbGrid_MouseDown(QMouseEvent* e)
{
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const QPoint p = e->position().toPoint();
    if (e->button() == Qt::RightButton) {
        const QModelIndex at = dbGrid->indexAt(p);
        rechtsUeberAktueller_ = at == dbGrid->currentIndex();
        return true;   // the right button moves neither row nor column
    }
    if (e->button() != Qt::LeftButton) return false;
    if (mods == Qt::NoModifier) {
        intAnkerZeile = dbGrid->rowUnder(p);
        if (intAnkerZeile < 0) intAnkerZeile = intEndZeile = 0;
        return false;
    }
    if (mods == Qt::ShiftModifier) {
        const int n = gridModel->storedRowCount();
        if (n > dbGrid->visibleRows()) {
            ShowMessage(QStringLiteral("Leider ist ein Markieren mit der Shift-Taste nicht möglich, wenn die Anzahl der "
                                       "Positionen größer ist als die Anzahl der sichtbaren Zeilen. Bitte benutzen Sie "
                                       "die Strg-Taste, um die gewünschten Positionen einzeln zu markieren."),
                        vbExclamation);
            return true;
        }
        if (intAnkerZeile < 0) intAnkerZeile = 0;
        intEndZeile = dbGrid->rowUnder(p);
        for (int i = intAnkerZeile; i <= intEndZeile && i < n; ++i)
            dbGrid->selectionModel()->select(gridModel->index(i, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
        return true;
    }
    return false;
}

bool frmProtokoll::dbGrid_MouseUp(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton && !rechtsUeberAktueller_) showPopup();
    rechtsUeberAktueller_ = false;
    return false;
}

bool frmProtokoll::dbGrid_MouseMove(QMouseEvent* e)
{
    if (e->buttons() != Qt::MiddleButton) return false;
    const int row = dbGrid->rowUnder(e->position().toPoint());
    if (row >= 0 && row < gridModel->storedRowCount())
        dbGrid->selectionModel()->select(gridModel->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    return true;
}

bool frmProtokoll::dbGrid_KeyDown(QKeyEvent* e)
{
    // Ctrl+K, also in a cell's editor: the column's button, over the typed text.
    if (e->key() == Qt::Key_K && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier) {
        if (dbGrid->currentIndex().isValid()) dbGrid_ButtonClick(dbGrid->currentIndex().column());
        return true;
    }
    return false;
}

bool frmProtokoll::dbGrid_KeyUp(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Menu && e->modifiers() == Qt::ControlModifier) {
        showPopup();
        return true;
    }
    return false;
}

void frmProtokoll::showPopup()
{
    if (!mnuPopUp->menuAction()->isEnabled()) return;
    mnuPopUp->popup(QCursor::pos());
}

// --- Commands ---------------------------------------------------------------

void frmProtokoll::mnuAnweisungenImport_Click()
{
    if (!zeileSchreiben()) return;
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    bool komponenteWeg = false;
    if (exchange::PositionenImportBefehl(this, Zustand, &komponenteWeg)) gridModel->requery();
    // Its component renumbered, the window follows it; gone, the window
    // has nothing to show (said).
    if (komponenteWeg) komponenteFolgen(vorher);
}

void frmProtokoll::mnuAnweisungenExport_Click()
{
    if (!zeileSchreiben()) return;
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    bool komponenteWeg = false;
    exchange::PositionenExportBefehl(this, Zustand, &komponenteWeg);
    if (komponenteWeg) komponenteFolgen(vorher);
}

void frmProtokoll::mnuAnweisungenSuchen_Click()
{
    frmSuchen->zeig(dbGrid, &DataProtokollPosition);
}

void frmProtokoll::mnuAnweisungenWeitersuchen_Click()
{
    frmSuchen->Weitersuchen(dbGrid, &DataProtokollPosition, 0);
}

void frmProtokoll::mnuAnweisungenErsetzen_Click()
{
    if (bolNurLesend) return;
    frmSuchen->Ersetzen(dbGrid, &DataProtokollPosition);
}

QString frmProtokoll::komponenteNachfuehren()
{
    auto db = DataProtokollPosition.database();
    const KomponenteJetzt k = KomponenteLesen(*db, Zustand);
    if (!k.fehler) {
        komponenteZeigen(k);
        return QString();
    }
    if (!k.umnummeriert()) {
        schliesst_ = true;
        QMetaObject::invokeMethod(this, &frmProtokoll::schliessenOhneMeldung, Qt::QueuedConnection);
        return QStringLiteral("Die Komponente '%1' wurde inzwischen gelöscht oder durch einen anderen Eintrag ersetzt; das "
                              "Protokollfenster wird geschlossen. Wählen Sie im Hauptfenster Aktualisieren, damit es zeigt, "
                              "was die Datenbank jetzt enthält.")
            .arg(Zustand.strName);
    }
    // Its rows are read under the new key before the window takes it: a
    // read that fails leaves the window on the rows it showed.
    const QString sql =
        QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt], [Anweisung]");
    DataProtokollPosition.setRecordSource(sql, {k.schluessel});
    try {
        DataProtokollPosition.refresh();
    } catch (...) {
        DataProtokollPosition.setRecordSource(sql, {Zustand.Tag});
        throw;
    }
    const QString alterName = Zustand.strName;
    const bool gesagt = std::exchange(folgenGesagt_, false);
    Zustand.Tag = k.schluessel;
    komponenteZeigen(k);
    positionMerken();
    db::Recordset& rs = DataProtokollPosition.recordset();
    rs.setKeyFields({QStringLiteral("TeNummer"), QStringLiteral("Objekt"), QStringLiteral("Anweisung")});
    gridModel->setRecordset(rs);
    if (gesagt) return QString();
    return MeldungKomponenteUmnummeriert(alterName, 0, QStringLiteral("Das Protokollfenster zeigt sie jetzt unter dieser "
                                                                     "Nummer, so wie die Datenbank sie enthält."));
}

void frmProtokoll::positionMerken()
{
    const QVariant r = DataProtokollPosition.database()->scalar(
        QStringLiteral("SELECT _rowid_ FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY _rowid_ LIMIT 1"),
        {Zustand.Tag});
    Zustand.positionRowid = r.isValid() && !r.isNull() ? r.toLongLong() : 0;
}

void frmProtokoll::komponenteZeigen(const KomponenteJetzt& k)
{
    if (k.rowid) {
        Zustand.kopfRowid = k.rowid;
        Zustand.schema = k.schema;
        Zustand.kopfNachbar = k.nachbar;
    }
    Zustand.strIdentNr = k.identNr;
    Zustand.strVorgabeGewerk = k.vorgabeGewerk;
    if (k.name == Zustand.strName) return;
    Zustand.strName = k.name;
    const QString titel = QStringLiteral("Komponente '") + k.name + QLatin1Char('\'');
    setWindowTitle(titel);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(titel);
    suchTitel_ = QStringLiteral("Suchen in ") + titel;
    if (suchDialog_) suchDialog_->setWindowTitle(suchTitel_);
}

void frmProtokoll::aenderungMerken(const QStringList& gelesen, const std::optional<QStringList>& gespeichert)
{
    EigeneAenderungMerken(*DataProtokollPosition.database(), fensterNummer_, Zustand.Tag, gelesen, gespeichert);
}

bool frmProtokoll::markierteVonDiesemProgramm()
{
    const QList<db::Bookmark> markiert = selectedBookmarks();
    for (const db::Bookmark& b : markiert)
        if (vonDiesemProgramm(gridModel->rowOf(b))) return true;
    return markiert.isEmpty() && vonDiesemProgramm(aktuelleZeile());
}

bool frmProtokoll::vonDiesemProgramm(int row)
{
    if (row < 0 || row >= gridModel->storedRowCount()) return false;
    db::Recordset leser = DataProtokollPosition.recordset().clone();
    leser.setBookmark(gridModel->bookmarkAt(row));
    return VonAnderemFenster(*DataProtokollPosition.database(), fensterNummer_, Zustand.Tag, ZeilenWerte(leser));
}

void frmProtokoll::komponenteFolgen(const ProtokollGrid::Platz& p)
{
    // (Whether it was renumbered cannot be told while the database cannot
    // be read: the window stays as it is, and "Aktualisieren" asks again.)
    bool umnummeriert = false;
    try {
        umnummeriert = KomponenteLesen(*DataProtokollPosition.database(), Zustand).umnummeriert();
    } catch (const db::DbError&) {
        return;
    }
    if (umnummeriert)
        dbGrid->neuLesen(p);
    else
        mnuAnweisungenBeenden_Click();
}

void frmProtokoll::schliessenOhneMeldung()
{
    // (Once no message is open over it any more.)
    if (QApplication::activeModalWidget()) {
        QTimer::singleShot(100, this, &frmProtokoll::schliessenOhneMeldung);
        return;
    }
    mnuAnweisungenBeenden_Click();
}

void frmProtokoll::mnuAnweisungenBeenden_Click()
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void frmProtokoll::positionEditor(int insert)
{
    if (!bolAenderbar || !zeileSchreiben()) return;
    const QModelIndex cur = dbGrid->currentIndex();
    const int row = aktuelleZeile();
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    db::Recordset& rs = DataProtokollPosition.recordset();
    if (row >= 0)
        rs.setAbsolutePosition(row);
    else if (insert == 0)
        return;   // no current row: nothing to edit
    else if (rs.recordCount() > 0)
        rs.moveLast();
    const db::Bookmark zuletzt = rs.lastModified();
    try {
        frmProtokollPosition::instance()->zeig(&DataProtokollPosition, this, insert);
    } catch (const db::DbError& e) {
        // What the dialog offers could not be read: it is not shown.
        ShowMessage(MeldungFehlerNummer(e, db::Vorhaben::Lesen), vbCritical);
        return;
    }
    // The component has gone (as the editor said): its protocol closes.
    if (frmProtokollPosition::instance()->komponenteWeg) {
        mnuAnweisungenBeenden_Click();
        return;
    }
    // The row edited was deleted or changed by another program: the
    // protocol as it is stored now.
    if (frmProtokollPosition::instance()->zeileVeraltet) {
        dbGrid->neuLesen(vorher);
        return;
    }
    const db::Bookmark neu = rs.lastModified();
    if (insert != 0 && neu.isValid() && neu != zuletzt) {
        // An inserted row is shown in its place among the others; the grid
        // stays on the row it was on (the new one when there was none).
        db::Recordset leser = rs.clone();
        leser.setBookmark(row >= 0 ? gridModel->bookmarkAt(row) : neu);
        const QVariantList paar{leser.value(QStringLiteral("Objekt")), leser.value(QStringLiteral("Anweisung"))};
        try {
            gridModel->requery();
        } catch (const db::DbError&) {
            // Stored all the same: the record set holds the new row at its end.
            gridModel->reload();
        }
        const int zeile = rs.findFirst(QStringLiteral("Objekt = ? AND Anweisung = ?"), paar) ? rs.absolutePosition() : row;
        restoreCurrent(zeile, cur.isValid() ? cur.column() : spObjekt);
        syncRecordset();
        return;
    }
    gridModel->reload();
    restoreCurrent(row >= 0 ? row : gridModel->storedRowCount() - 1, cur.isValid() ? cur.column() : spObjekt);
}

void frmProtokoll::mnuPopUpEdit_Click()
{
    positionEditor(0);
}

void frmProtokoll::mnuPopUpInsertBefore_Click()
{
    positionEditor(1);
}

void frmProtokoll::mnuPopUpInsertAfter_Click()
{
    positionEditor(2);
}

void frmProtokoll::mnuPopUpMarkieren_Click()
{
    const int n = gridModel->storedRowCount();
    if (n == 0) return;
    dbGrid->selectionModel()->select(QItemSelection(gridModel->index(0, 0), gridModel->index(n - 1, kSpaltenAnzahl - 1)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void frmProtokoll::mnuPopUpKopieren_Click()
{
    if (bolNurLesend) return;
    // The rows are copied as the grid shows them: a pending row is written first.
    if (!zeileSchreiben()) return;
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    QString zeile;
    try {
        const core::WaitPointer wait;
        PufferKopieren(*DataProtokollPosition.database(), DataProtokollPosition.recordset(), selectedBookmarks(), &zeile);
    } catch (const db::DbError& e) {
        // One transaction: the buffer holds what it held before.
        if (istZeileVeraltet(e.number()))
            dbGrid->veraltetGemeldet(e.number(), {zeile}, Vorhaben::Kopieren, vorher, QString(), true,
                                     markierteVonDiesemProgramm());
        else
            ShowMessage(MeldungFehlerNummer(e), vbCritical);
    }
}

void frmProtokoll::mnuPopUpEinfuegen_Click()
{
    if (!bolAenderbar || !zeileSchreiben()) return;
    const QModelIndex cur = dbGrid->currentIndex();
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    const Einfuegeergebnis e =
        PufferEinfuegen(*DataProtokollPosition.database(), DataProtokollPosition.recordset(), Zustand, dataIntervalle());
    // The component renumbered (as the paste said): its protocol follows
    // it; gone: its protocol closes.
    if (e.komponenteWeg) {
        komponenteFolgen(vorher);
        return;
    }
    if (e.leer || e.fehler) return;
    gridModel->reload();
    restoreCurrent(cur.isValid() ? cur.row() : 0, cur.isValid() ? cur.column() : spObjekt);
    // The count is said with the pasted rows in view.
    dbGrid->viewport()->repaint();
    ShowMessage(MeldungEingefuegt(e), vbExclamation);
}

void frmProtokoll::mnuPopUpDelete_Click()
{
    if (!bolAenderbar) return;
    // While a cell is being edited, the keys belong to the cell.
    if (dbGrid->isEditing()) return;
    if (gridModel->hasPending()) {
        if (gridModel->isAddRow(gridModel->pendingRow()))
            gridModel->cancelPending();   // a new row not yet written is simply dropped
        else if (!zeileSchreiben())
            return;
    }
    db::Recordset& rs = DataProtokollPosition.recordset();
    const QList<db::Bookmark> selected = selectedBookmarks();
    const int column = dbGrid->currentIndex().isValid() ? dbGrid->currentIndex().column() : spObjekt;
    if (selected.size() <= 1) {
        const int row = aktuelleZeile();
        if (row < 0) return;
        if (ShowMessage(QStringLiteral("Wollen Sie die Position wirklich löschen?"), vbYesNo) != vbYes) return;
        const ProtokollGrid::Platz vorher = dbGrid->platz();
        const QString name = zeilenName(row);
        rs.setAbsolutePosition(row);
        const QStringList gelesen = ZeilenWerte(rs);
        try {
            rs.deleteRow();
        } catch (const db::DbError& e) {
            // Deleted by another program meanwhile, or changed (then nothing
            // was deleted): said, with the protocol as it is stored now.
            if (istZeileVeraltet(e.number()))
                dbGrid->veraltetGemeldet(
                    e.number(), {name}, Vorhaben::Loeschen, vorher, QString(), false,
                    VonAnderemFenster(*DataProtokollPosition.database(), fensterNummer_, Zustand.Tag, gelesen));
            else
                ShowMessage(db::descriptionText(e.number(), e.description(), Vorhaben::Loeschen),
                            vbExclamation);   // nothing was deleted; the grid stays as it was
            return;
        }
        aenderungMerken(gelesen, std::nullopt);
        gridModel->reload();
        if (rs.recordCount() > 0) {
            restoreCurrent(qMax(0, row - 1), column);
            syncRecordset();
            dbGrid->setFocus();
        }
        return;
    }
    if (ShowMessage(QStringLiteral("Wollen Sie die Position(en) wirklich löschen?"), vbYesNo) != vbYes) return;
    const ProtokollGrid::Ansicht ansicht = dbGrid->ansicht();
    const ProtokollGrid::Platz vorher = dbGrid->platz();
    int geloescht = 0;   // rows the record set has let go (back again on a failure)
    QStringList weg;     // rows another program deleted already
    QString name;
    QList<QStringList> gelesen;   // the rows deleted, as read
    try {
        db::Transaction tx(*DataProtokollPosition.database());
        for (const db::Bookmark& b : selected) {
            rs.setBookmark(b);
            name = PositionsName(rs.text(QStringLiteral("Objekt")), rs.text(QStringLiteral("Anweisung")));
            const QStringList werte = ZeilenWerte(rs);
            try {
                rs.deleteRow();
                ++geloescht;
                gelesen << werte;
            } catch (const db::DbError& e) {
                // A row deleted meanwhile is gone already; one another
                // program changed stops the delete of all of them.
                if (e.number() != db::errRecordDeleted) throw;
                weg << name;
            }
        }
        tx.commit();
    } catch (const db::DbError& e) {
        // Nothing was deleted, and the record set holds its rows again.
        if (e.number() == db::errRecordChanged) {
            dbGrid->veraltetGemeldet(e.number(), {name}, Vorhaben::Loeschen, vorher, QString(), true);
            return;
        }
        // The grid shows them as it did, with its selection.
        if (geloescht > 0 || !weg.isEmpty()) {
            gridModel->reload();
            dbGrid->zurueck(ansicht);
        }
        ShowMessage(MeldungFehlerNummer(e, db::Vorhaben::Loeschen), vbCritical);
        return;
    }
    for (const QStringList& w : std::as_const(gelesen)) aenderungMerken(w, std::nullopt);
    if (!weg.isEmpty()) {
        dbGrid->veraltetGemeldet(db::errRecordDeleted, weg, Vorhaben::Loeschen, vorher,
                         geloescht > 0 ? kProtokollUebrigeGeloescht : QString());
        return;
    }
    gridModel->reload();
}

void frmProtokoll::mnuViewRefresh_Click()
{
    db::Recordset& rs = DataProtokollPosition.recordset();
    if (!rs.isOpen()) return;
    // A row being edited is written first; one that cannot be says so itself.
    if (!zeileSchreiben()) return;
    // The component is read first: its data shown as stored now, the
    // window following it to a new key, or closing when it has gone. The
    // rows are read before anything else changes: a read that fails is
    // said once, and the grid keeps its rows and its cursor.
    QString hinweis;
    folgenGesagt_ = false;
    try {
        hinweis = komponenteNachfuehren();
        if (!schliesst_) gridModel->requery();
    } catch (const db::DbError& e) {
        ShowMessage(db::descriptionText(e.number(), e.description(), db::Vorhaben::Lesen), vbExclamation);
        return;
    }
    if (gridModel->rowCount() > 0) dbGrid->setCurrentIndex(gridModel->index(0, spObjekt));
    if (!hinweis.isEmpty()) ShowMessage(hinweis, vbExclamation);
}

void frmProtokoll::mnuCascade_Click()
{
    if (auto* f = frmMDIProtokolle::instanceIfAny()) f->Arrange(0);
}

void frmProtokoll::mnuTile1_Click()
{
    if (auto* f = frmMDIProtokolle::instanceIfAny()) f->Arrange(2);
}

void frmProtokoll::mnuTile2_Click()
{
    if (auto* f = frmMDIProtokolle::instanceIfAny()) f->Arrange(1);
}

// --- Closing ----------------------------------------------------------------

bool frmProtokoll::Form_Unload()
{
    // A row that cannot be written keeps the window open. A row deleted
    // meanwhile is said to be gone, and the user may drop the edit; so may
    // the user when its component is gone: then nothing of it can ever be
    // stored.
    ProtokollGrid::Schreibfehler fehler;
    komponenteFehlte_ = 0;
    bool geschrieben = false;
    {
        const core::Laufmarke marke(schliessend_);
        geschrieben = dbGrid->zeileSchreibenBeimSchliessen(fehler);
    }
    // Whether the component is still there cannot be told while another
    // program holds the database: the row is kept and the window stays open.
    const auto komponenteDa = [this] {
        try {
            return KomponenteVorhanden(*DataProtokollPosition.database(), Zustand, true);
        } catch (const db::DbError&) {
            return true;
        }
    };
    if (!geschrieben && istZeileVeraltet(fehler.nummer)) {
        if (!dbGrid->verwerfenUndSchliessen(fehler)) return false;
    } else if (!geschrieben && komponenteFehlte_) {
        const QString frage = QStringLiteral("Wollen Sie Ihre Änderung verwerfen und das Fenster schließen?");
        if (ShowMessage(komponenteFehlte_ == 1 ? MeldungKomponenteUmnummeriert(Zustand.strName, 0, frage)
                                               : MeldungKomponenteFehlt(Zustand.strName, 0, frage),
                        vbYesNo | vbExclamation) != vbYes)
            return false;
        dbGrid->zeileVerwerfen();
    } else if (!geschrieben && komponenteDa()) {
        if (!fehler.text.isEmpty()) ShowMessage(fehler.text, vbExclamation);
        // The pair is named only when the row was refused for what it holds
        // (by the row rules, or the database finding its pair twice); a
        // database that cannot be written is said by its own error alone.
        if (fehler.nummer == 0 || fehler.nummer == db::errDuplicateKey) ShowMessage(kMeldung3426, vbCritical);
        return false;
    }
    gridModel->cancelPending();
    if (suchDialog_) suchDialog_->hide();
    QWidget* w = qobject_cast<QMdiSubWindow*>(parentWidget()) ? parentWidget() : this;
    const QString s = section(QString());
    // Written, never read back: the frame places its protocol windows.
    fensterlageSchreiben(w, s, Fensterlage{});
    if (!w->isMinimized() && !w->isMaximized()) {
        for (int col = 1; col < kSpaltenAnzahl; ++col)
            SaveSetting(spaltenSection(col), QStringLiteral("Width"), settingNumber(dbGrid->columnWidth(col) * twipsPerPixel()));
    }
    SaveSetting(section(QStringLiteral("\\Zeile")), QStringLiteral("Height"),
                settingNumber(dbGrid->verticalHeader()->defaultSectionSize() * twipsPerPixel()));
    return true;
}

bool frmProtokoll::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && Zustand.kopfGelesen)
        QTimer::singleShot(0, this, [this] {
            try {
                const KomponenteJetzt k = KomponenteLesen(*DataProtokollPosition.database(), Zustand);
                // Only its data: a component renumbered or gone is followed
                // or said by the next command, not behind the user's back.
                if (!k.fehler) komponenteZeigen(k);
            } catch (const db::DbError&) {
            }
        });
    return QWidget::event(event);
}

void frmProtokoll::closeEvent(QCloseEvent* event)
{
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
}
