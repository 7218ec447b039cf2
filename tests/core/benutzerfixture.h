// The users of the user administration's tests: the fixture's
// administrator beside users of every kind, the texts the window shows, and
// how a test reads the table and the list.
#pragma once

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "db/schema.h"
#include "tests/support/testsupport.h"

using Rows = QList<QStringList>;   // {Name, Level} in table order
Q_DECLARE_METATYPE(Rows)

namespace benutzertest {

inline const QString kNameMissing = QStringLiteral("Bitte Namen eintragen");
inline const QString kDuplicate = QStringLiteral("Dieser Benutzer existiert schon. Bitte benutzen Sie einen anderen Namen!");
inline const QString kTradeMissing = QStringLiteral("Das Gewerk muß angegeben werden");
inline const QString kOtherAdminChange =
    QStringLiteral("Sie sind nicht berechtigt, Änderungen an dem Status anderer Administratoren durchzuführen");
inline const QString kOtherAdminDelete = QStringLiteral("Sie sind nicht berechtigt, diesen Administrator zu löschen");
inline const QString kAskOwnChange = QStringLiteral("Wollen Sie diese Änderungen an Ihrem eigenen Status wirklich vornehmen?");
inline const QString kAskChange = QStringLiteral("Änderungen an diesem Benutzer wirklich vornehmen?");
inline const QString kAskOwnDelete = QStringLiteral("Wollen Sie wirklich Ihre eigene Berechtigung löschen?");
inline const QString kAskDelete = QStringLiteral("Diesen Benutzer wirklich löschen?");
inline const QString kTradePrompt = QStringLiteral("Bitte geben Sie das Gewerk ein, welches der 'Werker' bearbeiten darf");

// Hashing is slow on purpose: each test password is hashed once.
inline QString hashOf(const QString& password)
{
    static QHash<QString, QString> hashes;
    if (!hashes.contains(password)) hashes.insert(password, hashPassword(password));
    return hashes.value(password);
}

// The fixture's administrator plus users of every kind.
struct Users {
    qortest::Fixture fx;
    Users()
    {
        auto& d = *fx.db();
        db::schema::addUser(d, QStringLiteral("Chef"), hashOf(QStringLiteral("c")), QStringLiteral("Administrator"));
        db::schema::addUser(d, QStringLiteral("Meier"), hashOf(QStringLiteral("m")), QStringLiteral("User"));
        db::schema::addUser(d, QStringLiteral("Alt"), hashOf(QStringLiteral("a")), QStringLiteral("Worker(Elektro)"));
        db::schema::addUser(d, QStringLiteral("Fremd"), hashOf(QStringLiteral("f")), QStringLiteral("Sonderlevel"));
        db::schema::addUser(d, QString(QLatin1String("")), hashOf(QStringLiteral("x")), QStringLiteral("Master"));
        frmLogin::UserName = QStringLiteral("administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
    }
    Rows rows()
    {
        Rows r;
        for (const QVariantList& row : fx.db()->query(QStringLiteral("SELECT [Name], [Level] FROM [User] ORDER BY _rowid_")))
            r << QStringList{row[0].toString(), row[1].toString()};
        return r;
    }
    QString hash(const QString& name)
    {
        return fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = ?"), {name}).toString();
    }
};

inline Rows initialRows()
{
    return {{"Administrator", "Administrator"}, {"Chef", "Administrator"}, {"Meier", "User"},
            {"Alt", "Worker(Elektro)"},         {"Fremd", "Sonderlevel"},  {"", "Master"}};
}

inline QStringList listed(const frmUser& w, int column)
{
    QStringList l;
    for (int i = 0; i < w.lvListView->topLevelItemCount(); ++i) l << w.lvListView->topLevelItem(i)->text(column);
    return l;
}

inline void select(frmUser& w, const QString& name)
{
    for (int i = 0; i < w.lvListView->topLevelItemCount(); ++i) {
        if (w.lvListView->topLevelItem(i)->text(0) == name) {
            w.lvListView->setCurrentItem(w.lvListView->topLevelItem(i));
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no entry ") + name));
}

// Answers the trade prompt from a list and counts the prompts.
struct TradeAnswers {
    QStringList answers;
    int asked = 0;
    explicit TradeAnswers(QStringList a) : answers(std::move(a))
    {
        msg::setInputHandler([this](const QString& prompt, const QString& title, const QString& def) {
            ++asked;
            if (prompt != kTradePrompt || title != QLatin1String("Eingabe Gewerk") || !def.isEmpty()) return QStringLiteral("?");
            // Never loops forever: once the script is used up, a trade is given.
            return answers.isEmpty() ? QStringLiteral("Reserve") : answers.takeFirst();
        });
    }
    ~TradeAnswers() { msg::setInputHandler({}); }
};

// The table User as rowid, name, hash and level, in table order.
inline QList<QVariantList> userTable(qortest::Fixture& fx)
{
    return fx.db()->query(QStringLiteral("SELECT _rowid_, [Name], [Paßwort], [Level] FROM [User] ORDER BY _rowid_"));
}

// The names the administration lists: the table's, in its order, without
// the empty one.
inline QStringList listedNames(qortest::Fixture& fx)
{
    QStringList n;
    for (const QVariantList& r : userTable(fx))
        if (!r[1].toString().isEmpty()) n << r[1].toString();
    return n;
}

inline void klicke(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

inline void klickeEintrag(frmUser& w, const QString& name)
{
    const QList<QTreeWidgetItem*> items = w.lvListView->findItems(name, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    QTest::mouseClick(w.lvListView->viewport(), Qt::LeftButton, {}, w.lvListView->visualItemRect(items.first()).center());
    QCOMPARE(w.txtName->text(), name);
}

}  // namespace benutzertest
