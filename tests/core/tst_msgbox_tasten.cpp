// The platform's message box, which shows the styles the program's own
// window does not (the printer-error question with Abbrechen, Wiederholen
// and Ignorieren; Ja, Nein and Abbrechen; Wiederholen and Abbrechen): its
// buttons carry the program's access keys, and a key answers it as a click
// would, with Alt and without, as a user meets the box on the desktop
// (QOR_TEST_MIT_FENSTERMANAGER) with the program's style.
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "tests/support/plattformtaste.h"
#include "tests/support/programmtest.h"

class TestMsgBoxTasten : public QObject {
    Q_OBJECT

private slots:
    void zugriffstasten_data()
    {
        QTest::addColumn<int>("stil");
        QTest::addColumn<int>("taste");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QStringList>("knoepfe");
        const QStringList ari{"&Abbrechen", "&Ignorieren", "&Wiederholen"};
        const QStringList jna{"&Abbrechen", "&Ja", "&Nein"};
        const QStringList wa{"&Abbrechen", "&Wiederholen"};
        const int frage = vbCritical + vbAbortRetryIgnore;
        QTest::newRow("Druckerfehler, W") << frage << int(Qt::Key_W) << false << int(vbRetry) << ari;
        QTest::newRow("Druckerfehler, I") << frage << int(Qt::Key_I) << false << int(vbIgnore) << ari;
        QTest::newRow("Druckerfehler, A") << frage << int(Qt::Key_A) << false << int(vbAbort) << ari;
        QTest::newRow("Druckerfehler, Alt+W") << frage << int(Qt::Key_W) << true << int(vbRetry) << ari;
        QTest::newRow("Druckerfehler, Alt+I") << frage << int(Qt::Key_I) << true << int(vbIgnore) << ari;
        QTest::newRow("Druckerfehler, Alt+A") << frage << int(Qt::Key_A) << true << int(vbAbort) << ari;
        QTest::newRow("Ja/Nein/Abbrechen, J") << vbYesNoCancel + vbQuestion << int(Qt::Key_J) << false << int(vbYes) << jna;
        QTest::newRow("Ja/Nein/Abbrechen, Alt+N") << vbYesNoCancel + vbQuestion << int(Qt::Key_N) << true << int(vbNo) << jna;
        QTest::newRow("Ja/Nein/Abbrechen, A") << vbYesNoCancel + vbQuestion << int(Qt::Key_A) << false << int(vbCancel) << jna;
        QTest::newRow("Wiederholen/Abbrechen, W") << vbRetryCancel + vbCritical << int(Qt::Key_W) << false << int(vbRetry) << wa;
        QTest::newRow("Wiederholen/Abbrechen, Alt+A") << vbRetryCancel + vbCritical << int(Qt::Key_A) << true << int(vbCancel) << wa;
        QTest::newRow("OK mit Symbol, K") << vbOKOnly + vbInformation << int(Qt::Key_K) << false << int(vbOK) << QStringList{"O&K"};
    }
    void zugriffstasten()
    {
        QFETCH(int, stil);
        QFETCH(int, taste);
        QFETCH(bool, alt);
        qortest::PlattformTaste t(Qt::Key(taste), alt ? Qt::AltModifier : Qt::NoModifier);
        QVERIFY(t.bereit());
        const int antwort = ShowMessage(QStringLiteral("Es liegt ein Druckerfehler vor."), stil);
        QVERIFY2(!t.keinKnopf, "the key pressed no button");
        QTEST(t.knoepfe, "knoepfe");
        QTEST(antwort, "antwort");
        QVERIFY(!msg::ohneAntwort());
    }
};

QOR_TEST_MAIN(TestMsgBoxTasten)
#include "tst_msgbox_tasten.moc"
