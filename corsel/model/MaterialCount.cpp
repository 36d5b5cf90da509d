// The counting of the bills of materials over the model: a system's bill
// from its equipment tree (CMaterial::Count), its unit items and controller
// names, and the project's totals over all systems (CProjectMaterial::Collect).
// The lists and their plain operations are in the catalogue's Material.cpp.
#include <algorithm>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "ControlSystemCatalogue.h"
#include "FileTools.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "Material.h"
#include "MaterialItems.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "ProductDb.h"
#include "Project.h"
#include "UnitSystem.h"


namespace {

// The stored product name of an AHU's unit record; the item's kind is its
// translation.
constexpr const wchar_t* kAhuProductName = L"AHU Indoor Unit";

// The catalogue's display name of a controller model; empty without the
// controller page.
CString ControlNameOf(const CString& szModel) {
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();
  return pCatalogue ? pCatalogue->GetControlStyle(szModel).m_szControlName : CString();
}

// An AHU's unit record as the bill of materials lists it: the AHU's name as
// model and the AHU product name. Both stay in the record.
void NameAhuRecord(CAHUMap& ahu) {
  ahu.m_pUnit->m_szModel = ahu.AhuName;
  ahu.m_pUnit->m_szProductName = kAhuProductName;
}

}  // namespace

// ---------------------------------------------------------------------------
// A system's bill of materials

void CMaterial::AddGasPipeCount(PIPE& pipe) {
  const double dbLength = pipe.m_dbLength;
  if (!(dbLength > 0)) return;  // nothing to add; a negative length is no pipe
  // Copies: the memo behind the references may grow.
  const CString szGas = DisplayedSizeOf(pipe.m_szGasPipe);
  const CString szSecondGas = DisplayedSizeOf(pipe.m_szGasPipe1);
  const CString szLiquid = DisplayedSizeOf(pipe.m_szLiquitPipe);
  const int bFoundGas = AddLengthToSize(szGas, dbLength);
  const int bFoundSecond = !pipe.m_szGasPipe1.IsEmpty() && GetDNValue(pipe.m_szGasPipe1) > 0 &&
                           AddLengthToSize(szSecondGas, dbLength);
  const int bFoundLiquid = AddLengthToSize(szLiquid, dbLength);
  if (!bFoundSecond) AppendPipe(szSecondGas, dbLength);
  if (!bFoundGas) AppendPipe(szGas, dbLength);
  if (!bFoundLiquid) AppendPipe(szLiquid, dbLength);
}

void CMaterial::AddControllerCount(CString szModel, int nCount) {
  if (CController* pItem = material_items::AddModelCount(m_ControllerAr, szModel, nCount)) pItem->m_szControlName = ControlNameOf(szModel);
}

void CMaterial::AddController(CString szModel) {
  if (CController* pItem = material_items::AddModel(m_ControllerAr, szModel)) pItem->m_szControlName = ControlNameOf(szModel);
}

CMUnit* CMaterial::FindUnit(const CUnit& unit) const {
  for (CMUnit* pItem : m_UnitAr) {
    if (pItem && pItem->m_szRefrigerant == unit.m_szRefrigerant && pItem->m_szProductName == unit.m_szProductName &&
        pItem->m_szModel == unit.m_szModel && pItem->m_szContents == unit.m_szContents &&
        pItem->m_szSeries == unit.m_szSeries)
      return pItem;
  }
  return nullptr;
}

int CMaterial::IsHaveUnit(const CUnit& unit) { return FindUnit(unit) ? 1 : 0; }

void CMaterial::AddUnit(CUnit* pUnit, CString szKind) {
  if (!pUnit || FindUnit(*pUnit)) return;
  auto* pItem = new CMUnit;
  pItem->m_nCount = 0;
  pItem->m_szModel = pUnit->m_szModel;
  pItem->m_szProductName = pUnit->m_szProductName;
  pItem->m_szContents = pUnit->m_szContents;
  pItem->m_szPrefix = pUnit->m_szPrefix;
  pItem->m_szRefrigerant = pUnit->m_szRefrigerant;
  pItem->m_szSeries = pUnit->m_szSeries;
  pItem->m_szKind = szKind;
  if (pUnit->IsOutUnit())
    if (auto* pOut = dynamic_cast<COutUnit*>(pUnit)) pItem->m_szCombination = pOut->GetCombinationModules();
  m_UnitAr.Add(pItem);
}

