// The drawing members every equipment symbol shares: base placement, terminal
// collection, the layout state of one composition and the pipe labels.
#include <algorithm>

#include "AHUGeoPlotter.h"
#include "EquipmentMap.h"
#include "FileTools.h"
#include "Project.h"
#include "SymbolTools.h"

int CEquipmentMap::s_bPipingMode = 0;
// These column points are static, so all symbols share them. PlaceAt of the boxes and indoor units
// only raises x with std::max, which means a value left over from an earlier layout holds the
// column to the right until it is reset. They start at the origin, so a symbol placed at a
// negative x does not move its column.
AcGePoint3d CEquipmentMap::s_dbMP4ColumnX;
AcGePoint3d CEquipmentMap::s_dbMSColumnX;
AcGePoint3d CEquipmentMap::s_dbUnitColumnX;
CAHUBoxMap* CEquipmentMap::s_pLastAHUBox = nullptr;

namespace {

constexpr double kFeetPerMetre = 3.2808398950131;

// Without a project, lengths count as metres; with one, a unit code other than 1 gives feet.
bool LengthInMetres() { return g_pProject == nullptr || g_pProject->m_nUnit_Length == 1; }

// One part of a size label cut at ",": two parts are gas, liquid; three are
// second gas, gas, liquid. Another count of parts, or a part that is only the
// diameter code, gives an empty text.
CString SizePart(const CString& szLabel, int nOfTwo, int nOfThree) {
  CStringArray parts;
  SplitCString(parts, szLabel, L",");
  CString szPart;
  // A negative nOfTwo asks for a size that a two-part label does not have, as GetSecondGasSize
  // does with -1. The test keeps it from indexing the array, and the text stays empty.
  if (parts.GetSize() == 2 && nOfTwo >= 0) szPart = parts[nOfTwo];
  else if (parts.GetSize() == 3) szPart = parts[nOfThree];
  if (szPart == L"%%C") szPart.Empty();
  return szPart;
}

// The pipe number a length label begins with ("(12)3.0m" gives 12); -1 when
// the label has no number before a ")".
int PipeNumberOf(const CString& szLabelLength) {
  // In "(12)3.0m" the bracket is at 3, so Mid(1, 2) yields "12". The first character is dropped
  // without being tested. "()" or text that is not a number gives 0, not -1, so callers that need
  // a real pipe number must reject 0 as well.
  const int p = szLabelLength.Find(L')');
  if (p <= 0) return -1;
  return _wtoi(szLabelLength.Mid(1, p - 1));
}

// The identifier and number of a pipe from its number text and length label.
int PipeIdOf(const PIPE& pipe, const CString& szLabelLength, CString& szId) {
  // The "(n)" text from the pipe's own number is the fallback: it stays in szId when the label has
  // no number and the result is -1. Otherwise "(12)3.0m" replaces it with "P12" and 12 is
  // returned.
  szId = pipe.GetNumberText();
  const int p = szLabelLength.Find(L')');
  if (p <= 0) return -1;
  const CString s = szLabelLength.Mid(1, p - 1);
  szId.Format(L"P%s", s.GetString());
  return _wtoi(s);
}

// The cast is unchecked, so a node may carry style 5 only if it really is a CAHUBoxMap.
int KitPipeNumberOf(CEquipmentMap* pNode) {
  return pNode->m_nStyle == 5 ? PipeNumberOf(static_cast<CAHUBoxMap*>(pNode)->m_OutPipe.m_strLabelLength) : -1;
}

// Head of the chain of living indexes, linked through m_pOuter; null means lookups walk the nodes.
// It is a plain static without locking, so indexes and lookups belong on one thread.
const CPipeNumberIndex* s_pPipeIndex = nullptr;

// The node the pipe texts of number n come from, as the index or a walk over
// the nodes finds it.
CEquipmentMap* FindPipeOwner(CUnitSystem* pSystem, int n, bool bWithKitPipes, bool& bKitPipe) {
  bKitPipe = false;
  if (const CPipeNumberIndex* pIndex = CPipeNumberIndex::For(pSystem))
    return pIndex->Find(n, bWithKitPipes, bKitPipe);
  for (int i = 0; i < pSystem->GetEquipmentMapCount(); ++i) {
    CEquipmentMap* q = pSystem->GetEquipmentMap(i);
    if (q == nullptr) continue;
    // The kit pipe is tested before the node's own pipe, so it wins when both carry the same
    // number; the index fills its map in the same order. The style test matters for n = -1,
    // because KitPipeNumberOf returns -1 for every other style and would match.
    if (bWithKitPipes && q->m_nStyle == 5 && KitPipeNumberOf(q) == n) {
      bKitPipe = true;
      return q;
    }
    if (PipeNumberOf(q->m_strLabelLength) == n) return q;
  }
  return nullptr;
}

// Sets gas, liquid and second gas sizes from the parts; "@" becomes "Ø".
void SetSizes(PIPE& pipe, const CStringArray& parts) {
  // A two-part label leaves m_szGasPipe1 as it was, and a count other than two or three leaves all
  // three sizes, apart from the sign replacement below.
  if (parts.GetSize() == 2) {
    pipe.m_szGasPipe = parts[0];
    pipe.m_szLiquitPipe = parts[1];
  } else if (parts.GetSize() == 3) {
    pipe.m_szGasPipe1 = parts[0];
    pipe.m_szGasPipe = parts[1];
    pipe.m_szLiquitPipe = parts[2];
  }
  pipe.m_szGasPipe.Replace(L"@", L"\u00D8");
  pipe.m_szLiquitPipe.Replace(L"@", L"\u00D8");
  pipe.m_szGasPipe1.Replace(L"@", L"\u00D8");
}

// Where a label beside a polyline starts (nullopt-free: the caller has at
// least two points).
AcGePoint3d LabelAnchor(const CEquipmentMap& self, const AcArray<AcGePoint3d>& points, double dbMinX, bool bNote) {
  AcGePoint3d anchor;
  // A straight pipe, or any pipe drawn by a style 0 node, is labelled from its first point. With
  // that point at x 1000 and dbMinX 1200, the text starts at 1280, clear of what lies left of
  // dbMinX.
  if (points.length() == 2 || self.m_nStyle == 0) {
    anchor = points[0];
    if (self.m_nStyle == 0) anchor.x += 300;
    anchor.x = std::max(anchor.x, dbMinX) + 80;
    anchor.y += 30;
  } else {
    // The anchor is the corner where the last horizontal run begins: points[1] of a three-point
    // port pipe, points[2] of the joint's four-point pipe. Notes stay at the second point whatever
    // the length.
    anchor = !bNote && points.length() > 3 ? points[2] : points[1];
    anchor.x = std::max(anchor.x, dbMinX) + 80;
    if (self.m_nStyle == 3 || self.m_nStyle == 4) anchor.y += 30;
    else anchor.y -= 130;
  }
  return anchor;
}

}  // namespace

