// The option store and the options dialog.
#include <QAction>
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/resource.h>

#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/modGlobal.h"
#include "core/options.h"
#include "core/settings.h"
#include "mainwindow/frmMain.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

// While it lives, no file of this process grows past the bytes given, as
// on a full disk: a write past them fails (EFBIG), and the signal the
// system sends for it is ignored.
class DateigroesseBegrenzt {
public:
    // Saves the current RLIMIT_FSIZE and SIGXFSZ handler, then lowers only the soft limit to
    // bytes. The hard limit stays as it was, so the destructor can raise the soft limit back.
    explicit DateigroesseBegrenzt(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &vorher_);
        // Ignoring SIGXFSZ makes the oversized write fail with EFBIG instead of ending the process
        // with the signal's default action.
        signal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit grenze = vorher_;
        grenze.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &grenze);
    }
    // The limit is restored before the handler. In the other order, a write still over the low
    // limit could raise SIGXFSZ with the old handler, which may end the process.
    ~DateigroesseBegrenzt()
    {
        ::setrlimit(RLIMIT_FSIZE, &vorher_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    // Holds the limits in force before construction; the destructor puts them back.
    rlimit vorher_{};
    // Holds the SIGXFSZ handler that was replaced; the destructor reinstalls it.
    void (*signal_)(int) = SIG_DFL;
};

using Stored = QMap<QString, QString>;
// Registers Stored as a metatype, which lets the data rows use it as a QTest column type.
Q_DECLARE_METATYPE(Stored)

namespace {

// init() sets this name as frmLogin::UserName, so section() is the section that LadeOptionen and
// options::save read and write.
const QString kUser = QStringLiteral("Meier");

QString section()
{
    return userSection(kUser, QStringLiteral("\\Optionen"));
}

// Writes each key and value into the test user's options section. An empty map writes nothing.
void store(const Stored& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) SaveSetting(section(), it.key(), it.value());
}

// Skips slot 0 of intKopfIndex. For example, {0, 12, 4, 17, 3, 1} gives {12, 4, 17, 3, 1}, and a
// list holding only slot 0 gives an empty list.
QList<int> columns()
{
    return QList<int>(intKopfIndex.begin() + 1, intKopfIndex.end());
}

// Lists, in ascending order, the fields 1 to 14 whose bolKopfFeld is set; fields 15 to 18 are
// never checked. For example, columns {9, 3, 15, 1, 14} give {1, 3, 9, 14}.
QList<int> flagged()
{
    QList<int> f;
    for (int n = 1; n <= 14; ++n)
        if (bolKopfFeld[n]) f << n;
    return f;
}

// The expected columns when no usable count is stored: every field from 1 to 18 in order.
QList<int> all18()
{
    QList<int> l;
    for (int i = 1; i <= 18; ++i) l << i;
    return l;
}

QStringList listRows(const QListWidget* l)
{
    QStringList rows;
    for (int i = 0; i < l->count(); ++i) rows << l->item(i)->text();
    return rows;
}

// Reads the first-column text of each top-level item, in display order.
QStringList sortRows(const QTreeWidget* t)
{
    QStringList rows;
    for (int i = 0; i < t->topLevelItemCount(); ++i) rows << t->topLevelItem(i)->text(0);
    return rows;
}

// Runs OptionsUpdated; act works on the shown dialog and must close it.
bool runDialog(const std::function<void(frmOptions*)>& act)
{
    // The single shot is queued before OptionsUpdated is called, so it fires inside the dialog's
    // modal loop, while the dialog is shown.
    QTimer::singleShot(0, [act] {
        // QPointer becomes null if act deletes the dialog, so the closing check afterwards does
        // not touch a freed widget.
        QPointer<frmOptions> w = frmOptions::instance();
        if (!w || !w->isVisible()) {
            QFAIL("the options dialog is not shown");
            return;
        }
        act(w);
        // A failed check inside act must not leave the dialog waiting.
        if (w && w->isVisible()) w->cmdCancel->click();
    });
    return frmOptions::OptionsUpdated();
}

// The four ways the dialog can be closed. Only ByOK is expected to apply and store anything.
enum Closing { ByOK, ByAbbrechen, ByEsc, ByCloseBox };

void closeDialog(frmOptions* w, int how)
{
    switch (how) {
    case ByOK: w->cmdOK->click(); break;
    case ByAbbrechen: w->cmdCancel->click(); break;
    // Esc is sent as a key click to the dialog itself, as a user pressing it would.
    case ByEsc: QTest::keyClick(w, Qt::Key_Escape); break;
    // close() goes the same way as the title bar's close box.
    case ByCloseBox: w->close(); break;
    }
}

}  // namespace

