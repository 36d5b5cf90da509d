#include "PipeFillLoadData.h"

#include <algorithm>

#include "AHUBoxMap.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Metric.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "ProductDb.h"
#include "UnitSystem.h"

namespace {

bool IsSamePipeSize(const CString& szA, const CString& szB) { return StripPipeSizeMarks(szA) == StripPipeSizeMarks(szB); }

// The liquid size of a unit pipe between outdoor modules: the last of its two
// or three ","-separated sizes; empty for any other count.
CString UnitPipeLiquidSize(const UNITPIPE& unitPipe) {
  CStringArray arSizes;
  SplitCString(arSizes, unitPipe.szPipeDN, L",");
  if (arSizes.GetSize() == 2 || arSizes.GetSize() == 3) return arSizes[arSizes.GetSize() - 1];
  return CString();
}

// The length of a unit pipe when it is in use (above 0) and carries the size; 0 otherwise.
double UnitPipeLengthOfSize(const UNITPIPE& unitPipe, const CString& szPipeSize) {
  double dbLength = __tstof(unitPipe.szLength);
  if (dbLength <= 0 || !IsSamePipeSize(UnitPipeLiquidSize(unitPipe), szPipeSize)) return 0;
  return dbLength;
}

}  // namespace

CPipeFillLoadData::CPipeFillLoadData(const CString& szChargeRule) : m_szChargeRule(szChargeRule) { Load(); }

void CPipeFillLoadData::Load() {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _AdditionalCharge")) return;
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      if (FieldText(rs, L"_AdditionalCharge").CompareNoCase(m_szChargeRule) != 0) continue;
      CString szStyle = FieldText(rs, L"STYLE");
      CFillRow row;
      row.szPipeType = FieldText(rs, L"Pipetype");
      row.szVal = FieldText(rs, L"Val");
      if (szStyle == L"LIQUID") {
        // Stored in the form the pipe sizing writes: "Ø9.520" becomes the
        // British size of 9.52.
        row.szPipeType = GetBritishPipeSize(ToStringNoComma(__tstof(StripPipeSizeMarks(row.szPipeType))));
        m_LiquidAr.Add(_Fill_LIQUID{row});
      } else if (szStyle == L"MS" || szStyle == L"MP4" || szStyle == L"CS") {
        m_TShapeAr.Add(_Fill_TSHAPE{row});
      } else if (szStyle == L"ODU_MODEL") {
        m_OduModelAr.Add(_Fill_ODU_MODEL{row});
      }
    }
  } catch (const _com_error&) {
    _3MessageBox(TranslateString(L"\"Database search Error\""));
  }
}

double CPipeFillLoadData::GetLiquidPipeLength(const CString& szPipeSize, CUnitSystem* pSystem) const {
  if (!pSystem) return 0;
  COutUnitMap* pOutMap = pSystem->getOutUnitMap();
  const COutUnit& outUnit = pOutMap && pOutMap->GetOutUnit() ? *pOutMap->GetOutUnit() : pSystem->m_OutUnit;
  double dbLength = 0;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (!pNode) continue;
    const PIPE& pipe = pNode->pipe;
    if (IsSamePipeSize(pipe.m_szLiquitPipe, szPipeSize)) {
      dbLength += pipe.m_dbLength;
      if (pNode->getType() == EQUIPMENT_AHUBOX) dbLength += static_cast<CAHUBoxMap*>(pNode)->OutPipe.m_dbLength;
      if (pipe.m_nBowCount > 0 && g_pLanguage)
        dbLength += pipe.m_nBowCount * __tstof(g_pLanguage->GetBendEquipvalentLength(szPipeSize));
      // A branch joint adds its own 0.5 m, except in a mini system.
      if (pNode->getType() == EQUIPMENT_MP2 && pSystem->GetConnectPipeStyle() != 2) dbLength += 0.5;
    }
    // The joint of the outdoor modules at the start of the main pipe.
    if (pNode->getType() == EQUIPMENT_OUT && outUnit.m_nUnitPipeCount > 0) {
      CEquipmentMap* pChild = static_cast<COutUnitMap*>(pNode)->NEXTEQUIPMENT;
      if (pChild && IsSamePipeSize(pChild->pipe.m_szLiquitPipe, szPipeSize)) dbLength += 0.5;
    }
  }
  const int nUnitPipes =
      static_cast<int>(std::min<INT_PTR>(std::max(outUnit.m_nUnitPipeCount, 0), outUnit.m_UnitPipeAr.GetSize()));
  for (int i = 0; i < nUnitPipes; i++) dbLength += UnitPipeLengthOfSize(outUnit.m_UnitPipeAr[i], szPipeSize);
  // The joints between the outdoor modules: entry 3 of four unit pipes,
  // entries 3 and 5 of six.
  auto addModuleJoint = [&](int nEntry) {
    if (nEntry < nUnitPipes && UnitPipeLengthOfSize(outUnit.m_UnitPipeAr[nEntry], szPipeSize) > 0) dbLength += 0.5;
  };
  if (outUnit.m_nUnitPipeCount == 4) addModuleJoint(3);
  if (outUnit.m_nUnitPipeCount == 6) {
    addModuleJoint(3);
    addModuleJoint(5);
  }
  return dbLength;
}

int CPipeFillLoadData::GetBoxCountOfModel(CUnitSystem* pSystem, const CString& szModel) const {
  if (!pSystem) return 0;
  int nCount = 0;
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
    if (!pNode) continue;
    if ((pNode->getType() == EQUIPMENT_MS && static_cast<CMSMap*>(pNode)->Model == szModel) ||
        (pNode->getType() == EQUIPMENT_MP4 && static_cast<CMP4Map*>(pNode)->Model == szModel))
      nCount++;
  }
  return nCount;
}

double CPipeFillLoadData::GetOduModelCharge(const CString& szModel) const {
  for (const _Fill_ODU_MODEL& row : m_OduModelAr)
    if (row.szPipeType == szModel) return __tstof(row.szVal);
  return 0.0;
}
