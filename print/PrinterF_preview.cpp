// The print preview window: one recorded page at paper size, page
// navigation, scrolling, the page boxes and printing of a page range.
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "core/eingaberegel.h"
#include "core/conv.h"
#include "core/hourglass.h"
#include "print/PrinterF.h"
#include "print/printerrors.h"

namespace {

// Empty unless setPreviewRunner stored a function; showPreviewModal then shows the window, hands
// it to this function and hides it, and otherwise runs the dialog with exec.
std::function<void(PrinterF&)> g_previewRunner;

// One scroll step of the page, in twips.
constexpr double kScrollStep = 250;
// Designed size of the tool bar frame and of the window, in twips.
constexpr double kFrameWidth = 9495;
constexpr double kFrameHeight = 855;
// Only the starting size. The minimum size in buildWindow is the frame width plus 200 twips wide
// and three frame heights high.
constexpr double kWindowWidth = 10875;
constexpr double kWindowHeight = 8205;

// A page number with its sign position (" 3").
QString signedNumber(int n)
{
    // Negative numbers already carry their minus sign, so only the others get a leading space: 3
    // gives " 3", -2 gives "-2".
    return n < 0 ? QString::number(n) : QStringLiteral(" ") + QString::number(n);
}

// The whole part of a numeric box text.
double wholePart(const QString& text)
{
    return Int(CDbl(text));
}

}  // namespace

// The page picture: a sheet of paper with the texts of the page drawn last.
class PreviewPicture : public QWidget {
public:
    explicit PreviewPicture(PrinterF* engine, QWidget* parent) : QWidget(parent), engine_(engine)
    {
        // Strong focus lets the picture take keys, which the window's event filter hands to
        // pageKey.
        setFocusPolicy(Qt::StrongFocus);
        // Off because paintEvent fills the whole widget itself.
        setAutoFillBackground(false);
    }
    void showTexts(const DruckSeite& page)
    {
        // Kept as the picture's own page, so later changes to the window's page list do not show
        // until the next call.
        page_ = page;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.setRenderHint(QPainter::TextAntialiasing);
        // After this scale the painter works in twips, 1440 to the inch. At 96 dpi k is 1/15, so
        // 1440 twips come out as 96 pixels.
        const double k = logicalDpiX() / 1440.0;
        p.scale(k, k);
        print::PrintDevice& dev = engine_->printer();
        // Text coordinates count from the printable area, so the printer's margins move them to
        // where they land on the sheet.
        p.translate(dev.marginLeft(), dev.marginTop());
        // As on paper: nothing shows beyond the printable area.
        p.setClipRect(QRectF(0, 0, dev.scaleWidth(), dev.scaleHeight()));
        p.setPen(palette().color(QPalette::Text));
        QFont f = dev.font();
        f.setItalic(false);
        // A point is 20 twips, and in the scaled painter a pixel is a twip. A 10 pt font becomes
        // 200, about 13 screen pixels at 96 dpi.
        f.setPixelSize(dev.pointSize() * 20);
        for (const DruckText& t : page_.DruckTexte) {
            f.setBold(t.Bold);
            p.setFont(f);
            // Y is the top of the text, but drawText takes the baseline, so the font's ascent is
            // added.
            p.drawText(QPointF(t.X, t.Y + QFontMetricsF(f).ascent()), t.Text);
        }
    }

private:
    PrinterF* engine_;
    DruckSeite page_;
};

void PrinterF::setPreviewRunner(std::function<void(PrinterF&)> runner)
{
    g_previewRunner = std::move(runner);
}

double PrinterF::twipsToPixels(double twips) const
{
    // The horizontal dpi is used for both axes, here and in pixelsToTwips.
    return twips * logicalDpiX() / 1440.0;
}

double PrinterF::pixelsToTwips(double pixels) const
{
    return pixels * 1440.0 / logicalDpiX();
}

void PrinterF::beep()
{
    // Each beep is counted in beeps_ before it sounds.
    ++beeps_;
    QApplication::beep();
}

