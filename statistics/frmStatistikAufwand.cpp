/*
 * Provides a dialog base shared by the planned-effort and reported-effort statistics. Each
 * subclass supplies the title, default export file names, offered keys, table name, field sizes
 * and the run itself. The user moves grouping keys from a source list into a target list, and the
 * order of the target list is the grouping order. Every change to the key lists, and every choice
 * of value kind, rebuilds the model's header through StatistikSpalten: one column per chosen key,
 * followed by a value column. A run fills the model, widens the columns to fit their contents, and
 * the exports read that list.
 */
#include "statistics/frmStatistikAufwand.h"

#include <algorithm>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

#include "anlage/faelligkeit.h"
#include "core/clock.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "statistics/export.h"

using namespace statistik;

namespace {

// Each list item carries its field name under this role, while the visible text is the caption.
constexpr int kFeldRolle = Qt::UserRole;

QListWidgetItem* neuesItem(const QString& text, const QString& feld)
{
    auto* i = new QListWidgetItem(text);
    i->setData(kFeldRolle, feld);
    return i;
}

}  // namespace

// The reported variant evaluates a single year. It never places txtJahrBis in the layout and hides
// it, although vorbelegen still fills it.
frmStatistikAufwand::frmStatistikAufwand(bool rueckgemeldet, QWidget* parent) : QDialog(parent), rueckgemeldet_(rueckgemeldet)
{
    auto* top = new QHBoxLayout;
    auto* bereich = new QGridLayout;
    txtWocheVon = SchmaleZahlenBox(2, this);
    txtWocheBis = SchmaleZahlenBox(2, this);
    txtJahrVon = SchmaleZahlenBox(4, this);
    txtJahrBis = SchmaleZahlenBox(4, this);
    bereich->addWidget(new QLabel(QStringLiteral("Woche")), 0, 1);
    bereich->addWidget(new QLabel(QStringLiteral("Jahr")), 0, 2);
    auto* von = new QLabel(QStringLiteral("&von"));
    von->setBuddy(txtWocheVon);
    auto* bis = new QLabel(QStringLiteral("&bis"));
    bis->setBuddy(txtWocheBis);
    bereich->addWidget(von, 1, 0);
    bereich->addWidget(txtWocheVon, 1, 1);
    bereich->addWidget(txtJahrVon, 1, 2);
    bereich->addWidget(bis, 2, 0);
    bereich->addWidget(txtWocheBis, 2, 1);
    if (!rueckgemeldet) bereich->addWidget(txtJahrBis, 2, 2);
    else txtJahrBis->hide();
    top->addLayout(bereich);

    auto* komp = new QGroupBox(QStringLiteral("Komponenten"));
    auto* kv = new QVBoxLayout(komp);
    optAlle = new QRadioButton(QStringLiteral("a&lle"));
    optAusgewaehlt = new QRadioButton(QStringLiteral("a&usgewählte"));
    optAlle->setChecked(true);
    kv->addWidget(optAlle);
    kv->addWidget(optAusgewaehlt);
    top->addWidget(komp);

    auto* geordnet = new QGroupBox(rueckgemeldet ? QStringLiteral("g&eordnet nach") : QStringLiteral("G&eordnet nach"));
    auto* gh = new QHBoxLayout(geordnet);
    lvQuelle = new QListWidget;
    lvZiel = new QListWidget;
    auto* knoepfe = new QVBoxLayout;
    cmdRight = new QPushButton(QStringLiteral(">"));
    cmdRightAll = new QPushButton(QStringLiteral(">>|"));
    cmdLeft = new QPushButton(QStringLiteral("<"));
    cmdLeftAll = new QPushButton(QStringLiteral("|<<"));
    for (QPushButton* b : {cmdRight, cmdRightAll, cmdLeft, cmdLeftAll}) knoepfe->addWidget(b);
    auto* hoch = new QVBoxLayout;
    cmdUp = new QPushButton(QStringLiteral("<"));
    cmdDown = new QPushButton(QStringLiteral(">"));
    hoch->addWidget(cmdUp);
    hoch->addWidget(cmdDown);
    gh->addWidget(lvQuelle);
    gh->addLayout(knoepfe);
    gh->addWidget(lvZiel);
    gh->addLayout(hoch);
    top->addWidget(geordnet, 1);

    auto* ausw = new QGroupBox(QStringLiteral("&Auswertung von"));
    auto* av = new QVBoxLayout(ausw);
    cmbAuswertung = new QComboBox;
    // Index 0 means time and index 1 means material; wert() depends on this order.
    cmbAuswertung->addItems(rueckgemeldet ? QStringList{QStringLiteral("Rückgem. Zeitaufwand"), QStringLiteral("Rückgem. Materialaufwand")}
                                          : QStringList{QStringLiteral("Geplanter Zeitaufwand"), QStringLiteral("Geplanter Materialverbrauch")});
    av->addWidget(cmbAuswertung);
    cmdStatistik = new QPushButton(QStringLiteral("&Statistik erstellen"));
    // Enter in a box runs the statistics.
    cmdStatistik->setDefault(true);
    av->addWidget(cmdStatistik);
    top->addWidget(ausw);

    auto* exp = new QVBoxLayout;
    cmdExportieren = new QPushButton(QStringLiteral("Statistik expor-\ntieren (A&ccess)"));
    cmdExportierenExcel = new QPushButton(QStringLiteral("Statistik expor-\ntieren (E&xcel)"));
    exp->addWidget(cmdExportieren);
    exp->addWidget(cmdExportierenExcel);
    top->addLayout(exp);

    ProgressBar = new QProgressBar;
    lvStatistik = new QTableView;
    lvStatistik->setModel(&modell);
    lvStatistik->verticalHeader()->hide();
    lvStatistik->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvStatistik->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(ProgressBar);
    v->addWidget(lvStatistik, 1);
    resize(900, 560);

    // The caption of the value column depends on wert(), so picking another value kind rebuilds
    // the header.
    connect(cmbAuswertung, qOverload<int>(&QComboBox::activated), this, [this] { StatistikSpalten(); });
    connect(cmdRight, &QPushButton::clicked, this, &frmStatistikAufwand::cmdRight_Click);
    connect(cmdRightAll, &QPushButton::clicked, this, &frmStatistikAufwand::cmdRightAll_Click);
    connect(cmdLeft, &QPushButton::clicked, this, &frmStatistikAufwand::cmdLeft_Click);
    connect(cmdLeftAll, &QPushButton::clicked, this, &frmStatistikAufwand::cmdLeftAll_Click);
    connect(cmdUp, &QPushButton::clicked, this, &frmStatistikAufwand::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmStatistikAufwand::cmdDown_Click);
    connect(optAusgewaehlt, &QRadioButton::clicked, this, &frmStatistikAufwand::optAusgewaehlt_Click);
    connect(cmdStatistik, &QPushButton::clicked, this, [this] { cmdStatistik_Click(); });
    connect(cmdExportieren, &QPushButton::clicked, this, &frmStatistikAufwand::cmdExportieren_Click);
    connect(cmdExportierenExcel, &QPushButton::clicked, this, &frmStatistikAufwand::cmdExportierenExcel_Click);
}

