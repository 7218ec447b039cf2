// The commands of the statistics: the runs of the three statistics windows,
// their exports to Access and Excel, the effort distribution with its Excel
// sheet and the raw-data export. A run, and an export that reads the
// database (the field sizes of the planned effort's Access table, the
// distribution's positions, the year's archive), says the failure once and
// leaves its window as it was; an export that writes only the list the
// window shows does not need the database and writes its file while another
// program holds it.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <array>

#include "anlage/intervalle.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "exchange/dateiwahl.h"
#include "print/PrinterF.h"
#include "statistics/aufwand.h"
#include "statistics/ausgewaehlt.h"
#include "statistics/export.h"
#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmRohdatenexport.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "statistics/verteilung.h"
#include "tests/app/befehle.h"
#include "tests/support/aufwaende.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"
#include "tests/support/warten.h"

namespace {

// The file dialog answered with a new file in a folder of the test's each
// time it is asked; the written workbook is never opened.
class Dateien {
public:
    Dateien()
    {
        exchange::setDateiDialog([this](bool, const QString& filter, const QString&) {
            letzte_ = dir_.filePath(QStringLiteral("export%1.%2").arg(++n_).arg(exchange::FilterEndung(filter)));
            return letzte_;
        });
        statistik::setOeffner([](const QString&) {});
    }
    ~Dateien()
    {
        exchange::setDateiDialog({});
        statistik::setOeffner({});
    }
    QString letzte() const { return letzte_; }

private:
    QTemporaryDir dir_;
    int n_ = 0;
    QString letzte_;
};

QString ausgabe(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.start(programm, argumente);
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The rows of a table of an Access export, as sqlite3 reads them.
QString accessZeilen(const QString& datei, const QString& tabelle)
{
    return ausgabe(QStringLiteral("sqlite3"), {datei, QStringLiteral("SELECT * FROM [%1] ORDER BY rowid;").arg(tabelle)});
}

// The first sheet of a workbook.
QString blatt(const QString& datei)
{
    return ausgabe(QStringLiteral("unzip"), {QStringLiteral("-p"), datei, QStringLiteral("xl/worksheets/sheet1.xml")});
}

QString liste(const statistik::StatistikModell& m)
{
    QStringList z;
    for (const QStringList& r : m.liste().zeilen) z << r.join(QLatin1Char('|'));
    return m.liste().kopf.join(QLatin1Char('|')) + QStringLiteral(" / ") + z.join(QStringLiteral(" / "));
}

QString fortschritt(const QProgressBar* b)
{
    return QStringLiteral("Fortschritt %1 von %2").arg(b->value()).arg(b->maximum());
}

// The control that has the focus in the window (the window keeps it while a
// message is in front of it).
QString fokusIn(const QWidget* fenster)
{
    const QWidget* f = fenster->focusWidget();
    return QStringLiteral("Fokus ") + (f ? QString::fromLatin1(f->metaObject()->className()) + QLatin1Char('/') +
                                                (qobject_cast<const QPushButton*>(f) ? qobject_cast<const QPushButton*>(f)->text()
                                                                                     : f->objectName())
                                          : QStringLiteral("-"));
}

void klick(QPushButton* b)
{
    QTest::mouseClick(b, Qt::LeftButton);
}

// A box typed over as the user does: the focus into it, its text selected, the new one typed.
void tippeIn(QWidget* box, const QString& text)
{
    qortest::fokus(box);
    qortest::markiere(box);
    qortest::tippe(box, text);
}

enum Knopf { Erstellen, Access, Excel };

// The file of an export holds the list: an Access table as sqlite3 reads
// it, or the first sheet of a workbook.
void exportGeprueft(Knopf knopf, const QString& datei, const QString& tabelle, const QString& enthaelt)
{
    QVERIFY(QFile::exists(datei));
    if (knopf == Access) {
        const QString zeilen = accessZeilen(datei, tabelle);
        QVERIFY2(zeilen.contains(enthaelt), qPrintable(zeilen));
        return;
    }
    const QString xml = blatt(datei);
    if (xml.isEmpty()) QSKIP("unzip is not installed");
    QVERIFY2(xml.contains(enthaelt), qPrintable(xml));
}

// The statistics plant, a user who may run the statistics, and the window
// shown as the menu opens it.
template <class Fenster, class Basis>
void oeffnen(qortest::Fixture& fx, std::unique_ptr<Basis>& fenster)
{
    frmLogin::UserLevel = QStringLiteral("User");
    qortest::aufwaende(fx);
    fenster = std::make_unique<Fenster>();
    fenster->show();
    QVERIFY(QTest::qWaitForWindowExposed(fenster.get()));
}

// Runs the window's statistics with the database free; the messages it says.
int erstellt(QPushButton* knopf)
{
    qortest::MessageRecorder m;
    klick(knopf);
    return m.count();
}

// ---- the effort windows -----------------------------------------------------

// An effort window opened, the key "Gewerk" chosen and its statistics made.
void gewerkErstellt(qortest::Fixture& fx, bool rueckgemeldet, std::unique_ptr<frmStatistikAufwand>& fenster)
{
    if (rueckgemeldet)
        oeffnen<frmStatistikRueckgemeldet>(fx, fenster);
    else
        oeffnen<frmStatistikGeplant>(fx, fenster);
    if (QTest::currentTestFailed()) return;
    const QList<QListWidgetItem*> gewerk = fenster->lvQuelle->findItems(QStringLiteral("Gewerk"), Qt::MatchExactly);
    QCOMPARE(gewerk.size(), 1);
    QTest::mouseClick(fenster->lvQuelle->viewport(), Qt::LeftButton, {}, fenster->lvQuelle->visualItemRect(gewerk.first()).center());
    klick(fenster->cmdRight);
    if (rueckgemeldet) tippeIn(fenster->txtJahrVon, QStringLiteral("2025"));
    QCOMPARE(erstellt(fenster->cmdStatistik), 1);   // "… wurde erstellt"
    QVERIFY(fenster->modell.rowCount() > 0);
}

// A button of a statistics window whose statistics were made once: the run
// again (Erstellen), or the export of its list to Access or Excel.
class StatistikKnopf : public befehle::Befehl {
public:
    explicit StatistikKnopf(Knopf knopf) : knopf_(knopf) {}
    void ausfuehren() override
    {
        ++laeufe_;
        klick(knopf());
    }

protected:
    // The window's buttons, in the order of Knopf.
    virtual std::array<QPushButton*, 3> knoepfe() const = 0;
    QPushButton* knopf() const { return knoepfe()[knopf_]; }
    // The list kept as made, the focus on the button.
    void bereit(const statistik::StatistikModell& m)
    {
        vorher_ = liste(m);
        qortest::fokus(knopf());
    }

    const Knopf knopf_;
    Dateien dateien_;
    QString vorher_;
    int laeufe_ = 0;
};

// An effort window with the key "Gewerk" chosen and its statistics made,
// the focus on the button the command is given by.
class Aufwand : public StatistikKnopf {
public:
    Aufwand(bool rueckgemeldet, Knopf knopf) : StatistikKnopf(knopf), rueckgemeldet_(rueckgemeldet) {}

    void vorbereiten(qortest::Fixture& fx) override
    {
        gewerkErstellt(fx, rueckgemeldet_, fenster_);
        if (QTest::currentTestFailed()) return;
        bereit(fenster_->modell);
    }
    QStringList fensterstand() const override
    {
        QStringList gewaehlt;
        for (const statistik::Schluessel& s : fenster_->gewaehlt()) gewaehlt << s.text;
        return {fokusIn(fenster_.get()), gewaehlt.join(QLatin1Char(',')), liste(fenster_->modell), fortschritt(fenster_->ProgressBar),
                fenster_->txtJahrVon->text(), fenster_->txtWocheVon->text(), fenster_->txtWocheBis->text(),
                QString::number(fenster_->isVisible())};
    }
    QString meldung() const override
    {
        // The planned effort's Access table takes its field sizes from the
        // database; the exports of the reported effort write what the list shows.
        // A run reads; the export of a list read says that nothing was
        // exported, held naming the database, failing the file.
        if (knopf_ == Erstellen) return befehle::gehalten(db::Vorhaben::Lesen);
        if (knopf_ == Access && !rueckgemeldet_ && laeufe_ == 1) return befehle::gehalten(db::Vorhaben::Exportieren);
        // Held, the file is written; a write of the file failing (the runs
        // after the first) is said with the failure's number.
        if (knopf_ == Access && (!rueckgemeldet_ || laeufe_ > 1)) return QStringLiteral("Es wurde nichts exportiert.");
        return QStringLiteral("Die Statistik wurde exportiert");
    }
    void gespeichert(qortest::Fixture&) override
    {
        if (knopf_ == Erstellen) {
            QVERIFY(fenster_->isVisible());
            QCOMPARE(liste(fenster_->modell), vorher_);
            return;
        }
        exportGeprueft(knopf_, dateien_.letzte(),
                       rueckgemeldet_ ? QStringLiteral("Rückgem Zeitaufwand") : QStringLiteral("Geplanter Zeitaufwand"),
                       knopf_ == Access ? QStringLiteral("Elektro|") : QStringLiteral("<t>Elektro</t>"));
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::array<QPushButton*, 3> knoepfe() const override
    {
        return {fenster_->cmdStatistik, fenster_->cmdExportieren, fenster_->cmdExportierenExcel};
    }
    const bool rueckgemeldet_;
    std::unique_ptr<frmStatistikAufwand> fenster_;
};

const befehle::Eintrag geplantErstellen(QStringLiteral("Statistik geplanter Aufwand: Statistik erstellen"),
                                        [] { return std::make_unique<Aufwand>(false, Erstellen); });
const befehle::Eintrag geplantAccess(QStringLiteral("Statistik geplanter Aufwand: Export Access"),
                                     [] { return std::make_unique<Aufwand>(false, Access); });
const befehle::Eintrag geplantExcel(QStringLiteral("Statistik geplanter Aufwand: Export Excel"),
                                    [] { return std::make_unique<Aufwand>(false, Excel); });
const befehle::Eintrag rueckErstellen(QStringLiteral("Statistik zurückgemeldeter Aufwand: Statistik erstellen"),
                                      [] { return std::make_unique<Aufwand>(true, Erstellen); });
const befehle::Eintrag rueckAccess(QStringLiteral("Statistik zurückgemeldeter Aufwand: Export Access"),
                                   [] { return std::make_unique<Aufwand>(true, Access); });
const befehle::Eintrag rueckExcel(QStringLiteral("Statistik zurückgemeldeter Aufwand: Export Excel"),
                                  [] { return std::make_unique<Aufwand>(true, Excel); });

// ---- the statistics of selected entries -------------------------------------

class Ausgewaehlt : public StatistikKnopf {
public:
    explicit Ausgewaehlt(Knopf knopf) : StatistikKnopf(knopf) {}

    void vorbereiten(qortest::Fixture& fx) override
    {
        oeffnen<frmStatistik>(fx, fenster_);
        if (QTest::currentTestFailed()) return;
        tippeIn(fenster_->txtJahr, QStringLiteral("2025"));
        QCOMPARE(erstellt(fenster_->cmdAuswerten), 0);
        QVERIFY(fenster_->modell.rowCount() > 0);
        bereit(fenster_->modell);
    }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), liste(fenster_->modell), fenster_->txtJahr->text(), fenster_->txtWocheVon->text(),
                fenster_->txtWocheBis->text(), QString::number(fenster_->isVisible())};
    }
    QString meldung() const override
    {
        // The exports write only the list: held, the file is written; a
        // write of the Access file failing (the runs after the first) is
        // said with the failure's number.
        if (knopf_ == Erstellen) return befehle::gehalten(db::Vorhaben::Lesen);
        if (knopf_ == Access && laeufe_ > 1) return QStringLiteral("Es wurde nichts exportiert.");
        return QStringLiteral("Die Statistik wurde exportiert");
    }
    void gespeichert(qortest::Fixture&) override
    {
        if (knopf_ == Erstellen) {
            QCOMPARE(liste(fenster_->modell), vorher_);
            return;
        }
        // The sum line of a run without a selection.
        exportGeprueft(knopf_, dateien_.letzte(), QStringLiteral("Statistik"),
                       knopf_ == Access ? QStringLiteral("|0|") : QStringLiteral("<c r=\"A1\""));
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    std::array<QPushButton*, 3> knoepfe() const override
    {
        return {fenster_->cmdAuswerten, fenster_->cmdExportieren, fenster_->cmdExportierenExcel};
    }
    std::unique_ptr<frmStatistik> fenster_;
};

const befehle::Eintrag ausgewaehltErstellen(QStringLiteral("Statistik ausgewählter Einträge: Auswerten"),
                                            [] { return std::make_unique<Ausgewaehlt>(Erstellen); });
const befehle::Eintrag ausgewaehltAccess(QStringLiteral("Statistik ausgewählter Einträge: Export Access"),
                                         [] { return std::make_unique<Ausgewaehlt>(Access); });
const befehle::Eintrag ausgewaehltExcel(QStringLiteral("Statistik ausgewählter Einträge: Export Excel"),
                                        [] { return std::make_unique<Ausgewaehlt>(Excel); });

// ---- the effort distribution and its sheet -----------------------------------

// The effort distribution opened, the trade "Elektro" typed into its box,
// the focus on "Anzeigen"; its previews are shown to vorschau.
void verteilungVorbereitet(qortest::Fixture& fx, std::unique_ptr<frmAufwandsverteilung>& fenster,
                           std::function<void(PrinterF&)> vorschau)
{
    PrinterF::setPreviewRunner(std::move(vorschau));
    oeffnen<frmAufwandsverteilung>(fx, fenster);
    if (QTest::currentTestFailed()) return;
    fenster->trageLaden();
    qortest::fokus(fenster->dbcAusfuehrender);
    qortest::tippe(fenster->dbcAusfuehrender, QStringLiteral("Elektro"));
    qortest::fokus(fenster->cmdAnzeigen);
}

QStringList verteilungStand(const frmAufwandsverteilung& f, int vorschauen)
{
    return {fokusIn(&f), f.dbcAusfuehrender->currentText(), f.txtJahr->text(), QString::number(f.isVisible()),
            QStringLiteral("Vorschauen %1").arg(vorschauen)};
}

// "Anzeigen" for a trade typed into the box: the positions are read, the
// preview shown (and closed), the sheet written on "Ja".
class Verteilung : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        verteilungVorbereitet(fx, fenster_, [this](PrinterF&) { ++vorschauen_; });
    }
    void ausfuehren() override { klick(fenster_->cmdAnzeigen); }
    QList<int> antworten(bool gehalten) const override
    {
        // "Daten im Excel-Format exportieren?"
        return gehalten ? QList<int>{} : QList<int>{vbYes};
    }
    QStringList fensterstand() const override { return verteilungStand(*fenster_, vorschauen_); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void gespeichert(qortest::Fixture&) override
    {
        QCOMPARE(vorschauen_, 1);
        exportGeprueft(Excel, dateien_.letzte(), QString(), QStringLiteral("<c r=\"A52\"><v>52</v></c>"));
    }
    void aufraeumen() override
    {
        fenster_.reset();
        PrinterF::setPreviewRunner({});
    }

private:
    Dateien dateien_;
    std::unique_ptr<frmAufwandsverteilung> fenster_;
    int vorschauen_ = 0;
};

