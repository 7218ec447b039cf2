/*
 * Exports a Statistikliste either as an Access table or as an Excel sheet, along with the prompts
 * and messages around the export. ExportAccess and ExportExcel follow the same order. They refuse
 * a missing or empty list, ask for a new file, and give up on an empty path, which
 * NeueDateiWaehlen has already reported. They then write under a wait pointer and report any
 * db::DbError through FehlerMelden. TabellenNameFinden loops until a table name is accepted.
 * Finished workbooks are opened through the shared opener that setOeffner replaces.
 */
#include "statistics/export.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/accessdatei.h"
#include "exchange/arbeitsmappe.h"
#include "exchange/dateiwahl.h"
#include "print/printerrors.h"
#include "statistics/frmTabellenName.h"

namespace statistik {

namespace {

// A function-local static, created on first use and shared by setOeffner and NachExcelExport; when
// it is empty the exchange layer opens the workbook.
Oeffner& oeffner()
{
    static Oeffner o;
    return o;
}

// Put into an Access cell whose text is longer than its field, cut to the field size.
const QString kZuGross = QStringLiteral("Eintrag zu groß");

}  // namespace

void setOeffner(Oeffner o)
{
    oeffner() = std::move(o);
}

QString NeueDateiWaehlen(const QString& filter, const QString& vorgabe)
{
    const QString name = exchange::NeueDateiWaehlen(QApplication::activeWindow(), filter, vorgabe);
    if (name.isEmpty()) ShowMessage(QStringLiteral("Es fand kein Export statt"), vbCritical);
    return name;
}

bool TabellenNameFinden(QString& name, const std::function<bool(const QString&)>& vergeben,
                        const std::function<QString(int, const QString&)>& neuerName)
{
    // Each round checks the name's validity before whether it is taken, and an empty vergeben
    // skips the taken check; the 10000 rounds end a neuerName that keeps giving unusable names,
    // which returns false.
    for (int versuch = 0; versuch < 10000; ++versuch) {
        int fehler = 0;
        if (!exchange::GueltigerTabellenname(name)) fehler = db::errInvalidName;
        else if (vergeben && vergeben(name)) fehler = db::errTableExists;
        if (fehler == 0) return true;
        const QString neu = neuerName(fehler, name);
        if (neu.isEmpty()) return false;
        name = neu;
    }
    return false;
}

void ExcelDateiSchreiben(const QString& pfad, const Blatt& blatt)
{
    // With kopfzeilen the captions go into row 0 and the data starts at row 2, leaving row 1
    // empty.
    exchange::Arbeitsmappe m(pfad, blatt.name);
    int row = 0;
    if (blatt.kopfzeilen) {
        for (int c = 0; c < blatt.kopf.size(); ++c) m.text(0, c, blatt.kopf[c]);
        row = 2;
    }
    QVariantList z;
    // The comma expression empties z before each call, so naechsteZeile always appends to an empty
    // list; without a callback no data rows are written.
    while (blatt.naechsteZeile && (z.clear(), blatt.naechsteZeile(z))) {
        // 1048576 is the number of rows in an xlsx sheet; row is zero-based, so this index would
        // be past the last row and the write stops with an error instead.
        if (row >= 1048576)
            throw db::DbError(db::errGeneral, QStringLiteral("Die Arbeitsmappe '%1' konnte nicht geschrieben werden: zu "
                                                             "viele Zeilen für ein Tabellenblatt")
                                                  .arg(m.ziel()));
        for (int c = 0; c < z.size(); ++c) m.zelle(row, c, z[c]);
        ++row;
    }
    // Reached only when every row was written without a throw.
    m.fertig();
}

void NachExcelExport(const QString& pfad)
{
    ShowMessage(QStringLiteral("Die Statistik wurde exportiert"), vbOKOnly);
    if (ShowMessage(QStringLiteral("Excel-Tabelle jetzt aufrufen?"), vbYesNo) != vbYes) return;
    if (oeffner()) oeffner()(pfad);
    else exchange::ArbeitsmappeOeffnen(pfad, QApplication::activeWindow());
}

// Known captions map to fixed field names and sizes (Pfad 255, Benennung 100); any other caption,
// such as the ratio columns, keeps its own text as the name with size 50.
QList<Feld> FelderAusgewaehlt(const QStringList& kopf)
{
    static const QList<std::pair<QString, Feld>> feste{
        {QStringLiteral("Benennung"), {QStringLiteral("Benennung"), 100}},
        {QStringLiteral("Pfad"), {QStringLiteral("Pfad"), 255}},
        {QStringLiteral("Anz. gepl. WI (A)"), {QStringLiteral("Anz_gepl_WI_(A)"), 50}},
        {QStringLiteral("Anz. rückg. WI (B)"), {QStringLiteral("Anz_rückg_WI_(B)"), 50}},
        {QStringLiteral("Rückg. Zeit in Std. (C)"), {QStringLiteral("Rückg_Zeit_in_Std_(C)"), 50}},
        {QStringLiteral("Anz. Fehler (D)"), {QStringLiteral("Anz_Fehler_(D)"), 50}},
        {QStringLiteral("Anz. Rep. (E)"), {QStringLiteral("Anz_Rep_(E)"), 50}},
        {QStringLiteral("Anz. Stornos (F)"), {QStringLiteral("Anz_Stornos_(F)"), 50}},
    };
    QList<Feld> out;
    for (const QString& k : kopf) {
        Feld f{k, 50};
        for (const auto& p : feste)
            if (p.first == k) f = p.second;
        out << f;
    }
    return out;
}

bool ExportAccess(const ListenExport& e)
{
    // Without rows no file dialog is shown.
    if (!e.liste || e.liste->zeilen.isEmpty()) {
        ShowMessage(QStringLiteral("Keine Statistikdaten vorhanden"), vbExclamation);
        return false;
    }
    const QString pfad = NeueDateiWaehlen(kFilterAccess, e.vorgabeAccess);
    if (pfad.isEmpty()) return false;
    try {
        core::WaitPointer wait;
        // Read inside the try, after the file is chosen, so a failure while reading the fields is
        // reported as this export's error.
        const QList<Feld> felder = e.felderLesen ? e.felderLesen() : e.felder;
        exchange::AccessDateiSchreiber ziel(pfad);
        {
            QString name = e.tabelle;
            int n = 0;
            // No vergeben is passed, so only names that are not allowed reach the callback; effort
            // lists throw any error other than a taken name, while the selected-entries list tells
            // the user and asks for a new name.
            const bool angelegt = TabellenNameFinden(name, {}, [&](int fehler, const QString&) -> QString {
                if (!e.ausgewaehlteEintraege) {
                    if (fehler != db::errTableExists) throw db::DbError(fehler, db::errorDescription(fehler, name));
                    return e.tabelle + QStringLiteral("Geplant(%1)").arg(++n);
                }
                // The message and the dialog with the normal pointer; the hourglass comes back after them.
                const print::NormalPointer normal;
                ShowMessage(fehler == db::errTableExists
                                ? QStringLiteral("Dieser Tabellenname existiert schon, bitte wählen Sie einen anderen Namen")
                                : QStringLiteral("Dieser Tabellenname ist nicht zulässig, bitte wählen Sie einen anderen Namen"),
                            vbCritical);
                // When NameValid is false the empty result makes TabellenNameFinden give up.
                return frmTabellenName::NameValid() ? frmTabellenName::instance().txtName->text() : QString();
            });
            if (!angelegt) return false;   // the unfinished file is removed
            QList<exchange::Spalte> spalten;
            for (const Feld& f : felder) spalten << exchange::Spalte{f.name, f.groesse, true};
            ziel.tabelle(name, spalten);
            for (const QStringList& z : e.liste->zeilen) {
                QVariantList werte;
                // Cells are taken by field position: a short row gets empty texts for the missing
                // fields, and cells beyond the last field are dropped.
                for (int j = 0; j < felder.size(); ++j) {
                    QString t = j < z.size() ? z[j] : QString();
                    // A text longer than its field aborts effort exports with errFieldTooSmall;
                    // the selected-entries list writes kZuGross cut to the size instead, e.g.
                    // "Eintr" for size 5.
                    if (t.size() > felder[j].groesse) {
                        if (!e.ausgewaehlteEintraege) db::raise(db::errFieldTooSmall);
                        t = kZuGross.left(felder[j].groesse);
                    }
                    werte << t;
                }
                ziel.zeile(werte);
            }
        }
        ziel.finish();
    } catch (const db::DbError& err) {
        FehlerMelden(err.number(), err.description(), e.fehlerEinleitung, db::Vorhaben::Exportieren);
        return false;
    }
    ShowMessage(QStringLiteral("Die Statistik wurde exportiert"), vbOKOnly);
    return true;
}

bool ExportExcel(const ListenExport& e)
{
    if (!e.liste || e.liste->zeilen.isEmpty()) {
        ShowMessage(QStringLiteral("Keine Statistikdaten vorhanden"), vbExclamation);
        return false;
    }
    const QString pfad = NeueDateiWaehlen(kFilterExcel, e.vorgabeExcel);
    if (pfad.isEmpty()) return false;
    try {
        Blatt b;
        b.name = e.blatt;
        b.kopf = e.liste->kopf;
        // Asked before any writing; only Yes writes the captions.
        b.kopfzeilen = ShowMessage(QStringLiteral("2 Kopfzeilen mit Feldbezeichnungen einfügen?"), vbYesNo) == vbYes;
        int i = 0;
        // Sums, counts and times as numbers; names and grouping keys as text.
        const int zahlenAb = e.liste->zahlenAb;
        // The callback reads i and the list by reference, so it is only valid while
        // ExcelDateiSchreiben runs within this try block.
        b.naechsteZeile = [&](QVariantList& z) {
            if (i >= e.liste->zeilen.size()) return false;
            const QStringList& zeile = e.liste->zeilen[i];
            for (int c = 0; c < zeile.size(); ++c)
                z << (zahlenAb >= 0 && c >= zahlenAb ? exchange::ZahlOderText(zeile[c]) : QVariant(zeile[c]));
            ++i;
            return true;
        };
        core::WaitPointer wait;
        ExcelDateiSchreiben(pfad, b);
    } catch (const db::DbError& err) {
        FehlerMelden(err.number(), err.description(), QStringLiteral("Die Arbeitsmappe konnte nicht geschrieben werden. "),
                     db::Vorhaben::Exportieren);
        return false;
    }
    // Only after the workbook was written without error.
    NachExcelExport(pfad);
    return true;
}

}  // namespace statistik
