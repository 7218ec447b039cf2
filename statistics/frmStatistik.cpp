/*
 * Shows statistics for the entries selected in the main window. The user enters a year and a week
 * range, StatistikAusgewaehlt computes the list, and the list is placed in the table's model. A
 * view menu hides and shows groups of columns by setting their width to zero. The tags list keeps
 * each column's last visible width so the width can be restored. Clicking a header sorts the model
 * and remembers the column and order, so a new run comes back sorted the same way. Both exports
 * read the model's current list.
 */
#include "statistics/frmStatistik.h"

#include <algorithm>

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "core/clock.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/dberror.h"
#include "statistics/ausgewaehlt.h"
#include "statistics/export.h"

using namespace statistik;

namespace {
// Creates a narrow number box of the given length with its text centred.
QLineEdit* zahlBox(QWidget* parent, int laenge)
{
    QLineEdit* e = SchmaleZahlenBox(laenge, parent);
    e->setAlignment(Qt::AlignCenter);
    return e;
}
// An inclusive range of columns that one view-menu item hides or shows.
struct Gruppe {
    int von, bis;   // columns, counted from 0
};
}  // namespace

frmStatistik::frmStatistik(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Statistik für ausgewählte Einträge"));
    menu = new QMenuBar(this);
    QMenu* m = menu->addMenu(QStringLiteral("&Auswertungsvariationen"));
    mnuAnsichtPfade = m->addAction(QStringLiteral("&Pfad"));
    m->addSeparator();
    mnuAnsichtSummen = m->addAction(QStringLiteral("&Summen"));
    mnuAnsichtGeplant = m->addAction(QStringLiteral("bezügl. geplanter WI (&A)"));
    mnuAnsichtRueck = m->addAction(QStringLiteral("bezügl. rückgemeldeter WI (&B)"));
    mnuAnsichtZeit = m->addAction(QStringLiteral("bezügl. Zeit (&C)"));
    // Qt already toggles a checkable action before triggered fires. The handler undoes that toggle
    // because ansicht flips the check itself. Without the undo, the item would flip twice and its
    // columns would not change.
    for (QAction* a : {mnuAnsichtPfade, mnuAnsichtSummen, mnuAnsichtGeplant, mnuAnsichtRueck, mnuAnsichtZeit}) {
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, a] {
            a->setChecked(!a->isChecked());   // ansicht flips it itself
            ansicht(a);
        });
    }

    txtJahr = zahlBox(this, 4);
    txtWocheVon = zahlBox(this, 2);
    txtWocheBis = zahlBox(this, 2);
    cmdAuswerten = new QPushButton(QStringLiteral("&Statistik erstellen"));
    cmdAuswerten->setDefault(true);   // Enter in a box runs the statistics
    cmdExportieren = new QPushButton(QStringLiteral("Statistik exportieren (A&ccess)"));
    cmdExportierenExcel = new QPushButton(QStringLiteral("Statistik exportieren (E&xcel)"));
    auto* links = new QGridLayout;
    auto* lblJahr = new QLabel(QStringLiteral("&Jahr"));
    lblJahr->setBuddy(txtJahr);
    auto* Label1 = new QLabel(QStringLiteral("&Woche"));
    Label1->setBuddy(txtWocheVon);
    links->addWidget(lblJahr, 0, 0, 1, 3);
    links->addWidget(txtJahr, 1, 0, 1, 3);
    links->addWidget(Label1, 2, 0, 1, 3);
    links->addWidget(txtWocheVon, 3, 0);
    links->addWidget(new QLabel(QStringLiteral("--")), 3, 1);
    links->addWidget(txtWocheBis, 3, 2);
    links->addWidget(cmdAuswerten, 4, 0, 1, 3);
    links->addWidget(cmdExportieren, 5, 0, 1, 3);
    links->addWidget(cmdExportierenExcel, 6, 0, 1, 3);
    links->setRowStretch(7, 1);

    lvStatistik = new QTableView;
    modell.zentriertAb = 2;
    modell.setKopf(KopfAusgewaehlt());
    lvStatistik->setModel(&modell);
    lvStatistik->verticalHeader()->hide();
    lvStatistik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvStatistik->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvStatistik->horizontalHeader()->setSortIndicatorShown(true);
    lvStatistik->horizontalHeader()->setMinimumSectionSize(0);
    // Every column at least as wide as its caption (with the sort arrow) and a
    // typical value: the measures' counts and hours, the ratios' two decimals.
    {
        QHeaderView* kopf = lvStatistik->horizontalHeader();
        const QList<int> breiten = BreitenAusgewaehlt();
        // Produces one tags entry per width in BreitenAusgewaehlt. ansicht indexes tags up to
        // column 19, so this list must reach at least that far.
        for (int c = 0; c < breiten.size(); ++c)
            tags << fitHeaderSection(kopf, c, breiten[c],
                                     c < 2 ? QString() : c < 8 ? QStringLiteral("12345,5") : QStringLiteral("100,00"));
    }
    // Applies the fitted widths. From here on, tags holds the width each column gets back whenever
    // it is shown again.
    for (int c = 0; c < tags.size(); ++c) lvStatistik->setColumnWidth(c, tags[c]);
    connect(lvStatistik->horizontalHeader(), &QHeaderView::sectionClicked, this, &frmStatistik::lvStatistik_ColumnClick);

    auto* h = new QHBoxLayout(this);
    h->setMenuBar(menu);
    h->addLayout(links);
    h->addWidget(lvStatistik, 1);
    resize(1000, 500);

    connect(cmdAuswerten, &QPushButton::clicked, this, &frmStatistik::cmdAuswerten_Click);
    connect(cmdExportieren, &QPushButton::clicked, this, &frmStatistik::cmdExportieren_Click);
    connect(cmdExportierenExcel, &QPushButton::clicked, this, &frmStatistik::cmdExportierenExcel_Click);

    // The week boxes start as "1" and "52". cmdAuswerten_Click normalizes them with
    // WocheZweistellig before checking them.
    txtJahr->setText(QString::number(Today().year()));
    txtWocheVon->setText(QStringLiteral("1"));
    txtWocheBis->setText(QStringLiteral("52"));
    // Opening: the path column and the three ratio groups hidden, the measures shown.
    mnuAnsichtPfade->setChecked(true);
    mnuAnsichtSummen->setChecked(false);
    mnuAnsichtGeplant->setChecked(true);
    mnuAnsichtRueck->setChecked(true);
    mnuAnsichtZeit->setChecked(true);
    // Each item was set above to the opposite of the wanted state, and ansicht flips it once.
    // Pfade goes from checked to unchecked, which hides column 1. Summen goes from unchecked to
    // checked, which gives columns 2 to 7 their tags widths. The three ratio groups end up
    // unchecked and hidden.
    for (QAction* a : {mnuAnsichtPfade, mnuAnsichtSummen, mnuAnsichtGeplant, mnuAnsichtRueck, mnuAnsichtZeit}) ansicht(a);
}