const befehle::Eintrag verteilung(QStringLiteral("Aufwandsverteilung: Anzeigen und Export Excel"),
                                  [] { return std::make_unique<Verteilung>(); });

// ---- the raw-data export -------------------------------------------------------

class Rohdaten : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        oeffnen<frmRohdatenexport>(fx, fenster_);
        if (QTest::currentTestFailed()) return;
        tippeIn(fenster_->txtJahr, QStringLiteral("2025"));
        qortest::fokus(fenster_->cmdExportieren);
    }
    void ausfuehren() override { klick(fenster_->cmdExportieren); }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), fenster_->txtJahr->text(), fenster_->txtWocheVon->text(), fenster_->txtWocheBis->text(),
                fortschritt(fenster_->ProgressBar), QString::number(fenster_->isVisible())};
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Exportieren); }
    void gespeichert(qortest::Fixture&) override
    {
        // A finished export closes the window.
        QVERIFY(!fenster_->isVisible());
        exportGeprueft(Excel, dateien_.letzte(), QString(), QStringLiteral("<t>0000000003</t>"));
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    Dateien dateien_;
    std::unique_ptr<frmRohdatenexport> fenster_;
};

const befehle::Eintrag rohdaten(QStringLiteral("Rohdatenexport: Exportieren (Excel)"), [] { return std::make_unique<Rohdaten>(); });

}  // namespace

