/*
 * Checks a unit system against the limits read from a JSON rule file and reports a breach as a
 * translated message. CheckThreePipeIduMaxCapacity drives the rest: it loads the rules, copies one
 * section at a time out of them and applies the AHU-kit check, the three-pipe loop and the
 * fresh-air check in that order. A section that is absent or empty leaves its check out. The
 * checks also change the tree, since they clear and set error marks on kits, boxes and indoor
 * units as they go.
 */
#include "LimitRule.h"

#include <cmath>
#include <exception>
#include <memory>

#include "AHUBoxMap.h"
#include "FileTools.h"
#include "Jsonkit.h"
#include "Language.h"
#include "MSMap.h"
#include "UnitSystem.h"
#include "Units.h"
#include "WidgetryConv.h"

namespace {

// Member access that never throws: a member of a value that is no object,
// or a missing member, is the null value.
const Json::Value& Member(const Json::Value& value, const std::string& szKey) {
  // Static because the function returns a reference, which has to stay valid after the call.
  static const Json::Value s_null;
  if (!value.isObject()) return s_null;
  return value[szKey];
}

// A section or rule object: empty unless it is an object with members.
bool IsEmptyObject(const Json::Value& value) { return !value.isObject() || value.empty(); }

double NumberMember(const Json::Value& value, const char* szKey) {
  const Json::Value& member = Member(value, szKey);
  return member.isNumeric() ? member.asDouble() : 0.0;
}

CString TextMember(const Json::Value& value, const char* szKey) {
  const Json::Value& member = Member(value, szKey);
  return member.isString() ? string2CString(member.asString()) : CString();
}

// The out value is written only on success; after false it still holds what the caller had in it,
// such as the section read before.
bool GetSection(const Json::Value& rules, const char* szSection, Json::Value& section) {
  if (IsEmptyObject(rules)) return false;
  const Json::Value& found = Member(rules, szSection);
  if (IsEmptyObject(found)) return false;
  section = found;
  return true;
}

// The unit follows the number directly, so a caller that wants a space puts it into the unit: 56
// with " kW" ends in "56.00 kW.", 130 with "%" in "130.00%.".
CString FormatLimit(const wchar_t* szKey, double dbLimit, const wchar_t* szUnit) {
  CString szMessage;
  szMessage.Format(L"%s %.2f%s.", TranslateString(szKey).GetString(), dbLimit, szUnit);
  return szMessage;
}

// Lets a unique_ptr release the rules through FreeLimitRuleJson, whichever return is taken.
struct JsonDeleter {
  void operator()(Json::Value* pRules) const { FreeLimitRuleJson(pRules); }
};

}  // namespace

// The result is not null even after a failed read, so a caller may dereference it at once; the
// caller owns it.
Json::Value* LoadLimitRuleJson() {
  auto* pRules = new Json::Value();
  try {
    Jsonkit::getJsonValueFromFile(CString2string(FilePath() + L"\\Limit_Rule.json"), *pRules);
  } catch (const std::exception&) {
    // The reader gives up on a file nested too deeply by throwing: such a
    // file is as unreadable as a malformed one.
    *pRules = Json::Value();
  }
  return pRules;
}

void FreeLimitRuleJson(Json::Value* pRules) { delete pRules; }

bool GetAhuLimitRule(const Json::Value& rules, Json::Value& section) {
  return GetSection(rules, "ahu_limit_rule", section);
}

bool GetThreePipeRule(const Json::Value& rules, Json::Value& section) {
  return GetSection(rules, "three_pipe_rule", section);
}

bool GetFreshAirUnitRule(const Json::Value& rules, Json::Value& section) {
  return GetSection(rules, "fresh_air_unit_rule", section);
}

CAhuLimitRule::CAhuLimitRule(const Json::Value& rule, CUnitSystem* pSystem) : m_pUnitSystem(pSystem), m_Rule(rule) {}

// A null system or an empty rule fails with its own message instead of passing.
// CheckThreePipeIduMaxCapacity calls this only with a section that has members.
bool CAhuLimitRule::Check(CString& szMessage) {
  if (!m_pUnitSystem) {
    szMessage = TranslateString(L"\"System is empty.\"");
    return false;
  }
  if (IsEmptyObject(m_Rule)) {
    szMessage = TranslateString(L"\"No find AHU limit rule.\"");
    return false;
  }
  for (int i = 0; i < m_pUnitSystem->GetEquipmentMapCount(); i++) {
    CEquipmentMap* pNode = m_pUnitSystem->GetEquipmentMap(i);
    if (pNode && pNode->getType() == EQUIPMENT_MS && !CheckMSBox(m_Rule, static_cast<CMSMap*>(pNode), szMessage))
      return false;
  }
  return true;
}

