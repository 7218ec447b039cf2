// The handbook QOR.PDF: made by the build beside the program and again here
// by its tool, and held against the program. Every chapter and section
// heading and every picture is in the PDF; every window caption that the
// handbook names ([[…]]) is the caption of a real window, every label it
// names (**…**) is a text of the program, and every message it quotes ("…")
// is a text the program shows. The help commands find the PDF of the build.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <sys/stat.h>

#include "core/frmAbout.h"
#include "core/hilfsprozess.h"
#include "core/frmFirstTime.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmUser.h"
#include "core/paths.h"
#include "core/startup.h"
#include "db/database.h"
#include "db/dberror.h"
#include "exchange/frmImport.h"
#include "exchange/importdatei.h"
#include "exchange/komponentenexport.h"
#include "exchange/frmProtokollTabelle.h"
#include "explorer/frmKatalog.h"
#include "explorer/katalog.h"
#include "feedback/frmRueckmeldung.h"
#include "feedback/verbuchung.h"
#include "handbuch/werkzeug/markierung.h"
#include "mainwindow/frmMain.h"
#include "planning/frmAuftragsplanung.h"
#include "print/PrinterF.h"
#include "protocols/frmDBGridSuchen.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "protocols/frmProtokollKopf.h"
#include "protocols/frmProtokollKopfMassen.h"
#include "protocols/frmProtokollPosition.h"
#include "protocols/frmWartungsfreieZeit.h"
#include "repairorders/frmErfassungAllgemein.h"
#include "repairorders/frmErfassungAllgemeinEinzel.h"
#include "repairorders/frmISAuftraege.h"
#include "statistics/ausgewaehlt.h"
#include "statistics/frmAufwandsverteilung.h"
#include "statistics/frmRohdatenexport.h"
#include "statistics/frmStatistik.h"
#include "statistics/frmStatistikAufwand.h"
#include "statistics/frmTabellenName.h"
#include "tests/mainwindow/mainwindowdriver.h"
#include "tests/protocols/protokollfenster.h"
#include "tests/explorer/katalogfixture.h"
#include "tests/feedback/feedbackfixture.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

QString bau()
{
    return qEnvironmentVariable("QOR_BUILD_DIR", QCoreApplication::applicationDirPath());
}