// ---- the reads of the statistics ------------------------------------------------
// Each run reads again what another user changed since the window's last
// run: held, it says so once and the list stays as it was; free, the list
// is what a fresh run over the database gives.

namespace {

QString listeText(const statistik::Statistikliste& l)
{
    statistik::StatistikModell m;
    m.setListe(l);
    return liste(m);
}

// The planned positions and the booked year changed: the Elektro position
// takes longer, the motor's position went to another trade, and two more
// feedback rows were booked (one a fault found).
void aufwaendeAendern(befehle::AndereArbeit& a)
{
    a.execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [PlanZeit] = '45' WHERE [TeNummer] = '0000000002'"));
    a.execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = 'Mechanik' WHERE [TeNummer] = '0000000003'"));
    a.execute(QStringLiteral("INSERT INTO [Rückmeldungen2025] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Befund],"
                                    "[PlanZeit],[Intervall],[IntervallTyp],[Ausfuehrender]) VALUES "
                                    "('0000000002','2025','08','000001','0010','F','60','1W','L','Elektro'),"
                                    "('0000000003','2025','09','000001','0010','R','15','1W','L','Mechanik')"));
}

// A read of a statistics window that the row opens.
template <class Fenster>
class StatistikLesung : public befehle::Lesung {
public:
    void aendern(befehle::AndereArbeit& a) override { aufwaendeAendern(a); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
    void aufraeumen() override { fenster_.reset(); }

protected:
    std::unique_ptr<Fenster> fenster_;
};

// A run of an effort window, the key "Gewerk" chosen, run once before.
class AufwandLesung : public StatistikLesung<frmStatistikAufwand> {
public:
    explicit AufwandLesung(bool rueckgemeldet) : rueckgemeldet_(rueckgemeldet) {}
    void vorbereiten(qortest::Fixture& fx) override
    {
        gewerkErstellt(fx, rueckgemeldet_, fenster_);
        if (QTest::currentTestFailed()) return;
        qortest::fokus(fenster_->cmdStatistik);
    }
    void ausfuehren() override { klick(fenster_->cmdStatistik); }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), liste(fenster_->modell), fortschritt(fenster_->ProgressBar),
                fenster_->txtJahrVon->text(), QString::number(fenster_->isVisible())};
    }
    QStringList gezeigt() const override { return {liste(fenster_->modell)}; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        if (rueckgemeldet_) {
            statistik::RueckParameter p;
            p.jahr = QStringLiteral("2025");
            p.vonWoche = fenster_->txtWocheVon->text();
            p.bisWoche = fenster_->txtWocheBis->text();
            p.schluessel = fenster_->gewaehlt();
            return {listeText(statistik::RueckgemeldeterAufwand(*fx.db(), p))};
        }
        statistik::GeplantParameter p;
        p.vonJahr = fenster_->txtJahrVon->text().toLongLong();
        p.bisJahr = fenster_->txtJahrBis->text().toLongLong();
        p.vonWoche = fenster_->txtWocheVon->text().toInt();
        p.bisWoche = fenster_->txtWocheBis->text().toInt();
        p.schluessel = fenster_->gewaehlt();
        return {listeText(statistik::GeplanterAufwand(*fx.db(), p))};
    }

