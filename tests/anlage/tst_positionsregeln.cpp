// The row rules of a protocol position and the component record's areas.
#include <QtTest>

#include "anlage/intervalle.h"
#include "anlage/komponente.h"
#include "anlage/positionsregeln.h"
#include "core/messages.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "tests/support/testsupport.h"

using namespace protokoll;

namespace {

// The fields a row rule touches, in this order.
const QStringList kSpalten{"Objekt",  "Anweisung",    "Betriebszustand", "AnzahlPersonen", "Ausfuehrender",
                           "Intervall", "Intervalltyp", "Planzeit",        "MaterialMenge",  "MaterialCode",
                           "Sicherheitshinweis"};

// Returns the position field at kSpalten index i. i must lie within 0 to 10, since the pointer
// array holds only those eleven.
QString* feld(Position& p, int i)
{
    QString* f[] = {&p.Objekt,       &p.Anweisung, &p.Betriebszustand, &p.AnzahlPersonen, &p.Ausfuehrender, &p.Intervall,
                    &p.Intervalltyp, &p.Planzeit,  &p.MaterialMenge,   &p.MaterialCode,   &p.Sicherheitshinweis};
    return f[i];
}

// Missing list entries become empty strings through value(i), so short lists leave trailing fields
// empty.
Position position(const QStringList& werte)
{
    Position p;
    for (int i = 0; i < kSpalten.size(); ++i) *feld(p, i) = werte.value(i);
    return p;
}

// A small table: 1W and 4W of type L, and WT of type K.
planung::Intervalltabellen intervalle()
{
    planung::Intervalltabellen t;
    t.add(planung::IntervallZeile{QStringLiteral("1W"), QStringLiteral("L"), 1, {}});
    t.add(planung::IntervallZeile{QStringLiteral("4W"), QStringLiteral("L"), 4, {}});
    t.add(planung::IntervallZeile{QStringLiteral("WT"), QStringLiteral("K"), {}, 260});
    return t;
}

}  // namespace

