/*
 * Answers from rule tables of the product database which controllers an indoor unit may take, in
 * what quantity and in which combination. The selection checks query the rows of a unit's model or
 * product, gather their texts without duplicates and only then judge the choice.
 * CCenterControllerCal instead copies its table into records when it is constructed, and FindRule
 * searches those copies without touching the database. CControllerMutexCheck holds the two texts
 * to compare and reads its table when CheckMutexRule is called. A table that does not open or
 * fails while being read never makes a check refuse a choice.
 */
#include "ControllerRules.h"

#include <algorithm>

#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "Language.h"
#include "ProductDb.h"

namespace {

// The rows of "_controllerMatchRule" for a unit's model or product (asked per
// unit: within a run each distinct query is read once).
CString MatchRuleQuery(const CString& szProductName, const CString& szModel) {
  // The "or" makes a row that names only the product apply to the models asked about under that
  // product, so one unit can collect several rows.
  return L"select * from _controllerMatchRule where [model] = " + SqlQuoted(szModel) + L" or [product_name] = " +
         SqlQuoted(szProductName);
}

// Appends the text unless it is empty or the list holds it already.
void AddDistinct(CStringArray& arTexts, const CString& szText) {
  if (!szText.IsEmpty() && !IsHaveString(szText, arTexts)) arTexts.Add(szText);
}

CString Joined(const CStringArray& arTexts, const wchar_t* szSeparator) {
  CString szJoined;
  for (INT_PTR i = 0; i < arTexts.GetSize(); i++) {
    // The separator goes before every entry but the first, so "A" and "B" joined with "," give
    // "A,B", and an empty list gives an empty text.
    if (i > 0) szJoined += szSeparator;
    szJoined += arTexts[i];
  }
  return szJoined;
}

}  // namespace

bool IsCanBeSelectedForTheIDU(CString szProductName, CString szModel, CString szControllerModel) {
  CStringArray arNot;
  try {
    CProductQuery query(MatchRuleQuery(szProductName, szModel));
    if (!query.IsOpen()) return true;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szNot;
      rs.GetValueString(szNot, L"not_match_controller_model");
      AddDistinct(arNot, szNot);
    }
  } catch (const _com_error&) {
    // An error halfway through the rows also allows the controller: the exclusions gathered so far
    // are dropped, not applied.
    return true;
  }
  return !IsHaveString(szControllerModel, arNot);
}

// Gathers both rule columns from the same rows before judging, because the must-match test needs
// the whole list: one chosen model out of it is enough. The message is written only on a refusal,
// so a caller should read it only after false.
bool IsRightControllerModelSelect(CString szProductName, CString szModel, CStringArray& arChosenModels,
                                  CString& szMessage) {
  CStringArray arMust, arNot;
  try {
    CProductQuery query(MatchRuleQuery(szProductName, szModel));
    if (!query.IsOpen()) return true;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szMust, szNot;
      rs.GetValueString(szMust, L"must_match_controller_model");
      rs.GetValueString(szNot, L"not_match_controller_model");
      AddDistinct(arMust, szMust);
      AddDistinct(arNot, szNot);
    }
  } catch (const _com_error&) {
    return true;
  }
  // Units without must-match models skip this test. It runs before the exclusions, so a choice
  // that breaks both rules reports the missing controller.
  if (arMust.GetSize() > 0 && !IsHaveString(arChosenModels, arMust)) {
    szMessage.Format(L"Please select at least one controller[%s].", Joined(arMust, L",").GetString());
    return false;
  }
  // The first excluded model found among the chosen ones ends the check, so the message names one
  // controller even if several are excluded.
  for (const CString& szNot : arNot) {
    if (IsHaveString(szNot, arChosenModels)) {
      szMessage.Format(L"The controller %s can't be selected for the IDU(%s).", szNot.GetString(),
                       szModel.GetString());
      return false;
    }
  }
  return true;
}

