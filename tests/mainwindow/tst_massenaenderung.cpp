// The mass change of master data driven from the main window with the
// keyboard, answered in the program's real message windows: where the focus
// stands after a refusal. Activation and focus are a desktop's:
// QOR_TEST_MIT_FENSTERMANAGER.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "core/messages.h"
#include "explorer/frmKatalog.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {
const QString kHalle = QStringLiteral("0000000001");
}  // namespace

class TestMassenaenderung : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(qortest::fensterHabenRahmen()); }
    void init() { qortest::setExplorerGlobals(); }
    void cleanup()
    {
        frmProtokollKopfMassen::setRunner({});
        delete frmMain::instance();
    }

    // A refused week of the mass change, answered in the real message
    // window: the focus stays in the week box the message names, so the
    // next keys correct the week and the year is never touched.
    void massChangeRefusalKeepsTheFocus()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        qortest::listFolder(m, QuotedKey(kHalle));
        qortest::selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        QStringList meldungen;
        QString woche, jahr;
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            qortest::fokus(d.txtBezugsJahr);
            {
                qortest::EchteMeldungen echte;
                QTest::mouseClick(d.chkKeineWartung, Qt::LeftButton);
                qortest::fokus(d.txtWocheVon1);
                qortest::tippe(d.txtWocheVon1, QStringLiteral("5"));
                qortest::tab(&d);
                qortest::tippe(&d, QStringLiteral("60"));
                qortest::enter(&d);
                QTRY_COMPARE(echte.prompts.size(), 1);
                // The message window has gone and the dialog is active again.
                QTRY_VERIFY(d.isActiveWindow());
                QVERIFY(qortest::warteAufRuhe());
                meldungen = echte.prompts;
                qortest::tippe(&d, QStringLiteral("7"));
            }
            woche = d.txtWocheBis1->text();
            jahr = d.txtBezugsJahr->text();
            qortest::MessageRecorder rec;
            rec.answer({vbYes});
            qortest::enter(&d);
        });
        m->Form_KeyDown(Qt::Key_F8);
        QCOMPARE(meldungen, QStringList{QStringLiteral("Woche muss >= 1 und <= 52 sein")});
        QCOMPARE(woche, QStringLiteral("7"));
        QCOMPARE(jahr, QString());
        for (const char* te : {"0000000002", "0000000003"}) {
            const QVariantList r = fx.db()->query(QStringLiteral("SELECT [BezugsJahr],[KeineWartung],[KeineWartungWocheVon1],"
                                                                 "[KeineWartungWocheBis1] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                                                  {QLatin1String(te)})
                                       .value(0);
            QCOMPARE(r.value(0).toString(), QStringLiteral("2024"));
            QCOMPARE(r.value(1).toString(), QStringLiteral("J"));
            QCOMPARE(r.value(2).toString(), QStringLiteral("05"));
            QCOMPARE(r.value(3).toString(), QStringLiteral("07"));
        }
    }

    // Back from a catalog window the focus is in the year, as on opening.
    void nachDemKatalogImJahr()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"));
        qortest::listFolder(m, QuotedKey(kHalle));
        qortest::selectRows(m, {QStringLiteral("Motor M1"), QStringLiteral("Pumpe P1")});
        bool katalog = false;
        QString fokus;
        frmKatalog::setModalRunner([&](frmKatalog& k) {
            k.activateWindow();   // as a desktop does with a new window
            QTRY_VERIFY(k.isActiveWindow());
            katalog = true;
        });
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            qortest::fokus(d.txtWocheVon1);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cmdKostenstelle")), Qt::LeftButton);
            QTRY_VERIFY(d.isActiveWindow());
            QTRY_VERIFY(d.txtBezugsJahr->hasFocus());
            fokus = QApplication::focusWidget()->objectName();
            d.cmdCancle_Click();
        });
        m->Form_KeyDown(Qt::Key_F8);
        frmKatalog::setModalRunner({});
        QVERIFY(katalog);
        QCOMPARE(fokus, QStringLiteral("txtBezugsJahr"));
    }
};

QTEST_MAIN(TestMassenaenderung)
#include "tst_massenaenderung.moc"
