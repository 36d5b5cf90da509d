// What the piping editor asks of the windows around it: the main window's
// buttons, the piping page, its palette and picture list, the system manager
// and the calculation result window. The main window's floor implements it
// (g_pPipingWindows points at its implementation); with null every request
// does nothing and every question answers no, as for an editor without a
// main window.
#pragma once

#include "afxwin.h"

class CEquipmentMap;

class AFX_EXT_CLASS HPipingWindows {
 public:
  virtual ~HPipingWindows() = default;
  // False while the main window is still creating its pages: the piping page
  // then does nothing when it is shown or hidden.
  virtual bool IsMainWindowReady() const { return true; }
  // Runs the new-system dialog over the main window; IDOK with its name,
  // contents, refrigerant and series, or IDCANCEL.
  virtual int AskNewSystem(CString& /*szName*/, CString& /*szContents*/, CString& /*szRefrigerant*/,
                           CString& /*szSeries*/) {
    return IDCANCEL;
  }
  // Re-enables and re-colours the main window's navigation buttons.
  virtual void RefreshButtonStatus() {}
  // The main window's piping page is shown.
  virtual bool IsPipingPageVisible() const { return false; }
  // The palette has an item picked up for placing (the drag cursor shows).
  virtual bool IsPaletteCarrying() const { return false; }
  // Hides the palette's picture list when it exists.
  virtual void HidePictureList() {}
  // The system manager: refills its list, shows or hides it, shows it when
  // hidden and hides it when shown, sets its quantity and ratio texts.
  virtual void ShowUnitSystem() {}
  virtual void ShowSystemManager(bool /*bShow*/) {}
  virtual void ToggleSystemManager() {}
  virtual void SetSystemManagerTexts(const CString& /*szQuantity*/, const CString& /*szRatio*/) {}
  // The calculation result window: whether it exists with its window, its
  // result lines, and placing it beside the system manager (shown or hidden
  // in turn).
  virtual bool HasResultWindow() const { return false; }
  virtual void ShowResult(const CStringArray& /*arLines*/) {}
  virtual void ToggleResultWindow() {}
  // Edits of the tree: the main window's controller, wiring and results
  // pages wait until the design is completed again; the wiring diagram
  // gives up its symbols (the wiring page rebuilds them from the nodes), or
  // the one symbol of a node.
  virtual void ClearLaterPageFlags() {}
  virtual void ClearWiringDiagram() {}
  virtual void RemoveWiringSymbol(CEquipmentMap* /*pNode*/) {}
};

// The windows around the piping editor, or null.
AFX_EXT_DATA extern HPipingWindows* g_pPipingWindows;
