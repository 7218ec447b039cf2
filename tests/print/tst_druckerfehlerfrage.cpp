// The printer-error question as a user meets it during a print: the
// platform's box with "&Abbrechen", "&Wiederholen" and "&Ignorieren",
// answered by their access keys, with Alt and without; the answer tells the
// print command to run the failed step again, to leave it out or to stop.
// On the desktop (QOR_TEST_MIT_FENSTERMANAGER) with the program's style.
#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "print/printdevice.h"
#include "print/printerrors.h"
#include "tests/support/programmtest.h"

class TestDruckerfehlerfrage : public QObject {
    Q_OBJECT

private slots:
    void zugriffstaste_data()
    {
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("antwort");
        QTest::newRow("W: wiederholen") << int(Qt::Key_W) << false << int(print::peRetry);
        QTest::newRow("I: auslassen") << int(Qt::Key_I) << false << int(print::peSkip);
        QTest::newRow("A: abbrechen") << int(Qt::Key_A) << false << int(print::peAbandon);
        QTest::newRow("Alt+W") << int(Qt::Key_W) << true << int(print::peRetry);
        QTest::newRow("Alt+I") << int(Qt::Key_I) << true << int(print::peSkip);
        QTest::newRow("Alt+A") << int(Qt::Key_A) << true << int(print::peAbandon);
    }
    void zugriffstaste()
    {
        QFETCH(int, taste);
        QFETCH(bool, alt);
        QWidget fenster;
        fenster.show();
        fenster.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        // Once the question is the active window: its texts, then the key.
        QString frage;
        QStringList knoepfe;
        bool aktiviert = false, keinKnopf = false;
        QTimer t;
        t.setInterval(5);
        connect(&t, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (!box->isActiveWindow()) {
                if (!aktiviert) box->activateWindow();
                aktiviert = true;
                return;
            }
            t.stop();
            frage = box->text();
            for (QAbstractButton* b : box->buttons()) knoepfe << b->text();
            knoepfe.sort();
            QTest::keyClick(box, Qt::Key(taste), alt ? Qt::AltModifier : Qt::NoModifier);
            // A key that presses no button leaves the box open: ended here,
            // so that the test goes on and says so.
            const QList<QAbstractButton*> alle = box->buttons();
            if (std::none_of(alle.begin(), alle.end(), [](QAbstractButton* b) { return b->isDown(); }) && box->isVisible()) {
                keinKnopf = true;
                box->buttons().first()->click();
            }
        });
        t.start();
        int antwort = -1;
        try {
            db::raise(print::errPrinter, QStringLiteral("Druckerfehler"));
        } catch (const db::DbError& e) {
            antwort = print::printerErrors(e);
        }
        QVERIFY2(!keinKnopf, "the key pressed no button");
        QCOMPARE(frage, QStringLiteral("Es liegt ein Druckerfehler vor. Bitte überprüfen Sie  die Druckereinstellungen und ihren "
                                       "Drucker auf Fehler"));
        QCOMPARE(knoepfe, (QStringList{"&Abbrechen", "&Ignorieren", "&Wiederholen"}));
        QTEST(antwort, "antwort");
    }
};

QOR_TEST_MAIN(TestDruckerfehlerfrage)
#include "tst_druckerfehlerfrage.moc"
