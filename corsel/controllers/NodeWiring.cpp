// The wiring-diagram symbols of the equipment nodes: the bodies of the nodes'
// CreateElectricEntity and UpdateElectricEntity, which belong to the wiring
// diagram rather than to the model that declares them.
#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "ElectricEntity.h"
#include "InUnitMap.h"
#include "MSMap.h"
#include "OutUnit.h"
#include "OutUnitMap.h"
#include "ResourceDll.h"
#include "Unit.h"

namespace {

CString NumberTitle(int nNo) {
  CString szTitle;
  szTitle.Format(L"%d", nNo);
  return szTitle;
}

}  // namespace

void CAHUBoxMap::UpdateElectricEntity() {
  if (m_pElectricAhuBoxEntity == nullptr || m_pElectricAhuBoxEntity->GetKind() != 5) return;
  m_pElectricAhuBoxEntity->SetTitle(NumberTitle(m_nNo));
  m_pElectricAhuBoxEntity->SetBmpFile(BMPFilePath() + L"AhuBox.bmp");
}

CElectricAhuBoxEntity* CAHUBoxMap::CreateElectricEntity() {
  m_pElectricAhuBoxEntity = new CElectricAhuBoxEntity(NumberTitle(m_nNo), BMPFilePath() + L"AhuBox.bmp");
  m_pElectricAhuBoxEntity->SetPoint(m_ElePoint);
  m_pElectricAhuBoxEntity->m_pMap = this;
  return m_pElectricAhuBoxEntity;
}

void CAHUMap::UpdateElectricEntity() {
  if (m_pElectricAhuEntity == nullptr || m_pElectricAhuEntity->GetKind() != 6) return;
  m_pElectricAhuEntity->SetTitle(CString());
  m_pElectricAhuEntity->SetBmpFile(BMPFilePath() + L"AHU.bmp");
}

CElectricAhuEntity* CAHUMap::CreateElectricEntity() {
  m_pElectricAhuEntity = new CElectricAhuEntity(CString(), BMPFilePath() + L"AHU.bmp");
  m_pElectricAhuEntity->SetPoint(m_ElePoint);
  m_pElectricAhuEntity->m_pMap = this;
  return m_pElectricAhuEntity;
}

CElectricInEntity* CInUnitMap::CreateElectricEntity() {
  auto* pEntity = new CElectricInEntity(GetElectricTitle(), m_pUnit != nullptr ? m_pUnit->GetBmpFilePath() : CString());
  pEntity->m_bDrawControlModel = m_bDrawControlModel;
  pEntity->SetPoint(m_ElePoint);
  pEntity->m_pMap = this;
  m_pElectricInEntity = pEntity;
  return pEntity;
}

void CInUnitMap::UpdateElectricEntity() {
  auto* pEntity = dynamic_cast<CElectricInEntity*>(static_cast<CEntity*>(m_pElectricInEntity));
  if (pEntity == nullptr) return;
  pEntity->m_bDrawControlModel = IsDrawWiredController();
  pEntity->SetTitle(GetElectricTitle());
  pEntity->SetBmpFile(m_pUnit != nullptr ? m_pUnit->GetBmpFilePath() : CString());
}

void CMSMap::UpdateElectricEntity() {
  if (m_pElectricMSEntity == nullptr) return;
  m_pElectricMSEntity->SetTitle(CString());
  // The picture depends on the model only: a symbol made for this model has
  // it already (the lookup reads the product database).
  if (m_pElectricMSEntity->m_szPictureModel == Model && !Model.IsEmpty()) return;
  m_pElectricMSEntity->SetBmpFile(GetSymbolBmpFile());
  m_pElectricMSEntity->m_szPictureModel = Model;
}

CElectricOutEntity* COutUnitMap::CreateElectricEntity() {
  CStringArray arPictures, arFuses;
  const CString szTitle = m_pOutUnit != nullptr ? m_pOutUnit->m_szNo : CString();
  CElectricOutEntity* pEntity = nullptr;
  if (GetModuleSymbolFiles(arPictures, arFuses))
    pEntity = new CElectricOutEntity(szTitle, arPictures, arFuses);
  else
    pEntity = new CElectricOutEntity(szTitle, m_pOutUnit != nullptr ? m_pOutUnit->GetBMPFile() : CString());
  m_pElectricOutEntity = pEntity;
  pEntity->SetPoint(CPoint(150, 100));
  pEntity->m_pMap = this;
  return pEntity;
}

void COutUnitMap::UpdateElectricEntity() {
  if (m_pElectricOutEntity == nullptr) return;
  m_pElectricOutEntity->SetTitle(m_pOutUnit != nullptr ? m_pOutUnit->m_szNo : CString());
  CStringArray arPictures, arFuses;
  if (GetModuleSymbolFiles(arPictures, arFuses))
    m_pElectricOutEntity->SetBmpFileAr(arPictures, arFuses);
  else
    m_pElectricOutEntity->SetBmpFile(m_pOutUnit != nullptr ? m_pOutUnit->GetBMPFile() : CString());
}

CElectricMSEntity* CMSMap::CreteElectricMSEntity() {
  m_pElectricMSEntity = new CElectricMSEntity(CString(), GetSymbolBmpFile());
  m_pElectricMSEntity->m_szPictureModel = Model;
  m_pElectricMSEntity->SetPoint(m_ElePoint);
  m_pElectricMSEntity->m_pMap = this;
  return m_pElectricMSEntity;
}
