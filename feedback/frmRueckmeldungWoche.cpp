// The feedback window's commands on the week of the shown order: the
// deletion of the order week and its booking into the yearly archive. The
// work is done by the plain functions of feedback/verbuchung.h.
#include <QLineEdit>

#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/verbuchung.h"
#include "planning/wochenstand.h"

using namespace rueckmeldung;

void frmRueckmeldung::cmdLoeschen_Click()
{
    if (!darf(true, true)) return;
    try {
        if (!aenderungenUebernehmen()) return;
        // No order shown (none chosen after a refused command): no week.
        db::Recordset& rs = DataAuftraege.recordset();
        if (!rs.isOpen() || rs.recordCount() < 1 || rs.absolutePosition() < 0) return;
        const QString jahr = txtJahr->text(), woche = txtWoche->text();
        db::Database& d = *db::Database::program();
        // The question names the week as the database holds it now; the
        // deletion takes place only while the week still holds that, else
        // the user is asked again with what it holds then.
        planung::Wochenstand stand = planung::WochenstandLesen(d, jahr, woche);
        bool nochmal = false;
        int geloescht = 0;
        while (stand.auftraege > 0) {
            const Frage f = LoeschFrage(jahr, woche, stand, nochmal);
            if (ShowMessage(f.text, f.stil) != vbYes) return;
            const core::WaitPointer warten;
            const WochenLoeschung r = WocheLoeschen(d, jahr, woche, stand);
            if (!r.geaendert) {
                geloescht = r.geloescht;
                break;
            }
            stand = r.jetzt;
            nochmal = true;
        }
        ShowMessage(WocheGeloeschtText(jahr, woche, geloescht), geloescht > 0 ? vbOKOnly : vbExclamation);
        neuAufbauen();
    } catch (...) {
        // One transaction: the week is as it was, and so is the window.
        reportError(db::Vorhaben::Loeschen);
    }
}

// A booking that found no orders of its week: said, and the window shows
// what the database holds.
void frmRueckmeldung::nichtsVerbucht(const QString& jahr, const QString& woche)
{
    ShowMessage(NichtsVerbuchtText(jahr, woche), vbExclamation);
    cmbView_Click();
}

void frmRueckmeldung::cmdVerbuchen_Click()
{
    if (!darf(true, true)) return;
    try {
        // What the user typed is stored (and so booked) or dropped first.
        if (!aenderungenUebernehmen()) return;
        db::Recordset& rs = DataAuftraege.recordset();
        if (!rs.isOpen() || rs.recordCount() < 1 || rs.absolutePosition() < 0) return;
        const QString jahr = rs.text(QStringLiteral("Jahr")).trimmed();
        const QString woche = rs.text(QStringLiteral("Woche")).trimmed();
        if (jahr.isEmpty() || woche.isEmpty()) return;
        if (woche == QLatin1String("00")) {
            ShowMessage(QStringLiteral("Kurzfristige Aufträge können nicht einzeln verbucht werden"), vbExclamation);
            return;
        }
        // A week of foreign data that names no archive: said before asking.
        if (const QString grund = VerbuchungsHindernis(jahr, woche); !grund.isEmpty()) {
            ShowMessage(grund, vbExclamation);
            return;
        }
        // The list may be older than the week: another program may have
        // deleted or moved its orders since it was read. The questions name
        // the week as the database holds it now; the booking takes place
        // only while the week still holds that, else both questions come
        // again with what it holds then.
        db::Database& d = *db::Database::program();
        VerbuchungsFrage frage = VerbuchungsFrageFuer(d, jahr, woche);
        bool loeschen = false;
        for (;;) {
            if (frage.auftraege == 0) {
                nichtsVerbucht(jahr, woche);
                return;
            }
            if (ShowMessage(frage.text, frage.stil) != vbYes) return;
            loeschen = ShowMessage(QStringLiteral("Die Auftragswoche nach der Verbuchung löschen?"), vbYesNo) == vbYes;
            VerbuchungsErgebnis r;
            {
                const core::WaitPointer warten;
                r = WocheVerbuchen(d, jahr, woche, loeschen, frage.stand);
            }
            if (!r.geaendert) break;
            frage = VerbuchungsFrageZu(jahr, woche, r.jetzt, true);
        }
        if (loeschen) cmbView_Click();
    } catch (...) {
        reportError(db::Vorhaben::Aendern);
    }
}
