#include "CustomSwitch.h"

#include "FileTools.h"
#include "Numbers.h"
#include "XIniEx.h"

namespace {

CString CustomIniPath() { return FilePath() + L"\\Custom.ini"; }

CString ReadText(const wchar_t* szSection, const wchar_t* szKey) {
  CString szValue;
  XIniEx(CustomIniPath()).GetIniValue(szSection, szKey, szValue);
  return szValue;
}

int ReadInt(const wchar_t* szSection, const wchar_t* szKey) {
  int nValue = 0;
  XIniEx(CustomIniPath()).GetIniValue(szSection, szKey, nValue);
  return nValue;
}

// A text switch of section "Config": its integer value, the default when the
// key is missing or empty.
int ConfigInt(const wchar_t* szKey, int nDefault) {
  CString szValue = ReadText(L"Config", szKey);
  return szValue.IsEmpty() ? nDefault : _wtoi(szValue);
}

// The controller model for special group control when the file names none.
const wchar_t kDefaultSpecialControllerModel[] = L"CCM-256";

}  // namespace

CString getSpecialControllerModel() {
  CString szModel = ReadText(L"other", L"SpecialGroupControllerModel");
  return szModel.IsEmpty() ? CString(kDefaultSpecialControllerModel) : szModel;
}

int getOdu_capacity_mode_for_ratio() { return ReadInt(L"other", L"odu_capacity_mode_for_ratio"); }

double GetBigCapacityIndoorUnit() {
  CString szValue = ReadText(L"other", L"big_capacity_of_idu");
  return szValue.IsEmpty() ? 20 : __tstof(szValue);
}

int GetBigCapacityIndoorUnitMaxQuantity() {
  int nQuantity = ReadInt(L"other", L"max_quantity_of_big_capacity_idu");
  return nQuantity < 1 ? 8 : nQuantity;
}

int IsCalculateODUPower() { return ReadText(L"Global", L"CalculateOduPower") == L"TRUE" ? 1 : 0; }

int _8kWLimitModeInMiniSystem() { return ConfigInt(L"_8kWLimitModeOfMiniSystem ", 0); }

int _8kWLimit_MinODUCapacity() { return ConfigInt(L"_8kWLimit_MinODUCapac\u206Aity", 1000); }

// The largest indoor capacity is a number with decimals (7.1 kW, say).
double _8kWLimit_MaxIDUCapacity() {
  CString szValue = ReadText(L"Config", L"_8kWLimit_MaxIDUCapac\u206Aity");
  return szValue.IsEmpty() ? 8 : __tstof(szValue);
}

int IsOutputRatedCurrent() { return ConfigInt(L"IsOutputRatedCurrent", 0); }

int MaxConnectRatioLimitMode() { return ConfigInt(L"MaxConnectRatioLimitMode", 0); }
