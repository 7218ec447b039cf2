// The picture windows: which file a slot shows, one window per slot, the
// stored position and size per user and slot, metafiles drawn through
// libwmf, and files that cannot be read.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QScreen>
#include <QPointer>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QtEndian>
#include <QtTest>
#include <sys/resource.h>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "mainwindow/frmBildanzeige.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/rasterbild.h"
#include "mainwindow/wmfbild.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

using namespace mainwindow;

namespace {

// A small placeable Windows metafile: a window of 100 × 100 units at 1440
// units per inch, no pen, a red square with a blue one over its lower right
// quarter. libwmf draws the drawing's own extent, the squares.
QByteArray redSquareWmf()
{
    QByteArray body;
    auto word = [&body](quint16 w) {
        body.append(char(w & 0xff));
        body.append(char(w >> 8));
    };
    auto record = [&](quint16 function, std::initializer_list<quint16> params) {
        const quint32 size = 3 + quint32(params.size());
        word(quint16(size & 0xffff));
        word(quint16(size >> 16));
        word(function);
        for (quint16 p : params) word(p);
    };
    // META_HEADER: memory metafile, 9 words, version 3.0, size in words,
    // 2 objects, largest record 8 words, no parameters.
    const quint32 totalWords = 9 + 5 + 5 + 7 + 8 + 4 + 4 + 7 + 7 + 4 + 7 + 3;
    for (quint16 w : {quint16(1), quint16(9), quint16(0x0300), quint16(totalWords & 0xffff), quint16(totalWords >> 16),
                      quint16(3), quint16(8), quint16(0), quint16(0)})
        word(w);
    record(0x020B, {0, 0});                     // SetWindowOrg(y 0, x 0)
    record(0x020C, {100, 100});                 // SetWindowExt(y 100, x 100)
    record(0x02FC, {0, 0x00FF, 0x0000, 0});     // CreateBrushIndirect(solid, RGB(255,0,0)): object 0
    record(0x02FA, {5, 0, 0, 0, 0});            // CreatePenIndirect(PS_NULL): object 1
    record(0x012D, {0});                        // SelectObject(brush)
    record(0x012D, {1});                        // SelectObject(pen)
    record(0x041B, {80, 80, 20, 20});           // Rectangle(bottom, right, top, left)
    record(0x02FC, {0, 0x0000, 0x00FF, 0});     // CreateBrushIndirect(solid, RGB(0,0,255)): object 2
    record(0x012D, {2});                        // SelectObject(blue brush)
    record(0x041B, {80, 80, 50, 50});           // Rectangle(bottom, right, top, left)
    record(0x0000, {});                         // EOF

    QByteArray head;
    auto hword = [&head](quint16 w) {
        head.append(char(w & 0xff));
        head.append(char(w >> 8));
    };
    const quint16 words[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 1440, 0, 0};
    quint16 checksum = 0;
    for (quint16 w : words) {
        hword(w);
        checksum ^= w;
    }
    hword(checksum);
    return head + body;
}

void writeFile(const QString& name, const QByteArray& bytes)
{
    QFile f(QDir::current().filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

void writeImage(const QString& name, const char* format, QColor color)
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(color);
    QVERIFY(img.save(QDir::current().filePath(name), format));
}

QColor centre(const QImage& img)
{
    return img.pixelColor(img.width() / 2, img.height() / 2);
}

bool near(QColor a, QColor b)
{
    return qAbs(a.red() - b.red()) < 40 && qAbs(a.green() - b.green()) < 40 && qAbs(a.blue() - b.blue()) < 40;
}

// The processor time of this program's helpers that have ended, in ms.
qint64 helferZeitMs()
{
    struct rusage r;
    getrusage(RUSAGE_CHILDREN, &r);
    return (qint64(r.ru_utime.tv_sec) + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
}

QString setting(int slot, const QString& key)
{
    return GetSetting(frmBildanzeige::settingsSection(slot), key, QStringLiteral("<none>"));
}

// The header of a bitmap (24 bits a pixel, or fewer with a colour table of
// `farben` colours) that claims the size given, with `daten` bytes after it.
QByteArray bmpKopf(qint32 breite, qint32 hoehe, int daten = 0, quint16 bits = 24, quint32 farben = 0)
{
    QByteArray b(54, '\0');
    auto u32 = [&b](int at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    auto u16 = [&b](int at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    b[0] = 'B';
    b[1] = 'M';
    u32(2, 54 + quint32(daten));
    u32(10, 54);
    u32(14, 40);
    u32(18, quint32(breite));
    u32(22, quint32(hoehe));
    u16(26, 1);
    u16(28, bits);
    u32(46, farben);
    return b + QByteArray(daten, '\x40');
}

// A small JPEG whose frame header claims the size given.
QByteArray jpegKopf(quint16 breite, quint16 hoehe)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::gray);
    QBuffer puffer;
    puffer.open(QIODevice::WriteOnly);
    img.save(&puffer, "JPG");
    QByteArray b = puffer.data();
    const qsizetype sof = b.indexOf(QByteArray("\xff\xc0", 2));
    if (sof < 0) return QByteArray();
    qToBigEndian(hoehe, b.data() + sof + 5);
    qToBigEndian(breite, b.data() + sof + 7);
    return b;
}

}  // namespace

class TestBildanzeige : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<qortest::Fixture> fx_;
    QString oldCurrent_;

private slots:
    void init()
    {
        fx_ = std::make_unique<qortest::Fixture>();
        oldCurrent_ = QDir::currentPath();
        QDir::setCurrent(fx_->folder());
        frmLogin::UserName = QStringLiteral("meier");
    }

    void cleanup()
    {
        for (int n = 1; n <= 9; ++n)
            if (frmBildanzeigeSlot[n]) frmBildanzeigeSlot[n]->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(oldCurrent_);
        fx_.reset();
    }

    void metafileIsDrawn()
    {
        const QImage img = RenderWmf(redSquareWmf(), QSize(100, 100));
        QVERIFY(!img.isNull());
        QVERIFY(near(img.pixelColor(25, 25), Qt::red));
        QVERIFY(near(img.pixelColor(75, 75), Qt::blue));
        QVERIFY(near(img.pixelColor(75, 25), Qt::red));

        QString error;
        QVERIFY(WmfToSvg(QByteArray("kein Metafile, nur Text....."), &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(WmfToSvg(redSquareWmf().left(30)).isEmpty());
    }

    void fileOrder()
    {
        QCOMPARE(FindPicture(1), 0);
        writeFile(QStringLiteral("QOR_B01.WMF"), redSquareWmf());
        QCOMPARE(FindPicture(1), 13);
        writeImage(QStringLiteral("QOR_B01.BMP"), "BMP", Qt::blue);
        QCOMPARE(FindPicture(1), 12);
        writeImage(QStringLiteral("qor_b01.jpg"), "JPG", Qt::green);
        QCOMPARE(FindPicture(1), 11);
        QCOMPARE(FindPicture(2), 0);
        QCOMPARE(FindPicture(10), 0);
    }

    void openingAndRaisingASlot()
    {
        qortest::MessageRecorder messages;
        ZeigBild(1);
        QCOMPARE(messages.last(), QStringLiteral("Die Datei QOR_B01 wurde im aktuellen Verzeichnis mit keinem der "
                                                 "Dateitypen JPG, BMP oder WMF gefunden"));
        QCOMPARE(messages.shown().last().style, 48);
        QVERIFY(!bolBildOffen[1] && !frmBildanzeigeSlot[1]);

        writeImage(QStringLiteral("QOR_B01.JPG"), "JPG", Qt::green);
        writeImage(QStringLiteral("QOR_B01.BMP"), "BMP", Qt::blue);
        ZeigBild(1);
        frmBildanzeige* w = frmBildanzeigeSlot[1];
        QVERIFY(w && bolBildOffen[1] && w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Bild 1"));
        QCOMPARE(w->intBildTypLokal, 11);
        QVERIFY(!w->parentWidget() && !w->isModal());
        // Read away from the window's thread.
        QTRY_VERIFY(w->imgBildanzeige->hasPicture());
        QVERIFY(near(centre(w->imgBildanzeige->rendered()), Qt::green));
        QCOMPARE(w->imgBildanzeige->size(), w->size());

        // Open: only brought forward, the file is not read again.
        writeImage(QStringLiteral("QOR_B01.JPG"), "JPG", Qt::red);
        intBildTyp = 0;
        ZeigBild(1);
        QCOMPARE(frmBildanzeigeSlot[1], w);
        QVERIFY(near(centre(w->imgBildanzeige->rendered()), Qt::green));
        QCOMPARE(w->intBildTypLokal, 11);

        // Closed, the JPG gone and a metafile there: the metafile, where the window was.
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->move(60, 70);
        w->resize(300, 200);
        const QRect rahmen = w->frameGeometry();
        w->close();
        QVERIFY(!bolBildOffen[1] && !frmBildanzeigeSlot[1]);
        QCOMPARE(setting(1, QStringLiteral("Width")), settingNumber(toTwips(rahmen.width())));
        QFile::remove(QStringLiteral("QOR_B01.JPG"));
        QFile::remove(QStringLiteral("QOR_B01.BMP"));
        writeFile(QStringLiteral("QOR_B01.WMF"), redSquareWmf());
        ZeigBild(1);
        w = frmBildanzeigeSlot[1];
        QVERIFY(w);
        // Drawn away from the window's thread: the window waits meanwhile.
        QVERIFY(w->isVisible());
        QTRY_VERIFY(w->imgBildanzeige->hasPicture());
        QVERIFY(!w->imgBildanzeige->wartet());
        QCOMPARE(w->intBildTypLokal, 13);
        QCOMPARE(w->size(), QSize(300, 200));
        QCOMPARE(w->pos(), QPoint(60, 70));
        QImage shown = w->imgBildanzeige->rendered();
        QVERIFY(near(shown.pixelColor(shown.width() / 4, shown.height() / 4), Qt::red));
        QVERIFY(near(shown.pixelColor(shown.width() * 3 / 4, shown.height() * 3 / 4), Qt::blue));
        QCOMPARE(messages.count(), 1);
    }

    void placementPerSlotAndUser()
    {
        writeImage(QStringLiteral("QOR_B02.BMP"), "BMP", Qt::blue);
        writeImage(QStringLiteral("QOR_B03.BMP"), "BMP", Qt::blue);
        // Without settings: 500 twips from the corner, the screen less 1000 twips.
        ZeigBild(2);
        frmBildanzeige* w = frmBildanzeigeSlot[2];
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(w->pos(), QPoint(toPixels(500), toPixels(500)));
        QCOMPARE(w->frameGeometry().size(),
                 QSize(toPixels(toTwips(screen.width()) - 1000), toPixels(toTwips(screen.height()) - 1000)));

        // A tiny stored size becomes 100 twips; a stored text that is no number the default.
        const QString section3 = frmBildanzeige::settingsSection(3);
        SaveSetting(section3, QStringLiteral("Width"), QStringLiteral("10"));
        SaveSetting(section3, QStringLiteral("Height"), QStringLiteral("50"));
        SaveSetting(section3, QStringLiteral("Left"), QStringLiteral("abc"));
        SaveSetting(section3, QStringLiteral("Top"), QStringLiteral("3000"));
        ZeigBild(3);
        frmBildanzeige* w3 = frmBildanzeigeSlot[3];
        QVERIFY(QTest::qWaitForWindowExposed(w3));
        QCOMPARE(w3->pos(), QPoint(toPixels(500), toPixels(3000)));
        QVERIFY(w3->frameGeometry().width() >= toPixels(100) && w3->frameGeometry().height() >= toPixels(100));

        // Each slot keeps its own section; a maximised window stores its normal size.
        w->resize(400, 300);
        const QSize rahmen = w->frameGeometry().size();
        w->showMaximized();
        QCoreApplication::processEvents();
        w->close();
        w3->close();
        QCOMPARE(setting(2, QStringLiteral("Width")), settingNumber(toTwips(rahmen.width())));
        QCOMPARE(setting(2, QStringLiteral("Height")), settingNumber(toTwips(rahmen.height())));
        QVERIFY(setting(3, QStringLiteral("Width")) != setting(2, QStringLiteral("Width")));

        // Another user has settings of his own.
        frmLogin::UserName = QStringLiteral("schulze");
        QCOMPARE(setting(2, QStringLiteral("Width")), QStringLiteral("<none>"));
        QVERIFY(frmBildanzeige::settingsSection(2).endsWith(QStringLiteral("\\env\\Bildanzeige02")));
    }

    void unreadableFileIsReported()
    {
        qortest::MessageRecorder messages;
        writeFile(QStringLiteral("QOR_B04.JPG"), QByteArray("kein Bild"));
        writeFile(QStringLiteral("QOR_B05.WMF"), QByteArray(200, '\x01'));
        ZeigBild(4);
        ZeigBild(5);
        QTRY_COMPARE(messages.prompts(),
                 (QStringList{QStringLiteral("Die Datei QOR_B04.JPG konnte nicht als Bild gelesen werden"),
                              QStringLiteral("Die Datei QOR_B05.WMF konnte nicht als Bild gelesen werden")}));
        QVERIFY(!bolBildOffen[4] && !frmBildanzeigeSlot[4] && !bolBildOffen[5] && !frmBildanzeigeSlot[5]);
        QCOMPARE(setting(4, QStringLiteral("Width")), QStringLiteral("<none>"));
    }

    // A photo of 8064 × 6048 pixels, as a phone takes it: more than Qt reads
    // into memory at its size, read at the size the largest screen shows it
    // (the window may be maximised), in its own proportions, away from the
    // window's thread: the window answers all the while.
    void grossesFoto()
    {
        {
            QImage foto(8064, 6048, QImage::Format_RGB32);
            QPainter p(&foto);
            p.fillRect(0, 0, 4032, 3024, Qt::red);
            p.fillRect(4032, 0, 4032, 3024, Qt::green);
            p.fillRect(0, 3024, 4032, 3024, Qt::blue);
            p.fillRect(4032, 3024, 4032, 3024, Qt::yellow);
            p.end();
            QImageWriter schreiber(QDir::current().filePath(QStringLiteral("QOR_B08.JPG")), "jpeg");
            schreiber.setQuality(60);
            QVERIFY(schreiber.write(foto));
        }
        qortest::MessageRecorder messages;
        qortest::Takt takt;
        QTimer::singleShot(0, [] { ZeigBild(8); });
        QTRY_VERIFY_WITH_TIMEOUT(messages.count() > 0 || (frmBildanzeigeSlot[8] && frmBildanzeigeSlot[8]->imgBildanzeige->hasPicture()),
                                 60000);
        QCOMPARE(messages.prompts(), QStringList());
        QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
        frmBildanzeige* w = frmBildanzeigeSlot[8];
        QVERIFY(w && bolBildOffen[8] && w->isVisible());
        const QSize schirm = GroessterBildschirm();
        QCOMPARE(w->imgBildanzeige->bildgroesse(), QSize(8064, 6048).scaled(schirm, Qt::KeepAspectRatio));
        for (const QSize groesse : {QSize(400, 300), schirm}) {
            w->resize(groesse);
            QVERIFY(qortest::warteAufRuhe());
            const QImage gezeigt = w->imgBildanzeige->rendered();
            QVERIFY(near(gezeigt.pixelColor(gezeigt.width() / 4, gezeigt.height() / 4), Qt::red));
            QVERIFY(near(gezeigt.pixelColor(gezeigt.width() * 3 / 4, gezeigt.height() / 4), Qt::green));
            QVERIFY(near(gezeigt.pixelColor(gezeigt.width() / 4, gezeigt.height() * 3 / 4), Qt::blue));
            QVERIFY(near(gezeigt.pixelColor(gezeigt.width() * 3 / 4, gezeigt.height() * 3 / 4), Qt::yellow));
        }
        QCOMPARE(messages.count(), 0);
    }

    // The size a picture is read at: its own where the screen shows it
    // whole, else the largest of its proportions that the screen holds.
    void lesegroesse()
    {
        QCOMPARE(Lesegroesse(QSize(640, 480), QSize(1920, 1080)), QSize(640, 480));
        QCOMPARE(Lesegroesse(QSize(8064, 6048), QSize(1920, 1080)), QSize(1440, 1080));
        QCOMPARE(Lesegroesse(QSize(6048, 8064), QSize(1920, 1080)), QSize(810, 1080));
        QCOMPARE(Lesegroesse(QSize(100000, 10), QSize(1920, 1080)), QSize(1920, 1));
        QCOMPARE(Lesegroesse(QSize(0, 0), QSize(1920, 1080)), QSize(1, 1));
    }

    // A picture too large to be read even scaled, or whose header claims
    // more than can be read: said at once, with its size and how large a
    // picture may be, and no window opens. A bitmap whose header names a
    // picture but whose pixels cannot be read is damaged: the window that
    // waited for it closes with that message.
    void zuGrosseBilder_data()
    {
        QTest::addColumn<QString>("datei");
        QTest::addColumn<QByteArray>("inhalt");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("BMP über der Speichergrenze")
            << "QOR_B07.BMP" << bmpKopf(10000, 10000)
            << "Die Datei QOR_B07.BMP ist als Bild zu groß, um angezeigt zu werden (10000 × 10000 Bildpunkte; höchstens 33 "
               "Millionen Bildpunkte, in diesen Seitenverhältnissen etwa 5815 × 5815)";
        QTest::newRow("BMP über Qts Grenze der Kopfzeile")
            << "QOR_B07.BMP" << bmpKopf(20000, -15000)
            << "Die Datei QOR_B07.BMP ist als Bild zu groß, um angezeigt zu werden (20000 × 15000 Bildpunkte; höchstens 33 "
               "Millionen Bildpunkte, in diesen Seitenverhältnissen etwa 6714 × 5035)";
        QTest::newRow("JPG auch verkleinert zu groß")
            << "QOR_B07.JPG" << jpegKopf(65000, 65000)
            << "Die Datei QOR_B07.JPG ist als Bild zu groß, um angezeigt zu werden (65000 × 65000 Bildpunkte; höchstens 2.164 "
               "Millionen Bildpunkte, in diesen Seitenverhältnissen etwa 46521 × 46521)";
        // (Its header names a picture; its colour table claims a thousand colours.)
        QTest::newRow("BMP beschädigt") << "QOR_B07.BMP" << bmpKopf(40, 30, 4000, 8, 1000)
                                        << "Die Datei QOR_B07.BMP konnte nicht als Bild gelesen werden";
    }

    void zuGrosseBilder()
    {
        QFETCH(QString, datei);
        QFETCH(QByteArray, inhalt);
        QFETCH(QString, meldung);
        QVERIFY(!inhalt.isEmpty());
        writeFile(datei, inhalt);
        qortest::MessageRecorder messages;
        qortest::Takt takt;
        ZeigBild(7);
        const bool gleich = !meldung.contains(QLatin1String("gelesen"));
        if (gleich) QCOMPARE(messages.prompts(), QStringList{meldung});
        QTRY_COMPARE(messages.prompts(), QStringList{meldung});
        QCOMPARE(messages.shown().last().style, 48);
        QTRY_VERIFY(!bolBildOffen[7] && !frmBildanzeigeSlot[7]);
        QCOMPARE(setting(7, QStringLiteral("Width")), QStringLiteral("<none>"));
        QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
    }

    // Metafiles that crash libwmf, loop in it, hold text with umlauts, or
    // are large (a hundred kilobytes of finely dashed lines, 20,000 long
    // lines, three megabytes of lines): each is drawn or reported while the
    // program goes on answering. A drawing not made in its time (the
    // metafile that loops; on a busy or slow machine any large one) is too
    // large to be drawn in that time, and the user is asked whether to wait
    // longer: "Nein" closes the slot. Once shown, a drawing is painted from
    // its image at every size, and drawn anew at a new size in the
    // background. What a busy machine cannot change is checked: an answer
    // comes, at the latest when the helper has used up its time, and the
    // window never stalls; how fast a drawing is made is measured by
    // bench/bench_bildanzeige.
    void metafiles_data()
    {
        QTest::addColumn<QString>("datei");
        // "Bild", "unlesbar", "Frage" (not drawn in its time), or some of
        // them joined by "|".
        QTest::addColumn<QString>("erwartet");
        QTest::addColumn<QSize>("groesse");   // the window's
        // A picture window on a monitor of 1280 × 1024: the screen less 1000 twips.
        const QSize buero(1280 - toPixels(1000), 1024 - toPixels(1000));
        // libwmf may survive the crashing file in a release build by chance.
        QTest::newRow("font crash") << "wmf_font_crash.wmf" << "unlesbar|Bild" << QSize(600, 400);
        QTest::newRow("dib hang") << "wmf_dib_hang.wmf" << "Frage" << QSize(600, 400);
        QTest::newRow("umlauts") << "umlaut_text.wmf" << "Bild" << QSize(600, 400);
        QTest::newRow("dashed lines") << "dash5k.wmf" << "Bild" << QSize(600, 400);
        // Drawn in its time where the machine is free enough; on a busy or
        // slower one (or in the checking build) the user is asked.
        QTest::newRow("20,000 lines") << "lines20k.wmf.gz" << "Bild|Frage" << buero;
        QTest::newRow("300,000 lines") << "big_line_300k.wmf.gz" << "Bild|Frage" << QSize(600, 400);
    }

    void metafiles()
    {
        QFETCH(QString, datei);
        QFETCH(QString, erwartet);
        QFETCH(QSize, groesse);
        const QString quelle = qortest::quelldatei(QStringLiteral("tests/mainwindow/fixtures/fremd/") + datei);
        if (datei.endsWith(QLatin1String(".gz")))
            QVERIFY(qortest::gunzip(quelle, QDir::current().filePath(QStringLiteral("QOR_B05.WMF"))));
        else
            writeFile(QStringLiteral("QOR_B05.WMF"), qortest::fileContents(quelle));
        // Not square: Qt's renderer draws a drawing scaled unevenly far more slowly.
        SaveSetting(frmBildanzeige::settingsSection(5), QStringLiteral("Width"), settingNumber(toTwips(groesse.width())));
        SaveSetting(frmBildanzeige::settingsSection(5), QStringLiteral("Height"), settingNumber(toTwips(groesse.height())));
        qortest::MessageRecorder messages;
        messages.answer({vbNo});
        qortest::Takt takt;
        QElapsedTimer uhr;
        uhr.start();
        const qint64 helferVorher = helferZeitMs();
        QTimer::singleShot(0, [] { ZeigBild(5); });
        auto beantwortet = [&] {
            frmBildanzeige* w = frmBildanzeigeSlot[5];
            return messages.count() > 0 || (w && w->imgBildanzeige->hasPicture());
        };
        // The helper is ended once it has used its processor time, or,
        // waiting without computing, kWanduhrFaktor times that on the clock:
        // an answer comes by then, however busy the machine (the margin is
        // for the window's own work after it).
        const int grenze = kZeichnenMs * core::kWanduhrFaktor + 15000;
        QTRY_VERIFY_WITH_TIMEOUT(beantwortet(), grenze);
        qInfo("%s: answered after %lld ms, the helper computed %lld ms, longest stall %lld ms", qPrintable(datei),
              uhr.elapsed(), helferZeitMs() - helferVorher, takt.laengsteLuecke());
        QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));

        const QString art = messages.count() == 0                                 ? QStringLiteral("Bild")
                            : messages.shown().last().style == vbYesNo              ? QStringLiteral("Frage")
                                                                                    : QStringLiteral("unlesbar");
        QVERIFY2(erwartet.split(QLatin1Char('|')).contains(art), qPrintable(art + QStringLiteral(": ") + messages.last()));
        if (art == QLatin1String("Frage")) {
            // Whichever step took the time, converting or drawing: one message.
            QCOMPARE(messages.prompts(), QStringList{QStringLiteral("Die Datei QOR_B05.WMF ist als Zeichnung zu groß, um in "
                                                                    "4 Sekunden gezeichnet zu werden. Soll QOR bis zu 30 "
                                                                    "Sekunden auf die Zeichnung warten?")});
        } else if (art == QLatin1String("unlesbar")) {
            // The reason after the colon is checked in metafileReasons.
            QCOMPARE(messages.count(), 1);
            QVERIFY2(messages.last().startsWith(QStringLiteral("Die Datei QOR_B05.WMF konnte nicht als Bild gelesen werden")),
                     qPrintable(messages.last()));
            QCOMPARE(messages.shown().last().style, 48);
        }
        if (art != QLatin1String("Bild")) {
            // The slot is closed again, its window gone without storing its place.
            QTRY_VERIFY(!bolBildOffen[5] && !frmBildanzeigeSlot[5]);
            QCOMPARE(messages.count(), 1);
            QCOMPARE(setting(5, QStringLiteral("Width")), settingNumber(toTwips(groesse.width())));
        } else {
            // Drawn for the box at the drawing's own proportions, shown
            // stretched to the box. Painting is only the image stretched (a
            // paint that drew the metafile again would stall the window); a
            // new size is drawn in the background while the program goes on
            // answering.
            frmBildanzeige* w = frmBildanzeigeSlot[5];
            QVERIFY(w && bolBildOffen[5] && w->isVisible());
            // Made once, for the window as it was shown (its frame included).
            QVERIFY(w->imgBildanzeige->passt());
            QVERIFY(!w->imgBildanzeige->zeichnetNeu());
            QVERIFY(w->imgBildanzeige->bildgroesse().width() >= w->imgBildanzeige->zeichengroesse().width() * 0.98);
            QVERIFY(w->imgBildanzeige->bildgroesse().height() >= w->imgBildanzeige->zeichengroesse().height() * 0.98);
            qortest::Takt neu;
            for (const QSize neueGroesse : {QSize(420, 300), QSize(640, 480), QSize(300, 500)}) {
                w->resize(neueGroesse);
                QElapsedTimer malen;
                malen.start();
                w->repaint();
                QVERIFY2(malen.elapsed() < 1000, qPrintable(QString::number(malen.elapsed())));
                QVERIFY(qortest::warteAufRuhe());
            }
            QTRY_VERIFY_WITH_TIMEOUT(!w->imgBildanzeige->zeichnetNeu(), 3 * grenze);
            QVERIFY2(neu.laengsteLuecke() < 1000, qPrintable(QString::number(neu.laengsteLuecke())));
            if (datei != QLatin1String("big_line_300k.wmf.gz")) QVERIFY(w->imgBildanzeige->passt());
            QElapsedTimer malen;
            malen.start();
            w->repaint();
            QVERIFY2(malen.elapsed() < 1000, qPrintable(QString::number(malen.elapsed())));
            QCOMPARE(messages.count(), 0);
        }
        // The program still converts a sound metafile afterwards.
        QVERIFY(!RenderWmf(redSquareWmf(), QSize(50, 50)).isNull());
    }

    // A drawing not made in its time: the question comes in the program's
    // own message window; "Ja" waits the longer time, and the drawing then
    // made is drawn anew at a new size within the longer time too. (A helper
    // in the reading helper's place computes without end while its time is
    // the short one, and hands over to the real one otherwise.)
    void waitingLonger()
    {
        const QString echt = core::HilfsprogrammPfad();
        qortest::HilfsStub stub("case \"$4\" in " + QByteArray::number(kZeichnenMs) + ") while :; do :; done;; esac\n"
                                "exec '" + echt.toUtf8() + "' \"$@\"");
        writeFile(QStringLiteral("QOR_B05.WMF"), redSquareWmf());
        SaveSetting(frmBildanzeige::settingsSection(5), QStringLiteral("Width"), settingNumber(toTwips(600)));
        SaveSetting(frmBildanzeige::settingsSection(5), QStringLiteral("Height"), settingNumber(toTwips(400)));
        qortest::EchteMeldungen meldungen;
        meldungen.antworte({vbYes});
        qortest::Takt takt;
        QTimer::singleShot(0, [] { ZeigBild(5); });
        QTRY_VERIFY_WITH_TIMEOUT(frmBildanzeigeSlot[5] && frmBildanzeigeSlot[5]->imgBildanzeige->hasPicture(),
                                 kZeichnenMs * core::kWanduhrFaktor + 5000);
        QCOMPARE(meldungen.prompts,
                 QStringList{QStringLiteral("Die Datei QOR_B05.WMF ist als Zeichnung zu groß, um in 4 Sekunden gezeichnet "
                                            "zu werden. Soll QOR bis zu 30 Sekunden auf die Zeichnung warten?")});
        frmBildanzeige* w = frmBildanzeigeSlot[5];
        QVERIFY(bolBildOffen[5] && w->isVisible());
        QImage shown = w->imgBildanzeige->rendered();
        QVERIFY(near(shown.pixelColor(shown.width() / 4, shown.height() / 4), Qt::red));
        QVERIFY(near(shown.pixelColor(shown.width() * 3 / 4, shown.height() * 3 / 4), Qt::blue));
        const QSize vorher = w->imgBildanzeige->bildgroesse();
        w->resize(900, 700);
        QTRY_VERIFY_WITH_TIMEOUT(w->imgBildanzeige->bildgroesse() != vorher && !w->imgBildanzeige->zeichnetNeu(), 10000);
        QVERIFY(w->imgBildanzeige->passt());
        QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
        QCOMPARE(meldungen.prompts.size(), 1);
    }

    // Closed while its drawing is being made: the drawing is let go when it
    // ends, no message comes, and the window's place is stored as always.
    void closedWhileDrawing()
    {
        // About a second of the helper's time.
        QVERIFY(qortest::gunzip(qortest::quelldatei(QStringLiteral("tests/mainwindow/fixtures/fremd/lines20k.wmf.gz")),
                                QDir::current().filePath(QStringLiteral("QOR_B06.WMF"))));
        qortest::MessageRecorder messages;
        ZeigBild(6);
        frmBildanzeige* w = frmBildanzeigeSlot[6];
        QVERIFY(w && w->isVisible() && w->imgBildanzeige->wartet());
        // The drawing is being made.
        QVERIFY(qortest::warteBis([] { return QThreadPool::globalInstance()->activeThreadCount() > 0; }));
        QPointer<frmBildanzeige> fenster(w);
        w->close();
        QVERIFY(!bolBildOffen[6] && !frmBildanzeigeSlot[6]);
        QVERIFY(setting(6, QStringLiteral("Width")) != QStringLiteral("<none>"));
        QTRY_VERIFY(fenster.isNull());
        QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0,
                                  kZeichnenMs * core::kWanduhrFaktor + 2000);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(messages.count(), 0);
        // The slot opens again.
        ZeigBild(6);
        QVERIFY(frmBildanzeigeSlot[6]);
        frmBildanzeigeSlot[6]->close();
    }

    // A drawing is made for the box's size (in pixels), no larger than the
    // limit of pixels, at the drawing's own proportions, covering the box.
    void drawingSizes()
    {
        QCOMPARE(Zeichengroesse(QSize(640, 480)), QSize(640, 480));
        QCOMPARE(Zeichengroesse(QSize(0, -3)), QSize(1, 1));
        const QSize gross = Zeichengroesse(QSize(20000, 10000));
        QVERIFY(qint64(gross.width()) * gross.height() <= kBildpunkteGrenze);
        QVERIFY(qAbs(gross.width() - 2 * gross.height()) <= 2);

        QCOMPARE(Zeichenflaeche(QSizeF(1600, 1600), QSize(600, 400)), QSizeF(600, 600));
        QCOMPARE(Zeichenflaeche(QSizeF(1600, 800), QSize(100, 100)), QSizeF(200, 100));
        QCOMPARE(Zeichenflaeche(QSizeF(3, 2), QSize(300, 200)), QSizeF(300, 200));
        // No proportions of its own: the box's.
        QCOMPARE(Zeichenflaeche(QSizeF(0, 10), QSize(30, 20)), QSizeF(30, 20));
        QCOMPARE(Zeichenflaeche(QSizeF(qQNaN(), 10), QSize(30, 20)), QSizeF(30, 20));
        // Proportions far from the box's: at most four times its pixels, no
        // side past 16384, no more pixels than the limit.
        const QSizeF lang = Zeichenflaeche(QSizeF(1000, 1), QSize(100, 100));
        QVERIFY(lang.width() * lang.height() <= 4 * 100 * 100 + 1);
        QVERIFY(qAbs(lang.width() / lang.height() - 1000) < 0.01);
        const QSizeF schmal = Zeichenflaeche(QSizeF(1, 100000), QSize(4000, 4000));
        QVERIFY(schmal.height() <= 16384);
        const QSizeF voll = Zeichenflaeche(QSizeF(1, 1), QSize(20000, 10000));
        QVERIFY(std::ceil(voll.width()) * std::ceil(voll.height()) <= kBildpunkteGrenze);

        const Zeichnung z = SvgZeichnen(QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                                                   "<rect width=\"5\" height=\"10\" fill=\"#00f\"/></svg>"),
                                        QSize(40, 20));
        QCOMPARE(z.bild.size(), QSize(40, 40));
        QVERIFY(near(z.bild.pixelColor(5, 10), Qt::blue));
        QVERIFY(near(z.bild.pixelColor(35, 10), Qt::white));
        const Zeichnung kaputt = SvgZeichnen(QByteArray("<svg"), QSize(10, 10));
        QVERIFY(kaputt.bild.isNull() && !kaputt.zuGross);
        const Zeichnung riesig = SvgZeichnen(QByteArray(kSvgGrenze + 1, ' '), QSize(10, 10));
        QVERIFY(riesig.bild.isNull() && riesig.zuGross);
    }

