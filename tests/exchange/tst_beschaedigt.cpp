// Damaged exchange files through the imports as the user runs them, as an
// interrupted copy or a broken disk leaves them: cut inside its first, a
// middle or its last page, one byte short, cut at a page boundary, empty,
// random pages behind a sound first page, a text file. Each is tried in
// the component import of the main window (its menu, the real file dialog),
// in the protocol window's position import when the file is chosen
// (refused before the table picker shows), after the picker listed the
// sound file (the file damaged while the picker is open, then "&OK") and
// by the picker's "&Löschen" on it. Every time: one message, naming the
// file, and no table of QOR.mdb changed. The sound file is read whole.
// Beside them the old-format window "Import" over OldQor.mdb: a damaged
// OldQor.mdb is said to be that file, not QOR.mdb; one moved away while the
// window is open is said to be gone, one put in its place is the one read.
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTreeWidget>
#include <QtTest>

#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "exchange/altformat.h"
#include "exchange/dateiwahl.h"
#include "exchange/frmImport.h"
#include "exchange/frmProtokollTabelle.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/positionsaustausch.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/protokollgrid.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/dateidialog.h"
#include "tests/support/eingabe.h"
#include "tests/support/programmtest.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/warten.h"

namespace {

const QString kKomponentenDatei = QStringLiteral("QOR_Auftraege.mdb");
const QString kPositionsDatei = QStringLiteral("QOR_AuftraegeKomp.mdb");
const QString kPumpenTabelle = QStringLiteral("Pumpe P1  -  0000000002");

// The sample plant, Pumpe P1 with a third position and Motor M1 with twenty
// long ones: every exchange file of it has more than two pages.
void anlage(qortest::Fixture& fx)
{
    fx.addPosition(QStringLiteral("0000000002"), QStringLiteral("000001"), QStringLiteral("0020"),
                   QStringLiteral("Dichtung wechseln"));
    for (int i = 1; i <= 20; ++i)
        fx.addPosition(QStringLiteral("0000000003"), QStringLiteral("000005"),
                       QString::number(10 * i).rightJustified(4, QLatin1Char('0')),
                       QStringLiteral("Lüfter prüfen %1 ").arg(i) + QString(180, QLatin1Char('x')));
}

// What a damage leaves of a sound SQLite file.
QByteArray beschaedigen(const QString& schaden, const QByteArray& ganz)
{
    const int seite = (uchar(ganz[16]) << 8) | uchar(ganz[17]);
    const int seiten = int(ganz.size() / seite);
    if (schaden == QLatin1String("erste Seite")) return ganz.left(seite / 2);
    if (schaden == QLatin1String("mittlere Seite")) return ganz.left(seite + seite / 2);
    if (schaden == QLatin1String("letzte Seite")) return ganz.left((seiten - 1) * seite + 904);
    if (schaden == QLatin1String("ein Byte")) return ganz.left(ganz.size() - 1);
    if (schaden == QLatin1String("Seitengrenze")) return ganz.left((seiten - 1) * seite);
    if (schaden == QLatin1String("leer")) return QByteArray();
    if (schaden == QStringLiteral("zufällige Seiten")) {
        // The first page (header and schema) as it was: the tables are listed.
        QByteArray b = ganz.left(seite);
        QRandomGenerator zufall(62);
        while (b.size() < ganz.size()) b.append(char(zufall.bounded(256)));
        return b;
    }
    if (schaden == QLatin1String("Textdatei")) return QByteArray("Pumpe P1;Halle 1;P-001\r\nMotor M1;Halle 1;M-001\r\n");
    return ganz;
}

void schreiben(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), inhalt.size());
}

QStringList liste(frmMain* m)
{
    QStringList t;
    for (int i = 0; i < m->lvListView->itemCount(); ++i) t << m->lvListView->itemAt(i)->text(0);
    return t;
}

QStringList texte(QTreeWidget* liste)
{
    QStringList t;
    for (int i = 0; i < liste->topLevelItemCount(); ++i) t << liste->topLevelItem(i)->text(0);
    return t;
}

QStringList positionen(qortest::Fixture& fx, const QString& teNummer)
{
    QStringList p;
    for (const auto& r : fx.db()->query(QStringLiteral("SELECT [Objekt],[Anweisung],[Text] FROM [ProtokollPositionen] "
                                                       "WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]"),
                                        {teNummer}))
        p << r.value(0).toString() + QLatin1Char('/') + r.value(1).toString() + QLatin1Char(' ') + r.value(2).toString();
    return p;
}

// The picker's item of a table, clicked.
void klickeTabelle(exchange::frmProtokollTabelle* p, const QString& tabelle)
{
    QTreeWidget* lv = p->lvListView;
    const QList<QTreeWidgetItem*> treffer = lv->findItems(tabelle, Qt::MatchExactly);
    QCOMPARE(treffer.size(), 1);
    QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(treffer.first()).center());
    QVERIFY(treffer.first()->isSelected());
}

