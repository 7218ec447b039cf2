/*
 * Checks a stored database against rules for the values it may hold, and tells which Qt messages
 * mean the program reached a broken state. Each rule pairs a name with an SQL query that yields
 * one text per offending row, so an empty result means the rule holds. gespeicherteWerte builds
 * the fixed rules, then adds two per catalog table and one per yearly archive among the given
 * table names. pruefeDatenbank opens the file, runs SQLite's integrity check and every rule, and
 * keeps one line for each rule that found rows.
 */
#include "tests/app/streifzugregeln.h"

#include <QRegularExpression>

#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"

namespace streifzug {

namespace {

// Parts of Qt's warnings that only a broken state gives.
const char* const kKaputt[] = {
    "does not belong to this view",   // commitData / closeEditor with a foreign editor
    "QSortFilterProxyModel",          // invalid inserted or removed rows, broken mapping
    "persistent model index",
    "wrong thread",
    "different thread",
    "another thread",
    "QObject::connect:",
    "QObject::disconnect:",
    "QObject::setParent:",
    "QObject::installEventFilter:",
    "Recursive repaint",
    "ASSERT",
    "No such method",
    "Cannot create children",
    "QPainter::begin: A paint device can only be painted by one painter",
    "QAbstractItemModel::endResetModel",
    "QAbstractItemModel::endInsertRows",
    "QAbstractItemModel::endRemoveRows",
};

// A week text: "01" to "52" (with null: "00" too), or empty.
QString wocheFalsch(const QString& feld, bool nullWoche)
{
    // %2 is the lowest allowed week. For example, "07" passes, "7" fails the GLOB, "53" fails the
    // BETWEEN, and "00" fails unless nullWoche is set. NULL and '' make the whole condition false,
    // so callers that forbid an empty week must add that test themselves.
    return QStringLiteral("(%1 IS NOT NULL AND %1 <> '' AND NOT (%1 GLOB '[0-9][0-9]' AND CAST(%1 AS INTEGER) BETWEEN %2 AND 52))")
        .arg(feld, nullWoche ? QStringLiteral("0") : QStringLiteral("1"));
}

// Builds a condition that is true when the field is not exactly n characters long or holds a
// non-digit. For n = 4, "2024" gives false, while "24" and "20a4" give true.
QString ziffern(const QString& feld, int n)
{
    // For a NULL field, length() is NULL and the condition does not select the row. This is why
    // the LaufendeNummer rule adds an explicit IS NULL test.
    return QStringLiteral("(length(%1) <> %2 OR %1 GLOB '*[^0-9]*')").arg(feld, QString::number(n));
}

}  // namespace

// Critical and fatal messages always count as broken, and debug and info messages never do. A
// warning counts only when its text contains one of the kKaputt fragments, matched
// case-sensitively.
bool kaputterZustand(QtMsgType typ, const QString& text)
{
    if (typ == QtCriticalMsg || typ == QtFatalMsg) return true;
    if (typ != QtWarningMsg) return false;
    for (const char* k : kKaputt)
        if (text.contains(QLatin1String(k))) return true;
    return false;
}

// tabellen is used only to find the yearly archives. The catalog tables come from the schema, so
// they get rules even when they are absent from tabellen.
QList<Regel> gespeicherteWerte(const QStringList& tabellen)
{
    // The 'LastIndex' row is the counter row, so it is left out of the key and folder checks. A
    // folder is a row with FileTyp 'O', and a position's component must be a row with FileTyp 'F'.
    // In the NOCASE rule, a name that equals its capitals and differs from its lower case counts
    // 0. So "Meier" with "MEIER" sums to 1 and passes, while "Meier" with "meier" sums to 2 and is
    // reported. A name without letters, such as "123", counts 1.
    QList<Regel> r{
        {QStringLiteral("ProtokollKopf: Schlüssel doppelt"),
         QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] GROUP BY [FileIndex] HAVING count(*) > 1")},
        {QStringLiteral("ProtokollKopf: Schlüssel nicht zehnstellig"),
         QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] WHERE [FileIndex] <> 'LastIndex' AND ") +
             ziffern(QStringLiteral("[FileIndex]"), 10)},
        {QStringLiteral("ProtokollKopf: Zählerzeile fehlt oder ist doppelt"),
         QStringLiteral("SELECT 'LastIndex' WHERE (SELECT count(*) FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex') <> 1")},
        {QStringLiteral("ProtokollKopf: Eintrag ohne übergeordneten Ordner"),
         QStringLiteral("SELECT [FileIndex] || ' ' || [Text] FROM [ProtokollKopf] k WHERE [FileIndex] <> 'LastIndex' AND "
                        "[FileAbove] NOT IN ('ROOTProtok','ROOTKatalo') AND NOT EXISTS (SELECT 1 FROM [ProtokollKopf] o "
                        "WHERE o.[FileIndex] = k.[FileAbove] AND o.[FileTyp] = 'O')")},
        {QStringLiteral("ProtokollKopf: Woche außerhalb 01–52"),
         QStringLiteral("SELECT [FileIndex] || ' ' || [Text] FROM [ProtokollKopf] WHERE [FileIndex] <> 'LastIndex' AND (") +
             wocheFalsch(QStringLiteral("[BezugsWoche]"), false) + QStringLiteral(" OR ") +
             wocheFalsch(QStringLiteral("[KeineWartungWocheVon1]"), false) + QStringLiteral(" OR ") +
             wocheFalsch(QStringLiteral("[KeineWartungWocheBis1]"), false) + QStringLiteral(" OR ") +
             wocheFalsch(QStringLiteral("[KeineWartungWocheVon2]"), false) + QStringLiteral(" OR ") +
             wocheFalsch(QStringLiteral("[KeineWartungWocheBis2]"), false) + QStringLiteral(")")},
        {QStringLiteral("ProtokollPositionen: Schlüssel doppelt"),
         QStringLiteral("SELECT [TeNummer] || '/' || [Objekt] || '/' || [Anweisung] FROM [ProtokollPositionen] "
                        "GROUP BY [TeNummer], [Objekt], [Anweisung] HAVING count(*) > 1")},
        {QStringLiteral("ProtokollPositionen: Position einer Komponente, die es nicht gibt"),
         QStringLiteral("SELECT DISTINCT [TeNummer] FROM [ProtokollPositionen] p WHERE NOT EXISTS (SELECT 1 FROM "
                        "[ProtokollKopf] k WHERE k.[FileIndex] = p.[TeNummer] AND k.[FileTyp] = 'F')")},
        {QStringLiteral("ProtokollPositionen: Objekt nicht sechsstellig oder Anweisung nicht vierstellig"),
         QStringLiteral("SELECT [TeNummer] || '/' || [Objekt] || '/' || [Anweisung] FROM [ProtokollPositionen] WHERE ") +
             ziffern(QStringLiteral("[Objekt]"), 6) + QStringLiteral(" OR ") + ziffern(QStringLiteral("[Anweisung]"), 4)},
        {QStringLiteral("ProtokollPositionen: Betriebszustand nicht R, L oder X"),
         QStringLiteral("SELECT [TeNummer] || '/' || [Objekt] || '/' || [Anweisung] || ': ' || [Betriebszustand] FROM "
                        "[ProtokollPositionen] WHERE [Betriebszustand] IS NOT NULL AND [Betriebszustand] NOT IN ('','R','L','X')")},
        {QStringLiteral("Auftrag: Schlüssel doppelt"),
         QStringLiteral("SELECT [TeIndex] || ' ' || [Jahr] || '/' || [Woche] || ' ' || [Objekt] || '/' || [Anweisung] FROM "
                        "[Auftrag] GROUP BY [TeIndex], [Jahr], [Woche], [Objekt], [Anweisung] HAVING count(*) > 1")},
        {QStringLiteral("Auftrag: Auftrag einer gelöschten Komponente"),
         QStringLiteral("SELECT DISTINCT [TeIndex] || ' ' || [KompBezeichnung] FROM [Auftrag] a WHERE NOT EXISTS (SELECT 1 "
                        "FROM [ProtokollKopf] k WHERE k.[FileIndex] = a.[TeIndex])")},
        {QStringLiteral("Auftrag: Woche außerhalb 00–52 oder Jahr nicht vierstellig"),
         QStringLiteral("SELECT DISTINCT [Jahr] || '/' || [Woche] FROM [Auftrag] WHERE ") +
             wocheFalsch(QStringLiteral("[Woche]"), true) + QStringLiteral(" OR [Woche] IS NULL OR [Woche] = '' OR ") +
             ziffern(QStringLiteral("[Jahr]"), 4)},
        {QStringLiteral("Auftrag: Rückmeldung nicht J/N oder Befund unbekannt"),
         QStringLiteral("SELECT DISTINCT [Rückmeldung] || '/' || ifnull([Befund], '-') FROM [Auftrag] WHERE [Rückmeldung] NOT IN "
                        "('J','N') OR ([Befund] IS NOT NULL AND [Befund] NOT IN ('','R','F','S'))")},
        {QStringLiteral("Erfassung: Schlüssel doppelt"),
         QStringLiteral("SELECT [Name] || ' ' || [IdentNr] || ' ' || [LaufendeNummer] FROM [Erfassung] GROUP BY [Name], "
                        "[IdentNr], [LaufendeNummer] HAVING count(*) > 1")},
        {QStringLiteral("Erfassung: laufende Nummer nicht fünfstellig"),
         QStringLiteral("SELECT [IdentNr] || ' ' || ifnull([LaufendeNummer], 'Null') FROM [Erfassung] WHERE [LaufendeNummer] "
                        "IS NULL OR ") + ziffern(QStringLiteral("[LaufendeNummer]"), 5)},
        {QStringLiteral("Erfassung: Minuten außerhalb 0–59"),
         QStringLiteral("SELECT [IdentNr] || ' ' || [LaufendeNummer] || ': ' || [Minuten] FROM [Erfassung] WHERE [Minuten] IS "
                        "NOT NULL AND [Minuten] <> '' AND ([Minuten] GLOB '*[^0-9]*' OR CAST([Minuten] AS INTEGER) > 59)")},
        {QStringLiteral("WartungsfreieZeit: Woche außerhalb 01–52 oder von nach bis"),
         QStringLiteral("SELECT ifnull([WocheVon], 'Null') || '-' || ifnull([WocheBis], 'Null') FROM [WartungsfreieZeit] WHERE ") +
             wocheFalsch(QStringLiteral("[WocheVon]"), false) + QStringLiteral(" OR ") +
             wocheFalsch(QStringLiteral("[WocheBis]"), false) +
             QStringLiteral(" OR ([WocheVon] <> '' AND [WocheBis] <> '' AND CAST([WocheVon] AS INTEGER) > CAST([WocheBis] AS "
                            "INTEGER))")},
        {QStringLiteral("User: Name leer oder doppelt"),
         QStringLiteral("SELECT ifnull([Name], 'Null') FROM [User] GROUP BY [Name] COLLATE BINARY HAVING count(*) > 1 OR "
                        "ifnull([Name], '') = ''")},
        // Names that differ only in case are one name to the login. Another
        // program writes a user's name in capitals beside him (the walk's
        // other program does): such a name is its own, not the program's.
        {QStringLiteral("User: Name in anderer Schreibweise doppelt"),
         QStringLiteral("SELECT group_concat([Name], ' / ') FROM [User] GROUP BY [Name] COLLATE NOCASE HAVING sum(CASE WHEN "
                        "[Name] = upper([Name]) COLLATE BINARY AND [Name] <> lower([Name]) COLLATE BINARY THEN 0 ELSE 1 END) > 1")},
    };
    // Catalog trees hang from 'ROOT' rather than ProtokollKopf's two roots. The table name is
    // quoted because it is pasted into the query text.
    for (const QString& k : db::schema::catalogTables()) {
        const QString q = db::Database::quoteName(k);
        r << Regel{k + QStringLiteral(": Schlüssel doppelt"),
                   QStringLiteral("SELECT [FileIndex] FROM %1 GROUP BY [FileIndex] HAVING count(*) > 1").arg(q)}
          << Regel{k + QStringLiteral(": Eintrag ohne übergeordneten Ordner"),
                   QStringLiteral("SELECT [FileIndex] || ' ' || [Text] FROM %1 k WHERE [FileIndex] <> 'LastIndex' AND "
                                  "[FileAbove] <> 'ROOT' AND NOT EXISTS (SELECT 1 FROM %1 o WHERE o.[FileIndex] = "
                                  "k.[FileAbove] AND o.[FileTyp] = 'O')")
                       .arg(q)};
    }
    // An archive is "Rückmeldungen" followed by exactly four digits. A NULL or empty week is
    // reported here explicitly, because wocheFalsch lets it pass.
    static const QRegularExpression archiv(QStringLiteral("^Rückmeldungen\\d{4}$"));
    for (const QString& t : tabellen)
        if (archiv.match(t).hasMatch())
            r << Regel{t + QStringLiteral(": Woche außerhalb 01–52"),
                       QStringLiteral("SELECT DISTINCT ifnull([Woche], 'Null') FROM %1 WHERE [Woche] IS NULL OR [Woche] = '' OR ")
                               .arg(db::Database::quoteName(t)) +
                           wocheFalsch(QStringLiteral("[Woche]"), false)};
    return r;
}

