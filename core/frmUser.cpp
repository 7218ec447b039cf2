#include "core/frmUser.h"

#include <QComboBox>
#include <QEvent>
#include <QShowEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <utility>
#include <QTreeWidget>
#include <QFontMetrics>
#include <algorithm>
#include <QVBoxLayout>

#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/password.h"
#include "core/userlevel.h"
#include "db/dberror.h"
#include "db/textcompare.h"

namespace {

const QString kFeldName = QStringLiteral("Name");
const QString kPasswortFeld = QStringLiteral("Paßwort");
const QString kLevel = QStringLiteral("Level");
const QString kAdministrator = QStringLiteral("Administrator");

enum Choice { StufeBenutzer = 0, StufeMaster = 1, StufeAdministrator = 2, StufeAuswerter = 3, StufeWerker = 4 };

// The legend: true for a heading, false for an indented item.
const struct {
    bool heading;
    const char* text;
} kLegende[] = {
    {true, "Erläuterungen:"},
    {true, "Administrator: darf alles"},
    {true, "Master: darf alles außer:"},
    {false, "- Benutzerverwaltung"},
    {true, "Benutzer: darf alles außer:"},
    {false, "- Benutzerverwaltung"},
    {false, "- Änderung von Standards"},
    {false, "- 'Massenänderung' von Stammdaten"},
    {true, "Werker: darf nur für 1 Gewerk:"},
    {false, "- Instandsetzungsaufträge erzeugen"},
    {false, "- Auftragsplanung durchführen"},
    {false, "- Aufträge drucken"},
    {false, "- Aufträge zurückmelden"},
    {true, "Auswerter: darf nur:"},
    {false, "- Listings drucken"},
    {false, "- Statistiken erstellen"},
};

// The administration of users needs one administrator: the last one may
// neither delete his own row nor give himself another level (passwords are
// kept as hashes only, so nobody could ever manage users again). Asked before
// the question; the write checks it again.
bool letzterAdministrator(db::DataControl& data)
{
    return data.database()
               ->scalar(QStringLiteral("SELECT COUNT(*) FROM [User] WHERE [Level] = ? COLLATE BINARY"), {kAdministrator})
               .toInt() <= 1;
}

const QString kEinzigerAdministrator = QStringLiteral("Sie sind der einzige Administrator. ");
const QString kWeitererAdministrator = QStringLiteral(" Legen Sie zuerst einen weiteren Administrator an.");

QString textEinzigerAdministrator(bool loeschen)
{
    return kEinzigerAdministrator +
           (loeschen ? QStringLiteral("Sie können Ihre Berechtigung nicht löschen.")
                     : QStringLiteral("Sie können Ihren Status nicht ändern.")) +
           kWeitererAdministrator;
}

void refuseDuplicate()
{
    ShowMessage(QStringLiteral("Dieser Benutzer existiert schon") + QStringLiteral(". ") +
                    QStringLiteral("Bitte benutzen Sie einen anderen Namen!"),
                vbExclamation);
}

}  // namespace

StoredLevelView storedLevelView(const QString& s)
{
    if (s == QLatin1String("Benutzer") || s == QLatin1String("User")) return {QStringLiteral("Benutzer"), StufeBenutzer};
    if (s == QLatin1String("Master")) return {s, StufeMaster};
    if (s == QLatin1String("Administrator")) return {s, StufeAdministrator};
    if (s == QLatin1String("Auswerter") || s == QLatin1String("Evaluator")) return {QStringLiteral("Auswerter"), StufeAuswerter};
    if (s.left(6) == QLatin1String("Werker") || s.left(6) == QLatin1String("Worker"))
        return {QStringLiteral("Werker") + s.mid(6), StufeWerker};
    return {s, -1};
}

QStringList userLevelChoices()
{
    return {QStringLiteral("Benutzer"), QStringLiteral("Master"), QStringLiteral("Administrator"),
            QStringLiteral("Auswerter"), QStringLiteral("Werker")};
}

bool sameUserName(const QString& a, const QString& b)
{
    return db::foldKey(a) == db::foldKey(b);
}

QString werkerLevel(const QString& trade)
{
    return QStringLiteral("Werker(") + trade.trimmed() + QLatin1Char(')');
}

