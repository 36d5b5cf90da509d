/*
 * Turns a room type and a heat kind into the figures that describe how a heat gain becomes room
 * load: twelve amplitude divisors with their phase delays, and 24 load factors. The constructor
 * does all the work. It loads the response of five surfaces and the shares of the gain each one
 * takes, adds an immediate convective path as a sixth, and blends the six by weight. The phase
 * side is blended as vectors, the load factors as a plain weighted sum.
 */
#include "RoomHeatAttribute.h"

#include <cmath>

#include "ComplexNum.h"

namespace {

// How one surface passes on the radiant heat it receives, in two forms: decrement and lag, read
// together at the same index, feed the vector sum, while release feeds the load factors.
struct SurfaceResponse {
  // Used as a divisor of the amplitude, so it must not be zero; the tables hold values above 1
  // that grow with the index.
  double decrement[12];
  // Angle in radians, passed straight to cos and sin. The table values stay between 0 and 0.95,
  // below pi/2.
  double lag[12];
  // Part of the heat given off at each of 24 steps, step 0 being the first.
  double release[24];
};

// Response of surfaces 1 to 3 for room types 0, 1 and 2.
const SurfaceResponse kRoomSurfaces[3][3] = {
    {
     // room type 0, surface 1
     {{
        1.389272, 1.560446, 1.690887, 1.80178, 1.902418, 1.995813,
        2.0831, 2.165043, 2.242345, 2.315649, 2.385509, 2.452384,
      },
      {
        0.261133, 0.313689, 0.349961, 0.379055, 0.402997, 0.422669,
        0.438994, 0.452799, 0.464715, 0.475188, 0.484528, 0.492951,
      },
      {
        0.063375, 0.538739, 0.093683, 0.052042, 0.036279, 0.028091,
        0.022959, 0.019396, 0.016782, 0.01479, 0.013224, 0.011957,
        0.010904, 0.010007, 0.009227, 0.008538, 0.00792, 0.007361,
        0.00685, 0.00638, 0.005947, 0.005546, 0.005174, 0.004828,
      }},
     // room type 0, surface 2
     {{
        1.52, 1.767544, 1.963873, 2.132929, 2.284223, 2.422721,
        2.551408, 2.672254, 2.786638, 2.895572, 2.999825, 3.1,
      },
      {
        0.3, 0.360566, 0.401515, 0.433359, 0.459788, 0.482575,
        0.502719, 0.520848, 0.53738, 0.552613, 0.566765, 0.58,
      },
      {
        0.05, 0.499999, 0.057451, 0.050557, 0.04449, 0.039151,
        0.034453, 0.030319, 0.02668, 0.023479, 0.020661, 0.018182,
        0.016, 0.01408, 0.01239, 0.010904, 0.009595, 0.008444,
        0.007431, 0.006539, 0.005754, 0.005064, 0.004456, 0.003921,
      }},
     // room type 0, surface 3
     {{
        1.45, 1.66245, 1.8306, 1.975199, 2.10448, 2.222734,
        2.332542, 2.435601, 2.533102, 2.625917, 2.71471, 2.8,
      },
      {
        0.28, 0.338022, 0.377388, 0.408068, 0.433573, 0.455591,
        0.475077, 0.492629, 0.508649, 0.523419, 0.53715, 0.55,
      },
      {
        0.06, 0.519998, 0.057275, 0.04983, 0.043352, 0.037716,
        0.032813, 0.028547, 0.024836, 0.021607, 0.018798, 0.016355,
        0.014229, 0.012379, 0.01077, 0.00937, 0.008152, 0.007092,
        0.00617, 0.005368, 0.00467, 0.004063, 0.003535, 0.003075,
      }},
    },
    {
     // room type 1, surface 1
     {{
        1.718143, 2.125891, 2.464641, 2.765152, 3.040093, 3.296238,
        3.537739, 3.767373, 3.987113, 4.198421, 4.402422, 4.6,
      },
      {
        0.36, 0.446652, 0.506712, 0.554161, 0.594005, 0.628677,
        0.659566, 0.687548, 0.713213, 0.736982, 0.759166, 0.78,
      },
      {
        0.04, 0.420001, 0.059899, 0.053909, 0.048518, 0.043666,
        0.0393, 0.03537, 0.031833, 0.028649, 0.025784, 0.023206,
        0.020885, 0.018797, 0.016917, 0.015225, 0.013703, 0.012333,
        0.011099, 0.009989, 0.00899, 0.008091, 0.007282, 0.006554,
      }},
     // room type 1, surface 2
     {{
        1.9, 2.401176, 2.815315, 3.181439, 3.515556, 3.826197,
        4.118583, 4.396202, 4.661521, 4.916375, 5.162165, 5.4,
      },
      {
        0.4, 0.493599, 0.5582, 0.6091, 0.651757, 0.688818,
        0.721792, 0.751629, 0.778969, 0.804267, 0.827859, 0.85,
      },
      {
        0.035, 0.379999, 0.060211, 0.054792, 0.049861, 0.045373,
        0.04129, 0.037574, 0.034192, 0.031115, 0.028314, 0.025766,
        0.023447, 0.021337, 0.019417, 0.017669, 0.016079, 0.014632,
        0.013315, 0.012117, 0.011026, 0.010034, 0.009131, 0.008309,
      }},
     // room type 1, surface 3
     {{
        1.8, 2.253322, 2.629726, 2.963521, 3.268834, 3.553214,
        3.82129, 4.076155, 4.320007, 4.554475, 4.78081, 5.0,
      },
      {
        0.38, 0.470933, 0.533904, 0.583626, 0.62536, 0.661665,
        0.694001, 0.723285, 0.75014, 0.775007, 0.798211, 0.82,
      },
      {
        0.04, 0.4, 0.059859, 0.054172, 0.049026, 0.044368,
        0.040153, 0.036339, 0.032887, 0.029762, 0.026935, 0.024376,
        0.02206, 0.019965, 0.018068, 0.016352, 0.014798, 0.013392,
        0.01212, 0.010969, 0.009927, 0.008984, 0.00813, 0.007358,
      }},
    },
    {
     // room type 2, surface 1
     {{
        1.651151, 2.16246, 2.631589, 3.075268, 3.500934, 3.912776,
        4.313465, 4.704849, 5.088274, 5.464765, 5.835125, 6.2,
      },
      {
        0.4, 0.501532, 0.572486, 0.628836, 0.676338, 0.7178,
        0.754834, 0.788454, 0.81935, 0.848013, 0.874803, 0.9,
      },
      {
        0.03, 0.360001, 0.058075, 0.053429, 0.049155, 0.045222,
        0.041605, 0.038276, 0.035214, 0.032397, 0.029805, 0.027421,
        0.025227, 0.023209, 0.021352, 0.019644, 0.018073, 0.016627,
        0.015297, 0.014073, 0.012947, 0.011911, 0.010958, 0.010082,
      }},
     // room type 2, surface 2
     {{
        2.1, 2.801638, 3.404419, 3.950817, 4.458783, 4.938084,
        5.394789, 5.833002, 6.255665, 6.664976, 7.062638, 7.45,
      },
      {
        0.45, 0.554284, 0.626157, 0.682736, 0.730119, 0.771265,
        0.807857, 0.840955, 0.871273, 0.899319, 0.925466, 0.95,
      },
      {
        0.025, 0.320002, 0.057499, 0.053474, 0.049731, 0.04625,
        0.043012, 0.040001, 0.037201, 0.034597, 0.032175, 0.029923,
        0.027828, 0.02588, 0.024069, 0.022384, 0.020817, 0.01936,
        0.018005, 0.016744, 0.015572, 0.014482, 0.013468, 0.012526,
      }},
     // room type 2, surface 3
     {{
        1.95, 2.573585, 3.113949, 3.606496, 4.066288, 4.501558,
        4.91744, 5.317414, 5.703981, 6.079016, 6.443971, 6.8,
      },
      {
        0.42, 0.522685, 0.594027, 0.650475, 0.697929, 0.73926,
        0.776108, 0.809509, 0.840162, 0.868564, 0.895083, 0.92,
      },
      {
        0.03, 0.339999, 0.057617, 0.053296, 0.049299, 0.045602,
        0.042181, 0.039018, 0.036091, 0.033385, 0.030881, 0.028565,
        0.026422, 0.024441, 0.022608, 0.020912, 0.019344, 0.017893,
        0.016551, 0.01531, 0.014161, 0.013099, 0.012117, 0.011208,
      }},
    },
};
// Surface 4, the same for every room type.
const SurfaceResponse kSurface4 = {
    {
        1.2, 1.299443, 1.379184, 1.448332, 1.510538, 1.56772,
        1.621035, 1.671249, 1.718901, 1.764387, 1.808007, 1.85,
    },
    {
        0.12, 0.154947, 0.179935, 0.200072, 0.217231, 0.232337,
        0.245926, 0.258338, 0.269806, 0.280494, 0.290527, 0.3,
    },
    {
        0.08, 0.72, 0.060023, 0.042016, 0.029411, 0.020588,
        0.014412, 0.010088, 0.007062, 0.004943, 0.00346, 0.002422,
        0.001696, 0.001187, 0.000831, 0.000582, 0.000407, 0.000285,
        0.000199, 0.00014, 0.000098, 0.000068, 0.000048, 0.000034,
    }};
// Surface 5, the same for every room type.
const SurfaceResponse kSurface5 = {
    {
        1.000843, 1.003334, 1.007453, 1.013188, 1.020532, 1.029478,
        1.040023, 1.052161, 1.065891, 1.081207, 1.098109, 1.116593,
    },
    {
        0.043, 0.057253, 0.06769, 0.07623, 0.083589, 0.090127,
        0.096051, 0.101497, 0.106557, 0.111296, 0.115764, 0.12,
    },
    {
        0.011432, 0.987031, 0.001535, 0.0015352637125472025, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
        0.0, 0.0, 0.0, 0.0, 0.0, 0.0,
    }};

// How a heat kind splits its gain. In each table row the five surface shares add up to 1, and so
// do radiant and convective, so the six path weights together make 1. For people, surface 1 weighs
// 0.3 * 0.55 = 0.165, all surfaces 0.55 and convection 0.45. A changed row must keep both sums, or
// the load no longer matches the gain.
struct HeatKindShares {
  double surface[5];
  double radiant;
  double convective;
};

// Shares of the five surfaces in the radiant part, and the radiant and convective
// parts, by heat kind.
const HeatKindShares kHeatKinds[13] = {
    {{0.2, 0.2, 0.6, 0, 0}, 0.63, 0.37},         // 0 outside wall
    {{0.35, 0, 0.5, 0.1, 0.05}, 0.84, 0.16},     // 1 roof
    {{0.35, 0, 0.5, 0.1, 0.05}, 0.67, 0.33},     // 2 lighting
    {{0.3, 0.1, 0.5, 0.05, 0.05}, 0.55, 0.45},   // 3 people
    {{0.2, 0.25, 0.45, 0.05, 0.05}, 0.25, 0.75}, // 4 equipment
    {{0, 0.35, 0.5, 0.1, 0.05}, 0.63, 0.37},     // 5 floor over outdoor air
    {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},       // 6 window conduction
    {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},       // 7 window direct solar, shaded
    {{0.2, 0.15, 0.65, 0, 0}, 0.63, 0.37},       // 8 window diffuse solar, shaded
    {{0.8, 0.05, 0.15, 0, 0}, 1.0, 0},           // 9 window direct solar, unshaded
    {{0.2, 0.15, 0.65, 0, 0}, 1.0, 0},           // 10 window diffuse solar, unshaded
    {{0.35, 0, 0.5, 0.1, 0.05}, 1.0, 0},         // 11 skylight solar, unshaded
    {{0.35, 0, 0.5, 0.1, 0.05}, 0.63, 0.37},     // 12 skylight solar, shaded
};

// The pointers carry no sizes: decrement and lag must have room for 12 values and release for 24.
void CopySurface(const SurfaceResponse& from, double* decrement, double* lag, double* release) {
  for (int n = 0; n < 12; ++n) {
    decrement[n] = from.decrement[n];
    lag[n] = from.lag[n];
  }
  for (int j = 0; j < 24; ++j) release[j] = from.release[j];
}

}  // namespace

