// Rules of the mode-selection boxes of a three-pipe system (units per group,
// capacities per model, reach) and the fresh-air share of systems with AHUs.
#include <cmath>

#include "MSMap.h"
#include "MSModel.h"
#include "PipingCalculation.h"
#include "PipingNodes.h"
#include "Units.h"

namespace {

// The box's limit text: the key translated, with the box model names filled in.
CString BoxText(const wchar_t* szKey) { return TextOf(szKey); }

}  // namespace

// Looks at up to six outlets and refuses at the first with more than four indoor units: four pass,
// five do not. The mark goes on the node at that outlet, not on the box, and the number in the
// text is that node's. For a node that is no box the answer is 0 and szMessage stays untouched.
int CPipingCalculation::CalculateNewPipeMSGroupCount(CEquipmentMap* pBox, CString& szMessage) {
  if (!pBox || pBox->getType() != EQUIPMENT_MS) return 0;
  auto* pMs = static_cast<CMSMap*>(pBox);
  for (int k = 1; k <= 6; k++) {
    CEquipmentMap* pPort = pMs->GetPort(k);
    // GetPort is asked for all six numbers, but those beyond the box's own count are passed over,
    // as are unused outlets.
    if (pMs->GetCount() < k || !pPort) continue;
    double dbCapacity = 0;
    if (pPort->GetAllInUnitCount(dbCapacity) > 4) {
      szMessage.Format(
          L"(%d):%s", pPort->m_nNo,
          BoxText(L"The quantity of each group downstream indoor units for each MS should be less than 4.").GetString());
      pPort->SetError(1, szMessage);
      return 0;
    }
  }
  return 1;
}

// Collects a line for each box whose model is not in the list and shows them together in one
// message. A system that is not of pipe style 1 gets 0 without any message, so a 0 alone does not
// prove that a box was marked.
int CPipingCalculation::IsRightMSModelOfNewThreePipe() {
  if (!m_pUnitSystem || m_pUnitSystem->GetConnectPipeStyle() != 1) return 0;
  const CString arModels[] = {GetMS02(), GetMS04(), GetMS06(), GetMS01(), GetMS02E(), GetMS04E()};
  CString szAll;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_MS) continue;
    const CString& szModel = static_cast<CMSMap*>(pNode)->Model;
    bool bKnown = false;
    // The model must equal a listed name exactly; an empty one is sorted out below with its own
    // text.
    for (const CString& szKnown : arModels) bKnown = bKnown || szKnown == szModel;
    if (bKnown) continue;
    CString szLine;
    // A box without a model is named as the diagram shows it, and said to
    // have none: it supports nothing yet.
    if (szModel.IsEmpty())
      szLine = NodeName(pNode) + L": " + TextOf(L"The model of the MSBox does not identify.");
    else
      szLine.Format(L"(%d):%s %s", pNode->m_nNo, szModel.GetString(),
                    BoxText(L"can't support the three pipe series.").GetString());
    pNode->SetError(1, szLine);
    if (!szAll.IsEmpty()) szAll += L"\n";
    szAll += szLine;
  }
  if (szAll.IsEmpty()) return 1;
  _TRS_AfxMessageBox(szAll, 0);
  NoteFailure(szAll);
  return 0;
}

