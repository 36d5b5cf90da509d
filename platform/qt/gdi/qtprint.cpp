// Printing through Qt's print support. A printer device context draws on a
// QPrinter; without an installed printer every document goes to a PDF file.
// Qt's print support is reached through the library loaded at the first print.
#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>  // a printer is the paint device it derives from; its own functions are the library's
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "gdi/gdiimpl.h"
#include "gdi/qtdc.h"

using namespace port::gdi;

#ifndef IDOK
#define IDOK 1
#define IDCANCEL 2
#endif

namespace {

// Held as a Windows path and turned into a native one at each use. Empty means no folder was set.
CString g_printFolder;
// Set only after a document has finished well: a Windows path for a PDF, empty for a document sent
// to a real printer. A failed or aborted DC document leaves the former value.
CString g_lastPrintFile;
bool g_fileOnly = false;
port::PrintDialogHook g_hook = nullptr;

// Worked out anew on each call, so the answer may change between two documents. The flag comes
// first, so file-only mode never asks for the printer list here.
bool UsePrinter() { return !g_fileOnly && port::HasPrinter(); }

// The folder set by the program wins, then the environment variable, where an empty value counts
// as unset, then the documents folder, and last the home folder.
QString PrintFolder() {
  if (!g_printFolder.IsEmpty()) {
    return QString::fromStdString(port::NativePath(static_cast<LPCWSTR>(g_printFolder)));
  }
  if (const char* env = std::getenv("SUITE_PRINT_FOLDER"); env && *env) return QString::fromUtf8(env);
  QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return docs.isEmpty() ? QDir::homePath() : docs;
}

// A file name made from the document name: its last path part, with the
// characters that cannot stand in a file name replaced; an existing file is
// never overwritten.
QString PdfPathFor(const QString& docName) {
  // For example, "C:\Docs\a:b.txt" is cut to "a:b.txt", becomes "a_b.txt" and gives "a_b.txt.pdf";
  // if that exists, "a_b.txt (2).pdf" is tried next.
  QString base = docName;
  // Backslashes become slashes first, so that one cut at the last slash serves both kinds of path
  // and no separator is left in the name.
  base.replace('\\', '/');
  base = base.section('/', -1).trimmed();
  for (QChar& c : base) {
    if (c < QChar(0x20) || QStringLiteral(":*?\"<>|").contains(c)) c = '_';
  }
  // A blank name, or one that ends in a separator, arrives here empty.
  if (base.isEmpty() || base == "." || base == "..") base = QStringLiteral("Document");
  QDir dir(PrintFolder());
  dir.mkpath(QStringLiteral("."));
  QString path = dir.filePath(base + QStringLiteral(".pdf"));
  for (int n = 2; QFileInfo::exists(path); ++n) {
    path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
  }
  return path;
}

// Whether a PDF file is complete: it begins with its header and ends with
// its end-of-file mark.
bool IsCompletePdf(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly) || file.size() < 32) return false;
  const QByteArray head = file.read(5);
  // The tail is at most 1024 bytes: a 5000-byte file is read from offset 3976, a 500-byte file
  // from 0. The mark may stand anywhere in the tail, so a line end after it does no harm.
  const qint64 nTail = std::min<qint64>(file.size(), 1024);
  if (!file.seek(file.size() - nTail)) return false;
  return head == "%PDF-" && file.read(nTail).contains("%%EOF");
}

// Fractions of a unit are dropped. Must run again whenever the page layout changes, because the DC
// keeps its own copy of the size.
void UpdateDeviceSize(Dc* d) {
  const QRectF page = port::qt::PrintSupport()->PageRect(*d->printer);
  d->deviceSize = QSize(static_cast<int>(page.width()), static_cast<int>(page.height()));
}

// Returns null when the print support is missing. For a PDF no file name is chosen yet; that waits
// until StartDocW, when the document name is known.
HDC NewPrinterDc(const QString& printerName) {
  port::qt::EnsureApplication();
  port::qt::CPrintSupport* support = port::qt::PrintSupport();
  if (!support) return nullptr;
  Dc* d = NewDc(Dc::Type::Printer);
  d->printer.reset(support->NewPrinter());
  if (UsePrinter()) {
    if (!printerName.isEmpty()) support->SetPrinterName(*d->printer, printerName);
  } else {
    support->SetPdfOnA4(*d->printer);
  }
  // Resolution and page size are read only after the printer or the PDF format has been chosen, so
  // they describe the final setup.
  d->dpiX = support->Resolution(*d->printer);
  d->dpiY = d->dpiX;
  UpdateDeviceSize(d);
  d->technology = DT_RASPRINTER;
  d->bitsPixel = 24;
  // The handle carries the address of the Object base, hence the cast to Object before the cast to
  // a handle.
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

// Gives null for a handle that is no printer DC, which the callers turn into SP_ERROR or false.
Dc* PrinterDc(HDC hdc) {
  Dc* d = GetDc(hdc);
  return d && d->type == Dc::Type::Printer && d->printer ? d : nullptr;
}

}  // namespace

