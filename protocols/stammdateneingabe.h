// The input layer shared by the master-data dialog and the mass change: the
// labelled rows of one column, the value lists of the combo boxes, the
// catalog picker buttons "K", the input rules and length limits of the boxes
// (by every way of input), and what a box does when it gets or loses the
// focus.
#pragma once

#include <QHash>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "anlage/komponente.h"
#include "core/eingaberegel.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QLineEdit;
class QPushButton;
class frmKatalog;

namespace db {
class DataControl;
}

class StammdatenEingabe : public QObject {
    Q_OBJECT
public:
    // dialog holds the rows in grid; sizes, a data control over ProtokollKopf,
    // gives the field sizes of the length rule; wochenMeldung is the message
    // of a maintenance-free week out of range.
    StammdatenEingabe(QDialog* dialog, QGridLayout* grid, db::DataControl& sizes, QString wochenMeldung);

    enum class Tasten { Frei, Ziffern };

    // A row with an editable combo box over the values the field has among
    // the components (or, with listSql given, over that query).
    QComboBox* comboZeile(const QString& label, const QString& name, const QString& field, const QString& listSql = {});
    // The picker button "K" beside the combo of the last row: opens *katalog
    // as a picker and puts the picked text into the combo; with fokusZuerst
    // the focus moves into the combo first.
    QPushButton* picker(const QString& name, const QString& toolTip, frmKatalog** katalog, bool fokusZuerst);
    // A row with a text box; format "0000"/"00" pads it when it is left.
    QLineEdit* textZeile(const QString& label, const QString& name, const QString& field, int maxLength, Tasten tasten,
                         const QString& format = {}, bool laengenRegel = false);
    // The check box and the two pairs of maintenance-free weeks.
    void fensterZeilen(QCheckBox*& chk, QLineEdit* wochen[4]);

    // The rows both dialogs share, with their pickers (the tool tips of the
    // two dialogs differ in their blanks): the cost centre, and the rows from
    // the classification to the option.
    void kostenstelleZeile();
    void weitereZeilen(bool massen);
    // "&OK" (default button) and "&Abbrechen" at the bottom right of outer;
    // then the tab order: the rows top to bottom, then the two buttons.
    void knoepfe(QBoxLayout* outer, QPushButton*& ok, QPushButton*& cancel);

    // Every input into the field of the same name of e (the check box as "J"
    // or "N"); fields without an input stay.
    void lies(kopf::Komponente& e) const;
    // Shows the fields of e in their inputs.
    void zeige(const kopf::Komponente& e);

    // Every value list is read again, each when the user first needs it
    // (opens it, types into it); the texts in the boxes stay.
    void ladeListen();
    // Reads the value list of field now, unless it was read since ladeListen;
    // a read that fails leaves the list as it was, to be read when next needed.
    void ladeListe(const QString& field);
    // Sets the maximum length of each size-bound text box from the field size.
    void setzeLaengen();

    QComboBox* combo(const QString& field) const { return combos_.value(field); }
    QLineEdit* box(const QString& field) const { return boxes_.value(field); }
    // The picker buttons, in the order they were added.
    const QList<QPushButton*>& pickers() const { return pickers_; }

    // Leaving a maintenance-free week box: a text that is not a week from 1 to
    // 52 is refused with the message, emptied and gets the focus back; the text
    // is then padded to two digits.
    // False when the text was refused.
    bool wocheVerlassen(QLineEdit* box);
    // Whether a typed character may enter the combo of field (length rule).
    bool zeichenErlaubt(QComboBox* combo, const QString& field) const;

private:
    void regelLaengen();

    int nextRow();
    int size(const QString& field) const;

    QDialog* dialog_;
    QGridLayout* grid_;
    db::DataControl& sizes_;
    QString wochenMeldung_;
    int row_ = 0;
    QComboBox* lastCombo_ = nullptr;
    QHash<QString, QComboBox*> combos_;
    QHash<QString, QString> listSql_;
    QStringList listOrder_;
    QSet<QString> gelesen_;   // the lists read since ladeListen
    QHash<QString, QLineEdit*> boxes_;
    QHash<QLineEdit*, QString> boxField_;
    QHash<QLineEdit*, eingabe::Art> boxArt_;
    QList<QLineEdit*> sizeBound_;
    QList<QLineEdit*> lengthRuled_;
    QList<QLineEdit*> wochen_;
    QHash<QObject*, QString> comboOfEditor_;   // combo line edits -> field
    QList<QPushButton*> pickers_;
    QList<QWidget*> order_;   // the inputs in the order of their rows
    QCheckBox* chk_ = nullptr;
};
