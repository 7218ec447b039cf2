// The feedback window's commands on the week of the shown order: the
// deletion of the order week and its booking into the yearly archive. The
// work is done by the plain functions of feedback/verbuchung.h.
#include <QLineEdit>
#include <QTreeWidget>

#include "core/hourglass.h"
#include "core/laufmarke.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/verbuchung.h"
#include "planning/wochenstand.h"

using namespace rueckmeldung;

int frmRueckmeldung::wocheVeraltet(const QString& jahr, const QString& woche)
{
    db::Recordset r = DataAuftraege.recordset().clone();
    if (!r.isOpen()) return 0;
    int n = 0;
    for (r.moveFirst(); !r.eof(); r.moveNext()) {
        if (r.text(QStringLiteral("Jahr")).trimmed() != jahr.trimmed() ||
            r.text(QStringLiteral("Woche")).trimmed() != woche.trimmed())
            continue;
        const int z = r.changedSinceRead();
        if (z == db::errRecordChanged) return z;
        if (z) n = z;
    }
    return n;
}

void frmRueckmeldung::wocheVerweigert(Wochenbefehl befehl, const QString& jahr, const QString& woche, int number, bool leer)
{
    bool neuGelesen = false;
    try {
        const Gelesen g = lesen(false, true, kKeinKnoten, intFilterModus);
        {
            const core::Laufmarke lauf(eigeneBewegung_);
            anwenden(g);
            // Through the view: it then does not put its highlight onto the
            // first node when it gets the focus back.
            tvTreeView->setCurrentIndex(QModelIndex());
        }
        DataAuftraege_Reposition();
        neuGelesen = true;
    } catch (...) {
        // Read nothing: the window shows what it showed, the message says
        // how to read anew.
    }
    ShowMessage(WocheVeraltetText(befehl, jahr, woche, number, leer, neuGelesen), vbExclamation);
}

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
        // The user chose the week by the orders the list shows: while one of
        // them no longer holds what the list read, nothing is asked.
        if (const int n = wocheVeraltet(jahr, woche)) {
            wocheVerweigert(Wochenbefehl::Loeschen, jahr, woche, n, planung::WochenstandLesen(d, jahr, woche).auftraege == 0);
            return;
        }
        // The question names the week as the database holds it now; the
        // deletion takes place only while the week still holds that. When
        // only orders the list does not show changed meanwhile, the user is
        // asked again with what the week holds then; when orders it shows
        // changed, nothing is asked again.
        planung::Wochenstand stand = planung::WochenstandLesen(d, jahr, woche);
        bool nochmal = false;
        int geloescht = 0;
        while (stand.auftraege > 0) {
            const Frage f = LoeschFrage(jahr, woche, stand, nochmal);
            if (ShowMessage(f.text, f.stil) != vbYes) {
                // Asked again because the week changed: the list shows it as it is now.
                if (nochmal) gespeichertesZeigen();
                return;
            }
            WochenLoeschung r;
            {
                const core::WaitPointer warten;
                r = WocheLoeschen(d, jahr, woche, stand);
            }
            if (!r.geaendert) {
                geloescht = r.geloescht;
                break;
            }
            const int n = wocheVeraltet(jahr, woche);
            if (n || r.jetzt.auftraege == 0) {
                wocheVerweigert(Wochenbefehl::Loeschen, jahr, woche, n ? n : db::errRecordDeleted, r.jetzt.auftraege == 0);
                return;
            }
            stand = r.jetzt;
            nochmal = true;
        }
        if (geloescht == 0) {
            wocheVerweigert(Wochenbefehl::Loeschen, jahr, woche, db::errRecordDeleted, true);
            return;
        }
        ShowMessage(WocheGeloeschtText(jahr, woche, geloescht), vbOKOnly);
        neuAufbauen();
    } catch (...) {
        // One transaction: the week is as it was, and so is the window.
        reportError(db::Vorhaben::Loeschen);
    }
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
        db::Database& d = *db::Database::program();
        // The user chose the week by the orders the list shows: while one of
        // them no longer holds what the list read, nothing is asked.
        if (const int n = wocheVeraltet(jahr, woche)) {
            wocheVerweigert(Wochenbefehl::Verbuchen, jahr, woche, n, planung::WochenstandLesen(d, jahr, woche).auftraege == 0);
            return;
        }
        // The questions name the week as the database holds it now; the
        // booking takes place only while the week still holds that. When
        // only orders the list does not show changed meanwhile, both
        // questions come again with what the week holds then; when orders
        // it shows changed, nothing is asked again.
        VerbuchungsFrage frage = VerbuchungsFrageFuer(d, jahr, woche);
        bool loeschen = false;
        bool nochmal = false;
        for (;;) {
            if (frage.auftraege == 0) {
                wocheVerweigert(Wochenbefehl::Verbuchen, jahr, woche, db::errRecordDeleted, true);
                return;
            }
            if (ShowMessage(frage.text, frage.stil) != vbYes) {
                // Asked again because the week changed: the list shows it as it is now.
                if (nochmal) gespeichertesZeigen();
                return;
            }
            loeschen = ShowMessage(QStringLiteral("Die Auftragswoche nach der Verbuchung löschen?"), vbYesNo) == vbYes;
            VerbuchungsErgebnis r;
            {
                const core::WaitPointer warten;
                r = WocheVerbuchen(d, jahr, woche, loeschen, frage.stand);
            }
            if (!r.geaendert) break;
            const int n = wocheVeraltet(jahr, woche);
            if (n || r.jetzt.auftraege == 0) {
                wocheVerweigert(Wochenbefehl::Verbuchen, jahr, woche, n ? n : db::errRecordDeleted, r.jetzt.auftraege == 0);
                return;
            }
            frage = VerbuchungsFrageZu(jahr, woche, r.jetzt, true);
            nochmal = true;
        }
        if (loeschen) cmbView_Click();
    } catch (...) {
        reportError(db::Vorhaben::Aendern);
    }
}
