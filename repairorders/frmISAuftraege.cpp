#include "repairorders/frmISAuftraege.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>

#include "anlage/positionsupkeep.h"
#include "core/conv.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/gewaehlt.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/dberror.h"
#include "repairorders/erfassungstatistik.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"

using namespace erfassung;

namespace {

QPointer<frmISAuftraege> s_uebersicht;
bool s_loaded = false;

struct UebersichtSpalte {
    const char* kopf;
    const char* feld;
    int breite;   // twips
    const char* typisch = "";   // a typical value the column shows whole
};

const UebersichtSpalte kSpaltenDef[frmISAuftraege::kSpalten] = {
    {"Name", "Name", 3500},
    {"IdentNr", "IdentNr", 1500},
    {"LfdNr", "LaufendeNummer", 1000},
    {"Meldedatum", "Datum", 1500, "31.12.2026"},
    {"Dringlichkeit", "Prioritaet", 800, "1"},
    {"ZuErledigen", "ZuErledigenBis", 1000, "31.12.2026"},
    {"Std", "Stunden", 600, "100"},
    {"Min", "Minuten", 600, "59"},
    {"Lohnkosten", "Lohnkosten", 800, "9999,99"},
    {"Materialkosten", "materialkosten", 800, "9999,99"},
    {"Fremdkosten", "Fremdkosten", 800, "9999,99"},
    {"Auftragsherkunft", "AuftragsHerkunft", 0},
    {"Auftragsart", "Auftragsart", 0},
    {"Schadensart", "Schadensart", 0},
    {"Schadensursache", "SchadensUrsache", 0},
    {"Bemerkung", "Bemerkung", 4000},
    {"Druck", "Druck", 0},
    {"Kostenstelle", "Kostenstelle", 1000},
    {"Gewerk", "Gewerk", 1000},
    {"ErledigtJN", "ErledigtJN", 500, "Falsch"},
    {"ErledigtAm", "erledigtam", 1000, "31.12.2026"},
};

// Without settings the window opens maximised over a normal place of
// 14000 x 12000 twips at 0, 0; unless minimised it writes state, place and
// size.
Fensterlage uebersichtLage()
{
    Fensterlage l;
    l.windowState = 2;
    l.lageSchreiben = Fensterlage::AusserMinimiert;
    return l;
}

bool IstDatumsSpalte(const QString& feld)
{
    return feld == QLatin1String("Datum") || feld == QLatin1String("ZuErledigenBis") || feld == QLatin1String("erledigtam");
}

int zahlOder(const QString& text, int vorgabe)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? v : vorgabe;
}

// The grid's rows; a row is deleted only while it holds the order read
// (its key and every value shown).
db::Recordset zeilenOeffnen(const QString& sql, const QVariantList& params)
{
    db::Recordset rs = db::Recordset::open(db::Database::program(), sql, db::RecordsetType::Dynaset, params);
    rs.setKeyFields(SchluesselFelder());
    return rs;
}

template <typename F>
bool uebersichtAbgesichert(F&& f, db::Vorhaben vorhaben = db::Vorhaben::Lesen)
{
    return Abgesichert(std::forward<F>(f), textUnexpectedError, vorhaben);
}

}  // namespace

frmISAuftraege& frmISAuftraege::instance()
{
    if (!s_uebersicht) {
        s_uebersicht = new frmISAuftraege;
        s_loaded = false;
    }
    return *s_uebersicht;
}

bool frmISAuftraege::isLoaded()
{
    return s_uebersicht && s_loaded;
}

