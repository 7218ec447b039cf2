// The print engine on a real font, through the PDF printer that stands in
// when no printer is installed: pages, positions and text sizes on paper.
#include <QtTest>

#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"
#include "tests/support/kleineplatte.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"

namespace {

using Word = qortest::PdfWort;

QString run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QList<Word> words(const QString& pdf, int page)
{
    return qortest::pdfWoerter(pdf, page);
}

Word find(const QList<Word>& ws, const QString& text)
{
    for (const Word& w : ws)
        if (w.text == text) return w;
    return {};
}

QString pdfinfo(const QString& pdf, const QString& key)
{
    for (const QString& line : run(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(key)) return line.mid(line.indexOf(QLatin1Char(':')) + 1).trimmed();
    return QString();
}

// The printable area starts 6.35 mm (18 pt) from the sheet's edges.
constexpr double kMargin = 18.0;

// A job of a few pages with text enough to fill a good part of a PDF file,
// as a print command runs it: the document is begun by its first text and
// ended by zeig (straight to the printer or, in the preview, by "Drucken").
bool seitenDrucken(PrinterF& P, bool vorschau, int seiten)
{
    print::PrintCommand cmd;
    return cmd.run([&] {
        cmd.step([&] { P.PreviewMode = vorschau; });
        cmd.step([&] { P.InitPrinter(); });
        for (int s = 1; s <= seiten; ++s) {
            if (s > 1) cmd.step([&] { P.NewPage(); });
            for (int z = 1; z <= 60; ++z)
                cmd.step([&] {
                    P.XPos(200);
                    P.YPos(z * 200);
                    P.PrintString(QStringLiteral("Seite %1 Zeile %2: Lager prüfen, Dichtung wechseln, Riemen spannen").arg(s).arg(z));
                });
        }
        cmd.step([&] { P.zeig(); });
    });
}

// The preview prints all its pages.
void vorschauDruckenAlle(PrinterF& p)
{
    p.txtSeiteVon->setText(QStringLiteral("1"));
    p.txtSeiteBis->setText(QString::number(p.DruckSeiten().size()));
    p.cmdDruckenVonBis_Click();
}

QByteArray inhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A whole PDF file ends with its trailer.
bool ganzesPdf(const QString& datei)
{
    const QByteArray b = inhalt(datei);
    return b.startsWith("%PDF-") && b.trimmed().endsWith("%%EOF");
}

}  // namespace

class TestPdfPrint : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    int files_ = 0;
    QString next()
    {
        return dir_.filePath(QStringLiteral("druck%1.pdf").arg(++files_));
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            QSKIP("poppler-utils are not installed");
    }

    void cleanup()
    {
        print::setPdfFileChooser({});
        PrinterF::setPreviewRunner({});
    }

