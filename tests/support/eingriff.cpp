/*
 * Builds, for tests, the SQL statements by which another program alters a record that the program
 * under test holds in its database. planeEingriff opens the database at a path and checks that the
 * record's key matches a row. It picks unused key and column values through freieWerte, and new
 * field values through andererWert. It then fills a FremdeZeile and hands it to the Database
 * overload of eingriff, which turns each kind of change into statements; komponenteUmschluesseln
 * and leeresFeldFuellen plan their two kinds themselves. moeglich, wieBeurteilt and fehlerNach say
 * in advance whether a kind applies, which kind it is judged as, and which error code is expected
 * after it. Only eingreifen runs statements, through anderesProgrammSchreibt.
 */
#include "tests/support/eingriff.h"

#include <QDebug>
#include <QRegularExpression>

#include "db/database.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "core/password.h"

namespace qortest {

// A German description for each kind of change; a value no case names gets an empty string.
QString inWorten(Eingriff e)
{
    switch (e) {
    case Eingriff::Geloescht: return QStringLiteral("gelöscht");
    case Eingriff::Umgeschluesselt: return QStringLiteral("Schlüssel geändert");
    case Eingriff::Verschoben: return QStringLiteral("Zeilen davor eingefügt");
    case Eingriff::Ersetzt: return QStringLiteral("ersetzt");
    case Eingriff::Umgebaut: return QStringLiteral("umgebaut");
    case Eingriff::AlterSchluesselBelegt: return QStringLiteral("Schlüssel geändert, der alte neu belegt");
    case Eingriff::NeuGeschrieben: return QStringLiteral("gelöscht und anders neu geschrieben");
    case Eingriff::FeldGeaendert: return QStringLiteral("Feld geändert");
    case Eingriff::Zwilling: return QStringLiteral("Schlüssel geändert, eine gleiche Kopie unter dem alten");
    case Eingriff::LeerGefuellt: return QStringLiteral("leeres Feld gefüllt");
    case Eingriff::KomponenteUmgeschluesselt: return QStringLiteral("Komponente mit ihren Positionen umgeschlüsselt");
    case Eingriff::AngemeldeterNeu: return QStringLiteral("Angemeldeter gelöscht und gleich neu geschrieben");
    case Eingriff::GleichNeuGeschrieben: return QStringLiteral("gelöscht und gleich aussehend neu geschrieben");
    }
    return QString();
}

// Maps the compound kinds onto the plain kind whose outcome they share, e.g. Zwilling is judged as
// AlterSchluesselBelegt and both kinds of rewrite as NeuGeschrieben; every other kind maps to
// itself.
Eingriff wieBeurteilt(Eingriff e)
{
    switch (e) {
    case Eingriff::Zwilling: return Eingriff::AlterSchluesselBelegt;
    case Eingriff::LeerGefuellt: return Eingriff::FeldGeaendert;
    case Eingriff::KomponenteUmgeschluesselt: return Eingriff::Umgeschluesselt;
    case Eingriff::AngemeldeterNeu:
    case Eingriff::GleichNeuGeschrieben: return Eingriff::NeuGeschrieben;
    default: return e;
    }
}

namespace {
// The column of a record's key that holds its component's key: FileIndex
// of a plant row, TeNummer of a position; "" for none.
QString komponentenspalte(const Datensatz& d)
{
    // Returns the first key column in key order that matches, in the key's own spelling: FileIndex
    // counts only in ProtokollKopf, TeNummer in any table.
    for (const auto& k : d.schluessel)
        if ((d.tabelle.compare(QLatin1String("ProtokollKopf"), Qt::CaseInsensitive) == 0 &&
             k.first.compare(QLatin1String("FileIndex"), Qt::CaseInsensitive) == 0) ||
            k.first.compare(QLatin1String("TeNummer"), Qt::CaseInsensitive) == 0)
            return k.first;
    return QString();
}

// The column of d the window does not show: its verborgen, or the last
// column of text of its table (in the program's schema) outside the key,
// its feld (or "Text") and its eigen; "" for none.
QString verborgeneSpalte(const Datensatz& d)
{
    // An explicit verborgen wins over the search in the schema.
    if (!d.verborgen.isEmpty()) return d.verborgen;
    const auto in = [](const QString& name, const QStringList& liste) { return liste.contains(name, Qt::CaseInsensitive); };
    QStringList ausser = d.eigen;
    // "Text" stands in when no feld is set, the same default that feldVon uses.
    ausser << (d.feld.isEmpty() ? QStringLiteral("Text") : d.feld);
    for (const auto& k : d.schluessel) ausser << k.first;
    for (const db::TableDef& t : db::schema::allTables()) {
        if (t.name.compare(d.tabelle, Qt::CaseInsensitive) != 0) continue;
        // Scanning from the last field backwards yields the last qualifying column. E.g. text
        // fields A, B, C with C in the key give B.
        for (qsizetype i = t.fields.size() - 1; i >= 0; --i)
            if (t.fields.at(i).type == db::FieldType::Text && !in(t.fields.at(i).name, ausser)) return t.fields.at(i).name;
    }
    return QString();
}
}  // namespace

// These three kinds write a column besides the key, so moeglich and planeEingriff refuse them when
// no such column exists.
bool brauchtFeld(Eingriff e)
{
    return e == Eingriff::AlterSchluesselBelegt || e == Eingriff::NeuGeschrieben || e == Eingriff::FeldGeaendert;
}

// The four special kinds have their own tests. For the rest, a kind that writes no extra column,
// or a record naming its feld, is always possible. Otherwise the table must have a Text column
// that is not in the key.
bool moeglich(const Datensatz& d, Eingriff e)
{
    if (e == Eingriff::GleichNeuGeschrieben) return !verborgeneSpalte(d).isEmpty();
    if (e == Eingriff::KomponenteUmgeschluesselt) return !komponentenspalte(d).isEmpty();
    if (e == Eingriff::AngemeldeterNeu) return d.angemeldet && d.tabelle.compare(QLatin1String("User"), Qt::CaseInsensitive) == 0;
    if (e == Eingriff::LeerGefuellt) return d.ganzeZeile;
    if (!brauchtFeld(e) || !d.feld.isEmpty()) return true;
    // A key that holds Text leaves no Text column outside the key to change.
    for (const auto& k : d.schluessel)
        if (k.first.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) return false;
    // Searches the program's schema, not the opened file, since no database is at hand here.
    for (const db::TableDef& t : db::schema::allTables())
        if (t.name.compare(d.tabelle, Qt::CaseInsensitive) == 0)
            for (const db::FieldDef& f : t.fields)
                if (f.name.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// E.g. {"12", "A"} gives "12/A"; an empty list gives "".
QString schluesselworte(const QStringList& werte)
{
    return werte.join(QLatin1Char('/'));
}

QString schluesselworte(const Datensatz& d)
{
    QStringList w;
    for (const auto& k : d.schluessel) w << k.second.toString();
    return schluesselworte(w);
}

// Only deletion maps to errRecordDeleted. Verschoben and Umgebaut move rowids but keep each
// record's key and content, so 0 (no error) is expected. Every other kind maps to
// errRecordChanged.
int fehlerNach(Eingriff e)
{
    switch (e) {
    case Eingriff::Geloescht: return db::errRecordDeleted;
    case Eingriff::Verschoben:
    case Eingriff::Umgebaut: return 0;
    case Eingriff::Umgeschluesselt:
    case Eingriff::Ersetzt:
    case Eingriff::AlterSchluesselBelegt:
    case Eingriff::NeuGeschrieben:
    case Eingriff::FeldGeaendert:
    case Eingriff::Zwilling:
    case Eingriff::LeerGefuellt:
    case Eingriff::KomponenteUmgeschluesselt:
    case Eingriff::AngemeldeterNeu:
    case Eingriff::GleichNeuGeschrieben: break;
    }
    return db::errRecordChanged;
}

// Turns one kind of change into statements for z's rows. Values are bound in the order their
// placeholders appear, which is why, e.g., the SET values precede the WHERE values. The column
// list comes from the opened database's table definition, so INSERT … SELECT copies every declared
// column but not the rowid.
QList<FremdeAnweisung> eingriff(db::Database& d, const FremdeZeile& z, Eingriff e)
{
    const QString t = db::Database::quoteName(z.tabelle);
    QStringList spalten;
    for (const db::FieldDef& f : d.tableDef(z.tabelle).fields) spalten << db::Database::quoteName(f.name);
    const QString liste = spalten.join(QLatin1Char(','));
    switch (e) {
    // A single statement, bound to the key values.
    case Eingriff::Geloescht: return {{QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte}};
    case Eingriff::Umgeschluesselt:
        return {{QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, z.neuerSchluessel, z.bedingung), z.neuerSchluesselWerte + z.werte}};
    case Eingriff::Verschoben: {
        // The table copied aside with a mark on the chosen rows, emptied,
        // the new rows put first, then every row again in its order: rowids
        // count anew.
        QList<FremdeAnweisung> a{
            {QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT (%1) AS [qortest_treffer], * FROM %2 ORDER BY rowid")
                 .arg(z.bedingung, t),
             z.werte},
            {QStringLiteral("DELETE FROM %1").arg(t), {}}};
        // The table is empty when davor runs, so the new rows come before every old row in rowid
        // order. Their WHERE [qortest_treffer] reads the mark set by the first statement.
        a << z.davor;
        // Naming only the table's columns leaves the mark behind. ORDER BY rowid on the copy keeps
        // the old order, because the copy was filled in rowid order.
        a << FremdeAnweisung{QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [qortest_alt] ORDER BY rowid").arg(t, liste), {}}
          << FremdeAnweisung{QStringLiteral("DROP TABLE [qortest_alt]"), {}};
        return a;
    }
    // The chosen rows are copied with their rowids and deleted. The copy is given the new key and
    // content, then put back at the same rowids.
    case Eingriff::Ersetzt: {
        // Another record at each of the chosen rows' rowids.
        QString set = z.neuerSchluessel;
        // The comma is added only when both parts are present.
        if (!z.andererInhalt.isEmpty()) set += (set.isEmpty() ? QString() : QStringLiteral(", ")) + z.andererInhalt;
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT rowid AS [qortest_rowid], * FROM %1 WHERE %2")
                     .arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte},
                {QStringLiteral("UPDATE [qortest_alt] SET %1").arg(set), z.neuerSchluesselWerte + z.andererInhaltWerte},
                {QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT [qortest_rowid],%2 FROM [qortest_alt]").arg(t, liste), {}},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    }
    // Each row takes the next larger rowid, and the largest takes the smallest. E.g. rowids 1, 2,
    // 5 become 2, 5, 1. Negating first moves every positive rowid out of the way of the second
    // UPDATE.
    case Eingriff::Umgebaut:
        // Through the negative rowids, so that no two rows meet on one.
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_neu] ([alt] INTEGER PRIMARY KEY, [neu] INTEGER)"), {}},
                {QStringLiteral("INSERT INTO [qortest_neu] SELECT rowid, coalesce(lead(rowid) OVER (ORDER BY rowid), "
                                "(SELECT min(rowid) FROM %1)) FROM %1")
                     .arg(t),
                 {}},
                {QStringLiteral("UPDATE %1 SET rowid = -rowid").arg(t), {}},
                {QStringLiteral("UPDATE %1 SET rowid = (SELECT [neu] FROM [qortest_neu] WHERE [alt] = -%1.rowid)").arg(t), {}},
                {QStringLiteral("DROP TABLE [qortest_neu]"), {}}};
    // The copy is taken before the rekey, so it still holds the old key. The originals keep their
    // rowids under the new key, while the altered copies, inserted without rowid, get fresh ones.
    case Eingriff::AlterSchluesselBelegt:
        // The rows renumbered; copies of them with other values under the
        // old key, at new rowids.
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, z.neuerSchluessel, z.bedingung), z.neuerSchluesselWerte + z.werte},
                {QStringLiteral("UPDATE [qortest_alt] SET %1").arg(z.andererInhalt), z.andererInhaltWerte},
                {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [qortest_alt]").arg(t, liste), {}},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    // qortest_max is read before the delete, so the rowids continue past the largest that existed.
    // E.g. a max of 40 and two rows give 41 and 42, in the rows' old order.
    case Eingriff::NeuGeschrieben:
    case Eingriff::GleichNeuGeschrieben:
        // The rows deleted; other records under their keys, at rowids
        // beyond every row's (never the old ones, which the largest would
        // get again).
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT rowid AS [qortest_rowid], (SELECT max(rowid) FROM %1) "
                                "AS [qortest_max], * FROM %1 WHERE %2")
                     .arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte},
                {QStringLiteral("UPDATE [qortest_alt] SET %1").arg(z.andererInhalt), z.andererInhaltWerte},
                {QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT [qortest_max] + row_number() OVER (ORDER BY [qortest_rowid]),%2 "
                                "FROM [qortest_alt]")
                     .arg(t, liste),
                 {}},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    // andererInhaltWerte comes before werte because the SET placeholders precede those of the
    // WHERE.
    case Eingriff::FeldGeaendert:
    case Eingriff::LeerGefuellt:
        return {{QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, z.andererInhalt, z.bedingung), z.andererInhaltWerte + z.werte}};
    // Like AlterSchluesselBelegt, but the copy under the old key is left unchanged.
    case Eingriff::Zwilling:
        // The rows renumbered; copies of them with every value under the
        // old key, at new rowids.
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT * FROM %1 WHERE %2 ORDER BY rowid").arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(t, z.neuerSchluessel, z.bedingung), z.neuerSchluesselWerte + z.werte},
                {QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM [qortest_alt]").arg(t, liste), {}},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    // Unlike NeuGeschrieben, the rows return to their own rowids.
    case Eingriff::AngemeldeterNeu:
        // The rows deleted and written again at their rowids, with what
        // andererInhalt sets (another password).
        return {{QStringLiteral("CREATE TEMP TABLE [qortest_alt] AS SELECT rowid AS [qortest_rowid], * FROM %1 WHERE %2").arg(t, z.bedingung),
                 z.werte},
                {QStringLiteral("DELETE FROM %1 WHERE %2").arg(t, z.bedingung), z.werte},
                {QStringLiteral("UPDATE [qortest_alt] SET %1").arg(z.andererInhalt), z.andererInhaltWerte},
                {QStringLiteral("INSERT INTO %1 (rowid,%2) SELECT [qortest_rowid],%2 FROM [qortest_alt]").arg(t, liste), {}},
                {QStringLiteral("DROP TABLE [qortest_alt]"), {}}};
    case Eingriff::KomponenteUmgeschluesselt:
        // Spelled out by planeEingriff (several tables).
        break;
    }
    // Only KomponenteUmgeschluesselt reaches this point, and gets no statements.
    return {};
}