void frmStatistik::zeig()
{
    if (!StatistikErlaubt()) return;
    frmStatistik f;
    f.exec();
}

void frmStatistik::ansicht(QAction* item)
{
    item->setChecked(!item->isChecked());
    // {1, 1}, the path column, is used for mnuAnsichtPfade and for any item not listed below.
    Gruppe g{1, 1};
    if (item == mnuAnsichtSummen) g = {2, 7};
    else if (item == mnuAnsichtGeplant) g = {8, 11};
    else if (item == mnuAnsichtRueck) g = {12, 15};
    else if (item == mnuAnsichtZeit) g = {16, 19};
    for (int c = g.von; c <= g.bis; ++c) {
        if (item->isChecked()) {
            lvStatistik->setColumnWidth(c, tags[c]);
        } else {
            // When hiding, the width is stored only if it is above zero. Otherwise, hiding a
            // column that is already hidden would overwrite its saved width with 0, and it could
            // never be shown again. For example, hiding Summen twice keeps the widths saved the
            // first time.
            if (lvStatistik->columnWidth(c) > 0) tags[c] = lvStatistik->columnWidth(c);
            lvStatistik->setColumnWidth(c, 0);
        }
    }
}

void frmStatistik::lvStatistik_ColumnClick(int column)
{
    // Clicking the same column again reverses the order. Clicking a different column always starts
    // ascending.
    if (column == sortSpalte_) sortOrdnung_ = sortOrdnung_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else sortOrdnung_ = Qt::AscendingOrder;
    sortSpalte_ = column;
    lvStatistik->horizontalHeader()->setSortIndicator(column, sortOrdnung_);
    modell.sort(column, sortOrdnung_);
}

