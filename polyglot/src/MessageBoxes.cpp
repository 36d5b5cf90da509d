// Message boxes whose standard buttons carry translated captions: a one-shot
// thread hook renames Yes, No, Cancel and OK of the next activated window.
#include "LanguageStore.h"
#include "Polyglot.h"
#include "afxwin.h"

namespace {

HHOOK s_hButtonHook = nullptr;  // the most recently installed button hook

LRESULT CALLBACK ButtonHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
  if (nCode != HCBT_ACTIVATE) {
    CallNextHookEx(s_hButtonHook, nCode, wParam, lParam);
    return 0;
  }
  HWND hWnd = reinterpret_cast<HWND>(wParam);
  static const struct {
    int nID;
    const wchar_t* pszKey;
  } kButtons[] = {{IDYES, L"\"Yes\""}, {IDNO, L"\"No\""}, {IDCANCEL, L"\"Cancel\""}, {IDOK, L"\"Ok\""}};
  for (const auto& button : kButtons)
    if (GetDlgItem(hWnd, button.nID)) SetDlgItemTextW(hWnd, button.nID, Translate(button.pszKey));
  UnhookWindowsHookEx(s_hButtonHook);
  s_hButtonHook = nullptr;
  return 0;
}

}  // namespace

int _TRS_MessageBox(HWND hOwner, const wchar_t* lpszText, const wchar_t* lpszCaption, UINT nType) {
  HHOOK hHook = SetWindowsHookExW(WH_CBT, ButtonHookProc, nullptr, GetCurrentThreadId());
  s_hButtonHook = hHook;
  const int nResult = MessageBoxW(hOwner, lpszText, lpszCaption, nType);
  // A box that never became active leaves its hook behind; it must not rename
  // the buttons of some later window.
  if (hHook && s_hButtonHook == hHook) {
    UnhookWindowsHookEx(hHook);
    s_hButtonHook = nullptr;
  }
  return nResult;
}

int _TRS_MessageBox(const wchar_t* lpszText, const wchar_t* lpszCaption, UINT nType) {
  return _TRS_MessageBox(nullptr, lpszText, lpszCaption, nType);
}

void _TRS_AfxMessageBox(const wchar_t* lpszText, const wchar_t* lpszCaption) {
  _TRS_MessageBox(nullptr, lpszText, lpszCaption, MB_OK);
}