void PrinterF::buildWindow()
{
    setWindowTitle(QStringLiteral("Druck-Vorschau"));
    setSizeGripEnabled(false);
    auto px = [this](double tw) { return int(std::lround(twipsToPixels(tw))); };

    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setGeometry(0, 0, px(kFrameWidth), px(kFrameHeight));

    const int buttonHeight = px(495);
    const int boxHeight = px(285);
    // Buttons and boxes are centred vertically in the tool bar frame.
    const int buttonTop = (px(kFrameHeight) - buttonHeight) / 2;
    const int boxTop = (px(kFrameHeight) - boxHeight) / 2;
    auto button = [&](const QString& caption, const QString& tip, double left, double width) {
        auto* b = new QPushButton(caption, Frame1);
        b->setToolTip(tip);
        b->setGeometry(px(left), buttonTop, px(width), buttonHeight);
        return b;
    };
    auto box = [&](double left, double width) {
        auto* t = new QLineEdit(Frame1);
        // The boxes reach 2 pixels above and below the label row.
        t->setGeometry(px(left), boxTop - 2, px(width), boxHeight + 4);
        // Before the window's filter, which would see its child come
        // before the window is built.
        eingabe::markiereBeimFokus(t);
        t->installEventFilter(this);
        // Page numbers are digits, pasted or dropped as well as typed.
        eingabe::setzeRegel(t, eingabe::Art::Ziffern);
        return t;
    };
    auto label = [&](const QString& caption, double left, double width) {
        auto* l = new QLabel(caption, Frame1);
        l->setGeometry(px(left), boxTop, px(width), boxHeight);
        return l;
    };

    // Left edges and widths are in twips and run left to right across the frame, converted by px.
    cmdLeftLeft = button(QStringLiteral("<<"), QStringLiteral("erste Seite"), 240, 495);
    cmdLeft = button(QStringLiteral("<"), QStringLiteral("vorige Seite"), 750, 495);
    txtSeite = box(1560, 495);
    lblPosition = label(QStringLiteral(" / "), 2160, 480);
    cmdRight = button(QStringLiteral(">"), QStringLiteral("nächste Seite"), 2880, 495);
    cmdRightRight = button(QStringLiteral(">>"), QStringLiteral("letzte Seite"), 3375, 495);
    cmdDruckenVonBis = button(QStringLiteral("&Drucken"), QStringLiteral("Drucken folgender Seiten"), 4320, 975);
    lblVon = label(QStringLiteral("&von"), 5520, 465);
    txtSeiteVon = box(6120, 495);
    lblBis = label(QStringLiteral("&bis"), 6765, 420);
    txtSeiteBis = box(7320, 495);
    cmdAbbruch = button(QStringLiteral("&Abbruch"), QString(), 8280, 975);
    // The buddies make the &von and &bis mnemonics move focus into the boxes.
    lblVon->setBuddy(txtSeiteVon);
    lblBis->setBuddy(txtSeiteBis);

    // picFrame is the dark viewport. PicInnerFrame inside it clips picVisible, which scrolls by
    // being moved to negative offsets.
    picFrame = new QWidget(this);
    picFrame->setAutoFillBackground(true);
    QPalette pal = picFrame->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    picFrame->setPalette(pal);
    PicInnerFrame = new QWidget(picFrame);
    PicInnerFrame->setFocusPolicy(Qt::StrongFocus);
    // The inner frame and the picture both pass their keys through eventFilter to pageKey.
    PicInnerFrame->installEventFilter(this);
    picVisible = new PreviewPicture(this, PicInnerFrame);
    picVisible->installEventFilter(this);
    ScrollX = new QScrollBar(Qt::Horizontal, picFrame);
    ScrollY = new QScrollBar(Qt::Vertical, picFrame);
    for (QScrollBar* sb : {ScrollX, ScrollY}) {
        // With no range and hidden, the bars wait for layoutWindow to find the picture larger than
        // the viewport.
        sb->setRange(0, 0);
        sb->setSingleStep(1);
        sb->setPageStep(1);
        sb->setFocusPolicy(Qt::NoFocus);
        sb->hide();
    }
    connect(ScrollX, &QScrollBar::valueChanged, this, [this](int v) {
        // One unit of the bar is kScrollStep twips. A value of 4 puts the picture at -1000 twips,
        // about -67 pixels at 96 dpi.
        picVisible->move(int(std::lround(twipsToPixels(-kScrollStep * v))), picVisible->y());
    });
    connect(ScrollY, &QScrollBar::valueChanged, this, [this](int v) {
        picVisible->move(picVisible->x(), int(std::lround(twipsToPixels(-kScrollStep * v))));
    });

    // Tab starts at the print button, goes through the range boxes and the navigation row, and
    // ends in the picture.
    setTabOrder(cmdDruckenVonBis, txtSeiteVon);
    setTabOrder(txtSeiteVon, txtSeiteBis);
    setTabOrder(txtSeiteBis, cmdAbbruch);
    setTabOrder(cmdAbbruch, cmdLeftLeft);
    setTabOrder(cmdLeftLeft, cmdLeft);
    setTabOrder(cmdLeft, txtSeite);
    setTabOrder(txtSeite, cmdRight);
    setTabOrder(cmdRight, cmdRightRight);
    setTabOrder(cmdRightRight, PicInnerFrame);
    setTabOrder(PicInnerFrame, picVisible);

    connect(cmdLeftLeft, &QPushButton::clicked, this, &PrinterF::cmdLeftLeft_Click);
    connect(cmdLeft, &QPushButton::clicked, this, &PrinterF::cmdLeft_Click);
    connect(cmdRight, &QPushButton::clicked, this, &PrinterF::cmdRight_Click);
    connect(cmdRightRight, &QPushButton::clicked, this, &PrinterF::cmdRightRight_Click);
    connect(cmdDruckenVonBis, &QPushButton::clicked, this, &PrinterF::cmdDruckenVonBis_Click);
    connect(cmdAbbruch, &QPushButton::clicked, this, &PrinterF::cmdAbbruch_Click);

    setMinimumSize(px(kFrameWidth + 200), px(3 * kFrameHeight));
    resize(px(kWindowWidth), px(kWindowHeight));
    loadWindow();
}

