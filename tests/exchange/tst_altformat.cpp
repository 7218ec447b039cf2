// The older database format: OldQor.mdb, the text-file readers, "NeuProt"
// and the conversion into the plant structure.
#include <QtTest>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>

#include "anlage/komponente.h"
#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "db/recordset.h"
#include "db/schema.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmImport.h"
#include "exchange/importlayout.h"
#include "protocols/stammdaten.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/schreibfehler.h"
#include "tests/support/testsupport.h"

using namespace exchange::altformat;

namespace {

QByteArray datei(const QList<QByteArray>& zeilen)
{
    QByteArray b;
    for (const QByteArray& z : zeilen) b += z + "\r\n";
    return b;
}

// Another program's connection to a database file: a reader with an open
// read transaction (its shared lock keeps everyone else from committing),
// or one that holds the file exclusively.
class Halter {
public:
    Halter(const QString& path, bool exklusiv)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &h_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
        const char* sql = exklusiv ? "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; SELECT count(*) FROM sqlite_master"
                                   : "BEGIN; SELECT count(*) FROM sqlite_master";
        haelt_ = sqlite3_exec(h_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~Halter() { sqlite3_close(h_); }
    bool haelt() const { return haelt_; }

private:
    sqlite3* h_ = nullptr;
    bool haelt_ = false;
};

// The stands of both files; the failures are said by the files they concern.
struct BeideStaende {
    QMap<QString, QByteArray> live, alt;
    BeideStaende(const QString& l, const QString& a) : live(qortest::tabellenStand(l)), alt(qortest::tabellenStand(a)) {}
};

QStringList geaendert(const BeideStaende& vorher, const BeideStaende& nachher)
{
    QStringList g;
    for (const QString& t : qortest::geaenderteTabellen(vorher.live, nachher.live)) g << "QOR.mdb:" + t;
    for (const QString& t : qortest::geaenderteTabellen(vorher.alt, nachher.alt)) g << "OldQor.mdb:" + t;
    return g;
}

}  // namespace

class TstAltformat : public QObject {
    Q_OBJECT

private slots:
    void readers();
    void shiftedLinesRefuseTheFile_data();
    void shiftedLinesRefuseTheFile();
    void encodings_data();
    void encodings();
    void conversion();
    void conversionOfFaultyFiles();
    void conversionKeysAboveBookedFeedback();
    void bothFilesOrNeither_data();
    void bothFilesOrNeither();
    void bothFilesOrNeitherWithTheDiskFailing_data();
    void bothFilesOrNeitherWithTheDiskFailing();
    void tableChoiceReadsFirst();
    void newdbCreatesOldQor();
    void importWindow();
    void textFileThatCannotBeRead_data();
    void textFileThatCannotBeRead();
    void importWindowHeadings();
    void importLayout_data();
    void importLayout();
};

void TstAltformat::readers()
{
    qortest::Fixture fx;
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    QCOMPARE(qortest::errorOf([&] { ErzeugeDatenbank(fx.folder() + "/OldQor.mdb"); }), int(db::errDatabaseExists));
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    QCOMPARE(Lesemeldung(Lesen(*alt, "Zusatz", QByteArray())), QString("0 von insgesamt 0 Datensätzen importiert"));
    // Windows-1252: ä and € decoded; an empty line is an empty field.
    Leseergebnis r = Lesen(*alt, "MaterialFile", datei({"M1", "Zahnr\xe4" "der 5\x80", "M2", ""}));
    QCOMPARE(r.datensaetze, 2);
    QCOMPARE(alt->scalar("SELECT [MaterialBezeichnung] FROM [MaterialFile] WHERE [Materialcode] = 'M1'").toString(),
             QString::fromUtf8("Zahnräder 5€"));
    QCOMPARE(alt->scalar("SELECT [MaterialBezeichnung] FROM [MaterialFile] WHERE [Materialcode] = 'M2'").toString(), QString(""));
    // A file that ends inside a record, inside its last line, or holds a
    // zero byte is refused whole: nothing of it is stored.
    const QList<QPair<QByteArray, QString>> kaputt{
        {datei({"T1", "1", "S", "K", "T2", "2"}), TextMittenImDatensatz("Textdatei", "Zusatz", 6, 4, 2)},
        {datei({"T1", "1", "S", "K"}).chopped(2), TextOhneZeilenende("Textdatei", 4)},
        {datei({"T1", "1", "S", "K", "T2", QByteArray("2\0", 2), "S", "K"}), TextMitNullzeichen("Textdatei", 6)},
    };
    for (const auto& [inhalt, text] : kaputt) {
        try {
            Lesen(*alt, "Zusatz", inhalt);
            QFAIL(qPrintable(text));
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), kTextdateiBeschaedigt);
            QCOMPARE(e.description(), text);
        }
        QCOMPARE(alt->scalar("SELECT count(*) FROM [Zusatz]").toInt(), 0);
    }
    // A value without the form of its field in the file's first line: said
    // as that, with no line before it to blame.
    try {
        Lesen(*alt, "Objekt", datei({"Lager", "A", "Lager prüfen"}));
        QFAIL("Zeile 1");
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), kTextdateiBeschaedigt);
        QCOMPARE(e.description(), QString("Die Datei 'Textdatei' kann nicht gelesen werden: Zeile 1 ist das Feld TextNummer "
                                          "des 1. Datensatzes der Tabelle Objekt und müsste eine Zahl (nur Ziffern) sein, "
                                          "hält aber 'Lager': Dieser Wert hat nicht die erwartete Form."));
    }
    QCOMPARE(alt->scalar("SELECT count(*) FROM [Objekt]").toInt(), 0);
    r = Lesen(*alt, "Zusatz", datei({"T1", "1", "S", "K"}));
    QCOMPARE(r.datensaetze, 1);
    // A refused record counts once as failed.
    alt->execute("CREATE TRIGGER nein BEFORE INSERT ON [Zusatz] WHEN NEW.[Ze] = '99' BEGIN SELECT RAISE(ABORT, 'nein'); END");
    r = Lesen(*alt, "Zusatz", datei({"T3", "99", "S", "K", "T4", "4", "S", "K"}));
    QCOMPARE(Lesemeldung(r), QString("1 von insgesamt 2 Datensätzen importiert"));
    QCOMPARE(qortest::errorOf([&] { Lesen(*alt, "HilfsTabelle", QByteArray("a\r\n")); }), int(db::errTableNotFound));
    // A full disk is no refused record: the reading ends with its error and
    // stores nothing.
    const int vorher = alt->scalar("SELECT count(*) FROM [Zusatz]").toInt();
    alt->execute(QString("PRAGMA max_page_count = %1").arg(alt->scalar("PRAGMA page_count").toInt()));
    QList<QByteArray> viele;
    for (int i = 0; i < 2000; ++i) viele << "T" + QByteArray::number(i) << "5" << "S" << QByteArray(100, 'K');
    QCOMPARE(qortest::errorOf([&] { Lesen(*alt, "Zusatz", datei(viele)); }), 3026);
    QCOMPARE(alt->scalar("SELECT count(*) FROM [Zusatz]").toInt(), vorher);
}