frmUser::frmUser(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      DataUser(QStringLiteral("User"), db::RecordsetType::Dynaset)
{
    setObjectName(QStringLiteral("frmUser"));
    lvListView = new QTreeWidget(this);
    lvListView->setObjectName(QStringLiteral("lvListView"));
    lvListView->setRootIsDecorated(false);
    lvListView->setSelectionMode(QAbstractItemView::SingleSelection);
    lvListView->setColumnCount(2);
    lvListView->setMinimumWidth(300);
    lblName = new QLabel(this);
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    lblPasswort = new QLabel(this);
    txtPasswort = new QLineEdit(this);
    txtPasswort->setObjectName(QStringLiteral("txtPasswort"));
    txtPasswort->setEchoMode(QLineEdit::Password);
    txtPasswort->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    lblLevel = new QLabel(this);
    cmbLevel = new QComboBox(this);
    cmbLevel->setObjectName(QStringLiteral("cmbLevel"));
    lblName->setBuddy(txtName);
    lblPasswort->setBuddy(txtPasswort);
    lblLevel->setBuddy(cmbLevel);
    cmdNeu = new QPushButton(this);
    cmdUpdate = new QPushButton(this);
    cmdLoeschen = new QPushButton(this);
    cmdNeu->setObjectName(QStringLiteral("cmdNeu"));
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdLoeschen->setObjectName(QStringLiteral("cmdLoeschen"));
    for (QPushButton* b : {cmdNeu, cmdUpdate, cmdLoeschen}) b->setAutoDefault(false);

    auto* boxes = new QGridLayout;
    boxes->addWidget(lblName, 0, 0);
    boxes->addWidget(txtName, 0, 1);
    boxes->addWidget(lblPasswort, 1, 0);
    boxes->addWidget(txtPasswort, 1, 1);
    boxes->addWidget(lblLevel, 2, 0);
    boxes->addWidget(cmbLevel, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNeu);
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdLoeschen);
    boxes->addLayout(buttons, 3, 0, 1, 2);
    boxes->setRowStretch(4, 1);

    // The legend: text only, nothing here depends on it.
    auto* legend = new QFrame(this);
    legend->setFrameShape(QFrame::StyledPanel);
    auto* legendLines = new QVBoxLayout(legend);
    legendLines->setSpacing(1);
    lblLegende = new QLabel(legend);
    lblLegende->setObjectName(QStringLiteral("lblLegende"));
    lblLegende->setTextFormat(Qt::RichText);
    legendLines->addWidget(lblLegende);
    legendLines->addStretch();

    auto* right = new QVBoxLayout;
    right->addLayout(boxes);
    auto* main = new QHBoxLayout(this);
    main->addWidget(lvListView, 1);
    main->addLayout(right);
    main->addWidget(legend);
    // A dialog of fixed size: the desktop gives it no resize handle.
    main->setSizeConstraint(QLayout::SetFixedSize);

    txtName->installEventFilter(this);
    txtPasswort->installEventFilter(this);
    connect(cmdNeu, &QPushButton::clicked, this, &frmUser::cmdNeu_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmUser::cmdUpdate_Click);
    connect(cmdLoeschen, &QPushButton::clicked, this, &frmUser::cmdLoeschen_Click);
    connect(lvListView, &QTreeWidget::itemClicked, this, &frmUser::lvListView_ItemClick);
    connect(lvListView, &QTreeWidget::currentItemChanged, this, &frmUser::lvListView_ItemClick);

    Form_Load();
}

void frmUser::Form_Load()
{
    setWindowTitle(QStringLiteral("Benutzer"));
    lvListView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Status")});
    lblName->setText(QStringLiteral("Na&me"));
    lblPasswort->setText(QStringLiteral("&Passwort"));
    lblLevel->setText(QStringLiteral("&Status"));
    cmbLevel->addItems(userLevelChoices());
    cmbLevel->setCurrentIndex(0);
    cmdNeu->setText(QStringLiteral("&Neu"));
    cmdUpdate->setText(QStringLiteral("&Aktualisieren"));
    cmdLoeschen->setText(QStringLiteral("&Löschen"));
    QString html;
    for (const auto& line : kLegende) {
        const QString t = QString::fromUtf8(line.text).toHtmlEscaped();
        html += line.heading ? QStringLiteral("<div>%1</div>").arg(t)
                             : QStringLiteral("<div style=\"margin-left:16px\">%1</div>").arg(t);
    }
    lblLegende->setText(html);
}

