// The engine's text order in SQL (the collation's fast path over UTF-8 bytes)
// agrees with the order of record-set finds, and texts read into a record
// set come back exactly as stored, repeated or not.
#include <QtTest>
#include <random>

#include "db/database.h"
#include "db/recordset.h"
#include "db/textcompare.h"

namespace {

// Folds a comparison result to -1, 0 or 1, so comparers that return different magnitudes still
// agree; a byte difference of 5 and a result of 1 both give 1.
int sign(int v)
{
    return v < 0 ? -1 : (v > 0 ? 1 : 0);
}

}  // namespace

class TestTextOrder : public QObject {
    Q_OBJECT

private slots:
    // Checks every ordered pair of the list, each text with itself included: 30 × 30 = 900 pairs,
    // both (a, b) and (b, a), so the two comparers must also agree on which side is smaller.
    void utf8OrderAgreesWithTextOrder()
    {
        // The null QString turns into an empty byte array of size 0. The list mixes case, umlauts,
        // ß, a decomposed e with combining accent, digits and brackets.
        const QStringList texts{QString(),          QStringLiteral("a"),      QStringLiteral("A"),
                                QStringLiteral("ä"), QStringLiteral("Ä"),     QStringLiteral("ab"),
                                QStringLiteral("äb"), QStringLiteral("Abc"),  QStringLiteral("abc"),
                                QStringLiteral("abcä"), QStringLiteral("abcz"), QStringLiteral("ABCÄ"),
                                QStringLiteral("Straße"), QStringLiteral("strasse"), QStringLiteral("Strasse1"),
                                QStringLiteral("Straßen"), QStringLiteral("Müller"), QStringLiteral("mueller"),
                                QStringLiteral("Muller"), QStringLiteral("z"),  QStringLiteral("Z9"),
                                QStringLiteral("10"), QStringLiteral("9"),    QStringLiteral("e\u0301"),
                                QStringLiteral("e"), QStringLiteral("é"),     QStringLiteral("[x]"),
                                QStringLiteral("_"), QStringLiteral("x y"),   QStringLiteral("xy")};
        for (const QString& a : texts) {
            const QByteArray ua = a.toUtf8();
            for (const QString& b : texts) {
                const QByteArray ub = b.toUtf8();
                // On failure the pair is printed as "a / b".
                QVERIFY2(sign(db::compareUtf8(ua.constData(), int(ua.size()), ub.constData(), int(ub.size()))) ==
                             sign(db::compareText(a, b)),
                         qPrintable(a + QStringLiteral(" / ") + b));
            }
        }
    }

    void repeatedAndDistinctTextsReadBack()
    {
        QTemporaryDir dir;
        auto d = db::Database::create(dir.filePath(QStringLiteral("t.mdb")));
        d->createTable({QStringLiteral("T"),
                        {db::FieldDef{QStringLiteral("Nr"), db::FieldType::Long, 4, true},
                         db::FieldDef{QStringLiteral("Wert"), db::FieldType::Text, 80, true}},
                        {}});
        // Many short texts, so that texts share the places of the reader's
        // table; long ones, empty ones and Nulls between them.
        std::mt19937 rnd(7);
        // Holds each inserted value at the index equal to its Nr, so that reading ORDER BY [Nr]
        // below puts row i beside stored[i].
        QVariantList stored;
        {
            db::Transaction tx(*d);
            for (int i = 0; i < 2000; ++i) {
                QVariant v;
                // Of six outcomes, one is Null, one is empty text, one is long text and three are
                // short "K<n>ä" texts; with only 300 such keys among 2000 rows, most of them
                // repeat.
                switch (rnd() % 6) {
                case 0: v = QVariant(); break;
                case 1: v = QString(QLatin1String("")); break;
                case 2: v = QStringLiteral("lang-%1-").arg(rnd() % 50) + QString(30, QLatin1Char('x')); break;
                default: v = QStringLiteral("K%1ä").arg(rnd() % 300); break;
                }
                stored << v;
                d->execute(QStringLiteral("INSERT INTO [T] ([Nr],[Wert]) VALUES (?,?)"), {i, v});
            }
            // All 2000 inserts are committed in one transaction before the snapshot is opened.
            tx.commit();
        }
        db::Recordset rs = d->openRecordset(QStringLiteral("SELECT * FROM [T] ORDER BY [Nr]"), db::RecordsetType::Snapshot);
        int i = 0;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++i) {
            const QVariant v = rs.value(QStringLiteral("Wert"));
            // Null and empty text are told apart: a Null must stay Null and an empty text must not
            // come back as Null. The text itself is compared only when the value is not Null.
            QCOMPARE(db::isNull(v), db::isNull(stored[i]));
            if (!db::isNull(v)) QCOMPARE(v.toString(), stored[i].toString());
        }
        // The count comes to 2000 only if the snapshot returned every row, no fewer and no more.
        QCOMPARE(i, 2000);
    }
};

QTEST_GUILESS_MAIN(TestTextOrder)
#include "tst_textorder.moc"
