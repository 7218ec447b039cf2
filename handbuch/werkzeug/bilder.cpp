/*
 * Drives the program's own windows over the demo plant and collects a picture of each, keyed by
 * the name a chapter asks for. The main window is shown, sized and given a selected tree node
 * first, and it is closed last. The dialogs that run modally are reached through their
 * setModalRunner hooks: the hook fills the fields and grabs the window, and it is cleared right
 * after. The order sheet is not grabbed. It is printed into a PDF through a swapped printer
 * device, and pdftoppm turns that into an image. Every failure appends a line to fehler and leaves
 * that picture out of the hash.
 */
#include "handbuch/werkzeug/bilder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "core/frmLogin.h"
#include "db/database.h"
#include "feedback/frmRueckmeldung.h"
#include "handbuch/werkzeug/demoanlage.h"
#include "mainwindow/frmMain.h"
#include "planning/auftragsdruck.h"
#include "planning/frmAuftragsplanung.h"
#include "print/PrinterF.h"
#include "print/printdevice.h"
#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"
#include "repairorders/frmISAuftraege.h"

namespace handbuch {

namespace {

// Runs five rounds of pending events so that layouts, resizes and paints queued by the previous
// step have taken effect before a window is grabbed.
void warte()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// A thin grey frame, so that a picture stands out on the white page.
QImage gerahmt(const QImage& bild)
{
    // The canvas is two pixels larger in each direction. A 1000×620 grab gives 1002×622, and
    // drawing it at (1,1) leaves a one-pixel grey border on every side.
    QImage r(bild.size() + QSize(2, 2), QImage::Format_RGB32);
    r.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&r);
    p.drawImage(1, 1, bild);
    return r;
}

// Grabs the top-level window that contains w, not w alone. This lets a child widget such as a
// dialog's form still give a picture of the whole window. Events are processed first, and the
// result comes back already framed.
QImage greife(QWidget* w)
{
    warte();
    return gerahmt(w->window()->grab().toImage());
}

// The order sheets of the demo week, printed on the PDF device; the first
// page as a picture of 150 dpi.
QImage auftragsblatt(QString& fehler)
{
    // The temporary folder and the PDF and PNG inside it are deleted when the function returns.
    // This is why the page is loaded into a QImage before leaving.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("auftraege.pdf"));
    PrinterF& engine = PrinterF::instance();
    // Puts a PDF-writing device into the shared print engine and keeps the previous one. The
    // previous device is restored right after printing, before the result is checked, so that a
    // failed print does not leave the program printing to PDF.
    auto vorher = engine.setPrinterDevice(std::make_unique<print::QtPrinterDevice>(true));
    // The chooser always answers with the fixed path, so no file dialog is asked for. It is reset
    // to empty as soon as printing is done.
    print::setPdfFileChooser([pdf] { return pdf; });
    planung::DruckEingabe e;
    e.jahr = kDemoJahr;
    e.woche = kDemoWoche;
    e.userLevel = frmLogin::UserLevel;
    e.vorschau = false;
    print::KopfwechselFelder kw;
    const planung::DruckErgebnis r = planung::Print_Auftraege(*db::Database::program(), e, kw);
    print::setPdfFileChooser({});
    engine.setPrinterDevice(std::move(vorher));
    // Both conditions must hold: the print run must report Gedruckt, and the file must really
    // exist.
    if (r.ende != planung::DruckErgebnis::Gedruckt || !QFile::exists(pdf)) {
        fehler += QStringLiteral("Die Auftragsblätter der Demoanlage wurden nicht gedruckt.\n");
        return {};
    }
    QProcess p;
    const QString png = dir.filePath(QStringLiteral("seite"));
    // pdftoppm renders at 150 dpi, from page 1 to page 1 only. With -singlefile it writes the
    // prefix plus ".png" without a page number, which is why the image is loaded from png +
    // ".png".
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("150"),
                                         QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                         QStringLiteral("-singlefile"), pdf, png});
    // A timeout of 60 seconds, a crash, a nonzero exit code or a program that could not start are
    // all reported. The message carries pdftoppm's error output and QProcess's error text.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fehler += QStringLiteral("pdftoppm (poppler-utils) konnte das Auftragsblatt nicht umsetzen: ") +
                  QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString() + QLatin1Char('\n');
        return {};
    }
    const QImage seite(png + QStringLiteral(".png"));
    if (seite.isNull()) {
        fehler += QStringLiteral("Das Bild des Auftragsblatts fehlt.\n");
        return {};
    }
    // The head of the sheet and its first components, readable at the width
    // of the handbook's page; the rest of the demo's sheet is empty paper.
    QImage bild = seite.copy(0, 0, seite.width(), seite.height() * 39 / 100);
    return bild;
}

}  // namespace

