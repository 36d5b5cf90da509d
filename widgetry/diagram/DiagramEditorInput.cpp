// The diagram editing window under the mouse and the keyboard: the interaction
// state machine, popups, cursors, keys, the wheel, and the restraints that keep
// objects on the paper or inside the margins.
#include <algorithm>
#include <cmath>

#include "DiagramEditor.h"
#include "DiagramResources.h"

// Turns mouse, keyboard and wheel messages into changes of the diagram. A left press decides what
// the drag will do and stores that in m_interactMode and m_subMode; mouse moves then carry out the
// chosen resize, move, paper resize or rubber band, and the release settles the result and resets
// the mode. Hit tests feed both the press and the choice of cursor. Mouse and keyboard changes
// share the restraint functions, which correct positions by reference before entities are written.
// Points arrive in window pixels and are converted to paper units, so a change here must keep
// track of which of the two it holds.
DIAGRAM_NAMESPACE_BEGIN

// Mouse messages are not passed on to default processing: for a child window
// Windows does nothing with them, while the window layer would hand them on to
// the parent's windows (and back to this one while it holds the capture).

namespace {
// The wheel-delta remainder of the scrolling wheel mode, shared by the module's editors.
int s_wheelRemainder = 0;

// The high bit tells that the key is down at this moment; the other bits are masked off because
// they do not say that.
bool KeyDown(int vKey) { return (GetAsyncKeyState(vKey) & 0x8000) != 0; }

// A corner code answers true for two of these four tests. HIT_TOP_LEFT, for example, moves the
// left and the top edge, so the resize code can treat the two axes separately.
bool MovesLeft(int hit) { return hit == HIT_TOP_LEFT || hit == HIT_BOTTOM_LEFT || hit == HIT_LEFT_MIDDLE; }
bool MovesRight(int hit) { return hit == HIT_TOP_RIGHT || hit == HIT_BOTTOM_RIGHT || hit == HIT_RIGHT_MIDDLE; }
bool MovesTop(int hit) { return hit == HIT_TOP_LEFT || hit == HIT_TOP_MIDDLE || hit == HIT_TOP_RIGHT; }
bool MovesBottom(int hit) { return hit == HIT_BOTTOM_LEFT || hit == HIT_BOTTOM_MIDDLE || hit == HIT_BOTTOM_RIGHT; }
}  // namespace

// ---------------------------------------------------------------------------
// Left button

CPoint CDiagramEditor::GrabCorner(const CEntity* obj) const {
  // The window position of the entity's left and top values, also when its
  // rectangle is reversed (a line drawn right to left).
  CRect rect = obj->GetRect();
  // The direction is noted before the conversion, which hands back a normalised rectangle. For a
  // line from x 80 to x 20 at zoom 1 the converted left is 20, but the entity's own left value is
  // 80, so the right side is returned.
  const bool reversedX = rect.left > rect.right;
  const bool reversedY = rect.top > rect.bottom;
  VirtualToScreen(rect);
  return CPoint(reversedX ? rect.right : rect.left, reversedY ? rect.bottom : rect.top);
}

