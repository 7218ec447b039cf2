#include "feedback/frmRueckmeldung.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/conv.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "core/hourglass.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "db/textcompare.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "feedback/befunddruck.h"
#include "feedback/befundeingabe.h"
#include "feedback/rueckmeldungsortierung.h"
#include "feedback/uebersichtmodel.h"
#include "feedback/wahlansicht.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"
#include "repairorders/erfassung.h"
#include "repairorders/frmErfassungAllgemein.h"

using namespace rueckmeldung;


namespace {

int px(double twips) { return twipsToPx(twips); }

frmRueckmeldung* g_instance = nullptr;
std::function<void(frmRueckmeldung&)> g_rueckmeldungRunner;

QString fehlerText(int number, const QString& description, db::Vorhaben vorhaben)
{
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer:%1.  Beschreibung: %2").arg(number).arg(description);
}

}  // namespace

frmRueckmeldung& frmRueckmeldung::instance()
{
    if (!g_instance) g_instance = new frmRueckmeldung;
    return *g_instance;
}

void frmRueckmeldung::Unload()
{
    delete g_instance;
    g_instance = nullptr;
}

void frmRueckmeldung::setModalRunner(std::function<void(frmRueckmeldung&)> runner)
{
    g_rueckmeldungRunner = std::move(runner);
}

frmRueckmeldung::frmRueckmeldung() : QDialog(nullptr)
{
    setObjectName(QStringLiteral("frmRueckmeldung"));
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    // The order record set opens without rows; creating the window reads
    // nothing: each opening reads the orders, the components, the value lists
    // and the field sizes before the window is shown.
    DataAuftraege.setRecordSource(LeereAbfrage().sql);
    DataAuftraege.setRecordsetType(db::RecordsetType::Dynaset);
    buildControls();
    Form_Load();

    // Time and quantity take digits and the decimal comma, the two catalog
    // boxes no more than their fields hold, whatever way the text arrives.
    eingabe::setzeRegel(txtZeit, eingabe::Art::Dezimal);
    eingabe::setzeRegel(txtMaterialMenge, eingabe::Art::Dezimal);
    eingabe::setzeRegel(dbcKostenstelle, eingabe::Art::Text);
    eingabe::setzeRegel(dbcMaterial, eingabe::Art::Text);
    connect(txtBemerkung, &QPlainTextEdit::textChanged, this, [this] {
        if (bemerkungLaenge_ > 0 && txtBemerkung->toPlainText().size() > bemerkungLaenge_) {
            QSignalBlocker b(txtBemerkung);
            txtBemerkung->setPlainText(txtBemerkung->toPlainText().left(bemerkungLaenge_));
            txtBemerkung->moveCursor(QTextCursor::End);
        }
    });

    cmbView->setCurrentIndex(1);
    cmbAuftraege->setCurrentIndex(0);
    applyRoles();
}

frmRueckmeldung::~frmRueckmeldung()
{
    // Owned by the main window after the first opening: it may go with it.
    if (g_instance == this) g_instance = nullptr;
}

void frmRueckmeldung::Form_Load()
{
    setWindowTitle(QStringLiteral("Rückmeldung"));
    CheckStorno->setText(QStringLiteral("Auftrags-Anweisung beim Anklicken sofort als '&Storniert' zurückmelden"));
    LabelStorno->setText(QStringLiteral("Vorsichtig aktivieren !!!"));
    LabelStorno2->setText(QStringLiteral("Deaktivieren nicht vergessen !!!"));
    lblTreeView->setText(QStringLiteral("Kompon&enten"));
    lblListView->setText(QStringLiteral("Au&fträge"));

    cmbMeldungsCode->addItems(MeldungsCodes());
    cmbMeldungsCode->setCurrentIndex(3);
    cmbVerbal->addItems(VerbalEintraege());
    cmbVerbal->setCurrentIndex(2);
    cmbView->addItems(Gruppierungen());
    cmbView->setCurrentIndex(0);
    cmbAuftraege->addItems({QStringLiteral("Aufträge"), QStringLiteral("Übersicht")});
    cmbAuftraege->setCurrentIndex(0);
    // The two lists at least 2895 twips wide, and wide enough for their
    // longest entry.
    for (QComboBox* c : {cmbView, cmbAuftraege}) {
        const auto vorher = c->sizeAdjustPolicy();
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->setFixedWidth(std::max(px(2895), c->sizeHint().width()));
        c->setSizeAdjustPolicy(vorher);
    }
}

void frmRueckmeldung::applyRoles()
{
    const QString& level = frmLogin::UserLevel;
    if (level == QLatin1String("Auswerter")) {
        LabelStorno->hide();
        LabelStorno2->hide();
        CheckStorno->hide();
        for (QPushButton* b : {cmdRueckmeldung, cmdISAuftrag, cmdVerbuchen, cmdLoeschen}) b->setEnabled(false);
    } else if (level == QLatin1String("Werker")) {
        cmdVerbuchen->setEnabled(false);
        cmdLoeschen->setEnabled(false);
    }
}

// The commands check the level themselves, whatever the buttons show.
bool frmRueckmeldung::darf(bool auswerterNein, bool werkerNein) const
{
    const QString& level = frmLogin::UserLevel;
    if (auswerterNein && level == QLatin1String("Auswerter")) return false;
    if (werkerNein && level == QLatin1String("Werker")) return false;
    return true;
}

