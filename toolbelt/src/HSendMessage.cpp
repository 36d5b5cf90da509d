/*
 * Delivers texts as window messages to one target window kept in a process-wide static.
 * HSendMessage sends its text on construction, and HTime sends its timings through the same
 * SendStringToWnd as debug output. SetTargetWindow must come first: without a live target each
 * send returns silently.
 */
#include "HSendMessage.h"

#include "FileTools.h"
#include "Polyglot.h"
#include "XIniEx.h"

namespace {

const wchar_t kDefaultLabel[] = L"Debug Time:";

HWND& Target() {
  static HWND s_hTarget = nullptr;
  return s_hTarget;
}

CWnd* MainWindow() {
  // Checked again for each send, so a window destroyed in the meantime drops the message.
  const HWND hWnd = Target();
  return hWnd != nullptr && ::IsWindow(hWnd) ? CWnd::FromHandle(hWnd) : nullptr;
}

UINT MessageOfType(MSG_TYPE nType) {
  switch (nType) {
    case MSG_STATUS: return WM_HMSG_STATUS;
    case MSG_NOTE: return WM_HMSG_NOTE;
    case MSG_OUTPUT: return WM_HMSG_OUTPUT;
    case MSG_ALERT: return WM_HMSG_ALERT;
    default: return 0;
  }
}

}  // namespace

HSendMessage::HSendMessage(CString strText, MSG_TYPE nType) : m_nType(nType) { SendStringToWnd(strText, nType); }

HSendMessage::~HSendMessage() {
  // A status text thus lasts as long as its object; other types send nothing here.
  if (m_nType == MSG_STATUS) SendStringToWnd(Translate(_T("\"Ready\"")), MSG_STATUS);
}

void HSendMessage::SendStringToWnd(CString strText, MSG_TYPE nType) {
  CWnd* pWnd = MainWindow();
  if (!pWnd) return;
  const HWND hWnd = pWnd->GetSafeHwnd();
  if (nType == MSG_CLEAR_OUTPUT) ::SendMessageW(hWnd, WM_HMSG_OUTPUT, 0, 1);
  if (nType == MSG_CLEAR_NOTE) ::SendMessageW(hWnd, WM_HMSG_NOTE, 0, 1);
  // The clear types have no entry in MessageOfType, so even a text passed with them ends at the
  // zero check below.
  if (strText.IsEmpty()) return;
  if (nType == MSG_DEBUG) {
    if (!IsDebugMode()) return;
    nType = MSG_OUTPUT;
  }
  const UINT nMessage = MessageOfType(nType);
  if (nMessage == 0) return;
  CStringArray arLines;
  // The separator passed is a backslash followed by the letter n, not a line feed.
  SplitCString(arLines, strText, _T("\\n"));
  for (INT_PTR i = 0; i < arLines.GetSize(); ++i) {
    // The send is synchronous: the line lives for the whole call.
    const CString strLine = arLines[i];
    ::SendMessageW(hWnd, nMessage, reinterpret_cast<WPARAM>(strLine.GetString()), 0);
  }
}

void HSendMessage::SetTargetWindow(HWND hWnd) { Target() = hWnd; }

HWND HSendMessage::GetTargetWindow() { return Target(); }

void HSendMessage::SendMsgToSaveUndoStep() {
  CWnd* pWnd = MainWindow();
  if (pWnd) ::SendMessageW(pWnd->GetSafeHwnd(), WM_HMSG_SAVEUNDO, 0, 0);
}

bool HSendMessage::IsDebugMode() {
  XIniEx ini(FilePath() + _T("\\Custom.ini"));
  CString strValue;
  ini.GetIniValue(_T("Global"), _T("debug_mode"), strValue);
  return strValue.CompareNoCase(_T("true")) == 0;
}

HTime::HTime(CString strLabel)
    : m_strLabel(strLabel.IsEmpty() ? CString(kDefaultLabel) : strLabel), m_dwStart(GetTickCount()) {}

HTime::~HTime() { Pasue(m_strLabel); }

void HTime::Pasue(CString strLabel) {
  // An empty label selects the default, not the previous label; the destructor reports its last
  // lap under the label stored here.
  m_strLabel = strLabel.IsEmpty() ? CString(kDefaultLabel) : strLabel;
  m_dwEnd = GetTickCount();
  CString strReport;
  strReport.Format(_T("%d>>>%s[%d ms]"), m_nLap, m_strLabel.GetString(), static_cast<int>(m_dwEnd - m_dwStart));
  ++m_nLap;
  // Restarted before the report goes out, so the time spent sending counts towards the next lap.
  m_dwStart = GetTickCount();
  HSendMessage::SendStringToWnd(strReport, MSG_DEBUG);
}
