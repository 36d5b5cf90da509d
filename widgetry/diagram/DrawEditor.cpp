// The draw editor.
#include "DrawEditor.h"

#include <algorithm>

// Extends the base editing window with entity lookups by pointer identity, an extent calculation
// and a metafile export. The mouse-move and key handlers wrap the base handlers: redraw is
// switched off, the base makes its changes, then redraw is switched on and the window painted
// once. ShowPopup is left empty, so no paper menu appears.
DIAGRAM_NAMESPACE_BEGIN

BEGIN_MESSAGE_MAP(CDrawEditor, CDrawEditorBase)
  ON_WM_RBUTTONUP()
  ON_WM_MBUTTONDOWN()
END_MESSAGE_MAP()

CDrawEditor::CDrawEditor() = default;
CDrawEditor::~CDrawEditor() = default;

void CDrawEditor::RemoveAt(CEntity* obj) {
  CContainer* objs = GetDiagramEntityContainer();
  if (objs == nullptr) return;
  for (int i = objs->GetSize() - 1; i >= 0; --i) {
    if (objs->GetAt(i) == obj) {
      objs->RemoveAt(i);
      return;
    }
  }
}

BOOL CDrawEditor::IsHave(CEntity* obj) {
  CContainer* objs = GetDiagramEntityContainer();
  if (objs == nullptr || obj == nullptr) return FALSE;
  for (int i = 0; i < objs->GetSize(); ++i)
    if (objs->GetAt(i) == obj) return TRUE;
  return FALSE;
}

BOOL CDrawEditor::ExploreToBmp(CString path, int flag) {
  (void)flag;
  return WriteMetafile(path);
}

// With the furthest right edge at 100 and bottom at 200, the width is 100 * 35 = 3500, or 580 * 35
// = 20300 when widened, and the height 250 * 35 = 8750. An empty drawing gives width 0, or 16800
// widened, and height 1750.
CRect CDrawEditor::CalculateRect(int widen) {
  double right = 0.0;
  double bottom = 0.0;
  if (CContainer* objs = GetDiagramEntityContainer()) {
    for (int i = 0; i < objs->GetSize(); ++i) {
      right = std::max(right, objs->GetAt(i)->GetRight());
      bottom = std::max(bottom, objs->GetAt(i)->GetBottom());
    }
  }
  const int width = widen ? static_cast<int>(right + 480) * 35 : static_cast<int>(right) * 35;
  const int height = static_cast<int>(bottom + 50) * 35;
  return CRect(0, 0, width, height);
}

void CDrawEditor::DrawGrid(CDC* dc, CRect rect, double zoom) const { CDrawEditorBase::DrawGrid(dc, rect, zoom); }

void CDrawEditor::OnRButtonUp(UINT nFlags, CPoint point) { CDrawEditorBase::OnRButtonUp(nFlags, point); }

void CDrawEditor::OnMouseMove(UINT nFlags, CPoint point) {
  // A drag changes the drawing many times: it is painted once, afterwards.
  const int mode = GetInteractMode();
  const bool quiet = mode == INTERACT_MOVE || (mode == INTERACT_RESIZE && GetSelectCount() == 1);
  if (quiet) SendMessage(WM_SETREDRAW, FALSE, 0);
  CDrawEditorBase::OnMouseMove(nFlags, point);
  // The mode is read again because the base handler may have changed it. Testing quiet first makes
  // sure redraw is switched on again even if the drag mode has ended meanwhile.
  if (quiet || GetInteractMode() == INTERACT_MOVE || GetInteractMode() == INTERACT_RESIZE) {
    SendMessage(WM_SETREDRAW, TRUE, 0);
    RedrawWindow();
  }
}

void CDrawEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  SendMessage(WM_SETREDRAW, FALSE, 0);
  CDrawEditorBase::OnKeyDown(nChar, nRepCnt, nFlags);
  SendMessage(WM_SETREDRAW, TRUE, 0);
  // Switching redraw on does not itself repaint what changed meanwhile, hence the explicit call.
  RedrawWindow();
}

void CDrawEditor::OnMButtonDown(UINT nFlags, CPoint point) { CDrawEditorBase::OnMButtonDown(nFlags, point); }

void CDrawEditor::ShowPopup(CPoint point) { (void)point; }

DIAGRAM_NAMESPACE_END
