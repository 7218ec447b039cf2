// A seeded random walk through every window of the program (tests/app/
// streifzug*.{h,cpp}): each window's walk runs in a process of its own over a
// copy of a plant, in the program's application object, for a number of
// steps. A crash, sanitizer report or Qt message of a broken state ends it;
// an unexpected-error message, a command left running, a failed command that
// stored, a command that dropped its input or acted on a row not chosen (also
// after another program changed the rows behind the window) is written down and the walk goes on, as the user does; the stored values
// are checked at its end. A finding names the seed, the window, the steps up
// to it, and prints the command line that replays it.
//
//   QOR_STREIFZUG_SAAT       the seed (default 4711)
//   QOR_STREIFZUG_SCHRITTE   steps per window (default 60)
//   QOR_STREIFZUG_FENSTER    the windows to walk: a window's name, or a part
//                            of the names ("Hauptfenster", "Katalog"), "*"
//                            every window; in
//                            gleicheSaatGleicherWeg the windows walked twice
//                            and compared, once on a made busy machine;
//                            a walk of chosen windows runs at a level that
//                            may give their commands
//   QOR_STREIFZUG_STUFE      the level of the walks (where a window takes
//                            it), as a finding's replay line names it
//   QOR_STREIFZUG_PARALLEL   walks at the same time
//   QOR_STREIFZUG_FUNDE      a folder that keeps every finding's report
//   QOR_STREIFZUG_BEHALTEN   keeps each walk's folder (program folder, protocol, output)
//   QOR_STREIFZUG_FEHLER     0: no failures; 1 (default): some steps meet a
//                            database held by another program or a full or
//                            failing disk
//   QOR_STREIFZUG_ANDERES_PROGRAMM
//                            0: no other program writes; 1 (default, with
//                            the failures): between some steps, and just
//                            before some commands on what they write,
//                            another program renumbers, deletes, copies or
//                            inserts rows behind the open windows, or
//                            rebuilds a table
//
// The last line of the output says how many windows and steps were walked
// with which seed. scripts/streifzug.sh runs long walks with fresh seeds.
#include <QtTest>

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <algorithm>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "core/anwendung.h"
#include "core/clock.h"
#include "core/frmSplash.h"
#include "core/messages.h"
#include "core/paths.h"
#include "core/settings.h"
#include "db/database.h"
#include "db/dberror.h"
#include "db/recordsetmodel.h"
#include "feedback/auftragsbaum.h"
#include "tests/app/streifzug.h"
#include "tests/app/streifzugabgleich.h"
#include "tests/app/streifzuganlage.h"
#include "tests/app/streifzugfehler.h"
#include "tests/app/streifzugfenster.h"
#include "tests/app/streifzugfremd.h"
#include "tests/app/streifzugquellen.h"
#include "tests/app/streifzugregeln.h"
#include "tests/app/streifzugstapel.h"
#include "tests/support/pruefsumme.h"
#include "tests/support/testsupport.h"

using namespace streifzug;

namespace {

constexpr quint64 kSaat = 4711;
constexpr int kSchritte = 60;
constexpr int kLetzteSchritte = 30;
// A walk whose protocol stands still this long has hung: a limit only a
// hang reaches, far beyond the longest step on the busiest machine (the
// suite beside a busy loop per processor).
#ifdef QOR_SANITIZE
constexpr int kParallel = 2;
constexpr int kStillstandMs = 600000;
#else
constexpr int kParallel = 3;
constexpr int kStillstandMs = 300000;
#endif

struct Lauf {
    Fenster fenster;
    Wahl wahl;
    quint64 saat = 0;   // the window's own seed
    int schritteSoll = 0;
    int bremseMs = 0;     // a busy machine, made (see kKindBremse)
    std::unique_ptr<QTemporaryDir> ordner;
    std::unique_ptr<QProcess> prozess;
    qint64 groesse = -1;
    QElapsedTimer ruhe;
    bool haengt = false;
    bool fertig = false;
    // Afterwards:
    int schritte = 0;
    QStringList alleSchritte;
    QStringList fragen;   // the questions answered, with the other program's changes while they waited
    QString grund;        // empty: no finding
    int befundSchritt = 0;   // the step of the first finding the walk wrote

    QString protokoll() const { return QDir(ordner->path()).filePath(QStringLiteral("streifzug.txt")); }
    QString programmordner() const { return QDir(ordner->path()).filePath(QStringLiteral("programm")); }
};

QString lies(const QString& pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool kopiereOrdner(const QString& von, const QString& nach)
{
    if (!QDir().mkpath(nach)) return false;
    for (const QString& n : QDir(von).entryList(QDir::Files))
        if (!QFile::copy(QDir(von).filePath(n), QDir(nach).filePath(n))) return false;
    return true;
}

// The part of the process's messages that tells why it ended: a
// sanitizer's report, an uncaught exception.
QString auszug(const QString& fehler)
{
    const QStringList zeilen = fehler.split(QLatin1Char('\n'));
    for (int i = 0; i < zeilen.size(); ++i) {
        const QString& z = zeilen[i];
        if (z.contains(QLatin1String("ERROR: AddressSanitizer")) || z.contains(QLatin1String("ERROR: LeakSanitizer")) ||
            z.contains(QLatin1String("runtime error:")) || z.contains(QLatin1String("AddressSanitizer:DEADLYSIGNAL")) ||
            z.contains(QLatin1String("terminate called")) || z.contains(QLatin1String("double free")) ||
            z.contains(QLatin1String("malloc(): ")) || z.contains(QLatin1String("corrupted")))
            return zeilen.mid(i, 40).join(QLatin1Char('\n'));
    }
    return QString();
}

// The files of a plant's folder, by name, with a checksum of their contents.
QMap<QString, QByteArray> ordnerStand(const QString& ordner)
{
    QMap<QString, QByteArray> l;
    for (const QString& n : QDir(ordner).entryList(QDir::Files)) {
        QFile f(QDir(ordner).filePath(n));
        l.insert(n, f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1) : QByteArray());
    }
    return l;
}

// What changed between two stands of a folder, in words.
QStringList ordnerAenderungen(const QMap<QString, QByteArray>& vorher, const QMap<QString, QByteArray>& nachher)
{
    QStringList l;
    for (auto it = vorher.cbegin(); it != vorher.cend(); ++it)
        if (!nachher.contains(it.key()))
            l << it.key() + QStringLiteral(" fehlt");
        else if (nachher.value(it.key()) != it.value())
            l << it.key() + QStringLiteral(" geändert");
    for (auto it = nachher.cbegin(); it != nachher.cend(); ++it)
        if (!vorher.contains(it.key())) l << it.key() + QStringLiteral(" neu");
    return l;
}

QString anlageName(const Wahl& w)
{
    return w.leer ? QStringLiteral("leere Anlage") : QStringLiteral("volle Anlage");
}

}  // namespace

