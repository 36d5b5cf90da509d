// The drawing compositions of the document. Until the symbols are drawn, each
// composition checks what it needs and ends an empty drawing.
#include "AHUGeoPlotter.h"
#include "DwgDocument.h"
#include "EquipmentMap.h"
#include "UnitSystem.h"

namespace {

// A system the compositions can draw: its node 0 is the outdoor unit.
bool HasOutdoorRoot(CUnitSystem* pSystem) {
  if (pSystem == nullptr || pSystem->GetEquipmentMapCount() < 1) return false;
  CEquipmentMap* pRoot = pSystem->GetEquipmentMap(0);
  return pRoot != nullptr && pRoot->m_nStyle == 0;
}

}  // namespace

void CDwgDocument::MakePipingDrawing() {
  if (m_pWriter == nullptr || !HasOutdoorRoot(m_pSystem)) return;
  CAHUGeoPlotter plotter;
  FinishDrawing(&plotter, AfxGetMainWnd());
}

void CDwgDocument::MakeWiringDrawing() {
  if (m_pWriter == nullptr || !HasOutdoorRoot(m_pSystem)) return;
  CAHUGeoPlotter plotter;
  FinishDrawing(&plotter, nullptr);
}
