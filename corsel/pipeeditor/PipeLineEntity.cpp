#include "PipeLineEntity.h"

#include "AHUBoxMap.h"

CPipeLineSegment::CPipeLineSegment() {
  SetMinimumSize(CSize(-1, -1));
  SetType(L"PIPELINE");
  SetTitle(CString());
}

CPipeLineSegment::~CPipeLineSegment() { m_PointList.RemoveAll(); }

CPipeLineEntity::CPipeLineEntity(CList<CPoint, CPoint>& points, CEquipmentMap* pMap, int nPipeKind)
    : m_nPipeKind(nPipeKind), m_pMap(pMap) {
  if (pMap != nullptr) {
    if (nPipeKind == 0)
      m_pPipe = &pMap->pipe;
    else if (auto* pBox = dynamic_cast<CAHUBoxMap*>(pMap))
      m_pPipe = &pBox->OutPipe;
  }
  m_PointList.AddTail(&points);
  SetConstraints(CSize(50, 24), CSize(50, 24));
}

CPipeLineEntity::~CPipeLineEntity() { m_pMap = nullptr; }