frmISAuftraege::frmISAuftraege(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmISAuftraege"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* zentral = new QWidget(this);
    setCentralWidget(zentral);
    Frame2 = new QGroupBox(zentral);
    optNichtZurueckgemeldet = new QRadioButton(Frame2);
    optZurueckgemeldet = new QRadioButton(Frame2);
    optAlleAuftraege = new QRadioButton(Frame2);
    auto box = [&](const char* name) {
        auto* e = new QLineEdit(Frame2);
        e->setObjectName(QLatin1String(name));
        // Before the window's filter, which would see its child come
        // before the window is built.
        eingabe::markiereBeimFokus(e);
        e->installEventFilter(this);
        return e;
    };
    txtName = box("txtName");
    txtKostenstelle = box("txtKostenstelle");
    txtGewerk = box("txtGewerk");
    txtMeldedatumVon = box("txtMeldedatumVon");
    txtMeldedatumBis = box("txtMeldedatumBis");
    txtZuErledigenVon = box("txtZuErledigenVon");
    txtZuErledigenBis = box("txtZuErledigenBis");
    cmdAktualisieren = new QPushButton(Frame2);
    cmdAbbruch = new QPushButton(Frame2);
    cmdStatistik[0] = new QPushButton(Frame2);
    cmdStatistik[1] = new QPushButton(Frame2);
    auto* g = new QGridLayout(Frame2);
    g->addWidget(optNichtZurueckgemeldet, 0, 0);
    g->addWidget(optZurueckgemeldet, 1, 0);
    g->addWidget(optAlleAuftraege, 2, 0);
    auto label = [&](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, Frame2);
        l->setBuddy(buddy);
        return l;
    };
    g->addWidget(label(QStringLiteral("&Name"), txtName), 0, 1);
    g->addWidget(txtName, 0, 2);
    g->addWidget(label(QStringLiteral("&Kostenstelle"), txtKostenstelle), 1, 1);
    g->addWidget(txtKostenstelle, 1, 2);
    g->addWidget(label(QStringLiteral("&Gewerk"), txtGewerk), 2, 1);
    g->addWidget(txtGewerk, 2, 2);
    g->addWidget(label(QStringLiteral("&Meldedatum"), txtMeldedatumVon), 0, 3);
    g->addWidget(txtMeldedatumVon, 0, 4);
    g->addWidget(new QLabel(QStringLiteral("-"), Frame2), 0, 5);
    g->addWidget(txtMeldedatumBis, 0, 6);
    g->addWidget(label(QStringLiteral("Zu &erledigen"), txtZuErledigenVon), 1, 3);
    g->addWidget(txtZuErledigenVon, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("-"), Frame2), 1, 5);
    g->addWidget(txtZuErledigenBis, 1, 6);
    g->addWidget(cmdAktualisieren, 0, 7);
    g->addWidget(cmdAbbruch, 0, 8);
    g->addWidget(cmdStatistik[1], 1, 7);
    g->addWidget(cmdStatistik[0], 1, 8);
    g->setColumnStretch(2, 3);

    DBGridAuftraege = new QTableView(zentral);
    DBGridAuftraege->setObjectName(QStringLiteral("DBGridAuftraege"));
    DBGridAuftraege->setModel(&model_);
    DBGridAuftraege->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridAuftraege->setSelectionMode(QAbstractItemView::ExtendedSelection);
    DBGridAuftraege->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridAuftraege->setTabKeyNavigation(true);
    DBGridAuftraege->setContextMenuPolicy(Qt::NoContextMenu);
    DBGridAuftraege->verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGridAuftraege->horizontalHeader()->setMinimumSectionSize(1);
    DBGridAuftraege->verticalHeader()->setMinimumSectionSize(1);
    DBGridAuftraege->verticalHeader()->setMinimumWidth(16);   // the record selectors
    DBGridAuftraege->viewport()->installEventFilter(this);
    DBGridAuftraege->installEventFilter(this);
    auto* v = new QVBoxLayout(zentral);
    v->addWidget(Frame2);
    v->addWidget(DBGridAuftraege, 1);

    auto* mnuDatei = menuBar()->addMenu(QStringLiteral("&Datei"));
    mnuSchliessen = mnuDatei->addAction(QStringLiteral("&Schließen"));
    mnuSchliessen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    mnuPopUp = menuBar()->addMenu(QStringLiteral("&Zeile"));
    mnuPopUpMarkieren = mnuPopUp->addAction(QStringLiteral("Alle Zeilen &markieren"));
    mnuPopUp->addSeparator();
    mnuPopUpDelete = mnuPopUp->addAction(QStringLiteral("&Löschen"));
    mnuPopUpDelete->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    auto* mnuAnsicht = menuBar()->addMenu(QStringLiteral("&Ansicht"));
    mnuViewRefresh = mnuAnsicht->addAction(QStringLiteral("&Aktualisieren"));

    QVector<db::RecordsetModel::Column> spalten;
    for (const UebersichtSpalte& s : kSpaltenDef) {
        db::RecordsetModel::Column c{QLatin1String(s.feld), QString::fromUtf8(s.kopf)};
        const QString feld = QLatin1String(s.feld);
        if (feld == QLatin1String("ErledigtJN"))
            c.display = [](const db::Recordset& r) {
                const QVariant v = r.value(QStringLiteral("ErledigtJN"));
                return db::isNull(v) ? QString() : (v.toBool() ? QStringLiteral("Wahr") : QStringLiteral("Falsch"));
            };
        // Dates as the filter boxes take them ("dd.mm.yyyy"); the query
        // still compares and sorts the stored "yyyy.mm.dd".
        else if (IstDatumsSpalte(feld))
            c.display = [feld](const db::Recordset& r) { return AngezeigtesDatum(r.text(feld)); };
        spalten << c;
    }
    model_.setColumns(spalten);

    connect(mnuSchliessen, &QAction::triggered, this, &QWidget::close);
    connect(cmdAbbruch, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdAktualisieren, &QPushButton::clicked, this, [this] { mnuViewRefresh_Click(); });
    connect(mnuViewRefresh, &QAction::triggered, this, [this] { mnuViewRefresh_Click(); });
    connect(mnuPopUpMarkieren, &QAction::triggered, this, [this] { mnuPopUpMarkieren_Click(); });
    connect(mnuPopUpDelete, &QAction::triggered, this, [this] { mnuPopUpDelete_Click(); });
    connect(cmdStatistik[0], &QPushButton::clicked, this, [this] { cmdStatistik_Click(0); });
    connect(cmdStatistik[1], &QPushButton::clicked, this, [this] { cmdStatistik_Click(1); });
    connect(optAlleAuftraege, &QRadioButton::toggled, this, [this](bool on) { if (on) optAlleAuftraege_Click(); });
    connect(optNichtZurueckgemeldet, &QRadioButton::toggled, this,
            [this](bool on) { if (on) optNichtZurueckgemeldet_Click(); });
    connect(optZurueckgemeldet, &QRadioButton::toggled, this, [this](bool on) { if (on) optZurueckgemeldet_Click(); });
    connect(DBGridAuftraege, &QTableView::doubleClicked, this, [this](const QModelIndex&) { DBGridAuftraege_DblClick(); });
    connect(DBGridAuftraege->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { DBGridAuftraege_HeadClick(c); });
    // The date checks run once when the user leaves a box, not again when
    // their own message takes the focus, and not on Enter (which queries).
    for (QLineEdit* b : {txtMeldedatumVon, txtMeldedatumBis, txtZuErledigenVon, txtZuErledigenBis})
        eingabe::beimVerlassen(b, [this, b] { return Datumsfeld_LostFocus(b); });
}