    void metafileTextEscaped()
    {
        QFile f(qortest::quelldatei(QStringLiteral("tests/mainwindow/fixtures/fremd/umlaut_text.wmf")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray umlaute = f.readAll();
        QByteArray svg = WmfToSvg(umlaute);
        QVERIFY(svg.contains(QStringLiteral(">Prüfung<").toUtf8()));
        // The same text length with XML's special characters and the euro sign
        // (Windows-1252 0x80).
        QByteArray sonder = umlaute;
        const int at = sonder.indexOf(QByteArray("Pr\xfc" "fung"));
        QVERIFY(at > 0);
        sonder.replace(at, 7, QByteArray("A&B<C\x80x"));
        QString error;
        svg = WmfToSvg(sonder, &error);
        QVERIFY2(!svg.isEmpty(), qPrintable(error));
        QVERIFY(svg.contains(QStringLiteral(">A&amp;B&lt;C€x<").toUtf8()));
        QVERIFY(QSvgRenderer(svg).isValid());
    }

    // A sound metafile the reading helper gives no answer for: the message
    // says why (no helper, with its path; the file is damaged; one that took
    // too long is asked about in metafiles). The window waits meanwhile;
    // closed by the user, it gives no message. The slot stays closed.
    void metafileReasons_data()
    {
        QTest::addColumn<QByteArray>("helfer");   // empty: no helper at all
        QTest::addColumn<QString>("datei");       // "schliessen": the user closes the window
        QTest::addColumn<QString>("grund");       // empty: no message
        QTest::newRow("helper missing") << QByteArray() << QString()
                                        << QStringLiteral("das Hilfsprogramm zum Lesen fehlt (%1)");
        QTest::newRow("helper crashes") << QByteArray("kill -SEGV $$") << QString()
                                        << QStringLiteral("die Datei ist beschädigt");
        QTest::newRow("closed while waiting") << QByteArray("while :; do :; done") << QStringLiteral("schliessen")
                                              << QString();
    }

    void metafileReasons()
    {
        QFETCH(QByteArray, helfer);
        QFETCH(QString, datei);
        QFETCH(QString, grund);
        std::unique_ptr<qortest::HilfsStub> stub;
        QString pfad;
        if (helfer.isEmpty()) {
            pfad = QDir(fx_->folder()).filePath(QStringLiteral("ohne/qor-leser"));
            core::HilfsprogrammPfadSetzen(pfad);
        } else {
            stub = std::make_unique<qortest::HilfsStub>(helfer);
        }
        writeFile(QStringLiteral("QOR_B05.WMF"), redSquareWmf());
        qortest::MessageRecorder messages;
        messages.answer({vbNo});
        qortest::Takt takt;
        const int grenze = kZeichnenMs * core::kWanduhrFaktor + 1500;
        ZeigBild(5);
        QVERIFY(frmBildanzeigeSlot[5] && frmBildanzeigeSlot[5]->imgBildanzeige->wartet());
        if (datei == QLatin1String("schliessen")) {
            // The helper is running.
            QVERIFY(qortest::warteBis([] { return QThreadPool::globalInstance()->activeThreadCount() > 0; }));
            frmBildanzeigeSlot[5]->close();
            // The helper runs to its limit; its answer is let go.
            QTRY_COMPARE_WITH_TIMEOUT(QThreadPool::globalInstance()->activeThreadCount(), 0, grenze + 2000);
            QVERIFY(qortest::warteAufRuhe());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(messages.count() > 0, grenze + 2000);
        }
        core::HilfsprogrammPfadSetzen(QString());
        if (!grund.isEmpty()) QVERIFY2(takt.vergangen() < grenze, qPrintable(QString::number(takt.vergangen())));
        QVERIFY2(takt.laengsteLuecke() < 1000, qPrintable(QString::number(takt.laengsteLuecke())));
        QTRY_VERIFY(!bolBildOffen[5] && !frmBildanzeigeSlot[5]);
        if (grund.isEmpty()) {
            QCOMPARE(messages.prompts(), QStringList());
        } else {
            QCOMPARE(messages.prompts(), QStringList{QStringLiteral("Die Datei QOR_B05.WMF konnte nicht als Bild gelesen werden: ") +
                                                     (grund.contains(QLatin1String("%1")) ? grund.arg(pfad) : grund)});
        }
    }

    void missingFontsNamed()
    {
        QCOMPARE(WmfWandlerFehlt(), QString());
        const QString grund = WmfWandlerFehlt(fx_->folder() + QStringLiteral("/keine-schriften"));
        QVERIFY(grund.contains(QStringLiteral("fonts-urw-base35")));
    }
};

QTEST_MAIN(TestBildanzeige)
#include "tst_bildanzeige.moc"