// Reports what anderesProgrammSchreibt reports. d serves only for the table's columns.
bool eingreifen(db::Database& d, const QString& pfad, const FremdeZeile& z, Eingriff e)
{
    return anderesProgrammSchreibt(pfad, eingriff(d, z, e));
}

namespace {

// "[k1] = ? AND [k2] = ?", compared as the program compares its texts.
QString bedingung(const Datensatz& d, const QString& tabelle = QString())
{
    // With a table name, each column is qualified, e.g. "t.[A] = ? AND t.[B] = ?".
    QStringList c;
    for (const auto& [spalte, wert] : d.schluessel)
        c << (tabelle.isEmpty() ? QString() : tabelle + QLatin1Char('.')) + db::Database::quoteName(spalte) +
                 QStringLiteral(" = ?");
    return c.join(QStringLiteral(" AND "));
}

// The values in key order, matching bedingung's placeholders.
QVariantList werte(const Datensatz& d)
{
    QVariantList w;
    for (const auto& k : d.schluessel) w << k.second;
    return w;
}

}  // namespace

namespace {

// Values for a column that no row holds together with the other columns of
// d's key (for the key's last column) or at all (for another column).
QStringList freieWerte(db::Database& db, const Datensatz& d, const QString& spalte, const QString& alt, int anzahl)
{
    QStringList frei;
    // Requires a non-empty key, since last() is taken unchecked.
    const bool imSchluessel = d.schluessel.last().first.compare(spalte, Qt::CaseInsensitive) == 0;
    int groesse = 0;
    for (const db::FieldDef& f : db.tableDef(d.tabelle).fields)
        if (f.name.compare(spalte, Qt::CaseInsensitive) == 0) groesse = f.size;
    Datensatz probe = d;
    // Outside the key the column is tested alone, so a value counts as taken if any row holds it.
    if (!imSchluessel) probe.schluessel = {{spalte, QVariant()}};
    const QString sql =
        QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(db::Database::quoteName(d.tabelle)) + bedingung(probe);
    const auto belegt = [&](const QString& wert) {
        // The probe's last key entry is spalte in both cases, so only its value changes from test
        // to test.
        probe.schluessel.last().second = wert;
        return db.scalar(sql, werte(probe)).toInt() > 0;
    };
    QStringList kandidaten;
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,15}$"));
    // Up to 15 digits: candidates of the same width, zero-padded. E.g. "007" gives 006 down to
    // 000, 008 upward, and 999 downward, each list capped at 200 entries.
    if (ziffern.match(alt).hasMatch()) {
        const int breite = int(alt.size());
        const qint64 wert = alt.toLongLong();
        qint64 groesste = 1;
        for (int i = 0; i < breite; ++i) groesste *= 10;
        QStringList darunter, darueber, oben;
        for (qint64 n = wert - 1; n >= 0 && darunter.size() < 200; --n)
            darunter << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        for (qint64 n = wert + 1; n < groesste && darueber.size() < 200; ++n)
            darueber << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        for (qint64 n = groesste - 1; n > wert && oben.size() < 200; --n)
            oben << QString::number(n).rightJustified(breite, QLatin1Char('0'));
        // A tree table draws its new keys upward from its counter row,
        // which may stand below keys in use: the largest keys are out of
        // its way. Elsewhere a number next to the record's keeps a
        // numbering's next number (the largest plus one) in its field.
        const bool zaehler =
            spalte.compare(QLatin1String("FileIndex"), Qt::CaseInsensitive) == 0 &&
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE [FileIndex] = 'LastIndex'").arg(db::Database::quoteName(d.tabelle)))
                    .toInt() > 0;
        kandidaten = zaehler ? oben + darunter : darunter + darueber;
    } else {
        // Other texts get a number appended, 2 to 199. If that exceeds the column's size, alt is
        // cut first, e.g. "ABCDE" with size 5 gives "ABCD2".
        for (int n = 2; n < 200; ++n) {
            const QString nummer = QString::number(n);
            QString k = alt + nummer;
            if (groesse > 0 && k.size() > groesse) k = alt.left(groesse - nummer.size()) + nummer;
            kandidaten << k;
        }
    }
    // Keeps the first anzahl candidates that differ from alt, are not yet chosen and no row holds,
    // all compared ignoring case.
    for (const QString& k : kandidaten) {
        if (frei.size() >= anzahl) break;
        if (k.compare(alt, Qt::CaseInsensitive) == 0 || frei.contains(k, Qt::CaseInsensitive) || belegt(k)) continue;
        frei << k;
    }
    // Returns fewer than asked for; the callers check the size.
    if (frei.size() < anzahl) qWarning().noquote() << "Kein freier Wert in" << d.tabelle << spalte << "für" << d.name;
    return frei;
}

}  // namespace