port::qt::CPrintSupport* port::qt::PrintSupport() {
  // Runs once, at the first call. A failure is remembered as well: later calls return null without
  // another attempt or message.
  static CPrintSupport* const s_pSupport = []() -> CPrintSupport* {
    HMODULE hLibrary = LoadLibraryW(L"mfcprint");
    // Module handles are the loader's handles.
    const auto entry = hLibrary ? reinterpret_cast<CPrintSupport* (*)()>(dlsym(hLibrary, "PortPrintSupport")) : nullptr;
    if (!entry) {
      // Reading the message also clears it, so it is kept in a variable. It may be null, and then
      // the line ends without a colon.
      const char* szError = dlerror();
      std::fprintf(stderr, "mfcgdi: the print support library could not be loaded%s%s\n", szError ? ": " : "",
                   szError ? szError : "");
      return nullptr;
    }
    return entry();
  }();
  return s_pSupport;
}

void port::qt::PrinterDeleter::operator()(QPrinter* pPrinter) const {
  // A printer exists only where the print support was loaded.
  if (pPrinter) PrintSupport()->DeletePrinter(pPrinter);
}

// Gives a printer without a DC, or null without print support. For a PDF the final file name is
// set at once, with no temporary file between; DocumentPrinted reads that name back.
port::qt::PrinterPtr port::qt::NewDocumentPrinter(const QString& docName) {
  port::qt::EnsureApplication();
  CPrintSupport* support = PrintSupport();
  if (!support) return nullptr;
  PrinterPtr printer(support->NewPrinter());
  support->SetDocName(*printer, docName);
  if (!UsePrinter()) {
    support->SetPdfOnA4(*printer);
    support->SetOutputFileName(*printer, PdfPathFor(docName));
  }
  return printer;
}

void port::qt::DocumentPrinted(const QPrinter& printer) {
  CPrintSupport* support = PrintSupport();
  const QString file = support->IsPdf(printer) ? support->OutputFileName(printer) : QString();
  g_lastPrintFile = file.isEmpty() ? CString() : CString(port::WindowsPath(file.toStdString()).c_str());
}

// Makes a PDF even where a printer is installed. The path is only stored here; StartDocW uses it
// unless the document info names an output file.
HDC port::CreatePdfDC(const CString& path) {
  if (path.IsEmpty()) return nullptr;
  port::qt::EnsureApplication();
  port::qt::CPrintSupport* support = port::qt::PrintSupport();
  if (!support) return nullptr;
  Dc* d = NewDc(Dc::Type::Printer);
  d->printer.reset(support->NewPrinter());
  support->SetPdfOnA4(*d->printer);
  // Set before UpdateDeviceSize, so that the size is measured in full-page mode.
  support->SetFullPage(*d->printer, true);
  d->pdfTarget = QString::fromStdString(port::NativePath(static_cast<LPCWSTR>(path)));
  d->dpiX = support->Resolution(*d->printer);
  d->dpiY = d->dpiX;
  UpdateDeviceSize(d);
  d->technology = DT_RASPRINTER;
  d->bitsPixel = 24;
  return reinterpret_cast<HDC>(static_cast<Object*>(d));
}

bool port::SetPageLandscape(HDC hdc, bool bLandscape) {
  Dc* d = PrinterDc(hdc);
  if (!d) return false;
  const QPageLayout::Orientation o = bLandscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  // An unchanged orientation succeeds even while a document runs on a real printer.
  if (d->printer->pageLayout().orientation() == o) return true;
  // Qt's PDF writer takes a new layout for its next page; a printer only
  // while no document runs.
  port::qt::CPrintSupport* support = port::qt::PrintSupport();
  if (d->docStarted && !support->IsPdf(*d->printer)) return false;
  if (!support->SetPageOrientation(*d->printer, o)) return false;
  // The size changes at once, while a PDF page already begun keeps its layout, so the call belongs
  // between EndPage and StartPage. The first page begins in StartDocW, so its orientation has to
  // be set before that.
  UpdateDeviceSize(d);
  return true;
}

