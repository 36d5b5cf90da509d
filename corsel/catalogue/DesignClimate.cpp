/*
 * Holds the two registered reader functions and passes each climate or pressure request to them,
 * answering with defaults while none is registered.
 */
#include "DesignClimate.h"

#include "Units.h"

namespace {

DesignClimateReader g_pfnDesignClimate = nullptr;
DesignPressureReader g_pfnDesignPressure = nullptr;

}  // namespace

void SetDesignClimateReaders(DesignClimateReader pfnClimate, DesignPressureReader pfnPressure) {
  g_pfnDesignClimate = pfnClimate;
  g_pfnDesignPressure = pfnPressure;
}

SDesignClimate GetDesignClimate() { return g_pfnDesignClimate ? g_pfnDesignClimate() : SDesignClimate(); }

double GetDesignPressure() { return g_pfnDesignPressure ? g_pfnDesignPressure() : 101325; }

double DesignCelsius(double SDesignClimate::*pField) {
  const SDesignClimate climate = GetDesignClimate();
  // Without a project the result is 0 °C itself, not 0 °F converted.
  return climate.bProject ? FahrenheitToCelsius(climate.*pField) : 0;
}
