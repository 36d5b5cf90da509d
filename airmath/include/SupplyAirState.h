// HSupplyAirStateCal: the state of the air a unit must supply to meet a room's
// loads, from the indoor state, the supply air flow and the loads.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS HSupplyAirStateCal {
 public:
  explicit HSupplyAirStateCal(double B);
  HSupplyAirStateCal(const HSupplyAirStateCal&) = default;
  HSupplyAirStateCal& operator=(const HSupplyAirStateCal&) = default;
  ~HSupplyAirStateCal() = default;

  // Temperatures °C, air flow m³/h, loads kW.
  void setCoolingParameters(double indoorDryBulb, double indoorWetBulb, double airFlow,
                            double totalLoad, double sensibleLoad);
  void setHeatingParameters(double indoorDryBulb, double indoorWetBulb, double airFlow,
                            double heatingLoad);

  // Supply dry and wet bulb for cooling. False, with the outputs untouched, when the
  // air flow is not positive or the result is not a finite temperature.
  bool claculateCooling(double& supplyDryBulb, double& supplyWetBulb);
  // Supply dry bulb for heating; false as for cooling.
  bool claculateHeating(double& supplyDryBulb);

 private:
  // Mass flow (kg/s) of the supply air at the indoor state; false when not positive.
  bool IndoorMassFlow(double& massFlow, double& indoorEnthalpy);

  double m_dB;
  double m_dIndoorDryBulb = 0;
  double m_dIndoorWetBulb = 0;
  double m_dAirFlow = 0;
  double m_dTotalLoad = 0;
  double m_dSensibleLoad = 0;
  double m_dHeatingLoad = 0;
};