QString laufe(const QString& programm, const QStringList& args, int* rc = nullptr)
{
    QProcess p;
    p.start(programm, args);
    p.waitForFinished(300000);
    if (rc) *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString einfach(QString s)
{
    return s.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

// The string literals of the program's sources (adjacent literals joined),
// comments left out: the texts the program can show.
QStringList programmtexte()
{
    QStringList texte;
    const QStringList ordner = qortest::ordnerReihenfolge();
    for (const QString& o : ordner) {
        QDir dir(QDir(qortest::quellordner()).filePath(o));
        for (const QString& name : dir.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString code = QString::fromUtf8(f.readAll());
            QString literal;
            bool inLiteral = false, verbunden = false;
            for (qsizetype i = 0; i < code.size(); ++i) {
                const QChar c = code.at(i);
                if (inLiteral) {
                    if (c == QLatin1Char('\\') && i + 1 < code.size()) {
                        const QChar n = code.at(++i);
                        literal += n == QLatin1Char('n') ? QChar(QLatin1Char(' ')) : n;
                    } else if (c == QLatin1Char('"')) {
                        inLiteral = false;
                        verbunden = true;
                    } else {
                        literal += c;
                    }
                    continue;
                }
                if (c == QLatin1Char('/') && i + 1 < code.size() && code.at(i + 1) == QLatin1Char('/')) {
                    while (i < code.size() && code.at(i) != QLatin1Char('\n')) ++i;
                    continue;
                }
                if (c == QLatin1Char('/') && i + 1 < code.size() && code.at(i + 1) == QLatin1Char('*')) {
                    const qsizetype e = code.indexOf(QStringLiteral("*/"), i + 2);
                    i = e < 0 ? code.size() : e + 1;
                    continue;
                }
                if (c == QLatin1Char('\'')) {   // a character literal such as '"'
                    const qsizetype e = code.indexOf(QLatin1Char('\''), i + (code.at(i + 1) == QLatin1Char('\\') ? 3 : 2));
                    if (e > i && e - i <= 4) i = e;
                    continue;
                }
                if (c == QLatin1Char('"')) {
                    if (!verbunden && !literal.isNull()) {
                        texte << literal;
                        literal.clear();
                    }
                    inLiteral = true;
                    if (literal.isNull()) literal = QLatin1String("");
                    continue;
                }
                // Only blanks (and a closing bracket of QStringLiteral) keep
                // two literals one text: "a" "b".
                if (!c.isSpace() && verbunden) {
                    texte << literal;
                    literal = QString();
                    verbunden = false;
                }
            }
            if (!literal.isNull()) texte << literal;
        }
    }
    for (QString& t : texte) t = einfach(t);
    return texte;
}

// A label as the program writes it, without its access-key marks.
QString ohneZugriffstaste(QString s)
{
    s.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    s.remove(QLatin1Char('&'));
    s.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return s;
}

// A caption or message of the handbook as a pattern: its "…" stands for
// what the program fills in.
QRegularExpression muster(const QString& text)
{
    QStringList teile;
    for (const QString& t : text.split(QStringLiteral("…"))) teile << QRegularExpression::escape(t);
    return QRegularExpression(QStringLiteral("^") + teile.join(QStringLiteral(".+")) + QStringLiteral("$"));
}

// The numbered steps that follow the line `einleitung` in a chapter, up to
// the first blank line after them.
QString schritte(const QList<handbuch::Kapitel>& kapitel, const QString& einleitung)
{
    for (const handbuch::Kapitel& k : kapitel) {
        const qsizetype i = k.text.indexOf(einleitung);
        if (i < 0) continue;
        const qsizetype start = k.text.indexOf(QStringLiteral("\n1. "), i);
        if (start < 0) return QString();
        const qsizetype ende = k.text.indexOf(QStringLiteral("\n\n"), start + 1);
        return k.text.mid(start, ende < 0 ? -1 : ende - start);
    }
    return QString();
}

// The first message the chapters quote that contains `wort`.
QString zitierteMeldung(const QList<handbuch::Kapitel>& kapitel, const QString& wort)
{
    for (const handbuch::Kapitel& k : kapitel)
        for (const QString& m : handbuch::Meldungen(k.text))
            if (m.contains(wort)) return einfach(m);
    return QString();
}

// The text of the section "## titel" of the chapters, up to the next
// section or chapter; empty when no chapter has it.
QString abschnitt(const QList<handbuch::Kapitel>& kapitel, const QString& titel)
{
    for (const handbuch::Kapitel& k : kapitel) {
        const qsizetype i = k.text.indexOf(QStringLiteral("\n## ") + titel + QLatin1Char('\n'));
        if (i < 0) continue;
        const qsizetype ende = k.text.indexOf(QStringLiteral("\n## "), i + 1);
        return k.text.mid(i + 1, ende < 0 ? -1 : ende - i - 1);
    }
    return QString();
}

// The rows of the Markdown tables of a text, each as its cells (the
// heading and the line under it left out).
QList<QStringList> tabellenZeilen(const QString& text)
{
    QList<QStringList> zeilen;
    for (const QString& z : text.split(QLatin1Char('\n'))) {
        if (!z.startsWith(QLatin1String("| ")) || z.startsWith(QLatin1String("|---")) ||
            z.startsWith(QLatin1String("| Meldung |")))
            continue;
        QStringList zellen = z.split(QStringLiteral(" | "));
        for (QString& c : zellen) c = c.remove(QLatin1Char('|')).trimmed();
        zeilen << zellen;
    }
    return zeilen;
}

// True when every message that text quotes stands in the message shown
// ("…" for what the program fills in).
bool zitiertIn(const QString& text, const QString& gezeigt)
{
    const QStringList zitate = handbuch::Meldungen(text);
    if (zitate.isEmpty()) return false;
    for (const QString& z : zitate) {
        QStringList teile;
        for (const QString& t : einfach(z).split(QStringLiteral("…"))) teile << QRegularExpression::escape(t);
        if (!QRegularExpression(teile.join(QStringLiteral(".+"))).match(einfach(gezeigt)).hasMatch()) return false;
    }
    return true;
}

// The plant's pages of the fixture's database damaged (the table of the
// plant and its indexes overwritten), its first pages and the users whole.
// Every connection reads the file anew (its change counter moved on).
bool anlageBeschaedigen(qortest::Fixture& fx)
{
    const int seite = fx.db()->scalar(QStringLiteral("PRAGMA page_size")).toInt();
    QList<qint64> seiten;
    for (const QVariantList& z :
         fx.db()->query(QStringLiteral("SELECT [rootpage] FROM sqlite_master WHERE [tbl_name] = 'ProtokollKopf'")))
        seiten << z.value(0).toLongLong();
    QFile f(fx.dbPath());
    if (seite <= 0 || seiten.isEmpty() || !f.open(QIODevice::ReadWrite)) return false;
    for (const qint64 s : std::as_const(seiten)) {
        if (s < 2 || !f.seek((s - 1) * seite) || f.write(QByteArray(seite, '\x7f')) != seite) return false;
    }
    QByteArray zaehler(4, '\0');
    if (!f.seek(24) || f.read(zaehler.data(), 4) != 4) return false;
    zaehler[3] = char(zaehler[3] + 1);
    return f.seek(24) && f.write(zaehler) == 4;
}

// A file with these bytes.
void schreibe(const QString& pfad, const QByteArray& inhalt)
{
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(inhalt), qint64(inhalt.size()));
}

// The menu paths of a menu ("Datei → Neu → Ordner"), without access keys.
void menuePfade(const QString& oben, const QMenu* menue, QSet<QString>& pfade)
{
    for (const QAction* a : menue->actions()) {
        if (a->isSeparator()) continue;
        const QString pfad = oben + QStringLiteral(" → ") + ohneZugriffstaste(a->text());
        pfade.insert(pfad);
        if (a->menu()) menuePfade(pfad, a->menu(), pfade);
    }
}

// Follows the steps of a procedure in a window: each label the steps name in
// bold, in their order, is a box that gets its value typed (reached through
// its access key, as the keyboard reaches it) or a button that is clicked;
// other bold words are left alone. Answers the list of what was done.
QStringList folge(QWidget* fenster, const QString& text, const QHash<QString, QString>& werte)
{
    QStringList getan;
    for (const QString& b : handbuch::Bedienelemente(text)) {
        QWidget* ziel = nullptr;
        QChar taste;
        for (QLabel* l : fenster->findChildren<QLabel*>())
            if (l->buddy() && l->isVisible() && ohneZugriffstaste(l->text()) == b) {
                ziel = l->buddy();
                const qsizetype i = l->text().indexOf(QLatin1Char('&'));
                if (i >= 0 && i + 1 < l->text().size()) taste = l->text().at(i + 1);
            }
        if (ziel) {
            if (!werte.contains(b)) continue;
            QTest::keyClick(fenster, taste.toLower().toLatin1(), Qt::AltModifier);
            if (QApplication::focusWidget() != ziel && !ziel->isAncestorOf(QApplication::focusWidget())) {
                getan << QStringLiteral("(%1 nicht erreicht)").arg(b);
                continue;
            }
            if (auto* e = qobject_cast<QLineEdit*>(ziel)) e->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), werte.value(b));
            getan << b + QStringLiteral(": ") + werte.value(b);
            continue;
        }
        for (QPushButton* k : fenster->findChildren<QPushButton*>())
            if (k->isVisible() && ohneZugriffstaste(k->text()) == b) {
                QTest::mouseClick(k, Qt::LeftButton);
                getan << b;
                break;
            }
    }
    return getan;
}

}  // namespace

class TestHandbuch : public QObject {
    Q_OBJECT