// 200 records, one line missing and a later one doubled: the count stays
// whole, and every value between would land in its neighbour's field. The
// first value that lacks the form of its field (a number: digits, blanks
// around them) refuses the file whole, naming its line, and a line missing
// or one too many before it where that would explain the value; nothing of
// it is stored. Values the old format holds (a key with blanks, a number
// written right-aligned) are stored as they are.
void TstAltformat::shiftedLinesRefuseTheFile_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<int>("fehlt");        // the line left out (counted from 1)
    QTest::addColumn<int>("doppelt");      // the line written twice
    QTest::addColumn<QString>("meldung");  // "": stored, 200 of 200
    const QString zahl = "eine Zahl (nur Ziffern)";
    // Zusatz: TeNummer, Ze, Schluessel, Kennzeichen. Ze of record 50 left
    // out: its Schluessel "S50" stands where Ze belongs (line 198); a text
    // field on either side.
    QTest::newRow("Zusatz, Ze fehlt") << "Zusatz" << 198 << 480
                                      << TextFalscheForm("Textdatei", "Zusatz", 198, 50, "Ze", zahl, "S50",
                                                         Verschoben::FehltOderZuViel);
    // ProtokollKopf, 13 lines a record: the Benennung of record 10 left out
    // and nothing but texts follow to its end; the next record's TeNummer
    // becomes its last value, and the next record's Kostenstelle "K 11"
    // stands where StartWoche belongs. Before StartWoche stands a number
    // (StartJahr): only a line missing explains it.
    QTest::newRow("ProtokollKopf, Benennung fehlt")
        << "ProtokollKopf" << 9 * 13 + 10 << 150 * 13 + 1
        << TextFalscheForm("Textdatei", "ProtokollKopf", 10 * 13 + 5, 11, "StartWoche", zahl, "K 11", Verschoben::Fehlt);
    // The Kennzeichen of record 21 doubled: it becomes record 22's
    // TeNummer, and record 22's TeNummer "H22" stands where Ze belongs.
    QTest::newRow("Zusatz, Kennzeichen doppelt") << "Zusatz" << 600 << 4 * 20 + 4
                                                 << TextFalscheForm("Textdatei", "Zusatz", 4 * 21 + 2, 22, "Ze", zahl, "H22",
                                                                    Verschoben::FehltOderZuViel);
    QTest::newRow("nichts verschoben") << "ProtokollKopf" << 0 << 0 << "";
}

void TstAltformat::shiftedLinesRefuseTheFile()
{
    QFETCH(QString, tabelle);
    QFETCH(int, fehlt);
    QFETCH(int, doppelt);
    QFETCH(QString, meldung);
    qortest::Fixture fx;
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    QList<QByteArray> zeilen;
    for (int i = 1; i <= 200; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Keys with blanks ("TE 0001", "A "), numbers written right-aligned (" 1").
        if (tabelle == QLatin1String("Zusatz"))
            zeilen << "H" + n << QByteArray::number(i % 90 + 1).rightJustified(2, ' ') << "S" + n << "K" + n + " ";
        else
            zeilen << "TE " + n.rightJustified(4, '0') << "97" << " 5" << "" << "" << "K " + n << "01" << "S" + n << "A "
                   << "Pumpe " + n << "ID " + n << "" << "";
    }
    // Doubled first, so that the numbers name the lines of the file as written.
    if (doppelt) zeilen.insert(doppelt - 1, zeilen[doppelt - 1]);
    if (fehlt) zeilen.removeAt(fehlt - 1);
    QCOMPARE(zeilen.size(), tabelle == QLatin1String("Zusatz") ? 800 : 2600);
    if (meldung.isEmpty()) {
        QCOMPARE(Lesemeldung(Lesen(*alt, tabelle, datei(zeilen))), QString("200 von insgesamt 200 Datensätzen importiert"));
        // Stored as the lines hold them, blanks and all.
        QCOMPARE(alt->scalar("SELECT [TeNummer] || '|' || [BezugsWoche] || '|' || [Kennzeichen] FROM [ProtokollKopf] "
                             "WHERE rowid = 1").toString(),
                 QString("TE 0001| 5|A "));
        return;
    }
    try {
        const Leseergebnis r = Lesen(*alt, tabelle, datei(zeilen));
        QFAIL(qPrintable(Lesemeldung(r)));
    } catch (const db::DbError& e) {
        QCOMPARE(e.number(), kTextdateiBeschaedigt);
        QCOMPARE(e.description(), meldung);
    }
    QCOMPARE(alt->scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabelle)).toInt(), 0);
    // The window says it in the frame of a damaged file, naming the line.
    const QString m = textRahmen(kTextdateiBeschaedigt, meldung, db::Vorhaben::Aendern);
    QVERIFY2(m.contains(meldung.section(QStringLiteral(". "), 1, 1)), qPrintable(m));
}