QString frmISAuftraege::section(const QString& suffix) const
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\ISAufträge") + suffix);
}

void frmISAuftraege::Form_Load()
{
    s_loaded = true;
    Frame2->setTitle(QStringLiteral("Filterkriterien für untenstehende Tabelle"));
    optNichtZurueckgemeldet->setText(QStringLiteral("Ni&cht erledigte Aufträge"));
    optZurueckgemeldet->setText(QStringLiteral("Erledig&te Aufträge"));
    optAlleAuftraege->setText(QStringLiteral("Alle Auftr&äge"));
    cmdAktualisieren->setText(QStringLiteral("Aktuali&sieren"));
    cmdAbbruch->setText(QStringLiteral("Abbr&uch"));
    cmdStatistik[0]->setText(QStringLiteral("Druck-&Vorschau"));
    cmdStatistik[1]->setText(QStringLiteral("D&ruck"));
    setWindowTitle(QStringLiteral("IS - Aufträge"));

    fensterlageLesen(this, section(), uebersichtLage());

    QHeaderView* kopf = DBGridAuftraege->horizontalHeader();
    for (int i = 0; i < kSpalten; ++i) {
        const int w = std::max(15, zahlOder(GetSetting(section(QStringLiteral("\\Spalte%1").arg(i, 2, 10, QLatin1Char('0'))),
                                                       QStringLiteral("Width"), QString::number(kSpaltenDef[i].breite)),
                                            kSpaltenDef[i].breite));
        // A column at least as wide as its heading and a typical value; the
        // narrowest stored width hides it.
        gelesenTwips_[i] = w;
        gezeigtPx_[i] = w <= 15 ? twipsToPx(w)
                                : fitHeaderSection(kopf, i, w, QString::fromUtf8(kSpaltenDef[i].typisch));
        kopf->resizeSection(i, gezeigtPx_[i]);
        // The code columns, "Druck" and "ErledigtJN" keep their width.
        if ((i >= 11 && i <= 14) || i == 16 || i == 19) kopf->setSectionResizeMode(i, QHeaderView::Fixed);
    }
    const int zeile = std::max(15, zahlOder(GetSetting(section(QStringLiteral("\\Zeile")), QStringLiteral("Height"),
                                                       QStringLiteral("420")),
                                            420));
    gelesenTwips_[kSpalten] = zeile;
    gezeigtPx_[kSpalten] = twipsToPx(zeile);
    DBGridAuftraege->verticalHeader()->setDefaultSectionSize(gezeigtPx_[kSpalten]);

    {
        QSignalBlocker a(optAlleAuftraege), b(optZurueckgemeldet);
        optAlleAuftraege->setChecked(false);
        optZurueckgemeldet->setChecked(false);
    }
    for (QLineEdit* b : {txtName, txtKostenstelle, txtGewerk}) b->clear();
    const bool werker = IstWerker(frmLogin::UserLevel);
    if (werker) txtGewerk->setText(strWerkerGewerk);
    txtGewerk->setEnabled(!werker);
    for (QLineEdit* b : {txtMeldedatumVon, txtMeldedatumBis, txtZuErledigenVon, txtZuErledigenBis}) b->clear();
    if (optNichtZurueckgemeldet->isChecked()) optNichtZurueckgemeldet_Click();
    else optNichtZurueckgemeldet->setChecked(true);
    const bool beschraenkt = frmLogin::UserLevel == QLatin1String("Auswerter") || werker;
    mnuPopUpDelete->setEnabled(!beschraenkt);
}

