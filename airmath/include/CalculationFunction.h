// CCalculationFunction: the 24 hourly cooling-load components (W) of one room on
// the design day by the harmonic method: walls, roofs, floors over outdoor air,
// windows, skylights, partitions, lighting, people and equipment. Entry h of every
// output belongs to solar time h:00.
#pragma once

#include "afx.h"

class CSunRadiation;

// One record of a wall, roof or floor, listed from the room outward: record 0 the
// inside surface film, then the material layers, the last the outside film.
struct WALLSTRUCT {
  double thickness;     // m; 0 for a surface film
  double conductivity;  // W/(m·K); for a film the surface coefficient W/(m²·K)
  double density;       // kg/m³; 0 marks a surface film
  double specificHeat;  // kJ/(kg·K)
  double correction;    // factor on the conductivity in the layer resistance
};

typedef CArray<WALLSTRUCT, WALLSTRUCT> CWallStructArray;

class AFX_EXT_CLASS CCalculationFunction {
 public:
  // The sun radiation is the project's; it is not owned.
  CCalculationFunction(int roomType, CSunRadiation* pSunRadiation);
  CCalculationFunction(const CCalculationFunction&) = default;
  CCalculationFunction& operator=(const CCalculationFunction&) = default;
  virtual ~CCalculationFunction();

  // Heat-transfer coefficient K and, per harmonic 1..12 (entry m−1), the wall's
  // response. FALSE, with nothing written, for a list of fewer than three records
  // or a record whose conductivity or correction is 0.
  BOOL CalWallAttribute(const CWallStructArray& layers, double& K, double* amplitudeFactor,
                        double* decrement, double* phaseLag, double* timeLag,
                        double* matrixAmplitudeFactor, double* matrixPhase,
                        double* surfaceFactor, double* surfacePhase);
  // Room type 0, 1 or 2 from the classes of two constructions; a non-zero flag
  // forces its construction's class to 0, and so does a list the wall response refuses.
  int CalRoomStyle(const CWallStructArray& first, const CWallStructArray& second, int flag1,
                   int flag2);

  // Envelope loads. Orientation k as in CSunRadiation, azimuth in radians, areas m²,
  // K W/(m²·K), temperatures °C. A list the wall response refuses leaves out untouched.
  void CalWallLoad(double area, int orientation, double indoorTemperature, double absorptance,
                   const CWallStructArray& layers, double K, double* out);
  void CalAnyWallLoad(double area, double azimuth, double indoorTemperature, double absorptance,
                      const CWallStructArray& layers, double* out);
  void CalRoofLoad(double area, double indoorTemperature, double absorptance,
                   const CWallStructArray& layers, double* out);
  void CalHangFloorLoad(double area, double indoorTemperature, double absorptance,
                        const CWallStructArray& layers, double* out);
  void CalWinHeatConductionLoad(double area, double indoorTemperature,
                                const CWallStructArray& layers, double* out);
  void CalWinHeatConductionLoad(double area, double K, double indoorTemperature, double* out);
  // Solar gain through a window (dimensions m) with overhang and fin shading.
  void CalWinHeatRadiationLoad(int orientation, double height, double width, double overhangDepth,
                               double finDepth, double overhangGap, double finGap,
                               int shadingFlag, double* out);
  void CalAnyWinHeatRadiationLoad(double azimuth, double height, double width, int shadingFlag,
                                  double* out);
  void CalRoofWinHeatRadiationLoad(double area, int shadingFlag, double* out);
  // Partition to a neighbouring space at base + difference; one value for every hour.
  void CalInLoad(double K, double area, double indoorTemperature, double temperatureDifference,
                 double baseTemperature, double* out);
  // Outdoor air temperature through the room response of the given heat kind.
  void CalInLoad24(int kind, double area, double K, double indoorTemperature, double* out);
  // Internal gains (W per hour) spread over the day by the room's load factors.
  void CalLightLoad(double* gain, double* out);
  void CalEquipLoad(double* gain, double* out);
  void CalBodyLoad(double* gain, double* out);
  // Sunlit and shaded parts (m²) of a window in each hour.
  void CalWindowShadeArea(int orientation, double height, double width, double overhangDepth,
                          double finDepth, double overhangGap, double finGap, double* sunlit,
                          double* shaded);

  int roomType;
  CSunRadiation* pSunRadiation;

 private:
  // Mean and 12 harmonics (amplitude, phase) of a 24-hour series.
  void Fourierism(const double* in, double* amplitude, double* phase, double& mean);
  void ComplexCalculate(double x, double y, double& modulus, double& argument);
  // The series through the room response of kind, and through a wall when
  // amplitudeFactor and phaseLag are given.
  void Synthesize(const double* series, int kind, const double* amplitudeFactor,
                  const double* phaseLag, double* filtered);
  // The envelope load of a sol-air series through the wall of layers.
  void EnvelopeLoad(const double* solAir, int kind, const double* amplitudeFactor,
                    const double* phaseLag, double K, double area, double indoorTemperature,
                    double* out);
  void Convolve(int kind, const double* gain, double* out);
};
