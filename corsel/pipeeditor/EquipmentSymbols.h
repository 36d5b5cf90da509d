// The piping symbols of the node kinds: each shows its node as a picture in
// the piping diagram with the node's texts, keeps the node's location in step
// with where it is drawn, and owns the node's property dialog (created as an
// object with the symbol, its window at the first showing).
#pragma once

#include "EquipmentEntity.h"

class COutUnitMap;
class CInUnitMap;
class CMP2Map;
class CMP4Map;
class CMSMap;
class CNILUnitMap;
class CEditOutUnit;
class CEditInUnit;
class CEditMp2Dlg;
class CEditMp4Dlg;
class CEditMSDlg;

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

  void Draw(CDC* pDC, CRect rect) override;

  COutUnitMap* m_pMap;  // not owned
  CEditOutUnit* m_pDlg = nullptr;  // owned
};

class AFX_EXT_CLASS CDrawInMap : public CEquipmentEntity {
 public:
  explicit CDrawInMap(CInUnitMap* pMap);
  ~CDrawInMap() override;

  void Draw(CDC* pDC, CRect rect) override;

  CInUnitMap* m_pMap;  // not owned
  CEditInUnit* m_pDlg = nullptr;  // owned
};

class AFX_EXT_CLASS CDrawMp2Map : public CEquipmentEntity {
 public:
  explicit CDrawMp2Map(CMP2Map* pMap);
  ~CDrawMp2Map() override;

  // Places the 50 x 24 symbol with its left centre at the point.
  void SetPoint(CPoint pt);

  void Draw(CDC* pDC, CRect rect) override;

  CMP2Map* m_pMap;  // not owned
  CEditMp2Dlg* m_pDlg = nullptr;  // owned
};

class AFX_EXT_CLASS CDrawMp4Map : public CEquipmentEntity {
 public:
  explicit CDrawMp4Map(CMP4Map* pMap);
  ~CDrawMp4Map() override;

  void SetPoint(CPoint pt);

  void Draw(CDC* pDC, CRect rect) override;

  CMP4Map* m_pMap;  // not owned
  CEditMp4Dlg* m_pDlg = nullptr;  // owned
};

class AFX_EXT_CLASS CDrawMSMap : public CEquipmentEntity {
 public:
  explicit CDrawMSMap(CMSMap* pMap);
  ~CDrawMSMap() override;

  void SetPoint(CPoint pt);

  void Draw(CDC* pDC, CRect rect) override;

  CMSMap* m_pMap;  // not owned
  CEditMSDlg* m_pDlg = nullptr;  // owned
};

// The empty outlet's symbol: placed as 80 x 25, held to 40 x 40 by its limits.
class AFX_EXT_CLASS CDrawNILUnitMap : public CEquipmentEntity {
 public:
  explicit CDrawNILUnitMap(CNILUnitMap* pMap);
  ~CDrawNILUnitMap() override;

  void SetPoint(CPoint pt);

  void Draw(CDC* pDC, CRect rect) override;

  CNILUnitMap* m_pMap;  // not owned
};

// A free text of the diagram (the notice below the drawing): 200 x 36,
// drawn word-wrapped in a box of its text width.
class AFX_EXT_CLASS CDrawTextMap : public CEquipmentEntity {
 public:
  explicit CDrawTextMap(CString szText);
  ~CDrawTextMap() override;

  // Places the text at the point; the width is the text box's width (and,
  // as the symbol height, only kept: the size limits hold the rectangle).
  void SetPoint(CPoint pt, int nWidth);
  void Draw(CDC* pDC, CRect rect) override;

  CString m_szText;
  int m_nTextWidth = 200;
};

// Registers the piping editor's answers to the model's questions about symbols
// (NodeDrawing.h); every symbol and the editor do so when they are made.
void RegisterPipingSymbols();