class TestPositionsregeln : public QObject {
    Q_OBJECT

private slots:
    void zeilenregeln_data()
    {
        // Columns: the remembered object and instruction, the fields before and after the rules,
        // and the message. An empty message means the row was accepted.
        QTest::addColumn<int>("letztesObjekt");
        QTest::addColumn<int>("letzteAnweisung");
        QTest::addColumn<QStringList>("vorher");
        QTest::addColumn<QStringList>("nachher");
        QTest::addColumn<QString>("meldung");
        const QStringList leer;
        // Objekt, Anweisung, Betriebszustand, Personen, Gewerk, Intervall, Typ, Planzeit, Menge, Material, Hinweis
        QTest::newRow("first row of an empty protocol")
            << 0 << 0 << leer << QStringList{"000000", "0010", "X", "1", "Inspekteur", "1W", "L", "0,0", "0,0", "", ""}
            << "";
        // After 3/40 an empty row continues object 3 with instruction 40 + 10 = 0050.
        QTest::newRow("only a text after 3/40")
            << 3 << 40 << leer << QStringList{"000003", "0050", "X", "1", "Inspekteur", "1W", "L", "0,0", "0,0", "", ""}
            << "";
        QTest::newRow("blanks only count as empty")
            << 3 << 40 << QStringList{" ", "  ", " ", "  ", " ", " ", "", " ", " "}
            << QStringList{"000003", "0050", "X", "1", "Inspekteur", "1W", "L", "0,0", "0,0", "", ""} << "";
        QTest::newRow("new object 5 without instruction: heading line")
            << 3 << 40 << QStringList{"5", "", "r", "2", "Elektro", "4W", "", "5", "2", "M1", "Helm"}
            << QStringList{"000005", "0000", "", "0", "", "", "L", "0,0", "0,0", "", ""} << "";
        QTest::newRow("new object 5 with an instruction")
            << 3 << 40 << QStringList{"5", "10"}
            << QStringList{"000005", "0010", "X", "1", "Inspekteur", "1W", "L", "0,0", "0,0", "", ""} << "";
        // 9995 + 10 = 10005 exceeds 9999, so the row becomes a heading line and keeps its type K.
        QTest::newRow("next instruction above 9999: heading line")
            << 3 << 9995 << QStringList{"", "", "", "", "", "", "K"}
            << QStringList{"000003", "0000", "", "0", "", "", "K", "0,0", "0,0", "", ""} << "";
        // 9989 + 10 = 9999 is still allowed as an instruction.
        QTest::newRow("9999 is still an instruction")
            << 3 << 9989 << leer << QStringList{"000003", "9999", "X", "1", "Inspekteur", "1W", "L", "0,0", "0,0", "", ""}
            << "";
        // Object and instruction are zero-padded to six and four digits, and the operating state
        // is upper-cased.
        QTest::newRow("numbers padded") << 12 << 0 << QStringList{"12", "7", "l"}
                                        << QStringList{"000012", "0007", "L", "1", "Inspekteur", "1W", "L", "0,0", "0,0",
                                                       "", ""}
                                        << "";
        // The interval is upper-cased and its type is taken from the table, replacing the given K.
        // The other given values are kept.
        QTest::newRow("4w stored as 4W with type L")
            << 1 << 10 << QStringList{"1", "20", "R", "3", "Elektro", "4w", "K", "12,5", "1", "M1", "Helm"}
            << QStringList{"000001", "0020", "R", "3", "Elektro", "4W", "L", "12,5", "1", "M1", "Helm"} << "";
        QTest::newRow("WT gets type K") << 1 << 10 << QStringList{"1", "20", "", "", "", "WT", "L"}
                                        << QStringList{"000001", "0020", "X", "1", "Inspekteur", "WT", "K", "0,0", "0,0",
                                                       "", ""}
                                        << "";
        // A heading line drops its interval but takes the type K that "wt" has in the table.
        QTest::newRow("heading line with a valid interval keeps its type only")
            << 1 << 10 << QStringList{"1", "0", "", "", "", "wt", "L"}
            << QStringList{"000001", "0000", "", "0", "", "", "K", "0,0", "0,0", "", ""} << "";
        QTest::newRow("heading line without an interval keeps its type")
            << 1 << 10 << QStringList{"1", "0000", "", "", "", "", "K"}
            << QStringList{"000001", "0000", "", "0", "", "", "K", "0,0", "0,0", "", ""} << "";
        // Refused rows keep what the earlier rules did.
        QTest::newRow("heading line with an unknown interval refused")
            << 1 << 10 << QStringList{"1", "0", "", "", "", "xx", "K"}
            << QStringList{"000001", "0000", "X", "1", "Inspekteur", "XX", "K", "", "", "", ""} << kMeldungIntervall;
        // The instruction becomes 10 + 10 = 0020 before the interval 9Q is refused.
        QTest::newRow("unknown interval refused") << 1 << 10 << QStringList{"", "", "", "", "", "9Q"}
                                                  << QStringList{"000001", "0020", "X", "1", "Inspekteur", "9Q", "", "",
                                                                 "", "", ""}
                                                  << kMeldungIntervall;
        // The operating state is upper-cased, then refused before the person defaults and the
        // interval check, so "xx" stays lower-case.
        QTest::newRow("operating state refused") << 1 << 10 << QStringList{"", "", "q", "", "", "xx"}
                                                 << QStringList{"000001", "0020", "Q", "", "", "xx", "", "", "", "", ""}
                                                 << kMeldungBetriebszustand;
        // An object that is not a number is refused first, with nothing else changed.
        QTest::newRow("object no number refused") << 1 << 10 << QStringList{"abc", ""} << QStringList{"abc", ""}
                                                  << kMeldungNumerisch;
        // The object is padded before the instruction "1a" is refused.
        QTest::newRow("instruction no number refused") << 1 << 10 << QStringList{"1", "1a"}
                                                       << QStringList{"000001", "1a"} << kMeldungNumerisch;
    }

