/*
 * Builds the planning dialog: a year field and week box with a planning button, progress bar and
 * status line, and three filter boxes with catalog buttons and two print buttons. A complete year
 * reloads the planned weeks from Auftrag. Leaving the week box reloads the trade, cost-centre and
 * localisation lists for that week. The buttons pass the boxes' texts to planung::Planen or
 * planung::Print_Auftraege, which report back through status, progress and pointer callbacks, and
 * afterwards year and week show as those runs checked them. A Werker's trade filter is fixed to
 * strWerkerGewerk, and an Auswerter cannot plan.
 */
#include "planning/frmAuftragsplanung.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/eingaberegel.h"
#include "core/clock.h"
#include "core/conv.h"
#include "core/frmLogin.h"
#include "core/errorreport.h"
#include "core/hourglass.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "explorer/frmKatalog.h"
#include "planning/auftragsdruck.h"
#include "planning/planungslauf.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"

namespace {
// When set, zeig shows the window and hands it to this function instead of running its own modal
// loop. It is shared by every window of this class.
std::function<void(frmAuftragsplanung&)> g_modalRunner;

int feldgroesse(db::Database& db, const QString& tabelle, const QString& feld)
{
    // Looks up the field's size, ignoring case in the name. A field the table lacks gives 0, which
    // Vorbereiten raises to 1.
    for (const db::FieldDef& f : db.tableDef(tabelle).fields)
        if (f.name.compare(feld, Qt::CaseInsensitive) == 0) return f.size;
    return 0;
}

// Collects the first column of each query row, as the week and filter lists need.
QStringList spalte(const QList<QVariantList>& zeilen)
{
    QStringList l;
    for (const QVariantList& z : zeilen) l << Nz(z.value(0));
    return l;
}
}  // namespace

// Builds the widgets and sets texts and rights. Reading data is left to Vorbereiten, which zeig
// calls before showing the window.
frmAuftragsplanung::frmAuftragsplanung(QWidget* parent) : QDialog(parent), db_(db::Database::program())
{
    setObjectName(QStringLiteral("frmAuftragsplanung"));
    buildWindow();
    Form_Load();
}

void frmAuftragsplanung::setModalRunner(std::function<void(frmAuftragsplanung&)> runner)
{
    g_modalRunner = std::move(runner);
}

db::Database& frmAuftragsplanung::database() const
{
    return *db_;
}

