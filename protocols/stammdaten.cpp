#include "protocols/stammdaten.h"

#include "anlage/auftragspflege.h"
#include "anlage/explorerrights.h"
#include "anlage/schluessel.h"
#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/startup.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerGezeigt.h"

namespace stammdaten {

namespace {

using kopf::Komponente;

const QString kByIndex = QStringLiteral("[FileIndex] = ?");

// A master-data field: its name in ProtokollKopf and the control of the
// single dialog that shows it.
struct StammdatenFeld {
    const char* name;
    const char* fokus;
};

QString& feldWert(Komponente& e, const StammdatenFeld& f)
{
    return e.*(kopf::FeldNamens(QLatin1String(f.name)));
}

const QString& feldWert(const Komponente& e, const StammdatenFeld& f)
{
    return e.*(kopf::FeldNamens(QLatin1String(f.name)));
}

// Fields Text to Option2 in the order the dialog writes them.
const StammdatenFeld kTextFelder[] = {
    {"Text", "dbcBenennung"},
    {"BezugsJahr", "txtBezugsJahr"},
    {"BezugsWoche", "txtBezugsWoche"},
    {"Kostenstelle", "dbcKostenstelle"},
    {"IdentNr", "txtIdentNr"},
    {"Klassifizierung", "dbcKlassifizierung"},
    {"Standort", "dbcStandort"},
    {"Lokalisierung", "dbcLokalisierung"},
    {"Hersteller", "dbcHersteller"},
    {"Typ", "dbcTyp"},
    {"WIVerantwortlicher", "dbcWIVerantwortlicher"},
    {"AnlagenVerantwortlicher", "dbcAnlagenVerantwortlicher"},
    {"Option1", "dbcOption1"},
    {"Option2", "dbcOption2"},
};

const StammdatenFeld kWochen[] = {
    {"KeineWartungWocheVon1", "txtWocheVon1"},
    {"KeineWartungWocheBis1", "txtWocheBis1"},
    {"KeineWartungWocheVon2", "txtWocheVon2"},
    {"KeineWartungWocheBis2", "txtWocheBis2"},
};

const StammdatenFeld* feld(const char* name)
{
    for (const StammdatenFeld& f : kTextFelder)
        if (qstrcmp(f.name, name) == 0) return &f;
    return nullptr;
}

Pruefung stop(const QString& message, const char* fokus)
{
    ShowMessage(message, vbExclamation);
    return Pruefung{false, QLatin1String(fokus)};
}

bool gecheckt(const Komponente& e)
{
    return e.KeineWartung == QLatin1String("J");
}

// The window checks shared by both dialogs while the box is ticked.
Pruefung pruefeFenster(const Komponente& e, const QString& alleLeer)
{
    const bool v1 = !e.KeineWartungWocheVon1.isEmpty(), b1 = !e.KeineWartungWocheBis1.isEmpty();
    const bool v2 = !e.KeineWartungWocheVon2.isEmpty(), b2 = !e.KeineWartungWocheBis2.isEmpty();
    if (!v1 && !b1 && !v2 && !b2) return stop(alleLeer, "txtWocheVon1");
    if (v1 != b1) return stop(textNichtPlausibel(), "txtWocheVon1");
    if (v2 != b2) return stop(textNichtPlausibel(), "txtWocheVon2");
    return {};
}

bool wochenGegeben(const Komponente& e)
{
    for (const StammdatenFeld& w : kWochen)
        if (!feldWert(e, w).isEmpty()) return true;
    return false;
}

// The four window weeks of a ticked box: padded to two digits, each empty or
// a week from 1 to 52, whatever way the text came into the box.
Pruefung pruefeFensterWochen(Komponente& e)
{
    for (const StammdatenFeld& w : kWochen) {
        QString& wert = feldWert(e, w);
        wert = WocheFormatiert(wert.trimmed());
        if (!WocheLeerOderGueltig(wert)) return stop(textWochenzahl(), w.fokus);
    }
    return {};
}

// The year holds digits only.
bool jahrGueltig(const QString& jahr)
{
    return eingabe::wertGueltig(eingabe::Art::Jahr, jahr);
}

void leereWochen(Komponente& e)
{
    for (const StammdatenFeld& w : kWochen) feldWert(e, w).clear();
}

// Back to the read-only record set after a failure; a second failure here
// must not hide the first one.
void zurueckZumSnapshot(db::DataControl& control)
{
    try {
        if (control.recordsetType() == db::RecordsetType::Dynaset) SetDataSnapshot(control);
    } catch (...) {
    }
}

// Inside a catch block: the control back to read-only and the error being
// handled reported with the action given up.
void melden(db::DataControl& control, const QString& aktion)
{
    const CurrentError err = currentError();
    zurueckZumSnapshot(control);
    // The dialog stays open with what the user typed.
    ShowErrorAborted(aktion, err.number, err.description, db::Vorhaben::Speichern);
}

// Whether another entry than e (by its key) holds e's identification number;
// only a component's number counts. The number is a bound value, so any
// character (an apostrophe too) matches itself.
bool identNrVergeben(db::Database& db, const Komponente& e)
{
    if (e.IdentNr.trimmed().isEmpty() || e.FileTyp != kopf::kTypKomponente) return false;
    const auto rows = db.query(QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] WHERE [IdentNr] = ? "
                                              "ORDER BY _rowid_ LIMIT 1"),
                               {e.IdentNr});
    return !rows.isEmpty() && Nz(rows.first().value(0)) != e.FileIndex;
}

