#include "print/printdevice.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "core/dateiordner.h"
#include "db/dberror.h"
#include "print/printerrors.h"

namespace print {

QString printerErrorDescription(int number)
{
    switch (number) {
    case errPrinterPropertyInPage: return QStringLiteral("Die Eigenschaft kann nicht innerhalb einer Seite festgelegt werden");
    case errPrinter: return QStringLiteral("Druckerfehler");
    case errPrinterProperty: return QStringLiteral("Der Druckertreiber unterstützt die angegebene Eigenschaft nicht");
    case errPrinterUnavailable:
        return QStringLiteral("Fehler beim Abrufen der Druckerinformationen vom System. "
                              "Stellen Sie sicher, dass der Drucker richtig eingerichtet ist.");
    default: return db::errorDescription(number);
    }
}

void raisePrinterError(int number)
{
    throw db::DbError(number, printerErrorDescription(number));
}

namespace {

PdfFileChooser g_chooser;

QString askPdfFileName()
{
    if (g_chooser) return g_chooser();
    NormalPointer pointer;
    const QString folder = Dateiordner(QStringLiteral("PDF"));
    QString name = QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("Druckausgabe speichern"),
                                                QDir(folder).filePath(QStringLiteral("QOR-Druck.pdf")),
                                                QStringLiteral("PDF-Dateien (*.pdf)"));
    if (name.isEmpty()) return name;
    if (QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".pdf");
    DateiordnerMerken(QStringLiteral("PDF"), name);
    return name;
}

constexpr double kTwipsPerInch = 1440.0;

// The printer face. The column grids and tick lines of the report layouts
// fit the portrait page in a narrow face (Arial Narrow's metrics); a wide
// face such as DejaVu Sans runs them off the page. Nimbus Sans Narrow has the
// same metrics; without either the sans-serif default stands in. A missing
// Liberation face is said once on stderr.
const QString kDruckschrift = QStringLiteral("Liberation Sans Narrow");
const QString kDruckschriftErsatz = QStringLiteral("Nimbus Sans Narrow");

QFont druckschrift()
{
    QFont f(kDruckschrift);
    f.setFamilies({kDruckschrift, kDruckschriftErsatz});
    f.setStyleHint(QFont::SansSerif);
    // Said once in the run, on the first printer made.
    static const bool gemeldet = [&f] {
        if (!QFontDatabase::hasFamily(kDruckschrift)) {
            const QString ersatz = QFontInfo(f).family();
            qWarning("QOR: Die Druckschrift \"%s\" ist nicht installiert (Paket fonts-liberation); "
                     "gedruckt wird mit \"%s\"%s",
                     qUtf8Printable(kDruckschrift), qUtf8Printable(ersatz),
                     ersatz == kDruckschriftErsatz ? "." : ", breite Spalten können über den Rand laufen.");
        }
        return true;
    }();
    Q_UNUSED(gemeldet);
    return f;
}

// Unprintable border of the PDF "printer", as on a usual office printer.
constexpr double kPdfMarginMm = 6.35;

}  // namespace

