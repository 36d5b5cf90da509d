/*
 * Turns hourly temperatures and heat gains into the 24 hourly cooling loads of a room. Envelope
 * and solar loads go through Synthesize(), which splits the daily series into harmonics, damps and
 * delays them by the wall and room responses and sums them again; internal gains are spread by
 * Convolve() with the room's load factors. CalWallAttribute() supplies the wall response from the
 * layer list. The methods share roomType and the climate tables behind pSunRadiation. Where that
 * pointer is needed and null, they return with the output untouched, so callers should not read it
 * as a fresh result.
 */
#include "CalculationFunction.h"

#include <cmath>
#include <numbers>

#include "ComplexNum.h"
#include "Orientations.h"
#include "RoomHeatAttribute.h"
#include "SunRadiation.h"

namespace {

// Response kinds of the room (see CRoomHeatAttribute).
enum {
  // These numbers go to CRoomHeatAttribute as its heat kind, so they must keep to its numbering.
  kKindWall = 0,
  kKindRoof = 1,
  kKindLighting = 2,
  kKindPeople = 3,
  kKindEquipment = 4,
  kKindHangFloor = 5,
  kKindWindowConduction = 6,
  kKindDirectShaded = 7,
  kKindDiffuseShaded = 8,
  kKindDirectUnshaded = 9,
  kKindDiffuseUnshaded = 10,
  kKindSkylightUnshaded = 11,
  kKindSkylightShaded = 12,
};

// Sunlit length of an edge of length L behind a shade reaching r past a gap g.
double SunlitLength(double L, double g, double r) {
  // A shade that ends within the gap does not reach the edge, which stays fully lit.
  if (r <= g) return L;
  // The shade covers r − g of the edge. With L = 2, g = 0.3 and r = 1, the lit part is 1.3.
  if (r < g + L) return g + L - r;
  return 0;
}
}  // namespace

CCalculationFunction::CCalculationFunction(int roomType_, CSunRadiation* pSunRadiation_)
    : roomType(roomType_), pSunRadiation(pSunRadiation_) {}

// The climate object is not deleted here, so whoever created it must keep it alive while loads are
// being calculated.
CCalculationFunction::~CCalculationFunction() {}

// The argument comes back in [0, 2π), the range the phases and lags below rely on.
void CCalculationFunction::ComplexCalculate(double x, double y, double& modulus, double& argument) {
  ComplexModulusArgument(x, y, modulus, argument);
}

// --- wall response ---