class TestOptions : public QObject {
    Q_OBJECT

private slots:
    // Every test runs as user Meier at level Master, a level that may open the options.
    void init()
    {
        frmLogin::UserName = kUser;
        frmLogin::UserLevel = QStringLiteral("Master");
    }

    // Deletes the dialog after each test, so the next test opens a fresh one with its default tab.
    // Deleting null is harmless.
    void cleanup() { delete frmOptions::instance(); }

    // Valid indexes are 1 to 18, and 0 and 19 give empty names. The stored field name can differ
    // from the shown name: field 10 is stored as WIVerantwortlicher and shown as Inspekteur.
    void fieldTable()
    {
        QCOMPARE(options::fieldName(10), QStringLiteral("WIVerantwortlicher"));
        QCOMPARE(options::displayName(10), QStringLiteral("Inspekteur"));
        QCOMPARE(options::displayName(11), QStringLiteral("WI-Steuerung"));
        QCOMPARE(options::fieldName(18), QStringLiteral("KeineWartungWocheBis2"));
        QCOMPARE(options::displayName(15), QStringLiteral("VonWoche1"));
        QVERIFY(options::fieldName(0).isEmpty());
        QVERIFY(options::fieldName(19).isEmpty());
    }

    void load_data()
    {
        QTest::addColumn<Stored>("stored");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("groupChange");
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<int>("format");
        // Six empty entries, one per position Kopfwechsel1 to Kopfwechsel6, for rows that store no
        // group changes.
        const QStringList none(6, QString());

        QTest::newRow("nothing stored") << Stored{} << all18() << QList<int>{} << none << QStringList{} << 1;
        QTest::newRow("count 0: no columns") << Stored{{"KopfIndexAnzahl", "0"}} << QList<int>{} << QList<int>{} << none
                                             << QStringList{} << 1;
        // Only as many keys as the count are read: keys 6 to 10 remain but are ignored. Fields 1,
        // 3, 9 and 14 are flagged; 15 is above 14.
        QTest::newRow("count 5 with stale keys 6-10")
            << Stored{{"KopfIndexAnzahl", "5"}, {"KopfIndex 1", "9"},  {"KopfIndex 2", "3"}, {"KopfIndex 3", "15"},
                      {"KopfIndex 4", "1"},      {"KopfIndex 5", "14"}, {"KopfIndex 6", "4"}, {"KopfIndex 7", "5"},
                      {"KopfIndex 8", "6"},      {"KopfIndex 9", "7"},  {"KopfIndex 10", "8"}}
            << QList<int>{9, 3, 15, 1, 14} << QList<int>{1, 3, 9, 14} << none << QStringList{} << 1;
        // A missing key is skipped rather than ending the list. Count 6 with only keys 2 and 5
        // gives {4, 2}.
        QTest::newRow("count beyond the stored keys")
            << Stored{{"KopfIndexAnzahl", "6"}, {"KopfIndex 2", "4"}, {"KopfIndex 5", "2"}} << QList<int>{4, 2}
            << QList<int>{2, 4} << none << QStringList{} << 1;
        // Dropped are 19 (out of range), "abc", the repeated 5, 0, -2 and 70000. " 7 " is read as
        // 7. KopfIndex08 and KopfIndex9 are not the key names read, so they add nothing.
        QTest::newRow("invalid column entries dropped")
            << Stored{{"KopfIndexAnzahl", "8"}, {"KopfIndex 1", "5"},  {"KopfIndex 2", "19"}, {"KopfIndex 3", "abc"},
                      {"KopfIndex 4", "5"},      {"KopfIndex 5", "0"},  {"KopfIndex 6", "-2"}, {"KopfIndex 7", "70000"},
                      {"KopfIndex 8", " 7 "},    {"KopfIndex08", "8"},  {"KopfIndex9", "9"}}
            << QList<int>{5, 7} << QList<int>{5, 7} << none << QStringList{} << 1;
        // A count that is not a number, exceeds 16 bits or is negative counts as nothing stored,
        // so all 18 columns are loaded.
        QTest::newRow("count not a number") << Stored{{"KopfIndexAnzahl", "zwei"}, {"KopfIndex 1", "3"}} << all18()
                                            << QList<int>{} << none << QStringList{} << 1;
        QTest::newRow("count beyond 16 bits") << Stored{{"KopfIndexAnzahl", "99999"}, {"KopfIndex 1", "3"}} << all18()
                                              << QList<int>{} << none << QStringList{} << 1;
        QTest::newRow("negative count") << Stored{{"KopfIndexAnzahl", "-1"}, {"KopfIndex 1", "3"}} << all18()
                                        << QList<int>{} << none << QStringList{} << 1;
        // A value is kept only where it is that position's own name, matched with case.
        // "Kostenstelle" at 2 and "kostenstelle" at 3 give empty entries.
        QTest::newRow("group changes only at their own position")
            << Stored{{"Kopfwechsel1", "BetriebszustandXL"}, {"Kopfwechsel2", "Kostenstelle"},
                      {"Kopfwechsel3", "kostenstelle"},      {"Kopfwechsel5", "Option1"},
                      {"Kopfwechsel6", "TeIndex"}}
            << all18() << QList<int>{}
            << QStringList{"BetriebszustandXL", "", "", "", "Option1", "TeIndex"} << QStringList{} << 1;
        // The count is 6, so key 7 is never read and key 6 is missing. "Bogus", the second "Typ"
        // and "typ" are dropped, leaving Typ and Text.
        QTest::newRow("sort fields: unknown, repeated and missing dropped")
            << Stored{{"AuftragsortierungAnzahl", "6"}, {"Auftragsortierung 1", "Typ"},  {"Auftragsortierung 2", "Bogus"},
                      {"Auftragsortierung 3", "Typ"},    {"Auftragsortierung 4", "Text"}, {"Auftragsortierung 5", "typ"},
                      {"Auftragsortierung 7", "IdentNr"}}
            << all18() << QList<int>{} << none << QStringList{"Typ", "Text"} << 1;
        QTest::newRow("sort count not a number") << Stored{{"AuftragsortierungAnzahl", "x"}, {"Auftragsortierung 1", "Typ"}}
                                                 << all18() << QList<int>{} << none << QStringList{} << 1;
        // Only 2 gives landscape. Any other value, including 3 or text, gives 1.
        QTest::newRow("landscape") << Stored{{"DruckFormat", "2"}} << all18() << QList<int>{} << none << QStringList{} << 2;
        QTest::newRow("format 3 is portrait") << Stored{{"DruckFormat", "3"}} << all18() << QList<int>{} << none
                                              << QStringList{} << 1;
        QTest::newRow("format not a number") << Stored{{"DruckFormat", "quer"}} << all18() << QList<int>{} << none
                                             << QStringList{} << 1;
    }