QString passendesStueck(const QString& text, double width, const std::function<double(const QString&)>& measure)
{
    if (measure(text) <= width) return text;
    // Widths grow with the length: the longest fitting beginning by halving.
    qsizetype lo = 0, hi = text.size() - 1;
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (measure(text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && text.at(lo - 1).isHighSurrogate()) --lo;
    return text.left(lo);
}

void setPdfFileChooser(PdfFileChooser chooser)
{
    g_chooser = std::move(chooser);
}

QtPrinterDevice::QtPrinterDevice(bool forcePdf) : forcePdf_(forcePdf), font_(druckschrift())
{
    // Unhinted outlines: the widths measured are the widths printed.
    font_.setHintingPreference(QFont::PreferNoHinting);
    makePrinter();
}

QtPrinterDevice::~QtPrinterDevice()
{
    killDoc();
}

void QtPrinterDevice::makePrinter()
{
    pdf_ = forcePdf_ || QPrinterInfo::availablePrinters().isEmpty();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (pdf_) {
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setPageSize(QPageSize(QPageSize::A4));
        printer_->setPageMargins(QMarginsF(kPdfMarginMm, kPdfMarginMm, kPdfMarginMm, kPdfMarginMm), QPageLayout::Millimeter);
    }
    printer_->setPageOrientation(landscape_ ? QPageLayout::Landscape : QPageLayout::Portrait);
    applyFont();
}

void QtPrinterDevice::probe()
{
    if (!pdf_ && !printer_->isValid()) raisePrinterError(errPrinterUnavailable);
}

void QtPrinterDevice::killDoc()
{
    if (!painter_) return;
    const QString file = pdf_ ? printer_->outputFileName() : QString();
    printer_->abort();
    painter_.reset();
    if (!file.isEmpty()) QFile::remove(file);
    printer_->setOutputFileName(QString());
}

void QtPrinterDevice::setup(bool landscape, int pointSize)
{
    if (painter_) raisePrinterError(errPrinterPropertyInPage);
    landscape_ = landscape;
    pointSize_ = pointSize;
    makePrinter();
    if (printer_->pageLayout().orientation() != (landscape ? QPageLayout::Landscape : QPageLayout::Portrait))
        raisePrinterError(errPrinterProperty);
}

const QFontMetricsF& QtPrinterDevice::metrics() const
{
    if (!metrics_) metrics_ = std::make_unique<QFontMetricsF>(font_, printer_.get());
    return *metrics_;
}

void QtPrinterDevice::applyFont()
{
    metrics_.reset();
    // The painter works in twips, so a point is 20 units.
    font_.setPixelSize(pointSize_ * 20);
    if (painter_) painter_->setFont(font_);
}

void QtPrinterDevice::setBold(bool on)
{
    font_.setBold(on);
    applyFont();
}

void QtPrinterDevice::setItalic(bool on)
{
    font_.setItalic(on);
    applyFont();
}

double QtPrinterDevice::textWidth(const QString& text) const
{
    return metrics().horizontalAdvance(text);
}

double QtPrinterDevice::textHeight(const QString& text) const
{
    const int lines = int(text.count(QLatin1Char('\n'))) + 1;
    return metrics().height() * lines;
}

double QtPrinterDevice::ascent() const
{
    return metrics().ascent();
}

double QtPrinterDevice::scaleWidth() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Inch).width() * kTwipsPerInch;
}

double QtPrinterDevice::scaleHeight() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Inch).height() * kTwipsPerInch;
}

double QtPrinterDevice::sheetWidth() const
{
    return printer_->pageLayout().fullRect(QPageLayout::Inch).width() * kTwipsPerInch;
}

double QtPrinterDevice::sheetHeight() const
{
    return printer_->pageLayout().fullRect(QPageLayout::Inch).height() * kTwipsPerInch;
}

double QtPrinterDevice::marginLeft() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Inch).left() * kTwipsPerInch;
}

double QtPrinterDevice::marginTop() const
{
    return printer_->pageLayout().paintRect(QPageLayout::Inch).top() * kTwipsPerInch;
}

QString QtPrinterDevice::outputFileName() const
{
    return printer_->outputFileName();
}

void QtPrinterDevice::beginDocument()
{
    if (painter_) return;
    if (pdf_) {
        const QString name = askPdfFileName();
        if (name.isEmpty()) throw PrintCancelled{};
        printer_->setOutputFileName(name);
    }
    printer_->setDocName(QStringLiteral("QOR"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(printer_.get())) {
        printer_->setOutputFileName(QString());
        raisePrinterError(errPrinter);
    }
    const double s = printer_->resolution() / kTwipsPerInch;
    painter->scale(s, s);
    painter->setFont(font_);
    painter->setPen(Qt::black);
    painter_ = std::move(painter);
}

QString QtPrinterDevice::gedruckterTeil(double x, const QString& text) const
{
    const double platz = scaleWidth() - x;
    if (textWidth(text) <= platz) return text;
    return passendesStueck(text, platz, [this](const QString& t) { return textWidth(t); });
}

void QtPrinterDevice::print(double x, double y, const QString& text)
{
    beginDocument();
    painter_->drawText(QPointF(x, y + ascent()), gedruckterTeil(x, text));
}

void QtPrinterDevice::newPage()
{
    beginDocument();
    if (!printer_->newPage()) raisePrinterError(errPrinter);
}

void QtPrinterDevice::endDoc()
{
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    printer_->setOutputFileName(QString());
    if (!ok) raisePrinterError(errPrinter);
}

}  // namespace print
