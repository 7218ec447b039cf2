#include "explorer/frmKatalogEigenschaften.h"

#include <QFontMetrics>
#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "anlage/explorerrights.h"
#include "anlage/schluessel.h"
#include "core/conv.h"
#include "core/datahelpers.h"
#include "core/eingaberegel.h"
#include "core/errorreport.h"
#include "core/messages.h"
#include "core/startup.h"
#include "core/twips.h"
#include "db/database.h"
#include "db/datacontrol.h"
#include "db/textcompare.h"
#include "explorer/ExplorerEditing.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/katalog.h"

namespace {

// Title bar and borders, which the outer height includes.
constexpr int kFrameTwips = 465;
constexpr int kInnerWidth = 5865;
constexpr int kBarHeight = 545;

std::function<void(frmKatalogEigenschaften&)> g_eigenschaftenRunner;

const QString kText = QStringLiteral("Text");

}  // namespace

int frmKatalogEigenschaften::labelTop(int k)
{
    return 240 + k * 2 * 255;
}

int frmKatalogEigenschaften::boxTop(int k)
{
    return labelTop(k) - 90;
}

int frmKatalogEigenschaften::windowHeight(int lastRow)
{
    return 375 + boxTop(lastRow) + 1110;
}

void frmKatalogEigenschaften::setRunner(std::function<void(frmKatalogEigenschaften&)> runner)
{
    g_eigenschaftenRunner = std::move(runner);
}

frmKatalogEigenschaften::frmKatalogEigenschaften(db::DataControl& DataCurr, ExplorerWindow& frmCurr)
    : QDialog(&frmCurr), data_(DataCurr), frm_(frmCurr)
{
    setObjectName(QStringLiteral("frmKatalogEigenschaften"));
    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    cmdOK = new QPushButton(Picture1);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(Picture1);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmKatalogEigenschaften::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmKatalogEigenschaften::cmdCancel_Click);
    Form_Load();

    db::Recordset& rs = data_.recordset();
    fileIndex_ = rs.text(QStringLiteral("FileIndex"));
    gelesen_.key = fileIndex_;
    gelesen_.text = rs.text(kText);
    gelesen_.above = rs.text(QStringLiteral("FileAbove"));
    gelesen_.ordner = rs.text(QStringLiteral("FileTyp")) == QLatin1String("O");
    // The row the catalog read the entry from.
    const QString quoted = QuotedKey(fileIndex_);
    const QTreeWidgetItem* item = frmCurr.lvListView->item(quoted);
    if (!item) item = frmCurr.tvTreeView->node(quoted);
    gelesen_.rowid = KeyedItem::gelesenRowid(item);
    gelesen_.schema = KeyedItem::gelesenSchema(item);
    gelesen_.nachbar = KeyedItem::gelesenNachbar(item);
    wahl_ = explorer::Wahl::von(frmCurr, explorer::listing::TreeKind::Katalog);
    addRow(frmCurr.lvListView->headerItem()->text(0), kText, rs.text(kText), rs.fieldSize(kText));
    for (int i = 1; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldName(i);
        if (katalog::isTreeColumn(name)) continue;
        addRow(katalog::fieldCaption(name), name, rs.text(i), rs.fieldSize(i));
        gelesen_.felder.append({name, rs.text(i)});
    }
    placeControls();
    // The first box has the focus; Tab runs through the boxes, then the buttons.
    for (int k = 1; k < txtProp.size(); ++k) setTabOrder(txtProp[k - 1], txtProp[k]);
    setTabOrder(txtProp.last(), cmdOK);
    setTabOrder(cmdOK, cmdCancel);
    txtProp.first()->setFocus();
}

