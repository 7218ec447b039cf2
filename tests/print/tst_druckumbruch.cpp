// Word wrap on paper, read from the printed PDF of the real print device,
// portrait and landscape: in every sheet that wraps a text, with texts as
// long as their fields hold, a word that fits a line is never broken.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include "tests/print/druckgeraet.h"

using namespace drucktest;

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

    // Every sheet that word-wraps a text (running texts at blanks, paths at
    // "\"), with texts as long as their fields hold: a word that fits a line
    // is never broken; in a column left too narrow beside the widest figures
    // a code is cut ("…"), never set a character or two a line.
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
        // The code beside the widest figures: cut, or at least four characters a line.
        static const QRegularExpression stummel(QStringLiteral("^M{1,3}$"));
        for (const auto& seite : seiten(l.datei))
            for (const qortest::PdfWort& w : seite)
                if (stummel.match(w.text).hasMatch()) fehler << QStringLiteral("'%1': eine Zeile von %2 Zeichen").arg(w.text).arg(w.text.size());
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
