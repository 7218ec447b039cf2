/*
 * Builds the options window's four tabs in code, fills it from the global option variables each
 * time it opens, and writes them back only on "&OK". OptionsUpdated keeps one window in instance_,
 * centres it on the primary screen, calls fillFromOptions, runs it modally and reports success
 * through Tag. The column boxes and the column list share intSpalten, whose entries from index 1
 * on match the list rows one to one. The sort boxes and the sort tree share the field names kept
 * in each tree item's UserRole data. UebernehmeOptionen saves a snapshot into vorOk_ before it
 * changes anything, and OkZuruecknehmen restores that snapshot.
 */
#include "core/frmOptions.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShortcut>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/modGlobal.h"
#include "core/options.h"

// Because it is a QPointer, it becomes null once the window is deleted, so OptionsUpdated then
// builds a new one.
QPointer<frmOptions> frmOptions::instance_;
// Holds only the state from before the most recent "&OK"; each later "&OK" overwrites it.
options::Stand frmOptions::vorOk_;

namespace {

// Captions of the column boxes, by field number.
const char* const kSpaltenCaption[19] = {
    "",           "BezugsWoche",   "BezugsJahr",     "Kostenstelle", "Ident Nr.", "Klassifizierung", "Standort",
    "Lokalisierung", "Hersteller", "Typ",            "Inspekteur",   "WI-Steuerung", "Laufweg",      "Option",
    "Keine Wartung", "von Woche 1", "bis Woche 1",   "von Woche 2",  "bis Woche 2",
};

// Indexed by box 0..5, in the same order as the tags set from options::groupChangeField(j + 1).
const char* const kKopfwechselCaption[6] = {"Betriebszustand", "Material Code", "Kostenstelle",
                                            "Lokalisierung",   "Laufweg",       "Komponente"};

// caption is the text shown on the box; field is the name stored in strOptionAuftragsortierung and
// in each sort item's UserRole data.
struct SortBox {
    const char* caption;
    const char* field;
};
const SortBox kSortBoxes[12] = {
    {"Kostenstelle", "Kostenstelle"},      {"Ident Nr.", "IdentNr"},
    {"Klassifizierung", "Klassifizierung"}, {"Lokalisierung", "Lokalisierung"},
    {"Hersteller", "Hersteller"},          {"Typ", "Typ"},
    {"Inspekteur", "WIVerantwortlicher"},  {"WI-Steuerung", "Anlagenverantwortlicher"},
    {"Laufweg", "Option1"},                {"Option", "Option2"},
    {"Name", "Text"},                      {"Standort", "Standort"},
};

// box must be 0..11; there is no bounds check.
QString sortField(int box)
{
    return QString::fromLatin1(kSortBoxes[box].field);
}

// No button created here becomes the dialog's default, whether or not it has focus, so Enter does
// not press one by chance.
QPushButton* button(QWidget* parent, const QString& name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

}  // namespace

frmOptions::frmOptions(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmOptions"));
    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    for (int i = 0; i < 4; ++i) {
        picOptions[i] = new QWidget;
        picOptions[i]->setObjectName(QStringLiteral("picOptions%1").arg(i));
    }

    // "&Stammdaten": the column boxes in pairs, the chosen columns beside them.
    {
        auto* frame = new QGroupBox(picOptions[0]);
        frame->setObjectName(QStringLiteral("fraSpalten"));
        auto* grid = new QGridLayout(frame);
        // Index 0 stays null, so box i stands for field number i, and chkSpalten_Click receives
        // that number.
        for (int i = 1; i <= 18; ++i) {
            chkSpalten[i] = new QCheckBox(frame);
            chkSpalten[i]->setObjectName(QStringLiteral("chkSpalten%1").arg(i));
            connect(chkSpalten[i], &QCheckBox::toggled, this, [this, i] { chkSpalten_Click(i); });
        }
        int row = 0;
        // Boxes 1..12 go in pairs across rows 0..5, which leaves row at 6.
        for (int i = 1; i <= 11; i += 2, ++row) {
            grid->addWidget(chkSpalten[i], row, 0);
            grid->addWidget(chkSpalten[i + 1], row, 1);
        }
        grid->addWidget(chkSpalten[13], row++, 0);
        // Row 7 is an empty 12-pixel gap between box 13 and the boxes 14..18 below it.
        grid->setRowMinimumHeight(row++, 12);
        grid->addWidget(chkSpalten[14], row++, 0);
        grid->addWidget(chkSpalten[15], row, 0);
        grid->addWidget(chkSpalten[16], row++, 1);
        grid->addWidget(chkSpalten[17], row, 0);
        grid->addWidget(chkSpalten[18], row++, 1);

        lstSpalten = new QListWidget(frame);
        lstSpalten->setObjectName(QStringLiteral("lstSpalten"));
        lstSpalten->setSelectionMode(QAbstractItemView::SingleSelection);
        lstSpalten->setMinimumWidth(150);
        cmdUp = button(frame, QStringLiteral("cmdUp"));
        cmdDown = button(frame, QStringLiteral("cmdDown"));
        // With row at 11, the list spans rows 0..9 and the two move buttons sit on row 10, beside
        // boxes 17 and 18.
        grid->addWidget(lstSpalten, 0, 2, row - 1, 2);
        grid->addWidget(cmdUp, row - 1, 2);
        grid->addWidget(cmdDown, row - 1, 3);
        grid->setColumnMinimumWidth(1, 110);
        auto* page = new QVBoxLayout(picOptions[0]);
        page->addWidget(frame);
    }

    // "Auftrags-&Kopfwechsel": six boxes, three to the left, three to the right.
    {
        auto* frame = new QGroupBox(picOptions[1]);
        frame->setObjectName(QStringLiteral("fraKopfwechsel"));
        auto* grid = new QGridLayout(frame);
        for (int j = 0; j < 6; ++j) {
            chkKopfwechsel[j] = new QCheckBox(frame);
            chkKopfwechsel[j]->setObjectName(QStringLiteral("chkKopfwechsel%1").arg(j));
            chkKopfwechsel[j]->setProperty("tag", options::groupChangeField(j + 1));
            // j % 3 gives the row and j / 3 the column: boxes 0..2 go on the left, 3..5 on the
            // right.
            grid->addWidget(chkKopfwechsel[j], j % 3, j / 3);
        }
        auto* page = new QVBoxLayout(picOptions[1]);
        page->addWidget(frame);
        page->addStretch();
    }

    // "A&uftrags-Sortierung": the sort boxes, the sort list with its buttons.
    {
        auto* frame = new QGroupBox(picOptions[2]);
        frame->setObjectName(QStringLiteral("fraAuftragsortierung"));
        auto* grid = new QGridLayout(frame);
        for (int b = 0; b < 12; ++b) {
            chkAuftragsortierung[b] = new QCheckBox(frame);
            chkAuftragsortierung[b]->setObjectName(QStringLiteral("chkAuftragsortierung%1").arg(b));
            chkAuftragsortierung[b]->setProperty("tag", sortField(b));
            connect(chkAuftragsortierung[b], &QCheckBox::toggled, this, [this, b] { chkAuftragsortierung_Click(b); });
        }
        // The ten boxes in the left column, top to bottom. Boxes 8 and 9 are placed under the sort
        // list instead.
        const int column[10] = {10, 0, 1, 2, 11, 3, 4, 5, 6, 7};
        for (int row = 0; row < 10; ++row) grid->addWidget(chkAuftragsortierung[column[row]], row, 0);
        lvAuftragsortierung = new QTreeWidget(frame);
        lvAuftragsortierung->setObjectName(QStringLiteral("lvAuftragsortierung"));
        lvAuftragsortierung->setRootIsDecorated(false);
        lvAuftragsortierung->setHeaderLabels({QStringLiteral("Sortierreihenfolge")});
        lvAuftragsortierung->setSelectionMode(QAbstractItemView::SingleSelection);
        lvAuftragsortierung->setMinimumWidth(170);
        cmdAuftragsortierungUp = button(frame, QStringLiteral("cmdAuftragsortierungUp"));
        cmdAuftragsortierungDown = button(frame, QStringLiteral("cmdAuftragsortierungDown"));
        grid->addWidget(lvAuftragsortierung, 0, 1, 7, 2);
        grid->addWidget(cmdAuftragsortierungUp, 7, 1);
        grid->addWidget(cmdAuftragsortierungDown, 7, 2);
        grid->addWidget(chkAuftragsortierung[8], 8, 1, 1, 2);
        grid->addWidget(chkAuftragsortierung[9], 9, 1, 1, 2);
        auto* page = new QVBoxLayout(picOptions[2]);
        page->addWidget(frame);
    }

    // "&Druckformat".
    {
        auto* frame = new QGroupBox(picOptions[3]);
        frame->setObjectName(QStringLiteral("fraDruckFormat"));
        auto* box = new QVBoxLayout(frame);
        for (int i = 1; i <= 2; ++i) {
            optDruckFormat[i] = new QRadioButton(frame);
            optDruckFormat[i]->setObjectName(QStringLiteral("optDruckFormat%1").arg(i));
            box->addWidget(optDruckFormat[i]);
        }
        box->addStretch();
        auto* page = new QVBoxLayout(picOptions[3]);
        page->addWidget(frame);
        page->addStretch();
    }

    for (QWidget* p : picOptions) tbsOptions->addTab(p, QString());

    cmdOK = button(this, QStringLiteral("cmdOK"));
    cmdCancel = button(this, QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tbsOptions);
    main->addLayout(buttons);
    // A dialog of fixed size: the desktop gives it no resize handle.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::cmdCancel_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmOptions::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmOptions::cmdDown_Click);
    connect(cmdAuftragsortierungUp, &QPushButton::clicked, this, &frmOptions::cmdAuftragsortierungUp_Click);
    connect(cmdAuftragsortierungDown, &QPushButton::clicked, this, &frmOptions::cmdAuftragsortierungDown_Click);

    // Ctrl+Tab anywhere in the window selects the next tab, after the last the first.
    auto* nextTab = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    nextTab->setContext(Qt::WindowShortcut);
    connect(nextTab, &QShortcut::activated, this,
            [this] { tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + 1) % tbsOptions->count()); });

    Form_Load();
}