// Free values for the key's last column. An empty key, or a database that cannot be read, gives an
// empty list, the latter with a warning.
QStringList freieSchluessel(const QString& pfad, const Datensatz& d, int anzahl)
{
    if (d.schluessel.isEmpty()) return {};
    try {
        auto db = db::Database::open(pfad, {false, true});
        return freieWerte(*db, d, d.schluessel.last().first, d.schluessel.last().second.toString(), anzahl);
    } catch (const db::DbError& e) {
        qWarning().noquote() << "Die Schlüssel von" << d.tabelle << "waren nicht zu lesen:" << e.description();
        return {};
    }
}

namespace {

// The column of d that another program changes besides the key: its feld,
// or "Text" when the table has that column outside the key.
QString feldVon(db::Database& db, const Datensatz& d)
{
    // Applies moeglich's rule to the opened database's definition and returns the column's own
    // spelling.
    if (!d.feld.isEmpty()) return d.feld;
    for (const auto& k : d.schluessel)
        if (k.first.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) return QString();
    for (const db::FieldDef& f : db.tableDef(d.tabelle).fields)
        if (f.name.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) return f.name;
    return QString();
}

// Another value for a column of the given size: the one asked for, for
// digits another number of the same width, else the text marked as another
// program's (cut to the column's size).
QString andererWert(const QString& alt, int groesse, const QString& gewuenscht)
{
    // A requested value wins when it differs from alt.
    if (!gewuenscht.isEmpty() && gewuenscht != alt) return gewuenscht;
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]{1,15}$"));
    if (ziffern.match(alt).hasMatch()) {
        qint64 grenze = 1;
        for (int i = 0; i < alt.size(); ++i) grenze *= 10;
        // Counts up within the width, wrapping around: "0999" gives "1000", while "999" gives
        // "000".
        return QString::number((alt.toLongLong() + 1) % grenze).rightJustified(int(alt.size()), QLatin1Char('0'));
    }
    const QString zusatz = QStringLiteral(" (fremd)");
    QString w = alt + zusatz;
    // alt is shortened to make room for the suffix. E.g. "Kundenname" with size 10 gives "Ku
    // (fremd)".
    if (groesse > 0 && w.size() > groesse) w = alt.left(qMax(0, groesse - int(zusatz.size()))) + zusatz;
    if (groesse > 0 && w.size() > groesse) w = QStringLiteral("fremd").left(groesse);
    // Ensures a change, e.g. alt "fremd" with size 5 would otherwise come back unchanged, and so
    // becomes "X".
    if (w == alt) w = alt == QLatin1String("X") ? QStringLiteral("Y") : QStringLiteral("X");
    return w;
}

}  // namespace

