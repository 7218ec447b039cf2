// The one frame of the failures of the moment: another program holds the
// database (3260, 3045), the disk is full (3026) or fails (3043), or a row
// changed meanwhile (3167, 3197). Every formatter of error messages shows
// them as "<description> (Fehler 3260).", worded for what the command was
// about (a store keeps the input, a read says nothing was read, options
// taken back say so, an export that nothing was exported), never in the
// frames of the errors to report; any other error keeps its window's frame.
// A damaged file (3343, 3049) comes in the same frame, with what to do.
// Beside the formatters, the sources of such messages: a database another
// program holds at the login (3045, named without its folder), and the
// Excel exports on a full or failing disk (the workbook named, not its path).
#include <QDir>
#include <QFileInfo>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <dlfcn.h>

#include "core/errorreport.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/dateiwahl.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/suche.h"
#include "print/printerrors.h"
#include "protocols/positionspuffer.h"
#include "repairorders/erfassung.h"
#include "statistics/export.h"
#include "statistics/statistik.h"
#include "statistics/verteilung.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/support/testsupport.h"

// The disk under the workbooks: while g_plattenfehler holds an error number,
// every write through the C library's streams but the terminal's fails with
// it, as a full (ENOSPC) or failing (EIO) disk fails the writes of the
// library that packs a workbook.
namespace {
std::atomic<int> g_plattenfehler{0};
}

extern "C" size_t fwrite(const void* daten, size_t groesse, size_t anzahl, FILE* datei)
{
    using Fwrite = size_t (*)(const void*, size_t, size_t, FILE*);
    static const auto echt = reinterpret_cast<Fwrite>(dlsym(RTLD_NEXT, "fwrite"));
    const int fehler = g_plattenfehler.load();
    if (fehler != 0 && datei != stdout && datei != stderr) {
        errno = fehler;
        return 0;
    }
    return echt(daten, groesse, anzahl, datei);
}

namespace {

struct Plattenfehler {
    explicit Plattenfehler(int e) { g_plattenfehler = e; }
    ~Plattenfehler() { g_plattenfehler = 0; }
};

using db::Vorhaben;

const QList<std::pair<const char*, Vorhaben>> kVorhaben{
    {"Speichern", Vorhaben::Speichern}, {"Aendern", Vorhaben::Aendern},     {"Loeschen", Vorhaben::Loeschen},
    {"Lesen", Vorhaben::Lesen},         {"Optionen", Vorhaben::Optionen}, {"Exportieren", Vorhaben::Exportieren},
    {"Oeffnen", Vorhaben::Oeffnen},     {"NichtGeoeffnet", Vorhaben::NichtGeoeffnet}};

// What a message says of the user's work, for each vorhaben.
QString folge(Vorhaben v)
{
    switch (v) {
    case Vorhaben::Speichern: return QStringLiteral("Es wurde nichts gespeichert; was Sie eingegeben haben, bleibt erhalten.");
    case Vorhaben::Aendern: return QStringLiteral("Es wurde nichts geändert.");
    case Vorhaben::Loeschen: return QStringLiteral("Es wurde nichts gelöscht.");
    case Vorhaben::Lesen: return QStringLiteral("Es wurde nichts gelesen; das Fenster bleibt, wie es war.");
    case Vorhaben::Oeffnen: return QStringLiteral("Es wurde nichts gelesen.");
    case Vorhaben::NichtGeoeffnet: return QStringLiteral("Es wurde nichts gelesen, und das Fenster wurde nicht geöffnet.");
    case Vorhaben::Optionen:
        return QStringLiteral("Die geänderten Optionen wurden zurückgenommen; es gelten wieder die bisherigen.");
    case Vorhaben::Exportieren: return QStringLiteral("Es wurde nichts exportiert.");
    }
    return QString();
}

// The text every formatter gives an error, by its own frame: the one frame
// for a failure of the moment, the window's frame for any other.
QStringList alleFormatierer(int n, const QString& d, Vorhaben v)
{
    const db::DbError e(n, d);
    qortest::MessageRecorder gezeigt;
    statistik::FehlerMelden(n, d, QStringLiteral("Es ist ein Fehler aufgetreten. "), v);
    return {textStartError(n, d, v),
            textRefreshError(n, d, v),
            textErrorAborted(n, d, QStringLiteral("Kann Umbenennung nicht durchführen"), v),
            textUnexpectedError(n, d, v),
            mainwindow::suche::SearchErrorText(n, d, v),
            erfassung::TextFehlerErfassung(n, d, v),
            erfassung::TextFehlerEinzel(n, d, v),
            protokoll::MeldungFehlerNummer(e, v),
            gezeigt.last(),
            db::descriptionText(n, d, v)};
}

}  // namespace

