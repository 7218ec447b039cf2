// The commands of the statistics: the runs of the three statistics windows,
// their exports to Access and Excel, the effort distribution with its Excel
// sheet and the raw-data export. A run, and an export that reads the
// database (the field sizes of the planned effort's Access table, the
// distribution's positions, the year's archive), says the failure once and
// leaves its window as it was; an export that writes only the list the
// window shows does not need the database and writes its file while another
// program holds it.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include "core/frmLogin.h"
#include "db/database.h"
#include "db/schema.h"
#include "exchange/dateiwahl.h"
#include "print/PrinterF.h"
#include "statistics/export.h"
#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmRohdatenexport.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "tests/app/befehle.h"
#include "tests/support/eingabe.h"

namespace {

// The sample plant with positions of two trades and the year 2025 booked.
void aufwaende(qortest::Fixture& fx)
{
    fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000001"), QStringLiteral("0010"), QStringLiteral("Wicklung"));
    fx.db()->execute(QStringLiteral("UPDATE [ProtokollPositionen] SET [Ausfuehrender] = 'Schlosser' WHERE [TeNummer] = '0000000003'"));
    fx.db()->createTable(db::schema::auftragTable(QStringLiteral("Rückmeldungen2025"), true));
    for (const char* te : {"0000000002", "0000000003"})
        fx.db()->execute(QStringLiteral("INSERT INTO [Rückmeldungen2025] ([TeIndex],[Jahr],[Woche],[Objekt],[Anweisung],[Befund],"
                                        "[PlanZeit],[Intervall],[IntervallTyp],[Ausfuehrender]) VALUES "
                                        "(?,'2025','07','000001','0010','R','30','1W','L','Elektro')"),
                         {QLatin1String(te)});
}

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

// ---- the effort windows -----------------------------------------------------

// An effort window with the key "Gewerk" chosen and its statistics made,
// the focus on the button the command is given by.
class Aufwand : public befehle::Befehl {
public:
    enum Knopf { Erstellen, Access, Excel };
    Aufwand(bool rueckgemeldet, Knopf knopf) : rueckgemeldet_(rueckgemeldet), knopf_(knopf) {}

    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("User");
        aufwaende(fx);
        if (rueckgemeldet_)
            fenster_ = std::make_unique<frmStatistikRueckgemeldet>();
        else
            fenster_ = std::make_unique<frmStatistikGeplant>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        const QList<QListWidgetItem*> gewerk = fenster_->lvQuelle->findItems(QStringLiteral("Gewerk"), Qt::MatchExactly);
        QCOMPARE(gewerk.size(), 1);
        QTest::mouseClick(fenster_->lvQuelle->viewport(), Qt::LeftButton, {},
                          fenster_->lvQuelle->visualItemRect(gewerk.first()).center());
        klick(fenster_->cmdRight);
        if (rueckgemeldet_) {
            qortest::fokus(fenster_->txtJahrVon);
            qortest::markiere(fenster_->txtJahrVon);
            qortest::tippe(fenster_->txtJahrVon, QStringLiteral("2025"));
        }
        {
            qortest::MessageRecorder m;
            klick(fenster_->cmdStatistik);
            QCOMPARE(m.count(), 1);
        }
        QVERIFY(fenster_->modell.rowCount() > 0);
        vorher_ = liste(fenster_->modell);
        qortest::fokus(knopf());
    }
    void ausfuehren() override { klick(knopf()); }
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
        if (knopf_ == Erstellen || (knopf_ == Access && !rueckgemeldet_)) return QStringLiteral("Fehler Nummer: 3260");
        return QStringLiteral("Die Statistik wurde exportiert");
    }
    void gespeichert(qortest::Fixture&) override
    {
        if (knopf_ == Erstellen) {
            QVERIFY(fenster_->isVisible());
            QCOMPARE(liste(fenster_->modell), vorher_);
            return;
        }
        QVERIFY(QFile::exists(dateien_.letzte()));
        if (knopf_ == Access) {
            const QString tabelle = rueckgemeldet_ ? QStringLiteral("Rückgem Zeitaufwand") : QStringLiteral("Geplanter Zeitaufwand");
            const QString zeilen = accessZeilen(dateien_.letzte(), tabelle);
            QVERIFY2(zeilen.contains(QStringLiteral("Elektro|")), qPrintable(zeilen));
        } else {
            const QString xml = blatt(dateien_.letzte());
            if (xml.isEmpty()) QSKIP("unzip is not installed");
            QVERIFY2(xml.contains(QStringLiteral("<t>Elektro</t>")), qPrintable(xml));
        }
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    QPushButton* knopf() const
    {
        return knopf_ == Erstellen ? fenster_->cmdStatistik : knopf_ == Access ? fenster_->cmdExportieren : fenster_->cmdExportierenExcel;
    }
    const bool rueckgemeldet_;
    const Knopf knopf_;
    Dateien dateien_;
    std::unique_ptr<frmStatistikAufwand> fenster_;
    QString vorher_;
};

