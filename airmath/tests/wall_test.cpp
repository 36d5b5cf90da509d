// Complex arithmetic and the harmonic response of walls.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>

#include "CalculationFunction.h"
#include "ComplexNum.h"

namespace {

using cd = std::complex<double>;
const double kPi = 3.14159265358979323846;

// The argument runs from 0 up to 2π, unlike std::arg: (−1, −1) gives 5π/4, not −3π/4. Parts as
// small as 1e-11 count as zero when both are tiny, yet a tiny negative imaginary part beside a
// real part of 2 gives 2π and does not wrap to 0.
TEST(ComplexNum, ArgumentRule) {
  const struct {
    double x, y, argument;
  } cases[] = {
      {1, 0, 0},           {-1, 0, kPi},         {0, 1e-11, 0},        {0, -1, 3 * kPi / 2},
      {0, 1, kPi / 2},     {1, 1, kPi / 4},      {-1, 1, 3 * kPi / 4}, {-1, -1, 5 * kPi / 4},
      {1, -1, 7 * kPi / 4}, {1e-11, -1e-11, 0},  {-3, 0.0, kPi},       {2, -1e-300, 2 * kPi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << " " << c.y);
    const CComplexNum z(c.x, c.y);
    EXPECT_NEAR(z.argument, c.argument, 1e-12);
    EXPECT_NEAR(z.modulus, std::hypot(c.x, c.y), 1e-15);
  }
}

// The tolerance grows with the size of the expected value. The argument is left out because its
// range differs from that of std::arg.
void ExpectSame(const CComplexNum& z, cd expected) {
  EXPECT_NEAR(z.re, expected.real(), 1e-12 * (1 + std::abs(expected)));
  EXPECT_NEAR(z.im, expected.imag(), 1e-12 * (1 + std::abs(expected)));
  EXPECT_NEAR(z.modulus, std::abs(expected), 1e-12 * (1 + std::abs(expected)));
}

TEST(ComplexNum, ArithmeticAndFunctionsMatchTheStandardLibrary) {
  // The values include purely real and purely imaginary numbers and both signs of each part. None
  // is zero, so the quotient a / b is defined for each pair.
  const cd values[] = {{1.5, -2}, {-0.3, 0.7}, {2, 0}, {0, -1.2}, {-4, -0.5}};
  for (cd a : values) {
    const CComplexNum za(a.real(), a.imag());
    SCOPED_TRACE(testing::Message() << a);
    ExpectSame(za.Exp(), std::exp(a));
    ExpectSame(za.Sh(), std::sinh(a));
    ExpectSame(za.Ch(), std::cosh(a));
    ExpectSame(za.Th(), std::tanh(a));
    for (cd b : values) {
      const CComplexNum zb(b.real(), b.imag());
      ExpectSame(za + zb, a + b);
      ExpectSame(za - zb, a - b);
      ExpectSame(za * zb, a * b);
      ExpectSame(za / zb, a / b);
    }
  }
}

TEST(ComplexNum, ZeroCases) {
  const CComplexNum zero;
  const CComplexNum t = zero.Th();
  EXPECT_EQ(t.re, 0);
  EXPECT_EQ(t.im, 0);
  // Division by zero is defined here as a zero result with zero modulus and argument, where
  // std::complex would give non-finite values.
  const CComplexNum q = CComplexNum(3, 4) / CComplexNum(0, 0);
  EXPECT_EQ(q.re, 0);
  EXPECT_EQ(q.im, 0);
  EXPECT_EQ(q.modulus, 0);
  EXPECT_EQ(q.argument, 0);
}

// --- walls ---

WALLSTRUCT Film(double alpha) { return {0, alpha, 0, 0, 1}; }
// The fields are thickness, conductivity, density, specific heat in kJ/(kg·K) and correction. A
// film record differs in having zero density and thickness and in storing α in the conductivity
// field.
WALLSTRUCT Layer(double thickness, double lambda, double rho, double c) {
  return {thickness, lambda, rho, c, 1};
}

// The order of the records matters: the first film's coefficient is the reference that the
// expected amplitudes and decrements are built on.
CWallStructArray Wall(std::initializer_list<WALLSTRUCT> records) {
  CWallStructArray a;
  for (const auto& r : records) a.Add(r);
  return a;
}

// Index m − 1 of each array belongs to harmonic m, so element 0 is the 24-hour wave.
struct Response {
  BOOL ok;
  double K;
  double amplitude[12], decrement[12], phase[12], time[12], matrixAmp[12], matrixPhase[12],
      surface[12], surfacePhase[12];
};

Response Respond(const CWallStructArray& layers) {
  Response r{};
  CCalculationFunction calc(0, nullptr);
  r.ok = calc.CalWallAttribute(layers, r.K, r.amplitude, r.decrement, r.phase, r.time, r.matrixAmp,
                               r.matrixPhase, r.surface, r.surfacePhase);
  return r;
}

// Transfer matrix of the construction for harmonic m, from the textbook slab matrix
// [[cosh γδ, sinh γδ/(λγ)], [λγ sinh γδ, cosh γδ]] with γ = √(jω·ρc/λ) and the films
// [[1, 1/α], [0, 1]].
void Matrix(const CWallStructArray& layers, int m, cd M[2][2]) {
  // Starts from the identity and multiplies each record on the right, so M is the product in list
  // order, first film to last.
  M[0][0] = 1;
  M[0][1] = 0;
  M[1][0] = 0;
  M[1][1] = 1;
  // Harmonic m has a period of 24 / m hours.
  const double omega = 2 * kPi * m / (24 * 3600.0);
  for (const auto& w : layers) {
    cd A[2][2];
    // Zero density marks a film. It must take this branch, since γ would be 0 in the other one and
    // the division by it undefined.
    if (w.density == 0) {
      A[0][0] = 1;
      A[0][1] = 1 / w.conductivity;
      A[1][0] = 0;
      A[1][1] = 1;
    } else {
      // The factor 1000 turns kJ into J. For the brick layer (0.81, 1800, 1.05) at m = 1 the root
      // is about 9.2 · (1 + j) per metre.
      const cd g = std::sqrt(cd(0, omega * w.density * w.specificHeat * 1000 / w.conductivity));
      A[0][0] = A[1][1] = std::cosh(g * w.thickness);
      A[0][1] = std::sinh(g * w.thickness) / (w.conductivity * g);
      A[1][0] = w.conductivity * g * std::sinh(g * w.thickness);
    }
    // The product goes through N because each new entry needs both old entries of its row; writing
    // straight into M would overwrite one too early.
    cd N[2][2];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) N[i][j] = M[i][0] * A[0][j] + M[i][1] * A[1][j];
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) M[i][j] = N[i][j];
  }
}