void setzeWochen(db::Recordset& rs, const Komponente& e)
{
    rs.setValue(QStringLiteral("KeineWartung"), gecheckt(e) ? QStringLiteral("J") : QStringLiteral("N"));
    for (const StammdatenFeld& w : kWochen) rs.setValue(QLatin1String(w.name), feldWert(e, w));
}

}  // namespace

QString textNichtBerechtigt()
{
    return QStringLiteral("Sie sind nicht berechtigt, Änderungen an den Stammdaten eines Standards durchzuführen");
}

QString textNichtGespeichert()
{
    return QStringLiteral("Die Stammdaten konnten nicht gespeichert werden");
}

QString textWochenzahl()
{
    return QStringLiteral("Als Wochenzahl sind nur 1 bis 52 zulässig");
}

QString textNichtPlausibel()
{
    return QStringLiteral("Das Wochenintervall ist nicht plausibel");
}

QString textIdentNrVergeben()
{
    return QStringLiteral("Diese Identifikations-Nr. existiert schon;") + QStringLiteral(" ") +
           QStringLiteral("bitte andere angeben");
}

QString textNurZiffern()
{
    return QStringLiteral("Es sind nur numerische Zeichen erlaubt");
}

QString textZuLang(int size)
{
    return QStringLiteral("Der Text ist zu lang (max. Länge: ") + QString::number(size) + QStringLiteral(")");
}

bool DarfAendern(const QString& userLevel, bool vorlage)
{
    switch (explorer::editRightFor(userLevel)) {
    case explorer::EditRight::All: return true;
    case explorer::EditRight::PlantOnly: return !vorlage;
    case explorer::EditRight::None: return false;
    }
    return false;
}

void LadeKopfFelder(const Komponente& row, Komponente& e)
{
    for (const StammdatenFeld& f : kTextFelder) feldWert(e, f) = feldWert(row, f);
    if (row.KeineWartung == QLatin1String("J")) e.KeineWartung = QStringLiteral("J");
    // A Null week reads as "", which is what an empty box shows anyway.
    for (const StammdatenFeld& w : kWochen)
        if (!feldWert(row, w).isEmpty()) feldWert(e, w) = feldWert(row, w);
}

Komponente VorbelegungNeu(db::Database& db, const QString& fileAbove, int aktuellesJahr, const QString& name)
{
    Komponente e;
    e.BezugsJahr = Format(aktuellesJahr, QStringLiteral("0000"));
    e.BezugsWoche = QStringLiteral("01");
    e.KeineWartung = QStringLiteral("N");
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileIndex] = ?"),
                                        db::RecordsetType::Snapshot, {fileAbove});
    if (rs.hasCurrent()) LadeKopfFelder(Komponente::ausDatensatz(rs), e);
    e.Text = name;
    e.IdentNr.clear();
    return e;
}

