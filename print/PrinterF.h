// The print engine: the program's page printer and its print preview window.
//
// Every report is composed through the one instance, PrinterF::instance(),
// in twips (1440 to the inch) with the origin at the top left corner of the
// printable area:
//
//   PrinterF& P = PrinterF::instance();
//   P.PreviewMode = true;              // false: straight to the printer
//   P.InitPrinter();                   // page 1, font and orientation from the options
//   P.XPos(200); P.YPos(h); P.PrintString("WI - AUFTRAG");
//   if (P.PrintText(text, x, xMax, y, yMax, " ") == 0) { ...; P.NewPage(); ... }
//   P.zeig();                          // prints, or shows the preview until it is closed
//
// In both modes the printer measures (TextWidth, TextHeight, ScaleWidth,
// ScaleHeight), so a job looks the same in the preview and on paper. A line
// of the report layouts is TextHeight("O") high.
//
// Every operation passes its errors (db::DbError: number and description,
// printer errors 396, 482, 483, 484) on to the print command, which decides
// through printerErrors (print/printerrors.h).
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

#include "print/printdevice.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// One text of a recorded page: as printed, where, and whether bold.
struct DruckText {
    QString Text;
    float X = 0;
    float Y = 0;
    bool Bold = false;
};

// One recorded page: its texts in the order printed.
struct DruckSeite {
    QVector<DruckText> DruckTexte;
};

namespace print {

// One value of a line of columns, for PrinterF::SpaltenSetzen.
struct Spaltenwert {
    enum Art {
        Text,     // a label, cut visibly ("…"), or, wrapped (umbrechen), a text read whole
                  // (an instruction, a note, a code): never cut
        Zahl,     // a number, date or figure with its unit: printed whole, never cut
        Fest,     // printed whole and never moved left (a tick line, a bar, a fixed label)
        Belegt,   // x to xEnde is taken by something the layout prints itself
    };
    Art art = Text;
    QString text;
    double x = 0;       // where the value's column begins; blanks the text begins with are free space
    double xEnde = 0;   // where the next column begins: the value ends a blank before it
    bool fett = false;
    bool umbrechen = false;       // a text wraps onto the lines below instead of being cut
    bool rechtsbuendig = false;   // a text ends a blank before xEnde
    bool nieLinks = false;        // a wrapped text that never begins left of x (its column's head)
    bool nieBreiter = false;      // a wrapped text that never passes its column: it keeps no more room than it
    double luecke = 0;            // room kept before the value beyond the blank every value keeps

    // A text that is read whole, wrapped in its column and never cut.
    static Spaltenwert umbrochen(const QString& text, double x, double xEnde)
    {
        Spaltenwert w{Text, text, x, xEnde};
        w.umbrechen = true;
        return w;
    }
    // A figure, whole as a number; a text in a field of figures is read
    // whole too.
    static Spaltenwert zahlOderText(const QString& text, double x, double xEnde);
    // A value that stands under its head: printed whole, never left of x;
    // where the value before it is wider than its column, it moves right.
    static Spaltenwert fest(const QString& text, double x, double xEnde) { return Spaltenwert{Fest, text, x, xEnde}; }
    // A code read whole under its head: wrapped in its column, never left
    // of x.
    static Spaltenwert code(const QString& text, double x, double xEnde)
    {
        Spaltenwert w = umbrochen(text, x, xEnde);
        w.nieLinks = true;
        return w;
    }
    // A value that keeps under its head whatever it holds: wrapped within
    // its column, never left of x, never past a blank before xEnde; a
    // number wider than its column goes on on the lines below, whole.
    static Spaltenwert inSpalte(const QString& text, double x, double xEnde)
    {
        Spaltenwert w = code(text, x, xEnde);
        w.nieBreiter = true;
        return w;
    }
};

// A laid-out piece of a line: a value, or one line of a wrapped text.
struct Druckstueck {
    int wert = 0;    // the index of its value
    int zeile = 0;   // 0: the line itself; 1: the line below it; ...
    double x = 0;
    QString text;
    bool fett = false;
};

}  // namespace print

class PrinterF : public QDialog {
    Q_OBJECT

public:
    // The program's engine, created on first use and kept for the run.
    static PrinterF& instance();

    // A separate engine (tests); without a device it prints through Qt.
    explicit PrinterF(std::unique_ptr<print::PrintDevice> device = {}, QWidget* parent = nullptr);
    ~PrinterF() override;

    // ---- the print job ------------------------------------------------------
    // Mode of the next job: true records pages for the preview.
    bool PreviewMode = false;

