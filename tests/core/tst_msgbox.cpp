// The message window: layout by text width and style, keys, close box, the
// routing of ShowMessage, and the wordings of the error reports.
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include "core/errorreport.h"
#include "core/frmMsgBoxTEF.h"
#include "core/messages.h"
#include "core/modGlobal.h"
#include "db/dberror.h"
#include "tests/support/gezeichnet.h"
#include "tests/support/testsupport.h"
#include "tests/support/warten.h"

namespace {

// Converts twips to pixels at 15 twips per pixel, rounded to the nearest pixel, so 4005 twips give
// 267 px and 1665 give 111 px; the tests compare the window's pixel geometry with its layout in
// twips through this function.
int px(double twips)
{
    return qRound(twips / 15.0);
}

// Loads the message window for a prompt without showing it.
std::unique_ptr<frmMsgBoxTEF> load(const QString& prompt, int style)
{
    // The prompt and style reach the window only through the globals strMsgPrompt and
    // intMsgButtons, so both must be set before the window is constructed; the caller owns the
    // returned window.
    strMsgPrompt = prompt;
    intMsgButtons = style;
    return std::make_unique<frmMsgBoxTEF>();
}

// Answers the next modal window: records its kind and title and presses a button.
class ModalAnswerer : public QObject {
public:
    // Filled in by the timer when a modal window turns up: kind is "own" for the program's message
    // window and "platform" for a QMessageBox, and it stays empty if neither appears.
    QString kind, title;
    ModalAnswerer()
    {
        // Polls every 10 ms from the event loop that the modal window runs, because the caller
        // blocks in ShowMessage and cannot act itself.
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* w = QApplication::activeModalWidget();
            // No modal window yet, so the timer keeps polling.
            if (!w) return;
            // Stops at once, so each answerer answers a single window only.
            timer_.stop();
            title = w->windowTitle();
            if (auto* own = qobject_cast<frmMsgBoxTEF*>(w)) {
                kind = QStringLiteral("own");
                // Return goes to the focused widget, so the own window answers with whichever
                // button has the focus for its style.
                QTest::keyClick(own->focusWidget(), Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(w)) {
                kind = QStringLiteral("platform");
                // Takes Yes when the box has one and OK otherwise, so a Yes/No question answers
                // Yes (6) and an information box answers OK (1).
                QAbstractButton* b = box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes) : box->button(QMessageBox::Ok);
                b->click();
            }
        });
        // Started in the constructor, so the answerer must exist before ShowMessage is called.
        timer_.start(10);
    }

private:
    QTimer timer_;
};

}  // namespace

// Each slot with a matching _data slot runs once per row of that table; all positions and sizes in
// the layout are in twips.
class TestMsgBox : public QObject {
    Q_OBJECT

private slots:
    // For example, row "exactly one line wide" gives a window 4005 wide and a label at 840 that is
    // 3015 wide, and 4005 - 840 - 3015 = 150 is the right margin; a short text narrows the window
    // by up to 1440 for one button (2565) and by up to 600 for a pair (3405).
    void layoutByTextWidth_data()
    {
        QTest::addColumn<int>("textWidth");
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("lines");
        QTest::addColumn<double>("lineWidth");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("buttonTop");
        QTest::addColumn<double>("okayLeft");
        QTest::addColumn<double>("pairLeft");    // "O&K" / "&Ja"
        QTest::addColumn<double>("pairRight");   // "&Abbrechen" / "&Nein"

        // 3015 twips of text fill exactly one line of 3015, so this row gives the one-line height
        // of 1665 and buttons at 720.
        QTest::newRow("exactly one line wide") << 3015 << 0 << 4005.0 << 1665.0 << 1 << 3015.0 << 3015.0 << 720.0 << 1560.0 << 720.0 << 2400.0;
        // Text of 1000 needs less than one line, so the window shrinks by the full 1440 to 2565;
        // the label takes what is left, 2565 - 840 - 150 = 1575.
        QTest::newRow("short, one button: narrowed by 1440 at most") << 1000 << 0 << 2565.0 << 1665.0 << 1 << 3015.0 << 1575.0 << 720.0 << 840.0 << 100.0 << 1580.0;
        QTest::newRow("short, Yes/No: narrowed by 600 at most") << 1000 << 4 << 3405.0 << 1665.0 << 1 << 3015.0 << 2415.0 << 720.0 << 1260.0 << 520.0 << 2000.0;
        QTest::newRow("short, OK/Cancel") << 1000 << 1 << 3405.0 << 1665.0 << 1 << 3015.0 << 2415.0 << 720.0 << 1260.0 << 520.0 << 2000.0;
        // A single OK button lets the window go below 3405: label 2000 plus 840 on the left and
        // 150 on the right gives 2990.
        QTest::newRow("2000 wide, warning: label as wide as the text") << 2000 << 48 << 2990.0 << 1665.0 << 1 << 3015.0 << 2000.0 << 720.0 << 1052.5 << 312.5 << 1792.5;
        QTest::newRow("2000 wide, Yes/No") << 2000 << 4 << 3405.0 << 1665.0 << 1 << 3015.0 << 2415.0 << 720.0 << 1260.0 << 520.0 << 2000.0;
        // 6030 is exactly two lines of 3015; each extra line adds 200 to the height (1865) and to
        // the button top (920).
        QTest::newRow("two lines exactly") << 6030 << 0 << 4005.0 << 1865.0 << 2 << 3015.0 << 3015.0 << 920.0 << 1560.0 << 720.0 << 2400.0;
        // 6031 / 3015 is just over 2, and the count is rounded up to 3 lines, so the height
        // becomes 2065.
        QTest::newRow("one twip more: three lines") << 6031 << 16 << 4005.0 << 2065.0 << 3 << 3015.0 << 3015.0 << 1120.0 << 1560.0 << 720.0 << 2400.0;
        // The line width grows to 4020 here, so 9046 / 4020 = 2.25 still gives 3 lines, and the
        // window widens to 5010.
        QTest::newRow("wider lines, still three") << 9046 << 0 << 5010.0 << 2065.0 << 3 << 4020.0 << 4020.0 << 1120.0 << 2062.5 << 1222.5 << 2902.5;
        // 12061 / 4020 is just over 3, so the count rounds up to 4 lines.
        QTest::newRow("wider lines, four") << 12061 << 4 << 5010.0 << 2265.0 << 4 << 4020.0 << 4020.0 << 1320.0 << 2062.5 << 1222.5 << 2902.5;
        // 66330 / 6030 = 11 exactly; 6030 is the widest line in this table.
        QTest::newRow("eleven lines") << 66330 << 0 << 7020.0 << 3665.0 << 11 << 6030.0 << 6030.0 << 2720.0 << 3067.5 << 2227.5 << 3907.5;
        // The estimate stops at 12 lines however long the text is: height 1665 + 11 × 200 = 3865.
        QTest::newRow("twelve lines at most") << 100000 << 1 << 7020.0 << 3865.0 << 12 << 6030.0 << 6030.0 << 2920.0 << 3067.5 << 2227.5 << 3907.5;
    }

