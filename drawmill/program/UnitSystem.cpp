#include "UnitSystem.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "DecimalText.h"
#include "EquipmentMap.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "Project.h"
#include "ProjectBytes.h"
#include "TreeLists.h"

namespace {

const wchar_t kDiameter[] = L"\u00D8";  // Ø
const wchar_t kCyrillicEf[] = L"\u0424";

// Replaces every "@", else every "?", else every Cyrillic Ef by "Ø" (only the
// first of the three that the text contains) in place, and puts "Ø" in front
// when told and the text has none.
void MarkDiameter(CString& szSize, bool bPrefix) {
  const int n = szSize.GetLength();
  const wchar_t* pText = szSize.GetString();
  bool bAt = false, bQuestion = false, bEf = false, bDiameter = false;
  for (int i = 0; i < n; ++i) {
    const wchar_t c = pText[i];
    bAt = bAt || c == L'@';
    bQuestion = bQuestion || c == L'?';
    bEf = bEf || c == kCyrillicEf[0];
    bDiameter = bDiameter || c == kDiameter[0];
  }
  const wchar_t cMark = bAt ? L'@' : bQuestion ? L'?' : bEf ? kCyrillicEf[0] : 0;
  if (cMark != 0) {
    wchar_t* p = szSize.GetBuffer();
    for (int i = 0; i < n; ++i)
      if (p[i] == cMark) p[i] = kDiameter[0];
    szSize.ReleaseBuffer(n);
    bDiameter = true;
  }
  if (bPrefix && !bDiameter) szSize.Insert(0, kDiameter[0]);
}

// The text at a key as ASCII bytes, where the record gives them so (read
// from a file's bytes): 1 with the bytes, 0 for a missing key; -1 when the
// text is to be read as a text.
template <class R>
int AsciiAt(const R& record, const CIDPRecordKey& key, std::string_view& text) {
  if constexpr (requires { record.GetAsciiText(key, text); })
    return record.GetAsciiText(key, text);
  else
    return -1;
}

// A pipe size with its marks as MarkDiameter leaves them.
template <class R>
void ReadSize(const R& record, const CIDPRecordKey& key, CString& szSize, bool bPrefix) {
  std::string_view text;
  if (AsciiAt(record, key, text) < 0) {
    record.GetSubValue(key, szSize);
    MarkDiameter(szSize, bPrefix);
    return;
  }
  // ASCII holds neither the sign nor the Cyrillic Ef: "@" is the mark, else "?".
  const char cMark = text.find('@') != std::string_view::npos   ? '@'
                     : text.find('?') != std::string_view::npos ? '?'
                                                                 : 0;
  const bool bSign = cMark == 0 && bPrefix;
  const int n = static_cast<int>(text.size());
  wchar_t* p = szSize.GetBufferSetLength(n + (bSign ? 1 : 0));
  if (bSign) *p++ = kDiameter[0];
  for (int i = 0; i < n; ++i) p[i] = text[i] == cMark ? kDiameter[0] : static_cast<wchar_t>(text[i]);
}

// A label with "@" and the diameter sign both as the drawing's "%%C" (what
// replacing "@" by the sign and then the sign by "%%C" gives), read through
// a room kept for the next label: the label's own text is made once.
template <class R>
void ReadDrawingLabel(const R& record, const CIDPRecordKey& key, CString& szLabel) {
  std::string_view text;
  if (const int nFound = AsciiAt(record, key, text); nFound >= 0) {
    // ASCII: "@" is the only sign.
    const int n = static_cast<int>(text.size());
    const int nSigns = static_cast<int>(std::count(text.begin(), text.end(), '@'));
    if (n == 0) {
      szLabel.Empty();
      return;
    }
    wchar_t* pOut = szLabel.GetBufferSetLength(n + 2 * nSigns);
    for (int i = 0; i < n; ++i) {
      if (text[i] == '@') {
        *pOut++ = L'%';
        *pOut++ = L'%';
        *pOut++ = L'C';
      } else {
        *pOut++ = static_cast<wchar_t>(text[i]);
      }
    }
    return;
  }
  thread_local CString t_szRead;
  if (!record.GetSubValue(key, t_szRead)) {
    szLabel.Empty();
    return;
  }
  const int n = t_szRead.GetLength();
  const wchar_t* pText = t_szRead.GetString();
  int nSigns = 0;
  for (int i = 0; i < n; ++i) nSigns += pText[i] == L'@' || pText[i] == kDiameter[0];
  wchar_t* pOut = szLabel.GetBufferSetLength(n + 2 * nSigns);
  for (int i = 0; i < n; ++i) {
    if (pText[i] == L'@' || pText[i] == kDiameter[0]) {
      *pOut++ = L'%';
      *pOut++ = L'%';
      *pOut++ = L'C';
    } else {
      *pOut++ = pText[i];
    }
  }
  szLabel.ReleaseBuffer(n + 2 * nSigns);
}

// A drawing-file name as the block lookup expects it: lower case, "-" and " " as "_".
CString NormaliseDrawingName(CString szName) {
  szName.MakeLower();
  szName.Replace(L'-', L'_');
  szName.Replace(L' ', L'_');
  return szName;
}

template <class R>
void ReadDrawingName(const R& record, CString& szName) {
  std::string_view text;
  if (AsciiAt(record, L"m_szDWGFile"_key, text) >= 0) {
    if (text.empty()) {
      szName.Empty();
      return;
    }
    const int n = static_cast<int>(text.size());
    wchar_t* p = szName.GetBufferSetLength(n);
    for (int i = 0; i < n; ++i) {
      const char c = text[i];
      p[i] = c == '-' || c == ' ' ? L'_' : c >= 'A' && c <= 'Z' ? static_cast<wchar_t>(c - 'A' + 'a') : static_cast<wchar_t>(c);
    }
    return;
  }
  record.GetSubValue(L"m_szDWGFile"_key, szName);
  szName = NormaliseDrawingName(szName);
}

}  // namespace

