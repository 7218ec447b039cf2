// The protocol window's rules without a window: the right to change, the
// cell checks, the editor's number proposal, spin and save, the search walk
// and the replacement.
#include <QtTest>

#include "anlage/intervalle.h"
#include "anlage/positionsregeln.h"
#include "anlage/protokollrechte.h"
#include "core/messages.h"
#include "db/recordset.h"
#include "protocols/positionseditor.h"
#include "protocols/rastersuche.h"
#include "protocols/zellpruefung.h"
#include "tests/support/testsupport.h"

using namespace protokoll;

namespace {
// TE key given to every fixture row and used as the default filter of positionen(); the search
// table expects this key itself to stay unsearched.
const QString kTe = QStringLiteral("0000000002");

// Opens an editable record set on one TE's positions, sorted by Objekt and then Anweisung, so the
// absolute positions used below follow that order: after object and instruction pairs 1/0, 1/10
// and 1/20 are added, row 2 is 1/20.
db::Recordset positionen(qortest::Fixture& fx, const QString& te = kTe)
{
    return db::Recordset::open(fx.db(),
                               QStringLiteral("SELECT * FROM ProtokollPositionen WHERE TeNummer = ? ORDER BY Objekt, Anweisung"),
                               db::RecordsetType::Dynaset, {te});
}

// Turns the table notation "object/instruction" into Nummern; "-" stands for a missing neighbour
// and gives nullopt.
std::optional<Nummern> nr(const QString& s)
{
    if (s == QLatin1String("-")) return std::nullopt;
    const QStringList p = s.split(QLatin1Char('/'));
    // value() returns an empty string for a missing part, so "000020/" becomes {"000020", ""}, an
    // object with no instruction number.
    return Nummern{p.value(0), p.value(1)};
}
}  // namespace

// Qt Test runs every private slot; each slot with a _data twin runs once per row added there, and
// QFETCH/QTEST read that row's columns by name.
class TestProtokollBefehle : public QObject {
    Q_OBJECT

private slots:
    void rechte_data()
    {
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("anlage");
        QTest::addColumn<bool>("vorlage");
        // Administrator and Master may change both plant and template protocols, User only plant
        // ones; every other level, including an unknown one, may change neither.
        for (const char* l : {"Administrator", "Master"}) QTest::newRow(l) << l << true << true;
        QTest::newRow("User") << "User" << true << false;
        for (const char* l : {"Werker", "Auswerter", "unbekannt"}) QTest::newRow(l) << l << false << false;
    }
    void rechte()
    {
        QFETCH(QString, level);
        QFETCH(bool, anlage);
        QFETCH(bool, vorlage);
        // The second argument selects the case: false is checked against the plant column, true
        // against the template column.
        QCOMPARE(DarfAendern(level, false), anlage);
        QCOMPARE(DarfAendern(level, true), vorlage);
    }