BOOL CCalculationFunction::CalWallAttribute(const CWallStructArray& layers, double& K,
                                            double* amplitudeFactor, double* decrement,
                                            double* phaseLag, double* timeLag,
                                            double* matrixAmplitudeFactor, double* matrixPhase,
                                            double* surfaceFactor, double* surfacePhase) {
  const int n = static_cast<int>(layers.GetSize());
  // Fewer than three records is no wall; a zero conductivity or correction would
  // divide by zero.
  if (n < 3) return FALSE;
  for (int i = 0; i < n; ++i) {
    if (layers[i].conductivity == 0 || layers[i].correction == 0) return FALSE;
  }

  const double lambda0 = layers[0].conductivity;
  double resistance = 1 / lambda0 + 1 / layers[n - 1].conductivity;
  // The films have thickness 0 and add nothing here, which is why their resistances, the
  // reciprocals of their coefficients, were added above. For films of 8.7 and 18.6, two 0.02 m
  // layers of 0.87 and one 0.24 m layer of 0.81, the sum is about 0.511 and K about 1.96.
  for (int i = 0; i < n; ++i) resistance += layers[i].thickness / layers[i].conductivity;
  const double k = 1 / resistance;
  K = k;

  const double root2 = std::sqrt(2.0);
  // The square root of j: modulus 1 and argument 45°. Multiplying by it gives the equal damping
  // and phase shift of a heat wave in a solid.
  const CComplexNum kappa(1 / root2, 1 / root2);
  const CComplexNum one(1, 0);
  CArray<double, double> S, R;
  CArray<CComplexNum, const CComplexNum&> Y;
  S.SetSize(n);
  R.SetSize(n);
  Y.SetSize(n);

  for (int m = 1; m <= 12; ++m) {
    const double period = 24.0 / m;
    double inertia = 0;
    for (int i = 0; i < n; ++i) {
      const WALLSTRUCT& w = layers[i];
      // The divisor 3.6 reconciles kJ and hours with watts. For conductivity 0.81, density 1800,
      // specific heat 1.05 and a 24 h period, S is √111.3, about 10.55. A film has density 0 and
      // so S = 0.
      S[i] = std::sqrt(2 * std::numbers::pi * w.conductivity * w.density * w.specificHeat / (period * 3.6));
      R[i] = w.thickness / (w.conductivity * w.correction);
      // The films have R = 0, so the sum is over the material layers. A 0.24 m layer of the
      // material above adds 0.296 · 10.55, about 3.13.
      inertia += R[i] * S[i];
    }

    Y[0] = CComplexNum(lambda0, 0) / kappa;
    Y[n - 1] = CComplexNum(layers[n - 1].conductivity, 0) / kappa;
    // Runs from the room outward, as each admittance builds on the previous one. For an inner
    // record of density 0, Si and th are both 0; complex division by zero yields 0, so Y[i] equals
    // Y[i − 1].
    for (int i = 1; i < n - 1; ++i) {
      const CComplexNum Si(S[i], 0);
      const CComplexNum th = (CComplexNum(R[i] * S[i], 0) * kappa).Th();
      Y[i] = (Y[i - 1] + Si * th) / (one + Y[i - 1] * th / Si);
    }

    // The exponential gives the damping and delay inside the material, with modulus
    // e^(inertia/√2). The factors that follow correct it at each layer boundary and at the outside
    // film, and need the whole Y row finished.
    CComplexNum nu = (CComplexNum(inertia, 0) * kappa).Exp();
    const CComplexNum S1(S[1], 0);
    nu = nu * (S1 + Y[0]);
    nu = nu / (S1 + Y[1]);
    for (int i = 2; i <= n - 2; ++i) {
      const CComplexNum Si(S[i], 0);
      nu = nu * (Si + Y[i - 1]);
      nu = nu / (Si + Y[i]);
    }
    nu = nu * (Y[n - 1] + Y[n - 2]);
    nu = nu / Y[n - 1];

    decrement[m - 1] = nu.modulus;
    // EnvelopeLoad() later multiplies by K. If that is the K found here, k cancels and each
    // harmonic is scaled by lambda0 / nu.modulus, the inside film coefficient over the damping.
    amplitudeFactor[m - 1] = lambda0 / (nu.modulus * k);
    phaseLag[m - 1] = nu.argument;
    // Converts the phase to hours: an argument of π is 12 h for harmonic 1 and 6 h for harmonic 2.
    // As the argument is below 2π, the lag stays below one period of the harmonic, 24 / m hours.
    timeLag[m - 1] = nu.argument * 12 / std::numbers::pi / m;

    // Transfer matrix of the whole construction, inside to outside.
    CComplexNum M11, M12, M21, M22;
    for (int i = 0; i < n; ++i) {
      const WALLSTRUCT& w = layers[i];
      const double x = R[i] * S[i] / root2;
      const CComplexNum u(x, x);
      // A film has thickness 0, and the test avoids dividing by it.
      const double wv = w.thickness != 0 ? x * w.conductivity / w.thickness : 0;
      const CComplexNum v(wv, wv);
      const CComplexNum ch = u.Ch();
      const CComplexNum sh = u.Sh();
      // With thickness 0 in record 0, u is 0 and the matrix becomes 1, 1/lambda0, 0, 1: a
      // resistance without storage.
      if (i == 0) {
        M11 = ch;
        M12 = one / CComplexNum(lambda0, 0);
        M21 = CComplexNum(0, 0) - u * sh;
        M22 = ch;
        continue;
      }
      const CComplexNum A11 = ch;
      // A film acts as a bare resistance. The general form sh / v would be zero over zero here,
      // which complex division turns into 0, losing the film's resistance.
      const CComplexNum A12 = w.density == 0 ? CComplexNum(1 / w.conductivity, 0) : sh / v;
      const CComplexNum A21 = v * sh;
      const CComplexNum A22 = ch;
      // Multiplies the new layer on the right, keeping the order from inside to outside. The
      // products go to separate variables because each old entry is used twice.
      const CComplexNum N11 = M11 * A11 + M12 * A21;
      const CComplexNum N12 = M11 * A12 + M12 * A22;
      const CComplexNum N21 = M21 * A11 + M22 * A21;
      const CComplexNum N22 = M21 * A12 + M22 * A22;
      M11 = N11;
      M12 = N12;
      M21 = N21;
      M22 = N22;
    }
    // Feeds the matrix-based outputs. The envelope loads use amplitudeFactor and phaseLag from the
    // admittance method above instead.
    const CComplexNum Q = M12 / M22;
    matrixAmplitudeFactor[m - 1] = lambda0 / (Q.modulus * k);
    matrixPhase[m - 1] = Q.argument;

    // Unit vectors carrying the arguments of M12 and Q; dividing them by lambda0 times the modulus
    // gives the two terms that correct 1 in Z.
    const CComplexNum e12(std::cos(M12.argument), std::sin(M12.argument));
    const CComplexNum eQ(std::cos(Q.argument), std::sin(Q.argument));
    const CComplexNum Z = one + e12 / CComplexNum(lambda0 * M12.modulus, 0) -
                          eQ / CComplexNum(lambda0 * Q.modulus, 0);
    surfaceFactor[m - 1] = 1 / Z.modulus;
    surfacePhase[m - 1] = Z.argument;
  }
  return TRUE;
}

