// The recording window's move buttons never drop changed boxes without a
// question: "Änderungen übernehmen?" stores (Ja), drops (Nein) or stays (Abbrechen).
#include <QtTest>
#include <QtWidgets>

#include "core/frmLogin.h"
#include "core/messages.h"
#include "repairorders/erfassungfelder.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "tests/support/testsupport.h"

namespace {

void addOrder(db::Database& d, const QString& name, const QString& identNr, const QString& lfd)
{
    d.execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Prioritaet],"
                             "[ZuErledigenBis],[Gewerk],[ErledigtJN],[erledigtam]) VALUES (?,?,?,?,?,?,?,?,?)"),
              {name, identNr, lfd, QStringLiteral("2016.12.01"), QStringLiteral("0"), QStringLiteral("2016.12.01"),
               QString(QLatin1String("")), false, QString(QLatin1String(""))});
}

QString lohn(qortest::Fixture& fx, const QString& lfd)
{
    return fx.db()->scalar(QStringLiteral("SELECT [Lohnkosten] FROM [Erfassung] WHERE [LaufendeNummer] = ?"), {lfd}).toString();
}

}  // namespace

class TestErfassungWechsel : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { frmErfassungAllgemein::setModalRunner({}); }

    void bewegenFragt()
    {
        qortest::Fixture fx;
        qortest::MessageRecorder msgs;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00001"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00002"));
        addOrder(*fx.db(), QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("00003"));
        bool ran = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein& w) {
            ran = true;
            w.show();
            w.cmdMoveFirst_Click();
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00001"));
            // Nothing changed: no question.
            QTest::mouseClick(w.cmdMoveNext, Qt::LeftButton);
            QCOMPARE(msgs.count(), 0);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));

            w.F->txtLohnkosten->setText(QStringLiteral("120"));
            w.F->setDone(true);
            // Abbrechen: the window stays on the order with the changes.
            msgs.answer({vbCancel});
            QTest::mouseClick(w.cmdMoveNext, Qt::LeftButton);
            QCOMPARE(msgs.prompts(), QStringList{QStringLiteral("Änderungen übernehmen?")});
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QCOMPARE(w.F->txtLohnkosten->text(), QStringLiteral("120"));
            QVERIFY(w.F->chkErledigtJN->isChecked());
            QVERIFY(lohn(fx, QStringLiteral("00002")) != QStringLiteral("120"));
            // Ja: stored as "Übernehmen" stores, then the move.
            msgs.clear();
            msgs.answer({vbYes});
            QTest::mouseClick(w.cmdMoveLast, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00003"));
            QCOMPARE(lohn(fx, QStringLiteral("00002")), QStringLiteral("120"));
            QVERIFY(fx.db()->scalar(QStringLiteral("SELECT [ErledigtJN] FROM [Erfassung] WHERE [LaufendeNummer] = '00002'")).toBool());
            // Nein: dropped.
            msgs.clear();
            w.F->txtLohnkosten->setText(QStringLiteral("77"));
            msgs.answer({vbNo});
            QTest::mouseClick(w.cmdMovePrevious, Qt::LeftButton);
            QCOMPARE(msgs.count(), 1);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QVERIFY(lohn(fx, QStringLiteral("00003")) != QStringLiteral("77"));
            // A refused entry on Ja keeps the order.
            msgs.clear();
            w.F->txtLohnkosten->setText(QStringLiteral("x"));
            msgs.answer({vbYes});
            QTest::mouseClick(w.cmdMoveFirst, Qt::LeftButton);
            QCOMPARE(w.strAktLaufendeNummer, QStringLiteral("00002"));
            QCOMPARE(msgs.count(), 2);   // the question, then the refusal
            QCOMPARE(lohn(fx, QStringLiteral("00002")), QStringLiteral("120"));
        });
        frmErfassungAllgemein::instance().zeig(nullptr, QString());
        QVERIFY(ran);
    }
};

QTEST_MAIN(TestErfassungWechsel)
#include "tst_erfassungwechsel.moc"