// The port rule comes before the load range, and the first breach ends the check. Either part is
// skipped when it is absent or empty, and so is the range when the rule lists none under the box's
// model.
bool CAhuLimitRule::CheckMSBox(const Json::Value& rule, CMSMap* pBox, CString& szMessage) {
  if (!pBox) return true;
  const Json::Value& port = Member(rule, "cs_port_connect_ahu");
  if (!IsEmptyObject(port)) {
    CString szKitModel = TextMember(port, "ahu_kit_model");
    double dbMaxCapacity = NumberMember(port, "connect_ahu_max_capacity");
    for (int nPort = 0; nPort < pBox->GetCount(); nPort++) {
      CEquipmentMap* pNode = pBox->getNextEquipmentMap(nPort);
      if (!pNode || pNode->getType() != EQUIPMENT_AHUBOX) continue;
      auto* pKit = static_cast<CAHUBoxMap*>(pNode);
      // Clears the mark of an earlier check, so that a kit corrected since then does not keep its
      // old message.
      pKit->SetError(0, CString());
      if (pKit->Model != szKitModel) {
        szMessage.Format(L"%s %s.", TranslateString(L"\"The AHU Kit model must be\"").GetString(),
                         szKitModel.GetString());
        pKit->SetError(1, szMessage);
        return false;
      }
      if (pKit->GetLinkAhuLoad() > dbMaxCapacity) {
        szMessage = FormatLimit(L"\"The AHU Capacity can not greater than\"", dbMaxCapacity, L" kW");
        return false;
      }
    }
  }
  const Json::Value& ranges = Member(rule, "cs_connect_ahu_kit_capacity_range");
  if (!IsEmptyObject(ranges)) {
    const Json::Value& range = Member(ranges, CString2string(pBox->getModel()));
    if (!IsEmptyObject(range)) {
      double dbMin = NumberMember(range, "min_capacity");
      double dbMax = NumberMember(range, "max_capacity");
      pBox->SetError(0, CString());
      // Both limits are inclusive: with a range of 5 to 16, loads of 5 and 16 pass, while 4.9 and
      // 16.1 are refused.
      double dbLoad = pBox->GetLoad();
      if (dbLoad > dbMax) {
        szMessage = FormatLimit(L"\"The CS Capacity can not greater than\"", dbMax, L" kW");
        pBox->SetError(1, szMessage);
        return false;
      }
      if (dbLoad < dbMin) {
        szMessage = FormatLimit(L"\"The CS Capacity can not less than\"", dbMin, L" kW");
        pBox->SetError(1, szMessage);
        return false;
      }
    }
  }
  return true;
}

// A system without fresh-air units passes whatever the rule says. The limits are fractions and are
// multiplied by 100 only for the message, so 1.3 is shown as 130.00%.
bool CheckFreshAirUnitRule(CUnitSystem* pSystem, const Json::Value& rule, CString& szMessage) {
  if (!pSystem || !pSystem->IsHaveFreshUnit()) return true;
  double dbMaxRatio = NumberMember(rule, "all_idu_to_odu_max_ratio");
  if (pSystem->GetDrawRatio() > dbMaxRatio) {
    szMessage = FormatLimit(L"\"The system combination Ratio has to be less than\"", dbMaxRatio * 100, L"%");
    return false;
  }
  double dbMaxShare = NumberMember(rule, "fresh_idu_to_all_idu_max_ratio");
  double dbShare = pSystem->GetRatioAllFreshUnitToAllIDU();
  // A share of 1, within 0.001, means that all indoor units are fresh-air units, and the share
  // limit does not apply to them. With a limit of 0.3, a share of 0.4 fails but 1.0 passes.
  if (dbShare > dbMaxShare && std::fabs(dbShare - 1) > 0.001) {
    szMessage =
        FormatLimit(L"\"The percentage that AHU fresh processor of all IDUs exceed\"", dbMaxShare * 100, L"%");
    return false;
  }
  return true;
}

bool CheckThreePipeIduMaxCapacity(CUnitSystem* pSystem, CString& szMessage) {
  std::unique_ptr<Json::Value, JsonDeleter> pRules(LoadLimitRuleJson());
  bool bOk = true;
  Json::Value section;
  // The rule object keeps its own copy of the section, which leaves the variable free for the next
  // one.
  if (GetAhuLimitRule(*pRules, section)) bOk = CAhuLimitRule(section, pSystem).Check(szMessage);
  if (pSystem && pSystem->GetConnectPipeStyle() == 1) {
    bool bThreePipeOk = true;
    double dbMax = 0;
    if (GetThreePipeRule(*pRules, section)) {
      dbMax = NumberMember(section, "max_idu_capacity");
      // Runs on after a unit above the limit so that each such unit gets its mark. The message
      // then replaces one left by the AHU-kit check.
      for (int i = 0; i < pSystem->GetEquipmentMapCount(); i++) {
        CEquipmentMap* pNode = pSystem->GetEquipmentMap(i);
        if (!pNode || pNode->getType() != EQUIPMENT_IN) continue;
        pNode->SetError(0, CString());
        if (pNode->GetLoad() > dbMax) {
          bThreePipeOk = false;
          szMessage.Format(L"%s %s %s.",
                           TranslateString(L"\"For three pipe series, the IDU max capacity can not exceed\"").GetString(),
                           ConvertLoadFromKW(dbMax, FALSE).GetString(), GetLoadUnitText(0).GetString());
          pNode->SetError(1, szMessage);
        }
      }
    }
    bOk = bOk && bThreePipeOk;
    if (!bOk) return false;
  }
  // The fresh-air check runs only while bOk still holds, which keeps the message of a failed
  // AHU-kit check from being overwritten.
  if (GetFreshAirUnitRule(*pRules, section)) bOk = bOk && CheckFreshAirUnitRule(pSystem, section, szMessage);
  return bOk;
}