void frmAuftragsplanung::buildWindow()
{
    // With autoDefault off, Return does not press a button of the dialog. The key handlers decide
    // what Return does.
    auto knopf = [this](QPushButton*& b, const char* name) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
    };
    // Editable boxes accept free text, such as LIKE patterns for the filters, but never add it to
    // their list. The event filter routes their keys and focus loss to the window.
    auto box = [this](QComboBox*& c, const char* name) {
        c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        c->setMinimumWidth(220);
        eingabe::ohneErgaenzung(c);
        c->installEventFilter(this);
    };

    fraPlanung = new QGroupBox(this);
    lblJahr = new QLabel(fraPlanung);
    txtJahr = new QLineEdit(fraPlanung);
    txtJahr->setObjectName(QStringLiteral("txtJahr"));
    txtJahr->setMaxLength(4);
    eingabe::markiereBeimFokus(txtJahr);
    txtJahr->installEventFilter(this);
    lblWoche = new QLabel(fraPlanung);
    box(dbcWoche, "dbcWoche");
    dbcWoche->lineEdit()->setMaxLength(2);
    // Year and week take digits only, also when pasted or dropped.
    eingabe::setzeRegel(txtJahr, eingabe::Art::Jahr);
    eingabe::setzeRegel(dbcWoche, eingabe::Art::Ziffern);
    eingabe::markiereBeimFokus(dbcWoche);
    knopf(cmdPlanen, "cmdPlanen");
    ProgressBar = new QProgressBar(fraPlanung);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    lblTitel = new QLabel(fraPlanung);
    lblTitel->setObjectName(QStringLiteral("lblTitel"));
    lblJahr->setBuddy(txtJahr);
    lblWoche->setBuddy(dbcWoche);

    auto* gp = new QGridLayout(fraPlanung);
    gp->addWidget(lblJahr, 0, 0);
    gp->addWidget(txtJahr, 0, 1);
    gp->addWidget(lblWoche, 0, 2);
    gp->addWidget(dbcWoche, 0, 3);
    gp->addWidget(cmdPlanen, 0, 4);
    gp->addWidget(ProgressBar, 1, 0, 1, 5);
    gp->addWidget(lblTitel, 2, 0, 1, 5);

    fraDruck = new QGroupBox(this);
    lblGewerk = new QLabel(fraDruck);
    box(dbcGewerk, "dbcGewerk");
    knopf(cmdGewerk, "cmdGewerk");
    lblKostenstelle = new QLabel(fraDruck);
    box(dbcKostenstelle, "dbcKostenstelle");
    knopf(cmdKostenstelle, "cmdKostenstelle");
    lblLokalisierung = new QLabel(fraDruck);
    box(dbcLokalisierung, "dbcLokalisierung");
    knopf(cmdLokalisierung, "cmdLokalisierung");
    knopf(cmdDrucken, "cmdDrucken");
    knopf(cmdDruckVorschau, "cmdDruckVorschau");
    lblGewerk->setBuddy(dbcGewerk);
    lblKostenstelle->setBuddy(dbcKostenstelle);
    lblLokalisierung->setBuddy(dbcLokalisierung);
    for (QPushButton* k : {cmdGewerk, cmdKostenstelle, cmdLokalisierung}) k->setFixedWidth(28);

    auto* gd = new QGridLayout(fraDruck);
    int r = 0;
    for (auto [l, c, k] : {std::tuple{lblGewerk, dbcGewerk, cmdGewerk},
                           std::tuple{lblKostenstelle, dbcKostenstelle, cmdKostenstelle},
                           std::tuple{lblLokalisierung, dbcLokalisierung, cmdLokalisierung}}) {
        gd->addWidget(l, r, 0);
        gd->addWidget(c, r, 1);
        gd->addWidget(k, r, 2);
        ++r;
    }
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(cmdDrucken);
    knoepfe->addWidget(cmdDruckVorschau);
    gd->addLayout(knoepfe, r, 0, 1, 3);

    auto* v = new QVBoxLayout(this);
    v->addWidget(fraPlanung);
    v->addWidget(fraDruck);
    // A dialog of fixed size: the desktop gives it no resize handle.
    v->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdPlanen, &QPushButton::clicked, this, [this] { cmdPlanen_Click(); });
    connect(cmdDrucken, &QPushButton::clicked, this, [this] { cmdDrucken_Click(); });
    connect(cmdDruckVorschau, &QPushButton::clicked, this, [this] { cmdDruckVorschau_Click(); });
    connect(cmdGewerk, &QPushButton::clicked, this, [this] { cmdGewerk_Click(); });
    connect(cmdKostenstelle, &QPushButton::clicked, this, [this] { cmdKostenstelle_Click(); });
    connect(cmdLokalisierung, &QPushButton::clicked, this, [this] { cmdLokalisierung_Click(); });
    // Only the year field reacts to each change. The week box acts on key presses and on losing
    // focus, through eventFilter.
    connect(txtJahr, &QLineEdit::textChanged, this, [this] { txtJahr_Change(); });
}

