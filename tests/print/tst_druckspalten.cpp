// The column grids on the real print device, portrait and landscape, with
// values as long as their fields allow: in every layout with a column grid,
// each text ends before the next column (or the next slot) starts, read
// from the printed PDF.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

using namespace drucktest;

class TestDruckspalten : public QObject {
    Q_OBJECT

    // The printed page: no text on a grid's lines reaches into the next
    // column; nothing on the position lines is cut (instructions, notes and
    // codes are read whole), and, where the sheet has a component block, at
    // least one of its labels is cut visibly.
    static void keineUeberlaeufe(const Lauf& l, double h, const QList<qortest::Raster>& raster, const QList<int>& positionsZeilen,
                                 bool gekappteBeschriftung)
    {
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(l.datei, 1);
        QVERIFY(!ws.isEmpty());
        static const QRegularExpression ganz(QStringLiteral("^([-0-9.,:/%]+|[0-9]*[A-Z]{1,2}[0-9]*)$"));
        QList<qortest::PdfWort> texte;
        for (const qortest::PdfWort& w : ws)
            if (!ganz.match(w.text).hasMatch()) texte << w;
        QStringList ueber = qortest::inNaechsteSpalte(texte, h, raster);
        ueber << lesen(l.datei, {});
        QVERIFY2(ueber.isEmpty(), qPrintable(ueber.join(QLatin1Char('\n'))));
        const auto gekappt = [](const qortest::PdfWort& w) { return w.text.endsWith(QChar(0x2026)); };
        for (const qortest::PdfWort& w : ws)
            if (gekappt(w)) QVERIFY2(!positionsZeilen.contains(qRound((w.yMin - 18) * 20 / h)), qPrintable(w.text));
        QCOMPARE(std::any_of(ws.begin(), ws.end(), gekappt), gekappteBeschriftung);
    }

