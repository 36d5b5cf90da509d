// CRoomHeatAttribute: how a room turns one kind of heat gain into cooling load,
// per harmonic of the daily cycle (amplitude divisor and phase delay) and as 24
// hourly load factors, from the response of five room surfaces.
//
// Room types 0, 1 and 2; a room type outside them is treated as type 0. Heat kinds
// 0..12 (outside wall, roof, lighting, people, equipment, floor over outdoor air,
// window conduction, window and skylight solar gain with and without shading); a
// kind outside them gets an immediate response: divisor 1, delay 0, all load in the
// hour of the gain.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CRoomHeatAttribute {
 public:
  CRoomHeatAttribute(int roomType, int heatKind);
  CRoomHeatAttribute(const CRoomHeatAttribute&) = default;
  CRoomHeatAttribute& operator=(const CRoomHeatAttribute&) = default;
  ~CRoomHeatAttribute() = default;

  double amplitudeDivisor[12];
  double phaseDelay[12];
  double loadFactor[24];
  int roomType;
  int heatKind;
  double surfaceShare[5];
  double radiantShare;
  double convectiveShare;
  double surfaceDecrement[6][12];
  double surfaceLag[6][12];
  double releaseFactor[6][24];

 private:
  int InitCalculate();
  int GetRoomReleaseHeatPara();
  int GetRoomPjAndBf();
  void ComplexCalculate(double x, double y, double& modulus, double& argument);
};
