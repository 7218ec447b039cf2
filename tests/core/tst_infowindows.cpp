// Splash, welcome and about windows.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "core/docopener.h"
#include "core/frmAbout.h"
#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmSplash.h"
#include "core/settings.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/testsupport.h"

namespace {

// The prompt expected when the opener reports OpenResult::Failed, as in the "file missing" row. It
// is compared word for word with what the window shows, so any change to the window's wording must
// be made here too.
const QString kNoDocument =
    QStringLiteral("Die Dokumentationsdatei QOR.PDF existiert nicht oder konnte nicht geöffnet werden");
// No program for PDF files: the message names the file.
const QString kNoViewer = QStringLiteral("Auf diesem Rechner ist kein Programm für PDF-Dateien eingerichtet.\n\nDas Handbuch "
                                         "ist die Datei\n%1\nSie kann mit einem PDF-Programm geöffnet werden.");
// The prompt expected from "&System - Info" when no system-information program can be found. The
// sysInfo test expects it shown with style 16, while the help messages use style 48.
const QString kNoSysInfo = QStringLiteral("Die System-Informationen sind augenblicklich nicht verfügbar");

// Reads FirstTime from the user's "\env\" section. The default "absent" tells a value that was
// never written apart from the stored "True" or "False", so a test can prove that closing wrote
// nothing.
QString firstTime(const QString& user)
{
    return GetSetting(userSection(user, QStringLiteral("\\env\\")), QStringLiteral("FirstTime"), QStringLiteral("absent"));
}

using qortest::FakeDesktop;

}  // namespace