PIPE& PIPE::operator=(const PIPE& other) {
  if (this == &other) return *this;
  m_szLiquitPipe = other.m_szLiquitPipe;
  m_szGasPipe = other.m_szGasPipe;
  m_nBowCount = other.m_nBowCount;
  m_nValveCount = other.m_nValveCount;
  m_nOilElbowCount = other.m_nOilElbowCount;
  m_dbLength = other.m_dbLength;
  m_nPipeNo = other.m_nPipeNo;
  return *this;
}

CUnitSystem::CUnitSystem(int nStyle) : m_nSystemStyle(nStyle) {
  if (g_pProject != nullptr) {
    m_dbCoolInletWaterTempature = g_pProject->m_dbCoolInletWaterTempature;
    m_dbHeatInletWaterTempature = g_pProject->m_dbHeatInletWaterTempature;
  }
}

CUnitSystem::~CUnitSystem() {
  DeleteAllEquipmentMap();  // before the arena they may live in
  m_pNodeArena.reset();
}

void CUnitSystem::DeleteAllEquipmentMap() {
  const INT_PTR nCount = m_ArrayEquipmentMap.GetSize();
  for (INT_PTR i = 0; i < nCount; ++i) {
    // The next node's room is asked for while this one goes: a project read
    // long before lies out of the processor's caches.
    if (i + 1 < nCount) {
      const auto* pNext = reinterpret_cast<const char*>(m_ArrayEquipmentMap[i + 1]);
      for (size_t nAt = 0; nAt < sizeof(CInUnitMap); nAt += 64) __builtin_prefetch(pNext + nAt);
    }
    delete m_ArrayEquipmentMap[i];
  }
  m_ArrayEquipmentMap.RemoveAll();
}

CEquipmentMap* CUnitSystem::GetEquipmentMap(int i) const {
  return i >= 0 && i < GetEquipmentMapCount() ? m_ArrayEquipmentMap[i] : nullptr;
}

int CUnitSystem::GetPipeCount() const {
  int nCount = 0;
  for (INT_PTR i = 0; i < m_ArrayEquipmentMap.GetSize(); ++i) {
    const CEquipmentMap* p = m_ArrayEquipmentMap[i];
    if (p == nullptr || p->m_nStyle == 0 || p->m_nStyle == 6) continue;
    nCount += p->m_nStyle == 5 ? 2 : 1;
  }
  return nCount;
}

int CUnitSystem::GetModuleBranchModel(CString& szModel) const {
  szModel = m_OutUnit.m_szBranchModel;
  return static_cast<int>(m_OutUnit.m_ArrayModule.GetSize());
}

int CUnitSystem::GetMaxInUnitX() const {
  int nMax = 0;
  for (INT_PTR i = 0; i < m_ArrayEquipmentMap.GetSize(); ++i) {
    const CEquipmentMap* p = m_ArrayEquipmentMap[i];
    if (p == nullptr || p->m_nStyle != 1) continue;
    const int x = static_cast<int>(p->m_ptPosition.x);
    if (x > nMax) nMax = x;
  }
  return nMax;
}

void CUnitSystem::ReadSystemData(CIDPEx* p) {
  if (p == nullptr) {
    DeleteAllEquipmentMap();
    return;
  }
  ReadSystemRecord(CIDPRecordReader(p));
}

