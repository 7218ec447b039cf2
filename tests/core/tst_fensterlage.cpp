// A window's stored place and size (core/fensterlage.h): the values mean the
// outer window in the normal state, in twips; read and left alone they are
// written back as read; a maximised or minimised window stores where it is
// restored to. Frames come from a real window manager:
// QOR_TEST_MIT_FENSTERMANAGER.
#include <QtTest>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWindow>

#include "core/fensterlage.h"
#include "core/settings.h"
#include "core/twips.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kSection = QStringLiteral("Meier\\env\\Probe");

QString gespeichert(const QString& key)
{
    return GetSetting(kSection, key, QStringLiteral("<keiner>"));
}

QStringList alleGespeichert()
{
    QStringList l;
    for (const char* k : {"Left", "Top", "Width", "Height", "WindowState"})
        l << QLatin1String(k) + QLatin1Char('=') + gespeichert(QLatin1String(k));
    return l;
}

// Shows the window and waits until the window manager has framed it and the
// frame stands where it goes.
void zeige(QWidget& w)
{
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    if (w.isMinimized()) return;
    QTRY_VERIFY(w.frameGeometry().height() > w.geometry().height());
    QVERIFY(qortest::warteAufRuhe());
}

QRect twipsRect(int l, int t, int w, int h)
{
    return {twipsToPx(l), twipsToPx(t), twipsToPx(w), twipsToPx(h)};
}

bool nah(const QRect& a, const QRect& b)
{
    return qAbs(a.x() - b.x()) <= 1 && qAbs(a.y() - b.y()) <= 1 && qAbs(a.width() - b.width()) <= 1 &&
           qAbs(a.height() - b.height()) <= 1;
}

