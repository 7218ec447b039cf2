/*
 * Turns values into display texts and reads numbers and dates back from German texts. Format picks
 * a path by the value's type and the pattern: dates and times go through formatDate's token scan,
 * and numbers go through formatDigits, which rounds on decimal digits rather than on the double.
 * germanNumberText strips thousands points for IsNumeric, CDbl and formatNumberText alike, so all
 * three accept the same forms. CDbl throws error 13 on text that is not a number, and CInt and
 * CLng throw error 6 when the rounded value leaves their range.
 */
#include "core/conv.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <cmath>
#include <limits>

#include "db/criterion.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"

namespace {

bool isNumericType(const QVariant& v)
{
    return db::isNumberType(v, false);
}

bool isNumberPattern(const QString& p)
{
    // Only zeros and hashes with at most one separator match, such as "0000", "0.0" or "#,##";
    // "0.0.0" or a date pattern falls through to the other cases in Format.
    static const QRegularExpression re(QStringLiteral("^[0#]+([.,][0#]+)?$"));
    return re.match(p).hasMatch();
}

QString germanNumberText(QString t)
{
    t = t.trimmed();
    // Dots go only where they group exactly three digits: "1.234,5" becomes "1234,5", while "1.5"
    // stays and is then rejected by IsNumeric.
    static const QRegularExpression grouped(QStringLiteral("^[+-]?\\d{1,3}(\\.\\d{3})+(,\\d*)?$"));
    if (grouped.match(t).hasMatch()) t.remove(QLatin1Char('.'));
    return t;
}

// Rounds the decimal digits ip,fp (no sign) to dec places, halves away from
// zero, on the digits themselves.
void rundeDezimal(QString& ip, QString& fp, int dec)
{
    if (ip.isEmpty()) ip = QStringLiteral("0");
    // Fewer digits than places leaves nothing to round and only pads: fp "5" at dec 2 gives "50".
    if (fp.size() <= dec) {
        while (fp.size() < dec) fp.append(QLatin1Char('0'));
        return;
    }
    // Only the first dropped digit decides, and a 5 rounds up: "120","25" at dec 1 looks at '5'
    // and gives "120","3".
    const bool auf = fp.at(dec) >= QLatin1Char('5');
    fp.truncate(dec);
    if (!auf) return;
    // The carry runs across integer and fraction digits as one string. For "9","96" at dec 1, the
    // digits "99" roll over to "00", a 1 is prepended, and the result is "10","0".
    QString all = ip + fp;
    int i = int(all.size()) - 1;
    for (; i >= 0; --i) {
        if (all[i] == QLatin1Char('9')) {
            all[i] = QLatin1Char('0');
        } else {
            all[i] = QChar(all[i].unicode() + 1);
            break;
        }
    }
    if (i < 0) all.prepend(QLatin1Char('1'));
    ip = all.left(all.size() - dec);
    fp = all.mid(all.size() - dec);
}

// A number given by its decimal digits under a pattern of "0" and "#" with an
// optional decimal separator; rounded half away from zero.
QString formatDigits(bool neg, QString ip, QString fp, const QString& pattern)
{
    int dec = 0;
    static const QRegularExpression separator(QStringLiteral("[.,]"));
    const int sep = pattern.indexOf(separator);
    QString intPart = pattern;
    QString decPart;
    if (sep >= 0) {
        intPart = pattern.left(sep);
        decPart = pattern.mid(sep + 1);
        dec = int(decPart.size());
    }
    // Zeros before the separator set the minimum integer width: "0000" pads 7 to "0007".
    const int minInt = int(intPart.count(QLatin1Char('0')));
    rundeDezimal(ip, fp, dec);
    while (ip.size() > 1 && ip.startsWith(QLatin1Char('0'))) ip.remove(0, 1);
    // Trailing "#" places are optional.
    const int minDec = int(decPart.count(QLatin1Char('0')));
    while (fp.size() > minDec && fp.endsWith(QLatin1Char('0'))) fp.chop(1);
    // A pattern with no mandatory integer digit, such as "#.00", shows 0.5 as ",50".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    // The output always uses the decimal comma, whichever separator the pattern has.
    const QString digits = fp.isEmpty() ? ip : ip + QLatin1Char(',') + fp;
    static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
    // A value that rounds to all zeros drops its sign: -0.04 under "0.0" gives "0,0".
    const bool isZero = !digits.contains(nonZero);
    return (neg && !isZero) ? QLatin1Char('-') + digits : digits;
}

// A binary number through its shortest decimal text, so that 0.05 rounds as
// the 0,05 the user sees.
QString formatNumber(double x, const QString& pattern)
{
    // NaN and the infinities have no digits to round, so they come back as Qt's plain text for
    // them.
    if (!std::isfinite(x)) return QString::number(x);
    // The shortest round-trip text in 'f' form has no exponent, so it splits cleanly at the point.
    // 0.05 yields "0.05", not its longer binary expansion, so "0.0" gives "0,1".
    const QString t = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const int p = int(t.indexOf(QLatin1Char('.')));
    return formatDigits(x < 0, p < 0 ? t : t.left(p), p < 0 ? QString() : t.mid(p + 1), pattern);
}

// A German number text ("120,25", "1.234,5") by its own digits.
QString formatNumberText(const QString& text, const QString& pattern)
{
    QString t = germanNumberText(text);
    bool neg = false;
    if (t.startsWith(QLatin1Char('+')) || t.startsWith(QLatin1Char('-'))) {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    const int p = int(t.indexOf(QLatin1Char(',')));
    return formatDigits(neg, p < 0 ? t : t.left(p), p < 0 ? QString() : t.mid(p + 1), pattern);
}

QString formatDate(const QDateTime& dt, const QString& pattern)
{
    QString out;
    bool lastWasHour = false;
    for (int i = 0; i < pattern.size();) {
        // take consumes a token only where it matches at i; trying "yyyy" before "yy" keeps a
        // four-digit year from being read as two two-digit years.
        auto take = [&](const char* tok) {
            const QString t = QLatin1String(tok);
            if (pattern.mid(i, t.size()) == t) {
                i += t.size();
                return true;
            }
            return false;
        };
        if (take("yyyy")) {
            out += QStringLiteral("%1").arg(dt.date().year(), 4, 10, QLatin1Char('0'));
        } else if (take("yy")) {
            out += QStringLiteral("%1").arg(dt.date().year() % 100, 2, 10, QLatin1Char('0'));
        } else if (take("MM") || take("mm")) {
            // MM or mm right after an hour token, with only colons between them, is the minute:
            // "hh:mm" gives minutes, while "dd.mm.yyyy" gives the month.
            const int v = lastWasHour ? dt.time().minute() : dt.date().month();
            out += QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
            lastWasHour = false;
        } else if (take("nn")) {
            out += QStringLiteral("%1").arg(dt.time().minute(), 2, 10, QLatin1Char('0'));
        } else if (take("dd")) {
            out += QStringLiteral("%1").arg(dt.date().day(), 2, 10, QLatin1Char('0'));
        } else if (take("hh") || take("HH")) {
            out += QStringLiteral("%1").arg(dt.time().hour(), 2, 10, QLatin1Char('0'));
            lastWasHour = true;
        } else if (take("ss")) {
            out += QStringLiteral("%1").arg(dt.time().second(), 2, 10, QLatin1Char('0'));
        } else {
            // A colon keeps the hour context alive; any other literal character ends it.
            if (pattern[i] != QLatin1Char(':')) lastWasHour = false;
            out += pattern[i];
            ++i;
        }
    }
    return out;
}


}  // namespace

QString Format(const QVariant& value, const QString& pattern)
{
    // Null gives the empty text under every pattern.
    if (db::isNull(value)) return QString(QLatin1String(""));
    if (value.typeId() == QMetaType::QDate) return formatDate(QDateTime(value.toDate(), QTime(0, 0)), pattern);
    if (value.typeId() == QMetaType::QDateTime) return formatDate(value.toDateTime(), pattern);
    // A time alone gets 30 Dec 1899 as its day, so date tokens in the pattern still print
    // something.
    if (value.typeId() == QMetaType::QTime) return formatDate(QDateTime(QDate(1899, 12, 30), value.toTime()), pattern);
    if (isNumberPattern(pattern)) {
        if (isNumericType(value)) return formatNumber(value.toDouble(), pattern);
        const QString t = value.toString();
        // Plain digits under a pattern of zeros (weeks, years, keys): padded.
        if (!t.isEmpty() && t.size() <= 9 && pattern.size() <= 18) {
            bool ziffern = true;
            qint64 n = 0;
            for (const QChar c : t) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                    ziffern = false;
                    break;
                }
                n = n * 10 + (c.unicode() - '0');
            }
            bool nullen = true;
            for (const QChar c : pattern)
                if (c != QLatin1Char('0')) nullen = false;
            if (ziffern && nullen) return QStringLiteral("%1").arg(n, int(pattern.size()), 10, QLatin1Char('0'));
        }
        // A non-numeric text under a number pattern comes back unchanged.
        if (!IsNumeric(t)) return t;
        return formatNumberText(t, pattern);
    }
    return value.toString();
}

