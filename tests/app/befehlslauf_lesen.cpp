// The reads of the table of changing commands (befehle::Lesung): each once
// while another program holds the database, then free, ending in every
// explorer window as the user goes on; and each print of them onto a full
// disk.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidgetItemIterator>
#include <optional>

#include "anlage/schluessel.h"
#include "core/laufmarke.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/frmKatalog.h"
#include "mainwindow/frmMain.h"
#include "print/PrinterF.h"
#include "print/printdevice.h"
#include "tests/app/befehlslauf.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/kleineplatte.h"

namespace befehlslauf {

namespace {

// What an explorer window (the main window, a catalog) shows that differs
// from the database: the rows of the listed folder, by name, when the list
// shows a folder; with baum, tree nodes whose row does not hold them (the
// name, in the folder above): a click lists a folder, the tree is read by
// "Aktualisieren".
QString explorerAbweichungen(ExplorerWindow* w, qortest::Fixture& fx, bool baum)
{
    QStringList l;
    const QString tabelle = w->baumTabelle();
    if (tabelle.isEmpty()) return QStringLiteral("keine Tabelle");
    const QString t = db::Database::quoteName(tabelle);
    for (QTreeWidgetItemIterator it(w->tvTreeView); baum && *it; ++it) {
        const QString k = StoredKey(KeyedItemView::key(*it));
        if (k.isEmpty() || k == kRootProtok || k == kRootKatalo || k == kRootKatalog) continue;
        const QString oben = (*it)->parent() ? StoredKey(KeyedItemView::key((*it)->parent())) : QString();
        const QList<QVariantList> r = fx.db()->query(QStringLiteral("SELECT [Text], [FileAbove] FROM %1 WHERE [FileIndex] = ?").arg(t), {k});
        if (r.size() != 1 || r.first().value(0).toString() != (*it)->text(0) ||
            (!oben.isEmpty() && oben != kRootKatalog && r.first().value(1).toString() != oben))
            l << QStringLiteral("Knoten %1 '%2'").arg(k, (*it)->text(0));
    }
    if (w->explorerViewMode() == 0 && !w->lvListView->Tag.isEmpty()) {
        QStringList gezeigt, gelesen;
        for (int i = 0; i < w->lvListView->itemCount(); ++i) gezeigt << w->lvListView->itemAt(i)->text(0);
        for (const QVariantList& r : fx.db()->query(
                 QStringLiteral("SELECT [Text] FROM %1 WHERE [FileAbove] = ? AND [FileTyp] IN ('O', 'F') AND [Text] <> ''").arg(t),
                 {StoredKey(w->lvListView->Tag)}))
            gelesen << r.value(0).toString();
        gezeigt.sort();
        gelesen.sort();
        if (gezeigt != gelesen)
            l << QStringLiteral("Liste %1: gezeigt %2, gelesen %3")
                     .arg(w->lvListView->Tag, gezeigt.join(QLatin1Char(',')), gelesen.join(QLatin1Char(',')));
    }
    return l.join(QStringLiteral("; "));
}

// The end of a read, as the user goes on once the database answers again:
// in every explorer window shown (the main window in its structure view, a
// catalog) a click into the tree, into the list (a folder there opened by a
// double click) and "Aktualisieren", without a message. The main window
// lists a folder clicked as the table holds it; a catalog lists it from the
// rows its window read, and reads the table anew by "Aktualisieren": then
// tree and list show what the database holds.
void explorerZumSchluss(qortest::Fixture& fx)
{
    qortest::EchteMeldungen meldungen;
    for (QWidget* f : QApplication::topLevelWidgets()) {
        auto* w = qobject_cast<ExplorerWindow*>(f);
        QWidget* modal = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || (modal && modal != w)) continue;
        auto* m = qobject_cast<frmMain*>(w);
        if (m && m->explorerViewMode() != 0) qortest::klickeSymbol(m, QStringLiteral("AnsichtStruktur"));
        // A node other than the one selected: a click on that one lists
        // nothing anew (a slow second click would name it).
        QTreeWidgetItem* knoten = nullptr;
        for (QTreeWidgetItemIterator it(w->tvTreeView); *it && !knoten; ++it)
            if (*it != w->tvTreeView->selectedNode() && !StoredKey(KeyedItemView::key(*it)).isEmpty()) knoten = *it;
        if (knoten) {
            qortest::klickeKnoten(w->tvTreeView, knoten);
            QVERIFY(qortest::warteAufVerzoegertenEditor(w->tvTreeView));
            QVERIFY(qortest::warteAufRuhe());
            if (m) QCOMPARE(explorerAbweichungen(w, fx, false), QString());
        }
        ExplorerList* lv = w->lvListView;
        QTreeWidgetItem* eintrag = lv->itemCount() > 0 ? lv->itemAt(0) : nullptr;
        for (int i = 0; i < lv->itemCount(); ++i)
            if (lv->itemAt(i)->data(0, explorer::ImageRole).toInt() == 13) {
                eintrag = lv->itemAt(i);
                break;
            }
        if (eintrag) {
            const QPoint p = qortest::namensfeld(lv, eintrag);
            QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, p);
            if (eintrag->data(0, explorer::ImageRole).toInt() == 13)
                QTest::mouseDClick(lv->viewport(), Qt::LeftButton, {}, p);
            else
                QVERIFY(qortest::warteAufVerzoegertenEditor(lv));
            QVERIFY(qortest::warteAufRuhe());
            if (m) QCOMPARE(explorerAbweichungen(w, fx, false), QString());
        }
        if (m)
            qortest::klickeSymbol(m, QStringLiteral("Aktualisieren"));
        else if (auto* k = qobject_cast<frmKatalog*>(w))
            qortest::waehle(k->menuBar(), k->mnuView, k->mnuViewRefresh);
        QVERIFY(qortest::warteAufRuhe());
        QCOMPARE(explorerAbweichungen(w, fx, true), QString());
    }
    QCOMPARE(meldungen.prompts, QStringList());
}