// Runs when the window is shown; the program's own questions and input boxes
// in front of it do not count, so a command goes on with what the user left.
void frmUser::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !std::exchange(gelesen_, false)) Form_Activate();
}

void frmUser::zeig(QWidget* owner)
{
    frmUser dlg(owner);
    if (!dlg.Form_Activate(Vorhaben::NichtGeoeffnet)) return;
    dlg.gelesen_ = true;
    dlg.exec();
}

// Reads the users; when the read fails, says so in the words of what was
// under way (opening the window, or reading it anew while it is shown).
bool frmUser::Form_Activate(Vorhaben vorhaben)
{
    try {
        txtName->setMaxLength(DataUser.recordset().fieldSize(kFeldName));
        txtPasswort->setMaxLength(DataUser.recordset().fieldSize(kPasswortFeld));
        LadeBenutzerliste();
        return true;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(textStartError(e.number, e.description, vorhaben), vbCritical);
        return false;
    }
}

bool frmUser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == txtName) txtName->selectAll();
        if (watched == txtPasswort) txtPasswort->selectAll();
    }
    return QDialog::eventFilter(watched, event);
}

void frmUser::LadeBenutzerliste()
{
    fuelleListe();
    if (rows_.isEmpty()) return;
    const QSignalBlocker block(lvListView);
    lvListView->setCurrentItem(lvListView->topLevelItem(0));
    ZeigeBenutzer(1);
}

void frmUser::fuelleListe()
{
    const QSignalBlocker block(lvListView);
    // The users with the row each was read from: a write finds its user by
    // that row and what was read, never by its place in the list.
    const QVector<benutzer::Gelesen> alle = benutzer::alle(*DataUser.database());
    lvListView->clear();
    rows_.clear();
    for (const benutzer::Gelesen& g : alle) {
        if (g.name.isEmpty()) continue;
        auto* item = new QTreeWidgetItem(lvListView);
        item->setText(0, g.name);
        const QString level = g.level.toString();
        if (!level.isEmpty()) item->setText(1, storedLevelView(level).shown);
        rows_.append(g);
    }
    // The name column holds the longest name (or its caption) with room to
    // spare before the level column.
    lvListView->resizeColumnToContents(0);
    const QFontMetrics fm(lvListView->font());
    int names = fm.horizontalAdvance(lvListView->headerItem()->text(0));
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i)
        names = std::max(names, fm.horizontalAdvance(lvListView->topLevelItem(i)->text(0)));
    lvListView->setColumnWidth(0, std::max(lvListView->columnWidth(0), names) + 2 * fm.horizontalAdvance(QLatin1Char('M')));
    lvListView->setCurrentItem(nullptr);
    lvListView->clearSelection();
}

void frmUser::zeigeZeile(qint64 rowid)
{
    for (int i = 0; i < rows_.size(); ++i) {
        if (rows_[i].rowid != rowid) continue;
        const QSignalBlocker block(lvListView);
        lvListView->setCurrentItem(lvListView->topLevelItem(i));
        lvListView->scrollToItem(lvListView->topLevelItem(i));
        ZeigeBenutzer(i + 1);
        return;
    }
}

void frmUser::listeNeuLesen(const std::optional<benutzer::Gelesen>& gewaehlt, bool behalten)
{
    const QString typedName = txtName->text(), typedPassword = txtPasswort->text();
    const int typedLevel = cmbLevel->currentIndex();
    // Where the user chosen stands now: his row, under his name or a new
    // one; none when he is gone or holds other values. Never a neighbour:
    // the same command given again touches only him, or nothing.
    std::optional<benutzer::Gelesen> jetzt;
    if (gewaehlt) jetzt = benutzer::wiederfinden(*DataUser.database(), *gewaehlt);
    fuelleListe();
    if (jetzt) zeigeZeile(jetzt->rowid);
    if (!behalten) return;
    txtName->setText(typedName);
    txtPasswort->setText(typedPassword);
    cmbLevel->setCurrentIndex(typedLevel);
}

const benutzer::Gelesen* frmUser::entry(int index) const
{
    return index >= 1 && index <= rows_.size() ? &rows_[index - 1] : nullptr;
}

