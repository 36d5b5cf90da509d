// The diagram entity and the line entity.
#include "DiagramEntity.h"

#include <algorithm>
#include <cstdlib>

#include "DiagramContainer.h"
#include "DiagramResources.h"
#include "PropertyDlg.h"

// Keeps the position, size limits, selection and texts of a diagram object, and draws, hit-tests
// and stores it as text. Coordinates are doubles in paper units; drawing scales them by the zoom,
// while hit tests work in whatever coordinates they are handed. Commands arrive through DoMessage
// and are passed to the parent container, which also carries a selection to the other members of a
// group. The text form is split at its delimiters first and unescaped afterwards. The line class
// reuses this but treats its rectangle as a start and an end point, so it must not be normalised.
DIAGRAM_NAMESPACE_BEGIN

// ---------------------------------------------------------------------------
// Text form helpers

void SplitDiagramText(const CString& text, const CString& delimiter, CStringArray& pieces) {
  pieces.RemoveAll();
  // An empty delimiter has no length to move start forward by, so it is handled here and the text
  // is returned as a single piece.
  if (delimiter.IsEmpty()) {
    pieces.Add(text);
    return;
  }
  int start = 0;
  for (;;) {
    const int at = text.Find(delimiter, start);
    if (at < 0) break;
    pieces.Add(text.Mid(start, at - start));
    start = at + delimiter.GetLength();
  }
  // The part after the last delimiter is always added, so there is one piece more than there are
  // delimiters. The text "a,,b" gives "a", an empty piece and "b", and empty text gives one empty
  // piece.
  pieces.Add(text.Mid(start));
}

CString DiagramTextAt(const CStringArray& pieces, int i) {
  return (i >= 0 && i < pieces.GetSize()) ? pieces.GetAt(i) : CString();
}

double DiagramDoubleAt(const CStringArray& pieces, int i) {
  // A missing field reads as 0, so callers that must tell it from a real 0 have to check the
  // number of pieces first.
  return (i >= 0 && i < pieces.GetSize()) ? _wtof(pieces.GetAt(i)) : 0.0;
}

int DiagramIntAt(const CStringArray& pieces, int i) {
  return (i >= 0 && i < pieces.GetSize()) ? _wtoi(pieces.GetAt(i)) : 0;
}

namespace {

CString Escape(CString text) {
  // Colon, semicolon and comma separate the parts of the text form, so they may not appear in a
  // title or name. "Pump: A, B" is written as "Pump\colon A\comma B".
  text.Replace(_T(":"), _T("\\colon"));
  text.Replace(_T(";"), _T("\\semicolon"));
  text.Replace(_T(","), _T("\\comma"));
  text.Replace(_T("\r\n"), _T("\\newline"));
  return text;
}

CString Unescape(CString text) {
  // Must be applied to single fields after the splitting, or restored commas would be taken for
  // delimiters. The marks cannot be mixed up, as "\semicolon" has no backslash directly before
  // "colon".
  text.Replace(_T("\\colon"), _T(":"));
  text.Replace(_T("\\semicolon"), _T(";"));
  text.Replace(_T("\\comma"), _T(","));
  text.Replace(_T("\\newline"), _T("\r\n"));
  return text;
}

}  // namespace

// ---------------------------------------------------------------------------
// CEntity: construction and copying

CEntity::CEntity() : m_markerSize(0, 0), m_minimumSize(0, 0), m_maximumSize(0, 0) {
  SetParent(nullptr);
  // The dialog pointer has to be set before Clear, because Clear calls SetRect, which uses the
  // dialog when the pointer is not null.
  SetPropertyDialog(nullptr, 0);
  CEntity::Clear();
  SetType(_T("basic"));
  SetGroup(0);
}

CEntity::~CEntity() = default;

void CEntity::Clear() {
  SetRect(0.0, 0.0, 0.0, 0.0);
  m_markerSize = CSize(6, 6);
  // The default limits ask for at least 1 by 1 and set no upper bound, which is what -1 stands
  // for. Title, type and group are not touched by Clear.
  SetConstraints(CSize(1, 1), CSize(-1, -1));
  Select(FALSE);
  SetParent(nullptr);
  SetName(CString());
}

CEntity* CEntity::Clone() {
  // A derived class needs its own Clone, as CDiagramLine has; this one would turn it into a plain
  // entity. The caller receives a new object.
  CEntity* obj = new CEntity;
  obj->Copy(this);
  return obj;
}