CString PIPE::GetLengthText(CString& szUnit) const {
  // m_dbLength is held in metres and converted only for the text: 3.0 gives "3.0m" or "9.8ft". The
  // unit goes back to the caller, so that FindPipeTexts can convert its suffix the same way.
  const bool bMetres = LengthInMetres();
  szUnit = bMetres ? L"m" : L"ft";
  const double dbLength = bMetres ? m_dbLength : m_dbLength * kFeetPerMetre;
  CString szText;
  szText.Format(L"%.1f%s", dbLength, szUnit.GetString());
  return szText;
}

CString PIPE::GetNumberText() const {
  CString szText;
  szText.Format(L"(%d)", m_nPipeNo);
  return szText;
}

void CEquipmentMap::PlaceAt(AcGePoint3d pt) { m_ptPosition = pt; }

// Only x moves, so the node keeps its row. Symbols with an inlet or ports override this, because
// those points have to follow the new position.
void CEquipmentMap::AlignToColumn(AcGePoint3d ptColumn, int nType) {
  if (m_nStyle == nType) m_ptPosition.x = ptColumn.x;
}

void CEquipmentMap::DrawPipes(CAHUGeoPlotter*) {}
void CEquipmentMap::DrawPipingSymbol(CAHUGeoPlotter*) {}
void CEquipmentMap::DrawWiringSymbol(CAHUGeoPlotter*) {}
void CEquipmentMap::LayoutChildren() {}

