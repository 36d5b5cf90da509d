/*
 * Derives a full moist-air state from two given properties at the pressure held in m_dB. Each
 * two-argument setter stores its arguments, then fills the other fields in an order where a value
 * exists before it is read: SHR() needs m_dSWP, while Rho() needs m_dD and m_dHR and therefore
 * closes every setter. Enthalpy and humidity ratio form the bridge between temperatures and vapour
 * pressure. SetB() derives nothing, so a two-argument setter has to follow it before the other
 * values match the new pressure.
 */
#include "AirState.h"

#include "Psychrometrics.h"

CAirState::CAirState(double B)
    : m_dB(B), m_dD(0), m_dDew(0), m_dW(0), m_dRH(0), m_dHR(0), m_dE(0), m_dWP(0),
      m_dSHR(0), m_dSWP(0), m_dDensity(0) {
  // The initializer list has already set m_dB, which this call needs; it then replaces the zeros
  // in the ten other fields.
  SetD_RH(20.0, 0.5);
}

CAirState::CAirState(const CAirState& other) = default;

// Copies the pressure together with the ten values derived at it, so nothing is computed again. A
// field added to the class must be added here by hand, while the defaulted copy constructor picks
// it up by itself.
CAirState& CAirState::operator=(CAirState& other) {
  m_dB = other.m_dB;
  m_dD = other.m_dD;
  m_dDew = other.m_dDew;
  m_dW = other.m_dW;
  m_dRH = other.m_dRH;
  m_dHR = other.m_dHR;
  m_dE = other.m_dE;
  m_dWP = other.m_dWP;
  m_dSHR = other.m_dSHR;
  m_dSWP = other.m_dSWP;
  m_dDensity = other.m_dDensity;
  return *this;
}

CAirState::~CAirState() {}

// --- relations shared by the setters, all at the state's pressure ---

double CAirState::Wr(double ps, double rh) { return 1000.0 * CalHumidityRatio(ps, rh, m_dB); }

// WP must stay below m_dB, where the divisor reaches zero. With WP = 1000 and m_dB = 101000 the
// result is 621980 / 100000 = 6.22 g/kg.
double CAirState::HRFromWP(double WP) { return 621.98 * WP / (m_dB - WP); }

// Solves W = 0.622·WP / (B − WP) for WP, with HR first brought to kg/kg. HR = 10 at 101000 Pa
// gives 1010 / 0.632, about 1598 Pa.
double CAirState::WPFromHR(double HR) { return (HR / 1000.0) * m_dB / (HR / 1000.0 + 0.622); }

double CAirState::DFromEHR(double E, double HR) {
  // Inverts E = 1.006·D + (1.86·D + 2501)·W for D, with W = HR / 1000. E = 50 and HR = 10 give
  // 24.99 / 1.0246, about 24.4 °C.
  return (E - 2501.0 * HR / 1000.0) / (1.86 * HR / 1000.0 + 1.006);
}

// Enthalpy of saturated air at the wet bulb W.
double CAirState::SaturatedEnthalpyAtW(double W) {
  const double ps = CalSaturationPressure(W);
  // The factor 0.622 makes Ws kg/kg, as the enthalpy formula below needs, not the g/kg of the HR
  // fields.
  const double Ws = 0.622 * ps / (m_dB - ps);
  return 1.006 * W + (1.86 * W + 2501.0) * Ws;
}

// Psychrometer equation: humidity ratio (g/kg) from dry and wet bulb.
double CAirState::HRFromPsychrometer(double D, double W) {
  const double ps = CalSaturationPressure(W);
  const double Ws = 621.98 * ps / (m_dB - ps);
  // Ws is in g/kg, so 0.001 turns it into kg/kg before the temperature difference is subtracted,
  // and the final 1000 restores g/kg. When D equals W, the factor on Ws and the divisor are both
  // 2501 − 2.381·W, so the result is the saturated ratio Ws itself.
  return ((2501.0 - 2.381 * W) * 0.001 * Ws - (D - W)) / (1.805 * D + 2501.0 - 4.186 * W) * 1000.0;
}

// Psychrometer equation: dry bulb from wet bulb and vapour pressure.
double CAirState::DFromPsychrometer(double W, double WP) {
  // At 101000 Pa the divisor is about 67.4 Pa per kelvin, so a vapour pressure 674 Pa below
  // saturation at W puts the dry bulb about 10 K above W.
  return (CalSaturationPressure(W) - WP) / (0.000667 * m_dB) + W;
}

// Humidity ratio of saturated air at the dry bulb, in g/kg; it reads m_dSWP, which the calling
// setter must have updated already.
double CAirState::SHR() { return Wr(m_dSWP, 1); }

// Reads m_dD and m_dHR from the state, so a call placed before either is updated would mix old and
// new values.
double CAirState::Rho() { return CalDensity(m_dB, m_dD, m_dHR); }

// --- the setters; each derives the other values in a fixed order ---