bool IsNumeric(const QString& text)
{
    // Digits with an optional comma and fraction, or a comma followed by digits: "5," and ",5"
    // match, a lone "," does not.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(,\\d*)?|,\\d+)$"));
    return re.match(germanNumberText(text)).hasMatch();
}

bool IsNumeric(const QVariant& value)
{
    if (db::isNull(value)) return false;
    // Bool counts as numeric without looking at its text.
    if (isNumericType(value) || value.typeId() == QMetaType::Bool) return true;
    return IsNumeric(value.toString());
}

double Val(const QString& text)
{
    QString t;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t')) t.append(c);
    // Only the leading match counts, and blanks are removed anywhere first: "1 2" reads as 12. A d
    // or D exponent is read as e, so "1d3" gives 1000.
    static const QRegularExpression re(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eEdD][+-]?\\d+)?"));
    const auto m = re.match(t);
    if (!m.hasMatch()) return 0.0;
    QString n = m.captured(0);
    n.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    return n.toDouble();
}

double CDbl(const QString& text)
{
    if (!IsNumeric(text)) throw db::DbError(13, QStringLiteral("Typen unverträglich"));
    QString t = germanNumberText(text);
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t.startsWith(QLatin1Char('.'))) t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1String("-."))) t.insert(1, QLatin1Char('0'));
    return t.toDouble();
}

