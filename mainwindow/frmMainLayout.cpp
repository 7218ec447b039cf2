// The main window's layout: the panes of the structure view and of the search
// views placed in twips, and the splitter between tree and list.
#include "exchange/hauptaustausch.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include "anlage/explorerrights.h"
#include "anlage/positionsupkeep.h"
#include "core/errorreport.h"
#include "core/frmAbout.h"
#include "core/frmLogin.h"
#include "core/frmOptions.h"
#include "core/frmPasswort.h"
#include "core/frmSplash.h"
#include "core/frmUser.h"
#include "core/hourglass.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/twips.h"
#include "core/userlevel.h"
#include "db/dberror.h"
#include "explorer/ExplorerRows.h"
#include "explorer/katalog.h"
#include "explorer/modExplorerMain.h"
#include "explorer/modExplorerStd.h"
#include "mainwindow/hauptdruck.h"
#include "mainwindow/launchtable.h"
#include "mainwindow/mainrules.h"
#include "mainwindow/menustate.h"
#include "mainwindow/stammdatenbefehl.h"
#include "mainwindow/toolbaricons.h"
#include "protocols/frmProtokoll.h"

using namespace mainwindow;

namespace {

// The splitter grip: the list covers all of it but the 40-twip strip beside the tree.
constexpr double kGripWidthTw = 100;

// Places a widget at a rectangle in twips; a negative size leaves it as it was.
void place(QWidget* w, const QRectF& tw)
{
    if (tw.width() < 0 || tw.height() < 0) return;
    const int left = toPixels(tw.left());
    const int top = toPixels(tw.top());
    // Both edges are converted to pixels separately and the size is taken as their difference, so
    // two rectangles that share an edge in twips also share it in pixels, whatever the rounding.
    w->setGeometry(left, top, toPixels(tw.right()) - left, toPixels(tw.bottom()) - top);
}

}  // namespace

// ---------------------------------------------------------------------------
// Layout

double frmMain::windowWidthTw() const
{
    // The width in twips plus kBorderTw; Form_Resize compares this sum with 3000 and takes
    // kBorderTw off again when it widens the window.
    return toTwips(width()) + kBorderTw;
}

double frmMain::windowHeightTw() const
{
    return toTwips(height()) + kBorderTw;
}

double frmMain::titlesHeightTw() const
{
    return toTwips(picTitles->height());
}

double frmMain::clientHeightTw() const
{
    return toTwips(client_->height());
}

// mainMode 0 lays out tree, grip and list and may move X; every other mode lays out the search
// views and leaves X untouched.
void frmMain::SizeControls(double& X)
{
    if (mainMode == 0)
        sizeStructureView(X);
    else
        sizeSearchViews();
}

void frmMain::sizeStructureView(double& X)
{
    const double titles = titlesHeightTw();
    const StructureLayout l =
        structureLayout(X, windowWidthTw(), titles, clientHeightTw() - titles, kGripWidthTw);
    // The position structureLayout settles on is written back to the caller and kept in gripLeft_,
    // where the next drag of the splitter starts.
    X = l.x;
    gripLeft_ = l.x;
    place(tvTreeView, l.tree);
    place(imgSplitter, l.grip);
    place(lvListView, l.list);
    // The title strip keeps its own top and height and spans the whole client width.
    picTitles->setGeometry(0, picTitles->y(), client_->width(), picTitles->height());
    place(lblTitle[0], l.title0);
    place(lblTitle[1], l.title1);
}