void CAirState::SetD_W(double D, double W) {
  m_dD = D;
  m_dW = W;
  m_dSWP = CalSaturationPressure(D);
  m_dHR = HRFromPsychrometer(D, W);
  m_dE = CalEnthalpy(D, m_dHR);
  m_dWP = CalVapourPressure(m_dB, m_dHR);
  m_dRH = CalRelativeHumidity(m_dSWP, m_dHR, m_dB);
  m_dDew = CalDewPoint(m_dWP);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetD_Dew(double D, double Dew) {
  m_dD = D;
  m_dDew = Dew;
  m_dWP = CalSaturationPressure(Dew);
  m_dSWP = CalSaturationPressure(D);
  // A dew point equal to D gives a ratio of 1; one above D gives more than 1, as nothing here
  // limits it.
  m_dRH = m_dWP / m_dSWP;
  m_dHR = Wr(m_dSWP, m_dRH);
  m_dE = CalEnthalpy(D, m_dHR);
  m_dSHR = SHR();
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dDensity = Rho();
}

void CAirState::SetD_HR(double D, double HR) {
  m_dD = D;
  m_dHR = HR;
  m_dSWP = CalSaturationPressure(D);
  m_dE = CalEnthalpy(D, HR);
  m_dRH = CalRelativeHumidity(m_dSWP, HR, m_dB);
  m_dWP = CalVapourPressure(m_dB, HR);
  m_dDew = CalDewPoint(m_dWP);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetD_RH(double D, double RH) {
  m_dD = D;
  m_dRH = RH;
  m_dSWP = CalSaturationPressure(D);
  m_dWP = m_dSWP * RH;
  m_dHR = Wr(m_dSWP, RH);
  m_dSHR = SHR();
  m_dE = CalEnthalpy(D, m_dHR);
  m_dDew = CalDewPoint(m_dWP);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dDensity = Rho();
}

void CAirState::SetD_E(double D, double E) {
  m_dD = D;
  m_dE = E;
  m_dSWP = CalSaturationPressure(D);
  // The enthalpy formula solved for the humidity ratio: D = 20 and E = 40 give 19.88 / 2538.2 ·
  // 1000, about 7.83 g/kg.
  m_dHR = (E - 1.006 * D) / (1.86 * D + 2501.0) * 1000.0;
  m_dRH = CalRelativeHumidity(m_dSWP, m_dHR, m_dB);
  m_dSHR = SHR();
  m_dWP = m_dSWP * m_dRH;
  m_dDew = CalDewPoint(m_dWP);
  m_dW = CalWetBulbFromEnthalpy(m_dB, E);
  m_dDensity = Rho();
}

void CAirState::SetD_WP(double D, double WP) {
  m_dD = D;
  m_dWP = WP;
  m_dSWP = CalSaturationPressure(D);
  m_dDew = CalDewPoint(WP);
  m_dRH = WP / m_dSWP;
  m_dHR = Wr(m_dSWP, m_dRH);
  m_dE = CalEnthalpy(D, m_dHR);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetW_Dew(double W, double Dew) {
  m_dW = W;
  m_dDew = Dew;
  m_dWP = CalSaturationPressure(Dew);
  m_dHR = HRFromWP(m_dWP);
  // The dry bulb comes from the psychrometer equation here, so enthalpy has to wait until both D
  // and HR are known.
  m_dD = DFromPsychrometer(W, m_dWP);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dRH = m_dWP / m_dSWP;
  m_dE = CalEnthalpy(m_dD, m_dHR);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetW_RH(double W, double RH) {
  m_dW = W;
  m_dRH = RH;
  // Takes the enthalpy of the air as that of saturated air at its wet bulb; this supplies the
  // second quantity needed to find D.
  m_dE = SaturatedEnthalpyAtW(W);
  m_dD = CalDryBulbFromEnthalpy(m_dE, RH, m_dB);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dHR = Wr(m_dSWP, RH);
  m_dSHR = SHR();
  m_dWP = m_dSWP * RH;
  m_dDew = CalDewPoint(m_dWP);
  m_dDensity = Rho();
}

void CAirState::SetW_HR(double W, double HR) {
  m_dW = W;
  m_dHR = HR;
  m_dE = SaturatedEnthalpyAtW(W);
  // HR and the enthalpy fixed by W determine D, which must precede the saturation pressure and
  // relative humidity below.
  m_dD = DFromEHR(m_dE, HR);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dSHR = SHR();
  m_dRH = CalRelativeHumidity(m_dSWP, HR, m_dB);
  m_dWP = m_dSWP * m_dRH;
  m_dDew = CalDewPoint(m_dWP);
  m_dDensity = Rho();
}

void CAirState::SetW_WP(double W, double WP) {
  m_dW = W;
  m_dWP = WP;
  m_dDew = CalDewPoint(WP);
  m_dE = SaturatedEnthalpyAtW(W);
  m_dHR = HRFromWP(WP);
  m_dD = DFromEHR(m_dE, m_dHR);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dSHR = SHR();
  m_dRH = CalRelativeHumidity(m_dSWP, m_dHR, m_dB);
  m_dDensity = Rho();
}

void CAirState::SetE_Dew(double E, double Dew) {
  m_dE = E;
  m_dDew = Dew;
  m_dWP = CalSaturationPressure(Dew);
  m_dHR = HRFromWP(m_dWP);
  m_dD = DFromEHR(E, m_dHR);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dSHR = SHR();
  m_dRH = CalRelativeHumidity(m_dSWP, m_dHR, m_dB);
  m_dW = CalWetBulbFromEnthalpy(m_dB, E);
  m_dDensity = Rho();
}

void CAirState::SetRH_Dew(double RH, double Dew) {
  m_dRH = RH;
  m_dDew = Dew;
  m_dWP = CalSaturationPressure(Dew);
  m_dHR = HRFromWP(m_dWP);
  // RH must not be zero. A vapour pressure of 1200 Pa at RH = 0.5 means a saturation pressure of
  // 2400 Pa, and the dry bulb is the temperature belonging to it.
  m_dSWP = m_dWP / RH;
  m_dSHR = SHR();
  m_dD = CalTemperatureFromSaturationPressure(m_dSWP);
  m_dE = CalEnthalpy(m_dD, m_dHR);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dDensity = Rho();
}

void CAirState::SetE_HR(double E, double HR) {
  m_dE = E;
  m_dHR = HR;
  m_dWP = WPFromHR(HR);
  m_dDew = CalDewPoint(m_dWP);
  m_dD = DFromEHR(E, HR);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dRH = m_dWP / m_dSWP;
  m_dSHR = SHR();
  m_dW = CalWetBulbFromEnthalpy(m_dB, E);
  m_dDensity = Rho();
}

void CAirState::SetE_WP(double E, double WP) {
  m_dE = E;
  m_dWP = WP;
  m_dDew = CalDewPoint(WP);
  m_dHR = HRFromWP(WP);
  m_dD = DFromEHR(E, m_dHR);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dRH = WP / m_dSWP;
  m_dW = CalWetBulbFromEnthalpy(m_dB, E);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetHR_RH(double HR, double RH) {
  // The floor keeps the vapour pressure, and with a positive RH the saturation pressure, above
  // zero before they are turned into temperatures. The raised value is also the one stored in
  // m_dHR.
  if (HR < 0.00001) HR = 0.00001;
  m_dHR = HR;
  m_dRH = RH;
  m_dWP = WPFromHR(HR);
  m_dSWP = m_dWP / RH;
  m_dSHR = SHR();
  m_dDew = CalDewPoint(m_dWP);
  m_dD = CalTemperatureFromSaturationPressure(m_dSWP);
  m_dE = CalEnthalpy(m_dD, HR);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dDensity = Rho();
}

void CAirState::SetRH_WP(double RH, double WP) {
  m_dRH = RH;
  m_dWP = WP;
  m_dDew = CalDewPoint(WP);
  m_dHR = HRFromWP(WP);
  m_dSWP = WP / RH;
  m_dD = CalTemperatureFromSaturationPressure(m_dSWP);
  m_dE = CalEnthalpy(m_dD, m_dHR);
  m_dW = CalWetBulbFromEnthalpy(m_dB, m_dE);
  m_dSHR = SHR();
  m_dDensity = Rho();
}

void CAirState::SetRH_E(double RH, double E) {
  m_dRH = RH;
  m_dE = E;
  // D comes first because the saturation pressure, and through it the vapour pressure and HR,
  // depend on it.
  m_dD = CalDryBulbFromEnthalpy(E, RH, m_dB);
  m_dSWP = CalSaturationPressure(m_dD);
  m_dWP = m_dSWP * RH;
  m_dDew = CalDewPoint(m_dWP);
  m_dHR = HRFromWP(m_dWP);
  m_dSHR = SHR();
  m_dW = CalWetBulbFromEnthalpy(m_dB, E);
  m_dDensity = Rho();
}

CString CAirState::GetNoticeText() {
  CString text;
  CString line;
  line.Format(_T("大气压力:|%0.0fPa"), m_dB);
  text += line + _T("\n");
  line.Format(_T("干球温度:|%0.1f°C"), m_dD);
  text += line + _T("\n");
  line.Format(_T("湿球温度:|%0.1f°C"), m_dW);
  text += line + _T("\n");
  // m_dRH is a fraction, so 0.5 is shown as 50.0%; the doubled percent sign prints one.
  line.Format(_T("相对湿度:|%0.1f%%"), m_dRH * 100);
  text += line + _T("\n");
  line.Format(_T("含 湿 量:|%0.1fg/kg"), m_dHR);
  text += line + _T("\n");
  line.Format(_T("   焓   :|%0.1fkJ/kg"), m_dE);
  text += line + _T("\n");
  line.Format(_T("露点温度:|%0.1f°C"), m_dDew);
  text += line + _T("\n");
  line.Format(_T("密    度:|%0.1fkg/m^3"), m_dDensity);
  text += line;
  return text;
}
