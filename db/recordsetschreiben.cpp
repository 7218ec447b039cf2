#include "db/recordset.h"

#include <QStringEncoder>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "db/recordsetdaten.h"

// The record set's writes: a row is written or deleted only where it still
// holds what was read for it.

namespace db {

sqlite3_stmt* RecordsetData::writeStatement(bool insert, const std::vector<bool>& mask)
{
    if (insert) return schreibAnweisung(true, mask);
    if (!letztesUpdate || mask != letzteMaske) {
        letztesUpdate = schreibAnweisung(false, mask);
        letzteMaske = mask;
    } else {
        sqlite3_reset(letztesUpdate);
    }
    return letztesUpdate;
}

sqlite3_stmt* RecordsetData::schreibAnweisung(bool insert, const std::vector<bool>& mask)
{
    auto& cache = insert ? insertStmts : updateStmts;
    auto it = cache.find(mask);
    if (it != cache.end()) {
        sqlite3_reset(it->second);
        return it->second;
    }
    QStringList names;
    for (size_t i = 0; i < mask.size(); ++i)
        if (mask[i]) names << Database::quoteName(cols[i].name);
    QString sql;
    if (insert) {
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Database::quoteName(table));
        } else {
            QStringList q;
            for (int i = 0; i < names.size(); ++i) q << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(Database::quoteName(table), names.join(QLatin1Char(',')), q.join(QLatin1Char(',')));
        }
    } else {
        QStringList sets;
        for (const QString& n : std::as_const(names)) sets << n + QStringLiteral("=?");
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(Database::quoteName(table), sets.join(QLatin1Char(',')));
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db->handle(), u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
    if (rc != SQLITE_OK) db->throwError(rc, sql);
    cache.emplace(mask, st);
    return st;
}

QString RecordsetData::gelesenBedingung(const char* nullGelesen) const
{
    // Byte for byte: the column's own text order would take "lager" for
    // "Lager".
    QString c = QStringLiteral("_rowid_=?");
    for (size_t j = 0; j < gelesen.size(); ++j)
        c += QString(nullGelesen && nullGelesen[j] ? QLatin1String(" AND %1 IS NULL")
                                                   : QLatin1String(" AND %1 IS ? COLLATE BINARY"))
                 .arg(Database::quoteName(cols[size_t(gelesen[j])].name));
    return c;
}

void RecordsetData::bedingteAenderungenWeg()
{
    for (auto& e : bedingteUpdates) sqlite3_finalize(e.second);
    bedingteUpdates.clear();
    letzteAenderung = nullptr;
}

sqlite3_stmt* RecordsetData::bedingteAenderung(const std::vector<bool>& mask, const Row& r)
{
    const size_t n = mask.size();
    art.resize(n + gelesen.size());
    for (size_t i = 0; i < n; ++i) art[i] = mask[i];
    for (size_t j = 0; j < gelesen.size(); ++j) art[n + j] = isNull(r.v[size_t(gelesen[j])]);
    if (letzteAenderung && art == letzteArt) {
        sqlite3_reset(letzteAenderung);
        return letzteAenderung;
    }
    auto it = bedingteUpdates.find(art);
    if (it == bedingteUpdates.end()) {
        // Rows with NULLs in many patterns: a few statements are kept.
        if (bedingteUpdates.size() >= 32) bedingteAenderungenWeg();
        QStringList sets;
        for (size_t i = 0; i < mask.size(); ++i)
            if (mask[i]) sets << Database::quoteName(cols[i].name) + QStringLiteral("=?");
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                .arg(Database::quoteName(table), sets.join(QLatin1Char(',')),
                                     gelesenBedingung(art.data() + mask.size()));
        sqlite3_stmt* st = nullptr;
        const QByteArray u = sql.toUtf8();
        const int rc = sqlite3_prepare_v3(db->handle(), u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &st, nullptr);
        if (rc != SQLITE_OK) db->throwError(rc, sql);
        it = bedingteUpdates.emplace(art, st).first;
    } else {
        sqlite3_reset(it->second);
    }
    letzteArt = art;
    letzteAenderung = it->second;
    return it->second;
}

