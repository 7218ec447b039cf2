#include "planning/wochenstand.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "core/conv.h"
#include "db/database.h"

namespace planung {

Wochenstand WochenstandLesen(db::Database& db, const QString& jahr, const QString& woche)
{
    // The two fields the counts need first, then every field of the row.
    const QList<QVariantList> zeilen = db.query(
        QStringLiteral("SELECT [Rückmeldung], [KeineWartung], * FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ?"),
        {jahr, woche});
    Wochenstand s;
    std::vector<QByteArray> zeilenSummen;
    zeilenSummen.reserve(size_t(zeilen.size()));
    for (const QVariantList& z : zeilen) {
        ++s.auftraege;
        const QVariant rueckmeldung = z.value(0);
        const bool gemeldet = !db::isNull(rueckmeldung) && UCase(rueckmeldung.toString()) != QLatin1String("N");
        if (gemeldet) ++s.zurueckgemeldet;
        if (z.value(1).toString() == QLatin1String("N")) {
            ++s.ausserhalb;
            if (db::isNull(rueckmeldung) || rueckmeldung.toString() == QLatin1String("N")) ++s.offenAusserhalb;
        }
        // A row's values with their types (Null is not empty text).
        QByteArray b;
        {
            QDataStream d(&b, QIODevice::WriteOnly);
            for (qsizetype i = 2; i < z.size(); ++i) d << db::isNull(z[i]) << z[i];
        }
        zeilenSummen.push_back(QCryptographicHash::hash(b, QCryptographicHash::Sha256));
    }
    // The rows in an order of their own: a table rebuilt with the same
    // orders is the same week.
    std::sort(zeilenSummen.begin(), zeilenSummen.end());
    QCryptographicHash gesamt(QCryptographicHash::Sha256);
    for (const QByteArray& z : zeilenSummen) gesamt.addData(z);
    s.pruefsumme = gesamt.result();
    return s;
}

QString AuftraegeInWorten(const Wochenstand& s)
{
    if (s.auftraege == 0) return QStringLiteral("keine Aufträge");
    QString t = s.auftraege == 1 ? QStringLiteral("1 Auftrag") : QStringLiteral("%1 Aufträge").arg(s.auftraege);
    if (s.zurueckgemeldet > 0) t += QStringLiteral(", davon %1 zurückgemeldet").arg(s.zurueckgemeldet);
    return t;
}

QString WocheGeaendertText(const QString& woche, const QString& nichts, const Wochenstand& jetzt)
{
    return QStringLiteral("Die Woche %1 wurde inzwischen von einem anderen Programm geändert; %2. Sie hat jetzt %3.")
        .arg(woche, nichts, AuftraegeInWorten(jetzt));
}

}  // namespace planung
