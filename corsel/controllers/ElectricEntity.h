// The wiring symbols of the node kinds: each shows its node in the wiring
// diagram, keeps a back pointer to it, works out while it paints the points
// where the wiring lines attach (in paint coordinates) and writes its anchor
// back into its node.
#pragma once

#include <vector>

#include "EquipmentEntity.h"

class COutUnitMap;
class CInUnitMap;
class CMSMap;
class CAHUBoxMap;
class CAHUMap;

class AFX_EXT_CLASS CElectricEntity : public CEquipmentEntity {
 public:
  // The title and picture; the kind and fixed size of the symbol class.
  CElectricEntity(CString szTitle, CString szBmpFile, int nKind, CSize size);
  ~CElectricEntity() override = default;

  // The left end of the symbol's centre line: of the entity rectangle here,
  // of the last paint for the symbols that keep it.
  virtual CPoint GetPtLeftCent();
  // Anchors the symbol at the point: the rectangle reaches half a height above
  // it and a full height below it.
  virtual void SetPoint(CPoint pt) { MoveTo(pt.x, pt.y); }
  int GetMoved() const { return m_bMoved; }
  void SetMoved(int bMoved) { m_bMoved = bMoved; }

  int m_bMoved = 0;
  // Set by the first paint: the link points of the paint hold from then on.
  int m_bPainted = 0;

 protected:
  // The anchor (left, vertical centre) of the entity rectangle in diagram
  // coordinates.
  CPoint StoreAnchor();
};

// Kind 0: one picture, or one picture per module of a combination.
class AFX_EXT_CLASS CElectricOutEntity : public CElectricEntity {
 public:
  CElectricOutEntity(CString szTitle, CString szBmpFile);
  CElectricOutEntity(CString szTitle, CStringArray& arModulePictures, CStringArray& arLinkPictures);
  ~CElectricOutEntity() override;

  void SetBmpFileAr(CStringArray& arModulePictures, CStringArray& arLinkPictures);
  void Draw(CDC* pDC, CRect rect) override;
  // One module in the rectangle: picture, points, power line, title and note;
  // true when its picture was drawn (its points are then the picture's corners).
  bool Draw(CDC* pDC, CRect rect, CString szPicture, int bShowTitle, CPoint& ptBottomLeft, CPoint& ptBottomRight,
            CPoint& ptTopRight);
  // A module's power-supply line from the point, dashed blue, labelled.
  void LinkEle(CPoint pt, CDC* pDC);
  // The red link between two modules' bottom-left points.
  void LinkPt(CPoint a, CPoint b, CDC* pDC);
  // The power line's label: phase text, supply text and an empty third value.
  CString PowerLabel() const;
  CPoint GetPtRightBottom() const { return m_ptRightBottom; }
  // What its modules' power lines and their labels covered when it was last
  // drawn: the wires' titles keep clear of them.
  const std::vector<CRect>& GetPowerLineBoxes() const { return m_arPowerLineBoxes; }

  CStringArray m_BmpFileAr;
  CStringArray m_LinkBmpFileAr;
  COutUnitMap* m_pMap = nullptr;  // not owned
  CPoint m_ptLeftBottom, m_ptRightBottom, m_ptRightTop;
  std::vector<CRect> m_arPowerLineBoxes;
};

// Kind 1.
class AFX_EXT_CLASS CElectricInEntity : public CElectricEntity {
 public:
  CElectricInEntity(CString szTitle, CString szBmpFile);
  ~CElectricInEntity() override;

  CPoint GetPtLeftCent() override { return m_bPainted ? m_ptLeftCent : CElectricEntity::GetPtLeftCent(); }
  virtual CPoint GetPtRightCent() { return m_ptRightCent; }
  virtual CPoint GetPtMidddleBottom() { return m_ptMiddleBottom; }
  void Draw(CDC* pDC, CRect rect) override;

  int m_bDrawControlModel = 0;  // the unit's wired controller is drawn
  CInUnitMap* m_pMap = nullptr;  // not owned
  CPoint m_ptLeftCent, m_ptRightCent, m_ptMiddleBottom, m_ptLeftBottom;

