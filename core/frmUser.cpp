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
// kept as hashes only, so nobody could ever manage users again).
bool letzterAdministrator(db::DataControl& data)
{
    return data.database()->scalar(QStringLiteral("SELECT COUNT(*) FROM [User] WHERE [Level] = ?"), {kAdministrator}).toInt() <= 1;
}

const QString kEinzigerAdministrator = QStringLiteral("Sie sind der einzige Administrator. ");
const QString kWeitererAdministrator = QStringLiteral(" Legen Sie zuerst einen weiteren Administrator an.");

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
    if (!dlg.Form_Activate()) return;
    dlg.gelesen_ = true;
    dlg.exec();
}

bool frmUser::Form_Activate()
{
    try {
        txtName->setMaxLength(DataUser.recordset().fieldSize(kFeldName));
        txtPasswort->setMaxLength(DataUser.recordset().fieldSize(kPasswortFeld));
        LadeBenutzerliste();
        return true;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(textStartError(e.number, e.description, Vorhaben::Lesen), vbCritical);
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
    const QSignalBlocker block(lvListView);
    lvListView->clear();
    rows_.clear();
    DataUser.refresh();
    db::Recordset& rs = DataUser.recordset();
    if (rs.recordCount() == 0) return;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(kFeldName);
        if (name.isEmpty()) continue;
        auto* item = new QTreeWidgetItem(lvListView);
        item->setText(0, name);
        const QString level = rs.text(kLevel);
        if (!level.isEmpty()) item->setText(1, storedLevelView(level).shown);
        rows_.append(rs.bookmark());
    }
    // The name column holds the longest name (or its caption) with room to
    // spare before the level column.
    lvListView->resizeColumnToContents(0);
    const QFontMetrics fm(lvListView->font());
    int names = fm.horizontalAdvance(lvListView->headerItem()->text(0));
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i)
        names = std::max(names, fm.horizontalAdvance(lvListView->topLevelItem(i)->text(0)));
    lvListView->setColumnWidth(0, std::max(lvListView->columnWidth(0), names) + 2 * fm.horizontalAdvance(QLatin1Char('M')));
    if (rows_.isEmpty()) return;
    lvListView->setCurrentItem(lvListView->topLevelItem(0));
    ZeigeBenutzer(1);
}

bool frmUser::selectRow(int index)
{
    if (index < 1 || index > rows_.size()) return false;
    DataUser.recordset().setBookmark(rows_[index - 1]);
    return true;
}

