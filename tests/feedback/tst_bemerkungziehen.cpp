// Text dragged with the mouse between the boxes of the feedback window, as
// a user does it: a box that refuses the text leaves it where it was. The
// drag is the platform's own, which needs a desktop:
// QOR_TEST_MIT_FENSTERMANAGER.
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "feedback/frmRueckmeldung.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"

class TestBemerkungZiehen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(qortest::fensterHabenRahmen()); }

    // "Lager heiss" dragged out of the remark onto the working time: the
    // time box refuses it, the drag ends as ignored, and the remark keeps
    // its text, which the report then stores.
    void abgewiesenesZiehenLaesstDieBemerkung()
    {
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), QStringLiteral("P-1"));
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe"), QStringLiteral("2016"), QStringLiteral("05"),
                              QStringLiteral("000100"), QStringLiteral("0010"), QStringLiteral("Elektro"),
                              {{QStringLiteral("Text"), QStringLiteral("Lager prüfen")}, {QStringLiteral("Intervall"), QStringLiteral("4W")}}});
        qortest::MessageRecorder msgs;
        frmRueckmeldung::Unload();
        frmLogin::UserLevel = QStringLiteral("Administrator");
        QString zeitVorher, zeit, bemerkung;
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            w.lvListView_ColumnClick(0);
            w.ShowAuftrag(1);
            qortest::fokus(w.txtBemerkung);
            qortest::tippe(w.txtBemerkung, QStringLiteral("Lager heiss"));
            w.txtBemerkung->selectAll();
            zeitVorher = w.txtZeit->text();
            qortest::ziehe(w.txtBemerkung, w.txtZeit);
            zeit = w.txtZeit->text();
            bemerkung = w.txtBemerkung->toPlainText();
            w.cmbMeldungsCode->setCurrentIndex(0);
            w.cmdRueckmeldung_Click();
        });
        frmRueckmeldung::instance().zeig();
        frmRueckmeldung::setModalRunner({});
        frmRueckmeldung::Unload();
        QCOMPARE(zeit, zeitVorher);
        QCOMPARE(bemerkung, QStringLiteral("Lager heiss"));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT [Bemerkung] FROM [Auftrag] WHERE [TeIndex] = '0000000001'")).toString(),
                 QStringLiteral("Lager heiss"));
    }
};

QTEST_MAIN(TestBemerkungZiehen)
#include "tst_bemerkungziehen.moc"
