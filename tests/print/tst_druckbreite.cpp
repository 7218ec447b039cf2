// Every report layout on the real print device (a high-resolution PDF
// printer with the program's printer face), portrait and landscape: every
// text a layout gives the printer ends within the printable width, and the
// texts that used to run off the page are printed whole.
//
// Set QOR_DRUCKBREITE_PDF to a folder to keep the PDF files for a look.
#include <QtTest>

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <cstdio>
#include <QTemporaryDir>

#include "core/conv.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/database.h"
#include "db/recordset.h"
#include "feedback/befunddruck.h"
#include "mainwindow/hauptdruck.h"
#include "explorer/KatalogDruck.h"
#include "print/PrinterF.h"
#include "print/anweisungsdruck.h"
#include "print/anweisungsobjektzeile.h"
#include "print/keinewartungdruck.h"
#include "print/komponentenpfad.h"
#include "print/protokolldruck.h"
#include "repairorders/erfassung.h"
#include "repairorders/erfassungsblatt.h"
#include "repairorders/erfassungstatistik.h"
#include "statistics/verteilung.h"
#include "tests/support/pdfsheet.h"
#include "tests/support/testsupport.h"

namespace {

// The program's PDF printer, with a record of every text it is given and
// where that text ends (trailing blanks print nothing).
class MessDrucker : public print::PrintDevice {
public:
    struct Text {
        QString text;
        double x, y, rechts;
        int seite;
    };

    MessDrucker() : d_(std::make_unique<print::QtPrinterDevice>(true)) {}
    void probe() override { d_->probe(); }
    void killDoc() override { d_->killDoc(); }
    void setup(bool landscape, int pointSize) override { d_->setup(landscape, pointSize); }
    void setBold(bool on) override { d_->setBold(on); }
    bool bold() const override { return d_->bold(); }
    void setItalic(bool on) override { d_->setItalic(on); }
    bool italic() const override { return d_->italic(); }
    int pointSize() const override { return d_->pointSize(); }
    bool landscape() const override { return d_->landscape(); }
    double textWidth(const QString& text) const override { return d_->textWidth(text); }
    double textHeight(const QString& text) const override { return d_->textHeight(text); }
    double ascent() const override { return d_->ascent(); }
    double scaleWidth() const override { return d_->scaleWidth(); }
    double scaleHeight() const override { return d_->scaleHeight(); }
    double sheetWidth() const override { return d_->sheetWidth(); }
    double sheetHeight() const override { return d_->sheetHeight(); }
    double marginLeft() const override { return d_->marginLeft(); }
    double marginTop() const override { return d_->marginTop(); }
    QFont font() const override { return d_->font(); }
    void print(double x, double y, const QString& text) override
    {
        QString sichtbar = text;
        while (sichtbar.endsWith(QLatin1Char(' '))) sichtbar.chop(1);
        texte.append({text, x, y, x + d_->textWidth(sichtbar), seite_});
        d_->print(x, y, text);
    }
    void newPage() override
    {
        d_->newPage();
        ++seite_;
    }
    void endDoc() override { d_->endDoc(); }
    bool documentOpen() const override { return d_->documentOpen(); }

