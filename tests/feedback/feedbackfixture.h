// Planned orders for the feedback tests.
#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include "tests/support/testsupport.h"

namespace fbtest {

struct Order {
    // Year, week, object, instruction and trade have defaults, so te and name are usually the only
    // fields given.
    QString te, name, jahr = QStringLiteral("2016"), woche = QStringLiteral("05"), objekt = QStringLiteral("000100"),
                      anweisung = QStringLiteral("0010"), gewerk = QStringLiteral("Elektro");
    // Keys are column names without brackets. A key that equals a base column replaces that
    // column's value, and any other key adds a column.
    QHash<QString, QVariant> more;   // further fields
};

// The statement that adds the order (for another program to run, or the fixture's connection).
inline qortest::FremdeAnweisung orderZeile(const Order& o)
{
    // The nine base columns. Rückmeldung and KeineWartung start as "N" unless more overrides them.
    QStringList names{QStringLiteral("[TeIndex]"), QStringLiteral("[KompBezeichnung]"), QStringLiteral("[Jahr]"),
                      QStringLiteral("[Woche]"), QStringLiteral("[Objekt]"), QStringLiteral("[Anweisung]"),
                      QStringLiteral("[Ausfuehrender]"), QStringLiteral("[Rückmeldung]"), QStringLiteral("[KeineWartung]")};
    QVariantList values{o.te, o.name, o.jahr, o.woche, o.objekt, o.anweisung, o.gewerk, QStringLiteral("N"), QStringLiteral("N")};
    for (auto it = o.more.begin(); it != o.more.end(); ++it) {
        const QString n = QLatin1Char('[') + it.key() + QLatin1Char(']');
        // For example, KeineWartung is found at index 8, so its "N" is replaced with the value
        // from more instead of adding the column twice.
        const qsizetype i = names.indexOf(n);
        if (i >= 0)
            values[i] = it.value();
        else {
            names << n;
            values << it.value();
        }
    }
    QStringList marks;
    // One placeholder per column, so values bind in the order of names.
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    return {QStringLiteral("INSERT INTO [Auftrag] (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values};
}

inline void addOrder(qortest::Fixture& fx, const Order& o)
{
    const qortest::FremdeAnweisung a = orderZeile(o);
    fx.db()->execute(a.sql, a.werte);
}

inline int count(qortest::Fixture& fx, const QString& sql, const QVariantList& params = {})
{
    // Returns the first value of the result as an int.
    return fx.db()->scalar(sql, params).toInt();
}

}  // namespace fbtest