const befehle::Eintrag geplantErstellen(QStringLiteral("Statistik geplanter Aufwand: Statistik erstellen"),
                                        [] { return std::make_unique<Aufwand>(false, Aufwand::Erstellen); });
const befehle::Eintrag geplantAccess(QStringLiteral("Statistik geplanter Aufwand: Export Access"),
                                     [] { return std::make_unique<Aufwand>(false, Aufwand::Access); });
const befehle::Eintrag geplantExcel(QStringLiteral("Statistik geplanter Aufwand: Export Excel"),
                                    [] { return std::make_unique<Aufwand>(false, Aufwand::Excel); });
const befehle::Eintrag rueckErstellen(QStringLiteral("Statistik zurückgemeldeter Aufwand: Statistik erstellen"),
                                      [] { return std::make_unique<Aufwand>(true, Aufwand::Erstellen); });
const befehle::Eintrag rueckAccess(QStringLiteral("Statistik zurückgemeldeter Aufwand: Export Access"),
                                   [] { return std::make_unique<Aufwand>(true, Aufwand::Access); });
const befehle::Eintrag rueckExcel(QStringLiteral("Statistik zurückgemeldeter Aufwand: Export Excel"),
                                  [] { return std::make_unique<Aufwand>(true, Aufwand::Excel); });

// ---- the statistics of selected entries -------------------------------------

class Ausgewaehlt : public befehle::Befehl {
public:
    explicit Ausgewaehlt(Aufwand::Knopf knopf) : knopf_(knopf) {}

    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("User");
        aufwaende(fx);
        fenster_ = std::make_unique<frmStatistik>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtJahr);
        qortest::markiere(fenster_->txtJahr);
        qortest::tippe(fenster_->txtJahr, QStringLiteral("2025"));
        {
            qortest::MessageRecorder m;
            klick(fenster_->cmdAuswerten);
            QCOMPARE(m.count(), 0);
        }
        QVERIFY(fenster_->modell.rowCount() > 0);
        vorher_ = liste(fenster_->modell);
        qortest::fokus(knopf());
    }
    void ausfuehren() override { klick(knopf()); }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), liste(fenster_->modell), fenster_->txtJahr->text(), fenster_->txtWocheVon->text(),
                fenster_->txtWocheBis->text(), QString::number(fenster_->isVisible())};
    }
    QString meldung() const override
    {
        return knopf_ == Aufwand::Erstellen ? QStringLiteral("Fehler Nummer: 3260") : QStringLiteral("Die Statistik wurde exportiert");
    }
    void gespeichert(qortest::Fixture&) override
    {
        if (knopf_ == Aufwand::Erstellen) {
            QCOMPARE(liste(fenster_->modell), vorher_);
            return;
        }
        QVERIFY(QFile::exists(dateien_.letzte()));
        if (knopf_ == Aufwand::Access) {
            const QString zeilen = accessZeilen(dateien_.letzte(), QStringLiteral("Statistik"));
            QVERIFY2(!zeilen.isEmpty(), qPrintable(zeilen));
        } else {
            const QString xml = blatt(dateien_.letzte());
            if (xml.isEmpty()) QSKIP("unzip is not installed");
            QVERIFY2(xml.contains(QStringLiteral("<c r=\"A1\"")), qPrintable(xml));
        }
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    QPushButton* knopf() const
    {
        return knopf_ == Aufwand::Erstellen ? fenster_->cmdAuswerten
               : knopf_ == Aufwand::Access  ? fenster_->cmdExportieren
                                            : fenster_->cmdExportierenExcel;
    }
    const Aufwand::Knopf knopf_;
    Dateien dateien_;
    std::unique_ptr<frmStatistik> fenster_;
    QString vorher_;
};