private:
    const bool rueckgemeldet_;
};

const befehle::LesungEintrag geplantLesen(QStringLiteral("Statistik geplanter Aufwand: Statistik erstellen"),
                                          [] { return std::make_unique<AufwandLesung>(false); });
const befehle::LesungEintrag rueckLesen(QStringLiteral("Statistik zurückgemeldeter Aufwand: Statistik erstellen"),
                                        [] { return std::make_unique<AufwandLesung>(true); });

// The main window as the statistics of selected entries see it: the hall
// selected in the tree.
class HalleGewaehlt : public hauptfenster::Hauptfenster {
public:
    HalleGewaehlt() { hauptfenster::anmelden(this); }
    ~HalleGewaehlt() override { hauptfenster::abmelden(this); }
    QWidget* fenster() override { return nullptr; }
    db::DataControl* protokollKopfReferenz() override { return nullptr; }
    hauptfenster::Auswahl auswahl() override { return {true, QStringLiteral("0000000001"), {}}; }
    bool baumPfad(const QString& fileIndex, QString& pfad) override
    {
        pfad = QStringLiteral("WI-Rundgang\\") + fileIndex;
        return true;
    }
    void auffrischen() override {}
    void stufeGeaendert() override {}
};

class AusgewaehltLesung : public StatistikLesung<frmStatistik> {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        oeffnen<frmStatistik>(fx, fenster_);
        if (QTest::currentTestFailed()) return;
        tippeIn(fenster_->txtJahr, QStringLiteral("2025"));
        QCOMPARE(erstellt(fenster_->cmdAuswerten), 0);
        QCOMPARE(fenster_->modell.rowCount(), 3);   // the two components and the sum line
        qortest::fokus(fenster_->cmdAuswerten);
    }
    void ausfuehren() override { klick(fenster_->cmdAuswerten); }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), liste(fenster_->modell), fenster_->txtJahr->text(),
                QString::number(fenster_->isVisible())};
    }
    QStringList gezeigt() const override { return {liste(fenster_->modell)}; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        statistik::AusgewaehltParameter p{QStringLiteral("2025"), fenster_->txtWocheVon->text(), fenster_->txtWocheBis->text(),
                                          halle_.auswahl(), statistik::OrdnerPfadImBaum};
        statistik::StatistikModell m;
        m.setListe(statistik::StatistikAusgewaehlt(*fx.db(), p));
        m.sort(0);
        return {liste(m)};
    }