    void zeilenregeln()
    {
        QFETCH(int, letztesObjekt);
        QFETCH(int, letzteAnweisung);
        QFETCH(QStringList, vorher);
        QFETCH(QStringList, nachher);
        QFETCH(QString, meldung);
        // Order of fields: component key, last object, last instruction, default person.
        const ProtokollZustand zustand{QStringLiteral("0000000364"), letztesObjekt, qint16(letzteAnweisung),
                                       QStringLiteral("Inspekteur")};
        Position p = position(vorher);
        p.Text = QStringLiteral("Lager prüfen");
        QCOMPARE(Zeilenregeln(p, zustand, intervalle()), meldung);
        // The rules set the component key from the state and leave Text untouched.
        QCOMPARE(p.TeNummer, QStringLiteral("0000000364"));
        QCOMPARE(p.Text, QStringLiteral("Lager prüfen"));
        for (int i = 0; i < kSpalten.size(); ++i)
            QVERIFY2(*feld(p, i) == nachher.value(i), qPrintable(kSpalten[i] + QStringLiteral(": ") + *feld(p, i)));
    }

    void merken()
    {
        ProtokollZustand z;
        Position p;
        p.Objekt = QStringLiteral("000005");
        p.Anweisung = QStringLiteral("0030");
        Merken(z, p);
        QCOMPARE(z.lngLetztesObjekt, 5);
        QCOMPARE(z.intLetzteAnweisung, qint16(30));
        p.Objekt = QStringLiteral("abc");   // nothing to remember from a text that is no number
        Merken(z, p);
        QCOMPARE(z.lngLetztesObjekt, 5);
        // Numbers with blanks or a fraction count by their whole part; one that
        // does not fit the instruction's 16 bits is not remembered.
        p.Objekt = QStringLiteral(" 12 ");
        p.Anweisung = QStringLiteral("40,7");
        Merken(z, p);
        QCOMPARE(z.lngLetztesObjekt, 12);
        QCOMPARE(z.intLetzteAnweisung, qint16(40));
        // 40000 does not fit into 16 bits (maximum 32767), so the remembered 40 stays.
        p.Anweisung = QStringLiteral("40000");
        Merken(z, p);
        QCOMPARE(z.intLetzteAnweisung, qint16(40));
        p.Anweisung = QStringLiteral("32767");
        Merken(z, p);
        QCOMPARE(z.intLetzteAnweisung, qint16(32767));
    }

    // Saving through a record set: refusals, the database's key and size
    // errors, and the remembered numbers.
    void zeileSpeichern()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        // The recorder captures every message the code shows, so its count, text and style can be
        // checked.
        qortest::MessageRecorder rec;
        auto db = fx.db();
        const auto tabellen = planung::Intervalltabellen::laden(*db);
        // Positions of component 0000000002 only, ordered by object.
        db::Recordset rs = db->openRecordset(
            QStringLiteral("select * from ProtokollPositionen where [TeNummer] = ? Order by [Objekt]"),
            db::RecordsetType::Dynaset, {QStringLiteral("0000000002")});
        // Last object 1, last instruction 10, default person Mechanik.
        ProtokollZustand z{QStringLiteral("0000000002"), 1, 10, QStringLiteral("Mechanik")};
        // Saves the added row expecting the database to refuse it: returns the
        // error number; the state and the table stay as they were.
        auto refused = [&]() {
            int number = 0;
            try {
                ZeileSpeichern(rs, z, tabellen);
            } catch (const db::DbError& e) {
                number = e.number();
            }
            rs.cancelUpdate();
            // 20 is the instruction remembered after the successful save below. Any other value
            // means a refusal moved the state, and is reported as -1.
            return z.intLetzteAnweisung == 20 ? number : -1;
        };