void frmUser::ZeigeBenutzer(int index)
{
    if (!selectRow(index)) return;
    const db::Recordset& rs = DataUser.recordset();
    txtName->setText(rs.text(kFeldName));
    // The password is never shown; a typed one replaces the stored one.
    txtPasswort->clear();
    const int choice = storedLevelView(rs.text(kLevel)).choice;
    if (choice >= 0) cmbLevel->setCurrentIndex(choice);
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

bool frmUser::nameTakenByOther(const QString& name, int exceptIndex) const
{
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i)
        if (i + 1 != exceptIndex && sameUserName(lvListView->topLevelItem(i)->text(0), name)) return true;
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
    // A user who cancels is asked again; the program ending or this window
    // closing ends the question.
    const QPointer<frmUser> fenster(this);
    const bool gezeigt = isVisible();
    const auto verlassen = [&] { return msg::ohneAntwort() || !fenster || (gezeigt && !fenster->isVisible()); };
    for (;;) {
        const QString trade = InputBox(QStringLiteral("Bitte geben Sie das Gewerk ein, welches der 'Werker' bearbeiten darf"),
                                       QStringLiteral("Eingabe Gewerk"), QString());
        if (verlassen()) return false;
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

bool frmUser::levelToWrite(QString& level)
{
    level = cmbLevel->currentText();
    return cmbLevel->currentIndex() != StufeWerker || askTrade(level);
}

// A command that fails has written nothing: a change begun on the row is
// dropped, and the list and the boxes stay as the user left them. The error
// is said once.
void frmUser::runCommand(void (frmUser::*command)())
{
    try {
        (this->*command)();
    } catch (...) {
        const CurrentError e = currentError();
        DataUser.cancelPendingEdit();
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

static void refuseDuplicate()
{
    ShowMessage(QStringLiteral("Dieser Benutzer existiert schon") + QStringLiteral(". ") +
                    QStringLiteral("Bitte benutzen Sie einen anderen Namen!"),
                vbExclamation);
}

void frmUser::neu()
{
    if (!loggedInAsAdministrator()) return;
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Namen eintragen"), vbExclamation);
        return;
    }
    if (nameTakenByOther(name, 0)) {
        refuseDuplicate();
        return;
    }
    QString level;
    if (!levelToWrite(level)) return;
    db::Recordset& rs = DataUser.recordset();
    rs.addNew();
    rs.setValue(kFeldName, name);
    rs.setValue(kPasswortFeld, hashPassword(txtPasswort->text()));
    rs.setValue(kLevel, level);
    rs.update();
    LadeBenutzerliste();
    // The user just created is shown, so that the boxes never offer another
    // user's level for the next new one.
    for (int i = 0; i < lvListView->topLevelItemCount(); ++i) {
        if (lvListView->topLevelItem(i)->text(0) != name) continue;
        lvListView->setCurrentItem(lvListView->topLevelItem(i));
        ZeigeBenutzer(i + 1);
        break;
    }
}

void frmUser::aktualisieren()
{
    if (!loggedInAsAdministrator()) return;
    const QString name = txtName->text();
    if (name.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Bitte Namen eintragen"), vbExclamation);
        return;
    }
    const int index = selectedIndex();
    if (!selectRow(index)) return;
    const QString rowName = DataUser.recordset().text(kFeldName);
    const bool own = sameUserName(rowName, frmLogin::UserName);
    if (DataUser.recordset().text(kLevel) == kAdministrator && !own) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, Änderungen an dem Status anderer Administratoren durchzuführen"),
                    vbExclamation);
        return;
    }
    if (nameTakenByOther(name, index)) {
        refuseDuplicate();
        return;
    }
    if (own && DataUser.recordset().text(kLevel) == kAdministrator && cmbLevel->currentIndex() != StufeAdministrator &&
        letzterAdministrator(DataUser)) {
        ShowMessage(kEinzigerAdministrator + QStringLiteral("Sie können Ihren Status nicht ändern.") + kWeitererAdministrator,
                    vbExclamation);
        return;
    }
    const QString question = own ? QStringLiteral("Wollen Sie diese Änderungen an Ihrem eigenen Status wirklich vornehmen?")
                                 : QStringLiteral("Änderungen an diesem Benutzer wirklich vornehmen?");
    if (ShowMessage(question, vbYesNo) != vbYes) return;
    QString level;
    if (!levelToWrite(level)) return;
    const QString password = txtPasswort->text();

    selectRow(index);
    db::Recordset& rs = DataUser.recordset();
    rs.edit();
    rs.setValue(kFeldName, name);
    if (!password.isEmpty()) rs.setValue(kPasswortFeld, hashPassword(password));
    rs.setValue(kLevel, level);
    rs.update();
    if (own) {
        frmLogin::UserName = name;
        frmLogin::UserLevel = level;
    }
    LadeBenutzerliste();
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
    const int index = selectedIndex();
    if (!selectRow(index)) return;
    const QString rowName = DataUser.recordset().text(kFeldName);
    const bool own = sameUserName(rowName, frmLogin::UserName);
    if (DataUser.recordset().text(kLevel) == kAdministrator && !own) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diesen Administrator zu löschen"), vbExclamation);
        return;
    }
    if (own && DataUser.recordset().text(kLevel) == kAdministrator && letzterAdministrator(DataUser)) {
        ShowMessage(kEinzigerAdministrator + QStringLiteral("Sie können Ihre Berechtigung nicht löschen.") + kWeitererAdministrator,
                    vbExclamation);
        return;
    }
    const QString question = own ? QStringLiteral("Wollen Sie wirklich Ihre eigene Berechtigung löschen?")
                                 : QStringLiteral("Diesen Benutzer wirklich löschen?");
    if (ShowMessage(question, vbYesNo) != vbYes) return;

    selectRow(index);
    DataUser.recordset().deleteRow();
    const QSignalBlocker block(lvListView);
    delete lvListView->takeTopLevelItem(index - 1);
    rows_.remove(index - 1);
    lvListView->clearSelection();
    lvListView->setCurrentItem(nullptr);
}