// Counts the prints begun while it lives: documents the printer finished or
// began, and the preview shown.
class Drucke : public QObject {
public:
    explicit Drucke(qortest::UseFakePrinter& drucker) : drucker_(drucker), vorher_(drucker->documents().size())
    {
        PrinterF::instance().installEventFilter(this);
    }
    ~Drucke() override { PrinterF::instance().removeEventFilter(this); }
    int begonnen() const
    {
        return int(drucker_->documents().size() - vorher_) + (drucker_->current().isEmpty() ? 0 : 1) + vorschauen_;
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show) ++vorschauen_;
        return false;
    }

private:
    qortest::UseFakePrinter& drucker_;
    qsizetype vorher_;
    int vorschauen_ = 0;
};

QByteArray dateiinhalt(const QString& datei)
{
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The print of a read, as the user meets a disk with `frei` bytes left
// (none: -1): the messages that were no question.
QStringList drucken(befehle::Lesung& l, const QString& ordner, qint64 frei)
{
    qortest::EchteMeldungen meldungen;
    meldungen.antworte(l.antworten(false));
    std::optional<qortest::KleinePlatte> platte;
    if (frei >= 0) platte.emplace(ordner, frei);
    const Aktiv vorher;
    l.ausfuehren();
    if (QTest::currentTestFailed()) return {};
    [&] {
        QVERIFY(keinFensterOffen(l));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(keinFensterOffen(l));
        QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
        if (platte) QVERIFY(platte->getroffen());
    }();
    return meldungen.meldungen();
}

}  // namespace