Pruefung PruefeEingabe(db::DataControl& DataProtKopf, Komponente& e, const Komponente& eintrag)
{
    db::Database& db = *DataProtKopf.database();
    // 1. The name.
    if (e.Text.trimmed().isEmpty()) return stop(QStringLiteral("Bitte eine Benennung eingeben"), "dbcBenennung");

    // 2. Reference year and week of a plant entry.
    const kopf::Bereich bereich =
        eintrag.FileIndex.isEmpty() ? kopf::BereichVon(eintrag) : kopf::BereichVon(db, eintrag.FileIndex);
    const bool komponente = eintrag.FileTyp == kopf::kTypKomponente;
    if (kopf::BezugPflicht(bereich)) {
        if (e.BezugsJahr.trimmed().isEmpty()) return stop(QStringLiteral("Bitte Bezugsjahr eingeben"), "txtBezugsJahr");
        if (e.BezugsWoche.trimmed().isEmpty()) return stop(QStringLiteral("Bitte Bezugswoche eingeben"), "txtBezugsWoche");
        e.BezugsJahr = Format(e.BezugsJahr, QStringLiteral("0000"));
        e.BezugsWoche = Format(e.BezugsWoche, QStringLiteral("00"));
        if (!jahrGueltig(e.BezugsJahr)) return stop(textNurZiffern(), "txtBezugsJahr");
        if (!kopf::BezugsWocheGueltig(e.BezugsWoche) || !eingabe::wertGueltig(eingabe::Art::Woche, e.BezugsWoche))
            return stop(textWochenzahl(), "txtBezugsWoche");
    } else {
        // Elsewhere both may stay empty, but what is given is a year and a week.
        if (!jahrGueltig(e.BezugsJahr)) return stop(textNurZiffern(), "txtBezugsJahr");
        e.BezugsWoche = Format(e.BezugsWoche, QStringLiteral("00"));
        if (!eingabe::wertGueltig(eingabe::Art::Woche, e.BezugsWoche)) return stop(textWochenzahl(), "txtBezugsWoche");
    }

    // 3. The identification number belongs to one component only.
    if (komponente) {
        Komponente k = e;
        k.FileIndex = eintrag.FileIndex;
        k.FileTyp = eintrag.FileTyp;
        if (identNrVergeben(db, k)) return stop(textIdentNrVergeben(), "txtIdentNr");
    }

    // 4. Text lengths against the sizes of the fields.
    db::Recordset& rs = DataProtKopf.recordset();
    for (const char* name : {"Text", "Kostenstelle", "Klassifizierung", "Standort", "Lokalisierung", "Hersteller", "Typ",
                             "WIVerantwortlicher", "AnlagenVerantwortlicher", "Option1", "Option2"}) {
        const StammdatenFeld* f = feld(name);
        const int size = rs.fieldSize(QLatin1String(name));
        if (size > 0 && feldWert(e, *f).size() > size) return stop(textZuLang(size), f->fokus);
    }

    // 5. Maintenance-free windows.
    if (gecheckt(e)) {
        Pruefung p = pruefeFensterWochen(e);
        if (!p.ok) return p;
        p = pruefeFenster(e, QStringLiteral("Bitte ein Wochenintervall eingeben"));
        if (!p.ok) return p;
    } else if (wochenGegeben(e)) {
        if (ShowMessage(QStringLiteral("Sie haben Intervalle eingegeben, aber 'Keine Wartung' nicht angeklickt! Bei "
                                       "'OK' werden die Intervalle nicht gespeichert"),
                        vbOKCancel) != vbOK)
            return Pruefung{false, QStringLiteral("chkKeineWartung")};
        leereWochen(e);
    }

    // 6. The identification number by area.
    if (komponente && !bereich.vorlage) {
        if (e.IdentNr.isEmpty() &&
            ShowMessage(QStringLiteral("Solange keine Ident-Nr angegeben ist, können für diese Komponente keine "
                                       "IS-Aufträge angelegt werden. Wollen Sie das Feld Ident-Nr also wirklich leer "
                                       "lassen?"),
                        vbYesNo) != vbYes)
            return Pruefung{false, QStringLiteral("txtIdentNr")};
    } else if (komponente && !e.IdentNr.isEmpty()) {
        return stop(QStringLiteral("Im Bereich 'Standards' darf keine Ident-Nr angegeben werden. Dies ist nur im "
                                   "Bereich 'WI-Rundgang' möglich (und dort auch sehr zu empfehlen)"),
                    "txtIdentNr");
    } else if (!komponente && !e.IdentNr.isEmpty()) {
        return stop(QStringLiteral("Bei einer 'Technischen Einrichtung' darf keine Ident-Nr angegeben werden. Dies ist "
                                   "nur bei 'Komponenten' im Bereich 'WI-Rundgang' möglich (und dort auch sehr zu "
                                   "empfehlen)"),
                    "txtIdentNr");
    }
    return {};
}

