/*
 * Holds the helpers that the statistics runs share. Struktur reads ProtokollKopf once, keeps each
 * entry by FileIndex and lists the children under their FileAbove. It then walks down from a
 * selection to the components below it. The free functions pad and check the week and year boxes,
 * name the archive table of a year, convert numbers to and from list text, and show error
 * messages.
 */
#include "statistics/statistik.h"

#include <cmath>

#include "core/conv.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordset.h"

namespace statistik {

Struktur::Struktur(db::Database& db)
{
    auto rs = db.shared_from_this()->openRecordset(QStringLiteral("SELECT * FROM [ProtokollKopf]"),
                                                   db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        const kopf::Komponente k = kopf::Komponente::ausDatensatz(rs);
        // Counter lines are left out; when a FileIndex occurs twice, the first row wins and the
        // child is not listed a second time.
        if (kopf::IstZaehlerzeile(k) || eintraege_.contains(k.FileIndex)) continue;
        eintraege_.insert(k.FileIndex, k);
        kinder_[k.FileAbove].append(k.FileIndex);
    }
}

const kopf::Komponente* Struktur::eintrag(const QString& fileIndex) const
{
    auto it = eintraege_.constFind(fileIndex);
    return it == eintraege_.constEnd() ? nullptr : &it.value();
}

QStringList Struktur::kinder(const QString& fileAbove) const
{
    return kinder_.value(fileAbove);
}

void Struktur::komponentenUnter(const QString& fileIndex, QStringList& out, int tiefe) const
{
    const kopf::Komponente* k = eintrag(fileIndex);
    // Unknown keys add nothing; the depth limit ends a walk through a cycle such as A under B
    // under A after 10000 levels.
    if (!k || tiefe > 10000) return;   // a damaged structure never loops
    // A component is collected and not descended into; any other type goes on through its children
    // in table order.
    if (k->FileTyp == kopf::kTypKomponente) {
        out << fileIndex;
        return;
    }
    for (const QString& c : kinder(fileIndex)) komponentenUnter(c, out, tiefe + 1);
}

QStringList Struktur::komponenten(const Auswahl& a) const
{
    QStringList out;
    // In tree mode the node itself is not collected, only what lies below it; with no node the
    // result is empty.
    if (a.baum) {
        if (!a.knoten.isEmpty())
            for (const QString& c : kinder(a.knoten)) komponentenUnter(c, out);
    } else {
        for (const QString& e : a.eintraege) komponentenUnter(e, out);
    }
    return out;
}

QString WocheZweistellig(const QString& text)
{
    return Format(QVariant(text), QStringLiteral("00"));
}

bool WocheGueltig(const QString& zweistellig)
{
    if (!IsNumeric(zweistellig)) return false;
    // Fix drops the fraction before the range check, so "52,9" counts as 52 and is accepted.
    const double w = Fix(CDbl(zweistellig));
    return w >= 1 && w <= 52;
}

QString JahrVierstellig(const QString& text)
{
    const QString t = text.trimmed();
    // More than four characters, or any character that is not a digit, gives ""; "7" becomes
    // "0007".
    if (t.isEmpty() || t.size() > 4) return QString();
    for (QChar c : t)
        if (!c.isDigit()) return QString();
    return QString(4 - t.size(), QLatin1Char('0')) + t;
}

QString ArchivTabelle(const QString& jahrVierstellig)
{
    // Only an already padded year is accepted: "7" differs from "0007" and gives "".
    if (JahrVierstellig(jahrVierstellig) != jahrVierstellig) return QString();
    return QStringLiteral("Rückmeldungen") + jahrVierstellig;
}

QString ZahlText(double v)
{
    // Handled apart because QString::number writes -0.0 as "-0"; otherwise 1.5 becomes "1,5".
    if (v == 0) return QStringLiteral("0");
    QString s = QString::number(v, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

double TextZahl(const QString& text)
{
    return IsNumeric(text) ? CDbl(text) : 0.0;
}

double Betrag(const QString& text)
{
    // Blank text counts as 0; anything else goes to CDbl.
    if (text.trimmed().isEmpty()) return 0.0;
    return CDbl(text);
}

void FehlerMelden(int nummer, const QString& beschreibung, const QString& einleitung, db::Vorhaben vorhaben)
{
    // A known failure of the moment is shown alone, without the introduction and the number.
    if (const QString m = db::momentText(nummer, beschreibung, vorhaben); !m.isEmpty()) {
        ShowMessage(m, vbCritical);
        return;
    }
    ShowMessage(einleitung + QStringLiteral("Fehler Nummer: ") + QString::number(nummer) + QStringLiteral("  Beschreibung: ") +
                    beschreibung,
                vbCritical);
}

void NullFehler()
{
    throw db::DbError(94, QStringLiteral("Unzulässige Verwendung von Null"));
}

}  // namespace statistik