// Shifts std::arg into the range from 0 to 2π that CComplexNum uses, so phases can be compared
// without wrapping.
double Arg(cd z) {
  const double a = std::arg(z);
  return a < 0 ? a + 2 * kPi : a;
}

const CWallStructArray kBrickWall = Wall({Film(8.7), Layer(0.02, 0.87, 1700, 1.05),
                                          Layer(0.24, 0.81, 1800, 1.05), Layer(0.02, 0.87, 1700, 1.05),
                                          Film(18.6)});

TEST(WallResponse, ThreeRecordsGiveTheSeriesCoefficient) {
  for (double thickness : {0.1, 0.2, 0.3}) {
    SCOPED_TRACE(thickness);
    const auto layers = Wall({Film(8.7), Layer(thickness, 1.74, 2500, 0.92), Film(18.6)});
    const Response r = Respond(layers);
    ASSERT_TRUE(r.ok);
    // The resistances add in series: for 0.2 m, 1 / (0.1149 + 0.1149 + 0.0538) ≈ 3.53.
    EXPECT_NEAR(r.K, 1 / (1 / 8.7 + thickness / 1.74 + 1 / 18.6), 1e-12);
    for (int m = 0; m < 12; ++m) {
      // Turns a phase in radians into hours. Harmonic m + 1 lasts 24 / (m + 1) hours, so a lag of
      // π/2 is 6 hours for the first and 3 hours for the second.
      EXPECT_NEAR(r.time[m], r.phase[m] * 12 / kPi / (m + 1), 1e-12);
      EXPECT_NEAR(r.amplitude[m], 8.7 / (r.decrement[m] * r.K), 1e-9);
      if (m > 0) {
        EXPECT_GT(r.decrement[m], r.decrement[m - 1]);
      }
    }
  }
  // A heavier layer damps more.
  const Response thin = Respond(Wall({Film(8.7), Layer(0.1, 1.74, 2500, 0.92), Film(18.6)}));
  const Response thick = Respond(Wall({Film(8.7), Layer(0.3, 1.74, 2500, 0.92), Film(18.6)}));
  EXPECT_GT(thick.decrement[0], 3 * thin.decrement[0]);
}