void CEquipmentMap::CollectTerminals(CEquipmentMap*, AcArray<CEquipmentMap*>& list) {
  // Styles 1 and 6 end a branch and add themselves; other styles add nothing unless they override
  // this to pass the call on.
  if (m_nStyle == 1 || m_nStyle == 6) list.append(this);
}

int CEquipmentMap::GetPipeId(CString& szId) { return PipeIdOf(pipe, m_strLabelLength, szId); }

int CEquipmentMap::GetSecondPipeId(CString& szId) {
  if (m_nStyle != 5) return -1;
  const PIPE& out = static_cast<CAHUBoxMap*>(this)->m_OutPipe;
  return PipeIdOf(out, out.m_strLabelLength, szId);
}

// Copies the label's sizes into the pipe record, so a lookup through FindPipeTexts also writes to
// the node it finds. An empty label keeps the sizes already stored.
void CEquipmentMap::SyncPipeSizes() {
  if (m_strLabelDN.IsEmpty()) return;
  CStringArray parts;
  SplitString(parts, m_strLabelDN, L',');
  SetSizes(pipe, parts);
}

void CEquipmentMap::SyncSecondPipeSizes() {
  if (m_nStyle != 5) return;
  PIPE& out = static_cast<CAHUBoxMap*>(this)->m_OutPipe;
  if (out.m_strLabelDN.IsEmpty()) return;
  CStringArray parts;
  SplitCString(parts, out.m_strLabelDN, L",");
  SetSizes(out, parts);
}

// "A,B" gives gas A and liquid B with no second gas; "A,B,C" gives gas B, liquid C and second gas
// A.
void CEquipmentMap::GetGasSize(CString& szSize) { szSize = SizePart(m_strLabelDN, 0, 1); }
void CEquipmentMap::GetLiquidSize(CString& szSize) { szSize = SizePart(m_strLabelDN, 1, 2); }
void CEquipmentMap::GetSecondGasSize(CString& szSize) { szSize = SizePart(m_strLabelDN, -1, 0); }

void CAHUBoxMap::GetOutPipeGasSize(CString& szSize) {
  // The sign is swapped on a copy, since SyncSecondPipeSizes still looks for "@" in the stored
  // label.
  CString szLabel = m_OutPipe.m_strLabelDN;
  szLabel.Replace(L"@", L"%%C");
  szSize = SizePart(szLabel, 0, 1);
}

void CAHUBoxMap::GetOutPipeLiquidSize(CString& szSize) {
  CString szLabel = m_OutPipe.m_strLabelDN;
  szLabel.Replace(L"@", L"%%C");
  szSize = SizePart(szLabel, 1, 2);
}

CPipeNumberIndex::CPipeNumberIndex(CUnitSystem* pSystem) : m_pSystem(pSystem), m_pOuter(s_pPipeIndex) {
  const int nCount = pSystem == nullptr ? 0 : pSystem->GetEquipmentMapCount();
  m_withKits.reserve(static_cast<size_t>(nCount) * 2);
  m_own.reserve(static_cast<size_t>(nCount));
  for (int i = 0; i < nCount; ++i) {
    CEquipmentMap* q = pSystem->GetEquipmentMap(i);
    if (q == nullptr) continue;
    // try_emplace keeps the first entry for a number, so duplicates resolve to the earliest node,
    // and to its kit pipe before its own. Labels without a number all share the key -1. The index
    // is a snapshot: a label changed later is not seen.
    if (q->m_nStyle == 5) m_withKits.try_emplace(KitPipeNumberOf(q), Owner{q, true});
    const int n = PipeNumberOf(q->m_strLabelLength);
    m_withKits.try_emplace(n, Owner{q, false});
    m_own.try_emplace(n, q);
  }
  // Published only once both maps are filled. The destructor puts the outer index back, so indexes
  // must be destroyed in the reverse order of their creation.
  s_pPipeIndex = this;
}