void CEntity::Copy(CEntity* obj) {
  Clear();
  m_markerSize = obj->GetMarkerSize();
  SetConstraints(obj->GetMinimumSize(), obj->GetMaximumSize());
  // The parent is still null after Clear, so copying a selected entity does not send a group
  // message. SetParent must therefore stay below this line.
  Select(obj->IsSelected());
  SetParent(obj->GetParent());
  SetType(obj->GetType());
  SetTitle(obj->GetTitle());
  SetName(obj->GetName());
  // The rectangle comes last so that it is checked against the copied limits and not against the
  // defaults set by Clear. The group and the property dialog are not copied.
  SetRect(obj->GetLeft(), obj->GetTop(), obj->GetRight(), obj->GetBottom());
}

CString CEntity::Export(UINT format) {
  (void)format;
  return CString();
}

// ---------------------------------------------------------------------------
// Geometry

CRect CEntity::GetRect() const {
  // The casts drop the fraction, so 10.9 becomes 10. The exact values stay in the members.
  return CRect(static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_right),
               static_cast<int>(m_bottom));
}

void CEntity::SetRect(double left, double top, double right, double bottom) {
  SetLeft(left);
  SetTop(top);
  SetRight(right);
  SetBottom(bottom);

  // The size is checked after all four edges are set. The left and top values stay and the far
  // edges give way: from 10 to 12 with a minimum width of 5 becomes 10 to 15. A reversed rectangle
  // has a negative width and would be opened to the minimum, too.
  const CRect rect = GetRect();
  if (m_minimumSize.cx != -1 && rect.Width() < m_minimumSize.cx) SetRight(m_left + m_minimumSize.cx);
  if (m_minimumSize.cy != -1 && rect.Height() < m_minimumSize.cy) SetBottom(m_top + m_minimumSize.cy);
  if (m_maximumSize.cx != -1 && rect.Width() > m_maximumSize.cx) SetRight(m_left + m_maximumSize.cx);
  if (m_maximumSize.cy != -1 && rect.Height() > m_maximumSize.cy) SetBottom(m_top + m_maximumSize.cy);

  // An attached dialog is refreshed on each change of the rectangle, including those made during a
  // drag.
  if (m_propertyDialog) m_propertyDialog->SetValues();
}

void CEntity::SetRect(CRect rect) {
  // Whole-number rectangles are put in order here, while the version with doubles takes the edges
  // as they come. CDiagramLine overrides this one to keep its direction.
  rect.NormalizeRect();
  SetRect(static_cast<double>(rect.left), static_cast<double>(rect.top), static_cast<double>(rect.right),
          static_cast<double>(rect.bottom));
}

// Works on the exact values, so fractions survive repeated moves, and goes through SetRect, so the
// limits and the dialog are served as well.
void CEntity::MoveRect(double x, double y) { SetRect(m_left + x, m_top + y, m_right + x, m_bottom + y); }

void CEntity::SetLeft(double left) { m_left = left; }
void CEntity::SetRight(double right) { m_right = right; }
void CEntity::SetTop(double top) { m_top = top; }
void CEntity::SetBottom(double bottom) { m_bottom = bottom; }

void CEntity::SetMinimumSize(CSize minimumSize) { m_minimumSize = minimumSize; }
CSize CEntity::GetMinimumSize() const { return m_minimumSize; }
void CEntity::SetMaximumSize(CSize maximumSize) { m_maximumSize = maximumSize; }
CSize CEntity::GetMaximumSize() const { return m_maximumSize; }

void CEntity::SetConstraints(CSize min, CSize max) {
  SetMinimumSize(min);
  SetMaximumSize(max);
}

// ---------------------------------------------------------------------------
// Selection and hit testing

void CEntity::Select(BOOL selected) {
  // The flag is set before the group is told. Deselecting is not passed on, so members of a group
  // can be deselected one by one.
  m_selected = selected;
  // Selecting one member of a group selects the others too.
  if (selected && m_group != 0 && m_parent) m_parent->SendMessageToObjects(CMD_SELECT_GROUP, FALSE, this, nullptr);
}

BOOL CEntity::IsSelected() const { return m_selected; }

