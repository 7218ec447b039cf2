// The commands of the foundation: users and the own password. The options
// write only the user's settings, never the database: no row of theirs.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "tests/app/befehle.h"
#include "tests/support/eingabe.h"

namespace {

// A new user in the user administration: name and password typed, "Neu".
class BenutzerNeu : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        fenster_ = std::make_unique<frmUser>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtName);
        qortest::tippe(fenster_->txtName, QStringLiteral("Huber"));
        qortest::fokus(fenster_->txtPasswort);
        qortest::tippe(fenster_->txtPasswort, QStringLiteral("kennwort"));
    }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdNeu, Qt::LeftButton); }
    QStringList fensterstand() const override
    {
        return {befehle::auswahl(fenster_->lvListView), fenster_->txtName->text(), fenster_->txtPasswort->text(),
                fenster_->cmbLevel->currentText()};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [User] WHERE [Name] = 'Huber'")).toInt(), 1);
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmUser> fenster_;
};

const befehle::Eintrag benutzerNeu(QStringLiteral("Benutzer: Neu"), [] { return std::make_unique<BenutzerNeu>(); });

// A second user beside the administrator, as the administration lists him.
void huberAnlegen(qortest::Fixture& fx, const QString& passwort = QStringLiteral("alt"))
{
    fx.db()->execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('Huber', ?, 'Benutzer')"),
                     {hashPassword(passwort)});
}

// The user administration as an administrator opens it, the user "Huber"
// chosen by a click on his row.
class Benutzerverwaltung : public befehle::Befehl {
public:
    QStringList fensterstand() const override
    {
        QStringList liste;
        for (int i = 0; i < fenster_->lvListView->topLevelItemCount(); ++i)
            liste << fenster_->lvListView->topLevelItem(i)->text(0) + QLatin1Char('/') +
                         fenster_->lvListView->topLevelItem(i)->text(1);
        return {befehle::auswahl(fenster_->lvListView), befehle::fokusIn(fenster_.get()), liste.join(QLatin1Char(' ')),
                fenster_->txtName->text(), fenster_->txtPasswort->text(), fenster_->cmbLevel->currentText()};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    void aufraeumen() override { fenster_.reset(); }

protected:
    void oeffnen(qortest::Fixture& fx)
    {
        huberAnlegen(fx);
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        fenster_ = std::make_unique<frmUser>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        QApplication::setActiveWindow(fenster_.get());
        QVERIFY(QTest::qWaitForWindowActive(fenster_.get()));
        const QList<QTreeWidgetItem*> huber = fenster_->lvListView->findItems(QStringLiteral("Huber"), Qt::MatchExactly);
        QCOMPARE(huber.size(), 1);
        fenster_->lvListView->scrollToItem(huber.first());
        QTest::mouseClick(fenster_->lvListView->viewport(), Qt::LeftButton, {},
                          fenster_->lvListView->visualItemRect(huber.first()).center());
        QCOMPARE(fenster_->txtName->text(), QStringLiteral("Huber"));
    }
    // Tab until the button has the focus, as the keyboard gets there.
    void tabBis(QPushButton* knopf)
    {
        for (int i = 0; i < 12 && QApplication::focusWidget() != knopf; ++i) qortest::tab(fenster_.get());
        QCOMPARE(QApplication::focusWidget(), knopf);
    }

    std::unique_ptr<frmUser> fenster_;
};

// "Aktualisieren": Huber gets a new name, a password and the level
// "Master", after "Ja" to the question.
class BenutzerAktualisieren : public Benutzerverwaltung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        oeffnen(fx);
        if (QTest::currentTestFailed()) return;
        qortest::fokus(fenster_->txtName);
        qortest::markiere(fenster_->txtName);
        qortest::tippe(fenster_->txtName, QStringLiteral("Hubert"));
        qortest::tab(fenster_.get());
        QCOMPARE(QApplication::focusWidget(), fenster_->txtPasswort);
        qortest::tippe(fenster_->txtPasswort, QStringLiteral("neu123"));
        qortest::tab(fenster_.get());
        QCOMPARE(QApplication::focusWidget(), fenster_->cmbLevel);
        qortest::tippe(fenster_->cmbLevel, QStringLiteral("M"));
        QCOMPARE(fenster_->cmbLevel->currentText(), QStringLiteral("Master"));
        tabBis(fenster_->cmdUpdate);
    }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdUpdate, Qt::LeftButton); }
    void gespeichert(qortest::Fixture& fx) override
    {
        const QList<QVariantList> zeilen =
            fx.db()->query(QStringLiteral("SELECT [Name], [Level], [Paßwort] FROM [User] ORDER BY [Name]"));
        QCOMPARE(zeilen.size(), 2);
        QCOMPARE(zeilen.at(0).at(0).toString(), QStringLiteral("Administrator"));
        QCOMPARE(zeilen.at(0).at(1).toString(), QStringLiteral("Administrator"));
        QCOMPARE(zeilen.at(1).at(0).toString(), QStringLiteral("Hubert"));
        QCOMPARE(zeilen.at(1).at(1).toString(), QStringLiteral("Master"));
        QVERIFY(verifyPassword(QStringLiteral("neu123"), zeilen.at(1).at(2).toString()));
    }
};