void frmOptions::Form_Load()
{
    setWindowTitle(QStringLiteral("Optionen"));
    tbsOptions->setTabText(0, QStringLiteral("&Stammdaten"));
    tbsOptions->setTabText(1, QStringLiteral("Auftrags-&Kopfwechsel"));
    tbsOptions->setTabText(2, QStringLiteral("A&uftrags-Sortierung"));
    tbsOptions->setTabText(3, QStringLiteral("&Druckformat"));
    findChild<QGroupBox*>(QStringLiteral("fraSpalten"))->setTitle(QStringLiteral("Anzeige folgender Stammdaten"));
    findChild<QGroupBox*>(QStringLiteral("fraKopfwechsel"))
        ->setTitle(QStringLiteral("Zusätzlicher Kopfwechsel beim Auftragsdruck"));
    findChild<QGroupBox*>(QStringLiteral("fraAuftragsortierung"))->setTitle(QStringLiteral("Sortierung beim Auftragsdruck"));
    findChild<QGroupBox*>(QStringLiteral("fraDruckFormat"))->setTitle(QStringLiteral("Druckformat"));
    for (int i = 1; i <= 18; ++i) chkSpalten[i]->setText(QString::fromUtf8(kSpaltenCaption[i]));
    for (int j = 0; j < 6; ++j) chkKopfwechsel[j]->setText(QString::fromUtf8(kKopfwechselCaption[j]));
    for (int b = 0; b < 12; ++b) chkAuftragsortierung[b]->setText(QString::fromUtf8(kSortBoxes[b].caption));
    cmdUp->setText(QStringLiteral("hoch"));
    cmdDown->setText(QStringLiteral("runter"));
    cmdAuftragsortierungUp->setText(QStringLiteral("hoch"));
    cmdAuftragsortierungDown->setText(QStringLiteral("runter"));
    optDruckFormat[1]->setText(QStringLiteral("Hochformat"));
    optDruckFormat[2]->setText(QStringLiteral("Querformat"));
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel->setText(QStringLiteral("&Abbrechen"));
}

