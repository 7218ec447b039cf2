#include "mainwindow/hauptdruck.h"

#include <QApplication>

#include "core/conv.h"
#include "core/frmLogin.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/datacontrol.h"
#include "db/dberror.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/menustate.h"
#include "mainwindow/suche.h"
#include "print/PrinterF.h"
#include "print/komponentenpfad.h"
#include "print/printerrors.h"
#include "print/protokolldruck.h"

bool bolKomponentenAuflisten = false;

namespace hauptdruck {

const QString kDruckQuelle = QStringLiteral("SELECT * FROM [ProtokollKopf] ORDER BY [FileTyp],[FileAbove],[Text]");
const QString kDruckQuelleOrdner =
    QStringLiteral("SELECT * FROM [ProtokollKopf] WHERE [FileTyp] = 'O' ORDER BY [FileTyp],[FileAbove],[Text]");

namespace {

const QString kByIndex = QStringLiteral("FileIndex = ?");
const QString kByParent = QStringLiteral("FileAbove = ?");
const QString kFileIndex = QStringLiteral("FileIndex");
const QString kEmpty = QString(QLatin1String(""));
const QString kEinzug = QStringLiteral("|-------");

// Keeps an entry on the walk's path while it is walked; an entry met again
// below itself (a loop in the data) is left out.
class AufPfad {
public:
    AufPfad(QSet<QString>& pfad, const QString& key) : pfad_(pfad), key_(key), neu_(!pfad.contains(key))
    {
        if (neu_) pfad_.insert(key_);
    }
    ~AufPfad()
    {
        if (neu_) pfad_.remove(key_);
    }
    bool neu() const { return neu_; }

private:
    QSet<QString>& pfad_;
    QString key_;
    bool neu_;
};

// Visits the children of a folder in the record set's order; the record set
// stands on each child when visit runs and may be moved by it.
void fuerKinder(db::Recordset& rs, const QString& fileAbove, const std::function<void(const QString&)>& visit)
{
    bool found = rs.findFirst(kByParent, {fileAbove});
    while (found) {
        const db::Bookmark hier = rs.bookmark();
        visit(rs.text(kFileIndex));
        rs.setBookmark(hier);
        found = rs.findNext(kByParent, {fileAbove});
    }
}

// What a command prints: the entries under the tree's selected node, or the
// selected rows of the list.
struct Auswahl {
    bool baum = false;
    QString knoten;       // the selected node's quoted key
    QStringList zeilen;   // FileIndex of the list's selected rows, in list order
};

void listeAuswahl(frmMain& m, Auswahl& a)
{
    a.baum = false;
    a.zeilen.clear();
    for (int i = 0; i < m.lvListView->itemCount(); ++i) {
        QTreeWidgetItem* item = m.lvListView->itemAt(i);
        if (item->isSelected()) a.zeilen << StoredKey(KeyedItemView::key(item));
    }
}

// False when the tree is the active control without a selected node.
bool auswahl(frmMain& m, Auswahl& a)
{
    if (m.activeControl() == ExplorerWindow::ActiveControl::Tree) {
        QTreeWidgetItem* node = m.tvTreeView->selectedNode();
        if (!node) return false;
        a.baum = true;
        a.knoten = KeyedItemView::key(node);
        return true;
    }
    listeAuswahl(m, a);
    return true;
}

// May the user choose this command now? The menu state decides; the command
// asks again.
bool erlaubt(frmMain& m, const QString& item)
{
    return mainmenu::UpdateMenuState(m.mainMode, false, frmLogin::UserLevel).item(item);
}

// Hourglass and status text while a job is built; both go on every path.
class Beschaeftigt {
public:
    explicit Beschaeftigt(frmMain& m) : m_(m) {}
    ~Beschaeftigt() { aus(); }
    void an()
    {
        if (an_) return;
        an_ = true;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_.setStatusText(QStringLiteral("Erstelle Druckauftrag"));
        if (m_.sbStatusBar) m_.sbStatusBar->repaint();
    }
    void aus()
    {
        if (!an_) return;
        an_ = false;
        m_.setStatusText(kEmpty);
        print::restoreNormalPointer();
        if (m_.sbStatusBar) m_.sbStatusBar->repaint();
    }

private:
    frmMain& m_;
    bool an_ = false;
};

// Keeps the record source of a data control and puts it back.
class QuelleMerken {
public:
    explicit QuelleMerken(db::DataControl& d) : d_(d), quelle_(d.recordSource()), werte_(d.parameters()) {}
    void setzen(const QString& quelle)
    {
        gesetzt_ = true;
        d_.setRecordSource(quelle);
        d_.refresh();
    }
    void zurueck()
    {
        if (!gesetzt_) return;
        gesetzt_ = false;
        d_.setRecordSource(quelle_, werte_);
        try {
            d_.refresh();
        } catch (const db::DbError&) {
        }
    }

private:
    db::DataControl& d_;
    QString quelle_;
    QVariantList werte_;
    bool gesetzt_ = false;
};

// One print command of the window while it runs: the hourglass and the
// status text, the record source of DataProtokollKopfReferenz kept, and the
// printer error protocol. A command that ends early leaves no half job and
// the window as it was (then danach runs too).
class Druckauftrag {
public:
    explicit Druckauftrag(frmMain& m, std::function<void()> danach = {})
        : busy(m), quelle(m.DataProtokollKopfReferenz), danach_(std::move(danach)), cmd([this] {
              if (!P.PreviewMode) P.printer().killDoc();
              quelle.zurueck();
              busy.aus();
              if (danach_) danach_();
          })
    {
        busy.an();
    }

