// A system in the project file: the system record, its equipment-node
// records and their pipe records, and the reader that rebuilds the node tree
// from the stored indexes.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "AHUBoxMap.h"
#include "AHUMP2Map.h"
#include "AHUMap.h"
#include "AhuWalks.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "InUnitMap.h"
#include "Language.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "MSModel.h"
#include "Metric.h"
#include "NILUnitMap.h"
#include "NodeTexts.h"
#include "NumberedKey.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "Project.h"
#include "ProjectSaveCache.h"
#include "ReadChecks.h"
#include "RowData.h"
#include "UnitSystem.h"
#include "Units.h"

namespace {

CString Key(const wchar_t* szPattern, int n) {
  CString szKey;
  szKey.Format(szPattern, n);
  return szKey;
}

// Size texts carry the diameter sign; the file holds "@" in its place.
CString EncodeSize(CString szSize) {
  szSize.Replace(L'\u00D8', L'@');
  szSize.Replace(L'\u0424', L'@');
  return szSize;
}

// The first of "@", "?" and "Ф" that the text holds becomes the diameter sign
// everywhere; the other two stay.
void DecodeSize(CString& szSize) {
  for (wchar_t cSign : {L'@', L'?', L'\u0424'}) {
    if (szSize.Replace(cSign, L'\u00D8') > 0) break;
  }
}

// The size label's texts joined as "%s,%s" would join them (each up to its
// first NUL): the second gas pipe's size first when there are three sizes.
template <class Text, class AddSize>
void JoinSizeLabel(Text& label, const PIPE& pipe, bool bThreeSizes, AddSize addSize) {
  if (bThreeSizes) {
    addSize(pipe.m_szGasPipe1);
    label += L',';
  }
  addSize(pipe.m_szGasPipe);
  label += L',';
  addSize(pipe.m_szLiquitPipe);
}

// The length label joined as "(%d)%s,%d" would write it, from the length's
// text as a save's cache gives it.
template <class Text>
void JoinLengthLabel(Text& label, const PIPE& pipe, const CString& szLength) {
  label += L'(';
  label += NumberedKey(L"", pipe.m_nNo);
  label += L')';
  label += szLength.GetString();
  label += L',';
  label += NumberedKey(L"", pipe.m_nBowCount);
}

// A save passes its cache, which gives the same size texts.
CString SizeLabel(const PIPE& pipe, bool bThreeSizes, CProjectSaveCache* pCache = nullptr) {
  CString szLabel;
  JoinSizeLabel(szLabel, pipe, bThreeSizes, [pCache, &szLabel](const CString& szSize) {
    szLabel += (pCache != nullptr ? pCache->PipeSizeText(szSize) : ConvertPipeSizeToDisplay(szSize)).GetString();
  });
  szLabel.Replace(L'\u00D8', L'@');
  return szLabel;
}

// A save passes its cache, which gives the same length texts.
CString LengthLabel(const PIPE& pipe, CProjectSaveCache* pCache = nullptr) {
  CString szLabel;
  if (pCache != nullptr) {
    JoinLengthLabel(szLabel, pipe, pCache->LengthText(pipe.m_dbLength));
    return szLabel;
  }
  szLabel.Format(L"(%d)%g%s,%d", pipe.m_nNo, ConvertLengthFromMetre(pipe.m_dbLength), GetLengthUnitText(0).GetString(),
                 pipe.m_nBowCount);
  return szLabel;
}

// A save's pipe labels made in a buffer of their own and written straight
// into the record: texts added up to their first NUL, as CString's += adds
// them; a label longer than the buffer is made as a text.
class CLabelBuffer {
 public:
  CLabelBuffer& operator+=(wchar_t c) {
    if (m_n < kRoom) m_text[m_n] = c;
    ++m_n;
    return *this;
  }
  CLabelBuffer& operator+=(const wchar_t* p) {
    for (; *p != 0; ++p) *this += *p;
    return *this;
  }
  bool Fits() const { return m_n <= kRoom; }
  // The diameter sign as the file holds it.
  void SignsToAt() {
    for (size_t i = 0; i < m_n && i < kRoom; ++i)
      if (m_text[i] == L'\u00D8') m_text[i] = L'@';
  }
  std::wstring_view View() const { return std::wstring_view(m_text, m_n); }