template <class R>
void CUnitSystem::ReadPipe(const R& record, PIPE& pipe, bool bKitOutPipe) {
  if (!record) return;
  // The keys in their stored order; the sizes are marked once all three are read.
  record.GetSubValue(L"m_dbLength"_key, pipe.m_dbLength);
  record.GetSubValue(L"m_nBowCount"_key, pipe.m_nBowCount);
  record.GetSubValue(L"m_nOilElbowCount"_key, pipe.m_nOilElbowCount);
  record.GetSubValue(L"m_nValveCount"_key, pipe.m_nValveCount);
  if (bKitOutPipe) {
    record.GetSubValue(L"m_strLabelDN"_key, pipe.m_strLabelDN);
    pipe.m_strLabelDN.Replace(kDiameter, L"%%C");
    record.GetSubValue(L"m_strLabelLength"_key, pipe.m_strLabelLength);
  }
  // A node's sizes carry the diameter sign in front; the kit's outgoing pipe
  // only where its text has a mark.
  const bool bPrefix = !bKitOutPipe;
  CString szGas1;
  ReadSize(record, L"m_szGasPipe"_key, pipe.m_szGasPipe, bPrefix);
  ReadSize(record, L"m_szGasPipe1"_key, szGas1, bPrefix);
  ReadSize(record, L"m_szLiquitPipe"_key, pipe.m_szLiquitPipe, bPrefix);
  if (bKitOutPipe) {
    // The second gas size belongs to three-pipe systems only.
    pipe.m_szGasPipe1 = m_nConnectPipeStyle == 1 ? std::move(szGas1) : CString();
    return;
  }
  // Every style but two-pipe and mini keeps it; three sizes put the second gas size first.
  pipe.m_szGasPipe1 = m_nConnectPipeStyle != -1 && m_nConnectPipeStyle != 2 ? std::move(szGas1) : CString();
  if (!pipe.m_szLiquitPipe.IsEmpty() && !pipe.m_szGasPipe.IsEmpty() && !pipe.m_szGasPipe1.IsEmpty()) {
    std::swap(pipe.m_szGasPipe, pipe.m_szGasPipe1);
  }
}

