#include "tests/support/eingriff.h"

#include <QDebug>
#include <QRegularExpression>

#include "db/database.h"
#include "db/dberror.h"

namespace qortest {

QString inWorten(Eingriff e)
{
    switch (e) {
    case Eingriff::Geloescht: return QStringLiteral("gelöscht");
    case Eingriff::Umgeschluesselt: return QStringLiteral("Schlüssel geändert");
    case Eingriff::Verschoben: return QStringLiteral("Zeilen davor eingefügt");
    case Eingriff::Ersetzt: return QStringLiteral("ersetzt");
    }
    return QString();
}

namespace {

// "[k1] = ? AND [k2] = ?", compared as the program compares its texts.
QString bedingung(const Datensatz& d, const QString& tabelle = QString())
{
    QStringList c;
    for (const auto& [spalte, wert] : d.schluessel)
        c << (tabelle.isEmpty() ? QString() : tabelle + QLatin1Char('.')) + db::Database::quoteName(spalte) +
                 QStringLiteral(" = ?");
    return c.join(QStringLiteral(" AND "));
}

QVariantList werte(const Datensatz& d)
{
    QVariantList w;
    for (const auto& k : d.schluessel) w << k.second;
    return w;
}

}  // namespace

namespace {

// Values for a column that no row holds together with the other columns of
// d's key (for the key's last column) or at all (for another column).
QStringList freieWerte(db::Database& db, const Datensatz& d, const QString& spalte, const QString& alt, int anzahl)
{
    QStringList frei;
    const bool imSchluessel = d.schluessel.last().first.compare(spalte, Qt::CaseInsensitive) == 0;
    int groesse = 0;
    for (const db::FieldDef& f : db.tableDef(d.tabelle).fields)
        if (f.name.compare(spalte, Qt::CaseInsensitive) == 0) groesse = f.size;
    Datensatz probe = d;
    if (!imSchluessel) probe.schluessel = {{spalte, QVariant()}};
    const QString sql =
        QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(db::Database::quoteName(d.tabelle)) + bedingung(probe);
    const auto belegt = [&](const QString& wert) {
        probe.schluessel.last().second = wert;
        return db.scalar(sql, werte(probe)).toInt() > 0;
    };
    QStringList kandidaten;
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,15}$"));
    if (ziffern.match(alt).hasMatch()) {
        const int breite = int(alt.size());
        const qint64 wert = alt.toLongLong();
        qint64 groesste = 1;
        for (int i = 0; i < breite; ++i) groesste *= 10;
        QStringList darunter, darueber, oben;
        for (qint64 n = wert - 1; n >= 0 && darunter.size() < 200; --n)
            darunter << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        for (qint64 n = wert + 1; n < groesste && darueber.size() < 200; ++n)
            darueber << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        for (qint64 n = groesste - 1; n > wert && oben.size() < 200; --n)
            oben << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        // A tree table draws its new keys upward from its counter row,
        // which may stand below keys in use: the largest keys are out of
        // its way. Elsewhere a number next to the record's keeps a
        // numbering's next number (the largest plus one) in its field.
        const bool zaehler =
            spalte.compare(QLatin1String("FileIndex"), Qt::CaseInsensitive) == 0 &&
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE [FileIndex] = 'LastIndex'").arg(db::Database::quoteName(d.tabelle)))
                    .toInt() > 0;
        kandidaten = zaehler ? oben + darunter : darunter + darueber;
    } else {
        for (int n = 2; n < 200; ++n) {
            const QString nummer = QString::number(n);
            QString k = alt + nummer;
            if (groesse > 0 && k.size() > groesse) k = alt.left(groesse - nummer.size()) + nummer;
            kandidaten << k;
        }
    }
    for (const QString& k : kandidaten) {
        if (frei.size() >= anzahl) break;
        if (k.compare(alt, Qt::CaseInsensitive) == 0 || frei.contains(k, Qt::CaseInsensitive) || belegt(k)) continue;
        frei << k;
    }
    if (frei.size() < anzahl) qWarning().noquote() << "Kein freier Wert in" << d.tabelle << spalte << "für" << d.name;
    return frei;
}

}  // namespace

QStringList freieSchluessel(const QString& pfad, const Datensatz& d, int anzahl)
{
    if (d.schluessel.isEmpty()) return {};
    try {
        auto db = db::Database::open(pfad, {false, true});
        return freieWerte(*db, d, d.schluessel.last().first, d.schluessel.last().second.toString(), anzahl);
    } catch (const db::DbError& e) {
        qWarning().noquote() << "Die Schlüssel von" << d.tabelle << "waren nicht zu lesen:" << e.description();
        return {};
    }
}