sqlite3_stmt* RecordsetData::bedingtesLoeschenStatement()
{
    if (bedingtesLoeschen) {
        sqlite3_reset(bedingtesLoeschen);
        return bedingtesLoeschen;
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(Database::quoteName(table), gelesenBedingung());
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db->handle(), u.constData(), u.size(), SQLITE_PREPARE_PERSISTENT, &bedingtesLoeschen, nullptr);
    if (rc != SQLITE_OK) db->throwError(rc, sql);
    return bedingtesLoeschen;
}

QString RecordsetData::keyCondition() const
{
    QStringList c;
    for (int k : keyCols) c << QStringLiteral("%1 IS ?").arg(Database::quoteName(cols[size_t(k)].name));
    return c.join(QLatin1String(" AND "));
}

void RecordsetData::abfragenBilden()
{
    if (!sqlZeile.isEmpty()) return;
    gelesen.clear();
    QStringList namen;
    for (int i = 0; i < int(cols.size()); ++i)
        if (cols[size_t(i)].updatable) {
            gelesen.push_back(i);
            namen << Database::quoteName(cols[size_t(i)].name);
        }
    const QString liste = namen.isEmpty() ? QStringLiteral("1") : namen.join(QLatin1Char(','));
    const QString t = Database::quoteName(table);
    sqlZeile = QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE _rowid_=?").arg(liste, t);
    if (!keyCols.empty())
        sqlSchluessel = QStringLiteral("SELECT _rowid_,%1 FROM %2 WHERE %3 LIMIT 2").arg(liste, t, keyCondition());
    texteGelesen = std::vector<ColumnTexts>(gelesen.size());
    // The writes that compare go with the columns read.
    bedingteAenderungenWeg();
    sqlite3_finalize(bedingtesLoeschen);
    bedingtesLoeschen = nullptr;
    spaltenArtLesen();
}

// SQLite's rules for a declared type's affinity.
static Column::Affinitaet affinitaetVon(const QString& deklariert)
{
    const QString d = deklariert.toUpper();
    if (d.contains(QLatin1String("INT"))) return Column::Affinitaet::Ganzzahl;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT")))
        return Column::Affinitaet::Text;
    if (d.isEmpty() || d.contains(QLatin1String("BLOB"))) return Column::Affinitaet::Keine;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB")))
        return Column::Affinitaet::Real;
    return Column::Affinitaet::Numerisch;
}

void RecordsetData::spaltenArtLesen()
{
    for (Column& c : cols) c.speichertGebundenes = false;
    // A trigger may write anything anywhere: every write is read back.
    const QString t = Database::quoteName(table);
    const QVariant trigger = db->queryCached(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE UNION ALL "
                       "SELECT 1 FROM sqlite_temp_master WHERE type = 'trigger' AND tbl_name = ? COLLATE NOCASE"),
        {table, table}).value(0).value(0);
    const bool ohneTrigger = isNull(trigger);
    // cid, name, type, notnull, dflt_value, pk, hidden
    for (const QVariantList& f : db->queryCached(QStringLiteral("PRAGMA table_xinfo(%1)").arg(t))) {
        const int i = colByFold.value(foldKey(f.value(1).toString()), -1);
        if (i < 0 || !cols[size_t(i)].updatable) continue;
        Column& c = cols[size_t(i)];
        c.affinitaet = affinitaetVon(f.value(2).toString());
        const bool zeilennummer = f.value(5).toInt() > 0 && c.affinitaet == Column::Affinitaet::Ganzzahl;
        c.speichertGebundenes = ohneTrigger && isNull(f.value(4)) && !zeilennummer && f.value(6).toInt() == 0;
    }
}

namespace {

// A text that a number column keeps as text: one with a sign no number has.
bool bleibtText(const QString& s)
{
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (!((u >= '0' && u <= '9') || u == '+' || u == '-' || u == '.' || u == 'e' || u == 'E' || ch.isSpace()))
            return true;
    }
    return false;
}

bool ganzzahl(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short: return true;
    default: return false;
    }
}

}  // namespace