int CCalculationFunction::CalRoomStyle(const CWallStructArray& first,
                                       const CWallStructArray& second, int flag1, int flag2) {
  double K, a[12], d[12], p[12], t[12], ma[12], mp[12], sf[12], sp[12];
  auto classOf = [&](const CWallStructArray& layers, double lightLimit) {
    if (!CalWallAttribute(layers, K, a, d, p, t, ma, mp, sf, sp)) return 0;
    // The first harmonic, the 24-hour cycle, decides the class. For the first construction a
    // factor of 1.2 or less is class 0, one of 2 or more is class 2, and anything between is class
    // 1; the second uses 1.4 as its lower limit.
    const double v = sf[0];
    if (v <= lightLimit) return 0;
    if (v >= 2) return 2;
    return 1;
  };
  const int c1 = flag1 ? 0 : classOf(first, 1.2);
  const int c2 = flag2 ? 0 : classOf(second, 1.4);
  // Integer division makes class sums of 2 and 3 give type 1, so 0 with 2, 1 with 1 and 1 with 2
  // all end here. The pairs left are 0 with 0 or 1, giving 0, and 2 with 2, giving 2.
  if ((c1 + c2) / 2 == 1) return 1;
  return c1 < c2 ? c1 : c2;
}

// --- harmonic analysis and synthesis ---

void CCalculationFunction::Fourierism(const double* in, double* amplitude, double* phase,
                                      double& mean) {
  double sum = 0;
  for (int h = 0; h < 24; ++h) sum += in[h];
  mean = sum / 24;
  for (int n = 1; n <= 12; ++n) {
    double a = 0, b = 0;
    for (int h = 0; h < 24; ++h) {
      // Dividing by 12, half the number of samples, gives the coefficients of a·cos + b·sin, which
      // the phase then combines into one cosine.
      a += std::cos(n * h * 2 * std::numbers::pi / 24) * in[h] / 12;
      b += std::sin(n * h * 2 * std::numbers::pi / 24) * in[h] / 12;
    }
    // The 12th harmonic alternates in sign each hour, so its sum is twice the amplitude: a series
    // of +1, −1, … gives a = 2 and needs amplitude 1.
    if (n < 12) {
      ComplexCalculate(a, b, amplitude[n - 1], phase[n - 1]);
    } else {
      // The 24-hour series carries the 12th harmonic once, as a/2·cos(πh); its phase
      // is 0 or π by the sign of a, so the term keeps its sign.
      amplitude[11] = std::sqrt((a / 2) * (a / 2) + b * b);
      phase[11] = a < 0 ? std::numbers::pi : 0;
    }
  }
}