// Resets the window to its opening state: the current year, weeks 01 to 52, all offered keys in
// the source list, an empty target list, "alle" selected, and a header that has only the value
// column.
void frmStatistikAufwand::vorbelegen(const QList<statistik::Schluessel>& angebot)
{
    cmbAuswertung->setCurrentIndex(0);
    // Pads the year with leading zeros to four digits.
    const QString jahr = QString::number(Today().year()).rightJustified(4, QLatin1Char('0'));
    txtJahrVon->setText(jahr);
    txtJahrBis->setText(jahr);
    txtWocheVon->setText(QStringLiteral("01"));
    txtWocheBis->setText(QStringLiteral("52"));
    lvQuelle->clear();
    lvZiel->clear();
    int breit = 0;
    for (const statistik::Schluessel& s : angebot) {
        lvQuelle->addItem(neuesItem(s.text, s.feld));
        breit = std::max(breit, lvQuelle->fontMetrics().horizontalAdvance(s.text));
    }
    // Both key lists show every key whole, with room for the scroll bar.
    const int rand = 2 * lvQuelle->frameWidth() + cellPadding(lvQuelle) +
                     lvQuelle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lvQuelle);
    for (QListWidget* l : {lvQuelle, lvZiel}) l->setMinimumWidth(breit + rand);
    optAlle->setChecked(true);
    StatistikSpalten();
}

