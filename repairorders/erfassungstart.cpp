#include "repairorders/erfassungstart.h"

#include "anlage/positionsupkeep.h"
#include "core/messages.h"
#include "db/database.h"
#include "core/errorreport.h"
#include "repairorders/erfassung.h"
#include "repairorders/frmErfassungAllgemein.h"

namespace erfassung {

void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name)
{
    QVariantList z;
    // The component as the recording window's opening reports its errors.
    const bool gelesen = Abgesichert(
        [&] {
            auto d = db::Database::program();
            const auto zeilen = d->query(
                QStringLiteral("SELECT [Text],[IdentNr],[FileTyp],[Katalog] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                {fileIndex});
            if (zeilen.isEmpty()) {
                if (!name.isEmpty()) ShowMessage(textZeileVeraltet(db::errRecordDeleted, name, Vorhaben::Speichern), vbExclamation);
                return;
            }
            if (IsStandard(*d, fileIndex)) {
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
    w.zeig(owner, fileIndex);
}

}  // namespace erfassung
