// Every window that keeps its place and size, opened, closed and opened
// again five times under a window manager: the stored values do not drift,
// a window maximised by default never stores a place above the screen, a
// catalog's splitter left alone stays where it was read, a maximised window
// comes back maximised and a moved or resized one comes back where it was
// left. The frames of a real desktop are needed: QOR_TEST_MIT_FENSTERMANAGER.
#include <QtTest>
#include <QtWidgets>

#include <functional>

#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "core/twips.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "mainwindow/frmBildanzeige.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "repairorders/frmISAuftraege.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

const QString kUser = QStringLiteral("meier");
const QStringList kLage{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"), QStringLiteral("Height")};

// Runs while the window is shown: its outer window (the document window in
// its frame for a protocol window).
using Tun = std::function<void(QWidget*)>;

// One window that stores its geometry, and how a user opens and closes it.
struct Fenster {
    QString section;
    QString praefix;                 // "Main" for "MainLeft" ...
    bool liestLage = true;           // opens where it was left
    bool liestZustand = true;        // opens in the stored state
    bool schreibtZustand = true;     // writes its state (unless minimised)
    bool maximiertOhneEinstellungen = false;
    bool mitDevider = false;
    // Opens the window, runs tun while it is shown, closes it; its settings
    // are written then.
    std::function<void(const Tun&)> durchlauf;
};

QString wert(const Fenster& f, const QString& key)
{
    return GetSetting(f.section, f.praefix + key, QStringLiteral("<keiner>"));
}

void speichere(const Fenster& f, const QStringList& werte)
{
    for (const QString& kv : werte) SaveSetting(f.section, f.praefix + kv.section('=', 0, 0), kv.section('=', 1));
}

// What the window has stored of its place, state and splitter.
QStringList gespeichert(const Fenster& f)
{
    QStringList l;
    for (const QString& k : kLage + QStringList{QStringLiteral("WindowState")}) l << k + QLatin1Char('=') + wert(f, k);
    if (f.mitDevider) l << QStringLiteral("Devider=") + wert(f, QStringLiteral("Devider"));
    return l;
}

QRect gespeicherteLagePx(const Fenster& f)
{
    return {twipsToPx(wert(f, kLage[0]).toDouble()), twipsToPx(wert(f, kLage[1]).toDouble()),
            twipsToPx(wert(f, kLage[2]).toDouble()), twipsToPx(wert(f, kLage[3]).toDouble())};
}

// The outer window: for a top-level window its frame as the window manager
// drew it. (The widget's own frameGeometry() keeps the frame it was told at
// its last move or resize, which a window shown again where it stood before
// need not get.)
QRect aussen(const QWidget* w)
{
    if (!w->isWindow()) return w->geometry();
    const QWindow* h = w->windowHandle();
    return h ? w->geometry().marginsAdded(h->frameMargins()) : w->frameGeometry();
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

// Waits until the window manager has framed the window and it stands still.
void warteGerahmt(QWidget* w)
{
    QWidget* fenster = w->window();
    QVERIFY(QTest::qWaitForWindowExposed(fenster));
    QTRY_VERIFY(aussen(fenster).height() > fenster->geometry().height());
    if (fenster->isMaximized()) {
        // (Whether the frame keeps its borders then is the window manager's affair.)
        const QRect frei = fenster->screen()->availableGeometry();
        QTRY_VERIFY(fenster->geometry().width() >= frei.width() - 4);
    }
    // Until a round trip to the window system brings no other frame.
    QRect vorher;
    for (int i = 0; i < 20 && aussen(w) != vorher; ++i) {
        vorher = aussen(w);
        QVERIFY(qortest::warteAufRuhe());
    }
}

// With QOR_SHOTS set: the whole screen, frames included, as a picture there.
void schnappschuss(QWidget* w, const QString& name)
{
    const QString ordner = qEnvironmentVariable("QOR_SHOTS");
    if (!ordner.isEmpty()) w->screen()->grabWindow(0).save(ordner + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Places the outer window at r (for a top-level window: its frame).
void stelle(QWidget* w, const QRect& r)
{
    if (w->isWindow()) {
        const QMargins m = w->windowHandle()->frameMargins();
        w->setGeometry(r.marginsRemoved(m));
    } else {
        w->setGeometry(r);
    }
    QTRY_COMPARE(aussen(w), r);
    QVERIFY(qortest::warteAufRuhe());
}

void maximiere(QWidget* w)
{
    w->showMaximized();
    QTRY_VERIFY(w->isMaximized());
    warteGerahmt(w);
}

QMap<QString, Fenster> fensterListe()
{
    QMap<QString, Fenster> l;
    {
        Fenster f;
        f.section = frmMain::settingsSection();
        f.praefix = QStringLiteral("Main");
        f.maximiertOhneEinstellungen = true;
        f.durchlauf = [](const Tun& tun) {
            qortest::MessageRecorder antworten;
            antworten.answer({vbYes});
            frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"), kUser);
            warteGerahmt(m);
            tun(m);
            QPointer<frmMain> offen(m);
            m->close();
            QTRY_VERIFY(offen.isNull());
        };
        l.insert(QStringLiteral("Hauptfenster"), f);
    }
    {
        // "Pumpe P1" opened in the protocol frame, the frame closed (Alt+F4).
        Fenster f;
        f.section = userSection(kUser, QStringLiteral("\\env\\MDIProtokolle"));
        f.schreibtZustand = false;
        f.durchlauf = [](const Tun& tun) {
            QVERIFY(frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'Pumpe P1'")));
            QPointer<frmMDIProtokolle> rahmen(frmMDIProtokolle::instanceIfAny());
            warteGerahmt(rahmen);
            tun(rahmen);
            rahmen->close();
            QTRY_VERIFY(rahmen.isNull());
        };
        l.insert(QStringLiteral("Protokollrahmen"), f);
    }
    {
        Fenster f;
        f.section = userSection(kUser, QStringLiteral("\\env\\Protokoll"));
        f.liestLage = false;
        f.liestZustand = false;
        f.durchlauf = [](const Tun& tun) {
            frmProtokoll* p = frmProtokoll::Oeffnen(QStringLiteral("\"0000000002\""), QStringLiteral("Komponente 'Pumpe P1'"));
            QVERIFY(p);
            QPointer<QWidget> sub(p->parentWidget());
            QPointer<frmMDIProtokolle> rahmen(frmMDIProtokolle::instanceIfAny());
            warteGerahmt(sub);
            tun(sub);
            sub->close();
            QTRY_VERIFY(sub.isNull());
            rahmen->close();
            QTRY_VERIFY(rahmen.isNull());
        };
        l.insert(QStringLiteral("Protokollfenster"), f);
    }
    {
        Fenster f;
        f.section = userSection(kUser, QStringLiteral("\\env\\ISAufträge"));
        f.maximiertOhneEinstellungen = true;
        f.durchlauf = [](const Tun& tun) {
            frmISAuftraege& w = frmISAuftraege::instance();
            w.zeig(QString());
            warteGerahmt(&w);
            tun(&w);
            w.close();
            QTRY_VERIFY(!w.isVisible());
        };
        l.insert(QStringLiteral("IS-Aufträge"), f);
    }
    for (const char* katalog : {"Gewerke-Katalog", "Anweisungs-Katalog"}) {
        Fenster f;
        const QString titel = QLatin1String(katalog);
        f.section = userSection(kUser, QStringLiteral("\\env\\'") + titel + QLatin1Char('\''));
        f.maximiertOhneEinstellungen = true;
        f.mitDevider = true;
        const QString menue = titel.startsWith(QLatin1String("Gewerke")) ? QStringLiteral("mnuKatalogGewerk")
                                                                          : QStringLiteral("mnuKatalogAnweisungen");
        // Shown from the menu, closed by its title bar (which hides it); the
        // settings are written when the program ends.
        f.durchlauf = [menue](const Tun& tun) {
            CreateKatalogForms();
            frmKatalog::setModalRunner([&](frmKatalog& k) {
                warteGerahmt(&k);
                tun(&k);
                k.close();
            });
            ZeigKatalog(menue, nullptr);
            frmKatalog::setModalRunner({});
            UnloadKatalogForms();
        };
        l.insert(titel, f);
    }
    {
        Fenster f;
        f.section = frmBildanzeige::settingsSection(1);
        f.liestZustand = false;
        f.schreibtZustand = false;
        f.durchlauf = [](const Tun& tun) {
            mainwindow::ZeigBild(1);
            QPointer<frmBildanzeige> w(frmBildanzeigeSlot[1]);
            QVERIFY(w);
            warteGerahmt(w);
            tun(w);
            w->close();
            QTRY_VERIFY(w.isNull());
        };
        l.insert(QStringLiteral("Bild 1"), f);
    }
    {
        Fenster f;
        f.section = userSection(kUser, QStringLiteral("\\env\\WartungsfreieZeiten"));
        f.liestLage = false;
        f.liestZustand = false;
        f.durchlauf = [](const Tun& tun) {
            frmWartungsfreieZeit::zeig();
            QPointer<frmWartungsfreieZeit> w(frmWartungsfreieZeit::instance());
            warteGerahmt(w);
            tun(w);
            w->close();
            QTRY_VERIFY(w.isNull());
        };
        l.insert(QStringLiteral("Wartungsfreie Zeiten"), f);
    }
    return l;
}

void jedesFenster(bool nurLesende = false)
{
    QTest::addColumn<QString>("fenster");
    for (const auto& [name, f] : fensterListe().asKeyValueRange())
        if (!nurLesende || f.liestLage) QTest::newRow(qPrintable(name)) << name;
}

}  // namespace

class TestFensterlagen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(qortest::fensterHabenRahmen()); }

    void init()
    {
        fx_ = std::make_unique<qortest::Fixture>(qortest::Fixture::SampleRows);
        oldCurrent_ = QDir::currentPath();
        QDir::setCurrent(fx_->folder());
        QImage bild(8, 8, QImage::Format_RGB32);
        bild.fill(Qt::green);
        QVERIFY(bild.save(QDir::current().filePath(QStringLiteral("QOR_B01.BMP")), "BMP"));
        frmLogin::UserName = kUser;
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::setExplorerGlobals();
        intKopfIndex = {0};
        for (int i = 1; i <= 18; ++i) intKopfIndex.append(i);
    }

    void cleanup()
    {
        delete frmMain::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(oldCurrent_);
        fx_.reset();
    }

    // Without settings, opened and closed untouched five times: the same
    // values each time, none above or left of the screen; a window that is
    // maximised by default comes back maximised; a catalog's splitter stays
    // at 5000; a window that opens where it was left stands there, its frame
    // as large as stored (the protocol frame: 933 x 800 pixels).
    void ohneEinstellungenOhneDrift_data() { jedesFenster(); }

    void ohneEinstellungenOhneDrift()
    {
        QFETCH(QString, fenster);
        const Fenster f = fensterListe().value(fenster);
        QStringList erste;
        for (int runde = 1; runde <= 5; ++runde) {
            QRect gezeigt;
            bool maximiert = false;
            f.durchlauf([&](QWidget* w) {
                gezeigt = aussen(w);
                maximiert = w->isMaximized();
                if (runde == 5) schnappschuss(w, fenster);
            });
            const QStringList jetzt = gespeichert(f);
            if (runde == 1) erste = jetzt;
            QCOMPARE(jetzt, erste);
            QCOMPARE(maximiert, f.maximiertOhneEinstellungen);
            for (const QString& k : {QStringLiteral("Left"), QStringLiteral("Top")})
                if (wert(f, k) != QLatin1String("<keiner>")) QVERIFY2(wert(f, k).toDouble() >= 0, qPrintable(k + '=' + wert(f, k)));
            if (f.mitDevider) QCOMPARE(wert(f, QStringLiteral("Devider")), QStringLiteral("5000"));
            if (f.liestLage && !maximiert)
                QVERIFY2(nah(gezeigt, gespeicherteLagePx(f)), qPrintable(text(gezeigt) + " / " + text(gespeicherteLagePx(f))));
        }
        if (fenster == QLatin1String("Protokollrahmen")) {
            QCOMPARE(erste, (QStringList{"Left=0", "Top=0", "Width=14000", "Height=12000", "WindowState=<keiner>"}));
            QCOMPARE(gespeicherteLagePx(f), QRect(0, 0, 933, 800));
        }
        if (fenster == QStringLiteral("IS-Aufträge"))
            QCOMPARE(erste, (QStringList{"Left=0", "Top=0", "Width=14000", "Height=12000", "WindowState=2"}));
    }

    // Moved and resized in the normal state: stored as its frame stands (in
    // twips), and a window that opens where it was left comes back there,
    // within a pixel, five times over.
    void verschobenKommtZurueck_data() { jedesFenster(); }

    void verschobenKommtZurueck()
    {
        QFETCH(QString, fenster);
        const Fenster f = fensterListe().value(fenster);
        if (f.liestZustand) speichere(f, {QStringLiteral("WindowState=0")});
        // A document window is placed in its frame's area, the others on the screen.
        const QRect ziel = f.section.endsWith(QLatin1String("Protokoll")) ? QRect(24, 16, 420, 300)
                                                                          : QRect(64, 48, 760, 560);
        f.durchlauf([&](QWidget* w) { stelle(w, ziel); });
        const QStringList erwartet{"Left=" + QString::number(pxToTwips(ziel.x())),
                                   "Top=" + QString::number(pxToTwips(ziel.y())),
                                   "Width=" + QString::number(pxToTwips(ziel.width())),
                                   "Height=" + QString::number(pxToTwips(ziel.height()))};
        QCOMPARE(gespeichert(f).mid(0, 4), erwartet);
        if (f.schreibtZustand) QCOMPARE(wert(f, QStringLiteral("WindowState")), QStringLiteral("0"));
        if (!f.liestLage) return;
        for (int runde = 2; runde <= 5; ++runde) {
            QRect gezeigt;
            f.durchlauf([&](QWidget* w) { gezeigt = aussen(w); });
            QVERIFY2(nah(gezeigt, ziel), qPrintable(QStringLiteral("Runde %1: ").arg(runde) + text(gezeigt)));
            QCOMPARE(gespeichert(f).mid(0, 4), erwartet);
            if (f.mitDevider) QCOMPARE(wert(f, QStringLiteral("Devider")), QStringLiteral("5000"));
        }
    }

    // Closed maximised after a normal start: a window that writes its state
    // comes back maximised, the others normal; restored, each stands at its
    // normal place, which none has overwritten with the maximised one.
    void maximiertKommtMaximiertZurueck_data() { jedesFenster(true); }

    void maximiertKommtMaximiertZurueck()
    {
        QFETCH(QString, fenster);
        const Fenster f = fensterListe().value(fenster);
        const QStringList lage{"Left=960", "Top=720", "Width=10500", "Height=7800"};
        speichere(f, lage);
        if (f.liestZustand) speichere(f, {QStringLiteral("WindowState=0")});
        const QRect normal = gespeicherteLagePx(f);
        f.durchlauf([&](QWidget* w) {
            QVERIFY2(nah(aussen(w), normal), qPrintable(text(aussen(w))));
            maximiere(w);
        });
        QCOMPARE(gespeichert(f).mid(0, 4), lage);
        const bool kommtMaximiert = f.schreibtZustand;
        if (f.schreibtZustand) QCOMPARE(wert(f, QStringLiteral("WindowState")), QStringLiteral("2"));
        for (int runde = 2; runde <= 5; ++runde) {
            bool maximiert = false;
            QRect wiederhergestellt;
            f.durchlauf([&](QWidget* w) {
                maximiert = w->isMaximized();
                // Restored as the title bar's button does: through the window manager.
                w->windowHandle()->setWindowStates(Qt::WindowNoState);
                QTRY_VERIFY(!w->isMaximized());
                QTRY_VERIFY(nah(aussen(w), normal));
                wiederhergestellt = aussen(w);
                if (kommtMaximiert) maximiere(w);
            });
            QCOMPARE(maximiert, kommtMaximiert);
            QVERIFY2(nah(wiederhergestellt, normal), qPrintable(text(wiederhergestellt)));
            QCOMPARE(gespeichert(f).mid(0, 4), lage);
        }
    }

    // Dialogs of a fixed size, opened through the main window's menus: the
    // window manager draws no resize handle along their bottom (an empty
    // strip with two grip marks), so the frame is as thin there as at the
    // sides, and the dialog keeps its size.
    void festeDialogeOhneGriffleiste_data()
    {
        QTest::addColumn<QString>("menue");
        QTest::addColumn<QString>("titel");
        QTest::newRow("Benutzer") << "mnuViewUser" << "Benutzer";
        QTest::newRow("Optionen") << "mnuViewOptions" << "Optionen";
        QTest::newRow("Auftragsplanung") << "mnuAuftragGenerieren" << "Auftragsplanung";
        QTest::newRow("Aufwandsverteilung") << "mnuStatistikAufwandsverteilung" << "Aufwandsverteilung";
    }

    void festeDialogeOhneGriffleiste()
    {
        QFETCH(QString, menue);
        QFETCH(QString, titel);
        frmMain* m = qortest::openMainWindow(QStringLiteral("Administrator"), kUser);
        QAction* eintrag = m->findChild<QAction*>(menue);
        QVERIFY2(eintrag && eintrag->isEnabled(), qPrintable(menue));
        bool offen = false;
        QString gesehen;
        QMargins rahmen;
        QSize groesse, min, max;
        int runden = 0;
        std::function<void()> schau = [&] {
            QWidget* w = QApplication::activeModalWidget();
            // The frame the window manager drew, as it reports it.
            const QMargins r = w && w->windowHandle() ? w->windowHandle()->frameMargins() : QMargins();
            if (!w || w->windowTitle() != titel || r.top() <= 0) {
                if (++runden < 250) {
                    QTimer::singleShot(20, schau);
                } else if (w) {
                    gesehen = w->windowTitle();
                    w->close();   // not the dialog looked for: the command must not hang
                }
                return;
            }
            offen = true;
            if (!qortest::warteAufRuhe()) qWarning("the window's events never ended");
            rahmen = w->windowHandle()->frameMargins();
            groesse = w->size();
            min = w->minimumSize();
            max = w->maximumSize();
            w->close();
        };
        QTimer::singleShot(0, schau);
        eintrag->trigger();
        QVERIFY2(offen, qPrintable(titel + QStringLiteral(" did not open; the modal window: ") + gesehen));
        QVERIFY2(rahmen.bottom() <= rahmen.left(), qPrintable(QStringLiteral("%1: frame %2 px at the bottom, %3 at the side")
                                                                   .arg(titel)
                                                                   .arg(rahmen.bottom())
                                                                   .arg(rahmen.left())));
        QCOMPARE(min, max);
        QCOMPARE(groesse, min);
    }

    // The program's own start without settings: the main window maximised
    // first (its default), so that no window has shown its frame in the
    // normal state yet; then a window that opens maximised by default
    // ("&Übersicht IS-Aufträge", a catalog) opened, closed, opened again and
    // restored through the window manager: its frame, title bar included,
    // stands on the screen at the place read, and closed without a move it
    // writes back what it read; opened once more it stands there again.
    void maximiertGestartetUndWiederhergestellt_data()
    {
        QTest::addColumn<QString>("fenster");
        for (const auto& [name, f] : fensterListe().asKeyValueRange())
            if (f.maximiertOhneEinstellungen) QTest::newRow(qPrintable(name)) << name;
    }

    void maximiertGestartetUndWiederhergestellt()
    {
        QFETCH(QString, fenster);
        const Fenster f = fensterListe().value(fenster);
        fensterrahmenVergessen();   // as the program starts
        qortest::MessageRecorder antworten;
        antworten.answer({vbYes});
        QPointer<frmMain> m;
        if (fenster != QLatin1String("Hauptfenster")) {
            m = qortest::openMainWindow(QStringLiteral("Administrator"), kUser);
            warteGerahmt(m);
            QVERIFY(m->isMaximized());
        }
        const QRect gelesen = QRect(0, 0, twipsToPx(14000), twipsToPx(12000));
        const QStringList werte{"Left=0", "Top=0", "Width=14000", "Height=12000"};
        f.durchlauf([&](QWidget* w) { QVERIFY(w->isMaximized()); });
        // Closed maximised: the place read, or none where only a normal window writes it.
        const QStringList erste = gespeichert(f).mid(0, 4);
        QVERIFY2(erste == werte || erste.join(QLatin1Char(' ')).count(QStringLiteral("<keiner>")) == 4,
                 qPrintable(erste.join(QLatin1Char(' '))));
        f.durchlauf([&](QWidget* w) {
            QVERIFY(w->isMaximized());
            // Restored as the title bar's double click does: through the window manager.
            w->windowHandle()->setWindowStates(Qt::WindowNoState);
            QTRY_VERIFY(!w->isMaximized());
            QTRY_VERIFY2(nah(aussen(w), gelesen), qPrintable(text(aussen(w))));
            warteGerahmt(w);
            const QRect frei = w->screen()->availableGeometry();
            QVERIFY2(frei.contains(aussen(w).topLeft()), qPrintable(text(aussen(w))));
            QVERIFY2(nah(aussen(w), gelesen), qPrintable(text(aussen(w))));
            schnappschuss(w, fenster + QStringLiteral(" wiederhergestellt"));
        });
        QCOMPARE(gespeichert(f).mid(0, 4), werte);
        if (f.schreibtZustand) QCOMPARE(wert(f, QStringLiteral("WindowState")), QStringLiteral("0"));
        f.durchlauf([&](QWidget* w) {
            if (f.schreibtZustand) QVERIFY(!w->isMaximized());
            if (!w->isMaximized()) QVERIFY2(nah(aussen(w), gelesen), qPrintable(text(aussen(w))));
        });
        QCOMPARE(gespeichert(f).mid(0, 4), werte);
        if (m) m->close();
    }

private:
    std::unique_ptr<qortest::Fixture> fx_;
    QString oldCurrent_;
};

QTEST_MAIN(TestFensterlagen)
#include "tst_fensterlagen.moc"
