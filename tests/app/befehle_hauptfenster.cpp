// The reads of the main window: "Aktualisieren" in the structure view and in
// a search view, the search typed into the name box, the switches between
// the structure view and the three search views, a click on a folder, and
// the prints from a view (the protocols and the structure of the selected
// entries, the search result). Each is given while another program holds
// the database (one message, the window as before, nothing printed) and
// then free (what the window or the paper shows equals a fresh query).
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolBar>
#include <QtTest>

#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/settings.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "print/PrinterF.h"
#include "tests/app/befehle.h"
#include "tests/explorer/explorerwindows.h"
#include "tests/mainwindow/explorerrahmen.h"
#include "tests/support/eingabe.h"
#include "tests/support/fakeprinter.h"

namespace {

const QString kHalle = QStringLiteral("0000000001");

// The main window as the user sees it: the view and its buttons, tree,
// list with its headings, rows and selection, captions, status text (in a
// search view: the filters of the hits listed) and the filters.
QStringList hauptStand(frmMain* m)
{
    if (!m) return {};
    QStringList s;
    s << QStringLiteral("Ansicht %1").arg(m->mainMode);
    for (int i = 0; i < 4; ++i) s << m->mnuViewMode[i]->text() + (m->mnuViewMode[i]->isChecked() ? QStringLiteral(" gesetzt") : QString());
    for (const char* knopf : {"AnsichtStruktur", "AnsichtSuch", "AnsichtSuchOhne", "AnsichtSuchNur"})
        s << QLatin1String(knopf) + (m->toolbarButton(QLatin1String(knopf))->isChecked() ? QStringLiteral(" gedrückt") : QString());
    s << QStringLiteral("Baum sichtbar %1, Filter sichtbar %2").arg(m->tvTreeView->isVisible()).arg(m->fraParameter->isVisible());
    s << qortest::treeOutline(m->tvTreeView);
    s << QStringLiteral("Knoten ") + (m->tvTreeView->selectedNode() ? m->tvTreeView->selectedNode()->text(0) : QString());
    s << QStringLiteral("Liste zeigt ") + m->lvListView->Tag << m->lblTitle[1]->text() << m->windowTitle();
    QStringList kopf;
    for (int c = 0; c < m->lvListView->columnCount(); ++c) kopf << m->lvListView->headerItem()->text(c);
    s << kopf.join(QLatin1Char('|'));
    s << qortest::listRows(m->lvListView);
    s << befehle::auswahl(m->lvListView);
    s << qortest::suchStatus(m);
    s << m->filterTexts().join(QLatin1Char('|'));
    return s;
}

// The rows of a folder as its listing shows them: folders, then components,
// each by name.
QStringList ordnerInhalt(qortest::Fixture& fx, const QString& fileIndex)
{
    QStringList out;
    for (const char* typ : {"O", "F"})
        for (const QVariantList& z :
             fx.db()->query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = ? AND [FileTyp] = ? ORDER BY [Text]"),
                            {fileIndex, QLatin1String(typ)}))
            out << z.value(0).toString();
    return out;
}

// The components a search view lists, with the count in the status bar.
QStringList suchTreffer(qortest::Fixture& fx, int mode)
{
    QString sql = QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileTyp] = 'F'");
    if (mode == 2) sql += QStringLiteral(" AND [Katalog] = '0'");
    if (mode == 3) sql += QStringLiteral(" AND [Katalog] = '1'");
    QStringList out;
    for (const QVariantList& z : fx.db()->query(sql + QStringLiteral(" ORDER BY [Text]"))) out << z.value(0).toString();
    out << QStringLiteral("%1 Einträge gefunden.").arg(out.size());
    return out;
}

// Another user's work since the window last read: a component more in
// "Halle 1" and one renamed.
void neueKomponente(befehle::AndereArbeit& a)
{
    a << qortest::kopfZeile(QStringLiteral("0000000009"), kHalle, QStringLiteral("F"), QStringLiteral("Neu N1"), QStringLiteral("0"),
               QStringLiteral("N-1"));
    a.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Motor M9' WHERE [FileIndex] = '0000000003'"));
}

// The same, and the folder itself renamed.
void andererBenutzer(befehle::AndereArbeit& a)
{
    neueKomponente(a);
    a.execute(QStringLiteral("UPDATE [ProtokollKopf] SET [Text] = 'Halle A' WHERE [FileIndex] = ?"), {kHalle});
}