void frmOptions::LadeOptionen()
{
    options::load();
}

void frmOptions::OkZuruecknehmen()
{
    options::zurueck(vorOk_);
}

frmOptions* frmOptions::instance()
{
    return instance_.data();
}

bool frmOptions::OptionsUpdated(QWidget* owner)
{
    // The window survives "&OK" and "&Abbrechen", so it keeps its current tab. It is rebuilt only
    // after its close box deleted it.
    if (!instance_) instance_ = new frmOptions(owner);
    frmOptions* w = instance_;
    w->adjustSize();
    // The window is centred by its frame size; with no primary screen it stays where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        w->move(s.left() + (s.width() - w->frameGeometry().width()) / 2,
                s.top() + (s.height() - w->frameGeometry().height()) / 2);
    }
    w->fillFromOptions();
    // Cleared so that a close that sets nothing does not count as "Ok". The close-box flag is
    // reset for the same reason.
    w->Tag.clear();
    w->closedByBox_ = false;
    w->exec();
    // The result is read from Tag rather than from exec's return value.
    const bool ok = w->Tag == QLatin1String("Ok");
    // Closed by its close box: the next opening gets a new window.
    if (w->closedByBox_) delete w;
    return ok;
}

// Every opening shows the options as they are now.
void frmOptions::fillFromOptions()
{
    // Resetting to {0} before unticking means chkSpalten_Click finds nothing to remove from index
    // 1 on, so the list is rebuilt only from the ticks that follow.
    intSpalten = {0};
    for (int i = 1; i <= 18; ++i) chkSpalten[i]->setChecked(false);
    lstSpalten->clear();
    // Ticking runs the column-box rule, so the list follows intKopfIndex's order.
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int f = intKopfIndex[i];
        if (f >= 1 && f <= 18) chkSpalten[f]->setChecked(true);
    }
    for (int j = 0; j < 6; ++j)
        chkKopfwechsel[j]->setChecked(strOptionKopfwechselListe.value(j + 1) == chkKopfwechsel[j]->property("tag").toString());
    // Unticking each box removes its item through chkAuftragsortierung_Click. Clearing the tree
    // afterwards also drops any item that no box accounts for.
    for (QCheckBox* b : chkAuftragsortierung) b->setChecked(false);
    lvAuftragsortierung->clear();
    // The outer loop runs over the stored order, so the items are appended in that order. A
    // repeated name ticks a box that is already ticked and adds nothing.
    for (int i = 1; i < strOptionAuftragsortierung.size(); ++i)
        for (int b = 0; b < 12; ++b)
            if (sortField(b) == strOptionAuftragsortierung[i]) chkAuftragsortierung[b]->setChecked(true);
    // Any value other than 1 selects Querformat. The two buttons share a frame, so ticking one
    // unticks the other.
    optDruckFormat[intOptionDruckFormat == 1 ? 1 : 2]->setChecked(true);
}

