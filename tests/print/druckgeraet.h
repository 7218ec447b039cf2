// The real print device of the layout tests: the program's PDF printer
// (high resolution, the program's printer face) with a record of every text
// it is given, the rows and components the tests print, and the sheets
// printed through the layouts. Shared by the tests of printed width,
// columns, figures and word wrap.
#pragma once

#include <QtTest>

#include <QApplication>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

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

namespace drucktest {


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

inline db::Recordset zeilen(qortest::Fixture& fx, const QStringList& felder, const QList<QStringList>& werte)
{
    const auto a = auswahl(felder, werte);
    db::Recordset rs = fx.db()->openRecordset(a.first, db::RecordsetType::Snapshot, a.second);
    rs.moveFirst();
    return rs;
}

inline void fuellen(db::DataControl& d, const QStringList& felder, const QList<QStringList>& werte)
{
    const auto a = auswahl(felder, werte);
    d.setRecordsetType(db::RecordsetType::Snapshot);
    d.setRecordSource(a.first, a.second);
    d.refresh();
    d.recordset().moveFirst();
}

inline const QString kOrdner = QStringLiteral("WI-Rundgang\\Kraftwerk Nord\\Kesselhaus 2\\Speisewasseraufbereitung\\"
                                       "Pumpengruppe A Hochdruck");
inline const QString kGewerk = QStringLiteral("Elektrotechnik und MSR-Anlagen");

inline print::Komponentenpfade pfade()
{
    print::Komponentenpfade p;
    p.add(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("Kraftwerk Nord"));
    p.add(QStringLiteral("0000000002"), QStringLiteral("0000000001"), QStringLiteral("Kesselhaus 2"));
    p.add(QStringLiteral("0000000003"), QStringLiteral("0000000002"), QStringLiteral("Speisewasseraufbereitung"));
    p.add(QStringLiteral("0000000004"), QStringLiteral("0000000003"), QStringLiteral("Pumpengruppe A Hochdruck"));
    return p;
}

inline const QStringList kKomponentenFelder{
    QStringLiteral("FileAbove"),    QStringLiteral("Text"),        QStringLiteral("Kostenstelle"),
    QStringLiteral("Standort"),     QStringLiteral("IdentNr"),     QStringLiteral("Lokalisierung"),
    QStringLiteral("WIVerantwortlicher"), QStringLiteral("Hersteller"), QStringLiteral("Klassifizierung"),
    QStringLiteral("AnlagenVerantwortlicher"), QStringLiteral("Typ"), QStringLiteral("Option1"),
    QStringLiteral("Option2"),      QStringLiteral("Ausfuehrender"), QStringLiteral("BezugsJahr"),
    QStringLiteral("BezugsWoche"),  QStringLiteral("KeineWartungWocheVon1"), QStringLiteral("KeineWartungWocheBis1"),
    QStringLiteral("KeineWartungWocheVon2"), QStringLiteral("KeineWartungWocheBis2"), QStringLiteral("Betriebszustand")};
inline const QStringList kKomponente{
    QStringLiteral("0000000004"), QStringLiteral("Speisewasserpumpe P 4711 mit Antriebsmotor"),
    QStringLiteral("4711-0815"), QStringLiteral("Halle 3 Ebene 2"), QStringLiteral("IS-000123"),
    QStringLiteral("Nordseite Achse 12"), QStringLiteral("Meier, Hans"), QStringLiteral("KSB Aktiengesellschaft"),
    QStringLiteral("A-kritisch"), QStringLiteral("Schulze, Petra"), QStringLiteral("HGM 4/6 Hochdruck"),
    QStringLiteral("Rundgang Ost"), QStringLiteral("Sonderwartung"), kGewerk, QStringLiteral("2025"),
    QStringLiteral("07"), QStringLiteral("30"), QStringLiteral("34"), QStringLiteral("50"), QStringLiteral("52"),
    QStringLiteral("R")};

inline const QStringList kPositionsFelder{QStringLiteral("Anweisung"),      QStringLiteral("Text"),
                                   QStringLiteral("Objekt"),         QStringLiteral("SicherheitsHinweis"),
                                   QStringLiteral("AnzahlPersonen"), QStringLiteral("Betriebszustand"),
                                   QStringLiteral("Intervall"),      QStringLiteral("PlanZeit"),
                                   QStringLiteral("Materialcode"),   QStringLiteral("Materialmenge"),
                                   QStringLiteral("Ausfuehrender"),  QStringLiteral("Befund"),
                                   QStringLiteral("Verbal"),         QStringLiteral("Bemerkung")};

// Positions with every interval of the tick lines, the remarks line and a material.
inline QList<QStringList> positionen()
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

inline QList<int> bereich(int von, int bis)
{
    QList<int> l;
    for (int z = von; z <= bis; ++z) l << z;
    return l;
}

// A value as long as its field allows, beginning with the given text.
inline QString lang(const QString& anfang, int laenge)
{
    QString t = anfang;
    while (t.size() < laenge) t += QStringLiteral(" Halle 7 Ebene 2 Achse 12 Nordseite");
    return t.left(laenge);
}

inline void hochOderQuer()
{
    QTest::addColumn<int>("format");
    QTest::newRow("hoch") << 1;
    QTest::newRow("quer") << 2;
}

// A table of sheets, each in portrait and landscape: the columns
// `spalte` (the sheet's name) and "format".
inline void hochUndQuer(const char* spalte, std::initializer_list<const char*> blaetter)
{
    QTest::addColumn<QString>(spalte);
    QTest::addColumn<int>("format");
    for (const char* b : blaetter) {
        QTest::newRow(qPrintable(QStringLiteral("%1 hoch").arg(QLatin1String(b)))) << QString::fromLatin1(b) << 1;
        QTest::newRow(qPrintable(QStringLiteral("%1 quer").arg(QLatin1String(b)))) << QString::fromLatin1(b) << 2;
    }
}

// An order sheet of one component: header, component block, the rows
// (object lines and order lines), footer; false when a row did not fit.
inline bool auftragsblattDrucken(Lauf& l, const QString& woche, const QString& jahr, const QStringList& komponente,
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

// A findings sheet of the rows: header, findings, legend.
inline void befundeDrucken(Lauf& l, const QString& woche, const QString& jahr, const QList<QStringList>& rows)
{
    PrinterF& P = PrinterF::instance();
    rueckmeldung::Print_Rueckmeldung_Kopf(P, 1, woche, jahr);
    db::Recordset pos = zeilen(l.fx, kPositionsFelder, rows);
    int zeile = 8;
    while (!pos.eof()) zeile += rueckmeldung::Print_Rueckmeldung_BefundZeile(P, pos, zeile);
    rueckmeldung::Print_Rueckmeldung_Fusszeile(P);
}

// A component whose master data are as long as their fields allow.
inline QStringList langeKomponente()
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

// Positions with a long safety note and material code beside wide figures.
inline QList<QStringList> langePositionen()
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

// A repair order of the component IS-000123 for the single sheet, from
// running number, report date, hours, minutes, the three costs and due date.
inline erfassung::AuftragsBlatt auftragsBlatt(const QStringList& w)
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

// The words of every page of a printed PDF, page by page.
inline QList<QList<qortest::PdfWort>> seiten(const QString& pdf)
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

using Fundstelle = QList<const qortest::PdfWort*>;
inline QList<Fundstelle> ganzGelesen(const QList<qortest::PdfWort>& ws, const QString& text);

// The printed pages as the user reads them: every number named stands
// on some page as a word of its own (every digit there, nothing joined
// to it), or, on a sheet that keeps every value in its column
// (inSpalte), whole down its column where it is wider; and no two words
// of a line touch or lie over each other (the lines of underscores that a
// worker writes on, and the rules, aside).
inline QStringList lesen(const QString& pdf, const QStringList& zahlen, bool inSpalte = false)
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
    for (const QString& z : zahlen) {
        if (woerter.contains(z)) continue;
        bool umbrochen = false;
        if (inSpalte)
            for (const QList<qortest::PdfWort>& ws : alle)
                for (const Fundstelle& f : ganzGelesen(ws, z)) umbrochen = umbrochen || f.size() > 1;
        if (umbrochen) continue;
        fehler << QStringLiteral("'%1' steht nicht als eigenes Wort auf dem Blatt").arg(z);
    }
    return fehler;
}

// The structure listing of a folder with one component in it.
inline void strukturDrucken(Lauf& l, const QString& ordner, const QString& komponente)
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

// The test program again, with a font set of DejaVu alone: the face
// that prints where the narrow faces are missing.
inline bool ohneSchmaleSchrift(QProcess& p, const QStringList& argumente, QTemporaryDir& tmp)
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

// One place where a text stands whole on a printed page: the words it is
// printed in, in reading order.
// Where the text stands whole on the page, read as a worker reads it: its
// words along a line, and on from the start of the line below (every line
// of a wrapped column begins at one X); a word broken at a line's end goes
// on at the start of the next line. Blanks aside, the words read must give
// the whole text: a piece cut off, a "…" or a piece elsewhere is no match.
inline QList<Fundstelle> ganzGelesen(const QList<qortest::PdfWort>& ws, const QString& text)
{
    QString ziel = text;
    ziel.remove(QLatin1Char(' '));
    QList<Fundstelle> out;
    if (ziel.isEmpty()) return out;
    for (const qortest::PdfWort& a : ws) {
        if (a.text.isEmpty() || !ziel.startsWith(a.text)) continue;
        const double hoehe = a.yMax - a.yMin;
        Fundstelle f{&a};
        QString gelesen = a.text;
        double zeileOben = a.yMin;
        while (gelesen.size() < ziel.size()) {
            const qortest::PdfWort* letztes = f.last();
            const qortest::PdfWort* weiter = nullptr;
            // The next word of the line: right after this one, a blank apart.
            for (const qortest::PdfWort& b : ws)
                if (std::abs(b.yMin - letztes->yMin) < 0.3 * hoehe && b.xMin > letztes->xMax &&
                    b.xMin - letztes->xMax < 0.6 * hoehe && ziel.startsWith(gelesen + b.text) &&
                    (!weiter || b.xMin < weiter->xMin))
                    weiter = &b;
            // Else the first word of the line below, where the first line began.
            if (!weiter)
                for (const qortest::PdfWort& b : ws)
                    if (b.yMin - zeileOben > 0.5 * hoehe && b.yMin - zeileOben < 1.6 * hoehe &&
                        std::abs(b.xMin - a.xMin) < 1.5 && ziel.startsWith(gelesen + b.text)) {
                        weiter = &b;
                        break;
                    }
            if (!weiter || weiter->text.isEmpty()) break;
            if (weiter->yMin - zeileOben > 0.5 * hoehe) zeileOben = weiter->yMin;
            f << weiter;
            gelesen += weiter->text;
        }
        if (gelesen == ziel) out << f;
    }
    return out;
}

}  // namespace drucktest