template <class R>
bool CUnitSystem::ReadNode(const R& p, SMadeNode& node) {
  static constexpr CIDPRecordKey kOutletKeys[] = {L"NEXTEQUIPMENT1"_key, L"NEXTEQUIPMENT2"_key, L"NEXTEQUIPMENT3"_key,
                                                  L"NEXTEQUIPMENT4"_key, L"NEXTEQUIPMENT5"_key, L"NEXTEQUIPMENT6"_key};
  static constexpr CIDPRecordKey kLastKeys[] = {L"LAST_EQUIPMENT1"_key, L"LAST_EQUIPMENT2"_key, L"LAST_EQUIPMENT3"_key};
  CEquipmentMap* pMap = node.pNode;
  const int nStyle = pMap->m_nStyle;
  int* pLink = node.nLinks;
  for (int i = 0; i < SMadeNode::kLinks; ++i) pLink[i] = -1;
  // Links by each kind's slot order (see LinkEquipment).
  auto link = [&](int i, const CIDPRecordKey& key) { p.GetSubValue(key, pLink[i]); };
  // Each kind's type (the node was made of it) is read already. A record is
  // read in its keys' stored order (capitals, then "b", "d" and "m_" keys),
  // so that a record read from its bytes is walked through once.
  int nValue = 0;
  double dbValue = 0.0;
  switch (nStyle) {
    case 0:
      link(0, L"NEXTEQUIPMENT"_key);
      break;
    case 1: {
      auto* pIn = static_cast<CInUnitMap*>(pMap);
      nValue = 0;
      p.GetSubValue(L"BigIDU"_key, nValue);
      pIn->SetBigIDU(nValue);
      p.GetSubValue(L"InUnitIndex"_key, pIn->InUnitIndex);
      break;
    }
    case 2:
      link(1, L"LEFT_EQUIPMENT"_key);
      p.GetSubValue(L"Model"_key, static_cast<CMP2Map*>(pMap)->m_szModel);
      break;
    case 3: {
      auto* pMp4 = static_cast<CMP4Map*>(pMap);
      nValue = 4;
      p.GetSubValue(L"Count"_key, nValue);
      pMp4->m_nCount = nValue;
      p.GetSubValue(L"Model"_key, pMp4->m_szModel);
      for (int i = 0; i < pMp4->GetOutletSlotCount(); ++i) link(i, kOutletKeys[i]);
      break;
    }
    case 4: {
      auto* pMs = static_cast<CMSMap*>(pMap);
      nValue = 6;
      p.GetSubValue(L"Count"_key, nValue);
      pMs->SetCount(nValue);
      p.GetSubValue(L"Model"_key, pMs->m_szModel);
      for (int i = 0; i < pMs->GetOutletSlotCount(); ++i) link(i, kOutletKeys[i]);
      break;
    }
    case 5: {
      auto* pKit = static_cast<CAHUBoxMap*>(pMap);
      nValue = 1;
      p.GetSubValue(L"AhuType"_key, nValue);
      SetAhuType(nValue);
      p.GetSubValue(L"Model"_key, pKit->m_szModel);
      link(0, L"NEXTEQUIPMENT"_key);
      ReadPipe(p.GetSubItem(L"OutPipe"_key), pKit->m_OutPipe, true);
      break;
    }
    case 6: {
      auto* pAhu = static_cast<CAHUMap*>(pMap);
      nValue = 0;
      p.GetSubValue(L"AhuFreshUnit"_key, nValue);
      pAhu->SetAhuFreshUnit(nValue);
      p.GetSubValue(L"AhuName"_key, pAhu->m_szAhuName);
      for (int i = 0; i < 3; ++i) link(i, kLastKeys[i]);
      dbValue = 0.0;
      p.GetSubValue(L"Load"_key, dbValue);
      pAhu->SetLoad(dbValue);
      break;
    }
    case 7:
      link(0, L"LAST_LEFT_EQUIPMENT"_key);
      link(1, L"LAST_RIGHT_EQUIPMENT"_key);
      link(2, L"NEXTEQUIPMENT"_key);
      break;
    default:
      break;
  }

  ReadPipe(p.GetSubItem(L"PIPE"_key), pMap->pipe, false);
  if (nStyle == 1) p.GetSubValue(L"RoomName"_key, static_cast<CInUnitMap*>(pMap)->RoomName);
  if (nStyle == 2) link(0, L"RIGHT_EQUIPMENT"_key);
  p.GetSubValue(L"bIsFirstAhuEquipment"_key, pMap->bIsFirstAhuEquipment);
  if (nStyle == 5) {
    dbValue = 0.0;
    p.GetSubValue(L"dbLoad"_key, dbValue);
    static_cast<CAHUBoxMap*>(pMap)->SetLoad(dbValue);
  }
  p.GetSubValue(L"dbPipeLengthToAhu"_key, pMap->dbPipeLengthToAhu);

  if (nStyle == 1) {
    auto* pIn = static_cast<CInUnitMap*>(pMap);
    if (const R group = p.GetSubItem(L"m_ArrayGroupController"_key)) {
      pIn->m_ArrayGroupController.RemoveAll();
      pIn->m_ArrayGroupController.ReadRecord(group);
    }
    if (const R standard = p.GetSubItem(L"m_ArrayStandardController"_key)) {
      pIn->m_ArrayStandardController.RemoveAll();
      pIn->m_ArrayStandardController.ReadRecord(standard);
    }
  }
  p.GetSubValue(L"m_Coordinate"_key, pMap->m_Coordinate);
  CPoint pt(static_cast<int>(pMap->m_ptPosition.x), static_cast<int>(pMap->m_ptPosition.y));
  if (p.GetSubValue(L"m_LeftPt"_key, pt)) pMap->m_ptPosition = AcGePoint3d(static_cast<double>(pt.x), static_cast<double>(pt.y), 0.0);

  if (nStyle == 5 || nStyle == 7) {
    nValue = 0;
    p.GetSubValue(L"m_bConnectNextAHUMapIsAssist"_key, nValue);
    pMap->m_bConnectNextAHUMapIsAssist = nValue;
  }
  if (nStyle == 1) p.GetSubValue(L"m_bDrawControlModel"_key, static_cast<CInUnitMap*>(pMap)->m_bDrawControlModel);
  if (nStyle == 6) {
    nValue = 0;
    p.GetSubValue(L"m_bLeft"_key, nValue);
    static_cast<CAHUMap*>(pMap)->SetLeft(nValue);
  }
  if (p.GetSubValue(L"m_bSelected"_key, pMap->m_bSelected)) pMap->m_bSelected2 = pMap->m_bSelected;
  if (nStyle == 1) {
    auto* pIn = static_cast<CInUnitMap*>(pMap);
    double dbAHC = 0.0, dbASH = 0.0, dbATH = 0.0;
    p.GetSubValue(L"m_dbAHC"_key, dbAHC);
    p.GetSubValue(L"m_dbASH"_key, dbASH);
    p.GetSubValue(L"m_dbATH"_key, dbATH);
    SetTwoDecimals(pIn->m_szATH, dbATH);
    SetTwoDecimals(pIn->m_szAHC, dbAHC);
    SetTwoDecimals(pIn->m_szASH, dbASH);
    nValue = 0;
    p.GetSubValue(L"m_nBranchNo"_key, nValue);
    pIn->SetBranchNo(nValue);
    p.GetSubValue(L"m_nControlZoneNo"_key, pIn->m_nControlZoneNo);
  }
  p.GetSubValue(L"m_nHeight"_key, pMap->m_nHeight);
  p.GetSubValue(L"m_nNo"_key, pMap->m_nNo);
  p.GetSubValue(L"m_nTemp"_key, pMap->m_nTemp);
  p.GetSubValue(L"m_nWidth"_key, pMap->m_nWidth);
  ReadDrawingLabel(p, L"m_strLabelDN"_key, pMap->m_strLabelDN);
  p.GetSubValue(L"m_strLabelLength"_key, pMap->m_strLabelLength);

  // The "m_sz" keys: each kind's own, with every node's file name and power
  // supply in their places among them.
  auto fileName = [&] { p.GetSubValue(L"m_szFileName"_key, pMap->m_szFileName); };
  auto powerSupply = [&] { p.GetSubValue(L"m_szPowersupply"_key, pMap->m_szPowersupply); };
  switch (nStyle) {
    case 0: {
      auto* pOut = static_cast<COutUnitMap*>(pMap);
      p.GetSubValue(L"m_szActiveLoad"_key, pOut->m_szActiveLoad);
      p.GetSubValue(L"m_szActualCapacityHC"_key, pOut->m_szActualCapacityHC);
      p.GetSubValue(L"m_szActualCapacitySH"_key, pOut->m_szActualCapacitySH);
      p.GetSubValue(L"m_szActualCapacityTH"_key, pOut->m_szActualCapacityTH);
      p.GetSubValue(L"m_szBMPFile"_key, pOut->m_szBMPFile);
      p.GetSubValue(L"m_szCapacityHC"_key, pOut->m_szCapacityHC);
      p.GetSubValue(L"m_szCapacitySH"_key, pOut->m_szCapacitySH);
      p.GetSubValue(L"m_szCapacityTH"_key, pOut->m_szCapacityTH);
      p.GetSubValue(L"m_szControlDwg"_key, pOut->m_szControlDwg);
      ReadDrawingName(p, pOut->m_szDWGFile);
      fileName();
      p.GetSubValue(L"m_szLinkModel"_key, pOut->m_szLinkModel);
      p.GetSubValue(L"m_szMinCurrent"_key, pOut->m_szMinCurrent);
      p.GetSubValue(L"m_szModel"_key, pOut->m_szModel);
      p.GetSubValue(L"m_szNo"_key, pOut->m_szNo);
      p.GetSubValue(L"m_szPower"_key, pOut->m_szPower);
      powerSupply();
      pOut->m_pOutUnit = &m_OutUnit;
      break;
    }
    case 1: {
      auto* pIn = static_cast<CInUnitMap*>(pMap);
      p.GetSubValue(L"m_szActiveLoad"_key, pIn->m_szActiveLoad);
      p.GetSubValue(L"m_szActualCapacityHC"_key, pIn->m_szActualCapacityHC);
      p.GetSubValue(L"m_szActualCapacitySH"_key, pIn->m_szActualCapacitySH);
      p.GetSubValue(L"m_szActualCapacityTH"_key, pIn->m_szActualCapacityTH);
      p.GetSubValue(L"m_szBMPFile"_key, pIn->m_szBMPFile);
      p.GetSubValue(L"m_szBranchModel"_key, pIn->m_szBranchModel);
      p.GetSubValue(L"m_szCapacityHC"_key, pIn->m_szCapacityHC);
      p.GetSubValue(L"m_szCapacitySH"_key, pIn->m_szCapacitySH);
      p.GetSubValue(L"m_szCapacityTH"_key, pIn->m_szCapacityTH);
      p.GetSubValue(L"m_szControlModel"_key, pIn->m_szControlModel);
      ReadDrawingName(p, pIn->m_szDWGFile);
      p.GetSubValue(L"m_szDimension"_key, pIn->m_szDimension);
      fileName();
      p.GetSubValue(L"m_szMinCurrent"_key, pIn->m_szMinCurrent);
      p.GetSubValue(L"m_szModel"_key, pIn->m_szModel);
      p.GetSubValue(L"m_szNo"_key, pIn->m_szNo);
      p.GetSubValue(L"m_szPower"_key, pIn->m_szPower);
      powerSupply();
      p.GetSubValue(L"m_szRoomLoad"_key, pIn->m_szRoomLoad);
      // A unit whose record the file does not give (an earlier version wrote
      // -1 for it; an index past the system's rows, or an entry naming no
      // row) keeps its place, drawn without a model; the open says so.
      const int nEntry = pIn->InUnitIndex;
      const bool bNoRow = m_bRowList && (nEntry >= static_cast<int>(m_rowEntryHolds.size()) ||
                                         (nEntry >= 0 && !m_rowEntryHolds[static_cast<size_t>(nEntry)]));
      if (nEntry < 0 || bNoRow) {
        pIn->ForgetModel();
        m_nUnitsWithoutModel++;
      }
      break;
    }
    case 4: {
      auto* pMs = static_cast<CMSMap*>(pMap);
      fileName();
      p.GetSubValue(L"m_szMinCurrent"_key, pMs->m_szMinCurrent);
      p.GetSubValue(L"m_szPower"_key, pMs->m_szPower);
      powerSupply();
      break;
    }
    case 6: {
      auto* pAhu = static_cast<CAHUMap*>(pMap);
      p.GetSubValue(L"m_szActiveLoad"_key, pAhu->m_szActiveLoad);
      p.GetSubValue(L"m_szAirFlux"_key, pAhu->m_szAirFlux);
      p.GetSubValue(L"m_szDimension"_key, pAhu->m_szDimension);
      p.GetSubValue(L"m_szDirection"_key, pAhu->m_szDirection);
      p.GetSubValue(L"m_szESP"_key, pAhu->m_szESP);
      fileName();
      p.GetSubValue(L"m_szHeatLoad"_key, pAhu->m_szHeatLoad);
      p.GetSubValue(L"m_szModel"_key, pAhu->m_szModel);
      p.GetSubValue(L"m_szModelString"_key, pAhu->m_szModelString);
      p.GetSubValue(L"m_szNo"_key, pAhu->m_szNo);
      p.GetSubValue(L"m_szPowerSupply"_key, pAhu->m_szPowerSupply);
      powerSupply();
      p.GetSubValue(L"m_szStyle"_key, pAhu->m_szStyle);
      p.GetSubValue(L"m_szWeight"_key, pAhu->m_szWeight);
      break;
    }
    default:
      fileName();
      powerSupply();
      break;
  }
  return true;
}