void frmAuftragsplanung::Form_Load()
{
    setWindowTitle(QStringLiteral("Auftragsplanung"));
    fraPlanung->setTitle(QStringLiteral("Auftragsplanung"));
    lblJahr->setText(QStringLiteral("&Jahr"));
    lblWoche->setText(QStringLiteral("&Woche"));
    cmdPlanen->setText(QStringLiteral("&Planen"));
    lblTitel->setText(QStringLiteral("Status: Warte auf Eingaben"));
    fraDruck->setTitle(QStringLiteral("Auftragsdruck"));
    lblGewerk->setText(QStringLiteral("&Gewerk"));
    lblKostenstelle->setText(QStringLiteral("&Kostenstelle"));
    lblLokalisierung->setText(QStringLiteral("&Lokalisierung"));
    cmdGewerk->setText(QStringLiteral("K"));
    cmdKostenstelle->setText(QStringLiteral("K"));
    cmdLokalisierung->setText(QStringLiteral("K"));
    cmdGewerk->setToolTip(QStringLiteral(" Gewerke-Katalog "));
    cmdKostenstelle->setToolTip(QStringLiteral(" Kostenstellen-Katalog "));
    cmdLokalisierung->setToolTip(QStringLiteral(" Lokalisierungs-Katalog "));
    cmdDrucken->setText(QStringLiteral("&Drucken"));
    cmdDruckVorschau->setText(QStringLiteral("Druck - &Vorschau"));
    // The range stays 0 to 1 until a planning run sets the real maximum.
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);

    const QString level = frmLogin::UserLevel;
    // An Auswerter can print but cannot plan.
    if (level == QLatin1String("Auswerter")) cmdPlanen->setEnabled(false);
    if (werker()) {
        dbcGewerk->setEditText(strWerkerGewerk);
        dbcGewerk->setEnabled(false);
        cmdGewerk->setEnabled(false);
    }
}

bool frmAuftragsplanung::werker() const
{
    return frmLogin::UserLevel == QLatin1String("Werker");
}

void frmAuftragsplanung::Vorbereiten()
{
    // The wait pointer lasts until the method returns, also when a read throws.
    const core::WaitPointer warten;
    // Read first: the field sizes and the planned weeks of the year.
    const QString jahr = Format(QVariant(Today().year()), QStringLiteral("0000"));
    const int gewerk = feldgroesse(database(), QStringLiteral("Auftrag"), QStringLiteral("Ausfuehrender"));
    const int kostenstelle = feldgroesse(database(), QStringLiteral("ProtokollKopf"), QStringLiteral("Kostenstelle"));
    const int lokalisierung = feldgroesse(database(), QStringLiteral("ProtokollKopf"), QStringLiteral("Lokalisierung"));
    // All reads happen before any widget changes, so a failing read leaves the window untouched
    // and zeig does not show it.
    const QStringList wochen = wochenLesen(jahr);
    // Typing stops at the size of the field behind each filter.
    dbcGewerk->lineEdit()->setMaxLength(qMax(1, gewerk));
    dbcKostenstelle->lineEdit()->setMaxLength(qMax(1, kostenstelle));
    dbcLokalisierung->lineEdit()->setMaxLength(qMax(1, lokalisierung));
    {
        // Signals are blocked so that setting the year does not run txtJahr_Change and read the
        // weeks a second time.
        const QSignalBlocker still(txtJahr);
        txtJahr->setText(jahr);
    }
    dbcWoche->setEditText(QString());
    eingabe::eintraegeSetzen(dbcWoche, wochen);
}

void frmAuftragsplanung::zeig()
{
    // Each call creates a new window of its own.
    frmAuftragsplanung w;
    // A window whose weeks cannot be read is not shown.
    try {
        w.Vorbereiten();
    } catch (...) {
        ShowErrorAborted(QStringLiteral("Die Auftragsplanung wurde nicht geöffnet"), db::Vorhaben::Oeffnen);
        return;
    }
    // The window is used with the normal pointer, whatever its caller shows.
    print::restoreNormalPointer();
    w.setModal(true);
    if (g_modalRunner) {
        w.show();
        g_modalRunner(w);
        return;
    }
    w.exec();
}

void frmAuftragsplanung::beep()
{
    // Counts each refused key before sounding the beep.
    ++beeps_;
    QApplication::beep();
}