    void load()
    {
        QFETCH(Stored, stored);
        qortest::Fixture fx;
        store(stored);
        // Another user's options are not read.
        SaveSetting(userSection(QStringLiteral("Anders"), QStringLiteral("\\Optionen")), QStringLiteral("KopfIndexAnzahl"),
                    QStringLiteral("1"));
        frmOptions::LadeOptionen();
        // There are 19 slots, so fields 1 to 18 are indexed directly and slot 0 is unused.
        QCOMPARE(strStammdatenFelder.size(), 19);
        QCOMPARE(strStammdatenFelder[1], QStringLiteral("BezugsWoche"));
        QCOMPARE(strStammdatenFelder[11], QStringLiteral("AnlagenVerantwortlicher"));
        QTEST(columns(), "columns");
        QTEST(flagged(), "flags");
        // mid(1) drops the unused slot 0 of both lists.
        QTEST(strOptionKopfwechselListe.mid(1), "groupChange");
        QTEST(strOptionAuftragsortierung.mid(1), "sort");
        QTEST(intOptionDruckFormat, "format");
    }

    // The first save writes KopfIndex 1 to 10. The second save, with five columns, rewrites the
    // count and keys 1 to 5 and leaves 6 to 10, which the count then hides on load.
    void saveWritesTheKeysAndKeepsOldOnes()
    {
        qortest::Fixture fx;
        frmOptions::LadeOptionen();
        intKopfIndex = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        options::save();
        intKopfIndex = {0, 12, 4, 17, 3, 1};
        strOptionKopfwechselListe = {QString(), QStringLiteral("BetriebszustandXL"), QString(), QString(), QString(),
                                     QString(), QStringLiteral("TeIndex")};
        strOptionAuftragsortierung = {QString(), QStringLiteral("Standort"), QStringLiteral("IdentNr")};
        intOptionDruckFormat = 2;
        options::save();

        const QString sec = section();
        const QStringList keys = GetSettingKeys(sec);
        for (const char* k : {"KopfIndexAnzahl", "KopfIndex 1", "KopfIndex 10", "Kopfwechsel1", "Kopfwechsel6",
                              "AuftragsortierungAnzahl", "Auftragsortierung 1", "Auftragsortierung 2", "DruckFormat"})
            QVERIFY2(keys.contains(QString::fromLatin1(k)), k);
        QCOMPARE(GetSetting(sec, QStringLiteral("KopfIndexAnzahl")), QStringLiteral("5"));
        QCOMPARE(GetSetting(sec, QStringLiteral("KopfIndex 1")), QStringLiteral("12"));
        QCOMPARE(GetSetting(sec, QStringLiteral("KopfIndex 10")), QStringLiteral("10"));   // never deleted
        QCOMPARE(GetSetting(sec, QStringLiteral("Kopfwechsel1")), QStringLiteral("BetriebszustandXL"));
        // The default "absent" is not returned, so Kopfwechsel2 is written as an empty value
        // rather than left out.
        QCOMPARE(GetSetting(sec, QStringLiteral("Kopfwechsel2"), QStringLiteral("absent")), QString());
        QCOMPARE(GetSetting(sec, QStringLiteral("Auftragsortierung 2")), QStringLiteral("IdentNr"));
        QCOMPARE(GetSetting(sec, QStringLiteral("DruckFormat")), QStringLiteral("2"));

        frmOptions::LadeOptionen();
        QCOMPARE(columns(), (QList<int>{12, 4, 17, 3, 1}));
        // Of columns 12, 4, 17, 3 and 1, only 17 lies above 14, so the flagged fields are {1, 3,
        // 4, 12}.
        QCOMPARE(flagged(), (QList<int>{1, 3, 4, 12}));
        QCOMPARE(strOptionKopfwechselListe[6], QStringLiteral("TeIndex"));
        QCOMPARE(strOptionAuftragsortierung.mid(1), (QStringList{"Standort", "IdentNr"}));
        QCOMPARE(intOptionDruckFormat, 2);
    }

