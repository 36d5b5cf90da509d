// Airmath: moist-air states, supply air, sun radiation and hourly load components.
#pragma once

#include "AirState.h"
#include "CalculationFunction.h"
#include "ComplexNum.h"
#include "RoomHeatAttribute.h"
#include "SunRadiation.h"
#include "SupplyAirState.h"