class TestFehlerrahmen : public QObject {
    Q_OBJECT

private slots:
    void einRahmen_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<int>("vorhaben");
        const QString zeile = textZeileVeraltet(db::errRecordChanged, QStringLiteral("Pumpe P1"), Vorhaben::Loeschen);
        for (const auto& [name, v] : kVorhaben) {
            for (int n : {int(db::errLocked), int(db::errDatabaseInUse), 3026, 3043})
                QTest::addRow("%d %s", n, name) << n << db::errorDescription(n, QStringLiteral("QOR.mdb")) << int(v);
            QTest::addRow("3167 %s", name) << int(db::errRecordDeleted) << db::errorDescription(db::errRecordDeleted) << int(v);
            QTest::addRow("3197 veraltet %s", name) << int(db::errRecordChanged) << zeile << int(v);
        }
        // Not of the moment: each window's own frame.
        QTest::addRow("3021") << int(db::errNoCurrentRecord) << db::errorDescription(db::errNoCurrentRecord)
                              << int(Vorhaben::Lesen);
        QTest::addRow("3075") << int(db::errSyntaxInExpression) << QStringLiteral("Ungültiges Muster '[' in Abfrageausdruck.")
                              << int(Vorhaben::Speichern);
    }

    void einRahmen()
    {
        QFETCH(int, nummer);
        QFETCH(QString, beschreibung);
        QFETCH(int, vorhaben);
        const auto v = Vorhaben(vorhaben);
        const QStringList texte = alleFormatierer(nummer, beschreibung, v);
        const QString nr = QStringLiteral("(Fehler %1).").arg(nummer);
        if (!db::isMomentError(nummer)) {
            for (const QString& t : texte) {
                QVERIFY2(t.contains(beschreibung), qPrintable(t));
                QVERIFY2(!t.contains(nr), qPrintable(t));
            }
            for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8})
                QVERIFY2(texte[i].contains(QStringLiteral("Fehler Nummer")), qPrintable(texte[i]));
            return;
        }
        QString erwartet = db::textWithNumber(nummer, beschreibung);
        if (nummer != db::errRecordDeleted && nummer != db::errRecordChanged) {
            // The words for what the command was about.
            erwartet = db::textWithNumber(nummer, db::errorDescription(nummer, QStringLiteral("QOR.mdb"), v));
            QVERIFY2(erwartet.contains(folge(v)), qPrintable(erwartet));
            for (const auto& andere : kVorhaben)
                if (andere.second != v) QVERIFY2(!erwartet.contains(folge(andere.second)), qPrintable(erwartet));
            QVERIFY(erwartet.contains(QStringLiteral("'QOR.mdb'")));
        }
        QVERIFY(erwartet.endsWith(QStringLiteral(" ") + nr));
        for (int i = 0; i < texte.size(); ++i) {
            const QString& t = texte.at(i);
            QCOMPARE(t, i == 2 ? QStringLiteral("Kann Umbenennung nicht durchführen. ") + erwartet : erwartet);
            QCOMPARE(t.count(QStringLiteral("(Fehler ")), 1);
        }
        // A text in the frame stays as it is.
        QCOMPARE(db::textWithNumber(nummer, erwartet), erwartet);
    }

    // A damaged file in the same frame: what happened, naming the file
    // without its folder, what became of the user's work, what to do, and
    // the number once; in the words of every formatter of the foundation.
    // A description its reader worded itself keeps its window's frame.
    void beschaedigteDatei_data()
    {
        QTest::addColumn<int>("nummer");
        QTest::addColumn<QString>("beschreibung");
        QTest::addColumn<QStringList>("worte");   // empty: not in the frame
        const QString ordner = QStringLiteral("/srv/anlage/");
        QTest::newRow("3343 QOR.mdb")
            << int(db::errUnrecognizedFormat) << db::errorDescription(db::errUnrecognizedFormat, ordner + QStringLiteral("QOR.mdb"))
            << QStringList{QStringLiteral("Die Datenbank 'QOR.mdb' ist beschädigt oder keine Datenbank von QOR. "),
                           QStringLiteral("Monatskopie")};
        QTest::newRow("3343 eine andere Datenbank")
            << int(db::errUnrecognizedFormat)
            << db::errorDescription(db::errUnrecognizedFormat, ordner + QStringLiteral("QOR_202403.mdb"))
            << QStringList{QStringLiteral("Die Datei 'QOR_202403.mdb' ist beschädigt oder keine Datenbank, die QOR lesen kann. "),
                           QStringLiteral("Die Datenbank 'QOR.mdb' ist davon nicht betroffen.")};
        QTest::newRow("3049 eine abgeschnittene Importdatei")
            << int(db::errDatabaseCorrupt)
            << QStringLiteral("Die Datei 'Export Halle.mdb' kann nicht gelesen werden: die Datei ist beschädigt.")
            << QStringList{QStringLiteral("Die Datei 'Export Halle.mdb' kann nicht gelesen werden: die Datei ist beschädigt. "),
                           QStringLiteral("Die Datenbank 'QOR.mdb' ist davon nicht betroffen."),
                           QStringLiteral("noch einmal exportieren")};
        QTest::newRow("3343 in den Worten des Lesers")
            << int(db::errUnrecognizedFormat)
            << QStringLiteral("Die gewählte Datei 'x.mdb' ist keine Datenbank, die QOR lesen kann.") << QStringList();
        QTest::newRow("3049 ohne Datei") << int(db::errDatabaseCorrupt) << QStringLiteral("kaputt") << QStringList();
    }

    void beschaedigteDatei()
    {
        QFETCH(int, nummer);
        QFETCH(QString, beschreibung);
        QFETCH(QStringList, worte);
        for (const auto& [name, v] : kVorhaben) {
            const QStringList texte{textStartError(nummer, beschreibung, v), textRefreshError(nummer, beschreibung, v),
                                    textErrorAborted(nummer, beschreibung, QStringLiteral("Kann nicht importieren"), v),
                                    textUnexpectedError(nummer, beschreibung, v)};
            for (const QString& t : texte) {
                if (worte.isEmpty()) {
                    QVERIFY2(t.contains(QStringLiteral("Fehler Nummer: %1").arg(nummer)) && t.contains(beschreibung), qPrintable(t));
                    continue;
                }
                for (const QString& w : worte) QVERIFY2(t.contains(w), qPrintable(name + QStringLiteral(": ") + t));
                QVERIFY2(t.contains(folge(v)), qPrintable(name + QStringLiteral(": ") + t));
                QVERIFY2(t.endsWith(QStringLiteral(" (Fehler %1).").arg(nummer)), qPrintable(t));
                QCOMPARE(t.count(QStringLiteral("(Fehler ")), 1);
                QVERIFY2(!t.contains(QStringLiteral("/srv/")) && !t.contains(QStringLiteral("Beschreibung")), qPrintable(t));
            }
        }
    }

    // The start's message names the program's database and ends the
    // program; the login and every window say 3045 in the one frame, with
    // the file's name only, however the error came.
    void gehaltenBeimOeffnen()
    {
        qortest::Fixture fx;
        qortest::DatabaseHolder halter(fx.dbPath());
        QVERIFY(halter.holding());
        int nummer = 0;
        QString beschreibung;
        try {
            db::Database::open(fx.dbPath());
        } catch (const db::DbError& e) {
            nummer = e.number();
            beschreibung = e.description();
        }
        QCOMPARE(nummer, int(db::errDatabaseInUse));
        const QString anmeldung = textStartError(nummer, beschreibung, Vorhaben::Lesen);
        QCOMPARE(anmeldung, QStringLiteral("Die Datenbank 'QOR.mdb' wird von einem anderen Programm verwendet (etwa einer "
                                           "Datensicherung oder einem zweiten QOR). Es wurde nichts gelesen; das Fenster "
                                           "bleibt, wie es war. Bitte versuchen Sie es in einem Moment noch einmal "
                                           "(Fehler 3045)."));
        QVERIFY(!anmeldung.contains(QFileInfo(fx.dbPath()).absolutePath()));
        QVERIFY(textDatabaseInUse().endsWith(QStringLiteral("(Fehler 3045).")));
    }

    // Each Excel export on a disk that is full or fails: one message, the
    // common words of that failure naming the workbook (not its folder),
    // and no file left behind, not even a temporary one.
    void excelAufVollerPlatte_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<int>("fehler");
        for (const char* e : {"Komponenten", "Komponenten mit Auftragspositionen", "Statistikliste", "Aufwandsverteilung"}) {
            QTest::addRow("%s, Platte voll", e) << QString::fromLatin1(e) << ENOSPC;
            QTest::addRow("%s, Plattenfehler", e) << QString::fromLatin1(e) << EIO;
        }
    }

    void excelAufVollerPlatte()
    {
        QFETCH(QString, art);
        QFETCH(int, fehler);
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        const QDir ordner(fx.folder() + QStringLiteral("/ausgabe"));
        QVERIFY(ordner.mkpath(QStringLiteral(".")));
        const QString datei = ordner.filePath(QStringLiteral("Meine Liste.xlsx"));
        exchange::setDateiDialog([&](bool, const QString&, const QString&) { return datei; });
        const auto zurueck = qScopeGuard([] { exchange::setDateiDialog({}); });
        qortest::MessageRecorder meldungen;
        meldungen.answer({vbNo});   // no header rows
        frmMain* m = nullptr;
        if (art.startsWith(QLatin1String("Komponenten"))) {
            qortest::setExplorerGlobals();
            m = qortest::openMainWindow(QStringLiteral("Administrator"));
            QVERIFY(qortest::klickeOrdner(m, QuotedKey(QStringLiteral("0000000001"))));
            QVERIFY(qortest::klickeEintrag(m, QStringLiteral("Pumpe P1")));
        }
        const auto schliessen = qScopeGuard([] { delete frmMain::instance(); });
        const statistik::Statistikliste liste{{QStringLiteral("Kostenstelle"), QStringLiteral("Zeitaufwand")},
                                              {QStringLiteral("Kostenstelle"), QString()},
                                              {{QStringLiteral("4620"), QStringLiteral("12")}}};
        statistik::Wochen minuten{};
        minuten[1] = 90;
        {
            const Plattenfehler platte(fehler);
            if (art == QLatin1String("Komponenten"))
                qortest::waehle(m, m->mnuFile, m->mnuFileExportExcelObjekt);
            else if (art == QLatin1String("Komponenten mit Auftragspositionen"))
                qortest::waehle(m, m->mnuFile, m->mnuFileExportExcelAuftraege);
            else if (art == QLatin1String("Statistikliste"))
                QVERIFY(!statistik::ExportExcel({&liste, {}, QStringLiteral("Statistik"), QStringLiteral("Statistik"),
                                                 QString(), QStringLiteral("QOR_GeplanterAufwand.xlsx")}));
            else
                QVERIFY(!statistik::VerteilungExportieren(minuten));
        }
        const int nummer = fehler == ENOSPC ? 3026 : 3043;
        const QStringList gezeigt = meldungen.prompts();
        QCOMPARE(gezeigt.size(), 2);   // the question, then the failure
        QCOMPARE(gezeigt.last(), db::textWithNumber(nummer, db::errorDescription(nummer, QStringLiteral("Meine Liste.xlsx"),
                                                                                  Vorhaben::Exportieren)));
        QVERIFY(!gezeigt.last().contains(ordner.path()));
        QCOMPARE(ordner.entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList());
    }
};

QOR_QTEST_MAIN_MIT_HALTER(TestFehlerrahmen)

#include "tst_fehlerrahmen.moc"
