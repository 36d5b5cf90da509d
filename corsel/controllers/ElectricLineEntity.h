// A wiring line of the wiring diagram: a polyline in paint coordinates with its
// cable and terminal labels. Style 0 is a bus line, 1 a power line, 2 a
// terminal line; bus and terminal lines are red and solid, power lines dashed.
#pragma once

#include <vector>

#include "PipeLineEntity.h"

typedef int LABELSITE;

class AFX_EXT_CLASS CElectricLineEntity : public CPipeLineSegment {
 public:
  // The points in order; the list must not be empty.
  explicit CElectricLineEntity(CList<CPoint, CPoint>& points);

  void SetLabel(int bLabel) { m_bLabel = bLabel; }
  void SetLabelSite(LABELSITE nSite) { m_nLabelSite = nSite; }
  void SetLabelContent(CString szContent) { m_szLabelContent = szContent; }
  void SetPipeLineStyle(int nStyle) { m_nPipeLineStyle = nStyle; }
  // The point the title stands at, instead of the one found on the line.
  void SetLabelPoint(CPoint pt) {
    m_ptLabel = pt;
    m_bHasLabelPoint = 1;
  }
  void Draw(CDC* pDC, CRect rect) override;
  // Where the title is anchored; false when the line shows no title.
  bool GetTitleAnchor(CPoint& pt) const;
  // The title's box and format at a zoom factor; false without an anchor.
  bool GetTitleBox(double dbZoom, CRect& box, UINT& nFormat) const;

  // Where the title stands when the place its style gives it is taken by a
  // symbol or another line: above the first segment from just right of the
  // first point (broken into lines stacked upward when it is longer than the
  // segment); above the last segment ending just left of the last point; or
  // level with the last point, ending just left of the second point's column
  // (a bracket's riser); or above the symbol the line ends at (a unit 38
  // high whose left-centre is the last point), from its left edge.
  enum TitlePlace { TITLE_OF_STYLE = 0, TITLE_AFTER_START, TITLE_BEFORE_END, TITLE_LEFT_OF_BEND, TITLE_ABOVE_END };
  void SetTitlePlace(TitlePlace nPlace) { m_nTitlePlace = nPlace; }
  TitlePlace m_nTitlePlace = TITLE_OF_STYLE;
  // The second label of a terminal line right of the second point's column
  // (a bracket's riser) at the last point's height, instead of right of the
  // last point, where the bracket comes in.
  void SetContentRightOfBend(bool bRight) { m_bContentRightOfBend = bRight; }
  bool m_bContentRightOfBend = false;
  // What the title keeps clear of (the outdoor unit's power lines and their
  // labels): a title before the end that would meet one stands above the
  // symbol the line ends at instead.
  void SetKeepClearOf(const std::vector<CRect>& arBoxes) { m_arKeepClear = arBoxes; }
  std::vector<CRect> m_arKeepClear;

  int m_nPipeLineStyle = 0;
  int m_bLabel = 1;
  CString m_szLabelContent;
  LABELSITE m_nLabelSite = 0;
  CPoint m_ptLabel;
  int m_bHasLabelPoint = 0;

 protected:
  void DrawSelectionMarkers(CDC*, CRect) const override {}
};