void frmStatistik::cmdAuswerten_Click()
{
    if (!StatistikErlaubt()) return;
    // The from/to check below compares text. Text is ordered like numbers only when both values
    // have the same number of digits: "9" sorts after "10", while "09" sorts before it.
    txtWocheVon->setText(WocheZweistellig(txtWocheVon->text()));
    txtWocheBis->setText(WocheZweistellig(txtWocheBis->text()));
    const QString jahr = JahrVierstellig(txtJahr->text());
    // If the year cannot be made four-digit, JahrVierstellig gives an empty string and the box
    // keeps what was typed.
    if (!jahr.isEmpty()) txtJahr->setText(jahr);
    // Only the first invalid week box gets the message and the focus. Equal weeks pass the next
    // check.
    for (QLineEdit* box : {txtWocheVon, txtWocheBis})
        if (!statistik::WocheGueltig(box->text())) {
            ShowMessage(QStringLiteral("Nur Wochen von 1 bis 52 zulässig"), vbExclamation);
            box->setFocus();
            box->selectAll();
            return;
        }
    if (txtWocheBis->text() < txtWocheVon->text()) {
        ShowMessage(QStringLiteral("Das 'Bis-Datum' muß größer als das 'Von-Datum' sein"), vbExclamation);
        txtWocheBis->setFocus();
        return;
    }
    try {
        // An unusable year is reported through the same error path as a database failure, with
        // error number 13.
        if (jahr.isEmpty()) throw db::DbError(13, QStringLiteral("Typen unverträglich"));
        AusgewaehltParameter p{jahr, txtWocheVon->text(), txtWocheBis->text(), AuswahlDesHauptfensters(), OrdnerPfadImBaum};
        core::WaitPointer wait;
        modell.setListe(StatistikAusgewaehlt(*db::Database::program(), p));
        // The new list is sorted by the remembered column and order, so it matches the sort
        // indicator already shown in the header.
        modell.sort(sortSpalte_, sortOrdnung_);
    } catch (const db::DbError& e) {
        // Said once; the list stays as it was.
        FehlerMelden(e.number(), e.description(), QStringLiteral("Es ist ein Fehler aufgetreten "));
        return;
    }
    // Focus moves to the table only after a successful run.
    lvStatistik->setFocus();
}

void frmStatistik::cmdExportieren_Click()
{
    if (!StatistikErlaubt()) return;
    ListenExport e;
    // The Access export takes a pointer to the model's list and derives its fields from that
    // list's header. It therefore exports whatever the last run produced.
    e.liste = &modell.liste();
    e.felder = FelderAusgewaehlt(modell.liste().kopf);
    e.tabelle = QStringLiteral("Statistik");
    e.vorgabeAccess = QStringLiteral("QOR_Statistik_AusgewählteEinträge.mdb");
    e.ausgewaehlteEintraege = true;
    e.fehlerEinleitung = QStringLiteral("Es ist ein Fehler aufgetreten - ");
    ExportAccess(e);
}

void frmStatistik::cmdExportierenExcel_Click()
{
    if (!StatistikErlaubt()) return;
    ListenExport e;
    // The Excel export gets only the list, a sheet name and a default file name. It has no field
    // list or error text.
    e.liste = &modell.liste();
    e.blatt = QStringLiteral("Statistik");
    e.vorgabeExcel = QStringLiteral("QOR_Statistik_AusgewählteEinträge.xlsx");
    ExportExcel(e);
}