// The rows in the design's twips where the font fits them; a caption wider
// than its column or a box taller than its row widens or lengthens the
// dialog by the font's real measures.
void frmKatalogEigenschaften::placeControls()
{
    const QFontMetrics fm(font());
    int captionWidth = twipsToPx(1455);
    for (const QLabel* l : std::as_const(lblProp))
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(l->text()) + fm.horizontalAdvance(QLatin1Char(' ')));
    const int labelHeight = std::max(twipsToPx(255), fm.height());
    const int boxHeight = std::max(twipsToPx(375), txtProp.first()->sizeHint().height());
    const int pitch = std::max(twipsToPx(510), boxHeight + twipsToPx(135));
    const int boxLeft = twipsToPx(120) + captionWidth + twipsToPx(105);
    const int innerWidth = boxLeft + twipsToPx(4095) + twipsToPx(90);
    for (int k = 0; k < txtProp.size(); ++k) {
        const int boxTop = twipsToPx(150) + k * pitch;
        txtProp[k]->setGeometry(boxLeft, boxTop, twipsToPx(4095), boxHeight);
        // The label stands as in the design, 90 twips below the box's top,
        // and moves with the middle of a taller box or label.
        const int labelTop = boxTop + twipsToPx(90) + (boxHeight - twipsToPx(375)) / 2 - (labelHeight - twipsToPx(255)) / 2;
        lblProp[k]->setGeometry(twipsToPx(120), labelTop, captionWidth, labelHeight);
    }

    // The button bar: two buttons of equal width side by side.
    const int buttonHeight = std::max(twipsToPx(495), cmdOK->sizeHint().height());
    const int barHeight = std::max(twipsToPx(kBarHeight), buttonHeight + twipsToPx(50));
    const int gap = twipsToPx(105);
    const int buttonWidth = (innerWidth - twipsToPx(120) - twipsToPx(90) - gap) / 2;
    cmdOK->setGeometry(twipsToPx(120), 0, buttonWidth, buttonHeight);
    cmdCancel->setGeometry(twipsToPx(120) + buttonWidth + gap, 0, buttonWidth, buttonHeight);

    const int inner = txtProp.last()->geometry().bottom() + 1 + twipsToPx(100) + barHeight;
    setFixedSize(innerWidth, inner);
    Picture1->setGeometry(0, inner - barHeight, innerWidth, barHeight);
    heightTwips_ = qRound(inner * twipsPerPixel()) + kFrameTwips;
}

void frmKatalogEigenschaften::Form_Load()
{
    setWindowTitle(QStringLiteral("Eigenschaften"));
    cmdOK->setText(QStringLiteral("&OK"));
    cmdCancel->setText(QStringLiteral("&Abbrechen"));
}

void frmKatalogEigenschaften::addRow(const QString& caption, const QString& fieldName, const QString& value, int size)
{
    const int k = int(txtProp.size());
    auto* label = new QLabel(caption, this);
    label->setObjectName(QStringLiteral("lblProp%1").arg(k));
    auto* box = new QLineEdit(value, this);
    box->setObjectName(QStringLiteral("txtProp%1").arg(k));
    // Typing stops at the field's size; a memo (size 0) has no limit.
    if (size > 0) box->setMaxLength(size);
    eingabe::markiereBeimFokus(box);
    auto* name = new QLabel(fieldName, this);
    name->setObjectName(QStringLiteral("lblPropInvisible%1").arg(k));
    name->hide();
    lblProp << label;
    txtProp << box;
    lblPropInvisible << name;
}

bool frmKatalogEigenschaften::zeig(db::DataControl& DataCurr, ExplorerWindow& frmCurr)
{
    frmKatalogEigenschaften dlg(DataCurr, frmCurr);
    if (g_eigenschaftenRunner) {
        dlg.setModal(true);
        dlg.show();
        g_eigenschaftenRunner(dlg);
        if (dlg.isVisible()) dlg.reject();
        return dlg.result() == QDialog::Accepted;
    }
    return dlg.exec() == QDialog::Accepted;
}