std::function<void(bool)> frmAuftragsplanung::sanduhr(std::optional<core::WaitPointer>& warten)
{
    // The returned function holds a reference to the caller's optional, so that optional must
    // outlive every call. true creates the wait pointer only if none exists, false ends it.
    return [&warten](bool an) {
        if (!an)
            warten.reset();
        else if (!warten)
            warten.emplace();
    };
}

void frmAuftragsplanung::status(const QString& text)
{
    lblTitel->setText(text);
    // repaint draws the text at once, without waiting for the next pass of the event loop.
    lblTitel->repaint();
}

void frmAuftragsplanung::fortschritt(int wert)
{
    // The bar moves in steps of a hundredth, so that long runs stay fast.
    if (wert == 0 || wert >= ProgressBar->maximum() || wert % fortschrittSchritt_ == 0) {
        ProgressBar->setValue(qMin(wert, ProgressBar->maximum()));
        ProgressBar->repaint();
    }
}

QStringList frmAuftragsplanung::wochenLesen(const QString& jahr) const
{
    // Weeks are returned as stored, in the database's sort order of the Woche column.
    return spalte(database().query(QStringLiteral("SELECT DISTINCT [Woche] FROM [Auftrag] WHERE [Jahr] = ? ORDER BY [Woche]"),
                                   {jahr}));
}

void frmAuftragsplanung::wochenListeLesen()
{
    // The weeks of another year are no weeks of this one: a list that cannot
    // be read is empty, and the user is told why.
    try {
        eingabe::eintraegeSetzen(dbcWoche, wochenLesen(txtJahr->text()));
    } catch (...) {
        eingabe::eintraegeSetzen(dbcWoche, {});
        ShowErrorAborted(QStringLiteral("Die geplanten Wochen des Jahres ") + txtJahr->text() +
                             QStringLiteral(" konnten nicht gelesen werden; die Liste der Wochen ist leer"),
                         db::Vorhaben::Oeffnen);
    }
}

void frmAuftragsplanung::filterZuruecksetzen()
{
    // A Werker's trade box goes back to the own trade, any other user's box to empty.
    dbcGewerk->setEditText(werker() ? strWerkerGewerk : QString());
    dbcKostenstelle->setEditText(QString());
    dbcLokalisierung->setEditText(QString());
}

void frmAuftragsplanung::filterListenLesen()
{
    const QString jahr = txtJahr->text();
    const QString woche = dbcWoche->currentText();
    // The three lists are read before any is filled. Lists that cannot be
    // read are empty (those shown belong to another week), and the user is
    // told once why.
    QList<QStringList> listen;
    try {
        // Each list is read with the same year and week. The field name passes through quoteName
        // before it enters the SQL.
        for (const char* feld : {"Ausfuehrender", "Kostenstelle", "Lokalisierung"}) {
            const QString f = db::Database::quoteName(QLatin1String(feld));
            listen << spalte(database().query(
                QStringLiteral("SELECT DISTINCT %1 FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ? ORDER BY %1").arg(f),
                {jahr, woche}));
        }
    } catch (...) {
        for (QComboBox* box : {dbcGewerk, dbcKostenstelle, dbcLokalisierung}) eingabe::eintraegeSetzen(box, {});
        ShowErrorAborted(QStringLiteral("Die Auswahllisten der Woche ") + woche + QLatin1Char('/') + jahr +
                             QStringLiteral(" konnten nicht gelesen werden; sie sind leer"),
                         db::Vorhaben::Oeffnen);
        return;
    }
    eingabe::eintraegeSetzen(dbcGewerk, listen.at(0));
    eingabe::eintraegeSetzen(dbcKostenstelle, listen.at(1));
    eingabe::eintraegeSetzen(dbcLokalisierung, listen.at(2));
}

void frmAuftragsplanung::FillFilterCombos()
{
    // Needs a week of at least two characters, so a single "5" reads nothing.
    if (dbcWoche->currentText().size() < 2) return;
    filterZuruecksetzen();
    filterListenLesen();
}

