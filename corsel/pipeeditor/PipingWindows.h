// What the piping editor asks of the windows around it: the main window's
// buttons and dialogs, the piping page, its palette and picture list, the
// system manager and the calculation result window. The piping editor's own
// floor answers what it knows (CPipingPageWindows: the piping page, its
// palette and picture list, the result window beside it); the main window
// registers its answers while it lives (SetPipingWindows). g_pPipingWindows
// points at the answers in force; where it is null every request does
// nothing and every question answers no, as for an editor without a main
// window.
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
  // Works the system manager's quantity and ratio texts out again from the
  // system being edited (after each change of its tree).
  virtual void RefreshSystemManagerStatus() {}
  // The calculation result window: whether it exists with its window, its
  // result lines, and placing it beside the system manager (shown or hidden
  // in turn).
  virtual bool HasResultWindow() const { return false; }
  virtual void ShowResult(const CStringArray& /*arLines*/) {}
  // The result window says that the run failed and why, above its lines.
  virtual void ShowFailedResult(const CString& /*szFailure*/, const CStringArray& /*arLines*/) {}
  virtual void ToggleResultWindow() {}
  // Edits of the tree: the main window's controller, wiring and results
  // pages wait until the design is completed again; the wiring diagram
  // gives up its symbols (the wiring page rebuilds them from the nodes), or
  // the one symbol of a node.
  virtual void ClearLaterPageFlags() {}
  virtual void ClearWiringDiagram() {}
  virtual void RemoveWiringSymbol(CEquipmentMap* /*pNode*/) {}
};

// The answers of the piping editor's own floor: the piping page (g_pDrawingDlg)
// with its palette and picture list, and the result window
// (g_pDrawShowDialog), shown and hidden by itself; the rest as without a main
// window.
class AFX_EXT_CLASS CPipingPageWindows : public HPipingWindows {
 public:
  bool IsPipingPageVisible() const override;
  bool IsPaletteCarrying() const override;
  void HidePictureList() override;
  bool HasResultWindow() const override;
  void ShowResult(const CStringArray& arLines) override;
  void ShowFailedResult(const CString& szFailure, const CStringArray& arLines) override;
  void ToggleResultWindow() override;
};

// The windows around the piping editor: the main window's answers while it
// has registered them, else the piping page's own (never null unless a test
// sets it so).
AFX_EXT_DATA extern HPipingWindows* g_pPipingWindows;
// Puts the main window's answers in force; null puts the piping page's own
// answers back.
AFX_EXT_API void SetPipingWindows(HPipingWindows* pWindows);