// A room type outside 0 to 2 falls back to 0, whereas the heat kind is stored as given and judged
// by InitCalculate. The zeros set in the initializer list matter, because the fallback below fills
// in only the entries that differ from zero.
CRoomHeatAttribute::CRoomHeatAttribute(int roomType_, int heatKind_)
    : amplitudeDivisor{},
      phaseDelay{},
      loadFactor{},
      roomType(roomType_ >= 0 && roomType_ <= 2 ? roomType_ : 0),
      heatKind(heatKind_),
      surfaceShare{},
      radiantShare(0),
      convectiveShare(0),
      surfaceDecrement{},
      surfaceLag{},
      releaseFactor{} {
  // An unknown heat kind is turned down before anything is written, so the arrays are still all
  // zero here.
  if (!InitCalculate()) {
    // Unknown heat kind: the gain becomes load at once.
    for (int n = 0; n < 12; ++n) amplitudeDivisor[n] = 1;
    // The other 23 factors and the phase delays stay 0, which means no spreading and no delay.
    loadFactor[0] = 1;
  }
}

// Returns 1 when the results are filled in and 0 for a room type or heat kind out of range. Both
// loaders must run before the loops, which read their arrays and shares; the order between the two
// loaders does not matter.
int CRoomHeatAttribute::InitCalculate() {
  if (roomType < 0 || roomType > 2 || heatKind < 0 || heatKind > 12) return 0;
  if (!GetRoomReleaseHeatPara() || !GetRoomPjAndBf()) return 0;

  const double R = radiantShare;
  const double C = convectiveShare;
  for (int n = 0; n < 12; ++n) {
    // Each path is a vector of length weight / decrement at the angle of its lag. The sum starts
    // with the convective path at index 5, whose weight is C alone, without a surface share.
    double x = C * std::cos(surfaceLag[5][n]) / surfaceDecrement[5][n];
    double y = C * std::sin(surfaceLag[5][n]) / surfaceDecrement[5][n];
    for (int k = 0; k < 5; ++k) {
      // Adding components rather than lengths lets paths with different lags partly cancel, as
      // sine waves of one frequency do.
      x += surfaceShare[k] * R * std::cos(surfaceLag[k][n]) / surfaceDecrement[k][n];
      y += surfaceShare[k] * R * std::sin(surfaceLag[k][n]) / surfaceDecrement[k][n];
    }
    double modulus, argument;
    ComplexCalculate(x, y, modulus, argument);
    // The divisor is the inverse of the combined length, so dividing an amplitude by it gives the
    // damped one. All lags lie below pi/2 and the weights are not negative, so x stays positive
    // and modulus is not zero. Room type 0, heat kind 0, n = 0 gives x of about 0.787 and y of
    // about 0.120, hence a modulus near 0.796 and a divisor near 1.256.
    amplitudeDivisor[n] = 1 / modulus;
    // In radians; the same example gives about 0.151.
    phaseDelay[n] = argument;
  }
  for (int j = 0; j < 24; ++j) {
    // Same weights as above, but summed directly. For room type 0 and heat kind 0, factor 0 is
    // 0.37 * 1 + 0.126 * 0.063375 + 0.126 * 0.05 + 0.378 * 0.06, about 0.407, where 0.126 is 0.2 *
    // 0.63 and 0.378 is 0.6 * 0.63.
    loadFactor[j] = C * releaseFactor[5][j];
    for (int k = 0; k < 5; ++k) loadFactor[j] += surfaceShare[k] * R * releaseFactor[k][j];
  }
  return 1;
}