void frmISAuftraege::zeig(const QString& strIndex)
{
    // The orders are read before the window shows: when the database cannot
    // give them, that is said once and the window does not open (with no
    // rows, or with the rows it held before).
    zeilenGelesen_ = false;
    const bool gelesen = uebersichtAbgesichert([&] {
        // Loading runs the query of the open orders already (and says its
        // failure); it is not run twice.
        const bool geladen = !s_loaded;
        if (geladen) Form_Load();
        setProperty("Tag", strIndex.mid(1, 10));
        const QString level = frmLogin::UserLevel;
        const bool privilegiert = DarfLoeschen(level);
        readOnly_ = !privilegiert;
        mnuPopUp->setEnabled(!readOnly_);
        mnuPopUpDelete->setEnabled(!readOnly_);
        if (!geladen) abfrageAusfuehren(gezeigteOption_);
    }, isVisible() ? db::Vorhaben::Lesen : db::Vorhaben::NichtGeoeffnet);
    if (!gelesen || !zeilenGelesen_) return;
    show();
    raise();
    activateWindow();
}

void frmISAuftraege::abfrageAusfuehren(Filter option)
{
    UebersichtFilter f;
    f.option = option;
    f.Name = txtName->text();
    f.Kostenstelle = txtKostenstelle->text();
    f.werker = IstWerker(frmLogin::UserLevel);
    f.Gewerk = f.werker ? strWerkerGewerk : txtGewerk->text();
    f.MeldedatumVon = txtMeldedatumVon->text();
    f.MeldedatumBis = txtMeldedatumBis->text();
    f.ZuErledigenVon = txtZuErledigenVon->text();
    f.ZuErledigenBis = txtZuErledigenBis->text();
    UebersichtAbfrage a = BaueUebersichtAbfrage(f);
    a.boxTexte = QStringList{txtName->text(),          txtKostenstelle->text(),   txtGewerk->text(),
                             txtMeldedatumVon->text(), txtMeldedatumBis->text(), txtZuErledigenVon->text(),
                             txtZuErledigenBis->text()};
    if (!a.ungueltigeDaten.isEmpty())
        ShowMessage(QStringLiteral("Kein gültiges Datum. Geben Sie 'dd.mm.yyyy' ein"), vbExclamation);
    zeigeAbfrage(a, a.strSQLOrder);
    gezeigteOption_ = option;
    zeilenGelesen_ = true;
}

void frmISAuftraege::zeigeAbfrage(const UebersichtAbfrage& abfrage, const QString& order)
{
    // The order the user chose, where it stands now: the grid stays on it
    // (a refresh or a sort never hands the next command a neighbour). The
    // marks go, as with every new query.
    const bool warLeer = model_.rowCount() == 0;
    const int row = DBGridAuftraege->currentIndex().row();
    const bool gewaehlt = row >= 0 && row < model_.rowCount();
    const std::optional<QVariantList> schluessel = gewaehlt ? schluesselJetzt(row) : std::nullopt;
    // The new rows are read while the old ones are still shown: a read that
    // fails (the database held by another program) leaves the grid as it was.
    db::Recordset rs = zeilenOeffnen(abfrage.sql(order), abfrage.params);
    abfrage_ = abfrage;
    aktuelleOrder_ = order;
    model_.setRecordset(rs);
    if (gewaehlt) {
        // Not listed any more: no row, until the user chooses one.
        core::aufSchluesselStellen(*DBGridAuftraege, model_, SchluesselFelder(), schluessel);
    } else {
        DBGridAuftraege->clearSelection();
        // Nothing to choose from before (the first read): the first order.
        DBGridAuftraege->setCurrentIndex(warLeer && model_.rowCount() > 0 ? model_.index(0, 0) : QModelIndex());
    }
}

std::optional<QVariantList> frmISAuftraege::schluesselJetzt(int row) const
{
    core::Gewaehlt g = core::Gewaehlt::vonZeile(model_, row);
    if (!g.gueltig()) return std::nullopt;
    const QVariantList gelesen = schluesselWerte(row);
    g.nachDerWeigerung();
    if (g.schluessel()) return g.schluessel();
    if (g.fehler() == db::errRecordDeleted) return std::nullopt;
    return gelesen;
}

db::Recordset frmISAuftraege::leseZeilen() const
{
    return zeilenOeffnen(abfrage_.sql(aktuelleOrder_), abfrage_.params);
}

void frmISAuftraege::neuLesen()
{
    model_.setRecordset(leseZeilen());
}