// Only the item equal to the record counts it: two items of one model that
// differ in another key are two products, each with its own quantity.
void CMaterial::AddUnitCount(const CUnit& unit) {
  if (CMUnit* pItem = FindUnit(unit)) pItem->m_nCount++;
}

int CMaterial::Count() {
  CUnitSystem* pSystem = m_pUnitSystem;
  if (!pSystem) return 0;
  // The outdoor unit's lookups read the combination table several times.
  const CProductTableRun tables;
  COutUnit& outUnit = pSystem->m_OutUnit;
  outUnit.ResetUnitPipes();
  DeleteAll();

  std::vector<CEquipmentMap*> nodes;
  nodes.reserve(static_cast<size_t>(pSystem->m_EquipmentAr.GetSize()));
  for (CEquipmentMap* pNode : pSystem->m_EquipmentAr)
    if (pNode) nodes.push_back(pNode);

  // Pipes, branch joints, boxes, kits and reducers, node by node.
  for (CEquipmentMap* pNode : nodes) {
    PIPE& pipe = pNode->pipe;
    const int nType = pNode->getType();
    if (nType != EQUIPMENT_AHU) {
      AddGasPipeCount(pipe);
      if (auto* pKit = nType == EQUIPMENT_AHUBOX ? dynamic_cast<CAHUBoxMap*>(pNode) : nullptr)
        AddGasPipeCount(pKit->OutPipe);
      // The gas line of an AHU subsystem runs on to its last AHU.
      if (nType == EQUIPMENT_MP2 && IsAhuSystemMp2(pNode)) {
        const double dbLength = GetMaxPipeLengthToLastAhu(pNode);
        if (dbLength > 0) {
          PIPE extra;
          extra.m_szGasPipe = pipe.m_szGasPipe;
          extra.m_dbLength = dbLength;
          AddGasPipeCount(extra);
        }
      }
    }
    if (auto* pJoint = nType == EQUIPMENT_MP2 ? dynamic_cast<CMP2Map*>(pNode) : nullptr) {
      AddBranchCount(pJoint->Model, 1);
      if (!pJoint->GetModel2().IsEmpty()) AddBranchCount(pJoint->GetModel2(), 1);
    } else if (auto* pKit = nType == EQUIPMENT_AHUBOX ? dynamic_cast<CAHUBoxMap*>(pNode) : nullptr) {
      AddAhuBoxCount(pKit->Model, 1);
    } else if (auto* pBox = nType == EQUIPMENT_MS ? dynamic_cast<CMSMap*>(pNode) : nullptr) {
      AddMSBoxCount(pBox->Model, 1);
    } else if (auto* pDistributor = nType == EQUIPMENT_MP4 ? dynamic_cast<CMP4Map*>(pNode) : nullptr) {
      AddMP4Count(pDistributor->Model, 1);
    }
    // The reducers at both ends of the segment; the high-pressure gas lists
    // are not counted.
    for (const CStringArray* pModels :
         {&pipe.m_StartGasZjtAr, &pipe.m_StartLiquidZjtAr, &pipe.m_EndGasZjtAr, &pipe.m_EndLiquidZjtAr})
      for (const CString& szModel : *pModels) AddZJTCount(szModel, 1);
  }

  // The joints between the outdoor modules.
  outUnit.ResetUnitPipes();
  for (CBranch* pBranch : outUnit.m_BranchAr)
    if (pBranch && pBranch->m_nCount > 0) AddBranchCount(pBranch->m_szModel, 1);

  // Controllers, grouped by kind 0 to 4, in node order within a kind. A
  // standard entry counts the accessories beyond the one that comes with the
  // unit.
  std::vector<CInUnitMap*> indoors;
  for (CEquipmentMap* pNode : nodes)
    if (pNode->getType() == EQUIPMENT_IN)
      if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) indoors.push_back(pIn);
  for (int nKind = 0; nKind <= 4; nKind++) {
    for (CInUnitMap* pIn : indoors) {
      if (nKind == 0)
        for (const Controller& controller : pIn->ControllAr) AddControllerCount(controller.m_szControlModel, 1);
      for (const HArrayController* pList : {&pIn->m_ArrayGroupController, &pIn->m_ArrayStandardController}) {
        for (const HController& entry : *pList) {
          if (entry.m_nType != nKind) continue;
          const int nAdd = entry.m_bIsStandard != 0 ? entry.m_nNum - 1 : entry.m_nNum;
          if (nAdd > 0) AddControllerCount(entry.m_szModel, nAdd);
        }
      }
    }
  }

  // The outdoor unit's connection pipes: "gas,liquid" or "gas,second gas,liquid".
  const INT_PTR nUnitPipes = std::min<INT_PTR>(std::max(outUnit.m_nUnitPipeCount, 0), outUnit.m_UnitPipeAr.GetSize());
  for (INT_PTR i = 0; i < nUnitPipes; i++) {
    const UNITPIPE& row = outUnit.m_UnitPipeAr[i];
    const double dbLength = __tstof(row.szLength);
    if (!(dbLength > 0)) continue;
    CStringArray arSizes;
    SplitCString(arSizes, row.szPipeDN, L",");
    if (arSizes.GetSize() == 2) {
      AddGasPipeCount(arSizes[0], arSizes[1], dbLength);
    } else if (arSizes.GetSize() == 3) {
      PIPE segment;
      segment.m_szGasPipe = arSizes[0];
      segment.m_szGasPipe1 = arSizes[1];
      segment.m_szLiquitPipe = arSizes[2];
      segment.m_dbLength = dbLength;
      AddGasPipeCount(segment);
    }
  }

  int nRows = 0;
  for (const CGasPipe* pPipe : m_PipeAr)
    if (pPipe && pPipe->m_dbLength > 0) nRows++;
  auto counted = [&nRows](const auto& arItems) {
    for (const auto* pItem : arItems)
      if (pItem && pItem->m_nCount > 0) nRows++;
  };
  counted(m_BranchAr);
  counted(m_MSBoxAr);
  counted(m_MP4Ar);
  counted(m_ZJTAr);
  counted(m_AhuBoxAr);
  counted(m_ControllerAr);

  // Units: an item per distinct record, in node order, each counting its
  // records. Modules chosen one by one are listed one by one.
  material_items::DeleteItems(m_UnitAr);
  const CString szOutdoorKind = TranslateString(L"Outdoor Unit");
  const CString szIndoorKind = TranslateString(L"Indoor Unit");
  const CString szAhuKind = TranslateString(kAhuProductName);
  for (CEquipmentMap* pNode : nodes) {
    const int nType = pNode->getType();
    if (nType != EQUIPMENT_OUT && nType != EQUIPMENT_IN && nType != EQUIPMENT_AHU) continue;
    if (auto* pOdu = dynamic_cast<COutUnitMap*>(pNode)) {
      COutUnit* pOut = pOdu->GetOutUnit();
      if (!pOut) continue;
      if (pOut->m_nCustomSelectMode != 0) {
        CUnit module;
        module.CopyFrom(*pOut);
        for (const CString& szModel : pOut->m_szUnitModelAr) {
          module.m_szModel = szModel;
          AddUnit(&module, szOutdoorKind);
          AddUnitCount(module);
        }
      } else {
        AddUnit(pOut, szOutdoorKind);
        AddUnitCount(*pOut);
      }
    } else if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) {
      if (!pIn->m_pUnit) continue;
      AddUnit(pIn->m_pUnit, szIndoorKind);
      AddUnitCount(*pIn->m_pUnit);
    } else if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode)) {
      if (!pAhu->m_pUnit) continue;
      NameAhuRecord(*pAhu);
      AddUnit(pAhu->m_pUnit, szAhuKind);
      AddUnitCount(*pAhu->m_pUnit);
    }
  }
  for (const CMUnit* pItem : m_UnitAr)
    if (pItem) nRows++;

  sortPipeAr();
  return nRows;
}