bool frmKatalogEigenschaften::valuesFit()
{
    db::Recordset& rs = data_.recordset();
    for (int k = 0; k < txtProp.size(); ++k) {
        const int size = rs.fieldSize(lblPropInvisible[k]->text());
        if (size > 0 && db::textLength(txtProp[k]->text()) > size) {
            ShowMessage(QStringLiteral("'") + lblProp[k]->text() + QStringLiteral("' kann höchstens ")
                            + QString::number(size) + QStringLiteral(" Zeichen lang sein"),
                        vbExclamation);
            txtProp[k]->setFocus();
            return false;
        }
    }
    // The default interval of an instruction text is one of the defined
    // interval codes, as the protocol grid takes them; empty is none.
    for (int k = 0; k < txtProp.size(); ++k) {
        if (lblPropInvisible[k]->text().compare(QLatin1String("Standardintervall"), Qt::CaseInsensitive) != 0) continue;
        const QString code = UCase(txtProp[k]->text().trimmed());
        if (code.isEmpty()) continue;
        QString definiert;
        for (const QVariantList& r : data_.database()->query(QStringLiteral("SELECT [Intervall] FROM [Intervalle]")))
            if (UCase(Nz(r.value(0))) == code) definiert = Nz(r.value(0));
        if (definiert.isEmpty()) {
            ShowMessage(QStringLiteral("Dieses Intervall ist nicht definiert"), vbExclamation);
            txtProp[k]->setFocus();
            return false;
        }
        txtProp[k]->setText(definiert);
    }
    return true;
}

void frmKatalogEigenschaften::cmdOK_Click()
{
    // The right is checked here too, not only by the catalog window's menus.
    if (explorer::currentEditRight() == explorer::EditRight::None) {
        ShowMessage(QStringLiteral("Sie sind nicht berechtigt, Kataloge zu editieren"), vbExclamation);
        reject();
        return;
    }
    // The values are written with the data control read anew in one
    // transaction: a value the engine refuses, or a database that another
    // program holds, writes nothing and leaves the control as it was; the
    // dialog stays open with the values typed, to be corrected or tried again.
    int gone = 0;   // errRecordDeleted, or errRecordChanged: other values, or another key now
    try {
        if (!valuesFit()) return;
        DataControlKeeper stand(data_);
        db::Transaction tx(*data_.database());
        SetDataDynaset(data_);
        // The values go to the entry shown, found by its key, while its row
        // holds every value the dialog showed; otherwise (another program
        // changed or deleted it meanwhile, or put another entry under its
        // key) nothing is written, the user is told and the dialog closes.
        db::Recordset& rs = data_.recordset();
        gone = explorer::abweichung(*data_.database(), explorer::baumTabelle(frm_, data_, explorer::listing::TreeKind::Katalog),
                                    gelesen_);
        if (!gone && !(rs.hasCurrent() && rs.text(QStringLiteral("FileIndex")) == fileIndex_) &&
            !rs.findFirst(QStringLiteral("FileIndex = ?"), {fileIndex_}))
            gone = db::errRecordDeleted;
        if (!gone) {
            rs.edit();
            for (int k = 0; k < txtProp.size(); ++k) rs.setValue(lblPropInvisible[k]->text(), txtProp[k]->text());
            rs.update();
            SetDataSnapshot(data_);
            tx.commit();
            stand.keep();
        }
    } catch (const ProgramEnded&) {
        throw;
    } catch (...) {
        const CurrentError e = currentError();
        ShowMessage(textUnexpectedError(e.number, e.description, db::Vorhaben::Speichern), vbCritical);
        return;
    }
    if (gone) {
        // The dialog closes; the catalog shows what is stored, and says why.
        reject();
        explorer::editing::reportEntriesGone(data_, frm_, explorer::listing::TreeKind::Katalog, gone, {gelesen_.text},
                                             Vorhaben::Speichern, QString(), wahl_);
        return;
    }
    // The catalog's clipboard knows the entry as stored now.
    if (db::Recordset& rs = data_.recordset(); rs.hasCurrent() && rs.text(QStringLiteral("FileIndex")) == fileIndex_)
        explorer::editing::entryWritten(frm_, rs, explorer::listing::TreeKind::Katalog);
    accept();
}

void frmKatalogEigenschaften::cmdCancel_Click()
{
    reject();
}