void CCalculationFunction::Synthesize(const double* series, int kind, const double* amplitudeFactor,
                                      const double* phaseLag, double* filtered) {
  double amplitude[12], phase[12], mean;
  Fourierism(series, amplitude, phase, mean);
  const CRoomHeatAttribute room(roomType, kind);
  for (int h = 0; h < 24; ++h) {
    // The daily mean passes undamped and undelayed, since wall and room responses act on the
    // swings around it.
    double value = mean;
    for (int n = 1; n <= 12; ++n) {
      // Without a wall response the factor is 1 and the lag 0, leaving the room response alone to
      // shape the series.
      const double G = amplitudeFactor ? amplitudeFactor[n - 1] : 1;
      const double L = phaseLag ? phaseLag[n - 1] : 0;
      value += amplitude[n - 1] * G *
               std::cos(n * h * std::numbers::pi / 12 - phase[n - 1] - L - room.phaseDelay[n - 1]) /
               room.amplitudeDivisor[n - 1];
    }
    filtered[h] = value;
  }
}

void CCalculationFunction::EnvelopeLoad(const double* solAir, int kind, const double* amplitudeFactor,
                                        const double* phaseLag, double K, double area,
                                        double indoorTemperature, double* out) {
  double filtered[24];
  Synthesize(solAir, kind, amplitudeFactor, phaseLag, filtered);
  // The indoor temperature is constant, so it can be subtracted after filtering. With K = 1.5, an
  // area of 18, a filtered value of 31 and 26 indoors the load is 135 W; a filtered value below
  // the indoor one gives a negative load.
  for (int h = 0; h < 24; ++h) out[h] = K * area * (filtered[h] - indoorTemperature);
}

// --- envelope ---

namespace {
// The response of a layer list that the envelope loads use.
struct WallTerms {
  double K;
  double amplitudeFactor[12], decrement[12], phaseLag[12], timeLag[12];
  double matrixAmplitudeFactor[12], matrixPhase[12], surfaceFactor[12], surfacePhase[12];
  double outsideCoefficient;  // conductivity of the last record, the outside film

  // The fields are uninitialized until this returns true, so callers have to stop on false.
  bool Compute(CCalculationFunction& calc, const CWallStructArray& layers) {
    if (!calc.CalWallAttribute(layers, K, amplitudeFactor, decrement, phaseLag, timeLag,
                               matrixAmplitudeFactor, matrixPhase, surfaceFactor, surfacePhase))
      return false;
    outsideCoefficient = layers[layers.GetSize() - 1].conductivity;
    return true;
  }
};
}  // namespace

void CCalculationFunction::CalWallLoad(double area, int orientation, double indoorTemperature,
                                       double absorptance, const CWallStructArray& layers,
                                       double K, double* out) {
  // An invalid orientation must stop here because the sol-air call writes nothing for it, and
  // solAir would be read unset.
  if (!pSunRadiation || !ValidOrientation(orientation)) return;
  WallTerms wall;
  if (!wall.Compute(*this, layers)) return;
  double solAir[24];
  pSunRadiation->CalWallSynthetizeTemperature(orientation, wall.outsideCoefficient,
                                              absorptance, solAir);
  // The caller's K scales the load, while the damping and lag come from the layer list; the other
  // layer-based envelope methods take K from the list too.
  EnvelopeLoad(solAir, kKindWall, wall.amplitudeFactor, wall.phaseLag, K, area, indoorTemperature, out);
}

void CCalculationFunction::CalAnyWallLoad(double area, double azimuth, double indoorTemperature,
                                          double absorptance, const CWallStructArray& layers,
                                          double* out) {
  if (!pSunRadiation) return;
  WallTerms wall;
  if (!wall.Compute(*this, layers)) return;
  double solAir[24];
  pSunRadiation->CalAnyWallSynthetizeTemperature(azimuth, wall.outsideCoefficient,
                                                 absorptance, solAir);
  EnvelopeLoad(solAir, kKindWall, wall.amplitudeFactor, wall.phaseLag, wall.K, area, indoorTemperature, out);
}

void CCalculationFunction::CalRoofLoad(double area, double indoorTemperature, double absorptance,
                                       const CWallStructArray& layers, double* out) {
  if (!pSunRadiation) return;
  WallTerms wall;
  if (!wall.Compute(*this, layers)) return;
  double solAir[24];
  pSunRadiation->CalRoofSynthetizeTemperature(wall.outsideCoefficient,
                                              absorptance, solAir);
  // Follows the wall path, but with the horizontal sol-air temperature and the room response for
  // roofs.
  EnvelopeLoad(solAir, kKindRoof, wall.amplitudeFactor, wall.phaseLag, wall.K, area, indoorTemperature, out);
}