// The encoding is the whole file's. A file written as UTF-8 (valid
// throughout, with letters beyond ASCII, with or without its byte order
// mark) is read as UTF-8; one with no UTF-8 sequence as Windows-1252, as
// the old format writes them. A file whose lines are partly UTF-8 and
// partly not is refused whole, naming the first line of each: read either
// way, one part would be stored garbled. Bytes that only look like UTF-8
// (a sequence too long for its character) are Windows-1252. A file whose
// every byte beyond ASCII forms valid UTF-8 ("Ã¼" in Windows-1252 is the
// UTF-8 of "ü") is read as UTF-8: such pairs are what UTF-8 text is made
// of, and the text of the old format never holds them.
void TstAltformat::encodings_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::addColumn<QString>("gespeichert");   // "": refused
    QTest::addColumn<QString>("meldung");
    QTest::newRow("UTF-8") << datei({"M1", "S\xc3\xbc" "d-Gebl\xc3\xa4se 5\xe2\x82\xac"}) << QString::fromUtf8("Süd-Gebläse 5€")
                           << "";
    QTest::newRow("UTF-8 mit BOM") << QByteArray("\xef\xbb\xbf") + datei({"M1", "S\xc3\xbc" "d"}) << QString::fromUtf8("Süd")
                                   << "";
    QTest::newRow("Windows-1252") << datei({"M1", "S\xfc" "d 5\x80"}) << QString::fromUtf8("Süd 5€") << "";
    QTest::newRow("nur ASCII") << datei({"M1", "Sued"}) << QStringLiteral("Sued") << "";
    QTest::newRow("Windows-1252, sieht aus wie UTF-8") << datei({"M1", "Gr\xe0\x80\x80t"}) << QString::fromUtf8("Grà€€t") << "";
    QTest::newRow("Windows-1252 mit Ã¼, gültiges UTF-8") << datei({"M1", "S\xc3\xbc" "d"}) << QString::fromUtf8("Süd") << "";
    // A UTF-8 file with one record written in Windows-1252.
    QTest::newRow("UTF-8 mit einem Windows-1252-Datensatz")
        << datei({"M0", "Gebl\xc3\xa4se", "M1", "S\xc3\xbc" "d", "M2", "Zahnr\xe4" "der", "M3", "L\xc3\xbc" "fter"}) << ""
        << TextKodierungGemischt("material.txt", 2, 6, false);
    QTest::newRow("gemischt in einer Zeile") << datei({"M0", "x", "M1", "S\xc3\xbc" "d \xfc"}) << ""
                                            << TextKodierungGemischt("material.txt", 4, 4, false);
    QTest::newRow("Windows-1252 mit BOM") << QByteArray("\xef\xbb\xbf") + datei({"M1", "S\xfc" "d"}) << ""
                                          << TextKodierungGemischt("material.txt", 1, 2, true);
}

void TstAltformat::encodings()
{
    QFETCH(QByteArray, inhalt);
    QFETCH(QString, gespeichert);
    QFETCH(QString, meldung);
    qortest::Fixture fx;
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    // From a file, as the window reads it.
    const QString pfad = fx.folder() + "/material.txt";
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(inhalt);
    f.close();
    if (!meldung.isEmpty()) {
        try {
            const Leseergebnis r = Lesen(*alt, "MaterialFile", pfad);
            QFAIL(qPrintable(Lesemeldung(r)));
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), kTextdateiBeschaedigt);
            QCOMPARE(e.description(), meldung);
        }
        QCOMPARE(alt->scalar("SELECT count(*) FROM [MaterialFile]").toInt(), 0);
        return;
    }
    const Leseergebnis r = Lesen(*alt, "MaterialFile", pfad);
    QCOMPARE(r.fehler, 0);
    QCOMPARE(alt->scalar("SELECT [MaterialBezeichnung] FROM [MaterialFile] WHERE [Materialcode] = 'M1'").toString(), gespeichert);
    QCOMPARE(alt->scalar("SELECT [Materialcode] FROM [MaterialFile] WHERE rowid = 1").toString(), QString("M1"));
}