// The lookup in the reverse direction: from a controller to the units it can serve. A row may fill
// in the model, the product name or both, and AddDistinct skips the blank one. After a database
// error the entries already added stay in the caller's arrays, and the result gives no sign of it.
bool getCanMatchModelAr(CString szControllerModel, CStringArray& arProductNames, CStringArray& arModels) {
  try {
    const CString szSQL =
        L"select * from _controllerMatchRule where [can_match_controller_model] = " + SqlQuoted(szControllerModel);
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return true;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szModel, szProductName;
      rs.GetValueString(szModel, L"model");
      rs.GetValueString(szProductName, L"product_name");
      AddDistinct(arModels, szModel);
      AddDistinct(arProductNames, szProductName);
    }
  } catch (const _com_error&) {
  }
  return true;
}

int getFanSpeedMode(CString szProductName, CString szModel, CStringArray& arSpeeds) {
  try {
    const CString szSQL = L"select * from _fanSpeedRule where [model] = " + SqlQuoted(szModel) +
                          L" or [product_name] = " + SqlQuoted(szProductName);
    // Asked per unit: within a run each distinct query is read once.
    CProductQuery query(szSQL);
    if (!query.IsOpen()) return 0;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szSpeed;
      rs.GetValueString(szSpeed, L"speed");
      // A row whose whole text is already an entry of the list is passed over; the first other row
      // with a text is split, and the rows after it are not read.
      if (szSpeed.IsEmpty() || IsHaveString(szSpeed, arSpeeds)) continue;
      SplitCString(arSpeeds, szSpeed, L"+");
      return static_cast<int>(arSpeeds.GetSize());
    }
    return static_cast<int>(arSpeeds.GetSize());
  } catch (const _com_error&) {
    return 0;
  }
}

// LoadRules appends, so calling it again on the same object stores the records twice. The group is
// kept as a bare pointer and must outlive this object.
CCenterControllerCal::CCenterControllerCal(CCenterControlGroup* pGroup) : m_pGroup(pGroup) { LoadRules(); }

std::map<CString, SControllerLimits> ReadControllerLimits() {
  std::map<CString, SControllerLimits> limits;
  std::map<CString, int> seen;  // the statuses whose first row was read, as bits
  try {
    CProductQuery query(L"select * from _controlleMaxConnectQuantity");
    if (!query.IsOpen()) return limits;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      CString szModel, szStatus, szQuantity;
      rs.GetValueString(szModel, L"model");
      rs.GetValueString(szStatus, L"control_status");
      rs.GetValueString(szQuantity, L"max_quantity");
      // The map is keyed by this upper-case form, so a lookup must also upper-case its model.
      szModel.MakeUpper();
      // A row without a status names no chooser limit (a central rule).
      if (szStatus.Trim().IsEmpty()) continue;
      const int nStatus = _wtoi(szStatus);
      if (nStatus != 0 && nStatus != 1) continue;
      // The bits are needed because a stored 0 can mean either "no limit" or "not read yet".
      // Status 0 sets bit 1 and status 1 sets bit 2. If a model's first status-0 row says 0 and a
      // later one says 5, the limit stays 0.
      int& nSeen = seen[szModel];
      if (nSeen & (1 << nStatus)) continue;
      nSeen |= 1 << nStatus;
      (nStatus == 0 ? limits[szModel].nStatus0 : limits[szModel].nStatus1) = _wtoi(szQuantity);
    }
  } catch (const _com_error&) {
    // The limits read so far stay.
  }
  return limits;
}

int ControllerQuantityLimit(const SControllerLimits& limits, bool bGroupList, int nKind, EZoneGroup zone) {
  // A limit of 0 (or below) is none: the most any quantity takes.
  const auto most = [](int nLimit) { return nLimit > 0 && nLimit < kMostControllers ? nLimit : kMostControllers; };
  // Controllers of other kinds depend on neither the list nor the zone.
  if (nKind != 4) return most(limits.nStatus0);
  if (bGroupList || zone == EZoneGroup::None) return most(limits.nStatus1);
  if (zone == EZoneGroup::Present) return most(limits.nStatus0);
  // With the zone unknown, the wider limit wins. Both limits pass through most() first so that 0
  // counts as the widest: limits of 0 and 8 give 999, where a plain maximum would give 8.
  return std::max(most(limits.nStatus0), most(limits.nStatus1));
}

CCenterControllerCal::~CCenterControllerCal() { m_arRules.RemoveAll(); }