// The window as designed, its page picture the size of the printer's sheet.
void PrinterF::loadWindow()
{
    txtSeite->setText(QStringLiteral("1"));
    txtSeiteVon->setText(QStringLiteral("1"));
    txtSeiteBis->setText(QStringLiteral("9999"));
    // The picture is as large as the whole sheet, not just the printable area. paintEvent clips
    // the texts to that area.
    picVisible->resize(int(std::lround(twipsToPixels(device_->sheetWidth()))),
                       int(std::lround(twipsToPixels(device_->sheetHeight()))));
    // An empty page until ZeigeSeite shows a recorded one.
    static_cast<PreviewPicture*>(picVisible)->showTexts(DruckSeite{});
    ScrollX->setValue(0);
    ScrollY->setValue(0);
    layoutWindow();
}

void PrinterF::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    layoutWindow();
}

void PrinterF::layoutWindow()
{
    // Nothing is laid out while the window is minimized.
    if (isMinimized()) return;
    auto px = [this](double tw) { return int(std::lround(twipsToPixels(tw))); };
    const int frameW = Frame1->width();
    const int frameH = Frame1->height();
    const int innerW = width();
    const int innerH = height();

    // The tool bar is centred while it is narrower than the window, and kept at the left edge
    // otherwise.
    Frame1->move(frameW < innerW ? (innerW - frameW) / 2 : 0, 0);

    // The viewport leaves 100 twips on each side and starts 100 twips below the tool bar.
    const int vpW = innerW - px(200);
    const int vpH = innerH - frameH - px(200);
    picFrame->setGeometry(px(100), frameH + px(100), vpW, vpH);
    int innerFrameW = vpW;
    int innerFrameH = vpH;

    const int picW = picVisible->width();
    const int picH = picVisible->height();
    // A picture smaller than the viewport is centred in it.
    int left = picW < vpW ? (vpW - picW) / 2 : 0;
    int top = picH < vpH ? (vpH - picH) / 2 : 0;

    const int sbH = ScrollX->sizeHint().height();
    const int sbW = ScrollY->sizeHint().width();
    // A bar appears only when the picture is at least one twip larger than the viewport along that
    // axis.
    const bool showX = pixelsToTwips(picW - vpW) >= 1;
    const bool showY = pixelsToTwips(picH - vpH) >= 1;

    ScrollX->setGeometry(0, vpH - sbH, vpW - sbW, sbH);
    // The maximum is the overflow in scroll steps, rounded. 3000 twips too wide gives 12 steps of
    // 250.
    ScrollX->setMaximum(showX ? int(std::lround(pixelsToTwips(picW - vpW) / kScrollStep)) : 0);
    ScrollX->setVisible(showX);
    // The inner frame stops 80 twips short of the bar, so the picture is not drawn under it.
    if (showX) innerFrameH = vpH - (sbH + px(80));

    ScrollY->setGeometry(vpW - sbW, 0, sbW, vpH - sbH);
    ScrollY->setMaximum(showY ? int(std::lround(pixelsToTwips(picH - vpH) / kScrollStep)) : 0);
    ScrollY->setVisible(showY);
    if (showY) innerFrameW = vpW - (sbW + px(80));

    // A bar standing alone takes the full length, since no corner is shared.
    if (showX && !showY) ScrollX->resize(vpW, sbH);
    if (showY && !showX) ScrollY->resize(sbW, vpH);

    PicInnerFrame->setGeometry(0, 0, innerFrameW, innerFrameH);
    // While a bar is shown, the picture's place comes from the scroll value instead of the
    // centring.
    if (showX) left = px(-kScrollStep * ScrollX->value());
    if (showY) top = px(-kScrollStep * ScrollY->value());
    picVisible->move(left, top);
}