    PrinterF& P = PrinterF::instance();
    Beschaeftigt busy;
    QuelleMerken quelle;

private:
    std::function<void()> danach_;

public:
    print::PrintCommand cmd;
};

// The folder path of a component as the plant tree shows it; a component
// whose folder is not in the tree gets the notice instead, and the listing
// goes on with its block.
QString ordnerPfad(frmMain& m, const QString& fileAbove)
{
    const QTreeWidgetItem* ordner = m.tvTreeView->node(QuotedKey(fileAbove));
    return ordner ? ExplorerTree::fullPath(ordner) : QString::fromUtf8(print::kNichtImVerzeichnis);
}

}  // namespace

// ---- protocol listing --------------------------------------------------------

ProtokollDruck::ProtokollDruck(db::DataControl& kopf, db::DataControl& positionen,
                               std::function<QString(const QString&)> ordnerPfad)
    : kopf_(kopf), positionen_(positionen), ordnerPfad_(std::move(ordnerPfad))
{
}

void ProtokollDruck::ErsterKopf()
{
    intDruckZeile = Print_Protokoll_Kopf(1, kopf_);
}

void ProtokollDruck::PrintEntryProtocols(const QString& strFileIndex)
{
    db::Recordset& rs = kopf_.recordset();
    if (!rs.findFirst(kByIndex, {strFileIndex})) return;
    const AufPfad hier(pfad_, strFileIndex);
    if (!hier.neu()) return;
    if (rs.text(QStringLiteral("FileTyp")) == QLatin1String("O")) {
        fuerKinder(rs, strFileIndex, [this](const QString& kind) { PrintEntryProtocols(kind); });
        return;
    }
    PrintComponentProtocol(ordnerPfad_(rs.text(QStringLiteral("FileAbove"))));
}

void ProtokollDruck::PrintComponentProtocol(const QString& strOrdner)
{
    PrinterF& P = PrinterF::instance();
    const QString fileIndex = kopf_.recordset().text(kFileIndex);

    int n = 0;
    if (bolEinzeln) {
        if (!bolErsteKomponente) P.NewPage();
        intDruckZeile = 1;
        intDruckZeile = Print_Protokoll_Kopf(intDruckZeile, kopf_) + 1;
        // A fresh page: a block too big for it is printed cut off.
        n = Print_Protokoll_Komponente(kopf_, intDruckZeile, strOrdner, true);
        bolErsteKomponente = false;
    } else {
        n = Print_Protokoll_Komponente(kopf_, intDruckZeile, strOrdner);
    }
    if (n != 0) {
        intDruckZeile += n + 1;
    } else {
        Seitenumbruch();
        intDruckZeile += Print_Protokoll_Komponente(kopf_, intDruckZeile, strOrdner, true);
    }

    positionen_.setRecordSource(
        QStringLiteral("SELECT * FROM [ProtokollPositionen] WHERE [TeNummer] = ? ORDER BY [Objekt],[Anweisung]"),
        {fileIndex});
    positionen_.refresh();
    db::Recordset& pos = positionen_.recordset();
    if (pos.eof()) return;
    pos.moveFirst();
    while (!pos.eof()) {
        n = Print_Protokoll_Zeile(positionen_, intDruckZeile);
        if (n == 0) {
            // On the next page; a position too big even for a whole page is
            // printed there cut off.
            Seitenumbruch();
            n = Print_Protokoll_Zeile(positionen_, intDruckZeile, true);
        }
        intDruckZeile += n;
    }
}

void ProtokollDruck::Seitenumbruch()
{
    PrinterF& P = PrinterF::instance();
    P.Print_UnterenRand(intDruckZeile, 100, 200, P.TextHeight(QStringLiteral("O")) * intDruckZeile, P.ScaleHeight());
    P.NewPage();
    intDruckZeile = 1;
    intDruckZeile = Print_Protokoll_Kopf(intDruckZeile, kopf_) + 1;
}

void ProtokollDruck::Abschluss()
{
    PrinterF& P = PrinterF::instance();
    P.Print_UnterenRand(intDruckZeile, 100, 200, P.TextHeight(QStringLiteral("O")) * intDruckZeile, P.ScaleHeight());
}

// ---- structure listing -------------------------------------------------------

StrukturDruck::StrukturDruck(db::DataControl& kopf) : kopf_(kopf) {}

QString StrukturDruck::tieferEinzug(const QString& p)
{
    return p.left(p.size() - 7) + QStringLiteral("          |-------");
}

double StrukturDruck::zeilenHoehe() const
{
    return PrinterF::instance().TextHeight(QStringLiteral("O0TI"));
}

void StrukturDruck::Wurzel(const QString& caption)
{
    PrinterF& P = PrinterF::instance();
    P.XPos(300);
    P.YPos(zeilenHoehe() * intDruckZeile);
    ++intDruckZeile;
    P.PrintString(caption);
}

void StrukturDruck::PrintStructureEntry(const QString& strFileIndex, const QString& strEinzug)
{
    PrinterF& P = PrinterF::instance();
    db::Recordset& rs = kopf_.recordset();
    if (!rs.findFirst(kByIndex, {strFileIndex})) return;
    const bool ordner = rs.text(QStringLiteral("FileTyp")) == QLatin1String("O");
    if (!ordner && !bolKomponentenAuflisten) return;
    const AufPfad hier(pfad_, strFileIndex);
    if (!hier.neu()) return;

    const QString text = strEinzug + (ordner ? QString() : QStringLiteral("KOMP.:  ")) + rs.text(QStringLiteral("Text"));
    const auto drucke = [&](bool kappen) {
        const double y = zeilenHoehe() * intDruckZeile;
        if (kappen)
            return std::max(1, P.PrintTextClipped(text, 300, P.ScaleWidth() - 300, y, P.ScaleHeight() - 300,
                                                  QStringLiteral("\\")));
        return P.PrintText(text, 300, P.ScaleWidth() - 300, y, P.ScaleHeight() - 300, QStringLiteral("\\"));
    };
    int n = drucke(false);
    if (n == 0) {
        // On a new page; a line too long even for a whole page is cut off there.
        intDruckZeile = 5;
        P.NewPage();
        Print_ProtokollStruktur_Kopf();
        n = drucke(true);
    }
    intDruckZeile += n;

    const QString tiefer = tieferEinzug(strEinzug);
    fuerKinder(rs, strFileIndex, [&](const QString& kind) { PrintStructureEntry(kind, tiefer); });
}

void StrukturDruck::Abschluss()
{
    PrinterF& P = PrinterF::instance();
    P.Print_UnterenRand(intDruckZeile, 100, 200, P.TextHeight(QStringLiteral("O")) * intDruckZeile, P.ScaleHeight());
}

// ---- search result -------------------------------------------------------------

int DruckeSuchergebnis(const QStringList& filterTexte, const QList<Treffer>& treffer,
                       const std::function<void(const std::function<void()>&)>& step)
{
    PrinterF& P = PrinterF::instance();
    const double h = P.TextHeight(QStringLiteral("O0TI"));
    int zeile = 5;
    const auto schritt = [&](const std::function<void()>& f) {
        if (step)
            step(f);
        else
            f();
    };
    // One line; a line that would pass the printable height goes to a new page.
    const auto zeileDrucken = [&](const std::function<void()>& texte) {
        schritt([&] {
            if (zeile > 5 && (zeile + 1) * h > P.ScaleHeight()) {
                P.NewPage();
                zeile = 5;
            }
            texte();
        });
        ++zeile;
    };
    const auto text = [&](double x, const QString& t, bool bold = false) {
        P.XPos(x);
        P.YPos(h * zeile);
        P.setFontBold(bold);
        try {
            P.PrintString(t);
        } catch (...) {
            P.setFontBold(false);
            throw;
        }
        P.setFontBold(false);
    };

    zeileDrucken([&] { text(300, QStringLiteral("Suchfilter:"), true); });
    bool gesetzt = false;
    for (int box = 0; box < 19; ++box) {
        const QString t = filterTexte.value(box);
        if (t.trimmed().isEmpty()) continue;
        gesetzt = true;
        zeileDrucken([&] {
            text(1500, mainwindow::suche::FilterLabel(box));
            text(3000, t);
        });
    }
    if (!gesetzt) zeileDrucken([&] { text(1500, QStringLiteral("(Es wurden keine Filter gesetzt)")); });
    ++zeile;
    zeileDrucken([&] { text(300, QStringLiteral("Ergebnis:"), true); });
    if (treffer.isEmpty()) zeileDrucken([&] { text(1500, QStringLiteral("(Es treffen keine Komponenten zu)")); });
    // A hit in a deep folder is wrapped at "\\" within the printable width,
    // its lines kept on one page when they fit on one.
    const double rechts = P.ScaleWidth() - 300;
    for (const Treffer& t : treffer) {
        schritt([&] {
            // A hit outside the tree gets the notice the other prints use as its path.
            const QString pfad = t.pfad.isEmpty() ? QString::fromUtf8(print::kNichtImVerzeichnis) : t.pfad;
            QStringList teile = P.TextLines(pfad + QStringLiteral("\\") + t.name, 1500, rechts, QStringLiteral("\\"));
            if (teile.isEmpty()) teile << QString();
            if (zeile > 5 && (zeile + teile.size()) * h > P.ScaleHeight()) {
                P.NewPage();
                zeile = 5;
            }
            for (const QString& teil : std::as_const(teile)) {
                if (zeile > 5 && (zeile + 1) * h > P.ScaleHeight()) {
                    P.NewPage();
                    zeile = 5;
                }
                text(1500, teil);
                ++zeile;
            }
        });
    }
    return zeile;
}

// ---- commands ------------------------------------------------------------------

void mnuFileDruckenAusgewaehlt(frmMain& m, int Index, bool einzeln)
{
    if (!erlaubt(m, einzeln ? (Index == 0 ? QStringLiteral("mnuFileDruckenAusgewaehltEinzel")
                                          : QStringLiteral("mnuFileDruckvorschauAusgewaehltEinzel"))
                            : QStringLiteral("mnuFileDruckenAusgewaehlt%1").arg(Index)))
        return;
    PrinterF& P = PrinterF::instance();
    P.PreviewMode = Index == 1;

    Auswahl a;
    if (!auswahl(m, a)) return;
    if (!P.PreviewMode
        && ShowMessage(QStringLiteral("Ausgewählte Komponenten jetzt wirklich drucken?"), vbYesNo) != vbYes)
        return;

    Druckauftrag job(m);
    print::PrintCommand& cmd = job.cmd;
    cmd.run([&] {
        cmd.step([&] { P.InitPrinter(); });
        job.quelle.setzen(kDruckQuelle);
        ProtokollDruck druck(m.DataProtokollKopfReferenz, m.DataProtokollPositionen,
                             [&m](const QString& fileAbove) { return ordnerPfad(m, fileAbove); });
        druck.bolEinzeln = einzeln;
        druck.bolErsteKomponente = einzeln;
        if (!einzeln) cmd.step([&] { druck.ErsterKopf(); });

        if (a.baum) {
            db::Recordset& rs = m.DataProtokollKopfReferenz.recordset();
            fuerKinder(rs, StoredKey(a.knoten),
                       [&](const QString& kind) { cmd.step([&] { druck.PrintEntryProtocols(kind); }); });
        } else {
            for (const QString& fileIndex : std::as_const(a.zeilen))
                cmd.step([&] { druck.PrintEntryProtocols(fileIndex); });
        }
        cmd.step([&] { druck.Abschluss(); });
        job.quelle.zurueck();
        cmd.step([&] { P.zeig(); });
    });
}

void mnuTEStrukturDruck(frmMain& m, int Index)
{
    if (!erlaubt(m, QStringLiteral("mnuTEStrukturDruck%1").arg(Index))) return;
    PrinterF& P = PrinterF::instance();
    P.PreviewMode = Index == 1;

    Auswahl a;
    if (!auswahl(m, a)) return;
    bolKomponentenAuflisten = ShowMessage(QStringLiteral("Auch Komponenten auflisten?"), vbYesNo) == vbYes;
    if (!P.PreviewMode
        && ShowMessage(QStringLiteral("Ausgewählte Struktur jetzt wirklich drucken?"), vbYesNo) != vbYes)
        return;

    Druckauftrag job(m);
    print::PrintCommand& cmd = job.cmd;
    cmd.run([&] {
        cmd.step([&] { P.InitPrinter(); });
        job.quelle.setzen(bolKomponentenAuflisten ? kDruckQuelle : kDruckQuelleOrdner);
        StrukturDruck druck(m.DataProtokollKopfReferenz);
        druck.intDruckZeile = 5;
        cmd.step([&] { Print_ProtokollStruktur_Kopf(); });

        // A root: its caption, then everything it holds, from the list.
        if (a.baum && (a.knoten == QuotedKey(kRootProtok) || a.knoten == QuotedKey(kRootKatalo))) {
            const QString caption = a.knoten == QuotedKey(kRootProtok) ? strRootWIRundgang : strRootStandards;
            cmd.step([&] { druck.Wurzel(caption); });
            m.lvListView->setFocus();
            if (m.lvListView->itemCount() > 0) m.lvListView->selectAll();
            listeAuswahl(m, a);
        }

        if (a.baum) {
            const QString fileIndex = StoredKey(a.knoten);
            cmd.step([&] { druck.PrintStructureEntry(fileIndex, kEinzug); });
        } else {
            for (const QString& fileIndex : std::as_const(a.zeilen))
                cmd.step([&] { druck.PrintStructureEntry(fileIndex, kEinzug); });
        }
        job.quelle.zurueck();
        cmd.step([&] { druck.Abschluss(); });
        cmd.step([&] { P.zeig(); });
    });
}

void cmdSucheDrucken(frmMain& m)
{
    PrinterF& P = PrinterF::instance();
    // The print goes on only with the hits just read: a search that fails
    // has said why, and nothing is printed.
    if (!m.RefreshSearchView()) return;
    P.PreviewMode = ShowMessage(QStringLiteral("Direkt auf Drucker drucken?"), vbYesNo) != vbYes;

    // A job that ends early leaves the list as it was: the hit selected,
    // the caption and the status text; the hits are not read once more.
    ExplorerList* lv = m.lvListView;
    const QString markiert = lv->selectedItem() ? KeyedItemView::key(lv->selectedItem()) : QString();
    const QString titel = m.windowTitle();
    const QString status = m.statusText();
    const QString pfad = strKomponentenPfad;
    const auto zurueck = [&m, lv, markiert, titel, status, pfad] {
        if (QTreeWidgetItem* item = lv->item(markiert)) lv->selectItemAlone(item);
        m.setWindowTitle(titel);
        m.setStatusText(status);
        strKomponentenPfad = pfad;
        print::restoreNormalPointer();
    };
    Druckauftrag job(m, zurueck);
    print::PrintCommand& cmd = job.cmd;
    cmd.run([&] {
        // Each hit handled as clicked gives the path of its folder; a hit
        // whose folder is not in the tree has none. The paths are read
        // before the job begins.
        QList<Treffer> treffer;
        const int n = lv->itemCount();
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* item = lv->itemAt(i);
            lv->selectItemAlone(item);
            strKomponentenPfad = kEmpty;
            m.lvListView_ItemClick(item);
            treffer << Treffer{strKomponentenPfad, item->text(0)};
        }
        cmd.step([&] { P.InitPrinter(); });
        DruckeSuchergebnis(m.filterTexts(), treffer, [&](const std::function<void()>& f) { cmd.step(f); });
        cmd.step([&] { P.zeig(); });
        job.busy.aus();
        // Afterwards the list holds the current hits again, the first selected.
        m.RefreshSearchView();
        print::restoreNormalPointer();
    });
}

}  // namespace hauptdruck