template <class R>
void CUnitSystem::ReadSystemRecord(const R& system) {
  DeleteAllEquipmentMap();
  m_nUnitsWithoutModel = 0;
  if (!system) return;
  // The nodes made here (and their empty outlets) live in this system's arena.
  m_pNodeArena = std::make_unique<CNodeArena>();
  const CNodeArenaScope scope(m_pNodeArena.get());
  system.GetSubValue(L"m_szSystemName"_key, m_szSystemName);
  system.GetSubValue(L"m_nSystemStyle"_key, m_nSystemStyle);
  system.GetSubValue(L"m_szContents"_key, m_szContents);
  system.GetSubValue(L"m_szRefrigerant"_key, m_szRefrigerant);
  system.GetSubValue(L"m_szEER"_key, m_szEER);
  system.GetSubValue(L"m_dbCoolInletWaterTempature"_key, m_dbCoolInletWaterTempature);
  system.GetSubValue(L"m_dbHeatInletWaterTempature"_key, m_dbHeatInletWaterTempature);
  system.GetSubValue(L"m_nThreeStyle"_key, m_nConnectPipeStyle);
  if (m_nConnectPipeStyle == -1000) system.GetSubValue(L"m_nConnectPiptStyle"_key, m_nConnectPipeStyle);
  system.GetSubValue(L"m_bIsMP4"_key, m_bIsMP4);
  system.GetSubValue(L"TotalMinCurrent"_key, m_szTotalMinCurrent);
  if (const R unit = system.GetSubItem(L"Unit"_key)) m_OutUnit.ReadRecord(unit);
  ReadRowList(system);

  const R array = system.GetSubItem(L"EquipmentAr"_key);
  if (!array) return;
  int nCount = 0;
  array.GetValue(nCount);
  const std::vector<std::pair<int, R>> entries = ListRecords(array, L"Equipment", nCount);

  // Node pass: one node per entry of a known type code, with the entry
  // indexes its links name.
  std::vector<SMadeNode> made;
  made.reserve(entries.size());
  for (const auto& [nIndex, record] : entries) {
    int nStyle = -1;
    record.GetSubValue(L"m_nStyle"_key, nStyle);
    // The node has the style the record gives (a record without the key
    // makes an empty outlet, whose style is -1 too); outlets come after the links.
    CEquipmentMap* pMap = CreateEquipmentMap(nStyle, false);
    if (pMap == nullptr) continue;
    SMadeNode node{pMap, nIndex, {}};
    if (!ReadNode(record, node)) {
      delete pMap;
      continue;
    }
    m_ArrayEquipmentMap.Add(pMap);
    pMap->SetUnitSystem(this);
    made.push_back(node);
  }

  // Link pass. A link value is the index of an entry; that entry's node fills the slot.
  int nMax = -1;
  for (const auto& entry : entries) nMax = entry.first > nMax ? entry.first : nMax;
  std::vector<CEquipmentMap*> nodeOfEntry(static_cast<size_t>(nMax + 1), nullptr);
  for (const SMadeNode& node : made) nodeOfEntry[static_cast<size_t>(node.nEntry)] = node.pNode;
  LinkEquipment(made, nodeOfEntry);
  for (const SMadeNode& node : made) node.pNode->FillEmptyOutlets();
  LeaveOutDamagedValues();
}