CPipeNumberIndex::~CPipeNumberIndex() { s_pPipeIndex = m_pOuter; }

const CPipeNumberIndex* CPipeNumberIndex::For(const CUnitSystem* pSystem) {
  // Searching outwards lets an index for one system be nested inside that of another without
  // hiding it.
  for (const CPipeNumberIndex* p = s_pPipeIndex; p != nullptr; p = p->m_pOuter)
    if (p->m_pSystem == pSystem) return p;
  return nullptr;
}

CEquipmentMap* CPipeNumberIndex::Find(int n, bool bWithKitPipes, bool& bKitPipe) const {
  bKitPipe = false;
  if (!bWithKitPipes) {
    // Own pipes need a separate map, because in m_withKits a kit pipe may already hold the same
    // number.
    auto it = m_own.find(n);
    return it == m_own.end() ? nullptr : it->second;
  }
  auto it = m_withKits.find(n);
  if (it == m_withKits.end()) return nullptr;
  bKitPipe = it->second.bKitPipe;
  return it->second.pNode;
}

bool CEquipmentMap::FindPipeTexts(int n, CString& szId, CString& szLiquid, CString& szGas, CString& szLength) {
  if (m_pUnitSystem == nullptr || m_pUnitSystem->GetEquipmentMapCount() < 1 ||
      m_pUnitSystem->GetEquipmentMap(0) == nullptr)
    return false;
  bool bKitPipe = false;
  CEquipmentMap* q = FindPipeOwner(m_pUnitSystem, n, true, bKitPipe);
  if (q == nullptr) return false;
  CString szUnit;
  if (bKitPipe) {
    auto* pKit = static_cast<CAHUBoxMap*>(q);
    q->GetSecondPipeId(szId);
    q->SyncSecondPipeSizes();
    pKit->GetOutPipeLiquidSize(szLiquid);
    pKit->GetOutPipeGasSize(szGas);
    szLength = pKit->m_OutPipe.GetLengthText(szUnit);
    return true;
  }
  q->GetPipeId(szId);
  q->SyncPipeSizes();
  q->GetLiquidSize(szLiquid);
  q->GetGasSize(szGas);
  szLength = q->pipe.GetLengthText(szUnit);
  if (q->bIsFirstAhuEquipment) {
    // A negative distance counts as zero. A 3.0 m pipe with 2.0 m to go reads "3.0m(To IU/2.0m)",
    // or "9.8ft(To IU/6.6ft)" in feet.
    double dbToAhu = std::max(q->dbPipeLengthToAhu, 0.0);
    if (szUnit != L"m") dbToAhu *= kFeetPerMetre;
    CString szSuffix;
    szSuffix.Format(L"(To IU/%.1f%s)", dbToAhu, szUnit.GetString());
    szLength += szSuffix;
  }
  return true;
}

bool CEquipmentMap::FindPipeTexts3(int n, CString& szId, CString& szLiquid, CString& szSecondGas, CString& szGas,
                                   CString& szLength) {
  if (m_pUnitSystem == nullptr || m_pUnitSystem->GetEquipmentMapCount() < 1 ||
      m_pUnitSystem->GetEquipmentMap(0) == nullptr)
    return false;
  bool bKitPipe = false;
  // Kit pipes are left out of this search, and unlike FindPipeTexts it neither updates the stored
  // pipe sizes nor adds a suffix to the length.
  CEquipmentMap* q = FindPipeOwner(m_pUnitSystem, n, false, bKitPipe);
  if (q == nullptr) return false;
  CString szUnit;
  q->GetPipeId(szId);
  q->GetLiquidSize(szLiquid);
  q->GetSecondGasSize(szSecondGas);
  q->GetGasSize(szGas);
  szLength = q->pipe.GetLengthText(szUnit);
  return true;
}

