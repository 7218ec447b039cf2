#include "core/frmFirstTime.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>
#include <QVBoxLayout>

#include "core/docopener.h"
#include "core/frmLogin.h"
#include "core/settings.h"

frmFirstTime::frmFirstTime(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmFirstTime"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = new QLabel(this);
    Label2 = new QLabel(this);
    Label3 = new QLabel(this);
    Label4 = new QLabel(this);
    QFont f1 = font();
    f1.setPointSize(24);
    Label1->setFont(f1);
    QFont f2 = font();
    f2.setPointSize(12);
    Label2->setFont(f2);
    Command1 = new QPushButton(this);
    Command2 = new QPushButton(this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2->setObjectName(QStringLiteral("Command2"));
    chkHide = new QCheckBox(this);
    chkHide->setObjectName(QStringLiteral("chkHide"));

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 16, 20, 16);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->setRowMinimumHeight(2, 16);
    grid->addWidget(Label3, 3, 0);
    grid->addWidget(Label4, 4, 0);
    grid->addWidget(Command1, 3, 1);
    grid->addWidget(Command2, 4, 1);
    grid->setRowMinimumHeight(5, 16);
    grid->addWidget(chkHide, 6, 0, 1, 2, Qt::AlignLeft);
    grid->setColumnStretch(0, 1);
    grid->setHorizontalSpacing(24);
    // One size, the one its texts need: the desktop gives it no strip to
    // resize it by.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &frmFirstTime::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFirstTime::Command2_Click);
    Form_Load();
}

void frmFirstTime::Form_Load()
{
    setWindowTitle(QStringLiteral("Willkommen in QOR!"));
    Label1->setText(QStringLiteral("Willkommen in QOR!"));
    Label2->setText(QStringLiteral("Wartungs- und Inspektionsprogramm"));
    Label3->setText(QStringLiteral("Um sich einen Überblick zu verschaffen,"));
    Label4->setText(QStringLiteral("schlagen Sie bitte in der Hilfe (PDF) nach."));
    Command1->setText(QStringLiteral("&Hilfe"));
    Command2->setText(QStringLiteral("&Schließen"));
    chkHide->setText(QStringLiteral("&Dieses Fenster in Zukunft nicht mehr zeigen"));
    chkHide->setChecked(false);
}

// The window opens in the middle of its owner, the main window (over the
// screen's middle when it has none), and inside the screen.
void frmFirstTime::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        adjustSize();
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        QScreen* screen = owner ? owner->screen() : this->screen();
        const QRect area = screen ? screen->availableGeometry() : QRect();
        // A maximised owner may not have its final size yet: it fills the screen.
        const QRect over =
            owner && owner->isVisible() && !(owner->isMaximized() && area.isValid()) ? owner->frameGeometry() : area;
        QRect r(QPoint(0, 0), frameSize().expandedTo(size()));
        r.moveCenter(over.center());
        if (area.isValid()) {
            r.moveRight(std::min(r.right(), area.right()));
            r.moveBottom(std::min(r.bottom(), area.bottom()));
            r.moveLeft(std::max(r.left(), area.left()));
            r.moveTop(std::max(r.top(), area.top()));
        }
        move(r.topLeft());
    }
    QWidget::showEvent(event);
}

// "&Hilfe": the documentation, as the main window's menu opens it. The window
// stays open.
void frmFirstTime::Command1_Click()
{
    OpenDocumentation(parentWidget() ? parentWidget() : this);
}

// "&Schließen" writes the choice; the title bar's close box writes nothing.
void frmFirstTime::Command2_Click()
{
    SaveSetting(userSection(frmLogin::UserName, QStringLiteral("\\env\\")), QStringLiteral("FirstTime"),
                chkHide->isChecked() ? QStringLiteral("False") : QStringLiteral("True"));
    close();
}
