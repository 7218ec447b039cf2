#include "db/gelesenersatz.h"

#include "db/database.h"
#include "db/dberror.h"

namespace db {

int fehlerVon(Verbleib v)
{
    switch (v) {
    case Verbleib::Da:
    case Verbleib::Umgezogen: return 0;
    case Verbleib::Weg: return errRecordDeleted;
    case Verbleib::Umnummeriert:
    case Verbleib::Anders: break;
    }
    return errRecordChanged;
}

Verbleib verbleibNach(AmOrt amOrt, int unterSchluessel, bool schluesselHaelt, const std::function<Umbau()>& umbau,
                      bool nurSchluessel)
{
    if (amOrt == AmOrt::Haelt) return Verbleib::Da;
    if (schluesselHaelt) {
        // The one row under the key that holds every value, elsewhere: the
        // record only in a table rebuilt since the read. Beside the row read
        // renumbered, or in place of the row read gone, it is another record.
        const Umbau u = umbau();
        if (u == Umbau::Ja || (u == Umbau::Unbekannt && (amOrt == AmOrt::Fehlt || !nurSchluessel)))
            return Verbleib::Umgezogen;
    }
    if (amOrt == AmOrt::Umnummeriert) return Verbleib::Umnummeriert;
    // Another record under the key or in the row read, or the record with
    // other values: changed, never taken for the record.
    if (unterSchluessel > 0 || amOrt != AmOrt::Fehlt) return Verbleib::Anders;
    return Verbleib::Weg;
}

Umbau umbauNach(bool nachbarAmOrt, bool nachbarAnderswo)
{
    if (nachbarAmOrt) return Umbau::Nein;
    return nachbarAnderswo ? Umbau::Ja : Umbau::Nein;
}

namespace {

using SatzSpalte = GelesenerSatz::Spalte;

// Texts as the windows show them: Null as the empty text.
QString alsText(const QVariant& v)
{
    return isNull(v) ? QString() : v.toString();
}

bool haeltSpalten(const QList<SatzSpalte>& spalten, const QVariantList& zeile, int ab)
{
    for (int i = 0; i < spalten.size(); ++i)
        if ((alsText(zeile.value(ab + i)) == alsText(spalten.at(i).wert)) != spalten.at(i).gleich) return false;
    return true;
}

QString spaltenListe(const QStringList& spalten)
{
    QStringList q;
    for (const QString& s : spalten) q << Database::quoteName(s);
    return q.join(QLatin1Char(','));
}

QString schluesselBedingung(const QStringList& schluessel)
{
    QStringList c;
    for (const QString& s : schluessel) c << Database::quoteName(s) + QStringLiteral(" IS ?");
    return c.join(QStringLiteral(" AND "));
}

QStringList satzSchluesselSpalten(const GelesenerSatz& s)
{
    QStringList k;
    for (const auto& [name, wert] : s.schluessel) k << name;
    return k;
}

QVariantList satzSchluesselWerte(const GelesenerSatz& s)
{
    QVariantList k;
    for (const auto& [name, wert] : s.schluessel) k << wert;
    return k;
}

bool gleicherSchluessel(const QVariantList& zeile, const QVariantList& schluessel)
{
    for (int i = 0; i < schluessel.size(); ++i)
        if (alsText(zeile.value(i)) != alsText(schluessel.at(i))) return false;
    return true;
}

// Whether the table was rebuilt since s was read, asked of its neighbour;
// without one, an unchanged schema mark tells that no table was made anew.
Umbau umbauSeit(Database& db, const GelesenerSatz& s, const QStringList& schluessel)
{
    if (s.rowid == 0) return Umbau::Unbekannt;
    if (!s.nachbar || s.nachbar->rowid == 0) {
        if (s.schema >= 0 && db.stand().schema == s.schema) return Umbau::Nein;
        return Umbau::Unbekannt;
    }
    const QString t = Database::quoteName(s.tabelle);
    const GelesenerSatz::Nachbar& n = *s.nachbar;
    QStringList spalten = schluessel;
    for (const auto& [name, wert] : n.werte) spalten << name;
    const int k = int(schluessel.size());
    // Whether a row holds what was read of the neighbour besides its key.
    const auto haeltWerte = [&](const QVariantList& zeile, int ab) {
        for (int i = 0; i < n.werte.size(); ++i)
            if (alsText(zeile.value(ab + i)) != alsText(n.werte.at(i).second)) return false;
        return true;
    };
    const QList<QVariantList> dort = db.queryCached(
        QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(spaltenListe(spalten), t), {QVariant(n.rowid)});
    if (!dort.isEmpty() && gleicherSchluessel(dort.first(), n.schluessel)) return Umbau::Nein;
    // The neighbour renumbered in its row: the table stands as read.
    if (!dort.isEmpty() && !n.werte.isEmpty() && haeltWerte(dort.first(), k)) return Umbau::Nein;
    // Moved: the one row under its key, elsewhere, holding what was read of
    // it (not another record written under its key).
    const QList<QVariantList> unter = db.queryCached(
        QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE %3 LIMIT 2").arg(spaltenListe(spalten), t, schluesselBedingung(schluessel)),
        n.schluessel);
    return umbauNach(false, unter.size() == 1 && unter.first().value(0).toLongLong() != n.rowid &&
                                haeltWerte(unter.first(), 1 + k));
}

}  // namespace

std::optional<GelesenerSatz::Nachbar> nachbarLesen(Database& db, const QString& tabelle, const QStringList& schluessel,
                                                   qint64 rowid, const QStringList& spalten)
{
    // The row before it, else the one after it.
    const QString t = Database::quoteName(tabelle);
    const int k = int(schluessel.size());
    for (const char* sql : {"SELECT _rowid_,%1 FROM %2 WHERE _rowid_ < ? ORDER BY _rowid_ DESC LIMIT 1",
                            "SELECT _rowid_,%1 FROM %2 WHERE _rowid_ > ? ORDER BY _rowid_ LIMIT 1"}) {
        const QList<QVariantList> z =
            db.queryCached(QString::fromLatin1(sql).arg(spaltenListe(schluessel + spalten), t), {QVariant(rowid)});
        if (z.isEmpty()) continue;
        GelesenerSatz::Nachbar n;
        n.rowid = z.first().value(0).toLongLong();
        n.schluessel = z.first().mid(1, k);
        for (int i = 0; i < spalten.size(); ++i) n.werte.append({spalten.at(i), z.first().value(1 + k + i)});
        return n;
    }
    return std::nullopt;
}

GelesenerSatz GelesenerSatz::von(Database& db, const QString& tabelle, const QList<QPair<QString, QVariant>>& schluessel,
                                 qint64 rowid, qint64 schema)
{
    GelesenerSatz s;
    s.tabelle = tabelle;
    s.rowid = rowid;
    s.schluessel = schluessel;
    s.schema = schema;
    if (rowid != 0) s.nachbar = nachbarLesen(db, tabelle, satzSchluesselSpalten(s), rowid);
    return s;
}

Lage lage(Database& db, const GelesenerSatz& s)
{
    const QStringList schluessel = satzSchluesselSpalten(s);
    const QVariantList gelesenerSchluessel = satzSchluesselWerte(s);
    QStringList spalten = schluessel;
    for (const SatzSpalte& w : s.werte) spalten << w.name;
    for (const SatzSpalte& w : s.zuletzt) spalten << w.name;
    const int k = int(schluessel.size()), nw = int(s.werte.size());
    const QString t = Database::quoteName(s.tabelle);
    const QString liste = spaltenListe(spalten);

    // The row read.
    Lage l;
    AmOrt amOrt = AmOrt::Fehlt;
    QVariantList dort;
    if (s.rowid != 0) {
        const QList<QVariantList> z =
            db.queryCached(QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?").arg(liste, t), {QVariant(s.rowid)});
        if (!z.isEmpty()) {
            dort = z.first();
            const bool schluesselGleich = gleicherSchluessel(dort, gelesenerSchluessel);
            const bool werteGleich = haeltSpalten(s.werte, dort, k);
            if (schluesselGleich && werteGleich) {
                amOrt = AmOrt::Haelt;
            } else if (!schluesselGleich && werteGleich) {
                // Under another key with what it was last read holding, or
                // with what hangs on it gone along to that key: renumbered.
                bool gefolgt = false;
                if (!haeltSpalten(s.zuletzt, dort, k + nw) && s.begleiter && k == 1)
                    gefolgt = alsText(db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_ = ?")
                                                 .arg(Database::quoteName(s.begleiter->spalte),
                                                      Database::quoteName(s.begleiter->tabelle)),
                                             {QVariant(s.begleiter->rowid)})) == alsText(dort.value(0));
                amOrt = haeltSpalten(s.zuletzt, dort, k + nw) || gefolgt ? AmOrt::Umnummeriert : AmOrt::Anders;
            } else {
                amOrt = AmOrt::Anders;
            }
        }
    }
    if (amOrt == AmOrt::Haelt) {
        l.verbleib = Verbleib::Da;
        l.rowid = s.rowid;
        l.schluessel = gelesenerSchluessel;
        return l;
    }

    // The rows under its key.
    const QList<QVariantList> unter = db.queryCached(
        QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE %3 LIMIT 2").arg(liste, t, schluesselBedingung(schluessel)), gelesenerSchluessel);
    const bool schluesselHaelt = unter.size() == 1 && unter.first().value(0).toLongLong() != s.rowid &&
                                 haeltSpalten(s.werte, unter.first(), 1 + k) && haeltSpalten(s.zuletzt, unter.first(), 1 + k + nw);
    l.verbleib = verbleibNach(amOrt, int(unter.size()), schluesselHaelt, [&] { return umbauSeit(db, s, schluessel); },
                              s.werte.isEmpty() && s.zuletzt.isEmpty());
    switch (l.verbleib) {
    case Verbleib::Da: break;
    case Verbleib::Umgezogen:
        l.rowid = unter.first().value(0).toLongLong();
        l.schluessel = gelesenerSchluessel;
        break;
    case Verbleib::Umnummeriert:
        l.rowid = s.rowid;
        l.schluessel = dort.mid(0, k);
        break;
    case Verbleib::Anders:
    case Verbleib::Weg: break;
    }
    return l;
}

}  // namespace db
