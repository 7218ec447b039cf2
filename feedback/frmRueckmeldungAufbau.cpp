// The feedback window's controls: the detail fields on the left, the tree
// and the two lists on the right, the buttons, as the window is created.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTreeWidget>

#include "core/eingaberegel.h"
#include "core/twips.h"
#include "db/recordsetmodel.h"
#include "feedback/auftragsbaum.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/rueckmeldungsortierung.h"
#include "feedback/uebersichtmodel.h"
#include "feedback/wahlansicht.h"

using namespace rueckmeldung;

// Creates each control and model the header's pointers name, lays them out and wires their signals
// to the handlers; until it has run those pointers are null. Sizes and positions are given in
// twips and turned into pixels by twipsToPx.
void frmRueckmeldung::buildControls()
{
    resize(twipsToPx(12195), twipsToPx(8895));

    fraLeft = new QFrame(this);
    fraLeft->setObjectName(QStringLiteral("fraLeft"));
    // The left frame is placed by fixed geometry on the window; only its contents are arranged by
    // a grid layout.
    fraLeft->setGeometry(twipsToPx(120), twipsToPx(120), twipsToPx(6855), twipsToPx(7935));
    auto* grid = new QGridLayout(fraLeft);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setVerticalSpacing(3);

    lblTitel = new QLabel(fraLeft);
    lblTitel->setObjectName(QStringLiteral("lblTitel"));
    lblTitel->setWordWrap(true);
    QFont bold = lblTitel->font();
    bold.setBold(true);
    lblTitel->setFont(bold);
    grid->addWidget(lblTitel, 0, 0, 1, 4);

    // Each line edit gets eingabe::markiereBeimFokus; the flag decides whether the user may type
    // in it, and only txtZeit and txtMaterialMenge are created enabled.
    auto lineEdit = [this](const char* name, bool enabled) {
        auto* e = new QLineEdit(fraLeft);
        e->setObjectName(QLatin1String(name));
        e->setEnabled(enabled);
        eingabe::markiereBeimFokus(e);
        return e;
    };
    // With a buddy, the & letter in the text moves the focus to that control; labels built with
    // nullptr have no shortcut.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, fraLeft);
        if (buddy) l->setBuddy(buddy);
        return l;
    };

    Frame2 = new QGroupBox(fraLeft);
    auto* g2 = new QGridLayout(Frame2);
    // The key of the order (Ident-Nr, Objekt, Anweisung, Jahr, Woche) is shown here but cannot be
    // edited.
    txtIdentNr = lineEdit("txtIdentNr", false);
    txtObjekt = lineEdit("txtObjekt", false);
    txtAnweisung = lineEdit("txtAnweisung", false);
    txtJahr = lineEdit("txtJahr", false);
    txtWoche = lineEdit("txtWoche", false);
    lblIntervall = new QLabel(Frame2);
    lblStatus = new QLabel(Frame2);
    g2->addWidget(label(QStringLiteral("Ident-Nr"), nullptr), 0, 0);
    g2->addWidget(txtIdentNr, 0, 1, 1, 3);
    g2->addWidget(label(QStringLiteral("Objekt"), nullptr), 1, 0);
    g2->addWidget(txtObjekt, 1, 1);
    g2->addWidget(label(QStringLiteral("Anweisung"), nullptr), 1, 2);
    g2->addWidget(txtAnweisung, 1, 3);
    g2->addWidget(label(QStringLiteral("Jahr/Woche"), nullptr), 2, 0);
    g2->addWidget(txtJahr, 2, 1);
    g2->addWidget(txtWoche, 2, 2);
    g2->addWidget(label(QStringLiteral("Intervall"), nullptr), 3, 0);
    g2->addWidget(lblIntervall, 3, 1);
    g2->addWidget(label(QStringLiteral("Zurückgemeldet ?"), nullptr), 4, 0);
    g2->addWidget(lblStatus, 4, 1, 1, 3);
    grid->addWidget(Frame2, 1, 0, 1, 4);

    // The two code boxes carry no items here; their texts come from elsewhere.
    cmbMeldungsCode = new QComboBox(fraLeft);
    cmbMeldungsCode->setObjectName(QStringLiteral("cmbMeldungsCode"));
    cmbVerbal = new QComboBox(fraLeft);
    cmbVerbal->setObjectName(QStringLiteral("cmbVerbal"));
    auto* codes = new QGridLayout;
    codes->addWidget(label(QStringLiteral("Me&ldungs-Codierung"), cmbMeldungsCode), 0, 0);
    codes->addWidget(cmbMeldungsCode, 0, 1);
    codes->addWidget(label(QStringLiteral("Meldung &verbal erfolgt?"), cmbVerbal), 1, 0);
    codes->addWidget(cmbVerbal, 1, 1);
    codes->setColumnStretch(1, 1);
    grid->addLayout(codes, 2, 0, 1, 4);

    txtZeit = lineEdit("txtZeit", true);
    txtMaterialMenge = lineEdit("txtMaterialMenge", true);
    grid->addWidget(label(QStringLiteral("&Arbeitszeit"), txtZeit), 3, 0);
    grid->addWidget(txtZeit, 3, 1);
    grid->addWidget(label(QStringLiteral("Material-&Menge"), txtMaterialMenge), 3, 2);
    grid->addWidget(txtMaterialMenge, 3, 3);

    // The catalog boxes take typed text, but NoInsert keeps Enter from adding that text as a new
    // item, and each starts with an empty edit text.
    auto catalogBox = [this](const char* name) {
        auto* c = new QComboBox(fraLeft);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        eingabe::ohneErgaenzung(c);
        eingabe::markiereBeimFokus(c);
        c->setEditText(QString());
        return c;
    };
    dbcMaterial = catalogBox("dbcMaterial");
    dbcKostenstelle = catalogBox("dbcKostenstelle");
    cmdMaterialCode = new QPushButton(QStringLiteral("K"), fraLeft);
    cmdMaterialCode->setToolTip(QStringLiteral(" Material-Katalog "));
    cmdKostenstelle = new QPushButton(QStringLiteral("K"), fraLeft);
    cmdKostenstelle->setToolTip(QStringLiteral(" Kostenstellen-Katalog "));
    // Both catalog buttons share one fixed width, so the two rows line up.
    for (QPushButton* b : {cmdMaterialCode, cmdKostenstelle}) b->setFixedWidth(twipsToPx(375));
    auto* matRow = new QHBoxLayout;
    matRow->addWidget(dbcMaterial, 1);
    matRow->addWidget(cmdMaterialCode);
    auto* kstRow = new QHBoxLayout;
    kstRow->addWidget(dbcKostenstelle, 1);
    kstRow->addWidget(cmdKostenstelle);
    grid->addWidget(label(QStringLiteral("Material-&Code"), dbcMaterial), 4, 0);
    grid->addLayout(matRow, 4, 1, 1, 3);
    grid->addWidget(label(QStringLiteral("&Kostenstelle"), dbcKostenstelle), 5, 0);
    grid->addLayout(kstRow, 5, 1, 1, 3);

    txtAuftragstext = lineEdit("txtAuftragstext", false);
    grid->addWidget(label(QStringLiteral("Auftragstext"), nullptr), 6, 0);
    grid->addWidget(txtAuftragstext, 6, 1, 1, 3);
    txtBemerkung = new QPlainTextEdit(fraLeft);
    txtBemerkung->setObjectName(QStringLiteral("txtBemerkung"));
    eingabe::markiereBeimFokus(txtBemerkung);
    grid->addWidget(label(QStringLiteral("Zus&ätzlicher Bemerkungstext"), txtBemerkung), 7, 0, 1, 4);
    grid->addWidget(txtBemerkung, 8, 0, 1, 4);

    Frame1 = new QGroupBox(QStringLiteral("Aufträge zeigen"), fraLeft);
    auto* g1 = new QHBoxLayout(Frame1);
    // The three filter choices; the index of each is what optOption_Click receives.
    const char* opts[] = {"&beide", "nur &offene Aufträge", "nur zur&ückgemeldete Aufträge"};
    for (int i = 0; i < 3; ++i) {
        optOption[i] = new Filteroption(QString::fromUtf8(opts[i]), Frame1);
        g1->addWidget(optOption[i]);
        // The index is captured by value, so each button passes its own 0, 1 or 2.
        connect(optOption[i], &QRadioButton::clicked, this, [this, i] { optOption_Click(i); });
    }
    // The first choice starts checked.
    optOption[0]->setChecked(true);
    grid->addWidget(Frame1, 9, 0, 1, 4);

    cmdRueckmeldung = new QPushButton(QStringLiteral("zurückmel&den"), fraLeft);
    cmdISAuftrag = new QPushButton(QStringLiteral("IS-A&uftrag generieren"), fraLeft);
    cmdVerbuchen = new QPushButton(QStringLiteral("Auftrags&woche verbuchen"), fraLeft);
    cmdLoeschen = new QPushButton(QStringLiteral("Auftragswoche l&öschen"), fraLeft);
    cmdDrucken[0] = new QPushButton(QStringLiteral("Befu&nde drucken"), fraLeft);
    cmdDrucken[1] = new QPushButton(QStringLiteral("Befunde Vorsc&hau"), fraLeft);
    grid->addWidget(cmdRueckmeldung, 10, 0, 1, 2);
    grid->addWidget(cmdISAuftrag, 10, 2, 1, 2);
    grid->addWidget(cmdDrucken[0], 11, 0, 1, 2);
    grid->addWidget(cmdDrucken[1], 11, 2, 1, 2);
    grid->addWidget(cmdVerbuchen, 12, 0, 1, 2);
    grid->addWidget(cmdLoeschen, 12, 2, 1, 2);
    // In a QDialog push buttons are auto-default, so Enter in a field would press the focused one;
    // switched off here for all eight buttons.
    for (QPushButton* b : {cmdRueckmeldung, cmdISAuftrag, cmdVerbuchen, cmdLoeschen, cmdDrucken[0], cmdDrucken[1],
                           cmdMaterialCode, cmdKostenstelle})
        b->setAutoDefault(false);

    // The storno check box and its two labels sit on the window itself by fixed geometry, below
    // the left frame and outside its layout.
    CheckStorno = new QCheckBox(this);
    CheckStorno->setGeometry(twipsToPx(1080), twipsToPx(8440), twipsToPx(5775), twipsToPx(255));
    LabelStorno = new QLabel(this);
    LabelStorno->setGeometry(twipsToPx(120), twipsToPx(8160), twipsToPx(3800), twipsToPx(255));
    LabelStorno2 = new QLabel(this);
    LabelStorno2->setGeometry(twipsToPx(4080), twipsToPx(8160), twipsToPx(2895), twipsToPx(255));
    QFont lb = LabelStorno->font();
    lb.setBold(true);
    LabelStorno->setFont(lb);
    LabelStorno2->setFont(lb);

    lblTreeView = new QLabel(this);
    // Both list labels start at the same place; the two selection boxes get a fixed size only, no
    // position.
    lblTreeView->setGeometry(twipsToPx(7250), 0, twipsToPx(2895), twipsToPx(195));
    lblListView = new QLabel(this);
    lblListView->setGeometry(twipsToPx(7250), 0, twipsToPx(2895), twipsToPx(195));
    cmbView = new QComboBox(this);
    cmbView->setObjectName(QStringLiteral("cmbView"));
    cmbView->setFixedSize(twipsToPx(2895), twipsToPx(315));
    cmbAuftraege = new QComboBox(this);
    cmbAuftraege->setObjectName(QStringLiteral("cmbAuftraege"));
    cmbAuftraege->setFixedSize(twipsToPx(2895), twipsToPx(315));
    // The labels' & shortcuts move the focus to the grouping box and the list mode box.
    lblTreeView->setBuddy(cmbView);
    lblListView->setBuddy(cmbAuftraege);

    // The tree is a Auftragsbaumansicht; its callbacks are set at the end, once the handlers they
    // call can be reached.
    auto* baum = new Auftragsbaumansicht(this);
    tvTreeView = baum;
    tvTreeView->setObjectName(QStringLiteral("tvTreeView"));
    tvTreeView->setHeaderHidden(true);
    // No sorting: the nodes stay in the order BuildAuftragsTree adds them.
    tvTreeView->setSortingEnabled(false);

    listModel_ = new db::RecordsetModel(this);
    auto centred = Qt::AlignCenter;
    // Six columns; an entry with an empty first field and a function computes its text from the
    // record. The name column looks TeIndex up in komponenten_ each time it is drawn, so it
    // follows the components read last.
    listModel_->setColumns({
        {QString(), QStringLiteral("Name"), Qt::AlignLeft | Qt::AlignVCenter, false,
         [this](const db::Recordset& r) { return KomponentenName(komponenten_, r.text(QStringLiteral("TeIndex"))); }},
        {QString(), QStringLiteral("Jahr-Woche"), centred, false,
         [](const db::Recordset& r) { return r.text(QStringLiteral("Jahr")) + QStringLiteral("--") + r.text(QStringLiteral("Woche")); }},
        {QStringLiteral("Objekt"), QStringLiteral("Objekt"), centred, false, {}},
        {QStringLiteral("Anweisung"), QStringLiteral("Anweisung"), centred, false, {}},
        {QString(), QStringLiteral("Kostenstelle"), centred, false,
         [](const db::Recordset& r) {
             // A null Kostenstelle shows as a single space, not as an empty cell.
             const QVariant v = r.value(QStringLiteral("Kostenstelle"));
             return db::isNull(v) ? QStringLiteral(" ") : v.toString();
         }},
        {QStringLiteral("Rückmeldung"), QStringLiteral("Zurückgemeldet"), centred, false, {}},
    });
    // Both lists sort through RueckmeldungSortierung, without regard to case.
    listProxy_ = new RueckmeldungSortierung(this);
    listProxy_->setSourceModel(listModel_);
    listProxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    overviewModel_ = new UebersichtModel(this);
    overviewProxy_ = new RueckmeldungSortierung(this);
    overviewProxy_->setSourceModel(overviewModel_);
    overviewProxy_->setSortCaseSensitivity(Qt::CaseInsensitive);
    // Items keep their place when a report changes them: the lists are
    // sorted when filled and on a header click only.
    listProxy_->setDynamicSortFilter(false);
    overviewProxy_->setDynamicSortFilter(false);

    // Both tables are read only, select whole rows, one at a time, and sort by header clicks; each
    // row is the font height plus 4 pixels high.
    auto table = [](QTableView* t, const char* name, QAbstractItemModel* m, const QList<int>& widths) {
        t->setObjectName(QLatin1String(name));
        t->setModel(m);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setSelectionMode(QAbstractItemView::SingleSelection);
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->verticalHeader()->hide();
        t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
        t->horizontalHeader()->setSectionsClickable(true);
        t->horizontalHeader()->setSortIndicatorShown(true);
        t->setWordWrap(false);
        // Every column at least as wide as its heading.
        for (int i = 0; i < widths.size(); ++i) fitHeaderSection(t->horizontalHeader(), i, widths[i]);
        return t;
    };
    auto* liste = new Auftragsliste(this);
    // Six widths for the six columns of the order list; the overview gets its own six.
    lvListView = table(liste, "lvListView", listProxy_, {2540, 1764, 882, 1235, 1587, 1940});
    lvListView2 = table(new QTableView(this), "lvListView2", overviewProxy_, {4410, 1411, 1940, 1235, 1587, 1587});

    // currentIndexChanged fires on a change made by code too, so setting either box's index runs
    // its handler.
    connect(cmbView, &QComboBox::currentIndexChanged, this, [this] { cmbView_Click(); });
    connect(cmbAuftraege, &QComboBox::currentIndexChanged, this, [this] { cmbAuftraege_Click(); });
    // The highlight of tree and list moves once the shown order may go.
    baum->darfWechseln = [this] { return darfWeiter(); };
    // The item's Qt::UserRole holds its node's index into knotenItems_; an index outside that
    // vector gives nullptr, which tvTreeView_NodeClick takes as the current node.
    baum->geklickt = [this](const QModelIndex& i) {
        const int k = i.data(Qt::UserRole).toInt();
        tvTreeView_NodeClick(k >= 0 && k < knotenItems_.size() ? knotenItems_[k] : nullptr);
    };
    // A node reached by a key is handled like a click.
    baum->gewaehlt = baum->geklickt;
    // Like the tree, the order list moves its highlight only when darfWeiter allows it.
    liste->darfWechseln = [this] { return darfWeiter(); };
    // The handlers count rows from 1: the view's row 0 becomes lvListView_ItemClick(1), and the
    // row is the one shown, in sorted order.
    liste->geklickt = [this](const QModelIndex& i) { lvListView_ItemClick(i.row() + 1); };
    liste->gewaehlt = liste->geklickt;
    // A header click in either list goes to its own sort handler with the column clicked.
    connect(lvListView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { lvListView_ColumnClick(c); });
    connect(lvListView2->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { lvListView2_ColumnClick(c); });
    // The overview list has no such guard: a plain click reaches lvListView2_ItemClick with its
    // row from 1.
    connect(lvListView2, &QTableView::clicked, this, [this](const QModelIndex& i) { lvListView2_ItemClick(i.row() + 1); });
    connect(cmdRueckmeldung, &QPushButton::clicked, this, [this] { cmdRueckmeldung_Click(); });
    connect(cmdISAuftrag, &QPushButton::clicked, this, [this] { cmdISAuftrag_Click(); });
    connect(cmdVerbuchen, &QPushButton::clicked, this, [this] { cmdVerbuchen_Click(); });
    connect(cmdLoeschen, &QPushButton::clicked, this, [this] { cmdLoeschen_Click(); });
    // Both print buttons share one handler; index 0 is the print button, index 1 the preview
    // button.
    connect(cmdDrucken[0], &QPushButton::clicked, this, [this] { cmdDrucken_Click(0); });
    connect(cmdDrucken[1], &QPushButton::clicked, this, [this] { cmdDrucken_Click(1); });
    connect(cmdKostenstelle, &QPushButton::clicked, this, [this] { cmdKostenstelle_Click(); });
    connect(cmdMaterialCode, &QPushButton::clicked, this, [this] { cmdMaterialCode_Click(); });
}