void frmRueckmeldung::reportError(db::Vorhaben vorhaben)
{
    const CurrentError e = currentError();
    ShowMessage(fehlerText(e.number, e.description, vorhaben), vbCritical);
}

// ---------------------------------------------------------------------------
// Opening, layout, closing

void frmRueckmeldung::zeig()
{
    {
        const core::WaitPointer warten;
        const int filterModus = optOption[0]->isChecked() ? 0 : optOption[1]->isChecked() ? 1 : 2;
        // Everything the window shows is read first: a read that fails is
        // said, and the window is not shown with what it showed last time.
        Gelesen g;
        try {
            g = lesen(true, true, -1, filterModus);
        } catch (...) {
            // Nothing shown: the window does not open.
            const CurrentError e = currentError();
            const QString m = db::momentText(e.number, e.description, db::Vorhaben::Oeffnen);
            ShowMessage(m.isEmpty() ? fehlerText(e.number, e.description, db::Vorhaben::Lesen)
                                    : QStringLiteral("Das Fenster 'Rückmeldung' wurde nicht geöffnet. ") + m,
                        vbCritical);
            return;
        }
        intFilterModus = filterModus;
        const core::Laufmarke lauf(eigeneBewegung_);
        anwenden(g);
    }
    QWidget* owner = hauptfenster::fenster();
    if (owner && parentWidget() != owner) setParent(owner, windowFlags() | Qt::Dialog);
    setWindowModality(Qt::ApplicationModal);
    visibleForHandlers_ = true;
    // Closed, or its loop ended by the program: the handlers build no more.
    const auto zu = qScopeGuard([this] {
        visibleForHandlers_ = false;
        hide();
    });
    const print::NormalPointer normal;   // the user works in the window while its caller waits
    showMaximized();
    if (g_rueckmeldungRunner)
        g_rueckmeldungRunner(*this);
    else
        exec();
}

void frmRueckmeldung::fitStornoTexts()
{
    // The warning texts below the left part stay whole within its width: the
    // second label ends at the right edge, and the check box's text moves to
    // the left edge and, if it still does not fit, gets a smaller font.
    const int left = fraLeft->x(), right = fraLeft->x() + fraLeft->width();
    const QSize s1 = LabelStorno->sizeHint(), s2 = LabelStorno2->sizeHint();
    LabelStorno->setGeometry(left, LabelStorno->y(), s1.width(), qMax(px(255), s1.height()));
    const int x2 = qMax(LabelStorno->x() + s1.width() + px(120), right - s2.width());
    LabelStorno2->setGeometry(x2, LabelStorno2->y(), s2.width(), qMax(px(255), s2.height()));
    CheckStorno->setFont(font());
    int x = left + px(960);
    if (x + CheckStorno->sizeHint().width() > right) x = left;
    QFont f = font();
    for (int i = 0; i < 8 && x + CheckStorno->sizeHint().width() > right; ++i) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        CheckStorno->setFont(f);
    }
    const QSize sc = CheckStorno->sizeHint();
    CheckStorno->setGeometry(x, CheckStorno->y(), qMin(sc.width(), right - x), qMax(px(255), sc.height()));
}