 private:
  CString m_szSpecialModel;  // the special group-controller model, read once per paint
  // The zone's group controller, or the bracket to it (step of Draw).
  void DrawZoneController(CDC* pDC, CRect rect, CRect rcUp, int x0);
  // The wired controllers with their terminal texts.
  // The x of the line that leaves the unit's bottom edge, or -1 without one.
  int DrawWiredControllers(CDC* pDC, CRect rect, CRect rcUp, CRect rcDown, int x0);
  // "ABCDE" in place of the terminal text of a special group controller.
  CString TerminalText(const CString& szModel, const CString& szOther, bool bCheckOther);
};

// Kind 4.
class AFX_EXT_CLASS CElectricMSEntity : public CElectricEntity {
 public:
  CElectricMSEntity(CString szTitle, CString szBmpFile);
  ~CElectricMSEntity() override;

  CPoint GetPtLeftCent() override { return m_bPainted ? m_ptLeftCent : CElectricEntity::GetPtLeftCent(); }
  CPoint GetPtRightCent() const { return m_ptRightCent; }
  // Port 0 … 5 on the right edge.
  CPoint GetPort(int nPort) const { return nPort >= 0 && nPort < 6 ? m_ptPorts[nPort] : CPoint(); }
  // The spacing of the ports.
  int GetPortSpacing() const { return m_nPortSpacing; }
  void Draw(CDC* pDC, CRect rect) override;

  CMSMap* m_pMap = nullptr;  // not owned
  CString m_szPictureModel;  // the box model the picture was chosen for
  CPoint m_ptLeftCent, m_ptRightCent, m_ptLeftBottom, m_ptRightTop;
  CPoint m_ptPorts[6];
  int m_nPortSpacing = 0;
};

// Kind 5.
class AFX_EXT_CLASS CElectricAhuBoxEntity : public CElectricEntity {
 public:
  CElectricAhuBoxEntity(CString szTitle, CString szBmpFile);
  ~CElectricAhuBoxEntity() override;

  void SetPoint(CPoint pt) override;
  CPoint GetPtLeftCent() override { return m_bPainted ? m_ptLeftCent : CElectricEntity::GetPtLeftCent(); }
  CPoint GetPtRightCent() const { return m_ptRightCent; }
  CPoint GetPtMiddleBottom() const { return CPoint((m_ptLeftBottom.x + m_ptRightTop.x) / 2, m_ptLeftBottom.y); }
  void Draw(CDC* pDC, CRect rect) override;

  CAHUBoxMap* m_pMap = nullptr;  // not owned
  CPoint m_ptLeftCent, m_ptRightCent, m_ptLeftBottom, m_ptRightTop;
};

// Kind 6: draws nothing of its own; its picture stands beside its one kit.
class AFX_EXT_CLASS CElectricAhuEntity : public CElectricEntity {
 public:
  CElectricAhuEntity(CString szTitle, CString szBmpFile);
  ~CElectricAhuEntity() override;

  CPoint GetPtLeftCent() override { return m_bPainted ? m_ptLeftCent : CElectricEntity::GetPtLeftCent(); }
  void Draw(CDC* pDC, CRect rect) override;

  CAHUMap* m_pMap = nullptr;  // not owned
  CPoint m_ptLeftCent, m_ptLeftBottom, m_ptRightTop;
};

// Kinds 2 and 3: power-supply terminals; the wiring build creates neither.
class AFX_EXT_CLASS CElectricPower220Entity : public CElectricEntity {
 public:
  explicit CElectricPower220Entity(CString szTitle, CString szBmpFile = CString());
  void Draw(CDC* pDC, CRect rect) override;
  CPoint m_ptJunction;
};

class AFX_EXT_CLASS CElectricPower380Entity : public CElectricEntity {
 public:
  explicit CElectricPower380Entity(CString szTitle, CString szBmpFile = CString());
  void Draw(CDC* pDC, CRect rect) override;
  CPoint m_ptJunction;
};

// Registers the wiring diagram's answers to the model's questions about its
// symbols (NodeWiring.h); every wiring symbol does so when it is made.
void RegisterWiringSymbols();