void TstAltformat::conversion()
{
    qortest::Fixture fx;
    fx.addKopf("0000000001", "ROOTProtok", "O", "Alt");
    fx.addPosition("0000000001", "000010", "0010", "alt");
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    // H1 with two Zusatz rows and no Benennung, H2 without; two designations.
    Lesen(*alt, "ProtokollKopf", datei({"H1", "97", "05", "", "", "K1", "01", "S1", "A", "", "ID1", "", "",
                                        "H2", "1998", "07", "", "", "K2", "01", "S2", "B", "Gebl\xe4se", "", "", ""}));
    Lesen(*alt, "Zusatz", datei({"H1", "02", "S2", "B", "H1", "03", "S1", "A"}));
    Lesen(*alt, "TeBenennung", datei({"", "S1", "A", "Pumpe", "", "S2", "B", ""}));
    // The target must be empty first.
    QCOMPARE(qortest::errorOf([&] { Verarbeiten(*fx.db(), *alt); }), int(db::errDuplicateKey));
    NeuProt(*fx.db(), *alt);
    QCOMPARE(fx.db()->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt(), 0);
    // Only the counter row stays; with no key in use it starts at 1.
    QCOMPARE(fx.db()->scalar("SELECT group_concat([FileIndex] || '|' || [Text]) FROM [ProtokollKopf]").toString(),
             QString("LastIndex|1"));
    QCOMPARE(Verarbeiten(*fx.db(), *alt).eintraege, 8);
    const auto rows = fx.db()->query("SELECT [FileIndex],[FileAbove],[FileTyp],[Katalog],[Text],[BezugsJahr] "
                                     "FROM [ProtokollKopf] WHERE [FileTyp] <> 'X' ORDER BY [FileIndex]");
    QStringList got;
    for (const auto& r : rows) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        got << cells.join('|');
    }
    QCOMPARE(got, QStringList({"0000000001|ROOTProtok|O|0|Pumpe|1997", "0000000002|0000000001|F|0|Pumpe|1997",
                               "0000000003|0000000001|F|0|[???]|1997", "0000000004|0000000001|F|0|Pumpe|1997",
                               "0000000005|ROOTProtok|O|0|Gebläse|1998", "0000000006|0000000005|F|0|Gebläse|1998",
                               "0000000007|ROOTKatalo|F|1|Pumpe|", "0000000008|ROOTKatalo|F|1|[???]|"}));
    QCOMPARE(alt->scalar("SELECT count(*) FROM [HilfsTabelle]").toInt(), 6);
    QCOMPARE(fx.db()->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'").toString(), QString("9"));
    // The header's identification number is on its component only.
    QCOMPARE(fx.db()->scalar("SELECT group_concat([FileIndex]) FROM [ProtokollKopf] WHERE [IdentNr] <> ''").toString(),
             QString("0000000002"));
    QCOMPARE(alt->scalar("SELECT [FileIndex] FROM [HilfsTabelle] WHERE [TeNummer] = 'H1' AND [Ze] = '03'").toString(),
             QString("0000000004"));
}

