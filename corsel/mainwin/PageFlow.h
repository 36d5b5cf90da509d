// CPageFlow: the marks and locks of the main window's navigation column, and
// which step Next and Previous take, without any window. The main window hands
// it the page state, its five step flags and what the piping editor knows; it
// returns each navigation button's look and the flags afterwards, which
// RefreshButtonStatus then applies to the buttons.
#pragma once

#include "afx.h"

// The eight navigation buttons, top to bottom.
enum NavButton {
  NAV_PROJECT,
  NAV_DRAW,         // PIPING DRAWING
  NAV_INDOOR,       // INDOOR UNITS
  NAV_OUTDOOR,      // OUTDOOR UNITS
  NAV_CALCULATE,    // CALCULATION
  NAV_CONTROLLER,
  NAV_WIRING,
  NAV_RESULT,
  NAV_COUNT
};

// Marks of SetMainCheckNavagation.
enum NavMark { NAVMARK_CURRENT = 0, NAVMARK_AVAILABLE = 1, NAVMARK_LOCKED = 2 };

// The window's copies of the project's step flags (0 or 1).
struct CStepFlags {
  int m_bPipeDraw = 0;
  int m_bControlSelct = 0;
  int m_bElectricDraw = 0;
  int m_bResult = 0;
  int m_bEnd = 0;
  bool operator==(const CStepFlags& o) const {
    return m_bPipeDraw == o.m_bPipeDraw && m_bControlSelct == o.m_bControlSelct &&
           m_bElectricDraw == o.m_bElectricDraw && m_bResult == o.m_bResult && m_bEnd == o.m_bEnd;
  }
};

// What the piping editor knows of the current system; all false without an editor.
struct CEditorFacts {
  bool bNoEmptyPort = false;       // no empty outlet in the tree
  bool bDrawingFinished = false;   // no empty outlet and an outdoor model chosen
  bool bSystemCalculated = false;  // the current system's calculated flag
};

// How a navigation button looks.
struct CNavLook {
  bool bEnabled = true;
  bool bArrow = false;  // the arrow icon of the current step
  bool operator==(const CNavLook& o) const { return bEnabled == o.bEnabled && bArrow == o.bArrow; }
};

// The outcome of a refresh.
struct CPageFlowResult {
  bool bHideAll = false;     // state 0: every button hidden (ShowAllBtn with 0)
  CNavLook looks[NAV_COUNT];  // every navigation button afterwards
  CStepFlags flags;           // the flags afterwards
  // NEXT is shown on the project page only: it is the one way on from there
  // while PIPING DRAWING is locked (a new project). PREVIOUS stays hidden.
  bool bShowNext = false;
};

// What Next does in a page state.
enum NextStep {
  NEXT_NONE,
  NEXT_FROM_PROJECT,     // path question, m_bPipeDraw, then the piping page
  NEXT_FROM_PIPING,      // outdoor unit or piping check, m_bControlSelct, controller page
  NEXT_FROM_CONTROLLER,  // m_bElectricDraw, wiring page
  NEXT_FROM_WIRING,      // wiring check, m_bResult, results page
  NEXT_FROM_RESULTS,     // m_bEnd, end page
};

// The page command Previous runs in a page state.
enum PreviousStep { PREVIOUS_NONE, PREVIOUS_PROJECT, PREVIOUS_DRAW, PREVIOUS_CONTROLLER, PREVIOUS_WIRING, PREVIOUS_RESULTS };

class AFX_EXT_CLASS CPageFlow {
 public:
  // One button marked: its look and the flag it sets or clears.
  static void MarkButton(NavButton nButton, int nMark, CNavLook& look, CStepFlags& flags);
  // RefreshButtonStatus without windows: the looks before, the page state, the
  // flags and the editor's facts in; the looks and the flags after out.
  static CPageFlowResult Refresh(int nPage, const CStepFlags& flags, const CEditorFacts& facts,
                                 const CNavLook (&before)[NAV_COUNT]);
  // The navigation button a page state marks current; NAV_COUNT for none.
  static NavButton CurrentButton(int nPage);
  static NextStep Next(int nPage);
  // The states of the piping page: plain, with the indoor or outdoor unit's
  // dialog shown, after CALCULATION.
  static bool IsPipingPage(int nPage) { return Next(nPage) == NEXT_FROM_PIPING; }
  static PreviousStep Previous(int nPage);
};