bool RecordsetData::gespeichertAls(int i, const QVariant& v, QVariant* wert) const
{
    const Column& c = cols[size_t(i)];
    if (!c.speichertGebundenes) return false;
    // (v and *wert may be one value.)
    if (isNull(v)) {
        if (wert) *wert = QVariant();
        return true;
    }
    using A = Column::Affinitaet;
    if (v.typeId() == QMetaType::QString) {
        // (What is not UTF-16 is not stored as it stands: the binding
        // tells, see Bindung::binden.)
        const QString& s = *static_cast<const QString*>(v.constData());
        if (c.affinitaet == A::Text || c.affinitaet == A::Keine || bleibtText(s)) {
            if (wert && s.isNull())
                *wert = QVariant(QString(QLatin1String("")));
            else if (wert && wert != &v)
                *wert = v;
            return true;
        }
        return false;
    }
    const bool zahlSpalte = c.affinitaet == A::Numerisch || c.affinitaet == A::Ganzzahl || c.affinitaet == A::Keine;
    if (zahlSpalte && (ganzzahl(v) || v.typeId() == QMetaType::Bool)) {
        const qlonglong n = v.typeId() == QMetaType::Bool ? (v.toBool() ? 1 : 0) : v.toLongLong();
        if (wert) *wert = c.type == FieldType::Boolean ? QVariant(n != 0) : QVariant(n);
        return true;
    }
    if ((c.affinitaet == A::Real || c.affinitaet == A::Keine) && v.typeId() == QMetaType::Double && !std::isnan(v.toDouble())) {
        if (wert && wert != &v) *wert = v;
        return true;
    }
    return false;
}

bool RecordsetData::haeltGelesenes(const Row& r, const Gespeichert& g) const
{
    for (size_t j = 0; j < gelesen.size(); ++j)
        if (!(r.v[size_t(gelesen[j])] == g.werte[j])) return false;
    return true;
}

Umbau RecordsetData::umgebaut(const Row& r)
{
    const size_t slot = size_t(&r - rows.data());
    const Row* nachbar = nullptr;
    for (size_t d = 1; d < rows.size() && !nachbar; ++d) {
        if (slot >= d && !rows[slot - d].deleted)
            nachbar = &rows[slot - d];
        else if (slot + d < rows.size() && !rows[slot + d].deleted)
            nachbar = &rows[slot + d];
    }
    // A set of one row asks the table's row it kept.
    if (!nachbar && tischnachbar.rowid != 0 && rows.size() < 2) nachbar = &tischnachbar;
    if (!nachbar) return Umbau::Unbekannt;
    const std::vector<Gespeichert> dort = lesen(sqlZeile, {QVariant(qlonglong(nachbar->rowid))});
    if (!dort.empty() && haeltGelesenes(*nachbar, dort.front())) return umbauNach(true, false);
    QVariantList schluessel;
    for (int k : keyCols) schluessel << nachbar->v[size_t(k)];
    const std::vector<Gespeichert> andere = lesen(sqlSchluessel, schluessel);
    return umbauNach(false, andere.size() == 1 && andere.front().rowid != nachbar->rowid &&
                                haeltGelesenes(*nachbar, andere.front()));
}

bool RecordsetData::gleichAusserSchluessel(const Row& r, const Gespeichert& g) const
{
    for (size_t j = 0; j < gelesen.size(); ++j)
        if (std::find(keyCols.begin(), keyCols.end(), gelesen[j]) == keyCols.end() &&
            !(r.v[size_t(gelesen[j])] == g.werte[j]))
            return false;
    return true;
}

bool RecordsetData::nurSchluessel() const
{
    for (int i : gelesen)
        if (std::find(keyCols.begin(), keyCols.end(), i) == keyCols.end()) return false;
    return true;
}

