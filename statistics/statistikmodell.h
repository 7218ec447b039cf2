// The result lists of the statistics windows: a small table model over a
// Statistikliste, sortable by a column's text.
#pragma once

#include <QAbstractTableModel>

#include "statistics/statistik.h"

class frmMain;
class QLineEdit;
class QProgressBar;
class QWidget;

namespace statistik {

class StatistikModell : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void setListe(const Statistikliste& l);
    const Statistikliste& liste() const { return liste_; }
    void setKopf(const QStringList& kopf, const QStringList& felder = {});
    // Sorts the rows by the column's text (case-insensitive), as the list does.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Alignment of the columns from `ab` on: centred.
    int zentriertAb = 1 << 30;

    int rowCount(const QModelIndex& = {}) const override { return int(liste_.zeilen.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(liste_.kopf.size()); }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    Statistikliste liste_;
};

// The entries of the main window's selection: the selected list rows when its
// list is the active control, else the entries under the tree's selected node.
Auswahl AuswahlDesHauptfensters();
// The path of a folder in the main window's tree ("" without a main window).
QString OrdnerPfadImBaum(const QString& fileAbove);

// A week or year box: at most `laenge` characters, digits only.
QLineEdit* ZahlenBox(int laenge, QWidget* parent = nullptr);
// The same, as wide as its digits and two more.
QLineEdit* SchmaleZahlenBox(int laenge, QWidget* parent);

// A run's hold on its window's progress bar: what the bar showed comes back
// when the run ends early (by an error or a refusal), unless the run called
// behalten() after its result was shown.
class Fortschrittstand {
public:
    explicit Fortschrittstand(QProgressBar* bar);
    ~Fortschrittstand();
    Fortschrittstand(const Fortschrittstand&) = delete;
    Fortschrittstand& operator=(const Fortschrittstand&) = delete;
    void behalten() { bar_ = nullptr; }

private:
    QProgressBar* bar_;
    int minimum_, maximum_, wert_;
};

// May the logged-in user run the statistics? (Not a "Werker".)
bool StatistikErlaubt();

}  // namespace statistik