    // Names with a backslash and ".." or with a slash must not resolve to Meier's section. The
    // format stays at its default of 1, not Meier's 2.
    void userNamesCannotReachOtherSections()
    {
        qortest::Fixture fx;
        SaveSetting(userSection(QStringLiteral("Meier"), QStringLiteral("\\Optionen")), QStringLiteral("DruckFormat"),
                    QStringLiteral("2"));
        frmLogin::UserName = QStringLiteral("x\\..\\Meier");
        frmOptions::LadeOptionen();
        QCOMPARE(intOptionDruckFormat, 1);
        frmLogin::UserName = QStringLiteral("Meier/Optionen");
        frmOptions::LadeOptionen();
        QCOMPARE(intOptionDruckFormat, 1);
    }

    // Values written are read back at once and reach the file, also when
    // the store moves to another file; a group begun for one value never
    // leaks into the next key.
    void storeReachesTheFile()
    {
        qortest::Fixture fx;
        const QString datei = settingsFile();
        // The backslash in "A\\env" is stored as the nested group A/env in the INI file, as the
        // read at the next step shows.
        SaveSetting(QStringLiteral("A\\env"), QStringLiteral("Breite"), QStringLiteral("4500"));
        SaveSetting(QStringLiteral("B"), QStringLiteral("Hoehe"), QStringLiteral("300"));
        QCOMPARE(GetSetting(QStringLiteral("A\\env"), QStringLiteral("Breite")), QStringLiteral("4500"));
        QCOMPARE(GetSettingKeys(QStringLiteral("B")), QStringList{QStringLiteral("Hoehe")});
        // A key stored under another section is not found here, so the given default comes back.
        QCOMPARE(GetSetting(QStringLiteral("A\\env"), QStringLiteral("Hoehe"), QStringLiteral("-")), QStringLiteral("-"));
        syncSettings();
        QSettings gelesen(datei, QSettings::IniFormat);
        QCOMPARE(gelesen.value(QStringLiteral("A/env/Breite")).toString(), QStringLiteral("4500"));
        QCOMPARE(gelesen.value(QStringLiteral("B/Hoehe")).toString(), QStringLiteral("300"));

        SaveSetting(QStringLiteral("B"), QStringLiteral("Hoehe"), QStringLiteral("310"));
        QTemporaryDir anderer;
        setSettingsFile(anderer.filePath(QStringLiteral("x.ini")));   // the old file is written first
        // The new file does not hold the old values, so the default is returned.
        QCOMPARE(GetSetting(QStringLiteral("B"), QStringLiteral("Hoehe"), QStringLiteral("-")), QStringLiteral("-"));
        QSettings alt(datei, QSettings::IniFormat);
        QCOMPARE(alt.value(QStringLiteral("B/Hoehe")).toString(), QStringLiteral("310"));
        // Points the store back at the original file for the rest of the test.
        setSettingsFile(datei);
    }

