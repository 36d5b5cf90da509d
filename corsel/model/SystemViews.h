// What the model asks of the windows that show its systems. The model declares
// the services and the editors implement them; without the windows (headless
// use, most tests) nothing is registered and the model skips them.
#pragma once

#include "DiagramFwd.h"
#include "afxwin.h"

class CEquipmentMap;
class CMP2Map;
class CUnitSystem;

// A window or editor that shows one system of the project and keeps a pointer
// to it. It is listed from construction to destruction.
class AFX_EXT_CLASS HSystemView {
 public:
  HSystemView();
  virtual ~HSystemView();
  HSystemView(const HSystemView&) = delete;
  HSystemView& operator=(const HSystemView&) = delete;

  // The system is about to be deleted: a view that shows it shows none.
  virtual void ForgetSystem(CUnitSystem* pSystem) = 0;
  // The project was emptied: the view drops its picture and shows no system.
  virtual void ForgetProject() = 0;
};

// Tells every listed view, in the order they were made.
void ForgetSystemInViews(CUnitSystem* pSystem);
void ForgetProjectInViews();

// The piping diagram as the model's layouts and sums use it.
class AFX_EXT_CLASS HPipingDiagram {
 public:
  virtual ~HPipingDiagram() = default;
  // The pipe-label mode: 0 numbers and lengths, 1 sizes and lengths, other none.
  virtual int GetLabelMode() const = 0;
  // Puts a symbol into the diagram, which then owns it.
  virtual void AddSymbol(CEntity* pSymbol) = 0;
  // Takes a symbol out of the diagram, which deletes it.
  virtual void RemoveSymbol(CEntity* pSymbol) = 0;
  // Empties the diagram and its list of pipe lines.
  virtual void ClearDiagram() = 0;
  // The two-way joint that mirrors an AHU branch joint in the diagram, or null.
  virtual CMP2Map* FindMirrorJoint(CEquipmentMap* pAhuJoint) = 0;
  // The number the next outdoor unit gets.
  virtual int GetDefaultOutdoorNo() const = 0;
  // Works out the actual capacities of the system the diagram shows (the
  // water-series rule for a water-series outdoor unit).
  virtual void CalculateActualLoads(bool bWaterSeries) = 0;
};

// The piping editor, or null.
AFX_EXT_DATA extern HPipingDiagram* g_pPipingDiagram;
