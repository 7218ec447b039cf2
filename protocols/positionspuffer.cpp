#include "protocols/positionspuffer.h"

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "core/conv.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"

namespace protokoll {

namespace {

// The fields of a position, in the order of the grid's columns and of the buffer.
const char* const kFelder[] = {"TeNummer",       "Objekt",        "Anweisung",         "Text",
                               "Ausfuehrender",  "Betriebszustand", "AnzahlPersonen", "Sicherheitshinweis",
                               "Intervall",      "Planzeit",      "MaterialCode",      "MaterialMenge",
                               "Intervalltyp"};
constexpr int kFeldAnzahl = int(sizeof kFelder / sizeof kFelder[0]);
constexpr int kObjekt = 1, kAnweisung = 2;

QString einfuegeSql()
{
    QStringList namen, marken;
    for (const char* f : kFelder) {
        namen << db::Database::quoteName(QLatin1String(f));
        marken << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(db::Database::quoteName(kPufferTabelle), namen.join(QLatin1Char(',')), marken.join(QLatin1Char(',')));
}

}  // namespace

void PufferLeeren(db::Database& db)
{
    db.execute(QStringLiteral("DELETE FROM ") + db::Database::quoteName(kPufferTabelle));
}

int PufferKopieren(db::Database& db, db::Recordset& rs, const QList<db::Bookmark>& zeilen, QString* veraltet)
{
    db::Transaction tx(db);
    PufferLeeren(db);
    int n = 0;
    if (rs.isOpen() && rs.recordCount() > 0) {
        db::Recordset leser = rs.clone();
        const QString sql = einfuegeSql();
        int feld[kFeldAnzahl];
        for (int i = 0; i < kFeldAnzahl; ++i) {
            feld[i] = leser.fieldIndex(QLatin1String(kFelder[i]));
            if (feld[i] < 0) db::raise(db::errItemNotFound, QLatin1String(kFelder[i]));
        }
        for (const db::Bookmark& b : zeilen) {
            leser.setBookmark(b);
            // Only a row that still holds what the window read is copied
            // (its key and every value): one that another program deleted,
            // renumbered or changed meanwhile, or whose key another record
            // holds now, copies nothing at all, and the row is named.
            if (const int wo = leser.changedSinceRead()) {
                if (veraltet)
                    *veraltet = PositionsName(leser.text(QStringLiteral("Objekt")), leser.text(QStringLiteral("Anweisung")));
                db::raise(wo);
            }
            QVariantList werte;
            for (int i = 0; i < kFeldAnzahl; ++i) {
                const QString wert = leser.text(feld[i]);
                werte << (wert.isEmpty() ? QStringLiteral(" ") : wert);
            }
            db.execute(sql, werte);
            ++n;
        }
    }
    tx.commit();
    return n;
}

QString MeldungEingefuegt(const Einfuegeergebnis& e)
{
    if (e.abgewiesen > 0)
        return QStringLiteral("%1 von %2 Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs Nummern "
                              "nicht übernommen")
            .arg(e.abgewiesen)
            .arg(e.puffer);
    return QStringLiteral("%1 Positionen wurden eingefügt").arg(e.puffer);
}

QString MeldungFehlerNummer(const db::DbError& e, db::Vorhaben vorhaben)
{
    if (const QString m = db::momentText(e.number(), e.description(), vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Fehler Nummer: %1  Beschreibung: %2").arg(e.number()).arg(e.description());
}

Einfuegeergebnis PufferEinfuegen(db::Database& db, db::Recordset& rs, ProtokollZustand& zustand,
                                 const planung::Intervalltabellen& tabellen)
{
    Einfuegeergebnis e;
    const ProtokollZustand vorher = zustand;
    int komponenteWeg = 0;   // the component gone: its error
    QStringList abgewiesen;   // the row rules' refusals
    try {
        QStringList namen;
        for (const char* f : kFelder) namen << db::Database::quoteName(QLatin1String(f));
        const QList<QVariantList> puffer = db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY _rowid_")
                                                        .arg(namen.join(QLatin1Char(',')),
                                                             db::Database::quoteName(kPufferTabelle)));
        e.puffer = int(puffer.size());
        if (puffer.isEmpty()) {
            e.leer = true;
            ShowMessage(kMeldungPufferLeer, vbExclamation);
            return e;
        }
        // The rows are added through a record set of their own over the
        // table: the protocol's stays as it is until the paste is stored,
        // and a paste that fails leaves it, and the grid on it, untouched.
        db::Recordset neu = db::Recordset::open(
            rs.database(), QStringLiteral("SELECT * FROM %1 WHERE 0").arg(db::Database::quoteName(rs.tableName())),
            db::RecordsetType::Dynaset);
        // Every field but the interval type, which the row rules derive.
        int feld[kFeldAnzahl - 1];
        for (int i = 0; i < kFeldAnzahl - 1; ++i) {
            feld[i] = neu.fieldIndex(QLatin1String(kFelder[i]));
            if (feld[i] < 0) db::raise(db::errItemNotFound, QLatin1String(kFelder[i]));
        }
        const Positionsfelder felder(neu);
        // The component is asked in the transaction that writes its rows;
        // what is said comes once the transaction is over.
        db::Transaction tx(db);
        const KomponenteJetzt komponente = KomponenteLesen(db, zustand);
        komponenteWeg = komponente.fehler;
        e.umnummeriert = komponente.umnummeriert();
        if (komponenteWeg) db::raise(komponenteWeg);
        for (const QVariantList& zeile : puffer) {
            neu.addNew();
            for (int i = 0; i < kFeldAnzahl - 1; ++i) neu.setValue(feld[i], zeile.value(i));
            // The pasted row counts as the last one, as if it had been typed.
            Position gemerkt;
            gemerkt.Objekt = neu.text(feld[kObjekt]);
            gemerkt.Anweisung = neu.text(feld[kAnweisung]);
            Merken(zustand, gemerkt);
            bool ok = false;
            try {
                ok = ZeileSpeichern(neu, zustand, tabellen, felder, &abgewiesen);
            } catch (const db::DbError& err) {
                if (err.number() != db::errDuplicateKey) throw;
            }
            if (!ok) {
                if (neu.editMode() != db::EditMode::None) neu.cancelUpdate();
                ++e.abgewiesen;
            }
        }
        tx.commit();
    } catch (const db::DbError& err) {
        zustand = vorher;
        e.fehler = true;
        e.komponenteWeg = komponenteWeg;
        ShowMessage(e.umnummeriert ? MeldungKomponenteUmnummeriert(zustand.strName, komponenteWeg, kNichtsEingefuegtProtokollFolgt)
                    : komponenteWeg ? MeldungKomponenteFehlt(zustand.strName, komponenteWeg, kProtokollSchliesst)
                                    : MeldungFehlerNummer(err),
                    komponenteWeg ? vbExclamation : vbCritical);
        return e;
    }
    // The row rules' refusals, each once.
    abgewiesen.removeDuplicates();
    for (const QString& m : std::as_const(abgewiesen)) ShowMessage(m, vbExclamation);
    // Stored: the protocol shows its rows anew. A read that fails now keeps
    // the rows shown before; the next refresh brings the pasted ones.
    try {
        rs.requery();
    } catch (const db::DbError&) {
    }
    return e;
}

}  // namespace protokoll