void CDiagramEditor::OnLButtonDown(UINT nFlags, CPoint point) {
  SetPanning(FALSE);
  CPoint virtpoint(point);
  ScreenToVirtual(virtpoint);
  SetFocus();
  // The capture keeps the moves and the release coming here when the pointer leaves the window
  // during a drag. OnLButtonUp releases it.
  SetCapture();

  // Drawing mode is set before the press and has to survive it; a leftover of another mode is
  // dropped so that the tests below start from nothing.
  if (m_interactMode != INTERACT_DRAW) {
    m_interactMode = INTERACT_NONE;
    m_subMode = 0;
  }
  m_resizeSelected = FALSE;
  m_multiSelObj = nullptr;
  const BOOL ctrl = (nFlags & MK_CONTROL) != 0;

  // Grabbing one of several selected entities moves them all.
  if (m_objs && GetSelectCount() > 1 && !ctrl) {
    // The loop does not stop at the first match, so with overlapping selected entities the last
    // one, which lies topmost, becomes the one the others follow.
    for (int i = 0; i < GetObjectCount(); ++i) {
      CEntity* obj = GetObjectW(i);
      if (obj->IsSelected() && obj->GetHitCode(virtpoint) == HIT_BODY) {
        m_interactMode = INTERACT_MOVE;
        m_multiSelObj = obj;
        const CPoint corner = GrabCorner(obj);
        // The distance from the entity's corner to the pointer is kept in window pixels.
        // OnMouseMove divides it by the zoom, so the entity does not jump to the pointer when the
        // drag starts.
        m_deltaPoint = CSize(point.x - corner.x, point.y - corner.y);
      }
    }
    if (m_interactMode == INTERACT_MOVE) {
      ::SetCursor(m_multiSelObj->GetCursor(HIT_BODY));
      m_objs->Snapshot();
    }
  }

  // Drawing: a new object from the template, opened by the drag that follows.
  if (m_objs && m_interactMode == INTERACT_DRAW) {
    if (OutsideRestraints(virtpoint) || m_drawObj == nullptr) {
      m_interactMode = INTERACT_NONE;
      return;
    }
    // The snapshot comes before the selection changes and the new object is added, so it holds the
    // diagram as it was without that object.
    m_objs->Snapshot();
    UnselectAll();
    // The template itself stays out of the diagram; a clone is added, so m_drawObj can serve for
    // further objects.
    CEntity* obj = m_drawObj->Clone();
    if (m_snap) {
      virtpoint.x = SnapX(virtpoint.x);
      virtpoint.y = SnapY(virtpoint.y);
    }
    obj->SetRect(CRect(virtpoint, virtpoint));
    obj->Select(TRUE);
    AddObject(obj);
    // The object starts at the pressed point with both corners together. Entering the resize mode
    // on the bottom right corner lets the following moves open it, and also keeps the picking
    // block below from running.
    m_interactMode = INTERACT_RESIZE;
    m_subMode = HIT_BOTTOM_RIGHT;
  }

  // Picking: the topmost entity under the point.
  if (m_objs && m_interactMode == INTERACT_NONE) {
    if (!ctrl) UnselectAll();
    // Later objects lie on top, so the search runs backwards and stops at the first hit. The hit
    // test is made in window coordinates, unlike the one for a multiple selection above.
    for (int i = GetObjectCount() - 1; i >= 0; --i) {
      CEntity* obj = GetObjectW(i);
      const int hit = GetObjectHitCode(obj, point);
      if (hit == HIT_NONE) continue;
      if (!ctrl) {
        UnselectAll();
        obj->Select(TRUE);
      } else {
        // With Ctrl held the press toggles the entity and leaves the rest of the selection alone;
        // it does not start a move or a resize.
        obj->Select(!obj->IsSelected());
      }
      if (hit == HIT_BODY && !ctrl) {
        ::SetCursor(obj->GetCursor(HIT_BODY));
        m_interactMode = INTERACT_MOVE;
        const CPoint corner = GrabCorner(obj);
        m_deltaPoint = CSize(point.x - corner.x, point.y - corner.y);
        // Although a single entity was picked, Select may have selected the other members of its
        // group. The move then has to take them along, with this entity as the leader.
        if (GetSelectCount() > 1) m_multiSelObj = obj;
      } else if (ctrl) {
        m_interactMode = INTERACT_NONE;
      } else {
        m_interactMode = INTERACT_RESIZE;
        m_subMode = hit;
      }
      break;
    }
    // The state is saved once at the press, before the drag changes anything, rather than on each
    // mouse move.
    if (m_interactMode != INTERACT_NONE) m_objs->Snapshot();

    if (GetSelectCount() == 0) {
      if (m_bCanResize) {
        const CSize virt = GetVirtualSize();
        // The band lies just inside the paper's far edges. With a paper width of 800 and a zone of
        // 10, x values from 790 to 800 count. A press there shows the paper as selected, but a
        // resize starts only when a marker was hit too.
        const bool inBandX = virtpoint.x >= virt.cx - m_resizeZone && virtpoint.x <= virt.cx;
        const bool inBandY = virtpoint.y >= virt.cy - m_resizeZone && virtpoint.y <= virt.cy;
        if (inBandX || inBandY) {
          m_resizeSelected = TRUE;
          const int hit = GetHitCode(virtpoint);
          if (hit != HIT_NONE && hit != HIT_BODY) {
            m_interactMode = INTERACT_PAPER_RESIZE;
            m_subMode = hit;
            m_objs->Snapshot();
          }
          Repaint();
        }
      }
      // Nothing was hit and no paper resize began, so the drag becomes a selection frame. Its
      // rectangle is kept in window pixels, not in paper units.
      if (m_interactMode == INTERACT_NONE) {
        m_selectionRect = CRect(point, point);
        m_interactMode = INTERACT_RUBBERBAND;
      }
    }
  }

  RemoveUnselectedPropertyDialogs();
  if (m_interactMode != INTERACT_NONE) Repaint();
}