// A read of the main window of a Master.
class HauptfensterLesung : public befehle::Lesung {
public:
    void aendern(befehle::AndereArbeit& a) override { andererBenutzer(a); }
    QStringList fensterstand() const override { return hauptStand(m_); }
    void aufraeumen() override { delete frmMain::instance(); }

protected:
    // The main window in view mode, with the folder "Halle 1" listed (in the
    // structure view) or the search's hits (in a search view).
    void oeffnen(int mode)
    {
        qortest::setExplorerGlobals();
        intKopfIndex = {0, 3, 4};
        SaveSetting(frmMain::settingsSection(), QStringLiteral("MainMode"), QStringLiteral("0"));
        m_ = qortest::openMainWindow(QStringLiteral("Master"));
        QVERIFY(m_);
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(kHalle)));
        QCOMPARE(m_->lvListView->Tag, QuotedKey(kHalle));
        if (mode != 0) waehleAnsicht(mode);
    }
    void waehleAnsicht(int mode)
    {
        qortest::waehle(m_, m_->mnuView, m_->mnuViewMode[mode]);
    }

    QPointer<frmMain> m_;
};

// "Ansicht → Aktualisieren" in the structure view: tree and list read anew.
class AktualisierenStruktur : public HauptfensterLesung {
public:
    void vorbereiten(qortest::Fixture&) override { oeffnen(0); }
    void ausfuehren() override { qortest::waehle(m_, m_->mnuView, m_->mnuViewRefresh); }
    QStringList gezeigt() const override
    {
        return QStringList{m_->tvTreeView->node(QuotedKey(kHalle))->text(0)} + qortest::names(m_->lvListView);
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return QStringList{fx.db()->scalar(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileIndex] = ?"), {kHalle})
                               .toString()} +
               ordnerInhalt(fx, kHalle);
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
};

// A search view's hits read anew, by the toolbar's "Aktualisieren" or by
// Enter typed into the name box.
class AktualisierenSuche : public HauptfensterLesung {
public:
    explicit AktualisierenSuche(bool enter) : enter_(enter) {}
    void vorbereiten(qortest::Fixture&) override { oeffnen(2); }
    void ausfuehren() override
    {
        if (enter_) {
            qortest::fokus(m_->dbcParameter[0]);
            qortest::enter(m_->dbcParameter[0]);
        } else {
            qortest::klickeSymbol(m_, QStringLiteral("Aktualisieren"));
        }
    }
    QStringList gezeigt() const override { return qortest::names(m_->lvListView) << m_->statusText(); }
    QStringList abfrage(qortest::Fixture& fx) const override { return suchTreffer(fx, 2); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }

private:
    bool enter_;
};

// A filter typed into the name box ("*1", the names ending in 1), Enter.
// The box keeps what was typed; the hits are those of the filter.
class SucheGetippt : public HauptfensterLesung {
public:
    void vorbereiten(qortest::Fixture&) override { oeffnen(1); }
    void ausfuehren() override
    {
        QComboBox* box = m_->dbcParameter[0];
        qortest::fokus(box);
        qortest::markiere(box);
        qortest::tippe(box, QStringLiteral("*1"));
        qortest::enter(box);
    }
    QStringList fensterstand() const override
    {
        // What the user typed is the user's: the box is left out.
        QStringList s = hauptStand(m_);
        s.removeLast();
        return s;
    }
    QStringList gezeigt() const override { return qortest::names(m_->lvListView) << m_->statusText(); }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList out;
        for (const QVariantList& z : fx.db()->query(
                 QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileTyp] = 'F' AND [Text] LIKE '*1' ORDER BY [Text]")))
            out << z.value(0).toString();
        out << QStringLiteral("%1 Einträge gefunden.").arg(out.size());
        return out;
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
};

// A switch of the view, by the toolbar's button or the menu "Ansicht".
class Ansichtswechsel : public HauptfensterLesung {
public:
    Ansichtswechsel(int von, int nach, bool symbol) : von_(von), nach_(nach), symbol_(symbol) {}
    void vorbereiten(qortest::Fixture&) override { oeffnen(von_); }
    void ausfuehren() override
    {
        static const char* const knoepfe[4] = {"AnsichtStruktur", "AnsichtSuch", "AnsichtSuchOhne", "AnsichtSuchNur"};
        if (symbol_)
            qortest::klickeSymbol(m_, QLatin1String(knoepfe[nach_]));
        else
            waehleAnsicht(nach_);
    }
    QStringList gezeigt() const override
    {
        QStringList s{QStringLiteral("Ansicht %1").arg(m_->mainMode)};
        s << qortest::names(m_->lvListView);
        if (nach_ != 0) s << m_->statusText();
        return s;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        QStringList s{QStringLiteral("Ansicht %1").arg(nach_)};
        return s + (nach_ == 0 ? ordnerInhalt(fx, kHalle) : suchTreffer(fx, nach_));
    }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }

private:
    int von_, nach_;
    bool symbol_;
};

// A click on a folder's node lists it: the plant root listed before,
// "Halle 1" clicked.
class OrdnerKlick : public HauptfensterLesung {
public:
    void vorbereiten(qortest::Fixture&) override
    {
        oeffnen(0);
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("ROOTProtok"))));
    }
    void aendern(befehle::AndereArbeit& a) override { neueKomponente(a); }
    void ausfuehren() override { QVERIFY(qortest::klickeOrdner(m_, QuotedKey(kHalle))); }
    QStringList gezeigt() const override { return QStringList{m_->lvListView->Tag} + qortest::names(m_->lvListView); }
    QStringList abfrage(qortest::Fixture& fx) const override { return QStringList{QuotedKey(kHalle)} + ordnerInhalt(fx, kHalle); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
};

