/*
 * Describes the application's visible state in words (focus, selection, menu states, the open
 * editor, the windows in front) so the command tables can compare a window before and after a run
 * as lists of strings. Each description is built from class and object names and the texts shown,
 * so any change in focus, selection or item state changes the string. It also waits for a window
 * to become active, and it passes the modal-window helpers through to qortest.
 */
#include "tests/app/befehle.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>
#include <QtTest>
#include <algorithm>

#include "anlage/schluessel.h"
#include "explorer/ExplorerWindow.h"
#include "tests/support/eingabe.h"

namespace befehle {

namespace {
// A widget in words is "ClassName/objectName"; a null object gives "-".
QString name(const QObject* o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) + QLatin1Char('/') + o->objectName() : QStringLiteral("-");
}

// Walks a menu depth-first, skipping separators, and writes one line per action, e.g.
// "Datei>Drucken an". Hidden wins over enabled or disabled, " gesetzt" is appended for a checked
// action, and submenus extend the path with '>'.
void menue(const QMenu* m, const QString& pfad, QStringList& aus)
{
    for (QAction* a : m->actions()) {
        if (a->isSeparator()) continue;
        const QString p = pfad + QLatin1Char('>') + a->text();
        aus << p + (!a->isVisible() ? QStringLiteral(" verborgen") : a->isEnabled() ? QStringLiteral(" an") : QStringLiteral(" aus")) +
                   (a->isCheckable() && a->isChecked() ? QStringLiteral(" gesetzt") : QString());
        if (a->menu()) menue(a->menu(), p, aus);
    }
}
}  // namespace

QString gehalten(db::Vorhaben vorhaben, const QString& datei)
{
    // The locked-database error's text, with its number, worded for the file and what was being
    // done.
    return db::textWithNumber(db::errLocked, db::errorDescription(db::errLocked, datei, vorhaben));
}

QString fokus()
{
    const QWidget* f = QApplication::focusWidget();
    // Without a focus widget both halves read "-".
    return QStringLiteral("Fokus ") + name(f) + QStringLiteral(" in ") + name(f ? f->window() : nullptr);
}

// The current cell as row/column (-1/-1 when none) and its text, then the marked rows as
// "row:text".
QString auswahl(const QAbstractItemView* view)
{
    if (!view) return QStringLiteral("keine Ansicht");
    const QModelIndex c = view->currentIndex();
    QStringList zeilen;
    if (view->selectionModel()) {
        QModelIndexList s = view->selectionModel()->selectedIndexes();
        // Sorting makes the string independent of the order in which the cells were selected.
        std::sort(s.begin(), s.end());
        for (const QModelIndex& i : s) {
            const QString z = QString::number(i.row()) + QLatin1Char(':') + i.data().toString();
            // Only column 0 is listed, once per row, so a fully selected row with several columns
            // shows up a single time.
            if (i.column() == 0 && !zeilen.contains(z)) zeilen << z;
        }
    }
    return name(view) + QStringLiteral(" aktuell ") + QString::number(c.row()) + QLatin1Char('/') +
           QString::number(c.column()) + QLatin1Char(' ') + c.data().toString() + QStringLiteral(" markiert [") +
           zeilen.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QStringList menues(QWidget* fenster)
{
    QStringList aus;
    // Only the first menu bar found among the window's children is read; no window or no bar gives
    // an empty list.
    const QMenuBar* leiste = fenster ? fenster->findChild<QMenuBar*>() : nullptr;
    if (!leiste) return aus;
    for (QAction* a : leiste->actions()) {
        if (!a->menu()) continue;
        // A menu brings its items up to date as it opens.
        emit a->menu()->aboutToShow();
        menue(a->menu(), a->text(), aus);
    }
    return aus;
}

QString aktuellerSchluessel(const QTreeWidget* ansicht)
{
    const QTreeWidgetItem* i = ansicht ? ansicht->currentItem() : nullptr;
    // The item's key goes through StoredKey; an empty string when the view is null or has no
    // current item.
    return i ? StoredKey(KeyedItemView::key(i)) : QString();
}

QStringList eintraege(const QComboBox* box)
{
    QStringList l;
    // box is dereferenced unchecked, so it must not be null.
    for (int i = 0; i < box->count(); ++i) l << box->itemText(i);
    return l;
}

QString editor(const QAbstractItemView* view)
{
    if (!view) return QStringLiteral("kein Editor");
    const QWidget* f = QApplication::focusWidget();
    // Climbs from the focus widget to the first ancestor that sits directly on the view's
    // viewport; that widget is the open editor. When the focus is outside the view, no ancestor
    // matches and the result is "kein Editor".
    for (const QWidget* w = f; w; w = w->parentWidget()) {
        if (w->parentWidget() != view->viewport()) continue;
        if (auto* e = qobject_cast<const QLineEdit*>(w)) return QStringLiteral("Editor: ") + e->text();
        if (auto* c = qobject_cast<const QComboBox*>(w)) return QStringLiteral("Editor: ") + c->currentText();
        return QStringLiteral("Editor ") + name(w);
    }
    return QStringLiteral("kein Editor");
}

QString vorn()
{
    const auto beschreibe = [](const QWidget* w) {
        return w ? name(w) + QStringLiteral(" \"") + w->windowTitle() + QLatin1Char('"') : QStringLiteral("keines");
    };
    QStringList sichtbar;
    QList<QWidget*> fenster;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) {
            sichtbar << beschreibe(w);
            fenster << w;
        }
    // The window manager's view is appended only when it returns text.
    const QString x = qortest::fenstermanagerSicht(fenster);
    return QStringLiteral("aktiv: ") + beschreibe(QApplication::activeWindow()) + QStringLiteral("; modal: ") +
           beschreibe(QApplication::activeModalWidget()) + QStringLiteral("; Popup: ") +
           beschreibe(QApplication::activePopupWidget()) + QStringLiteral("; Fokus: ") + name(QApplication::focusWidget()) +
           QStringLiteral("; sichtbar: ") + sichtbar.join(QStringLiteral(", ")) +
           (x.isEmpty() ? QString() : QStringLiteral("; ") + x);
}

bool imVordergrund(QWidget* w, int grenzeMs)
{
    // A QPointer, so a window deleted while waiting counts as done rather than dangling; a null w
    // also ends the wait at once.
    const QPointer<QWidget> fenster(w ? w->window() : nullptr);
    const auto vorn = [&fenster] { return !fenster || QApplication::activeWindow() == fenster; };
    // The first wait is capped at 10 s; only then is the window activated, like a click, and the
    // full limit waited again. With a 30 s limit this means up to 10 s, then up to 30 s more.
    if (qortest::warteBis(vorn, qMin(grenzeMs, 10000))) return true;
    if (fenster && fenster->isVisible()) fenster->activateWindow();
    return qortest::warteBis(vorn, grenzeMs);
}

void inModalemFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin)
{
    qortest::inModalemFenster(oeffnen, name, drin);
}

bool wennModalesFenster(const std::function<void()>& oeffnen, const QString& name, const std::function<void()>& drin)
{
    return qortest::wennModalesFenster(oeffnen, name, drin);
}

}  // namespace befehle