Verbleib RecordsetData::verbleib(const Row& r, std::vector<Gespeichert>& dort, qint64& rowid)
{
    abfragenBilden();
    rowid = r.rowid;
    dort = lesen(sqlZeile, {QVariant(qlonglong(r.rowid))});
    AmOrt amOrt = AmOrt::Fehlt;
    if (!dort.empty())
        amOrt = haeltGelesenes(r, dort.front())                                   ? AmOrt::Haelt
                : !keyCols.empty() && gleichAusserSchluessel(r, dort.front()) ? AmOrt::Umnummeriert
                                                                                  : AmOrt::Anders;
    if (amOrt == AmOrt::Haelt) return Verbleib::Da;
    std::vector<Gespeichert> andere;
    if (!keyCols.empty()) {
        QVariantList schluessel;
        for (int k : keyCols) schluessel << r.v[size_t(k)];
        andere = lesen(sqlSchluessel, schluessel);
    }
    const Verbleib v = verbleibNach(amOrt, int(andere.size()), andere.size() == 1 && haeltGelesenes(r, andere.front()),
                                    [&] { return umgebaut(r); }, nurSchluessel());
    if (v == Verbleib::Umgezogen) rowid = andere.front().rowid;
    return v;
}

RecordsetData::Lage RecordsetData::finde(const Row& r, qint64& rowid)
{
    std::vector<Gespeichert> dort;
    switch (verbleib(r, dort, rowid)) {
    case Verbleib::Da:
    case Verbleib::Umgezogen: return Lage::Da;
    case Verbleib::Weg: return Lage::Weg;
    case Verbleib::Umnummeriert:
    case Verbleib::Anders: break;
    }
    return Lage::Anders;
}

std::vector<RecordsetData::Gespeichert> RecordsetData::lesen(const QString& sql, const QVariantList& werte)
{
    sqlite3_stmt* st = db->cachedStatement(sql);
    struct Zuruecksetzen {
        sqlite3_stmt* s;
        ~Zuruecksetzen()
        {
            sqlite3_reset(s);
            sqlite3_clear_bindings(s);
        }
    } zuruecksetzen{st};
    db->bind(st, werte);
    std::vector<Gespeichert> zeilen;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        Gespeichert g;
        g.rowid = sqlite3_column_int64(st, 0);
        g.werte.reserve(gelesen.size());
        for (size_t j = 0; j < gelesen.size(); ++j)
            appendCell(g.werte, st, int(j) + 1, cols[size_t(gelesen[j])].type, texteGelesen[j]);
        zeilen.push_back(std::move(g));
    }
    if (rc != SQLITE_DONE) db->throwError(rc, sql);
    return zeilen;
}

void RecordsetData::gespeichertUebernehmen(const std::shared_ptr<RecordsetData>& selbst, int slot)
{
    abfragenBilden();
    Row& r = rows[size_t(slot)];
    const std::vector<Gespeichert> dort = lesen(sqlZeile, {QVariant(qlonglong(r.rowid))});
    if (dort.empty()) return;
    std::vector<std::pair<int, QVariant>> vorher;
    for (size_t j = 0; j < gelesen.size(); ++j) {
        const int i = gelesen[j];
        if (r.v[size_t(i)] == dort.front().werte[j]) continue;
        vorher.emplace_back(i, r.v[size_t(i)]);
        setzeWert(slot, i, dort.front().werte[j]);
    }
    if (vorher.empty()) return;
    db->onRollback([w = std::weak_ptr<RecordsetData>(selbst), slot, vorher = std::move(vorher)] {
        if (auto p = w.lock())
            for (const auto& [i, v] : vorher) p->setzeWert(slot, i, v);
    });
}

void Recordset::addNew()
{
    Cursor& c = zeilen();
    if (!c.d->updatable) raise(errReadOnly);
    c.mode = EditMode::AddNew;
    c.buf.assign(c.d->cols.size(), QVariant());
    c.dirty.assign(c.d->cols.size(), false);
}

void Recordset::edit()
{
    Cursor& c = zeilen();
    if (!c.d->updatable) raise(errReadOnly);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    if (c.d->rows[c.pos].deleted) raise(errRecordDeleted);
    c.mode = EditMode::Edit;
    c.buf.assign(c.d->cols.size(), QVariant());
    c.dirty.assign(c.d->cols.size(), false);
}

void Recordset::cancelUpdate()
{
    Cursor& c = zeilen();
    if (c.mode == EditMode::None) raise(errUpdateWithoutEdit);
    leaveEdit(c);
}

