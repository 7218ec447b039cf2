#include "exchange/komponentenimport.h"

#include <QHash>
#include <QSet>
#include <cmath>

#include "core/clock.h"
#include "core/conv.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/vorbereitet.h"
#include "db/recordset.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/modExplorerStd.h"
#include "protocols/komponente.h"

namespace exchange {

namespace {

const QString kKopf = QStringLiteral("ProtokollKopf");
const QString kPositionen = QStringLiteral("ProtokollPositionen");

QString importName(const QString& feld, bool mitPositionen, bool position)
{
    if (position) return QStringLiteral("Auftragsposition_") + feld;
    const QString n = feld.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0 ? QStringLiteral("Name") : feld;
    return mitPositionen ? QStringLiteral("Objekt_") + n : n;
}

int feldGroesse(const db::TableDef& def, const QString& name)
{
    for (const db::FieldDef& f : def.fields)
        if (f.name.compare(name, Qt::CaseInsensitive) == 0) return f.type == db::FieldType::Text ? f.size : 0;
    return -1;
}

QString kopie(const QVariant& v)
{
    return db::isNull(v) ? QString(QLatin1String("")) : v.toString();
}

// Names of a folder's children, case-folded, with the ones added meanwhile.
struct Namen {
    QSet<QString> vergeben;
    int groesse;
    bool frei(const QString& n) const { return !vergeben.contains(n.toCaseFolded()); }
    // The first number not yet tried per base name: the numbers below it
    // are taken for good, so many rows of one name do not test them again.
    QHash<QString, int> naechste;
    QString eindeutig(const QString& basis)
    {
        int& start = naechste[basis.toCaseFolded()];
        for (int n = qMax(1, start); n < 1000000; ++n) {
            start = n;
            const QString suffix = n == 1 ? QString() : QStringLiteral("( %1)").arg(n);
            QString b = basis;
            if (b.size() + suffix.size() > groesse) b.truncate(qMax(0, groesse - int(suffix.size())));
            const QString kandidat = b + suffix;
            if (frei(kandidat)) {
                vergeben.insert(kandidat.toCaseFolded());
                return kandidat;
            }
        }
        throw db::DbError(db::errGeneral, QStringLiteral("Kein freier Name für '%1'.").arg(basis));
    }
};

}  // namespace

QString Zahlregel(const QVariant& v, int stellen, const QString& vorgabe)
{
    const QString t = db::isNull(v) ? QString() : v.toString();
    if (!IsNumeric(t)) return vorgabe;
    const double x = std::floor(CDbl(t));
    if (!std::isfinite(x) || std::fabs(x) > 1e15) return vorgabe;
    const qint64 n = qint64(x);
    QString s = QString::number(qAbs(n)).rightJustified(stellen, QLatin1Char('0'));
    return n < 0 ? QLatin1Char('-') + s : s;
}

void PruefeForm(db::Database& db, const ImportTabelle& t, bool mitPositionen)
{
    auto pruefe = [&](const db::TableDef& def, const QStringList& felder, bool position) {
        for (const QString& f : felder) {
            const QString spalte = importName(f, mitPositionen, position);
            const int i = t.spalte(spalte);
            if (i < 0 || t.groessen[i] != feldGroesse(def, f))
                throw db::DbError(db::errItemNotFound, QStringLiteral("Element '%1' nicht gefunden.").arg(spalte));
        }
    };
    pruefe(db.tableDef(kKopf), KopfFelder(db), false);
    if (mitPositionen) pruefe(db.tableDef(kPositionen), PositionsFelder(db), true);
}

ImportErgebnis ImportKomponenten(db::Database& db, const QString& ordner, const ImportTabelle& t, bool mitPositionen,
                                 const Fortschritt& fortschritt)
{
    ImportErgebnis r;
    r.zeilen = int(t.zeilen.size());
    if (t.zeilen.isEmpty()) return r;

    const QStringList kopfFelder = KopfFelder(db);
    const QStringList posFelder = mitPositionen ? PositionsFelder(db) : QStringList();
    const db::TableDef kopfDef = db.tableDef(kKopf);
    QList<int> kopfSpalten, posSpalten;
    for (const QString& f : kopfFelder) kopfSpalten << t.spalte(importName(f, mitPositionen, false));
    for (const QString& f : posFelder) posSpalten << t.spalte(importName(f, true, true));
    const int satzart = mitPositionen ? t.spalte(QStringLiteral("Satzart")) : -1;
    if (mitPositionen && satzart < 0)
        throw db::DbError(db::errItemNotFound, QStringLiteral("Element 'Satzart' nicht gefunden."));

    const bool vorlage = ordner == kRootKatalo ||
                         (ordner != kRootProtok && kopf::IstVorlage(db, ordner));
    const QString katalog = vorlage ? QStringLiteral("1") : QStringLiteral("0");
    const QString jahr = QString::number(Today().year()).rightJustified(4, QLatin1Char('0'));

    db::Transaction tx(db);
    Namen namen{{}, qMax(1, feldGroesse(kopfDef, QStringLiteral("Text")))};
    for (const QVariantList& row : db.query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = ?"), {ordner}))
        namen.vergeben.insert(row.value(0).toString().toCaseFolded());

    // Keys: the first from the explorer's key generator (it keeps the counter
    // row), then the next free numbers; the counter is set past the last.
    qint64 naechster = -1;
    auto neuerSchluessel = [&]() -> QString {
        if (naechster < 0) {
            db::Recordset rs = db.openRecordset(kKopf, db::RecordsetType::Dynaset);
            const QString k = ::NewFileIndex(rs);
            rs.close();
            naechster = k.toLongLong() + 1;
            return k;
        }
        for (;;) {
            const QString k = QString::number(naechster++).rightJustified(10, QLatin1Char('0'));
            if (Abfragen(db, QStringLiteral("SELECT 1 FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {k}).isEmpty()) return k;
        }
    };

    QString insKopf = QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog]");
    for (const QString& f : kopfFelder)
        if (f.compare(QLatin1String("FileTyp"), Qt::CaseInsensitive) != 0) insKopf += QStringLiteral(",") + db::Database::quoteName(f);
    insKopf += QStringLiteral(") VALUES (?,?,?,?") + QStringLiteral(",?").repeated(int(kopfFelder.size()) - 1) + QStringLiteral(")");
    QString insPos = QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer]");
    for (const QString& f : posFelder) insPos += QStringLiteral(",") + db::Database::quoteName(f);
    insPos += QStringLiteral(") VALUES (?") + QStringLiteral(",?").repeated(int(posFelder.size())) + QStringLiteral(")");
    const QString identBelegt =
        QStringLiteral("SELECT 1 FROM [ProtokollKopf] WHERE [IdentNr] = ? AND [FileTyp] = 'F' LIMIT 1");

    QString aktuell;   // the entry made for the last entry row; empty after a refused one
    QVariantList werte;
    int i = 0;
    for (const QVariantList& row : t.zeilen) {
        if (fortschritt && (i % 256) == 0) fortschritt(i, r.zeilen);
        ++i;
        const bool eintrag = !mitPositionen || kopie(row.value(satzart)) == QLatin1String("1");
        if (eintrag) {
            aktuell.clear();
            const bool ordnerZeile = kopie(row.value(kopfSpalten[0])) == QLatin1String("O");
            werte.clear();
            const QString key = neuerSchluessel();
            werte << key << ordner << (ordnerZeile ? QStringLiteral("O") : QStringLiteral("F")) << katalog;
            for (int k = 0; k < kopfFelder.size(); ++k) {
                const QString& f = kopfFelder[k];
                const QVariant v = row.value(kopfSpalten[k]);
                if (f.compare(QLatin1String("FileTyp"), Qt::CaseInsensitive) == 0) continue;
                if (f.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
                    const QString n = kopie(v);
                    werte << namen.eindeutig(n.isEmpty() ? (ordnerZeile ? QStringLiteral("Ordner") : QStringLiteral("File")) : n);
                } else if (f.compare(QLatin1String("BezugsJahr"), Qt::CaseInsensitive) == 0) {
                    werte << Zahlregel(v, 4, jahr);
                } else if (f.compare(QLatin1String("BezugsWoche"), Qt::CaseInsensitive) == 0) {
                    werte << Zahlregel(v, 2, QStringLiteral("00"));
                } else if (f.compare(QLatin1String("IdentNr"), Qt::CaseInsensitive) == 0) {
                    QString ident = kopie(v);
                    if (!ident.isEmpty() && !ordnerZeile && !Abfragen(db, identBelegt, {ident}).isEmpty()) {
                        ident = QLatin1String("");
                        ++r.identGeleert;
                    }
                    werte << ident;
                } else {
                    werte << kopie(v);
                }
            }
            try {
                Ausfuehren(db, insKopf, werte);
            } catch (const db::DbError& e) {
                if (e.number() != db::errDuplicateKey) throw;
                ++r.fehler;
                continue;
            }
            aktuell = key;
            r.neu << key;
        } else {
            if (aktuell.isEmpty()) {   // before the first entry row, or after a refused one
                ++r.fehler;
                continue;
            }
            werte.clear();
            werte << aktuell;
            for (int k = 0; k < posFelder.size(); ++k) {
                const QString& f = posFelder[k];
                const QVariant v = row.value(posSpalten[k]);
                if (f.compare(QLatin1String("Objekt"), Qt::CaseInsensitive) == 0)
                    werte << Zahlregel(v, 6, QStringLiteral("000000"));
                else if (f.compare(QLatin1String("Anweisung"), Qt::CaseInsensitive) == 0)
                    werte << Zahlregel(v, 4, QStringLiteral("0000"));
                else
                    werte << kopie(v);
            }
            try {
                Ausfuehren(db, insPos, werte);
            } catch (const db::DbError& e) {
                if (e.number() != db::errDuplicateKey) throw;
                ++r.fehler;
            }
        }
    }
    if (naechster > 0)
        db.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = 'LastIndex'"),
                   {QString::number(naechster)});
    tx.commit();
    if (fortschritt) fortschritt(r.zeilen, r.zeilen);
    return r;
}

QString ImportMeldung(const ImportErgebnis& r, bool mitPositionen, int& style)
{
    QString m;
    if (r.fehler > 0) {
        style = 48;
        m = QString::number(r.fehler) + QStringLiteral(" von ") + QString::number(r.zeilen) +
            (mitPositionen ? QStringLiteral(" Objekten bzw. Auftragspositionen konnten nicht übernommen werden")
                           : QStringLiteral(" Objekten konnten nicht importiert werden"));
    } else {
        style = 0;
        m = QStringLiteral("Alle ") + QString::number(r.zeilen) +
            (mitPositionen ? QStringLiteral(" Objekte und Auftragspositionen wurden übernommen")
                           : QStringLiteral(" Objekte wurden importiert"));
    }
    if (r.identGeleert > 0)
        m += QStringLiteral(". ") + QString::number(r.identGeleert) +
             QStringLiteral(" Ident-Nummern waren schon vergeben und wurden geleert");
    return m;
}

}  // namespace exchange