namespace {

// A word of the text that names a number the formatting could not write
// ("inf", "nan"), in any letter case.
bool HoldsNoNumberWord(const CString& szText) {
  const int n = szText.GetLength();
  for (int i = 0; i < n;) {
    if (!std::iswalpha(static_cast<wint_t>(szText[i]))) {
      i++;
      continue;
    }
    int j = i;
    while (j < n && std::iswalpha(static_cast<wint_t>(szText[j]))) j++;
    CString szWord = szText.Mid(i, j - i);
    szWord.MakeLower();
    if (szWord == L"inf" || szWord == L"infinity" || szWord == L"nan") return true;
    i = j;
  }
  return false;
}

// The largest length of a pipe the design program takes (m).
constexpr double kLongestPipe = 1000;
// The largest load of an AHU the design program takes (kW).
constexpr double kLargestLoad = 1000;

}  // namespace

void CUnitSystem::LeaveOutDamagedValues() {
  m_nValuesLeftOut = 0;
  auto number = [this](double& db, double dbHigh) {
    if (std::isfinite(db) && db >= 0 && db <= dbHigh) return;
    db = 0;
    m_nValuesLeftOut++;
  };
  auto text = [this](CString& sz) {
    if (!HoldsNoNumberWord(sz)) return;
    sz.Empty();
    m_nValuesLeftOut++;
  };
  // A size whose figures are a number names a diameter above 0 (a text of
  // other marks is shown as it stands).
  auto size = [this, &text](CString& sz) {
    text(sz);
    CString szFigures = sz;
    szFigures.Remove(kDiameter[0]);
    szFigures.Remove(L'@');
    szFigures.Trim();
    if (szFigures.IsEmpty()) return;
    wchar_t* pEnd = nullptr;
    const double db = MsvcWcstod(szFigures.GetString(), &pEnd);
    if (pEnd == nullptr || *pEnd != 0 || (std::isfinite(db) && db > 0)) return;
    sz.Empty();
    m_nValuesLeftOut++;
  };
  auto pipe = [&](PIPE& p) {
    number(p.m_dbLength, kLongestPipe);
    size(p.m_szLiquitPipe);
    size(p.m_szGasPipe);
    size(p.m_szGasPipe1);
    text(p.m_strLabelDN);
    text(p.m_strLabelLength);
  };
  for (CEquipmentMap* pNode : m_ArrayEquipmentMap) {
    if (pNode == nullptr) continue;
    pipe(pNode->pipe);
    number(pNode->dbPipeLengthToAhu, kLongestPipe);
    text(pNode->m_strLabelDN);
    text(pNode->m_strLabelLength);
    if (pNode->m_nNo < 0 || pNode->m_nNo > 32767) {
      pNode->m_nNo = 0;
      m_nValuesLeftOut++;
    }
    if (auto* pOut = dynamic_cast<COutUnitMap*>(pNode)) text(pOut->m_szActiveLoad);
    if (auto* pIn = dynamic_cast<CInUnitMap*>(pNode)) {
      for (CString* p : {&pIn->m_szActiveLoad, &pIn->m_szRoomLoad, &pIn->m_szATH, &pIn->m_szAHC, &pIn->m_szASH}) text(*p);
      // Below 1: no zone yet (a value of the design program's own); beyond
      // what its dialog takes: a damaged file, drawn without a zone.
      if (pIn->m_nControlZoneNo > 999) {
        pIn->m_nControlZoneNo = -1;
        m_nValuesLeftOut++;
      }
    }
    if (auto* pKit = dynamic_cast<CAHUBoxMap*>(pNode)) {
      pipe(pKit->m_OutPipe);
      number(pKit->m_dbLoad, kLargestLoad);
    }
    if (auto* pAhu = dynamic_cast<CAHUMap*>(pNode)) {
      number(pAhu->m_dbLoad, kLargestLoad);
      text(pAhu->m_szActiveLoad);
    }
  }
}

