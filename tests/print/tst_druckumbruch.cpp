// Word wrap on paper, read from the printed PDF of the real print device,
// portrait and landscape: in every sheet that wraps a text, with texts as
// long as their fields hold, a word that fits a line is never broken.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

#include "planning/auftragsdruck.h"
#include "planning/planungslauf.h"

using namespace drucktest;

namespace {

const QString kHinweis = QStringLiteral("Freischalten, gegen Wiedereinschalten sichern, Spannungsfreiheit feststellen");
const QString kCode = QStringLiteral("DICHTUNGSSATZ-KREISELPUMPE-DN8");   // as long as the field holds
const QStringList kCodeTeile{QStringLiteral("DICHTUNGSSATZ-"), QStringLiteral("KREISELPUMPE-"), QStringLiteral("DN8")};

// The values of the positions of a case.
struct Werte {
    QString hinweis, code, planzeit, menge, personen;
    QStringList intervalle;   // in turn
    bool geplant;             // the orders by the planning run, else written as they stand
};

// A component in a folder under the plant's root, with n positions of one
// object carrying the values, and the orders of week 13/2025 for them, each
// reported with a finding.
void anlage(qortest::Fixture& fx, const Werte& w, int n)
{
    fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Kesselhaus"));
    fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), QStringLiteral("Kreiselpumpe P1"),
               QStringLiteral("0"), QStringLiteral("P-101"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [BezugsJahr] = '2025', [BezugsWoche] = '01', [KeineWartung] = 'N' "
                                    "WHERE [FileIndex] = '0000000002'"));
    fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000010"), QStringLiteral("0000"), QStringLiteral("Pumpe"));
    for (int i = 1; i <= n; ++i) {
        const QString anweisung = QStringLiteral("%1").arg(i * 10, 4, 10, QLatin1Char('0'));
        const QString intervall = w.intervalle.at((i - 1) % w.intervalle.size());
        fx.db()->execute(QStringLiteral("INSERT INTO [ProtokollPositionen] ([TeNummer],[Objekt],[Anweisung],[Text],[Ausfuehrender],"
                                        "[Betriebszustand],[AnzahlPersonen],[Sicherheitshinweis],[Intervall],[Planzeit],"
                                        "[MaterialCode],[MaterialMenge],[Intervalltyp]) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                         {QStringLiteral("0000000002"), QStringLiteral("000010"), anweisung, QStringLiteral("Dichtung wechseln"),
                          QStringLiteral("Mechanik"), QStringLiteral("R"), w.personen, w.hinweis, intervall, w.planzeit, w.code,
                          w.menge, intervall.endsWith(QLatin1Char('T')) ? QStringLiteral("K") : QStringLiteral("L")});
        if (w.geplant) continue;
        fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Ausfuehrender],"
                                        "[KompBezeichnung],[Betriebszustand],[PlanZeit],[Materialcode],[Materialmenge],[Text],"
                                        "[Intervall],[AnzahlPersonen],[SicherheitsHinweis],[KeineWartung],[Rückmeldung]) "
                                        "VALUES ('0000000002','2025','13','000010',?,'Mechanik','Kreiselpumpe P1','R',?,?,?,"
                                        "'Dichtung wechseln',?,?,?,'N','N')"),
                         {anweisung, w.planzeit, w.code, w.menge, intervall, w.personen, w.hinweis});
    }
    if (w.geplant) {
        const planung::PlanungsErgebnis e =
            planung::Planen(*fx.db(), {QStringLiteral("2025"), QStringLiteral("13"), QStringLiteral("Administrator"), QString()});
        QCOMPARE(e.geschrieben, n);
    }
    fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'F', [Verbal] = 'I'"));
}

}  // namespace

class TestDruckumbruch : public QObject {
    Q_OBJECT

