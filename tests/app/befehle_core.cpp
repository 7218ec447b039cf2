// The commands of the foundation: users and the own password. The options
// write only the user's settings, never the database: no row of theirs.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/messages.h"
#include "core/password.h"
#include "mainwindow/frmMain.h"
#include "tests/app/befehle.h"
#include "tests/mainwindow/mainwindowdriver.h"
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
void huberAnlegen(qortest::Fixture& fx)
{
    fx.db()->execute(QStringLiteral("INSERT INTO [User] ([Name], [Paßwort], [Level]) VALUES ('Huber', ?, 'Benutzer')"),
                     {hashPassword(QStringLiteral("alt"))});
}

// A window of the menu "Ansicht" of the main window, opened through its menu
// item as the logged-in user does; the table runs inside its modal loop once
// the user has filled it (fuellen).
class AusDemMenue : public befehle::Befehl {
public:
    AusDemMenue(QString stufe, QString benutzer, const char* menue, const char* fenster)
        : stufe_(std::move(stufe)), benutzer_(std::move(benutzer)), menue_(menue), fenster_(QLatin1String(fenster))
    {
    }
    void vorbereiten(qortest::Fixture& fx) override
    {
        huberAnlegen(fx);
        haupt_ = qortest::openMainWindow(stufe_, benutzer_);
        QVERIFY(haupt_);
    }
    void laufen(const std::function<void()>& tabelle) override
    {
        auto* eintrag = haupt_->findChild<QAction*>(QLatin1String(menue_));
        QVERIFY(eintrag && eintrag->isVisible() && eintrag->isEnabled());
        befehle::inModalemFenster([eintrag] { eintrag->trigger(); }, fenster_, [&] {
            w_ = QApplication::activeModalWidget();
            // The desktop makes the new window the active one, with the
            // focus in it.
            QTRY_VERIFY(w_->isActiveWindow() && w_->isAncestorOf(QApplication::focusWidget()));
            fuellen();
            if (QTest::currentTestFailed()) return;
            tabelle();
        });
    }
    QWidget* modalesFenster() const override { return w_; }
    void aufraeumen() override { delete frmMain::instance(); }

protected:
    virtual void fuellen() = 0;

    QString stufe_, benutzer_;
    const char* menue_;
    QString fenster_;
    QPointer<frmMain> haupt_;
    QPointer<QWidget> w_;
};

