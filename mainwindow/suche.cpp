/*
 * Builds and runs the search-view query over ProtokollKopf and produces the texts shown around it.
 * BuildSearchQuery turns the filter boxes into parameterised SQL with one case-insensitive LIKE
 * for each box that is set. Box 0 always comes first, followed by the boxes listed in kopfIndex
 * from position 1 on. Every pattern is test-parsed with db::likeMatch before a query runs, so a
 * bad pattern fails the same way whether or not any rows exist. MusterProblem explains such a
 * pattern to the user, and FilterBeschreibung describes the boxes in the same order as the query.
 */
#include "mainwindow/suche.h"

#include "core/datahelpers.h"
#include "core/options.h"
#include "db/dberror.h"
#include "db/textcompare.h"

namespace mainwindow::suche {

QString BoxField(int box)
{
    if (box == 0) return QStringLiteral("Text");
    return options::fieldName(box);
}

bool FilterSet(const QString& text)
{
    // Whitespace alone or a lone "*" means no filter: "  * " is not set, while "*a" is.
    const QString t = text.trimmed();
    return !t.isEmpty() && t != QLatin1String("*");
}

namespace {

void addFilter(SearchQuery& q, int box, const QString& text)
{
    const QString field = BoxField(box);
    // An empty field name or unset text adds nothing; a set text goes into the parameter
    // untrimmed.
    if (field.isEmpty() || !FilterSet(text)) return;
    // UCASE on both sides makes the match case-insensitive; each placeholder gets exactly one
    // parameter, appended in the same order.
    q.sql += QStringLiteral(" AND UCASE(") + db::Database::quoteName(field) + QStringLiteral(") LIKE UCASE(?)");
    q.params << text;
}

}  // namespace

SearchQuery BuildSearchQuery(int mainMode, const QStringList& boxTexts, const QVector<int>& kopfIndex)
{
    SearchQuery q;
    q.sql = QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileTyp] = ?");
    // Parameter 0 is always the file type "F", and CheckPatterns skips it by starting at index 1.
    q.params << QStringLiteral("F");
    // Mode 2 keeps Katalog 0, mode 3 keeps Katalog 1; other modes add no Katalog condition.
    if (mainMode == 2 || mainMode == 3) {
        q.sql += QStringLiteral(" AND [Katalog] = ?");
        q.params << (mainMode == 2 ? QStringLiteral("0") : QStringLiteral("1"));
    }
    addFilter(q, 0, boxTexts.value(0));
    // Position 0 of kopfIndex is never read, since box 0 was handled above. Example: kopfIndex {0,
    // 4}, box 0 "Pumpe*" and box 4 empty give the parameters "F" and "Pumpe*" only.
    for (int i = 1; i < kopfIndex.size(); ++i) {
        const int k = kopfIndex[i];
        if (k >= 1 && k < kBoxCount) addFilter(q, k, boxTexts.value(k));
    }
    q.sql += QStringLiteral(" ORDER BY [Text]");
    return q;
}

// A pattern the engine cannot read fails here, also when no row would ever
// reach its comparison.
void CheckPatterns(const SearchQuery& query)
{
    // Skips "F"; a Katalog value "0" or "1" parses as a plain pattern.
    for (int i = 1; i < query.params.size(); ++i) {
        const QString pattern = query.params[i].toString();
        try {
            // Matching against an empty string only tests whether the pattern parses; the result
            // is ignored.
            db::likeMatch(QString(), pattern);
        } catch (const db::PatternError&) {
            throw db::DbError(db::errSyntaxInExpression,
                              QStringLiteral("Ungültiges Muster '%1' in Abfrageausdruck.").arg(pattern));
        }
    }
}

namespace {

// What is wrong with a pattern the engine cannot read, in a sentence.
QString musterFehler(const QString& muster)
{
    // Example: "[9-1]" gives the set "9-1", and at k 0 '9' compares greater than '1', so the
    // reversed-range sentence names "9-1". "[!]" skips the '!' and finds ']' at j, which gives the
    // empty-set sentence.
    for (qsizetype i = muster.indexOf(QLatin1Char('[')); i >= 0; i = muster.indexOf(QLatin1Char('['), i + 1)) {
        qsizetype j = i + 1;
        if (j < muster.size() && muster[j] == QLatin1Char('!')) ++j;
        const qsizetype zu = muster.indexOf(QLatin1Char(']'), j);
        if (zu < 0)
            return QStringLiteral("Zur eckigen Klammer „[“ fehlt die schließende „]“.");
        if (zu == j) return QStringLiteral("Zwischen den eckigen Klammern „[“ und „]“ steht kein Zeichen.");
        const QString satz = muster.mid(j, zu - j);
        for (qsizetype k = 0; k + 2 < satz.size(); ++k)
            if (satz[k + 1] == QLatin1Char('-') && db::compareText(satz.mid(k, 1), satz.mid(k + 2, 1)) > 0)
                return QStringLiteral("Der Bereich „%1“ läuft rückwärts; ein Bereich beginnt mit dem kleineren Zeichen.")
                    .arg(satz.mid(k, 3));
        // The search resumes after the closing bracket, so a '[' inside a set never starts a new
        // one.
        i = zu;
    }
    return QStringLiteral("Das Muster kann nicht gelesen werden.");
}

}  // namespace