void frmOptions::chkSpalten_Click(int index)
{
    // Ticking appends the field to the end of the order. Unticking removes its first entry after
    // index 0, so element 0 is never touched.
    if (chkSpalten[index]->isChecked()) {
        intSpalten.append(index);
    } else {
        const int at = int(intSpalten.indexOf(index, 1));
        if (at > 0) intSpalten.remove(at);
    }
    lstSpalten->clear();
    // The whole list is rebuilt, so list row r shows intSpalten[r + 1]. Example: intSpalten {0, 4,
    // 2} gives row 0 for field 4 and row 1 for field 2.
    for (int i = 1; i < intSpalten.size(); ++i) lstSpalten->addItem(options::displayName(intSpalten[i]));
    lstSpalten->setCurrentRow(-1);
    // After any tick the selection is cleared, so the move buttons do nothing until a row is
    // chosen again.
    lstSpalten->clearSelection();
}

void frmOptions::cmdUp_Click()
{
    const QList<QListWidgetItem*> sel = lstSpalten->selectedItems();
    if (sel.isEmpty()) return;
    const int row = lstSpalten->row(sel.first());
    if (row <= 0) return;
    QListWidgetItem* item = lstSpalten->takeItem(row);
    lstSpalten->insertItem(row - 1, item);
    lstSpalten->setCurrentItem(item);
    // Row r holds intSpalten[r + 1], so moving row 2 up to row 1 swaps entries 3 and 2.
    std::swap(intSpalten[row + 1], intSpalten[row]);
}

void frmOptions::cmdDown_Click()
{
    const QList<QListWidgetItem*> sel = lstSpalten->selectedItems();
    if (sel.isEmpty()) return;
    const int row = lstSpalten->row(sel.first());
    // The last row cannot move down, and neither can the only row.
    if (row >= lstSpalten->count() - 1) return;
    QListWidgetItem* item = lstSpalten->takeItem(row);
    lstSpalten->insertItem(row + 1, item);
    lstSpalten->setCurrentItem(item);
    // Moving row 1 down to row 2 swaps intSpalten entries 2 and 3.
    std::swap(intSpalten[row + 1], intSpalten[row + 2]);
}