QList<FremdeAnweisung> eingriff(const QString& pfad, const Datensatz& d, Eingriff e)
{
    QStringList spalten;
    int treffer = 0;
    // Values of their own for the further columns of each copy.
    QList<QStringList> eigeneWerte;
    try {
        auto db = db::Database::open(pfad, {false, true});
        for (const db::FieldDef& f : db->tableDef(d.tabelle).fields) spalten << f.name;
        treffer = db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(db::Database::quoteName(d.tabelle)) + bedingung(d),
                             werte(d))
                      .toInt();
        for (const QString& s : d.eigen) {
            const QString alt =
                db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(db::Database::quoteName(s), db::Database::quoteName(d.tabelle)) +
                               bedingung(d),
                           werte(d))
                    .toString();
            eigeneWerte << freieWerte(*db, d, s, alt, 2);
            if (eigeneWerte.last().size() < 2) return {};
        }
    } catch (const db::DbError& f) {
        qWarning().noquote() << "Die Tabelle" << d.tabelle << "war nicht zu lesen:" << f.description();
        return {};
    }
    if (treffer == 0) {
        qWarning().noquote() << "Keine Zeile von" << d.tabelle << "hält den Schlüssel von" << d.name;
        return {};
    }
    const QString t = db::Database::quoteName(d.tabelle);
    const QString letzte = d.schluessel.last().first;
    // The table's columns, and the same with the key's last column and the
    // further columns of the record's own taken from bound values: the
    // columns of a copy under a new key.
    QStringList namen, kopie;
    QList<int> eigene;   // for each bound value after the key: which of d.eigen
    for (const QString& s : spalten) {
        namen << db::Database::quoteName(s);
        const qsizetype i = d.eigen.indexOf(s, 0);
        if (s.compare(letzte, Qt::CaseInsensitive) == 0) {
            kopie << QStringLiteral("?");
            eigene << -1;
        } else if (i >= 0) {
            kopie << QStringLiteral("?");
            eigene << int(i);
        } else {
            kopie << db::Database::quoteName(s);
        }
    }
    // The bound values of copy n under the key's value k.
    const auto kopieWerte = [&](const QString& k, int n) {
        QVariantList w;
        for (int i : std::as_const(eigene)) w << (i < 0 ? QVariant(k) : QVariant(eigeneWerte.at(i).at(n)));
        return w;
    };
    const QString liste = namen.join(QLatin1Char(','));
    const QString kopieListe = kopie.join(QLatin1Char(','));
    switch (e) {
    case Eingriff::Geloescht:
        return {{QStringLiteral("DELETE FROM %1 WHERE ").arg(t) + bedingung(d), werte(d)}};
    case Eingriff::Umgeschluesselt: {
        const QStringList neu = freieSchluessel(pfad, d, 1);
        if (neu.isEmpty()) return {};
        return {{QStringLiteral("UPDATE %1 SET %2 = ? WHERE ").arg(t, db::Database::quoteName(letzte)) + bedingung(d),
                 QVariantList{neu.first()} + werte(d)}};
    }
    case Eingriff::Verschoben: {
        // The table copied aside with a mark on the record's rows, emptied,
        // the copies of the record under two new keys put first, then every
        // row again in its order: rowids count from 1 anew.
        const QStringList neu = freieSchluessel(pfad, d, 2);
        if (neu.size() < 2) return {};
        QList<FremdeAnweisung> a{
            {QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT (%1) AS [qortest_treffer], * FROM %2 ORDER BY rowid")
                 .arg(bedingung(d), t),
             werte(d)},
            {QStringLiteral("DELETE FROM %1").arg(t), {}}};
        for (int n = 0; n < neu.size(); ++n)
            a << FremdeAnweisung{QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM [qortest_alt] WHERE [qortest_treffer] "
                                                "ORDER BY rowid")
                                     .arg(t, liste, kopieListe),
                                 kopieWerte(neu.at(n), n)};
        a << FremdeAnweisung{QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [qortest_alt] ORDER BY rowid").arg(t, liste), {}}
          << FremdeAnweisung{QStringLiteral("DROP TABLE [qortest_alt]"), {}};
        return a;
    }
    case Eingriff::Ersetzt: {
        // Another record in the record's place: a copy under a new key at
        // each of its rowids.
        const QStringList neu = freieSchluessel(pfad, d, 1);
        if (neu.isEmpty()) return {};
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT rowid AS [qortest_rowid], * FROM %1 WHERE ").arg(t) +
                     bedingung(d),
                 werte(d)},
                {QStringLiteral("DELETE FROM %1 WHERE ").arg(t) + bedingung(d), werte(d)},
                {QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT [qortest_rowid],%3 FROM [qortest_alt]").arg(t, liste, kopieListe),
                 kopieWerte(neu.first(), 0)},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    }
    }
    return {};
}

}  // namespace qortest
