// The harmonic load method written out again for the tests: the argument rule,
// the wall response by surface absorption coefficients, the room response of a
// heat kind from its shares, the Fourier analysis of a 24-hour series and the
// filtered synthesis. Written with std::complex, apart from the library's code.
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "CalculationFunction.h"
#include "RoomHeatAttribute.h"

namespace formulas {

using cd = std::complex<double>;
const double kPi = 3.14159265358979323846;

// Argument of (x, y) in [0, 2π); |x| or |y| up to 1e-10 counts as 0.
inline double Argument(double x, double y) {
  if (-1e-10 <= x && x <= 1e-10) {
    if (-1e-10 <= y && y <= 1e-10) return 0;
    return y > 1e-10 ? kPi / 2 : 3 * kPi / 2;
  }
  const double q = std::atan(std::fabs(y / x));
  if (x < 0) return y >= 0 ? kPi - q : kPi + q;
  return y < 0 ? 2 * kPi - q : q;
}

// Shares of a heat kind: the five surfaces' parts of the radiant gain, the
// radiant and the convective part.
struct Shares {
  double s[5], radiant, convective;
};
inline const Shares kHeatKindShares[13] = {
    {{0.2, 0.2, 0.6, 0, 0}, 0.63, 0.37},         {{0.35, 0, 0.5, 0.1, 0.05}, 0.84, 0.16},
    {{0.35, 0, 0.5, 0.1, 0.05}, 0.67, 0.33},     {{0.3, 0.1, 0.5, 0.05, 0.05}, 0.55, 0.45},
    {{0.2, 0.25, 0.45, 0.05, 0.05}, 0.25, 0.75}, {{0, 0.35, 0.5, 0.1, 0.05}, 0.63, 0.37},
    {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},       {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},
    {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},       {{0.8, 0.05, 0.15, 0, 0}, 1.0, 0},
    {{0.2, 0.15, 0.65, 0, 0}, 1.0, 0},           {{0.35, 0, 0.5, 0.1, 0.05}, 1.0, 0},
    {{0.35, 0, 0.5, 0.1, 0.05}, 0.63, 0.37},
};

// The room's response to a heat kind: the shares above over the surface data of
// the room type (decrements, lags and release factors of surfaces 1..5; the
// convective path releases at once with decrement 1 and lag 0).
struct RoomResponse {
  double divisor[12], delay[12], loadFactor[24];
  RoomResponse(int roomType, int kind) {
    const CRoomHeatAttribute surfaces(roomType, kind);
    const Shares& sh = kHeatKindShares[kind];
    for (int n = 0; n < 12; ++n) {
      double x = sh.convective, y = 0;  // the convective path: decrement 1, lag 0
      for (int k = 0; k < 5; ++k) {
        x += sh.s[k] * sh.radiant * std::cos(surfaces.surfaceLag[k][n]) / surfaces.surfaceDecrement[k][n];
        y += sh.s[k] * sh.radiant * std::sin(surfaces.surfaceLag[k][n]) / surfaces.surfaceDecrement[k][n];
      }
      divisor[n] = 1 / std::hypot(x, y);
      delay[n] = Argument(x, y);
    }
    for (int j = 0; j < 24; ++j) {
      loadFactor[j] = sh.convective * (j == 0 ? 1 : 0);
      for (int k = 0; k < 5; ++k) loadFactor[j] += sh.s[k] * sh.radiant * surfaces.releaseFactor[k][j];
    }
  }
};

// Heat-transfer coefficient and per-harmonic decrement and lag of a wall by the
// surface absorption coefficients, records from the room outward.
struct WallResponse {
  double K;
  double amplitudeFactor[12], decrement[12], phaseLag[12], timeLag[12];
  explicit WallResponse(const CWallStructArray& layers) {
    const int n = static_cast<int>(layers.GetSize());
    const double l0 = layers[0].conductivity, ln = layers[n - 1].conductivity;
    double resistance = 1 / l0 + 1 / ln;
    for (int i = 0; i < n; ++i) resistance += layers[i].thickness / layers[i].conductivity;  // no correction
    K = 1 / resistance;
    const cd kappa = cd(1, 1) / std::sqrt(2.0);
    for (int m = 1; m <= 12; ++m) {
      std::vector<double> S(n), R(n);
      std::vector<cd> Y(n);
      double D = 0;
      for (int i = 0; i < n; ++i) {
        const WALLSTRUCT& w = layers[i];
        S[i] = std::sqrt(2 * kPi * w.conductivity * w.density * w.specificHeat / ((24.0 / m) * 3.6));
        R[i] = w.thickness / (w.conductivity * w.correction);
        D += R[i] * S[i];
      }
      Y[0] = l0 / kappa;
      Y[n - 1] = ln / kappa;
      for (int i = 1; i < n - 1; ++i) {
        const cd th = std::tanh(R[i] * S[i] * kappa);
        Y[i] = (Y[i - 1] + S[i] * th) / (1.0 + Y[i - 1] * th / S[i]);
      }
      cd nu = std::exp(D * kappa) * (S[1] + Y[0]) / (S[1] + Y[1]);
      for (int i = 2; i <= n - 2; ++i) nu = nu * (S[i] + Y[i - 1]) / (S[i] + Y[i]);
      nu = nu * (Y[n - 1] + Y[n - 2]) / Y[n - 1];
      decrement[m - 1] = std::abs(nu);
      amplitudeFactor[m - 1] = l0 / (std::abs(nu) * K);
      phaseLag[m - 1] = Argument(nu.real(), nu.imag());
      timeLag[m - 1] = phaseLag[m - 1] * 12 / kPi / m;
    }
  }
};

// Mean and harmonics 1..12 of a 24-hour series. The 12th harmonic is carried by
// a 24-hour series once, as a12/2·cos(πh): amplitude √((a12/2)² + b12²), phase 0
// or π by the sign of a12 so that the term keeps its sign.
struct Harmonics {
  double mean, amplitude[12], phase[12];
  explicit Harmonics(const double* in) {
    mean = 0;
    for (int h = 0; h < 24; ++h) mean += in[h] / 24;
    for (int n = 1; n <= 12; ++n) {
      double a = 0, b = 0;
      for (int h = 0; h < 24; ++h) {
        a += std::cos(n * h * 2 * kPi / 24) * in[h] / 12;
        b += std::sin(n * h * 2 * kPi / 24) * in[h] / 12;
      }
      if (n < 12) {
        amplitude[n - 1] = std::hypot(a, b);
        phase[n - 1] = Argument(a, b);
      } else {
        amplitude[11] = std::hypot(a / 2, b);
        phase[11] = a < 0 ? kPi : 0;
      }
    }
  }
};

// The series filtered by the room response of a kind and, when given, a wall.
inline std::vector<double> Filtered(const double* series, const RoomResponse& room,
                                    const WallResponse* wall = nullptr) {
  const Harmonics f(series);
  std::vector<double> out(24);
  for (int h = 0; h < 24; ++h) {
    double value = f.mean;
    for (int n = 1; n <= 12; ++n) {
      const double G = wall ? wall->amplitudeFactor[n - 1] : 1;
      const double L = wall ? wall->phaseLag[n - 1] : 0;
      value += f.amplitude[n - 1] * G * std::cos(n * h * kPi / 12 - f.phase[n - 1] - L - room.delay[n - 1]) /
               room.divisor[n - 1];
    }
    out[h] = value;
  }
  return out;
}

}  // namespace formulas
