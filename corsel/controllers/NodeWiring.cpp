// The wiring-diagram symbols of the equipment nodes: the bodies of the nodes'
// CreateElectricEntity and of the answers for UpdateElectricEntity, which
// belong to the wiring diagram rather than to the model that declares them.
#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "ElectricEntity.h"
#include "InUnitMap.h"
#include "MSMap.h"
#include "NodeWiring.h"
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


// The wiring diagram's answers to the model's questions (NodeWiring.h): the
// nodes' symbols take the node's title and picture again.
class CWiringSymbols final : public HWiringSymbols {
 public:
  // A node without a symbol, or with one of a kind other than 5, is left as it is. The title is
  // made again from m_nNo, so a box renumbered from 2 to 3 shows "3" after the update.
  void UpdateElectricEntity(CAHUBoxMap& node) override {
    if (node.m_pElectricAhuBoxEntity == nullptr || node.m_pElectricAhuBoxEntity->GetKind() != 5) return;
    node.m_pElectricAhuBoxEntity->SetTitle(NumberTitle(node.m_nNo));
    node.m_pElectricAhuBoxEntity->SetBmpFile(BMPFilePath() + L"AhuBox.bmp");
  }

  void UpdateElectricEntity(CAHUMap& node) override {
    if (node.m_pElectricAhuEntity == nullptr || node.m_pElectricAhuEntity->GetKind() != 6) return;
    node.m_pElectricAhuEntity->SetTitle(CString());
    node.m_pElectricAhuEntity->SetBmpFile(BMPFilePath() + L"AHU.bmp");
  }

  void UpdateElectricEntity(CInUnitMap& node) override {
    // The object's real type is checked here; a null pointer also comes out as null, so the one
    // test below covers both a node without a symbol and a symbol of another type.
    auto* pEntity = dynamic_cast<CElectricInEntity*>(static_cast<CEntity*>(node.m_pElectricInEntity));
    if (pEntity == nullptr) return;
    pEntity->m_bDrawControlModel = node.IsDrawWiredController();
    pEntity->SetTitle(node.GetElectricTitle());
    pEntity->SetBmpFile(node.m_pUnit != nullptr ? node.m_pUnit->GetBmpFilePath() : CString());
  }

  void UpdateElectricEntity(CMSMap& node) override {
    if (node.m_pElectricMSEntity == nullptr) return;
    node.m_pElectricMSEntity->SetTitle(CString());
    // The picture depends on the model only: a symbol made for this model has
    // it already (the lookup reads the product database).
    if (node.m_pElectricMSEntity->m_szPictureModel == node.Model && !node.Model.IsEmpty()) return;
    node.m_pElectricMSEntity->SetBmpFile(node.GetSymbolBmpFile());
    // Noted only after the picture is set, so that the next update for the same model can leave
    // early. An empty model never counts as a match, and its picture is looked up at each update.
    node.m_pElectricMSEntity->m_szPictureModel = node.Model;
  }

  // When GetModuleSymbolFiles succeeds, the symbol takes its list of pictures and fuses; otherwise
  // it takes the outdoor unit's single picture. A node without an outdoor unit gets an empty title
  // and, in the second case, an empty picture path.
  void UpdateElectricEntity(COutUnitMap& node) override {
    if (node.m_pElectricOutEntity == nullptr) return;
    node.m_pElectricOutEntity->SetTitle(node.m_pOutUnit != nullptr ? node.m_pOutUnit->m_szNo : CString());
    CStringArray arPictures, arFuses;
    if (node.GetModuleSymbolFiles(arPictures, arFuses))
      node.m_pElectricOutEntity->SetBmpFileAr(arPictures, arFuses);
    else
      node.m_pElectricOutEntity->SetBmpFile(node.m_pOutUnit != nullptr ? node.m_pOutUnit->GetBMPFile() : CString());
  }
};

// It has static lifetime because RegisterWiringSymbols hands out its address; a shorter-lived
// object would leave that pointer dangling.
CWiringSymbols g_WiringSymbols;

}  // namespace


// The new symbol is both kept in the node and returned, so the caller and later calls of
// UpdateElectricEntity work on the same object. m_pMap is the way back from the symbol to its
// node.
CElectricAhuBoxEntity* CAHUBoxMap::CreateElectricEntity() {
  m_pElectricAhuBoxEntity = new CElectricAhuBoxEntity(NumberTitle(m_nNo), BMPFilePath() + L"AhuBox.bmp");
  m_pElectricAhuBoxEntity->SetPoint(m_ElePoint);
  m_pElectricAhuBoxEntity->m_pMap = this;
  return m_pElectricAhuBoxEntity;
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



CElectricOutEntity* COutUnitMap::CreateElectricEntity() {
  CStringArray arPictures, arFuses;
  const CString szTitle = m_pOutUnit != nullptr ? m_pOutUnit->m_szNo : CString();
  CElectricOutEntity* pEntity = nullptr;
  if (GetModuleSymbolFiles(arPictures, arFuses))
    pEntity = new CElectricOutEntity(szTitle, arPictures, arFuses);
  else
    pEntity = new CElectricOutEntity(szTitle, m_pOutUnit != nullptr ? m_pOutUnit->GetBMPFile() : CString());
  m_pElectricOutEntity = pEntity;
  // The outdoor symbol starts at a fixed point, where the other nodes' symbols start at their
  // node's m_ElePoint.
  pEntity->SetPoint(CPoint(150, 100));
  pEntity->m_pMap = this;
  return pEntity;
}


CElectricMSEntity* CMSMap::CreteElectricMSEntity() {
  m_pElectricMSEntity = new CElectricMSEntity(CString(), GetSymbolBmpFile());
  // The model is noted along with the picture just looked up, which spares the first
  // UpdateElectricEntity a second lookup as long as the model stays the same.
  m_pElectricMSEntity->m_szPictureModel = Model;
  m_pElectricMSEntity->SetPoint(m_ElePoint);
  m_pElectricMSEntity->m_pMap = this;
  return m_pElectricMSEntity;
}

void RegisterWiringSymbols() { SetWiringSymbols(&g_WiringSymbols); }
