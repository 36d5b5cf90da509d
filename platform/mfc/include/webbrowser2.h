// The web-browser control ("Shell.Explorer.2") and its dispatch wrapper, as a
// rich-text browser: HTML files and MIME web archives (".mht": the HTML part
// with the pictures the archive carries) show inside the window; a path that
// does not exist, or a file that cannot be read whole, shows the browser's
// own error page. A long page comes in while the window goes on: its start
// shows at once, the rest follows from the event loop (GetBusy says so).
#pragma once

#include "afxwin.h"
#include "win/oleauto.h"

#define WEBBROWSER_CLASS L"Shell.Explorer.2"

// The commands of ExecWB that the browser carries out, and how it asks.
#define OLECMDID_PRINT 6
#define OLECMDID_PRINTPREVIEW 7
#define OLECMDEXECOPT_DODEFAULT 0
#define OLECMDEXECOPT_PROMPTUSER 1
#define OLECMDEXECOPT_DONTPROMPTUSER 2

class CWebBrowser2 : public CWnd {
  DECLARE_DYNAMIC(CWebBrowser2)

 public:
  CWebBrowser2() = default;
  ~CWebBrowser2() override;

  BOOL Create(LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  // Shows the document at a path (Windows form) or "file:" address; the
  // other arguments of the control are not used.
  void Navigate(LPCTSTR lpszURL, VARIANT* Flags = nullptr, VARIANT* TargetFrameName = nullptr,
                VARIANT* PostData = nullptr, VARIANT* Headers = nullptr);
  CString GetLocationURL() const;
  // Print preview (OLECMDID_PRINTPREVIEW): the page as it will print, asked
  // through the modal responder as a print request; printing it goes to the
  // printer, or to a new PDF file when there is none (port::LastPrintFile).
  // OLECMDID_PRINT prints without the preview. Other commands do nothing.
  void ExecWB(long cmdID, long cmdexecopt, VARIANT* pvaIn, VARIANT* pvaOut);
  // What the page shows, as plain text, and how many pictures it holds; both
  // bring in what is left of the page first, as a print does.
  CString GetDocumentText() const;
  int GetImageCount() const;
  // TRUE while the page shown is still coming in.
  BOOL GetBusy() const;
};

namespace port {
// The pages read off the event loop in the whole process, for tests and
// benchmarks: the readings that still hold a page, wanted or dropped; the
// threads reading; the pieces of pages read since the program began.
struct SPageReadings {
  int nPages = 0;
  int nThreads = 0;
  long nPieces = 0;
  long nPictures = 0;  // picture files read to be painted
};
SPageReadings PageReadings();
// While held, no reading begins a piece.
void HoldPageReadings(bool bHold);
// While held (work on the window's thread that lets the window answer
// between its steps), the views' pages are not laid out from the event loop:
// its passes go to what the person does, and the work is not drawn out by a
// page's layout. Holds nest; the layouts go on when the last one ends.
void HoldPageLayouts(bool bHold);
}  // namespace port

// The browser class of the suite's windows; it adds nothing to the wrapper.
class CMyWebBrowser : public CWebBrowser2 {
 public:
  CMyWebBrowser() = default;
};