void frmMain::sizeSearchViews()
{
    const double W = windowWidthTw();
    const double frameTop = toTwips(picTitles->y() + picTitles->height());
    // The frame is as high as the size hint of dbcParameter[1], so it holds exactly one row of
    // filter boxes.
    const double frameHeight = toTwips(dbcParameter[1]->sizeHint().height());
    place(fraParameter, QRectF(20, frameTop, W - 140, frameHeight));
    // The list starts right under the frame and fills the client down to its bottom.
    place(lvListView, QRectF(20, frameTop + frameHeight, W - 140, clientHeightTw() - (frameTop + frameHeight)));

    // The two buttons stand at the start of the name column, the name box beside them.
    QHeaderView* header = lvListView->header();
    // Two pixels less than the frame height, but never below 1.
    const int buttonHeight = std::max(1, toPixels(frameHeight) - 2);
    // The buttons as wide as their captions, so that the name box beside them
    // keeps room for a name within the name column.
    for (QPushButton* b : {cmdSucheDrucken, cmdAlleOptionenLoeschen})
        b->resize(captionButtonWidth(b), buttonHeight);
    cmdAlleOptionenLoeschen->move(cmdAlleOptionenLoeschen->x(), toPixels(30));
    if (lvListView->columnCount() > 0) {
        const int col1Left = header->sectionViewportPosition(0);
        // The buttons are moved only when column 0 has moved, for example after horizontal
        // scrolling; the second then sits flush against the first.
        if (cmdSucheDrucken->x() != col1Left) {
            cmdSucheDrucken->move(col1Left, cmdSucheDrucken->y());
            cmdAlleOptionenLoeschen->move(cmdSucheDrucken->x() + cmdSucheDrucken->width(),
                                          cmdAlleOptionenLoeschen->y());
        }
    } else {
        cmdAlleOptionenLoeschen->move(cmdSucheDrucken->x() + cmdSucheDrucken->width(), cmdAlleOptionenLoeschen->y());
    }
    const int buttonsRight = cmdAlleOptionenLoeschen->x() + cmdAlleOptionenLoeschen->width();
    QComboBox* nameBox = dbcParameter[0];
    if (lvListView->columnCount() > 0) {
        const int col1Left = header->sectionViewportPosition(0);
        // What is left of column 0 beside the two buttons; a narrow column gives a negative value,
        // clamped to 0 below.
        const int w = lvListView->columnWidth(0) - (cmdSucheDrucken->width() + cmdAlleOptionenLoeschen->width());
        const int rowLeft = lvListView->topLevelItemCount() > 0
                                ? lvListView->visualItemRect(lvListView->topLevelItem(0)).left()
                                : toPixels(30);
        // With col1Left 0, button widths 60 and 80 starting at 0 and rowLeft 4, the box starts at
        // 144; a 200-pixel column then leaves it 60 wide.
        nameBox->setGeometry(col1Left + buttonsRight + rowLeft, 0, std::max(0, w), toPixels(frameHeight));
    }
    if (nameBox->isHidden()) nameBox->show();

    // One box over each field column, each beginning where the one before ends.
    QVector<bool> shown(kFilterBoxes, false);
    // The name box is always counted as shown, so the hiding loop below starts at box 1.
    shown[0] = true;
    QWidget* previous = nameBox;
    // Column 0 belongs to the name box; intKopfIndex gives the box for each further column, and a
    // column whose index is out of range is skipped without moving previous on.
    for (int i = 1; i < intKopfIndex.size(); ++i) {
        const int k = intKopfIndex[i];
        if (k < 1 || k >= kFilterBoxes) continue;
        QComboBox* box = dbcParameter[k];
        const int left = previous->x() + previous->width();
        // A column the list does not have gets a box of width 0.
        const int w = i < lvListView->columnCount() ? lvListView->columnWidth(i) : 0;
        // The geometry is set only when it has changed.
        if (box->x() != left || box->width() != w || box->height() != toPixels(frameHeight))
            box->setGeometry(left, 0, w, toPixels(frameHeight));
        if (box->isHidden()) box->show();
        // The tab order follows the columns from left to right.
        setTabOrder(previous, box);
        shown[k] = true;
        previous = box;
    }
    // Boxes of fields that are no columns take no part in the search.
    for (int k = 1; k < kFilterBoxes; ++k)
        if (!shown[k] && !dbcParameter[k]->isHidden()) dbcParameter[k]->hide();

    // cmdSucheDrucken takes the frame's top plus the other button's offset and is raised so its
    // siblings do not cover it.
    cmdSucheDrucken->move(cmdSucheDrucken->x(), fraParameter->y() + cmdAlleOptionenLoeschen->y());
    cmdSucheDrucken->raise();
}

