// The commands of the foundation: users, password, options.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include "core/frmLogin.h"
#include "core/frmUser.h"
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

}  // namespace