void frmUser::ZeigeBenutzer(int index)
{
    const benutzer::Gelesen* g = entry(index);
    if (!g) return;
    txtName->setText(g->name);
    // The password is never shown; a typed one replaces the stored one.
    txtPasswort->clear();
    // A level the status list does not hold (empty, or unknown: another
    // program wrote it) shows no entry, never the one shown before.
    cmbLevel->setCurrentIndex(storedLevelView(g->level.toString()).choice);
}

void frmUser::lvListView_ItemClick()
{
    const int index = selectedIndex();
    if (index > 0) ZeigeBenutzer(index);
}

int frmUser::selectedIndex() const
{
    const QList<QTreeWidgetItem*> sel = lvListView->selectedItems();
    return sel.isEmpty() ? 0 : lvListView->indexOfTopLevelItem(sel.first()) + 1;
}

bool frmUser::loggedInAsAdministrator()
{
    if (frmLogin::UserLevel == kAdministrator) return true;
    ShowMessage(QStringLiteral("Sie sind nicht berechtigt, Benutzer zu verwalten"), vbExclamation);
    return false;
}

// The trade of a worker: asked until one is given that fits the level field,
// or until nobody is left to answer.
bool frmUser::askTrade(QString& level)
{
    // The trade fits the level field as "Werker(...)" and the trade field of
    // the repair orders that the worker raises.
    int limit = DataUser.recordset().fieldSize(kLevel);
    if (limit > 0) limit -= 8;
    try {
        const db::Recordset auftraege = DataUser.database()->openRecordset(
            QStringLiteral("SELECT [Gewerk] FROM [Erfassung] WHERE 1 = 0"), db::RecordsetType::Snapshot);
        const int gewerk = auftraege.fieldSize(QStringLiteral("Gewerk"));
        if (gewerk > 0 && (limit <= 0 || gewerk < limit)) limit = gewerk;
    } catch (const db::DbError&) {
    }
    // A user who confirms no trade is asked again; one who cancels ends
    // the command, and so do the program ending and this window closing.
    const QPointer<frmUser> fenster(this);
    const bool gezeigt = isVisible();
    const auto verlassen = [&] { return msg::ohneAntwort() || !fenster || (gezeigt && !fenster->isVisible()); };
    for (;;) {
        const std::optional<QString> eingabe =
            InputBox(QStringLiteral("Bitte geben Sie das Gewerk ein, welches der 'Werker' bearbeiten darf"),
                     QStringLiteral("Eingabe Gewerk"), QString());
        if (!eingabe || verlassen()) return false;
        const QString trade = *eingabe;
        if (trade.trimmed().isEmpty()) {
            ShowMessage(QStringLiteral("Das Gewerk muß angegeben werden"), vbExclamation);
            if (verlassen()) return false;
            continue;
        }
        if (limit > 0 && trade.trimmed().size() > limit) {
            ShowMessage(QStringLiteral("Das Gewerk ist zu lang. Es darf höchstens %1 Zeichen haben").arg(limit),
                        vbExclamation);
            if (verlassen()) return false;
            continue;
        }
        level = werkerLevel(trade);
        return true;
    }
}

bool frmUser::levelToWrite(std::optional<QString>& level)
{
    level.reset();
    // No entry chosen: the level stays as stored.
    if (cmbLevel->currentIndex() < 0) return true;
    QString l = cmbLevel->currentText();
    if (cmbLevel->currentIndex() == StufeWerker && !askTrade(l)) return false;
    level = l;
    return true;
}

bool frmUser::eigeneZeile(const benutzer::Gelesen& g)
{
    if (frmLogin::angemeldetBekannt(*DataUser.database())) return benutzer::istAngemeldeter(g, frmLogin::Angemeldet);
    return sameUserName(g.name, frmLogin::UserName);
}

// A command that fails has written nothing (each write is one transaction),
// and the list and the boxes stay as the user left them. The error is said
// once.
void frmUser::runCommand(void (frmUser::*command)())
{
    try {
        (this->*command)();
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(textStartError(e.number, e.description,
                                   command == &frmUser::loeschen ? Vorhaben::Loeschen : Vorhaben::Speichern),
                    vbCritical);
    }
}

void frmUser::cmdNeu_Click()
{
    runCommand(&frmUser::neu);
}

void frmUser::cmdUpdate_Click()
{
    runCommand(&frmUser::aktualisieren);
}

void frmUser::cmdLoeschen_Click()
{
    runCommand(&frmUser::loeschen);
}