class TestStreifzug : public QObject {
    Q_OBJECT

public:
    quint64 saat = kSaat;
    int gewandert = 0;
    int schritte = 0;
    int funde = 0;

private slots:
    void initTestCase()
    {
        stoerungenEinrichten();
        saat = qEnvironmentVariableIsSet("QOR_STREIFZUG_SAAT") ? qEnvironmentVariable("QOR_STREIFZUG_SAAT").toULongLong() : kSaat;
        schritteJeFenster_ = qEnvironmentVariableIsSet("QOR_STREIFZUG_SCHRITTE") ? qEnvironmentVariableIntValue("QOR_STREIFZUG_SCHRITTE")
                                                                               : kSchritte;
        parallel_ = qEnvironmentVariableIsSet("QOR_STREIFZUG_PARALLEL") ? qMax(1, qEnvironmentVariableIntValue("QOR_STREIFZUG_PARALLEL"))
                                                                       : kParallel;
        QVERIFY(anlagen_.isValid());
        voll_ = QDir(anlagen_.path()).filePath(QStringLiteral("voll"));
        leer_ = QDir(anlagen_.path()).filePath(QStringLiteral("leer"));
        QVERIFY(QDir().mkpath(voll_) && QDir().mkpath(leer_));
        const QString newdb = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qor-newdb"));
        const QString fehlerLeer = LegeLeereAnlageAn(leer_, newdb);
        QVERIFY2(fehlerLeer.isEmpty(), qPrintable(fehlerLeer));
        const QString fehlerVoll = LegeVolleAnlageAn(voll_);
        QVERIFY2(fehlerVoll.isEmpty(), qPrintable(fehlerVoll));
        LegeDateienAn(voll_, qortest::quelldatei(QStringLiteral("tests/exchange/fixtures/fremd/jet_columns_null.mdb")),
                      qortest::quelldatei(QStringLiteral("tests/mainwindow/fixtures/fremd/umlaut_text.wmf")));
        // Every file the file dialogs offer is there before the first walk
        // (a foreign file comes from the source tree's fixtures).
        for (const QString& n : angeboteneDateien(QString()))
            QVERIFY2(n.startsWith(QLatin1String("Fehlt.")) || QFileInfo::exists(QDir(voll_).filePath(n)),
                     qPrintable(n + QStringLiteral(" fehlt in der vollen Anlage; Quellordner: '") + qortest::quellordner() +
                                QLatin1Char('\'')));
        syncSettings();
        // The walks start from these folders; nothing of the making stays.
        msg::setHandler({});
        setClockForTests(QDateTime());
        setSplashWaitEnabled(true);
        setSettingsFile(QString());
        setProgramFolder(QString());
        db::Database::setProgramDatabasePath(QString());
        for (const QString& n : QDir(voll_).entryList(QDir::Files))
            if (!QFileInfo::exists(QDir(leer_).filePath(n)) && n != QLatin1String("QOR.ini"))
                QVERIFY(QFile::copy(QDir(voll_).filePath(n), QDir(leer_).filePath(n)));
        // Both plants obey the rules the walks check.
        for (const QString& ordner : {leer_, voll_}) {
            const QStringList befunde = pruefeDatenbank(QDir(ordner).filePath(QStringLiteral("QOR.mdb")));
            QVERIFY2(befunde.isEmpty(), qPrintable(ordner + QStringLiteral(": ") + befunde.join(QLatin1Char('\n'))));
        }
        standLeer_ = ordnerStand(leer_);
        standVoll_ = ordnerStand(voll_);
    }