std::optional<Eintrag> EintragLesen(db::Database& db, const QString& key)
{
    // The row and its row number in one read.
    const qint64 schema = db.stand().schema;
    db::Recordset rs = db.openRecordset(QStringLiteral("SELECT _rowid_ AS [qor_zeile], * FROM [ProtokollKopf] WHERE [FileIndex] = ? "
                                                       "ORDER BY _rowid_ LIMIT 1"),
                                        db::RecordsetType::Snapshot, {key});
    if (!rs.hasCurrent()) return std::nullopt;
    Eintrag e = EintragAus(Komponente::ausDatensatz(rs));
    const db::GelesenerSatz satz = db::GelesenerSatz::von(db, e.satz.tabelle, e.satz.schluessel,
                                                          rs.value(QStringLiteral("qor_zeile")).toLongLong(), schema);
    e.satz.rowid = satz.rowid;
    e.satz.schema = satz.schema;
    e.satz.nachbar = satz.nachbar;
    return e;
}

Eintrag EintragAus(const Komponente& werte)
{
    Eintrag e;
    e.werte = werte;
    e.satz.tabelle = QStringLiteral("ProtokollKopf");
    e.satz.schluessel = {{QStringLiteral("FileIndex"), werte.FileIndex}};
    for (const kopf::FeldZeiger& f : kopf::Felder())
        if (qstrcmp(f.name, "FileIndex") != 0) e.satz.werte << db::GelesenerSatz::Spalte{QLatin1String(f.name), werte.*(f.member)};
    return e;
}

int EintragVeraltet(db::Database& db, const Eintrag& gelesen)
{
    return db::lage(db, gelesen.satz).fehler();
}

QString textEintragVeraltet(int number, const Komponente& gelesen)
{
    return textZeileVeraltet(number, gelesen.Text, Vorhaben::Speichern, Danach::Schliessen);
}