void CDiagramEditor::OnMouseMove(UINT, CPoint point) {
  if (m_interactMode != INTERACT_NONE) {
    CPoint virtpoint(point);
    ScreenToVirtual(virtpoint);

    if (m_interactMode == INTERACT_PAPER_RESIZE) {
      if (m_snap) {
        virtpoint.x = SnapX(virtpoint.x);
        virtpoint.y = SnapY(virtpoint.y);
      }
      // The paper keeps a size of at least 1 in the dragged direction, even when the pointer goes
      // past its left or top edge.
      if (virtpoint.x < 2) virtpoint.x = 1;
      if (virtpoint.y < 2) virtpoint.y = 1;
      CSize size = GetVirtualSize();
      // The paper's origin is fixed at 0,0, so just its right and bottom edges can move. The top
      // right marker therefore changes the width alone, the bottom left one the height alone.
      switch (m_subMode) {
        case HIT_TOP_RIGHT:
        case HIT_RIGHT_MIDDLE: size.cx = virtpoint.x; break;
        case HIT_BOTTOM_RIGHT: size = CSize(virtpoint.x, virtpoint.y); break;
        case HIT_BOTTOM_MIDDLE:
        case HIT_BOTTOM_LEFT: size.cy = virtpoint.y; break;
        default: break;
      }
      if (m_restraint == RESTRAIN_PAPER) {
        const CSize containing = GetContainingSize();
        size.cx = std::max(size.cx, containing.cx);
        size.cy = std::max(size.cy, containing.cy);
      } else if (m_restraint == RESTRAIN_MARGINS) {
        const CSize containing = GetContainingSize();
        // The paper may not shrink below its contents plus the margin, nor below the two margins
        // together. With contents reaching to 300 and margins of 20, a drag to 250 still gives
        // 320.
        size.cx = std::max({size.cx, containing.cx + m_rightMargin, m_leftMargin + m_rightMargin});
        size.cy = std::max({size.cy, containing.cy + m_bottomMargin, m_topMargin + m_bottomMargin});
      }
      SetVirtualSize(size);
      ScrollPoint(point);
    } else if (m_interactMode == INTERACT_RESIZE) {
      if (m_snap) {
        virtpoint.x = SnapX(virtpoint.x);
        virtpoint.y = SnapY(virtpoint.y);
      }
      if (CEntity* obj = GetSelectedObject()) {
        double left = obj->GetLeft();
        double top = obj->GetTop();
        double right = obj->GetRight();
        double bottom = obj->GetBottom();
        double x = virtpoint.x;
        double y = virtpoint.y;
        const CSize minimum = obj->GetMinimumSize();
        const CSize maximum = obj->GetMaximumSize();
        // Each moving edge is held against the fixed one by the size limits.
        if (MovesLeft(m_subMode)) {
          // A limit of -1 means no limit. Otherwise the fixed edge is the reference: with left at
          // 100 and a minimum width of 20, dragging the right edge to 90 puts it at 120, so the
          // edges cannot cross. Lines have no minimum and may be reversed.
          if (minimum.cx != -1 && right - x < minimum.cx) x = right - minimum.cx;
          if (maximum.cx != -1 && right - x > maximum.cx) x = right - maximum.cx;
        } else if (MovesRight(m_subMode)) {
          if (minimum.cx != -1 && x - left < minimum.cx) x = left + minimum.cx;
          if (maximum.cx != -1 && x - left > maximum.cx) x = left + maximum.cx;
        }
        if (MovesTop(m_subMode)) {
          if (minimum.cy != -1 && bottom - y < minimum.cy) y = bottom - minimum.cy;
          if (maximum.cy != -1 && bottom - y > maximum.cy) y = bottom - maximum.cy;
        } else if (MovesBottom(m_subMode)) {
          if (minimum.cy != -1 && y - top < minimum.cy) y = top + minimum.cy;
          if (maximum.cy != -1 && y - top > maximum.cy) y = top + maximum.cy;
        }
        // This comes after the size limits, so the paper or margin bound has the last word on the
        // dragged point.
        AdjustForRestraints(x, y);
        if (MovesLeft(m_subMode)) left = x;
        if (MovesRight(m_subMode)) right = x;
        if (MovesTop(m_subMode)) top = y;
        if (MovesBottom(m_subMode)) bottom = y;
        obj->SetRect(left, top, right, bottom);
      }
      ScrollPoint(point);
      Repaint();
    } else if (m_interactMode == INTERACT_MOVE && m_objs) {
      // The grab distance is turned from pixels into paper units and rounded: 31 pixels at zoom 2
      // give 15.5, and adding 0.5 makes it 16.
      const CSize offset(static_cast<int>(m_deltaPoint.cx / m_zoom + 0.5),
                         static_cast<int>(m_deltaPoint.cy / m_zoom + 0.5));
      double left = virtpoint.x - offset.cx;
      double top = virtpoint.y - offset.cy;
      if (m_snap) {
        left = SnapX(static_cast<int>(left));
        top = SnapY(static_cast<int>(top));
      }
      if (m_multiSelObj == nullptr) {
        if (CEntity* obj = GetSelectedObject()) {
          // The far edges follow from the old size, so that the move, the snapping and the
          // restraint shift the entity without stretching it.
          double right = left + (obj->GetRight() - obj->GetLeft());
          double bottom = top + (obj->GetBottom() - obj->GetTop());
          AdjustForRestraints(left, top, right, bottom);
          obj->SetRect(left, top, right, bottom);
        }
      } else {
        // The shift is measured from the leader's present position and not from the press, so it
        // is worked out afresh for each mouse message and a shift cut short by a restraint does
        // not add up.
        double dx = left - m_multiSelObj->GetLeft();
        double dy = top - m_multiSelObj->GetTop();
        // This looks at the whole selection, so it must run before the leader is moved. All
        // entities then get the same shortened shift and keep their distances from each other.
        InsideRestraints(dx, dy);
        m_multiSelObj->SetRect(m_multiSelObj->GetLeft() + dx, m_multiSelObj->GetTop() + dy,
                               m_multiSelObj->GetRight() + dx, m_multiSelObj->GetBottom() + dy);
        for (int i = 0; i < GetObjectCount(); ++i) {
          CEntity* obj = GetObjectW(i);
          if (obj != m_multiSelObj && obj->IsSelected()) obj->MoveRect(dx, dy);
        }
      }
      ScrollPoint(point);
      Repaint();
    } else if (m_interactMode == INTERACT_RUBBERBAND) {
      CClientDC dc(this);
      CRect rect(m_selectionRect);
      rect.NormalizeRect();
      // DrawFocusRect inverts pixels, so drawing the same frame again erases it. Before the first
      // move the rectangle is a single point and nothing has been drawn yet. The old frame has to
      // go before the scrolling, which would carry its pixels along.
      if (m_selectionRect.left != m_selectionRect.right || m_selectionRect.top != m_selectionRect.bottom)
        dc.DrawFocusRect(&rect);
      const CPoint scrolled = ScrollPoint(point);
      // The starting corner moves with the scrolled contents, so the frame stays anchored to the
      // same place on the paper. The other corner simply follows the pointer.
      m_selectionRect.OffsetRect(-scrolled.x, -scrolled.y);
      m_selectionRect.right = point.x;
      m_selectionRect.bottom = point.y;
      rect = m_selectionRect;
      rect.NormalizeRect();
      dc.DrawFocusRect(&rect);
    }
  }
}