// Rebuilds the key list from the target list in its displayed order, taking each field name from
// the item's role.
QList<statistik::Schluessel> frmStatistikAufwand::gewaehlt() const
{
    QList<statistik::Schluessel> l;
    for (int i = 0; i < lvZiel->count(); ++i) l << statistik::Schluessel{lvZiel->item(i)->text(), lvZiel->item(i)->data(kFeldRolle).toString()};
    return l;
}

Wert frmStatistikAufwand::wert() const
{
    return cmbAuswertung->currentIndex() == 0 ? Wert::Zeit : Wert::Material;
}

// The fields list runs parallel to the header. For example, if keys A and B are chosen with time
// as the value kind, the header is [A, B, WertSpalte(Zeit)] and the fields are [a, b, ""]. The
// empty field marks the value column.
void frmStatistikAufwand::StatistikSpalten()
{
    QStringList kopf, felder;
    for (const statistik::Schluessel& s : gewaehlt()) {
        kopf << s.text;
        felder << s.feld;
    }
    kopf << WertSpalte(wert());
    felder << QString();
    modell.setKopf(kopf, felder);
    spaltenEinpassen(false);
}

// With nachInhalt false, each column only gets its caption-based width, as after a header change
// without data. With true, each column is also fitted to its contents but never made narrower than
// that caption-based width.
void frmStatistikAufwand::spaltenEinpassen(bool nachInhalt)
{
    QHeaderView* kopf = lvStatistik->horizontalHeader();
    const int letzte = modell.columnCount() - 1;
    for (int c = 0; c <= letzte; ++c) {
        // The list's standard column of 1440 twips; the value column at least
        // as wide as a sum in the ten thousands.
        const int breite = fitHeaderSection(kopf, c, 1440, c == letzte ? QStringLiteral("12345,67") : QString());
        if (!nachInhalt) continue;
        lvStatistik->resizeColumnToContents(c);
        if (kopf->sectionSize(c) < breite) kopf->resizeSection(c, breite);
    }
}

// Searches the source list first, then the target list, and takes out the first item whose field
// equals komponentenFeld(). The caller must insert the returned item somewhere. Returns null if no
// such item exists.
QListWidgetItem* frmStatistikAufwand::komponenteNehmen()
{
    const QString feld = komponentenFeld();
    for (QListWidget* l : {lvQuelle, lvZiel})
        for (int i = 0; i < l->count(); ++i)
            if (l->item(i)->data(kFeldRolle).toString() == feld) return l->takeItem(i);
    return nullptr;
}

// Applies only to the reported variant with "ausgewählte" selected. The component key is taken
// from either list and put at the top of the target list, so after every move it leads the
// grouping again.
void frmStatistikAufwand::komponenteZuerst()
{
    if (!rueckgemeldet_ || !optAusgewaehlt->isChecked()) return;
    if (QListWidgetItem* k = komponenteNehmen()) lvZiel->insertItem(0, k);
}

void frmStatistikAufwand::cmdRight_Click()
{
    // Only an item that is both current and selected is moved, so a current item whose selection
    // was cleared stays where it is.
    if (QListWidgetItem* i = lvQuelle->currentItem(); i && i->isSelected()) lvZiel->addItem(lvQuelle->takeItem(lvQuelle->row(i)));
    StatistikSpalten();
}

void frmStatistikAufwand::cmdRightAll_Click()
{
    while (lvQuelle->count() > 0) lvZiel->addItem(lvQuelle->takeItem(0));
    StatistikSpalten();
}