CString CEquipmentMap::GetPipeLabel(int n) {
  CString szLabel;
  if (m_pUnitSystem == nullptr) return szLabel;
  CString szId, szLiquid, szGas, szSecondGas, szLength;
  const int nStyle = m_pUnitSystem->GetConnectPipeStyle();
  if (nStyle == -1 || nStyle == 2) {
    // Without a liquid size the label stays empty. Trim changes the string it is called on, so the
    // tests use copies and the printed text keeps its spacing.
    if (FindPipeTexts(n, szId, szLiquid, szGas, szLength) && !CString(szLiquid).Trim().IsEmpty()) {
      // Without a gas size the liquid size stands alone and the length is dropped; otherwise the
      // parts read like "15.9,9.5 3.0m".
      if (CString(szGas).Trim().IsEmpty()) szLabel = szLiquid;
      else szLabel.Format(L"%s,%s %s", szGas.GetString(), szLiquid.GetString(), szLength.GetString());
    }
    return szLabel;
  }
  if (FindPipeTexts3(n, szId, szLiquid, szSecondGas, szGas, szLength)) {
    CString s = CString(szSecondGas).Trim();
    // Joins second gas and gas, adding the comma only when both are present.
    if (!CString(szGas).Trim().IsEmpty()) s = s.IsEmpty() ? szGas : s + L"," + szGas;
    if (!CString(szLiquid).Trim().IsEmpty()) {
      if (s.IsEmpty()) szLabel = szLiquid;
      else szLabel.Format(L"%s,%s %s", s.GetString(), szLiquid.GetString(), szLength.GetString());
    }
  }
  return szLabel;
}

void CEquipmentMap::DrawPipeLabels(CAHUGeoPlotter* pPlotter, const AcArray<AcGePoint3d>& points, CEquipmentMap* pNode,
                                   double dbMinX, int bKitOutPipe) {
  if (pPlotter == nullptr || points.length() < 2 || pNode == nullptr) return;
  const AcGePoint3d anchor = LabelAnchor(*this, points, dbMinX, false);
  CString szId, szText;
  // The outgoing kit pipe shows its identifier and liquid size only, with no gas size or length.
  if (pNode->m_nStyle == 5 && bKitOutPipe) {
    pNode->GetSecondPipeId(szId);
    CString szLiquid;
    static_cast<CAHUBoxMap*>(pNode)->GetOutPipeLiquidSize(szLiquid);
    szText.Format(L"%s %s", szId.GetString(), szLiquid.GetString());
    pPlotter->DrawTextW(anchor, 100.0, 0.0, szText);
    return;
  }
  // The label normally describes the pipe of the node at the far end; a style 7 node labels its
  // own. GetPipeLabel then searches the whole system by number, so its texts come from the first
  // match, which need not be pNode.
  const int n = m_nStyle == 7 ? GetPipeId(szId) : pNode->GetPipeId(szId);
  if (n <= 0) return;
  szText.Format(L"%s %s", szId.GetString(), GetPipeLabel(n).GetString());
  pPlotter->DrawTextW(anchor, 100.0, 0.0, szText);
}

void CEquipmentMap::DrawPipeNote(CAHUGeoPlotter* pPlotter, const AcArray<AcGePoint3d>& points, CEquipmentMap*,
                                 double dbMinX, CString szText) {
  if (pPlotter == nullptr || points.length() < 2) return;
  pPlotter->DrawTextW(LabelAnchor(*this, points, dbMinX, true), 100.0, 0.0, szText);
}
