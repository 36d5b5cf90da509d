// The web-browser control ("Shell.Explorer.2") and its dispatch wrapper, as a
// rich-text browser: HTML files and MIME web archives (".mht": the HTML part
// with the pictures the archive carries) show inside the window; a path that
// does not exist shows the browser's own error page.
#pragma once

#include "afxwin.h"
#include "win/oleauto.h"

#define WEBBROWSER_CLASS L"Shell.Explorer.2"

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
  // What the page shows, as plain text, and how many pictures it holds.
  CString GetDocumentText() const;
  int GetImageCount() const;
};

// The browser class of the suite's windows; it adds nothing to the wrapper.
class CMyWebBrowser : public CWebBrowser2 {
 public:
  CMyWebBrowser() = default;
};