    QList<Text> texte;

private:
    std::unique_ptr<print::QtPrinterDevice> d_;
    int seite_ = 1;
};

// A SELECT of the given rows (all with the same fields) from bound values.
QPair<QString, QVariantList> auswahl(const QStringList& felder, const QList<QStringList>& werte)
{
    QStringList selects;
    QVariantList params;
    for (const QStringList& z : werte) {
        QStringList spalten;
        for (int i = 0; i < felder.size(); ++i) {
            spalten << QStringLiteral("? AS [%1]").arg(felder[i]);
            params << z.value(i);
        }
        selects << QStringLiteral("SELECT ") + spalten.join(QStringLiteral(", "));
    }
    return {selects.join(QStringLiteral(" UNION ALL ")), params};
}

db::Recordset zeilen(qortest::Fixture& fx, const QStringList& felder, const QList<QStringList>& werte)
{
    const auto a = auswahl(felder, werte);
    db::Recordset rs = fx.db()->openRecordset(a.first, db::RecordsetType::Snapshot, a.second);
    rs.moveFirst();
    return rs;
}

void fuellen(db::DataControl& d, const QStringList& felder, const QList<QStringList>& werte)
{
    const auto a = auswahl(felder, werte);
    d.setRecordsetType(db::RecordsetType::Snapshot);
    d.setRecordSource(a.first, a.second);
    d.refresh();
    d.recordset().moveFirst();
}

const QString kOrdner = QStringLiteral("WI-Rundgang\\Kraftwerk Nord\\Kesselhaus 2\\Speisewasseraufbereitung\\"
                                       "Pumpengruppe A Hochdruck");
const QString kGewerk = QStringLiteral("Elektrotechnik und MSR-Anlagen");

print::Komponentenpfade pfade()
{
    print::Komponentenpfade p;
    p.add(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("Kraftwerk Nord"));
    p.add(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("Kesselhaus 2"));
    p.add(QStringLiteral("0000000003"), QStringLiteral("0000000002"), QStringLiteral("Speisewasseraufbereitung"));
    p.add(QStringLiteral("0000000004"), QStringLiteral("0000000003"), QStringLiteral("Pumpengruppe A Hochdruck"));
    return p;
}

const QStringList kKomponentenFelder{
    QStringLiteral("FileAbove"),    QStringLiteral("Text"),        QStringLiteral("Kostenstelle"),
    QStringLiteral("Standort"),     QStringLiteral("IdentNr"),     QStringLiteral("Lokalisierung"),
    QStringLiteral("WIVerantwortlicher"), QStringLiteral("Hersteller"), QStringLiteral("Klassifizierung"),
    QStringLiteral("AnlagenVerantwortlicher"), QStringLiteral("Typ"), QStringLiteral("Option1"),
    QStringLiteral("Option2"),      QStringLiteral("Ausfuehrender"), QStringLiteral("BezugsJahr"),
    QStringLiteral("BezugsWoche"),  QStringLiteral("KeineWartungWocheVon1"), QStringLiteral("KeineWartungWocheBis1"),
    QStringLiteral("KeineWartungWocheVon2"), QStringLiteral("KeineWartungWocheBis2"), QStringLiteral("Betriebszustand")};
const QStringList kKomponente{
    QStringLiteral("0000000004"), QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor"),
    QStringLiteral("4711-0815"), QStringLiteral("Halle 3 Ebene 2"), QStringLiteral("IS-000123"),
    QStringLiteral("Nordseite Achse 12"), QStringLiteral("Meier, Hans"), QStringLiteral("KSB Aktiengesellschaft"),
    QStringLiteral("A-kritisch"), QStringLiteral("Schulze, Petra"), QStringLiteral("HGM 4/6 Hochdruck"),
    QStringLiteral("Rundgang Ost"), QStringLiteral("Sonderwartung"), kGewerk, QStringLiteral("2025"),
    QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("34"), QStringLiteral("50"), QStringLiteral("52"),
    QStringLiteral("R")};

const QStringList kPositionsFelder{QStringLiteral("Anweisung"),      QStringLiteral("Text"),
                                   QStringLiteral("Objekt"),         QStringLiteral("SicherheitsHinweis"),
                                   QStringLiteral("AnzahlPersonen"), QStringLiteral("Betriebszustand"),
                                   QStringLiteral("Intervall"),      QStringLiteral("PlanZeit"),
                                   QStringLiteral("Materialcode"),   QStringLiteral("Materialmenge"),
                                   QStringLiteral("Ausfuehrender"),  QStringLiteral("Befund"),
                                   QStringLiteral("Verbal"),         QStringLiteral("Bemerkung")};

// Positions with every interval of the tick lines, the remarks line and a material.
QList<QStringList> positionen()
{
    const QString text = QStringLiteral("Lager auf Geräusche prüfen, Schmierung kontrollieren und bei Bedarf nachfetten");
    QList<QStringList> z;
    z << QStringList{QStringLiteral("0000"), QStringLiteral("Antriebsmotor und Kupplung der Hochdruckpumpe"),
                     QStringLiteral("000100")};
    int n = 1;
    for (const char* iv : {"1T", "WT", "2T", "3T", "5T", "7T", "1W", "4W", "1J"}) {
        z << QStringList{QStringLiteral("%1").arg(n++, 4, 10, QLatin1Char('0')), text, QStringLiteral("000100"),
                         QStringLiteral("Ex"), QStringLiteral("2"), QStringLiteral("L"), QString::fromLatin1(iv),
                         QStringLiteral("120,5"), n % 2 ? QStringLiteral("LGEP2-400") : QString(),
                         QStringLiteral("12,5"), kGewerk, QStringLiteral("R"), QStringLiteral("P"),
                         QStringLiteral("Lagerschale ausgeschlagen, Ersatzteil bestellt")};
    }
    return z;
}

struct Lauf {
    qortest::Fixture fx;
    QTemporaryDir dir;
    MessDrucker* drucker = nullptr;
    std::unique_ptr<print::PrintDevice> vorher;
    QString datei;

    Lauf(int format, const QString& name)
    {
        for (int i = 1; i <= 14; ++i) bolKopfFeld[i] = true;
        bolLetzteZeileObjekt = false;
        intOptionDruckFormat = format;
        const QString ablage = qEnvironmentVariable("QOR_DRUCKBREITE_PDF");
        datei = QDir(ablage.isEmpty() ? dir.path() : ablage)
                    .filePath(name + (format == 2 ? QStringLiteral("-quer.pdf") : QStringLiteral("-hoch.pdf")));
        print::setPdfFileChooser([this] { return datei; });
        auto d = std::make_unique<MessDrucker>();
        drucker = d.get();
        PrinterF& P = PrinterF::instance();
        vorher = P.setPrinterDevice(std::move(d));
        P.PreviewMode = false;
        P.InitPrinter();
    }
    ~Lauf()
    {
        PrinterF::instance().setPrinterDevice(std::move(vorher));
        print::setPdfFileChooser({});
    }
};

QList<int> bereich(int von, int bis)
{
    QList<int> l;
    for (int z = von; z <= bis; ++z) l << z;
    return l;
}

// A value as long as its field allows, beginning with the given text.
QString lang(const QString& anfang, int laenge)
{
    QString t = anfang;
    while (t.size() < laenge) t += QStringLiteral(" Halle 7 Ebene 2 Achse 12 Nordseite");
    return t.left(laenge);
}

}  // namespace

class TestDruckbreite : public QObject {
    Q_OBJECT