        // An undefined interval: message, nothing written, state unchanged.
        rs.addNew();
        rs.setValue(QStringLiteral("Text"), QStringLiteral("Dichtung"));
        rs.setValue(QStringLiteral("Intervall"), QStringLiteral("zz"));
        // The refusal leaves the record in AddNew with the interval already upper-cased, shows one
        // exclamation message, and keeps the state at 10.
        QVERIFY(!ZeileSpeichern(rs, z, tabellen));
        QCOMPARE(rec.count(), 1);
        QCOMPARE(rec.last(), kMeldungIntervall);
        QCOMPARE(rec.shown().last().style, int(vbExclamation));
        QCOMPARE(rs.editMode(), db::EditMode::AddNew);
        QCOMPARE(rs.text(QStringLiteral("Intervall")), QStringLiteral("ZZ"));
        QCOMPARE(z.intLetzteAnweisung, qint16(10));

        // Corrected, the same row is written as 000001/0020.
        rs.setValue(QStringLiteral("Intervall"), QStringLiteral("4w"));
        // Saving the corrected row remembers object 1 and instruction 10 + 10 = 20.
        QVERIFY(ZeileSpeichern(rs, z, tabellen));
        QCOMPARE(z.lngLetztesObjekt, 1);
        QCOMPARE(z.intLetzteAnweisung, qint16(20));
        const auto row = db->query(QStringLiteral("SELECT [Ausfuehrender],[Intervall],[Intervalltyp],[Betriebszustand]"
                                                  " FROM [ProtokollPositionen] WHERE [Objekt]='000001' AND [Anweisung]='0020'"));
        QCOMPARE(row.size(), 1);
        // The executor comes from the state's person and the type from the table, with operating
        // state default X.
        QCOMPARE(row[0][0].toString(), QStringLiteral("Mechanik"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("4W"));
        QCOMPARE(row[0][2].toString(), QStringLiteral("L"));
        QCOMPARE(row[0][3].toString(), QStringLiteral("X"));

        // A duplicate key is refused by the database; the state stays.
        rs.addNew();
        // 000001/0010 already exists, so the database raises a duplicate-key error.
        rs.setValue(QStringLiteral("Objekt"), QStringLiteral("1"));
        rs.setValue(QStringLiteral("Anweisung"), QStringLiteral("10"));
        QCOMPARE(refused(), int(db::errDuplicateKey));

        // A text longer than its field (set by a picker, say) is refused by
        // the rules with the length message, before the database sees it.
        rec.clear();
        rs.addNew();
        rs.setValue(QStringLiteral("Text"), QString(rs.fieldSize(QStringLiteral("Text")) + 1, QLatin1Char('a')));
        // 0 means the save raised no database error; the refusal came from the rules' length
        // message.
        QCOMPARE(refused(), 0);
        QCOMPARE(rec.prompts(), QStringList{MeldungZuLang(rs.fieldSize(QStringLiteral("Text")))});
        // The count stays at 3, so nothing was written.
        QCOMPARE(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt(), 3);

        // Editing keeps an untouched Null as Null.
        db->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [MaterialCode]=NULL WHERE [Anweisung]='0020'"));
        // Requerying lets the record set see the Null written directly to the table.
        rs.requery();
        QVERIFY(rs.findFirst(QStringLiteral("Anweisung = ?"), {QStringLiteral("0020")}));
        rs.edit();
        QVERIFY(ZeileSpeichern(rs, z, tabellen));
        // Saving an edit that changes nothing must leave exactly one Null MaterialCode.
        QVERIFY(db->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE [MaterialCode] IS NULL"))
                    .toInt() == 1);
    }