EditMode Recordset::editMode() const { return meta().mode; }

void Recordset::setKeyFields(const QStringList& fields)
{
    RecordsetData& d = *meta().d;
    std::vector<int> cols;
    for (const QString& f : fields) {
        const int i = d.column(f);
        if (i < 0) raise(errItemNotFound, f);
        cols.push_back(i);
    }
    d.keyCols = std::move(cols);
    d.sqlZeile.clear();
    d.sqlSchluessel.clear();
}

namespace {
// Values bound one after the other. Texts are bound as UTF-8, the
// database's own encoding, without a copy from one buffer the record set
// keeps (binden), and unbound before they change.
class Bindung {
public:
    Bindung(RecordsetData& d, sqlite3_stmt* st) : d_(d), st_(st) { d_.bindeTexte.clear(); }
    ~Bindung() { sqlite3_clear_bindings(st_); }
    Bindung(const Bindung&) = delete;
    Bindung& operator=(const Bindung&) = delete;
    // v stays as it is until the statement has run.
    void operator()(const QVariant& v)
    {
        ++p_;
        if (v.typeId() == QMetaType::QString)
            d_.bindeTexte.emplace_back(p_, static_cast<const QString*>(v.constData()));
        else if (isNull(v))
            pruefen(sqlite3_bind_null(st_, p_));
        else
            d_.db->bindValue(st_, p_, v);
    }
    void zeile(qint64 rowid) { pruefen(sqlite3_bind_int64(st_, ++p_, rowid)); }
    // False when a text was not UTF-16 and is stored with a replacement.
    bool binden()
    {
        qsizetype platz = 0;
        for (const auto& t : d_.bindeTexte) platz += 3 * t.second->size() + 1;
        if (qsizetype(d_.bindePuffer.size()) < platz) d_.bindePuffer.resize(size_t(platz));
        bool utf16 = true;
        char* frei = d_.bindePuffer.data();
        for (const auto& [p, text] : d_.bindeTexte) {
            char* ende = utf8(frei, *text, utf16);
            *ende = '\0';
            // Bound up to its terminator, a text is one SQLite need not copy
            // to end it (as a length() in a CHECK asks); one that holds a NUL
            // itself is bound by its length.
            const int laenge = int(ende - frei);
            const bool mitNull = std::memchr(frei, 0, size_t(laenge)) != nullptr;
            pruefen(sqlite3_bind_text(st_, p, frei, mitNull ? laenge : -1, SQLITE_STATIC));
            frei = ende + 1;
        }
        return utf16;
    }

private:
    void pruefen(int rc) const
    {
        if (rc != SQLITE_OK) d_.db->throwError(rc);
    }
    // s as UTF-8 at out; the end of it. Letters of the first plane are
    // written here; from the first surrogate on, the encoder takes over.
    static char* utf8(char* out, const QString& s, bool& utf16)
    {
        const auto* z = reinterpret_cast<const char16_t*>(s.constData());
        const char16_t* const ende = z + s.size();
        // Four ASCII characters at a time.
        for (quint64 vier; ende - z >= 4; z += 4, out += 4) {
            std::memcpy(&vier, z, sizeof vier);
            if (vier & 0xFF80FF80FF80FF80ULL) break;
            out[0] = char(z[0]);
            out[1] = char(z[1]);
            out[2] = char(z[2]);
            out[3] = char(z[3]);
        }
        while (z != ende) {
            const char16_t u = *z;
            if (u < 0x80) {
                *out++ = char(u);
            } else if (u < 0x800) {
                *out++ = char(0xC0 | (u >> 6));
                *out++ = char(0x80 | (u & 0x3F));
            } else if (u < 0xD800 || u > 0xDFFF) {
                *out++ = char(0xE0 | (u >> 12));
                *out++ = char(0x80 | ((u >> 6) & 0x3F));
                *out++ = char(0x80 | (u & 0x3F));
            } else {
                QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
                out = encoder.appendToBuffer(out, QStringView(z, ende - z));
                if (encoder.hasError()) utf16 = false;
                return out;
            }
            ++z;
        }
        return out;
    }

private:
    RecordsetData& d_;
    sqlite3_stmt* st_;
    int p_ = 0;
};
}  // namespace

