// The program's folders are floors: a source includes headers of its own
// folder and of the folders below it, never of one above it. The order is
// the one CMakeLists.txt lists in QOR_FOLDER_ORDER, bottom to top.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include "tests/support/testsupport.h"

class TestSchichten : public QObject {
    Q_OBJECT

private slots:
    void ordnerListeVollstaendig()
    {
        const QStringList ordner = qortest::ordnerReihenfolge();
        QVERIFY2(ordner.size() >= 10, "QOR_FOLDER_ORDER in CMakeLists.txt not found");
        QCOMPARE(ordner.first(), QStringLiteral("db"));
        QCOMPARE(QSet<QString>(ordner.cbegin(), ordner.cend()).size(), ordner.size());
        // Every folder with program sources has its floor.
        const QDir quelle(qortest::quellordner());
        for (const QString& d : quelle.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (d == QLatin1String("tests") || d == QLatin1String("bench") || d == QLatin1String("scripts") ||
                d.startsWith(QLatin1Char('.')) || d.startsWith(QLatin1String("build")))
                continue;
            QDirIterator it(quelle.filePath(d), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            if (it.hasNext()) QVERIFY2(ordner.contains(d), qPrintable(d + QStringLiteral(" has no floor")));
        }
    }

    // Every #include "folder/…" of a program source names its own folder or
    // one below it.
    void keinIncludeNachOben()
    {
        const QStringList ordner = qortest::ordnerReihenfolge();
        QVERIFY(!ordner.isEmpty());
        const QDir quelle(qortest::quellordner());
        const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([A-Za-z_]+)/[^\"]+\""),
                                         QRegularExpression::MultilineOption);
        QStringList nachOben;
        int gelesen = 0;
        for (int stock = 0; stock < ordner.size(); ++stock) {
            QDirIterator it(quelle.filePath(ordner.at(stock)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString pfad = it.next();
                QFile f(pfad);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(pfad));
                ++gelesen;
                const QString text = QString::fromUtf8(f.readAll());
                for (auto it2 = include.globalMatch(text); it2.hasNext();) {
                    const QRegularExpressionMatch m = it2.next();
                    const int zielStock = ordner.indexOf(m.captured(1));
                    if (zielStock > stock || zielStock < 0)
                        nachOben << quelle.relativeFilePath(pfad) + QStringLiteral(" -> ") + m.captured(0).trimmed();
                }
            }
        }
        QVERIFY(gelesen > 200);
        QVERIFY2(nachOben.isEmpty(), qPrintable(nachOben.join(QLatin1Char('\n'))));
    }
};

QTEST_GUILESS_MAIN(TestSchichten)
#include "tst_schichten.moc"
