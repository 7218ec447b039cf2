// The printer-error question as a user meets it during a print: the
// platform's box with "&Abbrechen", "&Wiederholen" and "&Ignorieren",
// answered by their access keys, with Alt and without; the answer tells the
// print command to run the failed step again, to leave it out or to stop.
// On the desktop (QOR_TEST_MIT_FENSTERMANAGER) with the program's style.
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "print/printdevice.h"
#include "print/printerrors.h"
#include "tests/support/plattformtaste.h"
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
        qortest::PlattformTaste t(Qt::Key(taste), alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(t.bereit());
        int antwort = -1;
        try {
            db::raise(print::errPrinter, QStringLiteral("Druckerfehler"));
        } catch (const db::DbError& e) {
            antwort = print::printerErrors(e);
        }
        QVERIFY2(!t.keinKnopf, "the key pressed no button");
        QCOMPARE(t.frage, QStringLiteral("Es liegt ein Druckerfehler vor. Bitte überprüfen Sie  die Druckereinstellungen und ihren "
                                         "Drucker auf Fehler"));
        QCOMPARE(t.knoepfe, (QStringList{"&Abbrechen", "&Ignorieren", "&Wiederholen"}));
        QTEST(antwort, "antwort");
    }
};

QOR_TEST_MAIN(TestDruckerfehlerfrage)
#include "tst_druckerfehlerfrage.moc"
