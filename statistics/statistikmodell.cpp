/*
 * Holds the result lists of the statistics windows and the helpers those windows share.
 * StatistikModell keeps one Statistikliste and resets the whole model whenever the list, the
 * header or the order changes. Fortschrittstand records a progress bar's range and value and
 * restores them on destruction unless behalten was called. The free functions read the main
 * window's selection and tree, build the digit-only week and year boxes, and decide whether the
 * user may run statistics.
 */
#include "statistics/statistikmodell.h"

#include <QCollator>
#include <QLineEdit>
#include <QProgressBar>
#include <algorithm>

#include "core/eingaberegel.h"
#include "core/frmLogin.h"
#include "core/hauptfenster.h"
#include "db/dberror.h"
#include "explorer/ExplorerWindow.h"
#include "explorer/modExplorerStd.h"

namespace statistik {

void StatistikModell::setListe(const Statistikliste& l)
{
    beginResetModel();
    liste_ = l;
    endResetModel();
}

Fortschrittstand::Fortschrittstand(QProgressBar* bar)
    : bar_(bar), minimum_(bar->minimum()), maximum_(bar->maximum()), wert_(bar->value())
{
}

Fortschrittstand::~Fortschrittstand()
{
    // behalten sets bar_ to null, which leaves the bar as the run left it.
    if (!bar_) return;
    bar_->setRange(minimum_, maximum_);
    bar_->setValue(wert_);
}

void StatistikModell::setKopf(const QStringList& kopf, const QStringList& felder)
{
    beginResetModel();
    // A new header drops every row.
    liste_ = Statistikliste{kopf, felder, {}};
    endResetModel();
}

void StatistikModell::sort(int column, Qt::SortOrder order)
{
    // Out-of-range columns, including -1 from a cleared sort indicator, leave the rows as they
    // are.
    if (column < 0 || column >= columnCount()) return;
    QCollator c(QLocale(QLocale::German, QLocale::Germany));
    c.setCaseSensitivity(Qt::CaseInsensitive);
    beginResetModel();
    // stable_sort keeps equal rows in their previous order, so sorting first by one column and
    // then by another keeps the first order inside equal groups.
    std::stable_sort(liste_.zeilen.begin(), liste_.zeilen.end(), [&](const QStringList& a, const QStringList& b) {
        const int r = c.compare(a.value(column), b.value(column));
        return order == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    endResetModel();
}

QVariant StatistikModell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return {};
    // value() yields an empty text for a missing row or cell, so short rows show blanks.
    if (role == Qt::DisplayRole) return liste_.zeilen.value(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(index.column() >= zentriertAb ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

QVariant StatistikModell::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole) return liste_.kopf.value(section);
    return QAbstractTableModel::headerData(section, o, role);
}

Auswahl AuswahlDesHauptfensters()
{
    hauptfenster::Hauptfenster* h = hauptfenster::aktuell();
    // Without a main window the selection is empty.
    return h ? h->auswahl() : Auswahl();
}

QString OrdnerPfadImBaum(const QString& fileAbove)
{
    hauptfenster::Hauptfenster* h = hauptfenster::aktuell();
    if (!h) return QString();
    QString pfad;
    // An empty path comes only from a missing main window; a folder that the tree cannot find
    // throws.
    if (!h->baumPfad(fileAbove, pfad)) throw db::DbError(explorer::errElementNotFound, QStringLiteral("Element nicht gefunden"));
    return pfad;
}

QLineEdit* ZahlenBox(int laenge, QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setMaxLength(laenge);
    // Digits only, by every way of input; the whole text selected on focus,
    // so that a refused week is typed over.
    eingabe::setzeRegel(e, eingabe::Art::Ziffern);
    eingabe::markiereBeimFokus(e);
    return e;
}

QLineEdit* SchmaleZahlenBox(int laenge, QWidget* parent)
{
    QLineEdit* e = ZahlenBox(laenge, parent);
    // Sized for laenge + 2 zeros plus 12 pixels: a two-digit week box fits "0000".
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(laenge + 2, QLatin1Char('0'))) + 12);
    return e;
}

bool StatistikErlaubt()
{
    // An empty level, as when nobody is logged in, is refused as well.
    return !frmLogin::UserLevel.isEmpty() && frmLogin::UserLevel != QLatin1String("Werker");
}

}  // namespace statistik
