// Protocol windows for the protocol tests (and the table of changing
// commands), and what they store.
#pragma once

#include <QApplication>
#include <QDeadlineTimer>
#include <QMdiArea>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QtTest>

#include "core/conv.h"
#include "tests/support/eingabe.h"
#include "tests/support/testsupport.h"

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

// A command of the protocol window's menus, chosen with the mouse in the
// frame's menu bar.
inline void waehleImRahmen(QMenu* menu, QAction* item)
{
    waehle(frmMDIProtokolle::instanceIfAny()->menuBar(), menu, item);
}

// The window of w active and the focus in w, as before the user types
// there. (A window that has just closed may still take the activation back
// from the window manager: asked again until it holds.)
inline bool aktiv(QWidget* w)
{
    // A busy computer's window manager may take many seconds.
    QDeadlineTimer grenze(20000);
    while (!grenze.hasExpired()) {
        fokus(w);
        const bool da = QTest::qWaitFor(
            [w] {
                QWidget* f = QApplication::focusWidget();
                return QApplication::activeWindow() == w->window() && f && (f == w || w->isAncestorOf(f));
            },
            200);
        if (da) return true;
    }
    return false;
}

// The window of w active again after a message, as the window manager
// makes it once the message has gone (a busy computer takes its time).
inline bool wiederAktiv(QWidget* w)
{
    return QTest::qWaitFor([w] { return QApplication::activeWindow() == w->window(); }, 20000);
}

// The object and instruction numbers of a component's positions, "000001/0010".
inline QStringList positionsPaare(Fixture& fx, const QString& teNummer)
{
    QStringList p;
    for (const auto& r : fx.db()->query(QStringLiteral("SELECT Objekt, Anweisung FROM ProtokollPositionen WHERE TeNummer = ? "
                                                       "ORDER BY Objekt, Anweisung"),
                                        {teNummer}))
        p << r[0].toString() + QLatin1Char('/') + r[1].toString();
    return p;
}

// The maintenance-free periods as stored, "05-07-Urlaub".
inline QStringList zeitenTabelle(Fixture& fx)
{
    QStringList out;
    for (const QVariantList& r : fx.db()->query(QStringLiteral("SELECT [WocheVon],[WocheBis],[Kommentar] FROM "
                                                               "[WartungsfreieZeit] ORDER BY _rowid_")))
        out << Nz(r.value(0)) + QLatin1Char('-') + Nz(r.value(1)) + QLatin1Char('-') + Nz(r.value(2));
    return out;
}

}  // namespace qortest