template <class R>
void CUnitSystem::ReadRowList(const R& system) {
  // The entries the design program reads: as many as the list's count says
  // and its children reach; an entry holds the row its "RowIndex" names when
  // the project has that row and no earlier list took it.
  m_rowEntryHolds.clear();
  const R rows = system.GetSubItem(L"RowList"_key);
  m_bRowList = static_cast<bool>(rows);
  if (!rows) return;
  int nCount = 0;
  rows.GetValue(nCount);
  nCount = std::clamp(nCount, 0, static_cast<int>(rows.GetChildCount()));
  m_rowEntryHolds.assign(static_cast<size_t>(nCount), 0);
  for (const auto& [i, nPlace] : ListPlaces(rows, L"RowIndex", nCount)) {
    int k = -1;
    ListRecordAt(rows, nPlace).GetValue(k);
    if (m_pRowsTaken == nullptr) {
      m_rowEntryHolds[static_cast<size_t>(i)] = k >= 0;
      continue;
    }
    if (k < 0 || k >= static_cast<int>(m_pRowsTaken->size()) || (*m_pRowsTaken)[static_cast<size_t>(k)]) continue;
    (*m_pRowsTaken)[static_cast<size_t>(k)] = 1;
    m_rowEntryHolds[static_cast<size_t>(i)] = 1;
  }
}

template void CUnitSystem::ReadSystemRecord(const CIDPRecordReader&);
template void CUnitSystem::ReadSystemRecord(const CByteRecord&);

