// Figures on paper, read from the printed PDF of the real print device,
// portrait and landscape: every number whole and apart from its
// neighbours, with the widest value each field holds, also in the wider
// face that prints where the narrow faces are missing; quantities and times
// as precisely as stored.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

using namespace drucktest;

// Prints every sheet that carries stored figures through the print device, in portrait and
// landscape, and reads the figures back from the PDF. faelle maps each case name to a function
// that prints one sheet into a Lauf and returns the figures that must appear whole on paper.
// zahlenGanz_data makes one row per case and format, and zahlenGanz runs the case, ends a pending
// job with zeig and hands the file and the figures to lesen. zahlenGanzInBreiterSchrift reruns
// zahlenGanz in a child process through ohneSchmaleSchrift and requires it to pass, including the
// protocol's landscape row. genau prints four positions with fractional times and quantities on
// three sheets and checks that none of them appears rounded.
class TestDruckzahlen : public QObject {
    Q_OBJECT

    // The widest value of each numeric field (the field sizes of the
    // schema) and the cases of the reports, printed through the layouts.
    static QList<QStringList> breitePositionen()
    {
        // Anweisung, Text, Objekt, SicherheitsHinweis, AnzahlPersonen, Betriebszustand,
        // Intervall, PlanZeit, Materialcode, Materialmenge, Ausfuehrender, Befund, Verbal, Bemerkung
        const QString hinweis = lang(QStringLiteral("Vorsicht Hochspannung: vorher freischalten und erden"), 100);
        // The first row fills only Anweisung, Text and Objekt; the positions after it fill all
        // fourteen columns.
        QList<QStringList> z;
        z << QStringList{QStringLiteral("0000"), QStringLiteral("Antriebsmotor und Kupplung"), QStringLiteral("999999")};
        int n = 9999;
        // One position per interval, numbered downwards by n--: 9999 with 1T, 9998 with 1W, 9997
        // with 52W12, all with the widest time and quantity.
        for (const char* iv : {"1T", "1W", "52W12"}) {
            z << QStringList{QString::number(n--), QStringLiteral("Lager auf Geräusche prüfen und nachfetten"),
                             QStringLiteral("999999"), hinweis, QStringLiteral("999"), QStringLiteral("L"),
                             QString::fromLatin1(iv), QStringLiteral("9999999999"),
                             lang(QStringLiteral("LGEP2-400-Hochdruckfett"), 30), QStringLiteral("9999999999"), kGewerk,
                             QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("Lagerschale ausgeschlagen")};
        }
        return z;
    }

    // Four positions numbered 0001 to 0004, each with planned time 999, 1000, 1440 or 10000, a
    // hundred persons and a quantity of 10000. These are the figures that "protokoll" expects as
    // "999,0" through "10000,0" and "100".
    static QList<QStringList> fehlerPositionen()
    {
        // The protocol listing's figures of the report: planned times of
        // four digits and more, a hundred persons, a large quantity.
        QList<QStringList> z;
        // The arg call pads n with zeros to four digits, so 1 prints as "0001".
        int n = 1;
        for (const char* zeit : {"999", "1000", "1440", "10000"})
            z << QStringList{QStringLiteral("%1").arg(n++, 4, 10, QLatin1Char('0')), QStringLiteral("Pumpe prüfen"),
                             QStringLiteral("000200"), QStringLiteral("S3"), QStringLiteral("100"), QStringLiteral("R"),
                             QStringLiteral("1J"), QString::fromLatin1(zeit), QStringLiteral("M-7"), QStringLiteral("10000"),
                             QStringLiteral("Großlast"), QStringLiteral("R"), QString(), QString()};
        return z;
    }