// Hand-made Windows-1252 files as an old installation wrote them: one cost
// centre and one identification number too long for the plant structure, a
// designation longer than the name field, keys in another case than in
// TeBenennung, a Zusatz row, and one identification number on two headers.
void TstAltformat::conversionOfFaultyFiles()
{
    qortest::Fixture fx;
    auto live = fx.db();
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    const QByteArray lang61 = "Kreiselpumpe mit Gleitringdichtung und K\xfchlwasserkreislauf 61";   // 61 characters
    QCOMPARE(lang61.size(), 61);
    const QByteArray kst35(35, '4');
    const QByteArray ident41(41, 'I');
    const QByteArray zuLangFuerAlt(256, 'x');
    Leseergebnis r = Lesen(*alt, "ProtokollKopf",
                           datei({"H1", "97", "05", "", "", "K1", "01", "S01", "K1", "", "ID-7", "", "",
                                  "H2", "98", "06", "", "", kst35, "01", "S01", "K1", "Zweiter", "", "", "",
                                  "H3", "99", "07", "", "", "K3", "01", "S01", "K1", lang61, "id-7", "", "",
                                  "H4", "99", "07", "", "", "K4", "01", "S01", "K1", zuLangFuerAlt, "", "", "",
                                  "H5", "99", "123", "", "", "K5", "01", "S01", "K1", "F\xfcnfter", ident41, "", ""}),
                           live.get());
    // Reading names the record and field the old table cannot hold (not
    // stored) and the values the conversion will cut or pass over.
    QCOMPARE(r.datensaetze, 5);
    QCOMPARE(r.fehler, 1);
    QCOMPARE(r.abgelehnt, QStringList{"Datensatz 4 (Zeile 49): Benennung hat 256 Zeichen, erlaubt sind 255"});
    QCOMPARE(r.hinweise,
             QStringList({"Datensatz 2: Kostenstelle hat 35 Zeichen, erlaubt sind 30 (in der Anlagenstruktur); er wird "
                          "beim Verarbeiten übergangen",
                          "Datensatz 3: Benennung hat 61 Zeichen; sie wird beim Verarbeiten auf 50 gekürzt",
                          "Datensatz 5: BezugsWoche hat 3 Zeichen, erlaubt sind 2 (in der Anlagenstruktur); er wird beim "
                          "Verarbeiten übergangen",
                          "Datensatz 5: IdentNr hat 41 Zeichen, erlaubt sind 40 (in der Anlagenstruktur); er wird beim "
                          "Verarbeiten übergangen"}));
    QVERIFY(Lesemeldung(r).startsWith("4 von insgesamt 5 Datensätzen importiert\n\nNicht übernommen:\nDatensatz 4 (Zeile 49): "
                                      "Benennung hat 256 Zeichen, erlaubt sind 255\n\nZu lang für die Anlagenstruktur:"));
    // Zusatz and TeBenennung keys in other cases than the header's.
    Lesen(*alt, "Zusatz", datei({"h1", "02", "s02", "k2"}));
    Lesen(*alt, "TeBenennung", datei({"", "s01", "k1", "Pumpe", "", "S02", "K2", "Motor"}));

    NeuProt(*live, *alt);
    QStringList fortschritt;
    const Umwandlung u = Verarbeiten(*live, *alt, [&](int done, int total) { fortschritt << QString("%1/%2").arg(done).arg(total); });
    QCOMPARE(fortschritt.first(), QString("0/4"));
    QCOMPARE(fortschritt.last(), QString("4/4"));
    QCOMPARE(u.koepfe, 4);
    QCOMPARE(u.uebersprungen, 2);
    QCOMPARE(u.gekuerzt, 1);
    QCOMPARE(u.identGeleert, 1);
    // H1: folder, component, Zusatz component; H3: folder and component; two templates.
    QCOMPARE(u.eintraege, 7);
    const auto rows = live->query("SELECT [FileIndex],[FileAbove],[FileTyp],[Text],[Kostenstelle],[IdentNr] "
                                  "FROM [ProtokollKopf] WHERE [FileTyp] <> 'X' ORDER BY [FileIndex]");
    QStringList got;
    for (const auto& row : rows) {
        QStringList cells;
        for (const QVariant& v : row) cells << v.toString();
        got << cells.join('|');
    }
    const QString gekuerzt = QString::fromLatin1(lang61.left(50));
    QCOMPARE(got, QStringList({"0000000001|ROOTProtok|O|Pumpe|K1|", "0000000002|0000000001|F|Pumpe|K1|ID-7",
                               "0000000003|0000000001|F|Motor|K1|", "0000000004|ROOTProtok|O|" + gekuerzt + "|K3|",
                               "0000000005|0000000004|F|" + gekuerzt + "|K3|", "0000000006|ROOTKatalo|F|Pumpe||",
                               "0000000007|ROOTKatalo|F|Motor||"}));
    // The master-data check takes every converted plant entry unchanged (a
    // component without number after its question).
    db::DataControl data{QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [FileIndex]"), db::RecordsetType::Snapshot};
    for (const QString& k : {"0000000001", "0000000002", "0000000003", "0000000004", "0000000005"}) {
        data.refresh();
        QVERIFY(data.recordset().findFirst(QStringLiteral("[FileIndex] = ?"), {k}));
        const kopf::Komponente eintrag = kopf::Komponente::ausDatensatz(data.recordset());
        kopf::Komponente e = eintrag;
        qortest::MessageRecorder msgs;
        msgs.answer({vbYes});
        QVERIFY2(stammdaten::PruefeEingabe(data, e, eintrag).ok, qPrintable(k + ": " + msgs.last()));
    }
    int style = -1;
    const QString m = Verarbeitungsmeldung(u, style);
    QCOMPARE(style, 48);
    QCOMPARE(m, QString("7 Einträge wurden angelegt.\n1 Benennung wurde auf die Feldlänge gekürzt.\n"
                        "1 Ident-Nummer war schon vergeben und wurde nicht übernommen.\n\n"
                        "2 von 4 Protokollköpfen wurden nicht übernommen (Wert zu lang für sein Feld):\n"
                        "Kopf 2 (TeNummer H2): Kostenstelle hat 35 Zeichen, erlaubt sind 30\n"
                        "Kopf 4 (TeNummer H5): BezugsWoche hat 3 Zeichen, erlaubt sind 2, IdentNr hat 41 Zeichen, "
                        "erlaubt sind 40"));
}

// "&NeuProt" keeps repair orders and booked feedback; the conversion's keys
// then start above every key that booked feedback still uses, and the
// question says so.
void TstAltformat::conversionKeysAboveBookedFeedback()
{
    qortest::Fixture fx;
    auto live = fx.db();
    live->createTable(db::schema::auftragTable(QString::fromUtf8("Rückmeldungen1999"), false));
    live->execute(QString::fromUtf8("INSERT INTO [Rückmeldungen1999] ([TeIndex]) VALUES ('0000000012'), ('0000000003')"));
    ErzeugeDatenbank(fx.folder() + "/OldQor.mdb");
    auto alt = db::Database::open(fx.folder() + "/OldQor.mdb");
    Lesen(*alt, "ProtokollKopf", datei({"H1", "97", "05", "", "", "K1", "01", "S1", "A", "Eins", "", "", ""}));
    NeuProt(*live, *alt);
    QCOMPARE(live->scalar(QString::fromUtf8("SELECT count(*) FROM [Rückmeldungen1999]")).toInt(), 2);
    // The counter row goes on above the highest key in use.
    QCOMPARE(live->scalar("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = 'LastIndex'").toString(), QString("13"));
    const Umwandlung u = Verarbeiten(*live, *alt);
    QCOMPARE(u.ersterSchluessel, 13);
    QCOMPARE(live->scalar("SELECT min([FileIndex]) FROM [ProtokollKopf]").toString(), QString("0000000013"));
    int style = -1;
    QCOMPARE(Verarbeitungsmeldung(u, style),
             QString("2 Einträge wurden angelegt (Schlüssel ab 0000000013, da verbuchte Rückmeldungen die kleineren "
                     "verwenden)."));
    QCOMPARE(style, 0);
    QVERIFY(NeuProtFrage().contains("IS-Aufträge und die verbuchten Rückmeldungen bleiben erhalten"));
}

// "&NeuProt" and "&Verarbeiten" change QOR.mdb and OldQor.mdb together or
// neither: also when another program only reads OldQor.mdb, which keeps the
// commit of that file from being made. The error names the file that is
// held; once it is free, both commands go through.
void TstAltformat::bothFilesOrNeither_data()
{
    QTest::addColumn<bool>("neuProt");   // else Verarbeiten
    QTest::addColumn<QString>("gehalten");
    QTest::addColumn<bool>("exklusiv");
    for (const bool neu : {true, false}) {
        const char* befehl = neu ? "NeuProt" : "Verarbeiten";
        QTest::addRow("%s, OldQor.mdb read by another program", befehl) << neu << "OldQor.mdb" << false;
        QTest::addRow("%s, OldQor.mdb held by another program", befehl) << neu << "OldQor.mdb" << true;
        QTest::addRow("%s, QOR.mdb read by another program", befehl) << neu << "QOR.mdb" << false;
    }
}

void TstAltformat::bothFilesOrNeither()
{
    QFETCH(bool, neuProt);
    QFETCH(QString, gehalten);
    QFETCH(bool, exklusiv);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    auto live = fx.db();
    const QString altPfad = fx.folder() + "/OldQor.mdb";
    ErzeugeDatenbank(altPfad);
    auto alt = db::Database::open(altPfad);
    Lesen(*alt, "ProtokollKopf", datei({"H1", "97", "05", "", "", "K1", "01", "S1", "A", "Eins", "", "", ""}));
    Lesen(*alt, "TeBenennung", datei({"", "S1", "A", "Pumpe"}));
    // Verarbeiten needs the emptied plant; HilfsTabelle holds an older row.
    if (!neuProt) NeuProt(*live, *alt);
    alt->execute("INSERT INTO [HilfsTabelle] ([TeNummer],[Ze],[FileIndex],[Schluessel]) VALUES ('alt','01','x','S')");
    const BeideStaende vorher(fx.dbPath(), altPfad);
    auto befehl = [&] {
        if (neuProt)
            NeuProt(*live, *alt);
        else
            Verarbeiten(*live, *alt);
    };
    {
        Halter halter(fx.folder() + "/" + gehalten, exklusiv);
        QVERIFY(halter.haelt());
        try {
            befehl();
            QFAIL("not refused");
        } catch (const db::DbError& e) {
            QCOMPARE(e.number(), int(db::errLocked));
            QCOMPARE(e.description(), db::errorDescription(db::errLocked, gehalten));
        }
    }
    QCOMPARE(geaendert(vorher, BeideStaende(fx.dbPath(), altPfad)), QStringList());
    befehl();
    if (neuProt) {
        QCOMPARE(live->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toInt(), 0);
        QCOMPARE(live->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt(), 0);
        QCOMPARE(alt->scalar("SELECT count(*) FROM [HilfsTabelle]").toInt(), 0);
    } else {
        QCOMPARE(live->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toInt(), 3);
        QCOMPARE(alt->scalar("SELECT group_concat([TeNummer] || '>' || [FileIndex]) FROM [HilfsTabelle]").toString(),
                 QString("alt>x,H1>0000000002,S1>0000000003"));
    }
}

// The disk failing at the n-th write of a command, for every n: the
// command says so, naming both files, and neither file has changed. Then
// the command goes through.
void TstAltformat::bothFilesOrNeitherWithTheDiskFailing_data()
{
    QTest::addColumn<bool>("neuProt");
    QTest::newRow("NeuProt") << true;
    QTest::newRow("Verarbeiten") << false;
}

void TstAltformat::bothFilesOrNeitherWithTheDiskFailing()
{
    QFETCH(bool, neuProt);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    const QString altPfad = fx.folder() + "/OldQor.mdb";
    ErzeugeDatenbank(altPfad);
    auto live = db::Database::open(fx.dbPath());
    auto alt = db::Database::open(altPfad);
    QList<QByteArray> koepfe;
    for (int i = 0; i < 300; ++i)
        koepfe << "H" + QByteArray::number(i) << "97" << "05" << "" << "" << "K1" << "01" << "S1" << "A"
               << "Kopf " + QByteArray::number(i) << "" << "" << "";
    Lesen(*alt, "ProtokollKopf", datei(koepfe));
    if (!neuProt) NeuProt(*live, *alt);
    alt->execute("INSERT INTO [HilfsTabelle] ([TeNummer],[Ze],[FileIndex],[Schluessel]) VALUES ('alt','01','x','S')");
    const BeideStaende vorher(fx.dbPath(), altPfad);
    int fehlschlaege = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 1000, "never got through");
        const auto art = n % 2 ? qortest::Schreibfehler::Voll : qortest::Schreibfehler::EinAusgabe;
        int nummer = 0;
        QString beschreibung, datei;
        bool getroffen = false;
        {
            qortest::Schreibfehler fehler(n, art);
            try {
                if (neuProt)
                    NeuProt(*live, *alt);
                else
                    Verarbeiten(*live, *alt);
            } catch (const db::DbError& e) {
                nummer = e.number();
                beschreibung = e.description();
            }
            getroffen = fehler.getroffen();
            datei = fehler.ersteDatei();
        }
        const QString wo = QString("n = %1 (%2): ").arg(n).arg(datei);
        if (nummer) {
            ++fehlschlaege;
            const int erwartet = art == qortest::Schreibfehler::Voll ? 3026 : 3043;
            QVERIFY2(nummer == erwartet, qPrintable(wo + QString::number(nummer) + " " + beschreibung));
            QCOMPARE(beschreibung, db::errorDescription(erwartet, "QOR.mdb' und 'OldQor.mdb"));
            const QStringList g = geaendert(vorher, BeideStaende(fx.dbPath(), altPfad));
            QVERIFY2(g.isEmpty(), qPrintable(wo + g.join(", ")));
            continue;
        }
        // Through, with no failure: both files changed, completely.
        QVERIFY2(!getroffen, qPrintable(wo + "struck, but not said"));
        if (neuProt) {
            QCOMPARE(live->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toInt(), 0);
            QCOMPARE(alt->scalar("SELECT count(*) FROM [HilfsTabelle]").toInt(), 0);
        } else {
            QCOMPARE(live->scalar("SELECT count(*) FROM [ProtokollKopf] WHERE [FileTyp] <> 'X'").toInt(), 600);
            QCOMPARE(alt->scalar("SELECT count(*) FROM [HilfsTabelle]").toInt(), 301);
        }
        break;
    }
    // The commit writes both journals, the super-journal and both files:
    // many chances to fail half-way.
    QVERIFY2(fehlschlaege > 20, qPrintable(QString::number(fehlschlaege)));
}