void CDiagramEditor::OnLButtonUp(UINT, CPoint) {
  ReleaseCapture();

  if (m_interactMode == INTERACT_MOVE && m_objs) {
    // Entities end on whole paper units (and on the grid when snapping).
    for (int i = 0; i < GetObjectCount(); ++i) {
      CEntity* obj = GetObjectW(i);
      if (!obj->IsSelected()) continue;
      CRect rect = obj->GetRect();
      if (m_snap) {
        // The size is taken before the snapping and added back, so the grid decides the position
        // but not the size. A reversed line has a negative width here and keeps its direction.
        const int width = rect.Width();
        const int height = rect.Height();
        rect.left = SnapX(rect.left);
        rect.top = SnapY(rect.top);
        rect.right = rect.left + width;
        rect.bottom = rect.top + height;
      }
      MoveObject(obj, rect);
    }
    m_objs->SetModified(TRUE);
  } else if (m_interactMode == INTERACT_RESIZE && m_objs) {
    if (m_snap) {
      for (int i = 0; i < GetObjectCount(); ++i) {
        CEntity* obj = GetObjectW(i);
        if (!obj->IsSelected()) continue;
        CRect rect = obj->GetRect();
        // Just the edges that were dragged are put on the grid; the fixed ones stay where they
        // were, even if they lie off it.
        if (MovesLeft(m_subMode)) rect.left = SnapX(rect.left);
        if (MovesRight(m_subMode)) rect.right = SnapX(rect.right);
        if (MovesTop(m_subMode)) rect.top = SnapY(rect.top);
        if (MovesBottom(m_subMode)) rect.bottom = SnapY(rect.bottom);
        obj->SetRect(rect);
      }
    }
    m_objs->SetModified(TRUE);
  } else if (m_interactMode == INTERACT_RUBBERBAND && m_objs) {
    UnselectAll();
    CRect rect(m_selectionRect);
    ScreenToVirtual(rect);
    // A click without a drag gives an empty rectangle, which would intersect nothing. At 40,40 it
    // grows to 39,39 to 41,41 and so can still select.
    if (rect.left == rect.right && rect.top == rect.bottom) rect.InflateRect(1, 1);
    for (int i = 0; i < GetObjectCount(); ++i) {
      CEntity* obj = GetObjectW(i);
      if (obj->BodyInRect(rect)) obj->Select(TRUE);
    }
  }

  Repaint();
  // In multiple drawing the next press draws another object from the same template; otherwise
  // drawing ends with this release.
  if (m_multiDraw && m_drawing && m_drawObj) {
    m_interactMode = INTERACT_DRAW;
  } else {
    m_drawing = FALSE;
    m_interactMode = INTERACT_NONE;
  }
  m_subMode = 0;
}

