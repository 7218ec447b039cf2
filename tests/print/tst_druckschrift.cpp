// The program's PDF printer: the face it prints with, what it says when
// that face is missing, and that it cuts at the printable area's edge.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include <cstdio>

#include "tests/print/druckgeraet.h"

using namespace drucktest;

class TestDruckschrift : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // The printer face is the narrow face the layouts were drawn for.
    void druckschrift()
    {
        print::QtPrinterDevice d(true);
        QCOMPARE(QFontInfo(d.font()).family(), QStringLiteral("Liberation Sans Narrow"));
    }

    // Without the narrow faces the sans-serif default prints, and that is
    // said once on stderr however many printers are made.
    void fehlendeDruckschrift()
    {
        if (!QDir(QStringLiteral("/usr/share/fonts/truetype/dejavu")).exists()) QSKIP("fonts-dejavu-core is not installed");
        QTemporaryDir tmp;
        QProcess p;
        QVERIFY(ohneSchmaleSchrift(p, {QStringLiteral("--zwei-drucker")}, tmp));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(out.startsWith(QLatin1String("DejaVu Sans")), qPrintable(out + QLatin1Char('\n') + err));
        QCOMPARE(err.count(QStringLiteral("Druckschrift \"Liberation Sans Narrow\" ist nicht installiert")), 1);
        QVERIFY2(err.contains(QLatin1String("fonts-liberation")), qPrintable(err));
    }

    // A text that would run past the right edge is cut there by the printer:
    // on paper no glyph lies beyond the printable area.
    void geraetSchneidetAmRand_data() { hochOderQuer(); }

    void geraetSchneidetAmRand()
    {
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("rand"));
        PrinterF& P = PrinterF::instance();
        const double W = P.ScaleWidth();
        P.XPos(W - 1500);
        P.YPos(1000);
        P.PrintString(QStringLiteral("Randprobe Speisewasserpumpe Hochdruck Kesselhaus"));
        P.zeig();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), l.datei, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)")re"));
        int woerter = 0;
        for (auto it = re.globalMatch(html); it.hasNext(); ++woerter) {
            const auto m = it.next();
            // The printable area begins 18 pt from the sheet's left edge.
            QVERIFY2(m.captured(2).toDouble() <= 18 + W / 20 + 0.5, qPrintable(m.captured(0)));
        }
        QVERIFY(html.contains(QStringLiteral(">Randprobe<")));
        QVERIFY(woerter >= 1 && !html.contains(QStringLiteral("Kesselhaus")));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--zwei-drucker") == 0) {
        // Two printers of one run, and the face they print with.
        print::QtPrinterDevice a(true);
        print::QtPrinterDevice b(true);
        std::printf("%s\n", qPrintable(QFontInfo(b.font()).family()));
        return 0;
    }
    TestDruckschrift t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckschrift.moc"