    // A text whose words each fit a line `breite` twips wide (in the weight
    // given) but take nearly all of it, each after two short words, up to
    // `laenge` characters: where a word is broken although the next line
    // holds it whole, these words show it.
    static QString fastZeilenbreit(double breite, int laenge, bool fett = false)
    {
        PrinterF& P = PrinterF::instance();
        const bool vorher = P.FontBold();
        P.setFontBold(fett);
        QString stamm = QStringLiteral("Hochdruckspeisewasserpumpenlagerschalendichtungsringwechselprüfungsanweisung"
                                       "sicherheitsabschaltungseinrichtungskontrollvorschriftsabschnitt");
        stamm += stamm + stamm;
        const auto mass = [&](const QString& t) { return P.TextWidth(t); };
        QString text;
        for (int i = 0; i < 50; ++i) {
            QString wort = print::passendesStueck(stamm.mid(3 * i), breite * 0.93, mass);
            wort[0] = wort[0].toUpper();
            const QString stueck = (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("vor und ") + wort;
            if (text.size() + stueck.size() > laenge) break;
            text += stueck;
        }
        P.setFontBold(vorher);
        return text;
    }

    // The words of the texts that a printed sheet broke across two lines: a
    // piece at the end of a line and the piece that begins the line below it
    // (read at blanks and "\", quotes and dashes at their ends aside) that
    // together begin a word of the texts; and the words of the texts missing
    // from the page whole. A code too long for its column may be broken,
    // but never leaves a piece of one or two characters on a line.
    static QStringList gebrocheneWoerter(const QString& pdf, const QStringList& texte, const QStringList& codes = {})
    {
        static const QRegularExpression trenner(QStringLiteral("[\\s\\\\]+"));
        const auto wort = [](QString t) {
            const QString rand = QStringLiteral("'-:|");
            while (!t.isEmpty() && rand.contains(t.front())) t.remove(0, 1);
            while (!t.isEmpty() && rand.contains(t.back())) t.chop(1);
            return t;
        };
        QSet<QString> quelle;
        for (const QString& t : texte)
            for (const QString& w : t.split(trenner, Qt::SkipEmptyParts))
                if (!wort(w).isEmpty()) quelle.insert(wort(w));
        QSet<QString> gedruckt;
        QStringList fehler;
        const auto alle = seiten(pdf);
        for (int s = 0; s < alle.size(); ++s) {
            // The last piece and the first piece of every word of the page.
            struct Stueck {
                QString text;
                const qortest::PdfWort* w;
            };
            QList<Stueck> enden, anfaenge;
            for (const qortest::PdfWort& w : alle[s]) {
                const QStringList teile = w.text.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
                for (const QString& t : teile) gedruckt.insert(wort(t));
                if (teile.isEmpty()) continue;
                enden << Stueck{wort(teile.last()), &w};
                anfaenge << Stueck{wort(teile.first()), &w};
            }
            for (const Stueck& a : std::as_const(enden)) {
                if (a.text.isEmpty()) continue;
                QStringList mit;
                for (const QString& q : std::as_const(quelle))
                    if (q.size() > a.text.size() && q.startsWith(a.text)) mit << q;
                for (const QString& q : codes)
                    if (q.size() > a.text.size() && q.startsWith(a.text)) mit << q;
                if (mit.isEmpty()) continue;
                const double hoehe = a.w->yMax - a.w->yMin;
                for (const Stueck& b : std::as_const(anfaenge)) {
                    const double tiefer = b.w->yMin - a.w->yMin;
                    if (b.text.isEmpty() || tiefer < 0.5 * hoehe || tiefer > 2.5 * hoehe) continue;
                    for (const QString& q : std::as_const(mit)) {
                        if (!q.mid(a.text.size()).startsWith(b.text)) continue;
                        if (codes.contains(q) && a.text.size() >= 3 && b.text.size() >= 3) continue;
                        fehler << QStringLiteral("Seite %1: '%2' gebrochen in '%3' / '%4'").arg(s + 1).arg(q, a.text, b.text);
                    }
                }
            }
        }
        for (const QString& q : std::as_const(quelle))
            if (!gedruckt.contains(q)) fehler << QStringLiteral("'%1' steht nicht ganz auf dem Blatt").arg(q);
        return fehler;
    }

private slots:
    void initTestCase()
    {
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // The safety note and the material code on every sheet that prints
    // them, printed by its command on the real print device: each stands
    // whole, wrapped in its column between words where a word fits, the row
    // growing; a page ends before a row that no longer fits, so every row
    // stands whole on one page, above the page's foot. Beside the widest
    // planned time, and with the widest value each field holds, the figures
    // stay whole and apart and nothing on the sheet is cut.
    void hinweisUndCodeGanz_data()
    {
        QTest::addColumn<QString>("blatt");
        QTest::addColumn<QString>("fall");
        QTest::addColumn<int>("format");
        for (const char* blatt : {"auftragsblatt", "befunde", "protokoll"})
            for (const char* fall : {"geplant", "breiteste Planzeit", "breiteste Werte"})
                for (const int format : {1, 2})
                    QTest::newRow(qPrintable(QStringLiteral("%1, %2 %3").arg(QLatin1String(blatt), QLatin1String(fall),
                                                                             format == 1 ? QLatin1String("hoch") : QLatin1String("quer"))))
                        << QString::fromLatin1(blatt) << QString::fromLatin1(fall) << format;
    }
    void hinweisUndCodeGanz()
    {
        QFETCH(QString, blatt);
        QFETCH(QString, fall);
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("ganz-") + blatt + QLatin1Char('-') + QString(fall).replace(QLatin1Char(' '), QLatin1Char('-')));
        PrinterF& P = PrinterF::instance();
        const double h = P.TextHeight(QStringLiteral("O"));
        const double H = P.ScaleHeight();
        Werte w{kHinweis, kCode, QStringLiteral("30"), QStringLiteral("2"), QStringLiteral("2"), {QStringLiteral("1W")}, true};
        QStringList zahlen{QStringLiteral("30,0")};
        if (fall != QLatin1String("geplant")) {
            w.geplant = false;
            w.planzeit = QStringLiteral("9999999999");
            zahlen = QStringList{QStringLiteral("9999999999,0")};
        }
        if (fall == QLatin1String("breiteste Werte")) {
            w.hinweis = lang(kHinweis, 100);
            w.menge = QStringLiteral("9999999999");
            w.personen = QStringLiteral("999");
            w.intervalle = QStringList{QStringLiteral("1T"), QStringLiteral("52W12"), QStringLiteral("1W")};
        }
        const int n = 24;
        qortest::MessageRecorder msg;
        msg.answer({vbYes, vbYes});   // plan the week, print it
        anlage(l.fx, w, n);
        double unten = H - 3 * h;   // where the listing's rows end
        if (blatt == QLatin1String("auftragsblatt")) {
            planung::DruckEingabe e;
            e.jahr = QStringLiteral("2025");
            e.woche = QStringLiteral("13");
            e.userLevel = QStringLiteral("Administrator");
            e.vorschau = false;
            print::KopfwechselFelder kw;
            QCOMPARE(planung::Print_Auftraege(*l.fx.db(), e, kw).ende, planung::DruckErgebnis::Gedruckt);
            unten = H - 6 * h;
            zahlen << (w.personen == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("999"));
        } else if (blatt == QLatin1String("befunde")) {
            QVERIFY(rueckmeldung::BefundeDrucken(P, *l.fx.db(), false, QStringLiteral("2025"), QStringLiteral("13"),
                                                 rueckmeldung::StandardLayouts(*l.fx.db())));
            unten = H - 5 * h;
            zahlen << QStringLiteral("F") << QStringLiteral("I");
            if (w.menge != QLatin1String("2")) zahlen << QStringLiteral("9999999999,0");
        } else {
            db::DataControl kopf, positionen;
            kopf.setRecordSource(hauptdruck::kDruckQuelle);
            kopf.refresh();
            hauptdruck::ProtokollDruck druck(kopf, positionen, [](const QString&) { return QStringLiteral("WI-Rundgang\\Kesselhaus"); });
            druck.ErsterKopf();
            druck.PrintEntryProtocols(QStringLiteral("0000000002"));
            druck.Abschluss();
            P.zeig();
            zahlen << (w.personen == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("999"));
        }
        QCOMPARE(P.Seite(), 0);
        QStringList fehler = lesen(l.datei, zahlen, blatt == QLatin1String("befunde"));
        const auto alle = seiten(l.datei);
        if (alle.size() < 2) fehler << QStringLiteral("die Zeilen füllen nur eine Seite");
        int hinweise = 0, codes = 0, codeTeileGanz = 0;
        for (int s = 0; s < alle.size(); ++s) {
            for (const qortest::PdfWort& x : alle[s])
                if (x.text.contains(QChar(0x2026))) fehler << QStringLiteral("Seite %1: '%2' gekappt").arg(s + 1).arg(x.text);
            const QList<Fundstelle> h1 = ganzGelesen(alle[s], w.hinweis), c1 = ganzGelesen(alle[s], w.code);
            hinweise += int(h1.size());
            codes += int(c1.size());
            for (const Fundstelle& f : c1) {
                QStringList zeilen;
                for (const qortest::PdfWort* x : f) zeilen << x->text;
                if (zeilen == kCodeTeile || zeilen == QStringList{w.code}) ++codeTeileGanz;
            }
            for (const Fundstelle& f : h1 + c1)
                for (const qortest::PdfWort* x : f)
                    if (x->yMax > unten / 20 + 18 + 0.5)
                        fehler << QStringLiteral("Seite %1: '%2' im Fuß der Seite").arg(s + 1).arg(x->text);
        }
        // The findings sheet has no safety note.
        const bool mitHinweis = blatt != QLatin1String("befunde");
        if (hinweise != (mitHinweis ? n : 0))
            fehler << QStringLiteral("der Sicherheitshinweis steht %1 von %2 Mal ganz auf dem Blatt").arg(hinweise).arg(n);
        if (codes != n) fehler << QStringLiteral("der Materialcode steht %1 von %2 Mal ganz auf dem Blatt").arg(codes).arg(n);
        // On the order sheet the code stands on one line where the line has
        // room for it, else its narrow column breaks it after its hyphens,
        // each part whole, where the line has room for its widest part: on
        // every row but those whose line the widest quantity and a tick line
        // fill up.
        if (blatt == QLatin1String("auftragsblatt")) {
            const int mitPlatz = fall == QLatin1String("breiteste Werte") ? n / 3 * 2 : n;
            if (codeTeileGanz < mitPlatz)
                fehler << QStringLiteral("der Materialcode steht %1 von %2 Mal in seinen Teilen auf dem Blatt").arg(codeTeileGanz).arg(mitPlatz);
        }
        // Where the note's column holds its words, none is broken.
        if (mitHinweis) fehler << gebrocheneWoerter(l.datei, {w.hinweis});
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // Every sheet that word-wraps a text (running texts at blanks, paths at
    // "\"), with texts as long as their fields hold: a word that fits a line
    // is never broken; a code is never cut: in a column left too narrow
    // beside the widest figures it is broken inside, never leaving a piece of
    // one or two characters on a line, and stands whole.
    void woerterGanz_data()
    {
        hochUndQuer("blatt", {"protokoll", "auftragsblatt", "befunde", "keinewartung", "katalog", "einzelauftrag",
                              "suchergebnis", "struktur"});
    }

    void woerterGanz()
    {
        QFETCH(QString, blatt);
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("umbruch-") + blatt);
        PrinterF& P = PrinterF::instance();
        const double W = P.ScaleWidth();
        const double s1 = P.XPos_Anweisung_Spalte1(), s2 = P.XPos_Anweisung_Spalte2(), s3 = P.XPos_Anweisung_Spalte3();
        const double textRand = s2 - (s3 - s2) / 2;
        // Folder and component names of 50 characters, paths of them.
        const QString ordner = QStringLiteral("WI-Rundgang\\") + lang(QStringLiteral("Speisewasseraufbereitung Kesselhaus "), 50) +
                               QStringLiteral("\\") + lang(QStringLiteral("Pumpengruppe Hochdruckseite Reserve "), 50);
        const QString name = lang(QStringLiteral("Speisewasserpumpe Antriebsmotor Kupplung "), 50);
        const auto positionen = [&](const QString& text, const QString& bemerkung) {
            QList<QStringList> z;
            z << QStringList{QStringLiteral("0000"), fastZeilenbreit(W - 200 - s1, 255, true), QStringLiteral("000100")};
            // Anweisung, Text, Objekt, SicherheitsHinweis, AnzahlPersonen, Betriebszustand,
            // Intervall, PlanZeit, Materialcode, Materialmenge, Ausfuehrender, Befund, Verbal, Bemerkung
            z << QStringList{QStringLiteral("0001"), text, QStringLiteral("000100"),
                             QStringLiteral("Vorsicht Hochspannung: vorher freischalten und erden"), QStringLiteral("2"),
                             QStringLiteral("L"), QStringLiteral("4W"), QStringLiteral("12,5"), QStringLiteral("LGEP2-400"),
                             QStringLiteral("2,5"), kGewerk, QStringLiteral("R"), QStringLiteral("P"), bemerkung};
            // The widest figures beside a code of 30 characters, and figures
            // that leave a code a little less room than it needs.
            z << QStringList{QStringLiteral("0002"), QStringLiteral("Pumpe prüfen"), QStringLiteral("000100"), QString(),
                             QStringLiteral("999"), QStringLiteral("L"), QStringLiteral("1J"), QStringLiteral("9999999999"),
                             QString(30, QLatin1Char('M')), QStringLiteral("9999999999"), kGewerk, QStringLiteral("R"),
                             QStringLiteral("P"), QString()};
            z << QStringList{QStringLiteral("0003"), QStringLiteral("Pumpe prüfen"), QStringLiteral("000100"), QString(),
                             QStringLiteral("2"), QStringLiteral("L"), QStringLiteral("4W"), QStringLiteral("9999999,99"),
                             QStringLiteral("LGEP2-400"), QStringLiteral("9999999,99"), kGewerk, QStringLiteral("R"),
                             QStringLiteral("P"), QString()};
            return z;
        };
        QStringList texte;
        if (blatt == QLatin1String("protokoll")) {
            const QString text = fastZeilenbreit(textRand - s1, 255);
            QStringList k = kKomponente;
            k[1] = name;
            db::DataControl kopf;
            fuellen(kopf, kKomponentenFelder, {k});
            int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
            zeile += Print_Protokoll_Komponente(kopf, zeile, ordner) + 1;
            db::DataControl pos;
            const QList<QStringList> rows = positionen(text, QString());
            fuellen(pos, kPositionsFelder, rows);
            while (!pos.recordset().eof()) {
                int m = Print_Protokoll_Zeile(pos, zeile);
                if (m == 0) {
                    P.NewPage();
                    zeile = Print_Protokoll_Kopf(1, kopf) + 1;
                    m = Print_Protokoll_Zeile(pos, zeile, true);
                }
                zeile += m;
            }
            texte << ordner << name << rows[0][1] << text << rows[1][3];
        } else if (blatt == QLatin1String("auftragsblatt")) {
            const QString text = fastZeilenbreit(textRand - s1, 255);
            const QList<QStringList> rows = positionen(text, QString());
            QStringList k = kKomponente;
            k[1] = name;
            QVERIFY(auftragsblattDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), k, rows, print::KopfwechselFelder{}));
            texte << name << rows[0][1] << text;
        } else if (blatt == QLatin1String("befunde")) {
            const double breite = P.XPos_Rueckmeldung_Spalte2() - P.XPos_Rueckmeldung_Spalte1();
            const QString text = fastZeilenbreit(breite, 255);
            const QString bemerkung = fastZeilenbreit(breite, 253);
            befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), positionen(text, bemerkung).mid(1));
            texte << text << bemerkung;
        } else if (blatt == QLatin1String("keinewartung")) {
            print::Print_KeineWartungKopf(QStringLiteral("07"), QStringLiteral("2025"), QString());
            QStringList k = kKomponente;
            k[1] = name;
            db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {k});
            QVERIFY(print::Print_KeineWartungKomponente(komp, 10, pfade()) > 0);
            print::Print_KeineWartungFusszeile();
            texte << name;
        } else if (blatt == QLatin1String("katalog")) {
            const QString text = fastZeilenbreit(W - 1400 - P.TextWidth(QStringLiteral("-")), 255);
            l.fx.db()->execute(QStringLiteral("INSERT INTO [Texte] ([FileIndex],[FileAbove],[FileTyp],[Text],[Standardintervall]) "
                                              "VALUES (?,?,?,?,?)"),
                               {QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("F"), text, QStringLiteral("4W")});
            db::Recordset rs = l.fx.db()->openRecordset(katalog::druckQuelle(QStringLiteral("Texte")), db::RecordsetType::Snapshot);
            katalog::KatalogDruck k(rs, QStringLiteral("Anweisungstexte-Katalog"), [](const QString&) { return QString(); });
            k.DruckeKopf();
            k.DruckeEintrag(QStringLiteral("0000000001"));
            texte << text;
        } else if (blatt == QLatin1String("einzelauftrag")) {
            l.fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"),
                         lang(QStringLiteral("Speisewasseraufbereitung Kesselhaus "), 50));
            l.fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("O"),
                         lang(QStringLiteral("Pumpengruppe Hochdruckseite Reserve "), 50));
            l.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000002"), QStringLiteral("F"), name, QStringLiteral("0"),
                         QStringLiteral("IS-000123"));
            erfassung::AuftragsBlatt b =
                auftragsBlatt({"20250", "24.12.2025", "128", "45", "12345,67", "98765,43", "55555,55", "31.12.2025"});
            b.Beschreibung = fastZeilenbreit(W / 2 - 200, 255);
            erfassung::Print_Erfassung_Auftrag_Kopf(P, b);
            texte << ordner << name << b.Beschreibung;
        } else if (blatt == QLatin1String("suchergebnis")) {
            QStringList filter(19);
            filter[0] = QStringLiteral("Speisewasser*");
            hauptdruck::DruckeSuchergebnis(filter, {{ordner, name}});
            texte << ordner << name;
        } else {
            const QString halle = lang(QStringLiteral("Speisewasseraufbereitung Kesselhaus "), 50);
            strukturDrucken(l, halle, name);
            texte << halle << name;
        }
        if (PrinterF::instance().Seite() > 0) PrinterF::instance().zeig();
        QStringList fehler = gebrocheneWoerter(l.datei, texte, {QString(30, QLatin1Char('M')), QStringLiteral("LGEP2-400")});
        // The code beside the widest figures: whole, and at least three characters a line.
        static const QRegularExpression stummel(QStringLiteral("^M{1,2}$"));
        const auto alle = seiten(l.datei);
        for (const auto& seite : alle)
            for (const qortest::PdfWort& w : seite)
                if (stummel.match(w.text).hasMatch()) fehler << QStringLiteral("'%1': eine Zeile von %2 Zeichen").arg(w.text).arg(w.text.size());
        if (blatt == QLatin1String("protokoll") || blatt == QLatin1String("auftragsblatt") || blatt == QLatin1String("befunde"))
            for (const QString& code : {QString(30, QLatin1Char('M')), QStringLiteral("LGEP2-400")}) {
                int ganz = 0;
                for (const auto& seite : alle) ganz += int(ganzGelesen(seite, code).size());
                if (ganz == 0) fehler << QStringLiteral("'%1' steht nicht ganz auf dem Blatt").arg(code);
            }
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestDruckumbruch t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckumbruch.moc"