    // Each row gives the column, the raw input and the field size, then the text after
    // normalising, the expected message (empty means accepted) and the interval type found (empty
    // means none).
    void zellpruefung_data()
    {
        QTest::addColumn<int>("spalte");
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("groesse");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<QString>("typ");
        // Numeric columns are zero-padded to the field size: "12" in a field of 6 becomes
        // "000012".
        QTest::newRow("object padded") << int(spObjekt) << "12" << 6 << "000012" << "" << "";
        QTest::newRow("object not a number") << int(spObjekt) << "abc" << 6 << "abc" << kMeldungNumerisch << "";
        QTest::newRow("object empty") << int(spObjekt) << "" << 6 << "" << kMeldungNumerisch << "";
        // Seven digits exceed the size of 6, so the message names that size and the text is left
        // unpadded.
        QTest::newRow("object 7 digits") << int(spObjekt) << "1234567" << 6 << "1234567" << "Höchstens 6 Zeichen erlaubt"
                                         << "";
        QTest::newRow("instruction padded") << int(spAnweisung) << "5" << 4 << "0005" << "" << "";
        QTest::newRow("state in capitals") << int(spBetriebszustand) << "l" << 1 << "L" << "" << "";
        QTest::newRow("state empty") << int(spBetriebszustand) << "" << 1 << "" << kMeldungBetriebszustand << "";
        // Letters are upper-cased even when the state is rejected, so "q" comes back as "Q"
        // together with the message.
        QTest::newRow("state unknown") << int(spBetriebszustand) << "q" << 1 << "Q" << kMeldungBetriebszustand << "";
        QTest::newRow("interval with its type") << int(spIntervall) << "4m" << 5 << "4M" << "" << "L";
        QTest::newRow("short-term interval") << int(spIntervall) << "wt" << 5 << "WT" << "" << "K";
        QTest::newRow("interval empty") << int(spIntervall) << "" << 5 << "" << kMeldungIntervall << "";
        QTest::newRow("interval unknown") << int(spIntervall) << "xx" << 5 << "XX" << kMeldungIntervall << "";
        // "123456" is also not in the interval table, yet the expected message is the length one.
        QTest::newRow("interval too long") << int(spIntervall) << "123456" << 5 << "123456" << "Höchstens 5 Zeichen erlaubt"
                                           << "";
        QTest::newRow("persons not a number") << int(spAnzahlPersonen) << "zwei" << 3 << "zwei" << kMeldungNumerisch << "";
        // A decimal comma is accepted unchanged in the time column.
        QTest::newRow("time with comma") << int(spPlanzeit) << "2,5" << 10 << "2,5" << "" << "";
        QTest::newRow("text too long") << int(spText) << "abcd" << 3 << "abcd" << "Höchstens 3 Zeichen erlaubt" << "";
        // The type column is not checked, so any input passes as typed.
        QTest::newRow("type unchecked") << int(spIntervalltyp) << "?" << 1 << "?" << "" << "";
    }
    void zellpruefung()
    {
        QFETCH(int, spalte);
        QFETCH(QString, eingabe);
        QFETCH(int, groesse);
        // Two interval rows, "4M" of type L and "WT" of type K; the test reads back only the type,
        // and upper-cased input such as "4m" finds "4M".
        planung::Intervalltabellen t;
        t.add(planung::IntervallZeile{QStringLiteral("4M"), QStringLiteral("L"), 17, {}});
        t.add(planung::IntervallZeile{QStringLiteral("WT"), QStringLiteral("K"), {}, 260});
        const Zellpruefung z = ZellePruefen(spalte, eingabe, groesse, t);
        QTEST(z.text, "text");
        QTEST(z.meldung, "meldung");
        QTEST(z.typ, "typ");
        // typGefunden has to agree with a non-empty type in every row, accepted or not.
        QCOMPARE(z.typGefunden, !z.typ.isEmpty());
    }