    // Every text given to the printer lies within the printable width; the
    // texts named must be among them, each printed whole.
    static void pruefe(const Lauf& l, const QStringList& ganz)
    {
        const double W = PrinterF::instance().ScaleWidth();
        QVERIFY(!l.drucker->texte.isEmpty());
        QStringList drueber;
        double rechts = 0;
        for (const auto& t : l.drucker->texte) {
            // The rules of "-" and "*" aside: how close the layout's texts come to the edge.
            if (!QRegularExpression(QStringLiteral("^[-* ]*$")).match(t.text).hasMatch()) rechts = std::max(rechts, t.rechts);
            if (t.x < -0.5 || t.rechts > W + 0.5)
                drueber << QStringLiteral("'%1' auf Seite %2 von %3 bis %4")
                                   .arg(t.text, QString::number(t.seite), QString::number(t.x), QString::number(t.rechts));
        }
        QVERIFY2(drueber.isEmpty(), qPrintable(QStringLiteral("druckbare Breite %1: ").arg(W) + drueber.join(QStringLiteral("; "))));
        qInfo("rechtes Ende der Texte (ohne Linien) %.0f von %.0f twips", rechts, W);
        for (const QString& g : ganz) {
            bool da = false;
            for (const auto& t : l.drucker->texte) da = da || t.text.contains(g);
            QVERIFY2(da, qPrintable(g));
        }
        QVERIFY(QFileInfo(l.datei).size() > 0);
    }

private slots:
    void initTestCase()
    {
        strRootWIRundgang = QStringLiteral("WI-Rundgang");
    }

    // The printer face is the narrow face the layouts were drawn for.
    void druckschrift()
    {
        print::QtPrinterDevice d(true);
        QCOMPARE(QFontInfo(d.font()).family(), QStringLiteral("Liberation Sans Narrow"));
    }

