/*
 * Shows a message modally with one icon and the buttons its style asks for, and stores the answer
 * in the global intMsgResult. Form_Load takes the text and style from the globals strMsgPrompt and
 * intMsgButtons and computes the geometry in twips (15 per pixel) in three steps.
 * layoutMessageWindow estimates lines from the one-line text width, widenMessageWindow makes room
 * for the widest unbreakable word, and fitMessageText sets the label's height from the wrapped
 * text, scrolling beyond a limit. Only then are positions converted to pixels. zeig runs a dialog
 * built on the stack and supplies the close-box answer when nothing was answered.
 */
#include "core/frmMsgBoxTEF.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

#include "core/messages.h"
#include "core/modGlobal.h"

namespace {

constexpr double kMeldungTwipsJePixel = 15.0;
// Outer and client height of the designed window; their difference turns a computed outer height
// into the client height.
constexpr double kDesignedOuterHeight = 1665;
constexpr double kDesignedClientHeight = 1335;
constexpr double kLineHeight = 200;
constexpr double kButtonWidth = 1095;
constexpr double kButtonHeight = 375;
constexpr double kIconSize = 480;

// The question styles: they show two buttons and allow less narrowing.
bool twoButtons(int style)
{
    return style == vbOKCancel || style == vbYesNo;
}

int meldungPx(double twips)
{
    return qRound(twips / kMeldungTwipsJePixel);
}

void moveButtons(MsgBoxLayout& l, double dx)
{
    // Shifts every button by dx, visible or not, so whichever set the style shows moves together.
    l.okayLeft += dx;
    l.cancelOkayLeft += dx;
    l.cancelCancelLeft += dx;
    l.ynYesLeft += dx;
    l.ynNoLeft += dx;
}

}  // namespace

MsgBoxLayout layoutMessageWindow(int textWidth, int style)
{
    MsgBoxLayout l;
    const double w = textWidth;
    // The step by which the line widens every third line; for a short text it is replaced by the
    // negative narrowing.
    double d = 1005;

    // A short text narrows the window, at most so far that the buttons keep room.
    if (w < l.lineWidth) {
        // For example, a text 1000 twips shorter than the line gives d = -1000, which is clamped
        // to -600 for vbOKCancel or vbYesNo. Window and label then narrow by 600, OK moves 300
        // left, cancelOkayLeft and ynYesLeft move 200, and cancelCancelLeft and ynNoLeft move 400.
        d = w - l.lineWidth;
        d = qMax(d, twoButtons(style) ? -600.0 : -1440.0);
        l.width += d;
        l.okayLeft += d / 2;
        l.cancelOkayLeft += d / 2 + 100;
        l.ynYesLeft += d / 2 + 100;
        l.cancelCancelLeft += d / 2 - 100;
        l.ynNoLeft += d / 2 - 100;
        l.labelWidth += d;
    }

    // A long text gets more lines, and every third line the lines get wider.
    auto lineStep = [&l] {
        l.height += kLineHeight;
        l.iconTop += 100;
        l.buttonTop += kLineHeight;
        l.labelHeight += kLineHeight;
        ++l.lines;
    };
    auto widening = [&l, d] {
        l.lineWidth += d;
        l.width += d;
        moveButtons(l, d / 2);
        l.labelWidth += d;
    };
    // Adds at most eleven lines. At k = 3, 6 and 9 the line widens by d before the test, and all
    // later tests use the wider line. For example, a text 2.5 lines wide adds lines at k = 1 and 2
    // and nothing more.
    for (int k = 1; k <= 11; ++k) {
        if (k % 3 == 0 && w > k * l.lineWidth) widening();
        if (w > k * l.lineWidth) lineStep();
    }
    l.clientHeight = l.height - (kDesignedOuterHeight - kDesignedClientHeight);
    return l;
}

void widenMessageWindow(MsgBoxLayout& l, double wordWidth, double maxWidth)
{
    // width minus labelWidth is the part of the window beside the label, so the label may grow
    // until the window reaches maxWidth. For example, width 5000, label 3500, word 6000 and
    // maxWidth 9000 give min(6000, 7500) - 3500 = 2500: the label becomes 6000, the window 7500,
    // and the buttons move 1250 right. A word that already fits gives d <= 0, and nothing changes.
    const double d = qMin(wordWidth, maxWidth - (l.width - l.labelWidth)) - l.labelWidth;
    if (d <= 0) return;
    l.labelWidth += d;
    l.width += d;
    moveButtons(l, d / 2);
}