// Keeps only the statements and drops the plan's before and after values.
QList<FremdeAnweisung> eingriff(const QString& pfad, const Datensatz& d, Eingriff e)
{
    return planeEingriff(pfad, d, e).anweisungen;
}

namespace {

// The component the record is or hangs on given another key (a free one
// of the plant's table), with its positions and the rows under it.
Eingriffsplan komponenteUmschluesseln(db::Database& db, const QString& pfad, const Datensatz& d)
{
    Eingriffsplan plan;
    const QString spalte = komponentenspalte(d);
    QString alt;
    for (const auto& k : d.schluessel)
        if (k.first == spalte) alt = k.second.toString();
    const Datensatz komponente{QStringLiteral("ProtokollKopf"), {{QStringLiteral("FileIndex"), alt}}, d.name};
    // The free key is sought among ProtokollKopf's FileIndex values, whichever table d belongs to.
    const QStringList neu = freieSchluessel(pfad, komponente, 1);
    // With no free key the plan stays empty.
    if (neu.isEmpty()) return plan;
    plan.komponenteVorher = alt;
    plan.komponenteDanach = neu.first();
    // The component's own key, references to it in FileAbove and its positions' TeNummer all move
    // to the new key.
    for (const auto& [tabelle, feld] : {std::pair{QStringLiteral("ProtokollKopf"), QStringLiteral("FileIndex")},
                                        std::pair{QStringLiteral("ProtokollKopf"), QStringLiteral("FileAbove")},
                                        std::pair{QStringLiteral("ProtokollPositionen"), QStringLiteral("TeNummer")}})
        plan.anweisungen << FremdeAnweisung{QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                                .arg(db::Database::quoteName(tabelle), db::Database::quoteName(feld)),
                                            {neu.first(), alt}};
    // d's key with only the component column replaced.
    for (const auto& k : d.schluessel) plan.schluesselDanach << (k.first == spalte ? neu.first() : k.second.toString());
    // The name is read under the old key, before any statement runs.
    plan.komponenteName =
        db.scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {alt}).toString();
    return plan;
}

