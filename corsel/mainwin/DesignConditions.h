// The design conditions of the project settings page, without the page: the
// page's texts of the design values, their range check and colouring limits,
// and the completion of the three air states (cooling indoor, winter outdoor,
// summer outdoor) in the project's humidity mode.
//
// Design temperatures are texts in °F (as the project keeps them), relative
// humidities texts in percent, water flows numbers in L/min. Limits are given
// in °C and compared in °F.
#pragma once

#include "afx.h"

class CProject;

struct AFX_EXT_CLASS CDesignConditionTexts {
  // The constructor's values: the reset defaults, water 30/20 °C and 45 L/min.
  CDesignConditionTexts();
  // The eight design temperatures of a new project (35/24 °C summer outdoor,
  // 7/6 °C winter outdoor, 27/19 °C cooling indoor, 20/18 °C heating indoor).
  void ResetTemperatures();

  CString szSummerDry, szSummerWet, szSummerRH;
  CString szCoolTemp, szCoolWet, szCoolRH;
  CString szHeatTemp, szHeatWet;
  CString szWinterDry, szWinterWet, szWinterRH;
  CString szCoolInletWater, szHeatInletWater;
  double dbCoolWaterFlow = 45;  // L/min
  double dbHeatWaterFlow = 45;  // L/min
};

// The water-flow range of the product data in m³/h; 0 to 1e11 until read.
struct CWaterFlowRange {
  double dbMin = 0;
  double dbMax = 1e11;
  // The limits in L/min as the check compares them: each "%.2f" in m³/h,
  // converted to an L/min text and parsed again.
  double MinLpm() const;
  double MaxLpm() const;
};

// The values that the page colours red when out of range.
enum class DesignField {
  SummerDry,
  SummerWet,
  WinterDry,
  WinterWet,
  CoolTemp,
  HeatTemp,
  CoolWet,
  HeatWet,
  CoolRH,
  CoolInletWater,
  HeatInletWater,
  CoolWaterFlow,
  HeatWaterFlow,
};

// The fourteen range checks in their order; every failing check adds its
// translated line, joined with "\n". Empty when every value is in range. The
// limits themselves pass; a text that is not a number counts as 0.
AFX_EXT_API CString DesignRangeMessage(const CDesignConditionTexts& t, bool bHasFreshUnit,
                                       const CWaterFlowRange& range);
// True when the page shows the field's value in red.
AFX_EXT_API bool IsDesignFieldOutOfRange(DesignField field, const CDesignConditionTexts& t,
                                         const CWaterFlowRange& range);

// Completes the three air states in the project's humidity mode (0: wet bulbs
// typed, relative humidities computed; otherwise the reverse) at the project's
// pressure, writing the computed texts and project fields.
AFX_EXT_API void CompleteAirStates(CProject& project, CDesignConditionTexts& t);