// The user administration of the administrator, the user "Huber" chosen by
// a click on his row.
class Benutzerverwaltung : public AusDemMenue {
public:
    Benutzerverwaltung() : AusDemMenue(QStringLiteral("Administrator"), QStringLiteral("Administrator"), "mnuViewUser", "frmUser") {}
    QStringList fensterstand() const override
    {
        const frmUser* f = fenster();
        if (!f) return {QStringLiteral("zu")};
        QStringList liste;
        for (int i = 0; i < f->lvListView->topLevelItemCount(); ++i)
            liste << f->lvListView->topLevelItem(i)->text(0) + QLatin1Char('/') + f->lvListView->topLevelItem(i)->text(1);
        return {befehle::auswahl(f->lvListView), befehle::fokus(), liste.join(QLatin1Char(' ')), f->txtName->text(),
                f->txtPasswort->text(), f->cmbLevel->currentText()};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    QList<int> antworten(bool) const override { return {vbYes}; }

protected:
    frmUser* fenster() const { return qobject_cast<frmUser*>(w_.data()); }
    void fuellen() override
    {
        frmUser* f = fenster();
        QVERIFY(f);
        const QList<QTreeWidgetItem*> huber = f->lvListView->findItems(QStringLiteral("Huber"), Qt::MatchExactly);
        QCOMPARE(huber.size(), 1);
        f->lvListView->scrollToItem(huber.first());
        QTest::mouseClick(f->lvListView->viewport(), Qt::LeftButton, {}, f->lvListView->visualItemRect(huber.first()).center());
        QCOMPARE(f->txtName->text(), QStringLiteral("Huber"));
    }
    // Tab until the button has the focus, as the keyboard gets there.
    void tabBis(QPushButton* knopf)
    {
        for (int i = 0; i < 12 && QApplication::focusWidget() != knopf; ++i) qortest::tab(w_);
        QCOMPARE(QApplication::focusWidget(), knopf);
    }
};

// "Aktualisieren": Huber gets a new name, a password and the level
// "Master", after "Ja" to the question.
class BenutzerAktualisieren : public Benutzerverwaltung {
public:
    void fuellen() override
    {
        Benutzerverwaltung::fuellen();
        if (QTest::currentTestFailed()) return;
        frmUser* f = fenster();
        qortest::fokus(f->txtName);
        qortest::markiere(f->txtName);
        qortest::tippe(f->txtName, QStringLiteral("Hubert"));
        qortest::tab(f);
        QCOMPARE(QApplication::focusWidget(), f->txtPasswort);
        qortest::tippe(f->txtPasswort, QStringLiteral("neu123"));
        qortest::tab(f);
        QCOMPARE(QApplication::focusWidget(), f->cmbLevel);
        qortest::tippe(f->cmbLevel, QStringLiteral("M"));
        QCOMPARE(f->cmbLevel->currentText(), QStringLiteral("Master"));
        tabBis(f->cmdUpdate);
    }
    void ausfuehren() override { QTest::mouseClick(fenster()->cmdUpdate, Qt::LeftButton); }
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
    void fuellen() override
    {
        Benutzerverwaltung::fuellen();
        if (QTest::currentTestFailed()) return;
        tabBis(fenster()->cmdLoeschen);
    }
    void ausfuehren() override { QTest::mouseClick(fenster()->cmdLoeschen, Qt::LeftButton); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QCOMPARE(fx.db()->query(QStringLiteral("SELECT [Name] FROM [User]")), (QList<QVariantList>{{QStringLiteral("Administrator")}}));
        QCOMPARE(fenster()->lvListView->topLevelItemCount(), 1);
    }
};

// The own password changed by Huber: typed twice, Enter in the
// confirmation. Held, the dialog stays open with both texts for another try.
class PasswortAendern : public AusDemMenue {
public:
    PasswortAendern() : AusDemMenue(QStringLiteral("User"), QStringLiteral("Huber"), "mnuViewPasswort", "frmPasswort") {}
    void fuellen() override
    {
        frmPasswort* f = fenster();
        QVERIFY(f);
        QCOMPARE(QApplication::focusWidget(), f->txtPasswort);
        qortest::tippe(f->txtPasswort, QStringLiteral("neu123"));
        qortest::enter(f);
        QCOMPARE(QApplication::focusWidget(), f->txtConfirm);
        qortest::tippe(f->txtConfirm, QStringLiteral("neu123"));
    }
    void ausfuehren() override { qortest::enter(w_); }
    QStringList fensterstand() const override
    {
        const frmPasswort* f = fenster();
        if (!f || !f->isVisible()) return {QStringLiteral("zu")};
        return {befehle::fokus(), f->txtPasswort->text(), f->txtConfirm->text()};
    }
    QString meldung() const override { return QStringLiteral("Fehler beim Ändern Ihres Passwortes"); }
    void gespeichert(qortest::Fixture& fx) override
    {
        QVERIFY(verifyPassword(QStringLiteral("neu123"),
                               fx.db()->scalar(QStringLiteral("SELECT [Paßwort] FROM [User] WHERE [Name] = 'Huber'")).toString()));
        QCOMPARE(fensterstand(), QStringList{QStringLiteral("zu")});
    }

private:
    frmPasswort* fenster() const { return qobject_cast<frmPasswort*>(w_.data()); }
};

const befehle::Eintrag benutzerAktualisieren(QStringLiteral("Benutzer: Aktualisieren"),
                                             [] { return std::make_unique<BenutzerAktualisieren>(); });
const befehle::Eintrag benutzerLoeschen(QStringLiteral("Benutzer: Löschen"), [] { return std::make_unique<BenutzerLoeschen>(); });
const befehle::Eintrag passwortAendern(QStringLiteral("Passwort ändern"), [] { return std::make_unique<PasswortAendern>(); });

}  // namespace
