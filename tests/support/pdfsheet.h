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
#pragma once

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>

#include "print/PrinterF.h"
#include "print/printdevice.h"

namespace qortest {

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
