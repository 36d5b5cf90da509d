// Device contexts of windows: they draw on the window's backing picture, which
// the window shows on every paint (and inside a paint, through the paint's painter).
#include <QPainter>
#include <map>
#include <memory>

#include "gdi/qtdc.h"
#include "win/wndrecord.h"

namespace port::qt {
namespace {

// Painters that a device context opened itself (outside a paint event).
std::map<const CDC*, std::unique_ptr<QPainter>>& OwnPainters() {
  static std::map<const CDC*, std::unique_ptr<QPainter>> s_painters;
  return s_painters;
}

void Open(CDC& dc, HWND hWnd) {
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) {
    // No window: a screen context, as GetDC(NULL) gives.
    dc.Attach(CreateScreenDC());
    return;
  }
  EnsureBacking(rec);
  if (rec->pPaintPainter) {
    AttachPainter(dc, rec->pPaintPainter, rec->backing.size());
    return;
  }
  auto painter = std::make_unique<QPainter>(&rec->backing);
  AttachPainter(dc, painter.get(), rec->backing.size());
  OwnPainters()[&dc] = std::move(painter);
}

void Close(CDC& dc, HWND hWnd) {
  auto& own = OwnPainters();
  auto it = own.find(&dc);
  if (dc.m_hDC == nullptr) return;
  WndRecord* rec = Rec(hWnd);
  if (rec == nullptr || !rec->widget) {
    ::DeleteDC(dc.Detach());
    return;
  }
  DetachPainter(dc);
  if (it != own.end()) {
    it->second->end();
    own.erase(it);
    // Drawn outside a paint: show it at the next repaint.
    if (rec->widget) rec->widget->update();
  }
}

std::map<HDC, CDC*>& HandleDCs() {
  static std::map<HDC, CDC*> s_dcs;
  return s_dcs;
}

}  // namespace
}  // namespace port::qt

using namespace port::qt;

// The run-time classes of the window device contexts live with their constructors.
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) {
  Open(*this, m_hWnd);
  ::GetClientRect(m_hWnd, &m_ps.rcPaint);
  m_ps.hdc = m_hDC;
  m_ps.fErase = TRUE;
  // BeginPaint erases the background first.
  if (m_hDC && IsWindow(m_hWnd)) m_ps.fErase = SendMessageW(m_hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(m_hDC), 0) == 0;
}

CPaintDC::~CPaintDC() { Close(*this, m_hWnd); }

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) { Open(*this, m_hWnd); }
CClientDC::~CClientDC() { Close(*this, m_hWnd); }

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(CWnd::GetSafeHwnd(pWnd)) { Open(*this, m_hWnd); }
CWindowDC::~CWindowDC() { Close(*this, m_hWnd); }

HDC GetDC(HWND hWnd) {
  if (hWnd == nullptr) return CreateScreenDC();
  if (!IsWindow(hWnd)) return nullptr;
  auto* dc = new CClientDC(CWnd::FromHandle(hWnd));
  HandleDCs()[dc->m_hDC] = dc;
  return dc->m_hDC;
}

HDC GetWindowDC(HWND hWnd) { return GetDC(hWnd); }

int ReleaseDC(HWND hWnd, HDC hDC) {
  auto& dcs = HandleDCs();
  auto it = dcs.find(hDC);
  if (it != dcs.end()) {
    CDC* dc = it->second;
    dcs.erase(it);
    delete dc;
    return 1;
  }
  if (hWnd == nullptr && hDC) return DeleteDC(hDC);
  return 0;
}

HDC BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!IsWindow(hWnd)) return nullptr;
  auto* dc = new CPaintDC(CWnd::FromHandle(hWnd));
  HandleDCs()[dc->m_hDC] = dc;
  if (lpPaint) *lpPaint = dc->m_ps;
  return dc->m_hDC;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  return lpPaint ? ReleaseDC(hWnd, lpPaint->hdc) != 0 : FALSE;
}

CDC* CWnd::GetDC() {
  if (m_hWnd == nullptr) return nullptr;
  auto* dc = new CClientDC(this);
  return dc;
}

CDC* CWnd::GetWindowDC() { return GetDC(); }

int CWnd::ReleaseDC(CDC* pDC) {
  delete pDC;
  return 1;
}
