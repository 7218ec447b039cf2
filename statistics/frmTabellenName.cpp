/*
 * Keeps one table-name dialog for the whole program and asks it for a name on each call to
 * NameValid. NameValid clears Tag, selects the old text, then runs the dialog modally, or, when a
 * test runner is set, shows it and hands it to the runner. The buttons only set or clear Tag and
 * hide the dialog, and NameValid reads Tag afterwards. The dialog is never destroyed, so the last
 * typed name is offered again.
 */
#include "statistics/frmTabellenName.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
std::function<void(frmTabellenName&)>& runner()
{
    // Empty until setRunner is called, so by default NameValid takes the exec branch.
    static std::function<void(frmTabellenName&)> r;
    return r;
}
}  // namespace

frmTabellenName& frmTabellenName::instance()
{
    // Created on the first call with no parent and never deleted, so every later call reuses the
    // same widgets and text.
    static frmTabellenName* d = new frmTabellenName;
    return *d;
}

void frmTabellenName::setRunner(std::function<void(frmTabellenName&)> r)
{
    runner() = std::move(r);
}

frmTabellenName::frmTabellenName()
{
    setWindowTitle(QStringLiteral("Tabellen-Name"));
    setModal(true);
    Label1 = new QLabel(QStringLiteral("&Bitte Tabellennamen eingeben"), this);
    txtName = new QLineEdit(this);
    Label1->setBuddy(txtName);
    cmdOk = new QPushButton(QStringLiteral("&OK"), this);
    cmdAbbruch = new QPushButton(QStringLiteral("&Abbruch"), this);
    cmdOk->setDefault(true);   // Enter in the name box confirms
    auto* v = new QVBoxLayout(this);
    v->addWidget(Label1);
    v->addWidget(txtName);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(cmdOk);
    h->addWidget(cmdAbbruch);
    v->addLayout(h);
    connect(cmdOk, &QPushButton::clicked, this, &frmTabellenName::cmdOk_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &frmTabellenName::cmdAbbruch_Click);
}

bool frmTabellenName::NameValid()
{
    frmTabellenName& d = instance();
    // Cleared first, so closing the window by its frame, which sets no Tag, counts as not
    // confirmed.
    d.Tag.clear();
    d.txtName->selectAll();
    d.txtName->setFocus();
    if (runner()) {
        d.show();
        // The runner must press a button itself; the hide after it makes sure the dialog is hidden
        // even if the runner left it open.
        runner()(d);
        d.hide();
    } else {
        d.exec();
    }
    return d.Tag == QLatin1String("OK");
}

void frmTabellenName::cmdOk_Click()
{
    // A name of only spaces is handled as a cancel, so NameValid returns false rather than passing
    // on a blank name.
    if (txtName->text().trimmed().isEmpty()) {
        cmdAbbruch_Click();
        return;
    }
    Tag = QStringLiteral("OK");
    hide();
}

void frmTabellenName::cmdAbbruch_Click()
{
    Tag.clear();
    hide();
}
