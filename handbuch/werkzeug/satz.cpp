/*
 * Sets the handbook's chapters as an A4 PDF with Qt's text layout. SetzePdf checks each chapter
 * and its pictures and joins them into one Markdown text. It reads that text into a QTextDocument
 * whose pages have the size of the type area on the PDF writer, and gestalte then formats and
 * numbers it. Headings that sit low on a page are moved to the next page, and each heading's page
 * is read from the layout. The contents are laid out twice, first to learn how many pages they
 * take and then with the real page numbers. A painter draws the title page, the contents and the
 * text pages, each as a slice of its document with head and foot, into a QSaveFile that is
 * committed only after painting.
 */
#include "handbuch/werkzeug/satz.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>
#include <cmath>
#include <memory>

namespace handbuch {

namespace {

// The writer's resolution; mm() and the picture sizes count in these pixels, e.g. mm(210) = 210 /
// 25.4 * 300 ≈ 2480 px.
constexpr int kDpi = 300;
const QString kTextschrift = QStringLiteral("Liberation Sans");
const QString kDruckschrift = QStringLiteral("Liberation Sans Narrow");
const QString kFesteSchrift = QStringLiteral("Liberation Mono");

// Millimetres in device pixels: the page, the type area and what the
// painter draws.
double mm(double v)
{
    return v / 25.4 * kDpi;
}

// Millimetres in the units of the text formats (margins, paddings, widths of
// pictures, tab stops): pixels of a 96-dpi screen, which the layout scales
// to the device.
double fm(double v)
{
    // Example: fm(8) = 8 / 25.4 * 96 ≈ 30.2 units, which the layout scales to about 94.5 pixels at
    // 300 dpi.
    return v / 25.4 * 96;
}

// The page in device pixels: the sheet, the type area and the lines of the
// running head and the foot.
struct Seite {
    QRectF blatt{0, 0, mm(210), mm(297)};
    QRectF rumpf{mm(25), mm(25), mm(160), mm(247)};
    double kopfLinie = mm(20);
    double fussLinie = mm(280);
};

QFont schrift(const QString& familie, double punkte, bool fett = false, bool kursiv = false)
{
    QFont f(familie);
    f.setPointSizeF(punkte);
    f.setBold(fett);
    f.setItalic(kursiv);
    f.setKerning(true);
    return f;
}

struct Ueberschrift {
    int ebene = 1;
    QString nummer;
    QString text;
    // Set by SetzePdf once the layout is final; gestalte leaves it 0.
    int seite = 0;   // page of the content, from 0
};

// A document laid out for the type area of the page on the PDF writer.
std::unique_ptr<QTextDocument> neuesDokument(QPdfWriter& writer, const Seite& s)
{
    auto doc = std::make_unique<QTextDocument>();
    // The layout measures fonts on the writer, and each document page is as large as the type area
    // with no margin. Page i therefore spans y from i * h to (i + 1) * h, which zeichneSeite and
    // the page lookups rely on.
    doc->documentLayout()->setPaintDevice(&writer);
    doc->setDefaultFont(schrift(kTextschrift, 10));
    doc->setDocumentMargin(0);
    doc->setPageSize(s.rumpf.size());
    return doc;
}

void setzeZeichen(QTextBlock block, const QTextCharFormat& f)
{
    // Selects the block's whole text. setCharFormat replaces rather than merges, so the heading
    // number inserted before the text gets the same font. Formats from the Markdown inside the
    // block are dropped.
    QTextCursor c(block);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
    c.setBlockCharFormat(f);
}

// Fonts, spacing, numbers and page breaks of the headings; code, tables and
// pictures in their sizes. Returns the headings of level 1 and 2 in order.
QList<Ueberschrift> gestalte(QTextDocument& doc, const Seite& s)
{
    QList<Ueberschrift> ueberschriften;
    // One edit block: the document is laid out once at its end, not after
    // every change.
    QTextCursor block(&doc);
    block.beginEditBlock();
    // kapitel counts level-1 headings and abschnitt restarts in each chapter, so the second
    // level-2 heading of chapter 3 gets "3.2". Level 3 gets no number.
    int kapitel = 0, abschnitt = 0;
    // The first chapter needs no break, because the text pages begin on a page of their own
    // anyway.
    bool erstesKapitel = true;
    // True while the previous block was a picture on its own; the next text block is then set as
    // its caption.
    bool nachBild = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QTextBlockFormat bf = b.blockFormat();
        const int ebene = bf.headingLevel();
        QTextCursor c(b);
        // Headings of level 4 and deeper are formatted as ordinary text.
        if (ebene >= 1 && ebene <= 3) {
            QString nummer;
            if (ebene == 1) {
                ++kapitel;
                abschnitt = 0;
                nummer = QString::number(kapitel);
            } else if (ebene == 2) {
                ++abschnitt;
                nummer = QStringLiteral("%1.%2").arg(kapitel).arg(abschnitt);
            }
            // Read before the number is inserted, so the collected text has no number; head and
            // contents add it themselves.
            const QString text = b.text();
            // The cursor is at the block's start, so "2.1  " goes in front of the heading.
            if (!nummer.isEmpty()) c.insertText(nummer + QStringLiteral("  "));
            QTextCharFormat cf;
            cf.setFont(schrift(kDruckschrift, ebene == 1 ? 22 : ebene == 2 ? 15 : 12, true));
            cf.setForeground(QColor(0x1f, 0x3a, 0x5f));
            setzeZeichen(b, cf);
            bf.setTopMargin(ebene == 1 ? 0 : ebene == 2 ? fm(6) : fm(4));
            bf.setBottomMargin(ebene == 1 ? fm(8) : fm(2.5));
            bf.setPageBreakPolicy(ebene == 1 && !erstesKapitel ? QTextFormat::PageBreak_AlwaysBefore
                                                               : QTextFormat::PageBreak_Auto);
            c.setBlockFormat(bf);
            if (ebene == 1) erstesKapitel = false;
            // Level 3 is formatted but left out of the contents and the head.
            if (ebene <= 2) ueberschriften << Ueberschrift{ebene, nummer, text, 0};
            nachBild = false;
            continue;
        }
        // Text: a little air between paragraphs, lines not too tight.
        if (b.text().trimmed() != QString(QChar::ObjectReplacementCharacter))
            bf.setLineHeight(118, QTextBlockFormat::ProportionalHeight);
        // List items and block quotes keep the spacing the Markdown reader gave them.
        if (!b.textList() && !bf.hasProperty(QTextFormat::BlockQuoteLevel)) bf.setBottomMargin(fm(2));
        bool nurBild = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                QTextImageFormat bild = f.toImageFormat();
                const QImage img = doc.resource(QTextDocument::ImageResource, QUrl(bild.name())).value<QImage>();
                // A name without a resource keeps the size the reader gave it.
                if (img.isNull()) continue;
                // Screen pixels as on a screen of about 120 dpi, within the
                // type area and at most two thirds of its height.
                double w = img.width() * kDpi / 120.0, h = img.height() * kDpi / 120.0;
                // Example: 1200 × 900 screen pixels become 3000 × 2250 device pixels. The limits
                // are 1889.8 for the width and 2917.3 * 0.66 ≈ 1925.4 for the height, so faktor =
                // min(1, 0.63, 0.86) = 0.63 and the picture fills the full 160 mm width.
                const double faktor = std::min({1.0, s.rumpf.width() / w, s.rumpf.height() * 0.66 / h});
                // Back from device pixels to 96-dpi format units.
                bild.setWidth(w * faktor * 96 / kDpi);
                bild.setHeight(h * faktor * 96 / kDpi);
                QTextCursor ic(&doc);
                ic.setPosition(frag.position());
                ic.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                ic.setCharFormat(bild);
                // A picture counts as standing alone when its block holds only the one object
                // character after trimming.
                nurBild = b.text().trimmed().size() == 1;
            } else if (f.fontFixedPitch() || QFontInfo(f.font()).fixedPitch()) {
                // Code spans and blocks are recognised by the fixed-pitch flag or by a font that
                // resolves to fixed pitch, and are set in 9-point mono.
                f.setFont(schrift(kFesteSchrift, 9));
                f.setFontFixedPitch(true);
                QTextCursor fc(&doc);
                fc.setPosition(frag.position());
                fc.setPosition(frag.position() + frag.length(), QTextCursor::KeepAnchor);
                fc.setCharFormat(f);
            }
        }
        if (nurBild) {
            bf.setAlignment(Qt::AlignHCenter);
            bf.setTopMargin(fm(3));
            bf.setBottomMargin(fm(1));
            bf.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
        } else if (nachBild) {
            // The caption under a picture.
            bf.setAlignment(Qt::AlignHCenter);
            bf.setBottomMargin(fm(5));
            QTextCharFormat cf;
            cf.setFont(schrift(kDruckschrift, 9, false, true));
            setzeZeichen(b, cf);
        }
        c.setBlockFormat(bf);
        // Only the block right after a lone picture becomes a caption; a heading also resets this.
        nachBild = nurBild;
    }
    // Tables: thin rules, some room in the cells, the full width.
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        // Only frames directly under the root frame are looked at.
        auto* tabelle = qobject_cast<QTextTable*>(frame);
        if (!tabelle) continue;
        QTextTableFormat tf = tabelle->format();
        tf.setBorder(fm(0.2));
        tf.setBorderBrush(QColor(0x80, 0x80, 0x80));
        tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        tf.setBorderCollapse(true);
        tf.setCellPadding(fm(1.2));
        tf.setCellSpacing(0);
        tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        tf.setTopMargin(fm(1.5));
        tf.setBottomMargin(fm(3));
        tabelle->setFormat(tf);
        // Row 0 is the header row of a GitHub table and gets a tinted background.
        for (int spalte = 0; spalte < tabelle->columns(); ++spalte) {
            QTextTableCell zelle = tabelle->cellAt(0, spalte);
            QTextCharFormat kopf = zelle.format();
            kopf.setBackground(QColor(0xe4, 0xea, 0xf1));
            zelle.setFormat(kopf);
        }
    }
    // The one layout for all the changes above happens here.
    block.endEditBlock();
    return ueberschriften;
}

