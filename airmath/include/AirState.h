// CAirState: one state of moist air at a given atmospheric pressure. A setter
// stores two known properties and derives all others at the state's pressure.
#pragma once

#include "afx.h"

class AFX_EXT_CLASS CAirState {
 public:
  // Starts at 20 °C and 50 % relative humidity at pressure B (Pa).
  CAirState(double B = 101000);
  CAirState(const CAirState& other);
  CAirState& operator=(CAirState& other);
  virtual ~CAirState();

  double GetB() const { return m_dB; }
  double GetD() const { return m_dD; }
  double GetDew() const { return m_dDew; }
  double GetW() const { return m_dW; }
  double GetRH() const { return m_dRH; }
  double GetHR() const { return m_dHR; }
  double GetE() const { return m_dE; }
  double GetWP() const { return m_dWP; }
  double GetSHR() const { return m_dSHR; }
  double GetSWP() const { return m_dSWP; }
  double GetDensity() const { return m_dDensity; }

  // Changes only the pressure; the next setter derives its values at it.
  void SetB(double B) { m_dB = B; }

  // D dry bulb °C, W wet bulb °C, Dew dew point °C, RH fraction, HR g/kg,
  // E kJ/kg, WP vapour pressure Pa.
  void SetD_W(double D, double W);
  void SetD_Dew(double D, double Dew);
  void SetD_HR(double D, double HR);
  void SetD_RH(double D, double RH);
  void SetD_E(double D, double E);
  void SetD_WP(double D, double WP);
  void SetW_Dew(double W, double Dew);
  void SetW_RH(double W, double RH);
  void SetW_HR(double W, double HR);
  void SetW_WP(double W, double WP);
  void SetE_Dew(double E, double Dew);
  void SetRH_Dew(double RH, double Dew);
  void SetE_HR(double E, double HR);
  void SetE_WP(double E, double WP);
  void SetHR_RH(double HR, double RH);
  void SetRH_WP(double RH, double WP);
  void SetRH_E(double RH, double E);

  // Eight display lines "label:|value", joined by line feeds.
  CString GetNoticeText();

 private:
  double Wr(double ps, double rh);   // humidity ratio in g/kg at relative humidity rh
  double HRFromWP(double WP);        // humidity ratio (g/kg) from vapour pressure
  double WPFromHR(double HR);        // vapour pressure from humidity ratio (g/kg)
  double DFromEHR(double E, double HR);
  double SaturatedEnthalpyAtW(double W);
  double HRFromPsychrometer(double D, double W);
  double DFromPsychrometer(double W, double WP);
  double SHR();
  double Rho();

  double m_dB;
  double m_dD;
  double m_dDew;
  double m_dW;
  double m_dRH;
  double m_dHR;
  double m_dE;
  double m_dWP;
  double m_dSHR;
  double m_dSWP;
  double m_dDensity;
};