void frmOptions::chkAuftragsortierung_Click(int index)
{
    const QString key = sortField(index);
    const int listed = int(sortKeys().indexOf(key));
    if (chkAuftragsortierung[index]->isChecked()) {
        // A field already in the list is not added twice. A new item goes to the end, with its
        // caption as text and its field name kept for sortKeys.
        if (listed >= 0) return;
        auto* item = new QTreeWidgetItem(lvAuftragsortierung, {chkAuftragsortierung[index]->text()});
        item->setData(0, Qt::UserRole, key);
    } else if (listed >= 0) {
        // The item is found by the field's position in sortKeys, which matches its row in the
        // tree.
        delete lvAuftragsortierung->takeTopLevelItem(listed);
    }
}

QStringList frmOptions::sortKeys() const
{
    QStringList keys;
    // Reads the UserRole field names, not the captions shown, in the tree's current row order.
    for (int i = 0; i < lvAuftragsortierung->topLevelItemCount(); ++i)
        keys << lvAuftragsortierung->topLevelItem(i)->data(0, Qt::UserRole).toString();
    return keys;
}

// Moves the selected sort item by step; at either end it stays where it is.
void frmOptions::moveSortItem(int step)
{
    const QList<QTreeWidgetItem*> sel = lvAuftragsortierung->selectedItems();
    if (sel.isEmpty()) return;
    const int p = lvAuftragsortierung->indexOfTopLevelItem(sel.first());
    QTreeWidgetItem* item = lvAuftragsortierung->takeTopLevelItem(p);
    int to = p + step;
    // After takeTopLevelItem the tree holds one item fewer, so inserting at the count appends at
    // the end. Example: 3 items with the last selected, p = 2, step +1 gives to = 3 > 2, so the
    // item goes back to 2.
    if (to < 0 || to > lvAuftragsortierung->topLevelItemCount()) to = p;
    lvAuftragsortierung->insertTopLevelItem(to, item);
    lvAuftragsortierung->setCurrentItem(item);
    item->setSelected(true);
}

void frmOptions::cmdAuftragsortierungUp_Click()
{
    moveSortItem(-1);
}

void frmOptions::cmdAuftragsortierungDown_Click()
{
    moveSortItem(+1);
}

void frmOptions::UebernehmeOptionen()
{
    // Taken before any variable changes, so OkZuruecknehmen can bring back exactly this state.
    vorOk_ = options::stand();
    // intSpalten includes its unused element 0, so intKopfIndex keeps the same layout and is read
    // from index 1 on by fillFromOptions.
    intKopfIndex = intSpalten;
    options::setFlagsFromColumns();
    // Element 0 is empty, then one entry per box 0..5: the box's tag if ticked, an empty string if
    // not.
    strOptionKopfwechselListe = QStringList{QString()};
    for (int j = 0; j < 6; ++j)
        strOptionKopfwechselListe << (chkKopfwechsel[j]->isChecked() ? chkKopfwechsel[j]->property("tag").toString() : QString());
    // The same layout: an empty element 0, then the field names in list order.
    strOptionAuftragsortierung = QStringList{QString()} + sortKeys();
    intOptionDruckFormat = optDruckFormat[1]->isChecked() ? 1 : 2;
    SpeichereOptionen();
    // Set last: only after the variables have been changed and SpeichereOptionen has been called
    // does OptionsUpdated see "Ok".
    Tag = QStringLiteral("Ok");
}

void frmOptions::SpeichereOptionen()
{
    options::save();
}

void frmOptions::cmdOK_Click()
{
    UebernehmeOptionen();
    done(QDialog::Accepted);
}

void frmOptions::cmdCancel_Click()
{
    Tag = QStringLiteral("Cancel");
    done(QDialog::Rejected);
}

void frmOptions::reject()
{
    // Esc and the close box both end here, so Tag becomes "Cancel" and nothing is written.
    cmdCancel_Click();
}

void frmOptions::closeEvent(QCloseEvent* event)
{
    // Set before the base handler, so that OptionsUpdated, once exec returns, knows to delete the
    // window.
    closedByBox_ = true;
    QDialog::closeEvent(event);
}