TEST(WallResponse, TransferMatrixMatchesTheSlabSolution) {
  const CWallStructArray walls[] = {
      kBrickWall, Wall({Film(8.7), Layer(0.15, 1.74, 2500, 0.92), Film(23)}),
      Wall({Film(8.7), Layer(0.012, 0.33, 1050, 1.05), Layer(0.1, 0.045, 30, 1.38),
            Layer(0.18, 1.74, 2500, 0.92), Film(18.6)})};
  for (const auto& layers : walls) {
    const Response r = Respond(layers);
    ASSERT_TRUE(r.ok);
    const double lambda0 = layers[0].conductivity;
    for (int m = 1; m <= 12; ++m) {
      SCOPED_TRACE(m);
      cd M[2][2];
      Matrix(layers, m, M);
      // With the air temperature behind the last film held constant, this is the ratio of
      // temperature to heat flow at the first side.
      const cd Q = M[0][1] / M[1][1];
      // Checked as a ratio to 1, which makes the tolerance relative across harmonics of very
      // different size.
      EXPECT_NEAR(r.matrixAmp[m - 1] / (lambda0 / (std::abs(Q) * r.K)), 1.0, 1e-9);
      EXPECT_NEAR(r.matrixPhase[m - 1], Arg(Q), 1e-9);
      const cd Z = 1.0 + std::polar(1.0, Arg(M[0][1])) / (lambda0 * std::abs(M[0][1])) -
                   std::polar(1.0, Arg(Q)) / (lambda0 * std::abs(Q));
      EXPECT_NEAR(r.surface[m - 1], 1 / std::abs(Z), 1e-9);
      // The decrement of the surface-absorption method stays within 15 % of the
      // exact one, αn·|M12|, for these walls of one to three layers.
      EXPECT_NEAR(r.decrement[m - 1] / (lambda0 * std::abs(M[0][1])), 1.0, 0.15);
    }
  }
}

TEST(WallResponse, UnusableListsAreRefused) {
  auto zeroConductivity = kBrickWall;
  // A zero conductivity would be divided by in the layer's resistance, so the list has to be
  // rejected; the other cases are lists of fewer than three records and a zero correction.
  zeroConductivity[2].conductivity = 0;
  auto zeroCorrection = kBrickWall;
  zeroCorrection[0].correction = 0;
  const CWallStructArray cases[] = {Wall({}), Wall({Film(8.7)}), Wall({Film(8.7), Film(18.6)}),
                                    zeroConductivity, zeroCorrection};
  for (const auto& layers : cases) {
    Response r;
    // Sentinels: a refused list must leave the outputs as they were.
    r.K = -1;
    r.decrement[0] = -1;
    CCalculationFunction calc(0, nullptr);
    EXPECT_FALSE(calc.CalWallAttribute(layers, r.K, r.amplitude, r.decrement, r.phase, r.time,
                                       r.matrixAmp, r.matrixPhase, r.surface, r.surfacePhase));
    EXPECT_EQ(r.K, -1);
    EXPECT_EQ(r.decrement[0], -1);
  }
}

TEST(WallResponse, RoomStyleCombinesTheClassesOfTwoConstructions) {
  // Constructions whose first-harmonic surface factor falls in each class for
  // both limits (1.2 for the first list, 1.4 for the second).
  const CWallStructArray light = Wall({Film(8.7), Layer(0.05, 0.045, 30, 1.38), Film(18.6)});
  const CWallStructArray middle = Wall({Film(8.7), Layer(0.18, 0.81, 1800, 1.05), Film(18.6)});
  const CWallStructArray heavy = Wall({Film(8.7), Layer(0.3, 1.74, 2500, 0.92), Film(18.6)});
  // These assertions pin the classes the table below depends on: light is class 0, middle class 1
  // and heavy class 2 whichever list position they take.
  ASSERT_LE(Respond(light).surface[0], 1.2);
  ASSERT_GT(Respond(middle).surface[0], 1.4);
  ASSERT_LT(Respond(middle).surface[0], 2.0);
  ASSERT_GE(Respond(heavy).surface[0], 2.0);

  // The expected types fit half the sum of the two classes, rounded down, less one for each set
  // flag. Middle and heavy give (1 + 2) / 2 = 1; two heavy ones give 2, then 1 with one flag and 0
  // with both.
  const struct {
    const CWallStructArray* first;
    const CWallStructArray* second;
    int flag1, flag2, roomType;
  } cases[] = {
      {&light, &light, 0, 0, 0},   {&light, &middle, 0, 0, 0}, {&light, &heavy, 0, 0, 1},
      {&middle, &middle, 0, 0, 1}, {&middle, &heavy, 0, 0, 1}, {&heavy, &heavy, 0, 0, 2},
      {&heavy, &light, 0, 0, 1},   {&heavy, &heavy, 1, 0, 1},  {&heavy, &heavy, 1, 1, 0},
      {&middle, &heavy, 0, 1, 0},
  };
  // One object serves every case, so a result must not depend on the calls before it.
  CCalculationFunction calc(0, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(&c - cases);
    EXPECT_EQ(calc.CalRoomStyle(*c.first, *c.second, c.flag1, c.flag2), c.roomType);
  }
  // A list that cannot be evaluated counts as class 0.
  EXPECT_EQ(calc.CalRoomStyle(Wall({Film(8.7)}), heavy, 0, 0), 1);
}

}  // namespace
