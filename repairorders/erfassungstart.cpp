/*
 * Starts a repair order from a component the main window shows. IsAuftragAusKomponente first
 * checks that the component is still the record shown (KomponenteNichtMehr), reads its name,
 * number, type and catalog flag, and refuses standards with a message; only rows of FileTyp "F"
 * that are not catalog rows go on. It pre-fills the recording window and opens it, handing it the
 * same check to run inside the write of the new order. A refusal from either check lets the
 * caller's window reread first and then shows the message that textVeraltet words.
 */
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

// The refusal in the words of this command: nothing stored; what to do, as
// the window behind shows what is stored (gelesen) or not yet.
QString textVeraltet(int number, const explorer::Gezeigt& k, bool gelesen)
{
    // Only errRecordDeleted takes the deleted wording; any other error number takes the
    // changed-record wording.
    const bool geloescht = number == db::errRecordDeleted;
    QString wasTun;
    if (gelesen)
        wasTun = geloescht ? QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält.")
                           : QStringLiteral("Das Fenster zeigt jetzt, was die Datenbank enthält; wählen Sie die Komponente "
                                            "dort und erstellen Sie den IS-Auftrag dann noch einmal.");
    else
        wasTun = geloescht ? QStringLiteral("Wählen Sie Aktualisieren, damit das Fenster zeigt, was die Datenbank jetzt "
                                            "enthält.")
                           : QStringLiteral("Wählen Sie Aktualisieren, um zu sehen, was die Datenbank jetzt enthält, und "
                                            "erstellen Sie den IS-Auftrag dann noch einmal.");
    // The component is named by its shown text, or by its key when no text was shown.
    return textZeilenVeraltet(number, {k.text.isEmpty() ? k.key : k.text}, Vorhaben::Speichern, wasTun);
}

}  // namespace

int KomponenteNichtMehr(db::Database& d, const explorer::Gezeigt& k)
{
    return db::lage(d, explorer::alsSatz(kKomponenten, k, true)).fehler();
}

void IsAuftragAusKomponente(QWidget* owner, const explorer::Gezeigt& komponente, const std::function<bool()>& neuLesen)
{
    // A refusal by another program's change: the window behind reads anew,
    // then the message.
    const auto verweigert = [&](int n) {
        // neuLesen runs only when given; whether it reread picks the wording of the message.
        const bool gelesen = neuLesen && neuLesen();
        ShowMessage(textVeraltet(n, komponente, gelesen), vbExclamation);
    };
    QVariantList z;
    int veraltet = 0;
    // The component as the recording window's opening reports its errors.
    const bool gelesen = Abgesichert(
        [&] {
            auto d = db::Database::program();
            // The assignment inside the condition keeps the error number for after Abgesichert
            // returns; a nonzero number skips the read.
            if ((veraltet = KomponenteNichtMehr(*d, komponente))) return;
            const auto zeilen = d->query(
                QStringLiteral("SELECT [Text],[IdentNr],[FileTyp],[Katalog] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                {komponente.key});
            // A missing row ends quietly: z stays empty, so no window opens.
            if (zeilen.isEmpty()) return;
            if (IsStandard(*d, komponente.key)) {
                ShowMessage(QStringLiteral("Sie können für Standards keine IS-Aufträge erstellen"), vbExclamation);
                return;
            }
            z = zeilen.first();
        },
        TextFehlerErfassung, db::Vorhaben::Aendern);
    if (veraltet) return verweigert(veraltet);
    if (!gelesen || z.isEmpty()) return;
    // Rows of another FileTyp, or with Katalog "1", end here without a message.
    if (z.value(2).toString() != QLatin1String("F") || z.value(3).toString() == QLatin1String("1")) return;
    frmErfassungAllgemein& w = frmErfassungAllgemein::instance();
    w.VorbelegenNeu(z.value(0).toString(), z.value(1).toString(), false);
    // Checked again inside the write of the new order: a change meanwhile
    // stores nothing.
    w.zeig(
        owner, komponente.key,
        [komponente](db::Database& d) {
            // Throwing the error number aborts the write of the new order; zeig reports it back
            // through &veraltet, which is read after it returns.
            if (const int n = KomponenteNichtMehr(d, komponente)) throw db::DbError(n, QString());
        },
        &veraltet);
    if (veraltet) verweigert(veraltet);
}

void IsAuftragAusKomponente(QWidget* owner, const QString& fileIndex, const QString& name)
{
    explorer::Gezeigt k;
    k.key = fileIndex;
    k.text = name;
    // Without the read row the check compares by key alone.
    IsAuftragAusKomponente(owner, k);
}

}  // namespace erfassung