void frmAuftragsplanung::txtJahr_Change()
{
    // Reacts only once the year has four characters. The week is cleared before the read and again
    // after the list is filled, so the box ends empty.
    if (txtJahr->text().size() < 4) return;
    dbcWoche->setEditText(QString());
    wochenListeLesen();
    dbcWoche->setEditText(QString());
}

bool frmAuftragsplanung::txtJahr_KeyPress(int key)
{
    // Return moves to the week box, and digits and Backspace pass to the field. Any other
    // character is swallowed with a beep. A printed character arrives as its character code, which
    // for digits equals Qt::Key_0 to Qt::Key_9.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        dbcWoche->setFocus();
        return true;
    }
    if (key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9)) return false;
    beep();
    return true;
}

bool frmAuftragsplanung::dbcWoche_KeyPress(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Return in the week box starts the planning at once.
        cmdPlanen_Click();
        return true;
    }
    if (key == Qt::Key_Backspace || (key >= Qt::Key_0 && key <= Qt::Key_9)) return false;
    beep();
    return true;
}

void frmAuftragsplanung::dbcWoche_LostFocus()
{
    const QString woche = dbcWoche->currentText();
    // Pads e.g. "5" to "05" before resetting the filters. The lists are read only for a non-empty
    // week, since an empty text compares below "0".
    if (!woche.isEmpty()) dbcWoche->setEditText(Format(woche, QStringLiteral("00")));
    filterZuruecksetzen();
    if (dbcWoche->currentText() >= QLatin1String("0")) filterListenLesen();
}

