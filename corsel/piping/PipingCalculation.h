// The piping calculation of the system the piping editor shows, without the
// editor: the checks and size helpers that walk the current system's tree.
// The piping editor derives from it, so they are members of the editor; the
// editor's windows are reached through a small view interface, which is null
// when the calculation runs headless.
#pragma once

#include "afx.h"
#include "afxtempl.h"

class CEquipmentMap;
class CUnitSystem;
struct PIPESIZE;

// What the calculation asks of the editor's windows.
class AFX_EXT_CLASS HPipingCalcView {
 public:
  virtual ~HPipingCalcView() = default;
  // True while the property dialog of a symbol of the diagram is visible.
  virtual bool IsEditDlgVisible() const = 0;
};

class AFX_EXT_CLASS CPipingCalculation {
 public:
  CPipingCalculation() = default;
  CPipingCalculation(const CPipingCalculation&) = delete;
  CPipingCalculation& operator=(const CPipingCalculation&) = delete;
  virtual ~CPipingCalculation() = default;

  // The outdoor design temperatures of the project allow the fresh-air
  // units of the system: the product data's condition over "odu_dry_s" and
  // "odu_dry_w" (°C) evaluates above 0. True without fresh-air units or
  // without a condition; false when it cannot be evaluated.
  bool IsFitConnectFreshUnitCondition();
  // Indoor units of the catalogue kind "2nd DC IDU" are all or none of the
  // system's indoor units.
  bool isFitIDUKindMatching();
  // Every pipe of a box, kit or AHU branch joint, every kit outlet pipe and
  // every branch joint's pipes are at least 0.5 m long; at the first shorter
  // one the message names its pipe number (shown when bShow is set) and the
  // result is 0.
  int CalAllPipeMustBeLessThan0_5M(int bShow);
  // A property dialog of a diagram symbol is open; never when headless.
  bool isHaveEditDlgVisiual();
  // The first pipe of each AHU system gets at most the gas size of the pipe
  // above it. Always 1.
  int CheckFirstPipeDNMustBeLessUpStreamDN();
  // Raises the node's pipe to the sizes and carries the demand up to the pipe
  // below the mode-selection box above, each parent one step larger than
  // what it has to carry beyond its own size.
  void AmplifyPipeToMS(CEquipmentMap* pNode, CString szGas, CString szLiquid);
  // The node on the way up whose parent is a mode-selection box; null when
  // the top of the tree comes first.
  CEquipmentMap* FindMp2LinkToMs(CEquipmentMap* pNode);
  // Shrinks by one step each size of a branch joint that is larger than that
  // size on both its outlets, for the joint and the joints below it.
  void CheckMP2PipeToInMap(CEquipmentMap* pNode);

  CUnitSystem* m_pUnitSystem = nullptr;       // the edited system, not owned
  HPipingCalcView* m_pCalcView = nullptr;     // the editor's windows; null when headless

 private:
  void CheckMP2PipeToInMap(CEquipmentMap* pNode, int& nSteps);
};

// The pipe-size rows (in table order, each once) whose size is the liquid
// size of a pipe of the system that has bends; the list is left as it was
// without translation object or project.
AFX_EXT_API void AnalysisUserBendPipe(CUnitSystem* pSystem, CArray<PIPESIZE, const PIPESIZE&>& arSizes);