namespace {

// The links of one node kind: its downstream slots with their keys, and the
// kinds of child that take it as parent.
bool TakesParent(const CEquipmentMap* pParent, const CEquipmentMap* pChild) {
  const int c = pChild->m_nStyle;
  switch (pParent->m_nStyle) {
    case 0:
    case 2:
    case 4: return c == 1 || c == 2 || c == 3 || c == 4;
    case 3: return c == 1;
    case 5:
    case 7: return pParent->m_bConnectNextAHUMapIsAssist == 0;
    default: return false;
  }
}

}  // namespace

void CUnitSystem::LinkEquipment(const std::vector<SMadeNode>& made, const std::vector<CEquipmentMap*>& nodeOfEntry) {
  // Downstream slots already filled by a node of the list: a node fills one
  // slot only (AHUs and AHU branch joints excepted: several kits or joints
  // name them as their next node), the outdoor unit none, and no link may
  // close a cycle, so the layout's walk from the root always ends.
  // Marks by a node's place: filled, and the walk that last saw it.
  for (size_t k = 0; k < made.size(); ++k) made[k].pNode->m_nLinkPlace = static_cast<int>(k);
  std::vector<char> filled(made.size(), 0);
  std::vector<unsigned> seen(made.size(), 0);
  unsigned nWalk = 0;
  // Whether node a reaches node b through downstream outlet links (all of
  // them nodes of the list while the reader links).
  auto reaches = [&](auto& self, CEquipmentMap* a, CEquipmentMap* b) -> bool {
    if (a == b) return true;
    if (a->GetOutletSlotCount() == 0) return false;  // a node without outlets leads nowhere
    const int nPlace = a->m_nLinkPlace;
    if (nPlace < 0 || seen[static_cast<size_t>(nPlace)] == nWalk) return false;
    seen[static_cast<size_t>(nPlace)] = nWalk;
    for (int i = 0; i < a->GetOutletSlotCount(); ++i) {
      CEquipmentMap* pChild = *a->GetOutletSlot(i);
      if (pChild != nullptr && self(self, pChild, b)) return true;
    }
    return false;
  };
  auto link = [&](CEquipmentMap* pNode, int nSlot, CEquipmentMap* pChild) {
    if (pChild == nullptr || pChild == pNode || pChild->m_nStyle == 0) return;
    const bool bShared = pChild->m_nStyle == 6 || pChild->m_nStyle == 7;
    if (!bShared && filled[static_cast<size_t>(pChild->m_nLinkPlace)]) return;
    // Only a node in some slot can be reached: a node no link leads to yet
    // (in a file written in order, every node being linked) needs no walk.
    if (filled[static_cast<size_t>(pNode->m_nLinkPlace)]) {
      ++nWalk;
      if (reaches(reaches, pChild, pNode)) return;
    }
    pNode->SetOutlet(nSlot, pChild);
    filled[static_cast<size_t>(pChild->m_nLinkPlace)] = 1;
    if (TakesParent(pNode, pChild)) pChild->m_pParent = pNode;
  };
  auto nodeAt = [&](int nIndex) -> CEquipmentMap* {
    return nIndex >= 0 && static_cast<size_t>(nIndex) < nodeOfEntry.size() ? nodeOfEntry[static_cast<size_t>(nIndex)] : nullptr;
  };

  for (const SMadeNode& node : made) {
    CEquipmentMap* pNode = node.pNode;
    const int* pLink = node.nLinks;
    switch (pNode->m_nStyle) {
      case 0: {
        CEquipmentMap* pChild = nodeAt(pLink[0]);
        if (pLink[0] < 0 && GetEquipmentMapCount() > 1) pChild = GetEquipmentMap(1);
        link(pNode, 0, pChild);
        break;
      }
      case 2:
        link(pNode, 0, nodeAt(pLink[0]));
        link(pNode, 1, nodeAt(pLink[1]));
        break;
      case 3:
      case 4:
        for (int i = 0; i < pNode->GetOutletSlotCount(); ++i) link(pNode, i, nodeAt(pLink[i]));
        break;
      case 5:
        link(pNode, 0, nodeAt(pLink[0]));
        break;
      case 6: {
        auto* pAhu = static_cast<CAHUMap*>(pNode);
        for (int i = 0; i < 3; ++i)
          if (CEquipmentMap* pLast = nodeAt(pLink[i])) pAhu->m_pLast[i] = pLast;
        break;
      }
      case 7: {
        auto* pJoint = static_cast<CAHUMP2Map*>(pNode);
        if (CEquipmentMap* p = nodeAt(pLink[0])) pJoint->m_pLastLeft = p;
        if (CEquipmentMap* p = nodeAt(pLink[1])) pJoint->m_pLastRight = p;
        link(pNode, 0, nodeAt(pLink[2]));
        break;
      }
      default:
        break;
    }
  }
  for (const SMadeNode& node : made) node.pNode->m_nLinkPlace = -1;
}
