// Qt's print support behind a small interface. It lies in a library of its own
// (mfcprint) that is loaded when a program first prints: most starts never
// print, and loading Qt's print support with the program cost every start its
// share of the loader's symbol work. The drawing and window layers reach a
// QPrinter only through this interface; painting on it (QPainter, a text
// document's print) goes through the paint device it is.
#pragma once

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace port::qt {

class CPrintSupport {
 public:
  // A new printer of high resolution on the default printer; the caller owns it.
  virtual QPrinter* NewPrinter() = 0;
  virtual void SetPrinterName(QPrinter& printer, const QString& name) = 0;
  // Makes the printer write a PDF file on A4 paper.
  virtual void SetPdfOnA4(QPrinter& printer) = 0;
  virtual bool IsPdf(const QPrinter& printer) = 0;
  virtual void SetFullPage(QPrinter& printer, bool bFull) = 0;
  virtual void SetDocName(QPrinter& printer, const QString& name) = 0;
  virtual void SetOutputFileName(QPrinter& printer, const QString& file) = 0;
  virtual QString OutputFileName(const QPrinter& printer) = 0;
  virtual int Resolution(const QPrinter& printer) = 0;
  // The printable area and the whole paper, in device pixels.
  virtual QRectF PageRect(const QPrinter& printer) = 0;
  virtual QRectF PaperRect(const QPrinter& printer) = 0;
  virtual bool SetPageOrientation(QPrinter& printer, QPageLayout::Orientation orientation) = 0;
  virtual bool NewPage(QPrinter& printer) = 0;
  virtual bool Abort(QPrinter& printer) = 0;
  // The installed printers and the default one ("" when there is none).
  virtual QStringList PrinterNames() = 0;
  virtual QString DefaultPrinterName() = 0;
  // Qt's print preview of what paint draws on the printer it is given; true
  // when the user printed.
  virtual bool Preview(QPrinter& printer, QWidget* pParent, const std::function<void(QPrinter*)>& paint) = 0;
  // A printer made by NewPrinter.
  virtual void DeletePrinter(QPrinter* pPrinter) = 0;

 protected:
  ~CPrintSupport() = default;
};

// The print support, loaded at the first call; null when its library cannot be
// loaded (the reason is written to the error output once).
CPrintSupport* PrintSupport();

// Owns a printer made by the print support.
struct PrinterDeleter {
  void operator()(QPrinter* pPrinter) const;
};
using PrinterPtr = std::unique_ptr<QPrinter, PrinterDeleter>;

}  // namespace port::qt

// The library's entry, found by name when it is loaded.
extern "C" port::qt::CPrintSupport* PortPrintSupport();
