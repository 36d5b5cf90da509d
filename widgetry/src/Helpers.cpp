// Helper functions for dialog code.
#include "WidgetryHelpers.h"

#include <cmath>
#include <set>

#include "FileTools.h"
#include "Polyglot.h"
#include "ReportCtrl.h"
#include "SmallControls.h"
#include "afxcmn.h"
#include "shlobj.h"
#include "win/crt.h"
#include "win/files.h"
#include "win/shell.h"

int MessageBoxNotice(CString strText, CString strCaption) {
  return _TRS_MessageBox(nullptr, strText, strCaption, MB_OKCANCEL | MB_ICONQUESTION);
}

// Items are compared as numbers: one that reads 108 once the sign is removed matches a dValue of
// 108.00005, as the difference is under 0.0001. The first match is selected; without one the
// selection is untouched and 0 is returned.
int UpdateCmbBox(double dValue, CComboBox& combo) {
  const int nCount = combo.GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    combo.GetLBText(i, strItem);
    strItem.Remove(L'\u0424');  // the diameter sign in front of pipe sizes
    if (std::fabs(_wtof(strItem) - dValue) < 0.0001) {
      combo.SetCurSel(i);
      return 1;
    }
  }
  return 0;
}

int UpdateCmbBox(CString strText, CComboBox& combo) {
  const int nCount = combo.GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    combo.GetLBText(i, strItem);
    if (strItem == strText) {
      combo.SetCurSel(i);
      return 1;
    }
  }
  return 0;
}

int UpdateListBox(CString strText, CListBox& list) {
  const int nCount = list.GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    list.GetText(i, strItem);
    if (strItem == strText) {
      list.SetCurSel(i);
      return 1;
    }
  }
  return 0;
}

// Focus moves to the report even when no row matches.
int UpdateReportList(CString strText, CReportCtrl& report, int nColumn) {
  report.SetFocus();
  const int nCount = report.GetItemCount();
  for (int i = 0; i < nCount; ++i) {
    if (report.GetItemText(i, nColumn) == strText) {
      report.SetSelectionMark(i);
      report.SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      report.EnsureVisible(i, FALSE);
      return 1;
    }
  }
  return 0;
}

// strText uses the separator that CMultiComboBox::RecalcText writes, so a text read from the box
// can be put back. Items absent from it are unchecked; an empty text returns 0 and leaves the
// checks as they were.
int UpdateCmbBox(CString strText, CMultiComboBox& combo) {
  if (strText.IsEmpty()) return 0;
  CStringArray arPieces;
  SplitCString(arPieces, strText, L" / ");
  const int nCount = combo.GetCount();
  for (int i = 0; i < nCount; ++i) {
    CString strItem;
    combo.GetLBText(i, strItem);
    combo.SetCheck(i, IsHaveString(strItem, arPieces) ? 1 : 0);
  }
  combo.SetCurSel(-1);
  return 1;
}

double FormatDouble(double dValue, int nDecimals) {
  // Every digit up to the asked decimal is kept; %g would cut to six digits.
  if (nDecimals < 0 || nDecimals > 15) return dValue;
  CString strFormat;
  // The doubled percent sign yields a literal one: with nDecimals 2 the format is %.2f, so 3.14159
  // goes through the text 3.14 and comes back as 3.14.
  strFormat.Format(L"%%.%df", nDecimals);
  return _wtof(port::PointFormat(strFormat, dValue));
}

void ShowGif(CString strPath) {
  CShowGifDialog dlg(strPath, nullptr);
  dlg.DoModal();
}

// Returns the id of the first process whose image name, without a path, matches in any case. 0
// means that none was found or that no snapshot could be taken.
DWORD FindProcess(const wchar_t* pszExeName) {
  if (pszExeName == nullptr) return 0;
  HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (hSnapshot == nullptr || hSnapshot == INVALID_HANDLE_VALUE) return 0;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  DWORD dwFound = 0;
  for (BOOL bMore = Process32FirstW(hSnapshot, &entry); bMore; bMore = Process32NextW(hSnapshot, &entry)) {
    if (_wcsicmp(entry.szExeFile, pszExeName) == 0) {
      dwFound = entry.th32ProcessID;
      break;
    }
  }
  CloseHandle(hSnapshot);
  return dwFound;
}

// Ends the matching processes one at a time and returns true once FindProcess finds no more, also
// when none ran at all. The set keeps the ids already ended, because TerminateProcess returns
// before the process has gone and the next search may meet it again.
bool killProcess(CString strExeName) {
  std::set<DWORD> terminated;
  for (;;) {
    const DWORD dwPid = FindProcess(strExeName);
    if (dwPid == 0) return true;
    if (terminated.count(dwPid)) {
      // A process that outlives its termination would keep this loop going for ever.
      Sleep(50);
      // The same id after the wait counts as failure; a different one, or none, sends the loop
      // round again.
      if (FindProcess(strExeName) == dwPid) return false;
      continue;
    }
    HANDLE hProcess = OpenProcess(PROCESS_ALL_ACCESS, TRUE, dwPid);
    if (hProcess == nullptr) return false;
    Sleep(200);
    DWORD dwExitCode = 0;
    const UINT nCode = GetExitCodeProcess(hProcess, &dwExitCode) ? 1 : 0;
    const BOOL bTerminated = TerminateProcess(hProcess, nCode);
    CloseHandle(hProcess);
    if (!bTerminated) return false;
    terminated.insert(dwPid);
  }
}

bool RunExe(CString strPath, bool bWait) {
  if (!FileExists(strPath)) return false;
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = nullptr;
  info.lpFile = strPath;
  info.lpParameters = L"";
  info.lpDirectory = nullptr;
  info.nShow = SW_SHOW;
  if (!ShellExecuteExW(&info)) return false;
  // A successful launch can come without a process handle, for instance when a running program
  // takes over the file; then there is nothing to wait for or close.
  if (info.hProcess) {
    if (bWait) WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hProcess);
  }
  return true;
}

void AutoPatchrun() { RunExe(FilePath() + L"\\Patchrun\\Patchrun.exe", false); }

CString SelectDirectory(HWND hOwner, CString strTitle) {
  wchar_t szDisplay[MAX_PATH] = {0};
  BROWSEINFOW bi{};
  bi.hwndOwner = hOwner;
  bi.pidlRoot = nullptr;
  bi.pszDisplayName = szDisplay;
  bi.lpszTitle = strTitle;
  bi.ulFlags = 0;
  PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&bi);
  if (pidl == nullptr) return CString();
  wchar_t szPath[MAX_PATH] = {0};
  // With ulFlags 0 a virtual folder can be picked. It has no file path, so the call fails and the
  // result is empty, as it is after Cancel.
  const BOOL bPath = SHGetPathFromIDListW(pidl, szPath);
  CoTaskMemFree(pidl);
  return bPath ? CString(szPath) : CString();
}