void frmStatistikAufwand::cmdLeft_Click()
{
    QListWidgetItem* i = lvZiel->currentItem();
    if (i && i->isSelected()) {
        // The planned variant locks the key by its caption "Komponente". The reported variant lets
        // it move, and komponenteZuerst then puts it back at the top.
        const bool gesperrt = !rueckgemeldet_ && optAusgewaehlt->isChecked() && i->text() == QLatin1String("Komponente");
        if (!gesperrt) lvQuelle->addItem(lvZiel->takeItem(lvZiel->row(i)));
    }
    komponenteZuerst();
    // A key that stays chosen ("Komponente" put first again) stays the
    // highlighted one, so that a second "<" cannot take another key.
    if (i && lvZiel->row(i) >= 0) {
        lvZiel->setCurrentItem(i);
        i->setSelected(true);
    }
    StatistikSpalten();
}

// Moves every key back to the source list. In "ausgewählte" mode, optAusgewaehlt_Click returns the
// component key to the target list and rebuilds the header itself.
void frmStatistikAufwand::cmdLeftAll_Click()
{
    while (lvZiel->count() > 0) lvQuelle->addItem(lvZiel->takeItem(0));
    if (optAusgewaehlt->isChecked()) {
        optAusgewaehlt_Click();
        return;
    }
    StatistikSpalten();
}

void frmStatistikAufwand::cmdUp_Click()
{
    QListWidgetItem* i = lvZiel->currentItem();
    const int r = i ? lvZiel->row(i) : -1;
    // No move happens when there is no current item or it is already in the first row.
    if (r <= 0) return;
    lvZiel->insertItem(r - 1, lvZiel->takeItem(r));
    // In the reported variant this can undo the move. With [Komponente, X], moving X up gives [X,
    // Komponente], and the component is then put first again.
    komponenteZuerst();
    lvZiel->setCurrentItem(i);
    StatistikSpalten();
}

void frmStatistikAufwand::cmdDown_Click()
{
    QListWidgetItem* i = lvZiel->currentItem();
    const int r = i ? lvZiel->row(i) : -1;
    // The last row, or no current item, has nothing to move down past.
    if (r < 0 || r >= lvZiel->count() - 1) return;
    lvZiel->insertItem(r + 1, lvZiel->takeItem(r));
    komponenteZuerst();
    lvZiel->setCurrentItem(i);
    StatistikSpalten();
}

// Runs on every click of "ausgewählte", even if it was already checked. In both variants, the
// component key is moved from wherever it is to the top of the target list and highlighted.
void frmStatistikAufwand::optAusgewaehlt_Click()
{
    if (QListWidgetItem* k = komponenteNehmen()) {
        lvZiel->insertItem(0, k);
        lvZiel->setCurrentItem(k);
    }
    StatistikSpalten();
}

// Both week boxes are normalized and show the normalized text. The first invalid box gets the
// caller's message and is selected, and the method returns false.
bool frmStatistikAufwand::wochenPruefen(const QString& meldung)
{
    txtWocheVon->setText(WocheZweistellig(txtWocheVon->text()));
    txtWocheBis->setText(WocheZweistellig(txtWocheBis->text()));
    if (!statistik::WocheGueltig(txtWocheVon->text())) {
        ShowMessage(meldung, vbExclamation);
        txtWocheVon->setFocus();
        txtWocheVon->selectAll();
        return false;
    }
    if (!statistik::WocheGueltig(txtWocheBis->text())) {
        ShowMessage(meldung, vbExclamation);
        txtWocheBis->setFocus();
        txtWocheBis->selectAll();
        return false;
    }
    return true;
}

