#include "core/datahelpers.h"

#include "core/hauptfenster.h"
#include "db/datacontrol.h"

namespace {

bool switchRecordset(db::DataControl& control, db::RecordsetType type, bool closeFirst)
{
    DataControlKeeper vorher(control);
    QString key;
    db::Recordset alt;
    if (control.hasRecordset()) {
        alt = control.recordset();
        // A record set that has not read its rows yet stands on no row of its
        // own choosing; the new one starts on its first row all the same.
        if (alt.isLoaded() && alt.absolutePosition() != -1) key = alt.text(QStringLiteral("FileIndex"));
    }
    control.setRecordsetType(type);
    control.refresh();
    bool noMatch = false;
    if (!key.isEmpty()) {
        db::Recordset& rs = control.recordset();
        rs.findFirst(QStringLiteral("[FileIndex] = ?"), {key});
        noMatch = rs.noMatch();
    }
    // The record set taken before is closed once the new one stands.
    if (closeFirst) alt.close();
    vorher.keep();
    return noMatch;
}

}  // namespace

bool SetDataDynaset(db::DataControl& control)
{
    return switchRecordset(control, db::RecordsetType::Dynaset, true);
}

bool SetDataSnapshot(db::DataControl& control)
{
    return switchRecordset(control, db::RecordsetType::Snapshot, false);
}

bool IsIdentNrUnique(db::DataControl& referenz, const QString& identNr)
{
    referenz.setRecordSource(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [IdentNr] = ?"), {identNr});
    referenz.refresh();
    db::Recordset& rs = referenz.recordset();
    if (rs.recordCount() > 0) rs.moveLast();
    return rs.recordCount() < 2;
}

bool IsIdentNrUnique(const QString& identNr)
{
    if (hauptfenster::Hauptfenster* h = hauptfenster::aktuell())
        if (db::DataControl* referenz = h->protokollKopfReferenz()) return IsIdentNrUnique(*referenz, identNr);
    db::DataControl referenz(QStringLiteral("ProtokollKopf"));
    return IsIdentNrUnique(referenz, identNr);
}