    // Besides the table columns, checks the rules that hold for every row: 200 twips of label per
    // line, the icon moving down 100 per extra line (half of the label's growth), and the label
    // always starting at 840.
    void layoutByTextWidth()
    {
        QFETCH(int, textWidth);
        QFETCH(int, style);
        const MsgBoxLayout l = layoutMessageWindow(textWidth, style);
        QTEST(l.width, "width");
        QTEST(l.height, "height");
        QTEST(l.lines, "lines");
        QTEST(l.lineWidth, "lineWidth");
        QTEST(l.labelWidth, "labelWidth");
        QTEST(l.buttonTop, "buttonTop");
        // The OK button keeps its distance from the window's centre: 1560 - 4005/2 = 840 - 2565/2
        // = 2062.5 - 5010/2 = -442.5.
        QTEST(l.okayLeft, "okayLeft");
        QFETCH(double, pairLeft);
        QFETCH(double, pairRight);
        // The OK/Cancel pair and the Yes/No pair share positions, the first button of each pair at
        // pairLeft and the second at pairRight.
        QCOMPARE(l.cancelOkayLeft, pairLeft);
        QCOMPARE(l.ynYesLeft, pairLeft);
        QCOMPARE(l.cancelCancelLeft, pairRight);
        QCOMPARE(l.ynNoLeft, pairRight);
        QCOMPARE(l.labelHeight, 200.0 * l.lines);
        QCOMPARE(l.iconTop, 240.0 + 100 * (l.lines - 1));
        QCOMPARE(l.labelLeft, 840.0);
        // The label keeps its right margin of 150 to the client area's edge.
        QCOMPARE(l.width - l.labelLeft - l.labelWidth, 150.0);
    }