// OldQor.mdb with one header ("Gebläse", with a Zusatz row) and one
// designation, beside an emptied plant, ready to be converted.
QString altdatei(qortest::Fixture& fx, const QByteArray& koepfe)
{
    namespace af = exchange::altformat;
    const QString pfad = fx.folder() + QLatin1Char('/') + af::kDateiname;
    af::ErzeugeWennFehlt(fx.folder());
    auto alt = db::Database::open(pfad);
    af::Lesen(*alt, QStringLiteral("ProtokollKopf"), koepfe);
    af::Lesen(*alt, QStringLiteral("Zusatz"), QByteArray("H1\r\n02\r\nS2\r\nB\r\n"));
    af::Lesen(*alt, QStringLiteral("TeBenennung"), QByteArray("\r\nS1\r\nA\r\nPumpe\r\n"));
    af::NeuProt(*fx.db(), *alt);
    return pfad;
}

const QByteArray kGeblaese("H1\r\n97\r\n05\r\n\r\n\r\nK1\r\n01\r\nS1\r\nA\r\nGebl\xe4se\r\nID-9\r\n\r\n\r\n");

// The old-format window after the login, beside the main window, showing
// ProtokollKopf.
exchange::frmImport* altformatFenster(frmMain*& m)
{
    m = qortest::openMainWindow(QStringLiteral("Administrator"));
    if (!QTest::qWaitForWindowExposed(m)) return nullptr;
    exchange::frmImport* w = exchange::frmImport::zeig();
    if (!w || !QTest::qWaitForWindowActive(w, qortest::kWarteGrenzeMs)) return nullptr;
    qortest::waehleMenuepunkt(w, QStringLiteral("&Import"), QStringLiteral("Protokoll&Kopf"));
    return w;
}

// What the old-format window shows, in words.
QStringList altformatStand(exchange::frmImport* w)
{
    QStringList s{w->tabelle, w->lblGrid1->text(), w->cmdDo->text(), QString::number(w->modellPositionen->rowCount())};
    for (int r = 0; r < w->modell->rowCount(); ++r)
        s << w->modell->index(r, w->modell->columnOfField(QStringLiteral("Benennung"))).data().toString();
    return s;
}

// A command of the old-format window as the user gives it.
void altformatBefehl(exchange::frmImport* w, const QString& befehl)
{
    if (befehl == QLatin1String("Tabelle"))
        qortest::waehleMenuepunkt(w, QStringLiteral("&Import"), QStringLiteral("&Zusatz"));
    else if (befehl == QLatin1String("Einlesen"))
        QTest::mouseClick(w->cmdDo, Qt::LeftButton);
    else if (befehl == QLatin1String("Verarbeiten"))
        qortest::waehleMenuepunkt(w, QStringLiteral("&Import"), QStringLiteral("&Verarbeiten"));
    else
        qortest::waehleMenuepunkt(w, QStringLiteral("&Löschen"), QStringLiteral("&NeuProt"));
}

// A ProtokollKopf file of the old format: n records, one field a line; in
// record i the name "Kessel i", the identification number "ID-<i>" and the
// running number 49, so that a line lost in the middle shows as names
// "ID-…" and years "1949" further on.
QByteArray kopfDatei(int n)
{
    QByteArray b;
    for (int i = 1; i <= n; ++i) {
        const QByteArray nr = QByteArray::number(i).rightJustified(4, '0');
        for (const QByteArray& f : {"H" + nr, QByteArray("97"), QByteArray("05"), QByteArray("96"), QByteArray("01"),
                                    QByteArray("K1"), QByteArray("01"), "S" + nr, QByteArray("A"), "Kessel " + nr, "ID-" + nr,
                                    QByteArray("0"), QByteArray("49")})
            b += f + "\r\n";
    }
    return b;
}

// What a damage leaves of a sound text file of 200 records of 13 lines.
QByteArray textBeschaedigen(const QString& schaden, const QByteArray& ganz)
{
    // The start of line k (1-based).
    const auto zeile = [&](int k) {
        qsizetype p = 0;
        for (int i = 1; i < k; ++i) p = ganz.indexOf('\n', p) + 1;
        return p;
    };
    if (schaden == QLatin1String("Zeile fehlt")) return ganz.left(zeile(1300)) + ganz.mid(zeile(1301));
    if (schaden == QLatin1String("Zeile zu viel")) return ganz.left(zeile(1300)) + "\r\n" + ganz.mid(zeile(1300));
    if (schaden == QLatin1String("Nullblock")) return ganz.left(zeile(1300)) + QByteArray(4096, '\0') + ganz.mid(zeile(1300));
    if (schaden == QLatin1String("Nullen statt Zeilen")) {
        QByteArray b = ganz;
        b.replace(zeile(1300), 4096, QByteArray(4096, '\0'));
        return b;
    }
    if (schaden == QLatin1String("in der letzten Zeile")) return ganz.left(ganz.size() - 3);
    if (schaden == QLatin1String("im letzten Datensatz")) return ganz.left(zeile(2595));
    return ganz;
}

}  // namespace