void frmStatistikAufwand::cmdExportieren_Click()
{
    if (!StatistikErlaubt()) return;
    ListenExport e;
    e.liste = &modell.liste();
    // The keys as they stand now; their sizes are read once the file is chosen.
    const QList<statistik::Schluessel> schluessel = gewaehlt();
    const QString wertSpalte = WertSpalte(wert());
    e.felderLesen = [this, schluessel, wertSpalte] {
        QList<Feld> felder;
        for (const statistik::Schluessel& s : schluessel)
            felder << Feld{s.text, s.feld == komponentenFeld() ? 100 : feldGroesse(s.feld)};
        return felder << Feld{wertSpalte, 20};
    };
    e.tabelle = tabellenName();
    e.vorgabeAccess = vorgabeAccess_;
    // The reported variant passes an empty error intro.
    e.fehlerEinleitung = rueckgemeldet_ ? QString() : QStringLiteral("Es ist ein Fehler aufgetreten. ");
    // The export reads the list as it stands: its columns follow the keys of the last change.
    ExportAccess(e);
}

void frmStatistikAufwand::cmdExportierenExcel_Click()
{
    if (!StatistikErlaubt()) return;
    ListenExport e;
    e.liste = &modell.liste();
    // The Excel sheet is named after the chosen value kind.
    e.blatt = cmbAuswertung->currentText();
    e.vorgabeExcel = vorgabeExcel_;
    ExportExcel(e);
}

// ---- planned effort ----------------------------------------------------------

frmStatistikGeplant::frmStatistikGeplant(QWidget* parent) : frmStatistikAufwand(false, parent)
{
    setWindowTitle(QStringLiteral("Geplanter Aufwand"));
    vorgabeAccess_ = QStringLiteral("QOR_GeplanterAufwand.mdb");
    vorgabeExcel_ = QStringLiteral("QOR_GeplanterAufwand.xlsx");
    // vorbelegen is called after the default file names are set, offering the planned keys.
    vorbelegen(SchluesselGeplant());
}

void frmStatistikGeplant::zeig()
{
    if (!StatistikErlaubt()) return;
    frmStatistikGeplant f;
    f.exec();
}

QString frmStatistikGeplant::tabellenName() const
{
    // The table is named exactly after the chosen value kind.
    return cmbAuswertung->currentText();
}

int frmStatistikGeplant::feldGroesse(const QString& feld) const
{
    // Looks up the field's size in the definition of ProtokollPositionen, ignoring case, and uses
    // 50 if the field is not found.
    for (const db::FieldDef& f : db::Database::program()->tableDef(QStringLiteral("ProtokollPositionen")).fields)
        if (f.name.compare(feld, Qt::CaseInsensitive) == 0) return f.size;
    return 50;
}

void frmStatistikGeplant::cmdStatistik_Click()
{
    if (!StatistikErlaubt()) return;
    if (!wochenPruefen(QStringLiteral("Nur Wochen von 1 bis 52 zulässig"))) return;
    GeplantParameter p;
    const auto vj = planung::Ganzzahl(txtJahrVon->text());
    const auto bj = planung::Ganzzahl(txtJahrBis->text());
    p.vonWoche = txtWocheVon->text().toInt();
    p.bisWoche = txtWocheBis->text().toInt();
    // Compares absolute weeks so a range may cross a year boundary: week 40 of one year to week 5
    // of the next passes. The check runs only when both years parse; otherwise the DbError 13
    // below reports them.
    if (vj && bj && planung::AbsoluteWoche(*vj, p.vonWoche) > planung::AbsoluteWoche(*bj, p.bisWoche)) {
        ShowMessage(QStringLiteral("Das 'Bis-Datum' darf nicht kleiner als das 'Von-Datum' sein"), vbExclamation);
        txtWocheBis->setFocus();
        return;
    }
    Fortschrittstand vorher(ProgressBar);
    try {
        if (!vj || !bj) throw db::DbError(13, QStringLiteral("Typen unverträglich"));
        p.vonJahr = *vj;
        p.bisJahr = *bj;
        p.alle = optAlle->isChecked();
        if (!p.alle) p.auswahl = AuswahlDesHauptfensters();
        p.schluessel = gewaehlt();
        p.wert = wert();
        core::WaitPointer wait;
        const Statistikliste l = GeplanterAufwand(*db::Database::program(), p, [this](int i, int n) {
            ProgressBar->setMaximum(n);
            ProgressBar->setValue(i);
        });
        modell.setListe(l);
        spaltenEinpassen(true);
        // Reached only after the list is set and the columns are fitted. A DbError skips both this
        // call and the success message.
        vorher.behalten();
    } catch (const db::DbError& e) {
        // Said once; the window keeps the list and the choices it had.
        FehlerMelden(e.number(), e.description());
        return;
    }
    ShowMessage(QStringLiteral("Die Statistik wurde erstellt"), vbExclamation);
}

