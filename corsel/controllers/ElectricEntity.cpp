#include "ElectricEntity.h"

CElectricEntity::CElectricEntity(CString szTitle, CString szBmpFile, int nKind, CSize size) {
  SetTitle(szTitle);
  m_szBmpFile = szBmpFile;
  m_bShowTitle = 1;
  m_nKind = nKind;
  m_size = size;
  SetConstraints(size, size);
  SetType(L"EQUIPMENT");
  SetPoint(CPoint(0, 0));
}

CPoint CElectricEntity::GetPtLeftCent() {
  CRect rect = GetRect();
  return CPoint(rect.left, (rect.top + rect.bottom) / 2);
}

CElectricOutEntity::CElectricOutEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 0, CSize(60, 96)) {}

CElectricOutEntity::CElectricOutEntity(CString szTitle, CStringArray& arModulePictures, CStringArray& arLinkPictures)
    : CElectricEntity(szTitle, CString(), 0, CSize(160, 95)) {
  SetBmpFileAr(arModulePictures, arLinkPictures);
}

CElectricOutEntity::~CElectricOutEntity() { m_pMap = nullptr; }

void CElectricOutEntity::SetBmpFileAr(CStringArray& arModulePictures, CStringArray& arLinkPictures) {
  m_BmpFileAr.Copy(arModulePictures);
  m_LinkBmpFileAr.Copy(arLinkPictures);
}

CElectricInEntity::CElectricInEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 1, CSize(90, 38)) {}
CElectricInEntity::~CElectricInEntity() { m_pMap = nullptr; }

CElectricMSEntity::CElectricMSEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 4, CSize(90, 38)) {}
CElectricMSEntity::~CElectricMSEntity() { m_pMap = nullptr; }

CElectricAhuBoxEntity::CElectricAhuBoxEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 5, CSize(90, 38)) {}
CElectricAhuBoxEntity::~CElectricAhuBoxEntity() { m_pMap = nullptr; }

CElectricAhuEntity::CElectricAhuEntity(CString szTitle, CString szBmpFile)
    : CElectricEntity(szTitle, szBmpFile, 6, CSize(90, 38)) {}
CElectricAhuEntity::~CElectricAhuEntity() { m_pMap = nullptr; }