void CDiagramEditor::OnLButtonDblClk(UINT, CPoint) {
  ShowProperties();
}

// ---------------------------------------------------------------------------
// Right button

void CDiagramEditor::OnRButtonDown(UINT, CPoint point) {
  SetPanning(FALSE);
  if (m_objs) {
    CPoint virtpoint(point);
    ScreenToVirtual(virtpoint);
    for (int i = 0; i < GetObjectCount(); ++i) {
      CEntity* obj = GetObjectW(i);
      // Going upwards through the list, each unselected entity under the point takes over the
      // selection, so the topmost one ends up selected. If the point lies on selected entities
      // alone, the selection stays as it was and the popup can act on all of it.
      if (obj->GetHitCode(virtpoint) == HIT_BODY && !obj->IsSelected()) {
        UnselectAll();
        obj->Select(TRUE);
      }
    }
  }
  Repaint();
  m_interactMode = INTERACT_NONE;
  m_drawing = FALSE;
}

void CDiagramEditor::OnRButtonUp(UINT, CPoint point) {
  CPoint screen(point);
  ClientToScreen(&screen);
  CPoint virtpoint(point);
  ScreenToVirtual(virtpoint);
  // The entity's own menu appears when it is the single selected one and lies under the pointer.
  // In other cases the editor's menu is shown.
  CEntity* obj = GetSelectCount() == 1 ? GetSelectedObject() : nullptr;
  if (obj && obj->GetHitCode(virtpoint) == HIT_BODY)
    obj->ShowPopup(screen, this);
  else
    ShowPopup(screen);
}

// ---------------------------------------------------------------------------
// Cursors and the paper's hit test

BOOL CDiagramEditor::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
  // A null result means that this window has no cursor of its own for the place, and default
  // processing chooses one.
  if (HCURSOR cursor = GetCursor()) {
    ::SetCursor(cursor);
    return TRUE;
  }
  return CWnd::OnSetCursor(pWnd, nHitTest, message);
}

HCURSOR CDiagramEditor::GetCursor() {
  const CPoint point = MessageCursorPos();
  if (m_panning) {
    const int dx = point.x - m_panOrigin.x;
    const int dy = point.y - m_panOrigin.y;
    // Up to 16 pixels to either side of the origin count as no sideways movement. An offset of
    // 20,0 picks cursor 2, and 20,-20 picks cursor 1. Without sideways movement the sign of dy
    // alone decides.
    if (dx > 16) {
      if (dy > 16) return m_panCursors[3];
      if (dy < -16) return m_panCursors[1];
      return m_panCursors[2];
    }
    if (dx < -16) {
      if (dy > 16) return m_panCursors[5];
      if (dy < -16) return m_panCursors[7];
      return m_panCursors[6];
    }
    return dy < 0 ? m_panCursors[4] : m_panCursors[0];
  }
  if (m_interactMode == INTERACT_DRAW) return LoadCursor(nullptr, IDC_CROSS);
  if (m_objs) {
    HCURSOR cursor = nullptr;
    for (int i = 0; i < GetObjectCount(); ++i) {
      CEntity* obj = GetObjectW(i);
      if (!obj->IsSelected()) continue;
      const int hit = GetObjectHitCode(obj, point);
      // There is no early exit, so where markers of several selected entities overlap the topmost
      // one sets the cursor. Entity markers also go before the paper's.
      if (hit != HIT_NONE && hit != HIT_BODY) cursor = obj->GetCursor(hit);
    }
    if (cursor) return cursor;
    CPoint virtpoint(point);
    ScreenToVirtual(virtpoint);
    const int hit = GetHitCode(virtpoint);
    if (hit != HIT_NONE && hit != HIT_BODY && m_resizeSelected) return GetCursor(hit);
  }
  return nullptr;
}

