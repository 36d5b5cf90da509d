// The design climate that the product lookups read: the air pressure, the
// altitude and the outdoor design temperatures of the open project. The
// catalogue does not know the project; the model registers a reader when a
// project is made, as it does for the unit settings (Units.h), and the
// lookups ask it at every call.
#pragma once

#include "afx.h"

struct SDesignClimate {
  bool bProject = false;   // false without an open project: the lookups take their defaults
  double dbAltitude = 0;   // m
  double dbSummerDry = 0;      // °F, and the three below
  double dbSummerWet = 0;
  double dbWinterDry = 0;
  double dbWinterWet = 0;
  double dbCoolInletWater = 0;  // °F, the cooling water inlet of a water-source series
};

// The pressure has a reader of its own: the project's answer to it is not
// free of effects, and only the lookups that need the air state ask it.
using DesignClimateReader = SDesignClimate (*)();
using DesignPressureReader = double (*)();
AFX_EXT_API void SetDesignClimateReaders(DesignClimateReader pfnClimate, DesignPressureReader pfnPressure);
// The readers' answers; the defaults above and 101325 Pa without readers.
AFX_EXT_API SDesignClimate GetDesignClimate();
AFX_EXT_API double GetDesignPressure();
// A design temperature of the climate in °C; 0 without a project.
AFX_EXT_API double DesignCelsius(double SDesignClimate::*pField);