    void format_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("points");
        QTest::newRow("portrait") << 1 << "595 x 842 pts (A4)" << 8;
        QTest::newRow("landscape") << 2 << "842 x 595 pts (A4)" << 9;
    }

    void format()
    {
        QFETCH(int, format);
        QFETCH(QString, size);
        QFETCH(int, points);
        const QString file = next();
        print::setPdfFileChooser([&] { return file; });
        PrinterF P(std::make_unique<print::QtPrinterDevice>(true));
        intOptionDruckFormat = format;
        P.PreviewMode = false;
        P.InitPrinter();

        // The narrow printer face is about 1.13 em high: 181 twips at 8 pt, 204 at 9 pt.
        const double h = P.TextHeight(QStringLiteral("O"));
        QVERIFY2(h > points * 20 * 1.1 && h < points * 20 * 1.25, qPrintable(QString::number(h)));
        QVERIFY(P.ScaleWidth() > 0 && (format == 2) == (P.ScaleWidth() > P.ScaleHeight()));

        P.XPos(200);
        P.YPos(h);
        P.PrintString(QStringLiteral("WI - AUFTRAG"));
        P.setFontBold(true);
        const double boldWidth = P.TextWidth(QStringLiteral("Fettdruck"));
        P.XPos(3000);
        P.YPos(3 * h);
        P.PrintString(QStringLiteral("Fettdruck"));
        P.setFontBold(false);
        QVERIFY(boldWidth > P.TextWidth(QStringLiteral("Fettdruck")));
        const double box = P.TextWidth(QStringLiteral("Lager prüfen und Schmierung ")) + 10;
        QCOMPARE(P.PrintText(QStringLiteral("Lager prüfen und Schmierung kontrollieren"), 1000, 1000 + box, 5 * h,
                             P.ScaleHeight(), QStringLiteral(" ")),
                 2);
        P.NewPage();
        P.XPos(100);
        P.YPos(100);
        P.PrintString(2.0);
        P.zeig();

        QCOMPARE(pdfinfo(file, QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(pdfinfo(file, QStringLiteral("Page size")), size);
        const QList<Word> page1 = words(file, 1);
        const Word wi = find(page1, QStringLiteral("WI"));
        QVERIFY(qAbs(wi.xMin - (kMargin + 200 / 20.0)) < 0.5);
        QVERIFY(qAbs(wi.yMin - (kMargin + h / 20.0)) < 0.5);
        QVERIFY2(qAbs((wi.yMax - wi.yMin) - h / 20.0) < 0.3, qPrintable(QString::number(wi.yMax - wi.yMin)));
        const Word auftrag = find(page1, QStringLiteral("AUFTRAG"));
        P.InitPrinter();   // the same font as printed, for measuring
        QVERIFY(qAbs(auftrag.xMax - (kMargin + (200 + P.TextWidth(QStringLiteral("WI - AUFTRAG"))) / 20.0)) < 0.5);
        const Word fett = find(page1, QStringLiteral("Fettdruck"));
        QVERIFY(qAbs((fett.xMax - fett.xMin) - boldWidth / 20.0) < 0.5);
        // The wrapped text: the second line starts one line height lower at the box's left edge.
        const Word second = find(page1, QStringLiteral("kontrollieren"));
        QVERIFY(qAbs(second.xMin - (kMargin + 1000 / 20.0)) < 0.5);
        QVERIFY(qAbs(second.yMin - (kMargin + (5 * h + qRound(h)) / 20.0)) < 0.5);
        QCOMPARE(words(file, 2).value(0).text, QStringLiteral("2"));
    }

    void previewRange()
    {
        const QString file = next();
        print::setPdfFileChooser([&] { return file; });
        PrinterF P(std::make_unique<print::QtPrinterDevice>(true));
        intOptionDruckFormat = 1;
        P.PreviewMode = true;
        P.InitPrinter();
        for (int n = 1; n <= 4; ++n) {
            if (n > 1) P.NewPage();
            P.XPos(500);
            P.YPos(1000);
            P.PrintString(QStringLiteral("Seite%1").arg(n));
        }
        PrinterF::setPreviewRunner([](PrinterF& p) {
            p.txtSeiteVon->setText(QStringLiteral("2"));
            p.txtSeiteBis->setText(QStringLiteral("3"));
            p.cmdDruckenVonBis_Click();
        });
        P.zeig();
        QCOMPARE(pdfinfo(file, QStringLiteral("Pages")), QStringLiteral("2"));
        const Word w = words(file, 2).value(0);
        QCOMPARE(w.text, QStringLiteral("Seite3"));
        QVERIFY(qAbs(w.xMin - (kMargin + 25)) < 0.5);
        QVERIFY(qAbs(w.yMin - (kMargin + 50)) < 0.5);
    }

    // A text that runs past the printable width: the printer cuts it at the
    // edge, and the preview records and draws the same part, nothing beyond.
    void previewShowsWhatThePaperShows()
    {
        const QString lang = QStringLiteral("Randprobe Speisewasserpumpe Hochdruck Kesselhaus Nordseite");
        const auto job = [&](PrinterF& P, bool preview) {
            intOptionDruckFormat = 1;
            P.PreviewMode = preview;
            P.InitPrinter();
            P.XPos(P.ScaleWidth() - 1500);
            P.YPos(1000);
            P.PrintString(lang);
            P.XPos(500);
            P.YPos(2000);
            P.PrintString(QStringLiteral("ganz"));
        };
        // On paper, straight from the engine.
        const QString papier = next();
        print::setPdfFileChooser([&] { return papier; });
        PrinterF direkt(std::make_unique<print::QtPrinterDevice>(true));
        job(direkt, false);
        direkt.zeig();
        QStringList gedruckt;
        for (const Word& w : words(papier, 1))
            if (w.text != QLatin1String("ganz")) gedruckt << w.text;
        QVERIFY(!gedruckt.isEmpty());
        QVERIFY(lang.startsWith(gedruckt.join(QLatin1Char(' '))) && gedruckt.join(QLatin1Char(' ')) != lang);

        // The preview of the same job, and the page printed from it.
        const QString ausVorschau = next();
        print::setPdfFileChooser([&] { return ausVorschau; });
        PrinterF P(std::make_unique<print::QtPrinterDevice>(true));
        job(P, true);
        QStringList aufgezeichnet;
        QImage bild;
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            for (const DruckText& t : p.DruckSeiten().at(0).DruckTexte) aufgezeichnet << t.Text;
            bild = p.picVisible->grab().toImage();
            if (!qEnvironmentVariableIsEmpty("QOR_PREVIEW_PNG"))
                p.grab().save(QDir(qEnvironmentVariable("QOR_PREVIEW_PNG")).filePath(QStringLiteral("vorschau.png")));
            p.cmdDruckenVonBis_Click();
        });
        P.zeig();
        QCOMPARE(aufgezeichnet.value(0), gedruckt.join(QLatin1Char(' ')));
        QCOMPARE(aufgezeichnet.value(1), QStringLiteral("ganz"));
        QStringList nachVorschau;
        for (const Word& w : words(ausVorschau, 1)) nachVorschau << w.text;
        QCOMPARE(nachVorschau, gedruckt + QStringList{QStringLiteral("ganz")});

        // The drawn page: the text's line up to the printable area's edge,
        // nothing right of it.
        print::PrintDevice& d = P.printer();
        QVERIFY(!bild.isNull());
        const double k = bild.width() / d.sheetWidth();
        const int rand = int(std::ceil((d.marginLeft() + d.scaleWidth()) * k)) + 1;
        const int oben = int((d.marginTop() + 1000) * k);
        const int unten = int(std::ceil((d.marginTop() + 1000 + P.TextHeight(QStringLiteral("O"))) * k));
        const QRgb grund = bild.pixel(bild.width() - 1, oben);
        int innen = 0, draussen = 0;
        for (int y = oben; y <= unten && y < bild.height(); ++y)
            for (int x = int((d.marginLeft() + d.scaleWidth() - 1500) * k); x < bild.width(); ++x)
                if (bild.pixel(x, y) != grund) ++(x < rand ? innen : draussen);
        QVERIFY(innen > 0);
        QCOMPARE(draussen, 0);
    }

    // A print onto a disk that is full, or becomes full while the file is
    // written, in any part of it (its first block, the middle, its
    // trailer), straight to the printer and from the preview's "Drucken":
    // one message naming the file, and nothing left of it; an older file of
    // that name stays as it was. The preview stays open, and with room on
    // the disk the same print writes the whole file in its place.
    void vollePlatte_data()
    {
        QTest::addColumn<bool>("vorschau");
        QTest::addColumn<QString>("frei");   // bytes, or "ganz-N": N bytes fewer than the whole file
        QTest::addColumn<bool>("alteDatei");
        for (const bool vorschau : {false, true})
            for (const char* frei : {"0", "4096", "12288", "ganz-200", "ganz-1"})
                for (const bool alt : {false, true})
                    QTest::addRow("%s, %s frei%s", vorschau ? "Vorschau" : "direkt", frei, alt ? ", alte Datei" : "")
                        << vorschau << QString::fromLatin1(frei) << alt;
    }

    void vollePlatte()
    {
        QFETCH(bool, vorschau);
        QFETCH(QString, frei);
        QFETCH(bool, alteDatei);
        constexpr int kSeiten = 6;
        intOptionDruckFormat = 1;
        // The size of the whole file, from a print with room.
        const QString probe = next();
        print::setPdfFileChooser([&] { return probe; });
        PrinterF P(std::make_unique<print::QtPrinterDevice>(true));
        PrinterF::setPreviewRunner(&vorschauDruckenAlle);
        QVERIFY(seitenDrucken(P, vorschau, kSeiten));
        QVERIFY(ganzesPdf(probe));
        const qint64 ganz = QFileInfo(probe).size();
        const qint64 platz = frei.startsWith(QLatin1String("ganz-")) ? ganz - frei.mid(5).toLongLong() : frei.toLongLong();
        QVERIFY(platz < ganz);

        QTemporaryDir platte;
        const QString datei = QDir(platte.path()).filePath(QStringLiteral("Wochendruck.pdf"));
        const QByteArray alt("%PDF-1.4 der Druck der Vorwoche\n%%EOF\n");
        if (alteDatei) {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(alt) == alt.size());
        }
        print::setPdfFileChooser([&] { return datei; });
        qortest::MessageRecorder meldungen;
        int vorschauOffen = 0;
        PrinterF::setPreviewRunner([&](PrinterF& p) {
            ++vorschauOffen;
            {
                const qortest::KleinePlatte voll(platte.path(), platz);
                vorschauDruckenAlle(p);
                QVERIFY(voll.getroffen());
            }
            // Still the preview of the job, and "Drucken" again with room.
            QCOMPARE(p.DruckSeiten().size(), kSeiten);
            QCOMPARE(meldungen.count(), 1);
            vorschauDruckenAlle(p);
        });
        if (vorschau) {
            QVERIFY(seitenDrucken(P, true, kSeiten));
            QCOMPARE(vorschauOffen, 1);
        } else {
            const qortest::KleinePlatte voll(platte.path(), platz);
            QVERIFY(!seitenDrucken(P, false, kSeiten));
            QVERIFY(voll.getroffen());
        }
        QCOMPARE(meldungen.prompts(),
                 QStringList{QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei für 'Wochendruck.pdf'. Es wurde "
                                            "nichts gedruckt. Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie "
                                            "es dann noch einmal (Fehler 3026).")});
        QCOMPARE(meldungen.shown().first().style, int(vbCritical));
        if (!vorschau) {
            // Nothing left beside an older file, which is as it was.
            QCOMPARE(QDir(platte.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                     alteDatei ? QStringList{QStringLiteral("Wochendruck.pdf")} : QStringList{});
            if (alteDatei) QCOMPARE(inhalt(datei), alt);
            QVERIFY(seitenDrucken(P, false, kSeiten));
        }
        // With room: the whole file in its place, and nothing else.
        QCOMPARE(QDir(platte.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("Wochendruck.pdf")});
        QVERIFY(ganzesPdf(datei));
        QCOMPARE(pdfinfo(datei, QStringLiteral("Pages")), QString::number(kSeiten));
        QCOMPARE(meldungen.count(), 1);
    }

    void noFileChosen()
    {
        qortest::MessageRecorder rec;
        print::setPdfFileChooser([] { return QString(); });
        PrinterF P(std::make_unique<print::QtPrinterDevice>(true));
        P.PreviewMode = false;
        print::PrintCommand cmd;
        QVERIFY(!cmd.run([&] {
            cmd.step([&] { P.InitPrinter(); });
            cmd.step([&] { P.PrintString(QStringLiteral("x")); });
            cmd.step([&] { P.zeig(); });
        }));
        QCOMPARE(int(cmd.outcome()), int(print::PrintCommand::Cancelled));
        QCOMPARE(rec.count(), 0);
        QVERIFY(QDir(dir_.path()).entryList(QDir::Files).size() == files_);
    }
};

QTEST_MAIN(TestPdfPrint)
#include "tst_pdfprint.moc"