// ---- reported effort ---------------------------------------------------------

frmStatistikRueckgemeldet::frmStatistikRueckgemeldet(QWidget* parent) : frmStatistikAufwand(true, parent)
{
    setWindowTitle(QStringLiteral("Zurückgemeldeter Aufwand"));
    vorgabeAccess_ = QStringLiteral("QOR_Rueckgemeldet.mdb");
    vorgabeExcel_ = QStringLiteral("QOR_Rueckgemeldet.xlsx");
    // Offers the reported keys once the default file names are set.
    vorbelegen(SchluesselRueckgemeldet());
}

void frmStatistikRueckgemeldet::zeig()
{
    if (!StatistikErlaubt()) return;
    frmStatistikRueckgemeldet f;
    f.exec();
}

QString frmStatistikRueckgemeldet::tabellenName() const
{
    // The engine allows no period in a table name: "Rückgem. Zeitaufwand" -> "Rückgem Zeitaufwand".
    return cmbAuswertung->currentText().remove(QLatin1Char('.'));
}

int frmStatistikRueckgemeldet::feldGroesse(const QString& feld) const
{
    // Sizes come from the auftrag table definition, ignoring case, with 50 if the field is not
    // found.
    for (const db::FieldDef& f : db::schema::auftragTable().fields)
        if (f.name.compare(feld, Qt::CaseInsensitive) == 0) return f.size;
    return 50;
}

void frmStatistikRueckgemeldet::cmdStatistik_Click()
{
    if (!StatistikErlaubt()) return;
    if (!wochenPruefen(QStringLiteral("Nur Wochen von 1 bis 52 sind zulässig"))) return;
    // With a single year, the normalized two-digit weeks can be compared directly as text. Equal
    // weeks pass.
    if (txtWocheBis->text() < txtWocheVon->text()) {
        ShowMessage(QStringLiteral("Das 'Bis-Datum' darf nicht kleiner als das 'Von-Datum' sein"), vbExclamation);
        txtWocheBis->setFocus();
        return;
    }
    RueckParameter p;
    // Only the first year box counts; an unusable year gives an empty string.
    p.jahr = JahrVierstellig(txtJahrVon->text());
    p.vonWoche = txtWocheVon->text();
    p.bisWoche = txtWocheBis->text();
    db::Database& d = *db::Database::program();
    Fortschrittstand vorher(ProgressBar);
    try {
        // A missing year or a missing archive table is reported before the run starts. Returning
        // here skips the progress and leaves the list unchanged.
        if (p.jahr.isEmpty() || !d.tableExists(statistik::ArchivTabelle(p.jahr))) {
            ShowMessage(QStringLiteral("Für dieses Jahr existieren keine verbuchten Rückmeldungen"), vbCritical);
            return;
        }
        p.alle = optAlle->isChecked();
        if (!p.alle) p.auswahl = AuswahlDesHauptfensters();
        p.schluessel = gewaehlt();
        p.wert = wert();
        core::WaitPointer wait;
        modell.setListe(RueckgemeldeterAufwand(d, p, [this](int i, int n) {
            ProgressBar->setMaximum(n);
            ProgressBar->setValue(i);
        }));
        spaltenEinpassen(true);
        vorher.behalten();
    } catch (const db::DbError& e) {
        // Said once; the window keeps the list and the choices it had.
        if (e.number() == db::errTableNotFound) ShowMessage(QStringLiteral("Für dieses Jahr existieren keine verbuchten Rückmeldungen"), vbCritical);
        else FehlerMelden(e.number(), e.description());
        return;
    }
    ShowMessage(QStringLiteral("Statistik wurde erstellt"), vbExclamation);
}