void CCenterControllerCal::LoadRules() {
  try {
    // Made per central model: within a run the table is read once.
    CProductQuery query(L"select * from _controlleMaxConnectQuantity");
    if (!query.IsOpen()) return;
    CAdoRecordSet& rs = query.Rows();
    for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
      SControllerCal rule;
      CString szOdu, szSystems, szIdu, szCustom;
      rs.GetValueString(rule.m_szModel, L"model");
      rs.GetValueString(szOdu, L"max_odu_quantity");
      rs.GetValueString(szSystems, L"max_systems_quantity");
      rs.GetValueString(szIdu, L"max_idu_quantity");
      rs.GetValueString(szCustom, L"custom_controller_model");
      rule.m_nMaxOduQuantity = _wtoi(szOdu);
      rule.m_nMaxSystemsQuantity = _wtoi(szSystems);
      rule.m_nMaxIduQuantity = _wtoi(szIdu);
      // "model+count"; any other number of parts names no custom model.
      CStringArray arParts;
      // "ABC+4" gives the custom model "ABC" with a count of 4. Otherwise the record keeps an
      // empty custom model and a count of 0.
      SplitCString(arParts, szCustom, L"+");
      if (arParts.GetSize() == 2) {
        rule.m_szCustomControllerModel = arParts[0];
        rule.m_nCustomControllerCount = _wtoi(arParts[1]);
      }
      m_arRules.Add(rule);
    }
  } catch (const _com_error&) {
    // The records read so far stay.
  }
}

// Compares with letter case, unlike the upper-case keys of ReadControllerLimits. The caller's rule
// is left untouched when 0 is returned.
int CCenterControllerCal::FindRule(CString szModel, SControllerCal& rule) const {
  for (const SControllerCal& candidate : m_arRules) {
    if (candidate.m_szModel == szModel) {
      rule = candidate;
      return 1;
    }
  }
  return 0;
}

CControllerMutexCheck::CControllerMutexCheck(CString szGroupControllers, CString szWiredControllers, HWND hParent)
    : m_hParent(hParent), m_szGroupControllers(szGroupControllers), m_szWiredControllers(szWiredControllers) {}

namespace {

// A choice's text as the message shows it: "model*quantity", joined with the
// translated " and ".
CString ShownChoice(CString szText) {
  // "A#2+B#1" is shown as "A*2", the translated " and ", then "B*1".
  szText.Replace(L"#", L"*");
  szText.Replace(L"+", TranslateString(L" and "));
  return szText;
}

}  // namespace

int CControllerMutexCheck::CheckMutexRule() {
  if (m_szGroupControllers.IsEmpty() && m_szWiredControllers.IsEmpty()) return 1;
  CString szAllowed;
  bool bMatched = false;
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * from _controllerMutexRule_IDU")) return 1;
    // The first matching row decides. The loop ends before another row is read into szAllowed, so
    // the text tested below is that of the match.
    for (rs.MoveFirst(); !rs.IsEOF() && !bMatched; rs.MoveNext()) {
      CString szGroup, szWired;
      rs.GetValueString(szGroup, L"group_control");
      rs.GetValueString(szWired, L"wired_control");
      rs.GetValueString(szAllowed, L"is_ok");
      // The unit's texts may be just a part of the rule's texts. Both must be non-empty here,
      // since an empty text would count as contained in any rule.
      const bool bContained = !m_szGroupControllers.IsEmpty() && !m_szWiredControllers.IsEmpty() &&
                              szGroup.Find(m_szGroupControllers) >= 0 && szWired.Find(m_szWiredControllers) >= 0;
      // Covers a unit with controllers on one side only: it matches a rule whose other column is
      // empty too.
      const bool bEqual = m_szGroupControllers == szGroup && m_szWiredControllers == szWired;
      bMatched = bContained || bEqual;
    }
  } catch (const _com_error&) {
    return 1;
  }
  if (!bMatched) return 1;
  szAllowed.MakeUpper();
  // Any other text in "is_ok", an empty one included, forbids the combination.
  if (szAllowed == L"TRUE") return 1;
  const CString szText = ShownChoice(m_szGroupControllers) + L"\n" + ShownChoice(m_szWiredControllers) + L"\n" +
                         TranslateString(L"These controllers can't be connected at the same time.");
  _TRS_MessageBox(m_hParent, szText, TranslateString(L"Notice"), MB_ICONSTOP);
  return 0;
}
