/*
 * Finds the supply air state that lets a given air flow carry a room's cooling or heating load.
 * Set the matching parameters before calculating; both setters write the same indoor state and
 * flow, so the latest call wins. Results come back through references, with false for unusable
 * input.
 */
#include "SupplyAirState.h"

#include <cmath>

#include "AirState.h"

namespace {
const double kAirSpecificHeat = 1.004;  // kJ/(kg·K)
}

HSupplyAirStateCal::HSupplyAirStateCal(double B) : m_dB(B) {}

void HSupplyAirStateCal::setCoolingParameters(double indoorDryBulb, double indoorWetBulb,
                                              double airFlow, double totalLoad,
                                              double sensibleLoad) {
  m_dIndoorDryBulb = indoorDryBulb;
  m_dIndoorWetBulb = indoorWetBulb;
  m_dAirFlow = airFlow;
  m_dTotalLoad = totalLoad;
  m_dSensibleLoad = sensibleLoad;
}

void HSupplyAirStateCal::setHeatingParameters(double indoorDryBulb, double indoorWetBulb,
                                              double airFlow, double heatingLoad) {
  m_dIndoorDryBulb = indoorDryBulb;
  m_dIndoorWetBulb = indoorWetBulb;
  m_dAirFlow = airFlow;
  m_dHeatingLoad = heatingLoad;
}

bool HSupplyAirStateCal::IndoorMassFlow(double& massFlow, double& indoorEnthalpy) {
  // A flow of zero or less (or NaN) would give infinite supply temperatures.
  if (!(m_dAirFlow > 0)) return false;
  CAirState indoor(101000);
  // The pressure must be set before the state, because the derived values depend on it.
  indoor.SetB(m_dB);
  indoor.SetD_W(m_dIndoorDryBulb, m_dIndoorWetBulb);
  // Flow per hour becomes kg/s, so loads in kW fit the kJ units.
  massFlow = m_dAirFlow / 3600 * indoor.GetDensity();
  indoorEnthalpy = indoor.GetE();
  return std::isfinite(massFlow) && massFlow > 0;
}

bool HSupplyAirStateCal::claculateCooling(double& supplyDryBulb, double& supplyWetBulb) {
  double m, indoorEnthalpy;
  if (!IndoorMassFlow(m, indoorEnthalpy)) return false;
  // At 1.2 kg/s, a sensible load of 6.024 lowers the supply by 6.024 / 1.004 / 1.2 = 5 K.
  const double Ds = m_dIndoorDryBulb - m_dSensibleLoad / kAirSpecificHeat / m;
  const double Es = indoorEnthalpy - m_dTotalLoad / m;
  if (!std::isfinite(Ds) || !std::isfinite(Es)) return false;

  CAirState supply(101000);
  supply.SetB(m_dB);
  supply.SetD_E(Ds, Es);
  // Supersaturated supply air is replaced by air at 80 % at the same dry bulb.
  if (supply.GetRH() > 1) supply.SetD_RH(Ds, 0.8);
  // After the 80 % replacement the wet bulb no longer follows from Es, while Ds still matches the
  // sensible load.
  const double Ws = supply.GetW();
  if (!std::isfinite(Ws)) return false;

  // Written only after the checks, so a failed call leaves the caller's values unchanged.
  supplyDryBulb = Ds;
  supplyWetBulb = Ws;
  return true;
}

bool HSupplyAirStateCal::claculateHeating(double& supplyDryBulb) {
  double m, indoorEnthalpy;
  if (!IndoorMassFlow(m, indoorEnthalpy)) return false;
  // Heating is purely sensible, so the indoor enthalpy plays no part.
  const double Ds = m_dIndoorDryBulb + m_dHeatingLoad / kAirSpecificHeat / m;
  if (!std::isfinite(Ds)) return false;
  supplyDryBulb = Ds;
  return true;
}