    void InitPrinter();
    void XPos(double value);
    void YPos(double value);
    // Prints (or records) at the current position; the vertical position
    // stays. A number is printed with a sign position and a trailing blank
    // (" 5 "); the preview records it as "5".
    void PrintString(const QString& strText);
    void PrintString(const char* strText) { PrintString(QString::fromUtf8(strText)); }
    void PrintString(double number);
    void PrintString(const QVariant& value);
    void NewPage();
    int Seite() const { return intSeite_; }
    void zeig();

    // Prints the text word-wrapped between xPos and xMax from yPos down, each
    // line TextHeight("O") high, but only when all its lines stay above yMax:
    // returns the number of lines, or 0 when the block does not fit (then
    // nothing is printed). An empty text counts one line. Positions are taken
    // as whole twips; the caller's text is never changed.
    int PrintText(const QString& strText, double xPos, double xMax, double yPos, double yMax,
                  const QString& Trennzeichen);
    // Prints blanks line by line from yPos while a whole line fits above
    // yMax; returns the number of the last line filled (Zeile for the line at
    // yPos), 0 when none fits. xMax is not used.
    int Print_UnterenRand(int Zeile, double xPos, double xMax, double yPos, double yMax);

    // For a block that cannot fit even on a fresh page: prints as many of its
    // lines as stay above yMax (by the rule of PrintText) and returns how
    // many were printed (0 when none).
    int PrintTextClipped(const QString& strText, double xPos, double xMax, double yPos, double yMax,
                         const QString& Trennzeichen);
    // The lines that PrintText would print (an empty text gives no line).
    QStringList TextLines(const QString& strText, double xPos, double xMax, const QString& Trennzeichen) const;
    // The width of the widest of the lines in the current font, blanks at
    // their ends not counted (they print nothing).
    double BreitesteZeile(const QStringList& zeilen) const;
    // The text when it is not wider than breite twips in the current font;
    // otherwise its longest beginning that fits together with "…", followed
    // by "…": a value cut visibly to its column.
    QString TextBis(const QString& strText, double breite) const;
    // Lays out one line of columns (the values in their order from left to
    // right; empty texts are left out), the rule of every report layout:
    // each value ends at least a blank before the next column and the next
    // value. A number is never cut: where its column is too narrow it moves
    // left into free space (the blanks before it, an empty column, room left
    // by the value before it), and a text before it gives way; where even
    // that is not enough it keeps its digits and what follows it gives way
    // (moves right). Only labels are cut ("…"); a text read whole
    // (umbrechen) is wrapped onto the lines below, between words where a
    // word fits, and keeps at least the room of "MMMM" (or its own width),
    // moving left of its column into free room where its column is left
    // narrower. Measured in each value's weight.
    QVector<print::Druckstueck> SpaltenSetzen(const QVector<print::Spaltenwert>& werte);
    // The same for a line with a code (werte[code], wrapped, never left of
    // its column) whose parts (words, and the parts between its hyphens) are
    // to stay whole: when its widest part is wider than the room its column
    // leaves it, the column takes that room and the value after it (and
    // what it pushes) moves right, as far as the line then still ends
    // before rand; where it cannot, the code is broken inside its part.
    // With ganzRand > 0 the column takes the room of the whole code on one
    // line where the line then ends before ganzRand. With koepfeHalten the
    // values after the code stand under heads of their own: the column
    // takes only the room the value right after it leaves in its own column
    // (that value moving right no further than a blank before its column's
    // end), nothing after that value moves, and a part wider than that is
    // broken where the column ends.
    QVector<print::Druckstueck> SpaltenSetzenMitCode(const QVector<print::Spaltenwert>& werte, int code, double rand,
                                                     double ganzRand = 0, bool koepfeHalten = false);
    // Where the laid-out line ends: the right end of its rightmost piece,
    // blanks at its end not counted.
    double SpaltenEnde(const QVector<print::Druckstueck>& stuecke);
    // Prints the pieces on the line with top y, the further lines of a
    // wrapped text one TextHeight("O") lower each, at most maxZeilen lines;
    // vorher(wert) runs before each value is printed. Returns the number of
    // lines the pieces take (SpaltenZeilen), bold off afterwards.
    int SpaltenDrucken(const QVector<print::Druckstueck>& stuecke, double y, int maxZeilen = 32767,
                       const std::function<void(int wert)>& vorher = {});
    static int SpaltenZeilen(const QVector<print::Druckstueck>& stuecke);
    // How many of a row's `zeilen` lines from line top y to print above
    // unten: all when they fit (fewer than the room holds, the rule of
    // PrintText), else 0, or, with `abschneiden` (a fresh page, where
    // waiting for more room is pointless), as many as fit, at least one. A
    // row of one line without a text of its own stands wherever it is.
    int ZeilenAufSeite(int zeilen, bool mitText, double y, double unten, bool abschneiden) const;
    // A rule: "---" again and again on line top y, from X 100 while X is
    // less than ScaleWidth - 100.
    void PrintRule(double y);