void frmISAuftraege::gespeichertesZeigen()
{
    uebersichtAbgesichert([&] {
        // The current order where it stands now (under a new Ident-Nr.),
        // asked before the rows are read anew; the marked ones by the keys
        // they were read with.
        const int row = DBGridAuftraege->currentIndex().row();
        const std::optional<QVariantList> aktuell =
            row >= 0 && row < model_.rowCount() ? schluesselJetzt(row) : std::nullopt;
        QSet<QStringList> markiert;
        for (const QModelIndex& i : DBGridAuftraege->selectionModel()->selectedRows()) markiert << schluesselTexte(i.row());
        neuLesen();
        // The grid as the user left it: the same orders marked and current;
        // one this program deleted is neither, and never a neighbour.
        QItemSelectionModel* sel = DBGridAuftraege->selectionModel();
        const int spalte = std::max(0, DBGridAuftraege->currentIndex().column());
        sel->clear();
        const int zeile = aktuell ? model_.rowWith(SchluesselFelder(), *aktuell) : -1;
        if (zeile >= 0) {
            sel->setCurrentIndex(model_.index(zeile, spalte), QItemSelectionModel::NoUpdate);
            DBGridAuftraege->scrollTo(model_.index(zeile, spalte));
        } else {
            DBGridAuftraege->setCurrentIndex(QModelIndex());
        }
        if (markiert.isEmpty()) return;
        // One range for each run of marked rows.
        QItemSelection auswahl;
        const int n = model_.rowCount();
        for (int r = 0, anfang = -1; r <= n; ++r) {
            const bool drin = r < n && markiert.contains(schluesselTexte(r));
            if (drin && anfang < 0) anfang = r;
            if (!drin && anfang >= 0) {
                auswahl.select(model_.index(anfang, 0), model_.index(r - 1, 0));
                anfang = -1;
            }
        }
        sel->select(auswahl, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    });
}

QStringList frmISAuftraege::schluesselTexte(int row) const
{
    QStringList k;
    for (const QString& f : SchluesselFelder())
        k << (db::isNull(model_.value(row, f)) ? QStringLiteral("\x01") : model_.text(row, f));
    return k;
}

void frmISAuftraege::filterWaehlen(Filter option)
{
    // Not yet shown, the window opens only with its rows.
    if (uebersichtAbgesichert([&] { abfrageAusfuehren(option); }, isVisible() ? db::Vorhaben::Lesen : db::Vorhaben::NichtGeoeffnet))
        return;
    // Not read: the option of the rows shown is selected again.
    QRadioButton* gezeigt = gezeigteOption_ == FilterAlle       ? optAlleAuftraege
                            : gezeigteOption_ == FilterErledigt ? optZurueckgemeldet
                                                                : optNichtZurueckgemeldet;
    const QSignalBlocker a(optAlleAuftraege), b(optNichtZurueckgemeldet), c(optZurueckgemeldet);
    gezeigt->setChecked(true);
}

void frmISAuftraege::optAlleAuftraege_Click()
{
    filterWaehlen(FilterAlle);
}

void frmISAuftraege::optNichtZurueckgemeldet_Click()
{
    filterWaehlen(FilterOffen);
}

void frmISAuftraege::optZurueckgemeldet_Click()
{
    filterWaehlen(FilterErledigt);
}

void frmISAuftraege::mnuViewRefresh_Click()
{
    if (optAlleAuftraege->isChecked()) optAlleAuftraege_Click();
    else if (optNichtZurueckgemeldet->isChecked()) optNichtZurueckgemeldet_Click();
    else if (optZurueckgemeldet->isChecked()) optZurueckgemeldet_Click();
}

bool frmISAuftraege::Datumsfeld_LostFocus(QLineEdit* box)
{
    box->setText(box->text().trimmed());
    if (!box->text().isEmpty() && !LeseDatum(box->text()).isValid()) {
        box->setFocus();
        ShowMessage(QStringLiteral("Kein gültiges Datum. Geben Sie 'dd.mm.yyyy' ein"), vbExclamation);
        return false;
    }
    QLineEdit* von = box == txtMeldedatumBis ? txtMeldedatumVon : (box == txtZuErledigenBis ? txtZuErledigenVon : nullptr);
    if (!von) return true;
    const QDate a = LeseDatum(von->text());
    const QDate b = LeseDatum(box->text());
    if (a.isValid() && b.isValid() && dateYMD(b) < dateYMD(a)) {
        box->setFocus();
        ShowMessage(QStringLiteral("Das Zeitintervall ist nicht plausibel"), vbExclamation);
        return false;
    }
    return true;
}

void frmISAuftraege::DBGridAuftraege_DblClick()
{
    const QString level = frmLogin::UserLevel;
    if (level == QLatin1String("Auswerter")) return;
    const int row = DBGridAuftraege->currentIndex().row();
    if (row < 0 || row >= model_.rowCount()) return;
    Schluessel k;
    QVariantList gelesen;   // the key as the grid read it, a Null as Null
    core::Gewaehlt gewaehlt;
    std::optional<Schluessel> jetzt;
    bool umnummeriert = false;
    // The order as the grid shows it, and where it stands now: the dialog
    // opens the order that holds its key, which is the order shown unless
    // another program renumbered it (then another order may hold the key).
    // Renumbered, or no longer under its key, it does not open: the grid
    // stands on it again where it is now, or on no row, and says so.
    const bool bereit = uebersichtAbgesichert([&] {
        if (IstWerker(level) && UCase(model_.text(row, QStringLiteral("Gewerk"))) != UCase(strWerkerGewerk)) return;
        k = schluesselIn(row);
        gelesen = schluesselWerte(row);
        gewaehlt = core::Gewaehlt::vonZeile(model_, row);
        gewaehlt.nachDerWeigerung();
        jetzt = AlsSchluessel(gewaehlt.schluessel());
        umnummeriert = gewaehlt.schluessel() && *gewaehlt.schluessel() != gelesen;
    }, db::Vorhaben::NichtGeoeffnet);
    if (!bereit || !gewaehlt.gueltig()) return;
    if (!umnummeriert) frmErfassungAllgemeinEinzel::zeig(this, gelesen.value(0), gelesen.value(1), gelesen.value(2));
    const auto& r = frmErfassungAllgemeinEinzel::ergebnis();
    const bool nichtGeoeffnet = umnummeriert || r.nichtGefunden;
    if (!r.bolUpdated && !r.bolDeleted && !nichtGeoeffnet) return;
    uebersichtAbgesichert([&] {
        // The row shows what was stored: the rows are read again in the same order.
        const int spalte = std::max(0, DBGridAuftraege->currentIndex().column());
        neuLesen();
        if (nichtGeoeffnet) {
            gewaehlt.wiederherstellen(*DBGridAuftraege, model_);
            const int fehler = gewaehlt.fehler() ? gewaehlt.fehler() : int(db::errRecordDeleted);
            ShowMessage(TextNichtGeoeffnet(fehler, k, jetzt), vbExclamation);
            return;
        }
        if (r.veraltet) {
            // Refused in the dialog: the order where the dialog found it
            // now, or no row; never a neighbour.
            core::aufSchluesselStellen(*DBGridAuftraege, model_, SchluesselFelder(), r.jetzt);
        } else {
            int neu = model_.rowWith(SchluesselFelder(), gelesen);
            // Deleted in the dialog: the grid stands where the order stood.
            if (neu < 0) neu = std::min(row, model_.rowCount() - 1);
            if (neu >= 0) DBGridAuftraege->setCurrentIndex(model_.index(neu, spalte));
        }
        // What the dialog met, said with the stored orders in view.
        if (!r.meldung.isEmpty()) ShowMessage(r.meldung, vbExclamation);
    });
}

void frmISAuftraege::DBGridAuftraege_HeadClick(int colIndex)
{
    uebersichtAbgesichert([&] {
        const QString order = SortierungFuerSpalte(colIndex);
        if (order.isEmpty()) return;
        zeigeAbfrage(abfrage_, order);
        SortierungGezeigt(colIndex);
    });
}

void frmISAuftraege::markiereZeile(int row)
{
    if (row < 0 || row >= model_.rowCount()) return;
    DBGridAuftraege->selectionModel()->select(model_.index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (row + 1 < model_.rowCount())
        DBGridAuftraege->selectionModel()->setCurrentIndex(model_.index(row + 1, 0), QItemSelectionModel::NoUpdate);
}

void frmISAuftraege::markiereBis(int row)
{
    if (row < anker_ || row >= model_.rowCount()) return;
    for (int r = anker_; r <= row; ++r)
        DBGridAuftraege->selectionModel()->select(model_.index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (row + 1 < model_.rowCount())
        DBGridAuftraege->selectionModel()->setCurrentIndex(model_.index(row + 1, 0), QItemSelectionModel::NoUpdate);
}

void frmISAuftraege::mnuPopUpMarkieren_Click()
{
    if (model_.rowCount() < 1) return;
    DBGridAuftraege->selectAll();
}

Schluessel frmISAuftraege::schluesselIn(int row) const
{
    return {model_.text(row, QStringLiteral("Name")), model_.text(row, QStringLiteral("IdentNr")),
            model_.text(row, QStringLiteral("LaufendeNummer"))};
}

QVariantList frmISAuftraege::schluesselWerte(int row) const
{
    QVariantList k;
    for (const QString& f : SchluesselFelder()) k << model_.value(row, f);
    return k;
}

void frmISAuftraege::mnuPopUpDelete_Click()
{
    uebersichtAbgesichert([&] {
        if (readOnly_ || !DarfLoeschen(frmLogin::UserLevel)) {
            ShowMessage(QStringLiteral("Sie sind nicht berechtigt, IS-Aufträge zu löschen"), vbExclamation);
            return;
        }
        // The orders the user pointed at: the marked rows, or the current
        // one; without a current row the one marked row (as a refused
        // delete of marked rows leaves the grid when one of them is found
        // again).
        const QModelIndexList markiert = DBGridAuftraege->selectionModel()->selectedRows();
        const int stehtAuf = DBGridAuftraege->currentIndex().row();
        const bool ohneAktuelle = stehtAuf < 0 || stehtAuf >= model_.rowCount();
        const int row = ohneAktuelle && markiert.size() == 1 ? markiert.first().row() : stehtAuf;
        const bool mehrere = markiert.size() >= 2;
        QList<int> zeilen;
        if (mehrere) {
            for (const QModelIndex& i : markiert) zeilen << i.row();
            std::sort(zeilen.begin(), zeilen.end());
        } else {
            if (row < 0 || row >= model_.rowCount()) return;
            zeilen << row;
        }
        // Each order as the grid shows it, kept across the question: what is
        // deleted is what the user saw, and after a refusal the grid stands
        // on it again (under the key it holds now), or on no row.
        QList<core::Gewaehlt> gewaehlt;
        QList<Schluessel> auftraege;
        QList<db::Bookmark> marken;
        for (int r : std::as_const(zeilen)) {
            gewaehlt << core::Gewaehlt::vonZeile(model_, r);
            auftraege << schluesselIn(r);
            marken << model_.bookmarkAt(r);
        }
        core::Gewaehlt aktuell = row >= 0 && row < model_.rowCount() ? core::Gewaehlt::vonZeile(model_, row) : core::Gewaehlt();
        const QString frage = mehrere ? QStringLiteral("Möchten Sie die markierten Aufträge wirklich löschen?")
                                      : TextLoeschFrage(auftraege.first());
        if (ShowMessage(frage, vbYesNo) != vbYes) return;
        // The order the grid stands on after a delete: the one before the
        // deleted one, by its key (another program may have put rows
        // between them meanwhile).
        const std::optional<QVariantList> davor =
            !mehrere && row > 0 ? std::optional(schluesselWerte(row - 1)) : std::nullopt;
        // In one transaction, each order deleted only while its row holds
        // what the grid showed when the user answered (the record set
        // compares every value it read): an order another program deleted
        // is gone already; one it changed, renumbered or replaced stops the
        // delete of all of them (the user chose what is no longer there as
        // shown). The rows are read again before the grid changes, so that
        // a failure leaves the grid as it was.
        const std::shared_ptr<db::Database> d = db::Database::program();
        db::Recordset rs = model_.recordset().duplicate();
        QList<Schluessel> weg, geaendert;
        db::Recordset neu;
        {
            db::Transaction tx(*d);
            for (int i = 0; i < marken.size(); ++i) {
                rs.setBookmark(marken[i]);
                try {
                    rs.deleteRow();
                } catch (const db::DbError& e) {
                    if (e.number() == db::errRecordDeleted)
                        weg << auftraege[i];
                    else if (e.number() == db::errRecordChanged)
                        geaendert << auftraege[i];
                    else
                        throw;
                }
            }
            if (geaendert.isEmpty()) {
                neu = leseZeilen();
                tx.commit();
            }
        }
        const bool verweigert = !geaendert.isEmpty() || !weg.isEmpty();
        if (verweigert) {
            // Where each chosen order stands now, before the rows are read anew.
            for (core::Gewaehlt& g : gewaehlt) g.nachDerWeigerung();
            aktuell.nachDerWeigerung();
        }
        if (!geaendert.isEmpty()) neu = leseZeilen();   // nothing deleted: what is stored now
        model_.setRecordset(neu);
        QString danach;
        if (verweigert) {
            // The grid on the orders the user chose, found again, or on no
            // row: the same command given again touches nothing else.
            if (mehrere) {
                const int wieder = core::markierteWiederherstellen(*DBGridAuftraege, model_, gewaehlt, aktuell);
                // The current row stood after the marked ones (where marking
                // leaves it) and is no order the user chose: the grid then
                // stands on no row, its marks kept, so that the command given
                // again takes the marked orders or nothing.
                const int aktuelleZeile = aktuell.gueltig() && aktuell.schluessel()
                                              ? model_.rowWith(aktuell.felder(), *aktuell.schluessel())
                                              : -1;
                if (wieder > 0 && DBGridAuftraege->currentIndex().row() != aktuelleZeile)
                    DBGridAuftraege->selectionModel()->clearCurrentIndex();
                danach = TextMarkierungDanach(wieder);
            } else {
                gewaehlt.first().wiederherstellen(*DBGridAuftraege, model_);
                danach = TextAuswahlDanach(AlsSchluessel(gewaehlt.first().schluessel()), auftraege.first());
            }
        } else if (mehrere) {
            if (model_.rowCount() > 0) DBGridAuftraege->setCurrentIndex(model_.index(0, 0));
        } else {
            DBGridAuftraege->setFocus();
            // The grid stands on the order before the deleted one.
            int ziel = davor ? model_.rowWith(SchluesselFelder(), *davor) : -1;
            if (ziel < 0) ziel = std::min(std::max(0, row - 1), model_.rowCount() - 1);
            if (model_.rowCount() > 0) DBGridAuftraege->setCurrentIndex(model_.index(ziel, 0));
        }
        if (!geaendert.isEmpty())
            ShowMessage(TextAuftragVeraltet(db::errRecordChanged, geaendert, Vorhaben::Loeschen,
                                            textWasTun(db::errRecordChanged, Vorhaben::Loeschen, Danach::Neugelesen) +
                                                QLatin1Char(' ') + danach),
                        vbExclamation);
        else if (!weg.isEmpty())
            ShowMessage(TextAuftragVeraltet(db::errRecordDeleted, weg, Vorhaben::Loeschen,
                                            textWasTun(db::errRecordDeleted, Vorhaben::Loeschen, Danach::Neugelesen) +
                                                QLatin1Char(' ') + danach,
                                            weg.size() < auftraege.size()
                                                ? QStringLiteral("Die übrigen markierten Aufträge wurden gelöscht.")
                                                : QString()),
                        vbExclamation);
    }, db::Vorhaben::Loeschen);
}

// The selection of the rows listed: the filter texts of the query last
// read, not the boxes as they stand when something was typed since.
QString frmISAuftraege::AuswahlZeile() const
{
    return erfassung::AuswahlZeile(abfrage_.boxTexte);
}

void frmISAuftraege::cmdStatistik_Click(int Index)
{
    uebersichtAbgesichert([&] {
        Abfrage a{abfrage_.sql(StatistikReihenfolge()), abfrage_.params};
        DruckeStatistik(Index == 0, a, CodeTexte::Kurz(), AuswahlZeile());
    });
}

void frmISAuftraege::speichereEinstellungen()
{
    // Closed maximised, the window stores the place and size it is restored to.
    fensterlageSchreiben(this, section(), uebersichtLage());
    if (!isMinimized()) {
        auto merke = [this](int k, int px) { return QString::number(twipsToStore(gelesenTwips_[k], gezeigtPx_[k], px)); };
        for (int i = 0; i < kSpalten; ++i)
            SaveSetting(section(QStringLiteral("\\Spalte%1").arg(i, 2, 10, QLatin1Char('0'))), QStringLiteral("Width"),
                        merke(i, DBGridAuftraege->horizontalHeader()->sectionSize(i)));
    }
    SaveSetting(section(QStringLiteral("\\Zeile")), QStringLiteral("Height"),
                QString::number(twipsToStore(gelesenTwips_[kSpalten], gezeigtPx_[kSpalten],
                                             DBGridAuftraege->verticalHeader()->defaultSectionSize())));
}

void frmISAuftraege::Form_Unload()
{
    speichereEinstellungen();
    model_.setRecordset(db::Recordset());
    s_loaded = false;
}

void frmISAuftraege::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    QMainWindow::closeEvent(e);
}

bool frmISAuftraege::eventFilter(QObject* o, QEvent* e)
{
    if (o == DBGridAuftraege->viewport()) {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            const int row = DBGridAuftraege->rowAt(int(me->position().y()));
            if (me->button() == Qt::RightButton) {
                // The right button keeps current cell and marks; its release decides on the menu.
                return true;
            }
            if (me->button() == Qt::LeftButton && me->modifiers() == Qt::NoModifier) {
                anker_ = row < 0 ? 0 : row;
            } else if (me->button() == Qt::LeftButton && me->modifiers() == Qt::ShiftModifier) {
                markiereBis(row);
                return true;
            }
        } else if (e->type() == QEvent::MouseMove) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->buttons() == Qt::MiddleButton) {
                markiereZeile(DBGridAuftraege->rowAt(int(me->position().y())));
                return true;
            }
        } else if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() == Qt::RightButton) {
                const QModelIndex at = DBGridAuftraege->indexAt(me->position().toPoint());
                const QModelIndex cur = DBGridAuftraege->currentIndex();
                if (!at.isValid() || at.row() != cur.row() || at.column() != cur.column())
                    mnuPopUp->popup(me->globalPosition().toPoint());
                return true;
            }
        }
    } else if (o == DBGridAuftraege && e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            DBGridAuftraege_DblClick();
            return true;
        }
        if (ke->key() == Qt::Key_Delete) {
            mnuPopUpDelete_Click();
            return true;
        }
    } else if (o == DBGridAuftraege && e->type() == QEvent::KeyRelease) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Menu && ke->modifiers() == Qt::ControlModifier) {
            mnuPopUp->popup(QCursor::pos());
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            mnuViewRefresh_Click();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        if (o == txtName || o == txtKostenstelle || o == txtGewerk) {
            auto* b = static_cast<QLineEdit*>(o);
            b->setText(b->text().trimmed());
        }
    }
    return QMainWindow::eventFilter(o, e);
}
