// MFC's common dialogs: the file open and save dialog and the folder picker. Both
// ask the modal responder when one is installed (see port/responder.h).
#pragma once

#include <vector>

#include "afxwin.h"
#include "shlobj.h"

// Declares the file dialogs and the option bits and structure behind them. A caller constructs a
// dialog, adjusts m_ofn if needed, runs DoModal and, after IDOK, reads the chosen path through the
// getters. The folder picker derives from the file dialog and replaces DoModal, so the same
// getters are available on it.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000

typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  // Size of the lpstrFile buffer in characters; it has to hold every chosen name when
  // OFN_ALLOWMULTISELECT is set.
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
} OPENFILENAMEW, OPENFILENAME, *LPOPENFILENAMEW, *LPOPENFILENAME;

class CFileDialog : public CCmdTarget {
  DECLARE_DYNAMIC(CFileDialog)

 public:
  // The filter is MFC's: "Text (*.txt)|*.txt|All Files (*.*)|*.*||".
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);
  ~CFileDialog() override;

  // Public so that callers can change it between construction and DoModal. The braces zero it,
  // which makes unset pointers null.
  OPENFILENAME m_ofn{};

  // IDOK with a chosen path, IDCANCEL otherwise.
  virtual INT_PTR DoModal();
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  // With several files chosen, loop while the position is not null; GetNextPathName returns one
  // path and moves the position on.
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  // A constant: the answer does not depend on OFN_READONLY in m_ofn.Flags.
  BOOL GetReadOnlyPref() const { return FALSE; }

 protected:
  BOOL m_bOpenFileDialog;
  CString m_strDefExt;
  CString m_strFileName;
  CString m_strFilter;  // with '|' separators as given
  CWnd* m_pParentWnd;
  std::vector<CString> m_paths;
  std::wstring m_fileBuffer;
};

// Being a CFileDialog, it can be passed wherever one is expected, and the virtual DoModal still
// runs the folder version.
class CFolderPickerDialog : public CFileDialog {
  DECLARE_DYNAMIC(CFolderPickerDialog)

 public:
  explicit CFolderPickerDialog(LPCTSTR lpszFolder = nullptr, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr,
                               DWORD dwSize = 0);
  ~CFolderPickerDialog() override;
  INT_PTR DoModal() override;

 private:
  CString m_strFolder;
};