    // Rows give the mode, the previous, current and next pairs in notation that nr() reads, and
    // the proposed pair.
    void vorschlag_data()
    {
        QTest::addColumn<int>("modus");
        QTest::addColumn<QString>("vorige");
        QTest::addColumn<QString>("aktuelle");
        QTest::addColumn<QString>("naechste");
        QTest::addColumn<QString>("vorschlag");
        // The mode values are cast to Editormodus: 1 inserts before the current row, 2 inserts
        // after it.
        const int davor = 1, danach = 2;
        // Between 20/30 and 20/40 the midpoint is proposed: (30+40)/2 = 35.
        QTest::newRow("before 20/40 after 20/30") << davor << "000020/0030" << "000020/0040" << "-" << "000020/0035";
        QTest::newRow("before 20/10 after heading 20/0") << davor << "000020/0000" << "000020/0010" << "-" << "000020/0005";
        // Before the heading 20/0, with 10/30 above it, the proposal stays in object 20 with
        // instruction (0+30)/2 = 15.
        QTest::newRow("before heading 20/0 after 10/30") << davor << "000010/0030" << "000020/0000" << "-" << "000020/0015";
        // With no previous row the proposal is the current pair itself, 10/10.
        QTest::newRow("before the first row") << davor << "-" << "000010/0010" << "000010/0020" << "000010/0010";
        QTest::newRow("before 10/11: 10.5 gives 10") << davor << "000010/0010" << "000010/0011" << "-" << "000010/0010";
        // Half values round to the even number: (10+11)/2 = 10.5 gives 10, while (10+13)/2 = 11.5
        // gives 12.
        QTest::newRow("before 10/13: 11.5 gives 12") << davor << "000010/0010" << "000010/0013" << "-" << "000010/0012";
        QTest::newRow("before, empty protocol") << davor << "-" << "-" << "-" << "000000/0000";
        QTest::newRow("after 10/10 before 10/20") << danach << "-" << "000010/0010" << "000010/0020" << "000010/0015";
        // After the last row the step is 10: 40 becomes 50.
        QTest::newRow("after the last row 30/40") << danach << "000030/0030" << "000030/0040" << "-" << "000030/0050";
        // When the next row belongs to another object, the step of 10 is used as well: 30 becomes
        // 40.
        QTest::newRow("after 10/30, next object 20/0") << danach << "-" << "000010/0030" << "000020/0000" << "000010/0040";
        QTest::newRow("after 10/30, next without number") << danach << "-" << "000010/0030" << "000020/" << "000010/0030";
        // The object part here is four digits wide, unlike the six digits proposed before an empty
        // protocol.
        QTest::newRow("after, empty protocol") << danach << "-" << "-" << "-" << "0000/0000";
        // 9995 + 10 gives the five-digit 10005; saving it is refused in editorSpeichern
        // ("instruction above 9999").
        QTest::newRow("after 9995, last row") << danach << "-" << "000001/9995" << "-" << "000001/10005";
    }
    void vorschlag()
    {
        QFETCH(int, modus);
        QFETCH(QString, vorige);
        QFETCH(QString, aktuelle);
        QFETCH(QString, naechste);
        QFETCH(QString, vorschlag);
        // Nachbarn takes the current pair first, then the previous and the next, which is not the
        // column order of the table.
        Nachbarn n{nr(aktuelle), nr(vorige), nr(naechste)};
        const Nummern v = Nummernvorschlag(Editormodus(modus), n);
        // The pair is compared as joined text, so the zero-padding width is checked too.
        QCOMPARE(v.Objekt + QLatin1Char('/') + v.Anweisung, vorschlag);
    }

    // NachbarnVon must read the rows around the current one and leave the record set where it was;
    // the first row has no previous row and the last has no next.
    void nachbarnImDatensatz()
    {
        qortest::Fixture fx;
        for (const char* a : {"0010", "0020", "0030"}) fx.addPosition(kTe, QStringLiteral("000001"), QLatin1String(a), QStringLiteral("t"));
        db::Recordset rs = positionen(fx);
        rs.setAbsolutePosition(0);
        Nachbarn n = NachbarnVon(rs);
        QVERIFY(!n.vorige && n.naechste && n.naechste->Anweisung == QLatin1String("0020"));
        QCOMPARE(rs.absolutePosition(), 0);
        rs.setAbsolutePosition(2);
        n = NachbarnVon(rs);
        QVERIFY(n.vorige && !n.naechste);
        QCOMPARE(rs.absolutePosition(), 2);
    }

