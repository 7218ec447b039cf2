#include "feedback/befunddruck.h"

#include <QVector>

#include "core/clock.h"
#include "core/conv.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/recordset.h"
#include "feedback/verbuchung.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"
#include "print/zahltext.h"

namespace rueckmeldung {

namespace {

struct Position {
    QString objekt, anweisung, text;
};

}  // namespace

void Print_Rueckmeldung_Kopf(PrinterF& P, int intSeite, const QString& txtWoche, const QString& txtJahr)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double W = P.ScaleWidth();
    auto at = [&](double x, int line, const QString& t) {
        P.XPos(x);
        P.YPos(h * line);
        P.PrintString(t);
    };
    const double right = W / 4 * 3;
    at(200, 1, QStringLiteral("Geplante Wartungs- und Inspektionsmaßnahmen"));
    at(right, 1, QStringLiteral("   Seite: ") + QString::number(intSeite));
    at(200, 2, QStringLiteral("Rückmeldung von Befunden und Reparaturen"));
    at(right, 2, QStringLiteral("   Gedruckt : ") + Now().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    at(right, 3, QStringLiteral("   Woche: ") + txtWoche + QLatin1Char('/') + txtJahr);
    P.PrintRule(h * 4);
    at(P.XPos_Rueckmeldung_Spalte0(), 5, QStringLiteral("Objekt/"));
    at(P.XPos_Rueckmeldung_Spalte3(), 5, QStringLiteral("Material"));
    at(P.XPos_Rueckmeldung_Spalte4(), 5, QStringLiteral("Material"));
    at(P.XPos_Rueckmeldung_Spalte5(), 5, QStringLiteral("Arbeits-"));
    at(P.XPos_Rueckmeldung_Spalte6(), 5, QStringLiteral("Befund"));
    at(P.XPos_Rueckmeldung_Spalte7(), 5, QStringLiteral("Verbal"));
    at(P.XPos_Rueckmeldung_Spalte0(), 6, QStringLiteral("Anweisung"));
    at(P.XPos_Rueckmeldung_Spalte1(), 6, QStringLiteral("      WI-Anweisung"));
    at(P.XPos_Rueckmeldung_Spalte2(), 6, QStringLiteral("Intervall"));
    at(P.XPos_Rueckmeldung_Spalte3(), 6, QStringLiteral("  Code"));
    at(P.XPos_Rueckmeldung_Spalte4(), 6, QStringLiteral(" menge"));
    at(P.XPos_Rueckmeldung_Spalte5(), 6, QStringLiteral("zeit"));
    P.PrintRule(h * 7);
}

int Print_Rueckmeldung_BefundZeile(PrinterF& P, db::Recordset& DataCurr, int Zeile, bool abschneiden)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();
    const double B = H - 5 * h;
    const double Y = h * Zeile;
    const double c1 = P.XPos_Rueckmeldung_Spalte1(), c2 = P.XPos_Rueckmeldung_Spalte2();
    const QString sep = QStringLiteral(" ");

    const QString text = DataCurr.text(QStringLiteral("Text"));
    const QString bem = DataCurr.text(QStringLiteral("Bemerkung"));
    const QString bemText = bem.size() > 1 ? QLatin1Char('\'') + bem + QLatin1Char('\'') : QString();