bool frmAuftragsplanung::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Printable characters go to the handlers as their character code, Return, Enter and
        // Backspace as their key. A true result consumes the event, and other keys, e.g. the
        // arrows, reach the widget untouched.
        const bool zeichen = !ke->text().isEmpty() && ke->text().at(0).isPrint();
        const bool steuer = ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter || ke->key() == Qt::Key_Backspace;
        if (watched == txtJahr && (zeichen || steuer)) return txtJahr_KeyPress(zeichen && !steuer ? ke->text().at(0).unicode() : ke->key());
        if (watched == dbcWoche && (zeichen || steuer)) return dbcWoche_KeyPress(zeichen && !steuer ? ke->text().at(0).unicode() : ke->key());
    } else if (t == QEvent::FocusOut && watched == dbcWoche) {
        // The user leaves the field for another one of the window; its own
        // list (also as it first opens) or a message over the window (the
        // window losing its activation) does not take the focus from the field.
        if (eingabe::verlaesst(static_cast<QFocusEvent*>(event))) dbcWoche_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// The boxes show year and week as the run will read them ("24" as "0024",
// "5" as "05") before it asks anything.
void frmAuftragsplanung::eingabenFormatieren()
{
    const planung::JahrWoche jw = planung::PruefeJahrWoche(txtJahr->text(), dbcWoche->currentText());
    eingabenZeigen(jw.jahr, jw.woche, planung::Eingabefeld::Keines);
}

void frmAuftragsplanung::cmdPlanen_Click()
{
    eingabenFormatieren();
    planung::PlanungsEingabe e{txtJahr->text(), dbcWoche->currentText(), frmLogin::UserLevel, strWerkerGewerk};
    // For a Werker who is not an Auswerter, the trade box is reset to the own trade before the
    // run.
    if (e.userLevel != QLatin1String("Auswerter") && werker()) dbcGewerk->setEditText(strWerkerGewerk);

    // A run that fails leaves status line and progress bar as they were.
    const QString statusVorher = lblTitel->text();
    const int maximumVorher = ProgressBar->maximum();
    std::optional<core::WaitPointer> warten;
    planung::PlanungsAnzeige a;
    a.status = [this](const QString& s) { status(s); };
    // The progress step is a hundredth of the maximum and at least 1, e.g. a maximum of 250 gives
    // 2.
    a.fortschrittMaximum = [this](int m) {
        ProgressBar->setRange(0, qMax(1, m));
        fortschrittSchritt_ = qMax(1, m / 100);
    };
    a.fortschritt = [this](int v) { fortschritt(v); };
    a.sanduhr = sanduhr(warten);

    const planung::PlanungsErgebnis r = planung::Planen(database(), e, a);
    // The pointer is also ended here, in case the run left it on.
    warten.reset();
    // NichtErlaubt leaves the window exactly as it was.
    if (r.ende == planung::PlanungsErgebnis::NichtErlaubt) return;
    if (r.ende == planung::PlanungsErgebnis::Fehler) {
        ProgressBar->setRange(0, maximumVorher);
        fortschritt(0);
        status(statusVorher);
        return;
    }
    eingabenZeigen(r.jahr, r.woche, r.fokus);
    // Only a completed planning rebuilds the filter lists for the planned week.
    if (r.ende == planung::PlanungsErgebnis::Geplant) {
        filterZuruecksetzen();
        filterListenLesen();
    }
}

void frmAuftragsplanung::cmdDrucken_Click()
{
    Print_Auftraege(false);
}

void frmAuftragsplanung::cmdDruckVorschau_Click()
{
    Print_Auftraege(true);
}

void frmAuftragsplanung::Print_Auftraege(bool vorschau)
{
    // PreviewMode is set here, and the print run sets it again from e.vorschau.
    PrinterF::instance().PreviewMode = vorschau;
    eingabenFormatieren();
    planung::DruckEingabe e;
    e.jahr = txtJahr->text();
    e.woche = dbcWoche->currentText();
    e.kostenstelle = dbcKostenstelle->currentText();
    e.lokalisierung = dbcLokalisierung->currentText();
    e.gewerk = dbcGewerk->currentText();
    e.userLevel = frmLogin::UserLevel;
    e.werkerGewerk = strWerkerGewerk;
    e.vorschau = vorschau;

    std::optional<core::WaitPointer> warten;
    planung::DruckAnzeige a;
    a.status = [this](const QString& s) { status(s); };
    a.sanduhr = sanduhr(warten);
    // The run overwrites Kopfwechsel with the group-change fields from the options, and the window
    // keeps them afterwards. Its maintenance-free week comment passes through unchanged.
    const planung::DruckErgebnis r = planung::Print_Auftraege(database(), e, Kopfwechsel, a);
    warten.reset();
    eingabenZeigen(r.jahr, r.woche, r.fokus);
}

// Year and week as the run or the print checked them; the focus to the
// field a message was about.
void frmAuftragsplanung::eingabenZeigen(const QString& jahr, const QString& woche, planung::Eingabefeld fokus)
{
    {
        // Signals are blocked so that showing the checked year does not reload the week list and
        // clear the week.
        const QSignalBlocker still(txtJahr);
        txtJahr->setText(jahr);
    }
    dbcWoche->setEditText(woche);
    if (fokus == planung::Eingabefeld::Jahr) txtJahr->setFocus();
    if (fokus == planung::Eingabefeld::Woche) dbcWoche->setFocus();
}

void frmAuftragsplanung::picker(frmKatalog* katalog, QComboBox* feld)
{
    // The focus goes to the box first, even when there is no catalog. A catalog that closes with
    // an empty Tag leaves the box's text as it was.
    feld->setFocus();
    if (!katalog) return;
    katalog->zeig(this, true);
    if (!katalog->Tag.isEmpty()) feld->setEditText(katalog->Tag);
}

void frmAuftragsplanung::cmdGewerk_Click()
{
    // For a Werker the button does nothing, so the trade filter stays the own trade.
    if (werker()) return;   // a Werker's trade filter stays the own trade
    picker(frmKatalogGewerk, dbcGewerk);
}

void frmAuftragsplanung::cmdKostenstelle_Click()
{
    picker(frmKatalogKostenstelle, dbcKostenstelle);
}

void frmAuftragsplanung::cmdLokalisierung_Click()
{
    picker(frmKatalogLokalisierung, dbcLokalisierung);
}
