// The bound of a walk over a system's node tree. A sound tree is walked in
// fewer steps than the system has nodes; a damaged one (a parent loop, a node
// on two outlets) is left after that many steps instead of hanging.
#pragma once

#include "UnitSystem.h"

// Steps allowed for a walk over the system's tree: its node count; a node
// outside any system is bounded generously.
inline int TreeWalkLimit(const CUnitSystem* pSystem) {
  constexpr int kUnboundSystemLimit = 100000;
  return pSystem ? pSystem->GetEquipmentMapCount() : kUnboundSystemLimit;
}