BOOL CEntity::BodyInRect(CRect rect) const {
  CRect body = GetRect();
  // IntersectRect treats a reversed rectangle as empty, so both are put in order first. A common
  // area is needed; touching edges do not count.
  rect.NormalizeRect();
  body.NormalizeRect();
  CRect common;
  return common.IntersectRect(&rect, &body) ? TRUE : FALSE;
}

int CEntity::GetHitCode(CPoint point) const { return GetHitCode(point, GetRect()); }

int CEntity::GetHitCode(const CPoint& point, const CRect& rect) const {
  int result = HIT_NONE;
  // The body is tested first and the markers overrule it, so a marker inside the body can still be
  // grabbed. If markers overlap on a small entity, the one with the highest code wins.
  if (rect.PtInRect(point)) result = HIT_BODY;
  for (int code = HIT_TOP_LEFT; code <= HIT_RIGHT_MIDDLE; ++code) {
    const CRect marker = GetSelectionMarkerRect(static_cast<UINT>(code), rect);
    if (marker.PtInRect(point)) result = code;
  }
  return result;
}

CRect GetMarkerRect(UINT marker, const CRect& rect, CSize markerSize) {
  const int width = rect.Width();
  const int height = rect.Height();
  CPoint at;
  switch (marker) {
    case HIT_TOP_LEFT: at = CPoint(rect.left, rect.top); break;
    case HIT_TOP_MIDDLE: at = CPoint(rect.left + width / 2, rect.top); break;
    case HIT_TOP_RIGHT: at = CPoint(rect.right, rect.top); break;
    case HIT_BOTTOM_LEFT: at = CPoint(rect.left, rect.bottom); break;
    case HIT_BOTTOM_MIDDLE: at = CPoint(rect.left + width / 2, rect.bottom); break;
    case HIT_BOTTOM_RIGHT: at = CPoint(rect.right, rect.bottom); break;
    case HIT_LEFT_MIDDLE: at = CPoint(rect.left, rect.top + height / 2); break;
    case HIT_RIGHT_MIDDLE: at = CPoint(rect.right, rect.top + height / 2); break;
    // An unknown code gives an empty rectangle, which contains no point and so cannot be hit.
    default: return CRect(0, 0, 0, 0);
  }
  // The marker is centred on its point. A size of 6 at 100,50 gives 97,47 to 103,53.
  const int cx = markerSize.cx / 2;
  const int cy = markerSize.cy / 2;
  return CRect(at.x - cx, at.y - cy, at.x + cx, at.y + cy);
}

CRect CEntity::GetSelectionMarkerRect(UINT marker, CRect rect) const { return GetMarkerRect(marker, rect, m_markerSize); }

HCURSOR CEntity::GetCursor(int hit) const {
  switch (hit) {
    case HIT_BODY: return LoadCursor(nullptr, IDC_SIZEALL);
    case HIT_TOP_LEFT:
    case HIT_BOTTOM_RIGHT: return LoadCursor(nullptr, IDC_SIZENWSE);
    case HIT_TOP_MIDDLE:
    case HIT_BOTTOM_MIDDLE: return LoadCursor(nullptr, IDC_SIZENS);
    case HIT_TOP_RIGHT:
    case HIT_BOTTOM_LEFT: return LoadCursor(nullptr, IDC_SIZENESW);
    case HIT_LEFT_MIDDLE:
    case HIT_RIGHT_MIDDLE: return LoadCursor(nullptr, IDC_SIZEWE);
    default: return nullptr;
  }
}

// ---------------------------------------------------------------------------
// Drawing

void CEntity::DrawObject(CDC* dc, double zoom) {
  // The zoom is stored before drawing because GetFont scales the font height by it.
  SetZoom(zoom);
  // The scaled edges are rounded and left in their own order, so a line still knows its start and
  // end in Draw. At zoom 1.5 a left value of 11 gives 16.5 and is drawn at 17.
  const CRect rect(static_cast<int>(zoom * m_left + 0.5), static_cast<int>(zoom * m_top + 0.5),
                   static_cast<int>(zoom * m_right + 0.5), static_cast<int>(zoom * m_bottom + 0.5));
  Draw(dc, rect);
  // The markers are drawn after the body, which would otherwise cover their inner halves.
  if (IsSelected()) DrawSelectionMarkers(dc, rect);
}

void CEntity::Draw(CDC* dc, CRect rect) {
  dc->SelectStockObject(BLACK_PEN);
  dc->SelectStockObject(WHITE_BRUSH);
  dc->Rectangle(rect);
}