void frmRueckmeldung::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    try {
        const int SW = width(), SH = height();
        if (!(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            setMinimumSize(fraLeft->width() + px(2500), fraLeft->height() + px(1500));
        CheckStorno->setChecked(false);
        const int oldTop = fraLeft->y();
        fraLeft->move(fraLeft->x(), qMax(0, qRound((SH - fraLeft->height()) * 0.01)));
        const int d = fraLeft->y() - oldTop;
        for (QWidget* w : {static_cast<QWidget*>(LabelStorno), static_cast<QWidget*>(CheckStorno),
                           static_cast<QWidget*>(LabelStorno2)})
            w->move(w->x(), fraLeft->y() + fraLeft->height() + (w == CheckStorno ? px(8440 - 8055) : px(8160 - 8055)));
        Q_UNUSED(d);
        fitStornoTexts();
        lblTreeView->move(lblTreeView->x(), 0);
        const int tLeft = fraLeft->x() + fraLeft->width() + px(50);
        const int tTop = lblTreeView->y() + cmbView->height();
        const int tWidth = qMax(50, SW - fraLeft->width() - fraLeft->x() - px(100));
        const int tHeight = qMax(50, SH / 2 - lblTreeView->height() - px(100));
        tvTreeView->setGeometry(tLeft, tTop, tWidth, tHeight);
        lblListView->move(lblListView->x(), tTop + tHeight + px(100));
        cmbAuftraege->move(tLeft, tTop + tHeight + 2);
        const int lTop = tTop + tHeight + cmbAuftraege->height() + 6;
        for (QTableView* v : {lvListView, lvListView2})
            v->setGeometry(tLeft, lTop, tWidth, qMax(50, SH - lTop - 4));
        cmbView->move(tLeft, tTop - cmbView->height());
        lblTreeView->move(tLeft + cmbView->width() + 8, tTop - cmbView->height() + 4);
        lblListView->move(tLeft + cmbAuftraege->width() + 8, cmbAuftraege->y() + 4);
    } catch (...) {
        const CurrentError e = currentError();
        const QString moment = db::momentText(e.number, e.description, db::Vorhaben::Lesen);
        ShowMessage(!moment.isEmpty() ? moment
                                      : QStringLiteral("Es ist ein Fehler aufgetreten. Fehler Nummer:%1 Beschreibung: %2")
                                            .arg(e.number)
                                            .arg(e.description),
                    vbCritical);
        hide();
    }
}

// The close box closes as Esc does.
void frmRueckmeldung::closeEvent(QCloseEvent* event)
{
    if (isVisible()) {
        event->ignore();
        reject();
        return;
    }
    QDialog::closeEvent(event);
}

// Closing hides the window; typed entries of the shown order are stored,
// dropped or kept (the window stays open) as the user answers.
void frmRueckmeldung::reject()
{
    if (isVisible() && !aenderungenUebernehmen()) return;
    hide();
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// Grouping, list mode, filter

void frmRueckmeldung::cmbView_Click()
{
    if (!visibleForHandlers_) return;
    try {
        neuAufbauen();
        lblTreeView->setText(GruppierungsTitel(cmbView->currentIndex()));
    } catch (...) {
        reportError();
        // The box names the grouping the tree shows.
        if (gruppierung_ >= 0) {
            const QSignalBlocker still(cmbView);
            cmbView->setCurrentIndex(gruppierung_);
        }
    }
}

// Tree and list built anew; the first order shown, or the detail fields
// emptied when the list is empty. A read that fails changes nothing.
void frmRueckmeldung::neuAufbauen()
{
    const Gelesen g = lesen(false, true, -1, intFilterModus);
    {
        const core::Laufmarke lauf(eigeneBewegung_);
        anwenden(g);
    }
    if (listRowCount() > 0)
        ShowAuftrag(1);
    else
        DataAuftraege_Reposition();
}

// The list of the node shown read anew, the tree as it is.
void frmRueckmeldung::listeNeuLesen()
{
    const Gelesen g = lesen(false, false, gewaehlterKnoten(), intFilterModus);
    anwenden(g);
}

void frmRueckmeldung::cmbAuftraege_Click()
{
    const int modus = cmbAuftraege->currentIndex();
    const int vorher = listenModus_;
    // The list mode shown: its box, its list, the detail fields with it.
    auto zeige = [this](int m) {
        {
            const QSignalBlocker still(cmbAuftraege);
            cmbAuftraege->setCurrentIndex(m);
        }
        listenModus_ = m;
        lvListView->setVisible(m == 0);
        lvListView2->setVisible(m == 1);
        fraLeft->setVisible(m == 0);
    };
    if (!visibleForHandlers_) {
        zeige(modus);
        return;
    }
    // Asked over the list the user leaves; "Abbrechen" keeps it, and so
    // does a read that fails.
    zeige(vorher);
    if (modus != vorher && !darfWeiter()) return;
    try {
        const Gelesen g = lesen(false, false, gewaehlterKnoten(), intFilterModus);
        zeige(modus);
        anwenden(g);
    } catch (...) {
        reportError();
        zeige(vorher);
    }
}

void frmRueckmeldung::optOption_Click(int Index)
{
    // The option of the list shown stays checked until the list of the new
    // one has been read.
    const int vorher = intFilterModus;
    try {
        if (!aenderungenUebernehmen()) {
            optOption[vorher]->setChecked(true);
            return;
        }
        const Gelesen g = lesen(false, false, gewaehlterKnoten(), Index);
        intFilterModus = Index;
        optOption[Index]->setChecked(true);
        anwenden(g);
    } catch (...) {
        reportError();
        intFilterModus = vorher;
        optOption[vorher]->setChecked(true);
    }
}

void frmRueckmeldung::tvTreeView_NodeClick(QTreeWidgetItem* Node)
{
    try {
        if (!aenderungenUebernehmen()) {
            zeigeListenKnoten();
            return;
        }
        if (!Node) Node = tvTreeView->currentItem();
        const int k = Node ? Node->data(0, Qt::UserRole).toInt() : -1;
        // The node's orders are read before the tree marks it.
        const Gelesen g = lesen(false, false, k >= 0 && k < knoten_.size() ? k : -1, intFilterModus);
        if (Node != tvTreeView->currentItem()) {
            const QSignalBlocker still(tvTreeView);
            tvTreeView->setCurrentItem(Node);
        }
        anwenden(g);
    } catch (...) {
        reportError();
        zeigeListenKnoten();
    }
}

void frmRueckmeldung::zeigeListenKnoten()
{
    const auto zurueck = [this] {
        QTreeWidgetItem* item =
            listenKnoten_ >= 0 && listenKnoten_ < knotenItems_.size() ? knotenItems_[listenKnoten_] : nullptr;
        QSignalBlocker b(tvTreeView);
        tvTreeView->setCurrentItem(item);
        if (item) tvTreeView->scrollToItem(item);
    };
    zurueck();
    // A cursor key selects its node after the handler that asked: the
    // listed node is selected again once the key is done.
    QTimer::singleShot(0, this, zurueck);
}

// ---------------------------------------------------------------------------
// Tree and lists

static Benutzer aktuellerBenutzer()
{
    return Benutzer{frmLogin::UserLevel, strWerkerGewerk};
}

int frmRueckmeldung::gewaehlterKnoten() const
{
    QTreeWidgetItem* node = tvTreeView->currentItem();
    const int i = node ? node->data(0, Qt::UserRole).toInt() : -1;
    return i >= 0 && i < knoten_.size() ? i : -1;
}

namespace {
QStringList werteliste(db::Database& db, const QString& sql)
{
    QStringList l;
    for (const QVariantList& r : db.query(sql)) l << r.value(0).toString();
    return l;
}
}  // namespace

frmRueckmeldung::Gelesen frmRueckmeldung::lesen(bool oeffnung, bool baum, int knotenNr, int filterModus,
                                                const AuftragsFilter* knotenFilter) const
{
    const std::shared_ptr<db::Database> d = db::Database::program();
    Gelesen g;
    g.oeffnung = oeffnung;
    // The components are read with every tree, and for a list when it names
    // a component the window has not read yet (planned since).
    if (oeffnung || baum) g.komponenten = Komponenten::laden(*d);
    if (oeffnung) {
        g.material = werteliste(*d, QStringLiteral("SELECT DISTINCT [Text] FROM [Material] WHERE [FileTyp] = 'F'"));
        g.kostenstellen = werteliste(*d, QStringLiteral("SELECT DISTINCT [Text] FROM [Kostenstellen] WHERE [FileTyp] = 'F'"));
    }
    const Komponenten& komp = g.komponenten ? *g.komponenten : komponenten_;
    const QVector<BaumKnoten>* knoten = &knoten_;
    if (baum && cmbView->currentIndex() >= 0) {
        g.gruppierung = cmbView->currentIndex();
        g.knoten = rueckmeldung::BuildAuftragsTree(*d, g.gruppierung, aktuellerBenutzer(), komp);
        knoten = &*g.knoten;
        // The tree selects its first node (the first one added), or the
        // node of the filter given, when the new tree has it.
        knotenNr = g.knoten->isEmpty() || knotenNr == kKeinKnoten ? -1 : 0;
        if (knotenFilter) {
            knotenNr = -1;
            for (int i = 0; i < g.knoten->size(); ++i)
                if ((*g.knoten)[i].filter == *knotenFilter) {
                    knotenNr = i;
                    break;
                }
        }
    }
    g.knotenNr = knotenNr >= 0 && knotenNr < knoten->size() ? knotenNr : -1;
    // An empty tree gives an empty list: never the whole table.
    const ListenAbfrage q =
        g.knotenNr >= 0 ? AuftragsAbfrage((*knoten)[g.knotenNr].filter, filterModus, aktuellerBenutzer()) : LeereAbfrage();
    g.auftraege.source = q.sql;
    g.auftraege.params = q.params;
    g.auftraege.type = db::RecordsetType::Dynaset;
    g.auftraege.rs = d->openRecordset(q.sql, db::RecordsetType::Dynaset, q.params);
    (void)g.auftraege.rs.recordCount();   // the rows are read now
    if (!g.komponenten && g.auftraege.rs.recordCount() > 0) {
        db::Recordset r = g.auftraege.rs.clone();
        for (r.moveFirst(); !r.eof(); r.moveNext())
            if (!komponenten_.find(r.text(QStringLiteral("TeIndex")))) {
                g.komponenten = Komponenten::laden(*d);
                break;
            }
    }
    g.auftraege.rs.setKeyFields(AuftragsSchluesselFelder());
    return g;
}

void frmRueckmeldung::anwenden(const Gelesen& g)
{
    if (g.komponenten) komponenten_ = *g.komponenten;
    if (g.oeffnung) {
        eingabe::eintraegeSetzen(dbcMaterial, g.material);
        eingabe::eintraegeSetzen(dbcKostenstelle, g.kostenstellen);
        // Typing stops at the size of the order's field behind each box.
        const db::Recordset& rs = g.auftraege.rs;
        txtAuftragstext->setMaxLength(rs.fieldSize(QStringLiteral("Text")));
        txtMaterialMenge->setMaxLength(rs.fieldSize(QStringLiteral("Materialmenge")));
        txtZeit->setMaxLength(rs.fieldSize(QStringLiteral("PlanZeit")));
        eingabe::setzeLaenge(dbcKostenstelle, rs.fieldSize(QStringLiteral("Kostenstelle")));
        eingabe::setzeLaenge(dbcMaterial, rs.fieldSize(QStringLiteral("Materialcode")));
        bemerkungLaenge_ = rs.fieldSize(QStringLiteral("Bemerkung"));
    }
    if (g.knoten) BuildAuftragsTree(*g.knoten, g.gruppierung, g.knotenNr);
    DataAuftraege.restore(g.auftraege);
    ++lesung_;
    listenKnoten_ = g.knotenNr;
    bolRepositionAktiv = true;
    if (cmbAuftraege->currentIndex() == 0)
        FillListAuftraege();
    else
        FillListUebersicht();
}

void frmRueckmeldung::BuildAuftragsTree(const QVector<BaumKnoten>& knoten, int gruppierung, int auswahl)
{
    const core::WaitPointer warten;
    tvTreeView->hide();
    const auto zeigen = qScopeGuard([this] { tvTreeView->show(); });
    knoten_ = knoten;
    gruppierung_ = gruppierung;
    QSignalBlocker block(tvTreeView);
    knotenItems_.clear();
    listenKnoten_ = -1;
    tvTreeView->clear();
    const QIcon gruppe = style()->standardIcon(QStyle::SP_FileIcon);
    const QIcon unterste = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    QVector<QTreeWidgetItem*>& items = knotenItems_;
    items.reserve(knoten_.size());
    QList<QTreeWidgetItem*> top;
    for (int i = 0; i < knoten_.size(); ++i) {
        const BaumKnoten& k = knoten_[i];
        auto* it = new QTreeWidgetItem(QStringList{k.caption});
        it->setIcon(0, k.bild == kBildUnterste ? unterste : gruppe);
        it->setData(0, Qt::UserRole, i);
        it->setData(0, Qt::UserRole + 1, k.bild);
        if (k.parent >= 0)
            items[k.parent]->addChild(it);
        else
            top << it;
        items << it;
    }
    tvTreeView->addTopLevelItems(top);
    if (auswahl >= 0 && auswahl < knotenItems_.size()) {
        tvTreeView->setCurrentItem(knotenItems_[auswahl]);
        tvTreeView->scrollToItem(knotenItems_[auswahl]);
    }
}

void frmRueckmeldung::FillListAuftraege()
{
    const core::WaitPointer warten;
    lvListView->hide();
    {
        const core::Laufmarke lauf(eigeneBewegung_);
        listModel_->setRecordset(DataAuftraege.recordset());
        sortiertHalten(listProxy_, sortColumn_[0], sortOrder_[0]);
        lvListView->horizontalHeader()->setSortIndicator(sortColumn_[0], sortOrder_[0]);
        // No order listed: no component is named above the detail fields.
        if (listRowCount() > 0)
            ShowAuftrag(1);
        else
            lblTitel->clear();
    }
    DataAuftraege_Reposition();
    lvListView->setVisible(cmbAuftraege->currentIndex() == 0);
}

void frmRueckmeldung::FillListUebersicht()
{
    const core::WaitPointer warten;
    lvListView2->hide();
    {
        const core::Laufmarke lauf(eigeneBewegung_);
        overviewModel_->setRows(rueckmeldung::FillListUebersicht(DataAuftraege.recordset(), komponenten_));
        sortiertHalten(overviewProxy_, sortColumn_[1], sortOrder_[1]);
        lvListView2->horizontalHeader()->setSortIndicator(sortColumn_[1], sortOrder_[1]);
    }
    DataAuftraege_Reposition();
    lvListView2->setVisible(cmbAuftraege->currentIndex() == 1);
}

int frmRueckmeldung::listRowCount() const { return listProxy_->rowCount(); }
int frmRueckmeldung::overviewRowCount() const { return overviewProxy_->rowCount(); }

QString frmRueckmeldung::listText(int n, int column) const
{
    return listProxy_->index(n - 1, column).data().toString();
}

QString frmRueckmeldung::overviewText(int n, int column) const
{
    return overviewProxy_->index(n - 1, column).data().toString();
}

// The same column again reverses the order; another column sorts ascending.
// Rows sort by their texts.
void frmRueckmeldung::sortiere(int liste, int column)
{
    if (column == sortColumn_[liste])
        sortOrder_[liste] = sortOrder_[liste] == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else {
        sortColumn_[liste] = column;
        sortOrder_[liste] = Qt::AscendingOrder;
    }
    (liste == 0 ? listProxy_ : overviewProxy_)->sort(sortColumn_[liste], sortOrder_[liste]);
    (liste == 0 ? lvListView : lvListView2)->horizontalHeader()->setSortIndicator(sortColumn_[liste], sortOrder_[liste]);
}

void frmRueckmeldung::lvListView_ColumnClick(int column) { sortiere(0, column); }
void frmRueckmeldung::lvListView2_ColumnClick(int column) { sortiere(1, column); }

void frmRueckmeldung::setTitel(const QString& teIndex)
{
    const KomponentenEintrag* k = komponenten_.find(teIndex);
    if (!k) {
        lblTitel->setText(QString::fromUtf8(kNichtMehr));
        return;
    }
    hauptfenster::Hauptfenster* h = hauptfenster::aktuell();
    QString pfad;
    if (!h || !h->baumPfad(k->FileAbove, pfad)) {
        lblTitel->setText(QStringLiteral("Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!"));
        return;
    }
    lblTitel->setText(pfad + QLatin1Char('\\') + k->Text);
}

void frmRueckmeldung::ShowAuftrag(int n)
{
    if (n < 1 || n > listRowCount()) return;
    const QModelIndex pi = listProxy_->index(n - 1, 0);
    lvListView->selectionModel()->setCurrentIndex(pi, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lvListView->scrollTo(pi);
    const db::Bookmark b = listModel_->bookmarkAt(listProxy_->mapToSource(pi).row());
    db::Recordset& rs = DataAuftraege.recordset();
    try {
        rs.setBookmark(b);
    } catch (const db::DbError&) {
        lblTitel->setText(QStringLiteral("Achtung: Diese Komponente ist nicht im Verzeichnis eingetragen!"));
        return;
    }
    // Moved by the user, the detail fields follow; moved by a command, it
    // shows the order at its end.
    if (eigeneBewegung_ == 0) DataAuftraege_Reposition();
    setTitel(rs.text(QStringLiteral("TeIndex")));
}

rueckmeldung::Eingabe frmRueckmeldung::eingabe() const
{
    Eingabe e;
    e.meldungsCode = cmbMeldungsCode->currentIndex();
    e.verbal = cmbVerbal->currentIndex();
    e.zeit = txtZeit->text();
    e.menge = txtMaterialMenge->text();
    e.kostenstelle = dbcKostenstelle->currentText();
    e.material = dbcMaterial->currentText();
    e.text = txtAuftragstext->text();
    e.bemerkung = txtBemerkung->toPlainText();
    return e;
}

bool frmRueckmeldung::aenderungenUebernehmen()
{
    // Who may not report has nothing to store.
    if (cmbAuftraege->currentIndex() != 0 || !bolRepositionAktiv || eigeneBewegung_ > 0 || !darf(true, false)) return true;
    db::Recordset& rs = DataAuftraege.recordset();
    if (!rs.isOpen() || !rs.hasCurrent()) return true;
    if (!EingabeGeaendert(eingabe(), AnzeigeWerte(rs, komponenten_))) return true;
    switch (ShowMessage(QStringLiteral("Änderungen übernehmen?"), vbYesNoCancel + vbQuestion)) {
    case vbYes:
        // Stored as the report button stores; a refused entry keeps the order.
        cmdRueckmeldung_Click();
        return rs.hasCurrent() && !EingabeGeaendert(eingabe(), AnzeigeWerte(rs, komponenten_));
    case vbNo:
        DataAuftraege_Reposition();
        return true;
    default: return false;
    }
}

bool frmRueckmeldung::darfWeiter()
{
    try {
        return aenderungenUebernehmen();
    } catch (...) {
        reportError(db::Vorhaben::Speichern);
        return false;
    }
}

// The row of the order list (from 1, in its shown order) that holds the
// order of that key; 0 when none does.
int frmRueckmeldung::zeileMitSchluessel(const QVariantList& schluessel, int zuerst) const
{
    const auto traegt = [&](int i) {
        const int row = listProxy_->mapToSource(listProxy_->index(i - 1, 0)).row();
        QVariantList k;
        for (const QString& f : AuftragsSchluesselFelder()) k << listModel_->text(row, f);
        return k == schluessel;
    };
    if (zuerst >= 1 && zuerst <= listRowCount() && traegt(zuerst)) return zuerst;
    for (int i = 1; i <= listRowCount(); ++i)
        if (traegt(i)) return i;
    return 0;
}

void frmRueckmeldung::lvListView_ItemClick(int n)
{
    try {
        db::Recordset& rs = DataAuftraege.recordset();
        const int lesung = lesung_;
        const db::Bookmark vorher = rs.isOpen() && rs.hasCurrent() ? rs.bookmark() : db::Bookmark();
        const QModelIndex ziel = listProxy_->index(n - 1, 0);
        const bool andere = !ziel.isValid() || listModel_->bookmarkAt(listProxy_->mapToSource(ziel).row()) != vorher;
        // The order clicked, by its key: storing the entries first may read
        // the list anew, and its rows stand elsewhere then.
        QVariantList geklickt;
        if (ziel.isValid()) {
            const int row = listProxy_->mapToSource(ziel).row();
            for (const QString& f : AuftragsSchluesselFelder()) geklickt << listModel_->text(row, f);
        }
        if (andere && !aenderungenUebernehmen()) {
            // Read anew after a refused report: the window stands where that
            // put it, on the order of the entries or on none.
            if (lesung_ != lesung) return;
            // The list goes back to the order whose entries are kept.
            const int row = listModel_->rowOf(vorher);
            if (row >= 0) {
                const QModelIndex pi = listProxy_->mapFromSource(listModel_->index(row, 0));
                lvListView->selectionModel()->setCurrentIndex(pi, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            }
            return;
        }
        if (!andere && !CheckStorno->isChecked()) return;   // the shown order: its entries stay
        // The rows read anew meanwhile: the order clicked is one of the rows
        // the user no longer sees.
        if (lesung_ != lesung) return;
        // The order clicked where it stands in the rows the user saw (its
        // row may have moved when a report changed the list's sort column).
        if (andere && !geklickt.isEmpty()) {
            n = zeileMitSchluessel(geklickt, n);
            if (n == 0) return;
        }
        ShowAuftrag(n);
        if (CheckStorno->isChecked() && CheckStorno->isVisible()) {
            cmbMeldungsCode->setCurrentIndex(2);
            melden(Auftragsbefehl::Stornieren);
        }
    } catch (...) {
        reportError();
    }
}

// The overview shows no detail fields: the click makes the group's last
// order current and names its component.
void frmRueckmeldung::lvListView2_ItemClick(int n)
{
    const QModelIndex pi = overviewProxy_->index(n - 1, 0);
    if (!pi.isValid()) return;
    const UebersichtZeile& z = overviewModel_->rows()[overviewProxy_->mapToSource(pi).row()];
    if (!z.bookmark.isValid()) {
        lblTitel->clear();
        return;
    }
    try {
        db::Recordset& rs = DataAuftraege.recordset();
        rs.setBookmark(z.bookmark);
        setTitel(rs.text(QStringLiteral("TeIndex")));
    } catch (...) {
        lblTitel->clear();
    }
}

// ---------------------------------------------------------------------------
// Detail fields and the report

void frmRueckmeldung::leereDetails()
{
    for (QLineEdit* e : {txtIdentNr, txtJahr, txtWoche, txtObjekt, txtAnweisung, txtZeit, txtMaterialMenge, txtAuftragstext})
        e->clear();
    dbcKostenstelle->setEditText(QString());
    dbcMaterial->setEditText(QString());
    lblIntervall->clear();
    lblStatus->clear();
    txtBemerkung->clear();
    cmbMeldungsCode->setCurrentIndex(-1);
    cmbVerbal->setCurrentIndex(-1);
}

void frmRueckmeldung::DataAuftraege_Reposition()
{
    if (cmbAuftraege->currentIndex() != 0) {
        leereDetails();
        return;
    }
    if (!bolRepositionAktiv) return;
    db::Recordset& rs = DataAuftraege.recordset();
    if (!rs.isOpen() || rs.absolutePosition() < 0) {
        leereDetails();
        return;
    }
    const Anzeige a = AnzeigeWerte(rs, komponenten_);
    txtIdentNr->setText(a.identNr);
    txtJahr->setText(a.jahr);
    txtWoche->setText(a.woche);
    txtObjekt->setText(a.objekt);
    txtAnweisung->setText(a.anweisung);
    dbcKostenstelle->setEditText(a.kostenstelle);
    dbcMaterial->setEditText(a.material);
    lblIntervall->setText(a.intervall);
    cmbMeldungsCode->setCurrentIndex(a.meldungsCode);
    cmbVerbal->setCurrentIndex(a.verbal);
    lblStatus->setText(a.status);
    txtZeit->setText(a.zeit);
    txtMaterialMenge->setText(a.menge);
    txtAuftragstext->setText(a.text);
    // A long instruction shows its beginning, the whole of it as a tool tip.
    txtAuftragstext->setCursorPosition(0);
    txtAuftragstext->setToolTip(a.text);
    txtBemerkung->setPlainText(a.bemerkung);
}

void frmRueckmeldung::cmdRueckmeldung_Click() { melden(Auftragsbefehl::Zurueckmelden); }

void frmRueckmeldung::melden(Auftragsbefehl befehl)
{
    if (!darf(true, false)) return;
    try {
        db::Recordset& rs = DataAuftraege.recordset();
        if (rs.isOpen() && rs.recordCount() > 0) {
            const Eingabe e = eingabe();
            const Pruefung p = PruefeEingabe(e);
            if (!p.meldung.isEmpty()) {
                ShowMessage(p.meldung, vbExclamation);
                (p.feld == 1 ? txtMaterialMenge : txtZeit)->setFocus();
                return;
            }
            if (rs.absolutePosition() < 0) {
                ShowMessage(QString::fromUtf8(kKeinAuftragGewaehlt), vbExclamation);
                return;
            }
            const core::WaitPointer warten;
            const db::Bookmark b = rs.bookmark();
            int veraltet = 0;
            {
                const core::Laufmarke lauf(eigeneBewegung_);
                veraltet = SaveRueckmeldung(rs, b, e);
            }
            if (veraltet) {
                // Another program deleted or changed the order: nothing
                // stored. The window reads anew and stands on the order where
                // it is now, with the entries typed for it, or on no order.
                auftragVeraltet(veraltet, befehl, e);
                return;
            }
            // The list's row shows the stored values; place and sort stay.
            const int row = listModel_->rowOf(b);
            if (row >= 0)
                emit listModel_->dataChanged(listModel_->index(row, 0), listModel_->index(row, listModel_->columnCount() - 1));
            DataAuftraege_Reposition();
        }
    } catch (...) {
        // Written nothing: the row in the list, the typed entries and the
        // focus stay as they were.
        reportError(db::Vorhaben::Speichern);
        return;
    }
    lvListView->setFocus();
}

void frmRueckmeldung::pickKatalog(bool kostenstelle)
{
    QComboBox* box = kostenstelle ? dbcKostenstelle : dbcMaterial;
    frmKatalog* k = kostenstelle ? frmKatalogKostenstelle : frmKatalogMaterial;
    box->setFocus();
    if (!k) return;
    try {
        k->zeig(this, true);
        const QString t = k->Tag;
        if (t.isEmpty()) return;
        const int size = DataAuftraege.recordset().fieldSize(kostenstelle ? QStringLiteral("Kostenstelle")
                                                                          : QStringLiteral("Materialcode"));
        if (size > 0 && db::textLength(t) > size) {
            ShowMessage(QStringLiteral("Höchstens %1 Zeichen erlaubt").arg(size), vbExclamation);
            return;
        }
        box->setEditText(t);
    } catch (...) {
        reportError();
    }
}

void frmRueckmeldung::cmdKostenstelle_Click() { pickKatalog(true); }
void frmRueckmeldung::cmdMaterialCode_Click() { pickKatalog(false); }

// ---------------------------------------------------------------------------
// Repair order, print

void frmRueckmeldung::cmdISAuftrag_Click()
{
    if (!darf(true, false)) return;
    try {
        db::Recordset& rs = DataAuftraege.recordset();
        if (!rs.isOpen() || rs.recordCount() < 1 || rs.absolutePosition() < 0) return;
        // The order the user sees, only while its row still holds what the
        // list read (its key and every value): not another order that took
        // its key or its row since.
        if (const int n = rs.changedSinceRead()) {
            auftragVeraltet(n, Auftragsbefehl::ISAuftrag, eingabe());
            return;
        }
        const QString teIndex = rs.text(QStringLiteral("TeIndex"));
        const QString text = rs.text(QStringLiteral("Text"));
        // The recording window starts a repair order from a finding: origin
        // "WI", kind "Befundbearbeitung WI", the order's text as description.
        // The order is checked again inside the new order's write: a change
        // while the recording window was being set up stores nothing.
        frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
        w.VorbelegenNeu(QString(), QString(), true, text);
        const Eingabe eingaben = eingabe();
        int veraltet = 0;
        w.zeig(
            this, teIndex,
            [&rs](db::Database&) {
                if (const int n = rs.changedSinceRead()) throw db::DbError(n, QString());
            },
            &veraltet);
        if (veraltet) auftragVeraltet(veraltet, Auftragsbefehl::ISAuftrag, eingaben);
    } catch (...) {
        reportError(db::Vorhaben::Aendern);
    }
}

void frmRueckmeldung::auftragVeraltet(int number, Auftragsbefehl befehl, const Eingabe& eingaben)
{
    db::Recordset& rs = DataAuftraege.recordset();
    const QString auftrag = AuftragsName(rs, komponenten_);
    // Its component as the window showed it.
    const QString teIndex = rs.text(QStringLiteral("TeIndex"));
    const std::optional<KomponentenEintrag> komponente =
        komponenten_.find(teIndex) ? std::optional(*komponenten_.find(teIndex)) : std::nullopt;
    // The click that cancels at once brings no entries of the user's: its
    // "Storniert" is the command, not something typed that could be lost.
    const bool geaendert =
        befehl != Auftragsbefehl::Stornieren && EingabeGeaendert(eingaben, AnzeigeWerte(rs, komponenten_));
    // Where the order stands now, asked before the rows are read anew.
    Verbleib v;
    v.schluessel = rs.keyNow();
    try {
        baumUndListeNeuLesen();
        v.neuGelesen = true;
    } catch (...) {
        // Read nothing: the window shows what it showed, the message says how
        // to read anew.
    }
    if (!v.neuGelesen && befehl == Auftragsbefehl::Stornieren) {
        // Not read anew: the order shows what the list read, with no
        // "Storniert" left pending as if the user had chosen it.
        DataAuftraege_Reposition();
    }
    if (v.schluessel) {
        // Named with the components as read now: under a new number, the
        // component is one the window had not read before.
        v.name = AuftragsName(*v.schluessel, komponenten_);
        // The order under the number of a component of the same name and
        // Ident-Nr.: its component got a new number, with its orders.
        const QString jetzt = v.schluessel->value(0).toString();
        const KomponentenEintrag* dort = komponenten_.find(jetzt);
        if (v.neuGelesen && komponente && jetzt != teIndex && dort && dort->Text == komponente->Text &&
            dort->IdentNr == komponente->IdentNr)
            v.komponenteUmnummeriert = komponente->Text;
    }
    if (v.neuGelesen) {
        const int n = v.schluessel ? zeileMitSchluessel(*v.schluessel) : 0;
        if (n > 0) {
            ShowAuftrag(n);
            if (geaendert) setzeEingabe(eingaben);
            v.gezeigt = true;
        } else {
            keinAuftrag();
            v.eingabenVerworfen = geaendert;
        }
    }
    ShowMessage(AuftragVeraltetText(number, auftrag, befehl, v), vbExclamation);
}

void frmRueckmeldung::baumUndListeNeuLesen()
{
    const AuftragsFilter* knoten =
        listenKnoten_ >= 0 && listenKnoten_ < knoten_.size() ? &knoten_[listenKnoten_].filter : nullptr;
    const Gelesen g = lesen(false, true, -1, intFilterModus, knoten);
    const core::Laufmarke lauf(eigeneBewegung_);
    anwenden(g);
}

void frmRueckmeldung::gespeichertesZeigen()
{
    db::Recordset& rs = DataAuftraege.recordset();
    const std::optional<QVariantList> gewaehlt =
        rs.isOpen() && rs.hasCurrent() ? std::optional(AuftragsSchluessel(rs)) : std::nullopt;
    try {
        baumUndListeNeuLesen();
    } catch (...) {
        reportError();
        return;
    }
    const int n = gewaehlt ? zeileMitSchluessel(*gewaehlt) : 0;
    if (n > 0) ShowAuftrag(n);
    else keinAuftrag();
}

// The list on no order: no row chosen, the detail fields empty.
void frmRueckmeldung::keinAuftrag()
{
    // Set through the view: it then does not put its focus row onto the
    // first order when it gets the focus back.
    if (QItemSelectionModel* sel = lvListView->selectionModel()) sel->clearSelection();
    lvListView->setCurrentIndex(QModelIndex());
    db::Recordset& rs = DataAuftraege.recordset();
    if (rs.isOpen() && rs.recordCount() > 0) {
        const core::Laufmarke lauf(eigeneBewegung_);
        rs.moveLast();
        rs.moveNext();
    }
    lblTitel->clear();
    DataAuftraege_Reposition();
}

void frmRueckmeldung::setzeEingabe(const Eingabe& e)
{
    cmbMeldungsCode->setCurrentIndex(e.meldungsCode);
    cmbVerbal->setCurrentIndex(e.verbal);
    txtZeit->setText(e.zeit);
    txtMaterialMenge->setText(e.menge);
    dbcKostenstelle->setEditText(e.kostenstelle);
    dbcMaterial->setEditText(e.material);
    txtBemerkung->setPlainText(e.bemerkung);
}

void frmRueckmeldung::cmdDrucken_Click(int Index)
{
    try {
        // The sheet shows what is stored: typed entries are stored or dropped first.
        if (!aenderungenUebernehmen()) return;
        const core::WaitPointer warten;
        auto d = db::Database::program();
        BefundeDrucken(PrinterF::instance(), *d, Index == 1, txtJahr->text(), txtWoche->text(), StandardLayouts(*d));
    } catch (...) {
        reportError();
    }
}