// Choosing a table while another program holds OldQor.mdb: said once, and
// caption, button, headings and rows stay those of the table shown before.
void TstAltformat::tableChoiceReadsFirst()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmLogin::UserLevel = "Administrator";
    QPointer<exchange::frmImport> w = exchange::frmImport::zeig();
    QVERIFY(w);
    w->waehleTabelle("MaterialFile");
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    alt->execute("INSERT INTO [MaterialFile] ([Materialcode],[MaterialBezeichnung]) VALUES ('M1','Zahnrad')");
    alt->execute("INSERT INTO [ProtokollKopf] ([TeNummer],[Benennung]) VALUES ('H1','Eins'), ('H2','Zwei')");
    w->waehleTabelle("MaterialFile");
    auto stand = [&] {
        QStringList s{w->tabelle, w->cmdDo->text(), w->lblGrid1->text()};
        for (int c = 0; c < w->modell->columnCount(); ++c) s << w->modell->headerData(c, Qt::Horizontal).toString();
        for (int r = 0; r < w->modell->rowCount(); ++r) s << w->modell->index(r, 0).data().toString();
        return s;
    };
    const QStringList vorher = stand();
    QCOMPARE(vorher, QStringList({"MaterialFile", "MaterialFile importieren", "MaterialFile", "Materialcode",
                                  "MaterialBezeichnung", "M1"}));
    qortest::MessageRecorder msgs;
    {
        Halter halter(fx.folder() + "/OldQor.mdb", true);
        QVERIFY(halter.haelt());
        w->waehleTabelle("ProtokollKopf");
    }
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(msgs.last(),
             db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, "OldQor.mdb", db::Vorhaben::Lesen)));
    QCOMPARE(stand(), vorher);
    w->waehleTabelle("ProtokollKopf");
    QCOMPARE(msgs.count(), 1);
    QCOMPARE(stand().mid(0, 4), QStringList({"ProtokollKopf", "ProtokollKopf importieren", "ProtokollKopf", "TeNummer"}));
    QCOMPARE(w->modell->rowCount(), 2);
    delete w.data();
}