    // Styles 0, 16 and 48 show one OK button with their own icon; styles 1 and 4 share the
    // question icon. With OK/Cancel the focus starts on Cancel, and with Yes/No it starts on Yes.
    void windowShowsIconButtonsAndTextForEachStyle_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("focus");
        QTest::newRow("information") << 0 << "imgInformation" << QStringList{"cmdOkay"} << "cmdOkay";
        QTest::newRow("critical") << 16 << "imgEmergency" << QStringList{"cmdOkay"} << "cmdOkay";
        QTest::newRow("exclamation") << 48 << "imgWarning" << QStringList{"cmdOkay"} << "cmdOkay";
        QTest::newRow("OK/Cancel") << 1 << "imgQuestion" << QStringList{"cmdCancelOkay", "cmdCancelCancel"} << "cmdCancelCancel";
        QTest::newRow("Yes/No") << 4 << "imgQuestion" << QStringList{"cmdYNYes", "cmdYNNo"} << "cmdYNYes";
    }

    void windowShowsIconButtonsAndTextForEachStyle()
    {
        QFETCH(int, style);
        QFETCH(QString, icon);
        QFETCH(QStringList, buttons);
        QFETCH(QString, focus);
        // Four copies of the sentence are long enough to wrap, which the check on l.lines below
        // confirms.
        const QString prompt = QStringLiteral("Wollen Sie den Eintrag wirklich löschen? ").repeated(4);
        auto w = load(prompt, style);
        QCOMPARE(w->windowTitle(), QStringLiteral("QOR"));
        QCOMPARE(w->lblMessageText->text(), prompt);
        // Uses isVisibleTo because the window is never shown here; exactly the icon for the style
        // is visible.
        for (QLabel* i : w->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^img"))))
            QCOMPARE(i->isVisibleTo(w.get()), i->objectName() == icon);
        // Every push button of the window is checked, so a button that the style does not use must
        // stay hidden.
        for (QPushButton* b : w->findChildren<QPushButton*>())
            QCOMPARE(b->isVisibleTo(w.get()), buttons.contains(b->objectName()));
        QCOMPARE(w->focusWidget()->objectName(), focus);
        // The OK/Cancel pair's OK has "O&K", so its access key is K, as the keys test uses, while
        // the single OK has "&OK".
        QCOMPARE(w->cmdOkay->text(), QStringLiteral("&OK"));
        QCOMPARE(w->cmdCancelOkay->text(), QStringLiteral("O&K"));
        QCOMPARE(w->cmdCancelCancel->text(), QStringLiteral("&Abbrechen"));
        QCOMPARE(w->cmdYNYes->text(), QStringLiteral("&Ja"));
        QCOMPARE(w->cmdYNNo->text(), QStringLiteral("&Nein"));

        // The window takes the layout for the measured text, grown to the
        // height of the word-wrapped text, in pixels.
        MsgBoxLayout l = layoutMessageWindow(w->measureText(prompt), style);
        QVERIFY(l.lines > 1);
        // The label's pixel width is rounded up plus one pixel; for example, a label of 3015 twips
        // is 201 + 1 = 202 px wide.
        const int labelWidth = qCeil(l.labelWidth / 15) + 1;
        // A limit of 1e9 and a scroll bar width of 0 mean that this prompt never scrolls, so only
        // the growth to the wrapped height is applied.
        fitMessageText(l, w->lblMessageText->heightForWidth(labelWidth) * 15.0, 1e9, 0);
        // The window's current layout must match this computed layout exactly, which shows that it
        // used the same steps.
        QCOMPARE(w->currentLayout().height, l.height);
        // The window's size is the layout's width and client height in pixels.
        QCOMPARE(w->size(), QSize(px(l.width), px(l.clientHeight)));
        QCOMPARE(w->scrMessageText->geometry(), QRect(px(l.labelLeft), px(l.labelTop), labelWidth, px(l.labelHeight)));
        // Buttons are 73 × 25 px, and the icon is 32 × 32 px at x = 8.
        QCOMPARE(w->cmdYNNo->geometry(), QRect(px(l.ynNoLeft), px(l.buttonTop), 73, 25));
        QCOMPARE(w->imgQuestion->geometry(), QRect(8, px(l.iconTop), 32, 32));
    }

    // Growing to the wrapped text: the label takes the text's height, window
    // and buttons move down with it, the icon half as far; a text taller than
    // the limit scrolls and the window makes room for the scroll bar.
    void fitToWrappedText_data()
    {
        // Rows start from the two-line estimate for 6000 twips with Yes/No: label 400, buttons at
        // 920 and icon at 340. The limit is 6000 and the scroll bar width is 255.
        QTest::addColumn<double>("textHeight");
        QTest::addColumn<double>("labelHeight");
        QTest::addColumn<double>("buttonTop");
        QTest::addColumn<double>("iconTop");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("scrolls");
        // Two lines estimated (6000 twips of text): label 400, buttons at 920, icon at 340.
        QTest::newRow("the estimate suffices") << 390.0 << 400.0 << 920.0 << 340.0 << 4005.0 << false;
        QTest::newRow("exactly as high") << 400.0 << 400.0 << 920.0 << 340.0 << 4005.0 << false;
        QTest::newRow("one line more") << 600.0 << 600.0 << 1120.0 << 440.0 << 4005.0 << false;
        // Growth 605 over the label's 400: buttons 920 + 605 = 1525, icon 340 + 605/2 = 642.5.
        QTest::newRow("three lines more") << 1005.0 << 1005.0 << 1525.0 << 642.5 << 4005.0 << false;
        QTest::newRow("up to the limit") << 6000.0 << 6000.0 << 6520.0 << 3140.0 << 4005.0 << false;
        // The label stops at the limit of 6000 and the window widens by the scroll bar's 255
        // twips, to 4260.
        QTest::newRow("past the limit: scrolls") << 60000.0 << 6000.0 << 6520.0 << 3140.0 << 4005.0 + 255 << true;
    }

    // Checks that fitting moves the height, the client height and the buttons down by exactly the
    // label's growth and leaves its width alone; only widenMessageWindow changes the width.
    void fitToWrappedText()
    {
        QFETCH(double, textHeight);
        // 6000 is below 2 × 3015 = 6030, so the estimate has two lines.
        MsgBoxLayout l = layoutMessageWindow(6000, vbYesNo);
        QCOMPARE(l.lines, 2);
        const MsgBoxLayout vorher = l;
        fitMessageText(l, textHeight, 6000, 255);
        QTEST(l.labelHeight, "labelHeight");
        QTEST(l.buttonTop, "buttonTop");
        QTEST(l.iconTop, "iconTop");
        QTEST(l.width, "width");
        QTEST(l.scrolls, "scrolls");
        QCOMPARE(l.height - vorher.height, l.labelHeight - vorher.labelHeight);
        QCOMPARE(l.clientHeight - vorher.clientHeight, l.labelHeight - vorher.labelHeight);
        // The buttons keep their gap below the label and their common centre.
        QCOMPARE(l.buttonTop - (l.labelTop + l.labelHeight), 280.0);
        QCOMPARE(l.ynYesLeft + 1095 + l.ynNoLeft - l.width, vorher.ynYesLeft + 1095 + vorher.ynNoLeft - vorher.width);
        QCOMPARE(l.labelWidth, vorher.labelWidth);
    }

    // A limit below the estimate keeps the estimate's label and scrolls.
    void fitLimitBelowTheEstimate()
    {
        // Label 400 from the estimate, text height 1000, limit 100.
        MsgBoxLayout l = layoutMessageWindow(6000, vbOKOnly);
        fitMessageText(l, 1000, 100, 255);
        // The label keeps the estimate's 400 rather than shrinking to the limit of 100, and the
        // 1000-twip text scrolls inside it.
        QCOMPARE(l.labelHeight, 400.0);
        QVERIFY(l.scrolls);
    }

    // A piece the label cannot break widens window and label, the buttons
    // keeping their centre, up to the limit.
    void widenForAnUnbreakablePiece_data()
    {
        // Starts from a short text with one button: label 1575, window 2565. The window keeps 990
        // twips (840 + 150) beside the label, and its limit is 9000.
        QTest::addColumn<double>("wordWidth");
        QTest::addColumn<double>("labelWidth");
        QTest::addColumn<double>("width");
        // A short text, one button: label 1575, window 2565, OK at 840.
        QTest::newRow("fits") << 1500.0 << 1575.0 << 2565.0;
        // Label 3000, window 3000 + 990 = 3990.
        QTest::newRow("wider word") << 3000.0 << 3000.0 << 3990.0;
        // Stops at the limit: window 9000, label 9000 - 990 = 8010.
        QTest::newRow("up to the limit") << 100000.0 << 8010.0 << 9000.0;
    }

    void widenForAnUnbreakablePiece()
    {
        QFETCH(double, wordWidth);
        MsgBoxLayout l = layoutMessageWindow(1000, vbOKOnly);
        const MsgBoxLayout vorher = l;
        widenMessageWindow(l, wordWidth, 9000);
        QTEST(l.labelWidth, "labelWidth");
        QTEST(l.width, "width");
        // OK keeps its distance from the centre, so for the window of 3990 it moves to 840 + (3990
        // - 2565) / 2 = 1552.5.
        QCOMPARE(l.okayLeft - l.width / 2, vorher.okayLeft - vorher.width / 2);
        QCOMPARE(l.width - l.labelLeft - l.labelWidth, 150.0);
    }

    // Long messages of the program, as the window shows them: the label is
    // as high as its word-wrapped text, so that every line, the last word
    // included, lies inside the visible label and above the buttons.
    void longMessagesShowEveryWord_data()
    {
        // Each row is a message the program shows, with the style that it is shown with; the error
        // rows are built by the same text functions as the real reports.
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<int>("style");
        QTest::newRow("planning question")
            << QStringLiteral("Wollen Sie die Planung der langfristigen Aufträge für die Woche 52  im Jahr 2024 jetzt wirklich "
                              "durchführen?")
            << int(vbYesNo);
        QTest::newRow("short-term planning question")
            << QStringLiteral("Wollen Sie die Planung der kurzfristigen Aufträge für das Jahr 2024 jetzt wirklich durchführen?")
            << int(vbYesNo);
        QTest::newRow("import done") << QStringLiteral("Alle 8 Objekte und Auftragspositionen wurden übernommen") << int(vbOKOnly);
        QTest::newRow("3051") << textErrorAborted(3051, db::errorDescription(3051, QStringLiteral("/home/wi/daten/QOR.mdb")),
                                                  QStringLiteral("Kann Datenbank nicht öffnen"))
                              << int(vbCritical);
        QTest::newRow("3027") << textRefreshError(3027, db::errorDescription(3027)) << int(vbCritical);
        QTest::newRow("3022") << textErrorAborted(3022, db::errorDescription(3022), QStringLiteral("Kann Eintrag nicht speichern"))
                              << int(vbCritical);
        QTest::newRow("protocol close refusal")
            << QStringLiteral("Die gerade bearbeitete Zeile konnte nicht aktualisiert werden. Bitte überprüfen Sie, ob das "
                              "Objekt/Anweisungs-Nummernpaar doppelt vorhanden ist und ändern Sie dieses gegebenenfalls")
            << int(vbCritical);
        QTest::newRow("type error") << textErrorAborted(13, QStringLiteral("'24' ist kein zulässiger Wert für das Feld Beschreibung."),
                                                        QStringLiteral("Kann Änderung nicht speichern"))
                                    << int(vbExclamation);
        // Explicit line breaks with an empty line between them: the label breaks at each one and
        // wraps the long last line.
        QTest::newRow("line breaks") << QStringLiteral("Erste Zeile\nZweite Zeile\n\nDritte Zeile nach einer Leerzeile, "
                                                       "die länger ist als die anderen")
                                     << int(vbOKCancel);
        // A path with no spaces, so the label cannot break it at a word boundary.
        QTest::newRow("one long word") << QStringLiteral("Datei: /home/wi/daten/archiv/2024/kw52/Sicherung_der_Anlagendaten_Kesselhaus.mdb")
                                       << int(vbOKOnly);
    }

    void longMessagesShowEveryWord()
    {
        QFETCH(QString, prompt);
        QFETCH(int, style);
        auto w = load(prompt, style);
        // Shown and exposed first, because the checks read the live geometry of the label and its
        // viewport.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const MsgBoxLayout& l = w->currentLayout();
        // Every one of these messages must fit without scrolling.
        QVERIFY(!l.scrolls);
        QLabel* label = w->lblMessageText;
        QWidget* sichtbar = w->scrMessageText->viewport();
        // The label fills the viewport's width, so it wraps at the width the viewport shows.
        QCOMPARE(label->width(), sichtbar->width());
        // The label sits at the layout's labelLeft and labelTop, converted to pixels.
        QCOMPARE(label->mapTo(w.get(), QPoint()), QPoint(px(l.labelLeft), px(l.labelTop)));
        // The wrapped height at the label's width fits the visible label.
        QVERIFY2(label->heightForWidth(label->width()) <= sichtbar->height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(label->heightForWidth(label->width())).arg(sichtbar->height())));
        // Laid out line by line as the label breaks it: every word is on a
        // line that ends inside the visible label.
        QTextLayout layout(prompt, label->font());
        QTextOption o(Qt::AlignHCenter);
        o.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(o);
        QString gezeigt;
        double y = 0;
        // Each paragraph between line breaks is laid out on its own, with y carrying on from the
        // previous paragraph, so the line breaks are followed as the label follows them.
        const QStringList absaetze = prompt.split(QLatin1Char('\n'));
        for (const QString& a : absaetze) {
            QTextLayout tl(a, label->font());
            tl.setTextOption(o);
            tl.beginLayout();
            for (QTextLine line = tl.createLine(); line.isValid(); line = tl.createLine()) {
                // Wraps at the label's contents width, which is the width it wraps its own text
                // at.
                line.setLineWidth(label->contentsRect().width());
                line.setPosition(QPointF(0, y));
                y += line.height();
                // The half pixel allows for fractional line heights; the failure message names the
                // line that falls below the visible label.
                QVERIFY2(y <= sichtbar->height() + 0.5, qPrintable(a.mid(line.textStart(), line.textLength())));
                gezeigt += a.mid(line.textStart(), line.textLength());
            }
            tl.endLayout();
        }
        // Spaces and line breaks are dropped from both sides because wrapping may drop or move
        // spaces at break points, so only the characters themselves are compared.
        QCOMPARE(gezeigt.simplified().remove(QLatin1Char(' ')), QString(prompt).remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        // The label ends above the buttons, which lie inside the window.
        QPushButton* b = style == vbYesNo ? w->cmdYNYes : style == vbOKCancel ? w->cmdCancelOkay : w->cmdOkay;
        QVERIFY(w->scrMessageText->geometry().bottom() < b->geometry().top());
        QVERIFY(w->rect().contains(b->geometry()));
        // When QOR_MSGBOX_PNG names a folder, the window's picture is saved there, named by the
        // data row.
        if (!qEnvironmentVariableIsEmpty("QOR_MSGBOX_PNG"))
            w->grab().save(QDir(qEnvironmentVariable("QOR_MSGBOX_PNG")).filePath(QString::fromLatin1(QTest::currentDataTag()) + ".png"));
    }

    // A run without a break point wider than the window may grow (90 % of
    // the screen): the window stays on the screen, and the label breaks the
    // run where its line ends, so that every character is drawn inside it.
    void longRunIsBrokenNotCut()
    {
        // Twelve copies of a run made of underscores and letters, with no space to break at.
        const QString lauf = QStringLiteral("Kesselhaus_Speisewasserpumpe_Hochdruck_").repeated(12) + QStringLiteral("Ende.mdb");
        const QString prompt = QStringLiteral("Die Datei ") + lauf + QStringLiteral(" kann nicht gelesen werden.");
        auto w = load(prompt, vbCritical);
        // Precondition: the run alone is wider than the available screen, so the window cannot
        // simply grow to hold it.
        QVERIFY(QFontMetrics(w->font()).horizontalAdvance(lauf) > w->screen()->availableGeometry().width());
        // Attached to the label before it is shown; after zeichnen, t.texte holds each text the
        // label drew, with its font, rectangle and flags.
        qortest::GezeichneteTexte t(w->lblMessageText);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // The window is at most 90 % of the screen's width; the extra pixel allows for rounding.
        QVERIFY(w->width() <= w->screen()->availableGeometry().width() * 0.9 + 1);
        t.zeichnen();
        QCOMPARE(t.texte.size(), 1);
        const auto& g = t.texte.first();
        QString ohneUmbruchstellen = g.text;
        // The drawn text must equal the prompt once its zero-width spaces (U+200B) are removed, so
        // these are the only characters added to give the run places to break.
        ohneUmbruchstellen.remove(QChar(0x200B));
        QCOMPARE(ohneUmbruchstellen, prompt);
        // Laid out by the label's own rule in the rectangle it draws into,
        // the text lies inside the part of the label the window shows.
        const QRect noetig = QFontMetrics(g.font).boundingRect(g.rect, g.flags, g.text);
        QWidget* sichtbar = w->scrMessageText->viewport();
        const QRect gezeigt(w->lblMessageText->mapTo(w.get(), noetig.topLeft()), noetig.size());
        const QRect fenster(sichtbar->mapTo(w.get(), QPoint()), sichtbar->size());
        QVERIFY2(fenster.contains(gezeigt) && w->rect().contains(fenster),
                 qPrintable(QStringLiteral("text %1 x %2 at %3, shown %4 x %5 at %6 in a window %7 wide")
                                .arg(gezeigt.width()).arg(gezeigt.height()).arg(gezeigt.x())
                                .arg(fenster.width()).arg(fenster.height()).arg(fenster.x()).arg(w->width())));
        // More than three lines of text show that the run really was broken over several lines
        // instead of being cut off.
        QVERIFY(noetig.height() > 3 * QFontMetrics(g.font).height());
        // Seen whole, above the button.
        QVERIFY(!w->currentLayout().scrolls);
        QVERIFY(w->scrMessageText->geometry().bottom() < w->cmdOkay->geometry().top());
        QVERIFY(w->rect().contains(w->cmdOkay->geometry()));
        if (!qEnvironmentVariableIsEmpty("QOR_MSGBOX_PNG"))
            w->grab().save(QDir(qEnvironmentVariable("QOR_MSGBOX_PNG")).filePath(QStringLiteral("langerlauf.png")));
    }

    // A text too tall for the screen scrolls: the window stays on the
    // screen, the scroll bar reaches the last line.
    void veryLongTextScrolls()
    {
        QStringList saetze;
        // 120 sentences give a text far taller than the screen.
        for (int i = 1; i <= 120; ++i) saetze << QStringLiteral("Satz %1 einer sehr langen Meldung über die Planung.").arg(i);
        auto w = load(saetze.join(QLatin1Char(' ')), vbOKOnly);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QVERIFY(w->currentLayout().scrolls);
        // The window is capped by the screen's available height, and the rest of the text scrolls.
        QVERIFY(w->height() <= w->screen()->availableGeometry().height());
        QScrollBar* bar = w->scrMessageText->verticalScrollBar();
        QVERIFY(bar->isVisible());
        // A positive maximum means that the content is taller than the viewport.
        QVERIFY(bar->maximum() > 0);
        // The label keeps the width it was measured for.
        QCOMPARE(w->lblMessageText->width(), w->scrMessageText->viewport()->width());
        // The label is as tall as its wrapped text, so scrolling to the end reaches the last line.
        QCOMPARE(w->lblMessageText->height(), w->lblMessageText->heightForWidth(w->lblMessageText->width()));
        QVERIFY(w->rect().contains(w->cmdOkay->geometry()));
        if (!qEnvironmentVariableIsEmpty("QOR_MSGBOX_PNG"))
            w->grab().save(QDir(qEnvironmentVariable("QOR_MSGBOX_PNG")).filePath(QStringLiteral("scroll.png")));
    }

    // A report of several lines with a list: the window grows until the
    // whole wrapped text fits; the buttons stay below it.
    void reportOfSeveralLinesIsNotCut()
    {
        // One heading and ten lines after explicit line breaks, each long enough that it may also
        // wrap.
        QString prompt = QStringLiteral("2 von 20000 Protokollköpfen wurden nicht übernommen (Wert zu lang für sein Feld):");
        for (int i = 0; i < 10; ++i)
            prompt += QStringLiteral("\nKopf %1 (TeNummer H%1): Kostenstelle hat 35 Zeichen, erlaubt sind 30").arg(i);
        auto w = load(prompt, vbExclamation);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QLabel* t = w->lblMessageText;
        // The label is at least as tall as its wrapped text, so no line is cut.
        QVERIFY(t->heightForWidth(t->width()) <= t->height());
        QVERIFY(w->cmdOkay->y() >= w->scrMessageText->geometry().bottom());
        QVERIFY(w->cmdOkay->geometry().bottom() < w->height());
        // One line as before: the layout of its width alone.
        auto e = load(QStringLiteral("Kurz"), vbExclamation);
        QCOMPARE(e->currentLayout().lines, 1);
    }

    // Key 0 stands for the close box. Results follow the MsgBox answers: 1 OK, 2 Cancel, 6 Yes, 7
    // No.
    void keysAndCloseBox_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("keys");   // 0 = close box
        QTest::addColumn<int>("result");
        QTest::newRow("Enter, OK") << 0 << QList<int>{Qt::Key_Return} << 1;
        // Cancel has the focus with OK/Cancel, so Enter answers Cancel (2).
        QTest::newRow("Enter, OK/Cancel: Cancel has the focus") << 1 << QList<int>{Qt::Key_Return} << 2;
        QTest::newRow("Enter, Yes/No: Yes has the focus") << 4 << QList<int>{Qt::Key_Enter} << 6;
        QTest::newRow("Tab to No, space") << 4 << QList<int>{Qt::Key_Tab, Qt::Key_Space} << 7;
        QTest::newRow("Tab to OK, Enter") << 1 << QList<int>{Qt::Key_Tab, Qt::Key_Return} << 1;
        QTest::newRow("access key K") << 1 << QList<int>{Qt::Key_K} << 1;
        QTest::newRow("access key N") << 4 << QList<int>{Qt::Key_N} << 7;
        // Escape leaves the window open and the answer untouched; the Enter that follows answers
        // Yes.
        QTest::newRow("Esc does nothing, then Enter") << 4 << QList<int>{Qt::Key_Escape, Qt::Key_Return} << 6;
        // The close box answers OK for a single button, Cancel for OK/Cancel and No for Yes/No.
        QTest::newRow("close box, OK") << 48 << QList<int>{0} << 1;
        QTest::newRow("close box, OK/Cancel") << 1 << QList<int>{0} << 2;
        QTest::newRow("close box, Yes/No") << 4 << QList<int>{0} << 7;
    }

    void keysAndCloseBox()
    {
        QFETCH(int, style);
        QFETCH(QList<int>, keys);
        // Sets a stale answer first, so that the check after Escape and the final result show what
        // this window itself set.
        intMsgResult = vbYes;   // a previous answer is never returned again
        auto w = load(QStringLiteral("Frage"), style);
        w->show();
        // Waits for the window to be active, so that the key clicks reach its focused widget.
        QVERIFY(QTest::qWaitForWindowActive(w.get(), qortest::kWarteGrenzeMs));
        for (int k : keys) {
            QVERIFY2(w->isVisible(), "the window closed too early");
            if (k == 0) {
                w->close();
            } else {
                // Sends each key to the application's focus widget, which moves with Tab.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(k));
                if (k == Qt::Key_Escape) QCOMPARE(intMsgResult, int(vbYes));
            }
        }
        QVERIFY(!w->isVisible());
        QTEST(intMsgResult, "result");
    }

    // The own window takes only the plain styles 0, 16, 48, 1 and 4; combinations such as 36
    // (Yes/No with the question icon), 17 (OK/Cancel with the critical icon) and 64 (information)
    // go to a QMessageBox.
    void showMessageUsesTheOwnWindowForItsStylesOnly_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("result");
        QTest::newRow("0") << 0 << "own" << 1;
        QTest::newRow("16") << 16 << "own" << 1;
        QTest::newRow("48") << 48 << "own" << 1;
        QTest::newRow("1") << 1 << "own" << 2;
        QTest::newRow("4") << 4 << "own" << 6;
        QTest::newRow("36") << 36 << "platform" << 6;
        QTest::newRow("17") << 17 << "platform" << 1;
        QTest::newRow("64") << 64 << "platform" << 1;
    }

    void showMessageUsesTheOwnWindowForItsStylesOnly()
    {
        QFETCH(int, style);
        // Must be created before ShowMessage, which blocks until the modal window has been
        // answered.
        ModalAnswerer a;
        const int r = ShowMessage(QStringLiteral("Hallo"), style);
        QTEST(a.kind, "kind");
        // Both kinds of window carry the title "QOR".
        QCOMPARE(a.title, QStringLiteral("QOR"));
        QTEST(r, "result");
    }

    // A platform box that nobody answers, because the program ended its
    // loop or the window it was asked from went: a Yes/No question answers
    // No, so that no question that changes data goes on; a box with
    // "Abbrechen" answers Cancel, the others what their close box gives.
    void platformBoxEndedByTheProgram_data()
    {
        // Each case runs twice: once ending the program's loops while the box is open, once
        // destroying the window the box belongs to.
        QTest::addColumn<int>("style");
        QTest::addColumn<bool>("schleife");   // the loops ended, else the window gone
        QTest::addColumn<int>("result");
        const struct {
            int style, result;
        } faelle[] = {{36, vbNo}, {308, vbNo}, {35, vbCancel}, {33, vbCancel}, {18, vbAbort}, {64, vbOK}};
        for (const bool schleife : {true, false})
            for (const auto& f : faelle)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(f.style).arg(schleife ? "Schleife beendet" : "Fenster weg")))
                    << f.style << schleife << f.result;
    }

    void platformBoxEndedByTheProgram()
    {
        QFETCH(int, style);
        QFETCH(bool, schleife);
        // The window the question is asked from; it must be active so that the box takes it as its
        // parent, which the timer checks.
        auto fenster = std::make_unique<QWidget>();
        fenster->show();
        fenster->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(fenster.get(), qortest::kWarteGrenzeMs));
        QTimer ende;
        // Waits for the box, then either ends the application's loop or destroys the parent
        // window, which takes the box with it as its child.
        QObject::connect(&ende, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            ende.stop();
            QCOMPARE(box->parentWidget(), fenster.get());
            if (schleife)
                QCoreApplication::exit(0);
            else
                fenster.reset();
        });
        ende.start(10);
        int r = -1;
        // Asked inside the program's loop, as a handler asks.
        QTimer::singleShot(0, [&] {
            r = ShowMessage(QStringLiteral("Frage"), style);
            // When only the window went, the loop is still running, so it is ended here once
            // ShowMessage has returned.
            if (!schleife) QCoreApplication::exit(0);
        });
        QCoreApplication::exec();
        // After a box ended without an answer, msg::ohneAntwort() must report true.
        QVERIFY(msg::ohneAntwort());
        QTEST(r, "result");
    }

    // A question with "Nein" as its default: Enter answers No.
    void enterTakesTheSecondButtonAsDefault()
    {
        QTimer t;
        QString standard;
        // Records the box's default button before pressing Return, so the test can confirm that
        // the box has one.
        QObject::connect(&t, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            t.stop();
            standard = box->defaultButton() ? box->defaultButton()->text() : QString();
            QTest::keyClick(box, Qt::Key_Return);
        });
        t.start(10);
        // 4 + 48 + 256: Yes/No with the exclamation icon and the second button as the default, so
        // Return must answer No.
        QCOMPARE(ShowMessage(QStringLiteral("Überschreiben?"), vbYesNo + vbExclamation + vbDefaultButton2), int(vbNo));
        QVERIFY(!standard.isEmpty());
    }

    // The wordings are compared character for character, spacing included: the start error has two
    // spaces after "3024.", the refresh error one, the aborted error no full stop after its
    // number, and the unexpected error two spaces before "Beschreibung".
    void errorWordings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("in use") << textDatabaseInUse()
                                << "Datenbank konnte nicht exklusiv geöffnet werden. Datenbank wird wahrscheinlich gerade benutzt: "
                                   "Die Datenbank 'QOR.mdb' wird von einem anderen Programm verwendet (etwa einer "
                                   "Datensicherung oder einem zweiten QOR). Bitte starten Sie QOR in einem Moment noch "
                                   "einmal (Fehler 3045).";
        QTest::newRow("start") << textStartError(3024, "Datei fehlt") << "Fehler Nummer: 3024.  Beschreibung: Datei fehlt";
        QTest::newRow("refresh") << textRefreshError(3078, "Tabelle fehlt") << "Fehler Nummer: 3078. Beschreibung: Tabelle fehlt";
        QTest::newRow("aborted") << textErrorAborted(-5, "Ungültig", "Kann Umbenennung nicht durchführen")
                                 << "Fehler Nummer: -5 Beschreibung: Ungültig Kann Umbenennung nicht durchführen. Aktion wurde abgebrochen";
        QTest::newRow("catalog resize") << textUnexpectedError(6, "Überlauf")
                                        << "Es ist ein Fehler aufgetreten. Fehler Nummer: 6  Beschreibung: Überlauf";
    }

    void errorWordings()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    // The number and description in the report come from the DbError being handled, not from the
    // arguments, so ShowErrorAborted must be called inside the catch block.
    void showErrorAbortedReportsTheErrorBeingHandled()
    {
        // Records the messages instead of showing them, so the test does not block on a window.
        qortest::MessageRecorder rec;
        try {
            throw db::DbError(3021, QStringLiteral("Kein aktueller Datensatz."));
        } catch (const db::DbError&) {
            ShowErrorAborted(QStringLiteral("Eintrag mit dem FileIndex: 0000000007 konnte nicht gelöscht werden"));
        }
        QCOMPARE(rec.count(), 1);
        // The report is shown with the critical style.
        QCOMPARE(rec.shown().first().style, int(vbCritical));
        QCOMPARE(rec.last(), QStringLiteral("Fehler Nummer: 3021 Beschreibung: Kein aktueller Datensatz. Eintrag mit dem "
                                            "FileIndex: 0000000007 konnte nicht gelöscht werden. Aktion wurde abgebrochen"));
    }
};

// Creates the application that the windows and event loops need, then runs every slot.
QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"