void CEntity::DrawSelectionMarkers(CDC* dc, CRect rect) const {
  static const UINT kOrder[] = {HIT_TOP_LEFT,     HIT_TOP_MIDDLE,   HIT_TOP_RIGHT,    HIT_BOTTOM_LEFT,
                                HIT_BOTTOM_MIDDLE, HIT_BOTTOM_RIGHT, HIT_RIGHT_MIDDLE, HIT_LEFT_MIDDLE};
  dc->SelectStockObject(BLACK_BRUSH);
  for (UINT marker : kOrder) dc->Rectangle(GetSelectionMarkerRect(marker, rect));
}

void CEntity::GetFont(LOGFONT& lf) const {
  ::GetObject(GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &lf);
  lf.lfHeight = static_cast<LONG>(lf.lfHeight * m_zoom + 0.5);
}

CString CEntity::GetTitle() const { return m_title; }
void CEntity::SetTitle(CString title) { m_title = title; }
CString CEntity::GetName() const { return m_name; }
void CEntity::SetName(CString name) { m_name = name; }

// ---------------------------------------------------------------------------
// Commands, popup and property dialog

BOOL CEntity::DoMessage(UINT msg, CEntity* sender, CWnd* from) {
  switch (msg) {
    case CMD_CUT:
    case CMD_COPY:
    case CMD_DUPLICATE:
    case CMD_UP:
    case CMD_DOWN:
    case CMD_FRONT:
    case CMD_BOTTOM: {
      // These commands concern selected entities that belong to a container; FALSE reports that
      // nothing was done.
      if (m_parent == nullptr || !IsSelected()) return FALSE;
      // The parent is kept in a local variable because Cut deletes this object. After that call no
      // member may be used, and the code goes straight to the return.
      CContainer* parent = m_parent;
      switch (msg) {
        case CMD_CUT: parent->Cut(this); break;  // deletes this object
        case CMD_COPY: parent->Copy(this); break;
        case CMD_DUPLICATE:
          parent->Duplicate(this);
          Select(FALSE);
          break;
        case CMD_UP: parent->Up(this); break;
        case CMD_DOWN: parent->Down(this); break;
        case CMD_FRONT: parent->Front(this); break;
        default: parent->Bottom(this); break;
      }
      return TRUE;
    }
    case CMD_PROPERTIES:
      if (!IsSelected()) return FALSE;
      ShowProperties(from, TRUE);
      return TRUE;
    case CMD_SELECT_GROUP:
      // The flag is set directly, so that nothing is sent on; FALSE lets the
      // message reach every object.
      if (sender != this && sender != nullptr && sender->GetGroup() == GetGroup()) m_selected = TRUE;
      return FALSE;
    default:
      return FALSE;
  }
}

void CEntity::ShowPopup(CPoint point, CWnd* parent) {
  CMenu menu;
  // If the menu cannot be loaded, nothing is shown. The chosen command is sent to the parent
  // window, not to this entity.
  if (!LoadDiagramPopupMenu(IDR_DIAGRAM_OBJECT_POPUP, menu)) return;
  menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, parent);
}

void CEntity::ShowProperties(CWnd* parent, BOOL show) {
  if (m_propertyDialog == nullptr) return;
  if (show) {
    // The dialog's window is created the first time it is shown and merely hidden later. SetValues
    // has to follow the creation, since the window must exist before its controls can be filled.
    if (m_propertyDialog->m_hWnd == nullptr) m_propertyDialog->Create(m_propertyDialogId, parent);
    m_propertyDialog->ShowWindow(SW_SHOW);
    m_propertyDialog->SetValues();
    m_propertyDialog->SetFocus();
    m_propertyDialog->NoteShownControls();
  } else if (m_propertyDialog->m_hWnd) {
    m_propertyDialog->ShowWindow(SW_HIDE);
  }
}

void CEntity::SetPropertyDialog(CPropertyDlg* dlg, UINT dlgId) {
  m_propertyDialog = dlg;
  m_propertyDialogId = dlgId;
  // The link goes both ways: the entity refreshes the dialog, and the dialog is told which entity
  // it belongs to.
  if (dlg) dlg->SetEntity(this);
}

// ---------------------------------------------------------------------------
// Text form

CString CEntity::GetString() { return GetDefaultGetString() + _T(";"); }

