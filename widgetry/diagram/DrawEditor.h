// The editing window from which the piping and wiring editors derive: entity
// removal and membership, export to an enhanced metafile, the drawing's extent,
// one repaint per keyboard or drag change, and no paper popup of its own.
#pragma once

#include "DiagramEditor.h"

DIAGRAM_NAMESPACE_BEGIN

// The window the draw editor derives from: in the design library's build its
// own editing window.
#ifdef WIDGETRY_DIAGRAM_DESIGN_BUILD
using CDrawEditorBase = CDrawEntityWnd;
#else
using CDrawEditorBase = CDiagramEditor;
#endif

class CDrawEditor : public CDrawEditorBase {
 public:
  CDrawEditor();
  ~CDrawEditor() override;

  // Removes and deletes the entity (its last position); an absent one is ignored.
  void RemoveAt(CEntity* obj);
  BOOL IsHave(CEntity* obj);
  // Writes the drawing into an enhanced metafile at the path; the int is not
  // used. FALSE when the file could not be written (the last error says why).
  BOOL ExploreToBmp(CString path, int flag = 0);
  // The drawing's extent in picture units (35 per paper unit).
  CRect CalculateRect(int widen);

 protected:
  void DrawGrid(CDC* dc, CRect rect, double zoom) const override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnMouseMove(UINT nFlags, CPoint point) override;
  void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
  void OnMButtonDown(UINT nFlags, CPoint point) override;

 private:
  void ShowPopup(CPoint point) override;

 protected:
  DECLARE_MESSAGE_MAP()
};

DIAGRAM_NAMESPACE_END
