// The piping symbols of the node kinds: each shows its node as a picture in
// the piping diagram. Drawing and property dialogs come with the piping
// editor's own code.
#pragma once

#include "EquipmentEntity.h"

class COutUnitMap;
class CInUnitMap;
class CMP2Map;
class CMP4Map;
class CMSMap;
class CNILUnitMap;

// Kind codes of the piping symbols; they differ from the node type codes.
enum {
  SYMBOL_NIL = -1,
  SYMBOL_OUT = 0,
  SYMBOL_IN = 1,
  SYMBOL_MP2 = 2,
  SYMBOL_MP4 = 3,
  SYMBOL_PIPELINE = 4,
  SYMBOL_MS = 5,
  SYMBOL_AHUBOX = 6,
  SYMBOL_AHU = 7,
  SYMBOL_AHUMP2 = 8,
  SYMBOL_TEXT = 10,
};

class AFX_EXT_CLASS CDrawOutMap : public CEquipmentEntity {
 public:
  explicit CDrawOutMap(COutUnitMap* pMap);
  ~CDrawOutMap() override;

  COutUnitMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawInMap : public CEquipmentEntity {
 public:
  explicit CDrawInMap(CInUnitMap* pMap);
  ~CDrawInMap() override;

  CInUnitMap* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawMp2Map : public CEquipmentEntity {
 public:
  explicit CDrawMp2Map(CMP2Map* pMap);
  ~CDrawMp2Map() override;

  // Places the 50 x 24 symbol with its left centre at the point.
  void SetPoint(CPoint pt);

  CMP2Map* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawMp4Map : public CEquipmentEntity {
 public:
  explicit CDrawMp4Map(CMP4Map* pMap);
  ~CDrawMp4Map() override;

  void SetPoint(CPoint pt);

  CMP4Map* m_pMap;  // not owned
};

class AFX_EXT_CLASS CDrawMSMap : public CEquipmentEntity {
 public:
  explicit CDrawMSMap(CMSMap* pMap);
  ~CDrawMSMap() override;

  void SetPoint(CPoint pt);

  CMSMap* m_pMap;  // not owned
};

// The empty outlet's symbol: placed as 80 x 25, held to 40 x 40 by its limits.
class AFX_EXT_CLASS CDrawNILUnitMap : public CEquipmentEntity {
 public:
  explicit CDrawNILUnitMap(CNILUnitMap* pMap);
  ~CDrawNILUnitMap() override;

  void SetPoint(CPoint pt);

  CNILUnitMap* m_pMap;  // not owned
};