// Steps run in a fixed order on one main window and the program's singleton windows. Each window
// is closed, or its hook cleared, before the next one is opened.
QHash<QString, QImage> MacheBilder(QString& fehler)
{
    QHash<QString, QImage> bilder;

    frmMain::setStartPauseForTests(false);
    frmMain* haupt = frmMain::Show();
    // The window is taken out of any maximised state and given a fixed size, so the picture has
    // the same size on every run.
    haupt->setWindowState(Qt::WindowNoState);
    haupt->resize(1000, 620);
    // The quoted key is the demo plant's first installation folder. If the node is not found, the
    // main window is still grabbed, only without a selection.
    if (QTreeWidgetItem* knoten = haupt->tvTreeView->node(QStringLiteral("\"0000000001\""))) {
        haupt->tvTreeView->selectNode(knoten);
        haupt->tvTreeView_NodeClick(knoten);
    }
    bilder.insert(QStringLiteral("hauptfenster"), greife(haupt));

    // The protocol window is opened by the quoted key of a demo component. A null return means no
    // window, which becomes an error and leaves the "protokoll" picture out.
    if (frmProtokoll* p = frmProtokoll::Oeffnen(DemoSchluessel(QStringLiteral("Speisewasserpumpe P1")),
                                                QStringLiteral("Komponente 'Speisewasserpumpe P1'"))) {
        frmMDIProtokolle* rahmen = frmMDIProtokolle::instance();
        rahmen->resize(980, 480);
        // Stretches the active MDI child over the whole viewport of the resized frame, so the
        // protocol fills the picture.
        if (QMdiSubWindow* sub = rahmen->mdiArea()->activeSubWindow())
            sub->setGeometry(QRect(QPoint(0, 0), rahmen->mdiArea()->viewport()->size()));
        bilder.insert(QStringLiteral("protokoll"), greife(p));
        rahmen->close();
    } else {
        fehler += QStringLiteral("Das Protokollfenster der Demoanlage ging nicht auf.\n");
    }

    // zeig hands the window to this runner. The runner sets the demo year and week and grabs the
    // window. Because it captures bilder by reference, it is cleared right after zeig.
    frmAuftragsplanung::setModalRunner([&](frmAuftragsplanung& w) {
        w.txtJahr->setText(kDemoJahr);
        w.dbcWoche->setEditText(kDemoWoche);
        bilder.insert(QStringLiteral("planung"), greife(&w));
    });
    frmAuftragsplanung::zeig();
    frmAuftragsplanung::setModalRunner({});

    frmRueckmeldung::setModalRunner([&](frmRueckmeldung& w) {
        w.resize(w.width(), w.height());
        // The week of the demo plant, its first component and first order.
        const QString woche = kDemoJahr + QLatin1Char('/') + kDemoWoche;
        // Searches the top-level items for the one whose text is year, slash, week. The first
        // child is chosen, or the week node itself if it has none. The list's row 1 is clicked
        // only when the list has rows.
        for (int i = 0; i < w.tvTreeView->topLevelItemCount(); ++i) {
            QTreeWidgetItem* knoten = w.tvTreeView->topLevelItem(i);
            if (knoten->text(0) != woche) continue;
            w.tvTreeView->expandItem(knoten);
            QTreeWidgetItem* ziel = knoten->childCount() > 0 ? knoten->child(0) : knoten;
            w.tvTreeView->setCurrentItem(ziel);
            w.tvTreeView_NodeClick();
            if (w.listRowCount() > 0) w.lvListView_ItemClick(1);
        }
        bilder.insert(QStringLiteral("rueckmeldung"), greife(&w));
    });
    frmRueckmeldung::instance().zeig();
    frmRueckmeldung::setModalRunner({});

    frmISAuftraege& uebersicht = frmISAuftraege::instance();
    uebersicht.zeig(QString());
    // The radio button is checked and its click handler is then called directly, so the list shows
    // all orders when it is grabbed.
    uebersicht.optAlleAuftraege->setChecked(true);
    uebersicht.optAlleAuftraege_Click();
    bilder.insert(QStringLiteral("isauftraege"), greife(&uebersicht));
    uebersicht.close();

    const QImage blatt = auftragsblatt(fehler);
    // The order sheet is framed here, because greife frames only window grabs. A null image means
    // fehler already names the cause.
    if (!blatt.isNull()) bilder.insert(QStringLiteral("auftragsblatt"), gerahmt(blatt));

    // The events processed after close let the main window actually go before the pictures are
    // returned.
    haupt->close();
    warte();
    return bilder;
}

}  // namespace handbuch
