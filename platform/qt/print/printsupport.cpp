// Qt's print support for the drawing and window layers, loaded when a program
// first prints (see gdi/printsupport.h).
#include "gdi/printsupport.h"

#include <QCoreApplication>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Thin forwarding to QPrinter and its helpers, so that callers reach Qt's print classes through
// the CPrintSupport interface alone. It holds no state; each call works on the printer it is
// given.
class CQtPrintSupport final : public port::qt::CPrintSupport {
 public:
  // The caller owns the printer and gives it back through DeletePrinter.
  QPrinter* NewPrinter() override { return new QPrinter(QPrinter::HighResolution); }
  void SetPrinterName(QPrinter& printer, const QString& name) override { printer.setPrinterName(name); }
  void SetPdfOnA4(QPrinter& printer) override {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
  }
  bool IsPdf(const QPrinter& printer) override { return printer.outputFormat() == QPrinter::PdfFormat; }
  void SetFullPage(QPrinter& printer, bool bFull) override { printer.setFullPage(bFull); }
  void SetDocName(QPrinter& printer, const QString& name) override { printer.setDocName(name); }
  void SetOutputFileName(QPrinter& printer, const QString& file) override { printer.setOutputFileName(file); }
  QString OutputFileName(const QPrinter& printer) override { return printer.outputFileName(); }
  int Resolution(const QPrinter& printer) override { return printer.resolution(); }
  // In device pixels at the printer's resolution, the same units as Resolution counts per inch.
  QRectF PageRect(const QPrinter& printer) override { return printer.pageRect(QPrinter::DevicePixel); }
  QRectF PaperRect(const QPrinter& printer) override { return printer.paperRect(QPrinter::DevicePixel); }
  bool SetPageOrientation(QPrinter& printer, QPageLayout::Orientation orientation) override {
    return printer.setPageOrientation(orientation);
  }
  bool NewPage(QPrinter& printer) override { return printer.newPage(); }
  bool Abort(QPrinter& printer) override { return printer.abort(); }
  QStringList PrinterNames() override { return QPrinterInfo::availablePrinterNames(); }
  QString DefaultPrinterName() override { return QPrinterInfo::defaultPrinterName(); }
  // Blocks until the dialog closes. The dialog may ask for painting several times, so paint must
  // be able to run repeatedly and draw the whole document each time.
  bool Preview(QPrinter& printer, QWidget* pParent, const std::function<void(QPrinter*)>& paint) override {
    QPrintPreviewDialog preview(&printer, pParent);
    // The title names the document being previewed.
    const QString title = QCoreApplication::translate("QPrintPreviewDialog", "Print Preview");
    preview.setWindowTitle(printer.docName().isEmpty() ? title : title + QStringLiteral(" - ") + printer.docName());
    bool bPainted = false;
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* p) {
      paint(p);
      bPainted = true;
    });
    // Accepting alone is not enough: the result is true only if the pages were also painted at
    // least once.
    return preview.exec() == QDialog::Accepted && bPainted;
  }
  // Deletes in the library that allocated the printer, the counterpart of NewPrinter.
  void DeletePrinter(QPrinter* pPrinter) override { delete pPrinter; }
};

}  // namespace

// C linkage keeps the exported name plain, so that it can be looked up by name. The object is
// static: callers must not delete it.
extern "C" port::qt::CPrintSupport* PortPrintSupport() {
  static CQtPrintSupport s_support;
  return &s_support;
}