// A user another program deleted, renamed or changed since the list was
// read, a name another user holds now, or one's own name held by several
// users: said, naming the user, with nothing written; the list then shows
// the users as the table holds them, on the user chosen where he still is,
// else on none.
void frmUser::abgelehnt(benutzer::Ergebnis e, const std::optional<benutzer::Gelesen>& gewaehlt, bool loeschen)
{
    using benutzer::Ergebnis;
    const QString name = gewaehlt ? gewaehlt->name : QString();
    const QString nichts = loeschen ? QStringLiteral("Es wurde nichts gelöscht.") : QStringLiteral("Es wurde nichts gespeichert.");
    switch (e) {
    case Ergebnis::Geschrieben: return;
    case Ergebnis::NameVergeben:
        refuseDuplicate();
        listeNeuLesen(gewaehlt, true);
        return;
    case Ergebnis::EinzigerAdministrator:
        ShowMessage(textEinzigerAdministrator(loeschen), vbExclamation);
        listeNeuLesen(gewaehlt, true);
        return;
    case Ergebnis::Mehrdeutig:
        ShowMessage(db::textWithNumber(
                        benutzer::fehlernummer(e),
                        QStringLiteral("Den Namen '%1', mit dem Sie angemeldet sind, tragen jetzt mehrere Benutzer: %2. Es ist "
                                       "nicht zu erkennen, welcher davon Sie sind. ")
                                .arg(frmLogin::UserName, benutzer::namenListe(*DataUser.database(), frmLogin::UserName)) +
                            nichts +
                            QStringLiteral(" Melden Sie sich als ein anderer Administrator an und benennen Sie die übrigen "
                                           "Benutzer dieses Namens um.")),
                    vbExclamation);
        listeNeuLesen(gewaehlt, true);
        return;
    case Ergebnis::Weg:
    case Ergebnis::Geaendert: break;
    }
    const bool weg = e == Ergebnis::Weg;
    // Where he is now, for the message: under another name, perhaps.
    const std::optional<benutzer::Gelesen> jetzt =
        gewaehlt ? benutzer::wiederfinden(*DataUser.database(), *gewaehlt) : std::nullopt;
    QString t = weg ? QStringLiteral("Den Benutzer '%1' gibt es nicht mehr: ein anderes Programm hat ihn inzwischen gelöscht "
                                     "oder umbenannt. ")
                    : QStringLiteral("Der Benutzer '%1' wurde inzwischen von einem anderen Programm geändert. ");
    t = t.arg(name);
    if (jetzt && jetzt->name != name) t += QStringLiteral("Er heißt jetzt '%1'. ").arg(jetzt->name);
    t += nichts;
    t += QStringLiteral(" Die Liste wird neu gelesen und zeigt die Benutzer, wie sie jetzt gespeichert sind; ");
    if (weg) t += QStringLiteral("steht er dort unter einem anderen Namen, ");
    t += loeschen ? QStringLiteral("wählen Sie ihn, prüfen Sie, was gespeichert ist, und löschen Sie ihn dann noch einmal")
                  : QStringLiteral("wählen Sie ihn und geben Sie Ihre Änderung dann noch einmal ein");
    ShowMessage(db::textWithNumber(benutzer::fehlernummer(e), t), vbExclamation);
    listeNeuLesen(gewaehlt, false);
}

void frmUser::neu()
{
    if (!loggedInAsAdministrator()) return;
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Namen eintragen"), vbExclamation);
        return;
    }
    // The table decides, not the list: another program may have added or
    // deleted users since it was read.
    db::Database& db = *DataUser.database();
    std::optional<benutzer::Gelesen> gewaehlt;
    if (const benutzer::Gelesen* g = entry(selectedIndex())) gewaehlt = *g;
    if (const benutzer::Ergebnis e = benutzer::pruefen(db, nullptr, name); e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gewaehlt, false);
        return;
    }
    // A new user gets the level chosen, never one the administrator did not choose.
    if (cmbLevel->currentIndex() < 0) {
        ShowMessage(QStringLiteral("Bitte Status wählen"), vbExclamation);
        return;
    }
    std::optional<QString> level;
    if (!levelToWrite(level)) return;
    const QString hash = hashPassword(txtPasswort->text());
    benutzer::Gelesen neu;
    if (const benutzer::Ergebnis e = benutzer::anlegen(db, name, hash, *level, &neu); e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gewaehlt, false);
        return;
    }
    LadeBenutzerliste();
    // The user just created is shown, so that the boxes never offer another
    // user's level for the next new one.
    zeigeZeile(neu.rowid);
}

