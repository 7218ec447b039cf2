#include "anlage/schluessel.h"

#include "core/conv.h"

namespace {

const QString kZaehlerSchluessel = QStringLiteral("LastIndex");
const QString kNachSchluessel = QStringLiteral("FileIndex = ?");
// Key numbers stay below this; reaching it starts the count again at 1.
constexpr qint64 kKeyLimit = 2147483647;

QString tenDigits(qint64 n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

void addCounterRow(db::Recordset& rs, const QString& text)
{
    rs.addNew();
    rs.setValue(QStringLiteral("FileIndex"), kZaehlerSchluessel);
    rs.setValue(QStringLiteral("Text"), text);
    rs.setValue(QStringLiteral("FileTyp"), QStringLiteral("X"));
    rs.setValue(QStringLiteral("FileAbove"), QStringLiteral("NONE"));
    rs.update();
}

void setCounterText(db::Recordset& rs, const QString& text)
{
    rs.edit();
    rs.setValue(QStringLiteral("Text"), text);
    rs.update();
}

// A key number read from a numeric text, plus offset; a number outside the
// key range starts the count again at 1.
qint64 keyNumber(const QString& text, int offset)
{
    const double v = RoundHalfEven(CDbl(text)) + offset;
    return (v >= double(kKeyLimit) || v < 0) ? 1 : qint64(v);
}

}  // namespace

QString QuotedKey(const QString& fileIndex)
{
    QString k;
    k.reserve(fileIndex.size() + 2);
    k.append(QLatin1Char('"')).append(fileIndex).append(QLatin1Char('"'));
    return k;
}

QString StoredKey(const QString& quotedKey)
{
    return quotedKey.mid(1, 10);
}

QString NewFileIndex(db::Recordset& rs)
{
    if (rs.recordCount() == 0) {
        addCounterRow(rs, QStringLiteral("0"));
        rs.moveFirst();
    }
    const bool hadCurrent = rs.hasCurrent();
    const db::Bookmark here = hadCurrent ? rs.bookmark() : db::Bookmark();

    qint64 n = 1;
    const bool counterExists = rs.findFirst(kNachSchluessel, {kZaehlerSchluessel});
    if (counterExists) {
        const QString t = rs.text(QStringLiteral("Text"));
        // A counter that is no number, or a negative one, starts again at 1.
        if (!IsNumeric(t) || CDbl(t) < 0)
            setCounterText(rs, QStringLiteral("1"));
        else
            n = keyNumber(t, 0);
    } else {
        // Rebuild from the last row with a numeric key, in record-set order.
        rs.moveLast();
        while (!rs.bof()) {
            const QString k = rs.text(QStringLiteral("FileIndex"));
            if (IsNumeric(k)) {
                n = keyNumber(k, 1);
                break;
            }
            rs.movePrevious();
        }
    }

    while (rs.findFirst(kNachSchluessel, {tenDigits(n)})) {
        if (++n >= kKeyLimit) n = 1;
    }

    if (!counterExists) addCounterRow(rs, QString::number(n));
    rs.findFirst(kNachSchluessel, {kZaehlerSchluessel});
    setCounterText(rs, QString::number(n + 1));

    if (hadCurrent) rs.setBookmark(here);
    return tenDigits(n);
}
