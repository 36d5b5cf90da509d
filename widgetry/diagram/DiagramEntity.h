// One object of a diagram (CEntity) and the straight line (CDiagramLine): a
// rectangle in paper units with a type, title, name, group and selection state,
// drawn at a zoom factor, hit-tested with eight resize markers and written to and
// read from one line of text.
#pragma once

#include "afxwin.h"
#include "afxcoll.h"

#include "DiagramFwd.h"

DIAGRAM_NAMESPACE_BEGIN

// Hit codes: what a point touches on an entity (or on the paper).
enum {
  HIT_NONE = 0,
  HIT_BODY = 1,
  HIT_TOP_LEFT = 2,
  HIT_TOP_MIDDLE = 3,
  HIT_TOP_RIGHT = 4,
  HIT_BOTTOM_LEFT = 5,
  HIT_BOTTOM_MIDDLE = 6,
  HIT_BOTTOM_RIGHT = 7,
  HIT_LEFT_MIDDLE = 8,
  HIT_RIGHT_MIDDLE = 9
};

// Object commands of the entity popup; also the editor's object-command ids.
enum {
  CMD_CUT = 100,
  CMD_COPY = 101,
  CMD_DUPLICATE = 102,
  CMD_PROPERTIES = 103,
  CMD_UP = 104,
  CMD_DOWN = 105,
  CMD_FRONT = 106,
  CMD_BOTTOM = 107,
  CMD_SELECT_GROUP = 108
};

// Splits a text at every occurrence of a delimiter: the pieces before each
// delimiter and the rest after the last one. An empty text gives one empty piece.
void SplitDiagramText(const CString& text, const CString& delimiter, CStringArray& pieces);
// Element i of a split, or an empty text, 0 or 0.0 past its end. Numbers are read
// with the point as decimal mark whatever the process locale.
CString DiagramTextAt(const CStringArray& pieces, int i);
double DiagramDoubleAt(const CStringArray& pieces, int i);
int DiagramIntAt(const CStringArray& pieces, int i);

// The rectangle of one of the eight selection markers (HIT_TOP_LEFT ...) of a rectangle.
CRect GetMarkerRect(UINT marker, const CRect& rect, CSize markerSize);

class CEntity : public CObject {
 public:
  CEntity();
  ~CEntity() override;

 protected:
  virtual void Clear();

 public:
  virtual CEntity* Clone();
  virtual void Copy(CEntity* obj);
  virtual BOOL FromString(const CString& str);
  virtual CString Export(UINT format = 0);
  virtual CString GetString();
  virtual CRect GetRect() const;
  virtual void SetRect(double left, double top, double right, double bottom);
  virtual void SetRect(CRect rect);
  virtual void MoveRect(double x, double y);
  virtual void SetLeft(double left);
  virtual void SetRight(double right);
  virtual void SetTop(double top);
  virtual void SetBottom(double bottom);
  virtual void SetMinimumSize(CSize minimumSize);
  virtual CSize GetMinimumSize() const;
  virtual void SetMaximumSize(CSize maximumSize);
  virtual CSize GetMaximumSize() const;
  virtual void SetConstraints(CSize min, CSize max);
  virtual void Select(BOOL selected);
  virtual BOOL IsSelected() const;
  virtual BOOL BodyInRect(CRect rect) const;
  virtual int GetHitCode(const CPoint& point, const CRect& rect) const;
  virtual int GetHitCode(CPoint point) const;
  virtual BOOL DoMessage(UINT msg, CEntity* sender, CWnd* from = nullptr);
  virtual void ShowProperties(CWnd* parent, BOOL show = TRUE);
  virtual void ShowPopup(CPoint point, CWnd* parent);
  virtual void Draw(CDC* dc, CRect rect);
  virtual HCURSOR GetCursor(int hit) const;
  virtual void DrawObject(CDC* dc, double zoom);
  virtual CString GetTitle() const;
  virtual void SetTitle(CString title);
  virtual CString GetName() const;
  virtual void SetName(CString name);

 protected:
  virtual void DrawSelectionMarkers(CDC* dc, CRect rect) const;
  virtual CRect GetSelectionMarkerRect(UINT marker, CRect rect) const;
  virtual CString GetDefaultGetString() const;
  virtual CString GetHeaderFromString(CString& str);
  virtual BOOL GetDefaultFromString(CString& str);

 public:
  CContainer* GetParent() const { return m_parent; }
  void SetParent(CContainer* parent) { m_parent = parent; }
  CString GetType() const { return m_type; }
  void SetType(CString type) { m_type = type; }
  double GetLeft() const { return m_left; }
  double GetRight() const { return m_right; }
  double GetTop() const { return m_top; }
  double GetBottom() const { return m_bottom; }
  CPropertyDlg* GetPropertyDialog() const { return m_propertyDialog; }
  double GetZoom() const { return m_zoom; }
  int GetGroup() const { return m_group; }
  void SetGroup(int group) { m_group = group; }
  // Reads the text form into this entity; str keeps what follows the seven
  // standard fields, for a subclass to read.
  BOOL LoadFromString(CString& str);
  static CEntity* CreateFromString(const CString& str);
  CSize GetMarkerSize() const { return m_markerSize; }

 protected:
  void SetMarkerSize(CSize markerSize) { m_markerSize = markerSize; }
  void SetPropertyDialog(CPropertyDlg* dlg, UINT dlgId);
  void SetZoom(double zoom) { m_zoom = zoom; }
  void GetFont(LOGFONT& lf) const;

 private:
  CSize m_markerSize;
  CSize m_minimumSize;
  CSize m_maximumSize;
  double m_left = 0.0;
  double m_right = 0.0;
  double m_top = 0.0;
  double m_bottom = 0.0;
  // Until the first DrawObject the entity counts as drawn at zoom 1.
  double m_zoom = 1.0;
  BOOL m_selected = FALSE;
  CString m_type;
  CString m_title;
  CString m_name;
  int m_group = 0;
  CPropertyDlg* m_propertyDialog = nullptr;
  UINT m_propertyDialogId = 0;
  CContainer* m_parent = nullptr;
};

// A straight line: left/top is the start point, right/bottom the end point.
class CDiagramLine : public CEntity {
 public:
  CDiagramLine();
  ~CDiagramLine() override;

  CEntity* Clone() override;
  void SetRect(CRect rect) override;
  using CEntity::SetRect;
  CRect GetRect() const override;
  BOOL BodyInRect(CRect rect) const override;
  int GetHitCode(CPoint point) const override;
  int GetHitCode(const CPoint& point, const CRect& rect) const override;
  void Draw(CDC* dc, CRect rect) override;
  HCURSOR GetCursor(int hit) const override;
  static CEntity* CreateFromString(const CString& str);

 protected:
  void DrawSelectionMarkers(CDC* dc, CRect rect) const override;
};

// Line-walking callbacks of CDiagramLine (LineDDA). HitTest: data points to the
// target x, the target y and a hit flag; HitTestRect: to a RECT and a hit flag.
void CALLBACK HitTest(int x, int y, LPARAM data);
void CALLBACK HitTestRect(int x, int y, LPARAM data);

DIAGRAM_NAMESPACE_END
