// The wiring symbols of the node kinds: each shows its node in the wiring
// diagram and keeps a back pointer to it. Drawing and link points come with
// the wiring diagram's own code.
#pragma once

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

  // The left end of the symbol's centre line.
  virtual CPoint GetPtLeftCent();
  // Anchors the symbol at the point: the rectangle reaches half a height above
  // it and a full height below it.
  void SetPoint(CPoint pt) { MoveTo(pt.x, pt.y); }
  int GetMoved() const { return m_bMoved; }
  void SetMoved(int bMoved) { m_bMoved = bMoved; }

  int m_bMoved = 0;
};

// Kind 0: one picture, or one picture per module of a combination.
class AFX_EXT_CLASS CElectricOutEntity : public CElectricEntity {
 public:
  CElectricOutEntity(CString szTitle, CString szBmpFile);
  CElectricOutEntity(CString szTitle, CStringArray& arModulePictures, CStringArray& arLinkPictures);
  ~CElectricOutEntity() override;

  void SetBmpFileAr(CStringArray& arModulePictures, CStringArray& arLinkPictures);

  CStringArray m_BmpFileAr;
  CStringArray m_LinkBmpFileAr;
  COutUnitMap* m_pMap = nullptr;  // not owned
};

// Kind 1.
class AFX_EXT_CLASS CElectricInEntity : public CElectricEntity {
 public:
  CElectricInEntity(CString szTitle, CString szBmpFile);
  ~CElectricInEntity() override;

  int m_bDrawControlModel = 0;  // the unit's wired controller is drawn
  CInUnitMap* m_pMap = nullptr;  // not owned
};

// Kind 4.
class AFX_EXT_CLASS CElectricMSEntity : public CElectricEntity {
 public:
  CElectricMSEntity(CString szTitle, CString szBmpFile);
  ~CElectricMSEntity() override;

  CMSMap* m_pMap = nullptr;  // not owned
};

// Kind 5.
class AFX_EXT_CLASS CElectricAhuBoxEntity : public CElectricEntity {
 public:
  CElectricAhuBoxEntity(CString szTitle, CString szBmpFile);
  ~CElectricAhuBoxEntity() override;

  CAHUBoxMap* m_pMap = nullptr;  // not owned
};

// Kind 6.
class AFX_EXT_CLASS CElectricAhuEntity : public CElectricEntity {
 public:
  CElectricAhuEntity(CString szTitle, CString szBmpFile);
  ~CElectricAhuEntity() override;

  CAHUMap* m_pMap = nullptr;  // not owned
};