void Recordset::update()
{
    Cursor& c = zeilen();
    RecordsetData& d = *c.d;
    if (c.mode == EditMode::None) raise(errUpdateWithoutEdit);
    // The fields written, in their order.
    std::vector<int>& felder = d.geschriebeneFelder;
    felder.clear();
    for (int i = 0; i < int(d.cols.size()); ++i)
        if (c.dirty[i]) felder.push_back(i);
    // Sizes are checked first: a value too long for its field writes nothing.
    for (int i : felder) {
        if (isNull(c.buf[i])) continue;
        const Column& col = d.cols[i];
        if (col.type != FieldType::Text || col.size <= 0) continue;
        const QVariant& v = c.buf[i];
        if (v.typeId() == QMetaType::QString) {
            // No more characters than UTF-16 units: counted only when longer.
            const QString& text = *static_cast<const QString*>(v.constData());
            if (text.size() > col.size && textLength(text) > col.size) raise(errFieldTooSmall);
        } else if (textLength(v.toString()) > col.size) {
            raise(errFieldTooSmall);
        }
    }
    // Boolean fields hold true or false.
    for (int i : felder)
        if (d.cols[i].type == FieldType::Boolean && !isNull(c.buf[i])) c.buf[i] = QVariant(c.buf[i].toBool());
    const bool anyDirty = !felder.empty();
    d.abfragenBilden();
    // Whether what the database will hold for what is written can be told
    // without reading it back (see gespeichertAls); otherwise the row is
    // read back after the write.
    bool vorhergesagt = true;
    // Not written: a new row holds NULL there, where the column has no
    // default.
    if (c.mode == EditMode::AddNew)
        for (int i = 0; i < int(d.cols.size()); ++i)
            if (!c.dirty[i] && d.cols[i].updatable && !d.cols[i].speichertGebundenes) vorhergesagt = false;
    for (int i : felder)
        if (!d.gespeichertAls(i, c.buf[i])) vorhergesagt = false;
    if (c.mode == EditMode::AddNew) {
        // The row is stored (and read back) in one transaction.
        std::optional<Transaction> tx;
        if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
        sqlite3_stmt* st = d.writeStatement(true, c.dirty);
        {
            Bindung binde(d, st);
            for (int i : felder) binde(c.buf[i]);
            if (!binde.binden()) vorhergesagt = false;
            const qint64 zeilenVorher = sqlite3_total_changes64(d.db->handle());
            d.db->stepDone(st, d.table);
            d.eigeneZeileGeschrieben(zeilenVorher);
        }
        Row r;
        r.rowid = sqlite3_last_insert_rowid(d.db->handle());
        r.v = std::move(c.buf);
        if (vorhergesagt)
            for (int i : felder) d.gespeichertAls(i, r.v[size_t(i)], &r.v[size_t(i)]);
        d.rows.push_back(std::move(r));
        const int slot = int(d.rows.size()) - 1;
        if (!d.indexes.isEmpty())
            for (auto it = d.indexes.cbegin(); it != d.indexes.cend(); ++it) d.indexInsert(it.key(), slot);
        ++d.live;
        c.lastModified = slot;
        // Rolled back, the row was never added.
        d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot] {
            if (auto p = w.lock()) p->zeileWeg(slot);
        });
        if (!vorhergesagt) d.gespeichertUebernehmen(c.d, slot);
        if (tx) tx->commit();
    } else {
        Row& r = d.rows[c.pos];
        if (anyDirty) {
            // The row is found and written in one transaction, so that no
            // other program changes it in between. Only a row that holds
            // what this record set read for it is written: one that another
            // program (or another window) deleted, changed, or put another
            // record in the place or under the key of, is not; the edit
            // stays pending.
            std::optional<Transaction> tx;
            if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
            qint64 rowid = r.rowid;
            // Where nothing changed in the database since the read (or this
            // set's own last write), the row holds what was read: it is
            // written by its rowid alone.
            const qint64 zeilenVorher = sqlite3_total_changes64(d.db->handle());
            const bool unveraendert = d.unveraendertSeitDemLesen();
            // A row whose values were never read is written by its rowid
            // only while nothing changed since its number was read; after
            // another's change the values are read now (every row's: a
            // write that compares asks its neighbours too), and the write
            // compares with them as with any.
            if (d.ohneWerte && !unveraendert) {
                d.werteLaden();
                if (r.deleted) raise(errRecordDeleted);
            }
            bool geschrieben;
            if (unveraendert) {
                sqlite3_stmt* st = d.writeStatement(false, c.dirty);
                Bindung binde(d, st);
                for (int i : felder) binde(c.buf[i]);
                binde.zeile(r.rowid);
                if (!binde.binden()) vorhergesagt = false;
                d.db->stepDone(st, d.table);
                geschrieben = d.db->rowsAffected() == 1;
            } else {
                // Mostly the row read holds what was read: the write itself
                // asks.
                sqlite3_stmt* st = d.bedingteAenderung(c.dirty, r);
                Bindung binde(d, st);
                for (int i : felder) binde(c.buf[i]);
                binde.zeile(r.rowid);
                const char* nullGelesen = d.art.data() + d.cols.size();
                for (size_t j = 0; j < d.gelesen.size(); ++j)
                    if (!nullGelesen[j]) binde(r.v[size_t(d.gelesen[j])]);
                if (!binde.binden()) vorhergesagt = false;
                d.db->stepDone(st, d.table);
                geschrieben = d.db->rowsAffected() == 1;
            }
            if (!geschrieben) {
                if (d.ohneWerte) {
                    d.werteLaden();
                    if (r.deleted) raise(errRecordDeleted);
                }
                // Otherwise where its record stands now.
                const RecordsetData::Lage lage = d.finde(r, rowid);
                if (lage == RecordsetData::Lage::Weg) raise(errRecordDeleted);
                if (lage == RecordsetData::Lage::Anders) raise(errRecordChanged);
                sqlite3_stmt* st = d.writeStatement(false, c.dirty);
                {
                    Bindung binde(d, st);
                    for (int i : felder) binde(c.buf[i]);
                    binde.zeile(rowid);
                    binde.binden();
                    d.db->stepDone(st, d.table);
                }
                if (d.db->rowsAffected() != 1) raise(errRecordDeleted);
            }
            if (geschrieben)
                d.eigeneZeileGeschrieben(zeilenVorher);
            else
                d.lesestand.reset();
            if (r.ohneWerte) {
                // The database holds the row's values: they are read with
                // the others when one is first asked for.
                if (tx) tx->commit();
                c.lastModified = c.pos;
                leaveEdit(c);
                return;
            }
            // The values given go into the row, the row's old ones into the
            // undo step. The edit keeps its values while a step that may
            // fail is still to come (the read back, the commit).
            const bool bleibtBeiFehler = !vorhergesagt || tx;
            std::vector<std::pair<int, QVariant>> vorher;
            vorher.reserve(felder.size());
            for (int i : felder) {
                QVariant neu = bleibtBeiFehler ? c.buf[i] : std::move(c.buf[i]);
                if (vorhergesagt) d.gespeichertAls(i, neu, &neu);
                vorher.emplace_back(i, d.tauscheWert(c.pos, i, std::move(neu)));
            }
            const qint64 rowidVorher = r.rowid;
            r.rowid = rowid;
            // Rolled back, the row holds its old values again.
            d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot = c.pos, vorher = std::move(vorher), rowidVorher] {
                if (auto p = w.lock()) {
                    for (const auto& [i, v] : vorher) p->setzeWert(slot, i, v);
                    p->rows[size_t(slot)].rowid = rowidVorher;
                }
            });
            if (!vorhergesagt) d.gespeichertUebernehmen(c.d, c.pos);
            if (tx) tx->commit();
        }
        c.lastModified = c.pos;
    }
    leaveEdit(c);
}

