/*
 * Moves the user's options between the program-wide variables of modGlobal and the user's own
 * section of the settings store. Each list variable keeps a placeholder at index 0, so real
 * entries start at 1 and the stored count is its size minus one. load rebuilds every variable and
 * drops values that fail their checks, save writes them under the same keys, and stand and zurueck
 * take and restore a snapshot of the variables and the section together.
 */
#include "core/options.h"

#include <QMap>
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <optional>

#include "core/frmLogin.h"
#include "core/modGlobal.h"
#include "core/settings.h"

namespace options {

namespace {

// One master-data field: its name in the store and its column title, which differ for fields 10 to
// 13 and 15 to 18.
struct Field {
    const char* name;
    const char* display;
};

// Field number = position in this table.
const Field kFields[kFieldCount + 1] = {
    {"", ""},
    {"BezugsWoche", "BezugsWoche"},
    {"BezugsJahr", "BezugsJahr"},
    {"Kostenstelle", "Kostenstelle"},
    {"IdentNr", "IdentNr"},
    {"Klassifizierung", "Klassifizierung"},
    {"Standort", "Standort"},
    {"Lokalisierung", "Lokalisierung"},
    {"Hersteller", "Hersteller"},
    {"Typ", "Typ"},
    {"WIVerantwortlicher", "Inspekteur"},
    {"AnlagenVerantwortlicher", "WI-Steuerung"},
    {"Option1", "Laufweg"},
    {"Option2", "Option"},
    {"KeineWartung", "KeineWartung"},
    {"KeineWartungWocheVon1", "VonWoche1"},
    {"KeineWartungWocheBis1", "BisWoche1"},
    {"KeineWartungWocheVon2", "VonWoche2"},
    {"KeineWartungWocheBis2", "BisWoche2"},
};

// Group change k may hold only the field at index k; index 0 is empty so that k counts from 1,
// like the keys Kopfwechsel1..6.
const char* const kGroupChange[kGroupChangeCount + 1] = {
    "", "BetriebszustandXL", "MaterialCode", "Kostenstelle", "Lokalisierung", "Option1", "TeIndex",
};

// The only values load accepts for a sort position.
const char* const kSortFields[kSortFieldCount] = {
    "Kostenstelle", "IdentNr", "Klassifizierung", "Lokalisierung", "Hersteller", "Typ",
    "WIVerantwortlicher", "Anlagenverantwortlicher", "Option1", "Option2", "Text", "Standort",
};

// Position keys are the prefix, a space and the position, as "KopfIndex 2".
const QString kKopfIndexAnzahl = QStringLiteral("KopfIndexAnzahl");
const QString kKopfIndex = QStringLiteral("KopfIndex");
const QString kKopfwechsel = QStringLiteral("Kopfwechsel");
const QString kSortierungAnzahl = QStringLiteral("AuftragsortierungAnzahl");
const QString kSortierung = QStringLiteral("Auftragsortierung");
const QString kDruckFormat = QStringLiteral("DruckFormat");

// A stored whole number that fits 16 bits; nothing for any other text.
std::optional<int> readNumber(const QString& sec, const QString& key)
{
    const QString v = GetSetting(sec, key, QString()).trimmed();
    bool ok = false;
    // toShort fails for text outside -32768..32767 and for text with anything but digits, so
    // "70000" or "3a" give nothing and the caller uses its default.
    const short n = v.toShort(&ok);
    if (!ok) return std::nullopt;
    return int(n);
}

// The values of the keys "<prefix> <i>" for i from 1 to count that the store
// holds, in position order. Positions without a key are left out, so a
// count larger than the stored list never invents entries.
QStringList positionValues(const QString& sec, const QStringList& keys, const QString& prefix, int count)
{
    // Only a space and a number from 1 to 99999 without a leading zero may follow the prefix,
    // which also keeps "KopfIndexAnzahl" out although it starts with "KopfIndex".
    static const QRegularExpression position(QStringLiteral("^ ([1-9][0-9]{0,4})$"));
    // QMap orders by number, so "KopfIndex 10" comes after "KopfIndex 2"; with count 3 and keys 1,
    // 3 and 5, the values of 1 and 3 are returned.
    QMap<int, QString> present;
    for (const QString& key : keys) {
        if (!key.startsWith(prefix)) continue;
        const QRegularExpressionMatch m = position.match(key.mid(prefix.size()));
        if (!m.hasMatch()) continue;
        const int i = m.captured(1).toInt();
        if (i <= count) present.insert(i, key);
    }
    QStringList values;
    for (const QString& key : std::as_const(present)) values << GetSetting(sec, key, QString());
    return values;
}

QString positionKey(const QString& prefix, int i)
{
    return prefix + QLatin1Char(' ') + QString::number(i);
}

}  // namespace

QString fieldName(int number)
{
    return number >= 1 && number <= kFieldCount ? QString::fromLatin1(kFields[number].name) : QString();
}

QString displayName(int number)
{
    return number >= 1 && number <= kFieldCount ? QString::fromLatin1(kFields[number].display) : QString();
}

QString groupChangeField(int k)
{
    return k >= 1 && k <= kGroupChangeCount ? QString::fromLatin1(kGroupChange[k]) : QString();
}

QStringList sortFields()
{
    QStringList l;
    for (const char* f : kSortFields) l << QString::fromLatin1(f);
    return l;
}

QString section()
{
    return userSection(frmLogin::UserName, QStringLiteral("\\Optionen"));
}

void setFlagsFromColumns()
{
    // All flags are cleared first, so a field dropped from the columns loses its flag; index 0 is
    // the placeholder and is skipped, and columns 15 to 18 set no flag.
    for (bool& b : bolKopfFeld) b = false;
    for (int i = 1; i < intKopfIndex.size(); ++i)
        if (intKopfIndex[i] >= 1 && intKopfIndex[i] <= kFlagCount) bolKopfFeld[intKopfIndex[i]] = true;
}

void load()
{
    const QString sec = section();
    const QStringList keys = GetSettingKeys(sec);

    strStammdatenFelder = QStringList{QString()};
    for (int i = 1; i <= kFieldCount; ++i) strStammdatenFelder << fieldName(i);

    // Columns: all fields in table order unless a column choice is stored.
    intKopfIndex = {0};
    // A missing, non-numeric or negative count means no choice is stored; a stored 0 means no
    // columns at all.
    const std::optional<int> n = readNumber(sec, kKopfIndexAnzahl);
    if (n && *n >= 0) {
        for (const QString& v : positionValues(sec, keys, kKopfIndex, *n)) {
            bool ok = false;
            const short f = v.trimmed().toShort(&ok);
            // A column is kept only at its first position: stored 3, 3, 20, 5 give the columns 3
            // and 5.
            if (ok && f >= 1 && f <= kFieldCount && !intKopfIndex.contains(f)) intKopfIndex.append(f);
        }
    } else {
        for (int i = 1; i <= kFieldCount; ++i) intKopfIndex.append(i);
    }
    // Only a stored choice marks fields for the prints.
    for (bool& b : bolKopfFeld) b = false;
    if (n && *n >= 0) setFlagsFromColumns();

    strOptionKopfwechselListe = QStringList{QString()};
    for (int k = 1; k <= kGroupChangeCount; ++k) {
        // This key has no space before its number; a value other than the field fixed for k reads
        // as empty, so there is no group change at that position.
        const QString v = GetSetting(sec, kKopfwechsel + QString::number(k), QString());
        strOptionKopfwechselListe << (v == groupChangeField(k) ? v : QString());
    }

    strOptionAuftragsortierung = QStringList{QString()};
    const std::optional<int> m = readNumber(sec, kSortierungAnzahl);
    if (m && *m >= 0) {
        const QStringList allowed = sortFields();
        // The duplicate search starts at 1 to skip the empty entry at index 0.
        for (const QString& v : positionValues(sec, keys, kSortierung, *m))
            if (allowed.contains(v) && strOptionAuftragsortierung.indexOf(v, 1) < 0) strOptionAuftragsortierung << v;
    }

    const std::optional<int> format = readNumber(sec, kDruckFormat);
    // Any other format, stored or not, becomes 1.
    intOptionDruckFormat = format && (*format == 1 || *format == 2) ? *format : 1;
}

void save()
{
    const QString sec = section();
    // The placeholder is not counted; an empty vector would give -1, which is written as 0.
    const int n = int(intKopfIndex.size()) - 1;
    SaveSetting(sec, kKopfIndexAnzahl, QString::number(std::max(n, 0)));
    // Keys above the new count stay in the store from a longer earlier list; load ignores them
    // because it reads only up to the count.
    for (int i = 1; i <= n; ++i) SaveSetting(sec, positionKey(kKopfIndex, i), QString::number(intKopfIndex[i]));
    for (int k = 1; k <= kGroupChangeCount; ++k)
        SaveSetting(sec, kKopfwechsel + QString::number(k), strOptionKopfwechselListe.value(k));
    const int m = int(strOptionAuftragsortierung.size()) - 1;
    SaveSetting(sec, kSortierungAnzahl, QString::number(std::max(m, 0)));
    for (int i = 1; i <= m; ++i) SaveSetting(sec, positionKey(kSortierung, i), strOptionAuftragsortierung[i]);
    SaveSetting(sec, kDruckFormat, intOptionDruckFormat == 2 ? QStringLiteral("2") : QStringLiteral("1"));
}

Stand stand()
{
    Stand s;
    s.kopfIndex = intKopfIndex;
    std::copy(std::begin(bolKopfFeld), std::end(bolKopfFeld), std::begin(s.kopfFeld));
    s.kopfwechsel = strOptionKopfwechselListe;
    s.sortierung = strOptionAuftragsortierung;
    s.druckFormat = intOptionDruckFormat;
    const QString sec = section();
    for (const QString& key : GetSettingKeys(sec)) s.gespeichert.insert(key, GetSetting(sec, key, QString()));
    return s;
}

void zurueck(const Stand& s)
{
    intKopfIndex = s.kopfIndex;
    std::copy(std::begin(s.kopfFeld), std::end(s.kopfFeld), std::begin(bolKopfFeld));
    strOptionKopfwechselListe = s.kopfwechsel;
    strOptionAuftragsortierung = s.sortierung;
    intOptionDruckFormat = s.druckFormat;
    const QString sec = section();
    // Keys missing from the snapshot are deleted, then every snapshot value is written again, so
    // the section ends as it was when stand() was called.
    for (const QString& key : GetSettingKeys(sec))
        if (!s.gespeichert.contains(key)) DeleteSetting(sec, key);
    for (auto it = s.gespeichert.cbegin(); it != s.gespeichert.cend(); ++it) SaveSetting(sec, it.key(), it.value());
}

}  // namespace options
