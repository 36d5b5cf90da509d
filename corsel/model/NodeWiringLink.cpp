// The nodes' UpdateElectricEntity: the wiring diagram's registered answers
// (NodeWiring.h), nothing without them.
#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "InUnitMap.h"
#include "MSMap.h"
#include "NodeWiring.h"
#include "OutUnitMap.h"

namespace {

HWiringSymbols* g_pWiringSymbols = nullptr;

// TNode stays the concrete node class, so the matching HWiringSymbols overload is chosen at
// compile time; a reference to the nodes' common base would match none of them.
template <class TNode>
void UpdateWiringSymbol(TNode& node) {
  if (g_pWiringSymbols != nullptr) g_pWiringSymbols->UpdateElectricEntity(node);
}

}  // namespace

// Only the pointer is kept, so the object must outlive its registration; a later call replaces it.
void SetWiringSymbols(HWiringSymbols* pSymbols) { g_pWiringSymbols = pSymbols; }

void CAHUBoxMap::UpdateElectricEntity() { UpdateWiringSymbol(*this); }

void CAHUMap::UpdateElectricEntity() { UpdateWiringSymbol(*this); }

void CInUnitMap::UpdateElectricEntity() { UpdateWiringSymbol(*this); }

void CMSMap::UpdateElectricEntity() { UpdateWiringSymbol(*this); }

void COutUnitMap::UpdateElectricEntity() { UpdateWiringSymbol(*this); }