    // The person count wraps within 1..999: 999 up gives 1 and 1 down gives 999; an empty field
    // gives 1 in both directions, while 0 goes to 1 upwards and to 999 downwards.
    void spin_data()
    {
        QTest::addColumn<QString>("vorher");
        QTest::addColumn<bool>("hoch");
        QTest::addColumn<QString>("nachher");
        QTest::newRow("999 up") << "999" << true << "1";
        QTest::newRow("1 down") << "1" << false << "999";
        QTest::newRow("empty up") << "" << true << "1";
        QTest::newRow("empty down") << "" << false << "1";
        QTest::newRow("0 up") << "0" << true << "1";
        QTest::newRow("0 down") << "0" << false << "999";
        QTest::newRow("7 up") << "7" << true << "8";
        QTest::newRow("7 down") << "7" << false << "6";
    }
    void spin()
    {
        QFETCH(QString, vorher);
        QFETCH(bool, hoch);
        QTEST(PersonenSpin(vorher, hoch), "nachher");
    }

    // The fixture holds a header and the pairs 10/10 and 10/20; the interval tables are loaded
    // from the same database that the save writes to.
    void editorSpeichern()
    {
        qortest::Fixture fx;
        fx.addKopf(kTe, QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"));
        fx.addPosition(kTe, QStringLiteral("000010"), QStringLiteral("0010"), QStringLiteral("Lager"));
        fx.addPosition(kTe, QStringLiteral("000010"), QStringLiteral("0020"), QStringLiteral("Welle"));
        const auto tabellen = planung::Intervalltabellen::laden(*fx.db());
        db::Recordset rs = positionen(fx);
        // Builds a complete, otherwise valid input for one pair; the amount "2,,0" is no number,
        // and the insert below expects Planzeit to come back as "0,0".
        auto eingaben = [](const QString& obj, const QString& anw) {
            return Eingaben{obj, anw, QStringLiteral("Neu"), QString(), QStringLiteral("X"), QStringLiteral("1"), QString(),
                            QStringLiteral("1W"), QStringLiteral("2,,0"), QString(), QString()};
        };
        struct Fall {
            const char* name;
            Editormodus modus;
            QString obj, anw;
            QString meldung;
            Eingabefeld fokus;
        };
        // Every case must be refused; the short inputs "10" and "20" are padded before the
        // duplicate search, so they clash with the stored 000010/0020.
        const Fall faelle[] = {
            {"pair exists", Editormodus::DanachEinfuegen, "10", "20", "Ein Eintrag mit diesem Objekt/Anweisungs-Paar existiert schon",
             Eingabefeld::Keins},
            {"instruction above 9999", Editormodus::DanachEinfuegen, "10", "10005", "Höchstens 4 Zeichen erlaubt",
             Eingabefeld::Anweisung},
            {"object of 7 digits", Editormodus::DanachEinfuegen, "1234567", "10", "Höchstens 6 Zeichen erlaubt",
             Eingabefeld::Objekt},
            {"instruction missing", Editormodus::DanachEinfuegen, "10", " ", "Es wird eine Anweisungs-Nummer erwartet",
             Eingabefeld::Anweisung},
            {"object missing", Editormodus::DavorEinfuegen, "", "5", "Es wird eine Objekt-Nummer erwartet", Eingabefeld::Objekt},
            {"edit to an existing pair", Editormodus::Bearbeiten, "000010", "0020",
             "Ein Eintrag mit diesem Objekt/Anweisungs-Paar existiert schon", Eingabefeld::Keins},
        };
        // Each case starts on row 0 and must leave the record set there, and the count check
        // afterwards shows that no refused save wrote a row.
        for (const Fall& f : faelle) {
            rs.setAbsolutePosition(0);
            Eingaben e = eingaben(f.obj, f.anw);
            const Speicherergebnis r = PositionSpeichern(rs, ProtokollZustand{kTe}, f.modus, e, tabellen);
            QVERIFY2(!r.gespeichert, f.name);
            QCOMPARE(r.meldung, f.meldung);
            QCOMPARE(int(r.fokus), int(f.fokus));
            QCOMPARE(rs.absolutePosition(), 0);
        }
        QCOMPARE(rs.recordCount(), 2);

        // A text longer than its field is refused before anything is written.
        rs.setAbsolutePosition(0);
        Eingaben lang = eingaben(QStringLiteral("10"), QStringLiteral("15"));
        lang.Ausfuehrender = QString(31, QLatin1Char('g'));
        Speicherergebnis r = PositionSpeichern(rs, ProtokollZustand{kTe}, Editormodus::DanachEinfuegen, lang, tabellen);
        QCOMPARE(r.meldung, QStringLiteral("Höchstens 30 Zeichen erlaubt"));
        QCOMPARE(int(r.fokus), int(Eingabefeld::Ausfuehrender));

        // A free pair is inserted; the record set stays on its row; amounts that are no number become "0,0".
        Eingaben neu = eingaben(QStringLiteral("10"), QStringLiteral("15"));
        // The input is passed by reference: the save writes the normalised amount back into neu,
        // which is why neu.Planzeit can be read after the call.
        r = PositionSpeichern(rs, ProtokollZustand{kTe}, Editormodus::DanachEinfuegen, neu, tabellen);
        QVERIFY(r.gespeichert);
        QCOMPARE(neu.Planzeit, QStringLiteral("0,0"));
        // The new row 10/15 sorts between the two existing rows, yet the record set stays on row
        // 0.
        QCOMPARE(rs.absolutePosition(), 0);
        // The instruction is stored padded as '0015'; the type "L" comes from the loaded interval
        // tables for "1W", not from the input.
        const auto row = fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung, Planzeit, Intervalltyp FROM ProtokollPositionen "
                                                       "WHERE Anweisung = '0015'"));
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QStringLiteral("000010"));
        QCOMPARE(row[0][2].toString(), QStringLiteral("0,0"));
        QCOMPARE(row[0][3].toString(), QStringLiteral("L"));

        // Editing with the pair unchanged makes no duplicate search; an empty text leaves the stored one;
        // an unknown interval is stored as typed and leaves the type as it was.
        rs.setAbsolutePosition(1);
        Eingaben edit = eingaben(QStringLiteral("000010"), QStringLiteral("0020"));
        edit.Text.clear();
        edit.Intervall = QStringLiteral("ZZ");
        r = PositionSpeichern(rs, ProtokollZustand{kTe}, Editormodus::Bearbeiten, edit, tabellen);
        QVERIFY(r.gespeichert);
        QCOMPARE(rs.text(QStringLiteral("Text")), QStringLiteral("Welle"));
        QCOMPARE(rs.text(QStringLiteral("Intervall")), QStringLiteral("ZZ"));
        QCOMPARE(rs.text(QStringLiteral("Intervalltyp")), QStringLiteral("L"));
    }

    // The rows are 1/0 "PUMPE" with type Q, 1/10 "Lager prüfen" and 1/20 "Kupplung"; column 3
    // holds the text, and start is the character offset of the hit in that cell.
    void suche_data()
    {
        QTest::addColumn<int>("startZeile");
        QTest::addColumn<int>("startSpalte");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art");
        QTest::addColumn<int>("zeile");
        QTest::addColumn<int>("spalte");
        QTest::addColumn<int>("start");
        const int ab = 0, auf = 1;
        const int g = Suchergebnis::Gefunden, n = Suchergebnis::NichtGefunden, x = Suchergebnis::Abbruch;
        QTest::newRow("small letters find capitals") << 0 << 1 << ab << "lager" << g << 1 << 3 << 0;
        // Searching down from the last row wraps to row 0.
        QTest::newRow("downwards wraps") << 2 << 3 << ab << "pumpe" << g << 0 << 3 << 0;
        // Searching up from row 2 finds "prüfen" in row 1 at offset 6, just after "Lager ".
        QTest::newRow("upwards") << 2 << 3 << auf << "prüfen" << g << 1 << 3 << 6;
        // When the text sits only in the start cell, the walk goes around the whole set and
        // reports that cell last.
        QTest::newRow("only in the current cell: found last") << 2 << 3 << ab << "Kupplung" << g << 2 << 3 << 0;
        QTest::newRow("only in the current cell, upwards") << 2 << 3 << auf << "Kupplung" << g << 2 << 3 << 0;
        QTest::newRow("the type is not searched") << 0 << 1 << ab << "Q" << n << 0 << 1 << 0;
        QTest::newRow("the key is not searched") << 0 << 1 << ab << "0000000002" << n << 0 << 1 << 0;
        // A search text of blanks only is refused before any row is visited.
        QTest::newRow("blanks only") << 0 << 1 << ab << "  " << x << 0 << 1 << 0;
    }
    void suche()
    {
        QFETCH(int, startZeile);
        QFETCH(int, startSpalte);
        QFETCH(int, richtung);
        QFETCH(QString, text);
        qortest::Fixture fx;
        fx.addPosition(kTe, QStringLiteral("000001"), QStringLiteral("0000"), QStringLiteral("PUMPE"), QString(), QStringLiteral("Q"));
        fx.addPosition(kTe, QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Lager prüfen"));
        fx.addPosition(kTe, QStringLiteral("000001"), QStringLiteral("0020"), QStringLiteral("Kupplung"));
        db::Recordset rs = positionen(fx);
        // The start row is set before the search because the search moves the record set to the
        // row of a hit.
        rs.setAbsolutePosition(startZeile);
        const Suchergebnis e = SucheImDatensatz(rs, startSpalte, Suchrichtung(richtung), text);
        QTEST(int(e.art), "art");
        if (e.art == Suchergebnis::Gefunden) {
            QTEST(rs.absolutePosition(), "zeile");
            QTEST(e.spalte, "spalte");
            QTEST(e.start, "start");
        } else if (e.art == Suchergebnis::NichtGefunden) {
            QCOMPARE(rs.absolutePosition(), startZeile);   // the walk came back to its row
        }
    }

    void sucheLeererDatensatz()
    {
        qortest::Fixture fx;
        db::Recordset rs = positionen(fx);
        // An empty record set is refused as well, even with a valid search text.
        QCOMPARE(int(SucheImDatensatz(rs, 1, Suchrichtung::Abwaerts, QStringLiteral("x")).art), int(Suchergebnis::Abbruch));
        QCOMPARE(MeldungNichtGefunden(QStringLiteral("ab")), QStringLiteral("'ab nicht gefunden"));
    }

    // "-" means no replacement: the caller searches on instead.
    void ersetzen_data()
    {
        QTest::addColumn<QString>("zelle");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLaenge");
        QTest::addColumn<QString>("ergebnis");   // "-": only search on
        // The selection must equal the search text "ab" in length and in letters, ignoring case:
        // "AB" matches, and only the selected part is replaced.
        QTest::newRow("ABC, first two letters") << "ABC" << 0 << 2 << "xyzC";
        QTest::newRow("final ab") << "Pumpe ab" << 6 << 2 << "Pumpe xyz";
        QTest::newRow("no selection") << "ABC" << 0 << 0 << "-";
        QTest::newRow("selection of another length") << "ABC" << 0 << 3 << "-";
        QTest::newRow("selection holds another text") << "ABC" << 1 << 2 << "-";
    }
    void ersetzen()
    {
        QFETCH(QString, zelle);
        QFETCH(int, selStart);
        QFETCH(int, selLaenge);
        QFETCH(QString, ergebnis);
        // Returns the new cell text, or nullopt when the selection is empty, has another length or
        // holds other letters.
        const auto r = ErsetzeAuswahl(zelle, selStart, selLaenge, QStringLiteral("ab"), QStringLiteral("xyz"));
        QCOMPARE(r ? *r : QStringLiteral("-"), ergebnis);
    }
};

// QTEST_MAIN supplies main(); the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestProtokollBefehle)
#include "tst_protokollbefehle.moc"