    // Every value stands under its head, never left of it, and ends a blank
    // before the next column: one wider than its column (the widest value
    // a field holds, a text another program stored in a field of figures)
    // goes on on the lines below, within its column, the row growing; a
    // number stays whole there. The material code is read whole: wrapped in
    // its column and broken after its hyphens, each part whole: a part
    // wider than the column takes the room of the quantity's column where
    // the quantity leaves it; a part wider than that (a long code without
    // hyphens) is broken where the column ends.
    using print::Spaltenwert;
    const double c3 = P.XPos_Rueckmeldung_Spalte3(), c4 = P.XPos_Rueckmeldung_Spalte4(),
                 c5 = P.XPos_Rueckmeldung_Spalte5(), c6 = P.XPos_Rueckmeldung_Spalte6(),
                 c7 = P.XPos_Rueckmeldung_Spalte7();
    auto feld = [&](const char* name) { return DataCurr.text(QString::fromUtf8(name)); };
    const QString menge = feld("Materialmenge"), zeit = feld("PlanZeit");
    QVector<Spaltenwert> werte{
        {Spaltenwert::Zahl, QStringLiteral("    ") + DataCurr.text(QStringLiteral("Anweisung")), P.XPos_Rueckmeldung_Spalte0() - 70, c1}};
    // The instruction text's column, when the row has a text.
    if (!text.isEmpty()) werte << Spaltenwert{Spaltenwert::Belegt, QString(), c1, c2};
    werte << Spaltenwert::fest(feld("Intervall"), c2, c3);
    const int codeWert = int(werte.size());
    werte << Spaltenwert::code(feld("Materialcode"), c3, c4);
    if (!menge.isEmpty()) werte << Spaltenwert::inSpalte(QStringLiteral("  ") + print::GespeicherteZahl(menge), c4, c5);
    // The two codes of one letter wrap where another program stored more.
    werte << Spaltenwert::inSpalte(print::GespeicherteZahl(zeit), c5, c6) << Spaltenwert::inSpalte(feld("Befund"), c6, c7)
          << Spaltenwert::inSpalte(feld("Verbal"), c7, P.ScaleWidth());
    const QVector<print::Druckstueck> stuecke = P.SpaltenSetzenMitCode(werte, codeWert, P.ScaleWidth(), 0, true);

    // All measured together: nothing of the row is printed unless the text,
    // the remark below it and the columns fit (the rule of PrintText: fewer
    // lines than the space holds).
    const int tl = text.isEmpty() ? 1 : qMax(1, int(P.TextLines(text, c1, c2, sep).size()));
    const int bl = bemText.isEmpty() ? 0 : qMax(1, int(P.TextLines(bemText, c1, c2, sep).size()));
    const int spalten = PrinterF::SpaltenZeilen(stuecke);
    const double space = std::floor(B) - std::floor(Y);
    const bool fits = std::max(tl + bl, spalten) < space / h;
    if (!fits && !abschneiden) return 0;
    // A row too big even for a fresh page: what fits of it.
    int frei = 1;
    while (frei + 1 < space / h) ++frei;

    int t = tl;
    int m = 0;
    if (!text.isEmpty()) {
        t = fits ? P.PrintText(text, c1, c2, Y, B, sep) : P.PrintTextClipped(text, c1, c2, Y, B, sep);
        if (t < 1) t = 1;   // a fresh page always takes the row
    }
    if (!bemText.isEmpty()) {
        const double yb = Y + t * h;
        m = fits ? P.PrintText(bemText, c1, c2, yb, B, sep) : P.PrintTextClipped(bemText, c1, c2, yb, B, sep);
        if (m > 0) {
            P.setFontBold(true);
            P.XPos(P.XPos_Rueckmeldung_Spalte0());
            P.YPos(h * (Zeile + t));
            P.PrintString(QStringLiteral("Hinweis:"));
            P.setFontBold(false);
        }
    }
    const int gedruckt = P.SpaltenDrucken(stuecke, Y, fits ? spalten : frei);
    DataCurr.moveNext();
    return std::max(t + m, gedruckt);
}

void Print_Rueckmeldung_Fusszeile(PrinterF& P)
{
    const double h = P.TextHeight(QStringLiteral("O"));
    const double H = P.ScaleHeight();
    P.PrintRule(H - 6 * h);
    P.XPos(200);
    P.YPos(H - 5 * h);
    P.PrintString(QStringLiteral("   F := Fehler; R := Repariert; S := Storniert"));
    P.XPos(200);
    P.YPos(H - 4 * h);
    P.PrintString(QStringLiteral("   I = Instandhaltung-, P = Produktion ist informiert"));
    const int z = qRound((H - 3 * h) / h);
    P.Print_UnterenRand(z, 100, 200, std::floor(h * z), std::floor(H));
}