const befehle::Eintrag ausgewaehltErstellen(QStringLiteral("Statistik ausgewählter Einträge: Auswerten"),
                                            [] { return std::make_unique<Ausgewaehlt>(Aufwand::Erstellen); });
const befehle::Eintrag ausgewaehltAccess(QStringLiteral("Statistik ausgewählter Einträge: Export Access"),
                                         [] { return std::make_unique<Ausgewaehlt>(Aufwand::Access); });
const befehle::Eintrag ausgewaehltExcel(QStringLiteral("Statistik ausgewählter Einträge: Export Excel"),
                                        [] { return std::make_unique<Ausgewaehlt>(Aufwand::Excel); });

// ---- the effort distribution and its sheet -----------------------------------

// "Anzeigen" for a trade typed into the box: the positions are read, the
// preview shown (and closed), the sheet written on "Ja".
class Verteilung : public befehle::Befehl {
public:
    void vorbereiten(qortest::Fixture& fx) override
    {
        frmLogin::UserLevel = QStringLiteral("User");
        aufwaende(fx);
        PrinterF::setPreviewRunner([this](PrinterF&) { ++vorschauen_; });
        fenster_ = std::make_unique<frmAufwandsverteilung>();
        fenster_->trageLaden();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->dbcAusfuehrender);
        qortest::tippe(fenster_->dbcAusfuehrender, QStringLiteral("Elektro"));
        qortest::fokus(fenster_->cmdAnzeigen);
    }
    void ausfuehren() override { klick(fenster_->cmdAnzeigen); }
    QList<int> antworten(bool gehalten) const override
    {
        // "Daten im Excel-Format exportieren?"
        return gehalten ? QList<int>{} : QList<int>{vbYes};
    }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), fenster_->dbcAusfuehrender->currentText(), fenster_->txtJahr->text(),
                QString::number(fenster_->isVisible()), QStringLiteral("Vorschauen %1").arg(vorschauen_)};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture&) override
    {
        QCOMPARE(vorschauen_, 1);
        QVERIFY(QFile::exists(dateien_.letzte()));
        const QString xml = blatt(dateien_.letzte());
        if (xml.isEmpty()) QSKIP("unzip is not installed");
        QVERIFY2(xml.contains(QStringLiteral("<c r=\"A52\"><v>52</v></c>")), qPrintable(xml));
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
        frmLogin::UserLevel = QStringLiteral("User");
        aufwaende(fx);
        fenster_ = std::make_unique<frmRohdatenexport>();
        fenster_->show();
        QVERIFY(QTest::qWaitForWindowExposed(fenster_.get()));
        qortest::fokus(fenster_->txtJahr);
        qortest::markiere(fenster_->txtJahr);
        qortest::tippe(fenster_->txtJahr, QStringLiteral("2025"));
        qortest::fokus(fenster_->cmdExportieren);
    }
    void ausfuehren() override { klick(fenster_->cmdExportieren); }
    QStringList fensterstand() const override
    {
        return {fokusIn(fenster_.get()), fenster_->txtJahr->text(), fenster_->txtWocheVon->text(), fenster_->txtWocheBis->text(),
                fortschritt(fenster_->ProgressBar), QString::number(fenster_->isVisible())};
    }
    QString meldung() const override { return QStringLiteral("Fehler Nummer: 3260"); }
    void gespeichert(qortest::Fixture&) override
    {
        // A finished export closes the window.
        QVERIFY(!fenster_->isVisible());
        QVERIFY(QFile::exists(dateien_.letzte()));
        const QString xml = blatt(dateien_.letzte());
        if (xml.isEmpty()) QSKIP("unzip is not installed");
        QVERIFY2(xml.contains(QStringLiteral("<t>0000000003</t>")), qPrintable(xml));
    }
    void aufraeumen() override { fenster_.reset(); }

private:
    Dateien dateien_;
    std::unique_ptr<frmRohdatenexport> fenster_;
};

const befehle::Eintrag rohdaten(QStringLiteral("Rohdatenexport: Exportieren (Excel)"), [] { return std::make_unique<Rohdaten>(); });

}  // namespace