// A column of the record that holds nothing (NULL), of text, outside the
// key (the widest such column), given a value: a word where it fits, else
// a digit.
Eingriffsplan leeresFeldFuellen(db::Database& db, const Datensatz& d)
{
    Eingriffsplan plan;
    const QString tabelle = db::Database::quoteName(d.tabelle);
    QList<db::FieldDef> felder = db.tableDef(d.tabelle).fields;
    // Widest first; the stable sort keeps the schema order among columns of equal size.
    std::stable_sort(felder.begin(), felder.end(), [](const db::FieldDef& a, const db::FieldDef& b) { return a.size > b.size; });
    for (const db::FieldDef& f : felder) {
        if (f.type != db::FieldType::Text || d.eigen.contains(f.name, Qt::CaseInsensitive)) continue;
        bool imSchluessel = false;
        for (const auto& k : d.schluessel) imSchluessel = imSchluessel || k.first.compare(f.name, Qt::CaseInsensitive) == 0;
        const QString name = db::Database::quoteName(f.name);
        // Key columns are skipped, as is any column that some matching row already fills.
        if (imSchluessel ||
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(tabelle) + bedingung(d) +
                          QStringLiteral(" AND %1 IS NOT NULL").arg(name),
                      werte(d))
                    .toInt() > 0)
            continue;
        plan.feld = f.name;
        // "fremd" where five characters fit, else "1".
        plan.feldwertDanach = f.size >= 5 ? QStringLiteral("fremd") : QStringLiteral("1");
        for (const auto& k : d.schluessel) plan.schluesselDanach << k.second.toString();
        plan.anweisungen << FremdeAnweisung{QStringLiteral("UPDATE %1 SET %2 = ? WHERE ").arg(tabelle, name) + bedingung(d),
                                            QVariantList{plan.feldwertDanach} + werte(d)};
        // Only the first such column is filled.
        return plan;
    }
    // With no empty column the plan stays empty.
    qWarning().noquote() << "Kein leeres Feld von" << d.name << "in" << d.tabelle;
    return plan;
}

}  // namespace