    // Settings that cannot be written, because the settings folder cannot
    // be made or the disk takes no more: said once, in the real message
    // window, naming the file; what was set is read back for the rest of
    // the session; the file written before stays as it was, and the next
    // write once the disk takes it again stores everything.
    void einstellungenNichtGeschrieben_data()
    {
        QTest::addColumn<bool>("ordnerFehlt");
        QTest::newRow("Ordner kann nicht angelegt werden") << true;
        QTest::newRow("Datenträger nimmt nichts mehr") << false;
    }
    void einstellungenNichtGeschrieben()
    {
        QFETCH(bool, ordnerFehlt);
        qortest::Fixture fx;
        const QString vorher = settingsFile();
        const auto zurueck = qScopeGuard([&] { setSettingsFile(vorher); });
        QTemporaryDir tmp;
        // A folder that cannot be made: a file stands in its place.
        if (ordnerFehlt) {
            QFile f(tmp.filePath(QStringLiteral("Einstellungen")));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString datei = tmp.filePath(ordnerFehlt ? QStringLiteral("Einstellungen/QOR.ini") : QStringLiteral("QOR.ini"));
        setSettingsFile(datei);
        // In the disk-full case, a first value is written and synced while writing still works.
        // Its bytes are the reference that the failed writes must leave unchanged.
        const QByteArray gespeichert = [&] {
            if (ordnerFehlt) return QByteArray();
            SaveSetting(QStringLiteral("A"), QStringLiteral("Alt"), QStringLiteral("1"));
            syncSettings();
            return qortest::fileContents(datei);
        }();
        QCOMPARE(gespeichert.isEmpty(), ordnerFehlt);
        {
            // The disk takes no more: no file of the process grows past a
            // few bytes (and the signal for it is not the end of the process).
            std::optional<DateigroesseBegrenzt> voll;
            // 16 bytes is far below the 4000-character value, so writing the file must fail.
            if (!ordnerFehlt) voll.emplace(16);
            qortest::EchteMeldungen meldungen;
            SaveSetting(QStringLiteral("A"), QStringLiteral("Breite"), QString(4000, QLatin1Char('9')));
            SaveSetting(QStringLiteral("B"), QStringLiteral("Hoehe"), QStringLiteral("300"));
            // The second and third writes must add no message: after waiting for the first message
            // and for idle, exactly one message is expected below.
            QVERIFY(qortest::warteBis([&] { return !meldungen.prompts.isEmpty(); }));
            QVERIFY(qortest::warteAufRuhe());
            SaveSetting(QStringLiteral("B"), QStringLiteral("Hoehe"), QStringLiteral("310"));
            QVERIFY(qortest::warteAufRuhe());
            QCOMPARE(meldungen.prompts, QStringList{textEinstellungenNichtGeschrieben(datei)});
            QVERIFY2(meldungen.prompts.first().contains(QDir::toNativeSeparators(QFileInfo(datei).absoluteFilePath())),
                     qPrintable(meldungen.prompts.first()));
            // The value is read back for the session although the file could not take it.
            QCOMPARE(GetSetting(QStringLiteral("B"), QStringLiteral("Hoehe")), QStringLiteral("310"));
            QCOMPARE(qortest::fileContents(datei), gespeichert);
            // The one entry is the blocking file in the folder case, or the unchanged QOR.ini
            // otherwise, so no partial or temporary file is left behind.
            QCOMPARE(QDir(tmp.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
        }
        // In the folder case the path stays blocked, so there is no later write to check.
        if (ordnerFehlt) return;
        // The disk takes it again: the next write stores what was set.
        qortest::EchteMeldungen meldungen;
        // The size limit was lifted when voll went out of scope, so this write stores every value
        // held, including the 4000-character one.
        SaveSetting(QStringLiteral("C"), QStringLiteral("Neu"), QStringLiteral("1"));
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(meldungen.prompts, QStringList());
        QSettings gelesen(datei, QSettings::IniFormat);
        QCOMPARE(gelesen.value(QStringLiteral("A/Alt")).toString(), QStringLiteral("1"));
        QCOMPARE(gelesen.value(QStringLiteral("A/Breite")).toString().size(), 4000);
        QCOMPARE(gelesen.value(QStringLiteral("B/Hoehe")).toString(), QStringLiteral("310"));
        QCOMPARE(gelesen.value(QStringLiteral("C/Neu")).toString(), QStringLiteral("1"));
    }

    // Ticked boxes append rows in click order: 5, 3 and 9 give Klassifizierung, Kostenstelle and
    // Typ. Clearing 3 removes only its row, and no row is left selected. intSpalten keeps slot 0
    // ahead of the fields.
    void columnBoxesKeepTheirTickOrder()
    {
        qortest::Fixture fx;
        store({{"KopfIndexAnzahl", "0"}});
        frmOptions::LadeOptionen();
        QStringList afterTicks, afterClear;
        QVector<int> spalten;
        runDialog([&](frmOptions* w) {
            QVERIFY(listRows(w->lstSpalten).isEmpty());
            for (int i : {5, 3, 9}) w->chkSpalten[i]->click();
            afterTicks = listRows(w->lstSpalten);
            w->chkSpalten[3]->click();
            afterClear = listRows(w->lstSpalten);
            spalten = w->intSpalten;
            QVERIFY(w->lstSpalten->selectedItems().isEmpty());
            w->cmdOK->click();
        });
        QCOMPARE(afterTicks, (QStringList{"Klassifizierung", "Kostenstelle", "Typ"}));
        QCOMPARE(afterClear, (QStringList{"Klassifizierung", "Typ"}));
        QCOMPARE(spalten, (QVector<int>{0, 5, 9}));
        QCOMPARE(columns(), (QList<int>{5, 9}));
    }

    void columnUpDown_data()
    {
        // Moves at either edge, or with no row selected, leave the order {4, 1, 16}. Inner moves
        // swap neighbours.
        QTest::addColumn<int>("row");      // -1: none selected
        QTest::addColumn<bool>("up");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("up on the first row") << 0 << true << QList<int>{4, 1, 16};
        QTest::newRow("down on the last row") << 2 << false << QList<int>{4, 1, 16};
        QTest::newRow("up without a selection") << -1 << true << QList<int>{4, 1, 16};
        QTest::newRow("down without a selection") << -1 << false << QList<int>{4, 1, 16};
        QTest::newRow("up on the last row") << 2 << true << QList<int>{4, 16, 1};
        QTest::newRow("down on the first row") << 0 << false << QList<int>{1, 4, 16};
    }

    void columnUpDown()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QList<int>, order);
        qortest::Fixture fx;
        store({{"KopfIndexAnzahl", "3"}, {"KopfIndex 1", "4"}, {"KopfIndex 2", "1"}, {"KopfIndex 3", "16"}});
        frmOptions::LadeOptionen();
        QStringList rows;
        // Starts at -2, so a value the dialog callback never set shows in the comparison.
        int selected = -2;
        QVERIFY(runDialog([&](frmOptions* w) {
            QCOMPARE(listRows(w->lstSpalten), (QStringList{"IdentNr", "BezugsWoche", "BisWoche1"}));
            if (row >= 0) w->lstSpalten->setCurrentRow(row);
            (up ? w->cmdUp : w->cmdDown)->click();
            rows = listRows(w->lstSpalten);
            const auto sel = w->lstSpalten->selectedItems();
            selected = sel.isEmpty() ? -1 : w->lstSpalten->row(sel.first());
            w->cmdOK->click();
        }));
        QCOMPARE(columns(), order);
        QStringList expectedRows;
        for (int f : order) expectedRows << options::displayName(f);
        QCOMPARE(rows, expectedRows);
        // The moved row stays selected where it went.
        if (row >= 0) QCOMPARE(rows.value(selected), options::displayName(QList<int>{4, 1, 16}[row]));
    }

    // Boxes 5, 0 and 10 give Typ, Kostenstelle and Name. Up on the first row and down on the last
    // change nothing. Name one up gives Typ, Name, Kostenstelle, and clearing Typ leaves Name,
    // Kostenstelle. The shown "Name" is stored as the field "Text".
    void sortList()
    {
        qortest::Fixture fx;
        frmOptions::LadeOptionen();
        QStringList ticked, upFirst, downLast;
        QString selFirst, selLast;
        runDialog([&](frmOptions* w) {
            w->tbsOptions->setCurrentIndex(2);
            // Box 10 ("Name") stands first on the page but is appended last.
            for (int b : {5, 0, 10}) w->chkAuftragsortierung[b]->click();
            ticked = sortRows(w->lvAuftragsortierung);
            w->lvAuftragsortierung->setCurrentItem(w->lvAuftragsortierung->topLevelItem(0));
            w->cmdAuftragsortierungUp->click();
            upFirst = sortRows(w->lvAuftragsortierung);
            selFirst = w->lvAuftragsortierung->selectedItems().value(0)->text(0);
            w->lvAuftragsortierung->setCurrentItem(w->lvAuftragsortierung->topLevelItem(2));
            w->cmdAuftragsortierungDown->click();
            downLast = sortRows(w->lvAuftragsortierung);
            selLast = w->lvAuftragsortierung->selectedItems().value(0)->text(0);
            w->cmdAuftragsortierungUp->click();   // "Name" one up
            w->chkAuftragsortierung[5]->click();  // "Typ" cleared
            w->cmdOK->click();
        });
        QCOMPARE(ticked, (QStringList{"Typ", "Kostenstelle", "Name"}));
        QCOMPARE(upFirst, ticked);
        QCOMPARE(selFirst, QStringLiteral("Typ"));
        QCOMPARE(downLast, ticked);
        QCOMPARE(selLast, QStringLiteral("Name"));
        QCOMPARE(strOptionAuftragsortierung.mid(1), (QStringList{"Text", "Kostenstelle"}));
    }

    // The stored repeated "Typ" shows once. Columns 3 and 15 are applied, but only 3 is flagged,
    // since 15 lies above 14. Box 1 sets position 2 to MaterialCode, box 4 sets position 5 to
    // Option1, and format box 1 gives portrait.
    void okAppliesEveryPage()
    {
        qortest::Fixture fx;
        store({{"DruckFormat", "2"}, {"AuftragsortierungAnzahl", "2"}, {"Auftragsortierung 1", "Typ"},
               {"Auftragsortierung 2", "Typ"}});
        frmOptions::LadeOptionen();
        bool quer = false;
        QStringList shownSort;
        QVERIFY(runDialog([&](frmOptions* w) {
            quer = w->optDruckFormat[2]->isChecked();
            shownSort = sortRows(w->lvAuftragsortierung);
            // setChecked(false) clears every column box before the clicks, so only the two clicked
            // columns remain ticked.
            for (int i = 1; i <= 18; ++i) w->chkSpalten[i]->setChecked(false);
            w->chkSpalten[3]->click();
            w->chkSpalten[15]->click();
            w->chkKopfwechsel[1]->click();
            w->chkKopfwechsel[4]->click();
            w->optDruckFormat[1]->click();
            w->cmdOK->click();
        }));
        QVERIFY(quer);
        QCOMPARE(shownSort, QStringList{"Typ"});
        QCOMPARE(columns(), (QList<int>{3, 15}));
        QCOMPARE(flagged(), QList<int>{3});
        QCOMPARE(strOptionKopfwechselListe.mid(1), (QStringList{"", "MaterialCode", "", "", "Option1", ""}));
        QCOMPARE(intOptionDruckFormat, 1);
        // Stored at once: the next load gives the same.
        frmOptions::LadeOptionen();
        QCOMPARE(columns(), (QList<int>{3, 15}));
        QCOMPARE(strOptionKopfwechselListe[2], QStringLiteral("MaterialCode"));
        QCOMPARE(intOptionDruckFormat, 1);

        // Every column cleared: count 0, only the name column after the next start.
        QVERIFY(runDialog([](frmOptions* w) {
            for (int i = 1; i <= 18; ++i) w->chkSpalten[i]->setChecked(false);
            w->cmdOK->click();
        }));
        QCOMPARE(GetSetting(section(), QStringLiteral("KopfIndexAnzahl")), QStringLiteral("0"));
        frmOptions::LadeOptionen();
        QCOMPARE(intKopfIndex.size(), 1);
    }

    // Only OK makes OptionsUpdated return true. Abbrechen, Esc and the close box all return false.
    void onlyOkChangesAnything_data()
    {
        QTest::addColumn<int>("closing");
        QTest::addColumn<bool>("result");
        QTest::newRow("OK") << int(ByOK) << true;
        QTest::newRow("Abbrechen") << int(ByAbbrechen) << false;
        QTest::newRow("Esc") << int(ByEsc) << false;
        QTest::newRow("close box") << int(ByCloseBox) << false;
    }

    void onlyOkChangesAnything()
    {
        QFETCH(int, closing);
        QFETCH(bool, result);
        qortest::Fixture fx;
        frmOptions::LadeOptionen();
        const QVector<int> before = intKopfIndex;
        const bool answer = runDialog([closing](frmOptions* w) {
            w->chkSpalten[2]->click();
            w->chkKopfwechsel[0]->click();
            w->chkAuftragsortierung[3]->click();
            w->optDruckFormat[2]->click();
            w->tbsOptions->setCurrentIndex(3);
            closeDialog(w, closing);
        });
        QCOMPARE(answer, result);
        // A deleted instance counts as Cancel. After OK, Tag must read "Ok".
        QCOMPARE(frmOptions::instance() ? frmOptions::instance()->Tag : QStringLiteral("Cancel"),
                 result ? QStringLiteral("Ok") : QStringLiteral("Cancel"));
        QCOMPARE(intKopfIndex == before, !result);
        QCOMPARE(strOptionKopfwechselListe[1] == QLatin1String("BetriebszustandXL"), result);
        QCOMPARE(intOptionDruckFormat, result ? 2 : 1);
        // Nothing at all is written to the user's section unless OK was used.
        QCOMPARE(GetSettingKeys(section()).isEmpty(), !result);

        // Reopened: the options as they are; the tab kept unless the close box closed it.
        int tab = -1;
        QStringList rows;
        bool boxTicked = true;
        runDialog([&](frmOptions* w) {
            tab = w->tbsOptions->currentIndex();
            rows = listRows(w->lstSpalten);
            boxTicked = w->chkKopfwechsel[0]->isChecked();
            w->cmdCancel->click();
        });
        QCOMPARE(tab, closing == ByCloseBox ? 0 : 3);
        // OK applied the cleared column 2, so 17 of 18 rows remain; otherwise all 18 are shown.
        QCOMPARE(rows.size(), result ? 17 : 18);
        QCOMPARE(boxTicked, result);
    }

    void ctrlTabCyclesTheTabs()
    {
        qortest::Fixture fx;
        frmOptions::LadeOptionen();
        QList<int> seen;
        runDialog([&](frmOptions* w) {
            // Waits until the dialog is the active window before sending keys to it.
            QVERIFY(QTest::qWaitForWindowActive(w, qortest::kWarteGrenzeMs));
            for (int i = 0; i < 4; ++i) {
                // Ctrl+Tab is sent to the OK button, not the tab bar. From tab 0 it goes 1, 2, 3
                // and wraps to 0.
                QTest::keyClick(w->cmdOK, Qt::Key_Tab, Qt::ControlModifier);
                seen << w->tbsOptions->currentIndex();
            }
            QCOMPARE(w->tbsOptions->tabText(0), QStringLiteral("&Stammdaten"));
            QCOMPARE(w->tbsOptions->tabText(3), QStringLiteral("&Druckformat"));
            w->cmdCancel->click();
        });
        QCOMPARE(seen, (QList<int>{1, 2, 3, 0}));
    }

    void mainWindowAppliesOnlyAfterOk()
    {
        // Counts the calls to optionsApplied, so the test can tell whether the main window applied
        // options.
        struct SpyMain : frmMain {
            int applied = 0;
            void optionsApplied() override { ++applied; }
        };
        qortest::Fixture fx;
        frmOptions::LadeOptionen();
        SpyMain m;
        // Queued before trigger, so the click runs inside the dialog's loop that the menu action
        // starts.
        QTimer::singleShot(0, [] { frmOptions::instance()->cmdCancel->click(); });
        m.mnuViewOptions->trigger();
        QCOMPARE(m.applied, 0);
        QTimer::singleShot(0, [] { frmOptions::instance()->cmdOK->click(); });
        m.mnuViewOptions->trigger();
        QCOMPARE(m.applied, 1);

        // Only Auswerter and Werker disable the menu item. Every other level listed keeps it
        // enabled.
        for (const char* level : {"Auswerter", "Werker", "Master", "User", "Administrator"}) {
            frmLogin::UserLevel = QString::fromLatin1(level);
            m.updateOptionsMenuState();
            const bool restricted = frmLogin::UserLevel == QLatin1String("Auswerter") ||
                                    frmLogin::UserLevel == QLatin1String("Werker");
            QCOMPARE(m.mnuViewOptions->isEnabled(), !restricted);
        }
        // A restricted level never reaches the dialog, even through the slot.
        frmLogin::UserLevel = QStringLiteral("Werker");
        m.mnuViewOptions_Click();
        QCOMPARE(m.applied, 1);
    }
};

// A GUI main, because the dialog, the main window and real message windows are shown.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
