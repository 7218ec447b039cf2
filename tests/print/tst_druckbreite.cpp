// Every report layout on the real print device (a high-resolution PDF
// printer with the program's printer face), portrait and landscape: every
// text a layout gives the printer ends within the printable width, and the
// texts that used to run off the page are printed whole.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

using namespace drucktest;

// Runs each report layout through a Lauf, which installs the recording MessDrucker as the PrinterF
// device and puts the former device back when the test ends. Each slot takes its format from
// hochOderQuer (1 portrait, 2 landscape), prints one layout into a PDF named after the test, calls
// zeig on the printer and then hands the record to pruefe. pruefe compares the left and right end
// of every recorded text with the printable width, allowing half a unit of slack. It also requires
// the named texts to be present and the PDF file to be non-empty. The statistics slot also checks
// that each value of an order line stops a blank short of the next column.
class TestDruckbreite : public QObject {
    Q_OBJECT

    // Every text given to the printer lies within the printable width; the
    // texts named must be among them, each printed whole.
    static void pruefe(const Lauf& l, const QStringList& ganz)
    {
        // Every recorded position is compared with this width; rechts was measured without
        // trailing blanks, so padding blanks may reach past the edge.
        const double W = PrinterF::instance().ScaleWidth();
        // An empty record would let every later check pass vacuously, so at least one printed text
        // is required.
        QVERIFY(!l.drucker->texte.isEmpty());
        QStringList drueber;
        double rechts = 0;
        // Each text is checked against the width; rules made only of "-", "*" and blanks are still
        // checked, but they are left out of the reported maximum.
        for (const auto& t : l.drucker->texte) {
            // The rules of "-" and "*" aside: how close the layout's texts come to the edge.
            if (!QRegularExpression(QStringLiteral("^[-* ]*$")).match(t.text).hasMatch()) rechts = std::max(rechts, t.rechts);
            // Half a unit of slack on both sides absorbs rounding in the measured widths; for
            // example, with W = 11000 a text ending at 11000.4 passes and one ending at 11000.6
            // fails.
            if (t.x < -0.5 || t.rechts > W + 0.5)
                drueber << QStringLiteral("'%1' auf Seite %2 von %3 bis %4")
                                   .arg(t.text, QString::number(t.seite), QString::number(t.x), QString::number(t.rechts));
        }
        // All overruns are gathered first and reported in one failure, so a single run shows every
        // text that leaves the page.
        QVERIFY2(drueber.isEmpty(), qPrintable(QStringLiteral("druckbare Breite %1: ").arg(W) + drueber.join(QStringLiteral("; "))));
        // This is only informative: it shows how much room is left at the right edge; it never
        // fails.
        qInfo("rechtes Ende der Texte (ohne Linien) %.0f von %.0f twips", rechts, W);
        // A named text only has to be a substring of one recorded text, so it may sit inside a
        // longer printed line but may not be split over two print calls.
        for (const QString& g : ganz) {
            bool da = false;
            for (const auto& t : l.drucker->texte) da = da || t.text.contains(g);
            QVERIFY2(da, qPrintable(g));
        }
        // The PDF is written to l.datei through the file chooser that Lauf installs; an empty or
        // absent file means nothing reached the page.
        QVERIFY(QFileInfo(l.datei).size() > 0);
    }

private slots:
    void initTestCase()
    {
        // The folder paths printed by the layouts start from this root name, as kOrdner and the
        // "WI-Rundgang\\" check in einzelauftrag expect.
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // The order sheet: header, component block, object line, the order
    // lines with every tick line and the remarks line, footer.
    void auftragsblatt_data() { hochOderQuer(); }

    void auftragsblatt()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("auftragsblatt"));
        PrinterF& P = PrinterF::instance();
        print::KopfwechselFelder kw;
        kw.strKopfWechselLokalisierung = QStringLiteral("Lokalisierung");
        kw.strKopfWechselKST = QStringLiteral("Kostenstelle");
        kw.strKopfWechselLaufweg = QStringLiteral("Option1");
        kw.strKopfWechselBetriebsZustand = QStringLiteral("BetriebszustandXL");
        // auftragsblattDrucken returns false as soon as one row reports zero or fewer lines, so
        // this fails when a position does not fit.
        QVERIFY(auftragsblattDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), kKomponente, positionen(), kw));
        P.zeig();
        // The underscore lines are the tick and remarks lines the worker writes on; they must come
        // out whole, not cut at the edge.
        pruefe(l, {QStringLiteral("Mo Di Mi Do Fr Sa So ___________________"),
                   QStringLiteral("________________________________________"), QStringLiteral("Material/"),
                   QStringLiteral("Bemerkungen"), QStringLiteral("Summierte Planzeit bisher:")});
    }

    // The list of components without maintenance.
    void keineWartung_data() { hochOderQuer(); }

    void keineWartung()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("keinewartung"));
        print::Print_KeineWartungKopf(QStringLiteral("07"), QStringLiteral("2025"),
                                      QStringLiteral("Betriebsurlaub und Revision der Kesselanlage"));
        db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {kKomponente});
        // The component block starts at row 10 and must report at least one printed line.
        QVERIFY(print::Print_KeineWartungKomponente(komp, 10, pfade()) > 0);
        print::Print_KeineWartungFusszeile();
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral(" ist für folgende Komponenten keine Wartung vorgesehen"),
                   QStringLiteral("Unterschrift: _ _ _ _ _ _ _ _ _ _")});
    }

    // The protocol listing: header, component block with every master
    // field, the positions with every column.
    void protokoll_data() { hochOderQuer(); }

    void protokoll()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("protokoll"));
        db::DataControl kopf;
        fuellen(kopf, kKomponentenFelder, {kKomponente});
        // Each print call's result advances zeile, and the added one leaves an empty row between
        // the header and the component block.
        int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
        zeile += Print_Protokoll_Komponente(kopf, zeile, kOrdner) + 1;
        db::DataControl pos;
        fuellen(pos, kPositionsFelder, positionen());
        // The loop ends only because each call moves pos on; a result of zero or less fails at
        // once, which also keeps it from spinning.
        while (!pos.recordset().eof()) {
            const int n = Print_Protokoll_Zeile(pos, zeile);
            QVERIFY(n > 0);
            zeile += n;
        }
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Gewerk"), QStringLiteral("Keine Wartung in den Wochen:"), kGewerk,
                   QStringLiteral("LGEP2-400")});
    }

    // The findings sheet: header with every column head, findings with
    // codes and remarks, legend.
    void befunde_data() { hochOderQuer(); }

    void befunde()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("befunde"));
        // mid(1) drops the object line, which has only three fields, so only the order positions
        // with findings and remarks are printed.
        befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), positionen().mid(1));
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Verbal"), QStringLiteral("Befund"), QStringLiteral("LGEP2-400")});
    }

    // The effort distribution with its busiest week.
    void aufwand_data() { hochOderQuer(); }

    void aufwand()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("aufwand"));
        statistik::Wochen minuten{};
        // Weeks 1 to 52 get 600 to 896 minutes; week 8, for instance, gets 600 + 37 * 8 = 896.
        // Index 0 keeps its zero from the value initialisation.
        for (int w = 1; w <= 52; ++w) minuten[size_t(w)] = 600 + 37 * (w % 9);
        // Week 23 is set far above every other week (at most 896), so it is the single busiest
        // week and prints the widest figure.
        minuten[23] = 4800;
        statistik::VerteilungDrucken(PrinterF::instance(), kGewerk, QStringLiteral("2025"), minuten);
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Aufwandverteilung '2025'"), QStringLiteral("Durchschnittliche Stundenzahl/Woche")});
    }

    // The repair-order statistics: head, a component, one line per code of
    // every code list, the totals, the frequency page.
    void statistik_data() { hochOderQuer(); }

    void statistik()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("statistik"));
        PrinterF& P = PrinterF::instance();
        const auto x = erfassung::SpaltenPositionen(P);
        auto codes = erfassung::CodeTexte::Voll();
        // A kind of damage that just fits its column: less than a blank is left.
        QString passend;
        // This builds the longest prefix of the sentence that still fits between x[3] and x[4],
        // the Schadensart column.
        for (const QChar c : QStringLiteral("Elektrische Anlage und Leitungen")) {
            if (P.TextWidth(passend + c) > x[4] - x[3]) break;
            passend += c;
        }
        while (P.TextWidth(passend + QLatin1Char('l')) <= x[4] - x[3]) passend += QLatin1Char('l');
        // It confirms that the case is tight: the gap left in the column is narrower than one
        // blank, so any overrun would show.
        QVERIFY(x[4] - x[3] - P.TextWidth(passend) < P.TextWidth(QStringLiteral(" ")));
        codes.Schadensart << passend;
        erfassung::Print_Erfassung_Kopf(P, QStringLiteral("Auswahl: Ident-Nr. IS-000123, Meldedatum 01.01.2025 bis 31.12.2025"));
        const QStringList felder{QStringLiteral("Name"),           QStringLiteral("IdentNr"),
                                 QStringLiteral("Kostenstelle"),   QStringLiteral("LaufendeNummer"),
                                 QStringLiteral("Datum"),          QStringLiteral("AuftragsHerkunft"),
                                 QStringLiteral("Schadensart"),    QStringLiteral("Stunden"),
                                 QStringLiteral("Minuten"),        QStringLiteral("Auftragsart"),
                                 QStringLiteral("SchadensUrsache"), QStringLiteral("Lohnkosten"),
                                 QStringLiteral("materialkosten"), QStringLiteral("Fremdkosten"),
                                 QStringLiteral("erledigtam")};
        QList<QStringList> werte;
        // n is the size of the longest code list; as passend is the last Schadensart entry and i
        // runs up to n - 1, the rows reach passend's index.
        const int n = int(std::max({codes.Herkunft.size(), codes.Schadensart.size(), codes.Auftragsart.size(),
                                    codes.Ursache.size()}));
        // Each row cycles through every code list by i modulo its size; for example, a list of 3
        // codes with n = 5 gets the indices 0, 1, 2, 0, 1.
        for (int i = 0; i < n; ++i)
            werte << QStringList{QStringLiteral("Speisewasserpumpe P 4711"), QStringLiteral("IS-000123"),
                                 QStringLiteral("4711-0815"), QString::number(20250 + i), QStringLiteral("24.12.2025"),
                                 QString::number(i % codes.Herkunft.size()), QString::number(i % codes.Schadensart.size()),
                                 QStringLiteral("128"), QStringLiteral("45"), QString::number(i % codes.Auftragsart.size()),
                                 QString::number(i % codes.Ursache.size()), QStringLiteral("12345,67"),
                                 QStringLiteral("98765,43"), QStringLiteral("55555,55"), QStringLiteral("31.12.2025")};
        db::Recordset rs = zeilen(l.fx, felder, werte);
        erfassung::Print_Erfassung_Komponente(P, 1, rs);
        int zeile = 3;
        // Only the texts printed from here on, the order lines, are checked against the column
        // bounds below.
        const int vorZeilen = int(l.drucker->texte.size());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) QVERIFY(erfassung::Print_Erfassung_Zeile(P, zeile++, rs, codes));
        // Every value of an order line ends at least a blank before the next column begins.
        const double blank = P.TextWidth(QStringLiteral(" "));
        for (qsizetype i = vorZeilen; i < l.drucker->texte.size(); ++i) {
            const auto& t = l.drucker->texte.at(i);
            // A text belongs to column s when it starts within half a unit of x[s]; it must then
            // end a blank (plus half a unit) before x[s+1].
            for (int s = 0; s < 10; ++s)
                if (qAbs(t.x - x[size_t(s)]) < 0.5)
                    QVERIFY2(t.rechts <= x[size_t(s + 1)] - blank + 0.5,
                             qPrintable(QStringLiteral("'%1' in Spalte %2 bis %3, die nächste beginnt bei %4")
                                            .arg(t.text, QString::number(s), QString::number(t.rechts),
                                                 QString::number(x[size_t(s + 1)]))));
        }
        // The totals are passed with the widest cost figures, 999999.99, so the sum line is tested
        // at full width.
        QVariant std_ = 3000.0, min_ = 1234.0;
        erfassung::Print_Erfassung_zusammen(P, std_, min_, 999999.99, 999999.99, 999999.99, zeile);
        // The frequency listing starts on a page of its own, and the record notes that page
        // through seite.
        P.NewPage();
        erfassung::Print_Erfassung_Haeufigkeit(P, rs, codes);
        P.zeig();
        pruefe(l, {QStringLiteral("Erledigt"), QStringLiteral("31.12.2025"), QStringLiteral("======"),
                   QStringLiteral("Fremd"), QStringLiteral("Isolation/Kurzschluß")});
    }

    // The single repair-order sheet, with a deep folder path.
    void einzelauftrag_data() { hochOderQuer(); }

    void einzelauftrag()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("einzelauftrag"));
        // The folder numbers are not in path order: 0000000006 lies between 4 and 5, so the
        // printed path follows the parent links, not the numbering.
        l.fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Kraftwerk Nord"));
        l.fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("O"), QStringLiteral("Kesselhaus 2"));
        l.fx.addKopf(QStringLiteral("0000000003"), QStringLiteral("0000000002"), QStringLiteral("O"),
                     QStringLiteral("Speisewasseraufbereitung und Kondensatrückführung"));
        l.fx.addKopf(QStringLiteral("0000000004"), QStringLiteral("0000000003"), QStringLiteral("O"),
                     QStringLiteral("Pumpengruppe A Hochdruck"));
        l.fx.addKopf(QStringLiteral("0000000006"), QStringLiteral("0000000004"), QStringLiteral("O"),
                     QStringLiteral("Antriebe, Kupplungen und Getriebe"));
        l.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000006"), QStringLiteral("F"),
                     QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor"), QStringLiteral("0"), QStringLiteral("IS-000123"));
        // The component row gets a localisation and a route, which pruefe expects to see as
        // "Laufweg: Rundgang Ost".
        l.fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Lokalisierung] = ?, [Option1] = ? WHERE [FileIndex] = ?"),
                           {QStringLiteral("Nordseite Achse 12"), QStringLiteral("Rundgang Ost"), QStringLiteral("0000000005")});
        // In auftragsBlatt order: running number, report date, hours, minutes, wage, material and
        // external costs, and the due date.
        erfassung::AuftragsBlatt b =
            auftragsBlatt({"20250", "24.12.2025", "128", "45", "12345,67", "98765,43", "55555,55", "31.12.2025"});
        b.Beschreibung = QStringLiteral("Lagerschale ausgeschlagen, Pumpe läuft unruhig. Ersatzteil bestellt, "
                                        "Einbau bei nächstem Stillstand.");
        erfassung::Print_Erfassung_Auftrag_Kopf(PrinterF::instance(), b);
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Fremdleistung:  55555,55"), QStringLiteral("Laufweg: Rundgang Ost"),
                   QStringLiteral("WI-Rundgang\\"), QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor")});
    }

    // The search result: a hit in a deep folder is wrapped at "\" and keeps
    // the component's name.
    void suchergebnis_data() { hochOderQuer(); }

    void suchergebnis()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("suchergebnis"));
        // Nineteen empty filter values; only the name (0) and the one at index 7 carry wildcard
        // patterns.
        QStringList filter(19);
        filter[0] = QStringLiteral("Speisewasser*");
        filter[7] = QStringLiteral("Nordseite*");
        // Three more levels below kOrdner make this path long enough that it has to wrap at its
        // backslashes.
        const QString tief = kOrdner + QStringLiteral("\\Untergruppe Antriebe\\Motoren und Kupplungen\\Reserve");
        QList<hauptdruck::Treffer> treffer{{kOrdner, QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor")},
                                           {tief, QStringLiteral("Speisewasserpumpe P 4712 Reserve")}};
        hauptdruck::DruckeSuchergebnis(filter, treffer);
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor"),
                   QStringLiteral("Speisewasserpumpe P 4712 Reserve")});
    }
};

int main(int argc, char** argv)
{
    // The printer device draws text with fonts, which needs a GUI application object, not just a
    // core one.
    QApplication app(argc, argv);
    TestDruckbreite t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckbreite.moc"