// Returns one line per finding and an empty list when everything holds.
QStringList pruefeDatenbank(const QString& pfad)
{
    QStringList befunde;
    try {
        // Any DbError raised by the open or by a query ends the checks. The lines gathered before
        // it are kept, and one line describing the error is added.
        auto d = db::Database::open(pfad, {false, true});
        // Anything other than the text "ok" is recorded as a finding, exactly as it came back.
        const QString integritaet = d->scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (integritaet != QLatin1String("ok")) befunde << QStringLiteral("PRAGMA integrity_check: ") + integritaet;
        for (const Regel& regel : gespeicherteWerte(d->tableNames())) {
            // The query asks for one row more than is shown, so a sixth row reveals that more
            // exist. For example, eight offending rows yield six, and the finding shows five
            // values followed by "…".
            const QList<QVariantList> zeilen = d->query(regel.sql + QStringLiteral(" LIMIT 6"));
            if (zeilen.isEmpty()) continue;
            QStringList werte;
            for (int i = 0; i < zeilen.size() && i < 5; ++i) werte << zeilen[i].value(0).toString();
            if (zeilen.size() > 5) werte << QStringLiteral("…");
            befunde << regel.name + QStringLiteral(": ") + werte.join(QStringLiteral(", "));
        }
    } catch (const db::DbError& e) {
        // The error's number and description identify the failure, since no rule result is
        // available past this point.
        befunde << QStringLiteral("Datenbank nicht lesbar: Fehler Nummer %1, %2").arg(e.number()).arg(e.description());
    }
    return befunde;
}

}  // namespace streifzug
