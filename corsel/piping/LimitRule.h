// The limit rules of "Limit_Rule.json" in the program folder: AHU kits on
// mode-selection boxes, the largest indoor unit of a three-pipe system and the
// fresh-air-unit ratios. Capacities in kW, ratios as fractions.
//
// A missing or malformed file reads as an empty object (every rule off). A
// member of the wrong JSON type reads as a missing member: 0 for a number, the
// empty text for a text, an empty section for a section.
#pragma once

#include <json/value.h>

#include "afx.h"

class CMSMap;
class CUnitSystem;

// The rules of the file, newly allocated (a null value when the file is
// missing or unreadable); FreeLimitRuleJson releases them.
AFX_EXT_API Json::Value* LoadLimitRuleJson();
AFX_EXT_API void FreeLimitRuleJson(Json::Value* pRules);

// Each copies its section into the out value; false when the rules or the
// section are empty.
AFX_EXT_API bool GetAhuLimitRule(const Json::Value& rules, Json::Value& section);
AFX_EXT_API bool GetThreePipeRule(const Json::Value& rules, Json::Value& section);
AFX_EXT_API bool GetFreshAirUnitRule(const Json::Value& rules, Json::Value& section);

// The AHU-kit rules of one system, applied box by box.
class AFX_EXT_CLASS CAhuLimitRule {
 public:
  CAhuLimitRule(const Json::Value& rule, CUnitSystem* pSystem);

  // Every mode-selection box of the system in list order; false with the
  // message at the first box that breaks a rule.
  bool Check(CString& szMessage);
  // The port rule (kit model and capacity of every AHU kit on a port) and
  // the load range of the box's model.
  bool CheckMSBox(const Json::Value& rule, CMSMap* pBox, CString& szMessage);

 private:
  CUnitSystem* m_pUnitSystem;
  Json::Value m_Rule;
};

// The combination ratio and fresh-air share of a system with fresh-air units.
AFX_EXT_API bool CheckFreshAirUnitRule(CUnitSystem* pSystem, const Json::Value& rule, CString& szMessage);
// All rules of the file for the system: AHU kits, the three-pipe indoor-unit
// limit (indoor units above it are marked) and, when those pass, the
// fresh-air rule. False with the message of the rule that failed.
AFX_EXT_API bool CheckThreePipeIduMaxCapacity(CUnitSystem* pSystem, CString& szMessage);