QString MusterProblem(const QStringList& boxTexts, const QVector<int>& kopfIndex)
{
    // The boxes in the order BuildSearchQuery takes them.
    QVector<int> boxen{0};
    for (int i = 1; i < kopfIndex.size(); ++i)
        if (kopfIndex[i] >= 1 && kopfIndex[i] < kBoxCount) boxen << kopfIndex[i];
    // Only the first unreadable box is reported; an empty result means every set pattern parses.
    for (const int box : std::as_const(boxen)) {
        const QString text = boxTexts.value(box);
        if (!FilterSet(text)) continue;
        try {
            db::likeMatch(QString(), text);
        } catch (const db::PatternError&) {
            QString feld = FilterLabel(box);
            // "Ident-Nr.:" becomes "Ident-Nr." inside the quotation marks.
            if (feld.endsWith(QLatin1Char(':'))) feld.chop(1);
            return QStringLiteral("Das Suchmuster '%1' im Feld „%2“ kann nicht gelesen werden. %3 Eckige Klammern "
                                  "stehen für eines der Zeichen zwischen ihnen, z. B. „[1-3]“ für 1, 2 oder 3. "
                                  "Berichtigen Sie das Muster oder lassen Sie die Klammern weg, und suchen Sie dann "
                                  "noch einmal.")
                .arg(text, feld, musterFehler(text));
        }
    }
    return QString();
}

db::Recordset RunSearch(const std::shared_ptr<db::Database>& database, const SearchQuery& query)
{
    // Checked before opening, so a bad pattern fails as a DbError before the engine sees it.
    CheckPatterns(query);
    return database->openRecordset(query.sql, db::RecordsetType::Snapshot, query.params);
}

db::Recordset& RunSearch(db::DataControl& data, const SearchQuery& query)
{
    // Runs before the keeper is created, so a bad pattern leaves the control untouched.
    CheckPatterns(query);
    // The control may read its rows only when they are needed: the hits are
    // read here, before they stand for its rows, so that a read that fails
    // leaves the control with its former source and the rows it had read.
    DataControlKeeper vorher(data);
    data.setRecordSource(query.sql, query.params);
    data.setRecordsetType(db::RecordsetType::Snapshot);
    data.refresh();
    (void)data.recordset().recordCount();
    vorher.keep();
    return data.recordset();
}

QString SearchErrorText(int number, const QString& description, db::Vorhaben vorhaben)
{
    // A non-empty text from momentText wins; otherwise the number and the description are shown as
    // given.
    if (const QString m = db::momentText(number, description, vorhaben); !m.isEmpty()) return m;
    return QStringLiteral("Es ist ein Fehler aufgetreten. Fehler Nummer: ") + QString::number(number) +
           QStringLiteral(". Beschreibung: ") + description;
}

QString FoundText(int count)
{
    // The same plural for every count: 1 gives "1 Einträge gefunden."
    return QString::number(count) + QStringLiteral(" Einträge gefunden.");
}

QString FilterLabel(int box)
{
    static const char* const labels[kBoxCount] = {
        "Name:",          "Bezugswoche:",   "Bezugsjahr:",   "Kostenstelle:", "Ident-Nr.:",
        "Klassifizierung:", "Standort:",    "Lokalisierung:", "Hersteller:",  "Typ:",
        "Inspekteur:",    "WI-Steuerung:",  "Laufweg:",      "Option:",       "Keine Wartung:",
        "Von Woche 1:",   "Bis Woche 1:",   "Von Woche 2:",  "Bis Woche 2:"};
    return box >= 0 && box < kBoxCount ? QString::fromUtf8(labels[box]) : QString();
}

QString FilterBeschreibung(const QStringList& boxTexts, const QVector<int>& kopfIndex)
{
    // The boxes in the order BuildSearchQuery takes them.
    QVector<int> boxen{0};
    for (int i = 1; i < kopfIndex.size(); ++i)
        if (kopfIndex[i] >= 1 && kopfIndex[i] < kBoxCount) boxen << kopfIndex[i];
    QStringList teile;
    for (const int box : std::as_const(boxen))
        if (FilterSet(boxTexts.value(box))) teile << FilterLabel(box) + QLatin1Char(' ') + boxTexts.value(box);
    return teile.isEmpty() ? QStringLiteral("ohne Filter") : teile.join(QStringLiteral("; "));
}

QString LetzteSucheText(const QString& filterBeschreibung)
{
    return QStringLiteral("Die Liste zeigt die Treffer der letzten Suche (") + filterBeschreibung + QStringLiteral(").");
}

}  // namespace mainwindow::suche