bool BefundeDrucken(PrinterF& P, db::Database& db, bool preview, const QString& jahr, const QString& woche,
                    const BefundLayouts& L)
{
    // Year and week are bound values: a week of foreign data with the year
    // "24" finds its findings as well. The component key follows the name in
    // the sort, so that two components of one name each keep one block.
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [Auftrag] WHERE [Jahr] = ? AND [Woche] = ? AND [Befund] <> ? "
                                             "ORDER BY [KompBezeichnung],[TeIndex],[Objekt],[Anweisung]"),
                              db::RecordsetType::Snapshot, {jahr, woche, QString(QLatin1String(""))});
    print::PrintCommand cmd;
    return cmd.run([&] {
        cmd.step([&] { P.PreviewMode = preview; });
        cmd.step([&] { P.InitPrinter(); });
        if (!rs.isOpen() || rs.recordCount() < 1) {
            ShowMessage(QString::fromUtf8(kKeineBefunde), vbExclamation);
            return;
        }
        QString lastKomp, lastObjekt, loadedKomp;
        QVector<Position> positionen;
        bool neueSeite = false;
        int zeile = 1, seite = 1;
        rs.moveFirst();
        cmd.step([&] { Print_Rueckmeldung_Kopf(P, seite, woche, jahr); });
        auto seitenwechsel = [&] {
            cmd.step([&] { Print_Rueckmeldung_Fusszeile(P); });
            cmd.step([&] { P.NewPage(); });
            ++seite;
            zeile = 1;
        };
        // The rows ahead decide the end: every pass prints at least the
        // finding or moves to a fresh page, where a finding always prints.
        while (!rs.eof()) {
            const QString te = rs.text(QStringLiteral("TeIndex"));
            const QString objekt = rs.text(QStringLiteral("Objekt"));
            const QString anweisung = rs.text(QStringLiteral("Anweisung"));
            if (te != lastKomp) {
                int n = 0;
                cmd.step([&] { n = L.komponente ? L.komponente(te, zeile + 7, zeile == 1) : 1; });
                if (n == 0) {
                    seitenwechsel();
                    cmd.step([&] { Print_Rueckmeldung_Kopf(P, seite, woche, jahr); });
                    cmd.step([&] { n = L.komponente ? L.komponente(te, zeile + 7, true) : 1; });
                }
                zeile += qMax(0, n);
                lastKomp = te;
                lastObjekt.clear();
            }
            if (objekt != lastObjekt) {
                if (te != loadedKomp) {
                    positionen.clear();
                    const auto rows = db.query(QStringLiteral("SELECT [Objekt],[Anweisung],[Text] FROM [ProtokollPositionen] "
                                                              "WHERE [TeNummer] = ? ORDER BY [TeNummer],[Objekt],[Anweisung]"),
                                               {te});
                    positionen.reserve(rows.size());
                    for (const QVariantList& r : rows) positionen << Position{r[0].toString(), r[1].toString(), r[2].toString()};
                    loadedKomp = te;
                }
                auto finde = [&](const QString& anw) {
                    for (int i = 0; i < positionen.size(); ++i)
                        if (positionen[i].objekt.compare(objekt, Qt::CaseInsensitive) == 0 &&
                            positionen[i].anweisung.compare(anw, Qt::CaseInsensitive) == 0)
                            return i;
                    return -1;
                };
                const QString kopf = QStringLiteral("0000");
                int heading = finde(kopf);
                if (heading < 0) {
                    const int own = finde(anweisung);
                    if (own > 0 && positionen[own - 1].anweisung == kopf) heading = own - 1;
                }
                if (heading >= 0) {
                    int start = heading;
                    while (start > 0 && positionen[start - 1].anweisung == kopf) --start;
                    int last = 0;
                    for (int i = start; i <= heading; ++i) {
                        const Position& p = positionen[i];
                        cmd.step([&] {
                            last = L.objektZeile ? (p.text.isEmpty() ? L.objektZeile(QString(), objekt, zeile + 7)
                                                                     : L.objektZeile(p.text, p.objekt, zeile + 7))
                                                 : 1;
                        });
                        zeile += last;
                        if (last == 0) break;
                    }
                    if (last > 0) lastObjekt = objekt;
                }
            }
            int n = 0;
            const bool frisch = zeile == 1;
            if (!cmd.step([&] { n = Print_Rueckmeldung_BefundZeile(P, rs, zeile + 7, frisch); })) {
                rs.moveNext();   // the user left the row out
                continue;
            }
            if (n > 0) {
                zeile += n;
            } else {
                seitenwechsel();
                neueSeite = true;
                if (!rs.eof()) {
                    cmd.step([&] { Print_Rueckmeldung_Kopf(P, seite, woche, jahr); });
                    neueSeite = false;
                }
            }
        }
        if (!neueSeite) cmd.step([&] { Print_Rueckmeldung_Fusszeile(P); });
        print::NormalPointer normal;
        cmd.step([&] { P.zeig(); });
    });
}

}  // namespace rueckmeldung