class TstBeschaedigt : public QObject {
    Q_OBJECT

private slots:
    void init() { exchange::setDateiDialog({}); }
    void cleanup()
    {
        delete frmMDIProtokolle::instanceIfAny();
        delete frmMain::instance();
    }
    void beschaedigteDatei_data();
    void beschaedigteDatei();
    void dreiPositionenAbgeschnitten();
    void altdateiBeschaedigt_data();
    void altdateiBeschaedigt();
    void altdateiVerschobenOderErsetzt_data();
    void altdateiVerschobenOderErsetzt();
    void beschaedigteTextdatei_data();
    void beschaedigteTextdatei();
    void abgeschnitteneJetDatei_data();
    void abgeschnitteneJetDatei();
};

void TstBeschaedigt::beschaedigteDatei_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<QString>("schaden");
    const QStringList schaeden{QStringLiteral("erste Seite"), QStringLiteral("mittlere Seite"), QStringLiteral("letzte Seite"),
                               QStringLiteral("ein Byte"),    QStringLiteral("Seitengrenze"),   QStringLiteral("leer"),
                               QStringLiteral("zufällige Seiten"), QStringLiteral("Textdatei"), QStringLiteral("ganz")};
    for (const QString weg : {"Komponenten", "Auswahl", "Positionen", "Löschen"})
        for (const QString& s : schaeden) QTest::newRow(qPrintable(weg + QStringLiteral(": ") + s)) << weg << s;
}