HCURSOR CDiagramEditor::GetCursor(int hit) const {
  switch (hit) {
    case HIT_TOP_RIGHT:
    case HIT_BOTTOM_LEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    case HIT_BOTTOM_MIDDLE: return LoadCursor(nullptr, IDC_SIZENS);
    case HIT_BOTTOM_RIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HIT_RIGHT_MIDDLE: return LoadCursor(nullptr, IDC_SIZEWE);
    default: return LoadCursor(nullptr, IDC_ARROW);
  }
}

int CDiagramEditor::GetObjectHitCode(const CEntity* obj, CPoint point) const {
  CRect rect = obj->GetRect();
  // The rectangle is converted rather than the point, so the entity's markers keep their size in
  // window pixels at every zoom and stay easy to grab when zoomed out.
  VirtualToScreen(rect);
  return obj->GetHitCode(point, rect);
}

int CDiagramEditor::GetHitCode(CPoint point) {
  const CSize virt = GetVirtualSize();
  const CRect paper(0, 0, virt.cx, virt.cy);
  int result = HIT_NONE;
  if (paper.PtInRect(point)) result = HIT_BODY;
  // The body is tested in paper units, the markers in window coordinates. A marker overrules the
  // body, and a later code overrules an earlier one.
  CPoint screen(point);
  VirtualToScreen(screen);
  for (int code = HIT_TOP_LEFT; code <= HIT_RIGHT_MIDDLE; ++code)
    if (GetSelectionMarkerRect(static_cast<UINT>(code)).PtInRect(screen)) result = code;
  return result;
}

// ---------------------------------------------------------------------------
// Keyboard

void CDiagramEditor::MoveSelection(double dx, double dy) {
  // The shift is first cut for the selection as a whole; the loop then corrects each entity again,
  // because snapping can push it past a bound. The snapshot must come before the loop.
  InsideRestraints(dx, dy);
  m_objs->Snapshot();
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    const double width = obj->GetRight() - obj->GetLeft();
    const double height = obj->GetBottom() - obj->GetTop();
    double left = obj->GetLeft() + dx;
    double top = obj->GetTop() + dy;
    if (m_snap) {
      left = SnapX(static_cast<int>(left));
      top = SnapY(static_cast<int>(top));
    }
    double right = left + width;
    double bottom = top + height;
    AdjustForRestraints(left, top, right, bottom);
    // Adding 0.5 before the cast rounds to whole units: 10.6 becomes 11, where the cast alone
    // would give 10.
    MoveObject(obj, CRect(static_cast<int>(left + 0.5), static_cast<int>(top + 0.5), static_cast<int>(right + 0.5),
                          static_cast<int>(bottom + 0.5)));
  }
  m_objs->SetModified(TRUE);
}

void CDiagramEditor::ResizeSelection(double dx, double dy) {
  m_objs->Snapshot();
  InsideRestraints(dx, dy);
  for (int i = 0; i < GetObjectCount(); ++i) {
    CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    // The left and top values stay fixed and the other two edges move, so Shift with an arrow key
    // resizes from the bottom right corner.
    double right = obj->GetRight() + dx;
    double bottom = obj->GetBottom() + dy;
    if (m_snap) {
      right = SnapX(static_cast<int>(right));
      bottom = SnapY(static_cast<int>(bottom));
    }
    obj->SetRect(obj->GetLeft(), obj->GetTop(), right, bottom);
  }
  m_objs->SetModified(TRUE);
}

