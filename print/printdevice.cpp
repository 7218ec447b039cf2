#include "print/printdevice.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <cerrno>
#include <unistd.h>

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

// The PDF file of a job as the writer fills it: written beside the chosen
// name under a name of its own (QSaveFile) and put in its place only when
// it is whole. A write the disk refuses, wholly or in part, is kept with
// the disk's answer; from then on the file takes nothing more, and the job
// fails where it next asks: at a new page, or at its end.
class QtPrinterDevice::PdfDatei : public QIODevice {
public:
    explicit PdfDatei(const QString& name) : datei_(name) {}

    // Opens the file beside the name; false when it cannot be made (the
    // failure is kept).
    bool oeffnen()
    {
        errno = 0;
        if (!datei_.open(QIODevice::WriteOnly)) {
            merken(errno, false);
            return false;
        }
        return open(QIODevice::WriteOnly);
    }

    // Throws the failure of the disk kept, if any.
    void pruefen() const
    {
        if (nummer_ != 0) throw db::DbError(nummer_, beschreibung_);
    }

    // Everything written to the disk and the file put in its place; throws
    // when the disk refused any of it (the file is then dropped).
    void fertig()
    {
        errno = 0;
        if (nummer_ == 0 && !datei_.flush()) merken(errno, true);
        if (nummer_ == 0 && ::fsync(datei_.handle()) != 0) merken(errno, true);
        pruefen();
        errno = 0;
        if (!datei_.commit()) {
            // The disk took the file, but it could not be put in its place.
            merken(errno, false);
            pruefen();
            throw db::DbError(db::errGeneral, QStringLiteral("Die Druckdatei '%1' konnte nicht an ihren Platz gelegt werden: %2")
                                                  .arg(datei_.fileName(), datei_.errorString()));
        }
        close();
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* daten, qint64 laenge) override
    {
        if (nummer_ != 0) return -1;
        for (qint64 geschrieben = 0; geschrieben < laenge;) {
            errno = 0;
            const qint64 n = datei_.write(daten + geschrieben, laenge - geschrieben);
            if (n <= 0) {
                merken(errno, true);
                return -1;
            }
            geschrieben += n;
        }
        return laenge;
    }

private:
    // The first failure of the disk: full (the file system's "no space", or
    // no free block left), else, for a write, failing; said with the file's
    // name. A file that cannot be made or put in place for another cause
    // (no right to the folder) is no failure of the disk.
    void merken(int err, bool schreiben)
    {
        if (nummer_ != 0) return;
        nummer_ = datei_.error() == QFileDevice::ResourceError ? 3026 : db::fileStorageError(err, datei_.fileName());
        if (nummer_ == 0 && schreiben) nummer_ = 3043;
        if (nummer_ != 0) beschreibung_ = db::errorDescription(nummer_, datei_.fileName(), db::Vorhaben::Drucken);
    }

    // Dropped unless it was put in its place: nothing of it is left.
    QSaveFile datei_;
    int nummer_ = 0;
    QString beschreibung_;
};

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
    if (pdfWriter_) {
        pdfVerwerfen();
        return;
    }
    printer_->abort();
    painter_.reset();
}

void QtPrinterDevice::pdfVerwerfen()
{
    if (painter_ && painter_->isActive()) painter_->end();
    painter_.reset();
    pdfWriter_.reset();
    pdfDatei_.reset();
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

void QtPrinterDevice::beginDocument()
{
    if (painter_) return;
    QPaintDevice* ziel = printer_.get();
    if (pdf_) {
        const QString name = askPdfFileName();
        if (name.isEmpty()) throw PrintCancelled{};
        auto datei = std::make_unique<PdfDatei>(name);
        if (!datei->oeffnen()) {
            // A disk that has no room for a new file says so; any other
            // refusal is the printer's.
            datei->pruefen();
            raisePrinterError(errPrinter);
        }
        // The writer paints the pages as the printer measures them.
        auto writer = std::make_unique<QPdfWriter>(datei.get());
        writer->setResolution(printer_->resolution());
        writer->setPageLayout(printer_->pageLayout());
        writer->setTitle(QStringLiteral("QOR"));
        writer->setCreator(printer_->creator());
        pdfDatei_ = std::move(datei);
        pdfWriter_ = std::move(writer);
        ziel = pdfWriter_.get();
    }
    printer_->setDocName(QStringLiteral("QOR"));
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(ziel)) {
        pdfVerwerfen();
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
    if (pdfWriter_) {
        // A disk that refused the pages so far ends the job here.
        pdfDatei_->pruefen();
        if (!pdfWriter_->newPage()) raisePrinterError(errPrinter);
        return;
    }
    if (!printer_->newPage()) raisePrinterError(errPrinter);
}

void QtPrinterDevice::endDoc()
{
    if (!painter_) return;
    const bool ok = painter_->end();
    painter_.reset();
    if (pdfWriter_) {
        // The writer has written the document's end into the file.
        pdfWriter_.reset();
        std::unique_ptr<PdfDatei> datei = std::move(pdfDatei_);
        if (!ok) raisePrinterError(errPrinter);
        datei->fertig();
        return;
    }
    if (!ok) raisePrinterError(errPrinter);
}

}  // namespace print