void TstBeschaedigt::beschaedigteDatei()
{
    QFETCH(QString, weg);
    QFETCH(QString, schaden);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    anlage(fx);
    const bool komponenten = weg == QLatin1String("Komponenten");
    const QString datei = fx.folder() + QLatin1Char('/') + (komponenten ? kKomponentenDatei : kPositionsDatei);
    if (komponenten) {
        exchange::ExportKomponentenAccess(*fx.db(), {QStringLiteral("0000000002"), QStringLiteral("0000000003")}, datei, true);
    } else {
        for (const QString k : {"0000000002", "0000000003"})
            QCOMPARE(exchange::PositionenExportieren(*fx.db(), k, datei, [] { return true; }), exchange::PositionsExport::Exportiert);
    }
    const QByteArray ganz = qortest::fileContents(datei);
    QVERIFY(ganz.size() >= 3 * 4096);
    const QByteArray kaputt = beschaedigen(schaden, ganz);
    const bool heil = schaden == QLatin1String("ganz");
    // Damaged while the picker is open: chosen sound.
    const bool imAuswahlfenster = weg == QLatin1String("Positionen") || weg == QStringLiteral("Löschen");
    if (!imAuswahlfenster) schreiben(datei, kaputt);
    const auto vorher = qortest::tabellenStand(fx.dbPath());
    QVERIFY(!vorher.isEmpty());

    qortest::EchteMeldungen meldungen;
    qortest::EchterDateidialog dialog(datei);
    frmMain* m = nullptr;
    QStringList listeVorher, gridVorher;
    frmProtokoll* fenster = nullptr;
    int picker = 0;
    if (komponenten) {
        m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(QStringLiteral("0000000001"))));
        listeVorher = liste(m);
        qortest::waehle(m, m->mnuFile, m->mnuFileImportAuftraege);
    } else {
        fenster = qortest::protokollfensterOeffnen(m, QStringLiteral("Motor M1"));
        QVERIFY(fenster);
        QCOMPARE(fenster->Zustand.Tag, QStringLiteral("0000000003"));
        const int zeilenVorher = fenster->gridModel->rowCount();
        // The items of the window's menu "&Komponente" are hidden by its
        // design: the command is their handler.
        const bool offen = qortest::wennModalesFenster([&] { fenster->mnuAnweisungenImport_Click(); },
                                                      QStringLiteral("frmProtokollTabelle"), [&] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            QVERIFY(p);
            ++picker;
            QCOMPARE(texte(p->lvListView), QStringList({QStringLiteral("Motor M1  -  0000000003"), kPumpenTabelle}));
            if (weg == QLatin1String("Positionen") || weg == QStringLiteral("Löschen")) schreiben(datei, kaputt);
            klickeTabelle(p, kPumpenTabelle);
            if (weg == QStringLiteral("Löschen")) {
                meldungen.antworte({vbYes});
                QTest::mouseClick(p->cmdLoeschen, Qt::LeftButton);
                QVERIFY(p->isVisible());
                QCOMPARE(texte(p->lvListView).contains(kPumpenTabelle), !heil);
                QTest::mouseClick(p->cmdCancle, Qt::LeftButton);
            } else {
                QTest::mouseClick(p->cmdOk, Qt::LeftButton);
            }
        });
        QCOMPARE(offen, weg != QLatin1String("Auswahl") || heil);
        if (!heil || weg == QStringLiteral("Löschen")) QCOMPARE(fenster->gridModel->rowCount(), zeilenVorher);
    }
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    QCOMPARE(dialog.beantwortet, 1);
    QCOMPARE(picker, (weg == QLatin1String("Auswahl") && !heil) || komponenten ? 0 : 1);

    const QStringList gemeldet = meldungen.meldungen();
    const QStringList geaendert = qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath()));
    const QString name = QFileInfo(datei).fileName();
    if (heil) {
        // The sound file is read whole: what it holds is stored.
        QCOMPARE(gemeldet.size(), weg == QStringLiteral("Löschen") ? 0 : 1);
        if (komponenten) {
            QVERIFY2(gemeldet.value(0).startsWith(QStringLiteral("Alle 25 Objekte und Auftragspositionen wurden übernommen")),
                     qPrintable(gemeldet.value(0)));
            const QString pumpe = fx.db()->scalar(QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] WHERE [Text] = 'Pumpe P1( 2)'")).toString();
            const QString motor = fx.db()->scalar(QStringLiteral("SELECT [FileIndex] FROM [ProtokollKopf] WHERE [Text] = 'Motor M1( 2)'")).toString();
            QCOMPARE(positionen(fx, pumpe), positionen(fx, QStringLiteral("0000000002")));
            QCOMPARE(positionen(fx, motor), positionen(fx, QStringLiteral("0000000003")));
            QCOMPARE(m->lvListView->itemCount(), 4);
        } else if (weg == QStringLiteral("Löschen")) {
            QCOMPARE(geaendert, QStringList());
            QCOMPARE(exchange::Tabellen(datei), QStringList({QStringLiteral("Motor M1  -  0000000003")}));
        } else {
            QCOMPARE(gemeldet.value(0), QStringLiteral("Alle 3 Positionen wurden übernommen"));
            const QStringList motor = positionen(fx, QStringLiteral("0000000003"));
            QCOMPARE(motor.mid(0, 3), QStringList({QStringLiteral("000001/0000 Pumpe"), QStringLiteral("000001/0010 Lager prüfen"),
                                                  QStringLiteral("000001/0020 Dichtung wechseln")}));
            QCOMPARE(motor.size(), 23);
        }
        return;
    }
    // One message, naming the file; nothing stored, nothing dropped.
    QVERIFY2(gemeldet.size() == 1, qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
    const bool keineDatenbank = schaden == QLatin1String("leer") || schaden == QLatin1String("Textdatei");
    const QString erwartet = keineDatenbank
                                 ? exchange::TextKeineImportdatei(datei)
                                 : QStringLiteral("Die Datei '%1' kann nicht gelesen werden: die Datei ist beschädigt.").arg(name);
    QVERIFY2(gemeldet.first().contains(erwartet), qPrintable(gemeldet.first()));
    QVERIFY2(gemeldet.first().contains(QString::number(keineDatenbank ? db::errUnrecognizedFormat : db::errDatabaseCorrupt)),
             qPrintable(gemeldet.first()));
    QCOMPARE(geaendert, QStringList());
    QCOMPARE(qortest::fileContents(datei), kaputt);
    if (komponenten) QCOMPARE(liste(m), listeVorher);
}

// A position export of three positions cut to 5,000 bytes, as an
// interrupted copy leaves it: its last page ends early, and SQLite reads its
// missing end as zeros. Refused before the picker shows, nothing stored.
void TstBeschaedigt::dreiPositionenAbgeschnitten()
{
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    anlage(fx);
    const QString datei = fx.folder() + QLatin1Char('/') + kPositionsDatei;
    QCOMPARE(exchange::PositionenExportieren(*fx.db(), QStringLiteral("0000000002"), datei, [] { return true; }),
             exchange::PositionsExport::Exportiert);
    QCOMPARE(QFileInfo(datei).size(), 8192);
    QVERIFY(QFile::resize(datei, 5000));
    const auto vorher = qortest::tabellenStand(fx.dbPath());

    qortest::EchteMeldungen meldungen;
    qortest::EchterDateidialog dialog(datei);
    frmMain* m = nullptr;
    frmProtokoll* fenster = qortest::protokollfensterOeffnen(m, QStringLiteral("Motor M1"));
    QVERIFY(fenster);
    const bool picker = qortest::wennModalesFenster([&] { fenster->mnuAnweisungenImport_Click(); },
                                                   QStringLiteral("frmProtokollTabelle"), [] {});
    QVERIFY(qortest::keineMeldungOffen());
    QVERIFY(!picker);
    QCOMPARE(meldungen.meldungen().size(), 1);
    QVERIFY2(meldungen.meldungen().first().contains(
                 QStringLiteral("Die Datei '%1' kann nicht gelesen werden: die Datei ist beschädigt.").arg(kPositionsDatei)),
             qPrintable(meldungen.meldungen().first()));
    QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
}

