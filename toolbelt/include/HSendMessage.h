// Status, output and debug texts sent to the application's main window, and the
// debug stopwatch.
#pragma once

#include "ToolbeltApi.h"
#include "afxwin.h"

// Messages the main window receives. Text messages carry one line in wParam (a
// zero-terminated wide text, valid only during the call) and 0 in lParam.
#define WM_HMSG_STATUS (WM_USER + 100)   // status line
#define WM_HMSG_NOTE (WM_USER + 101)     // note; lParam 1 with wParam 0: clear the notes
#define WM_HMSG_OUTPUT (WM_USER + 102)   // output; lParam 1 with wParam 0: clear the output
#define WM_HMSG_ALERT (WM_USER + 139)    // alert
#define WM_HMSG_SAVEUNDO (WM_USER + 148) // save an undo step (wParam 0, lParam 0)

enum MSG_TYPE {
  MSG_STATUS = 0,        // each line as WM_HMSG_STATUS; the object's end sends "Ready"
  MSG_NOTE = 1,          // each line as WM_HMSG_NOTE
  MSG_OUTPUT = 2,        // each line as WM_HMSG_OUTPUT
  MSG_ALERT = 3,         // each line as WM_HMSG_ALERT
  MSG_DEBUG = 4,         // as MSG_OUTPUT, only in debug mode
  MSG_CLEAR_OUTPUT = 5,  // WM_HMSG_OUTPUT with lParam 1, no text
  MSG_CLEAR_NOTE = 6,    // WM_HMSG_NOTE with lParam 1, no text
};

class TOOLBELT_API HSendMessage {
 public:
  // Sends the text at once.
  HSendMessage(CString strText, MSG_TYPE nType);
  // A status object (MSG_STATUS) sends the translated "Ready" when it ends.
  ~HSendMessage();
  HSendMessage(const HSendMessage& other) = default;
  HSendMessage& operator=(const HSendMessage& other) = default;

  // Lines are separated by the two characters backslash and n (not by a line
  // break). Nothing is sent without a main window.
  static void SendStringToWnd(CString strText, MSG_TYPE nType);
  static void SendMsgToSaveUndoStep();
  // The window that receives the texts and the undo request. The message
  // numbers overlap the host's requests (save, language loaded), so nothing
  // goes to the application's main window: without a registered window
  // (nullptr) nothing is sent.
  static void SetTargetWindow(HWND hWnd);
  static HWND GetTargetWindow();
  // "debug_mode" of section "Global" in Custom.ini reads "true" (any case);
  // the file is read on every call.
  static bool IsDebugMode();

 private:
  MSG_TYPE m_nType;
};

// A stopwatch whose lap reports go out as debug messages ("1>>>label[250 ms]").
class TOOLBELT_API HTime {
 public:
  explicit HTime(CString strLabel = CString());
  // Reports once more with the current label.
  ~HTime();
  HTime(const HTime& other) = default;
  HTime& operator=(const HTime& other) = default;

  // Reports the current lap under the label and starts the next one.
  void Pasue(CString strLabel);

 private:
  CString m_strLabel;
  DWORD m_dwStart = 0;
  DWORD m_dwEnd = 0;
  int m_nLap = 1;
};
