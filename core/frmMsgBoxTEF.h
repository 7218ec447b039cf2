// The program's own message window for the styles 0, 16, 48 (one OK button)
// and 1, 4 (OK/Cancel, Yes/No). It fits its size to the length of the text:
// the layout is computed in twips (15 twips = 1 pixel) by layoutMessageWindow,
// then grown by fitMessageText until the word-wrapped text has room for every
// line; a text too tall for the screen scrolls.
#pragma once

#include <QDialog>
#include <QString>

class QFont;
class QLabel;
class QPushButton;
class QScrollArea;

// Geometry of the message window for a text of a given width, in twips.
struct MsgBoxLayout {
    double width = 4005;        // client area width
    double height = 1665;       // outer height of the window (title bar and border included)
    double clientHeight = 1335;
    int lines = 1;              // text lines the label holds
    double lineWidth = 3015;    // width of one text line
    double labelLeft = 840, labelTop = 240, labelWidth = 3015, labelHeight = 200;
    double iconLeft = 120, iconTop = 240;   // every icon is 480 x 480
    double buttonTop = 720;                 // every button is 1095 x 375
    double okayLeft = 1560;
    double cancelOkayLeft = 720, cancelCancelLeft = 2400;
    double ynYesLeft = 720, ynNoLeft = 2400;
    bool scrolls = false;          // the text is taller than the label: it scrolls
    double scrollBarWidth = 0;     // room added right of the label for the scroll bar
};

// The layout for a text textWidth twips wide in the given style.
MsgBoxLayout layoutMessageWindow(int textWidth, int style);

// Widens the layout so that a word wordWidth twips wide, which the label
// cannot break, fits on a line: window and label wider by the difference,
// the buttons keeping their common centre; never wider than maxWidth.
void widenMessageWindow(MsgBoxLayout& l, double wordWidth, double maxWidth);

// Grows the layout so that the label is as high as the text word-wrapped at
// the label's width (textHeight twips): window, label and buttons move down
// by the difference, the icon by half of it. The label grows no higher than
// maxLabelHeight (or the height it already has, when that is more); a taller
// text scrolls, and the window gets scrollBarWidth
// more room for the scroll bar. A layout already high enough stays as it is.
void fitMessageText(MsgBoxLayout& l, double textHeight, double maxLabelHeight, double scrollBarWidth);

// The text as the label shows it: every piece between two break points of
// the word wrap that is wider than maxWidth pixels in the font gets a break
// point (a zero-width space) after each of its characters, so that the label
// breaks it where its line ends and shows every character.
QString breakablePieces(const QString& text, const QFont& font, double maxWidth);

// The answer when the window is closed by its close box: Cancel for style 1,
// No for style 4, OK otherwise.
int messageCloseAnswer(int style);

class frmMsgBoxTEF : public QDialog {
    Q_OBJECT

public:
    // Loads the window for the pending message strMsgPrompt / intMsgButtons.
    frmMsgBoxTEF();

    // Shows the pending message modally; the answer is left in intMsgResult.
    // False when the window closed without an answer (the program's event
    // loops were told to stop): intMsgResult then holds the close box's.
    static bool zeig();

    // Width of a text in the window's font, in twips; for several lines the
    // widest line.
    int measureText(const QString& text) const;
    // Width of the widest piece of the text that the label cannot break, in twips.
    int measureLongestWord(const QString& text) const;
    const MsgBoxLayout& currentLayout() const { return layout_; }
    int textWidth() const { return textWidth_; }

    QLabel* imgEmergency;
    QLabel* imgInformation;
    QLabel* imgWarning;
    QLabel* imgQuestion;
    QLabel* lblMessageText;
    QScrollArea* scrMessageText;   // holds the label; scrolls a very long text
    QPushButton* cmdOkay;
    QPushButton* cmdCancelCancel;
    QPushButton* cmdCancelOkay;
    QPushButton* cmdYNYes;
    QPushButton* cmdYNNo;

public slots:
    void cmdOkay_Click();
    void cmdCancelOkay_Click();
    void cmdCancelCancel_Click();
    void cmdYNYes_Click();
    void cmdYNNo_Click();
    void reject() override;   // close box: the style's close answer

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    void answer(int code);

    MsgBoxLayout layout_;
    int textWidth_ = 0;
    int style_ = 0;
    bool answered_ = false;
};