// OldQor.mdb damaged while the old-format window shows it: every command
// of the window says so in words of that file (not those of a damaged
// QOR.mdb, which send the user to the monthly copy), changes nothing and
// leaves the window as it was.
void TstBeschaedigt::altdateiBeschaedigt_data()
{
    QTest::addColumn<QString>("befehl");
    QTest::addColumn<QString>("schaden");
    for (const QString befehl : {"Tabelle", "Einlesen", "Verarbeiten", "NeuProt"})
        for (const QString& schaden : {QStringLiteral("letzte Seite"), QStringLiteral("ein Byte"), QStringLiteral("leer"),
                                       QStringLiteral("zufällige Seiten"), QStringLiteral("Textdatei")})
            QTest::newRow(qPrintable(befehl + QStringLiteral(": ") + schaden)) << befehl << schaden;
}

void TstBeschaedigt::altdateiBeschaedigt()
{
    QFETCH(QString, befehl);
    QFETCH(QString, schaden);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString alt = altdatei(fx, kGeblaese);
    const QString text = fx.folder() + QStringLiteral("/zusatz.txt");
    schreiben(text, "H1\r\n03\r\nS1\r\nA\r\n");
    frmMain* m = nullptr;
    exchange::frmImport* w = altformatFenster(m);
    QVERIFY(w);
    if (befehl == QLatin1String("Einlesen")) qortest::waehleMenuepunkt(w, QStringLiteral("&Import"), QStringLiteral("&Zusatz"));
    const QStringList fenster = altformatStand(w);
    QCOMPARE(fenster.value(4), befehl == QLatin1String("Einlesen") ? QString() : QStringLiteral("Gebläse"));
    const QByteArray kaputt = beschaedigen(schaden, qortest::fileContents(alt));
    schreiben(alt, kaputt);
    const auto vorher = qortest::tabellenStand(fx.dbPath());

    qortest::EchteMeldungen meldungen;
    meldungen.antworte({vbYes});
    qortest::EchterDateidialog dialog(text);
    altformatBefehl(w, befehl);
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    QCOMPARE(dialog.beantwortet, befehl == QLatin1String("Einlesen") ? 1 : 0);
    const QStringList gemeldet = meldungen.meldungen();
    QVERIFY2(gemeldet.size() == 1, qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
    QVERIFY2(gemeldet.first().contains(exchange::altformat::TextAltdateiBeschaedigt()), qPrintable(gemeldet.first()));
    QVERIFY2(gemeldet.first().contains(QStringLiteral("3343")), qPrintable(gemeldet.first()));
    QVERIFY(gemeldet.first().contains(QStringLiteral("'OldQor.mdb'")));
    QVERIFY(gemeldet.first().contains(QStringLiteral("QOR.mdb ist davon nicht betroffen")));
    QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
    QCOMPARE(qortest::fileContents(alt), kaputt);
    QCOMPARE(altformatStand(w), fenster);
    delete w;
}

// OldQor.mdb moved away, or another file put in its place, while the
// old-format window shows it: a command reads the file that lies there
// now, or says that it is gone, and never makes a new, empty one that a
// conversion would take for it.
void TstBeschaedigt::altdateiVerschobenOderErsetzt_data()
{
    QTest::addColumn<QString>("was");
    QTest::addColumn<QString>("befehl");
    for (const QString was : {"verschoben", "ersetzt"})
        for (const QString befehl : {"Verarbeiten", "Tabelle"})
            QTest::newRow(qPrintable(was + QStringLiteral(", ") + befehl)) << was << befehl;
}

void TstBeschaedigt::altdateiVerschobenOderErsetzt()
{
    QFETCH(QString, was);
    QFETCH(QString, befehl);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString alt = altdatei(fx, kGeblaese);
    // The other file: two headers of another plant.
    QTemporaryDir anderswo;
    QVERIFY(exchange::altformat::ErzeugeWennFehlt(anderswo.path()));
    const QString andere = anderswo.filePath(exchange::altformat::kDateiname);
    {
        auto a = db::Database::open(andere);
        exchange::altformat::Lesen(*a, QStringLiteral("ProtokollKopf"),
                                   QByteArray("H7\r\n98\r\n07\r\n\r\n\r\nK7\r\n01\r\nS7\r\nA\r\nKessel\r\n\r\n\r\n\r\n"
                                              "H8\r\n98\r\n08\r\n\r\n\r\nK8\r\n01\r\nS8\r\nA\r\nL\xfc" "fter\r\n\r\n\r\n\r\n"));
    }
    const QString beiseite = anderswo.filePath(QStringLiteral("OldQor-alt.mdb"));
    frmMain* m = nullptr;
    exchange::frmImport* w = altformatFenster(m);
    QVERIFY(w);
    const QStringList fenster = altformatStand(w);
    QCOMPARE(fenster.mid(4), QStringList{QStringLiteral("Gebläse")});
    QVERIFY(QFile::rename(alt, beiseite));
    if (was == QLatin1String("ersetzt")) QVERIFY(QFile::copy(andere, alt));
    const QByteArray alterInhalt = qortest::fileContents(beiseite);
    const auto vorher = qortest::tabellenStand(fx.dbPath());

    qortest::EchteMeldungen meldungen;
    altformatBefehl(w, befehl);
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    const QStringList gemeldet = meldungen.meldungen();
    QVERIFY2(gemeldet.size() == 1 || (gemeldet.isEmpty() && befehl == QLatin1String("Tabelle") && was == QLatin1String("ersetzt")),
             qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
    // The file moved away is never read or written again.
    QCOMPARE(qortest::fileContents(beiseite), alterInhalt);
    if (was == QLatin1String("verschoben")) {
        QVERIFY2(gemeldet.first().contains(exchange::altformat::TextAltdateiFehlt()), qPrintable(gemeldet.first()));
        QVERIFY(gemeldet.first().contains(QStringLiteral("3024")));
        QVERIFY(!QFile::exists(alt));
        QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
        QCOMPARE(altformatStand(w), fenster);
        // Put back, it is read again.
        QVERIFY(QFile::rename(beiseite, alt));
        meldungen.prompts.clear();
        meldungen.fragen.clear();
        altformatBefehl(w, befehl);
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(qortest::keineMeldungOffen());
        if (befehl == QLatin1String("Verarbeiten"))
            QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("4 Einträge wurden angelegt.")});
        else
            QCOMPARE(meldungen.meldungen(), QStringList());
        delete w;
        return;
    }
    // The file that lies there now is the one read and converted, and the
    // window shows it afterwards.
    auto neu = db::Database::open(alt);
    if (befehl == QLatin1String("Verarbeiten")) {
        QCOMPARE(gemeldet, QStringList{QStringLiteral("4 Einträge wurden angelegt.")});
        QStringList ordner;
        for (const auto& r : fx.db()->query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = 'ROOTProtok' "
                                                           "ORDER BY [FileIndex]")))
            ordner << r.value(0).toString();
        QCOMPARE(ordner, QStringList({QStringLiteral("Kessel"), QStringLiteral("Lüfter")}));
        QCOMPARE(neu->scalar(QStringLiteral("SELECT count(*) FROM [HilfsTabelle]")).toInt(), 2);
        QCOMPARE(altformatStand(w).mid(4), QStringList({QStringLiteral("Kessel"), QStringLiteral("Lüfter")}));
    } else {
        QCOMPARE(w->tabelle, QStringLiteral("Zusatz"));
        QCOMPARE(w->modell->rowCount(), 0);
        qortest::waehleMenuepunkt(w, QStringLiteral("&Import"), QStringLiteral("Protokoll&Kopf"));
        QCOMPARE(altformatStand(w).mid(4), QStringList({QStringLiteral("Kessel"), QStringLiteral("Lüfter")}));
        QCOMPARE(meldungen.meldungen(), QStringList());
    }
    delete w;
}