    void bereich_data()
    {
        // Inputs are whether a row exists, its Katalog and its FileTyp. Expected are the template
        // flag, whether a reference is required, and whether the IdentNr must be given.
        QTest::addColumn<bool>("vorhanden");
        QTest::addColumn<QString>("katalog");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<bool>("vorlage");
        QTest::addColumn<bool>("bezugPflicht");
        QTest::addColumn<bool>("identNrGegeben");
        // Of these cases, only the plant component (Katalog 0, type F) needs an IdentNr. Both
        // plant rows need a reference; a missing row and a Null Katalog count as templates.
        QTest::newRow("plant component") << true << "0" << "F" << false << true << true;
        QTest::newRow("plant installation") << true << "0" << "O" << false << true << false;
        QTest::newRow("template component") << true << "1" << "F" << true << false << false;
        QTest::newRow("template installation") << true << "1" << "O" << true << false << false;
        QTest::newRow("key without a row") << false << "" << "" << true << false << false;
        QTest::newRow("Katalog Null") << true << "" << "F" << true << false << false;
    }

    void bereich()
    {
        QFETCH(bool, vorhanden);
        QFETCH(QString, katalog);
        QFETCH(QString, typ);
        QFETCH(bool, vorlage);
        QFETCH(bool, bezugPflicht);
        QFETCH(bool, identNrGegeben);
        const kopf::Bereich b = kopf::BereichVon(vorhanden, katalog, typ);
        QCOMPARE(b.vorlage, vorlage);
        QCOMPARE(kopf::BezugPflicht(b), bezugPflicht);
        QCOMPARE(kopf::IdentNrRegelFuer(b) == kopf::IdentNrRegel::SollGegebenSein, identNrGegeben);
    }

    void kopfAusDatenbank()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        auto db = fx.db();
        // A new entry carries its tree columns only: its master data read as "".
        db->execute(QStringLiteral("INSERT INTO [ProtokollKopf] ([FileIndex],[FileAbove],[FileTyp],[Katalog],[Text])"
                                   " VALUES ('0000000005','0000000001','F','0','File')"));
        db::Recordset rs = db->openRecordset(QStringLiteral("ProtokollKopf"), db::RecordsetType::Snapshot);
        QVERIFY(rs.findFirst(QStringLiteral("FileIndex = ?"), {QStringLiteral("0000000005")}));
        const kopf::Komponente k = kopf::Komponente::ausDatensatz(rs);
        QCOMPARE(k.Text, QStringLiteral("File"));
        // An absent master-data value reads as an empty, non-null string.
        QVERIFY(k.BezugsJahr.isEmpty() && !k.BezugsJahr.isNull());
        QVERIFY(k.KeineWartungWocheBis2.isEmpty());
        QVERIFY(!kopf::IstZaehlerzeile(k));
        // The counter row under kZaehlerIndex is recognised from its data.
        QVERIFY(rs.findFirst(QStringLiteral("FileIndex = ?"), {kopf::kZaehlerIndex}));
        QVERIFY(kopf::IstZaehlerzeile(kopf::Komponente::ausDatensatz(rs)));