    QList<handbuch::Kapitel> kapitel_;
    QTemporaryDir ordner_;
    QString pdf_;
    QString text_;
    QString bilder_;

private slots:
    void initTestCase()
    {
        kapitel_ = handbuch::LeseKapitel(QDir(qortest::quellordner()).filePath(QStringLiteral("handbuch")));
        QVERIFY2(kapitel_.size() >= 10, "the handbook has its chapters");
        // The tool makes the PDF and keeps its pictures for the comparison.
        pdf_ = ordner_.filePath(QStringLiteral("QOR.PDF"));
        bilder_ = ordner_.filePath(QStringLiteral("bilder"));
        int rc = -1;
        const QString aus = laufe(QDir(bau()).filePath(QStringLiteral("qor-handbuch")),
                                  {QDir(qortest::quellordner()).filePath(QStringLiteral("handbuch")), pdf_, QStringLiteral("--bilder"), bilder_},
                                  &rc);
        QVERIFY2(rc == 0, qPrintable(aus));
        text_ = laufe(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf_, QStringLiteral("-")});
        QVERIFY(!text_.isEmpty());
    }

    // Every chapter and section heading stands in the text and in the table
    // of contents, with the page it begins on.
    void ueberschriften()
    {
        const QString text = einfach(text_);
        const QString inhalt = einfach(laufe(QStringLiteral("pdftotext"),
                                              {QStringLiteral("-f"), QStringLiteral("2"), QStringLiteral("-l"),
                                               QStringLiteral("4"), pdf_, QStringLiteral("-")}));
        QVERIFY(inhalt.startsWith(QLatin1String("Inhalt")));
        int n = 0;
        for (const handbuch::Kapitel& k : kapitel_) {
            ++n;
            QVERIFY2(text.contains(QStringLiteral("%1 %2").arg(n).arg(einfach(k.titel))), qPrintable(k.titel));
            QVERIFY2(inhalt.contains(QStringLiteral("%1 %2").arg(n).arg(einfach(k.titel))), qPrintable(k.titel));
            int m = 0;
            for (const QString& h : handbuch::Ueberschriften(k.text, 2)) {
                ++m;
                const QString nummer = QStringLiteral("%1.%2 %3").arg(n).arg(m).arg(einfach(h));
                QVERIFY2(text.contains(nummer), qPrintable(nummer));
            }
        }
        // Page numbers at the foot of every page but the title page.
        const QString info = laufe(QStringLiteral("pdfinfo"), {pdf_});
        const int seiten = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info).captured(1).toInt();
        QVERIFY(seiten > kapitel_.size());
        QVERIFY(text_.contains(QStringLiteral("Seite %1").arg(seiten)));
        QVERIFY(!text_.contains(QStringLiteral("Seite %1").arg(seiten + 1)));
    }

    // The program's print and window faces, embedded.
    void schriften()
    {
        const QString fonts = laufe(QStringLiteral("pdffonts"), {pdf_});
        QVERIFY2(fonts.contains(QLatin1String("LiberationSans-Regular")) || fonts.contains(QLatin1String("LiberationSans ")),
                 qPrintable(fonts));
        QVERIFY2(fonts.contains(QLatin1String("LiberationSansNarrow")), qPrintable(fonts));
    }

    // Every picture the chapters name is in the PDF, as the tool made it.
    void bilder()
    {
        QSet<QString> namen;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QString& b : handbuch::Bilder(k.text)) namen.insert(b);
        for (const char* pflicht : {"hauptfenster", "protokoll", "planung", "rueckmeldung", "isauftraege", "auftragsblatt"})
            QVERIFY2(namen.contains(QLatin1String(pflicht)), pflicht);
        // pdfimages lists each picture with its size in pixels.
        const QStringList liste = laufe(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf_}).split(QLatin1Char('\n'));
        // (A picture near a page break is listed on both pages, as one object.)
        QHash<QString, QString> groessen;   // object number: "w x h"
        for (const QString& zeile : liste.mid(2)) {
            const QStringList f = zeile.simplified().split(QLatin1Char(' '));
            if (f.size() > 10 && f.at(2) == QLatin1String("image"))
                groessen.insert(f.at(10), f.at(3) + QLatin1Char('x') + f.at(4));
        }
        QCOMPARE(int(groessen.size()), int(namen.size()));
        const QSet<QString> imPdf(groessen.cbegin(), groessen.cend());
        for (const QString& name : namen) {
            const QImage bild(QDir(bilder_).filePath(name + QStringLiteral(".png")));
            QVERIFY2(!bild.isNull(), qPrintable(name));
            QVERIFY2(imPdf.contains(QStringLiteral("%1x%2").arg(bild.width()).arg(bild.height())), qPrintable(name));
        }
    }

    // Every window caption of the handbook is the caption of a window of the
    // program, as the program makes its windows over a plant and opens them
    // through their menus ("…" stands for a name the caption carries), and
    // every menu path it names leads through the menus of those windows.
    void fenstertitel()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        qortest::MessageRecorder meldungen;
        frmMain* haupt = qortest::openMainWindow(QStringLiteral("Administrator"), QStringLiteral("Administrator"));
        QSet<QString> titel;
        auto merke = [&titel](QWidget* w) {
            if (w) titel.insert(w->windowTitle());
        };
        frmLogin login;
        merke(&login);
        frmFirstTime willkommen(haupt);
        merke(&willkommen);
        frmAbout info;
        merke(&info);
        frmUser benutzer;
        merke(&benutzer);
        frmPasswort passwort;
        merke(&passwort);
        frmAuftragsplanung planung;
        planung.Form_Load();
        merke(&planung);
        merke(&frmRueckmeldung::instance());
        frmISAuftraege::instance().zeig(QString());
        merke(&frmISAuftraege::instance());
        merke(&frmErfassungAllgemein::instance());
        merke(&frmErfassungAllgemeinEinzel::instance());
        frmAufwandsverteilung verteilung;
        merke(&verteilung);
        frmStatistik statistik;
        merke(&statistik);
        merke(&frmTabellenName::instance());
        frmRohdatenexport rohdaten;
        merke(&rohdaten);
        frmStatistikGeplant geplant;
        merke(&geplant);
        frmStatistikRueckgemeldet gemeldet;
        merke(&gemeldet);
        exchange::frmImport import;
        merke(&import);
        exchange::frmProtokollTabelle tabelle;
        merke(&tabelle);
        merke(frmProtokollPosition::instance());
        merke(&PrinterF::instance());
        // The options as their menu item opens them.
        QTimer::singleShot(0, [&] {
            if (frmOptions* o = frmOptions::instance()) {
                merke(o);
                o->cmdCancel_Click();
            }
        });
        haupt->mnuViewOptions->trigger();
        // The master data of one component and of two, as the menu opens them.
        frmProtokollKopf::setRunner([&](frmProtokollKopf& d) {
            merke(&d);
            d.cmdCancle_Click();
        });
        frmProtokollKopfMassen::setRunner([&](frmProtokollKopfMassen& d) {
            merke(&d);
            d.cmdCancle_Click();
        });
        QTreeWidgetItem* halle = haupt->tvTreeView->node(QStringLiteral("\"0000000001\""));
        QVERIFY(halle);
        haupt->tvTreeView->selectNode(halle);
        haupt->tvTreeView_NodeClick(halle);
        for (int n : {1, 2}) {
            haupt->lvListView->clearSelection();
            for (int i = 0; i < n && i < haupt->lvListView->itemCount(); ++i) {
                if (i == 0) haupt->lvListView->setCurrentItem(haupt->lvListView->itemAt(i));
                haupt->lvListView->itemAt(i)->setSelected(true);
            }
            haupt->lvListView->setFocus();
            haupt->mnuFileEigenschaften->trigger();
        }
        frmProtokollKopf::setRunner({});
        frmProtokollKopfMassen::setRunner({});
        // A protocol window in its frame, as "Öffnen" opens it.
        haupt->lvListView->clearSelection();
        haupt->lvListView->setCurrentItem(haupt->lvListView->itemAt(0));
        haupt->lvListView->itemAt(0)->setSelected(true);
        haupt->lvListView->setFocus();
        haupt->mnuEditOpen->trigger();
        merke(frmMDIProtokolle::instanceIfAny());
        // Its search window, as "Komponente → Suchen" opens it.
        frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny();
        QVERIFY(rahmen && rahmen->mdiArea()->currentSubWindow());
        auto* protokoll = qobject_cast<frmProtokoll*>(rahmen->mdiArea()->currentSubWindow()->widget());
        QVERIFY(protokoll);
        protokoll->mnuAnweisungenSuchen->trigger();
        merke(protokoll->frmSuchen);
        // The catalogs, made by the main window at its start.
        for (const char* menue : {"mnuKatalogAnweisungen", "mnuKatalogMaterial", "mnuKatalogSicherheitshinweise",
                                  "mnuKatalogGewerk", "mnuKatalogBenennungen", "mnuKatalogHersteller",
                                  "mnuKatalogKostenstellen", "mnuKatalogKlassifizierung", "mnuKatalogLokalisierung",
                                  "mnuKatalogOption1", "mnuKatalogOption2"})
            merke(KatalogForMenu(QLatin1String(menue)));
        titel.remove(QString());
        // The menu paths of every window that has a menu bar.
        QSet<QString> pfade;
        for (QWidget* w : QApplication::topLevelWidgets())
            for (const QMenuBar* leiste : w->findChildren<QMenuBar*>())
                for (const QAction* a : leiste->actions())
                    if (a->menu()) menuePfade(ohneZugriffstaste(a->text()), a->menu(), pfade);
        QStringList fehlen;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QString& t : handbuch::Fenstertitel(k.text)) {
                const QRegularExpression m = muster(t);
                if (!std::any_of(titel.cbegin(), titel.cend(), [&](const QString& x) { return m.match(x).hasMatch(); }))
                    fehlen << k.datei + QStringLiteral(": [[") + t + QStringLiteral("]]");
            }
        // A menu path the handbook names ("**Datei → Neu → Ordner**") leads
        // through the menus of one of the program's windows.
        static const QRegularExpression fett(QStringLiteral("\\*\\*([^*]+ → [^*]+)\\*\\*"));
        for (const handbuch::Kapitel& k : kapitel_)
            for (auto it = fett.globalMatch(k.text); it.hasNext();) {
                const QString pfad = einfach(it.next().captured(1));
                if (!pfade.contains(pfad)) fehlen << k.datei + QStringLiteral(": **") + pfad + QStringLiteral("**");
            }
        QVERIFY2(fehlen.isEmpty(), qPrintable(fehlen.join(QLatin1Char('\n')) + QStringLiteral("\nFenster des Programms: ") +
                                             QStringList(titel.values()).join(QStringLiteral(" | "))));
        if (frmMDIProtokolle* rahmen = frmMDIProtokolle::instanceIfAny()) rahmen->close();
        frmISAuftraege::instance().close();
        haupt->close();
    }

    // Every label the handbook names in bold is a text of the program (menu
    // items, buttons, boxes), without its access-key marks; a "%1" of the
    // program stands for a number or name.
    void bedienelemente()
    {
        QList<QRegularExpression> texte;
        QSet<QString> genau;
        for (const QString& t : programmtexte()) {
            const QString s = ohneZugriffstaste(t);
            genau.insert(s);
            if (s.endsWith(QLatin1Char(':'))) genau.insert(s.chopped(1).trimmed());
            const QStringList teile = s.split(QRegularExpression(QStringLiteral("%\\d")));
            // A text that is mostly its "%1" (such as "%1 %2") names nothing.
            if (teile.size() > 1 && teile.join(QString()).count(QRegularExpression(QStringLiteral("\\w"))) >= 3) {
                QStringList muster;
                for (const QString& t : teile) muster << QRegularExpression::escape(t);
                texte << QRegularExpression(QStringLiteral("^") + muster.join(QStringLiteral(".+")) + QStringLiteral("$"));
            }
        }
        QStringList fehlen;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QString& b : handbuch::Bedienelemente(k.text)) {
                bool da = genau.contains(b);
                for (int i = 0; !da && i < texte.size(); ++i) da = texte.at(i).match(b).hasMatch();
                if (!da) fehlen << k.datei + QStringLiteral(": **") + b + QStringLiteral("**");
            }
        QVERIFY2(fehlen.isEmpty(), qPrintable(fehlen.join(QLatin1Char('\n'))));
    }

    // Every message the handbook quotes is a text the program shows: each
    // part between "…" stands in one text of the program.
    void meldungen()
    {
        QStringList teile;
        for (const QString& t : programmtexte())
            for (const QString& s : t.split(QRegularExpression(QStringLiteral("%\\d")))) teile << s;
        QStringList fehlen;
        int gezaehlt = 0;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QString& m : handbuch::Meldungen(k.text)) {
                ++gezaehlt;
                const QStringList fest = handbuch::FesteTeile(m);
                bool da = !fest.isEmpty();
                for (const QString& f : fest) {
                    bool gefunden = false;
                    for (const QString& s : teile)
                        if (s.contains(f)) {
                            gefunden = true;
                            break;
                        }
                    da = da && gefunden;
                }
                if (!da) fehlen << k.datei + QStringLiteral(": \"") + m + QLatin1Char('"');
            }
        QVERIFY(gezaehlt >= 20);
        QVERIFY2(fehlen.isEmpty(), qPrintable(fehlen.join(QLatin1Char('\n'))));
    }

    // "Einen neuen Benutzer anlegen", step by step as the handbook numbers
    // it, in the window "Benutzer" as it opens: the new user is there with
    // his level, and the user shown at the start (the only administrator)
    // is as he was. A worker's trade is asked until one is given.
    void neuerBenutzer_data()
    {
        QTest::addColumn<QString>("stufe");
        QTest::addColumn<QString>("gespeichert");
        QTest::newRow("Master") << "Master" << "Master";
        QTest::newRow("Werker") << "Werker" << "Werker(Elektro)";
    }

    void neuerBenutzer()
    {
        QFETCH(QString, stufe);
        QFETCH(QString, gespeichert);
        const QString text = schritte(kapitel_, QStringLiteral("Einen neuen Benutzer anlegen:"));
        QVERIFY2(!text.isEmpty(), "02-start.md: the steps \"Einen neuen Benutzer anlegen:\"");
        qortest::Fixture fx;
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        const QString zeilen = QStringLiteral("SELECT [Name], [Paßwort], [Level] FROM [User] ORDER BY [Name]");
        const QList<QVariantList> vorher = fx.db()->query(zeilen);
        QCOMPARE(vorher.size(), 1);
        qortest::MessageRecorder meldungen;
        meldungen.answerInput({QStringLiteral(""), QStringLiteral("Elektro")});
        frmUser benutzer;
        benutzer.show();
        QApplication::setActiveWindow(&benutzer);
        QVERIFY(QTest::qWaitForWindowActive(&benutzer, qortest::kWarteGrenzeMs));
        const QStringList getan =
            folge(&benutzer, text,
                  {{QStringLiteral("Name"), QStringLiteral("Schulz")}, {QStringLiteral("Passwort"), QStringLiteral("pumpe7")},
                   {QStringLiteral("Status"), stufe}});
        const QList<QVariantList> nachher = fx.db()->query(zeilen);
        QVERIFY2(nachher.size() == 2, qPrintable(getan.join(QStringLiteral(", "))));
        QCOMPARE(nachher.first(), vorher.first());
        QCOMPARE(nachher.last().first().toString(), QStringLiteral("Schulz"));
        QCOMPARE(nachher.last().last().toString(), gespeichert);
        QCOMPARE(meldungen.prompts(), stufe == QLatin1String("Werker") ? QStringList{QStringLiteral("Das Gewerk muß angegeben werden")}
                                                                       : QStringList{});
        QCOMPARE(benutzer.txtName->text(), QStringLiteral("Schulz"));
    }

    // Searching and replacing in a protocol as "Suchen und Ersetzen" tells
    // it: the search window's caption, the message when nothing is found,
    // the button "Ersetzen" (first a hit, then one replacement a click, the
    // window open), Enter that only searches and closes the window, and
    // Ctrl+H that replaces at once afterwards.
    void suchenUndErsetzen()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        const QString pumpe = QStringLiteral("0000000002");
        for (const char* a : {"0020", "0030"}) fx.addPosition(pumpe, QStringLiteral("000001"), QLatin1String(a), QStringLiteral("Lager schmieren"));
        auto lager = [&] {
            return fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen] WHERE substr([Text], 1, 5) = 'Lager'")).toInt();
        };
        QCOMPARE(lager(), 3);
        frmLogin::UserName = QStringLiteral("Administrator");
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::MessageRecorder meldungen;
        frmProtokoll* w = qortest::oeffneImRahmen(pumpe);
        QVERIFY(w);
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        w->dbGrid->setFocus();
        frmDBGridSuchen* s = w->frmSuchen;

        // "Suchen (Strg+F)": the window the handbook names by its caption.
        QTest::keyClick(w->dbGrid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(s->isVisible());
        QStringList suchtitel;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QString& t : handbuch::Fenstertitel(k.text))
                if (t.startsWith(QLatin1String("Suchen"))) suchtitel << t;
        QVERIFY(!suchtitel.isEmpty());
        for (const QString& t : suchtitel) QVERIFY2(muster(t).match(s->windowTitle()).hasMatch(), qPrintable(s->windowTitle()));

        // Nothing found: the message as quoted, "…" the text searched for.
        QTest::keyClicks(s->txtSuchen, QStringLiteral("Kupplung"));
        QTest::keyClick(s->txtSuchen, Qt::Key_Return);
        QVERIFY(!s->isVisible());
        const QString zitat = zitierteMeldung(kapitel_, QStringLiteral("nicht gefunden"));
        QVERIFY(!zitat.isEmpty());
        QCOMPARE(meldungen.prompts(), QStringList{QString(zitat).replace(QStringLiteral("…"), QStringLiteral("Kupplung"))});

        // Step 1: Strg+H opens the window while "Ersetzen durch" is empty.
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        w->dbGrid->setFocus();
        QTest::keyClick(w->dbGrid, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(s->isVisible());
        QTest::keyClicks(s->txtSuchen, QStringLiteral("Lager"));
        s->txtErsetzen->setFocus();
        QTest::keyClicks(s->txtErsetzen, QStringLiteral("Welle"));
        // Step 2: the first click finds, each further one replaces and moves on.
        QTest::mouseClick(s->cmdErsetzen, Qt::LeftButton);
        QCOMPARE(lager(), 3);
        QVERIFY(s->isVisible());
        QTest::mouseClick(s->cmdErsetzen, Qt::LeftButton);
        QCOMPARE(lager(), 2);
        QVERIFY(s->isVisible());
        // Step 3.
        QTest::mouseClick(s->cmdAbbruch, Qt::LeftButton);
        QVERIFY(!s->isVisible());

        // Enter never replaces: it searches and closes the window ...
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        w->dbGrid->setFocus();
        QTest::keyClick(w->dbGrid, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(s->isVisible());
        QCOMPARE(s->txtErsetzen->text(), QStringLiteral("Welle"));
        QTest::keyClick(s->txtSuchen, Qt::Key_Return);
        QVERIFY(!s->isVisible());
        QCOMPARE(lager(), 2);
        // ... and Strg+H then replaces the hit at once, without the window.
        QApplication::setActiveWindow(frmMDIProtokolle::instanceIfAny());
        QTest::keyClick(w->dbGrid, Qt::Key_H, Qt::ControlModifier);
        QVERIFY(!s->isVisible());
        QCOMPARE(lager(), 1);
        QCOMPARE(meldungen.count(), 1);
        frmMDIProtokolle::instanceIfAny()->close();
    }

    // A new folder in a catalog, as "Einen Katalog pflegen" tells it: in the
    // listed folder its name is open for typing; with no folder listed (an
    // empty catalog) it is made at the top as "Ordner" without a name editor,
    // and a click on it in the tree opens its name after a moment. The
    // tree's popup "Neuer Ordner" opens the name at once.
    void katalogOrdner_data()
    {
        QTest::addColumn<int>("weg");
        QTest::newRow("in the listed folder") << 0;
        QTest::newRow("empty catalog, then a click in the tree") << 1;
        QTest::newRow("the tree's popup") << 2;
    }

    void katalogOrdner()
    {
        QFETCH(int, weg);
        qortest::Fixture fx;
        if (weg == 0) qortest::addWerkzeuge(fx);
        frmLogin::UserLevel = QStringLiteral("Administrator");
        frmKatalog k;
        k.Init(QStringLiteral("Material-Katalog"), QStringLiteral("Material"), QStringLiteral("Material-Code"));
        qortest::whileShown(k, false, [&](frmKatalog& w) {
            QApplication::setActiveWindow(&w);
            if (weg == 2) {
                w.mnuTv2PopUpNeuOrdner->trigger();
                QVERIFY(w.tvTreeView->labelEditing());
            } else {
                QCOMPARE(w.lvListView->Tag.isEmpty(), weg == 1);
                w.mnuFileNewOrdner->trigger();
                QCOMPARE(w.lvListView->labelEditing(), weg == 0);
                QVERIFY(!w.tvTreeView->labelEditing());
            }
            if (weg == 1) {
                QTreeWidgetItem* neu = w.tvTreeView->topLevelItem(0);
                QVERIFY(neu);
                QCOMPARE(neu->text(0), QStringLiteral("Ordner"));
                w.tvTreeView->scrollToItem(neu);
                QTest::mouseClick(w.tvTreeView->viewport(), Qt::LeftButton, {}, w.tvTreeView->visualItemRect(neu).center());
                // A click on the selected folder opens its name after a moment.
                QTRY_VERIFY(w.tvTreeView->labelEditing());
            }
            QWidget* editor = QApplication::focusWidget();
            QVERIFY(qobject_cast<QLineEdit*>(editor));
            qobject_cast<QLineEdit*>(editor)->selectAll();
            QTest::keyClicks(editor, QStringLiteral("Schrauben"));
            QTest::keyClick(editor, Qt::Key_Return);
        });
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Material] WHERE [Text] = 'Schrauben' AND [FileTyp] = 'O' "
                                                "AND [FileAbove] = ?"),
                                 {weg == 0 ? QStringLiteral("0000000001") : QStringLiteral("ROOT")})
                     .toInt(),
                 1);
    }

    // "Eine Woche verbuchen" and the statistics of selected entries as the
    // handbook tells them: an order not reported goes into the archive with
    // its planned time and counts in B and C like a reported one; the
    // short-term orders count in B once per booked week, not in A; booking
    // again after "Nein" replaces the week's rows; after "Ja" the orders
    // leave A but stay in B.
    void verbuchenUndStatistik()
    {
        qortest::Fixture fx(qortest::Fixture::SampleRows);
        const QString pumpe = QStringLiteral("0000000002");
        auto auftrag = [&](const QString& woche, const QString& anweisung, const QString& zeit, const QString& typ) {
            fx.db()->execute(QStringLiteral("INSERT INTO [Auftrag] ([TeIndex],[KompBezeichnung],[Jahr],[Woche],[Objekt],"
                                            "[Anweisung],[PlanZeit],[IntervallTyp],[Rückmeldung],[KeineWartung]) "
                                            "VALUES (?,'Pumpe P1','2016',?,'000001',?,?,?,'N','N')"),
                             {pumpe, woche, anweisung, zeit, typ});
        };
        auto zurueckmelden = [&](const QString& anweisung, const QString& zeit) {
            fx.db()->execute(QStringLiteral("UPDATE [Auftrag] SET [Rückmeldung] = 'J', [Befund] = 'R', [PlanZeit] = ? "
                                            "WHERE [Woche] = '05' AND [Anweisung] = ?"),
                             {zeit, anweisung});
        };
        auftrag(QStringLiteral("05"), QStringLiteral("0010"), QStringLiteral("30"), QStringLiteral("L"));
        auftrag(QStringLiteral("05"), QStringLiteral("0020"), QStringLiteral("45"), QStringLiteral("L"));
        auftrag(QStringLiteral("00"), QStringLiteral("0030"), QStringLiteral("15"), QStringLiteral("K"));
        zurueckmelden(QStringLiteral("0010"), QStringLiteral("20"));
        auto abc = [&] {
            statistik::AusgewaehltParameter p{QStringLiteral("2016"), QStringLiteral("01"), QStringLiteral("52"), {}, {}};
            p.auswahl.eintraege = QStringList{pumpe};
            const QStringList z = statistik::StatistikAusgewaehlt(*fx.db(), p).zeilen.first();
            return z.mid(2, 3).join(QLatin1Char(' '));
        };
        // Booked with an order still open, "Nein" to the deletion.
        QVERIFY(rueckmeldung::VerbuchungsFrageFuer(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"))
                    .text.contains(QStringLiteral("nicht zurückgemeldet; er wird mit seinen geplanten Werten verbucht")));
        rueckmeldung::WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"), false);
        QCOMPARE(abc(), QStringLiteral("2 3 1,33"));   // (20 + 45 + 15) min
        // Reported afterwards and booked again, now with "Ja".
        zurueckmelden(QStringLiteral("0020"), QStringLiteral("40"));
        rueckmeldung::WocheVerbuchen(*fx.db(), QStringLiteral("2016"), QStringLiteral("05"), true);
        QCOMPARE(abc(), QStringLiteral("0 3 1,25"));   // (20 + 40 + 15) min
    }

    // A database missing or damaged at the start: the message the start
    // shows is in the message list of "Beim Start", under its number, and
    // that row (as the chapter on the start) sends the reader to the section
    // on taking the database back from a monthly copy, which is there.
    void startfehler_data()
    {
        QTest::addColumn<QByteArray>("inhalt");   // "-": no file at all
        QTest::addColumn<int>("nummer");
        QTest::newRow("missing") << QByteArray("-") << int(db::errFileNotFound);
        QTest::newRow("empty file") << QByteArray() << int(db::errUnrecognizedFormat);
        QTest::newRow("damaged") << QByteArray("SQLite format 3").append(QByteArray(4096, '\x7f')) << int(db::errUnrecognizedFormat);
        QTest::newRow("another program's database") << QByteArray("fremd") << int(db::errUnrecognizedFormat);
        // Its first pages whole (the tables listed, the users readable), the
        // plant's pages damaged: found after the login, as the main window loads.
        QTest::newRow("damaged past its first pages") << QByteArray("tief") << int(db::errUnrecognizedFormat);
    }

    void startfehler()
    {
        QFETCH(QByteArray, inhalt);
        QFETCH(int, nummer);
        const QString rueckholen = QStringLiteral("Die Datenbank aus einer Monatskopie zurückholen");
        QVERIFY(!abschnitt(kapitel_, rueckholen).isEmpty());
        const QString vorher = QDir::currentPath();
        QString meldung;
        {
            qortest::Fixture fx;
            const bool tief = inhalt == "tief";
            if (tief)
                QVERIFY(anlageBeschaedigen(fx));
            else
                QVERIFY(QFile::remove(fx.dbPath()));
            if (inhalt == "fremd")
                QVERIFY(qortest::sqliteAusfuehren(fx.dbPath(), {QStringLiteral("CREATE TABLE [Kunden] ([Name] VARCHAR(50))")}));
            else if (inhalt != "-" && !tief)
                schreibe(fx.dbPath(), inhalt);
            qortest::EchteMeldungen meldungen;
            qortest::EndProgramTrap ende;
            qortest::FixedClock uhr(QDateTime(QDate(2024, 3, 15), QTime(8, 0)));
            qortest::LoginDriver anmeldung(tief ? QStringLiteral("Administrator") : QString(),
                                           tief ? QString::fromLatin1(qortest::Fixture::kAdminPassword) : QString());
            QVERIFY_THROWS_EXCEPTION(ProgramEnded, Main());
            QDir::setCurrent(vorher);
            QCOMPARE(meldungen.prompts.size(), 1);
            meldung = meldungen.prompts.last();
            QCOMPARE(anmeldung.seen, tief);
            delete frmMain::instance();
        }
        // A missing file in the start's frame, a damaged one in the frame
        // that says what to do, with its number at the end.
        QVERIFY2(meldung.startsWith(QStringLiteral("Fehler Nummer: %1.").arg(nummer)) ||
                     meldung.endsWith(QStringLiteral("(Fehler %1).").arg(nummer)),
                 qPrintable(meldung));
        QStringList treffer;
        for (const QStringList& zeile : tabellenZeilen(abschnitt(kapitel_, QStringLiteral("Beim Start"))))
            if (zeile.size() == 2 && zeile.first().contains(QString::number(nummer)) && zitiertIn(zeile.first(), meldung))
                treffer << zeile.last();
        QVERIFY2(treffer.size() == 1, qPrintable(meldung));
        QVERIFY2(einfach(treffer.first()).contains(QStringLiteral("„") + rueckholen + QStringLiteral("“")), qPrintable(treffer.first()));
        const QString start = einfach(abschnitt(kapitel_, QStringLiteral("Das Programm starten")));
        QVERIFY(start.contains(QString::number(nummer)));
        QVERIFY(start.contains(QStringLiteral("„") + rueckholen + QStringLiteral("“")));
    }

    // The restore section says it: in the first month the monthly copy
    // holds the empty plant. The first start of a new database makes the
    // copy before the first login, with no entry, no order and no user but
    // the first administrator.
    void ersteMonatskopie()
    {
        const QString text = einfach(abschnitt(kapitel_, QStringLiteral("Die Datenbank aus einer Monatskopie zurückholen")));
        QVERIFY(text.contains(QStringLiteral("Die Monatskopie des ersten Monats entsteht beim allerersten Start von QOR, "
                                             "vor der ersten Anmeldung.")));
        QVERIFY(text.contains(QStringLiteral("enthält diese Kopie deshalb die leere Anlage: keine Einträge in Anlage und "
                                             "Katalogen, keine Aufträge, als Benutzer nur den Administrator mit seinem ersten "
                                             "Passwort.")));
        const QString vorher = QDir::currentPath();
        qortest::Fixture fx;   // a new database, as qor-newdb makes it
        {
            qortest::MessageRecorder meldungen;
            qortest::FixedClock uhr(QDateTime(QDate(2024, 3, 1), QTime(8, 0)));
            qortest::LoginDriver abbrechen;
            Main();
            QDir::setCurrent(vorher);
            QVERIFY(abbrechen.seen);
            QCOMPARE(meldungen.count(), 0);
        }
        auto kopie = db::Database::open(fx.folder() + QStringLiteral("/QOR_202403.mdb"), {false, true});
        for (const QString& t : {QStringLiteral("ProtokollKopf"), QStringLiteral("Texte"), QStringLiteral("Material"),
                                 QStringLiteral("SHinweise"), QStringLiteral("Gewerke"), QStringLiteral("Kostenstellen"),
                                 QStringLiteral("Klassifizierungen"), QStringLiteral("Lokalisierungen"), QStringLiteral("Hersteller"),
                                 QStringLiteral("Benennungen"), QStringLiteral("Option1"), QStringLiteral("Option2")})
            QCOMPARE(kopie->scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [FileTyp] IN ('O', 'F')").arg(t)).toInt(), 0);
        QCOMPARE(kopie->scalar(QStringLiteral("SELECT COUNT(*) FROM [ProtokollPositionen]")).toInt(), 0);
        QCOMPARE(kopie->scalar(QStringLiteral("SELECT COUNT(*) FROM [Auftrag]")).toInt(), 0);
        QCOMPARE(kopie->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 0);
        QCOMPARE(kopie->query(QStringLiteral("SELECT [Name], [Level] FROM [User]")),
                 (QList<QVariantList>{{QStringLiteral("Administrator"), QStringLiteral("Administrator")}}));
    }

    // "Ein IS-Auftrag aus einem Befund": the component needs an Ident-Nr.
    // that no other component carries. "IS-Auftrag generieren" on an order
    // of a component without one, or with one that another carries, says
    // what the section quotes and raises no repair order.
    void isAuftragAusBefund_data()
    {
        QTest::addColumn<QString>("identNr");
        QTest::addColumn<QString>("zweite");   // the Ident-Nr. of a second component
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("blank") << QStringLiteral(" ") << QString();
        QTest::newRow("not unique") << QStringLiteral("P-7") << QStringLiteral("P-7");
    }

    void isAuftragAusBefund()
    {
        QFETCH(QString, identNr);
        QFETCH(QString, zweite);
        const QString text = abschnitt(kapitel_, QStringLiteral("Ein IS-Auftrag aus einem Befund"));
        QVERIFY(einfach(text).contains(QStringLiteral("Die Komponente braucht dafür eine Ident-Nr.")));
        qortest::Fixture fx;
        fx.addKopf(QStringLiteral("0000000001"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Pumpe"),
                   QStringLiteral("0"), identNr);
        if (!zweite.isEmpty())
            fx.addKopf(QStringLiteral("0000000002"), QStringLiteral("ROOTProtok"), QStringLiteral("F"), QStringLiteral("Motor"),
                       QStringLiteral("0"), zweite);
        fbtest::addOrder(fx, {QStringLiteral("0000000001"), QStringLiteral("Pumpe")});
        frmRueckmeldung::Unload();
        frmLogin::UserLevel = QStringLiteral("Administrator");
        qortest::MessageRecorder meldungen;
        bool erfassung = false;
        frmErfassungAllgemein::setModalRunner([&](frmErfassungAllgemein&) { erfassung = true; });
        frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
            w.ShowAuftrag(0);
            w.cmdISAuftrag_Click();
        });
        frmRueckmeldung::instance().zeig();
        frmRueckmeldung::setModalRunner({});
        frmErfassungAllgemein::setModalRunner({});
        frmErfassungAllgemein::unload();
        frmRueckmeldung::Unload();
        QVERIFY(!erfassung);
        QCOMPARE(meldungen.count(), 1);
        const QStringList zitate = handbuch::Meldungen(text);
        QVERIFY2(std::any_of(zitate.cbegin(), zitate.cend(),
                             [&](const QString& z) { return muster(einfach(z)).match(einfach(meldungen.last())).hasMatch(); }),
                 qPrintable(meldungen.last()));
        QCOMPARE(fx.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM [Erfassung]")).toInt(), 0);
    }

    // "die Datei ist beschädigt" as the message table explains it: a damaged
    // file in the Access format that QOR exports (an SQLite file, read
    // without the helper) and a damaged real Access file (read by
    // qor-leser) give the same words.
    void beschaedigteDatei()
    {
        QStringList zeilen;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QStringList& z : tabellenZeilen(k.text))
                if (z.size() == 2 && handbuch::Meldungen(z.first()).contains(QStringLiteral("die Datei ist beschädigt")))
                    zeilen << z.first() + QStringLiteral(" | ") + z.last();
        QCOMPARE(zeilen.size(), 1);
        QVERIFY(zeilen.first().contains(QStringLiteral("`qor-leser`")));
        QVERIFY(zeilen.first().contains(QStringLiteral("SQLite-Dateien, die QOR ohne Hilfsprogramm liest")));
        const QString ordner = QDir(qortest::quellordner()).filePath(QStringLiteral("tests/exchange/fixtures/fremd"));
        const QString sqlite = QDir(ordner).filePath(QStringLiteral("sqlite_beschaedigt.mdb"));
        const QString jet = QDir(ordner).filePath(QStringLiteral("jet_catalog_crash.mdb"));
        QCOMPARE(exchange::DateiartVon(sqlite), exchange::Dateiart::SQLite);
        QCOMPARE(exchange::DateiartVon(jet), exchange::Dateiart::Jet);
        const auto meldung = [](const std::function<void()>& lesen) {
            try {
                lesen();
            } catch (const db::DbError& e) {
                return e.description();
            }
            return QString();
        };
        const QString ausSqlite = meldung([&] { exchange::TabelleLesen(sqlite, exchange::kTabelleObjekte); });
        const QString ausJet = meldung([&] { exchange::Tabellen(jet); });
        for (const QString& m : {ausSqlite, ausJet}) {
            QVERIFY2(zitiertIn(zeilen.first().section(QStringLiteral(" | "), 0, 0), m), qPrintable(m));
            QVERIFY2(m.contains(QStringLiteral(": die Datei ist beschädigt.")), qPrintable(m));
        }
    }

    // A damaged or foreign file chosen for an import is said to be that
    // file, not QOR.mdb: the message list explains it in one row of its own,
    // outside the start's messages, which sends the reader to a sound copy
    // of the file and warns against the monthly copy of the database.
    void beschaedigteImportdatei()
    {
        const QString fremd = QDir(qortest::quellordner()).filePath(QStringLiteral("tests/exchange/fixtures/fremd/sqlite_fremd.mdb"));
        QString meldung;
        int nummer = 0;
        try {
            exchange::Tabellen(fremd);
        } catch (const db::DbError& e) {
            nummer = e.number();
            meldung = e.description();
        }
        QCOMPARE(nummer, int(db::errUnrecognizedFormat));
        QVERIFY2(meldung.contains(QStringLiteral("'sqlite_fremd.mdb'")), qPrintable(meldung));
        QStringList zeilen;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QStringList& z : tabellenZeilen(k.text))
                if (z.size() == 2 && zitiertIn(z.first(), meldung)) zeilen << z.first() + QStringLiteral(" | ") + z.last();
        QCOMPARE(zeilen.size(), 1);
        QVERIFY(zeilen.first().contains(QStringLiteral("3343")));
        QVERIFY(zeilen.first().contains(QStringLiteral("nicht aus einer Monatskopie")));
        QVERIFY(zeilen.first().contains(QStringLiteral("unbeschädigte Kopie der Import-Datei")));
        for (const QStringList& z : tabellenZeilen(abschnitt(kapitel_, QStringLiteral("Beim Start"))))
            QVERIFY2(!zitiertIn(z.first(), meldung), qPrintable(z.first()));
        const QString kapitel = einfach(abschnitt(kapitel_, QStringLiteral("Komponenten importieren")));
        QVERIFY(kapitel.contains(QStringLiteral("Holen Sie deshalb nicht die Datenbank aus einer Monatskopie zurück")));
    }

    // Every reason a chosen file cannot be read for (a folder, a named pipe,
    // a device) is quoted in the message list.
    void nichtLesbareDateien()
    {
        QTemporaryDir dir;
        const QString ordner = dir.filePath(QStringLiteral("ordner"));
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QVERIFY(QDir().mkdir(ordner));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        QStringList zitate;
        for (const handbuch::Kapitel& k : kapitel_)
            for (const QStringList& z : tabellenZeilen(k.text))
                if (z.size() == 2) zitate << handbuch::Meldungen(z.first());
        for (const QString& pfad : {ordner, pipe, QStringLiteral("/dev/null")}) {
            const QString grund = core::KeineGewoehnlicheDatei(pfad);
            QVERIFY2(!grund.isEmpty(), qPrintable(pfad));
            QVERIFY2(zitate.contains(grund), qPrintable(grund));
        }
    }

    // The build leaves QOR.PDF in the program folder, and both help commands
    // (the menu's and the welcome window's) hand that file to the desktop.
    void hilfeFindetDasHandbuch()
    {
        const QString gebaut = QDir(bau()).filePath(QStringLiteral("QOR.PDF"));
        QFile f(gebaut);
        QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(gebaut));
        QCOMPARE(f.read(5), QByteArray("%PDF-"));
        f.close();
        QVERIFY(laufe(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), gebaut})
                    .contains(QStringLiteral("QOR – Handbuch")));

        qortest::Fixture fx;
        qortest::MessageRecorder meldungen;
        frmMain* haupt = qortest::openMainWindow(QStringLiteral("Werker Elektro"));
        // As the start procedure leaves it: the program folder is the
        // current directory.
        const QString vorher = QDir::currentPath();
        setProgramFolder(bau());
        QDir::setCurrent(bau());
        qortest::FakeDesktop desktop(OpenResult::Opened, false);
        haupt->mnuHelpContents->trigger();
        frmFirstTime willkommen(haupt);
        willkommen.Command1_Click();
        QDir::setCurrent(vorher);
        QCOMPARE(desktop.paths, (QStringList{QFileInfo(gebaut).absoluteFilePath(), QFileInfo(gebaut).absoluteFilePath()}));
        QCOMPARE(meldungen.count(), 0);
        haupt->close();
    }
};

QTEST_MAIN(TestHandbuch)
#include "tst_handbuch.moc"