// A text file of the old format damaged as a copy or a disk leaves it, read
// into ProtokollKopf in the old-format window: a line missing in the
// middle, one line too many, a block of zero bytes (put in, or over lines),
// cut inside its last line or at the end of a line inside its last record.
// The file is refused whole with one message naming it (and the line where
// the values are seen shifted), nothing is stored, the grid
// stays as it was, and "&Verarbeiten" then makes nothing of it (no
// installation named "ID-…", no year "1949"). The sound file is read whole.
void TstBeschaedigt::beschaedigteTextdatei_data()
{
    namespace af = exchange::altformat;
    QTest::addColumn<QString>("schaden");
    QTest::addColumn<QString>("grund");   // the description's reason, after the file's name
    const QString kopf = QStringLiteral("ProtokollKopf");
    // The line missing or too many shifts the values after it: the first
    // one in a field of another form names its line.
    const QString zahl = QStringLiteral("eine Zahl (nur Ziffern)");
    // (Before StartWoche stands a number, after it a text: only a line
    // missing explains a text there; before BezugsJahr a text, after it a
    // number: only a line too many.)
    QTest::newRow("Zeile fehlt") << "Zeile fehlt"
                                 << af::TextFalscheForm(QStringLiteral("kopf.txt"), kopf, 1305, 101, "StartWoche", zahl, "K1",
                                                        af::Verschoben::Fehlt);
    QTest::newRow("Zeile zu viel") << "Zeile zu viel"
                                   << af::TextFalscheForm(QStringLiteral("kopf.txt"), kopf, 1302, 101, "BezugsJahr", zahl, "H0101",
                                                          af::Verschoben::ZuViel);
    QTest::newRow("Nullblock") << "Nullblock" << af::TextMitNullzeichen(QStringLiteral("kopf.txt"), 1300);
    QTest::newRow("Nullen statt Zeilen") << "Nullen statt Zeilen" << af::TextMitNullzeichen(QStringLiteral("kopf.txt"), 1300);
    QTest::newRow("in der letzten Zeile") << "in der letzten Zeile" << af::TextOhneZeilenende(QStringLiteral("kopf.txt"), 2600);
    QTest::newRow("im letzten Datensatz")
        << "im letzten Datensatz" << af::TextMittenImDatensatz(QStringLiteral("kopf.txt"), kopf, 2594, 13, 7);
    QTest::newRow("ganz") << "ganz" << QString();
}