// ---------------------------------------------------------------------------
// The project's totals

void CProjectMaterial::AddController(const CController* pItem) {
  if (pItem && !IsHaveController(pItem->m_szModel)) AddControllerNamed(pItem->m_szModel, ControlNameOf(pItem->m_szModel));
}

int CProjectMaterial::Collect(std::vector<std::pair<const CUnitSystem*, int>>* pSystemRows) {
  DeleteAll();
  if (pSystemRows != nullptr) pSystemRows->clear();
  CProject* pProject = g_pProject;
  if (!pProject) return 0;
  // Every system's recount reads the same tables.
  const CProductTableRun tables;
  const CControlSystemCatalogue* pCatalogue = ControllerCatalogue();

  // Add-if-absent over a system's list, then its counts.
  auto merge = [this](const auto& arItems, auto add, auto addCount) {
    for (const auto* pItem : arItems)
      if (pItem) (this->*add)(pItem);
    for (const auto* pItem : arItems)
      if (pItem) (this->*addCount)(pItem);
  };

  for (CUnitSystem* pSystem : pProject->m_ArrayUnitSystem) {
    if (!pSystem) continue;
    const int nRows = pSystem->Count();
    if (pSystemRows != nullptr) pSystemRows->emplace_back(pSystem, nRows);
    CMaterial& material = pSystem->m_Material;
    merge(material.m_UnitAr, &CProjectMaterial::AddUnit, &CProjectMaterial::AddUnitCount);
    merge(material.m_BranchAr, &CProjectMaterial::AddBranch, &CProjectMaterial::AddBranchCount);
    merge(material.m_AhuBoxAr, &CProjectMaterial::AddAhuBox, &CProjectMaterial::AddAhuBoxCount);
    merge(material.m_ZJTAr, &CProjectMaterial::AddZJT, &CProjectMaterial::AddZJTCount);
    merge(material.m_PipeAr, &CProjectMaterial::AddPipeSize, &CProjectMaterial::AddPipeLength);
    merge(material.m_MSBoxAr, &CProjectMaterial::AddMSBox, &CProjectMaterial::AddMSBoxCount);
    merge(material.m_MP4Ar, &CProjectMaterial::AddMP4, &CProjectMaterial::AddMP4Count);

    // Controllers by catalogue kind 0 to 4; a model of any other kind (or
    // none) follows them, so that its quantity still reaches the totals.
    struct Style {
      const CController* pItem;
      int nType;
      CString szName;
    };
    std::vector<Style> styles;
    for (const CController* pItem : material.m_ControllerAr) {
      if (!pItem) continue;
      const CControlStyle style = pCatalogue ? pCatalogue->GetControlStyle(pItem->m_szModel) : CControlStyle();
      styles.push_back({pItem, style.m_nType, style.m_szControlName});
    }
    for (int nType = 0; nType <= 4; nType++)
      for (const Style& style : styles)
        if (style.nType == nType) AddControllerNamed(style.pItem->m_szModel, style.szName);
    for (const Style& style : styles)
      if (style.nType < 0 || style.nType > 4) AddControllerNamed(style.pItem->m_szModel, style.szName);
    for (const Style& style : styles) AddControllerCount(style.pItem);
  }

  // The central controllers: of every group when all systems are of the
  // Brio series, else of the project's own group.
  std::vector<const HArrayController*> centralLists;
  if (pProject->IsAllBrioSystem()) {
    for (const CCenterControlGroup* pGroup : pProject->m_CenterControllers)
      if (pGroup) centralLists.push_back(&pGroup->m_ArrayController);
  } else {
    centralLists.push_back(&pProject->m_CenterControlGroup.m_ArrayController);
  }
  for (const HArrayController* pList : centralLists)
    for (const HController& entry : *pList)
      if (!IsHaveController(entry.m_szModel)) AddControllerNamed(entry.m_szModel, ControlNameOf(entry.m_szModel));
  for (const HArrayController* pList : centralLists) {
    for (const HController& entry : *pList) {
      if (entry.m_nNum <= 0) continue;  // a quantity below 0 takes nothing away
      CController central;
      central.m_szModel = entry.m_szModel;
      central.m_nCount = entry.m_nNum;
      AddControllerCount(&central);
    }
  }

  Purge();
  const INT_PTR nRows = m_UnitAr.GetSize() + m_ControllerAr.GetSize() + m_BranchAr.GetSize() + m_MSBoxAr.GetSize() +
                        m_MP4Ar.GetSize() + m_AhuBoxAr.GetSize() + m_ZJTAr.GetSize() + m_PipeAr.GetSize();
  sortPipeAr();
  return static_cast<int>(nRows);
}
