// The window in which a diagram is shown and edited: paper, grid and margins
// painted double-buffered, scrolling, zoom and panning, the editing commands, and
// the mouse and keyboard interaction with restraints.
#pragma once

#include "afxwin.h"

#include "DiagramContainer.h"
#include "DiagramEntity.h"
#include "DiagramMenu.h"
#include "PropertyDlg.h"

DIAGRAM_NAMESPACE_BEGIN

// The running mouse interaction.
enum {
  INTERACT_NONE = 0,
  INTERACT_RUBBERBAND = 1,
  INTERACT_MOVE = 2,
  INTERACT_RESIZE = 3,
  INTERACT_DRAW = 4,
  INTERACT_PAPER_RESIZE = 5
};

// How far objects may go.
enum { RESTRAIN_NONE = 0, RESTRAIN_PAPER = 1, RESTRAIN_MARGINS = 2 };

// Keyboard groups (bits); 0 switches the keyboard off.
enum : UINT {
  KEYS_ARROWS = 0x01,
  KEYS_ZORDER = 0x04,
  KEYS_DELETE = 0x08,
  KEYS_ESCAPE = 0x10,
  KEYS_INSERT = 0x20,
  KEYS_ZOOM = 0x40,
  KEYS_CTRL = 0x80
};

// The smallest zoom the editor accepts: window-to-paper conversions divide by it.
constexpr double kDiagramSmallestZoom = 0.01;

class CDiagramEditor : public CWnd {
 public:
  CDiagramEditor();
  ~CDiagramEditor() override;

  virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, CContainer* data = nullptr);
  virtual void Clear();
  // Called after every wheel zoom, so that a subclass can rebuild its picture.
  virtual void DrawAllEquipmentMap();
  virtual void Draw(CDC* dc, CRect rect) const;
  virtual void Print(CDC* dc, CRect rect, double zoom);

 protected:
  virtual void EraseBackground(CDC* dc, CRect rect) const;
  virtual void DrawBackground(CDC* dc, CRect rect, double zoom) const;
  virtual void DrawGrid(CDC* dc, CRect rect, double zoom) const;
  virtual void DrawMargins(CDC* dc, CRect rect, double zoom) const;
  virtual void DrawObjects(CDC* dc, double zoom) const;
  virtual void DrawSelectionMarkers(CDC* dc) const;
  // Where an entity draws besides its texts, in window pixels of the paper
  // at the zoom: its rectangle, with the selection markers when selected.
  // Scrolling to the drawing reaches it; an entity that draws only text
  // (found where it lands) may answer an empty rectangle.
  virtual CRect GetObjectDrawnRect(const CEntity* obj) const;

 public:
  virtual void SetZoom(double zoom);
  virtual void AddObject(CEntity* obj);
  virtual void MoveObject(CEntity* obj, const CRect& rect);
  virtual void StartDrawingObject(CEntity* obj);
  virtual void New();
  virtual void SelectAll();
  virtual void UnselectAll();
  virtual void DeleteAllSelected();
  virtual void LeftAlignSelected();
  virtual void RightAlignSelected();
  virtual void TopAlignSelected();
  virtual void BottomAlignSelected();
  virtual void MakeSameSizeSelected();
  virtual void Cut();
  virtual void Copy();
  virtual void Paste();
  virtual void Undo();
  virtual void DrawPanning(CDC* dc) const;
  virtual int GetHitCode(CPoint point);
  // The hit code of the entity at a point of the window, as the left button
  // and the cursor find it: the entity's own test on its rectangle in the
  // window. An editor that finds its entities otherwise answers for them.
  virtual int GetObjectHitCode(const CEntity* obj, CPoint point) const;
  virtual CRect GetSelectionMarkerRect(UINT marker) const;

 protected:
  virtual HCURSOR GetCursor();

 public:
  virtual HCURSOR GetCursor(int hit) const;
  virtual void Save(CStringArray& stra);
  virtual BOOL FromString(const CString& str);

 protected:
  virtual void SaveObjects(CStringArray& stra);
  virtual void SetInteractMode(int interactMode, int subMode = 0);
  virtual int GetInteractMode() const;
  virtual CEntity* GetDrawingObject();

  // Message handlers; subclasses override them as ordinary virtual functions.
  virtual void OnSize(UINT nType, int cx, int cy);
  virtual void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  virtual void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  virtual BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  virtual void OnLButtonDblClk(UINT nFlags, CPoint point);
  virtual void OnLButtonDown(UINT nFlags, CPoint point);
  virtual void OnLButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonUp(UINT nFlags, CPoint point);
  virtual void OnRButtonDown(UINT nFlags, CPoint point);
  virtual void OnMouseMove(UINT nFlags, CPoint point);
  virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  virtual void OnObjectCommand(UINT nID);
  virtual BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  // Whether a wheel turn zooms in (the other way it zooms out): turned towards
  // the user.
  virtual bool WheelZoomsIn(short zDelta) const { return zDelta < 0; }
  virtual void OnMButtonDown(UINT nFlags, CPoint point);
  virtual void SetHScroll(int pos);
  virtual void SetVScroll(int pos);

 private:
  virtual void ShowPopup(CPoint point);

 public:
  // Container
  void SetDiagramEntityContainer(CContainer* objs);
  CContainer* GetDiagramEntityContainer() const { return m_objs; }

  // Settings
  void SetVirtualSize(const CSize& size);
  CSize GetVirtualSize() const;
  // With on, the scroll bars cover what the diagram draws (every entity and
  // every text or mark it writes, however far beyond its rectangle), found at
  // each paint, and the margin right of and below it, instead of the paper.
  void SetScrollToDrawing(BOOL on, CSize margin);
  BOOL IsScrollToDrawing() const { return m_scrollToDrawing; }
  // What the last paint drew, in window pixels of the paper at the zoom it
  // was drawn with (empty before the first paint or without scrolling to the
  // drawing).
  CRect GetDrawnRect() const { return m_drawnRect; }
  // The width and height the scroll bars cover, in window pixels.
  CSize GetScrollSize() const;
  void SetBackgroundColor(COLORREF col);
  COLORREF GetBackgroundColor() const { return m_bkgndCol; }
  void SetNonClientColor(COLORREF col);
  COLORREF GetNonClientColor() const { return m_nonClientBkgndCol; }
  void ShowGrid(BOOL grid);
  BOOL IsGridVisible() const { return m_grid; }
  void SetGridColor(COLORREF col);
  COLORREF GetGridColor() const { return m_gridCol; }
  void SetGridSize(CSize size);
  CSize GetGridSize() const { return m_gridSize; }
  void SetGridPenStyle(int style);
  int GetGridPenStyle() const { return m_gridStyle; }
  void SetSnapToGrid(BOOL snap) { m_snap = snap; }
  BOOL GetSnapToGrid() const { return m_snap; }
  void SetResize(BOOL bResize) { m_bCanResize = bResize; }
  BOOL GetResize() const { return m_bCanResize; }
  void SetResizeZone(int nResizeZone) { m_resizeZone = nResizeZone; }
  int GetResizeZone() const { return m_resizeZone; }
  void SetMargins(int left, int top, int right, int bottom);
  void GetMargins(int& left, int& top, int& right, int& bottom) const;
  void SetMarginColor(COLORREF marginColor);
  COLORREF GetMarginColor() const { return m_marginColor; }
  void ShowMargin(BOOL show);
  BOOL IsMarginVisible() const { return m_margin; }
  void SetRestraints(int restraint) { m_restraint = restraint; }
  int GetRestraints() const { return m_restraint; }
  void SetMarkerSize(CSize markerSize) { m_markerSize = markerSize; }
  CSize GetMarkerSize() const { return m_markerSize; }
  void SetKeyboardInterface(UINT keyInterface) { m_keyInterface = keyInterface; }
  UINT GetKeyboardInterface() const { return m_keyInterface; }
  void SetScrollWheelMode(int mode) { m_scrollwheel = mode; }
  int GetScrollWheelMode() const { return m_scrollwheel; }
  double GetZoom() const { return m_zoom; }
  void SetZoomFactor(double zoomFactor) { m_zoomFactor = zoomFactor; }
  double GetZoomFactor() const { return m_zoomFactor; }
  void SetZoomMax(double zoommax);
  double GetZoomMax() const { return m_zoomMax; }
  void SetZoomMin(double zoommin);
  double GetZoomMin() const { return m_zoomMin; }
  void SetPanning(BOOL panning);
  BOOL GetPanning() const { return m_panning; }
  void SetPanningOrigin(CPoint point) { m_panOrigin = point; }
  CPoint GetPanningOrigin() const { return m_panOrigin; }
  void SetMultidraw(BOOL multidraw);
  BOOL GetMultidraw() const { return m_multiDraw; }
  void SetPopupMenu(CDiagramMenu* popupmenu);
  CDiagramMenu* GetPopupMenu() const { return m_popupMenu; }
  void SetModified(BOOL dirty);
  BOOL IsModified() const;

  // Objects
  int GetObjectCount() const;
  CEntity* GetObjectW(int index) const;
  BOOL IsAnyObjectSelected() const;
  int GetSelectCount() const;
  CEntity* GetSelectedObject() const;
  BOOL IsDrawing() const;

  // Coordinates
  void ScreenToVirtual(CRect& rect) const;
  void ScreenToVirtual(CPoint& point) const;
  void ScreenToVirtual(CSize& size) const;
  void VirtualToScreen(CRect& rect) const;
  void VirtualToScreen(CPoint& point) const;

  // Zoom and view
  BOOL ZoomToFit(CSize size);
  BOOL ZoomToFit(CPoint start, CSize size);
  void ZoomToFitScreen();
  void ScrollIntoView();
  void ScrollIntoView(CEntity* obj);

  // Editing commands
  void DeleteAll();
  void Duplicate();
  void Up();
  void Down();
  void Front();
  void Bottom();
  void ShowProperties();
  void Group();
  void Ungroup();
  void UpdateCut(CCmdUI* pCmdUI) const;
  void UpdateCopy(CCmdUI* pCmdUI) const;
  void UpdatePaste(CCmdUI* pCmdUI) const;
  void UpdateUndo(CCmdUI* pCmdUI) const;
  void UpdateGroup(CCmdUI* pCmdUI) const;
  void UpdateUngroup(CCmdUI* pCmdUI) const;

  // Writes the drawing into an enhanced metafile (despite the name, never a JPEG).
  void ExploreToJpgFile(CString path);

 protected:
  void SetInternalDiagramEntityContainer(CContainer* objs) { m_objs = objs; }
  void SetupScrollbars();
  int HScroll(int step);
  int VScroll(int step);
  CPoint ScrollPoint(CPoint point);
  int SnapX(int coord) const;
  int SnapY(int coord) const;
  // Writes the drawing at zoom 1, without paper, into an enhanced metafile.
  // FALSE when the file could not be written (the last error says why).
  BOOL WriteMetafile(const CString& path);

  BOOL OutsideRestraints(CPoint point);
  void InsideRestraints(double& x, double& y);
  void AdjustForRestraints(double& left, double& top, double& right, double& bottom);
  void AdjustForRestraints(double& x, double& y);
  CSize GetContainingSize();

  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnEditCut();
  afx_msg void OnEditCopy();
  afx_msg void OnEditPaste();
  afx_msg void OnEditGroup();
  afx_msg void OnEditUngroup();

  DECLARE_MESSAGE_MAP()

  // FALSE starts a span without paints, TRUE ends it; spans nest.
  void EnableRedraw(BOOL on);

 private:
  void RemoveUnselectedPropertyDialogs();
  int ScrollPosition(int bar) const;
  void RestraintBounds(double& left, double& top, double& right, double& bottom) const;
  CPoint GrabCorner(const CEntity* obj) const;
  CPoint MessageCursorPos() const;
  void MoveSelection(double dx, double dy);
  void ResizeSelection(double dx, double dy);
  void Repaint();
  // After a paint: what it drew becomes the drawn rectangle; the scroll bars
  // follow it, and a position it moves paints again.
  void NoteDrawnRect(CRect drawn);
  BOOL HasScrollInfo(int bar) const;
  void ScrollIntoView(CPoint start, CSize size);

  double m_zoom = 1.0;
  double m_zoomFactor = 0.01;
  double m_zoomMax = 10.0;
  double m_zoomMin = kDiagramSmallestZoom;
  int m_interactMode = INTERACT_NONE;
  int m_quietDepth = 0;
  int m_subMode = 0;
  CRect m_selectionRect;
  CSize m_deltaPoint;
  BOOL m_drawing = FALSE;
  BOOL m_multiDraw = FALSE;
  CEntity* m_multiSelObj = nullptr;
  COLORREF m_bkgndCol;
  COLORREF m_nonClientBkgndCol;
  int m_resizeZone = 10;
  BOOL m_bCanResize = FALSE;
  BOOL m_resizeSelected = FALSE;
  BOOL m_snap = FALSE;
  BOOL m_grid = TRUE;
  int m_gridStyle = PS_SOLID;
  CSize m_gridSize;
  COLORREF m_gridCol = RGB(192, 192, 192);
  BOOL m_margin = FALSE;
  COLORREF m_marginColor = RGB(128, 128, 255);
  int m_leftMargin = 8;
  int m_topMargin = 8;
  int m_rightMargin = 8;
  int m_bottomMargin = 16;
  int m_restraint = RESTRAIN_NONE;
  CSize m_markerSize;
  UINT m_keyInterface = 0xFFFFFFFF;
  CPoint m_panOrigin;
  BOOL m_panning = FALSE;
  UINT_PTR m_panningTimer = 100;
  CContainer* m_objs = nullptr;
  CDiagramMenu* m_popupMenu = nullptr;
  CEntity* m_drawObj = nullptr;
  CContainer* m_internalData = nullptr;
  HCURSOR m_panCursors[8] = {};
  int m_scrollwheel = 1;
  bool m_settingUpScrollbars = false;
  BOOL m_scrollToDrawing = FALSE;
  CSize m_scrollMargin;
  CRect m_drawnRect;
};

#ifdef WIDGETRY_DIAGRAM_DESIGN_BUILD
// The design library's editing window: the framework's, except that turning the
// wheel away from the user zooms in.
class CDrawEntityWnd : public CDiagramEditor {
 protected:
  bool WheelZoomsIn(short zDelta) const override { return zDelta > 0; }
};
#endif

DIAGRAM_NAMESPACE_END