// "Löschen": Huber, after "Ja" to the question.
class BenutzerLoeschen : public Benutzerverwaltung {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        oeffnen(fx);
        if (QTest::currentTestFailed()) return;
        tabBis(fenster_->cmdLoeschen);
    }
    void ausfuehren() override { QTest::mouseClick(fenster_->cmdLoeschen, Qt::LeftButton); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [Name] FROM [User]")), (QList<QVariantList>{{QStringLiteral("Administrator")}}));
        QCOMPARE(fenster_->lvListView->topLevelItemCount(), 1);
    }
};

// The own password changed by Huber: typed twice, Enter in the
// confirmation. Held, the dialog stays open with both texts for another try.
class PasswortAendern : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        huberAnlegen(fx);
        frmLogin::UserName = QStringLiteral("Huber");
        frmLogin::UserLevel = QStringLiteral("User");
        fenster_ = std::make_unique<frmPasswort>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtPasswort);
        qortest::tippe(fenster_->txtPasswort, QStringLiteral("neu123"));
        qortest::enter(fenster_.get());
        QCOMPARE(QApplication::focusWidget(), fenster_->txtConfirm);
        qortest::tippe(fenster_->txtConfirm, QStringLiteral("neu123"));
    }
    void ausfuehren() override
    {
        // After a message the desktop makes the dialog the active window
        // again, with the focus where it was; the offscreen platform does not.
        if (!fenster_->isActiveWindow()) qortest::fokus(fenster_->focusWidget() ? fenster_->focusWidget() : fenster_.get());
        qortest::enter(fenster_.get());
    }
    QStringList fensterstand() const override
    {
        return {befehle::fokusIn(fenster_.get()), fenster_->isVisible() ? QStringLiteral("offen") : QStringLiteral("geschlossen"),
                fenster_->txtPasswort->text(), fenster_->txtConfirm->text()};
    }
    QString meldung() const override { return QStringLiteral("Fehler beim Ändern Ihres Passwortes"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(verifyPassword(QStringLiteral("neu123"),
                               fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = 'Huber'")).toString()));
        QVERIFY(!fenster_->isVisible());
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::unique_ptr<frmPasswort> fenster_;
};

const befehle::Eintrag benutzerAktualisieren(QStringLiteral("Benutzer: Aktualisieren"),
                                             [] { return std::make_unique<BenutzerAktualisieren>(); });
const befehle::Eintrag benutzerLoeschen(QStringLiteral("Benutzer: Löschen"), [] { return std::make_unique<BenutzerLoeschen>(); });
const befehle::Eintrag passwortAendern(QStringLiteral("Passwort ändern"), [] { return std::make_unique<PasswortAendern>(); });

}  // namespace