    // Each lambda prints its sheet into the Lauf and returns the texts that lesen must find whole.
    // A QMap keeps its keys sorted, so the data rows follow the names in alphabetical order.
    static QMap<QString, std::function<QStringList(Lauf&)>> faelle()
    {
        QMap<QString, std::function<QStringList(Lauf&)>> f;
        f[QStringLiteral("auftragsblatt")] = [](Lauf& l) {
            // When the sheet does not fit, the case returns this phrase in place of the figures.
            if (!auftragsblattDrucken(l, QStringLiteral("52"), QStringLiteral("9999"), langeKomponente(), breitePositionen(),
                                      print::KopfwechselFelder{}))
                return QStringList{QStringLiteral("Zeile passt nicht")};
            // "99-9999" is object 999999 in the two-and-four grouping. "9999999999,0" is the
            // widest quantity with its one decimal. "29999999997" is three times the widest
            // planned time, 3 × 9999999999.
            return QStringList{"52", "9999", "99-9999", "9999", "9998", "9997", "999", "52W12", "9999999999,0", "29999999997"};
        };
        f[QStringLiteral("keinewartung")] = [](Lauf& l) {
            print::Print_KeineWartungKopf(QStringLiteral("52"), QStringLiteral("9999"), lang(QStringLiteral("Revision "), 255));
            db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {langeKomponente()});
            print::Print_KeineWartungKomponente(komp, 10, pfade());
            print::Print_KeineWartungFusszeile();
            return QStringList{"52", "9999", "1"};
        };
        f[QStringLiteral("befunde")] = [](Lauf& l) {
            // mid(1) drops the three-field first row and keeps only the three full positions.
            befundeDrucken(l, QStringLiteral("52"), QStringLiteral("9999"), breitePositionen().mid(1));
            // This sheet writes week and year as "52/9999", while the protocol writes "9999/52".
            return QStringList{"52/9999", "9999", "9998", "9997", "52W12", "9999999999,0"};
        };
        f[QStringLiteral("protokoll")] = [](Lauf& l) {
            QStringList k = langeKomponente();
            // setze looks up the field's column in kKomponentenFelder by name, so the reference
            // period can be changed without knowing its position.
            const auto setze = [&](const char* feld, const QString& wert) { k[kKomponentenFelder.indexOf(QLatin1String(feld))] = wert; };
            setze("BezugsJahr", QStringLiteral("9999"));
            setze("BezugsWoche", QStringLiteral("52"));
            db::DataControl kopf;
            fuellen(kopf, kKomponentenFelder, {k});
            // Each print function returns the lines it used, and one line more is left as a gap
            // before the next block.
            int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
            zeile += Print_Protokoll_Komponente(kopf, zeile, kOrdner) + 1;
            db::DataControl pos;
            fuellen(pos, kPositionsFelder, breitePositionen() + fehlerPositionen());
            // Printing a row moves the recordset on; the loop ends only because of that.
            while (!pos.recordset().eof()) {
                int n = Print_Protokoll_Zeile(pos, zeile);
                // A return of 0 means the row did not fit on the page. The header is printed again
                // on a new page, and the same row is retried with the third argument set.
                if (n == 0) {
                    PrinterF::instance().NewPage();
                    zeile = Print_Protokoll_Kopf(1, kopf) + 1;
                    n = Print_Protokoll_Zeile(pos, zeile, true);
                }
                zeile += n;
            }
            // "freischalten" and "erden" come from the safety note, so the long note must wrap
            // without losing its words.
            return QStringList{"9999/52", "99-9999", "9999", "999", "9999999999,0", "999,0", "1000,0", "1440,0",
                               "10000,0", "100", "52W12", "freischalten", "erden"};
        };
        f[QStringLiteral("aufwand Großlast")] = [](Lauf&) {
            // One yearly position of 6500 minutes, due in week 10.
            statistik::Wochen minuten{};
            // 6500 minutes are 108,33 hours. Spread over 52 weeks, that is 108,33 / 52 ≈ 2,08
            // hours a week, and week 10 holds 100,00 of the share.
            minuten[10] = 6500;
            statistik::VerteilungDrucken(PrinterF::instance(), QStringLiteral("Großlast"), QStringLiteral("2025"), minuten);
            return QStringList{"100,00", "108,33", "2,08"};
        };
        f[QStringLiteral("aufwand alle Gewerke")] = [](Lauf&) {
            // Two positions of 9999 minutes, every trade: weeks of 833 hours and more.
            statistik::Wochen minuten{};
            // Weeks divisible by 3 get 66591 minutes (1109,85 h), weeks with remainder 1 get 50055
            // (834,25 h), and the rest get 49995 (833,25 h). These are the three expected figures.
            for (int w = 1; w <= 52; ++w) minuten[size_t(w)] = w % 3 == 0 ? 66591 : w % 3 == 1 ? 50055 : 49995;
            statistik::VerteilungDrucken(PrinterF::instance(), QStringLiteral("*"), QStringLiteral("2025"), minuten);
            return QStringList{"1109,85", "834,25", "833,25"};
        };
        f[QStringLiteral("aufwand breitest")] = [](Lauf&) {
            // A year of the widest daily planned time, all in one week, for the widest trade.
            statistik::Wochen minuten{};
            // 9999999999 × 365 = 3649999999635 minutes, which is 60833333327,25 hours. Divided by
            // 52, that gives the expected 1169871794,75.
            minuten[52] = 9999999999.0 * 365;
            statistik::VerteilungDrucken(PrinterF::instance(), kGewerk, QStringLiteral("9999"), minuten);
            return QStringList{"52", "100,00", "60833333327,25", "1169871794,75"};
        };
        f[QStringLiteral("statistik")] = [](Lauf& l) {
            const auto codes = erfassung::CodeTexte::Voll();
            // Each call inserts one Erfassung row with a fixed name, date and cost centre. werte
            // holds hours, minutes, the three costs and the four code indices, in that order.
            const auto einfuegen = [&](const QString& ident, const QString& nr, const QStringList& werte) {
                // Stunden, Minuten, Lohnkosten, materialkosten, Fremdkosten, and the four codes
                l.fx.db()->execute(QStringLiteral("INSERT INTO [Erfassung] ([Name],[IdentNr],[LaufendeNummer],[Datum],[Stunden],"
                                                  "[Minuten],[Lohnkosten],[materialkosten],[Fremdkosten],[AuftragsHerkunft],"
                                                  "[Schadensart],[Auftragsart],[SchadensUrsache],[Kostenstelle],[erledigtam]) "
                                                  "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                                   {QStringLiteral("Speisewasserpumpe P 4711"), ident, nr, QStringLiteral("9999.12.31"),
                                    werte[0], werte[1], werte[2], werte[3], werte[4], werte[5], werte[6], werte[7], werte[8],
                                    QStringLiteral("4711-0815"), QStringLiteral("9999.12.31")});
            };
            // The widest figures, twice: their sums are wider still.
            einfuegen(QStringLiteral("IS-1"), QStringLiteral("99998"),
                      {"9999", "59", "999999999999", "999999999999", "999999999999", "4", "22", "6", "5"});
            // A second row equal to the first, under another number. Their sums are 2 × 9999 h + 2
            // × 59 min = 19999:58 and 2 × 999999999999 = 1999999999998.
            einfuegen(QStringLiteral("IS-1"), QStringLiteral("99999"),
                      {"9999", "59", "999999999999", "999999999999", "999999999999", "4", "22", "6", "5"});
            // The report's case: material costs beside no external costs.
            einfuegen(QStringLiteral("IS-2"), QStringLiteral("00001"), {"1", "55", "0", "1234567,89", "0", "1", "5", "1", "1"});
            // Every code text once, beside the time.
            const int n = int(std::max({codes.Herkunft.size(), codes.Schadensart.size(), codes.Auftragsart.size(),
                                        codes.Ursache.size()}));
            // n is the length of the longest code list, and each list is cycled with i modulo its
            // size, so every text of every list is printed at least once.
            for (int i = 0; i < n; ++i)
                einfuegen(QStringLiteral("IS-3"), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                          {"1", "55", "12,5", "3", "0", QString::number(i % codes.Herkunft.size()),
                           QString::number(i % codes.Schadensart.size()), QString::number(i % codes.Auftragsart.size()),
                           QString::number(i % codes.Ursache.size())});
            // The recorder answers the statistics command's question with Yes, so the print goes
            // ahead without a dialog.
            qortest::MessageRecorder rec;
            rec.answer({vbYes});
            erfassung::DruckeStatistik(false,
                                       erfassung::Abfrage{QStringLiteral("SELECT * FROM [Erfassung]") + erfassung::StatistikReihenfolge(), {}},
                                       codes, QString());
            // The IS-3 total is n hours and 55·n minutes. For n = 4 that is 4 + 220/60 = 7 hours
            // and 220 % 60 = 40 minutes, printed "7:40".
            return QStringList{"99999", "9999.12.31", "9999:59", "999999999999", "19999:58", "1999999999998",
                               "1234567,89", "1:55",
                               QStringLiteral("%1:%2").arg(n + 55 * n / 60).arg(55 * n % 60, 2, 10, QLatin1Char('0'))};
        };
        f[QStringLiteral("einzelauftrag")] = [](Lauf& l) {
            // A root object and a child entry below it that carries the ident number, so the order
            // sheet has an object to name.
            l.fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Kraftwerk Nord"));
            l.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("F"),
                         QStringLiteral("Speisewasserpumpe P 4711"), QStringLiteral("0"), QStringLiteral("IS-000123"));
            const QString kosten = QStringLiteral("999999999999");
            // The order sheet takes its dates as "31.12.9999", while the statistics rows store
            // "9999.12.31".
            erfassung::Print_Erfassung_Auftrag_Kopf(
                PrinterF::instance(), auftragsBlatt({"99999", "31.12.9999", "9999", "59", kosten, kosten, kosten, "31.12.9999"}));
            return QStringList{"99999", "31.12.9999", "9999:59", "999999999999"};
        };
        f[QStringLiteral("suchergebnis")] = [](Lauf&) {
            // Nineteen empty filter fields. The name pattern, the week (in five fields) and the
            // year are filled.
            QStringList filter(19);
            filter[0] = QStringLiteral("Speisewasser*");
            filter[1] = filter[15] = filter[16] = filter[17] = filter[18] = QStringLiteral("52");
            filter[2] = QStringLiteral("9999");
            hauptdruck::DruckeSuchergebnis(filter, {{kOrdner, QStringLiteral("Speisewasserpumpe P 4711")}});
            return QStringList{"52", "9999"};
        };
        f[QStringLiteral("struktur")] = [](Lauf& l) {
            strukturDrucken(l, lang(QStringLiteral("Halle 9 "), 50), lang(QStringLiteral("Pumpe 4711 "), 50));
            return QStringList{"1"};
        };
        f[QStringLiteral("katalog")] = [](Lauf& l) {
            // One catalogue entry with a 255-character text and the widest interval, read back
            // through druckQuelle as a snapshot.
            l.fx.db()->execute(QStringLiteral("INSERT INTO [Texte] ([FileIndex],[FileAbove],[FileTyp],[Text],[Standardintervall]) "
                                              "VALUES (?,?,?,?,?)"),
                               {QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("F"),
                                lang(QStringLiteral("Lager 4711 prüfen "), 255), QStringLiteral("52W12")});
            db::Recordset rs = l.fx.db()->openRecordset(katalog::druckQuelle(QStringLiteral("Texte")), db::RecordsetType::Snapshot);
            // The lookup lambda returns an empty text for every key.
            katalog::KatalogDruck k(rs, QStringLiteral("Anweisungstexte-Katalog"), [](const QString&) { return QString(); });
            k.DruckeKopf();
            k.DruckeEintrag(QStringLiteral("0000000001"));
            return QStringList{"1", "52W12"};
        };
        return f;
    }