CString CEntity::GetDefaultGetString() const {
  // The text form keeps the point, whatever mark the program shows.
  return port::PointFormat(_T("%s:%f,%f,%f,%f,%s,%s,%i"), (LPCTSTR)m_type, m_left, m_top, m_right, m_bottom,
                           (LPCTSTR)Escape(m_title), (LPCTSTR)Escape(m_name), m_group);
}

CString CEntity::GetHeaderFromString(CString& str) {
  CStringArray pieces;
  SplitDiagramText(str, _T(":"), pieces);
  // Exactly one colon is expected, which holds because Escape removes those in the title and name.
  // Otherwise the header comes back empty and str is left unchanged; on success str keeps just the
  // part after the colon.
  if (pieces.GetSize() != 2) return CString();
  CString header = pieces.GetAt(0);
  CString rest = pieces.GetAt(1);
  header.Trim();
  rest.Trim();
  str = rest;
  return header;
}

BOOL CEntity::GetDefaultFromString(CString& str) {
  CString fields = str;
  if (!fields.IsEmpty() && fields.GetAt(fields.GetLength() - 1) == _T(';')) fields = fields.Left(fields.GetLength() - 1);
  CStringArray pieces;
  SplitDiagramText(fields, _T(","), pieces);
  // The check comes before any member is set, so text with too few fields leaves the entity as it
  // was.
  if (pieces.GetSize() < 7) return FALSE;

  SetRect(DiagramDoubleAt(pieces, 0), DiagramDoubleAt(pieces, 1), DiagramDoubleAt(pieces, 2),
          DiagramDoubleAt(pieces, 3));
  SetTitle(Unescape(DiagramTextAt(pieces, 4)));
  SetName(Unescape(DiagramTextAt(pieces, 5)));
  SetGroup(DiagramIntAt(pieces, 6));

  // Fields after the seventh are handed back through str, for a derived type to read. From
  // "1,2,3,4,t,n,0,red,5;" the caller gets "red,5".
  CString rest;
  for (int i = 7; i < pieces.GetSize(); ++i) {
    if (i > 7) rest += _T(",");
    rest += pieces.GetAt(i);
  }
  str = rest;
  return TRUE;
}

BOOL CEntity::FromString(const CString& str) {
  // The loader shortens its argument as it reads, so it works on a copy here.
  CString data(str);
  return LoadFromString(data);
}

BOOL CEntity::LoadFromString(CString& str) {
  CString data(str);
  // The type name in the text must equal this object's type, which the constructor has set. The
  // caller's string is replaced by the remaining fields only when both steps succeed.
  if (GetHeaderFromString(data) != GetType()) return FALSE;
  if (!GetDefaultFromString(data)) return FALSE;
  str = data;
  return TRUE;
}

CEntity* CEntity::CreateFromString(const CString& str) {
  CEntity* obj = new CEntity;
  // Text of another type or with too few fields gives null. Otherwise the caller receives the new
  // object.
  if (!obj->FromString(str)) {
    delete obj;
    return nullptr;
  }
  return obj;
}

// ---------------------------------------------------------------------------
// CDiagramLine

void CALLBACK HitTest(int x, int y, LPARAM data) {
  // LineDDA calls this for the points along the line and passes one value through, so the array
  // holds the tested point in its first two places and the result in the third. A distance of 1 in
  // each direction counts as a hit, which makes a thin line easier to catch.
  int* target = reinterpret_cast<int*>(data);
  if (std::abs(x - target[0]) <= 1 && std::abs(y - target[1]) <= 1) target[2] = TRUE;
}

namespace {
// Carries the search rectangle into the LineDDA callback and the result back out, as the callback
// receives a single value.
struct RectHit {
  RECT rect;
  int hit;
};
}  // namespace

void CALLBACK HitTestRect(int x, int y, LPARAM data) {
  RectHit* target = reinterpret_cast<RectHit*>(data);
  POINT pt{x, y};
  if (PtInRect(&target->rect, pt)) target->hit = TRUE;
}

CDiagramLine::CDiagramLine() {
  // The inherited minimum of 1 has to go: in SetRect, a line from x 80 to x 20 would have a width
  // of -60 and be changed to end at 81.
  SetMinimumSize(CSize(-1, -1));
  SetType(_T("line"));
}

CDiagramLine::~CDiagramLine() = default;

CEntity* CDiagramLine::Clone() {
  CDiagramLine* obj = new CDiagramLine;
  obj->Copy(this);
  return obj;
}