void fitMessageText(MsgBoxLayout& l, double textHeight, double maxLabelHeight, double scrollBarWidth)
{
    // The limit never cuts the label below the height the estimate gave it.
    const double limit = qMax(maxLabelHeight, l.labelHeight);
    // For example, label 400, text 3000 and limit 2500 cut the text to 2500 and make it scroll.
    // Label, window, client area and button row grow by 2100, the icon moves down 1050, and the
    // window widens by the scroll bar.
    double target = textHeight;
    l.scrolls = false;
    l.scrollBarWidth = 0;
    if (target > limit) {
        target = limit;
        l.scrolls = true;
    }
    if (target > l.labelHeight) {
        const double grow = target - l.labelHeight;
        l.labelHeight += grow;
        l.height += grow;
        l.clientHeight += grow;
        l.buttonTop += grow;
        l.iconTop += grow / 2;
    }
    if (l.scrolls) {
        l.scrollBarWidth = scrollBarWidth;
        l.width += scrollBarWidth;
        moveButtons(l, scrollBarWidth / 2);
    }
}

int messageCloseAnswer(int style)
{
    // The close box answers Cancel for OK/Cancel, No for Yes/No, and OK for every other style.
    if (style == vbOKCancel) return vbCancel;
    if (style == vbYesNo) return vbNo;
    return vbOK;
}

frmMsgBoxTEF::frmMsgBoxTEF()
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    // The dialog lives on zeig's stack and must not be deleted when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    auto icon = [this](QStyle::StandardPixmap sp) {
        auto* l = new QLabel(this);
        // 480 twips gives 32 pixels square. All four icons share one place, and Form_Load shows
        // only one of them.
        const int s = meldungPx(kIconSize);
        l->setPixmap(style()->standardIcon(sp, nullptr, this).pixmap(s, s));
        l->setGeometry(0, 0, s, s);
        return l;
    };
    imgEmergency = icon(QStyle::SP_MessageBoxCritical);
    imgInformation = icon(QStyle::SP_MessageBoxInformation);
    imgWarning = icon(QStyle::SP_MessageBoxWarning);
    imgQuestion = icon(QStyle::SP_MessageBoxQuestion);
    imgEmergency->setObjectName(QStringLiteral("imgEmergency"));
    imgInformation->setObjectName(QStringLiteral("imgInformation"));
    imgWarning->setObjectName(QStringLiteral("imgWarning"));
    imgQuestion->setObjectName(QStringLiteral("imgQuestion"));

    scrMessageText = new QScrollArea(this);
    scrMessageText->setObjectName(QStringLiteral("scrMessageText"));
    scrMessageText->setFrameShape(QFrame::NoFrame);
    scrMessageText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrMessageText->setFocusPolicy(Qt::NoFocus);
    scrMessageText->setWidgetResizable(true);
    scrMessageText->viewport()->setAutoFillBackground(false);
    // Created without a parent; setWidget reparents it into the scroll area, which resizes it to
    // the viewport.
    lblMessageText = new QLabel;
    lblMessageText->setObjectName(QStringLiteral("lblMessageText"));
    // Plain text, so characters such as '<' in a message are shown and not read as markup.
    lblMessageText->setTextFormat(Qt::PlainText);
    lblMessageText->setWordWrap(true);
    lblMessageText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblMessageText->setAutoFillBackground(false);
    scrMessageText->setWidget(lblMessageText);

    auto button = [this](const char* name) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    // Created in tab order.
    cmdOkay = button("cmdOkay");
    cmdCancelCancel = button("cmdCancelCancel");
    cmdCancelOkay = button("cmdCancelOkay");
    cmdYNYes = button("cmdYNYes");
    cmdYNNo = button("cmdYNNo");
    // The explicit chain matches creation order; the choice of first focus in Form_Load depends on
    // it.
    setTabOrder(cmdOkay, cmdCancelCancel);
    setTabOrder(cmdCancelCancel, cmdCancelOkay);
    setTabOrder(cmdCancelOkay, cmdYNYes);
    setTabOrder(cmdYNYes, cmdYNNo);
    connect(cmdOkay, &QPushButton::clicked, this, &frmMsgBoxTEF::cmdOkay_Click);
    connect(cmdCancelOkay, &QPushButton::clicked, this, &frmMsgBoxTEF::cmdCancelOkay_Click);
    connect(cmdCancelCancel, &QPushButton::clicked, this, &frmMsgBoxTEF::cmdCancelCancel_Click);
    connect(cmdYNYes, &QPushButton::clicked, this, &frmMsgBoxTEF::cmdYNYes_Click);
    connect(cmdYNNo, &QPushButton::clicked, this, &frmMsgBoxTEF::cmdYNNo_Click);

    Form_Load();
}

