#include "DesignMessageBoxes.h"

#include "Bitmaps.h"
#include "DocumentOpeners.h"
#include "FileTools.h"
#include "Language.h"
#include "MainWindowServices.h"
#include "ProductDb.h"
#include "win/paths.h"

namespace {

// The hook that the last _TRS_MessageBox installed, and what translates the
// buttons of its box.
HHOOK s_hMessageBoxHook = nullptr;
CString (*s_pfnButtonText)(CString) = TranslateString;

// Translates the standard buttons of the message box at its activation, then
// removes itself.
LRESULT CALLBACK MessageBoxButtonHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode == HCBT_ACTIVATE) {
    static const struct {
      int nId;
      const wchar_t* szKey;
    } s_buttons[] = {{IDYES, L"\"Yes\""}, {IDNO, L"\"No\""}, {IDCANCEL, L"\"Cancel\""}, {IDOK, L"\"Ok\""}};
    HWND hBox = reinterpret_cast<HWND>(wParam);
    for (const auto& button : s_buttons)
      if (GetDlgItem(hBox, button.nId)) SetDlgItemTextW(hBox, button.nId, s_pfnButtonText(button.szKey));
    UnhookWindowsHookEx(s_hMessageBoxHook);
  } else {
    CallNextHookEx(s_hMessageBoxHook, nCode, wParam, lParam);
  }
  return 0;
}

}  // namespace

inline namespace corsel_design {

int _TRS_MessageBox(HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return MessageBoxTranslatedBy(TranslateString, hWnd, lpszText, lpszCaption, nType);
}

int _TRS_MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
  return _TRS_MessageBox(nullptr, lpszText, lpszCaption, nType);
}

}  // namespace corsel_design

int MessageBoxTranslatedBy(CString (*pfnTranslate)(CString), HWND hWnd, LPCTSTR lpszText, LPCTSTR lpszCaption,
                           UINT nType) {
  // A box of work made from a product database that changed meanwhile says
  // that instead (ProductDb.h).
  CString szInstead;
  switch (CProductDataWatch::ForBox((nType & MB_TYPEMASK) == MB_OK, szInstead)) {
    case CProductDataWatch::Box::LeftOut: return IDOK;
    case CProductDataWatch::Box::Replaced: lpszText = szInstead.GetString(); break;
    case CProductDataWatch::Box::Shown: break;
  }
  s_pfnButtonText = pfnTranslate != nullptr ? pfnTranslate : TranslateString;
  s_hMessageBoxHook = SetWindowsHookExW(WH_CBT, MessageBoxButtonHookProc, nullptr, GetCurrentThreadId());
  return MessageBoxW(hWnd, lpszText, lpszCaption, nType);
}

void _TRS_AfxMessageBox(LPCTSTR lpszText, int bWarning) {
  _TRS_MessageBox(nullptr, lpszText, GetSoftwareTitle(), MB_OK | (bWarning ? MB_ICONWARNING : MB_ICONERROR));
}

void _3MessageBox(CString szText) { _TRS_AfxMessageBox(szText, 0); }

int MessageQuery(HWND hWnd, CString szCaption, CString szText) {
  return _TRS_MessageBox(hWnd, szText, szCaption, MB_OKCANCEL | MB_ICONQUESTION) == IDOK ? 1 : 0;
}

// Type 0x21 shows the notice dialog and 0x23 the query dialog of the main
// window. Other types show the standard box, so no message is ever answered
// without being seen.
int _MessageBox(HWND hWnd, CString szCaption, CString szText, UINT nType) {
  if (nType == (MB_OKCANCEL | MB_ICONQUESTION)) return ShowNoticeDlg(szCaption, szText);
  if (nType == (MB_YESNOCANCEL | MB_ICONQUESTION)) return ShowQueryDlg(szCaption, szText);
  return _TRS_MessageBox(hWnd, szText, szCaption, nType);
}

namespace {

// The box that tells where a written document is, under its head line.
void ShowWhereDocumentIs(const CString& szHead, const CString& szWritten) {
  _TRS_AfxMessageBox(szHead + L"\n" + CString(port::DisplayPath(szWritten.str()).c_str()), 1);
}

}  // namespace

void ShowUnopenedDocument(const CString& szWritten, const CString& szNotShown) {
  if (szWritten.IsEmpty() || !FileExists(szWritten)) {
    if (!szNotShown.IsEmpty()) _3MessageBox(szNotShown);
    return;
  }
  ShowWhereDocumentIs(TranslateString(L"No program on this computer could open the document. It is saved as:"),
                      szWritten);
}

CString FileWriteFailure(const CString& szPath, DWORD nError, bool bFolderMade) {
  CString szText;
  szText.Format(TranslateString(L"\"The file %s could not be written.\"").GetString(),
                port::DisplayPath(szPath.str()).c_str());
  // Without an error there is no reason to add.
  return nError == ERROR_SUCCESS ? szText : szText + L" " + WriteFailureReason(nError, bFolderMade);
}

void ShowFileWriteFailure(const CString& szPath, DWORD nError, bool bFolderMade) {
  _3MessageBox(FileWriteFailure(szPath, nError, bFolderMade));
}

void ShowDocumentNotShown(const CString& szWritten, const CString& szNotWritten, DWORD nError) {
  if (szWritten.IsEmpty() || nError != ERROR_SUCCESS)
    ShowFileWriteFailure(szNotWritten, nError);
  else
    ShowUnopenedDocument(szWritten, CString());
}

void ShowWrittenFile(const CString& szPath) {
  if (!widgetry_documents::HandToOpener(szPath)) ShowUnopenedDocument(szPath, CString());
}

namespace {

// A document handed to the desktop's opener that no program took, told when
// the opener ends (the program went on meanwhile): the same box as at once.
void ShowLateUnopenedDocument(const CString& szWritten) { ShowUnopenedDocument(szWritten, CString()); }

[[maybe_unused]] const bool s_bUnopenedTold = (widgetry_documents::SetUnopenedHandler(&ShowLateUnopenedDocument), true);

}  // namespace

CString GetSoftwareTitle() {
  CString szName = g_pLanguage ? g_pLanguage->_GETString(L"VRF selection software", CString())
                               : CString(L"VRF selection software");
  CString szFile = FilePath() + L"\\version.ini";
  wchar_t szVersion[MAX_PATH] = {0};
  GetPrivateProfileStringW(L"Software info", L"Version ", L"", szVersion, MAX_PATH, szFile);
  CString szTitle;
  szTitle.Format(L"%s %s", szName.GetString(), szVersion);
  return szTitle;
}

CString AddAmperSign(CString szValue) {
  if (!szValue.IsEmpty() && (szValue.Right(1) == L"A" || szValue.Right(1) == L"a")) return szValue;
  return szValue + L"A";
}

void SortStringArrayByNumber(CStringArray& arr) {
  for (INT_PTR i = 0; i + 1 < arr.GetSize(); i++)
    for (INT_PTR j = i + 1; j < arr.GetSize(); j++)
      if (_wtoi(arr[j]) < _wtoi(arr[i])) {
        CString t = arr[i];
        arr[i] = arr[j];
        arr[j] = t;
      }
}