    // The lines the rows of a position record set take from line zeile on,
    // object headings left out; drucke prints the current row and returns
    // its lines (it moves the record set on).
    static QList<int> zeilenDerPositionen(int& zeile, const db::Recordset& rs, const std::function<int(int&)>& drucke)
    {
        QList<int> out;
        while (!rs.eof()) {
            const bool kopfzeile = rs.text(QStringLiteral("Anweisung")) == QLatin1String("0000");
            const int z = zeile;
            const int m = drucke(zeile);
            if (m <= 0) return out << -1;
            if (!kopfzeile) out << bereich(z, z + m - 1);
            zeile += m;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // Values as long as their fields allow, on the real print device: in
    // every layout with a column grid, each text ends before the next column
    // (or the next slot) starts, read from the printed PDF; a label cut to
    // its column ends in "…". On the position lines the number keeps to
    // its column; the figures stay whole and may stand left of their column
    // (tst_druckzahlen reads them), and so may a text read whole (a safety
    // note, a material code, wrapped in its column) where the widest
    // figures press it, into room the value before it leaves free: there
    // every word stands apart from the next.
    void spaltenImRaster_data() { hochUndQuer("layout", {"protokoll", "auftragsblatt", "befunde"}); }

    void spaltenImRaster()
    {
        QFETCH(QString, layout);
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, layout + QStringLiteral("spalten"));
        PrinterF& P = PrinterF::instance();
        const double h = P.TextHeight(QStringLiteral("O"));
        const double W = P.ScaleWidth();
        const double s0 = P.XPos_Anweisung_Spalte0(), s1 = P.XPos_Anweisung_Spalte1(), s2 = P.XPos_Anweisung_Spalte2(),
                     s3 = P.XPos_Anweisung_Spalte3(), s4 = P.XPos_Anweisung_Spalte4(), s5 = P.XPos_Anweisung_Spalte5(),
                     s6 = P.XPos_Anweisung_Spalte6(), s7 = P.XPos_Anweisung_Spalte7(), s8 = P.XPos_Anweisung_Spalte8(),
                     s9 = P.XPos_Anweisung_Spalte9();
        QList<qortest::Raster> raster;
        QList<int> positionsZeilen;
        if (layout == QLatin1String("protokoll")) {
            db::DataControl kopf;
            fuellen(kopf, kKomponentenFelder, {langeKomponente()});
            int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
            const QList<double> spalten{s0, s1, s2, s3, s4, s5, s6, s7, s8, s9, W};
            raster << qortest::Raster{{4, 5}, spalten};   // the column heads
            const int n = Print_Protokoll_Komponente(kopf, zeile, kOrdner);
            QVERIFY(n > 0);
            // The master data's four rows of three slots, below the path's lines.
            const int L = zeile + 2 + (n - 8) + 1;
            raster << qortest::Raster{bereich(L, L + 3), {s0, 3500, 7000, W}};
            zeile += n + 1;
            db::DataControl pos;
            fuellen(pos, kPositionsFelder, langePositionen());
            positionsZeilen = zeilenDerPositionen(zeile, pos.recordset(), [&](int& z) { return Print_Protokoll_Zeile(pos, z); });
            raster << qortest::Raster{positionsZeilen, {s0, s1, W}};
        } else if (layout == QLatin1String("auftragsblatt")) {
            const double mat = s6 + P.TextWidth(QStringLiteral("====="));
            // The heads of the last column stand over all of it.
            raster << qortest::Raster{{5, 6}, {s0, s1, s3 - (s4 - s3), s3, s4, s5, s6, mat, W}};
            db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {langeKomponente()});
            print::Print_AnweisungsKopf(QStringLiteral("07"), QStringLiteral("2025"), komp, print::KopfwechselFelder{});
            int zeile = 8;
            const int n = print::Print_AnweisungsKomponente(komp, zeile, pfade());
            QVERIFY(n > 0);
            const int p = n - 6;
            const double c1 = RoundHalfEven(s1);
            raster << qortest::Raster{{zeile + p + 1, zeile + p + 2, zeile + p + 4}, {c1, 3800, 7500, W}}
                   << qortest::Raster{{zeile + p + 3}, {c1, 3800, W}};   // no third slot in this row
            zeile += n;
            db::Recordset pos = zeilen(l.fx, kPositionsFelder, langePositionen());
            double zeit = 0;
            positionsZeilen = zeilenDerPositionen(zeile, pos, [&](int& z) { return print::Print_AnweisungsZeile(pos, z, zeit); });
            raster << qortest::Raster{positionsZeilen, {s0, s1, W}};
        } else {
            QList<double> spalten{P.XPos_Rueckmeldung_Spalte0() - 70, P.XPos_Rueckmeldung_Spalte1(), P.XPos_Rueckmeldung_Spalte2(),
                                  P.XPos_Rueckmeldung_Spalte3(), P.XPos_Rueckmeldung_Spalte4(), P.XPos_Rueckmeldung_Spalte5(),
                                  P.XPos_Rueckmeldung_Spalte6(), P.XPos_Rueckmeldung_Spalte7(), W};
            rueckmeldung::Print_Rueckmeldung_Kopf(P, 1, QStringLiteral("07"), QStringLiteral("2025"));
            db::Recordset pos = zeilen(l.fx, kPositionsFelder, langePositionen().mid(1));
            int zeile = 8;
            positionsZeilen =
                zeilenDerPositionen(zeile, pos, [&](int& z) { return rueckmeldung::Print_Rueckmeldung_BefundZeile(P, pos, z); });
            raster << qortest::Raster{positionsZeilen, {spalten[0], spalten[1], W}};
            // The head of the text column begins six blanks into it.
            spalten[1] += P.TextWidth(QStringLiteral("      "));
            raster << qortest::Raster{{5, 6}, spalten};
        }
        for (const qortest::Raster& r : std::as_const(raster)) QVERIFY(!r.zeilen.contains(-1));
        P.zeig();
        keineUeberlaeufe(l, h, raster, positionsZeilen, layout != QLatin1String("befunde"));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDruckspalten t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckspalten.moc"
