// The diagram entity that shows an equipment node as a picture in the piping
// and wiring diagrams; the piping symbols (pipeeditor) and the wiring symbols
// (controllers) derive it. It draws its picture stretched into its rectangle,
// an optional title above it, the error mark of the node and selection markers
// at its four corners only.
#pragma once

#include "DiagramEntity.h"

class AFX_EXT_CLASS CEquipmentEntity : public CEntity {
 public:
  CEquipmentEntity();
  // A symbol of exactly this size with its left centre at the point.
  CEquipmentEntity(CString szTitle, CString szBmpFile, CSize size, CPoint ptLeftCentre);
  ~CEquipmentEntity() override = default;

  // A plain equipment entity filled by the framework's copy of this one.
  CEntity* Clone() override;
  // The picture fitted into the rectangle, then the title band above it.
  void Draw(CDC* pDC, CRect rect) override;
  // Selects the stock black pen and white brush, then draws the picture file
  // fitted into the rectangle in proportion; returns the fitted rectangle, or
  // the rectangle itself when the file is missing or unreadable.
  CRect DrawPicture(CDC* pDC, CRect rect);
  // The red error mark above the rectangle: "!" centred in the mark's band
  // or, selected, the error text.
  void ShowError(CDC* pDC, CRect rect);
  // A default entity read from the text form; null when the text is rejected.
  static CEntity* CreateFromString(const CString& str);

  // Where the title and the error mark go for a rectangle at a zoom factor.
  static CRect TitleBandRect(CRect rect, double dbZoom);
  static CRect ErrorMarkRect(CRect rect, double dbZoom);

  // Stores the point as the anchor and asks for the rectangle from half a
  // height above it to a full height below it; the size constraints of the
  // symbol then keep it at its size.
  void MoveTo(int x, int y);
  void SetBmpFile(CString szFile) { m_szBmpFile = szFile; }
  CString GetBmpFile() const { return m_szBmpFile; }
  void SetIsShowTitle(int bShow) { m_bShowTitle = bShow; }
  void SetError(int nFlag, CString szError) {
    m_nError = nFlag;
    m_szError = szError;
  }
  int GetError(CString& szError) const {
    szError = m_szError;
    return m_nError;
  }
  int GetKind() const { return m_nKind; }

  int m_nKind = -1;   // the symbol's kind code, set by each symbol class
  int m_nError = 0;   // non-zero when the node has an error
  CString m_szError;  // shown when the entity is selected
  CPoint m_pt;        // anchor: the left-centre point
  CSize m_size;       // the symbol's width and height
  CString m_szBmpFile;
  int m_bShowTitle = 0;

 protected:
  // The four corner markers; none at the edge middles.
  void DrawSelectionMarkers(CDC* pDC, CRect rect) const override;
};