// The last document the printer was given, as lines of text.
QStringList gedruckt()
{
    auto* drucker = dynamic_cast<qortest::FakePrinter*>(&PrinterF::instance().printer());
    if (!drucker || drucker->documents().isEmpty()) return {QStringLiteral("nichts gedruckt")};
    QStringList out;
    for (const qortest::FakePrinter::Page& seite : drucker->documents().last()) {
        QList<qortest::FakePrinter::Item> items = seite;
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
        for (const auto& i : items)
            if (!i.text.trimmed().isEmpty()) out << i.text;
    }
    return out;
}

// The printed lines that name a component by its path in the plant.
QStringList komponentenZeilen()
{
    QStringList out;
    for (const QString& t : gedruckt())
        if (t.startsWith(QLatin1String("WI-Rundgang\\"))) out << t;
    return out;
}

// The components of "Halle 1" by name, with their folder's path.
QStringList hallenKomponenten(qortest::Fixture& fx, const QString& vorne)
{
    QStringList out;
    for (const QVariantList& z :
         fx.db()->query(QStringLiteral("SELECT [Text] FROM [ProtokollKopf] WHERE [FileAbove] = ? AND [FileTyp] = 'F' ORDER BY [Text]"), {kHalle}))
        out << vorne + z.value(0).toString();
    return out;
}