void TstAltformat::newdbCreatesOldQor()
{
    const QString tool = QCoreApplication::applicationDirPath() + "/qor-newdb";
    if (!QFile::exists(tool)) QSKIP("qor-newdb not built beside the tests");
    QTemporaryDir dir;
    QProcess p;
    p.setProcessEnvironment([] {
        auto e = QProcessEnvironment::systemEnvironment();
        e.insert("QOR_ADMIN_PASSWORD", "geheim");
        return e;
    }());
    p.start(tool, {dir.filePath("QOR.mdb")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    auto alt = db::Database::open(dir.filePath("OldQor.mdb"));
    QCOMPARE(alt->tableNames().size(), 9);
}

void TstAltformat::importWindow()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::MessageRecorder msgs;
    frmLogin::UserLevel = "Master";
    QVERIFY(!exchange::frmImport::zeig());
    QCOMPARE(msgs.last(), QString("Sie sind nicht berechtigt, den Import auszuführen"));
    frmLogin::UserLevel = "Administrator";
    exchange::frmImport* w = exchange::frmImport::zeig();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QString("Import"));
    w->cmdDo_Click();   // no table chosen: nothing happens
    QCOMPARE(msgs.count(), 1);
    w->waehleTabelle("TeBenennung");
    QCOMPARE(w->cmdDo->text(), QString("TeBenennung importieren"));
    QCOMPARE(w->lblGrid1->text(), QString("TeBennenung"));
    const QString txt = fx.folder() + "/te.txt";
    QFile f(txt);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datei({"", "S1", "A", "Pumpe", "", "S2"}));
    f.close();
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return txt; });
    w->cmdDo_Click();
    QCOMPARE(msgs.prompts().mid(1),
             QStringList{textRahmen(3049, TextMittenImDatensatz("te.txt", "TeBenennung", 6, 4, 2), db::Vorhaben::Aendern)});
    QCOMPARE(w->modell->rowCount(), 0);
    msgs.clear();
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(datei({"", "S1", "A", "Pumpe"}));
    f.close();
    w->cmdDo_Click();
    exchange::setDateiDialog({});
    QCOMPARE(msgs.prompts(), QStringList({"1 von insgesamt 1 Datensätzen importiert"}));
    QCOMPARE(w->modell->rowCount(), 1);
    // The second grid shows the live protocol positions; "&NeuProt" empties them.
    auto live = db::Database::program();
    const int positionen = live->scalar("SELECT count(*) FROM [ProtokollPositionen]").toInt();
    QVERIFY(positionen > 0);
    QCOMPARE(w->modellPositionen->rowCount(), positionen);
    QVERIFY(w->modellPositionen->columnOfField("Intervall") >= 0);
    msgs.answer({vbYes});
    w->mnuClearNeuProt_Click();
    QCOMPARE(msgs.last(), NeuProtFrage());
    QCOMPARE(w->modellPositionen->rowCount(), 0);
    // "&Verarbeiten" ends with its closing message; the status line is clear again.
    w->mnuVerarbeiten_Click();
    QCOMPARE(msgs.last(), QString("1 Eintrag wurde angelegt."));
    QVERIFY(w->statusBar()->currentMessage().isEmpty());
    // Placed by the layout: the button along the bottom over the whole width,
    // the old table's grid above it, the positions' grid beside it.
    w->showNormal();
    w->resize(1100, 700);
    QWidget* innen = w->centralWidget();
    QCOMPARE(w->cmdDo->geometry().bottom(), innen->height() - 1);
    QCOMPARE(w->cmdDo->x(), 0);
    QCOMPARE(w->cmdDo->width(), innen->width());
    QVERIFY(w->DBGrid1->geometry().bottom() < w->cmdDo->y());
    QVERIFY(w->DBGrid2->x() > w->DBGrid1->geometry().right());
    QCOMPARE(w->DBGrid2->y(), w->DBGrid1->y());
    w->close();
}