private:
    mutable HalleGewaehlt halle_;
};

const befehle::LesungEintrag ausgewaehltLesen(QStringLiteral("Statistik ausgewählter Einträge: Auswerten"),
                                              [] { return std::make_unique<AusgewaehltLesung>(); });

// "An&zeigen" of the effort distribution for the trade typed: the preview
// shows the weeks of a fresh read ("Daten im Excel-Format exportieren?"
// answered "Nein"); held, no preview.
class VerteilungLesung : public StatistikLesung<frmAufwandsverteilung> {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        verteilungVorbereitet(fx, fenster_, [this](PrinterF& p) {
            ++vorschauen_;
            seite_.clear();
            for (const DruckText& t : p.DruckSeiten().value(0).DruckTexte) seite_ << t.Text;
        });
    }
    void ausfuehren() override { klick(fenster_->cmdAnzeigen); }
    QList<int> antworten(bool) const override { return {vbNo}; }
    bool druckt() const override { return true; }
    QStringList fensterstand() const override { return verteilungStand(*fenster_, vorschauen_); }
    // The page without its print time.
    QStringList gezeigt() const override { return ohneZeit(seite_); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        const QString jahr = fenster_->txtJahr->text();
        const planung::Intervalltabellen tabellen = planung::Intervalltabellen::laden(*fx.db());
        statistik::Wochen minuten{};
        for (const statistik::VerteilungsZeile& z : statistik::VerteilungsZeilen(*fx.db(), QStringLiteral("Elektro")))
            statistik::VerteileAufwand(z, jahr, tabellen, minuten);
        PrinterF p(std::make_unique<qortest::FakePrinter>());
        p.PreviewMode = true;
        p.InitPrinter();
        statistik::VerteilungDrucken(p, QStringLiteral("Elektro"), jahr, minuten);
        QStringList l;
        for (const DruckText& t : p.DruckSeiten().value(0).DruckTexte) l << t.Text;
        return ohneZeit(l);
    }
    void aufraeumen() override
    {
        fenster_.reset();
        PrinterF::setPreviewRunner({});
    }