bool SchreibeStammdaten(db::DataControl& DataProtKopf, const Komponente& e, const QString& identNrAlt,
                        const Eintrag* gelesen, int* veraltet)
{
    std::shared_ptr<db::Database> db = DataProtKopf.database();
    int weg = 0;
    bool vergeben = false;
    try {
        db::Transaction tx(*db);
        SetDataDynaset(DataProtKopf);
        // The entry as the dialog read it: another program may have deleted
        // it, given it another key, put another record in its row or under
        // its key or changed a field meanwhile; then nothing is written.
        db::Recordset& rs = DataProtKopf.recordset();
        if (gelesen) weg = EintragVeraltet(*db, *gelesen);
        if (!weg && !(rs.hasCurrent() && rs.text(QStringLiteral("FileIndex")) == e.FileIndex) &&
            !rs.findFirst(kByIndex, {e.FileIndex}))
            weg = db::errRecordDeleted;
        if (!weg && identNrVergeben(*db, e)) {
            // Given to another component while the dialog asked its questions.
            vergeben = true;
        } else if (!weg) {
            // The repair orders follow the number, in the same transaction.
            if (!identNrAlt.isEmpty() && e.IdentNr != identNrAlt) {
                if (!e.IdentNr.isEmpty())
                    UpdateErfassungAuftraege(*db, identNrAlt, e.IdentNr);
                else
                    DeleteErfassungAuftraege(*db, identNrAlt);
            }
            rs.edit();
            try {
                for (const StammdatenFeld& f : kTextFelder) rs.setValue(QLatin1String(f.name), feldWert(e, f));
                setzeWochen(rs, e);
                rs.update();
            } catch (...) {
                rs.cancelUpdate();
                throw;
            }
            tx.commit();
        }
    } catch (...) {
        melden(DataProtKopf, textNichtGespeichert());
        try {
            DataProtKopf.recordset().findFirst(kByIndex, {e.FileIndex});
        } catch (...) {
        }
        return false;
    }
    if (weg) {
        zurueckZumSnapshot(DataProtKopf);
        if (veraltet) *veraltet = weg;
        ShowMessage(textEintragVeraltet(weg, gelesen ? gelesen->werte : e), vbExclamation);
        return false;
    }
    if (vergeben) {
        zurueckZumSnapshot(DataProtKopf);
        ShowMessage(textIdentNrVergeben(), vbExclamation);
        return false;
    }
    // Stored. Back on the entry in the read-only view; an entry that no
    // longer matches the view's query (a search whose filter it left) leaves
    // the view without a current row, for the caller to run the view again.
    try {
        SetDataSnapshot(DataProtKopf);
        db::Recordset& rs = DataProtKopf.recordset();
        if (!rs.findFirst(kByIndex, {e.FileIndex}) && rs.hasCurrent()) {
            rs.moveLast();
            rs.moveNext();
        }
    } catch (...) {
    }
    return true;
}

