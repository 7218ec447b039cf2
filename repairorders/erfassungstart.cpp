#include "repairorders/erfassungstart.h"

#include "anlage/positionsupkeep.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "repairorders/erfassung.h"
#include "repairorders/frmErfassungAllgemein.h"

namespace erfassung {

namespace {

const QString kKomponenten = QStringLiteral("ProtokollKopf");

// 0 while the row under the component's key holds what was shown of it,
// else the error a write by its key meets. Without a name shown only the
// key counts.
int weichtAb(db::Database& d, const explorer::Gezeigt& k)
{
    if (!k.text.isEmpty()) return explorer::abweichung(d, kKomponenten, k);
    return d.query(QStringLiteral("SELECT 1 FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {k.key}).isEmpty()
               ? int(db::errRecordDeleted)
               : 0;
}

QString textVeraltet(int number, const explorer::Gezeigt& k)
{
    return textZeileVeraltet(number, k.text.isEmpty() ? k.key : k.text, Vorhaben::Speichern);
}

}  // namespace

void IsAuftragAusKomponente(QWidget* owner, const explorer::Gezeigt& komponente)
{
    QVariantList z;
    // The component as the recording window's opening reports its errors.
    const bool gelesen = Abgesichert(
        [&] {
            auto d = db::Database::program();
            if (const int n = weichtAb(*d, komponente)) {
                ShowMessage(textVeraltet(n, komponente), vbExclamation);
                return;
            }
            const auto zeilen = d->query(
                QStringLiteral("SELECT [Text],[IdentNr],[FileTyp],[Katalog] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                {komponente.key});
            if (zeilen.isEmpty()) return;
            if (IsStandard(*d, komponente.key)) {
                ShowMessage(QStringLiteral("Sie können für Standards keine IS-Aufträge erstellen"), vbExclamation);
                return;
            }
            z = zeilen.first();
        },
        TextFehlerErfassung, db::Vorhaben::Aendern);
    if (!gelesen || z.isEmpty()) return;
    if (z.value(2).toString() != QLatin1String("F") || z.value(3).toString() == QLatin1String("1")) return;
    frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
    w.VorbelegenNeu(z.value(0).toString(), z.value(1).toString(), false);
    // Checked again inside the write of the new order: a change meanwhile
    // stores nothing.
    w.zeig(owner, komponente.key, [komponente](db::Database& d) {
        if (const int n = weichtAb(d, komponente)) throw db::DbError(n, textVeraltet(n, komponente));
    });
}

void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name)
{
    explorer::Gezeigt k;
    k.key = fileIndex;
    k.text = name;
    IsAuftragAusKomponente(owner, k);
}

}  // namespace erfassung