void zeichneSeite(QPainter& p, QTextDocument& doc, const Seite& s, int seite)
{
    p.save();
    const double h = s.rumpf.height();
    // Shifts the document so that its page seite lands in the type area. Example: for seite 2 with
    // h ≈ 2917.3, document y 5834.6 is drawn at the type area's top.
    p.translate(s.rumpf.left(), s.rumpf.top() - seite * h);
    QAbstractTextDocumentLayout::PaintContext ctx;
    // The last device pixels of a page stay free: a picture moved to the next
    // page begins exactly at its edge and would leave a trace here.
    ctx.clip = QRectF(0, seite * h, s.rumpf.width(), h - 3);
    // The clip is in the shifted coordinates, so only this page's slice of the document shows.
    p.setClipRect(ctx.clip);
    doc.documentLayout()->draw(&p, ctx);
    p.restore();
}

void zeichneRand(QPainter& p, const Seite& s, const QString& kopf, int seitenzahl)
{
    p.save();
    p.setPen(QPen(QColor(0x1f, 0x3a, 0x5f), mm(0.25)));
    p.setFont(schrift(kDruckschrift, 9));
    // Metrics on the writer, so that widths are in device pixels for right-aligned text.
    const QFontMetricsF metrik(p.font(), p.device());
    // Contents pages pass an empty head and get only the foot line and the number.
    if (!kopf.isEmpty()) {
        p.drawText(QPointF(s.rumpf.left(), s.kopfLinie - mm(1.5)), QStringLiteral("QOR – Handbuch"));
        p.drawText(QPointF(s.rumpf.right() - metrik.horizontalAdvance(kopf), s.kopfLinie - mm(1.5)), kopf);
        p.drawLine(QPointF(s.rumpf.left(), s.kopfLinie), QPointF(s.rumpf.right(), s.kopfLinie));
    }
    const QString zahl = QStringLiteral("Seite %1").arg(seitenzahl);
    p.drawLine(QPointF(s.rumpf.left(), s.fussLinie), QPointF(s.rumpf.right(), s.fussLinie));
    p.drawText(QPointF(s.rumpf.right() - metrik.horizontalAdvance(zahl), s.fussLinie + mm(5)), zahl);
    p.restore();
}

