#include "exchange/positionsaustausch.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <cstdio>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>
#include <sqlite3.h>

#include "anlage/intervalle.h"
#include "anlage/komponente.h"
#include "anlage/positionsregeln.h"
#include "anlage/protokollrechte.h"
#include "core/conv.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/hilfsprozess.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/textcompare.h"
#include "exchange/accessdatei.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmProtokollTabelle.h"
#include "exchange/komponentenexport.h"
#include "exchange/komponentenimport.h"
#include "exchange/vorbereitet.h"

namespace exchange {

namespace {


QList<Spalte> positionsSpalten(db::Database& db)
{
    QList<Spalte> s;
    for (const db::FieldDef& f : db.tableDef(QStringLiteral("ProtokollPositionen")).fields)
        if (f.name.compare(QLatin1String("TeNummer"), Qt::CaseInsensitive) != 0)
            s << Spalte{f.name, f.type == db::FieldType::Text ? f.size : 255};
    return s;
}

// Adds or replaces a table in an existing SQLite file, on a worker thread
// under the waiting window (as every opening of a chosen file); "Abbrechen"
// interrupts it and then nothing is written. The file itself is never
// written in place: while it is held against other writers, a copy of it
// beside it gets the table and then takes its name. A failed or
// interrupted run leaves the file as it was and removes the copy, so that
// no half-written copy and no journal is left beside it.
bool inBestehendeDatei(const QString& path, const QString& name, const QList<Spalte>& spalten,
                       const QList<QVariantList>& zeilen, const std::function<bool()>& ueberschreiben)
{
    Dateiart art = Dateiart::Unbekannt;
    const QStringList tabellen = Tabellen(path, &art);
    if (art != Dateiart::SQLite)
        throw db::DbError(db::errReadOnly, QStringLiteral("Die Datei '%1' kann nur gelesen werden.").arg(path));
    const bool vorhanden = tabellen.contains(name, Qt::CaseInsensitive);
    if (vorhanden && !ueberschreiben()) return false;
    const QFileInfo fi(QFileInfo(path).absoluteFilePath());
    bool geschrieben = false;
    const core::HilfsErgebnis h = core::ImHintergrundLesen(
        QStringLiteral("Schreibe die Tabelle %1 in %2").arg(name, fi.fileName()), [&](core::Lieferung& l) {
            sqlite3* d = nullptr;   // the file, read, held against other writers
            sqlite3* k = nullptr;   // its copy, which gets the table
            QString kopie;
            if (sqlite3_open_v2(QFile::encodeName(path).constData(), &d, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
                sqlite3_close(d);
                throw db::DbError(db::errUnrecognizedFormat, TextKeineImportdatei(path));
            }
            // Closed, the copy removed unless it took the file's name, and
            // the interruption taken back, however the writing ends.
            const auto schliessen = qScopeGuard([&] {
                l.unterbrechenMit({});
                if (k) sqlite3_close(k);
                if (!kopie.isEmpty() && !geschrieben) {
                    QFile::remove(kopie);
                    QFile::remove(kopie + QStringLiteral("-journal"));
                }
                sqlite3_close(d);
            });
            l.unterbrechenMit([d] { sqlite3_interrupt(d); });
            auto fehler = [&](sqlite3* c) {
                const int rc = sqlite3_extended_errcode(c);
                const QString m = QString::fromUtf8(sqlite3_errmsg(c)).replace(kopie, path);
                // Held by another program, a full or failing disk: the
                // program's words, naming the chosen file.
                if (const int speicher = db::storageError(rc)) db::raise(speicher, fi.fileName());
                throw db::DbError(db::errGeneral,
                                  QStringLiteral("Die Datei '%1' kann nicht geschrieben werden: %2").arg(fi.fileName(), m));
            };
            auto exec = [&](sqlite3* c, const QString& sql) {
                if (sqlite3_exec(c, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) fehler(c);
            };
            // A read transaction, from the question's check to the
            // rename: no other writer commits to the file in between (a
            // write transaction would keep the copy from reading it).
            // A file another program reads or writes is held: the new
            // table is not put in place under its feet.
            exec(d, QStringLiteral("BEGIN EXCLUSIVE"));
            exec(d, QStringLiteral("ROLLBACK"));
            exec(d, QStringLiteral("BEGIN"));
            const QString q = db::Database::quoteName(name);
            // What the question was about, asked again inside the write: a
            // table another program put there meanwhile is not replaced
            // without asking; one it took away meanwhile needs no replacing.
            bool jetzt = false;
            {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(d, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1,
                                       &st, nullptr) != SQLITE_OK)
                    fehler(d);
                const QByteArray n = name.toUtf8();
                sqlite3_bind_text(st, 1, n.constData(), int(n.size()), SQLITE_TRANSIENT);
                const int rc = sqlite3_step(st);
                sqlite3_finalize(st);
                if (rc != SQLITE_ROW && rc != SQLITE_DONE) fehler(d);
                jetzt = rc == SQLITE_ROW;
            }
            if (jetzt && !vorhanden)
                throw db::DbError(db::errTableExists,
                                  QStringLiteral("Die Tabelle '%1' gibt es inzwischen in der Datei '%2': Ein anderes Programm "
                                                 "hat sie angelegt. Es wurde nichts exportiert. Exportieren Sie noch "
                                                 "einmal; QOR fragt dann, ob sie überschrieben werden soll.")
                                      .arg(name, fi.fileName()));
            {
                // Beside the file, so that the rename stays in one file system.
                QTemporaryFile t(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
                t.setAutoRemove(false);
                if (!t.open())
                    throw db::DbError(db::errGeneral, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(fi.fileName()));
                kopie = t.fileName();
            }
            if (sqlite3_open_v2(QFile::encodeName(kopie).constData(), &k, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) fehler(k);
            l.unterbrechenMit([d, k] {
                sqlite3_interrupt(d);
                sqlite3_interrupt(k);
            });
            if (sqlite3_backup* b = sqlite3_backup_init(k, "main", d, "main")) {
                sqlite3_backup_step(b, -1);
                if (sqlite3_backup_finish(b) != SQLITE_OK) fehler(k);
            } else {
                fehler(k);
            }
            // The copy needs no journal: when its writing fails, it goes.
            exec(k, QStringLiteral("PRAGMA journal_mode=OFF"));
            exec(k, QStringLiteral("BEGIN"));
            if (jetzt) exec(k, QStringLiteral("DROP TABLE %1").arg(q));
            QStringList cols;
            for (const Spalte& s : spalten)
                cols << db::Database::quoteName(s.name) + QStringLiteral(" VARCHAR(%1)").arg(s.groesse);
            exec(k, QStringLiteral("CREATE TABLE %1 (%2)").arg(q, cols.join(QStringLiteral(", "))));
            {
                sqlite3_stmt* ins = nullptr;
                const QString insSql =
                    QStringLiteral("INSERT INTO %1 VALUES (?%2)").arg(q, QStringLiteral(",?").repeated(int(spalten.size()) - 1));
                if (sqlite3_prepare_v2(k, insSql.toUtf8().constData(), -1, &ins, nullptr) != SQLITE_OK) fehler(k);
                const auto fertigMachen = qScopeGuard([&ins] { sqlite3_finalize(ins); });
                for (const QVariantList& r : zeilen) {
                    for (int i = 0; i < r.size(); ++i) {
                        if (db::isNull(r[i])) {
                            sqlite3_bind_null(ins, i + 1);
                        } else {
                            const QByteArray u = r[i].toString().toUtf8();
                            sqlite3_bind_text(ins, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
                        }
                    }
                    const int rc = sqlite3_step(ins);
                    sqlite3_reset(ins);
                    if (rc != SQLITE_DONE) fehler(k);
                }
            }
            exec(k, QStringLiteral("COMMIT"));
            l.unterbrechenMit({});
            if (sqlite3_close(k) != SQLITE_OK) fehler(k);
            k = nullptr;
            QFile::setPermissions(kopie, fi.permissions());
            if (std::rename(QFile::encodeName(kopie).constData(), QFile::encodeName(fi.absoluteFilePath()).constData()) != 0)
                throw db::DbError(db::errGeneral, QStringLiteral("Die Datei '%1' kann nicht geschrieben werden.").arg(fi.fileName()));
            geschrieben = true;
        });
    if (h.art == core::HilfsArt::Abgebrochen && !geschrieben)
        throw db::DbError(db::errCancelled, QStringLiteral("Das Schreiben wurde abgebrochen."));
    return true;
}

// The integer part of a number, when it has one of at most 15 digits.
enum class Ganz { KeineZahl, Ok, Negativ, ZuGross };
Ganz ganzeZahl(const QString& t, qint64& n)
{
    if (!IsNumeric(t)) return Ganz::KeineZahl;
    const double x = std::floor(CDbl(t));
    if (!std::isfinite(x)) return Ganz::ZuGross;
    if (x < 0) return Ganz::Negativ;
    if (x >= 1e15) return Ganz::ZuGross;
    n = qint64(x);
    return Ganz::Ok;
}

QString text(const ImportTabelle& t, const QVariantList& row, const QString& name)
{
    const int i = t.spalte(name);
    return i < 0 || db::isNull(row.value(i)) ? QString() : row.value(i).toString();
}

}  // namespace

int KomponenteAbweichung(db::Database& db, const protokoll::ProtokollZustand& zustand)
{
    return protokoll::KomponenteVeraltet(db, zustand);
}

QString MeldungKomponenteWeg(const QString& name, int nummer, db::Vorhaben vorhaben)
{
    const QString komponente = name.isEmpty() ? QStringLiteral("Die Komponente") : QStringLiteral("Die Komponente '%1'").arg(name);
    const bool geloescht = nummer == db::errRecordDeleted;
    const QString was = vorhaben == db::Vorhaben::Exportieren ? QStringLiteral("Es wurden keine Aufträge exportiert.")
                                                                : QStringLiteral("Es wurden keine Positionen gespeichert.");
    return db::textWithNumber(
        nummer, komponente +
                    (geloescht ? QStringLiteral(" wurde inzwischen von einem anderen Programm gelöscht. ")
                               : QStringLiteral(" wurde inzwischen von einem anderen Programm geändert, oder ein anderer "
                                                "Eintrag steht unter ihrem Schlüssel. ")) +
                    was +
                    QStringLiteral(" Das Protokollfenster wird geschlossen. Wählen Sie im Hauptfenster Aktualisieren, damit "
                                   "es zeigt, was die Datenbank jetzt enthält."));
}

QString PositionsTabellenname(const QString& text, const QString& identNr, const QString& fileIndex)
{
    QString name = text.trimmed().isEmpty() ? QString() : text;
    const QString rest = (identNr.trimmed().isEmpty() ? QStringLiteral(" - ") : QString()) + QStringLiteral("  -  ") + fileIndex;
    if (name.size() + rest.size() > 64) name.truncate(64 - int(rest.size()));
    QString n = name + rest;
    if (!GueltigerTabellenname(n)) {
        // Characters the engine refuses in names become underscores.
        for (QChar& c : n)
            if (c.unicode() < 32 || QStringLiteral(".!`[]\"").contains(c)) c = QLatin1Char('_');
        while (n.startsWith(QLatin1Char(' '))) n.remove(0, 1);
    }
    return n;
}

PositionsExport PositionenExportieren(db::Database& db, const QString& fileIndex, const QString& ziel,
                                      const std::function<bool()>& ueberschreiben, const protokoll::ProtokollZustand* gelesen)
{
    if (gelesen && KomponenteAbweichung(db, *gelesen) != 0) return PositionsExport::KeineKomponente;
    const QList<QVariantList> kopf =
        Abfragen(db, QStringLiteral("SELECT [Text],[IdentNr] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {fileIndex});
    if (kopf.isEmpty()) return PositionsExport::KeineKomponente;
    const QString name = PositionsTabellenname(kopf[0].value(0).toString(), kopf[0].value(1).toString(), fileIndex);
    const QList<Spalte> spalten = positionsSpalten(db);
    QStringList felder;
    for (const Spalte& s : spalten) felder << db::Database::quoteName(s.name);
    const auto positionen = [&] {
        QList<QVariantList> z =
            Abfragen(db, QStringLiteral("SELECT %1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]")
                             .arg(felder.join(QLatin1Char(','))),
                     {fileIndex});
        for (QVariantList& r : z)
            for (QVariant& v : r)
                if (!db::isNull(v) && v.toString().isEmpty()) v = QVariant();
        return z;
    };
    QList<QVariantList> zeilen = positionen();
    if (zeilen.isEmpty()) return PositionsExport::KeinePositionen;
    if (IstProgrammdatenbank(ziel))
        throw db::DbError(3051, QStringLiteral("Die Datenbank des Programms kann nicht als Austauschdatei dienen."));
    if (QFileInfo::exists(ziel)) {
        // While the overwrite question waits, the component may go: its
        // row is asked again after the answer, and the positions written
        // are those it holds then.
        std::optional<PositionsExport> nachDerFrage;
        const auto fragen = [&] {
            if (!ueberschreiben()) return false;
            if (gelesen && KomponenteAbweichung(db, *gelesen) != 0) nachDerFrage = PositionsExport::KeineKomponente;
            else if ((zeilen = positionen()).isEmpty()) nachDerFrage = PositionsExport::KeinePositionen;
            return !nachDerFrage;
        };
        const bool geschrieben = inBestehendeDatei(ziel, name, spalten, zeilen, fragen);
        if (nachDerFrage) return *nachDerFrage;
        return geschrieben ? PositionsExport::Exportiert : PositionsExport::NichtUeberschrieben;
    }
    AccessDateiSchreiber w(ziel);
    w.tabelle(name, spalten);
    for (const QVariantList& r : zeilen) w.zeile(r);
    w.finish();
    return PositionsExport::Exportiert;
}

void PruefePositionsForm(db::Database& db, const ImportTabelle& t)
{
    for (const Spalte& s : positionsSpalten(db)) {
        const int i = t.spalte(s.name);
        if (i < 0 || t.groessen[i] != s.groesse)
            throw db::DbError(db::errItemNotFound, QStringLiteral("Element '%1' nicht gefunden.").arg(s.name));
    }
}

// One run of the position import: what stays from one piece of rows to the next.
struct PositionenImport::Lauf {
    db::Database& db;
    const planung::Intervalltabellen& tabellen;
    const ImportTabelle form;   // the columns
    protokoll::ProtokollZustand z;
    PositionsImport r;
    bool begonnen = false;
    int gObjekt = 0, gAnweisung = 0, gPersonen = 0, gPlanzeit = 0, gMenge = 0;
    // The copied texts, with their field sizes.
    static constexpr const char* textFelder[] = {"Text", "Ausfuehrender", "Sicherheitshinweis", "MaterialCode", "Intervalltyp"};
    int textGroessen[std::size(textFelder)] = {};
    const QString ins = QStringLiteral(
        "INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],[Betriebszustand],"
        "[AnzahlPersonen],[Sicherheitshinweis],[Intervall],[Planzeit],[MaterialCode],[MaterialMenge],[Intervalltyp]) "
        "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");

    Lauf(db::Database& d, const protokoll::ProtokollZustand& zustand, const planung::Intervalltabellen& t,
         const ImportTabelle& f)
        : db(d), tabellen(t), form(ohneZeilen(f)), z(zustand)
    {
        const db::TableDef def = db.tableDef(QStringLiteral("ProtokollPositionen"));
        auto groesse = [&](const char* feld) {
            for (const db::FieldDef& f : def.fields)
                if (f.name.compare(QLatin1String(feld), Qt::CaseInsensitive) == 0) return f.size;
            return 0;
        };
        gObjekt = groesse("Objekt"), gAnweisung = groesse("Anweisung"), gPersonen = groesse("AnzahlPersonen"),
        gPlanzeit = groesse("Planzeit"), gMenge = groesse("MaterialMenge");
        for (size_t k = 0; k < std::size(textFelder); ++k) textGroessen[k] = groesse(textFelder[k]);
    }

    static ImportTabelle ohneZeilen(ImportTabelle t)
    {
        t.zeilen.clear();
        return t;
    }

    void zeile(const QVariantList& row)
    {
        const QString zeile = QStringLiteral("Zeile %1: ").arg(r.zeilen);
        auto wert = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        protokoll::Position p;
        // A number that does not fit its field, or a negative one, counts as
        // no number: the cleaning's value for none, named in the report with
        // what was stored.
        struct PasstNicht {
            QString feld, wert;
            const QString* gespeichert;
            bool negativ;
        };
        QList<PasstNicht> passtNicht;
        auto zahl = [&](const QString& feld, const QString& wert, int stellen, int groesse, const QString& keineZahl,
                        const QString& ziel) {
            qint64 n = 0;
            switch (ganzeZahl(wert, n)) {
            case Ganz::KeineZahl: return keineZahl;
            case Ganz::Negativ: passtNicht.append({feld, wert, &ziel, true}); return keineZahl;
            case Ganz::ZuGross: passtNicht.append({feld, wert, &ziel, false}); return keineZahl;
            case Ganz::Ok: break;
            }
            const QString s = QString::number(n).rightJustified(stellen, QLatin1Char('0'));
            if (groesse > 0 && s.size() > groesse) {
                passtNicht.append({feld, wert, &ziel, false});
                return keineZahl;
            }
            return s;
        };
        auto betrag = [&](const QString& feld, const QString& wert, int groesse, const QString& ziel) {
            if (!IsNumeric(wert)) return QStringLiteral("0");
            if (groesse > 0 && db::textLength(wert) > groesse) {
                passtNicht.append({feld, wert, &ziel, false});
                return QStringLiteral("0");
            }
            return wert;
        };
        const ImportTabelle& t = form;
        p.Objekt = zahl(QStringLiteral("Objekt"), text(t, row, QStringLiteral("Objekt")), 6, gObjekt, QString(), p.Objekt);
        p.Anweisung = zahl(QStringLiteral("Anweisung"), text(t, row, QStringLiteral("Anweisung")), 4, gAnweisung, QString(),
                           p.Anweisung);
        p.Text = text(t, row, QStringLiteral("Text"));
        p.Ausfuehrender = text(t, row, QStringLiteral("Ausfuehrender"));
        const QString bz = text(t, row, QStringLiteral("Betriebszustand")).toUpper();
        p.Betriebszustand = (bz == QLatin1String("R") || bz == QLatin1String("L") || bz == QLatin1String("X")) ? bz : QString();
        p.Sicherheitshinweis = text(t, row, QStringLiteral("Sicherheitshinweis")).toUpper();
        p.AnzahlPersonen = zahl(QStringLiteral("AnzahlPersonen"), text(t, row, QStringLiteral("AnzahlPersonen")), 0,
                                gPersonen, QStringLiteral("1"), p.AnzahlPersonen);
        const QString iv = text(t, row, QStringLiteral("Intervall"));
        p.Intervall = !iv.isEmpty() && tabellen.intervall(iv) ? iv : QString();
        p.Planzeit = betrag(QStringLiteral("Planzeit"), text(t, row, QStringLiteral("Planzeit")), gPlanzeit, p.Planzeit);
        p.MaterialCode = text(t, row, QStringLiteral("MaterialCode"));
        p.MaterialMenge =
            betrag(QStringLiteral("MaterialMenge"), text(t, row, QStringLiteral("MaterialMenge")), gMenge, p.MaterialMenge);
        p.Intervalltyp = text(t, row, QStringLiteral("Intervalltyp"));
        // A text longer than its field (an SQLite file keeps one) is cut to it.
        QString* const texte[] = {&p.Text, &p.Ausfuehrender, &p.Sicherheitshinweis, &p.MaterialCode, &p.Intervalltyp};
        QList<std::pair<size_t, QString>> gekuerzt;
        for (size_t k = 0; k < std::size(texte); ++k)
            if (TextKuerzen(*texte[k], textGroessen[k])) gekuerzt.append({k, *texte[k]});
        // A refused row is named by its numbers as the rules completed them.
        const auto nummern = [&p] {
            return QStringLiteral("Objekt %1 / Anweisung %2").arg(p.Objekt.isEmpty() ? QStringLiteral("(ohne)") : p.Objekt,
                                                                   p.Anweisung.isEmpty() ? QStringLiteral("(ohne)") : p.Anweisung);
        };
        if (const QString grund = protokoll::Zeilenregeln(p, z, tabellen); !grund.isEmpty()) {
            ++r.abgelehnt;
            r.nichtUebernommen << zeile + nummern() + QStringLiteral(": ") + grund;
            return;
        }
        try {
            Ausfuehren(db, ins,
                       {p.TeNummer, p.Objekt, p.Anweisung, wert(p.Text), wert(p.Ausfuehrender), wert(p.Betriebszustand),
                        wert(p.AnzahlPersonen), wert(p.Sicherheitshinweis), wert(p.Intervall), wert(p.Planzeit),
                        wert(p.MaterialCode), wert(p.MaterialMenge), wert(p.Intervalltyp)});
        } catch (const db::DbError& e) {
            if (e.number() != db::errDuplicateKey) throw;
            ++r.abgelehnt;
            r.nichtUebernommen << zeile + nummern() + QStringLiteral(": gibt es in der Komponente schon");
            return;
        }
        protokoll::Merken(z, p);
        // Named with the value stored (the row rules may have changed it).
        for (const PasstNicht& f : std::as_const(passtNicht))
            r.angepasst << zeile + (f.negativ ? ZahlNegativ(f.feld, f.wert, *f.gespeichert)
                                              : ZahlPasstNicht(f.feld, f.wert, *f.gespeichert));
        // A cut text is named when it was stored as cut (the row rules may
        // have cleared or replaced it).
        for (const auto& [k, wert] : std::as_const(gekuerzt))
            if (*texte[k] == wert) r.angepasst << zeile + TextGekuerzt(QLatin1String(textFelder[k]), textGroessen[k]);
    }
};

PositionenImport::PositionenImport(db::Database& db, const protokoll::ProtokollZustand& zustand,
                                   const planung::Intervalltabellen& tabellen, const ImportTabelle& form)
    : lauf_(std::make_unique<Lauf>(db, zustand, tabellen, form))
{
}

PositionenImport::~PositionenImport() = default;

bool PositionenImport::zeilen(const QList<QVariantList>& stueck)
{
    Lauf& l = *lauf_;
    if (!l.begonnen) {
        l.begonnen = true;
        // Positions belong to the component's row, as when the grid saves one.
        l.r.komponenteFehler = KomponenteAbweichung(l.db, l.z);
        l.r.komponenteFehlt = l.r.komponenteFehler != 0;
    }
    if (l.r.komponenteFehlt) return false;
    for (const QVariantList& row : stueck) {
        ++l.r.zeilen;
        l.zeile(row);
    }
    return true;
}

const PositionsImport& PositionenImport::ergebnis() const
{
    return lauf_->r;
}

const protokoll::ProtokollZustand& PositionenImport::zustand() const
{
    return lauf_->z;
}

PositionsImport PositionenImportieren(db::Database& db, protokoll::ProtokollZustand& zustand,
                                      const planung::Intervalltabellen& tabellen, const ImportTabelle& t)
{
    db::Transaction tx(db);
    PositionenImport p(db, zustand, tabellen, t);
    if (!t.zeilen.isEmpty()) p.zeilen(t.zeilen);
    if (p.ergebnis().komponenteFehlt) return p.ergebnis();
    tx.commit();
    zustand = p.zustand();
    return p.ergebnis();
}

PositionsImport PositionenEinlesen(db::Database& db, protokoll::ProtokollZustand& zustand,
                                   const planung::Intervalltabellen& tabellen, const QString& datei, const ImportTabelle& form)
{
    db::Transaction tx(db);
    PositionenImport p(db, zustand, tabellen, form);
    ZeilenEinlesen(datei, form, [&](core::Zeilenstueck& stueck) { return p.zeilen(stueck); });
    if (p.ergebnis().komponenteFehlt || p.ergebnis().zeilen == 0) return p.ergebnis();
    tx.commit();
    zustand = p.zustand();
    return p.ergebnis();
}

QString PositionsImportMeldung(const PositionsImport& r, int& style)
{
    QString m;
    if (r.abgelehnt > 0) {
        style = vbExclamation;
        m = QString::number(r.abgelehnt) + QStringLiteral(" von ") + QString::number(r.zeilen) +
            QStringLiteral(" Positionen wurden aufgrund falscher oder doppelter Objekt/Anweisungs Nummern nicht übernommen");
    } else {
        style = r.angepasst.isEmpty() ? vbOKOnly : vbExclamation;
        m = QStringLiteral("Alle ") + QString::number(r.zeilen) + QStringLiteral(" Positionen wurden übernommen");
    }
    ListeAnhaengen(m, QStringLiteral("Nicht übernommen"), r.nichtUebernommen);
    ListeAnhaengen(m, QStringLiteral("Angepasst"), r.angepasst);
    return m;
}

void PositionenExportBefehl(QWidget* owner, const protokoll::ProtokollZustand& zustand, bool* komponenteWeg)
{
    const QString& fileIndex = zustand.Tag;
    if (komponenteWeg) *komponenteWeg = false;
    if (protokoll::NurLesend(frmLogin::UserLevel)) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diese Funktion auszuführen"), vbExclamation);
        return;
    }
    auto& db = *db::Database::program();
    // The component as the window read it, before the file is chosen and
    // again as its positions are read.
    const auto weg = [&](int nummer) {
        ShowMessage(MeldungKomponenteWeg(zustand.strName, nummer, db::Vorhaben::Exportieren), vbExclamation);
        if (komponenteWeg) *komponenteWeg = true;
    };
    try {
        if (const int n = KomponenteAbweichung(db, zustand); n != 0) return weg(n);
        if (Abfragen(db, QStringLiteral("SELECT 1 FROM [ProtokollPositionen] WHERE [TeNummer] = ? LIMIT 1"), {fileIndex}).isEmpty()) {
            ShowMessage(QStringLiteral("Es gibt keine Aufträge zu exportieren"), vbExclamation);
            return;
        }
        const QString ziel = DateiWaehlen(owner, true, kFilterAccess, QStringLiteral("QOR_AuftraegeKomp.mdb"));
        if (ziel.isEmpty()) return;
        PositionsExport e;
        {
            core::WaitPointer wait;
            e = PositionenExportieren(
                db, fileIndex, ziel,
                [] {
                    return ShowMessage(QStringLiteral("Diese Komponente existiert schon in der Datenbank. "
                                                      "Sollen ihre Aufträge überschrieben werden?"),
                                       vbYesNo) == vbYes;
                },
                &zustand);
        }
        if (e == PositionsExport::KeineKomponente) {
            const int n = KomponenteAbweichung(db, zustand);
            return weg(n != 0 ? n : int(db::errRecordChanged));
        }
        if (e == PositionsExport::Exportiert)
            ShowMessage(QStringLiteral("Die Aufträge für diese Komponente wurden exportiert"), vbOKOnly);
    } catch (...) {
        const db::DbError e = currentDbError();
        // Writing cancelled by the user: nothing was written, nothing to say.
        if (e.number() == db::errCancelled) return;
        if (const QString m = textRahmen(e.number(), e.description(), db::Vorhaben::Exportieren); !m.isEmpty())
            return void(ShowMessage(m, vbCritical));
        ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) + QStringLiteral("   Beschreibung: ") +
                        e.description(),
                    vbCritical);
    }
}

bool PositionenImportBefehl(QWidget* owner, protokoll::ProtokollZustand& zustand, bool* komponenteWeg)
{
    auto& db = *db::Database::program();
    if (komponenteWeg) *komponenteWeg = false;
    const auto weg = [&](int nummer) {
        ShowMessage(MeldungKomponenteWeg(zustand.strName, nummer, db::Vorhaben::Aendern), vbExclamation);
        if (komponenteWeg) *komponenteWeg = true;
        return false;
    };
    // Every error of the command, from its first reading of the database
    // on, is said here once; nothing is stored then.
    db::Vorhaben vorhaben = db::Vorhaben::Aendern;   // the table list is a read
    try {
        // A component deleted meanwhile: said before the file is chosen (its
        // missing row would otherwise read as a template the user may not change).
        if (const int n = KomponenteAbweichung(db, zustand); n != 0) return weg(n);
        if (!protokoll::DarfAendern(frmLogin::UserLevel, kopf::IstVorlage(db, zustand.Tag))) {
            ShowMessage(QStringLiteral("Sie sind nicht berechtigt, diese Funktion auszuführen"), vbExclamation);
            return false;
        }
        const QString datei = DateiWaehlen(owner, false, kFilterAccess, QStringLiteral("*.mdb"));
        if (datei.isEmpty()) return false;
        if (QFileInfo(datei).fileName().compare(QLatin1String("QOR.mdb"), Qt::CaseInsensitive) == 0 ||
            IstProgrammdatenbank(datei)) {
            ShowMessage(QStringLiteral("QOR.mdb ist gesperrt"), vbExclamation);
            return false;
        }
        frmProtokollTabelle picker(owner);
        picker.strImportDatenbank = QFileInfo(datei).absoluteFilePath();
        vorhaben = db::Vorhaben::Lesen;
        picker.setTabellen(Tabellen(datei));
        vorhaben = db::Vorhaben::Aendern;
        const QString tabelle = picker.ZeigNeu();
        if (tabelle.isEmpty() || picker.bolTabelleAbbruch || picker.bolTabelleLoeschen) return false;
        // The form from the file's column list, before any row is read.
        const ImportTabelle form = TabellenForm(datei, tabelle);
        try {
            PruefePositionsForm(db, form);
        } catch (const db::DbError& e) {
            if (e.number() != db::errItemNotFound) throw;
            ShowMessage(kMeldungFormPositionen, vbCritical);
            return false;
        }
        PositionsImport r;
        {
            core::WaitPointer wait;
            r = PositionenEinlesen(db, zustand, planung::Intervalltabellen::laden(db), datei, form);
        }
        if (r.zeilen == 0 && !r.komponenteFehlt) {
            ShowMessage(QStringLiteral("Es sind keine zu importierenden Aufträge in der Tabelle vorhanden"), vbExclamation);
            return false;
        }
        if (r.komponenteFehlt) return weg(r.komponenteFehler ? r.komponenteFehler : int(db::errRecordDeleted));
        int style = 0;
        const QString m = PositionsImportMeldung(r, style);
        ShowMessage(m, style);
        return true;
    } catch (...) {
        const db::DbError e = currentDbError();
        // Reading cancelled by the user: nothing was stored, nothing to say.
        if (e.number() == db::errCancelled) return false;
        if (const QString m = textRahmen(e.number(), e.description(), vorhaben); !m.isEmpty()) {
            ShowMessage(m, vbCritical);
            return false;
        }
        ShowMessage(QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) + QStringLiteral("  Beschreibung: ") +
                        e.description(),
                    vbCritical);
        return false;
    }
}

}  // namespace exchange