// Fills rows 0 to 4 with surfaces 1 to 5 and row 5 with the convective path. Only the first three
// rows depend on the room type.
int CRoomHeatAttribute::GetRoomReleaseHeatPara() {
  if (roomType < 0 || roomType > 2) return 0;
  for (int s = 0; s < 3; ++s)
    CopySurface(kRoomSurfaces[roomType][s], surfaceDecrement[s], surfaceLag[s], releaseFactor[s]);
  CopySurface(kSurface4, surfaceDecrement[3], surfaceLag[3], releaseFactor[3]);
  CopySurface(kSurface5, surfaceDecrement[4], surfaceLag[4], releaseFactor[4]);
  // The convective path releases everything at once.
  for (int n = 0; n < 12; ++n) {
    // Decrement 1 and lag 0 make this path add exactly C to x and nothing to y, so it needs no
    // separate formula.
    surfaceDecrement[5][n] = 1;
    surfaceLag[5][n] = 0;
  }
  // A single 1 at step 0 puts the convective part into the first load factor only.
  for (int j = 0; j < 24; ++j) releaseFactor[5][j] = j == 0 ? 1 : 0;
  return 1;
}

// Copies the shares of the heat kind into the members. The range check keeps the index inside the
// 13 table rows.
int CRoomHeatAttribute::GetRoomPjAndBf() {
  if (heatKind < 0 || heatKind > 12) return 0;
  const HeatKindShares& shares = kHeatKinds[heatKind];
  for (int k = 0; k < 5; ++k) surfaceShare[k] = shares.surface[k];
  radiantShare = shares.radiant;
  convectiveShare = shares.convective;
  return 1;
}

// Uses the same conversion as CComplexNum, so the argument runs from 0 to 2 pi; the sums formed in
// InitCalculate stay in the first quadrant.
void CRoomHeatAttribute::ComplexCalculate(double x, double y, double& modulus, double& argument) {
  ComplexModulusArgument(x, y, modulus, argument);
}