void Recordset::deleteRow()
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable) raise(errReadOnly);
    leaveEdit(c);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    Row& r = d.rows[c.pos];
    if (r.deleted) raise(errRecordDeleted);
    // Only a row that holds what was read for it is deleted (see update).
    std::optional<Transaction> tx;
    if (d.db->transactionLevel() == 0) tx.emplace(*d.db);
    d.abfragenBilden();
    bool geloescht;
    {
        sqlite3_stmt* st = d.bedingtesLoeschenStatement();
        Bindung binde(d, st);
        binde(QVariant(qlonglong(r.rowid)));
        for (int i : d.gelesen) binde(r.v[size_t(i)]);
        binde.binden();
        const qint64 zeilenVorher = sqlite3_total_changes64(d.db->handle());
        d.db->stepDone(st, d.table);
        geloescht = d.db->rowsAffected() == 1;
        if (geloescht)
            d.eigeneZeileGeschrieben(zeilenVorher);
        else
            d.lesestand.reset();
    }
    bool gone = false;
    if (!geloescht) {
        qint64 rowid = r.rowid;
        const RecordsetData::Lage lage = d.finde(r, rowid);
        // A record another program changed since the read (another key, or
        // another record in its place) is not deleted, and stays a row here.
        if (lage == RecordsetData::Lage::Anders) raise(errRecordChanged);
        if (lage == RecordsetData::Lage::Da) {
            const QString sql = QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(Database::quoteName(d.table));
            sqlite3_stmt* st = d.db->cachedStatement(sql);
            d.db->bind(st, {QVariant(qlonglong(rowid))});
            d.db->stepDone(st, sql);
        }
        gone = lage == RecordsetData::Lage::Weg || d.db->rowsAffected() != 1;
    }
    r.deleted = true;
    --d.live;
    ++d.deletedCount;
    // Rolled back, a row this delete took is there again.
    if (!gone)
        d.db->onRollback([w = std::weak_ptr<RecordsetData>(c.d), slot = c.pos] {
            if (auto p = w.lock()) p->zeileWieder(slot);
        });
    if (tx) tx->commit();
    // The record was deleted elsewhere before: it is gone here as well, and
    // the caller learns that its delete did nothing.
    if (gone) raise(errRecordDeleted);
}