QString text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class TestFensterlage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(qortest::fensterHabenRahmen());
        QVERIFY(dir_.isValid());
    }

    void init()
    {
        setSettingsFile(dir_.filePath(QStringLiteral("QOR.ini")));
        DeleteSetting(kSection);
    }

    // Read and written without being shown: every value comes back as it was
    // read, defaults and limits included.
    void werteOhneAnzeige_data()
    {
        QTest::addColumn<QStringList>("vorher");   // key=value
        QTest::addColumn<QStringList>("nachher");
        QTest::newRow("nichts gespeichert")
            << QStringList{} << QStringList{"Left=0", "Top=0", "Width=14000", "Height=12000", "WindowState=0"};
        QTest::newRow("krumme Werte bleiben")
            << QStringList{"Left=1007", "Top=203", "Width=12007", "Height=9001.5", "WindowState=0"}
            << QStringList{"Left=1007", "Top=203", "Width=12007", "Height=9001.5", "WindowState=0"};
        QTest::newRow("Komma und Unsinn")
            << QStringList{"Left=300,5", "Top=abc", "Width=", "Height=8000"}
            << QStringList{"Left=300.5", "Top=0", "Width=14000", "Height=8000", "WindowState=0"};
        QTest::newRow("zu klein wird 100") << QStringList{"Width=50", "Height=-3"}
                                           << QStringList{"Left=0", "Top=0", "Width=100", "Height=100", "WindowState=0"};
    }

    void werteOhneAnzeige()
    {
        QFETCH(QStringList, vorher);
        for (const QString& kv : vorher) SaveSetting(kSection, kv.section('=', 0, 0), kv.section('=', 1));
        QWidget w;
        fensterlageLesen(&w, kSection, Fensterlage{});
        fensterlageSchreiben(&w, kSection, Fensterlage{});
        QTEST(alleGespeichert(), "nachher");
    }

    // Key prefix, a window without a state, and what each writing rule
    // writes in each state (nothing shown: the state as set).
    void schreibregeln_data()
    {
        QTest::addColumn<int>("regel");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<QStringList>("geschrieben");
        const QStringList lage{"Left=150", "Top=300", "Width=12000", "Height=9000"};
        for (int regel : {int(Fensterlage::NurNormal), int(Fensterlage::AusserMinimiert), int(Fensterlage::Immer)}) {
            QTest::addRow("Regel %d normal", regel) << regel << 0 << (lage + QStringList{"WindowState=0"});
            QTest::addRow("Regel %d minimiert", regel)
                << regel << 1 << (regel == Fensterlage::Immer ? lage : QStringList{});
            QTest::addRow("Regel %d maximiert", regel)
                << regel << 2 << (regel == Fensterlage::NurNormal ? QStringList{} : lage) + QStringList{"WindowState=2"};
        }
    }

    void schreibregeln()
    {
        QFETCH(int, regel);
        QFETCH(int, zustand);
        Fensterlage art;
        art.praefix = QStringLiteral("Main");
        art.lageSchreiben = Fensterlage::Schreiben(regel);
        for (const char* k : {"Left=150", "Top=300", "Width=12000", "Height=9000"}) {
            const QString kv = QLatin1String(k);
            SaveSetting(kSection, art.praefix + kv.section('=', 0, 0), kv.section('=', 1));
        }
        SaveSetting(kSection, QStringLiteral("MainWindowState"), QString::number(zustand));
        QWidget w;
        fensterlageLesen(&w, kSection, art);
        DeleteSetting(kSection);
        fensterlageSchreiben(&w, kSection, art);
        QStringList got;
        for (const QString& k : GetSettingKeys(kSection)) {
            QVERIFY(k.startsWith(art.praefix));
            got << k.mid(4) + QLatin1Char('=') + GetSetting(kSection, k);
        }
        QFETCH(QStringList, geschrieben);
        std::sort(got.begin(), got.end());
        std::sort(geschrieben.begin(), geschrieben.end());
        QCOMPARE(got, geschrieben);

        // A window without a state neither reads nor writes one.
        art.mitZustand = false;
        DeleteSetting(kSection);
        SaveSetting(kSection, QStringLiteral("MainWindowState"), QStringLiteral("2"));
        QWidget ohne;
        fensterlageLesen(&ohne, kSection, art);
        QVERIFY(!ohne.isMaximized());
        fensterlageSchreiben(&ohne, kSection, art);
        QCOMPARE(GetSetting(kSection, QStringLiteral("MainWindowState")), QStringLiteral("2"));
    }

    // Shown under the window manager: the frame stands at Left/Top and is
    // Width x Height large; closed untouched, every value comes back as
    // read, five times over.
    void gezeigtOhneDrift()
    {
        SaveSetting(kSection, QStringLiteral("Left"), QStringLiteral("1507"));
        SaveSetting(kSection, QStringLiteral("Top"), QStringLiteral("1000"));
        SaveSetting(kSection, QStringLiteral("Width"), QStringLiteral("9007"));
        SaveSetting(kSection, QStringLiteral("Height"), QStringLiteral("6000"));
        const QStringList erwartet{"Left=1507", "Top=1000", "Width=9007", "Height=6000", "WindowState=0"};
        for (int i = 0; i < 5; ++i) {
            QWidget w;
            fensterlageLesen(&w, kSection, Fensterlage{});
            zeige(w);
            QVERIFY2(nah(w.frameGeometry(), twipsRect(1507, 1000, 9007, 6000)), qPrintable(text(w.frameGeometry())));
            fensterlageSchreiben(&w, kSection, Fensterlage{});
            QCOMPARE(alleGespeichert(), erwartet);
        }
    }

    // Moved and resized by the user, the window is stored where it stands
    // and comes back there.
    void verschobenKommtZurueck()
    {
        QRect ziel;
        {
            QWidget w;
            fensterlageLesen(&w, kSection, Fensterlage{});
            zeige(w);
            w.move(120, 90);
            w.resize(640, 480);
            QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(120, 90));
            QVERIFY(qortest::warteAufRuhe());
            ziel = w.frameGeometry();
            fensterlageSchreiben(&w, kSection, Fensterlage{});
        }
        QCOMPARE(gespeichert(QStringLiteral("Left")), QString::number(pxToTwips(120)));
        QCOMPARE(gespeichert(QStringLiteral("Width")), QString::number(pxToTwips(ziel.width())));
        for (int i = 0; i < 5; ++i) {
            QWidget w;
            fensterlageLesen(&w, kSection, Fensterlage{});
            zeige(w);
            QVERIFY2(nah(w.frameGeometry(), ziel), qPrintable(text(w.frameGeometry()) + " / " + text(ziel)));
            fensterlageSchreiben(&w, kSection, Fensterlage{});
        }
        QCOMPARE(gespeichert(QStringLiteral("Left")), QString::number(pxToTwips(120)));
        QCOMPARE(gespeichert(QStringLiteral("Width")), QString::number(pxToTwips(ziel.width())));
    }

    // A window maximised from the start was never normal: it stores the
    // normal place it was given (never an offset from a frame it did not
    // have), comes back maximised and, restored, stands there.
    void nieNormalBehaeltSeineLage()
    {
        Fensterlage art;
        art.windowState = 2;
        art.lageSchreiben = Fensterlage::AusserMinimiert;
        const QStringList erwartet{"Left=0", "Top=0", "Width=14000", "Height=12000", "WindowState=2"};
        for (int i = 0; i < 5; ++i) {
            QWidget w;
            fensterlageLesen(&w, kSection, art);
            zeige(w);
            QTRY_VERIFY(w.isMaximized());
            fensterlageSchreiben(&w, kSection, art);
            QCOMPARE(alleGespeichert(), erwartet);
        }
        QWidget w;
        fensterlageLesen(&w, kSection, art);
        zeige(w);
        w.showNormal();
        QTRY_VERIFY(!w.isMaximized());
        QTRY_VERIFY2(nah(w.frameGeometry(), twipsRect(0, 0, 14000, 12000)), qPrintable(text(w.frameGeometry())));
    }

    // A normal window moved, then maximised (and another minimised): both
    // store the normal place they go back to.
    void maximiertUndMinimiertSpeichernDieNormaleLage_data()
    {
        QTest::addColumn<bool>("minimieren");
        QTest::addColumn<bool>("ueberDenFenstermanager");   // as the title bar's button does
        QTest::newRow("maximiert") << false << false;
        QTest::newRow("vom Fenstermanager maximiert") << false << true;
        QTest::newRow("minimiert") << true << false;
    }

    void maximiertUndMinimiertSpeichernDieNormaleLage()
    {
        QFETCH(bool, minimieren);
        QFETCH(bool, ueberDenFenstermanager);
        Fensterlage art;
        art.lageSchreiben = Fensterlage::Immer;
        QRect normal;
        {
            QWidget w;
            fensterlageLesen(&w, kSection, art);
            zeige(w);
            w.move(200, 150);
            QTRY_COMPARE(w.frameGeometry().topLeft(), QPoint(200, 150));
            QVERIFY(qortest::warteAufRuhe());
            normal = w.frameGeometry();
            if (minimieren) {
                w.showMinimized();
                QTRY_VERIFY(w.isMinimized());
            } else if (ueberDenFenstermanager) {
                // The window learns of its new state from the window manager.
                w.windowHandle()->setWindowStates(Qt::WindowMaximized);
                QTRY_VERIFY(w.isMaximized());
                QTRY_VERIFY(w.frameGeometry().width() > normal.width());
            } else {
                w.showMaximized();
                QTRY_VERIFY(w.isMaximized());
                QTRY_VERIFY(w.frameGeometry().width() > normal.width());
            }
            QVERIFY(qortest::warteAufRuhe());
            fensterlageSchreiben(&w, kSection, art);
        }
        QCOMPARE(gespeichert(QStringLiteral("Left")), QString::number(pxToTwips(200)));
        QCOMPARE(gespeichert(QStringLiteral("Top")), QString::number(pxToTwips(150)));
        QCOMPARE(gespeichert(QStringLiteral("Width")), QStringLiteral("14000"));
        QCOMPARE(gespeichert(QStringLiteral("Height")), QStringLiteral("12000"));
        QCOMPARE(gespeichert(QStringLiteral("WindowState")), minimieren ? QStringLiteral("<keiner>") : QStringLiteral("2"));
    }

    // A title bar stored above the screen (as a faulty earlier version
    // wrote) comes back onto the screen, and the place is then stored as it
    // stands.
    void titelleisteKommtAufDenBildschirm()
    {
        SaveSetting(kSection, QStringLiteral("Top"), QStringLiteral("-285"));
        SaveSetting(kSection, QStringLiteral("Left"), QStringLiteral("-90000"));
        QWidget w;
        fensterlageLesen(&w, kSection, Fensterlage{});
        zeige(w);
        const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(w.frameGeometry().top() >= frei.top());
        QVERIFY(w.frameGeometry().right() > frei.left());
        fensterlageSchreiben(&w, kSection, Fensterlage{});
        QVERIFY(gespeichert(QStringLiteral("Top")).toInt() >= 0);
        QVERIFY(gespeichert(QStringLiteral("Left")).toInt() > -90000);
    }

    // A document window in a frame counts with its own geometry in the
    // frame's area.
    void dokumentfensterImRahmen()
    {
        QMdiArea rahmen;
        rahmen.resize(800, 600);
        QMdiSubWindow* sub = rahmen.addSubWindow(new QWidget);
        zeige(rahmen);
        sub->setGeometry(30, 40, 300, 200);
        fensterlageSchreiben(sub, kSection, Fensterlage{});
        QCOMPARE(alleGespeichert(), (QStringList{"Left=" + QString::number(pxToTwips(30)),
                                                "Top=" + QString::number(pxToTwips(40)),
                                                "Width=" + QString::number(pxToTwips(300)),
                                                "Height=" + QString::number(pxToTwips(200)), "WindowState=0"}));
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestFensterlage)
#include "tst_fensterlage.moc"