bool port::HasPrinter() {
  port::qt::EnsureApplication();
  port::qt::CPrintSupport* support = port::qt::PrintSupport();
  return support && !support->PrinterNames().isEmpty();
}

void port::SetPrintToFileFolder(const CString& folder) { g_printFolder = folder; }
CString port::LastPrintFile() { return g_lastPrintFile; }
// Affects printers made afterwards; a DC that exists keeps the printer or PDF format it was made
// with.
void port::SetPrintToFileOnly(bool bOnly) { g_fileOnly = bOnly; }
void port::SetPrintDialogHook(PrintDialogHook hook) { g_hook = hook; }

int StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  Dc* d = PrinterDc(hdc);
  // A second start is refused and leaves the running document untouched.
  if (!d || d->docStarted) return SP_ERROR;
  const QString name = lpdi && lpdi->lpszDocName ? QString::fromWCharArray(lpdi->lpszDocName) : QStringLiteral("Document");
  port::qt::CPrintSupport* support = port::qt::PrintSupport();
  support->SetDocName(*d->printer, name);
  d->printFile.clear();
  if (support->IsPdf(*d->printer)) {
    // The output file named by the caller comes first, then the path given to CreatePdfDC, then a
    // free name in the print folder.
    if (lpdi && lpdi->lpszOutput && *lpdi->lpszOutput) {
      d->printFile = QString::fromStdString(port::NativePath(lpdi->lpszOutput));
    } else if (!d->pdfTarget.isEmpty()) {
      d->printFile = d->pdfTarget;
    } else {
      d->printFile = PdfPathFor(name);
    }
    // The document is written beside its file and takes its place at EndDoc.
    d->printSave = std::make_unique<port::SaveTemporary>(d->printFile.toStdString());
    if (d->printSave->Error() != ERROR_SUCCESS) {
      SetLastError(d->printSave->Error());
      d->printSave.reset();
      return SP_ERROR;
    }
    // Qt gets the temporary path, while printFile keeps the final one. This has to precede
    // begin(), which starts the output.
    support->SetOutputFileName(*d->printer, QString::fromStdString(d->printSave->Path()));
  }
  d->own = std::make_unique<QPainter>();
  if (!d->own->begin(d->printer.get())) {
    d->own.reset();
    d->printSave.reset();
    return SP_ERROR;
  }
  // The flags are set only once the painter runs, so after a failure above the DC can be started
  // again.
  d->docStarted = true;
  d->pageStarted = false;
  d->pagePainted = false;
  return 1;
}

int StartPage(HDC hdc) {
  Dc* d = PrinterDc(hdc);
  if (!d || !d->docStarted || d->pageStarted) return SP_ERROR;
  // The painter began the first page; later pages are new ones.
  if (d->pagePainted && !port::qt::PrintSupport()->NewPage(*d->printer)) return SP_ERROR;
  d->pageStarted = true;
  d->pagePainted = true;
  return 1;
}

// Only closes the bracket. The sheet is changed by the next StartPage, so no blank page follows
// the last one.
int EndPage(HDC hdc) {
  Dc* d = PrinterDc(hdc);
  if (!d || !d->pageStarted) return SP_ERROR;
  d->pageStarted = false;
  return 1;
}

int EndDoc(HDC hdc) {
  Dc* d = PrinterDc(hdc);
  if (!d || !d->docStarted) return SP_ERROR;
  // Cleared before anything can fail, so the DC accepts a new document whatever the outcome.
  d->docStarted = false;
  d->pageStarted = false;
  // The painter has to end first, since that completes the file examined below.
  bool ok = d->own && d->own->end();
  d->own.reset();
  if (d->printSave) {
    // Qt's PDF writer does not report a failed write (a full disk): only a
    // complete file, one that ends with its end-of-file mark, is kept.
    ok = ok && IsCompletePdf(d->printSave->Path());
    // An incomplete file is never committed, and the caller finds ERROR_DISK_FULL through
    // GetLastError.
    const DWORD error = ok ? d->printSave->Commit() : ERROR_DISK_FULL;
    d->printSave.reset();
    if (error != ERROR_SUCCESS) {
      SetLastError(error);
      ok = false;
    }
  }
  if (!ok) return SP_ERROR;
  g_lastPrintFile = d->printFile.isEmpty() ? CString() : CString(port::WindowsPath(d->printFile.toStdString()).c_str());
  return 1;
}