        // With the sample rows, 0000000002 is not a template, while 0000000004 and the root are.
        // 0000000001 is not a component.
        QVERIFY(!kopf::IstVorlage(*db, QStringLiteral("0000000002")));
        QVERIFY(kopf::IstVorlage(*db, QStringLiteral("0000000004")));
        QVERIFY(kopf::IstVorlage(*db, QStringLiteral("ROOTProtok")));
        QVERIFY(kopf::BereichVon(*db, QStringLiteral("0000000001")).komponente == false);
    }

    void bezugsWoche_data()
    {
        QTest::addColumn<QString>("woche");
        QTest::addColumn<bool>("gueltig");
        // Only the two-digit weeks 01 to 52 are valid; 00, 53, letters, empty and fractions are
        // refused.
        QTest::newRow("01") << "01" << true;
        QTest::newRow("52") << "52" << true;
        QTest::newRow("53") << "53" << false;
        QTest::newRow("00") << "00" << false;
        QTest::newRow("letters") << "ab" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("fraction") << "5,5" << false;
    }

    void bezugsWoche()
    {
        QFETCH(QString, woche);
        QFETCH(bool, gueltig);
        QCOMPARE(kopf::BezugsWocheGueltig(woche), gueltig);
    }

    // The component is the row its protocol window read: a change of its
    // master data (made in this program or another) leaves it the same
    // component; renumbered, it is followed by its row; deleted, or
    // replaced by another record under its key or at its row, it is gone.
    void komponenteWieGelesen_data()
    {
        // Columns: the SQL run after the read, the expected error, the key the component is found
        // under, and its IdentNr.
        QTest::addColumn<QStringList>("anweisungen");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("identNr");
        const QString pumpe = QStringLiteral("0000000002");
        QTest::newRow("unchanged") << QStringList{} << 0 << pumpe << "P-001";
        // A new IdentNr alone leaves the same component, with no error.
        QTest::newRow("new Ident-Nr") << QStringList{"UPDATE ProtokollKopf SET IdentNr = 'ID-P1-neu' WHERE FileIndex = '0000000002'"}
                                      << 0 << pumpe << "ID-P1-neu";
        // A Null IdentNr reads as "".
        QTest::newRow("new name, cost centre, Ident-Nr")
            << QStringList{"UPDATE ProtokollKopf SET Text = 'Pumpe P9', Kostenstelle = '4711', IdentNr = NULL WHERE "
                           "FileIndex = '0000000002'"}
            << 0 << pumpe << "";
        // Renumbering reports errRecordChanged and follows the row to key 0000000009.
        QTest::newRow("renumbered") << QStringList{"UPDATE ProtokollKopf SET FileIndex = '0000000009' WHERE FileIndex = "
                                                   "'0000000002'"}
                                    << int(db::errRecordChanged) << "0000000009" << "P-001";
        // A copy written under the old key is not taken for the component; the renumbered row is
        // followed.
        QTest::newRow("renumbered with its positions, a copy under its key")
            << QStringList{"UPDATE ProtokollKopf SET FileIndex = '0000000009' WHERE FileIndex = '0000000002'",
                           "UPDATE ProtokollPositionen SET TeNummer = '0000000009' WHERE TeNummer = '0000000002'",
                           "INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Text, IdentNr) VALUES ('0000000002', "
                           "'0000000001', 'F', 'Pumpe P1', 'P-001')"}
            << int(db::errRecordChanged) << "0000000009" << "P-001";
        QTest::newRow("renumbered, another record under its key")
            << QStringList{"UPDATE ProtokollKopf SET FileIndex = '0000000009' WHERE FileIndex = '0000000002'",
                           "INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Text, IdentNr) VALUES ('0000000002', "
                           "'0000000001', 'F', 'Pumpe neu', 'P-077')"}
            << int(db::errRecordChanged) << "0000000009" << "P-001";
        // Deletion reports errRecordDeleted with no key.
        QTest::newRow("deleted") << QStringList{"DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'"}
                                 << int(db::errRecordDeleted) << "" << "";
        QTest::newRow("deleted, another record under its key")
            << QStringList{"DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "INSERT INTO ProtokollKopf (FileIndex, FileAbove, FileTyp, Text, IdentNr) VALUES ('0000000002', "
                           "'0000000001', 'F', 'Fremd', 'F-001')"}
            << int(db::errRecordChanged) << "" << "";
        QTest::newRow("renumbered with its positions, a new Ident-Nr")
            << QStringList{"UPDATE ProtokollKopf SET FileIndex = '0000000009', IdentNr = 'P-009' WHERE FileIndex = '0000000002'",
                           "UPDATE ProtokollPositionen SET TeNummer = '0000000009' WHERE TeNummer = '0000000002'"}
            << int(db::errRecordChanged) << "0000000009" << "P-009";
        // Each rowid r becomes -r and then 100 - (-r) = 100 + r. No row keeps its rowid, yet the
        // component is found without error.
        QTest::newRow("table rebuilt, every row at another rowid")
            << QStringList{"UPDATE ProtokollKopf SET rowid = -rowid", "UPDATE ProtokollKopf SET rowid = 100 - rowid"}
            << 0 << pumpe << "P-001";
        // A foreign record placed at the old rowid reports a change, not the component.
        QTest::newRow("deleted, another record at its rowid")
            << QStringList{"CREATE TEMP TABLE alt AS SELECT rowid AS r FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "INSERT INTO ProtokollKopf (rowid, FileIndex, FileAbove, FileTyp, Text, IdentNr) SELECT r, "
                           "'9999999999', '0000000001', 'F', 'Fremd', 'F-1' FROM alt"}
            << int(db::errRecordChanged) << "" << "";
        // Turning the entry into a folder (type O) counts as a change with no key.
        QTest::newRow("made a folder") << QStringList{"UPDATE ProtokollKopf SET FileTyp = 'O' WHERE FileIndex = '0000000002'"}
                                       << int(db::errRecordChanged) << "" << "";
        // A copy with every value under its old key beside it renumbered,
        // or after it was deleted, is another record, however alike.
        QTest::newRow("renumbered, a copy with every value under its key")
            << QStringList{"CREATE TEMP TABLE alt AS SELECT * FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "UPDATE ProtokollKopf SET FileIndex = '0000000009' WHERE FileIndex = '0000000002'",
                           "INSERT INTO ProtokollKopf SELECT * FROM alt", "DROP TABLE alt"}
            << int(db::errRecordChanged) << "0000000009" << "P-001";
        // Re-inserting after deletion with one field altered counts as another record.
        QTest::newRow("deleted, the same written under its key")
            << QStringList{"CREATE TEMP TABLE alt AS SELECT * FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "DELETE FROM ProtokollKopf WHERE FileIndex = '0000000002'",
                           "UPDATE alt SET Hersteller = 'Fremd'", "INSERT INTO ProtokollKopf SELECT * FROM alt", "DROP TABLE alt"}
            << int(db::errRecordChanged) << "" << "";
    }
    void komponenteWieGelesen()
    {
        QFETCH(QStringList, anweisungen);
        QFETCH(int, fehler);
        QFETCH(QString, schluessel);
        QFETCH(QString, identNr);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        ProtokollZustand z;
        z.Tag = QStringLiteral("0000000002");
        z.strName = QStringLiteral("Pumpe P1");
        z.strIdentNr = QStringLiteral("P-001");
        z.kopfGelesen = true;
        z.strFileTyp = QStringLiteral("F");
        // The rowids of the component and of its first position are recorded as the window reads
        // them.
        z.kopfRowid = fx.db()->scalar(QStringLiteral("SELECT _rowid_ FROM ProtokollKopf WHERE FileIndex = ?"), {z.Tag}).toLongLong();
        z.positionRowid =
            fx.db()->scalar(QStringLiteral("SELECT min(_rowid_) FROM ProtokollPositionen WHERE TeNummer = ?"), {z.Tag}).toLongLong();
        // As the window reads it: the schema mark, and another row beside it.
        z.schema = fx.db()->stand().schema;
        z.kopfNachbar = db::nachbarLesen(*fx.db(), QStringLiteral("ProtokollKopf"), {QStringLiteral("FileIndex")}, z.kopfRowid);
        QVERIFY(z.kopfNachbar);
        for (const QString& a : anweisungen) fx.db()->execute(a);
        const KomponenteJetzt k = KomponenteLesen(*fx.db(), z);
        QCOMPARE(k.fehler, fehler);
        // KomponenteVeraltet must report the same error number as KomponenteLesen.
        QCOMPARE(KomponenteVeraltet(*fx.db(), z), fehler);
        QCOMPARE(k.schluessel, schluessel);
        // A component counts as renumbered only when there is an error and a key was still found.
        QCOMPARE(k.umnummeriert(), fehler != 0 && !schluessel.isEmpty());
        // The IdentNr is checked only when a key was found.
        if (!schluessel.isEmpty()) QCOMPARE(k.identNr, identNr);
    }
};

QTEST_MAIN(TestPositionsregeln)
#include "tst_positionsregeln.moc"