void frmUser::aktualisieren()
{
    if (!loggedInAsAdministrator()) return;
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Namen eintragen"), vbExclamation);
        return;
    }
    if (!entry(selectedIndex())) return;
    // The user as read: the write finds him by his row and name, and only
    // while he holds what was read.
    const benutzer::Gelesen gelesen = *entry(selectedIndex());
    const bool own = eigeneZeile(gelesen);
    const bool administrator = gelesen.level.toString() == kAdministrator;
    if (administrator && !own) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, Änderungen an dem Status anderer Administratoren durchzuführen"),
                    vbExclamation);
        return;
    }
    db::Database& db = *DataUser.database();
    if (const benutzer::Ergebnis e = benutzer::pruefen(db, &gelesen, name, frmLogin::UserName);
        e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gelesen, false);
        return;
    }
    if (own && administrator && cmbLevel->currentIndex() != StufeAdministrator && cmbLevel->currentIndex() >= 0 &&
        letzterAdministrator(DataUser)) {
        abgelehnt(benutzer::Ergebnis::EinzigerAdministrator, gelesen, false);
        return;
    }
    const QString question = own ? QStringLiteral("Wollen Sie diese Änderungen an Ihrem eigenen Status wirklich vornehmen?")
                                 : QStringLiteral("Änderungen an diesem Benutzer wirklich vornehmen?");
    if (ShowMessage(question, vbYesNo) != vbYes) return;
    std::optional<QString> level;
    if (!levelToWrite(level)) return;
    const QString password = txtPasswort->text();
    std::optional<QString> hash;
    if (!password.isEmpty()) hash = hashPassword(password);

    // The write asks again what the question took for granted: the user
    // holds what was read (so his level, the rights and whose row it is),
    // one's own name is one user's, and an administrator stays.
    benutzer::Gelesen gespeichert;
    if (const benutzer::Ergebnis e = benutzer::aendern(db, gelesen, name, hash, level, frmLogin::UserName, &gespeichert);
        e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gelesen, false);
        return;
    }
    if (own) {
        // His own row as it is now is the logged-in user.
        if (frmLogin::angemeldetBekannt(db)) frmLogin::Angemeldet = gespeichert;
        frmLogin::UserName = name;
        if (level) frmLogin::UserLevel = *level;
    }
    // The list as stored now, on the user just changed.
    fuelleListe();
    zeigeZeile(gespeichert.rowid);
    if (own) {
        // The menus follow the new level at once, not at the next click.
        ApplyUserLevel();
        // No longer an administrator: the user administration is no longer his.
        if (frmLogin::UserLevel != kAdministrator) done(QDialog::Accepted);
    }
}

void frmUser::loeschen()
{
    if (!loggedInAsAdministrator()) return;
    if (!entry(selectedIndex())) return;
    const benutzer::Gelesen gelesen = *entry(selectedIndex());
    const bool own = eigeneZeile(gelesen);
    const bool administrator = gelesen.level.toString() == kAdministrator;
    if (administrator && !own) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diesen Administrator zu löschen"), vbExclamation);
        return;
    }
    if (const benutzer::Ergebnis e = benutzer::pruefen(*DataUser.database(), &gelesen, QString(), frmLogin::UserName);
        e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gelesen, true);
        return;
    }
    if (own && administrator && letzterAdministrator(DataUser)) {
        abgelehnt(benutzer::Ergebnis::EinzigerAdministrator, gelesen, true);
        return;
    }
    const QString question = own ? QStringLiteral("Wollen Sie wirklich Ihre eigene Berechtigung löschen?")
                                 : QStringLiteral("Diesen Benutzer wirklich löschen?");
    if (ShowMessage(question, vbYesNo) != vbYes) return;

    // Asked again inside the delete: the user as shown, whose row it is, and
    // the last administrator counted there.
    if (const benutzer::Ergebnis e = benutzer::loeschen(*DataUser.database(), gelesen, frmLogin::UserName);
        e != benutzer::Ergebnis::Geschrieben) {
        abgelehnt(e, gelesen, true);
        return;
    }
    // The list shows the table as it is now, nothing selected; the boxes
    // keep their text.
    fuelleListe();
}