void TstBeschaedigt::beschaedigteTextdatei()
{
    QFETCH(QString, schaden);
    QFETCH(QString, grund);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString alt = altdatei(fx, kGeblaese);
    const QString text = fx.folder() + QStringLiteral("/kopf.txt");
    const QByteArray kaputt = textBeschaedigen(schaden, kopfDatei(200));
    schreiben(text, kaputt);
    frmMain* m = nullptr;
    exchange::frmImport* w = altformatFenster(m);
    QVERIFY(w);
    const QStringList fenster = altformatStand(w);
    QCOMPARE(fenster.mid(4), QStringList{QStringLiteral("Gebläse")});
    const auto liveVorher = qortest::tabellenStand(fx.dbPath());
    const auto altVorher = qortest::tabellenStand(alt);

    qortest::EchteMeldungen meldungen;
    qortest::EchterDateidialog dialog(text);
    altformatBefehl(w, QStringLiteral("Einlesen"));
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    QCOMPARE(dialog.beantwortet, 1);
    const QStringList gemeldet = meldungen.meldungen();
    QVERIFY2(gemeldet.size() == 1, qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
    QCOMPARE(qortest::geaenderteTabellen(liveVorher, qortest::tabellenStand(fx.dbPath())), QStringList());
    if (grund.isEmpty()) {
        QCOMPARE(gemeldet.first(), QStringLiteral("200 von insgesamt 200 Datensätzen importiert"));
        QCOMPARE(w->modell->rowCount(), 201);
        delete w;
        return;
    }
    // In the frame of a damaged file: named, what became of the work, what
    // to do, the number.
    QCOMPARE(gemeldet.first(), textRahmen(3049, grund, db::Vorhaben::Aendern));
    QVERIFY(grund.startsWith(QStringLiteral("Die Datei 'kopf.txt' kann nicht gelesen werden: sie ist unvollständig oder "
                                            "beschädigt. ")));
    QVERIFY(gemeldet.first().contains(QStringLiteral("Es wurde nichts geändert.")));
    QVERIFY(gemeldet.first().endsWith(QStringLiteral(" (Fehler 3049).")));
    QCOMPARE(qortest::geaenderteTabellen(altVorher, qortest::tabellenStand(alt)), QStringList());
    QCOMPARE(altformatStand(w), fenster);

    // Converted afterwards: the header that was there before, nothing of the file.
    meldungen.prompts.clear();
    meldungen.fragen.clear();
    altformatBefehl(w, QStringLiteral("Verarbeiten"));
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    QCOMPARE(meldungen.meldungen(), QStringList{QStringLiteral("4 Einträge wurden angelegt.")});
    QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT count(*) FROM [ProtokollKopf] WHERE [Text] LIKE 'ID-*' OR [Text] LIKE "
                                            "'Kessel*' OR [BezugsJahr] = '1949'"))
                 .toInt(),
             0);
    delete w;
}