void CCalculationFunction::CalHangFloorLoad(double area, double indoorTemperature,
                                            double absorptance, const CWallStructArray& layers,
                                            double* out) {
  if (!pSunRadiation) return;
  WallTerms wall;
  if (!wall.Compute(*this, layers)) return;
  double solAir[24];
  pSunRadiation->CalHangFloorSynthetizeTemperature(wall.outsideCoefficient,
                                                   absorptance, solAir);
  EnvelopeLoad(solAir, kKindHangFloor, wall.amplitudeFactor, wall.phaseLag, wall.K, area, indoorTemperature,
               out);
}

void CCalculationFunction::CalWinHeatConductionLoad(double area, double indoorTemperature,
                                                    const CWallStructArray& layers, double* out) {
  if (!pSunRadiation) return;
  WallTerms wall;
  if (!wall.Compute(*this, layers)) return;
  // Uses the plain outdoor air temperature, so no absorptance enters; solar gain through the glass
  // is calculated separately.
  EnvelopeLoad(pSunRadiation->outdoorTemperature, kKindWindowConduction,
               wall.amplitudeFactor, wall.phaseLag, wall.K, area, indoorTemperature, out);
}

void CCalculationFunction::CalWinHeatConductionLoad(double area, double K, double indoorTemperature,
                                                    double* out) {
  if (!pSunRadiation) return;
  // No layers are given, so the null wall response leaves the outdoor swing undamped before it
  // meets the room response.
  EnvelopeLoad(pSunRadiation->outdoorTemperature, kKindWindowConduction, nullptr, nullptr, K, area,
               indoorTemperature, out);
}

// --- solar gain through glass ---

void CCalculationFunction::CalWinHeatRadiationLoad(int orientation, double height, double width,
                                                   double overhangDepth, double finDepth,
                                                   double overhangGap, double finGap,
                                                   int shadingFlag, double* out) {
  // This guard also protects the table index below and the shade arrays, which
  // CalWindowShadeArea() leaves unset in the same cases.
  if (!pSunRadiation || !ValidOrientation(orientation)) return;
  double sunlit[24], shaded[24];
  CalWindowShadeArea(orientation, height, width, overhangDepth, finDepth, overhangGap, finGap,
                     sunlit, shaded);
  double direct[24], diffuse[24];
  // Direct and diffuse gains are filtered separately because they have different room responses
  // and fall on different areas.
  Synthesize(pSunRadiation->windowDirectGain[orientation],
             shadingFlag ? kKindDirectShaded : kKindDirectUnshaded, nullptr, nullptr, direct);
  Synthesize(pSunRadiation->windowDiffuseGain,
             shadingFlag ? kKindDiffuseShaded : kKindDiffuseUnshaded, nullptr, nullptr, diffuse);
  // Diffuse gain reaches the whole window, direct gain the sunlit part. With 200 direct, 50
  // diffuse, 4 m² sunlit and 2 m² shaded, the load is 1000 + 100 = 1100 W. The area of hour h
  // scales gains already filtered.
  for (int h = 0; h < 24; ++h)
    out[h] = (direct[h] + diffuse[h]) * sunlit[h] + diffuse[h] * shaded[h];
}

void CCalculationFunction::CalAnyWinHeatRadiationLoad(double azimuth, double height, double width,
                                                      int shadingFlag, double* out) {
  if (!pSunRadiation) return;
  double directGain[24], diffuseGain[24];
  pSunRadiation->CalculateWinSunRadiation(azimuth, directGain, diffuseGain);
  double direct[24], diffuse[24];
  Synthesize(directGain, shadingFlag ? kKindDirectShaded : kKindDirectUnshaded, nullptr, nullptr,
             direct);
  Synthesize(diffuseGain, shadingFlag ? kKindDiffuseShaded : kKindDiffuseUnshaded, nullptr,
             nullptr, diffuse);
  // No overhang or fin is considered, so the full window area receives both gains.
  for (int h = 0; h < 24; ++h) out[h] = (direct[h] + diffuse[h]) * height * width;
}