private slots:
    void initTestCase()
    {
        // A global that the sheets read, set once before any case runs.
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // Each case gets two rows: " hoch" with format 1 and " quer" with format 2.
    // zahlenGanzInBreiterSchrift looks for "protokoll quer" in the child's output.
    void zahlenGanz_data()
    {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("format");
        for (const QString& f : faelle().keys()) {
            QTest::newRow(qPrintable(f + QStringLiteral(" hoch"))) << f << 1;
            QTest::newRow(qPrintable(f + QStringLiteral(" quer"))) << f << 2;
        }
    }

    void zahlenGanz()
    {
        QFETCH(QString, fall);
        QFETCH(int, format);
        // The PDF is read with pdftotext, so the test cannot run without it.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        // The file name replaces the spaces of the copy, so "aufwand alle Gewerke" becomes
        // "zahlen-aufwand-alle-Gewerke". fall stays unchanged for the startsWith check below.
        Lauf l(format, QStringLiteral("zahlen-") + QString(fall).replace(QLatin1Char(' '), QLatin1Char('-')));
        // The map is built anew, but its keys are the same ones that made the data rows, so value
        // always finds a function.
        const QStringList zahlen = faelle().value(fall)(l);
        // The statistics command ends its job itself.
        if (PrinterF::instance().Seite() > 0) PrinterF::instance().zeig();
        // The findings sheet keeps every value in its column: figures wider
        // than it go on below, whole.
        const QStringList fehler = lesen(l.datei, zahlen, fall.startsWith(QLatin1String("befunde")));
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // The same table in the wider face that prints where the narrow faces
    // are missing: the figures still whole and apart.
    void zahlenGanzInBreiterSchrift()
    {
        // The wider face comes from DejaVu, so that font folder must exist as well.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        if (!QDir(QStringLiteral("/usr/share/fonts/truetype/dejavu")).exists()) QSKIP("fonts-dejavu-core is not installed");
        QTemporaryDir tmp;
        QProcess p;
        // The child runs only zahlenGanz, with the narrow faces hidden and tmp as its working
        // folder.
        QVERIFY(ohneSchmaleSchrift(p, {QStringLiteral("zahlenGanz")}, tmp));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        // Any failing row makes the child exit nonzero, and its full output is shown as the
        // message.
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("zahlenGanz(protokoll quer)")), qPrintable(out));
    }

    // Every sheet that prints a stored material quantity or time prints all
    // its decimals, at least one, rounded nowhere, the widest values whole.
    void genau_data() { hochUndQuer("blatt", {"protokoll", "auftragsblatt", "befunde"}); }

    // Every sheet is printed with four positions whose time and quantity have up to nine decimals.
    void genau()
    {
        QFETCH(QString, blatt);
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("genau-") + blatt);
        // PlanZeit and Materialmenge of each position, as stored.
        const QList<QPair<QString, QString>> werte{{QStringLiteral("12,25"), QStringLiteral("0,05")},
                                                   {QStringLiteral("9999999,99"), QStringLiteral("9999999,99")},
                                                   {QStringLiteral("30"), QStringLiteral(",123456789")},
                                                   {QStringLiteral("0,5"), QStringLiteral("2,50")}};
        QList<QStringList> rows;
        int n = 1;
        for (const auto& w : werte)
            rows << QStringList{QStringLiteral("%1").arg(n++, 4, 10, QLatin1Char('0')), QStringLiteral("Lager nachfetten"),
                                QStringLiteral("000100"), QStringLiteral("S3"), QStringLiteral("2"), QStringLiteral("L"),
                                QStringLiteral("4W"), w.first, QStringLiteral("LGEP2-400"), w.second, kGewerk,
                                QStringLiteral("R"), QStringLiteral("P"), QString()};
        PrinterF& P = PrinterF::instance();
        if (blatt == QLatin1String("protokoll")) {
            db::DataControl kopf;
            fuellen(kopf, kKomponentenFelder, {kKomponente});
            int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
            zeile += Print_Protokoll_Komponente(kopf, zeile, kOrdner) + 1;
            db::DataControl pos;
            fuellen(pos, kPositionsFelder, rows);
            while (!pos.recordset().eof()) {
                const int m = Print_Protokoll_Zeile(pos, zeile);
                // All four rows must fit on the first page, because this loop makes no page break.
                QVERIFY(m > 0);
                zeile += m;
            }
        } else if (blatt == QLatin1String("auftragsblatt")) {
            QVERIFY(auftragsblattDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), kKomponente, rows,
                                         print::KopfwechselFelder{}));
        } else {
            befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), rows);
        }
        P.zeig();
        // The befunde flag tells lesen that this sheet may carry a wide figure on below within its
        // column.
        QStringList fehler = lesen(l.datei, {"12,25", "0,05", "9999999,99", "30,0", "0,123456789", "0,5", "2,50"},
                                   blatt == QLatin1String("befunde"));
        // Nothing of them rounded.
        QSet<QString> woerter;
        // Every word of every page goes into one set, so a rounded form anywhere in the file is
        // caught.
        for (const auto& seite : seiten(l.datei))
            for (const qortest::PdfWort& w : seite) woerter.insert(w.text);
        // The rounded forms of 12,25, 0,05, 9999999,99 and 2,50, which must not appear anywhere.
        for (const char* gerundet : {"12,3", "0,1", "10000000,0", "2,5"})
            if (woerter.contains(QLatin1String(gerundet))) fehler << QStringLiteral("gerundet: ") + QLatin1String(gerundet);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDruckzahlen t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckzahlen.moc"