    // Known printer errors asked about inside a catch block (the current
    // exception); see print/printerrors.h for the answers.
    int printerErrors() const;

    // ---- the printer, as layouts measure and set it ---------------------------
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    bool FontBold() const;
    void setFontBold(bool on);
    bool FontItalic() const;
    void setFontItalic(bool on);
    float CurrentX() const { return currentX_; }
    float CurrentY() const { return currentY_; }
    print::PrintDevice& printer() { return *device_; }
    // Puts another printer behind the engine (tests); returns the old one.
    std::unique_ptr<print::PrintDevice> setPrinterDevice(std::unique_ptr<print::PrintDevice> device);

    // ---- column grids of the report layouts ---------------------------------
    // Valid while a job is open; measured anew on every call with the font of
    // the moment (bold gives wider columns).
    double XPos_Anweisung_Spalte0() const;
    double XPos_Anweisung_Spalte1() const;
    double XPos_Anweisung_Spalte2() const;
    double XPos_Anweisung_Spalte3() const;
    double XPos_Anweisung_Spalte4() const;
    double XPos_Anweisung_Spalte5() const;
    double XPos_Anweisung_Spalte6() const;
    double XPos_Anweisung_Spalte7() const;
    double XPos_Anweisung_Spalte8() const;
    double XPos_Anweisung_Spalte9() const;
    double XPos_Rueckmeldung_Spalte0() const;
    double XPos_Rueckmeldung_Spalte1() const;
    double XPos_Rueckmeldung_Spalte2() const;
    double XPos_Rueckmeldung_Spalte3() const;
    double XPos_Rueckmeldung_Spalte4() const;
    double XPos_Rueckmeldung_Spalte5() const;
    double XPos_Rueckmeldung_Spalte6() const;
    double XPos_Rueckmeldung_Spalte7() const;

    // ---- page store and preview ---------------------------------------------
    const QVector<DruckSeite>& DruckSeiten() const { return DruckSeiten_; }
    int AnzeigeSeite() const { return intAnzeigeSeite_; }

    // Preview window controls.
    QFrame* Frame1 = nullptr;
    QPushButton* cmdLeftLeft = nullptr;
    QPushButton* cmdLeft = nullptr;
    QLineEdit* txtSeite = nullptr;
    QLabel* lblPosition = nullptr;
    QPushButton* cmdRight = nullptr;
    QPushButton* cmdRightRight = nullptr;
    QPushButton* cmdDruckenVonBis = nullptr;
    QLabel* lblVon = nullptr;
    QLineEdit* txtSeiteVon = nullptr;
    QLabel* lblBis = nullptr;
    QLineEdit* txtSeiteBis = nullptr;
    QPushButton* cmdAbbruch = nullptr;
    QWidget* picFrame = nullptr;
    QWidget* PicInnerFrame = nullptr;
    QWidget* picVisible = nullptr;
    QScrollBar* ScrollX = nullptr;
    QScrollBar* ScrollY = nullptr;

    // Draws page AnzeigeSeite() into the preview.
    void ZeigeSeite();
    void cmdLeftLeft_Click();
    void cmdLeft_Click();
    void cmdRight_Click();
    void cmdRightRight_Click();
    void cmdDruckenVonBis_Click();
    void cmdAbbruch_Click();

    // ---- test seams -----------------------------------------------------------
    // Called with the operation's name ("InitPrinter", "XPos", "YPos",
    // "PrintString", "NewPage", "zeig", "Drucken") before it touches the
    // printer; a hook that throws db::DbError makes the operation fail.
    using FaultHook = std::function<void(const QString& operation)>;
    void setFaultHook(FaultHook hook) { faultHook_ = std::move(hook); }
    // Replaces the modal loop of the preview: the runner gets the shown
    // window and returns when it is done with it.
    static void setPreviewRunner(std::function<void(PrinterF&)> runner);
    // The number of beeps so far.
    int beepCount() const { return beeps_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class PreviewPicture;
    void fault(const QString& operation) const;
    void printValue(const QString& recorded, const QString& printed);
    void buildWindow();
    void showPreviewModal();
    void enterCheck(QLineEdit* box);
    void loadWindow();
    void layoutWindow();
    void showPage(int page);
    void pageKey(QKeyEvent* event);
    bool boxKey(QLineEdit* box, QKeyEvent* event);
    void boxValidate(QLineEdit* box);
    void beep();
    double twipsToPixels(double twips) const;
    double pixelsToTwips(double pixels) const;

    std::unique_ptr<print::PrintDevice> device_;
    int intSeite_ = 0;
    int intAnzeigeSeite_ = 0;
    QVector<DruckSeite> DruckSeiten_;
    float currentX_ = 0;
    float currentY_ = 0;
    FaultHook faultHook_;
    int beeps_ = 0;
};