double Fix(double x) { return std::trunc(x); }
double Int(double x) { return std::floor(x); }

double RoundHalfEven(double x)
{
    const double f = std::floor(x);
    const double diff = x - f;
    if (diff > 0.5) return f + 1.0;
    if (diff < 0.5) return f;
    // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 gives -2.
    return std::fmod(f, 2.0) == 0.0 ? f : f + 1.0;
}

int CInt(double x)
{
    const double r = RoundHalfEven(x);
    // The range check runs on the rounded value: 32767.4 passes, while 32767.5 rounds to 32768 and
    // throws.
    if (r < -32768.0 || r > 32767.0) throw db::DbError(6, QStringLiteral("Überlauf"));
    return int(r);
}

int CInt(const QString& text)
{
    return CInt(CDbl(text));
}

qint32 CLng(double x)
{
    const double r = RoundHalfEven(x);
    if (r < double(std::numeric_limits<qint32>::min()) || r > double(std::numeric_limits<qint32>::max()))
        throw db::DbError(6, QStringLiteral("Überlauf"));
    return qint32(r);
}

QString UCase(const QString& s) { return db::upperText(s); }

QString Nz(const QVariant& v) { return db::isNull(v) ? QString(QLatin1String("")) : v.toString(); }

QString dateDMY(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }
QString dateYMD(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy.MM.dd")) : QString(); }

QDate parseDMY(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return QDate();
    int y = m.captured(3).toInt();
    // Two-digit years below 30 fall in the 2000s, the rest in the 1900s: "1.2.29" is 2029 and
    // "1.2.30" is 1930.
    if (m.captured(3).size() == 2) y += (y < 30 ? 2000 : 1900);
    // An impossible day or month, such as 31.02, makes an invalid QDate, so IsDate returns false
    // for it.
    return QDate(y, m.captured(2).toInt(), m.captured(1).toInt());
}

QDate parseYMD(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})\\s*$"));
    const auto m = re.match(s);
    if (!m.hasMatch()) return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

// Only the day.month.year form counts; a "yyyy.mm.dd" text is not a date here.
bool IsDate(const QString& s) { return parseDMY(s).isValid(); }