void CDiagramEditor::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
  SetPanning(FALSE);
  if (m_keyInterface == 0) return;

  if (m_objs) {
    double stepx = 1.0 / m_zoom;
    double stepy = 1.0 / m_zoom;
    if (m_snap) {
      stepx = m_gridSize.cx / m_zoom;
      stepy = m_gridSize.cy / m_zoom;
    }
    // A step is one window pixel in paper units but never less than one unit, as smaller steps
    // could vanish when positions are made whole. At zoom 0.5 it is 2; at zoom 2 the 0.5 is raised
    // to 1.
    if (stepx <= 1.0) stepx = 1.0;
    if (stepy <= 1.0) stepy = 1.0;
    const bool shift = KeyDown(VK_SHIFT);
    const bool ctrl = KeyDown(VK_CONTROL);
    const bool arrow = nChar == VK_DOWN || nChar == VK_UP || nChar == VK_LEFT || nChar == VK_RIGHT;

    if ((m_keyInterface & KEYS_ARROWS) && arrow) {
      double dx = 0.0;
      double dy = 0.0;
      if (nChar == VK_DOWN) dy = stepy;
      if (nChar == VK_UP) dy = -stepy;
      if (nChar == VK_LEFT) dx = -stepx;
      if (nChar == VK_RIGHT) dx = stepx;
      if (shift)
        ResizeSelection(dx, dy);
      else
        MoveSelection(dx, dy);
    } else if ((m_keyInterface & KEYS_DELETE) && nChar == VK_DELETE) {
      if (shift)
        Cut();
      else
        DeleteAllSelected();
    } else if ((m_keyInterface & KEYS_INSERT) && nChar == VK_INSERT) {
      if (shift)
        Paste();
      else
        Duplicate();
    } else if ((m_keyInterface & KEYS_CTRL) && ctrl && nChar == VK_RETURN) {
      ShowProperties();
    } else if ((m_keyInterface & KEYS_CTRL) && ctrl &&
               (nChar == 'A' || nChar == 'X' || nChar == 'V' || nChar == 'C' || nChar == 'Z')) {
      switch (nChar) {
        case 'A': SelectAll(); break;
        case 'X': Cut(); break;
        case 'V': Paste(); break;
        case 'C': Copy(); break;
        // The condition above lets five letters through, so the default case stands for Z.
        default: Undo(); break;
      }
    } else if ((m_keyInterface & KEYS_ZORDER) && ctrl && (nChar == VK_NEXT || nChar == VK_PRIOR)) {
      if (nChar == VK_NEXT)
        Bottom();
      else
        Front();
    } else if ((m_keyInterface & KEYS_ZORDER) && (nChar == VK_NEXT || nChar == VK_PRIOR)) {
      if (nChar == VK_NEXT)
        Down();
      else
        Up();
    }
    Repaint();
  }

  if ((m_keyInterface & KEYS_ESCAPE) && nChar == VK_ESCAPE) {
    m_interactMode = INTERACT_NONE;
    m_drawing = FALSE;
  }
  if ((m_keyInterface & KEYS_ZOOM) && nChar == VK_ADD) SetZoom(m_zoom + m_zoomFactor);
  if ((m_keyInterface & KEYS_ZOOM) && nChar == VK_SUBTRACT) SetZoom(m_zoom - m_zoomFactor);
  CWnd::OnKeyDown(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------------------
// Mouse wheel

BOOL CDiagramEditor::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if (m_scrollwheel == 0) {
    // Fine wheels send less than a full notch of 120 at a time, so the parts are collected. Two
    // deltas of 60 give no line at first and then one. Division cuts towards zero, which treats
    // both directions alike.
    s_wheelRemainder += zDelta;
    const int lines = s_wheelRemainder / 120;
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (GetScrollInfo(SB_VERT, &si) && si.nMax != 0) {
      s_wheelRemainder -= lines * 120;
      SetVScroll(si.nPos - lines);
      Repaint();
    }
  } else if (m_scrollwheel == 1) {
    if (WheelZoomsIn(zDelta)) {
      SetZoom(m_zoom + m_zoomFactor);
      ::SetCursor(LoadDiagramCursor(IDC_DIAGRAM_ZOOM_IN));
    } else {
      SetZoom(m_zoom - m_zoomFactor);
      ::SetCursor(LoadDiagramCursor(IDC_DIAGRAM_ZOOM_OUT));
    }
    DrawAllEquipmentMap();
  }
  return CWnd::OnMouseWheel(nFlags, zDelta, pt);
}

// ---------------------------------------------------------------------------
// Restraints

