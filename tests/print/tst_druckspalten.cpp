// The column grids on the real print device, portrait and landscape, with
// values as long as their fields allow: in every layout with a column grid,
// each text ends before the next column (or the next slot) starts, read
// from the printed PDF.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

#include "print/zahltext.h"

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

    // The words of the printed line whose top is that of the word `anker`
    // (a row's instruction number), left to right.
    static QList<const qortest::PdfWort*> zeileVon(const QList<qortest::PdfWort>& ws, const QString& anker)
    {
        QList<const qortest::PdfWort*> z;
        const qortest::PdfWort* a = nullptr;
        for (const qortest::PdfWort& w : ws)
            if (w.text == anker) a = &w;
        if (!a) return z;
        for (const qortest::PdfWort& w : ws)
            if (std::abs(w.yMin - a->yMin) < 0.3 * (a->yMax - a->yMin)) z << &w;
        std::sort(z.begin(), z.end(), [](const qortest::PdfWort* x, const qortest::PdfWort* y) { return x->xMin < y->xMin; });
        return z;
    }

    // Whether each line of a code as printed ends where one of its parts
    // ends (after a hyphen, or at its end): no part broken inside.
    static bool inGanzenTeilen(const drucktest::Fundstelle& f, const QString& code)
    {
        QSet<int> enden{int(code.size())};
        for (int i = 0; i < code.size(); ++i)
            if (code.at(i) == QLatin1Char('-')) enden.insert(i + 1);
        int n = 0;
        for (const qortest::PdfWort* w : f) {
            n += int(w->text.size());
            if (!enden.contains(n)) return false;
        }
        return true;
    }

    // A code as printed, broken after its hyphens first: a part not wider
    // than `raum` twips (its column's room) stands whole on a line, a part
    // broken inside leaves no piece of one or two characters. "" when it is.
    static QString teileGanzWoSiePassen(const drucktest::Fundstelle& f, const QString& code, double raum)
    {
        QList<int> enden;
        int n = 0;
        for (const qortest::PdfWort* w : f) enden << (n += int(w->text.size()));
        for (int a = 0; a < code.size();) {
            int b = int(code.indexOf(QLatin1Char('-'), a));
            b = b < 0 ? int(code.size()) : b + 1;
            const QString teil = code.mid(a, b - a);
            const bool passt = PrinterF::instance().TextWidth(teil) <= raum;
            int von = a;
            for (const int e : enden) {
                if (e <= a || e >= b) continue;
                if (passt) return QStringLiteral("der Teil '%1' passt in seine Spalte und ist doch gebrochen").arg(teil);
                if (e - von < 3) return QStringLiteral("ein Stück '%1' von '%2'").arg(code.mid(von, e - von), teil);
                von = e;
            }
            if (!passt && b - von < 3) return QStringLiteral("ein Stück '%1' von '%2'").arg(code.mid(von, b - von), teil);
            a = b;
        }
        return QString();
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

    // The order sheet and the findings sheet with the widest value each
    // field holds beside codes of about ten characters and of thirty,
    // portrait and landscape, read from the PDF: every value begins at or
    // right of its head (a wider one before it moves it right, never a
    // value left of its head); the material code begins under its head and
    // ends at least two blanks before its quantity; it stands whole, broken
    // only after its hyphens where the line has room for its widest part
    // (on the findings sheet: its column and what the quantity leaves),
    // and on the order sheet on one line where the line has room for it
    // (landscape gives its column that room); every figure whole; the tick
    // line keeps its days whole and ends, as every word, on the page.
    void werteUnterIhrenKoepfen_data()
    {
        QTest::addColumn<QString>("blatt");
        QTest::addColumn<int>("format");
        for (const char* blatt : {"auftragsblatt", "befunde"})
            for (const int format : {1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(blatt), format == 1 ? "hoch" : "quer")))
                    << QString::fromLatin1(blatt) << format;
    }

    void werteUnterIhrenKoepfen()
    {
        QFETCH(QString, blatt);
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("koepfe-") + blatt);
        PrinterF& P = PrinterF::instance();
        const bool auftrag = blatt == QLatin1String("auftragsblatt");
        const QString lang = QStringLiteral("DICHTUNGSSATZ-KREISELPUMPE-DN8");   // as long as the field holds
        struct Fall {
            QString code, menge, intervall, planzeit, personen;
            bool ganzeZeile;   // on the order sheet in landscape: on one line
        };
        const QList<Fall> faelle{
            {QStringLiteral("DICHTUNGSSATZ-DN8"), QStringLiteral("1234567,05"), QStringLiteral("WT"), QStringLiteral("30"), QStringLiteral("2"), true},
            {QStringLiteral("DICHTUNG-10"), QStringLiteral("9999999999"), QStringLiteral("1W"), QStringLiteral("12,5"), QStringLiteral("2"), true},
            {QStringLiteral("DICHTUNGSSATZ"), QStringLiteral("9999999999"), QStringLiteral("1T"), QStringLiteral("30"), QStringLiteral("2"), true},
            {lang, QStringLiteral("9999999999"), QStringLiteral("1W"), QStringLiteral("30"), QStringLiteral("2"), true},
            {lang, QStringLiteral("0,5"), QStringLiteral("1T"), QStringLiteral("12,5"), QStringLiteral("2"), true},
            {lang, QStringLiteral("9999999999"), QStringLiteral("1T"), QStringLiteral("9999999999"), QStringLiteral("999"), false},
            {QStringLiteral("M-7"), QStringLiteral("9999999999"), QStringLiteral("52W12"), QStringLiteral("9999999999"), QStringLiteral("999"), true},
            {QStringLiteral("LGEP2-400"), QStringLiteral("12,5"), QStringLiteral("1T"), QStringLiteral("120,5"), QStringLiteral("2"), true},
            // What another program stored in the fields of figures.
            {lang, QStringLiteral("WWWWWWWWWW"), QStringLiteral("1W"), QStringLiteral("9999999999"), QStringLiteral("2"), false},
        };
        // Anweisung, Text, Objekt, SicherheitsHinweis, AnzahlPersonen, Betriebszustand,
        // Intervall, PlanZeit, Materialcode, Materialmenge, Ausfuehrender, Befund, Verbal, Bemerkung
        QList<QStringList> zeilenWerte{{QStringLiteral("0000"), QStringLiteral("Pumpe"), QStringLiteral("000100")}};
        for (int i = 0; i < faelle.size(); ++i) {
            const Fall& f = faelle[i];
            zeilenWerte << QStringList{QStringLiteral("%1").arg((i + 1) * 10, 4, 10, QLatin1Char('0')),
                                       QStringLiteral("Dichtung wechseln"), QStringLiteral("000100"), QStringLiteral("Ex"),
                                       f.personen, QStringLiteral("L"), f.intervall, f.planzeit, f.code, f.menge, kGewerk,
                                       QStringLiteral("R"), QStringLiteral("P"), QString()};
        }
        if (auftrag)
            QVERIFY(auftragsblattDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), kKomponente, zeilenWerte,
                                         print::KopfwechselFelder{}));
        else
            befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), zeilenWerte.mid(1));
        const double blank = P.TextWidth(QStringLiteral(" ")) / 20;   // in points
        const double rechts = P.ScaleWidth() / 20 + 18;               // the printable area's right edge
        P.zeig();
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(l.datei, 1);
        QStringList zahlen{QStringLiteral("9999999999,0"), QStringLiteral("1234567,05")};
        if (auftrag) zahlen << QStringLiteral("999");
        // The findings sheet keeps every value in its column: a number wider
        // than its column goes on below it, whole.
        QStringList fehler = lesen(l.datei, zahlen, !auftrag);
        // The heads: the first word of that text on the head's lines.
        const auto kopf = [&](const QString& text, int n = 1) {
            for (const qortest::PdfWort& w : ws)
                if (w.text == text && --n == 0) return w.xMin;
            fehler << QStringLiteral("kein Kopf '%1'").arg(text);
            return 0.0;
        };
        for (const qortest::PdfWort& w : ws)
            if (w.xMax > rechts + 0.5) fehler << QStringLiteral("'%1' endet bei %2 pt, rechts von der Seite (%3 pt)").arg(w.text).arg(w.xMax).arg(rechts);
        for (int i = 0; i < faelle.size(); ++i) {
            const Fall& f = faelle[i];
            const QString nr = QStringLiteral("%1").arg((i + 1) * 10, 4, 10, QLatin1Char('0'));
            const QList<const qortest::PdfWort*> zeile = zeileVon(ws, nr);
            // A value of the row's first line: the first word of that text
            // after the one found before it.
            int ab = 0;
            const auto wert = [&](const QString& text) -> const qortest::PdfWort* {
                for (int k = ab; k < zeile.size(); ++k)
                    if (zeile[k]->text == text) {
                        ab = k + 1;
                        return zeile[k];
                    }
                fehler << QStringLiteral("Zeile %1: '%2' fehlt").arg(nr, text);
                return nullptr;
            };
            const auto unterKopf = [&](const qortest::PdfWort* w, double x, const char* was) {
                if (w && w->xMin < x - 0.3)
                    fehler << QStringLiteral("Zeile %1: %2 '%3' beginnt %4 pt links von seinem Kopf")
                                  .arg(nr, QLatin1String(was), w->text)
                                  .arg(x - w->xMin, 0, 'f', 1);
            };
            const QString planzeit = print::GespeicherteZahl(f.planzeit), menge = print::GespeicherteZahl(f.menge);
            // The code's lines, read whole where they stand.
            QList<drucktest::Fundstelle> code;
            for (const drucktest::Fundstelle& c : drucktest::ganzGelesen(ws, f.code))
                if (std::abs(c.first()->yMin - zeile.value(0)->yMin) < 1) code << c;
            if (code.size() != 1) {
                fehler << QStringLiteral("Zeile %1: der Code steht %2 Mal ganz in der Zeile").arg(nr).arg(code.size());
                continue;
            }
            const qortest::PdfWort* codeAnfang = code.first().first();
            if (auftrag) {
                unterKopf(wert(f.personen), kopf(QStringLiteral("A")), "Personen");
                unterKopf(wert(QStringLiteral("L")), kopf(QStringLiteral("B")), "Betriebszustand");
                unterKopf(wert(f.intervall), kopf(QStringLiteral("I")), "Intervall");
                unterKopf(wert(planzeit), kopf(QStringLiteral("Plan-")), "Planzeit");
                unterKopf(codeAnfang, kopf(QStringLiteral("Material/")), "Code");
            } else {
                unterKopf(wert(f.intervall), kopf(QStringLiteral("Intervall")), "Intervall");
                unterKopf(codeAnfang, kopf(QStringLiteral("Material")), "Code");
            }
            ab = int(zeile.indexOf(codeAnfang)) + 1;
            const qortest::PdfWort* q = auftrag ? wert(menge) : nullptr;
            if (!auftrag) {
                // Every value under its head, each of its lines within its
                // column: one wider (the widest figures, a text another
                // program stored) goes on on the lines below, and pushes
                // none after it under another head.
                const double kMenge = kopf(QStringLiteral("Material"), 2), kZeit = kopf(QStringLiteral("Arbeits-")),
                             kBefund = kopf(QStringLiteral("Befund")), kVerbal = kopf(QStringLiteral("Verbal"));
                struct Spalte {
                    QString text;
                    double von, bis;
                    const char* was;
                };
                for (const Spalte& sp : {Spalte{menge, kMenge, kZeit, "die Menge"}, Spalte{planzeit, kZeit, kBefund, "die Arbeitszeit"},
                                         Spalte{QStringLiteral("R"), kBefund, kVerbal, "der Befund"},
                                         Spalte{QStringLiteral("P"), kVerbal, rechts + blank, "Verbal"}}) {
                    const drucktest::Fundstelle* w = nullptr;
                    const QList<drucktest::Fundstelle> gefunden = drucktest::ganzGelesen(ws, sp.text);
                    // (The same figures in two columns: the one nearest its head.)
                    for (const drucktest::Fundstelle& g : gefunden)
                        if (std::abs(g.first()->yMin - zeile.value(0)->yMin) < 1 && g.first()->xMin > codeAnfang->xMin &&
                            (!w || std::abs(g.first()->xMin - sp.von) < std::abs(w->first()->xMin - sp.von)))
                            w = &g;
                    if (!w) {
                        fehler << QStringLiteral("Zeile %1: %2 '%3' steht nicht ganz in der Zeile").arg(nr, QLatin1String(sp.was), sp.text);
                        continue;
                    }
                    for (const qortest::PdfWort* x : *w)
                        if (x->xMin < sp.von - 0.3 || x->xMax > sp.bis - 0.5 * blank)
                            fehler << QStringLiteral("Zeile %1: %2 '%3' steht von %4 bis %5 pt, ihr Kopf von %6 bis %7 pt")
                                          .arg(nr, QLatin1String(sp.was), x->text)
                                          .arg(x->xMin, 0, 'f', 1)
                                          .arg(x->xMax, 0, 'f', 1)
                                          .arg(sp.von, 0, 'f', 1)
                                          .arg(sp.bis, 0, 'f', 1);
                    if (sp.text == menge) q = w->first();
                }
                // Broken after its hyphens first: a part that its column
                // holds stands whole.
                const QString teile = teileGanzWoSiePassen(code.first(), f.code, (kMenge - kopf(QStringLiteral("Material"))) * 20 -
                                                                                     P.TextWidth(QStringLiteral(" ")));
                if (!teile.isEmpty()) fehler << QStringLiteral("Zeile %1: %2").arg(nr, teile);
            }
            if (q && q->xMin - codeAnfang->xMax < 1.5 * blank)
                fehler << QStringLiteral("Zeile %1: '%2' und die Menge '%3' stehen %4 pt auseinander")
                              .arg(nr, codeAnfang->text, q->text)
                              .arg(q->xMin - codeAnfang->xMax, 0, 'f', 1);
            // Whole parts where the line has room for them (the line of the
            // widest figures and a tick line has none in portrait); on the
            // order sheet in landscape, one line. On the findings sheet a
            // part takes only the room the quantity leaves in its own
            // column: beside a quantity of the widest figures there is
            // none, and the code is broken inside a part rather than push
            // what follows under another head.
            const bool raum = auftrag ? f.ganzeZeile || format == 2 : menge.size() <= 4;
            if (raum && !inGanzenTeilen(code.first(), f.code))
                fehler << QStringLiteral("Zeile %1: der Code ist in einem Teil gebrochen").arg(nr);
            if (auftrag && format == 2 && f.ganzeZeile && code.first().size() != 1)
                fehler << QStringLiteral("Zeile %1: der Code steht quer nicht auf einer Zeile").arg(nr);
            if (auftrag && !print::Wochentagszeile(f.intervall).isEmpty()) {
                QString tage;
                for (const qortest::PdfWort* w : zeile)
                    if (w->xMin > (q ? q->xMax : codeAnfang->xMax)) tage += w->text + QLatin1Char(' ');
                if (!tage.startsWith(print::Wochentagszeile(f.intervall).section(QLatin1Char('_'), 0, 0).simplified()))
                    fehler << QStringLiteral("Zeile %1: die Wochentage stehen nicht ganz da: '%2'").arg(nr, tage);
            }
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // The findings sheet with a material code as long as its field holds
    // and without hyphens, beside ordinary values and beside the widest each
    // field holds, portrait and landscape, read from the PDF: the code is
    // broken where its column ends and stands whole, beginning under its
    // head; quantity, time, finding and verbal code stand where they stand
    // beside a short code (the long code pushes none of them under another
    // head), and the ordinary ones each begin before the next head.
    void langerCodeOhneBindestriche_data() { hochOderQuer(); }

    void langerCodeOhneBindestriche()
    {
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("befunde-langer-code"));
        const QString lang = QStringLiteral("DICHTUNGSSATZKREISELPUMPEDN80X");   // as long as the field holds
        QCOMPARE(lang.size(), 30);
        const QString kurz = QStringLiteral("M7");
        struct Werte {
            QString menge, planzeit;
            bool gewoehnlich;
        };
        const QList<Werte> werte{{QStringLiteral("2"), QStringLiteral("30"), true},
                                 {QStringLiteral("9999999999"), QStringLiteral("9999999999"), false}};
        // Rows 0010/0020 (ordinary values), 0030/0040 (the widest): each
        // with the short code, then with the long one.
        QList<QStringList> zeilenWerte;
        int nr = 0;
        for (const Werte& w : werte)
            for (const QString& code : {kurz, lang})
                zeilenWerte << QStringList{QStringLiteral("%1").arg(++nr * 10, 4, 10, QLatin1Char('0')),
                                           QStringLiteral("Dichtung wechseln"), QStringLiteral("000100"), QStringLiteral("Ex"),
                                           QStringLiteral("2"), QStringLiteral("L"), QStringLiteral("1W"), w.planzeit, code,
                                           w.menge, kGewerk, QStringLiteral("R"), QStringLiteral("P"), QString()};
        befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), zeilenWerte);
        PrinterF::instance().zeig();
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(l.datei, 1);
        QStringList fehler = lesen(l.datei, {QStringLiteral("9999999999,0")}, true);
        const auto kopf = [&](const QString& text, int n = 1) {
            for (const qortest::PdfWort& w : ws)
                if (w.text == text && --n == 0) return w.xMin;
            fehler << QStringLiteral("kein Kopf '%1'").arg(text);
            return 0.0;
        };
        const double kCode = kopf(QStringLiteral("Material")), kMenge = kopf(QStringLiteral("Material"), 2),
                     kZeit = kopf(QStringLiteral("Arbeits-")), kBefund = kopf(QStringLiteral("Befund")),
                     kVerbal = kopf(QStringLiteral("Verbal"));
        // Quantity, time, finding and verbal code of a row, left to right
        // after its code.
        const auto danach = [&](const QString& nrText, const qortest::PdfWort* code) {
            QList<const qortest::PdfWort*> x;
            for (const qortest::PdfWort* w : zeileVon(ws, nrText))
                if (w->xMin > code->xMax) x << w;
            return x;
        };
        for (int i = 0; i < werte.size(); ++i) {
            const QString nrKurz = QStringLiteral("%1").arg((2 * i + 1) * 10, 4, 10, QLatin1Char('0'));
            const QString nrLang = QStringLiteral("%1").arg((2 * i + 2) * 10, 4, 10, QLatin1Char('0'));
            const qortest::PdfWort* anker = zeileVon(ws, nrLang).value(0);
            const qortest::PdfWort* kurzCode = nullptr;
            for (const qortest::PdfWort* w : zeileVon(ws, nrKurz))
                if (w->text == kurz) kurzCode = w;
            QList<drucktest::Fundstelle> code;
            if (anker)
                for (const drucktest::Fundstelle& c : drucktest::ganzGelesen(ws, lang))
                    if (std::abs(c.first()->yMin - anker->yMin) < 1) code << c;
            if (code.size() != 1 || !kurzCode) {
                fehler << QStringLiteral("Zeile %1: der lange Code steht %2 Mal ganz in der Zeile").arg(nrLang).arg(code.size());
                continue;
            }
            if (code.first().first()->xMin < kCode - 0.3)
                fehler << QStringLiteral("Zeile %1: der Code beginnt links von seinem Kopf").arg(nrLang);
            if (code.first().size() < 2)
                fehler << QStringLiteral("Zeile %1: der Code steht auf einer Zeile").arg(nrLang);
            const QList<const qortest::PdfWort*> mitKurz = danach(nrKurz, kurzCode), mitLang = danach(nrLang, code.first().first());
            if (mitKurz.size() != 4 || mitLang.size() != 4) {
                fehler << QStringLiteral("Zeile %1: %2 Werte nach dem Code, neben dem kurzen %3").arg(nrLang).arg(mitLang.size()).arg(mitKurz.size());
                continue;
            }
            // The quantity may give the code room in its own column: it
            // moves right at most until it ends a blank before the next
            // head, or, when it is wider than its column, not at all.
            const double blank = PrinterF::instance().TextWidth(QStringLiteral(" ")) / 20;
            const double mengeBis = std::max(mitKurz[0]->xMax, kZeit - blank);
            if (mitLang[0]->xMin < mitKurz[0]->xMin - 0.3 || mitLang[0]->xMax > mengeBis + 0.3)
                fehler << QStringLiteral("Zeile %1: die Menge steht von %2 bis %3 pt, neben einem kurzen Code von %4 bis %5 pt")
                              .arg(nrLang)
                              .arg(mitLang[0]->xMin, 0, 'f', 1)
                              .arg(mitLang[0]->xMax, 0, 'f', 1)
                              .arg(mitKurz[0]->xMin, 0, 'f', 1)
                              .arg(mitKurz[0]->xMax, 0, 'f', 1);
            for (int k = 1; k < 4; ++k)
                if (std::abs(mitLang[k]->xMin - mitKurz[k]->xMin) > 0.3)
                    fehler << QStringLiteral("Zeile %1: '%2' steht %3 pt weiter rechts als neben einem kurzen Code")
                                  .arg(nrLang, mitLang[k]->text)
                                  .arg(mitLang[k]->xMin - mitKurz[k]->xMin, 0, 'f', 1);
            if (werte[i].gewoehnlich) {
                const QList<double> koepfe{kMenge, kZeit, kBefund, kVerbal, 1e9};
                for (int k = 0; k < 4; ++k)
                    if (mitLang[k]->xMin < koepfe[k] - 0.3 || mitLang[k]->xMax >= koepfe[k + 1])
                        fehler << QStringLiteral("Zeile %1: '%2' steht nicht unter seinem Kopf").arg(nrLang, mitLang[k]->text);
            }
        }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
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