// The protocols of the selected list row "Halle 1" (the plant root listed,
// the row chosen with the keyboard), printed straight to the printer.
class ProtokollDruckLesung : public HauptfensterLesung {
public:
    explicit ProtokollDruckLesung(bool einzeln) : einzeln_(einzeln) {}
    void vorbereiten(qortest::Fixture&) override
    {
        oeffnen(0);
        QVERIFY(qortest::klickeOrdner(m_, QuotedKey(QStringLiteral("ROOTProtok"))));
        QTreeWidgetItem* halle = qortest::zeileNamens(m_->lvListView, QStringLiteral("Halle 1"));
        QVERIFY(halle && halle->isSelected());
        qortest::fokus(m_->lvListView);
    }
    void aendern(befehle::AndereArbeit& a) override { neueKomponente(a); }
    void ausfuehren() override
    {
        qortest::waehle(m_, m_->mnuFile, einzeln_ ? m_->mnuFileDruckenAusgewaehltEinzel : m_->mnuFileDruckenAusgewaehlt[0]);
    }
    QList<int> antworten(bool) const override { return {vbYes}; }
    bool druckt() const override { return true; }
    QStringList gezeigt() const override { return komponentenZeilen(); }
    QStringList abfrage(qortest::Fixture& fx) const override { return hallenKomponenten(fx, QStringLiteral("WI-Rundgang\\Halle 1\\")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }

private:
    bool einzeln_;
};

// The structure of the selected list row "Halle 1", components listed too.
class StrukturDruckLesung : public ProtokollDruckLesung {
public:
    StrukturDruckLesung() : ProtokollDruckLesung(false) {}
    void ausfuehren() override { qortest::waehle(m_, m_->mnuFile, m_->mnuTEStrukturDruck[0]); }
    QList<int> antworten(bool) const override { return {vbYes, vbYes}; }
    QStringList gezeigt() const override
    {
        QStringList out;
        for (const QString& t : gedruckt())
            if (t.contains(QLatin1String("|-------"))) out << t.mid(t.indexOf(QLatin1String("|-------")) + 8);
        return out;
    }
    QStringList abfrage(qortest::Fixture& fx) const override
    {
        return QStringList{QStringLiteral("Halle 1")} + hallenKomponenten(fx, QStringLiteral("KOMP.:  "));
    }
};

// "Drucken" in the search view without templates: the hits read anew and
// printed with their folders' paths, straight to the printer.
// A hit's path is its folder's in the tree, which the search does not read.
class SuchergebnisDruck : public HauptfensterLesung {
public:
    void vorbereiten(qortest::Fixture&) override { oeffnen(2); }
    void aendern(befehle::AndereArbeit& a) override { neueKomponente(a); }
    void ausfuehren() override { QTest::mouseClick(m_->cmdSucheDrucken, Qt::LeftButton); }
    QList<int> antworten(bool) const override { return {vbYes}; }
    bool druckt() const override { return true; }
    QStringList gezeigt() const override { return komponentenZeilen(); }
    QStringList abfrage(qortest::Fixture& fx) const override { return hallenKomponenten(fx, QStringLiteral("WI-Rundgang\\Halle 1\\")); }
    QString meldung() const override { return befehle::gehalten(db::Vorhaben::Lesen); }
};

using L = befehle::LesungEintrag;
const L aktualisierenStruktur(QStringLiteral("Hauptfenster: Aktualisieren in der Strukturansicht"),
                              [] { return std::make_unique<AktualisierenStruktur>(); });
const L aktualisierenSuche(QStringLiteral("Hauptfenster: Aktualisieren in der Suchansicht"),
                           [] { return std::make_unique<AktualisierenSuche>(false); });
const L enterSuche(QStringLiteral("Hauptfenster: Enter im Namensfilter"), [] { return std::make_unique<AktualisierenSuche>(true); });
const L sucheGetippt(QStringLiteral("Hauptfenster: Suche getippt"), [] { return std::make_unique<SucheGetippt>(); });
const L strukturNachSuche(QStringLiteral("Hauptfenster: Strukturansicht → Suchansicht"),
                          [] { return std::make_unique<Ansichtswechsel>(0, 1, true); });
const L strukturNachOhne(QStringLiteral("Hauptfenster: Strukturansicht → Suchansicht ohne Standards"),
                         [] { return std::make_unique<Ansichtswechsel>(0, 2, false); });
const L sucheNachNur(QStringLiteral("Hauptfenster: Suchansicht → Suchansicht nur Standards"),
                     [] { return std::make_unique<Ansichtswechsel>(1, 3, false); });
const L ohneNachStruktur(QStringLiteral("Hauptfenster: Suchansicht ohne Standards → Strukturansicht"),
                         [] { return std::make_unique<Ansichtswechsel>(2, 0, true); });
const L ordnerKlick(QStringLiteral("Hauptfenster: Klick auf einen Ordner"), [] { return std::make_unique<OrdnerKlick>(); });
const L protokollDruck(QStringLiteral("Hauptfenster: Ausgewählte drucken"), [] { return std::make_unique<ProtokollDruckLesung>(false); });
const L protokollDruckEinzeln(QStringLiteral("Hauptfenster: Ausgewählte drucken, einzeln"),
                              [] { return std::make_unique<ProtokollDruckLesung>(true); });
const L strukturDruck(QStringLiteral("Hauptfenster: Struktur drucken"), [] { return std::make_unique<StrukturDruckLesung>(); });
const L suchergebnisDruck(QStringLiteral("Hauptfenster: Suchergebnis drucken"), [] { return std::make_unique<SuchergebnisDruck>(); });

}  // namespace