    // The failures a step meets are real: while one is in place the
    // program's connection stores nothing, with the error a user would see
    // then, and the failure says it struck; afterwards the same change is
    // stored. A disk that fails from a later write on lets the earlier ones
    // through and strikes only a command that writes that often.
    void stoerungenWirken()
    {
        QTemporaryDir ordner;
        const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("QOR.mdb"));
        QVERIFY(QFile::copy(QDir(leer_).filePath(QStringLiteral("QOR.mdb")), pfad));
        db::Database::setProgramDatabasePath(pfad);
        auto d = db::Database::program();
        // A new table needs a page the file does not have yet.
        int n = 0;
        auto speichern = [&] {
            return qortest::errorOf([&] { d->execute(QStringLiteral("CREATE TABLE [Probe%1] ([Wert] TEXT)").arg(n)); });
        };
        for (const Stoerung art : {Stoerung::Gehalten, Stoerung::Voll, Stoerung::EinAusgabe}) {
            ++n;
            {
                const Stoerfall stoerung(art);
                QVERIFY2(stoerung.wirkt(), qPrintable(inWorten(art)));
                QCOMPARE(speichern(), art == Stoerung::Gehalten ? 3260 : art == Stoerung::Voll ? 3026 : 3043);
                QVERIFY(stoerung.getroffen());
            }
            QVERIFY(!d->tableExists(QStringLiteral("Probe%1").arg(n)));
            QCOMPARE(speichern(), 0);
        }
        {
            ++n;
            const Stoerfall spaet(Stoerung::Voll, 1000);
            QCOMPARE(speichern(), 0);
            QVERIFY(!spaet.getroffen());
        }
        d.reset();
        db::Database::setProgramDatabasePath(QString());
    }

    // The other program's changes do what they say, on a row of every table
    // behind a window of the full plant, in a process of its own, and leave
    // the stored values' rules whole:
    //   renumbered: the row keeps its rowid under a key no row held;
    //   deleted: no row holds the key;
    //   inserted before: the table rebuilt with the new rows first, the
    //   rows as they were after them, in their order; the row moved;
    //   replaced: another key under the row's rowid;
    //   rebuilt: every row under another rowid, the rows the same;
    //   old key taken: the row keeps its rowid under a key no row held, and
    //   another record (other values) holds the old key;
    //   written anew: another record (other values) holds the key, the row
    //   is gone;
    //   field changed: key and rowid kept, another value in a column besides
    //   the key;
    //   twin: the row keeps its rowid under a key no row held, and a copy
    //   with every value of it besides the key holds the old key.
    void anderesProgrammWirkt_data()
    {
        QTest::addColumn<QString>("tabelle");
        QTest::addColumn<QString>("wo");   // which row: the first the criterion finds
        QTest::addColumn<int>("art");
        using qortest::Eingriff;
        enum { U = int(Eingriff::Umgeschluesselt), L = int(Eingriff::Geloescht), E = int(Eingriff::Verschoben),
               R = int(Eingriff::Ersetzt), B = int(Eingriff::Umgebaut), A = int(Eingriff::AlterSchluesselBelegt),
               N = int(Eingriff::NeuGeschrieben), F = int(Eingriff::FeldGeaendert), Z = int(Eingriff::Zwilling) };
        const struct {
            const char* tabelle;
            const char* wo;
            QList<int> arten;
        } zeilen[] = {
            // A component with a position and orders; a folder with entries below it.
            {"ProtokollKopf", "[FileIndex] = '0000000016'", {U, L, E, R, B, A, N, F, Z}},
            {"ProtokollKopf", "[FileIndex] = '0000000013'", {L, R, N, Z}},
            {"Material", "[FileTyp] = 'F'", {E, N, F, Z}},
            {"ProtokollPositionen", "[TeNummer] = '0000000017' AND [Anweisung] = '0020'", {U, E, A, N, F, Z}},
            {"Auftrag", "[Anweisung] <> '0000'", {U, L, E, A, N, F, Z}},
            {"Erfassung", "1 = 1", {U, E, A, N, F, Z}},
            {"User", "[Name] = 'Meister'", {R, A, N, F, Z}},
            {"WartungsfreieZeit", "1 = 1", {U, R, F, Z}},
        };
        for (const auto& z : zeilen)
            for (int a : z.arten)
                QTest::addRow("%s %s: %s", z.tabelle, z.wo, qPrintable(qortest::inWorten(qortest::Eingriff(a))))
                    << QString::fromUtf8(z.tabelle) << QString::fromUtf8(z.wo) << a;
    }

    void anderesProgrammWirkt()
    {
        QFETCH(QString, tabelle);
        QFETCH(QString, wo);
        QFETCH(int, art);
        QTemporaryDir ordner;
        const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("QOR.mdb"));
        QVERIFY(QFile::copy(QDir(voll_).filePath(QStringLiteral("QOR.mdb")), pfad));
        db::Database::setProgramDatabasePath(pfad);
        const auto zurueck = qScopeGuard([] { db::Database::setProgramDatabasePath(QString()); });
        QStringList spalten;
        for (const QString& sp : schluesselSpalten(tabelle)) spalten << db::Database::quoteName(sp);
        qint64 rowid = 0;
        QString k;
        {
            const auto d = db::Database::open(pfad);
            const QList<QVariantList> r = d->query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid LIMIT 1")
                                                       .arg(spalten.join(QLatin1Char(',')), db::Database::quoteName(tabelle), wo));
            QVERIFY(!r.isEmpty());
            rowid = r[0].value(0).toLongLong();
            QStringList werte;
            for (int i = 1; i < r[0].size(); ++i) werte << r[0][i].toString();
            k = schluessel(werte);
        }
        auto stand = [&] {
            return qortest::zeilenStand(pfad, [&](const QString& t) { return t.compare(tabelle, Qt::CaseInsensitive) == 0; }).first();
        };
        auto zeileVon = [&](const qortest::Tabelleninhalt& t, qint64 id) {
            QStringList w;
            for (const QString& sp : schluesselSpalten(tabelle)) w << t.zeilen.value(id).value(int(t.spalten.indexOf(sp)));
            return schluessel(w);
        };
        const qortest::Tabelleninhalt vorher = stand();
        Zufall zufall(7);
        int nummer = 0;
        FremdeAenderung a;
        QVERIFY(planeFremdeAenderung(zufall, nummer, tabelle, k, qortest::Eingriff(art), &a));
        QVERIFY(!a.worte.isEmpty());
        QVERIFY(qortest::anderesProgrammSchreibt(pfad, a.anweisungen));
        const qortest::Tabelleninhalt nachher = stand();
        const QSet<QString> waren = schluesselDer(vorher, tabelle), sind = schluesselDer(nachher, tabelle);
        // The row's values besides its key.
        auto ohneSchluessel = [&](const qortest::Tabelleninhalt& t, qint64 id) {
            QStringList w = t.zeilen.value(id);
            for (const QString& sp : schluesselSpalten(tabelle)) w[int(t.spalten.indexOf(sp))].clear();
            return w;
        };
        auto zeileMit = [&](const qortest::Tabelleninhalt& t, const QString& schl) {
            for (auto it = t.zeilen.cbegin(); it != t.zeilen.cend(); ++it)
                if (zeileVon(t, it.key()) == schl) return it.key();
            return qint64(0);
        };
        switch (a.art) {
        case qortest::Eingriff::Umgeschluesselt:
            QVERIFY(!sind.contains(k));
            QVERIFY(!waren.contains(zeileVon(nachher, rowid)));
            QCOMPARE(nachher.zeilen.size(), vorher.zeilen.size());
            break;
        case qortest::Eingriff::Geloescht:
            QVERIFY(!sind.contains(k));
            QVERIFY(!nachher.zeilen.contains(rowid));
            break;
        case qortest::Eingriff::Verschoben: {
            // The new rows first, then the rows as they were, in their order.
            const int n = int(nachher.zeilen.size() - vorher.zeilen.size());
            QVERIFY(n >= 1);
            const QList<qint64> ids = nachher.zeilen.keys();
            for (int i = 0; i < n; ++i) QVERIFY(!waren.contains(zeileVon(nachher, ids[i])));
            QCOMPARE(nachher.zeilen.values().mid(n), vorher.zeilen.values());
            QVERIFY(sind.contains(k));
            QVERIFY(zeileVon(nachher, rowid) != k);
            break;
        }
        case qortest::Eingriff::Ersetzt:
            QVERIFY(!sind.contains(k));
            QVERIFY(!waren.contains(zeileVon(nachher, rowid)));
            QCOMPARE(nachher.zeilen.size(), vorher.zeilen.size());
            break;
        case qortest::Eingriff::Umgebaut: {
            QList<QStringList> a1 = vorher.zeilen.values(), a2 = nachher.zeilen.values();
            std::sort(a1.begin(), a1.end());
            std::sort(a2.begin(), a2.end());
            QCOMPARE(a2, a1);
            for (auto it = vorher.zeilen.cbegin(); it != vorher.zeilen.cend(); ++it)
                QVERIFY2(nachher.zeilen.value(it.key()) != it.value(), qPrintable(QString::number(it.key())));
            break;
        }
        case qortest::Eingriff::AlterSchluesselBelegt: {
            QVERIFY(!waren.contains(zeileVon(nachher, rowid)));
            QCOMPARE(ohneSchluessel(nachher, rowid), ohneSchluessel(vorher, rowid));
            const qint64 anderer = zeileMit(nachher, k);
            QVERIFY(anderer != 0 && anderer != rowid);
            QVERIFY(ohneSchluessel(nachher, anderer) != ohneSchluessel(vorher, rowid));
            QCOMPARE(nachher.zeilen.size(), vorher.zeilen.size() + 1);
            break;
        }
        case qortest::Eingriff::NeuGeschrieben: {
            const qint64 anderer = zeileMit(nachher, k);
            QVERIFY(anderer != 0);
            QVERIFY(ohneSchluessel(nachher, anderer) != ohneSchluessel(vorher, rowid));
            QVERIFY(!nachher.zeilen.values().contains(vorher.zeilen.value(rowid)));
            break;
        }
        case qortest::Eingriff::FeldGeaendert:
            QCOMPARE(zeileVon(nachher, rowid), k);
            QVERIFY(nachher.zeilen.value(rowid) != vorher.zeilen.value(rowid));
            QCOMPARE(nachher.zeilen.size(), vorher.zeilen.size());
            break;
        case qortest::Eingriff::Zwilling: {
            QVERIFY(!waren.contains(zeileVon(nachher, rowid)));
            QCOMPARE(ohneSchluessel(nachher, rowid), ohneSchluessel(vorher, rowid));
            const qint64 kopie = zeileMit(nachher, k);
            QVERIFY(kopie != 0 && kopie != rowid);
            QCOMPARE(ohneSchluessel(nachher, kopie), ohneSchluessel(vorher, rowid));
            QCOMPARE(nachher.zeilen.size(), vorher.zeilen.size() + 1);
            break;
        }
        default:
            QFAIL(qPrintable(qortest::inWorten(a.art)));
        }
        // A tree's folder with entries below it is renumbered, not deleted.
        if (wo.contains(QLatin1String("0000000013")) && qortest::Eingriff(art) != qortest::Eingriff::Verschoben && qortest::Eingriff(art) != qortest::Eingriff::Umgebaut)
            QVERIFY(a.art == qortest::Eingriff::Umgeschluesselt || a.art == qortest::Eingriff::AlterSchluesselBelegt ||
                    a.art == qortest::Eingriff::Zwilling);
        // The periods have no column besides their key: a record with other
        // values is another key there.
        if (tabelle == QLatin1String("WartungsfreieZeit")) QVERIFY(a.art != qortest::Eingriff::FeldGeaendert);
        const QStringList befunde = pruefeDatenbank(pfad);
        QVERIFY2(befunde.isEmpty(), qPrintable(befunde.join(QLatin1Char('\n'))));
    }

    // The other program's write counts by the rows it changed in the
    // database: none when its statements met no row, none for the rows of
    // a temporary table of its own, one for one row; a statement that fails
    // is no write.
    void anderesProgrammZaehltZeilen()
    {
        QTemporaryDir ordner;
        const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("QOR.mdb"));
        QVERIFY(QFile::copy(QDir(voll_).filePath(QStringLiteral("QOR.mdb")), pfad));
        const QString umbenennen = QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = ? WHERE [FileIndex] = ?");
        QCOMPARE(qortest::anderesProgrammAendert(pfad, {{umbenennen, {QStringLiteral("Fremd"), QStringLiteral("9999999999")}}}), 0);
        QCOMPARE(qortest::anderesProgrammAendert(pfad, {{umbenennen, {QStringLiteral("Fremd"), QStringLiteral("0000000016")}}}), 1);
        QCOMPARE(qortest::anderesProgrammAendert(
                     pfad, {{QStringLiteral("CREATE TEMP TABLE [Ablage] AS SELECT * FROM [ProtokollKopf]"), {}},
                            {QStringLiteral("UPDATE [Ablage] SET [Text] = 'x'"), {}},
                            {QStringLiteral("DROP TABLE [Ablage]"), {}}}),
                 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Das andere Programm schrieb nicht")));
        QCOMPARE(qortest::anderesProgrammAendert(pfad, {{QStringLiteral("UPDATE [Fehlt] SET [Text] = 'x'"), {}}}), -1);
    }

    // The feedback window's list of open orders keeps an order it reported,
    // showing the report, until the list is filled again: the walk counts
    // that row as read while the database holds it as shown, and no longer
    // once another program has changed it.
    void berichtetBleibtGelistet()
    {
        QTemporaryDir ordner;
        const QString pfad = QDir(ordner.path()).filePath(QStringLiteral("QOR.mdb"));
        QVERIFY(QFile::copy(QDir(voll_).filePath(QStringLiteral("QOR.mdb")), pfad));
        db::Database::setProgramDatabasePath(pfad);
        const auto zurueck = qScopeGuard([] { db::Database::setProgramDatabasePath(QString()); });
        const rueckmeldung::ListenAbfrage offen =
            rueckmeldung::AuftragsAbfrage({}, 1, {QStringLiteral("Administrator"), QString()});
        db::RecordsetModel m;
        m.setColumns({{QStringLiteral("TeIndex"), QStringLiteral("Komponente")},
                      {QStringLiteral("Woche"), QStringLiteral("Woche")},
                      {QStringLiteral("Anweisung"), QStringLiteral("Anweisung")},
                      {QStringLiteral("Text"), QStringLiteral("Text")},
                      {QStringLiteral("Rückmeldung"), QStringLiteral("Zurückgemeldet")}});
        m.setRecordset(db::Database::program()->openRecordset(offen.sql, db::RecordsetType::Dynaset, offen.params));
        QVERIFY(m.storedRowCount() > 1);
        QCOMPARE(berichteteBehalten(&m), QStringList());
        const QString schluessel = m.text(0, QStringLiteral("TeIndex")) + m.text(0, QStringLiteral("Woche")) +
                                   m.text(0, QStringLiteral("Anweisung"));
        // Reported through the list's record set, as the window writes it.
        db::Recordset& rs = m.recordset();
        rs.moveFirst();
        rs.edit();
        rs.setValue(QStringLiteral("Rückmeldung"), QStringLiteral("J"));
        rs.update();
        m.reload();
        QCOMPARE(m.text(0, QStringLiteral("Rückmeldung")), QStringLiteral("J"));
        QStringList zeile;
        for (int c = 0; c < m.columnCount(); ++c) zeile << m.index(0, c).data().toString();
        QCOMPARE(berichteteBehalten(&m), QStringList{zeile.join(QStringLiteral(" | "))});
        // Another program changes the order's text: the row shown is not what the database holds.
        QVERIFY(qortest::anderesProgrammSchreibt(
            pfad, {{QStringLiteral("UPDATE [Auftrag] SET [Text] = 'Fremd' WHERE [TeIndex] || [Woche] || [Anweisung] = ?"), {schluessel}}}));
        QCOMPARE(berichteteBehalten(&m), QStringList());
    }

    // The damaged files the walk offers in its file dialogs are damaged as
    // it says, and their sound counterparts sound: an export cut short is no
    // whole number of its pages, a text file with a line missing ends inside
    // a record of its table.
    void beschaedigteDateien()
    {
        const QDir d(voll_);
        for (const char* n : {"Objekte", "Positionen"}) {
            const QString ganz = d.filePath(QString::fromLatin1(n) + QStringLiteral(".mdb"));
            const QString kurz = d.filePath(QString::fromLatin1(n) + QStringLiteral("_abgeschnitten.mdb"));
            const QByteArray b = qortest::fileContents(kurz);
            QVERIFY2(b.startsWith("SQLite format 3"), n);
            QVERIFY2(b.size() % (quint8(b[16]) << 8 | quint8(b[17])) != 0, n);
            QCOMPARE(schadenDer(ganz, QString()), QString());
            QVERIFY(!schadenDer(kurz, QString()).isEmpty());
        }
        QVERIFY(!schadenDer(d.filePath(QStringLiteral("Fremd_abgeschnitten.mdb")), QString()).isEmpty());
        for (const QString t : {QStringLiteral("Objekt"), QStringLiteral("ProtokollKopf"), QStringLiteral("ProtokollPositionen")}) {
            QCOMPARE(schadenDer(d.filePath(t + QStringLiteral(".txt")), t), QString());
            QVERIFY2(!schadenDer(d.filePath(t + QStringLiteral("_Zeile_fehlt.txt")), t).isEmpty(), qPrintable(t));
        }
        QVERIFY(!schadenDer(d.filePath(QStringLiteral("ProtokollKopf_Nullbytes.txt")), QStringLiteral("ProtokollKopf")).isEmpty());
        for (const QString& n : angeboteneDateien(QString()))
            QVERIFY2(n.startsWith(QLatin1String("Fehlt.")) || QFileInfo::exists(d.filePath(n)), qPrintable(n));
    }

    // An error that leaves a handler reaches the walk's witness in the
    // program's last net, with the receiver, the event and the stack of its
    // throw, and the user still gets the program's message.
    void zeugeSiehtEntwichenenFehler()
    {
        class Werfer : public QObject {
        public:
            bool event(QEvent* e) override
            {
                if (e->type() == QEvent::User) db::raise(3260);
                return QObject::event(e);
            }
        };
        Werfer werfer;
        werfer.setObjectName(QStringLiteral("werfer"));
        QString empfaenger = QStringLiteral("-");
        QEvent::Type ereignis = QEvent::None;
        QStringList stapel;
        qortest::MessageRecorder meldungen;
        wuerfeAufzeichnen();
        Anwendung::setzeZeuge([&](QObject* o, QEvent::Type t) {
            empfaenger = o ? o->objectName() : QString();
            ereignis = t;
            stapel = wurfstapel();
        });
        QEvent e(QEvent::User);
        QCoreApplication::sendEvent(&werfer, &e);
        Anwendung::setzeZeuge({});
        QCOMPARE(empfaenger, QStringLiteral("werfer"));
        QCOMPARE(ereignis, QEvent::User);
        QVERIFY2(!stapel.isEmpty() && stapel.first().contains(QLatin1String("db::raise")), qPrintable(stapel.join(QLatin1Char('\n'))));
        QVERIFY2(stapel.last().contains(QLatin1String("Anwendung::notify")), qPrintable(stapel.join(QLatin1Char('\n'))));
        QCOMPARE(meldungen.count(), 1);
        // A failure of the moment in its one frame, not as an error to report.
        QCOMPARE(meldungen.last(), db::textWithNumber(3260, db::errorDescription(3260, QString(), db::Vorhaben::Aendern)));
    }

    // The same seed walks the same steps, on a quiet machine as on a busy
    // one: what a finding prints replays it. The busy machine is made: its
    // walk stands still after every step, longer than any delay of the
    // toolkit or the program that waits for the user's hand (a second click
    // on a selected row opens its name editor after the double-click time).
    // The administrator's main window for 20 steps; QOR_STREIFZUG_FENSTER
    // chooses other windows to compare, QOR_STREIFZUG_SCHRITTE their steps.
    void gleicheSaatGleicherWeg()
    {
        QList<Fenster> fenster = gewaehlteFenster();
        int schritte = schritteJeFenster_;
        if (!qEnvironmentVariableIsSet("QOR_STREIFZUG_FENSTER")) {
            fenster.clear();
            for (const Fenster& x : alleFenster())
                if (x.name == QLatin1String("Hauptfenster (Administrator)")) fenster << x;
            if (!qEnvironmentVariableIsSet("QOR_STREIFZUG_SCHRITTE")) schritte = 20;
        }
        QVERIFY(!fenster.isEmpty());
        QList<std::shared_ptr<Lauf>> laeufe;
        for (const Fenster& f : fenster) {
            laeufe << neuerLauf(f, schritte) << neuerLauf(f, schritte);
            laeufe.last()->bremseMs = QApplication::doubleClickInterval() + 300;
        }
        laufen(laeufe);
        if (QTest::currentTestFailed()) return;
        for (int i = 0; i + 1 < laeufe.size(); i += 2) {
            QVERIFY2(laeufe[i]->schritte > 0, qPrintable(laeufe[i]->fenster.name));
            if (laeufe[i + 1]->alleSchritte == laeufe[i]->alleSchritte) continue;
            int n = 0;
            while (n < laeufe[i]->alleSchritte.size() && laeufe[i]->alleSchritte.value(n) == laeufe[i + 1]->alleSchritte.value(n)) ++n;
            QFAIL(qPrintable(QStringLiteral("%1: ruhig '%2', beschäftigt '%3'")
                                 .arg(laeufe[i]->fenster.name, laeufe[i]->alleSchritte.value(n, QStringLiteral("(Ende)")),
                                      laeufe[i + 1]->alleSchritte.value(n, QStringLiteral("(Ende)")))));
        }
    }

    void streifzug()
    {
        QList<std::shared_ptr<Lauf>> laeufe;
        for (const Fenster& f : gewaehlteFenster()) laeufe << neuerLauf(f, schritteJeFenster_);
        QVERIFY2(!laeufe.isEmpty(), "no window's name contains QOR_STREIFZUG_FENSTER");
        laufen(laeufe);
        QStringList berichte;
        for (const auto& l : laeufe) {
            ++gewandert;
            schritte += l->schritte;
            qInfo("%s (Stufe %s, %s): %d Schritte%s", qPrintable(l->fenster.name), qPrintable(l->wahl.stufe),
                  qPrintable(anlageName(l->wahl)), l->schritte, l->grund.isEmpty() ? "" : " – FUND");
            if (l->grund.isEmpty()) continue;
            ++funde;
            const QString b = bericht(*l);
            berichte << b;
            std::printf("\n%s\n\n", b.toUtf8().constData());
            std::fflush(stdout);
            const QString ablage = qEnvironmentVariable("QOR_STREIFZUG_FUNDE");
            if (!ablage.isEmpty() && QDir().mkpath(ablage)) {
                QString datei = QStringLiteral("%1-%2.txt").arg(saat).arg(l->fenster.name);
                datei.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
                QFile f(QDir(ablage).filePath(datei));
                if (f.open(QIODevice::WriteOnly))
                    f.write((b + QStringLiteral("\n\nAusgabe des Programms (Ende):\n") +
                             lies(QDir(l->ordner->path()).filePath(QStringLiteral("fehler.txt"))).right(20000))
                                .toUtf8());
            }
        }
        // The questions the walks met, each once, with what the other program
        // changed while they waited ("-" for nothing): scripts/streifzug.sh
        // gathers them over its runs, to show which questions met which changes.
        QMap<QString, QStringList> fragen;
        for (const auto& l : laeufe)
            for (const QString& f : l->fragen) {
                const QString arten = f.section(QStringLiteral(" | "), 0, 0);
                const QString frage = f.section(QStringLiteral(" | "), 1, 2);
                QStringList& bisher = fragen[frage];
                for (const QString& a : arten.split(QLatin1Char(',')))
                    if (!bisher.contains(a)) bisher << a;
            }
        for (auto it = fragen.cbegin(); it != fragen.cend(); ++it) {
            QStringList arten = it.value();
            if (arten.size() > 1) arten.removeAll(QStringLiteral("-"));
            arten.sort();
            std::printf("Frage: %s | %s\n", qPrintable(it.key()), qPrintable(arten.join(QLatin1Char(','))));
        }
        std::fflush(stdout);
        // The reports stand above, whole (a test's message is cut short).
        QVERIFY2(berichte.isEmpty(), qPrintable(QStringLiteral("%1 Funde: ").arg(berichte.size()) +
                                                berichte.join(QStringLiteral("; ")).left(400)));
    }