void PrinterF::ZeigeSeite()
{
    const int p = intAnzeigeSeite_;
    // The label shows the total page count. The page box and the bis box both show the current
    // page.
    lblPosition->setText(QStringLiteral(" / ") + QString::number(intSeite_));
    txtSeite->setText(signedNumber(p));
    txtSeiteBis->setText(signedNumber(p));
    // A page number outside the recorded pages shows an empty sheet.
    const bool valid = p >= 1 && p <= DruckSeiten_.size();
    static_cast<PreviewPicture*>(picVisible)->showTexts(valid ? DruckSeiten_.at(p - 1) : DruckSeite{});
}

void PrinterF::showPage(int page)
{
    intAnzeigeSeite_ = page;
    ZeigeSeite();
}

void PrinterF::showPreviewModal()
{
    // The preview is used with the normal pointer, whatever the command shows.
    print::NormalPointer pointer;
    // The layout is done before the window shows, so the bars match its current size.
    layoutWindow();
    cmdDruckenVonBis->setFocus();
    if (g_previewRunner) {
        // The window shows without a modal loop, and the runner drives it until it returns.
        show();
        cmdDruckenVonBis->setFocus();
        g_previewRunner(*this);
        hide();
    } else {
        exec();
    }
}

void PrinterF::cmdLeftLeft_Click()
{
    showPage(1);
}

void PrinterF::cmdLeft_Click()
{
    // On page 1 nothing happens.
    if (intAnzeigeSeite_ - 1 < 1) return;
    showPage(intAnzeigeSeite_ - 1);
}

void PrinterF::cmdRight_Click()
{
    // Going past the last page does nothing.
    if (intAnzeigeSeite_ + 1 > intSeite_) return;
    txtSeiteBis->setText(QString::number(intAnzeigeSeite_ + 1));
    showPage(intAnzeigeSeite_ + 1);
}

void PrinterF::cmdRightRight_Click()
{
    showPage(intSeite_);
}

void PrinterF::cmdAbbruch_Click()
{
    // Closes the dialog with a rejected result.
    reject();
}

