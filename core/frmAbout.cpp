/*
 * Shows the program's name, a subtitle, its version and icon beside an OK and a system-information
 * button, and starts a system-information program on request. The constructor builds the widgets
 * and grid, wires the buttons and fills the texts through Form_Load; only then does it size the
 * buttons, because their width depends on those texts. StartSysInfo finds the program through
 * GetKeyValue. GetKeyValue reads the settings store under a section made of the root's name and
 * the key name, and rootName turns the numeric root into that name.
 */
#include "core/frmAbout.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <algorithm>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/frmSplash.h"
#include "core/messages.h"
#include "core/programpicture.h"
#include "core/settings.h"

namespace {

QString rootName(quint32 root)
{
    // Only HKEY_LOCAL_MACHINE has a name; any other root gives an empty string, which makes
    // GetKeyValue fail.
    switch (root) {
    case HKEY_LOCAL_MACHINE:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    default:
        return QString();
    }
}

// Starts the program with no arguments, never through a shell.
bool run(const QString& program)
{
    // A blank or whitespace-only path starts nothing and counts as a failure, so the caller shows
    // its message.
    if (program.trimmed().isEmpty()) return false;
    return QProcess::startDetached(program, QStringList());
}

}  // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    lblTitle = new QLabel(this);
    Label2 = new QLabel(this);
    lblVersion = new QLabel(this);
    Image1 = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont title = font();
    title.setPointSize(20);
    title.setBold(true);
    lblTitle->setFont(title);
    Image1->setPixmap(programPicture(64));
    cmdOk = new QPushButton(this);
    cmdSysInfo = new QPushButton(this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdOk->setDefault(true);
    cmdSysInfo->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(20);
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(Label2, 1, 1);
    grid->addWidget(lblVersion, 2, 1);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdSysInfo);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, 220);

    connect(cmdOk, &QPushButton::clicked, this, &frmAbout::cmdOk_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // Must run before the width loop below, because the captions measured there are set here.
    Form_Load();
    // Both buttons as wide as the wider caption with room on either side.
    const QFontMetrics fm(cmdSysInfo->font());
    const int pad = 2 * fm.horizontalAdvance(QLatin1Char('M'));
    int width = 0;
    for (QPushButton* b : {cmdOk, cmdSysInfo})
        width = std::max({width, b->sizeHint().width(), fm.horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + pad});
    for (QPushButton* b : {cmdOk, cmdSysInfo}) b->setMinimumWidth(width);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("QOR") + QStringLiteral("-Info"));
    lblTitle->setText(QStringLiteral("QOR"));
    Label2->setText(QStringLiteral("Wartungs- und Inspektions-System"));
    lblVersion->setText(programVersionText());
    cmdOk->setText(QStringLiteral("&OK"));
    cmdSysInfo->setText(QStringLiteral("&System - Info"));
}

void frmAbout::cmdOk_Click()
{
    accept();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo();
}

bool frmAbout::GetKeyValue(quint32 KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    // Cleared first so that every false return leaves KeyVal empty.
    KeyVal = QString();
    const QString root = rootName(KeyRoot);
    if (root.isEmpty() || KeyName.isEmpty() || SubKeyRef.isEmpty()) return false;
    const QString section = root + QLatin1Char('\\') + KeyName;
    // Checking the key list tells an absent value from one stored as empty, which still succeeds.
    if (!GetSettingKeys(section).contains(SubKeyRef)) return false;
    QString value = GetSetting(section, SubKeyRef, QString());
    if (value.size() > 1024) return false;
    // A single trailing NUL character is dropped.
    if (value.endsWith(QChar(0))) value.chop(1);
    KeyVal = value;
    return true;
}

void frmAbout::StartSysInfo()
{
    QString path;
    // The first key names the program itself. The second, tried only when the first has no value,
    // names a directory to which MSINFO32.EXE is appended. If the first key exists but its program
    // does not start, the second is not tried.
    if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                    path)) {
        if (run(path)) return;
    } else if (GetKeyValue(HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"),
                           QStringLiteral("MSINFO"), path)) {
        const QString program = QDir(path).filePath(QStringLiteral("MSINFO32.EXE"));
        if (QFileInfo(program).isFile() && run(program)) return;
    }
    ShowMessage(QStringLiteral("Die System-Informationen sind augenblicklich nicht verfügbar"), vbCritical);
}
