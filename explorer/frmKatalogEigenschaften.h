// The property dialog of a catalog entry ("Eigenschaften"): one row of label
// and text box per field of the entry's row, built when it opens, since the
// catalog tables differ in their further fields. Row 0 is the entry's name;
// rows 1 and up the fields that are not tree columns, in table order (the
// record set's first field is never shown). OK writes the values back as
// texts; a value longer than its field is refused with a message and the
// dialog stays open (a memo field, size 0, takes any length).
#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "explorer/ExplorerGezeigt.h"

namespace db {
class DataControl;
}
class ExplorerWindow;
class QLabel;
class QLineEdit;
class QPushButton;

class frmKatalogEigenschaften : public QDialog {
    Q_OBJECT

public:
    // Shows DataCurr's current row modally with frmCurr, the catalog window,
    // as owner; returns when the dialog is closed, true when its values
    // were written ("OK").
    static bool zeig(db::DataControl& DataCurr, ExplorerWindow& frmCurr);

    // Replaces the modal loop: the runner gets the shown dialog and returns
    // when it is done with it (a dialog still open then is cancelled). An
    // empty function restores the loop.
    static void setRunner(std::function<void(frmKatalogEigenschaften&)> runner);

    // The design's geometry in twips: tops of label and text box of row k,
    // and the window's outer height for the last row k. Where the font's
    // measures do not fit it, the dialog grows.
    static int labelTop(int k);
    static int boxTop(int k);
    static int windowHeight(int lastRow);
    // The outer height set when the rows were built, in twips.
    int heightTwips() const { return heightTwips_; }

    QList<QLabel*> lblProp;
    QList<QLineEdit*> txtProp;
    QList<QLabel*> lblPropInvisible;   // rows 1..n: the field's exact name
    QWidget* Picture1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    frmKatalogEigenschaften(db::DataControl& DataCurr, ExplorerWindow& frmCurr);
    void Form_Load();
    void addRow(const QString& caption, const QString& fieldName, const QString& value, int size);
    void placeControls();
    // True when every box fits its field; otherwise says which does not.
    bool valuesFit();

    db::DataControl& data_;
    // The entry shown, by its key, with every value the dialog shows: OK
    // writes to this row while it still holds them, or to none.
    QString fileIndex_;
    explorer::Gezeigt gelesen_;
    // What the catalog window had chosen: it stands on it again after a
    // refusal.
    explorer::Wahl wahl_;
    ExplorerWindow& frm_;
    int heightTwips_ = 0;
};
