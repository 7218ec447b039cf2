/*
 * Finds the component that carries an order's number and prints the one-page order sheet for it.
 * KomponenteZurIdentNr reads the first row with that IdentNr and FileTyp 'F', takes its location
 * and route, and builds the tree path by walking the FileAbove links up to a root.
 * Print_Erfassung_Auftrag_Kopf lays the sheet out in rows spaced 1.5 text heights apart, with the
 * component data either read or given. DruckeAuftragsBlatt asks before printing (not before a
 * preview), then runs the read, InitPrinter, the layout and the display as steps of one print
 * command, so the data is read before the job starts.
 */
#include "repairorders/erfassungsblatt.h"

#include <QSet>
#include <algorithm>

#include "core/clock.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/database.h"
#include "db/recordset.h"
#include "explorer/modExplorerStd.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"

namespace erfassung {

KomponentenAngaben KomponenteZurIdentNr(const QString& identNr)
{
    KomponentenAngaben k;
    // An order without a number (none shown, or NULL stored) belongs to no
    // component; only components carry a number, never a folder.
    if (identNr.trimmed().isEmpty()) return k;
    auto d = db::Database::program();
    const auto zeilen = d->query(QStringLiteral("SELECT [Text],[Lokalisierung],[Option1],[FileAbove] FROM [ProtokollKopf] "
                                                "WHERE [IdentNr] = ? AND [FileTyp] = 'F' ORDER BY [FileIndex] LIMIT 1"),
                                 {identNr});
    // With no matching row, Pfad, Lokalisierung and Laufweg all stay empty and the sheet prints
    // empty values.
    if (zeilen.isEmpty()) return k;
    const QVariantList& z = zeilen.first();
    k.Lokalisierung = z.value(1).toString();
    k.Laufweg = z.value(2).toString();
    // The folder's path as the tree shows it, walked up from the folder to its root.
    QStringList teile{z.value(0).toString()};
    QString oben = z.value(3).toString();
    QSet<QString> gesehen;
    // The walk also stops at a key already seen, so links that form a cycle cannot loop forever,
    // and after 10000 steps at the most; a parent key with no row also ends it, keeping the path
    // gathered so far.
    while (!oben.isEmpty() && !gesehen.contains(oben) && gesehen.size() < 10000) {
        gesehen.insert(oben);
        // Neither root is looked up: its display name is put in front and the walk ends there.
        if (oben == kRootProtok) {
            teile.prepend(strRootWIRundgang);
            break;
        }
        if (oben == kRootKatalo) {
            teile.prepend(strRootStandards);
            break;
        }
        const auto r = d->query(QStringLiteral("SELECT [Text],[FileAbove] FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                                {oben});
        if (r.isEmpty()) break;
        teile.prepend(r.first().value(0).toString());
        oben = r.first().value(1).toString();
    }
    // The parts are joined root first; a component "Pumpe" in folder "Halle" under kRootProtok
    // gives strRootWIRundgang + "\Halle\Pumpe".
    k.Pfad = teile.join(QLatin1Char('\\'));
    return k;
}

void Print_Erfassung_Auftrag_Kopf(PrinterF& P, const AuftragsBlatt& b)
{
    Print_Erfassung_Auftrag_Kopf(P, b, KomponenteZurIdentNr(b.IdentNr));
}

void Print_Erfassung_Auftrag_Kopf(PrinterF& P, const AuftragsBlatt& b, const KomponentenAngaben& k)
{
    // h is one text line and p = 1.5 h the row pitch; every row below sits at a multiple of p,
    // e.g. with h = 200 the description heading is at 11p = 3300.
    const double h = P.TextHeight(QStringLiteral("O"));
    const double p = 1.5 * h;
    const double W = P.ScaleWidth();
    const double H = P.ScaleHeight();
    const QString sep = QStringLiteral("       -        ");
    // Bold is switched on only for this one call and switched back off, so later text prints
    // normal.
    auto item = [&](double x, double y, const QString& text, bool bold = false) {
        if (bold) P.setFontBold(true);
        P.XPos(x);
        P.YPos(y);
        P.PrintString(text);
        if (bold) P.setFontBold(false);
    };
    // The w > 0 check keeps a zero-width text from making this loop endless.
    auto regel = [&](double y) {
        const double w = P.TextWidth(QStringLiteral("---"));
        for (double x = 100; x < W - 100 && w > 0; x += w) item(x, y, QStringLiteral("---"));
    };
    item(W / 4 * 3, p, QStringLiteral("Gedruckt : ") + Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    item(W / 2 - P.TextWidth(b.Titel) / 2, p, b.Titel);
    item(W / 4 * 3, 2 * p, QStringLiteral("Laufende Nummer: ") + b.LaufendeNummer);
    item(200, 2 * p, QStringLiteral("Meldedatum: ") + b.MeldeDatum);
    {
        // A deep path is wrapped at "\\" and rises into the free lines above
        // it; what would pass the line below is cut off.
        P.setFontBold(true);
        QStringList pfad = P.TextLines(k.Pfad, 200, W - 200, QStringLiteral("\\"));
        P.setFontBold(false);
        // An empty path still gives one empty line, so the placing below starts from 5p.
        if (pfad.isEmpty()) pfad << QString();
        // The last path line lands on 5p, each extra line moves the start up by h, but never above
        // 3p; with h = 200 (p = 300) three lines print at 1100, 1300 and 1500.
        double y = std::max(5 * p - (pfad.size() - 1) * h, 3 * p);
        for (const QString& zeile : std::as_const(pfad)) {
            // A line whose bottom would pass 6p is dropped, as row 6p holds the Ident-Nr line;
            // with h = 200 at most five lines fit (900 to 1700).
            if (y + h > 6 * p + 0.5) break;
            item(200, y, zeile, true);
            y += h;
        }
    }
    item(200, 6 * p,
         QStringLiteral("Ident-Nr: ") + b.IdentNr + sep + QStringLiteral("Lokalisierung: ") + k.Lokalisierung + sep +
             QStringLiteral("Laufweg: ") + k.Laufweg,
         true);
    item(200, 7 * p, QStringLiteral("Auftragsart: ") + b.Auftragsart + sep + QStringLiteral("Auftragsherkunft: ") + b.Herkunft);
    item(200, 8 * p,
         QStringLiteral("Zeit: ") + b.Stunden + QStringLiteral(":") + b.Minuten + sep + QStringLiteral("Lohnkosten: ") +
             b.Lohnkosten + sep + QStringLiteral("Materialkosten: ") + b.Materialkosten + sep +
             QStringLiteral("Fremdleistung:  ") + b.Fremdkosten);
    item(200, 9 * p, QStringLiteral("Zu erledigen bis: ") + b.ZuErledigenBis);
    regel(10 * p);
    item(200, 11 * p, QStringLiteral("Beschreibung:"));
    P.PrintText(b.Beschreibung, 200, int(W / 2), int(12 * p), int(H - 5 * p), QStringLiteral(" "));
    regel(H - 7 * p);
    item(200, H - 6 * p,
         QStringLiteral("Aussteller / Tel: . . . . . . . . . .  . . . . . .   Gesehen: . . . "));
    // The p > 0 guard keeps a zero text height from dividing by zero.
    const int n = p > 0 ? int((H - 4 * p) / p) : 0;
    P.Print_UnterenRand(n, 100, 200, int(h * n), int(H));
}

void DruckeAuftragsBlatt(const AuftragsBlatt& b, bool vorschau)
{
    PrinterF& P = PrinterF::instance();
    P.PreviewMode = vorschau;
    // The preview goes ahead at once; printing needs a Yes, any other answer returns before the
    // job.
    if (!vorschau && ShowMessage(QStringLiteral("Wollen Sie den IS-Auftrag jetzt ausdrucken?"), vbYesNo) != vbYes)
        return;
    print::PrintCommand cmd([] { print::restoreNormalPointer(); });
    cmd.run([&] {
        // The component's master data are read before the job begins: a
        // read that fails prints nothing.
        KomponentenAngaben k;
        cmd.step([&] { k = KomponenteZurIdentNr(b.IdentNr); });
        cmd.step([&] { P.InitPrinter(); });
        cmd.step([&] { Print_Erfassung_Auftrag_Kopf(P, b, k); });
        cmd.step([&] { P.zeig(); });
    });
}

}  // namespace erfassung