void zeichneTitelseite(QPainter& p, const Seite& s)
{
    p.save();
    p.setPen(QColor(0x1f, 0x3a, 0x5f));
    // Each line is a box 30 mm high, as wide as the type area, in which long text wraps.
    auto zeile = [&](const QString& text, const QFont& f, double y) {
        p.setFont(f);
        p.drawText(QRectF(s.rumpf.left(), y, s.rumpf.width(), mm(30)), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
    };
    zeile(QStringLiteral("QOR"), schrift(kDruckschrift, 54, true), mm(70));
    zeile(QStringLiteral("Handbuch"), schrift(kDruckschrift, 28), mm(95));
    p.drawLine(QPointF(s.rumpf.left(), mm(112)), QPointF(s.rumpf.right(), mm(112)));
    zeile(QStringLiteral("Wartung und Inspektion einer Anlage planen, zurückmelden und auswerten"),
          schrift(kTextschrift, 14), mm(118));
    zeile(QStringLiteral("Für Administratoren, Meister, Planer, Vorarbeiter, Werker und Auswerter"),
          schrift(kTextschrift, 11), mm(136));
    // The version comes from the QOR_VERSION macro given at build time.
    zeile(QStringLiteral("Programmversion %1").arg(QStringLiteral(QOR_VERSION)), schrift(kTextschrift, 10), mm(262));
    p.restore();
}

// The table of contents; nummern: the printed page number of each heading.
std::unique_ptr<QTextDocument> inhalt(QPdfWriter& writer, const Seite& s, const QList<Ueberschrift>& ue,
                                      const QList<int>& nummern)
{
    auto doc = neuesDokument(writer, s);
    QTextCursor c(doc.get());
    QTextBlockFormat titel;
    titel.setBottomMargin(fm(8));
    QTextCharFormat titelZeichen;
    titelZeichen.setFont(schrift(kDruckschrift, 22, true));
    titelZeichen.setForeground(QColor(0x1f, 0x3a, 0x5f));
    c.setBlockFormat(titel);
    c.setBlockCharFormat(titelZeichen);
    c.insertText(QStringLiteral("Inhalt"), titelZeichen);
    for (int i = 0; i < ue.size(); ++i) {
        QTextBlockFormat bf;
        const bool kapitel = ue[i].ebene == 1;
        // The tab stop counts from the indented edge. Example: the type area is 1889.8 * 96 / 300
        // ≈ 604.7 units wide, so a chapter's stop is at 604.7 and a section's at 604.7 − 30.2 ≈
        // 574.5.
        const double einzug = kapitel ? 0 : fm(8);
        // The page numbers flush right at the edge of the type area; the
        // tab stop counts from the indented left edge.
        bf.setTabPositions({QTextOption::Tab(s.rumpf.width() * 96 / kDpi - einzug, QTextOption::RightTab)});
        bf.setTopMargin(kapitel ? fm(3) : 0);
        bf.setBottomMargin(fm(0.8));
        bf.setLeftMargin(einzug);
        QTextCharFormat cf;
        cf.setFont(schrift(kapitel ? kDruckschrift : kTextschrift, kapitel ? 12 : 10, kapitel));
        c.insertBlock(bf, cf);
        // value(i) gives 0 when nummern is shorter than the headings.
        c.insertText(ue[i].nummer + QStringLiteral("  ") + ue[i].text + QLatin1Char('\t') + QString::number(nummern.value(i)),
                     cf);
    }
    return doc;
}

}  // namespace