    // The test program again, with a font set of DejaVu alone: the face
    // that prints where the narrow faces are missing.
    static bool ohneSchmaleSchrift(QProcess& p, const QStringList& argumente, QTemporaryDir& tmp)
    {
        const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
        const QString conf = tmp.filePath(QStringLiteral("fonts.conf"));
        QFile f(conf);
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(QStringLiteral("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                               "<dir>%1</dir><cachedir>%2</cachedir>"
                               "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include></fontconfig>")
                    .arg(dejavu, tmp.filePath(QStringLiteral("cache")))
                    .toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FONTCONFIG_FILE"), conf);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), argumente);
        return p.waitForFinished(300000);
    }

    // Without the narrow faces the sans-serif default prints, and that is
    // said once on stderr however many printers are made.
    void fehlendeDruckschrift()
    {
        if (!QDir(QStringLiteral("/usr/share/fonts/truetype/dejavu")).exists()) QSKIP("fonts-dejavu-core is not installed");
        QTemporaryDir tmp;
        QProcess p;
        QVERIFY(ohneSchmaleSchrift(p, {QStringLiteral("--zwei-drucker")}, tmp));
        const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(out.startsWith(QLatin1String("DejaVu Sans")), qPrintable(out + QLatin1Char('\n') + err));
        QCOMPARE(err.count(QStringLiteral("Druckschrift \"Liberation Sans Narrow\" ist nicht installiert")), 1);
        QVERIFY2(err.contains(QLatin1String("fonts-liberation")), qPrintable(err));
    }

    // A text that would run past the right edge is cut there by the printer:
    // on paper no glyph lies beyond the printable area.
    void geraetSchneidetAmRand_data() { layout_data(); }
    void geraetSchneidetAmRand()
    {
        QFETCH(int, format);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("rand"));
        PrinterF& P = PrinterF::instance();
        const double W = P.ScaleWidth();
        P.XPos(W - 1500);
        P.YPos(1000);
        P.PrintString(QStringLiteral("Randprobe Speisewasserpumpe Hochdruck Kesselhaus"));
        P.zeig();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), l.datei, QStringLiteral("-")});
        QVERIFY(p.waitForFinished());
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression re(QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)")re"));
        int woerter = 0;
        for (auto it = re.globalMatch(html); it.hasNext(); ++woerter) {
            const auto m = it.next();
            // The printable area begins 18 pt from the sheet's left edge.
            QVERIFY2(m.captured(2).toDouble() <= 18 + W / 20 + 0.5, qPrintable(m.captured(0)));
        }
        QVERIFY(html.contains(QStringLiteral(">Randprobe<")));
        QVERIFY(woerter >= 1 && !html.contains(QStringLiteral("Kesselhaus")));
    }

    void layout_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("hoch") << 1;
        QTest::newRow("quer") << 2;
    }

    // An order sheet of one component: header, component block, the rows
    // (object lines and order lines), footer; false when a row did not fit.
    static bool auftragsblattDrucken(Lauf& l, const QString& woche, const QString& jahr, const QStringList& komponente,
                                     const QList<QStringList>& rows, const print::KopfwechselFelder& kw)
    {
        db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {komponente});
        print::Print_AnweisungsKopf(woche, jahr, komp, kw);
        int zeile = 8;
        zeile += print::Print_AnweisungsKomponente(komp, zeile, pfade());
        db::Recordset pos = zeilen(l.fx, kPositionsFelder, rows);
        double zeit = 0;
        while (!pos.eof()) {
            const int n = print::Print_AnweisungsZeile(pos, zeile, zeit);
            if (n <= 0) return false;
            zeile += n;
        }
        print::Print_AnweisungsFusszeile(zeit);
        return true;
    }

    // The order sheet: header, component block, object line, the order
    // lines with every tick line and the remarks line, footer.
    void auftragsblatt_data() { layout_data(); }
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
        QVERIFY(auftragsblattDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), kKomponente, positionen(), kw));
        P.zeig();
        pruefe(l, {QStringLiteral("Mo Di Mi Do Fr Sa So ___________________"),
                   QStringLiteral("________________________________________"), QStringLiteral("Material/"),
                   QStringLiteral("Bemerkungen"), QStringLiteral("Summierte Planzeit bisher:")});
    }

    // The list of components without maintenance.
    void keineWartung_data() { layout_data(); }
    void keineWartung()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("keinewartung"));
        print::Print_KeineWartungKopf(QStringLiteral("07"), QStringLiteral("2025"),
                                      QStringLiteral("Betriebsurlaub und Revision der Kesselanlage"));
        db::Recordset komp = zeilen(l.fx, kKomponentenFelder, {kKomponente});
        QVERIFY(print::Print_KeineWartungKomponente(komp, 10, pfade()) > 0);
        print::Print_KeineWartungFusszeile();
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral(" ist für folgende Komponenten keine Wartung vorgesehen"),
                   QStringLiteral("Unterschrift: _ _ _ _ _ _ _ _ _ _")});
    }

    // The protocol listing: header, component block with every master
    // field, the positions with every column.
    void protokoll_data() { layout_data(); }
    void protokoll()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("protokoll"));
        db::DataControl kopf;
        fuellen(kopf, kKomponentenFelder, {kKomponente});
        int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
        zeile += Print_Protokoll_Komponente(kopf, zeile, kOrdner) + 1;
        db::DataControl pos;
        fuellen(pos, kPositionsFelder, positionen());
        while (!pos.recordset().eof()) {
            const int n = Print_Protokoll_Zeile(pos, zeile);
            QVERIFY(n > 0);
            zeile += n;
        }
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Gewerk"), QStringLiteral("Keine Wartung in den Wochen:"), kGewerk,
                   QStringLiteral("LGEP2-400")});
    }

    // A findings sheet of the rows: header, findings, legend.
    static void befundeDrucken(Lauf& l, const QString& woche, const QString& jahr, const QList<QStringList>& rows)
    {
        PrinterF& P = PrinterF::instance();
        rueckmeldung::Print_Rueckmeldung_Kopf(P, 1, woche, jahr);
        db::Recordset pos = zeilen(l.fx, kPositionsFelder, rows);
        int zeile = 8;
        while (!pos.eof()) zeile += rueckmeldung::Print_Rueckmeldung_BefundZeile(P, pos, zeile);
        rueckmeldung::Print_Rueckmeldung_Fusszeile(P);
    }

    // The findings sheet: header with every column head, findings with
    // codes and remarks, legend.
    void befunde_data() { layout_data(); }
    void befunde()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("befunde"));
        befundeDrucken(l, QStringLiteral("07"), QStringLiteral("2025"), positionen().mid(1));
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Verbal"), QStringLiteral("Befund"), QStringLiteral("LGEP2-400")});
    }

    // The effort distribution with its busiest week.
    void aufwand_data() { layout_data(); }
    void aufwand()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("aufwand"));
        statistik::Wochen minuten{};
        for (int w = 1; w <= 52; ++w) minuten[size_t(w)] = 600 + 37 * (w % 9);
        minuten[23] = 4800;
        statistik::VerteilungDrucken(PrinterF::instance(), kGewerk, QStringLiteral("2025"), minuten);
        PrinterF::instance().zeig();
        pruefe(l, {QStringLiteral("Aufwandverteilung '2025'"), QStringLiteral("Durchschnittliche Stundenzahl/Woche")});
    }

    // The repair-order statistics: head, a component, one line per code of
    // every code list, the totals, the frequency page.
    void statistik_data() { layout_data(); }
    void statistik()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("statistik"));
        PrinterF& P = PrinterF::instance();
        const auto x = erfassung::SpaltenPositionen(P);
        auto codes = erfassung::CodeTexte::Voll();
        // A kind of damage that just fits its column: less than a blank is left.
        QString passend;
        for (const QChar c : QStringLiteral("Elektrische Anlage und Leitungen")) {
            if (P.TextWidth(passend + c) > x[4] - x[3]) break;
            passend += c;
        }
        while (P.TextWidth(passend + QLatin1Char('l')) <= x[4] - x[3]) passend += QLatin1Char('l');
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
        const int n = int(std::max({codes.Herkunft.size(), codes.Schadensart.size(), codes.Auftragsart.size(),
                                    codes.Ursache.size()}));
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
        const int vorZeilen = int(l.drucker->texte.size());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) QVERIFY(erfassung::Print_Erfassung_Zeile(P, zeile++, rs, codes));
        // Every value of an order line ends at least a blank before the next column begins.
        const double blank = P.TextWidth(QStringLiteral(" "));
        for (qsizetype i = vorZeilen; i < l.drucker->texte.size(); ++i) {
            const auto& t = l.drucker->texte.at(i);
            for (int s = 0; s < 10; ++s)
                if (qAbs(t.x - x[size_t(s)]) < 0.5)
                    QVERIFY2(t.rechts <= x[size_t(s + 1)] - blank + 0.5,
                             qPrintable(QStringLiteral("'%1' in Spalte %2 bis %3, die nächste beginnt bei %4")
                                            .arg(t.text, QString::number(s), QString::number(t.rechts),
                                                 QString::number(x[size_t(s + 1)]))));
        }
        QVariant std_ = 3000.0, min_ = 1234.0;
        erfassung::Print_Erfassung_zusammen(P, std_, min_, 999999.99, 999999.99, 999999.99, zeile);
        P.NewPage();
        erfassung::Print_Erfassung_Haeufigkeit(P, rs, codes);
        P.zeig();
        pruefe(l, {QStringLiteral("Erledigt"), QStringLiteral("31.12.2025"), QStringLiteral("======"),
                   QStringLiteral("Fremd"), QStringLiteral("Isolation/Kurzschluß")});
    }

    // Values as long as their fields allow, on the real print device: in
    // every layout with a column grid, each text ends before the next column
    // (or the next slot) starts, read from the printed PDF; a text cut to
    // its column ends in "…". Numbers and interval codes stay whole and may
    // stand left of their column: zahlenGanz reads them.
    static QStringList langeKomponente()
    {
        QStringList k = kKomponente;
        const auto setze = [&](const char* feld, const QString& wert) { k[kKomponentenFelder.indexOf(QLatin1String(feld))] = wert; };
        setze("Kostenstelle", lang(QStringLiteral("Abteilung 12345"), 30));
        setze("Standort", lang(QStringLiteral("Standort Werk Süd"), 50));
        setze("IdentNr", lang(QStringLiteral("IS-000123-4711-0815"), 40));
        setze("Lokalisierung", lang(QStringLiteral("Nordseite Achse 12"), 50));
        setze("WIVerantwortlicher", lang(QStringLiteral("Meier-Lüdenscheidt, Hans"), 30));
        setze("Hersteller", lang(QStringLiteral("KSB Aktiengesellschaft"), 50));
        setze("Klassifizierung", lang(QStringLiteral("A-kritisch Sicherheit"), 50));
        setze("AnlagenVerantwortlicher", lang(QStringLiteral("Schulze-Wettringhausen, Petra"), 50));
        setze("Typ", lang(QStringLiteral("HGM 4/6 Hochdruck"), 50));
        setze("Option1", lang(QStringLiteral("Rundgang Ost"), 50));
        setze("Option2", lang(QStringLiteral("Sonderwartung"), 50));
        return k;
    }
    static QList<QStringList> langePositionen()
    {
        // Anweisung, Text, Objekt, SicherheitsHinweis, AnzahlPersonen, Betriebszustand,
        // Intervall, PlanZeit, Materialcode, Materialmenge, Ausfuehrender, Befund, Verbal, Bemerkung
        const QString hinweis = QStringLiteral("Vorsicht Hochspannung: vorher freischalten 400V");   // 48 characters
        QList<QStringList> z;
        z << QStringList{QStringLiteral("0000"), QStringLiteral("Antriebsmotor und Kupplung"), QStringLiteral("000100")};
        int n = 1;
        for (const char* iv : {"1W", "WT", "52W12"}) {
            z << QStringList{QStringLiteral("%1").arg(n++, 4, 10, QLatin1Char('0')),
                             QStringLiteral("Lager auf Geräusche prüfen, Schmierung kontrollieren und nachfetten"),
                             QStringLiteral("000100"), hinweis, QStringLiteral("999"), QStringLiteral("L"),
                             QString::fromLatin1(iv), QStringLiteral("12345678,5"),
                             lang(QStringLiteral("LGEP2-400-Hochdruckfett"), 30), QStringLiteral("1234567,5"), kGewerk,
                             QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("Lagerschale ausgeschlagen")};
        }
        return z;
    }
    // The printed page: no text on a grid's lines reaches into the next
    // column, and at least one value is cut visibly.
    static void keineUeberlaeufe(const Lauf& l, double h, const QList<qortest::Raster>& raster)
    {
        const QList<qortest::PdfWort> ws = qortest::pdfWoerter(l.datei, 1);
        QVERIFY(!ws.isEmpty());
        static const QRegularExpression ganz(QStringLiteral("^([-0-9.,:/%]+|[0-9]*[A-Z]{1,2}[0-9]*)$"));
        QList<qortest::PdfWort> texte;
        for (const qortest::PdfWort& w : ws)
            if (!ganz.match(w.text).hasMatch()) texte << w;
        const QStringList ueber = qortest::inNaechsteSpalte(texte, h, raster);
        QVERIFY2(ueber.isEmpty(), qPrintable(ueber.join(QLatin1Char('\n'))));
        QVERIFY2(std::any_of(ws.begin(), ws.end(), [](const qortest::PdfWort& w) { return w.text.endsWith(QChar(0x2026)); }),
                 "no value was cut visibly");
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

    // A table of sheets, each in portrait and landscape: the columns
    // `spalte` (the sheet's name) and "format".
    static void hochUndQuer(const char* spalte, std::initializer_list<const char*> blaetter)
    {
        QTest::addColumn<QString>(spalte);
        QTest::addColumn<int>("format");
        for (const char* b : blaetter) {
            QTest::newRow(qPrintable(QStringLiteral("%1 hoch").arg(QLatin1String(b)))) << QString::fromLatin1(b) << 1;
            QTest::newRow(qPrintable(QStringLiteral("%1 quer").arg(QLatin1String(b)))) << QString::fromLatin1(b) << 2;
        }
    }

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
            raster << qortest::Raster{zeilenDerPositionen(zeile, pos.recordset(), [&](int& z) { return Print_Protokoll_Zeile(pos, z); }),
                                      spalten};
        } else if (layout == QLatin1String("auftragsblatt")) {
            const double mat = s6 + P.TextWidth(QStringLiteral("=====")), ticks = s7 + P.TextWidth(QStringLiteral("===="));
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
            // The safety note stands right-aligned between the text's margin and column 3.
            raster << qortest::Raster{zeilenDerPositionen(zeile, pos, [&](int& z) { return print::Print_AnweisungsZeile(pos, z, zeit); }),
                                      {s0, s1, s2 - (s3 - s2) / 2, s3, s4, s5, s6, mat, s7, ticks, W}};
        } else {
            QList<double> spalten{P.XPos_Rueckmeldung_Spalte0() - 70, P.XPos_Rueckmeldung_Spalte1(), P.XPos_Rueckmeldung_Spalte2(),
                                  P.XPos_Rueckmeldung_Spalte3(), P.XPos_Rueckmeldung_Spalte4(), P.XPos_Rueckmeldung_Spalte5(),
                                  P.XPos_Rueckmeldung_Spalte6(), P.XPos_Rueckmeldung_Spalte7(), W};
            rueckmeldung::Print_Rueckmeldung_Kopf(P, 1, QStringLiteral("07"), QStringLiteral("2025"));
            db::Recordset pos = zeilen(l.fx, kPositionsFelder, langePositionen().mid(1));
            int zeile = 8;
            raster << qortest::Raster{
                zeilenDerPositionen(zeile, pos, [&](int& z) { return rueckmeldung::Print_Rueckmeldung_BefundZeile(P, pos, z); }),
                spalten};
            // The head of the text column begins six blanks into it.
            spalten[1] += P.TextWidth(QStringLiteral("      "));
            raster << qortest::Raster{{5, 6}, spalten};
        }
        for (const qortest::Raster& r : std::as_const(raster)) QVERIFY(!r.zeilen.contains(-1));
        P.zeig();
        keineUeberlaeufe(l, h, raster);
    }

    // A repair order of the component IS-000123 for the single sheet, from
    // running number, report date, hours, minutes, the three costs and due date.
    static erfassung::AuftragsBlatt auftragsBlatt(const QStringList& w)
    {
        erfassung::AuftragsBlatt b;
        b.Titel = erfassung::kTitelEinzel;
        b.IdentNr = QStringLiteral("IS-000123");
        b.Auftragsart = QStringLiteral("Ungepl. IS (Störung)");
        b.Herkunft = QStringLiteral("Produktion");
        b.LaufendeNummer = w.value(0);
        b.MeldeDatum = w.value(1);
        b.Stunden = w.value(2);
        b.Minuten = w.value(3);
        b.Lohnkosten = w.value(4);
        b.Materialkosten = w.value(5);
        b.Fremdkosten = w.value(6);
        b.ZuErledigenBis = w.value(7);
        return b;
    }

    // ---- every number whole and apart -----------------------------------------

    // The words of every page of a printed PDF, page by page.
    static QList<QList<qortest::PdfWort>> seiten(const QString& pdf)
    {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        p.waitForFinished();
        int n = 0;
        for (const QString& z : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n')))
            if (z.startsWith(QLatin1String("Pages:"))) n = z.mid(6).trimmed().toInt();
        QList<QList<qortest::PdfWort>> out;
        for (int i = 1; i <= n; ++i) out << qortest::pdfWoerter(pdf, i);
        return out;
    }

    // The printed pages as the user reads them: every number named stands
    // on some page as a word of its own (every digit there, nothing joined
    // to it), and no two words of a line touch or lie over each other (the
    // lines of underscores that a worker writes on, and the rules, aside).
    static QStringList lesen(const QString& pdf, const QStringList& zahlen)
    {
        static const QRegularExpression linie(QStringLiteral("^(_+|-+|\\*+)$"));
        QStringList fehler;
        QSet<QString> woerter;
        const auto alle = seiten(pdf);
        if (alle.isEmpty()) return {QStringLiteral("keine Seite gedruckt")};
        for (int s = 0; s < alle.size(); ++s) {
            const QList<qortest::PdfWort>& ws = alle[s];
            for (const qortest::PdfWort& w : ws) woerter.insert(w.text);
            for (int i = 0; i < ws.size(); ++i) {
                const qortest::PdfWort& a = ws[i];
                if (linie.match(a.text).hasMatch()) continue;
                for (int j = i + 1; j < ws.size(); ++j) {
                    const qortest::PdfWort& b = ws[j];
                    if (linie.match(b.text).hasMatch()) continue;
                    const double hoch = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
                    if (hoch < 0.5 * std::min(a.yMax - a.yMin, b.yMax - b.yMin)) continue;
                    // Apart: at least half a blank (about a point) between them.
                    const double abstand = std::max(a.xMin, b.xMin) - std::min(a.xMax, b.xMax);
                    if (abstand < 0.5)
                        fehler << QStringLiteral("Seite %1: '%2' und '%3' berühren sich (%4 pt)")
                                      .arg(s + 1).arg(a.text, b.text).arg(abstand, 0, 'f', 2);
                }
            }
        }
        for (const QString& z : zahlen)
            if (!woerter.contains(z)) fehler << QStringLiteral("'%1' steht nicht als eigenes Wort auf dem Blatt").arg(z);
        return fehler;
    }

    // The widest value of each numeric field (the field sizes of the
    // schema) and the cases of the reports, printed through the layouts.
    static QList<QStringList> breitePositionen()
    {
        // Anweisung, Text, Objekt, SicherheitsHinweis, AnzahlPersonen, Betriebszustand,
        // Intervall, PlanZeit, Materialcode, Materialmenge, Ausfuehrender, Befund, Verbal, Bemerkung
        const QString hinweis = lang(QStringLiteral("Vorsicht Hochspannung: vorher freischalten und erden"), 100);
        QList<QStringList> z;
        z << QStringList{QStringLiteral("0000"), QStringLiteral("Antriebsmotor und Kupplung"), QStringLiteral("999999")};
        int n = 9999;
        for (const char* iv : {"1T", "1W", "52W12"}) {
            z << QStringList{QString::number(n--), QStringLiteral("Lager auf Geräusche prüfen und nachfetten"),
                             QStringLiteral("999999"), hinweis, QStringLiteral("999"), QStringLiteral("L"),
                             QString::fromLatin1(iv), QStringLiteral("9999999999"),
                             lang(QStringLiteral("LGEP2-400-Hochdruckfett"), 30), QStringLiteral("9999999999"), kGewerk,
                             QStringLiteral("R"), QStringLiteral("P"), QStringLiteral("Lagerschale ausgeschlagen")};
        }
        return z;
    }
    static QList<QStringList> fehlerPositionen()
    {
        // The protocol listing's figures of the report: planned times of
        // four digits and more, a hundred persons, a large quantity.
        QList<QStringList> z;
        int n = 1;
        for (const char* zeit : {"999", "1000", "1440", "10000"})
            z << QStringList{QStringLiteral("%1").arg(n++, 4, 10, QLatin1Char('0')), QStringLiteral("Pumpe prüfen"),
                             QStringLiteral("000200"), QStringLiteral("S3"), QStringLiteral("100"), QStringLiteral("R"),
                             QStringLiteral("1J"), QString::fromLatin1(zeit), QStringLiteral("M-7"), QStringLiteral("10000"),
                             QStringLiteral("Großlast"), QStringLiteral("R"), QString(), QString()};
        return z;
    }

    // The structure listing of a folder with one component in it.
    static void strukturDrucken(Lauf& l, const QString& ordner, const QString& komponente)
    {
        l.fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), ordner);
        l.fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("F"), komponente);
        db::DataControl kopf;
        kopf.setRecordSource(hauptdruck::kDruckQuelle);
        kopf.refresh();
        bolKomponentenAuflisten = true;
        hauptdruck::StrukturDruck s(kopf);
        Print_ProtokollStruktur_Kopf();
        s.PrintStructureEntry(QStringLiteral("0000000001"), QStringLiteral("|-------"));
        s.Abschluss();
    }

    static QMap<QString, std::function<QStringList(Lauf&)>> faelle()
    {
        QMap<QString, std::function<QStringList(Lauf&)>> f;
        f[QStringLiteral("auftragsblatt")] = [](Lauf& l) {
            if (!auftragsblattDrucken(l, QStringLiteral("52"), QStringLiteral("9999"), langeKomponente(), breitePositionen(),
                                      print::KopfwechselFelder{}))
                return QStringList{QStringLiteral("Zeile passt nicht")};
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
            befundeDrucken(l, QStringLiteral("52"), QStringLiteral("9999"), breitePositionen().mid(1));
            return QStringList{"52/9999", "9999", "9998", "9997", "52W12", "9999999999,0"};
        };
        f[QStringLiteral("protokoll")] = [](Lauf& l) {
            QStringList k = langeKomponente();
            const auto setze = [&](const char* feld, const QString& wert) { k[kKomponentenFelder.indexOf(QLatin1String(feld))] = wert; };
            setze("BezugsJahr", QStringLiteral("9999"));
            setze("BezugsWoche", QStringLiteral("52"));
            db::DataControl kopf;
            fuellen(kopf, kKomponentenFelder, {k});
            int zeile = Print_Protokoll_Kopf(1, kopf) + 1;
            zeile += Print_Protokoll_Komponente(kopf, zeile, kOrdner) + 1;
            db::DataControl pos;
            fuellen(pos, kPositionsFelder, breitePositionen() + fehlerPositionen());
            while (!pos.recordset().eof()) {
                int n = Print_Protokoll_Zeile(pos, zeile);
                if (n == 0) {
                    PrinterF::instance().NewPage();
                    zeile = Print_Protokoll_Kopf(1, kopf) + 1;
                    n = Print_Protokoll_Zeile(pos, zeile, true);
                }
                zeile += n;
            }
            return QStringList{"9999/52", "99-9999", "9999", "999", "9999999999,0", "999,0", "1000,0", "1440,0",
                               "10000,0", "100", "52W12", "freischalten", "erden"};
        };
        f[QStringLiteral("aufwand Großlast")] = [](Lauf&) {
            // One yearly position of 6500 minutes, due in week 10.
            statistik::Wochen minuten{};
            minuten[10] = 6500;
            statistik::VerteilungDrucken(PrinterF::instance(), QStringLiteral("Großlast"), QStringLiteral("2025"), minuten);
            return QStringList{"100,00", "108,33", "2,08"};
        };
        f[QStringLiteral("aufwand alle Gewerke")] = [](Lauf&) {
            // Two positions of 9999 minutes, every trade: weeks of 833 hours and more.
            statistik::Wochen minuten{};
            for (int w = 1; w <= 52; ++w) minuten[size_t(w)] = w % 3 == 0 ? 66591 : w % 3 == 1 ? 50055 : 49995;
            statistik::VerteilungDrucken(PrinterF::instance(), QStringLiteral("*"), QStringLiteral("2025"), minuten);
            return QStringList{"1109,85", "834,25", "833,25"};
        };
        f[QStringLiteral("aufwand breitest")] = [](Lauf&) {
            // A year of the widest daily planned time, all in one week, for the widest trade.
            statistik::Wochen minuten{};
            minuten[52] = 9999999999.0 * 365;
            statistik::VerteilungDrucken(PrinterF::instance(), kGewerk, QStringLiteral("9999"), minuten);
            return QStringList{"52", "100,00", "60833333327,25", "1169871794,75"};
        };
        f[QStringLiteral("statistik")] = [](Lauf& l) {
            const auto codes = erfassung::CodeTexte::Voll();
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
            einfuegen(QStringLiteral("IS-1"), QStringLiteral("99999"),
                      {"9999", "59", "999999999999", "999999999999", "999999999999", "4", "22", "6", "5"});
            // The report's case: material costs beside no external costs.
            einfuegen(QStringLiteral("IS-2"), QStringLiteral("00001"), {"1", "55", "0", "1234567,89", "0", "1", "5", "1", "1"});
            // Every code text once, beside the time.
            const int n = int(std::max({codes.Herkunft.size(), codes.Schadensart.size(), codes.Auftragsart.size(),
                                        codes.Ursache.size()}));
            for (int i = 0; i < n; ++i)
                einfuegen(QStringLiteral("IS-3"), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')),
                          {"1", "55", "12,5", "3", "0", QString::number(i % codes.Herkunft.size()),
                           QString::number(i % codes.Schadensart.size()), QString::number(i % codes.Auftragsart.size()),
                           QString::number(i % codes.Ursache.size())});
            qortest::MessageRecorder rec;
            rec.answer({vbYes});
            erfassung::DruckeStatistik(false,
                                       erfassung::Abfrage{QStringLiteral("SELECT * FROM [Erfassung]") + erfassung::StatistikReihenfolge(), {}},
                                       codes, QString());
            return QStringList{"99999", "9999.12.31", "9999:59", "999999999999", "19999:58", "1999999999998",
                               "1234567,89", "1:55",
                               QStringLiteral("%1:%2").arg(n + 55 * n / 60).arg(55 * n % 60, 2, 10, QLatin1Char('0'))};
        };
        f[QStringLiteral("einzelauftrag")] = [](Lauf& l) {
            l.fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("O"), QStringLiteral("Kraftwerk Nord"));
            l.fx.addKopf(QStringLiteral("0000000005"), QStringLiteral("0000000001"), QStringLiteral("F"),
                         QStringLiteral("Speisewasserpumpe P 4711"), QStringLiteral("0"), QStringLiteral("IS-000123"));
            const QString kosten = QStringLiteral("999999999999");
            erfassung::Print_Erfassung_Auftrag_Kopf(
                PrinterF::instance(), auftragsBlatt({"99999", "31.12.9999", "9999", "59", kosten, kosten, kosten, "31.12.9999"}));
            return QStringList{"99999", "31.12.9999", "9999:59", "999999999999"};
        };
        f[QStringLiteral("suchergebnis")] = [](Lauf&) {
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
            l.fx.db()->execute(QStringLiteral("INSERT INTO [Texte] ([FileIndex],[FileAbove],[FileTyp],[Text],[Standardintervall]) "
                                              "VALUES (?,?,?,?,?)"),
                               {QStringLiteral("0000000001"), QStringLiteral("ROOT"), QStringLiteral("F"),
                                lang(QStringLiteral("Lager 4711 prüfen "), 255), QStringLiteral("52W12")});
            db::Recordset rs = l.fx.db()->openRecordset(katalog::druckQuelle(QStringLiteral("Texte")), db::RecordsetType::Snapshot);
            katalog::KatalogDruck k(rs, QStringLiteral("Anweisungstexte-Katalog"), [](const QString&) { return QString(); });
            k.DruckeKopf();
            k.DruckeEintrag(QStringLiteral("0000000001"));
            return QStringList{"1", "52W12"};
        };
        return f;
    }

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
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        Lauf l(format, QStringLiteral("zahlen-") + QString(fall).replace(QLatin1Char(' '), QLatin1Char('-')));
        const QStringList zahlen = faelle().value(fall)(l);
        // The statistics command ends its job itself.
        if (PrinterF::instance().Seite() > 0) PrinterF::instance().zeig();
        const QStringList fehler = lesen(l.datei, zahlen);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // The same table in the wider face that prints where the narrow faces
    // are missing: the figures still whole and apart.
    void zahlenGanzInBreiterSchrift()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("poppler-utils are not installed");
        if (!QDir(QStringLiteral("/usr/share/fonts/truetype/dejavu")).exists()) QSKIP("fonts-dejavu-core is not installed");
        QTemporaryDir tmp;
        QProcess p;
        QVERIFY(ohneSchmaleSchrift(p, {QStringLiteral("zahlenGanz")}, tmp));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, qPrintable(out));
        QVERIFY2(out.contains(QLatin1String("zahlenGanz(protokoll quer)")), qPrintable(out));
    }

    // ---- quantities and times as precisely as stored ---------------------------

    // Every sheet that prints a stored material quantity or time prints all
    // its decimals, at least one, rounded nowhere, the widest values whole.
    void genau_data() { hochUndQuer("blatt", {"protokoll", "auftragsblatt", "befunde"}); }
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
        QStringList fehler = lesen(l.datei, {"12,25", "0,05", "9999999,99", "30,0", "0,123456789", "0,5", "2,50"});
        // Nothing of them rounded.
        QSet<QString> woerter;
        for (const auto& seite : seiten(l.datei))
            for (const qortest::PdfWort& w : seite) woerter.insert(w.text);
        for (const char* gerundet : {"12,3", "0,1", "10000000,0", "2,5"})
            if (woerter.contains(QLatin1String(gerundet))) fehler << QStringLiteral("gerundet: ") + QLatin1String(gerundet);
        QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(QLatin1Char('\n'))));
    }

    // ---- word wrap ------------------------------------------------------------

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

    // The single repair-order sheet, with a deep folder path.
    void einzelauftrag_data() { layout_data(); }
    void einzelauftrag()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("einzelauftrag"));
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
        l.fx.db()->execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Lokalisierung] = ?, [Option1] = ? WHERE [FileIndex] = ?"),
                           {QStringLiteral("Nordseite Achse 12"), QStringLiteral("Rundgang Ost"), QStringLiteral("0000000005")});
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
    void suchergebnis_data() { layout_data(); }
    void suchergebnis()
    {
        QFETCH(int, format);
        Lauf l(format, QStringLiteral("suchergebnis"));
        QStringList filter(19);
        filter[0] = QStringLiteral("Speisewasser*");
        filter[7] = QStringLiteral("Nordseite*");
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
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--zwei-drucker") == 0) {
        // Two printers of one run, and the face they print with.
        print::QtPrinterDevice a(true);
        print::QtPrinterDevice b(true);
        std::printf("%s\n", qPrintable(QFontInfo(b.font()).family()));
        return 0;
    }
    TestDruckbreite t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_druckbreite.moc"