void CCalculationFunction::CalRoofWinHeatRadiationLoad(double area, int shadingFlag, double* out) {
  if (!pSunRadiation) return;
  // Skylights use one response for direct and diffuse gain alike, chosen by the shading flag.
  const int kind = shadingFlag ? kKindSkylightShaded : kKindSkylightUnshaded;
  double direct[24], diffuse[24];
  Synthesize(pSunRadiation->skylightDirectGain, kind, nullptr, nullptr, direct);
  Synthesize(pSunRadiation->skylightDiffuseGain, kind, nullptr, nullptr, diffuse);
  for (int h = 0; h < 24; ++h) out[h] = (direct[h] + diffuse[h]) * area;
}

// --- partitions ---

void CCalculationFunction::CalInLoad(double K, double area, double indoorTemperature,
                                     double temperatureDifference, double baseTemperature,
                                     double* out) {
  // A steady load without storage, so no climate data is needed: K = 2, area 10, base 28,
  // difference 3 and 26 indoors give 100 W in every hour.
  const double load = K * area * (baseTemperature + temperatureDifference - indoorTemperature);
  for (int h = 0; h < 24; ++h) out[h] = load;
}

void CCalculationFunction::CalInLoad24(int kind, double area, double K, double indoorTemperature,
                                       double* out) {
  if (!pSunRadiation) return;
  // The caller's kind goes straight to the room response; one outside 0..12 gets an immediate
  // response, so the load follows the outdoor temperature without delay.
  EnvelopeLoad(pSunRadiation->outdoorTemperature, kind, nullptr, nullptr, K, area,
               indoorTemperature, out);
}

// --- internal gains ---

void CCalculationFunction::Convolve(int kind, const double* gain, double* out) {
  const CRoomHeatAttribute room(roomType, kind);
  double source[24];  // the caller may pass one array for both
  for (int i = 0; i < 24; ++i) source[i] = gain[i];
  for (int j = 0; j < 24; ++j) out[j] = 0;
  for (int i = 0; i < 24; ++i) {
    // The index is the number of hours since the gain, wrapped because the design day repeats: a
    // gain at 22:00 reaches 1:00 with factor 3. Adding 24 keeps the remainder from going negative.
    for (int j = 0; j < 24; ++j) out[j] += source[i] * room.loadFactor[(j - i + 24) % 24];
  }
}

void CCalculationFunction::CalLightLoad(double* gain, double* out) { Convolve(kKindLighting, gain, out); }

void CCalculationFunction::CalEquipLoad(double* gain, double* out) { Convolve(kKindEquipment, gain, out); }

void CCalculationFunction::CalBodyLoad(double* gain, double* out) { Convolve(kKindPeople, gain, out); }

// --- window shading ---

void CCalculationFunction::CalWindowShadeArea(int orientation, double height, double width,
                                              double overhangDepth, double finDepth,
                                              double overhangGap, double finGap, double* sunlit,
                                              double* shaded) {
  if (!pSunRadiation || !ValidOrientation(orientation)) return;
  double vertical[24], horizontal[24];
  // The shade depth of 100 reported when the sun is down or behind the facade exceeds ordinary
  // window dimensions, so the sunlit area becomes 0.
  pSunRadiation->CalSunShadeLength(orientation, overhangDepth, finDepth, vertical, horizontal);
  const double whole = height * width;
  for (int h = 0; h < 24; ++h) {
    // The lit part is a rectangle of the remaining height and width. A 2 by 3 window with 0.5
    // covered each way has 1.5 · 2.5 = 3.75 m² lit and 2.25 m² shaded.
    double lit = SunlitLength(height, overhangGap, vertical[h]) *
                 SunlitLength(width, finGap, horizontal[h]);
    double dark = whole - lit;
    // For a window of positive size, the two corrections keep both parts between 0 and the whole
    // area and their sum equal to it.
    if (dark < 0) {
      dark = 0;
      lit = whole;
    }
    if (lit < 0) {
      lit = 0;
      dark = whole;
    }
    sunlit[h] = lit;
    shaded[h] = dark;
  }
}