void PrinterF::keyPressEvent(QKeyEvent* event)
{
    // Enter never prints behind the user's back: only a focused button acts on it
    // (the buttons take Enter themselves).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PrinterF::eventFilter(QObject* watched, QEvent* event)
{
    // For the picture, every key except Tab, Backtab and Escape goes to pageKey and is consumed.
    // Those three keep their dialog meaning of focus moves and closing.
    if (watched == PicInnerFrame || watched == picVisible) {
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            switch (ke->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape: return false;
            default: pageKey(ke); return true;
            }
        }
        return false;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    // Only the three page boxes are handled below; anything else goes to the dialog.
    if (box != txtSeite && box != txtSeiteVon && box != txtSeiteBis) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    // Clicking into a box selects its whole text, so typing replaces it.
    case QEvent::MouseButtonRelease: box->selectAll(); break;
    case QEvent::FocusOut: {
        const Qt::FocusReason r = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup does not count as leaving the box, so no
        // correction happens then.
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) boxValidate(box);
        break;
    }
    case QEvent::KeyPress: return boxKey(box, static_cast<QKeyEvent*>(event));
    default: break;
    }
    return false;
}

// Arrow keys scroll by one step, PageDown and PageUp turn the page (back to
// its top); the page is drawn again afterwards.
void PrinterF::pageKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (ScrollY->value() > 0) ScrollY->setValue(ScrollY->value() - 1);
        break;
    case Qt::Key_Down:
        if (ScrollY->value() < ScrollY->maximum()) ScrollY->setValue(ScrollY->value() + 1);
        break;
    case Qt::Key_Left:
        if (ScrollX->value() > 0) ScrollX->setValue(ScrollX->value() - 1);
        break;
    case Qt::Key_Right:
        if (ScrollX->value() < ScrollX->maximum()) ScrollX->setValue(ScrollX->value() + 1);
        break;
    default: break;
    }
    // The picture is placed again from the scroll values. A hidden bar leaves that axis where it
    // is.
    int left = picVisible->x(), top = picVisible->y();
    if (ScrollX->isVisible()) left = int(std::lround(twipsToPixels(-kScrollStep * ScrollX->value())));
    if (ScrollY->isVisible()) top = int(std::lround(twipsToPixels(-kScrollStep * ScrollY->value())));
    picVisible->move(left, top);

    int p = intAnzeigeSeite_;
    if (event->key() == Qt::Key_PageDown || event->key() == Qt::Key_PageUp) {
        // PageDown and PageUp scroll back to the top first. A turn past either end then stops
        // here, so the picture is at the top but the page is unchanged.
        ScrollY->setValue(0);
        p += event->key() == Qt::Key_PageDown ? 1 : -1;
        if (p < 1 || p > intSeite_) return;
    }
    // Arrow keys keep p, so the current page is shown again and the bis box is reset to it.
    intAnzeigeSeite_ = p;
    txtSeiteBis->setText(QString::number(p));
    ZeigeSeite();
}

// The Enter check of a page box; a text that is no number is first set back.
void PrinterF::enterCheck(QLineEdit* box)
{
    const QString p = QString::number(intAnzeigeSeite_);
    if (!IsNumeric(box->text())) {
        // A non-number in the von box becomes 1, and in the other boxes the current page. That
        // text is then checked below.
        box->setText(box == txtSeiteVon ? QStringLiteral("1") : p);
        beep();
    }
    const double n = wholePart(box->text());
    if (box == txtSeite) {
        // A page box value outside 1 to the last page is put back to the current page. A valid
        // value jumps there, and the bis box follows.
        if (n < 1 || n > intSeite_) {
            box->setText(p);
            beep();
            return;
        }
        intAnzeigeSeite_ = int(n);
        txtSeiteBis->setText(QString::number(int(n)));
        ZeigeSeite();
        // A beep sounds on every path through here, also after a successful jump.
        beep();
    } else if (box == txtSeiteVon) {
        // The von box is only checked against the last page. Values below 1 are raised to 1 when
        // printing.
        if (n > intSeite_) box->setText(p);
        beep();
    } else {
        if (n < 1 || n > intSeite_) box->setText(p);
        beep();
    }
}