int AbortDoc(HDC hdc) {
  Dc* d = PrinterDc(hdc);
  if (!d || !d->docStarted) return SP_ERROR;
  // Abort comes while the painter is still active; ending the painter first would finish the job
  // normally.
  port::qt::PrintSupport()->Abort(*d->printer);
  if (d->own && d->own->isActive()) d->own->end();
  d->own.reset();
  d->docStarted = false;
  d->pageStarted = false;
  // Nothing of an aborted document stays behind; a file it was to replace stays.
  d->printSave.reset();
  return 1;
}

int CDC::StartDoc(LPDOCINFO lpDocInfo) { return ::StartDocW(m_hDC, lpDocInfo); }
int CDC::StartDoc(LPCTSTR lpszDocName) {
  // The zeroed structure leaves lpszOutput null, so StartDocW picks the destination itself.
  DOCINFO di{};
  di.cbSize = sizeof(di);
  di.lpszDocName = lpszDocName;
  return ::StartDocW(m_hDC, &di);
}
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }

// ---------------------------------------------------------------------------
// CPrintDialog

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : m_bPrintSetupOnly(bPrintSetupOnly), m_pParentWnd(pParentWnd) {
  m_pd.lStructSize = sizeof(m_pd);
  // PD_RETURNDC is always added, so DoModal makes a DC unless the hook clears the flag.
  m_pd.Flags = dwFlags | PD_RETURNDC | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
  m_pd.nCopies = 1;
  m_pd.nFromPage = 1;
  m_pd.nToPage = 1;
  m_pd.nMinPage = 1;
  m_pd.nMaxPage = 0xFFFF;
}

CPrintDialog::~CPrintDialog() {
  // A printer DC that nobody took stays the dialog's.
  (void)m_pParentWnd;
}

INT_PTR CPrintDialog::DoModal() {
  // Without a hook the dialog counts as accepted. The hook may alter the dialog's settings, which
  // is why the flags are tested and the DC is made only afterwards.
  const INT_PTR answer = g_hook ? g_hook(*this) : IDOK;
  if (answer != IDOK) return answer;
  if (m_pd.Flags & PD_RETURNDC) m_pd.hDC = CreatePrinterDC();
  return IDOK;
}

// Makes the DC without calling the hook.
BOOL CPrintDialog::GetDefaults() {
  m_pd.hDC = CreatePrinterDC();
  return m_pd.hDC != nullptr;
}

HDC CPrintDialog::GetPrinterDC() const { return m_pd.hDC; }

HDC CPrintDialog::CreatePrinterDC() {
  QString name;
  if (UsePrinter()) {
    port::qt::CPrintSupport* support = port::qt::PrintSupport();
    // A device name already set wins over the default printer.
    name = m_strDevice.IsEmpty() ? support->DefaultPrinterName() : QString::fromWCharArray(m_strDevice);
    // The list has an entry here, because UsePrinter has just found it not empty.
    if (name.isEmpty()) name = support->PrinterNames().front();
    // Written back so that GetDeviceName reports the printer actually chosen.
    m_strDevice = CString(name.toStdWString().c_str());
  } else {
    m_strDevice = L"PDF";
  }
  return NewPrinterDc(name);
}

CString CPrintDialog::GetDeviceName() const { return m_strDevice; }
CString CPrintDialog::GetDriverName() const { return UsePrinter() ? CString(L"winspool") : CString(L"PDF"); }
CString CPrintDialog::GetPortName() const { return UsePrinter() ? CString(L"CUPS") : CString(L"FILE:"); }
int CPrintDialog::GetCopies() const { return m_pd.nCopies; }
BOOL CPrintDialog::PrintAll() const { return !PrintRange() && !PrintSelection(); }
BOOL CPrintDialog::PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
BOOL CPrintDialog::PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
// The page numbers count only with PD_PAGENUMS: with nFromPage 3 the answer is 3 if the flag is
// set, otherwise -1.
int CPrintDialog::GetFromPage() const { return PrintRange() ? m_pd.nFromPage : -1; }
int CPrintDialog::GetToPage() const { return PrintRange() ? m_pd.nToPage : -1; }
