// The pipe line of a node in the piping diagram: a polyline bound to the
// node's pipe record, labelled with its title. Drawing, hit testing and the
// pipe dialog come with the piping editor's own code.
#pragma once

#include "DiagramEntity.h"

class CEquipmentMap;
class PIPE;

class AFX_EXT_CLASS CPipeLineSegment : public CDiagramLine {
 public:
  CPipeLineSegment();
  ~CPipeLineSegment() override;

  CList<CPoint, CPoint> m_PointList;  // the polyline's vertices
  int m_nColorMode = 0;
  int m_nPenStyle = 0;
  int m_bShowLabel = 1;
};

class AFX_EXT_CLASS CPipeLineEntity : public CPipeLineSegment {
 public:
  // Selector 0 binds the line to the node's own pipe, 1 to an AHU kit's
  // outgoing pipe.
  CPipeLineEntity(CList<CPoint, CPoint>& points, CEquipmentMap* pMap, int nPipeKind);
  ~CPipeLineEntity() override;

  int m_nKind = 4;
  PIPE* m_pPipe = nullptr;  // points into the node
  int m_nPipeKind;
  CEquipmentMap* m_pMap;  // not owned
};
