// Protocol windows for the protocol tests.
#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>

#include "protocols/frmMDIProtokolle.h"
#include "protocols/frmProtokoll.h"

namespace qortest {

// Opens a protocol window for the component (its key without quotes) as the
// main window does, in a frame large enough to show the grid's columns, as
// the frame's active window; nullptr when the component does not exist.
inline frmProtokoll* oeffneImRahmen(const QString& key)
{
    frmProtokoll* w = frmProtokoll::Oeffnen(QLatin1Char('"') + key + QLatin1Char('"'), QStringLiteral("Komponente 'x'"));
    if (!w) return nullptr;
    frmMDIProtokolle* frame = frmMDIProtokolle::instanceIfAny();
    frame->resize(1200, 700);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        sub->resize(1100, 500);
        frame->mdiArea()->setActiveSubWindow(sub);
    }
    return w;
}

}  // namespace qortest