void CDiagramEditor::RestraintBounds(double& left, double& top, double& right, double& bottom) const {
  const CSize virt = GetVirtualSize();
  // Callers leave early when there is no restraint, so the other branch stands for the whole
  // paper.
  if (m_restraint == RESTRAIN_MARGINS) {
    left = m_leftMargin;
    top = m_topMargin;
    right = virt.cx - m_rightMargin;
    bottom = virt.cy - m_bottomMargin;
  } else {
    left = 0.0;
    top = 0.0;
    right = virt.cx;
    bottom = virt.cy;
  }
}

BOOL CDiagramEditor::OutsideRestraints(CPoint point) {
  if (m_restraint == RESTRAIN_NONE) return FALSE;
  double left, top, right, bottom;
  RestraintBounds(left, top, right, bottom);
  return point.x < left || point.y < top || point.x > right || point.y > bottom;
}

void CDiagramEditor::InsideRestraints(double& x, double& y) {
  if (m_restraint == RESTRAIN_NONE) return;
  // The start values are chosen so that the first selected entity replaces them. Both edges of an
  // entity enter each comparison, since a line may be reversed.
  double left = 4294967295.0;
  double top = 4294967295.0;
  double right = 0.0;
  double bottom = 0.0;
  for (int i = 0; i < GetObjectCount(); ++i) {
    const CEntity* obj = GetObjectW(i);
    if (!obj->IsSelected()) continue;
    left = std::min({left, obj->GetLeft() + x, obj->GetRight() + x});
    top = std::min({top, obj->GetTop() + y, obj->GetBottom() + y});
    right = std::max({right, obj->GetLeft() + x, obj->GetRight() + x});
    bottom = std::max({bottom, obj->GetTop() + y, obj->GetBottom() + y});
  }
  double boundLeft, boundTop, boundRight, boundBottom;
  RestraintBounds(boundLeft, boundTop, boundRight, boundBottom);
  // These edges already include the shift. An entity at left 5 moved by -8 reaches -3; with a
  // bound of 0 the shift becomes -5 and it stops at the edge.
  if (boundLeft > left) x -= left - boundLeft;
  if (boundTop > top) y -= top - boundTop;
  // Here right - x is the edge before the shift. With that edge at 95, a shift of 10 and a bound
  // of 100, the shift becomes 5.
  if (boundRight < right) x = boundRight - (right - x);
  if (boundBottom < bottom) y = boundBottom - (bottom - y);
}

void CDiagramEditor::AdjustForRestraints(double& left, double& top, double& right, double& bottom) {
  if (m_restraint == RESTRAIN_NONE) return;
  const double width = std::fabs(right - left);
  const double height = std::fabs(bottom - top);
  double L, T, R, B;
  RestraintBounds(L, T, R, B);
  // An edge that is pushed back takes the opposite one along, so the size is kept: -5 to 15
  // becomes 0 to 20 for a left bound of 0.
  if (left < L) {
    left = L;
    right = L + width;
  }
  if (top < T) {
    top = T;
    bottom = T + height;
  }
  if (right < L) {
    right = L;
    left = L + width;
  }
  if (bottom < T) {
    bottom = T;
    top = T + height;
  }
  // The far bounds are checked after the near ones and therefore win when an entity is larger than
  // the area: its right edge is held and its left edge sticks out.
  if (right > R) {
    right = R;
    left = R - width;
  }
  if (bottom > B) {
    bottom = B;
    top = B - height;
  }
  if (left > R) {
    left = R;
    right = R - width;
  }
  if (top > B) {
    top = B;
    bottom = B - height;
  }
}

void CDiagramEditor::AdjustForRestraints(double& x, double& y) {
  if (m_restraint == RESTRAIN_NONE) return;
  double L, T, R, B;
  RestraintBounds(L, T, R, B);
  // This form holds a single point, such as a dragged corner, within the bounds; there is no size
  // to preserve.
  if (x <= L) x = L;
  if (x >= R) x = R;
  if (y <= T) y = T;
  if (y >= B) y = B;
}

CSize CDiagramEditor::GetContainingSize() {
  // Gives the rounded far edges of the contents, which limit how small the paper can get. Without
  // objects it stays 0 by 0, and a right edge at 99.6 counts as 100.
  CSize size(0, 0);
  for (int i = 0; i < GetObjectCount(); ++i) {
    const CEntity* obj = GetObjectW(i);
    size.cx = std::max(size.cx, static_cast<LONG>(obj->GetRight() + 0.5));
    size.cy = std::max(size.cy, static_cast<LONG>(obj->GetBottom() + 0.5));
  }
  return size;
}

DIAGRAM_NAMESPACE_END