int frmMain::defaultNameColumnWidth() const
{
    const QComboBox* box = dbcParameter[0];
    const QStyle* style = box->style();
    // Room for 20 average characters, the combo frame on both sides and a scroll bar.
    const int nameBox = box->fontMetrics().averageCharWidth() * 20 +
                        2 * style->pixelMetric(QStyle::PM_ComboBoxFrameWidth, nullptr, box) +
                        style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    // Never narrower than kNameColumnWidth; otherwise both buttons, the name box and a 30-twip
    // margin.
    return std::max(kNameColumnWidth,
                    captionButtonWidth(cmdSucheDrucken) + captionButtonWidth(cmdAlleOptionenLoeschen) + nameBox + toPixels(30));
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; the layout then follows the new size.
    ExplorerWindow::resizeEvent(event);
    Form_Resize();
}

void frmMain::Form_Resize()
{
    // A minimized window is not laid out.
    if (isMinimized()) return;
    try {
        // A window that is not maximized is widened back to 3000 twips, border included; its
        // height stays.
        if (windowWidthTw() < 3000 && !isMaximized()) resize(std::max(1, toPixels(3000 - kBorderTw)), height());
        // gripLeft_ goes in by reference, so the structure layout can update it.
        SizeControls(gripLeft_);
    } catch (const db::DbError& e) {
        // The text for a failed read is preferred; when it is empty, a generic message with the
        // error's number and description is shown.
        const QString moment = db::momentText(e.number(), e.description(), db::Vorhaben::Lesen);
        ShowMessage(!moment.isEmpty() ? moment :
                    QStringLiteral("Es ist ein Fehler aufgetreten") + QStringLiteral(". ") +
                        QStringLiteral("Fehler Nummer: ") + QString::number(e.number()) +
                        QStringLiteral(" Beschreibung: ") + e.description(),
                    vbCritical);
        // After an error the working folder is set back to the program folder.
        QDir::setCurrent(programFolder());
    }
}

void frmMain::imgSplitter_MouseDown(Qt::MouseButton Button, double X)
{
    Q_UNUSED(Button);
    Q_UNUSED(X);
    const QRectF grip(toTwips(imgSplitter->x()), toTwips(imgSplitter->y()), toTwips(imgSplitter->width()),
                      toTwips(imgSplitter->height()));
    // The drag bar starts where the grip stands now.
    dragBarLeft_ = gripLeft_;
    // The bar is half the grip's width, truncated to whole twips (100 gives 50), and 20 twips
    // shorter than the grip.
    place(picSplitter, QRectF(gripLeft_, grip.top(), double(int(grip.width()) / 2), grip.height() - 20));
    picSplitter->show();
    picSplitter->raise();
    // Until this flag is set, move and release are ignored.
    bolSplitterMoving = true;
}

void frmMain::imgSplitter_MouseMove(double X)
{
    if (!bolSplitterMoving) return;
    // X is added to gripLeft_, which stays fixed during the drag, so X counts from where the drag
    // began; clampDragBar bounds the result by the window width.
    dragBarLeft_ = clampDragBar(gripLeft_ + X, windowWidthTw());
    picSplitter->move(toPixels(dragBarLeft_), picSplitter->y());
}

void frmMain::imgSplitter_MouseUp(Qt::MouseButton Button, double X)
{
    Q_UNUSED(Button);
    Q_UNUSED(X);
    if (!bolSplitterMoving) return;
    // The drag ends with the release, also when the layout fails.
    const auto ende = qScopeGuard([this] {
        picSplitter->hide();
        bolSplitterMoving = false;
    });
    // A copy goes to the layout; in the structure view the layout writes the position it settles
    // on back into gripLeft_ itself.
    double pos = dragBarLeft_;
    SizeControls(pos);
}