 private:
  static constexpr size_t kRoom = 128;
  wchar_t m_text[kRoom];
  size_t m_n = 0;
};

void WriteSizeLabel(CIDPRecordWriter& record, const CIDPRecordKey& key, const PIPE& pipe, bool bThreeSizes,
                    CProjectSaveCache& cache) {
  CLabelBuffer label;
  JoinSizeLabel(label, pipe, bThreeSizes,
                [&cache, &label](const CString& szSize) { label += cache.PipeSizeText(szSize).GetString(); });
  if (!label.Fits()) {
    record.SetSubValue(key, SizeLabel(pipe, bThreeSizes, &cache));
    return;
  }
  label.SignsToAt();
  record.SetSubText(key, label.View());
}

void WriteLengthLabel(CIDPRecordWriter& record, const CIDPRecordKey& key, const PIPE& pipe, CProjectSaveCache& cache) {
  CLabelBuffer label;
  JoinLengthLabel(label, pipe, cache.LengthText(pipe.m_dbLength));
  if (!label.Fits()) {
    record.SetSubValue(key, LengthLabel(pipe, &cache));
    return;
  }
  record.SetSubText(key, label.View());
}

// EncodeSize written straight into the record: a size text of the usual
// length is changed in a buffer of its own, with no text made.
void WriteSize(CIDPRecordWriter& record, const CIDPRecordKey& key, const CString& szSize) {
  wchar_t buffer[64];
  const int n = szSize.GetLength();
  if (n > static_cast<int>(std::size(buffer))) {
    record.SetSubValue(key, EncodeSize(szSize));
    return;
  }
  const wchar_t* p = szSize.GetString();
  for (int i = 0; i < n; ++i) buffer[i] = p[i] == L'\u00D8' || p[i] == L'\u0424' ? L'@' : p[i];
  record.SetSubText(key, std::wstring_view(buffer, static_cast<size_t>(n)));
}

// The size, fitting and length keys that "PIPE" and "OutPipe" share; the
// custom-size flag only in "OutPipe".
void WritePipeKeys(CIDPRecordWriter& record, const PIPE& pipe, bool bOutPipe) {
  WriteSize(record, L"m_szLiquitPipe"_key, pipe.m_szLiquitPipe);
  WriteSize(record, L"m_szGasPipe"_key, pipe.m_szGasPipe);
  WriteSize(record, L"m_szGasPipe1"_key, pipe.m_szGasPipe1);
  record.SetSubValue(L"m_nBowCount"_key, pipe.m_nBowCount);
  record.SetSubValue(L"m_nValveCount"_key, pipe.m_nValveCount);
  record.SetSubValue(L"m_nOilElbowCount"_key, pipe.m_nOilElbowCount);
  if (bOutPipe) record.SetSubValue(L"m_bCustomPipeDN"_key, pipe.m_bCustomPipeDN);
  record.SetSubValue(L"m_dbLength"_key, pipe.m_dbLength);
}

void ReadPipeKeys(const CIDPRecordReader& record, PIPE& pipe, bool bOutPipe, int nConnectPipeStyle) {
  const CIDPRecordReader* pItem = &record;
  // Each size read and decoded in place (a missing key empties it).
  pItem->GetSubValue(L"m_szLiquitPipe"_key, pipe.m_szLiquitPipe);
  DecodeSize(pipe.m_szLiquitPipe);
  pItem->GetSubValue(L"m_szGasPipe"_key, pipe.m_szGasPipe);
  DecodeSize(pipe.m_szGasPipe);
  const bool bKeep = bOutPipe ? nConnectPipeStyle == 1 : nConnectPipeStyle != -1 && nConnectPipeStyle != 2;
  if (bKeep) {
    pItem->GetSubValue(L"m_szGasPipe1"_key, pipe.m_szGasPipe1);
    DecodeSize(pipe.m_szGasPipe1);
  } else {
    pipe.m_szGasPipe1.Empty();
  }
  pItem->GetSubValue(L"m_nBowCount"_key, pipe.m_nBowCount);
  pItem->GetSubValue(L"m_nValveCount"_key, pipe.m_nValveCount);
  pItem->GetSubValue(L"m_nOilElbowCount"_key, pipe.m_nOilElbowCount);
  if (bOutPipe) pItem->GetSubValue(L"m_bCustomPipeDN"_key, pipe.m_bCustomPipeDN);
  pItem->GetSubValue(L"m_dbLength"_key, pipe.m_dbLength);
}

// A key given as text or worked out when compiled.
template <class K>
int ReadInt(const CIDPRecordReader& record, const K& key, int nDefault) {
  int n = nDefault;
  record.GetSubValue(key, n);
  return n;
}

template <class K>
CString ReadText(const CIDPRecordReader& record, const K& key) {
  CString sz;
  record.GetSubValue(key, sz);
  return sz;
}

// The actual capacities the last calculation gave a unit, saved with its node
// (a file without them leaves the record's as they are).
void ReadUnitActualCapacities(const CIDPRecordReader& record, CUnit& unit) {
  record.GetSubValue(L"m_szActualCapacityTH"_key, unit.m_szActualCapacityTH);
  record.GetSubValue(L"m_szActualCapacityHC"_key, unit.m_szActualCapacityHC);
  record.GetSubValue(L"m_szActualCapacitySH"_key, unit.m_szActualCapacitySH);
}

// The outdoor unit's actual capacities, at the system's combination ratio
// and at the full ratio. A file written before the full ratio's were kept
// gives neither: the diagram would show the full ratio's as nothing.
void ReadActualCapacities(const CIDPRecordReader& record, COutUnit& unit) {
  CString szTH100, szHC100, szSH100;
  if (!record.GetSubValue(L"m_szActualCapacityTH100"_key, szTH100)) return;
  record.GetSubValue(L"m_szActualCapacityHC100"_key, szHC100);
  record.GetSubValue(L"m_szActualCapacitySH100"_key, szSH100);
  ReadUnitActualCapacities(record, unit);
  unit.m_szActualCapacityTH100 = szTH100;
  unit.m_szActualCapacityHC100 = szHC100;
  unit.m_szActualCapacitySH100 = szSH100;
}

// The count of a list item, never beyond the children it holds.
int ListCount(const CIDPRecordReader& list) {
  if (!list) return 0;
  int nCount = 0;
  list.GetValue(nCount);
  const int nPresent = list.GetChildCount();
  return nCount < 0 ? 0 : (nCount < nPresent ? nCount : nPresent);
}

// An indoor unit's "ControllAr" list, in place of what the list held: the
// entries "Controller0" on as the count numbers them, a missing one skipped
// (a damaged count never leads beyond the children the list holds).
void ReadControllerList(const CIDPRecordReader& list, CArray<Controller, const Controller&>& controllers) {
  controllers.RemoveAll();
  int nCount = 0;
  list.GetValue(nCount);
  const int nLimit = std::min(nCount, IDP_MAX_CHILDREN);
  const int nChildren = list.GetChildCount();
  for (int i = 0, nFound = 0; i < nLimit && nFound < nChildren; i++) {
    const CIDPRecordReader entry = list.GetSubItem(NumberedKey(L"Controller", i));
    if (!entry) continue;
    nFound++;
    Controller controller;
    entry.GetSubValue(L"m_szControlModel"_key, controller.m_szControlModel);
    entry.GetSubValue(L"m_bDrawControlModel"_key, controller.m_bDrawControlModel);
    entry.GetSubValue(L"m_szControlDesc"_key, controller.m_szControlDesc);
    entry.GetSubValue(L"m_nNum"_key, controller.m_nNum);
    controllers.Add(controller);
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// Pipe records

namespace {

void WriteOutPipe(CIDPRecordWriter& record, const PIPE& pipe) {
  WritePipeKeys(record, pipe, true);
  record.SetSubValue(L"m_strLabelLength"_key, LengthLabel(pipe));
  record.SetSubValue(L"m_strLabelDN"_key, SizeLabel(pipe, false));
}

}  // namespace

void CUnitSystem::SavePipeData(CIDPEx* pItem, PIPE pipe) {
  if (pItem == nullptr) return;
  CIDPRecordWriter record;
  WriteOutPipe(record, pipe);
  record.WriteInto(pItem);
}

void CUnitSystem::ReadPipeData(CIDPEx* pItem, PIPE& pipe) {
  if (pItem != nullptr) ReadPipeKeys(CIDPRecordReader(pItem), pipe, true, m_nConnectPiptStyle);
}

// ---------------------------------------------------------------------------
// Node records

int CUnitSystem::LinkIndex(CEquipmentMap* pNode) const {
  if (pNode == nullptr || pNode->getType() == EQUIPMENT_NIL) return -1;
  return m_pSaveCache != nullptr ? m_pSaveCache->NodeIndex(*this, pNode) : GetEquipmentMapIndex(pNode);
}

bool CUnitSystem::WritesWiringPlace(const void* pWiringSymbol) const {
  return pWiringSymbol != nullptr && (m_pSaveCache == nullptr || !m_pSaveCache->m_bWithoutWiringPlaces);
}

void CUnitSystem::SaveEquipmentData(CIDPEx* pItem, CEquipmentMap* pNode) {
  if (pItem == nullptr || pNode == nullptr) return;
  CIDPRecordWriter record;
  SaveEquipmentData(record, pNode);
  record.WriteInto(pItem);
}

void CUnitSystem::SaveEquipmentData(CIDPRecordWriter& record, CEquipmentMap* pNode) {
  if (pNode == nullptr) return;
  CIDPRecordWriter* pItem = &record;
  // Common part.
  pItem->SetSubValue(L"m_nTemp"_key, pNode->m_nTemp);
  pItem->SetSubValue(L"m_nWidth"_key, pNode->m_nWidth);
  pItem->SetSubValue(L"m_nHeight"_key, pNode->m_nHeight);
  pItem->SetSubValue(L"m_szFileName"_key, pNode->m_szFileName);
  pItem->SetSubValue(L"m_nStyle"_key, pNode->m_nStyle);
  pItem->SetSubValue(L"m_nNo"_key, pNode->m_nNo);
  pItem->SetSubValue(L"m_bSelected"_key, pNode->m_bSelected);
  pItem->SetSubValue(L"m_bSelected"_key, pNode->m_bSelected2);
  pItem->SetSubValue(L"m_Coordinate"_key, pNode->m_Coordinate);
  pItem->SetSubValue(L"m_LeftPt"_key, pNode->m_LeftPt);
  pItem->SetSubValue(L"m_RightPt"_key, pNode->m_RightPt);
  pItem->SetSubValue(L"m_TopPt"_key, pNode->m_TopPt);
  pItem->SetSubValue(L"m_BottomPt"_key, pNode->m_BottomPt);
  // The writers of the records below a node, their memory kept from node to
  // node (in the program's own thread storage: no call to find them).
  [[gnu::tls_model("initial-exec")]] thread_local CIDPRecordWriter pipe, list, entry;
  {
    pipe.Clear();
    pipe.SetValue(CString());
    WritePipeKeys(pipe, pNode->pipe, false);
    pItem->SetSubRecord(L"PIPE"_key, pipe);
  }
  // Pipe labels and AHU values for the drafting program.
  const bool bThree = m_nConnectPiptStyle == 1 && GetDNValue(pNode->pipe.m_szGasPipe1) > 0;
  if (m_pSaveCache != nullptr) {
    WriteSizeLabel(*pItem, L"m_strLabelDN"_key, pNode->pipe, bThree, *m_pSaveCache);
    WriteLengthLabel(*pItem, L"m_strLabelLength"_key, pNode->pipe, *m_pSaveCache);
  } else {
    pItem->SetSubValue(L"m_strLabelDN"_key, SizeLabel(pNode->pipe, bThree));
    pItem->SetSubValue(L"m_strLabelLength"_key, LengthLabel(pNode->pipe));
  }
  pItem->SetSubValue(L"bIsFirstAhuEquipment"_key, IsFirstAhuEquipment(pNode));
  pItem->SetSubValue(L"dbPipeLengthToAhu"_key, m_pSaveCache != nullptr ? m_pSaveCache->MaxPipeLengthToLastAhu(pNode)
                                                                        : GetMaxPipeLengthToLastAhu(pNode));

  switch (pNode->getType()) {
    case EQUIPMENT_OUT: {
      auto* pOut = static_cast<COutUnitMap*>(pNode);
      pItem->SetSubValue(L"NEXTEQUIPMENT"_key, LinkIndex(pOut->NEXTEQUIPMENT));
      if (WritesWiringPlace(pOut->m_pElectricOutEntity)) pItem->SetSubValue(L"ELE_POINT"_key, pOut->m_ElePoint);
      COutUnit* pUnit = pOut->GetOutUnit();
      if (pUnit == nullptr) pUnit = &m_OutUnit;
      pItem->SetSubValue(L"m_szModel"_key, pUnit->m_szModel);
      pItem->SetSubValue(L"m_szBMPFile"_key, pUnit->GetBMPFile());
      pItem->SetSubValue(L"m_szDWGFile"_key, pUnit->GetOutDwgFile());
      pItem->SetSubValue(L"m_szCapacityTH"_key, pUnit->GetCoolCapacity());
      pItem->SetSubValue(L"m_szCapacityHC"_key, pUnit->GetHeatCapacity());
      pItem->SetSubValue(L"m_szCapacitySH"_key, pUnit->GetSensibleCapacity());
      pItem->SetSubValue(L"m_szActualCapacityTH"_key, pUnit->m_szActualCapacityTH);
      pItem->SetSubValue(L"m_szActualCapacityHC"_key, pUnit->m_szActualCapacityHC);
      pItem->SetSubValue(L"m_szActualCapacitySH"_key, pUnit->m_szActualCapacitySH);
      // The capacities at the full combination ratio, which the diagram shows
      // for a system below it: read back with the ones above.
      pItem->SetSubValue(L"m_szActualCapacityTH100"_key, pUnit->m_szActualCapacityTH100);
      pItem->SetSubValue(L"m_szActualCapacityHC100"_key, pUnit->m_szActualCapacityHC100);
      pItem->SetSubValue(L"m_szActualCapacitySH100"_key, pUnit->m_szActualCapacitySH100);
      pItem->SetSubValue(L"m_dbATH"_key, pUnit->m_dbATH);
      pItem->SetSubValue(L"m_dbAHC"_key, pUnit->m_dbAHC);
      pItem->SetSubValue(L"m_dbASH"_key, pUnit->m_dbASH);
      pItem->SetSubValue(L"m_dbRatio"_key, pUnit->m_dbRatio);
      pItem->SetSubValue(L"m_bCheckRatio"_key, pUnit->m_bCheckRatio);
      pItem->SetSubValue(L"m_szLinkModel"_key, pUnit->GetLinkModelText());
      pItem->SetSubValue(L"m_szPower"_key, pUnit->m_szPower);
      pItem->SetSubValue(L"m_szMinCurrent"_key, pUnit->m_szMinCurrent);
      pItem->SetSubValue(L"m_szPowersupply"_key, pUnit->m_szPower);
      pItem->SetSubValue(L"m_szActiveLoad"_key, OutUnitActiveLoadText(*this, *pUnit, m_pSaveCache));
      pItem->SetSubValue(L"m_szNo"_key, pUnit->m_szNo);
      break;
    }
    case EQUIPMENT_IN: {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      CUnit* pUnit = pIn->m_pUnit;
      const int nUnitIndex = pUnit == nullptr         ? -1
                             : m_pSaveCache != nullptr ? m_pSaveCache->UnitIndex(*this, pUnit)
                                                       : GetUnitIndex(pUnit);
      // A record in no row of the system cannot come back: the project's
      // writer refuses the save (see CProject::SaveProjectData).
      if (nUnitIndex < 0) m_nUnitsWithoutRow++;
      pItem->SetSubValue(L"InUnitIndex"_key, nUnitIndex);
      pItem->SetSubValue(L"m_bDrawControlModel"_key, pIn->m_bDrawControlModel);
      pItem->SetSubValue(L"m_nControlZoneNo"_key, pIn->m_nControlZoneNo);
      pItem->SetSubValue(L"m_szControlModel"_key, pIn->m_szControlModel);
      pItem->SetSubValue(L"m_bCheckOverrideProjectDesignPara"_key, pIn->m_bCheckOverrideProjectDesignPara);
      pItem->SetSubValue(L"m_bIsSetedDefaultStandardControl"_key, pIn->m_bIsSetedDefaultStandardControl);
      pItem->SetSubValue(L"m_bSelectByRTC"_key, pIn->m_bSelectByRTC);
      pItem->SetSubValue(L"m_bSelectByRSC"_key, pIn->m_bSelectByRSC);
      pItem->SetSubValue(L"m_szPowersupply"_key, pUnit != nullptr ? pUnit->m_szPower : CString());
      pItem->SetSubValue(L"m_dbLengthToFirstBranch"_key, pIn->m_dbLengthToFirstBranch);
      {
        list.Clear();
        list.SetValue(CString());
        pIn->m_ArrayGroupController.WriteRecord(list);
        pItem->SetSubRecord(L"m_ArrayGroupController"_key, list);
        list.Clear();
        list.SetValue(CString());
        pIn->m_ArrayStandardController.WriteRecord(list);
        pItem->SetSubRecord(L"m_ArrayStandardController"_key, list);
        list.Clear();
        list.SetValue(static_cast<int>(pIn->ControllAr.GetSize()));
        for (int i = 0; i < pIn->ControllAr.GetSize(); i++) {
          const Controller& controller = pIn->ControllAr[i];
          entry.Clear();
          entry.SetValue(CString());
          entry.SetSubValue(L"m_szControlModel"_key, controller.m_szControlModel);
          entry.SetSubValue(L"m_bDrawControlModel"_key, controller.m_bDrawControlModel);
          entry.SetSubValue(L"m_szControlDesc"_key, controller.m_szControlDesc);
          entry.SetSubValue(L"m_nNum"_key, controller.m_nNum);
          list.SetSubRecord(NumberedKey(L"Controller", i), entry);
        }
        pItem->SetSubRecord(L"ControllAr"_key, list);
      }
      if (pUnit != nullptr) {
        if (m_pSaveCache != nullptr)
          m_pSaveCache->ReadModelInfo(*pUnit);
        else
          pUnit->ReadModelInfo();
      }
      static const CString szNone;
      auto unitText = [pUnit](CString CUnit::*pField) -> const CString& {
        return pUnit != nullptr ? pUnit->*pField : szNone;
      };
      pItem->SetSubValue(L"m_szModel"_key, unitText(&CUnit::m_szModel));
      pItem->SetSubValue(L"m_szBMPFile"_key, pUnit != nullptr ? (m_pSaveCache ? m_pSaveCache->SeriesBmpFile(*pUnit)
                                                                          : pUnit->GetSeriesBmpFilePath())
                                                          : CString());
      pItem->SetSubValue(L"m_szDWGFile"_key,
                         pUnit != nullptr ? (m_pSaveCache ? m_pSaveCache->DwgFile(*pUnit) : pUnit->GetDwgFile())
                                          : CString());
      pItem->SetSubValue(L"m_szCapacityTH"_key, pUnit != nullptr ? pUnit->GetCoolCapacity() : CString());
      pItem->SetSubValue(L"m_szCapacityHC"_key, pUnit != nullptr ? pUnit->GetHeatCapacity() : CString());
      pItem->SetSubValue(L"m_szCapacitySH"_key, pUnit != nullptr ? pUnit->GetSensibleCapacity() : CString());
      pItem->SetSubValue(L"m_szActualCapacityTH"_key, unitText(&CUnit::m_szActualCapacityTH));
      pItem->SetSubValue(L"m_szActualCapacityHC"_key, unitText(&CUnit::m_szActualCapacityHC));
      pItem->SetSubValue(L"m_szActualCapacitySH"_key, unitText(&CUnit::m_szActualCapacitySH));
      pItem->SetSubValue(L"m_dbATH"_key, pUnit != nullptr ? pUnit->m_dbATH : 0.0);
      pItem->SetSubValue(L"m_dbAHC"_key, pUnit != nullptr ? pUnit->m_dbAHC : 0.0);
      pItem->SetSubValue(L"m_dbASH"_key, pUnit != nullptr ? pUnit->m_dbASH : 0.0);
      pItem->SetSubValue(L"m_szNo"_key, pIn->m_szNo);
      pItem->SetSubValue(L"RoomName"_key, pIn->RoomName);
      pItem->SetSubValue(L"m_szMinCurrent"_key, unitText(&CUnit::m_szMinCurrent));
      pItem->SetSubValue(L"m_szPower"_key, unitText(&CUnit::m_szPower));
      pItem->SetSubValue(L"m_szDimension"_key, pUnit == nullptr ? CString()
                                               : m_pSaveCache ? m_pSaveCache->DimensionText(pUnit->m_szDimension)
                                                              : DimmensionInchTomm(pUnit->m_szDimension));
      if (WritesWiringPlace(pIn->m_pElectricInEntity)) pItem->SetSubValue(L"ELE_POINT"_key, pIn->m_ElePoint);
      pItem->SetSubValue(L"m_szActiveLoad"_key, InUnitActiveLoadText(*pIn, m_pSaveCache));
      pItem->SetSubValue(L"m_szRoomLoad"_key, InUnitRoomLoadText(*pIn, m_pSaveCache));
      break;
    }
    case EQUIPMENT_MP2: {
      auto* pJoint = static_cast<CMP2Map*>(pNode);
      pItem->SetSubValue(L"RIGHT_EQUIPMENT"_key, LinkIndex(pJoint->RIGHT_EQUIPMENT));
      pItem->SetSubValue(L"LEFT_EQUIPMENT"_key, LinkIndex(pJoint->LEFT_EQUIPMENT));
      pItem->SetSubValue(L"Model"_key, pJoint->Model);
      break;
    }
    case EQUIPMENT_MP4: {
      auto* pBox = static_cast<CMP4Map*>(pNode);
      for (int k = 1; k <= 4; k++) pItem->SetSubValue(NumberedKey(L"NEXTEQUIPMENT", k), LinkIndex(pBox->GetOutlet(k)));
      pItem->SetSubValue(L"Model"_key, pBox->Model);
      pItem->SetSubValue(L"Count"_key, pBox->Count);
      break;
    }
    case EQUIPMENT_MS: {
      auto* pBox = static_cast<CMSMap*>(pNode);
      for (int k = 1; k <= 6; k++)
        pItem->SetSubValue(NumberedKey(L"NEXTEQUIPMENT", k), LinkIndex(*pBox->GetPortSlot(k)));
      pItem->SetSubValue(L"NEXTEQUIPMENT_MAIN"_key, LinkIndex(pBox->NEXTEQUIPMENT_MAIN));
      pItem->SetSubValue(L"Model"_key, pBox->Model);
      pItem->SetSubValue(L"Count"_key, pBox->GetCount());
      pItem->SetSubValue(L"m_szMinCurrent"_key, m_pSaveCache ? m_pSaveCache->MSMinCurrent(pBox->Model)
                                                         : GetMSMinCurrent(pBox->Model));
      pItem->SetSubValue(L"m_szPower"_key, m_pSaveCache ? m_pSaveCache->MSPower(pBox->Model) : GetMSPower(pBox->Model));
      pItem->SetSubValue(L"MAIN_MS"_key, pBox->MAIN_MS);
      break;
    }
    case EQUIPMENT_AHUBOX: {
      auto* pKit = static_cast<CAHUBoxMap*>(pNode);
      pItem->SetSubValue(L"NEXTEQUIPMENT"_key, LinkIndex(pKit->NEXTEQUIPMENT));
      pItem->SetSubValue(L"Model"_key, pKit->Model);
      pItem->SetSubValue(L"AhuType"_key, m_nAhuType);
      pItem->SetSubValue(L"dbLoad"_key, pKit->GetLoad());
      {
        pipe.Clear();
        pipe.SetValue(CString());
        WriteOutPipe(pipe, pKit->OutPipe);
        pItem->SetSubRecord(L"OutPipe"_key, pipe);
      }
      pItem->SetSubValue(L"m_bConnectNextAHUMapIsAssist"_key, pKit->m_bConnectNextAHUMapIsAssist);
      break;
    }
    case EQUIPMENT_AHUMP2: {
      auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
      pItem->SetSubValue(L"LAST_LEFT_EQUIPMENT"_key, LinkIndex(pJoint->LAST_LEFT_EQUIPMENT));
      pItem->SetSubValue(L"LAST_RIGHT_EQUIPMENT"_key, LinkIndex(pJoint->LAST_RIGHT_EQUIPMENT));
      pItem->SetSubValue(L"m_bConnectNextAHUMapIsAssist"_key, pJoint->m_bConnectNextAHUMapIsAssist);
      pItem->SetSubValue(L"NEXTEQUIPMENT"_key, LinkIndex(pJoint->NEXTEQUIPMENT));
      pItem->SetSubValue(L"Model"_key, pJoint->Model);
      break;
    }
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      pItem->SetSubValue(L"Load"_key, pAhu->GetLoad());
      pItem->SetSubValue(L"AhuName"_key, pAhu->AhuName);
      pItem->SetSubValue(L"AhuFreshUnit"_key, pAhu->AhuFreshUnit);
      pItem->SetSubValue(L"m_szModelString"_key, pAhu->m_szModelString);
      pItem->SetSubValue(L"m_szModel"_key, pAhu->m_szModel);
      pItem->SetSubValue(L"m_szStyle"_key, pAhu->m_szStyle);
      pItem->SetSubValue(L"m_szDirection"_key, pAhu->m_szDirection);
      pItem->SetSubValue(L"m_bLeft"_key, pAhu->m_bLeft);
      pItem->SetSubValue(L"m_szHeatLoad"_key, pAhu->m_szHeatLoad);
      pItem->SetSubValue(L"m_szAirFlux"_key, pAhu->m_szAirFlux);
      pItem->SetSubValue(L"m_szESP"_key, pAhu->m_szESP);
      pItem->SetSubValue(L"m_szWeight"_key, pAhu->m_szWeight);
      pItem->SetSubValue(L"m_szPowerSupply"_key, pAhu->m_szPowerSupply);
      pItem->SetSubValue(L"m_szDimension"_key, pAhu->m_szDimension);
      pItem->SetSubValue(L"LAST_EQUIPMENT1"_key, LinkIndex(pAhu->LAST_EQUIPMENT1));
      pItem->SetSubValue(L"LAST_EQUIPMENT2"_key, LinkIndex(pAhu->LAST_EQUIPMENT2));
      pItem->SetSubValue(L"LAST_EQUIPMENT3"_key, LinkIndex(pAhu->LAST_EQUIPMENT3));
      if (WritesWiringPlace(pAhu->m_pElectricAhuEntity)) pItem->SetSubValue(L"ELE_POINT"_key, pAhu->m_ElePoint);
      // The AHU's share of the outdoor capacity, as the calculation gave it
      // and the diagram shows it.
      if (pAhu->m_pUnit != nullptr) {
        pItem->SetSubValue(L"m_szActualCapacityTH"_key, pAhu->m_pUnit->m_szActualCapacityTH);
        pItem->SetSubValue(L"m_szActualCapacityHC"_key, pAhu->m_pUnit->m_szActualCapacityHC);
        pItem->SetSubValue(L"m_szActualCapacitySH"_key, pAhu->m_pUnit->m_szActualCapacitySH);
      }
      pItem->SetSubValue(L"m_szActiveLoad"_key, AhuActiveLoadText(*pAhu));
      pItem->SetSubValue(L"m_szNo"_key, Key(L"AHU-%d", pAhu->m_nNo));
      break;
    }
    default:
      break;
  }
}

void CUnitSystem::ReadEquipmentData(CIDPEx* pItem, CEquipmentMap* pNode) {
  if (pItem != nullptr) ReadEquipmentData(CIDPRecordReader(pItem), pNode);
}

void CUnitSystem::ReadEquipmentData(const CIDPRecordReader& record, CEquipmentMap* pNode) {
  if (!record || pNode == nullptr) return;
  const CIDPRecordReader* pItem = &record;
  pItem->GetSubValue(L"m_nTemp"_key, pNode->m_nTemp);
  pItem->GetSubValue(L"m_nWidth"_key, pNode->m_nWidth);
  pItem->GetSubValue(L"m_nHeight"_key, pNode->m_nHeight);
  pItem->GetSubValue(L"m_szFileName"_key, pNode->m_szFileName);
  pItem->GetSubValue(L"m_nStyle"_key, pNode->m_nStyle);
  pItem->GetSubValue(L"m_nNo"_key, pNode->m_nNo);
  pItem->GetSubValue(L"m_bSelected"_key, pNode->m_bSelected);
  pItem->GetSubValue(L"m_bSelected"_key, pNode->m_bSelected2);
  pItem->GetSubValue(L"m_Coordinate"_key, pNode->m_Coordinate);
  pItem->GetSubValue(L"m_LeftPt"_key, pNode->m_LeftPt);
  pItem->GetSubValue(L"m_RightPt"_key, pNode->m_RightPt);
  pItem->GetSubValue(L"m_TopPt"_key, pNode->m_TopPt);
  pItem->GetSubValue(L"m_BottomPt"_key, pNode->m_BottomPt);
  if (const CIDPRecordReader pipe = pItem->GetSubItem(L"PIPE"_key)) ReadPipeKeys(pipe, pNode->pipe, false, m_nConnectPiptStyle);

  switch (pNode->getType()) {
    case EQUIPMENT_OUT: {
      auto* pOut = static_cast<COutUnitMap*>(pNode);
      COutUnit* pUnit = pOut->GetOutUnit() != nullptr ? pOut->GetOutUnit() : &m_OutUnit;
      pItem->GetSubValue(L"m_bCheckRatio"_key, pUnit->m_bCheckRatio);
      pItem->GetSubValue(L"m_dbRatio"_key, pUnit->m_dbRatio);
      ReadActualCapacities(record, *pUnit);
      pItem->GetSubValue(L"ELE_POINT"_key, pOut->m_ElePoint);
      break;
    }
    case EQUIPMENT_IN: {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      pItem->GetSubValue(L"m_bCheckOverrideProjectDesignPara"_key, pIn->m_bCheckOverrideProjectDesignPara);
      pIn->m_bIsSetedDefaultStandardControl = ReadInt(record, L"m_bIsSetedDefaultStandardControl"_key, 1);
      // The unit's own controllers come back as they were saved. A file
      // without the list (written before it was kept) has not told which
      // controllers the unit had: the controller page gives it the default
      // again, whatever the flag says.
      if (const CIDPRecordReader list = pItem->GetSubItem(L"ControllAr"_key))
        ReadControllerList(list, pIn->ControllAr);
      else
        pIn->m_bIsSetedDefaultStandardControl = 0;
      pItem->GetSubValue(L"m_bSelectByRTC"_key, pIn->m_bSelectByRTC);
      pItem->GetSubValue(L"m_bSelectByRSC"_key, pIn->m_bSelectByRSC);
      double dbLength = 0.0;
      pItem->GetSubValue(L"m_dbLengthToFirstBranch"_key, dbLength);
      pIn->m_dbLengthToFirstBranch = dbLength;
      pIn->RoomName = ReadText(record, L"RoomName"_key);
      pItem->GetSubValue(L"ELE_POINT"_key, pIn->m_ElePoint);
      break;
    }
    case EQUIPMENT_MP2:
      static_cast<CMP2Map*>(pNode)->Model = ReadText(record, L"Model"_key);
      break;
    case EQUIPMENT_MP4: {
      auto* pBox = static_cast<CMP4Map*>(pNode);
      pBox->Model = ReadText(record, L"Model"_key);
      pBox->Count = ReadInt(record, L"Count"_key, 4);
      break;
    }
    case EQUIPMENT_MS: {
      auto* pBox = static_cast<CMSMap*>(pNode);
      pBox->Model = ReadText(record, L"Model"_key);
      pBox->SetCount(ReadInt(record, L"Count"_key, 6));
      pBox->MAIN_MS = ReadInt(record, L"MAIN_MS"_key, 0);
      break;
    }
    case EQUIPMENT_AHUBOX: {
      auto* pKit = static_cast<CAHUBoxMap*>(pNode);
      pKit->Model = ReadText(record, L"Model"_key);
      setAhuType(ReadInt(record, L"AhuType"_key, 1));
      double dbLoad = 0.0;
      pItem->GetSubValue(L"dbLoad"_key, dbLoad);
      pKit->SetCapacity(dbLoad);
      if (const CIDPRecordReader pipe = pItem->GetSubItem(L"OutPipe"_key))
        ReadPipeKeys(pipe, pKit->OutPipe, true, m_nConnectPiptStyle);
      pKit->m_bConnectNextAHUMapIsAssist = ReadInt(record, L"m_bConnectNextAHUMapIsAssist"_key, 0);
      break;
    }
    case EQUIPMENT_AHUMP2:
      pNode->m_bConnectNextAHUMapIsAssist = ReadInt(record, L"m_bConnectNextAHUMapIsAssist"_key, 0);
      break;
    case EQUIPMENT_AHU: {
      auto* pAhu = static_cast<CAHUMap*>(pNode);
      double dbLoad = 0.0;
      pItem->GetSubValue(L"Load"_key, dbLoad);
      pAhu->SetLoad(dbLoad);
      pAhu->SetAhuName(ReadText(record, L"AhuName"_key));
      pAhu->SetAhuFreshUnit(ReadInt(record, L"AhuFreshUnit"_key, 0));
      pAhu->m_szModel = ReadText(record, L"m_szModel"_key);
      pAhu->SetModelString(ReadText(record, L"m_szModelString"_key));
      pAhu->SetStyle(ReadText(record, L"m_szStyle"_key));
      pAhu->SetHeatLoad(ReadText(record, L"m_szHeatLoad"_key));
      pAhu->SetAirFlux(ReadText(record, L"m_szAirFlux"_key));
      pAhu->SetESP(ReadText(record, L"m_szESP"_key));
      pAhu->SetDirection(ReadText(record, L"m_szDirection"_key));
      pAhu->SetLeft(ReadInt(record, L"m_bLeft"_key, 0));
      pAhu->SetWeight(ReadText(record, L"m_szWeight"_key));
      pAhu->SetDimension(ReadText(record, L"m_szDimension"_key));
      pAhu->SetPowerSupply(ReadText(record, L"m_szPowerSupply"_key));
      CPoint pt = pAhu->GetElePoint();
      if (pItem->GetSubValue(L"ELE_POINT"_key, pt)) pAhu->SetElePoint(pt);
      if (pAhu->m_pUnit != nullptr) ReadUnitActualCapacities(record, *pAhu->m_pUnit);
      break;
    }
    default:
      break;
  }
}

// ---------------------------------------------------------------------------
// System record

void CUnitSystem::SaveSystemData(CIDPEx* pItem) {
  if (!SaveSystemHead(pItem)) return;
  // Each node a record written whole below the list.
  if (CIDPEx* pNodes = pItem->GetSubItem(L"EquipmentAr")) {
    CIDPRecordWriter record;
    for (int i = 0; i < GetEquipmentMapCount(); i++) {
      WriteEquipmentRecord(record, i);
      record.WriteTo(pNodes, NumberedKey(L"Equipment", i));
    }
  }
}

bool CUnitSystem::SaveSystemHead(CIDPEx* pItem) {
  if (pItem == nullptr) return false;
  m_nUnitsWithoutRow = 0;
  pItem->SetSubValue(L"m_szSystemName", m_szSystemName);
  pItem->SetSubValue(L"m_nSystemStyle", m_nSystemStyle);
  pItem->SetSubValue(L"m_szContents", m_szContents);
  pItem->SetSubValue(L"m_szRefrigerant", m_szRefrigerant);
  pItem->SetSubValue(L"m_szSeries", m_szSeries);
  pItem->SetSubValue(L"m_szEER", m_szEER);
  pItem->SetSubValue(L"m_dbCoolInletWaterTempature", m_dbCoolInletWaterTempature);
  pItem->SetSubValue(L"m_dbHeatInletWaterTempature", m_dbHeatInletWaterTempature);
  pItem->SetSubValue(L"m_dbCoolWaterFlowRate", m_dbCoolWaterFlowRate);
  pItem->SetSubValue(L"m_dbHeatWaterFlowRate", m_dbHeatWaterFlowRate);
  pItem->SetSubValue(L"m_nSelectODUMode", m_nSelectODUMode);
  SetCustomSelectMode(m_nSelectODUMode);
  pItem->SetSubValue(L"m_nConnectPiptStyle", m_nConnectPiptStyle);
  pItem->SetSubValue(L"m_nThreeStyle", m_nConnectPiptStyle);
  pItem->SetSubValue(L"m_bIsMP4", m_bIsMP4);
  pItem->SetSubValue(L"TotalMinCurrent", GetTotalMinCurrent());
  pItem->SetSubValue(L"m_nAhuType", m_nAhuType);
  pItem->SetSubValue(L"CalFirstBranchMedhod", m_nCalFirstBranchMedhod);
  {
    CIDPRecordWriter unit;
    unit.SetValue(CString());
    m_OutUnit.WriteRecord(unit);
    unit.WriteTo(pItem, L"Unit");
  }

  {
    CIDPRecordWriter rows;
    rows.SetValue(GetRowDataCount());
    int i = 0;
    for (POSITION pos = m_RowList.GetHeadPosition(); pos != nullptr; i++) {
      CRowData* pRow = m_RowList.GetNext(pos);
      const int nIndex = m_pSaveCache != nullptr ? m_pSaveCache->RowIndex(pRow)
                         : g_pProject != nullptr ? g_pProject->GetRowDataIndex(pRow)
                                                 : -1;
      rows.SetSubValue(NumberedKey(L"RowIndex", i), nIndex);
    }
    rows.WriteTo(pItem, L"RowList");
  }
  pItem->SetSubValue(L"EquipmentAr", GetEquipmentMapCount());
  return true;
}

void CUnitSystem::WriteEquipmentRecord(CIDPRecordWriter& record, int nIndex) {
  record.Clear();
  record.SetValue(CString());
  SaveEquipmentData(record, m_EquipmentAr[nIndex]);
}

namespace {

// The links of the node tree being read. A link that would put a node into a
// second outlet, the outdoor unit into any, or close a cycle downward or
// upward is left unresolved, so that the walks and deletions of the tree end.
// A node is known by its place in the system's node array (its m_nTemp), any
// other by a number given on first sight; the links one way are lists kept
// in one array, with nothing allocated per node.
class TreeLinks {
 public:
  explicit TreeLinks(std::vector<CEquipmentMap*> nodes) : m_nodes(std::move(nodes)) { Grow(m_nodes.size()); }

  // True when the holder may take the node into an outlet (downstream link).
  // An AHU may besides be the assisting next node of kits and AHU joints.
  bool CanHold(CEquipmentMap* pHolder, CEquipmentMap* pNode, bool bAssistToAhu) {
    if (pNode == nullptr || pNode == pHolder || pNode->getType() == EQUIPMENT_OUT) return false;
    const int nNode = Id(pNode);
    if (!bAssistToAhu && m_held[nNode]) return false;
    return !Reaches(m_down, nNode, Id(pHolder));
  }
  // True when the holder may become the node's parent: no upward path from
  // the holder leads back to the node.
  bool CanParent(CEquipmentMap* pHolder, CEquipmentMap* pNode) { return !Reaches(m_up, Id(pHolder), Id(pNode)); }
  bool CanLinkUp(CEquipmentMap* pNode, CEquipmentMap* pUpper) {
    return pUpper != nullptr && pUpper != pNode && !Reaches(m_up, Id(pUpper), Id(pNode));
  }
  // The system's nodes that no chain of outlets from the node reaches (the
  // outdoor unit): a link left unresolved cut them off the tree.
  std::vector<CEquipmentMap*> NotReachedFrom(CEquipmentMap* pRoot) {
    std::vector<CEquipmentMap*> cut;
    if (pRoot == nullptr) return cut;
    ++m_nWalk;
    const int nRoot = Id(pRoot);
    m_stack.assign(1, nRoot);
    m_marks[static_cast<size_t>(nRoot)] = m_nWalk;
    while (!m_stack.empty()) {
      const int n = m_stack.back();
      m_stack.pop_back();
      for (int k = m_down.first[static_cast<size_t>(n)]; k >= 0; k = m_down.links[static_cast<size_t>(k)].nNext) {
        const int nNext = m_down.links[static_cast<size_t>(k)].nTo;
        if (m_marks[static_cast<size_t>(nNext)] == m_nWalk) continue;
        m_marks[static_cast<size_t>(nNext)] = m_nWalk;
        m_stack.push_back(nNext);
      }
    }
    for (size_t i = 0; i < m_nodes.size(); i++)
      if (m_marks[i] != m_nWalk) cut.push_back(m_nodes[i]);
    return cut;
  }
  void Hold(CEquipmentMap* pHolder, CEquipmentMap* pNode, bool bAssistToAhu) {
    const int nNode = Id(pNode);
    if (!bAssistToAhu) m_held[nNode] = 1;
    Add(m_down, Id(pHolder), nNode);
  }
  void LinkUp(CEquipmentMap* pNode, CEquipmentMap* pUpper) { Add(m_up, Id(pNode), Id(pUpper)); }

 private:
  // The links one way: each node's first link, each link's next, and
  // whether some link leads to the node.
  struct Graph {
    std::vector<int> first;
    std::vector<char> target;
    struct SLink {
      int nTo;
      int nNext;
    };
    std::vector<SLink> links;
  };
  int Id(CEquipmentMap* p) {
    const int n = p->m_nTemp;
    if (n >= 0 && static_cast<size_t>(n) < m_nodes.size() && m_nodes[static_cast<size_t>(n)] == p) return n;
    const auto [it, bNew] = m_others.try_emplace(p, static_cast<int>(m_nodes.size() + m_others.size()));
    if (bNew) Grow(m_nodes.size() + m_others.size());
    return it->second;
  }
  void Grow(size_t n) {
    for (Graph* pGraph : {&m_down, &m_up}) {
      pGraph->first.resize(n, -1);
      pGraph->target.resize(n, 0);
    }
    m_held.resize(n, 0);
    m_marks.resize(n, 0);
  }
  static void Add(Graph& graph, int nFrom, int nTo) {
    graph.links.push_back({nTo, graph.first[static_cast<size_t>(nFrom)]});
    graph.first[static_cast<size_t>(nFrom)] = static_cast<int>(graph.links.size() - 1);
    graph.target[static_cast<size_t>(nTo)] = 1;
  }
  // The walk's stack and marks are kept from walk to walk (a system of n
  // nodes makes about 2n walks): a node is marked by the number of the walk.
  // A node no link leads to is reached from itself alone, with no walk (in a
  // file written in order, the node being linked is such a node).
  bool Reaches(const Graph& graph, int nFrom, int nTo) {
    if (nFrom == nTo) return true;
    if (!graph.target[static_cast<size_t>(nTo)]) return false;
    ++m_nWalk;
    m_stack.assign(1, nFrom);
    m_marks[static_cast<size_t>(nFrom)] = m_nWalk;
    while (!m_stack.empty()) {
      const int n = m_stack.back();
      m_stack.pop_back();
      if (n == nTo) return true;
      for (int k = graph.first[static_cast<size_t>(n)]; k >= 0; k = graph.links[static_cast<size_t>(k)].nNext) {
        const int nNext = graph.links[static_cast<size_t>(k)].nTo;
        if (m_marks[static_cast<size_t>(nNext)] == m_nWalk) continue;
        m_marks[static_cast<size_t>(nNext)] = m_nWalk;
        m_stack.push_back(nNext);
      }
    }
    return false;
  }
  std::vector<CEquipmentMap*> m_nodes;
  std::unordered_map<CEquipmentMap*, int> m_others;
  std::vector<char> m_held;
  Graph m_down;
  Graph m_up;
  std::vector<int> m_stack;
  std::vector<unsigned> m_marks;
  unsigned m_nWalk = 0;
};

}  // namespace

CRowData* CUnitSystem::RowWithoutModel() {
  // The record of the system's series, so that the unit's dialog offers its models.
  CUnit unit;
  unit.m_szContents = m_szContents;
  unit.m_szRefrigerant = m_szRefrigerant;
  unit.m_szSeries = m_szSeries;
  unit.m_nStyle = 2;
  CRowData* pRow = MakeRoomRow(NextRoomName(false), &unit);
  m_RowsMadeByRead.push_back(pRow);
  return pRow;
}

void CUnitSystem::ReadSystemData(CIDPEx* pItem) {
  DeleteNodesAndSymbols();
  m_RowList.RemoveAll();
  m_RowsMadeByRead.clear();
  m_DamagedByRead.clear();
  if (pItem == nullptr) return;
  // The system record and everything below it read from the file's bytes.
  const CIDPRecordReader system(pItem);

  system.GetSubValue(L"m_szSystemName"_key, m_szSystemName);
  system.GetSubValue(L"m_nAhuType"_key, m_nAhuType);
  if (!system.GetSubValue(L"CalFirstBranchMedhod"_key, m_nCalFirstBranchMedhod))
    system.GetSubValue(L"m_nCalFirstBranchMethod"_key, m_nCalFirstBranchMedhod);
  system.GetSubValue(L"m_nSystemStyle"_key, m_nSystemStyle);
  system.GetSubValue(L"m_szContents"_key, m_szContents);
  system.GetSubValue(L"m_szRefrigerant"_key, m_szRefrigerant);
  system.GetSubValue(L"m_szSeries"_key, m_szSeries);
  system.GetSubValue(L"m_szEER"_key, m_szEER);
  system.GetSubValue(L"m_dbCoolInletWaterTempature"_key, m_dbCoolInletWaterTempature);
  system.GetSubValue(L"m_dbHeatInletWaterTempature"_key, m_dbHeatInletWaterTempature);
  system.GetSubValue(L"m_dbCoolWaterFlowRate"_key, m_dbCoolWaterFlowRate);
  system.GetSubValue(L"m_dbHeatWaterFlowRate"_key, m_dbHeatWaterFlowRate);
  system.GetSubValue(L"m_nSelectODUMode"_key, m_nSelectODUMode);
  SetCustomSelectMode(m_nSelectODUMode);
  int nStyle = -1000;
  system.GetSubValue(L"m_nConnectPiptStyle"_key, nStyle);
  if (nStyle == -1000) system.GetSubValue(L"m_nThreeStyle"_key, nStyle);
  m_nConnectPiptStyle = nStyle;
  system.GetSubValue(L"m_bIsMP4"_key, m_bIsMP4);
  if (const CIDPRecordReader unit = system.GetSubItem(L"Unit"_key)) m_OutUnit.ReadOutUnitRecord(unit);

  // Rows by their position in the project's list; the position in this
  // system's list stays with the record, so a skipped row leaves a hole that
  // the indoor units' "InUnitIndex" cannot reach.
  // The project hands its list over while it reads its systems; a system
  // read on its own makes the list itself. A row is one system's: a list
  // entry naming a row that an earlier entry (of this list or, while the
  // project reads, of an earlier system's) took is a hole too, its units
  // read without a model; else deleting one system's row would pull it from
  // under the other.
  std::vector<CRowData*> ownRows;
  if (m_pProjectRows == nullptr && g_pProject != nullptr)
    for (POSITION pos = g_pProject->m_ListRowData.GetHeadPosition(); pos != nullptr;)
      ownRows.push_back(g_pProject->m_ListRowData.GetNext(pos));
  std::vector<CRowData*>& projectRows = m_pProjectRows != nullptr ? *m_pProjectRows : ownRows;
  m_nRowsTakenBefore = 0;
  std::vector<CRowData*> rowsByRecord;
  const CIDPRecordReader rows = system.GetSubItem(L"RowList"_key);
  const int nRows = ListCount(rows);
  for (int i = 0; i < nRows; i++) {
    int k = -1;
    rows.GetSubValue(NumberedKey(L"RowIndex", i), k);
    const bool bInRange = k >= 0 && k < static_cast<int>(projectRows.size());
    CRowData* pRow = bInRange ? projectRows[static_cast<size_t>(k)] : nullptr;
    rowsByRecord.push_back(pRow);
    if (pRow != nullptr) {
      m_RowList.AddTail(pRow);
      projectRows[static_cast<size_t>(k)] = nullptr;
    } else if (bInRange) {
      m_nRowsTakenBefore++;
    }
  }

  // First pass: the nodes, each remembered by its record's position.
  // Each record is read from the file's bytes, with no tree node per value.
  const CIDPRecordReader nodes = system.GetSubItem(L"EquipmentAr"_key);
  const int nNodes = ListCount(nodes);
  std::vector<CIDPRecordReader> records(nNodes);
  std::vector<CEquipmentMap*> nodesByRecord(nNodes, nullptr);
  bool bZonesMissing = false;
  for (int i = 0; i < nNodes; i++) {
    CIDPRecordReader record = nodes.GetSubItem(NumberedKey(L"Equipment", i));
    if (!record) continue;
    const CIDPRecordReader* pRecord = &record;
    const int nType = ReadInt(record, L"m_nStyle"_key, -1);
    CEquipmentMap* pNode = nullptr;
    switch (nType) {
      case EQUIPMENT_OUT: {
        auto* pOut = new COutUnitMap;
        pOut->SetOutUnit(&m_OutUnit);
        pNode = pOut;
        break;
      }
      case EQUIPMENT_IN: pNode = new CInUnitMap; break;
      case EQUIPMENT_MP2: pNode = new CMP2Map; break;
      case EQUIPMENT_MP4: pNode = new CMP4Map; break;
      case EQUIPMENT_MS: pNode = new CMSMap(m_nConnectPiptStyle); break;
      case EQUIPMENT_AHUBOX: pNode = new CAHUBoxMap(nullptr); break;
      case EQUIPMENT_AHU: pNode = new CAHUMap(nullptr); break;
      case EQUIPMENT_AHUMP2: pNode = new CAHUMP2Map; break;
      default: {
        // A record of no kind of equipment cannot be read: the person is told.
        CString szText;
        szText.Format(TranslateString(L"\"%s: the equipment record %d names no kind of equipment (%d); it was left "
                                      L"out.\"")
                          .GetString(),
                      m_szSystemName.GetString(), i, nType);
        m_DamagedByRead.push_back(szText);
        continue;
      }
    }
    ReadEquipmentData(record, pNode);
    pNode->m_nStyle = nType;
    if (nType == EQUIPMENT_IN) {
      auto* pIn = static_cast<CInUnitMap*>(pNode);
      pRecord->GetSubValue(L"m_bDrawControlModel"_key, pIn->m_bDrawControlModel);
      pRecord->GetSubValue(L"m_nControlZoneNo"_key, pIn->m_nControlZoneNo);
      pIn->m_szControlModel = ReadText(record, L"m_szControlModel"_key);
      if (const CIDPRecordReader list = pRecord->GetSubItem(L"m_ArrayGroupController"_key)) {
        pIn->m_ArrayGroupController.RemoveAll();
        pIn->m_ArrayGroupController.ReadRecord(list);
      }
      if (const CIDPRecordReader list = pRecord->GetSubItem(L"m_ArrayStandardController"_key)) {
        pIn->m_ArrayStandardController.RemoveAll();
        pIn->m_ArrayStandardController.ReadRecord(list);
      }
      pIn->m_szNo = ReadText(record, L"m_szNo"_key);
      pIn->RoomName = ReadText(record, L"RoomName"_key);
      const int nUnitIndex = ReadInt(record, L"InUnitIndex"_key, -1);
      CRowData* pRow =
          nUnitIndex >= 0 && nUnitIndex < static_cast<int>(rowsByRecord.size()) ? rowsByRecord[nUnitIndex] : nullptr;
      // A unit whose record the file does not give (written by an earlier
      // version as -1, or naming no row) keeps its place in the tree, without
      // a model, in a row of its own; the project's reader says so.
      if (pRow == nullptr) pRow = RowWithoutModel();
      pIn->m_pUnit = &pRow->m_Unit;
      ReadUnitActualCapacities(record, *pIn->m_pUnit);
      if (pIn->m_nControlZoneNo == -1) bZonesMissing = true;
    }
    pNode->m_nTemp = GetEquipmentMapCount();
    pNode->SetUnitSystem(this);
    m_EquipmentAr.Add(pNode);
    records[i] = std::move(record);
    nodesByRecord[i] = pNode;
  }
  if (bZonesMissing) InitAllZoneNo();
  // The totals the diagram's figures are shares of, as the last calculation
  // left them.
  SumRecordedActualCapacities();
  // A system read on its own gives the rows it made to the open project.
  if (m_pProjectRows == nullptr && g_pProject != nullptr)
    for (CRowData* pRow : m_RowsMadeByRead) g_pProject->m_ListRowData.AddTail(pRow);

  // Second pass: the links.
  std::vector<CEquipmentMap*> systemNodes;
  systemNodes.reserve(static_cast<size_t>(GetEquipmentMapCount()));
  for (int i = 0; i < GetEquipmentMapCount(); i++) systemNodes.push_back(m_EquipmentAr[i]);
  TreeLinks links(std::move(systemNodes));
  // A link that names no node of the system (beyond the list, or a record
  // left out) leaves its slot as the node's constructor made it; each is
  // named, and what it held is then found off the tree.
  std::vector<std::pair<CEquipmentMap*, int>> badLinks;
  CEquipmentMap* pLinking = nullptr;
  auto linked = [&](const CIDPRecordReader& pRecord, const auto& key) -> CEquipmentMap* {
    const int v = ReadInt(pRecord, key, -1);
    CEquipmentMap* pNode = v >= 0 && v < nNodes ? nodesByRecord[v] : nullptr;
    if (pNode == nullptr && v != -1) badLinks.emplace_back(pLinking, v);
    return pNode;
  };
  // Puts the node into the outlet; the parent is set when the rule says so
  // and no upward cycle follows.
  // Links of the file that were left unresolved: a damaged tree.
  int nLinksLeft = 0;
  auto fill = [&](CEquipmentMap* pHolder, CEquipmentMap*& slot, CEquipmentMap* pNode, bool bParent,
                  bool bAssistToAhu) {
    if (!links.CanHold(pHolder, pNode, bAssistToAhu) || (bParent && !links.CanParent(pHolder, pNode))) {
      if (pNode != nullptr) nLinksLeft++;
      return;
    }
    CEquipmentMap::DeleteEmptyOutlet(slot);
    slot = pNode;
    links.Hold(pHolder, pNode, bAssistToAhu);
    if (bParent) {
      pNode->m_pParent = pHolder;
      links.LinkUp(pNode, pHolder);
    }
  };
  auto linkUp = [&](CEquipmentMap* pNode, CEquipmentMap*& slot, CEquipmentMap* pUpper) {
    if (!links.CanLinkUp(pNode, pUpper)) {
      if (pUpper != nullptr) nLinksLeft++;
      return;
    }
    slot = pUpper;
    links.LinkUp(pNode, pUpper);
  };
  for (int i = 0; i < nNodes; i++) {
    const CIDPRecordReader& pRecord = records[i];
    CEquipmentMap* pNode = nodesByRecord[i];
    if (!pRecord || pNode == nullptr) continue;
    pLinking = pNode;
    switch (pNode->getType()) {
      case EQUIPMENT_OUT: {
        auto* pOut = static_cast<COutUnitMap*>(pNode);
        CEquipmentMap* pNext = linked(pRecord, L"NEXTEQUIPMENT"_key);
        if (pNext == nullptr && ReadInt(pRecord, L"NEXTEQUIPMENT"_key, -1) == -1 && GetEquipmentMapCount() > 1)
          pNext = m_EquipmentAr[1];
        fill(pOut, pOut->NEXTEQUIPMENT, pNext, true, false);
        break;
      }
      case EQUIPMENT_MP2: {
        auto* pJoint = static_cast<CMP2Map*>(pNode);
        fill(pJoint, pJoint->RIGHT_EQUIPMENT, linked(pRecord, L"RIGHT_EQUIPMENT"_key), true, false);
        fill(pJoint, pJoint->LEFT_EQUIPMENT, linked(pRecord, L"LEFT_EQUIPMENT"_key), true, false);
        break;
      }
      case EQUIPMENT_MP4: {
        auto* pBox = static_cast<CMP4Map*>(pNode);
        for (int k = 1; k <= 4; k++) {
          CEquipmentMap* pNext = linked(pRecord, NumberedKey(L"NEXTEQUIPMENT", k));
          fill(pBox, *pBox->GetOutletSlot(k), pNext, pNext != nullptr && pNext->getType() == EQUIPMENT_IN, false);
        }
        break;
      }
      case EQUIPMENT_MS: {
        auto* pBox = static_cast<CMSMap*>(pNode);
        for (int k = 1; k <= 6; k++)
          fill(pBox, *pBox->GetPortSlot(k), linked(pRecord, NumberedKey(L"NEXTEQUIPMENT", k)), true, false);
        CEquipmentMap* pMain = linked(pRecord, L"NEXTEQUIPMENT_MAIN"_key);
        const bool bParent = pMain != nullptr && pMain->getType() >= EQUIPMENT_IN && pMain->getType() <= EQUIPMENT_MS;
        fill(pBox, pBox->NEXTEQUIPMENT_MAIN, pMain, bParent, false);
        break;
      }
      case EQUIPMENT_AHUBOX:
      case EQUIPMENT_AHUMP2: {
        CEquipmentMap*& slot = pNode->getType() == EQUIPMENT_AHUBOX ? static_cast<CAHUBoxMap*>(pNode)->NEXTEQUIPMENT
                                                                     : static_cast<CAHUMP2Map*>(pNode)->NEXTEQUIPMENT;
        if (pNode->getType() == EQUIPMENT_AHUMP2) {
          auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
          linkUp(pJoint, pJoint->LAST_LEFT_EQUIPMENT, linked(pRecord, L"LAST_LEFT_EQUIPMENT"_key));
          linkUp(pJoint, pJoint->LAST_RIGHT_EQUIPMENT, linked(pRecord, L"LAST_RIGHT_EQUIPMENT"_key));
        }
        CEquipmentMap* pNext = linked(pRecord, L"NEXTEQUIPMENT"_key);
        const bool bAssist = pNode->m_bConnectNextAHUMapIsAssist != 0;
        fill(pNode, slot, pNext, !bAssist, bAssist && pNext != nullptr && pNext->getType() == EQUIPMENT_AHU);
        break;
      }
      case EQUIPMENT_AHU: {
        auto* pAhu = static_cast<CAHUMap*>(pNode);
        linkUp(pAhu, pAhu->LAST_EQUIPMENT1, linked(pRecord, L"LAST_EQUIPMENT1"_key));
        linkUp(pAhu, pAhu->LAST_EQUIPMENT2, linked(pRecord, L"LAST_EQUIPMENT2"_key));
        linkUp(pAhu, pAhu->LAST_EQUIPMENT3, linked(pRecord, L"LAST_EQUIPMENT3"_key));
        break;
      }
      default:
        break;
    }
  }
  // Equipment that the links left out cut off the tree is not on the
  // diagram; its record stays, and the person is told.
  for (const auto& [pHolder, nIndex] : badLinks) {
    CString szText;
    szText.Format(TranslateString(L"\"%s, %s: a link names no equipment of the system (%d); the outlet stays empty.\"")
                      .GetString(),
                  m_szSystemName.GetString(), ReadNodeName(pHolder).GetString(), nIndex);
    m_DamagedByRead.push_back(szText);
  }
  nLinksLeft += static_cast<int>(badLinks.size());
  std::vector<CEquipmentMap*> offTree;
  CEquipmentMap* pTop = GetEquipmentMapCount() > 0 ? m_EquipmentAr[0] : nullptr;
  if (nLinksLeft > 0 && pTop != nullptr && pTop->getType() == EQUIPMENT_OUT)
    for (CEquipmentMap* pNode : links.NotReachedFrom(pTop))
      if (pNode->getType() != EQUIPMENT_NIL) offTree.push_back(pNode);
  CheckReadValues(offTree);
}

void CUnitSystem::CheckReadValues(const std::vector<CEquipmentMap*>& offTree) {
  if (!offTree.empty()) {
    CString szNames;
    for (CEquipmentMap* pNode : offTree) szNames += (szNames.IsEmpty() ? L"" : L", ") + ReadNodeName(pNode);
    CString szText;
    szText.Format(TranslateString(L"\"%s: equipment that the links of its piping tree do not reach (a link would "
                                  L"have closed a loop or filled an outlet twice) is not on the diagram: %s.\"")
                      .GetString(),
                  m_szSystemName.GetString(), szNames.GetString());
    m_DamagedByRead.push_back(szText);
  }
  CReadChecks checks(m_DamagedByRead);
  const CPipeSizeTable sizes;
  std::set<const CUnit*> checkedUnits;
  CheckSystemValues(*this, checks, sizes, checkedUnits);
}