// A real Access (Jet 3) file whose size is no whole number of its 2048-byte
// pages, as an interrupted copy leaves it (or with a byte after its last
// page), through the same ways as the SQLite files: the component import,
// the position import's file choice, "&OK" and "&Löschen" in the picker
// after the file was cut while the picker showed it whole. Refused before
// the reading helper reads a row: one message naming the file, nothing
// stored, the file untouched.
void TstBeschaedigt::abgeschnitteneJetDatei_data()
{
    QTest::addColumn<QString>("weg");
    QTest::addColumn<int>("groesse");   // bytes of the file as it is read
    for (const QString weg : {"Komponenten", "Auswahl", "Positionen", "Löschen"}) {
        QTest::newRow(qPrintable(weg + QStringLiteral(": mittlere Seite"))) << weg << 40000;
        QTest::newRow(qPrintable(weg + QStringLiteral(": ein Byte"))) << weg << 83967;
        QTest::newRow(qPrintable(weg + QStringLiteral(": ein Byte mehr"))) << weg << 83969;
    }
}

void TstBeschaedigt::abgeschnitteneJetDatei()
{
    QFETCH(QString, weg);
    QFETCH(int, groesse);
    qortest::Fixture fx(qortest::Fixture::SampleRows);
    qortest::setExplorerGlobals();
    intKopfIndex = {0};
    const QString datei = fx.folder() + QStringLiteral("/zugeschickt.mdb");
    const QByteArray ganz =
        qortest::fileContents(qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/jet_memo_loop_export.mdb")));
    QCOMPARE(ganz.size(), 41 * 2048);
    QCOMPARE(ganz.mid(4, 15), QByteArray("Standard Jet DB"));
    const QByteArray kaputt = groesse <= ganz.size() ? ganz.left(groesse) : ganz + QByteArray(groesse - ganz.size(), '\0');
    const bool imAuswahlfenster = weg == QLatin1String("Positionen") || weg == QStringLiteral("Löschen");
    schreiben(datei, imAuswahlfenster ? ganz : kaputt);
    const auto vorher = qortest::tabellenStand(fx.dbPath());

    qortest::EchteMeldungen meldungen;
    qortest::EchterDateidialog dialog(datei);
    frmMain* m = nullptr;
    int picker = 0;
    if (weg == QLatin1String("Komponenten")) {
        m = qortest::openMainWindow(QStringLiteral("Administrator"));
        QVERIFY(QTest::qWaitForWindowExposed(m));
        QVERIFY(qortest::klickeOrdner(m, QuotedKey(QStringLiteral("0000000001"))));
        qortest::waehle(m, m->mnuFile, m->mnuFileImportAuftraege);
    } else {
        frmProtokoll* fenster = qortest::protokollfensterOeffnen(m, QStringLiteral("Motor M1"));
        QVERIFY(fenster);
        qortest::wennModalesFenster([&] { fenster->mnuAnweisungenImport_Click(); }, QStringLiteral("frmProtokollTabelle"), [&] {
            auto* p = qobject_cast<exchange::frmProtokollTabelle*>(QApplication::activeModalWidget());
            QVERIFY(p);
            ++picker;
            QCOMPARE(texte(p->lvListView), QStringList{exchange::kTabelleObjekte});
            schreiben(datei, kaputt);
            klickeTabelle(p, exchange::kTabelleObjekte);
            if (weg == QStringLiteral("Löschen")) {
                meldungen.antworte({vbYes});
                QTest::mouseClick(p->cmdLoeschen, Qt::LeftButton);
                QVERIFY(p->isVisible());
                QCOMPARE(texte(p->lvListView), QStringList{exchange::kTabelleObjekte});
                QTest::mouseClick(p->cmdCancle, Qt::LeftButton);
            } else {
                QTest::mouseClick(p->cmdOk, Qt::LeftButton);
            }
        });
    }
    QVERIFY(qortest::warteAufRuhe());
    QVERIFY(qortest::keineMeldungOffen());
    QCOMPARE(dialog.beantwortet, 1);
    QCOMPARE(picker, imAuswahlfenster ? 1 : 0);
    const QStringList gemeldet = meldungen.meldungen();
    QVERIFY2(gemeldet.size() == 1, qPrintable(meldungen.prompts.join(QStringLiteral(" | "))));
    QVERIFY2(gemeldet.first().contains(QStringLiteral("Die Datei 'zugeschickt.mdb' kann nicht gelesen werden: die Datei ist "
                                                      "beschädigt.")),
             qPrintable(gemeldet.first()));
    QVERIFY2(gemeldet.first().contains(QStringLiteral("3049")), qPrintable(gemeldet.first()));
    QCOMPARE(qortest::geaenderteTabellen(vorher, qortest::tabellenStand(fx.dbPath())), QStringList());
    QCOMPARE(qortest::fileContents(datei), kaputt);
}

QOR_TEST_MAIN(TstBeschaedigt)
#include "tst_beschaedigt.moc"