private:
    // The windows QOR_STREIFZUG_FENSTER names (its whole name, or a part of
    // the names), every window without it.
    static QList<Fenster> gewaehlteFenster()
    {
        const QString filter = qEnvironmentVariable("QOR_STREIFZUG_FENSTER");
        const bool genau =
            std::any_of(alleFenster().cbegin(), alleFenster().cend(), [&](const Fenster& x) { return x.name == filter; });
        QList<Fenster> l;
        for (const Fenster& f : alleFenster())
            if (filter.isEmpty() || filter == QLatin1String("*") ||
                (genau ? f.name == filter : f.name.contains(filter, Qt::CaseInsensitive)))
                l << f;
        return l;
    }

    std::shared_ptr<Lauf> neuerLauf(const Fenster& f, int schritte)
    {
        auto l = std::make_shared<Lauf>();
        l->fenster = f;
        const QString filter = qEnvironmentVariable("QOR_STREIFZUG_FENSTER");
        l->wahl = waehle(f, saat, !filter.isEmpty() && filter != QLatin1String("*"), qEnvironmentVariable("QOR_STREIFZUG_STUFE"));
        l->saat = saatFuer(saat, f.name);
        l->schritteSoll = schritte;
        return l;
    }

    bool starte(Lauf& l)
    {
        l.ordner = std::make_unique<QTemporaryDir>();
        if (qEnvironmentVariableIsSet("QOR_STREIFZUG_BEHALTEN")) {
            l.ordner->setAutoRemove(false);
            qInfo("%s: %s", qPrintable(l.fenster.name), qPrintable(l.ordner->path()));
        }
        if (!l.ordner->isValid() || !kopiereOrdner(l.wahl.leer ? leer_ : voll_, l.programmordner())) {
            l.grund = QStringLiteral("Der Programmordner des Laufs ließ sich nicht anlegen");
            l.fertig = true;
            return false;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kKind), l.fenster.name);
        env.insert(QString::fromLatin1(kKindSaat), QString::number(l.saat));
        env.insert(QString::fromLatin1(kKindSchritte), QString::number(l.schritteSoll));
        env.insert(QString::fromLatin1(kKindOrdner), l.programmordner());
        env.insert(QString::fromLatin1(kKindStufe), l.wahl.stufe);
        env.insert(QString::fromLatin1(kKindProtokoll), l.protokoll());
        if (l.bremseMs > 0) env.insert(QString::fromLatin1(kKindBremse), QString::number(l.bremseMs));
        // A report of undefined behaviour says where it happened.
        if (!env.contains(QStringLiteral("UBSAN_OPTIONS"))) env.insert(QStringLiteral("UBSAN_OPTIONS"), QStringLiteral("print_stacktrace=1"));
        // The same screen for every walk.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), l.ordner->path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(l.ordner->path()).filePath(QStringLiteral("config")));
        l.prozess = std::make_unique<QProcess>();
        l.prozess->setProcessEnvironment(env);
        l.prozess->setWorkingDirectory(l.ordner->path());
        l.prozess->setStandardOutputFile(QDir(l.ordner->path()).filePath(QStringLiteral("ausgabe.txt")));
        l.prozess->setStandardErrorFile(QDir(l.ordner->path()).filePath(QStringLiteral("fehler.txt")));
        l.prozess->start(QCoreApplication::applicationFilePath(), {});
        l.ruhe.start();
        return true;
    }

    // Runs the walks, parallel_ at a time; a walk whose protocol stands
    // still for too long is ended as hanging.
    void laufen(const QList<std::shared_ptr<Lauf>>& laeufe)
    {
        QEventLoop schleife;
        QTimer takt;
        int naechster = 0;
        auto weiter = [&] {
            int laufend = 0;
            for (const auto& l : laeufe) {
                if (!l->prozess || l->fertig) continue;
                if (l->prozess->state() == QProcess::NotRunning) {
                    auswerten(*l);
                    continue;
                }
                ++laufend;
                const qint64 g = QFileInfo(l->protokoll()).size();
                if (g != l->groesse) {
                    l->groesse = g;
                    l->ruhe.restart();
                } else if (l->ruhe.elapsed() > kStillstandMs) {
                    l->haengt = true;
                    l->prozess->kill();
                    l->prozess->waitForFinished(10000);
                }
            }
            while (laufend < parallel_ && naechster < laeufe.size())
                if (starte(*laeufe[naechster++])) ++laufend;
            if (laufend == 0 && naechster >= laeufe.size()) schleife.quit();
        };
        QObject::connect(&takt, &QTimer::timeout, &schleife, weiter);
        takt.start(100);
        weiter();
        schleife.exec();
        // Every walk works on its own copy of a plant: the plants it was
        // copied from stay as they were, for the walks and tests after it.
        QStringList geaendert;
        for (const QString& a : ordnerAenderungen(standVoll_, ordnerStand(voll_))) geaendert << QStringLiteral("volle Anlage: ") + a;
        for (const QString& a : ordnerAenderungen(standLeer_, ordnerStand(leer_))) geaendert << QStringLiteral("leere Anlage: ") + a;
        QVERIFY2(geaendert.isEmpty(), qPrintable(QStringLiteral("Ein Lauf hat die Vorlage geändert: ") + geaendert.join(QStringLiteral(", "))));
    }

    void auswerten(Lauf& l)
    {
        l.fertig = true;
        const QStringList zeilen = lies(l.protokoll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList befunde;
        bool ende = false;
        for (const QString& z : zeilen) {
            if (z.startsWith(QLatin1String("S "))) {
                l.alleSchritte << z.mid(2);
                ++l.schritte;
            } else if (z.startsWith(QLatin1String("B "))) {
                const QString rest = z.mid(2);
                const qsizetype blank = rest.indexOf(QLatin1Char(' '));
                if (befunde.isEmpty()) l.befundSchritt = rest.left(blank).toInt();
                befunde << QStringLiteral("Schritt %1: ").arg(rest.left(blank)) +
                               rest.mid(blank + 1).replace(QStringLiteral("\\n"), QStringLiteral("\n    "));
            } else if (z.startsWith(QLatin1String("F "))) {
                l.fragen << z.mid(2);
            } else if (z.startsWith(QLatin1String("E "))) {
                ende = true;
            }
        }
        const QString fehler = lies(QDir(l.ordner->path()).filePath(QStringLiteral("fehler.txt")));
        const QString bericht = auszug(fehler);
        if (l.haengt) {
            l.grund = QStringLiteral("Das Programm antwortet nicht mehr: %1 s ohne einen Schritt").arg(kStillstandMs / 1000);
        } else if (!befunde.isEmpty()) {
            l.grund = befunde.join(QLatin1Char('\n'));
        } else if (l.prozess->exitStatus() == QProcess::CrashExit) {
            l.grund = QStringLiteral("Absturz (Signal %1)").arg(l.prozess->exitCode());
        } else if (l.prozess->exitCode() != 0 || !bericht.isEmpty()) {
            l.grund = QStringLiteral("Das Programm endete mit Code %1").arg(l.prozess->exitCode());
        } else if (!ende) {
            l.grund = QStringLiteral("Der Lauf endete ohne Abschluss");
        } else {
            const QStringList regeln = pruefeDatenbank(QDir(l.programmordner()).filePath(QStringLiteral("QOR.mdb")));
            if (!regeln.isEmpty()) l.grund = QStringLiteral("Gespeicherte Werte: ") + regeln.join(QStringLiteral("\n  "));
        }
        if (l.grund.isEmpty()) return;
        if (!bericht.isEmpty()) {
            l.grund += QStringLiteral("\n") + bericht;
        } else {
            // The last messages of the program, without the platform's chatter.
            QStringList rest;
            for (const QString& z : fehler.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                if (!z.contains(QLatin1String("XDG_RUNTIME_DIR")) && !z.contains(QLatin1String("This plugin does not support")))
                    rest << z;
            if (!rest.isEmpty()) l.grund += QStringLiteral("\n") + rest.mid(qMax(0, int(rest.size()) - 12)).join(QLatin1Char('\n'));
        }
    }

    QString bericht(const Lauf& l) const
    {
        QStringList b;
        // The steps up to the first finding the walk wrote, else to its end.
        const int bis = l.befundSchritt > 0 ? qMin(l.befundSchritt, int(l.alleSchritte.size())) : int(l.alleSchritte.size());
        b << QStringLiteral("FUND im Fenster '%1' (Stufe %2, %3), Saat %4, Störungen %5, anderes Programm %6, %7:")
                 .arg(l.fenster.name, l.wahl.stufe, anlageName(l.wahl))
                 .arg(saat)
                 .arg(fehlerAn() ? QStringLiteral("an") : QStringLiteral("aus"), fremdAn() ? QStringLiteral("an") : QStringLiteral("aus"))
                 .arg(l.befundSchritt > 0 ? QStringLiteral("bei Schritt %1").arg(l.befundSchritt)
                                          : QStringLiteral("nach %1 Schritten").arg(l.schritte));
        for (const QString& z : l.grund.split(QLatin1Char('\n'))) b << QStringLiteral("  ") + z;
        b << QStringLiteral("  Die Schritte davor:");
        for (int i = qMax(0, bis - kLetzteSchritte); i < bis; ++i) b << QStringLiteral("    ") + l.alleSchritte[i];
        b << QStringLiteral("  Nachspielen:") << QStringLiteral("    ") + nachspielen(l);
        return b.join(QLatin1Char('\n'));
    }

    // The command line that walks this window again as it went: the
    // environment the test ran in, the seed, the steps, the window.
    QString nachspielen(const Lauf& l) const
    {
        auto wert = [](const QString& v) {
            static const QRegularExpression schlicht(QStringLiteral("^[A-Za-z0-9_./:=,+-]+$"));
            if (schlicht.match(v).hasMatch()) return v;
            return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
        };
        QStringList teile{QStringLiteral("QT_QPA_PLATFORM=offscreen")};
        for (const char* n : {"QOR_TEST_SOURCE_DIR", "QOR_BUILD_DIR", "XDG_CONFIG_HOME", "LSAN_OPTIONS", "ASAN_OPTIONS", "UBSAN_OPTIONS"})
            if (qEnvironmentVariableIsSet(n)) teile << QString::fromLatin1(n) + QLatin1Char('=') + wert(qEnvironmentVariable(n));
        teile << QStringLiteral("QOR_STREIFZUG_SAAT=%1").arg(saat) << QStringLiteral("QOR_STREIFZUG_SCHRITTE=%1").arg(l.schritteSoll)
              << QStringLiteral("QOR_STREIFZUG_FENSTER=") + wert(l.fenster.name)
              << QStringLiteral("QOR_STREIFZUG_STUFE=") + wert(l.wahl.stufe)
              << QStringLiteral("QOR_STREIFZUG_FEHLER=%1").arg(fehlerAn() ? 1 : 0)
              << QStringLiteral("QOR_STREIFZUG_ANDERES_PROGRAMM=%1").arg(fremdAn() ? 1 : 0)
              << wert(QCoreApplication::applicationFilePath()) << QStringLiteral("streifzug");
        return teile.join(QLatin1Char(' '));
    }

    QTemporaryDir anlagen_;
    QString voll_, leer_;
    QMap<QString, QByteArray> standVoll_, standLeer_;
    int schritteJeFenster_ = kSchritte;
    int parallel_ = kParallel;
};

int main(int argc, char* argv[])
{
    // The other program that holds a walk's database for a step.
    if (qortest::holdDatabaseIfAsked(argc, argv)) return 0;
    if (istKind()) return kindLauf(argc, argv);
    // Started by hand from a build folder inside the source tree (a replay
    // line without the test's environment): the fixtures lie above it.
    if (!qEnvironmentVariableIsSet("QOR_TEST_SOURCE_DIR"))
        for (QDir d = QFileInfo(QString::fromLocal8Bit(argv[0])).absoluteDir(); !d.isRoot(); d.cdUp())
            if (QFileInfo::exists(d.filePath(QStringLiteral("tests/app/tst_streifzug.cpp")))) {
                qputenv("QOR_TEST_SOURCE_DIR", QFile::encodeName(d.absolutePath()));
                break;
            }
    // Each walk is watched for a stall of its own (kStillstandMs): a walk that
    // hangs is a finding with its steps and the line that replays it, which
    // QtTest's limit for one test function must not cut short. In the
    // checking build the walk of every window also takes longer than those
    // five minutes. Parts of it as data rows would not help: Qt 6.4's
    // watchdog often misses the start of the next row or function and counts
    // on. CTest's limit for the whole test stays the last word.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT")) qputenv("QTEST_FUNCTION_TIMEOUT", "3600000");
    Anwendung app(argc, argv);
    TestStreifzug test;
    const int rc = QTest::qExec(&test, argc, argv);
    std::printf("Streifzug: %d Fenster, %d Schritte, Saat %llu, Störungen %s, anderes Programm %s, %d Funde\n", test.gewandert,
                test.schritte, static_cast<unsigned long long>(test.saat), fehlerAn() ? "an" : "aus", fremdAn() ? "an" : "aus",
                test.funde);
    return rc;
}

#include "tst_streifzug.moc"
