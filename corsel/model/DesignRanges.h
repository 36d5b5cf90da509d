// The ranges the project page takes for the design conditions as a person
// types them: the temperatures in °C, the cooling indoor relative humidity
// in %. The page's checks and the reading of a project file both take them
// from here, so that a file never brings in a value the page would refuse.
#pragma once

struct SDesignRange {
  double dbLow;
  double dbHigh;
};

namespace design_ranges {
inline constexpr SDesignRange kSummerDry{-5, 55};
inline constexpr SDesignRange kSummerWet{-5, 55};
inline constexpr SDesignRange kWinterDry{-30, 30};
inline constexpr SDesignRange kWinterWet{-30, 30};
inline constexpr SDesignRange kCoolTemp{16, 32};
inline constexpr SDesignRange kCoolWet{11.5, 29};
inline constexpr SDesignRange kHeatTemp{15, 27};
inline constexpr SDesignRange kHeatWet{15, 27};
inline constexpr SDesignRange kInletWater{7, 45};  // cooling and heating
inline constexpr SDesignRange kCoolRH{30, 80};
}  // namespace design_ranges