QString breakablePieces(const QString& text, const QFont& font, double maxWidth)
{
    const QFontMetricsF fm(font);
    QString out;
    out.reserve(text.size());
    QTextBoundaryFinder zeilen(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    // Walks the pieces between line-break opportunities; a piece whose trimmed width fits maxWidth
    // is copied unchanged.
    for (qsizetype ende = zeilen.toNextBoundary(); ende != -1; ende = zeilen.toNextBoundary()) {
        if (ende <= start) continue;
        const QString stueck = text.mid(start, ende - start);
        start = ende;
        if (fm.horizontalAdvance(stueck.trimmed()) <= maxWidth) {
            out += stueck;
            continue;
        }
        // A break point after every character (never inside one).
        QTextBoundaryFinder zeichen(QTextBoundaryFinder::Grapheme, stueck);
        qsizetype von = 0;
        for (qsizetype bis = zeichen.toNextBoundary(); bis != -1; bis = zeichen.toNextBoundary()) {
            if (bis <= von) continue;
            out += stueck.mid(von, bis - von);
            // A zero-width space after each character gives the label a place to wrap, except at
            // the piece's end or before whitespace, where a break is already possible.
            if (bis < stueck.size() && !stueck.at(bis).isSpace()) out += QChar(0x200B);
            von = bis;
        }
    }
    // Appends whatever follows the last boundary found.
    out += text.mid(start);
    return out;
}

int frmMsgBoxTEF::measureText(const QString& text) const
{
    // The text's single-line width in twips, from which the layout estimate counts lines.
    return qRound(QFontMetricsF(font()).size(0, text).width() * kMeldungTwipsJePixel);
}

int frmMsgBoxTEF::measureLongestWord(const QString& text) const
{
    // Laid out as narrow as possible: the widest piece between two break
    // opportunities of the label's word wrap.
    QString t = text;
    // The label breaks at '\n'; as a line separator the layout breaks there too, so that no piece
    // spans two lines.
    t.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(t, font());
    QTextOption o;
    o.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(o);
    layout.beginLayout();
    // Zero-width lines force a break at every opportunity, so minimumWidth is the widest piece
    // that cannot be broken.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) line.setLineWidth(0);
    layout.endLayout();
    return qRound(layout.minimumWidth() * kMeldungTwipsJePixel);
}

void frmMsgBoxTEF::Form_Load()
{
    style_ = intMsgButtons;
    setWindowTitle(QStringLiteral("QOR"));
    cmdOkay->setText(QStringLiteral("&OK"));
    cmdCancelOkay->setText(QStringLiteral("O&K"));
    cmdCancelCancel->setText(QStringLiteral("&Abbrechen"));
    cmdYNYes->setText(QStringLiteral("&Ja"));
    cmdYNNo->setText(QStringLiteral("&Nein"));

    textWidth_ = measureText(strMsgPrompt);
    layout_ = layoutMessageWindow(textWidth_, style_);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // A word the label cannot break widens the window, up to most of the
    // screen; a piece wider still is broken where the line ends.
    QString gezeigt = strMsgPrompt;
    if (screen) {
        const double maxWidth = screen->availableGeometry().width() * 0.9 * kMeldungTwipsJePixel;
        widenMessageWindow(layout_, measureLongestWord(strMsgPrompt), maxWidth);
        // Pieces still wider than the widened label get break points at its width in whole pixels.
        gezeigt = breakablePieces(strMsgPrompt, font(), qFloor(layout_.labelWidth / kMeldungTwipsJePixel));
    }
    lblMessageText->setText(gezeigt);
    // The estimate counts lines of the text's one-line width; the label
    // breaks at word boundaries and may need more. Its wrapped height at its
    // width decides, up to about two thirds of the screen: beyond that the
    // text scrolls.
    // One pixel more than the width in twips gives, so that a text exactly as
    // wide as its line (measured to the nearest twip) still fits on it.
    const int labelWidth = qCeil(layout_.labelWidth / kMeldungTwipsJePixel) + 1;
    // Two thirds of the screen height minus everything in the window that is not label; without a
    // screen, forty lines.
    const double maxLabelHeight =
        screen ? screen->availableGeometry().height() * 2 / 3 * kMeldungTwipsJePixel - (layout_.height - layout_.labelHeight)
               : 40 * kLineHeight;
    const int scrollBar = scrMessageText->verticalScrollBar()->sizeHint().width();
    fitMessageText(layout_, lblMessageText->heightForWidth(labelWidth) * kMeldungTwipsJePixel, maxLabelHeight,
                   scrollBar * kMeldungTwipsJePixel);
    const MsgBoxLayout& l = layout_;

    setFixedSize(meldungPx(l.width), meldungPx(l.clientHeight));
    for (QLabel* i : {imgEmergency, imgInformation, imgWarning, imgQuestion}) i->move(meldungPx(l.iconLeft), meldungPx(l.iconTop));
    scrMessageText->setVerticalScrollBarPolicy(l.scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // The area widens by the scroll bar only when it scrolls, so the label keeps the width its
    // height was measured at.
    scrMessageText->setGeometry(meldungPx(l.labelLeft), meldungPx(l.labelTop), labelWidth + (l.scrolls ? scrollBar : 0),
                                meldungPx(l.labelHeight));
    auto place = [&l](QPushButton* b, double left) {
        b->setGeometry(meldungPx(left), meldungPx(l.buttonTop), meldungPx(kButtonWidth), meldungPx(kButtonHeight));
    };
    place(cmdOkay, l.okayLeft);
    place(cmdCancelOkay, l.cancelOkayLeft);
    place(cmdCancelCancel, l.cancelCancelLeft);
    place(cmdYNYes, l.ynYesLeft);
    place(cmdYNNo, l.ynNoLeft);

    const bool question = style_ == vbOKCancel || style_ == vbYesNo;
    imgQuestion->setVisible(question);
    imgWarning->setVisible(style_ == vbExclamation);
    imgEmergency->setVisible(style_ == vbCritical);
    imgInformation->setVisible(style_ == vbOKOnly);

    cmdCancelOkay->setVisible(style_ == vbOKCancel);
    cmdCancelCancel->setVisible(style_ == vbOKCancel);
    cmdYNYes->setVisible(style_ == vbYesNo);
    cmdYNNo->setVisible(style_ == vbYesNo);
    cmdOkay->setVisible(!question);

    // The focus starts on the visible button that comes first in tab order.
    QPushButton* first = style_ == vbOKCancel ? cmdCancelCancel : style_ == vbYesNo ? cmdYNYes : cmdOkay;
    first->setFocus();
}

bool frmMsgBoxTEF::zeig()
{
    // exec returns once the window is closed or the event loops stop; the window is destroyed when
    // zeig returns.
    frmMsgBoxTEF w;
    w.exec();
    // Still open because the program's event loops were told to stop:
    // nobody answered, and the answer is that of the close box.
    if (!w.answered_) intMsgResult = messageCloseAnswer(w.style_);
    return w.answered_;
}

void frmMsgBoxTEF::answer(int code)
{
    intMsgResult = code;
    answered_ = true;
    accept();
}

void frmMsgBoxTEF::cmdOkay_Click() { answer(vbOK); }
void frmMsgBoxTEF::cmdCancelOkay_Click() { answer(vbOK); }
void frmMsgBoxTEF::cmdCancelCancel_Click() { answer(vbCancel); }
void frmMsgBoxTEF::cmdYNYes_Click() { answer(vbYes); }
void frmMsgBoxTEF::cmdYNNo_Click() { answer(vbNo); }

void frmMsgBoxTEF::reject()
{
    // The close box ends here, because Esc is swallowed in keyPressEvent; an answer already given
    // is kept.
    if (!answered_) {
        intMsgResult = messageCloseAnswer(style_);
        answered_ = true;
    }
    QDialog::reject();
}

void frmMsgBoxTEF::keyPressEvent(QKeyEvent* event)
{
    // No cancel button: Esc leaves the window open.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // An access key also works without Alt, as long as no text is being typed.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::ShiftModifier) {
        // For example, in a Yes/No box 'j' or 'J' clicks Ja and 'n' clicks Nein. Hidden buttons
        // are skipped, so cmdOkay's 'o' does nothing there.
        for (QPushButton* b : {cmdOkay, cmdCancelOkay, cmdCancelCancel, cmdYNYes, cmdYNNo}) {
            const QString t = b->text();
            const int amp = t.indexOf(QLatin1Char('&'));
            if (b->isVisibleTo(this) && amp >= 0 && amp + 1 < t.size() &&
                event->text().compare(t.mid(amp + 1, 1), Qt::CaseInsensitive) == 0) {
                b->click();
                return;
            }
        }
    }
    // Other keys keep QDialog's own handling.
    QDialog::keyPressEvent(event);
}