// Returns an empty plan whenever the change cannot be built: no matching row, too few free values,
// no column to change, or a database read error.
Eingriffsplan planeEingriff(const QString& pfad, const Datensatz& d, Eingriff e)
{
    Eingriffsplan plan;
    try {
        auto db = db::Database::open(pfad, {false, true});
        const QString tabelle = db::Database::quoteName(d.tabelle);
        const int treffer = db->scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ").arg(tabelle) + bedingung(d), werte(d)).toInt();
        if (treffer == 0) {
            qWarning().noquote() << "Keine Zeile von" << d.tabelle << "hält den Schlüssel von" << d.name;
            return plan;
        }
        // Values of their own for the further columns of each copy.
        QList<QStringList> eigeneWerte;
        // Each column in eigen gets two unused values, one per copy, since Verschoben writes two
        // copies.
        for (const QString& s : d.eigen) {
            const QString alt =
                db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(db::Database::quoteName(s), tabelle) + bedingung(d), werte(d))
                    .toString();
            eigeneWerte << freieWerte(*db, d, s, alt, 2);
            if (eigeneWerte.last().size() < 2) return plan;
        }
        // The key's last column is the one every rekey changes.
        const QString letzte = d.schluessel.last().first;
        QStringList schluessel;
        for (const auto& k : d.schluessel) schluessel << k.second.toString();
        const auto neuerSchluessel = [&](const QString& wert) {
            QStringList s = schluessel;
            s.last() = wert;
            return s;
        };
        // The column another program changes, and its new value (the first
        // row's, for a key that several rows share).
        const QString feld = feldVon(*db, d);
        QString feldAlt, feldNeu;
        if (!feld.isEmpty()) {
            int groesse = 0;
            for (const db::FieldDef& f : db->tableDef(d.tabelle).fields)
                if (f.name.compare(feld, Qt::CaseInsensitive) == 0) groesse = f.size;
            feldAlt = db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(db::Database::quoteName(feld), tabelle) + bedingung(d) +
                                     QStringLiteral(" ORDER BY rowid"),
                                 werte(d))
                          .toString();
            // feldNeu is computed even for kinds that never use it.
            feldNeu = andererWert(feldAlt, groesse, d.feldwert);
        } else if (brauchtFeld(e)) {
            qWarning().noquote() << "Kein Feld außer dem Schlüssel von" << d.name << "in" << d.tabelle;
            return plan;
        }
        // Both are dispatched only after the field check, so LeerGefuellt, which needs no field,
        // passes it.
        if (e == Eingriff::KomponenteUmgeschluesselt) return komponenteUmschluesseln(*db, pfad, d);
        if (e == Eingriff::LeerGefuellt) return leeresFeldFuellen(*db, d);
        // What another record holds that differs from the record: the
        // column's new value, and values of its own in the further columns.
        QStringList anders;
        QVariantList andersWerte;
        if (!feld.isEmpty()) {
            anders << db::Database::quoteName(feld) + QStringLiteral(" = ?");
            andersWerte << feldNeu;
        }
        for (int i = 0; i < d.eigen.size(); ++i) {
            anders << db::Database::quoteName(d.eigen.at(i)) + QStringLiteral(" = ?");
            // Copy 0's own values stand for "another record".
            andersWerte << eigeneWerte.at(i).at(0);
        }
        // The columns a copy under the new key k (copy n) takes from bound
        // values: the key's last column and the further columns of the
        // record's own, in the table's order.
        const auto kopie = [&](const QString& k, int n, QStringList* spalten, QStringList* ausdruecke, QVariantList* w) {
            for (const db::FieldDef& f : db->tableDef(d.tabelle).fields) {
                const qsizetype i = d.eigen.indexOf(f.name, 0);
                const bool istSchluessel = f.name.compare(letzte, Qt::CaseInsensitive) == 0;
                if (spalten) *spalten << db::Database::quoteName(f.name);
                if (istSchluessel || i >= 0) {
                    if (ausdruecke) *ausdruecke << QStringLiteral("?");
                    *w << (istSchluessel ? QVariant(k) : QVariant(eigeneWerte.at(i).at(n)));
                } else if (ausdruecke) {
                    *ausdruecke << db::Database::quoteName(f.name);
                }
            }
        };
        // The remaining parts of z stay empty unless the kind below sets them.
        FremdeZeile z{d.tabelle, bedingung(d), werte(d), {}, {}, {}, {}, {}};
        switch (e) {
        case Eingriff::Geloescht: break;
        // Geloescht leaves schluesselDanach empty, while Umgebaut keeps the key.
        case Eingriff::Umgebaut: plan.schluesselDanach = schluessel; break;
        case Eingriff::Umgeschluesselt:
        case Eingriff::AlterSchluesselBelegt: {
            const QStringList neu = freieSchluessel(pfad, d, 1);
            if (neu.isEmpty()) return plan;
            z.neuerSchluessel = db::Database::quoteName(letzte) + QStringLiteral(" = ?");
            z.neuerSchluesselWerte = {neu.first()};
            if (e == Eingriff::AlterSchluesselBelegt) {
                z.andererInhalt = anders.join(QStringLiteral(", "));
                z.andererInhaltWerte = andersWerte;
            }
            // The record's key with its last value replaced.
            plan.schluesselDanach = neuerSchluessel(neu.first());
            break;
        }
        case Eingriff::NeuGeschrieben:
            z.andererInhalt = anders.join(QStringLiteral(", "));
            z.andererInhaltWerte = andersWerte;
            break;
        case Eingriff::GleichNeuGeschrieben: {
            // Every column as it was but the hidden one.
            const QString spalte = verborgeneSpalte(d);
            int groesse = 0;
            for (const db::FieldDef& f : db->tableDef(d.tabelle).fields)
                if (f.name.compare(spalte, Qt::CaseInsensitive) == 0) groesse = f.size;
            const QString alt = db->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE ").arg(db::Database::quoteName(spalte), tabelle) +
                                               bedingung(d) + QStringLiteral(" ORDER BY rowid"),
                                           werte(d))
                                    .toString();
            z.andererInhalt = db::Database::quoteName(spalte) + QStringLiteral(" = ?");
            z.andererInhaltWerte = {andererWert(alt, groesse, QString())};
            break;
        }
        case Eingriff::Zwilling: {
            const QStringList neu = freieSchluessel(pfad, d, 1);
            if (neu.isEmpty()) return plan;
            z.neuerSchluessel = db::Database::quoteName(letzte) + QStringLiteral(" = ?");
            z.neuerSchluesselWerte = {neu.first()};
            plan.schluesselDanach = neuerSchluessel(neu.first());
            break;
        }
        case Eingriff::AngemeldeterNeu:
            z.andererInhalt = QStringLiteral("[Paßwort] = ?");
            // The row's [Paßwort] is set to the hash of "fremd".
            z.andererInhaltWerte = {hashPassword(QStringLiteral("fremd"))};
            break;
        case Eingriff::LeerGefuellt:
        case Eingriff::KomponenteUmgeschluesselt: break;
        case Eingriff::FeldGeaendert:
            z.andererInhalt = db::Database::quoteName(feld) + QStringLiteral(" = ?");
            z.andererInhaltWerte = {feldNeu};
            plan.schluesselDanach = schluessel;
            plan.feld = feld;
            plan.feldwertVorher = feldAlt;
            plan.feldwertDanach = feldNeu;
            break;
        case Eingriff::Verschoben: {
            // Copies of the record under two new keys first.
            const QStringList neu = freieSchluessel(pfad, d, 2);
            if (neu.size() < 2) return plan;
            for (int n = 0; n < neu.size(); ++n) {
                QStringList spalten, ausdruecke;
                QVariantList w;
                kopie(neu.at(n), n, &spalten, &ausdruecke, &w);
                z.davor << FremdeAnweisung{QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM [qortest_alt] WHERE [qortest_treffer] "
                                                          "ORDER BY rowid")
                                               .arg(tabelle, spalten.join(QLatin1Char(',')), ausdruecke.join(QLatin1Char(','))),
                                           w};
            }
            plan.schluesselDanach = schluessel;
            break;
        }
        case Eingriff::Ersetzt: {
            // Another record in its place: under a new key, with values of
            // its own.
            const QStringList neu = freieSchluessel(pfad, d, 1);
            if (neu.isEmpty()) return plan;
            QStringList set;
            for (const db::FieldDef& f : db->tableDef(d.tabelle).fields)
                if (f.name.compare(letzte, Qt::CaseInsensitive) == 0 || d.eigen.contains(f.name))
                    set << db::Database::quoteName(f.name) + QStringLiteral(" = ?");
            z.neuerSchluessel = set.join(QStringLiteral(", "));
            kopie(neu.first(), 0, nullptr, nullptr, &z.neuerSchluesselWerte);
            if (!feld.isEmpty()) {
                z.andererInhalt = db::Database::quoteName(feld) + QStringLiteral(" = ?");
                z.andererInhaltWerte = {feldNeu};
            }
            // The after key is known only when the new record differs from the old just by its
            // key.
            if (feld.isEmpty() && d.eigen.isEmpty()) plan.schluesselDanach = neuerSchluessel(neu.first());
            break;
        }
        }
        // KomponenteUmgeschluesselt and LeerGefuellt returned earlier, so eingriff always receives
        // a kind it spells out here.
        plan.anweisungen = eingriff(*db, z, e);
        return plan;
    } catch (const db::DbError& f) {
        // A read error discards the plan entirely.
        qWarning().noquote() << "Die Tabelle" << d.tabelle << "war nicht zu lesen:" << f.description();
        return {};
    }
}

}  // namespace qortest