QString SchreibeNeuenEintrag(db::DataControl& DataProtKopf, const Komponente& e, const explorer::Gezeigt& ordner,
                            int* veraltet)
{
    std::shared_ptr<db::Database> db = DataProtKopf.database();
    QString key;
    int ordnerWeg = 0;
    try {
        DataControlKeeper stand(DataProtKopf);
        db::Transaction tx(*db);
        // The folder chosen when the entry was made, as the window showed
        // it: another record under its key is not it.
        if (!kopf::OrdnerVorhanden(*db, e.FileAbove))
            ordnerWeg = ordner.leer() ? int(db::errRecordDeleted)
                                      : explorer::abweichung(*db, QStringLiteral("ProtokollKopf"), ordner);
        else if (!ordner.leer() && e.FileAbove != kRootProtok && e.FileAbove != kRootKatalo)
            ordnerWeg = explorer::abweichung(*db, QStringLiteral("ProtokollKopf"), ordner);
        if (!ordnerWeg) {
            db::Recordset rs = db->openRecordset(QStringLiteral("ProtokollKopf"), db::RecordsetType::Dynaset);
            key = NewFileIndex(rs);
            rs.addNew();
            rs.setValue(QStringLiteral("FileIndex"), key);
            rs.setValue(QStringLiteral("FileAbove"), e.FileAbove);
            rs.setValue(QStringLiteral("FileTyp"), e.FileTyp);
            rs.setValue(QStringLiteral("Katalog"), e.Katalog);
            for (const StammdatenFeld& f : kTextFelder) rs.setValue(QLatin1String(f.name), feldWert(e, f));
            setzeWochen(rs, e);
            rs.update();
            rs.close();
            // The control reads the table anew and stands on the new row; a
            // row outside its query leaves it without a current row.
            SetDataSnapshot(DataProtKopf);
            db::Recordset& steuerung = DataProtKopf.recordset();
            if (!steuerung.findFirst(kByIndex, {key}) && steuerung.hasCurrent()) {
                steuerung.moveLast();
                steuerung.moveNext();
            }
            tx.commit();
            stand.keep();
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const CurrentError err = currentError();
        // The master-data dialog stays open with what the user typed.
        ShowErrorAborted(explorer::editing::textNewEntryNotCreated(), err.number, err.description, db::Vorhaben::Speichern);
        return QString();
    }
    if (ordnerWeg) {
        if (veraltet) *veraltet = ordnerWeg;
        ShowMessage(textZeileVeraltet(ordnerWeg, ordner.leer() ? e.FileAbove : ordner.text, Vorhaben::Speichern, Danach::Schliessen),
                    vbExclamation);
        return QString();
    }
    return key;
}

// --- Mass change --------------------------------------------------------------

const QStringList& MassenFelder()
{
    static const QStringList f{QStringLiteral("BezugsJahr"),       QStringLiteral("BezugsWoche"),
                               QStringLiteral("Kostenstelle"),     QStringLiteral("Klassifizierung"),
                               QStringLiteral("Standort"),         QStringLiteral("Lokalisierung"),
                               QStringLiteral("Hersteller"),       QStringLiteral("Typ"),
                               QStringLiteral("WIVerantwortlicher"), QStringLiteral("AnlagenVerantwortlicher"),
                               QStringLiteral("Option1"),          QStringLiteral("Option2")};
    return f;
}

bool MassenWert(const QString& eingabe, QString& wert)
{
    if (eingabe.isEmpty()) return false;
    bool nurBlanks = true;
    for (QChar c : eingabe)
        if (c != QLatin1Char(' ')) nurBlanks = false;
    wert = nurBlanks ? QString(QLatin1String("")) : eingabe;
    return true;
}

Pruefung PruefeMassenEingabe(db::DataControl& DataProtKopf, Komponente& e)
{
    e.BezugsJahr = Format(e.BezugsJahr, QStringLiteral("0000"));
    e.BezugsWoche = Format(e.BezugsWoche, QStringLiteral("00"));
    // Blanks only empty the field; anything else that would be written is a
    // year and a week.
    QString wert;
    if (MassenWert(e.BezugsJahr, wert) && !jahrGueltig(wert)) return stop(textNurZiffern(), "txtBezugsJahr");
    if (MassenWert(e.BezugsWoche, wert) && !eingabe::wertGueltig(eingabe::Art::Woche, wert))
        return stop(textWochenzahl(), "txtBezugsWoche");
    if (gecheckt(e)) {
        const Pruefung w = pruefeFensterWochen(e);
        if (!w.ok) return w;
        const Pruefung p = pruefeFenster(
            e, QStringLiteral("Bitte ein Wochenintervall eingeben, wenn Sie 'Keine Wartung' definieren wollen"));
        if (!p.ok) return p;
    } else if (wochenGegeben(e)) {
        return stop(QStringLiteral("Sie haben ein Wochenintervall eingegeben, ohne 'Keine Wartung' markiert zu haben"),
                    "chkKeineWartung");
    }
    // Every value that would be written must fit its field.
    db::Recordset& rs = DataProtKopf.recordset();
    for (const QString& name : MassenFelder()) {
        const StammdatenFeld* f = feld(name.toLatin1().constData());
        QString wert;
        if (!MassenWert(feldWert(e, *f), wert)) continue;
        const int size = rs.fieldSize(name);
        if (size > 0 && wert.size() > size) return stop(textZuLang(size), f->fokus);
    }
    return {};
}

Veraltet EintraegeVeraltet(db::Database& db, const QList<explorer::Gezeigt>& eintraege)
{
    Veraltet weg;
    for (const explorer::Gezeigt& g : eintraege)
        if (const int n = explorer::abweichung(db, QStringLiteral("ProtokollKopf"), g))
            weg.eintraege.append({n, g.text.isEmpty() ? g.key : g.text});
    return weg;
}

int MassenAenderung(db::DataControl& DataProtKopf, const QList<explorer::Gezeigt>& eintraege, const Komponente& e,
                    const QString& userLevel, Veraltet* veraltet)
{
    std::shared_ptr<db::Database> db = DataProtKopf.database();
    QString aktuell;
    int geaendert = 0;
    try {
        db::Transaction tx(*db);
        // One write into the entries as the list showed them: any of them
        // deleted, changed, renumbered, or another record in its row or
        // under its key, and nothing is written at all; each is named with
        // what became of it.
        const Veraltet weg = EintraegeVeraltet(*db, eintraege);
        if (!weg.leer()) {
            if (veraltet) *veraltet = weg;
            return -1;
        }
        SetDataDynaset(DataProtKopf);
        db::Recordset& rs = DataProtKopf.recordset();
        for (const explorer::Gezeigt& g : eintraege) {
            if (!rs.findFirst(kByIndex, {g.key})) db::raise(db::errRecordDeleted);
            if (!DarfAendern(userLevel, kopf::IstVorlage(*db, g.key))) continue;
            aktuell = rs.text(QStringLiteral("Text"));
            rs.edit();
            try {
                for (const QString& name : MassenFelder()) {
                    QString wert;
                    if (MassenWert(feldWert(e, *feld(name.toLatin1().constData())), wert)) rs.setValue(name, wert);
                }
                setzeWochen(rs, e);
                rs.update();
            } catch (...) {
                rs.cancelUpdate();
                throw;
            }
            ++geaendert;
        }
        tx.commit();
        SetDataSnapshot(DataProtKopf);
        return geaendert;
    } catch (...) {
        // (Before the first entry: no entry to name.)
        melden(DataProtKopf, aktuell.isEmpty()
                                 ? QStringLiteral("Die Stammdaten konnten nicht geändert werden; es wurde nichts geändert")
                                 : QStringLiteral("Die Stammdaten von '") + aktuell +
                                       QStringLiteral("' konnten nicht geändert werden; es wurde nichts geändert"));
        return -1;
    }
}

QString textVeraltet(const Veraltet& v, bool gelesen, db::Vorhaben vorhaben)
{
    // One sentence for the entries of each error, in the order met, each
    // with its number; then what to do.
    QList<int> fehler;
    for (const auto& [n, name] : v.eintraege)
        if (!fehler.contains(n)) fehler << n;
    const int ersterFehler = fehler.value(0);
    const int rat = fehler.contains(db::errRecordChanged) ? db::errRecordChanged : ersterFehler;
    const QString wasTun = textWasTun(rat, vorhaben, gelesen ? Danach::Neugelesen : Danach::Aktualisieren);
    const auto namenVon = [&v](int n) {
        QStringList namen;
        for (const auto& [f, name] : v.eintraege)
            if (f == n) namen << name;
        return namen;
    };
    if (fehler.size() == 1) return textZeilenVeraltet(ersterFehler, namenVon(ersterFehler), vorhaben, wasTun);
    QStringList saetze;
    for (int n : std::as_const(fehler)) saetze << textZeilenVeraltet(n, namenVon(n), vorhaben, QString());
    return saetze.join(QLatin1Char(' ')) + QLatin1Char(' ') + wasTun;
}

// --- Weeks --------------------------------------------------------------------

QString WocheFormatiert(const QString& text)
{
    return Format(text, QStringLiteral("00"));
}

bool WocheLeerOderGueltig(const QString& text)
{
    return text.isEmpty() || kopf::BezugsWocheGueltig(text);
}

QString PruefeWochenZelle(QString& wert)
{
    wert = WocheFormatiert(wert);
    if (wert.isEmpty()) return QString();
    if (!IsNumeric(wert)) return QStringLiteral("Es sind nur numerische Zeichen erlaubt");
    const double w = CDbl(wert);
    if (w > 52) return QStringLiteral("Die Woche muß <= 52 sein");
    if (w < 1) return QStringLiteral("Die Woche muß >= 1 sein");
    return QString();
}

bool WochenIntervallPlausibel(const QString& von, const QString& bis)
{
    if (von.isEmpty() || bis.isEmpty() || !IsNumeric(von) || !IsNumeric(bis)) return true;
    return CDbl(von) <= CDbl(bis);
}

}  // namespace stammdaten
