#include "protocols/frmMDIProtokolle.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStyle>

#include <algorithm>

#include "core/fensterlage.h"
#include "core/frmLogin.h"
#include "core/programpicture.h"
#include "core/settings.h"
#include "db/database.h"
#include "protocols/frmProtokoll.h"
#include "protocols/positionspuffer.h"

namespace {
frmMDIProtokolle* g_frame = nullptr;

QString section()
{
    return userSection(frmLogin::UserName, QStringLiteral("\\env\\MDIProtokolle"));
}

// The frame starts in its stored state, which it never writes itself; its
// normal place and size are written whatever its state.
Fensterlage rahmenLage()
{
    Fensterlage l;
    l.windowState = 0;
    l.zustandSchreiben = false;
    l.lageSchreiben = Fensterlage::Immer;
    return l;
}
}  // namespace

frmMDIProtokolle* frmMDIProtokolle::instance()
{
    if (!g_frame) {
        // A frame that cannot empty the buffer goes again, so that the next
        // protocol window opened brings a new one that does.
        auto* frame = new frmMDIProtokolle();
        try {
            frame->MDIForm_Load();
        } catch (...) {
            delete frame;
            throw;
        }
        g_frame = frame;
    }
    return g_frame;
}

frmMDIProtokolle* frmMDIProtokolle::instanceIfAny()
{
    return g_frame;
}

frmMDIProtokolle::frmMDIProtokolle()
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMDIProtokolle"));
    area_ = new QMdiArea(this);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    connect(area_, &QMdiArea::subWindowActivated, this, &frmMDIProtokolle::showMenusOf);
}

frmMDIProtokolle::~frmMDIProtokolle()
{
    // The children go with the area after this frame's own part is gone:
    // their activation changes must not reach it any more.
    disconnect(area_, &QMdiArea::subWindowActivated, this, &frmMDIProtokolle::showMenusOf);
    if (g_frame == this) g_frame = nullptr;
}

void frmMDIProtokolle::MDIForm_Load()
{
    setWindowTitle(QStringLiteral("Komponenten Anweisungsprotokolle"));
    fensterlageLesen(this, section(), rahmenLage());

    DataProtokollPositionBuffer.setRecordSource(QStringLiteral("select * from ProtokollPositionenBuffer"));
    auto db = DataProtokollPositionBuffer.database();
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM ") + db::Database::quoteName(protokoll::kPufferTabelle)).toInt() > 0)
        protokoll::PufferLeeren(*db);
}

void frmMDIProtokolle::MDIForm_Unload(int& Cancel)
{
    Q_UNUSED(Cancel);
    fensterlageSchreiben(this, section(), rahmenLage());
}

void frmMDIProtokolle::closeEvent(QCloseEvent* event)
{
    // Every protocol window closes first; one that refuses keeps the frame open.
    for (QMdiSubWindow* sub : area_->subWindowList()) {
        if (!sub->close()) {
            event->ignore();
            return;
        }
    }
    int cancel = 0;
    MDIForm_Unload(cancel);
    event->accept();
    if (g_frame == this) g_frame = nullptr;   // the next protocol window brings a new frame
}

QMdiSubWindow* frmMDIProtokolle::addChild(frmProtokoll* child)
{
    QMdiSubWindow* sub = area_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(programIcon());
    return sub;
}

void frmMDIProtokolle::sizeNewChild(QMdiSubWindow* sub)
{
    if (!sub || sub->isMaximized() || sub->isMinimized()) return;
    const QSize room = area_->viewport()->size();
    sub->resize((room * 3 / 4).expandedTo(sub->minimumSizeHint()));
    // Placed for its smaller size, it is moved back inside the frame.
    const int x = qMax(0, qMin(sub->x(), room.width() - sub->width()));
    const int y = qMax(0, qMin(sub->y(), room.height() - sub->height()));
    sub->move(x, y);
}

QList<frmProtokoll*> frmMDIProtokolle::children() const
{
    QList<frmProtokoll*> list;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (auto* p = qobject_cast<frmProtokoll*>(sub->widget())) list << p;
    return list;
}

void frmMDIProtokolle::showMenusOf(QMdiSubWindow* sub)
{
    auto* p = sub ? qobject_cast<frmProtokoll*>(sub->widget()) : nullptr;
    if (!p) return;   // the menus stay while no other window is active
    menuBar()->clear();
    for (QMenu* m : p->menus()) menuBar()->addMenu(m);
}

void frmMDIProtokolle::Arrange(int code)
{
    if (code == 0) {
        cascade();
        return;
    }
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area_->subWindowList())
        if (sub->isVisible() && !sub->isMinimized()) subs << sub;
    if (subs.isEmpty()) return;
    const QRect r = area_->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        if (code == 2) {
            const int w = r.width() / n;
            subs[i]->setGeometry(r.x() + i * w, r.y(), w, r.height());
        } else {
            const int h = r.height() / n;
            subs[i]->setGeometry(r.x(), r.y() + i * h, r.width(), h);
        }
    }
}

void frmMDIProtokolle::cascade()
{
    // Each window three quarters of the area, each one title bar further
    // right and down than the one below it; past the area's edge the steps
    // begin again at the top left. The stacking order stays.
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : area_->subWindowList(QMdiArea::StackingOrder))
        if (sub->isVisible() && !sub->isMinimized()) subs << sub;
    if (subs.isEmpty()) return;
    const QSize room = area_->viewport()->size();
    const QSize size = (room * 3 / 4).expandedTo(subs.first()->minimumSizeHint());
    const int step = std::max(1, subs.first()->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, subs.first()));
    QPoint at(0, 0);
    for (QMdiSubWindow* sub : subs) {
        if (sub->isMaximized()) sub->showNormal();
        if (at.x() + size.width() > room.width() || at.y() + size.height() > room.height()) at = QPoint(0, 0);
        sub->setGeometry(QRect(at, size));
        sub->raise();
        at += QPoint(step, step);
    }
}
