// The modal responder and the scripted responder of tests.
#include <cstdio>
#include <cstdlib>

#include "mfclayer.h"

namespace port {

namespace {
// Lets code answer modal windows in place of a user. AskResponder passes a request to the
// installed responder, and if there is neither a responder nor a user it reports a failure and
// cancels. CScriptedResponder installs itself when constructed, queues the expected answers
// through its On methods and hands them out in that order. When destroyed it puts the previous
// responder back and reports answers that weren't used. The installed responder and failure
// handler are plain global pointers, not owned here, so they must outlive their use.
CModalResponder* g_pResponder = nullptr;
// Null selects DefaultFailure, which ends the process.
ModalFailureHandler g_failureHandler = nullptr;

void DefaultFailure(const CString& strMessage) {
  std::fprintf(stderr, "modal responder: %s\n", port::WideToMultiByte(strMessage.str(), CP_UTF8).c_str());
  // Flushed first because abort need not write out buffered streams.
  std::fflush(stderr);
  std::abort();
}

// Any is a wildcard only on the expected side.
bool KindMatches(ModalKind want, ModalKind got) { return want == ModalKind::Any || want == got; }
}  // namespace

const wchar_t* ModalKindName(ModalKind kind) {
  switch (kind) {
    case ModalKind::MessageBox: return L"message box";
    case ModalKind::Dialog: return L"dialog";
    case ModalKind::FileOpen: return L"file open dialog";
    case ModalKind::FileSave: return L"file save dialog";
    case ModalKind::Folder: return L"folder browser";
    case ModalKind::PopupMenu: return L"popup menu";
    case ModalKind::Print: return L"print dialog";
    case ModalKind::Any: return L"any modal";
  }
  // Reached only by a value outside the enumeration.
  return L"modal";
}

CString CModalRequest::ButtonText(int nID) const {
  for (const auto& b : buttons)
    if (b.first == nID) return b.second;
  // A missing button and one without text both give an empty string; HasButton tells them apart.
  return CString();
}

BOOL CModalRequest::HasButton(int nID) const {
  for (const auto& b : buttons)
    if (b.first == nID) return TRUE;
  return FALSE;
}

// Builds the text used in failure reports and skips empty parts. Dialog 101 with caption Options
// and one button reads: dialog 101 "Options" [1=OK].
CString CModalRequest::Describe() const {
  CString s;
  s.Format(L"%s", ModalKindName(kind));
  if (kind == ModalKind::Dialog) s.AppendFormat(L" %u", nIDTemplate);
  if (!strCaption.IsEmpty()) s.AppendFormat(L" \"%s\"", strCaption.GetString());
  if (!strText.IsEmpty()) s.AppendFormat(L": %s", strText.GetString());
  if (!buttons.empty()) {
    s += L" [";
    for (size_t i = 0; i < buttons.size(); ++i) s.AppendFormat(L"%s%d=%s", i ? L", " : L"", buttons[i].first, buttons[i].second.GetString());
    s += L"]";
  }
  if (!strFilter.IsEmpty()) s.AppendFormat(L" filter %s", strFilter.GetString());
  return s;
}

// An empty path means the user cancelled: IDCANCEL and no paths. Otherwise the reply is IDOK with
// that single path.
CModalReply CModalReply::Path(const CString& path) {
  CModalReply r(path.IsEmpty() ? IDCANCEL : IDOK);
  if (!path.IsEmpty()) r.paths.push_back(path);
  return r;
}

// Returns the previous responder so that the caller can put it back later.
CModalResponder* SetModalResponder(CModalResponder* pResponder) {
  CModalResponder* pOld = g_pResponder;
  g_pResponder = pResponder;
  return pOld;
}

CModalResponder* GetModalResponder() { return g_pResponder; }

void SetModalFailureHandler(ModalFailureHandler handler) { g_failureHandler = handler; }

// An installed handler may return, so callers must still produce a usable reply afterwards.
void ReportModalFailure(const CString& strMessage) {
  (g_failureHandler ? g_failureHandler : DefaultFailure)(strMessage);
}

// True means reply has been filled in. False means that a user is there to answer, and reply is
// untouched.
bool AskResponder(CModalRequest& request, CModalReply& reply) {
  if (g_pResponder) {
    reply = g_pResponder->Answer(request);
    return true;
  }
  if (win::NoUserCanAnswer()) {
    ReportModalFailure(L"unexpected " + request.Describe() + L" (no responder installed and no user)");
    reply = CModalReply::Cancel();
    return true;
  }
  return false;
}

// ---------------------------------------------------------------------------

CScriptedResponder::CScriptedResponder() : m_pPrevious(SetModalResponder(this)) {}

CScriptedResponder::~CScriptedResponder() {
  // Puts back the pointer saved at construction, so nested scripted responders must be destroyed
  // in reverse order of creation.
  SetModalResponder(m_pPrevious);
  if (!m_steps.empty()) {
    CString s;
    s.Format(L"%d scripted answer(s) were never asked for; the first expected a %s", static_cast<int>(m_steps.size()),
             ModalKindName(m_steps.front().kind));
    ReportModalFailure(s);
  }
}

CScriptedResponder& CScriptedResponder::On(ModalKind kind, Handler handler) {
  // Template number 0 means that the dialog's number isn't checked.
  m_steps.push_back({kind, 0, std::move(handler)});
  return *this;
}

CScriptedResponder& CScriptedResponder::OnMessageBox(INT_PTR nButton) {
  return On(ModalKind::MessageBox, [nButton](CModalRequest&) { return CModalReply(nButton); });
}

CScriptedResponder& CScriptedResponder::OnMessageBox(Handler handler) { return On(ModalKind::MessageBox, std::move(handler)); }

CScriptedResponder& CScriptedResponder::OnDialog(UINT nIDTemplate, INT_PTR nButton) {
  return OnDialog(nIDTemplate, [nButton](CModalRequest&) { return CModalReply(nButton); });
}

CScriptedResponder& CScriptedResponder::OnDialog(UINT nIDTemplate, Handler handler) {
  m_steps.push_back({ModalKind::Dialog, nIDTemplate, std::move(handler)});
  return *this;
}

CScriptedResponder& CScriptedResponder::OnFileDialog(const CString& path) {
  // One step serves both open and save dialogs, so it is queued as Any and the handler checks the
  // kind itself.
  m_steps.push_back({ModalKind::Any, 0, [path](CModalRequest& r) {
                       if (r.kind != ModalKind::FileOpen && r.kind != ModalKind::FileSave) {
                         ReportModalFailure(L"expected a file dialog, got " + r.Describe());
                         return CModalReply::Cancel();
                       }
                       return CModalReply::Path(path);
                     }});
  return *this;
}

CScriptedResponder& CScriptedResponder::OnFolderDialog(const CString& path) {
  return On(ModalKind::Folder, [path](CModalRequest&) { return CModalReply::Path(path); });
}

CScriptedResponder& CScriptedResponder::OnPopupMenu(UINT nCommand) {
  return On(ModalKind::PopupMenu, [nCommand](CModalRequest&) { return CModalReply(static_cast<INT_PTR>(nCommand)); });
}

CModalReply CScriptedResponder::Answer(CModalRequest& request) {
  // An index is kept rather than a reference, since modals opened by the handler append to m_shown
  // and may move its elements.
  size_t nIndex = m_shown.size();
  // Recorded before any check, so unexpected requests show up in the list too.
  m_shown.push_back(request);
  if (m_steps.empty()) {
    ReportModalFailure(L"unexpected " + request.Describe() + L" (no scripted answer left)");
    return CModalReply::Cancel();
  }
  // The step leaves the queue before its handler runs. A modal opened inside the handler therefore
  // takes the next step and not this one again.
  Step step = std::move(m_steps.front());
  m_steps.pop_front();
  // A step that doesn't fit is used up all the same, and the request is cancelled.
  if (!KindMatches(step.kind, request.kind) ||
      (request.kind == ModalKind::Dialog && step.nIDTemplate != 0 && step.nIDTemplate != request.nIDTemplate)) {
    CString s;
    s.Format(L"scripted answer expected a %s", ModalKindName(step.kind));
    if (step.nIDTemplate) s.AppendFormat(L" %u", step.nIDTemplate);
    ReportModalFailure(s + L", got " + request.Describe());
    return CModalReply::Cancel();
  }
  CModalReply reply = step.handler(request);
  // The handler may have changed the window (and further modals were recorded meanwhile).
  m_shown[nIndex] = request;
  return reply;
}

}  // namespace port
