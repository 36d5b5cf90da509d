// CException: the base of MFC's exception classes.
#pragma once

#include "afxobj.h"

class CException : public CObject {
  DECLARE_DYNAMIC(CException)

 public:
  // An exception made with auto-delete (the default) is freed by Delete.
  explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
  ~CException() override = default;

  // Frees the exception when it was made on the heap with auto-delete.
  void Delete();

  // Copies the message (at most nMaxError - 1 characters and a terminator) into
  // lpszError; TRUE when there is a message. The base class has none.
  virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, UINT* pnHelpContext = nullptr) const;
  // Shows the message (GetErrorMessage, else a general text) in a message box of
  // the given style and returns the button chosen; 0 when nothing can show it.
  virtual int ReportError(UINT nType = 0 /* MB_OK */, UINT nMessageID = 0);

 protected:
  BOOL m_bAutoDelete;
};

namespace port {
// The window layer installs the function that shows ReportError's message box.
typedef int (*FnReportError)(LPCTSTR lpszText, UINT nType);
void SetExceptionReporter(FnReportError pfn);
}  // namespace port