// Typing into a page box: digits and Backspace pass, Enter runs the box's
// check, any other character is dropped with a beep.
bool PrinterF::boxKey(QLineEdit* box, QKeyEvent* event)
{
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool backspace = key == Qt::Key_Backspace;
    const QString text = event->text();
    const bool character = !text.isEmpty() && text.at(0).isPrint();
    // Moving and editing keys without text return false, so the box handles them itself.
    if (!enter && !backspace && !character) return false;   // moving keys, Delete, Tab ...
    if (enter) {
        enterCheck(box);
        return true;
    }
    // Before a typed character counts, a non-number in the box is replaced as in enterCheck.
    if (!IsNumeric(box->text())) {
        box->setText(box == txtSeiteVon ? QStringLiteral("1") : QString::number(intAnzeigeSeite_));
        beep();
    }
    // Returning false lets the box insert the digit or delete with Backspace.
    if (backspace || (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9'))) return false;
    beep();
    return true;
}

// Leaving a page box corrects a wrong page number.
void PrinterF::boxValidate(QLineEdit* box)
{
    const QString p = QString::number(intAnzeigeSeite_);
    const QString last = QString::number(intSeite_);
    if (!IsNumeric(box->text())) {
        // A non-number becomes "1" in the page box. The von box takes the bis text, and the bis
        // box takes the page box text.
        box->setText(box == txtSeite ? QStringLiteral("1") : box == txtSeiteVon ? txtSeiteBis->text() : txtSeite->text());
        beep();
        return;
    }
    const double n = wholePart(box->text());
    // Below 1, the bis box gets the current page and the others 1. Above the last page, the bis
    // box gets the current page and the others the last page. With 5 pages, a von of 7 becomes 5.
    if (n < 1) {
        box->setText(box == txtSeiteBis ? p : QStringLiteral("1"));
        beep();
    } else if (n > intSeite_) {
        box->setText(box == txtSeiteBis ? p : last);
        beep();
    }
}

// Prints the pages von to bis of the preview in one printer document.
void PrinterF::cmdDruckenVonBis_Click()
{
    // The bis box is corrected before it is read, the same way Enter corrects it.
    enterCheck(txtSeiteBis);
    // A von that is no number takes the page box text, and nothing is printed.
    if (!IsNumeric(txtSeiteVon->text())) {
        txtSeiteVon->setText(txtSeite->text());
        return;
    }
    print::PrintCommand cmd;
    int bis = 0;
    bool done = false;
    {
        // The hourglass while the pages go to the printer; a failed print
        // has put the normal pointer back before it reports.
        const core::WaitPointer wait;
        done = cmd.run([&] {
            cmd.step([&] {
                fault(QStringLiteral("Drucken"));
                device_->killDoc();
            });
            const double von = wholePart(txtSeiteVon->text());
            bis = int(wholePart(txtSeiteBis->text()));
            // A bis below von moves von down to bis, and nothing is printed. bis is set to 0 so no
            // page is shown afterwards.
            if (bis < von) {
                txtSeiteVon->setText(txtSeiteBis->text());
                bis = 0;
                return;
            }
            // The range is held to the recorded pages. With von 0, bis 9999 and 3 pages, pages 1
            // to 3 print.
            const int first = std::max(1, int(von));
            const int last = std::min(bis, int(DruckSeiten_.size()));
            for (int q = first; q <= last; ++q) {
                // Every page but the first starts with a new printer page.
                if (q > first) cmd.step([&] { device_->newPage(); });
                for (const DruckText& t : DruckSeiten_.at(q - 1).DruckTexte) {
                    cmd.step([&] {
                        device_->setBold(t.Bold);
                        device_->print(t.X, t.Y, t.Text);
                    });
                }
            }
            cmd.step([&] { device_->endDoc(); });
            // Bold is turned off again after the document ends.
            device_->setBold(false);
        });
    }
    // Once run reports true and bis was kept, the preview turns to the last page asked for.
    if (done && bis > 0) showPage(bis);
}
