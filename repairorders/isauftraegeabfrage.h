// The repair-order overview's query: the completion option and the seven
// filter boxes give a condition part of fixed fragments with bound values,
// kept so that the heading sort and the statistics re-bind it.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include "repairorders/erfassung.h"

namespace erfassung {

struct UebersichtFilter {
    Filter option = FilterOffen;
    QString Name;
    QString Kostenstelle;
    QString Gewerk;
    QString MeldedatumVon;
    QString MeldedatumBis;
    QString ZuErledigenVon;
    QString ZuErledigenBis;
    bool werker = false;      // the trade is then the own trade, compared exactly without regard to case
};

struct UebersichtAbfrage {
    QString strSQLSelect = QStringLiteral("SELECT * FROM [Erfassung] ");
    QString strSQLWhere = QStringLiteral(" ");
    QVariantList params;
    QString strSQLOrder = QStringLiteral(" ORDER BY [Name],[IdentNr],[LaufendeNummer]");
    QStringList ungueltigeDaten;   // date boxes whose text is no date: left out of the condition
    // The texts of the seven filter boxes the query was built from, in the
    // order of the boxes: the selection its rows belong to (the window keeps
    // them; the trade box shows a worker's own trade).
    QStringList boxTexte;

    QString sql(const QString& order) const { return strSQLSelect + strSQLWhere + order; }
    QString sql() const { return sql(strSQLOrder); }
};

// Builds the query of the selected option. Name, cost centre and trade are
// patterns of the engine's LIKE (as typed: "*" and "?" keep their meaning,
// an apostrophe is a plain character); dates are bound in their stored form.
UebersichtAbfrage BaueUebersichtAbfrage(const UebersichtFilter& f);

// The selection line of the overview's statistics print, "(Auswahl: …)",
// from the seven box texts a query was built from; empty when they are all
// empty (blanks count as text).
QString AuswahlZeile(const QStringList& boxTexte);

// The heading sort: the order text of a grid column, chosen by the column's
// flag (False: descending). Empty for a column that does not sort. The flag
// turns only once the rows are shown in that order (SortierungGezeigt), so
// that a sort that could not be read keeps its direction. The flags live for
// the program run.
QString SortierungFuerSpalte(int spalte);
void SortierungGezeigt(int spalte);
void SortierungZuruecksetzen();   // for tests: every flag False again

// The short texts of the code lists that the overview's prints use.
const QStringList& HerkunftKurz();
const QStringList& AuftragsartKurz();
const QStringList& SchadensartKurz();
const QStringList& UrsacheKurz();

}  // namespace erfassung