void zweiLesungen(befehle::Lesung& l, qortest::Fixture& fx, qortest::UseFakePrinter& drucker)
{
    QCOMPARE(core::Laufmarke::lebende(), 0);
    const QString datenbank = l.datenbank(fx);
    const QStringList fenster = l.fensterstand();
    // Another user's work, written by another program.
    befehle::AndereArbeit arbeit;
    l.aendern(arbeit);
    if (QTest::currentTestFailed()) return;
    QVERIFY(!arbeit.anweisungen().isEmpty());
    QVERIFY(qortest::anderesProgrammSchreibt(datenbank, arbeit.anweisungen()));
    const auto stand = qortest::tabellenStand(datenbank);
    QVERIFY(!stand.isEmpty());

    // Held by another program: one message, no print, and the window
    // either not shown or showing what it showed before.
    {
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(l.antworten(true));
        const Drucke drucke(drucker);
        qortest::DatabaseHolder halter(datenbank);
        QVERIFY(halter.holding());
        const Aktiv vorher;
        l.ausfuehren();
        if (QTest::currentTestFailed()) return;
        QVERIFY(keinFensterOffen(l));
        QVERIFY(qortest::warteAufRuhe());
        QVERIFY(keinFensterOffen(l));
        QVERIFY2(zurueckImFenster(vorher), "das Fenster wurde nach der Meldung nicht wieder aktiv");
        const QStringList gemeldet = meldungen.meldungen();
        QVERIFY2(gemeldet.size() == 1, qPrintable(QStringLiteral("Meldungen: ") + meldungen.prompts.join(QStringLiteral(" | "))));
        QVERIFY2(gemeldet.first().contains(l.meldung()), qPrintable(gemeldet.first()));
        QVERIFY2(imEinenRahmen(gemeldet.first(), db::errLocked), qPrintable(gemeldet.first()));
        QCOMPARE(drucke.begonnen(), 0);
    }
    QCOMPARE(core::Laufmarke::lebende(), 0);
    const QStringList fensterDanach = l.fensterstand();
    if (!(l.oeffnet() && fensterDanach.isEmpty())) QCOMPARE(fensterDanach, fenster);

    // Free again: the read shows what the database holds now.
    {
        qortest::EchteMeldungen meldungen;
        meldungen.antworte(l.antworten(false));
        l.ausfuehren();
        if (QTest::currentTestFailed()) return;
        QVERIFY(keinFensterOffen(l));
        for (const QString& m : meldungen.meldungen())
            QVERIFY2(!m.contains(QStringLiteral("Fehler")), qPrintable(m));
    }
    QCOMPARE(core::Laufmarke::lebende(), 0);
    QCOMPARE(l.gezeigt(), l.abfrage(fx));
    QCOMPARE(qortest::geaenderteTabellen(stand, qortest::tabellenStand(datenbank)), QStringList());
    if (datenbank == fx.dbPath()) explorerZumSchluss(fx);
}

void aufVollerPlatte(befehle::Lesung& l)
{
    QTemporaryDir platte;
    const QString datei = QDir(platte.path()).filePath(QStringLiteral("Druck.pdf"));
    print::setPdfFileChooser([datei] { return datei; });
    std::unique_ptr<print::PrintDevice> vorher = PrinterF::instance().setPrinterDevice(std::make_unique<print::QtPrinterDevice>(true));
    PrinterF::setPreviewRunner([](PrinterF& p) {
        p.txtSeiteVon->setText(QStringLiteral("1"));
        p.txtSeiteBis->setText(QString::number(p.DruckSeiten().size()));
        p.cmdDruckenVonBis_Click();
    });
    const auto zurueck = qScopeGuard([&] {
        PrinterF::setPreviewRunner({});
        print::setPdfFileChooser({});
        PrinterF::instance().setPrinterDevice(std::move(vorher));
    });
    const auto dateien = [&] { return QDir(platte.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); };
    // With room: the whole file.
    QCOMPARE(drucken(l, platte.path(), -1), QStringList());
    if (QTest::currentTestFailed()) return;
    const QByteArray ganz = dateiinhalt(datei);
    QVERIFY2(ganz.startsWith("%PDF-") && ganz.trimmed().endsWith("%%EOF"), qPrintable(QString::number(ganz.size())));
    const QString meldung = QStringLiteral("Auf dem Datenträger ist kein Platz mehr frei für 'Druck.pdf'. Es wurde nichts "
                                           "gedruckt. Bitte schaffen Sie Platz auf dem Datenträger und versuchen Sie es dann "
                                           "noch einmal (Fehler 3026).");
    const QList<std::pair<qint64, bool>> faelle{{0, false}, {4096, true}, {ganz.size() - 200, false}, {ganz.size() - 1, true}};
    for (const auto& [frei, alteDatei] : faelle) {
        if (!alteDatei) QVERIFY(QFile::remove(datei));
        const QByteArray alt = dateiinhalt(datei);
        const QStringList fenster = l.fensterstand();
        QCOMPARE(drucken(l, platte.path(), frei), QStringList{meldung});
        if (QTest::currentTestFailed()) return;
        QCOMPARE(l.fensterstand(), fenster);
        QCOMPARE(dateien(), alteDatei ? QStringList{QStringLiteral("Druck.pdf")} : QStringList());
        if (alteDatei) QCOMPARE(dateiinhalt(datei), alt);
        // With room again.
        QCOMPARE(drucken(l, platte.path(), -1), QStringList());
        if (QTest::currentTestFailed()) return;
        QCOMPARE(dateien(), QStringList{QStringLiteral("Druck.pdf")});
        QVERIFY(dateiinhalt(datei).trimmed().endsWith("%%EOF"));
    }
}

}  // namespace befehlslauf