Satzergebnis SetzePdf(const QList<Kapitel>& kapitel, const QHash<QString, QImage>& bilder, const QString& ziel)
{
    Satzergebnis e;
    // Checks fail before the target file is opened, so nothing is written.
    if (kapitel.isEmpty()) {
        e.fehler = QStringLiteral("keine Kapitel");
        return e;
    }
    QString markdown;
    for (const Kapitel& k : kapitel) {
        if (k.titel.isEmpty()) {
            e.fehler = k.datei + QStringLiteral(": keine Überschrift \"# …\" am Anfang");
            return e;
        }
        for (const QString& b : Bilder(k.text))
            if (!bilder.contains(b)) {
                e.fehler = k.datei + QStringLiteral(": das Bild ") + b + QStringLiteral(" fehlt");
                return e;
            }
        // The blank line ends the last block of a chapter before the next chapter's heading.
        markdown += FuerSatz(k.text) + QStringLiteral("\n\n");
    }

    // Written under a temporary name and only put in place by commit().
    QSaveFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly)) {
        e.fehler = ziel + QStringLiteral(": ") + datei.errorString();
        return e;
    }
    QPdfWriter writer(&datei);
    writer.setResolution(kDpi);
    writer.setPageSize(QPageSize(QPageSize::A4));
    // With no margins, painter coordinates are those of the sheet, as in Seite.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("QOR – Handbuch"));
    writer.setCreator(QStringLiteral("QOR ") + QStringLiteral(QOR_VERSION));
    const Seite s;

    auto doc = neuesDokument(writer, s);
    // The GitHub dialect is the one that reads tables.
    doc->setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // After the text: reading Markdown empties the document's resources.
    for (auto it = bilder.cbegin(); it != bilder.cend(); ++it)
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("bild:") + it.key()), it.value());
    doc->documentLayout()->setPaintDevice(&writer);
    doc->setPageSize(s.rumpf.size());
    QList<Ueberschrift> ue = gestalte(*doc, s);
    doc->setPageSize(s.rumpf.size());   // lays the document out again
    // A section heading in the last lines of a page goes to the next page
    // with its text.
    for (int runde = 0; runde < 3; ++runde) {
        bool verschoben = false;
        QTextCursor c(doc.get());
        c.beginEditBlock();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextBlockFormat bf = b.blockFormat();
            // Level-1 headings and headings that already start a page are skipped; levels 2 and 3
            // are checked.
            if (bf.headingLevel() < 2 || bf.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore) continue;
            const QRectF r = doc->documentLayout()->blockBoundingRect(b);
            // The heading's offset within its page. Example: top 8500 with h ≈ 2917.3 gives page 2
            // and an offset of 2665.4, which is beyond 0.86 * h ≈ 2508.9, so the heading moves.
            const double aufSeite = r.top() - std::floor(r.top() / s.rumpf.height()) * s.rumpf.height();
            if (aufSeite < s.rumpf.height() * 0.86) continue;
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).setBlockFormat(bf);
            verschoben = true;
        }
        c.endEditBlock();
        // Each move shifts the blocks after it, and endEditBlock lays the document out again, so
        // later headings are checked anew. The loop stops after three rounds or when nothing
        // moved.
        if (!verschoben) break;
    }

    // The page of each heading, from its position in the laid-out text.
    {
        int i = 0;
        // Walks the blocks in the order gestalte collected the headings, matching them by level 1
        // and 2.
        for (QTextBlock b = doc->begin(); b.isValid() && i < ue.size(); b = b.next()) {
            const int ebene = b.blockFormat().headingLevel();
            if (ebene != 1 && ebene != 2) continue;
            const QRectF r = doc->documentLayout()->blockBoundingRect(b);
            // The page index from 0, as zeichneSeite counts it.
            ue[i++].seite = int(r.top() / s.rumpf.height());
        }
    }
    // Title page, contents, chapters: the contents' length comes first.
    const int inhaltSeiten = inhalt(writer, s, ue, QList<int>(ue.size(), 999))->pageCount();
    // Title page 1, then the contents; with two contents pages the text starts on page 4.
    const int ersteTextseite = 1 + inhaltSeiten + 1;
    QList<int> nummern;
    for (const Ueberschrift& u : ue) nummern << ersteTextseite + u.seite;
    auto verzeichnis = inhalt(writer, s, ue, nummern);
    const int textSeiten = doc->pageCount();

    QPainter p;
    // On failure the save file is not committed and the target stays as it was.
    if (!p.begin(&writer)) {
        e.fehler = QStringLiteral("PDF kann nicht geschrieben werden");
        return e;
    }
    p.setRenderHint(QPainter::Antialiasing);
    zeichneTitelseite(p, s);
    // The title page counts as page 1 but shows no number.
    int seitenzahl = 1;
    for (int i = 0; i < verzeichnis->pageCount(); ++i) {
        writer.newPage();
        ++seitenzahl;
        zeichneSeite(p, *verzeichnis, s, i);
        zeichneRand(p, s, QString(), seitenzahl);
    }
    for (int i = 0; i < textSeiten; ++i) {
        writer.newPage();
        ++seitenzahl;
        QString kopf;
        // The head names the last chapter that began on or before this page, so a chapter starting
        // on page 5 heads pages 5 onward until the next one.
        for (const Ueberschrift& u : ue)
            if (u.ebene == 1 && u.seite <= i) kopf = u.nummer + QStringLiteral("  ") + u.text;
        zeichneSeite(p, *doc, s, i);
        zeichneRand(p, s, kopf, seitenzahl);
    }
    p.end();
    // Only now does the finished PDF replace the target.
    if (!datei.commit()) {
        e.fehler = ziel + QStringLiteral(": ") + datei.errorString();
        return e;
    }
    e.ok = true;
    // All pages, the title page included.
    e.seiten = seitenzahl;
    return e;
}

}  // namespace handbuch
