/*
 * Builds a picture symbol anchored at its left centre and resets anchor and rectangle together
 * when it moves.
 */
#include "EquipmentEntity.h"

CEquipmentEntity::CEquipmentEntity() : m_size(0, 0) {}

CEquipmentEntity::CEquipmentEntity(CString szTitle, CString szBmpFile, CSize size, CPoint ptLeftCentre)
    : m_pt(ptLeftCentre), m_size(size), m_szBmpFile(szBmpFile) {
  // Set before SetRect, which asks for one and a half heights.
  SetConstraints(size, size);
  SetType(L"EQUIPMENT");
  SetTitle(szTitle);
  m_bShowTitle = 0;
  SetRect(ptLeftCentre.x, ptLeftCentre.y - size.cy / 2, ptLeftCentre.x + size.cx, ptLeftCentre.y + size.cy);
}

void CEquipmentEntity::MoveTo(int x, int y) {
  m_pt = CPoint(x, y);
  SetRect(x, y - m_size.cy / 2, x + m_size.cx, y + m_size.cy);
}
