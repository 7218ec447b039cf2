#include "repairorders/erfassungstart.h"

#include "anlage/positionsupkeep.h"
#include "core/messages.h"
#include "db/database.h"
#include "repairorders/frmErfassungAllgemein.h"

namespace erfassung {

void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex)
{
    auto d = db::Database::program();
    const auto zeilen = d->query(
        QStringLiteral("SELECT [Text],[IdentNr],[FileTyp],[Katalog] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
        {fileIndex});
    if (zeilen.isEmpty()) return;
    const QVariantList& z = zeilen.first();
    if (IsStandard(*d, fileIndex)) {
        ShowMessage(QStringLiteral("Sie können für Standards keine IS-Aufträge erstellen"), vbExclamation);
        return;
    }
    if (z.value(2).toString() != QLatin1String("F") || z.value(3).toString() == QLatin1String("1")) return;
    frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
    w.VorbelegenNeu(z.value(0).toString(), z.value(1).toString(), false);
    w.zeig(owner, fileIndex);
}

}  // namespace erfassung