// Each private slot is one Qt Test case. A slot ending in _data supplies rows to the slot of the
// same name, which reads them with QFETCH or QTEST.
class TestInfoWindows : public QObject {
    Q_OBJECT

private slots:
    // Every row expects three numeric parts. "02.00.07" loses its leading zeros, "3.1" gains a
    // third part of 0, and "1.10.12" keeps two-digit parts whole rather than splitting them into
    // single digits.
    void versionTexts_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("text");
        QTest::newRow("2.0.7") << "2.0.7" << "Version 2.0.7";
        QTest::newRow("leading zeros") << "02.00.07" << "Version 2.0.7";
        QTest::newRow("two parts") << "3.1" << "Version 3.1.0";
        QTest::newRow("revision above 9") << "1.10.12" << "Version 1.10.12";
    }

    void versionTexts()
    {
        QFETCH(QString, version);
        QTEST(versionText(version), "text");
    }

    void splash()
    {
        // The window is checked before show() here, so "Lade..." must not be hidden at
        // construction, only later by the timer.
        frmSplash s;
        // "Lade..." shows from the start; the clock then makes it blink.
        QVERIFY(!s.lblLoading->isHidden());
        s.show();
        QCOMPARE(s.lblProductName->text(), QStringLiteral("QOR"));
        // Named without a platform.
        QCOMPARE(s.lblPlatform->text(), QStringLiteral("Wartungs- und Inspektionsprogramm"));
        QVERIFY(!s.Label1->isVisible());
        QCOMPARE(s.lblVersion->text(), versionText(QStringLiteral(QOR_VERSION)));
        QCOMPARE(s.lblLoading->text(), QStringLiteral("Lade..."));
        QCOMPARE(s.cursor().shape(), Qt::WaitCursor);
        // At 250 ms each tick toggles the label, so the text blinks on and off every quarter
        // second.
        QCOMPARE(s.Timer1->interval(), 250);
        QVERIFY(s.Timer1->isActive());
        // On a busy machine the clock may already have ticked while the
        // window was shown: stop it and tick by hand from whatever it shows.
        s.Timer1->stop();
        // Each call to Timer1_Timer flips visibility. Starting from the recorded state, one tick
        // gives the opposite and a second tick restores it, whatever the timer did before it was
        // stopped.
        const bool sichtbar = s.lblLoading->isVisible();
        s.Timer1_Timer();
        QCOMPARE(s.lblLoading->isVisible(), !sichtbar);
        s.Timer1_Timer();
        QCOMPARE(s.lblLoading->isVisible(), sichtbar);
    }

    void splashWaitsForTwoClockChanges()
    {
        // Trace: read 1 gives 10:00:00 as the start and read 2 repeats it. Read 3 gives :01, the
        // first change, and reads 4 and 5 repeat it. Read 6 gives :02, the second change, so
        // waitForClockTicks stops with reads at 6 and never takes the seventh entry.
        const QStringList clock{"10:00:00", "10:00:00", "10:00:01", "10:00:01", "10:00:01", "10:00:02", "10:00:03"};
        int reads = 0;
        waitForClockTicks([&] { return clock.value(reads++); });
        QCOMPARE(reads, 6);
    }

    void welcomeWindow()
    {
        qortest::Fixture fx;
        // The window stores its setting under the logged-in user's section, so the name must be
        // set before the window is built. The check at the end reads Meier's section.
        frmLogin::UserName = QStringLiteral("Meier");
        auto* w = new frmFirstTime;
        w->show();
        QCOMPARE(w->windowTitle(), QStringLiteral("Willkommen in QOR!"));
        QCOMPARE(w->Label1->text(), QStringLiteral("Willkommen in QOR!"));
        QCOMPARE(w->Label1->font().pointSize(), 24);
        QCOMPARE(w->Label2->text(), QStringLiteral("Wartungs- und Inspektionsprogramm"));
        QCOMPARE(w->Label3->text(), QStringLiteral("Um sich einen Überblick zu verschaffen,"));
        QCOMPARE(w->Label4->text(), QStringLiteral("schlagen Sie bitte in der Hilfe (PDF) nach."));
        QCOMPARE(w->Command1->text(), QStringLiteral("&Hilfe"));
        QCOMPARE(w->Command2->text(), QStringLiteral("&Schließen"));
        QCOMPARE(w->chkHide->text(), QStringLiteral("&Dieses Fenster in Zukunft nicht mehr zeigen"));
        QVERIFY(!w->chkHide->isChecked());
        // The QPointer becomes null once the window is deleted. Flushing DeferredDelete events
        // proves that closing the window also destroys it.
        QPointer<frmFirstTime> guard(w);
        w->close();   // the title bar's close box
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!guard);
        // Closing through the title bar leaves FirstTime absent. Only Command2 stores a value, as
        // welcomeClose shows.
        QCOMPARE(firstTime(QStringLiteral("Meier")), QStringLiteral("absent"));
    }

    // The welcome window opens in the middle of the main window, not over its
    // menu bar.
    void welcomeCentredOverItsOwner()
    {
        qortest::Fixture fx;
        QWidget owner;
        owner.setGeometry(100, 80, 900, 700);
        owner.show();
        auto* w = new frmFirstTime(&owner);
        w->show();
        // Compares frame centres with up to 2 px total slack, which allows for rounding when the
        // sizes are odd.
        const QPoint off = w->frameGeometry().center() - owner.frameGeometry().center();
        QVERIFY2(off.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        // geometry().top() is the top of the owner's client area, below its title bar. The welcome
        // frame must start lower still.
        QVERIFY(w->frameGeometry().top() > owner.geometry().top());
        w->close();
    }

    // The stored value is the inverse of the box. A clear box stores "True" so the window shows
    // again, and a ticked box stores "False".
    void welcomeClose_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("box clear") << false << "True";
        QTest::newRow("box ticked") << true << "False";
    }

    void welcomeClose()
    {
        QFETCH(bool, ticked);
        qortest::Fixture fx;
        // Schulz's value is set first and checked at the end, so writing Meier's choice must leave
        // other users' sections untouched.
        SaveSetting(userSection(QStringLiteral("Schulz"), QStringLiteral("\\env\\")), QStringLiteral("FirstTime"),
                    QStringLiteral("True"));
        frmLogin::UserName = QStringLiteral("Meier");
        QPointer<frmFirstTime> w = new frmFirstTime;
        w->show();
        w->chkHide->setChecked(ticked);
        // Command2 both stores the choice and deletes the window. The null QPointer after flushing
        // deferred deletes confirms the deletion.
        w->Command2->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!w);
        QTEST(firstTime(QStringLiteral("Meier")), "stored");
        QCOMPARE(firstTime(QStringLiteral("Schulz")), QStringLiteral("True"));
    }

    // result is what the fake desktop's open returns, and chooser says whether it offers a choice
    // of program. calls is the fake's expected call log and messages lists the expected prompts.
    // NoProgram shows kNoViewer only when no choice is offered.
    void welcomeHelp_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("opened") << int(OpenResult::Opened) << true << QStringList{"open QOR.PDF"} << QStringList{};
        QTest::newRow("no program, the desktop's choice")
            << int(OpenResult::NoProgram) << true << QStringList{"open QOR.PDF", "choose QOR.PDF"} << QStringList{};
        QTest::newRow("no program and no choice offered")
            << int(OpenResult::NoProgram) << false << QStringList{"open QOR.PDF", "choose QOR.PDF"}
            << QStringList{kNoViewer};
        QTest::newRow("file missing") << int(OpenResult::Failed) << true << QStringList{"open QOR.PDF"}
                                      << QStringList{kNoDocument};
    }

    void welcomeHelp()
    {
        QFETCH(int, result);
        QFETCH(bool, chooser);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        // The fake records each request in its calls list, which is compared with the "calls"
        // column below.
        FakeDesktop desktop(OpenResult(result), chooser);
        QWidget owner;
        frmFirstTime w(&owner);
        w.show();
        w.Command1->click();
        QTEST(desktop.calls, "calls");
        QFETCH(QStringList, messages);
        // kNoViewer holds a %1 that the window fills with the full path of QOR.PDF. The fixture
        // folder is known only at run time, so the expected text is completed here.
        for (QString& m : messages)
            if (m == kNoViewer) m = m.arg(fx.folder() + QStringLiteral("/QOR.PDF"));
        QCOMPARE(rec.prompts(), messages);
        // Every message the help button shows, whatever the outcome, uses style 48.
        for (const auto& m : rec.shown()) QCOMPARE(m.style, 48);
        // The welcome window stays open after "&Hilfe" in every row, even when the help failed.
        QVERIFY(w.isVisible());
    }

    // The desktop's own answer on a machine where no program is registered
    // for PDF files (the user's and the system's application lists empty):
    // "&Hilfe" says so and names the handbook's file.
    void welcomeHelpWithoutViewer()
    {
        // The test depends on the real desktop lookup, so it is skipped where xdg-mime cannot be
        // found.
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) QSKIP("xdg-mime (xdg-utils) is missing");
        qortest::Fixture fx;
        // A minimal PDF file is written so the document exists. The message must then come from
        // the missing viewer, not from a missing file.
        QFile pdf(fx.folder() + QStringLiteral("/QOR.PDF"));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write("%PDF-1.4\n%%EOF\n");
        pdf.close();
        QTemporaryDir leer;
        // All four XDG search variables point at an empty directory, so no application list is
        // found. Their previous values are kept in vorher.
        const char* namen[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"};
        QHash<QByteArray, QByteArray> vorher;
        for (const char* n : namen) {
            vorher.insert(n, qgetenv(n));
            qputenv(n, QFile::encodeName(leer.path()));
        }
        // XDG_CURRENT_DESKTOP is removed as well and is restored afterwards only if it had a
        // value.
        const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
        qunsetenv("XDG_CURRENT_DESKTOP");
        // The desktop's opener; its choice of a program offers none.
        setDocumentOpener({}, [](const QString&, QWidget*) { return false; });
        qortest::MessageRecorder rec;
        QWidget owner;
        frmFirstTime w(&owner);
        w.show();
        w.Command1->click();
        // The opener and the environment are reset before any QCOMPARE. A failing comparison
        // returns from the test at once, and this order means it leaves no stub or changed
        // variable behind.
        setDocumentOpener({}, {});
        for (const char* n : namen) {
            // A variable that was empty before is unset rather than set to an empty value. Unset
            // and empty both end up unset.
            if (vorher.value(n).isEmpty())
                qunsetenv(n);
            else
                qputenv(n, vorher.value(n));
        }
        if (!desktop.isEmpty()) qputenv("XDG_CURRENT_DESKTOP", desktop);
        QCOMPARE(rec.prompts(), QStringList{kNoViewer.arg(fx.folder() + QStringLiteral("/QOR.PDF"))});
        QCOMPARE(rec.shown().first().style, 48);
    }

    void documentMissingIsAFailure()
    {
        qortest::Fixture fx;
        // With no file in the folder the result is Failed, not NoProgram, even with a null parent
        // widget.
        QCOMPARE(openDocument(fx.folder() + QStringLiteral("/QOR.PDF"), nullptr), OpenResult::Failed);
    }

    void aboutWindow()
    {
        qortest::Fixture fx;
        // The texts are checked before the dialog is shown. The layout checks below need show()
        // because only then are button sizes final.
        frmAbout a;
        QCOMPARE(a.windowTitle(), QStringLiteral("QOR-Info"));
        QCOMPARE(a.lblTitle->text(), QStringLiteral("QOR"));
        QCOMPARE(a.Label2->text(), QStringLiteral("Wartungs- und Inspektions-System"));
        QCOMPARE(a.lblVersion->text(), versionText(QStringLiteral(QOR_VERSION)));
        QCOMPARE(a.cmdSysInfo->text(), QStringLiteral("&System - Info"));
        a.show();
        // Each caption has room inside its button; the buttons do not touch.
        for (const QPushButton* b : {a.cmdOk, a.cmdSysInfo})
            QVERIFY(b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) +
                        2 * b->fontMetrics().horizontalAdvance('M') <= b->width());
        // More than 4 px must separate OK from System-Info, and System-Info from the dialog's
        // bottom edge.
        QVERIFY(a.cmdOk->geometry().bottom() + 4 < a.cmdSysInfo->geometry().top());
        QVERIFY(a.cmdSysInfo->geometry().bottom() < a.height() - 4);
        // OK accepts the dialog and hides it.
        a.cmdOk->click();
        QVERIFY(!a.isVisible());
        QCOMPARE(a.result(), int(QDialog::Accepted));
    }

    void getKeyValue()
    {
        qortest::Fixture fx;
        const QString key = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
        // The settings section that GetKeyValue reads for HKEY_LOCAL_MACHINE is the root's name, a
        // backslash and the key, as the SaveSetting calls below show.
        const QString section = QStringLiteral("HKEY_LOCAL_MACHINE\\") + key;
        QString v = QStringLiteral("vorher");
        // A missing value returns false and clears v: "vorher" becomes empty.
        QVERIFY(!frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("PATH"), v));
        QCOMPARE(v, QString());
        SaveSetting(section, QStringLiteral("PATH"), QStringLiteral("/usr/bin/sysinfo"));
        QVERIFY(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("PATH"), v));
        QCOMPARE(v, QStringLiteral("/usr/bin/sysinfo"));
        // With any other root the lookup fails, although the value exists under
        // HKEY_LOCAL_MACHINE.
        QVERIFY(!frmAbout::GetKeyValue(0x80000001u, key, QStringLiteral("PATH"), v));
        // Values longer than 1024 characters are refused and clear v. Exactly 1024 characters are
        // accepted, so 1024 is the limit.
        SaveSetting(section, QStringLiteral("LANG"), QString(1025, QLatin1Char('x')));
        QVERIFY(!frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("LANG"), v));
        QCOMPARE(v, QString());
        SaveSetting(section, QStringLiteral("LANG"), QString(1024, QLatin1Char('x')));
        QVERIFY(frmAbout::GetKeyValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("LANG"), v));
    }

    void sysInfo_data()
    {
        QTest::addColumn<QString>("path");        // first entry; "" none
        QTest::addColumn<QString>("location");    // second entry; "" none; "<dir>" the test's folder
        QTest::addColumn<bool>("message");
        QTest::newRow("nothing configured") << "" << "" << true;
        QTest::newRow("first entry names a program") << "/bin/true" << "" << false;
        // The first entry names a missing program, and the message appears even though the second
        // entry points at a folder holding MSINFO32.EXE.
        QTest::newRow("first entry's program missing") << "/nicht/da" << "<dir>" << true;
        QTest::newRow("second entry with MSINFO32.EXE") << "" << "<dir>" << false;
        QTest::newRow("second entry without MSINFO32.EXE") << "" << "/tmp/leer" << true;
        // The whole string is taken as one program path, which does not exist, so the part after
        // ';' is never run.
        QTest::newRow("a shell string is no program") << "/bin/true; touch x" << "" << true;
    }

    void sysInfo()
    {
        QFETCH(QString, path);
        QFETCH(QString, location);
        qortest::Fixture fx;
        qortest::MessageRecorder rec;
        const QString program = fx.folder() + QStringLiteral("/MSINFO32.EXE");
        // A copy of /bin/true named MSINFO32.EXE in the fixture folder, so "<dir>" entries find a
        // program that exits at once.
        QVERIFY(QFile::copy(QStringLiteral("/bin/true"), program));
        if (!path.isEmpty())
            SaveSetting(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"),
                        path);
        if (!location.isEmpty())
            SaveSetting(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location"),
                        QStringLiteral("MSINFO"), location == QLatin1String("<dir>") ? fx.folder() : location);
        frmAbout a;
        a.show();
        a.cmdSysInfo->click();
        QFETCH(bool, message);
        QCOMPARE(rec.prompts(), message ? QStringList{kNoSysInfo} : QStringList{});
        if (message) QCOMPARE(rec.shown().first().style, 16);
        // The About dialog stays open whether or not the program could be started.
        QVERIFY(a.isVisible());
    }
};

QTEST_MAIN(TestInfoWindows)
#include "tst_infowindows.moc"