int Recordset::changedSinceRead() const
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable) raise(errReadOnly);
    if (c.at != Cursor::At::Row) raise(errNoCurrentRecord);
    const Row& r = d.rows[c.pos];
    if (r.deleted) return errRecordDeleted;
    qint64 rowid = r.rowid;
    switch (d.finde(r, rowid)) {
    case RecordsetData::Lage::Da: return 0;
    case RecordsetData::Lage::Weg: return errRecordDeleted;
    case RecordsetData::Lage::Anders: break;
    }
    return errRecordChanged;
}

QStringList Recordset::keyFields() const
{
    const RecordsetData& d = *meta().d;
    QStringList f;
    for (int k : d.keyCols) f << d.cols[size_t(k)].name;
    return f;
}

std::optional<QVariantList> Recordset::keyNow() const
{
    Cursor& c = cur();
    RecordsetData& d = *c.d;
    if (!d.updatable || c.at != Cursor::At::Row || c.d->keyCols.empty()) return std::nullopt;
    const Row& r = d.rows[c.pos];
    std::vector<RecordsetData::Gespeichert> dort;
    qint64 rowid = r.rowid;
    QVariantList schluessel;
    switch (d.verbleib(r, dort, rowid)) {
    case Verbleib::Da:
    case Verbleib::Umgezogen:
        for (int kc : d.keyCols) schluessel << r.v[size_t(kc)];
        return schluessel;
    case Verbleib::Umnummeriert:
        // The row read under another key, every other value as read: the
        // record, renumbered.
        for (int kc : d.keyCols) {
            const auto it = std::find(d.gelesen.begin(), d.gelesen.end(), kc);
            schluessel << (it == d.gelesen.end() ? r.v[size_t(kc)] : dort.front().werte[size_t(it - d.gelesen.begin())]);
        }
        return schluessel;
    case Verbleib::Anders:
    case Verbleib::Weg: break;
    }
    // Gone, or another record may have taken the row and the key.
    return std::nullopt;
}

}  // namespace db