// Checks one box: first the units per group, then the limits that belong to its model. The first
// broken rule decides, and its text comes back in szMessage. A model that matches none of the
// names below passes here; refusing it is the work of IsRightMSModelOfNewThreePipe.
int CPipingCalculation::CalculateNewPipePermitted(CEquipmentMap* pBox, CString& szMessage) {
  if (!pBox || pBox->getType() != EQUIPMENT_MS) return 0;
  auto* pMs = static_cast<CMSMap*>(pBox);
  const int nCount = pMs->GetCount();
  // On failure szMessage and the mark are already set by the called method.
  if (!CalculateNewPipeMSGroupCount(pBox, szMessage)) return 0;
  double dbCapacity = 0;
  const int nUnits = pBox->GetAllInUnitCount(dbCapacity);

  // Always gives 0, so a caller can return its result directly. The marked node can be an outlet's
  // node instead of the box, which shows the person where the load is too high.
  auto fail = [&](CEquipmentMap* pMarked, const CString& szText) {
    szMessage = szText;
    pMarked->SetError(1, szText);
    return 0;
  };
  // The group outlets 1 to nPorts in use may carry at most 16 kW each.
  auto groups = [&](int nPorts) -> CEquipmentMap* {
    for (int k = 1; k <= nPorts; k++) {
      CEquipmentMap* pPort = pMs->GetPort(k);
      // Exactly 16 kW passes. The node itself is returned so that the caller can mark it.
      if (nCount >= k && pPort && pPort->GetLoad() > 16) return pPort;
    }
    return nullptr;
  };
  const CString szGroup = BoxText(L"The capacity of each group downstream indoor units should be less than 16kW.");
  // One unit of a listed size (within 1 kW).
  auto single = [&](const double (&arSizes)[3], const wchar_t* szCountKey, const wchar_t* szSizeKey) {
    // Must come before the size test: dbCapacity is the sum over the units below, and equals the
    // size of a unit only when there is just one.
    if (nUnits != 1) return fail(pBox, BoxText(szCountKey));
    bool bFits = false;
    // With sizes 20, 25 and 28 a unit of 24 kW fits, being 1 from 25, while 22.5 kW is 2.5 from
    // both neighbours and is refused.
    for (double dbSize : arSizes) bFits = bFits || std::fabs(dbCapacity - dbSize) <= 1;
    if (!bFits) return fail(pBox, BoxText(szSizeKey));
    return 1;
  };
  auto reach = [&]() {
    // Compared in metres; the text converts the same 40 to the project's length unit. Exactly 40 m
    // passes.
    if (GetMSBoxToInMaxLength(pBox) > 40) {
      CString szText;
      szText.Format(L"%s %s%s.", BoxText(L"The distance from MS box to the farthest downstream indoor unit can't exceed").GetString(),
                    ShownLengthText(40).GetString(), GetLengthUnitText(0).GetString());
      return fail(pBox, szText);
    }
    return 1;
  };

  const CString& szModel = pMs->Model;
  const double dbLoad = pBox->GetLoad();
  // The blocks for the box models follow one order: total load or unit count, then group or unit
  // size, then reach. A passed block falls through the remaining name tests to the final 1.
  if (szModel == GetMS02()) {
    if (dbLoad > 28) return fail(pBox, BoxText(L"The total capacity of downstream indoor units should be less than 28kW for MSMODEL_02."));
    // The argument is the number of outlets examined for this model; a load on a higher outlet
    // would not be seen by the group test.
    if (CEquipmentMap* pPort = groups(2)) return fail(pPort, szGroup);
    if (!reach()) return 0;
  }
  if (szModel == GetMS01()) {
    if (dbLoad > 16) return fail(pBox, BoxText(L"The total capacity of downstream indoor units should be less than 16kW for MSMODEL_01."));
    if (CEquipmentMap* pPort = groups(1)) return fail(pPort, szGroup);
    if (!reach()) return 0;
  }
  if (szModel == GetMS02E()) {
    static const double s_sizes[3] = {20, 25, 28};
    if (!single(s_sizes, L"MSMODEL_02E can connect with one indoor unit only.",
                L"Only 20,25 or 28kW indoor unit can be connected with MSMODEL_02E."))
      return 0;
    if (!reach()) return 0;
  }
  if (szModel == GetMS04E()) {
    // A unit of 50 kW is refused here, as it lies 5 from 45 and 6 from 56.
    static const double s_sizes[3] = {40, 45, 56};
    if (!single(s_sizes, L"MSMODEL_04E can connect with one indoor unit only.",
                L"Only 40,45 or 56kW indoor unit can be connected with MSMODEL_04E."))
      return 0;
    if (!reach()) return 0;
  }
  if (szModel == GetMS04()) {
    if (dbLoad > 45)
      return fail(pBox, BoxText(L"When the quantity of indoor unit is more than one, the total capacity of downstream "
                                L"indoor units should be less than 45kW for MSMODEL_04."));
    if (CEquipmentMap* pPort = groups(4)) return fail(pPort, szGroup);
    if (!reach()) return 0;
  }
  if (szModel == GetMS06()) {
    if (dbLoad > 45) return fail(pBox, BoxText(L"The total capacity of downstream indoor units should be less than 45kW for MSMODEL_06."));
    if (CEquipmentMap* pPort = groups(6)) return fail(pPort, szGroup);
    if (!reach()) return 0;
  }
  return 1;
}

// Runs the check above on each box and does not stop at a failure, so that one message lists all
// refused boxes, a line for each.
int CPipingCalculation::CalculateNewPipePermitted() {
  if (!m_pUnitSystem || m_pUnitSystem->GetConnectPipeStyle() != 1) return 0;
  int bOk = 1;
  CString szAll;
  for (CEquipmentMap* pNode : SystemNodes(m_pUnitSystem, 0)) {
    if (pNode->getType() != EQUIPMENT_MS) continue;
    CString szMessage;
    if (CalculateNewPipePermitted(pNode, szMessage)) continue;
    bOk = 0;
    if (!szAll.IsEmpty()) szAll += L"\n";
    CString szNo;
    // Prefixes the box number. A group-count text already begins with the number of the outlet's
    // node, so box 3 with a fault at node 7 reads "(3):(7):" and then the reason.
    szNo.Format(L"(%d):", pNode->m_nNo);
    szAll += szNo + szMessage;
  }
  if (!bOk) {
    _TRS_AfxMessageBox(szAll, 0);
    NoteFailure(szAll);
  }
  return bOk;
}

// Two limits in turn: with fresh-air units the combination ratio may not exceed 1, and then the
// fresh-air load may not exceed 30% of the outdoor load. The first one broken is shown and ends
// the check.
int CPipingCalculation::CalAhuFreshUnitRatioRule() {
  if (!m_pUnitSystem || !m_pUnitSystem->IsHaveAhuEquipment()) return 1;
  if (m_pUnitSystem->IsHaveFreshUnit() && m_pUnitSystem->GetDrawRatio(1) > 1) {
    const CString szText = TranslateString(L"\"Combination ratio has to be less than 100%.\"");
    _TRS_AfxMessageBox(szText, 0);
    NoteFailure(szText);
    return 0;
  }
  const double dbFresh = m_pUnitSystem->GetAllFreshUnitLoad();
  // When the whole indoor load is fresh air, the 30% share does not apply. This also covers the
  // case where both loads are 0.
  if (dbFresh == m_pUnitSystem->GetAllInUnitLoad()) return 1;
  const double dbOutdoor = m_pUnitSystem->GetOutUnitLoad();
  // Without outdoor load the share is not defined: nothing to refuse.
  if (dbOutdoor > 0 && dbFresh / dbOutdoor > 0.3) {
    const CString szText = TranslateString(L"\"The percentage that AHU fresh unit of ODU exceed 30%.\"");
    _3MessageBox(szText);
    NoteFailure(szText);
    return 0;
  }
  return 1;
}