void CDiagramLine::SetRect(CRect rect) {
  // Start and end point: no normalisation and no constraints.
  SetLeft(rect.left);
  SetTop(rect.top);
  SetRight(rect.right);
  SetBottom(rect.bottom);
}

CRect CDiagramLine::GetRect() const {
  return CRect(static_cast<int>(GetLeft()), static_cast<int>(GetTop()), static_cast<int>(GetRight()),
               static_cast<int>(GetBottom()));
}

BOOL CDiagramLine::BodyInRect(CRect rect) const {
  // The points of the line are tested instead of its bounding box, so a frame in an empty corner
  // beside a diagonal does not select it. The rectangle must be normalised, or PtInRect finds
  // nothing.
  RectHit data{{rect.left, rect.top, rect.right, rect.bottom}, FALSE};
  const CRect line = GetRect();
  LineDDA(line.left, line.top, line.right, line.bottom, HitTestRect, reinterpret_cast<LPARAM>(&data));
  return data.hit;
}

int CDiagramLine::GetHitCode(CPoint point) const {
  const CRect rect = GetRect();
  int data[3] = {point.x, point.y, FALSE};
  LineDDA(rect.left, rect.top, rect.right, rect.bottom, HitTest, reinterpret_cast<LPARAM>(data));
  int result = data[2] ? HIT_BODY : HIT_NONE;
  // Just the two ends have markers. The end point is tested last and wins when the line is so
  // short that both markers overlap.
  if (GetSelectionMarkerRect(HIT_TOP_LEFT, rect).PtInRect(point)) result = HIT_TOP_LEFT;
  if (GetSelectionMarkerRect(HIT_BOTTOM_RIGHT, rect).PtInRect(point)) result = HIT_BOTTOM_RIGHT;
  return result;
}

int CDiagramLine::GetHitCode(const CPoint& point, const CRect& rect) const {
  // The editor passes a normalised rectangle: give it the line's direction back.
  CRect r = rect;
  // The direction is read from the line's own values. For a line from 80,10 to 20,50 just left and
  // right are swapped; without this the test would follow the other diagonal of the rectangle and
  // miss the line.
  if (GetBottom() < GetTop()) std::swap(r.top, r.bottom);
  if (GetRight() < GetLeft()) std::swap(r.left, r.right);
  int data[3] = {point.x, point.y, FALSE};
  LineDDA(r.left, r.top, r.right, r.bottom, HitTest, reinterpret_cast<LPARAM>(data));
  int result = data[2] ? HIT_BODY : HIT_NONE;
  if (GetSelectionMarkerRect(HIT_TOP_LEFT, r).PtInRect(point)) result = HIT_TOP_LEFT;
  if (GetSelectionMarkerRect(HIT_BOTTOM_RIGHT, r).PtInRect(point)) result = HIT_BOTTOM_RIGHT;
  return result;
}

void CDiagramLine::Draw(CDC* dc, CRect rect) {
  dc->SelectStockObject(BLACK_PEN);
  // The rectangle comes from DrawObject in its original order, so left, top is the start and
  // right, bottom the end.
  dc->MoveTo(rect.left, rect.top);
  dc->LineTo(rect.right, rect.bottom);
}

HCURSOR CDiagramLine::GetCursor(int hit) const {
  // Both ends use the same cursor as the body, because an end can be dragged in any direction.
  // Other codes have no cursor here.
  if (hit == HIT_BODY || hit == HIT_TOP_LEFT || hit == HIT_BOTTOM_RIGHT) return LoadCursor(nullptr, IDC_SIZEALL);
  return nullptr;
}

void CDiagramLine::DrawSelectionMarkers(CDC* dc, CRect rect) const {
  dc->SelectStockObject(BLACK_BRUSH);
  dc->Rectangle(GetSelectionMarkerRect(HIT_TOP_LEFT, rect));
  dc->Rectangle(GetSelectionMarkerRect(HIT_BOTTOM_RIGHT, rect));
}

CEntity* CDiagramLine::CreateFromString(const CString& str) {
  // The new object already has the type "line", so FromString accepts text with that header alone;
  // on failure the object is deleted and null returned.
  CDiagramLine* obj = new CDiagramLine;
  if (!obj->FromString(str)) {
    delete obj;
    return nullptr;
  }
  return obj;
}

DIAGRAM_NAMESPACE_END
