// The real print device behind PrinterF::instance(), writing PDF files, for
// tests that read a sheet as the user gets it on paper.
//
//   qortest::PdfSheet pdf;                  // a job printed or previewed now goes to pdf.file()
//   ... print ...
//   pdf.text()                              // pdftotext -layout of all pages
//   pdf.pages()
//
// A preview is printed whole (all pages) when it is shown. With the
// environment variable QOR_SHEETS set to a folder, every file is also copied
// there under the given name, with a PNG of each page, for looking at.
//
// pdfWoerter reads the words of a printed page with their boxes, and
// inNaechsteSpalte tells which of them reach into the next column of a grid.
#pragma once

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "print/PrinterF.h"
#include "print/printdevice.h"

namespace qortest {

// A word of a printed page as pdftotext -bbox reads it, in points of the sheet.
struct PdfWort {
    QString text;
    double xMin, yMin, xMax, yMax;
};

inline QList<PdfWort> pdfWoerter(const QString& pdf, int seite)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(seite),
                                          QStringLiteral("-l"), QString::number(seite), pdf, QStringLiteral("-")});
    p.waitForFinished();
    static const QRegularExpression re(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWort> out;
    for (auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        out.append({m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                    m.captured(4).toDouble()});
    }
    return out;
}

// Lines of a page (line k has its top at k x the line height) that carry
// columns, and where the columns start, in twips of the printable area (the
// last entry: where the last column ends).
struct Raster {
    QList<int> zeilen;
    QList<double> spalten;
};

// The words on a grid's lines that reach into the column after the one they
// begin in ("'word' in Zeile k bis x, ..."). h is the line height in twips;
// the printable area begins randPt points from the sheet's edges (18 pt on
// the program's PDF printer). Lines of underscores (where the worker
// writes) are no text.
inline QStringList inNaechsteSpalte(const QList<PdfWort>& ws, double h, const QList<Raster>& raster, double randPt = 18)
{
    static const QRegularExpression strich(QStringLiteral("^_+$"));
    QStringList out;
    for (const PdfWort& w : ws) {
        if (strich.match(w.text).hasMatch()) continue;
        const double links = (w.xMin - randPt) * 20, rechts = (w.xMax - randPt) * 20;
        const int zeile = qRound((w.yMin - randPt) * 20 / h);
        for (const Raster& r : raster) {
            if (!r.zeilen.contains(zeile)) continue;
            int i = 0;
            while (i + 1 < r.spalten.size() && r.spalten[i + 1] <= links + 1) ++i;
            const double naechste = r.spalten.value(i + 1, r.spalten.last());
            if (rechts > naechste + 1)
                out << QStringLiteral("'%1' in Zeile %2 bis %3, die nächste Spalte beginnt bei %4")
                           .arg(w.text, QString::number(zeile), QString::number(rechts, 'f', 0), QString::number(naechste, 'f', 0));
        }
    }
    return out;
}

class PdfSheet {
public:
    explicit PdfSheet(QString name = QStringLiteral("blatt")) : name_(std::move(name))
    {
        file_ = dir_.filePath(name_ + QStringLiteral(".pdf"));
        print::setPdfFileChooser([this] { return file_; });
        previous_ = PrinterF::instance().setPrinterDevice(std::make_unique<print::QtPrinterDevice>(true));
        PrinterF::setPreviewRunner([](PrinterF& p) {
            p.txtSeiteVon->setText(QStringLiteral("1"));
            p.txtSeiteBis->setText(QString::number(p.DruckSeiten().size()));
            p.cmdDruckenVonBis_Click();
        });
    }
    ~PdfSheet()
    {
        PrinterF::setPreviewRunner({});
        print::setPdfFileChooser({});
        PrinterF::instance().setPrinterDevice(std::move(previous_));
    }
    PdfSheet(const PdfSheet&) = delete;
    PdfSheet& operator=(const PdfSheet&) = delete;

    QString file() const { return file_; }
    bool exists() const { return QFile::exists(file_); }

    // The text of every page, laid out as on the sheet.
    QString text() const
    {
        keep();
        return run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file_, QStringLiteral("-")});
    }
    int pages() const
    {
        const QString info = run(QStringLiteral("pdfinfo"), {file_});
        for (const QString& l : info.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("Pages:"))) return l.mid(6).trimmed().toInt();
        return 0;
    }

private:
    static QString run(const QString& program, const QStringList& args)
    {
        QProcess p;
        p.start(program, args);
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void keep() const
    {
        const QString out = qEnvironmentVariable("QOR_SHEETS");
        if (out.isEmpty() || !exists()) return;
        QDir().mkpath(out);
        const QString ziel = QDir(out).filePath(name_ + QStringLiteral(".pdf"));
        QFile::remove(ziel);
        QFile::copy(file_, ziel);
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"), file_,
                                         QDir(out).filePath(name_)});
    }

    QString name_;
    QTemporaryDir dir_;
    QString file_;
    std::unique_ptr<print::PrintDevice> previous_;
};

}  // namespace qortest
