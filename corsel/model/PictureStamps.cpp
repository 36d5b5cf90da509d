#include "PictureStamps.h"

#include <vector>

#include "IDPEx.h"
#include "IDPRecord.h"
#include "InterDpData.h"
#include "Language.h"
#include "OutUnit.h"
#include "OutUnitMap.h"
#include "ProductDb.h"
#include "Project.h"
#include "ProjectSaveCache.h"
#include "ProjectWindow.h"
#include "RowData.h"
#include "UnitSystem.h"

namespace {

constexpr uint64_t kOffset = 0xCBF29CE484222325ull;

uint64_t Mix(uint64_t h, const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 0x100000001B3ull;
  // The length too, so that two parts never run into each other.
  for (int i = 0; i < 8; ++i) h = (h ^ ((n >> (8 * i)) & 0xFF)) * 0x100000001B3ull;
  return h;
}

uint64_t MixText(uint64_t h, const CString& szText) {
  return Mix(h, szText.GetString(), static_cast<size_t>(szText.GetLength()) * sizeof(wchar_t));
}

// The tree's encoding, as the project file holds it.
uint64_t MixTree(uint64_t h, CIDPEx& tree) {
  unsigned char* pBuffer = nullptr;
  const long nLength = tree.GetData()->WriteDataToBuffer(pBuffer);
  h = Mix(h, pBuffer, nLength > 0 ? static_cast<size_t>(nLength) : 0);
  delete[] pBuffer;
  return h;
}

}  // namespace

// The catalogue answers a save reads, read once for the command.
struct CPictureStamps::SState {
  explicit SState(CProject& project) : cache(project.m_ListRowData) {
    cache.m_bWithoutWiringPlaces = true;
  }
  const CProductTableRun tables;
  CProjectSaveCache cache;
  CIDPRecordWriter record;
  std::vector<unsigned char> bytes;
};

CPictureStamps::CPictureStamps(CProject& project, int nView) : m_project(project), m_pState(std::make_unique<SState>(project)) {
  CIDPEx settings;
  settings.SetValue(CString());
  project.WriteDesignSettings(settings);
  m_nProject = MixTree(kOffset, settings);
  m_nProject = MixText(m_nProject, g_pLanguage != nullptr ? g_pLanguage->m_szLanguage : CString());
  m_nProject = Mix(m_nProject, &nView, sizeof(nView));
  m_nProject = MixText(m_nProject, g_pProjectWindow != nullptr ? g_pProjectWindow->GetDatabaseVersionInUse() : CString());
}

CPictureStamps::~CPictureStamps() = default;

uint64_t CPictureStamps::Of(CUnitSystem& system) {
  CIDPEx item;
  item.SetValue(CString());
  CProjectSaveCache* pBefore = system.m_pSaveCache;
  system.m_pSaveCache = &m_pState->cache;
  // The outdoor unit's power supply and currents are what the catalogue
  // gives its model (which the stamp holds); every reading of the supply
  // leaves them as the row it read (the combination's or its first
  // module's) gave them. They are left out.
  struct SKept {
    COutUnit* pUnit;
    CString szSupply, szCurrent, szMinCurrent;
  };
  std::vector<SKept> kept;
  COutUnitMap* pOutMap = system.getOutUnitMap();
  for (COutUnit* pUnit : {&system.m_OutUnit, pOutMap != nullptr ? pOutMap->GetOutUnit() : nullptr}) {
    if (pUnit == nullptr || (!kept.empty() && kept.front().pUnit == pUnit)) continue;
    kept.push_back({pUnit, pUnit->m_szPowerSupply, pUnit->m_szCurrent, pUnit->m_szMinCurrent});
    pUnit->m_szPowerSupply.Empty();
    pUnit->m_szCurrent.Empty();
    pUnit->m_szMinCurrent.Empty();
  }
  system.SaveSystemData(&item);
  for (const SKept& k : kept) {
    k.pUnit->m_szPowerSupply = k.szSupply;
    k.pUnit->m_szCurrent = k.szCurrent;
    k.pUnit->m_szMinCurrent = k.szMinCurrent;
  }
  system.m_pSaveCache = pBefore;
  uint64_t h = MixTree(m_nProject, item);
  h = MixText(h, system.m_szSystemLabel);
  // The units' models and rooms live in their rows.
  for (POSITION pos = system.m_RowList.GetHeadPosition(); pos != nullptr;) {
    CRowData* pRow = system.m_RowList.GetNext(pos);
    if (pRow == nullptr) continue;
    m_pState->record.Clear();
    m_pState->record.SetValue(CString());
    pRow->WriteRecord(m_pState->record);
    m_pState->bytes.clear();
    m_pState->record.Encode(m_pState->bytes);
    h = Mix(h, m_pState->bytes.data(), m_pState->bytes.size());
  }
  return h == 0 ? 1 : h;
}
