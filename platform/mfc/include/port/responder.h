// The modal responder: one replaceable answerer for every modal interaction of the
// layer (message boxes, DoModal of any dialog after its OnInitDialog, file and
// folder dialogs, popup menus, the print dialog).
//
// Without a responder the user answers. With one installed, the layer builds the
// modal window as usual (hooks see it, controls can be read and changed), then asks
// the responder instead of waiting for the user. A test scripts its answers:
//
//   port::CScriptedResponder script;                 // installed while it lives
//   script.OnMessageBox(IDYES);                      // the next modal is a box; press Yes
//   script.OnDialog(IDD_SAMPLE, [](port::CModalRequest& r) {
//     port::user::Type(r.pWnd->GetDlgItem(IDC_NAME), L"Room 1");
//     return IDOK;                                   // then press OK
//   });
//   ... run the code ...
//   EXPECT_EQ(script.Shown()[0].strText, L"Save changes?");
//
// A modal that nothing answers (no step left, the wrong kind, an answer that is not
// one of the box's buttons), or a step left unused when the script ends, goes to the
// failure handler: by default it prints the request and aborts the program, so an
// unexpected modal in a test fails it loudly. Tests may install a handler that
// records a test failure instead; the modal is then cancelled.
// Without any responder, a modal on the offscreen platform (where no user can
// answer) is treated as unexpected too.
#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "afxstr.h"
#include "windows.h"

class CWnd;

namespace port {

enum class ModalKind { MessageBox, Dialog, FileOpen, FileSave, Folder, PopupMenu, Print, Any };

const wchar_t* ModalKindName(ModalKind kind);

struct CModalMenuItem {
  UINT nID = 0;
  CString strText;
  UINT nFlags = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  std::vector<CModalMenuItem> items;  // of a popup
};

// What was shown. Every kind fills kind, strCaption and pWnd where it has them.
struct CModalRequest {
  ModalKind kind = ModalKind::MessageBox;
  CString strText;     // the message of a box; the folder browser's title text
  CString strCaption;  // the window title
  UINT nType = 0;      // MB_ style of a box, OFN_ flags, BIF_ flags or TPM_ flags
  UINT nIcon = 0;      // MB_ICONxxx of a box
  // The buttons of a box or dialog as they are shown (id and text, after any hook).
  std::vector<std::pair<int, CString>> buttons;
  CWnd* pWnd = nullptr;   // the box or dialog window; the owner of a popup menu
  UINT nIDTemplate = 0;   // the dialog's resource id
  CString strTemplateName;
  // File dialogs
  CString strFilter;      // as given ("Text (*.txt)|*.txt||")
  CString strDefExt;
  CString strFileName;    // initial file name
  CString strInitialDir;
  // Popup menus
  std::vector<CModalMenuItem> menu;

  // The text of the button with that id, empty when there is none.
  CString ButtonText(int nID) const;
  BOOL HasButton(int nID) const;
  // One line describing the request, for failure messages.
  CString Describe() const;
};

// The answer to a request.
struct CModalReply {
  // Message box: the button pressed. Dialog: the button to press (as a click would:
  // WM_COMMAND with BN_CLICKED); 0 presses nothing, and the layer asks again unless
  // the dialog ended. Popup menu: the command chosen, 0 for none. File, folder
  // and print dialogs: IDOK or IDCANCEL.
  INT_PTR nResult = 0;
  std::vector<CString> paths;  // file or folder dialogs: the chosen paths

  CModalReply() = default;
  CModalReply(INT_PTR n) : nResult(n) {}  // NOLINT: an id reads naturally as an answer
  static CModalReply Path(const CString& path);
  static CModalReply Cancel() { return CModalReply(IDCANCEL); }
};

class CModalResponder {
 public:
  virtual ~CModalResponder() = default;
  virtual CModalReply Answer(CModalRequest& request) = 0;
};

// Installs a responder (nullptr removes it); returns the previous one.
CModalResponder* SetModalResponder(CModalResponder* pResponder);
CModalResponder* GetModalResponder();

// The failure handler (see above); nullptr restores the default.
typedef void (*ModalFailureHandler)(const CString& strMessage);
void SetModalFailureHandler(ModalFailureHandler handler);
void ReportModalFailure(const CString& strMessage);

// A scripted responder: answers requests in the order of its steps and records every
// request it saw. It installs itself when constructed and restores the previous
// responder when destroyed; steps left then are reported as failures.
class CScriptedResponder : public CModalResponder {
 public:
  using Handler = std::function<CModalReply(CModalRequest&)>;

  CScriptedResponder();
  ~CScriptedResponder() override;
  CScriptedResponder(const CScriptedResponder&) = delete;
  CScriptedResponder& operator=(const CScriptedResponder&) = delete;

  // A step for the next request of that kind (ModalKind::Any accepts every kind).
  CScriptedResponder& On(ModalKind kind, Handler handler);
  CScriptedResponder& OnMessageBox(INT_PTR nButton);
  CScriptedResponder& OnMessageBox(Handler handler);
  // nIDTemplate 0 accepts any dialog.
  CScriptedResponder& OnDialog(UINT nIDTemplate, INT_PTR nButton);
  CScriptedResponder& OnDialog(UINT nIDTemplate, Handler handler);
  // An empty path cancels.
  CScriptedResponder& OnFileDialog(const CString& path);
  CScriptedResponder& OnFolderDialog(const CString& path);
  CScriptedResponder& OnPopupMenu(UINT nCommand);

  CModalReply Answer(CModalRequest& request) override;

  const std::vector<CModalRequest>& Shown() const { return m_shown; }
  size_t Pending() const { return m_steps.size(); }
  // Drops the steps left without reporting them.
  void Clear() { m_steps.clear(); }

 private:
  struct Step {
    ModalKind kind;
    UINT nIDTemplate;
    Handler handler;
  };
  std::deque<Step> m_steps;
  std::vector<CModalRequest> m_shown;
  CModalResponder* m_pPrevious;
};

// The layer's entry point for every modal: asks the installed responder, or (when
// there is none and no user can answer) reports the request as unexpected. Returns
// false when the user must answer (a responder is absent and a display exists).
bool AskResponder(CModalRequest& request, CModalReply& reply);

}  // namespace port