// Both grids show every heading whole ("MaterialBezeichnung" among them),
// also in the bold face of a selected row.
void TstAltformat::importWindowHeadings()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmLogin::UserLevel = "Administrator";
    exchange::frmImport* w = exchange::frmImport::zeig();
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->waehleTabelle("MaterialFile");   // makes OldQor.mdb
    auto alt = db::Database::shared(fx.folder() + "/OldQor.mdb");
    alt->execute("INSERT INTO [MaterialFile] ([Materialcode],[MaterialBezeichnung]) VALUES (?,?)",
                 {QString("M1"), QString("Zahnräder")});
    w->waehleTabelle("MaterialFile");
    QCOMPARE(w->modell->headerData(1, Qt::Horizontal).toString(), QString("MaterialBezeichnung"));
    QStringList luecken = qortest::kopfLuecken(w->DBGrid1);
    luecken << qortest::kopfLuecken(w->DBGrid2);
    QVERIFY2(luecken.isEmpty(), qPrintable(luecken.join("; ")));
    w->close();
}

void TstAltformat::importLayout_data()
{
    QTest::addColumn<int>("hoehe");
    QTest::addColumn<int>("breite");
    QTest::addColumn<int>("grid1Hoehe");
    QTest::addColumn<QRect>("knopf");
    QTest::newRow("designed") << 11520 << 15290 << 10470 << QRect(0, 10490, 15240, 330);
    QTest::newRow("grid just gone") << 1050 << 3000 << 0 << QRect(0, 20, 2950, 330);
    QTest::newRow("tiny") << 200 << 30 << 0 << QRect(0, -830, 0, 330);
}

void TstAltformat::importLayout()
{
    QFETCH(int, hoehe);
    QFETCH(int, breite);
    QFETCH(int, grid1Hoehe);
    QFETCH(QRect, knopf);
    const exchange::ImportLayout l = exchange::FitControlsToForm(hoehe, breite);
    QCOMPARE(l.grid1, QRect(0, 0, exchange::ImportEntwurf::kGrid1Width, grid1Hoehe));
    QCOMPARE(l.cmdDo, knopf);
    QCOMPARE(l.grid2.size(), QSize(exchange::ImportEntwurf::kGrid2Width, exchange::ImportEntwurf::kGrid2Height));
}

// A file chosen for reading that is there but cannot be read is not
// reported as missing.
void TstAltformat::textFileThatCannotBeRead_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("meldung");   // the file named as the other imports name it
    QTest::newRow("missing") << "fehlt" << "Fehler Nummer: 53  Beschreibung: Die Datei 'te.txt' wurde nicht gefunden.";
    QTest::newRow("a folder") << "ordner"
                              << "Fehler Nummer: 75  Beschreibung: Die Datei 'te.txt' kann nicht gelesen werden: es ist ein Ordner.";
    QTest::newRow("a named pipe") << "pipe"
                                  << "Fehler Nummer: 75  Beschreibung: Die Datei 'te.txt' kann nicht gelesen werden: es ist eine "
                                     "benannte Pipe, keine gewöhnliche Datei.";
    QTest::newRow("no read right") << "rechte"
                                   << "Fehler Nummer: 75  Beschreibung: Die Datei 'te.txt' kann nicht gelesen werden: keine Leserechte.";
}

void TstAltformat::textFileThatCannotBeRead()
{
    QFETCH(QString, art);
    QFETCH(QString, meldung);
    // The super-user reads every file whatever its rights.
    if (art == "rechte" && ::geteuid() == 0) QSKIP("running as root: a file without read rights is still readable");
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    frmLogin::UserLevel = "Administrator";
    exchange::frmImport* w = exchange::frmImport::zeig();
    QVERIFY(w);
    w->waehleTabelle("TeBenennung");
    const QString txt = fx.folder() + "/te.txt";
    if (art == "ordner") {
        QVERIFY(QDir().mkdir(txt));
    } else if (art == "pipe") {
        QVERIFY(::mkfifo(QFile::encodeName(txt).constData(), 0600) == 0);
    } else if (art == "rechte") {
        QFile f(txt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(datei({"", "S1", "A", "Pumpe", "", "S2"}));
        f.close();
        QVERIFY(f.setPermissions(QFileDevice::Permissions()));
    }
    qortest::MessageRecorder msgs;
    exchange::setDateiDialog([&](bool, const QString&, const QString&) { return txt; });
    w->cmdDo_Click();
    exchange::setDateiDialog({});
    QCOMPARE(msgs.prompts(), QStringList{meldung});
    QCOMPARE(msgs.shown().first().style, 16);
    QCOMPARE(w->modell->rowCount(), 0);
    delete w;
}

QTEST_MAIN(TstAltformat)
#include "tst_altformat.moc"