private:
    static QStringList ohneZeit(QStringList l)
    {
        l.removeIf([](const QString& t) { return t.contains(QLatin1String("Gedruckt")); });
        return l;
    }
    int vorschauen_ = 0;
    QStringList seite_;
};

const befehle::LesungEintrag verteilungLesen(QStringLiteral("Aufwandsverteilung: Anzeigen"),
                                             [] { return std::make_unique<VerteilungLesung>(); });

// The effort distribution opened from the main window's menu: the trades
// of its list are read before it shows; held, it does not open.
class VerteilungOeffnen : public StatistikLesung<frmAufwandsverteilung> {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("User");
        qortest::aufwaende(fx);
        // The main window the menu is in: the desktop makes it active again
        // when the message closes.
        haupt_.setFocusPolicy(Qt::StrongFocus);
        haupt_.show();
        haupt_.activateWindow();
        if (befehle::imVordergrund(&haupt_)) haupt_.setFocus();
    }
    bool oeffnet() const override { return true; }
    void ausfuehren() override
    {
        befehle::wennModalesFenster([] { frmAufwandsverteilung::zeig(); }, QStringLiteral("frmAufwandsverteilung"),
                                  [this] {
                                      auto* f = qobject_cast<frmAufwandsverteilung*>(QApplication::activeModalWidget());
                                      if (f) gewerke_ = befehle::eintraege(f->dbcAusfuehrender);
                                  });
    }
    // Held, the window does not open, and the message says so.
    QString meldung() const override
    {
        return QStringLiteral("Die Aufwandsverteilung wurde nicht geöffnet. ") + befehle::gehalten(db::Vorhaben::Oeffnen);
    }
    // The window is open only while the read runs.
    QStringList fensterstand() const override { return gewerke_; }
    QStringList gezeigt() const override { return gewerke_; }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList l;
        for (const QVariantList& z : fx.db()->query(QStringLiteral(
                 "SELECT [Ausfuehrender] FROM [ProtokollPositionen] GROUP BY [Ausfuehrender] ORDER BY [Ausfuehrender]")))
            l << z.value(0).toString();
        return l;
    }

private:
    QStringList gewerke_;
    QWidget haupt_;
};

const befehle::LesungEintrag verteilungOeffnen(QStringLiteral("Aufwandsverteilung: Fenster öffnen"),
                                               [] { return std::make_unique<VerteilungOeffnen>(); });

}  // namespace
