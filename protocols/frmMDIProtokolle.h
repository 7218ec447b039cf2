// The frame of the protocol windows: a multi-document window whose menu bar
// shows the menus of the active protocol window. It owns the position
// buffer, which it empties each time it loads. One frame in the program,
// created with the first protocol window that is opened.
#pragma once

#include <QMainWindow>

#include "db/datacontrol.h"

class QMdiArea;
class QMdiSubWindow;
class frmProtokoll;

class frmMDIProtokolle : public QMainWindow {
    Q_OBJECT
public:
    // The frame; created (and loaded) when there is none. instanceIfAny does not create it.
    static frmMDIProtokolle* instance();
    static frmMDIProtokolle* instanceIfAny();

    ~frmMDIProtokolle() override;

    // Adds a protocol window as a child window.
    QMdiSubWindow* addChild(frmProtokoll* child);
    // Gives a child window just opened the frame's default size: three
    // quarters of the frame's inner width and height, as frames place their
    // children, so the grid shows its columns, and keeps it inside the frame.
    // Call once the frame is shown.
    void sizeNewChild(QMdiSubWindow* sub);
    QMdiArea* mdiArea() const { return area_; }
    QList<frmProtokoll*> children() const;

    // Arrange codes of the protocol windows' "&Fenster" menu: 0 cascading,
    // 1 one below the other, 2 side by side.
    void Arrange(int code);

    // The buffer of the row commands.
    db::DataControl DataProtokollPositionBuffer;

    void MDIForm_Load();
    void MDIForm_Unload(int& Cancel);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmMDIProtokolle();
    void showMenusOf(QMdiSubWindow* sub);
    // "Überlappend": the windows cascaded by hand (QMdiArea would shrink them
    // to their size hints).
    void cascade();

    QMdiArea* area_ = nullptr;
};
