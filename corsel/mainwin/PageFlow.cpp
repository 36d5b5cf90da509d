/*
 * Works out, without touching a window, how the navigation buttons look and where Next and
 * Previous lead from a page state. Refresh starts from copies of the caller's looks and flags,
 * marks the current page's button, makes the rest available, and then lets the editor's facts and
 * the zero flags lock buttons again. MarkButton changes look and flag together, so the order of
 * the marks decides the outcome. No state is kept between calls.
 */
#include "PageFlow.h"

namespace {

// The step flag that marking the button current sets and locking it clears;
// null for PROJECT and for the two buttons that follow the piping editor.
int* OwnFlag(NavButton nButton, CStepFlags& flags) {
  switch (nButton) {
    case NAV_DRAW:
    case NAV_INDOOR:
      return &flags.m_bPipeDraw;
    case NAV_CONTROLLER:
      return &flags.m_bControlSelct;
    case NAV_WIRING:
      return &flags.m_bElectricDraw;
    case NAV_RESULT:
      return &flags.m_bResult;
    default:
      return nullptr;
  }
}

}  // namespace

void CPageFlow::MarkButton(NavButton nButton, int nMark, CNavLook& look, CStepFlags& flags) {
  if (nButton < 0 || nButton >= NAV_COUNT) return;
  const bool bFollowsEditor = nButton == NAV_OUTDOOR || nButton == NAV_CALCULATE;
  int* pFlag = OwnFlag(nButton, flags);
  switch (nMark) {
    case NAVMARK_CURRENT:
      look = {true, true};
      if (pFlag != nullptr) *pFlag = 1;
      if (bFollowsEditor) flags.m_bPipeDraw = 1;
      break;
    case NAVMARK_AVAILABLE:
      look = {true, false};
      break;
    // Locking OUTDOOR or CALCULATE leaves m_bPipeDraw alone: Refresh locks these two for an
    // unfinished drawing, and the piping page itself must stay open meanwhile.
    case NAVMARK_LOCKED:
      look.bEnabled = false;
      if (bFollowsEditor) look.bArrow = false;
      if (pFlag != nullptr) *pFlag = 0;
      break;
    default:  // disabled, the icon kept
      look.bEnabled = false;
      if (pFlag != nullptr) *pFlag = 0;
      if (bFollowsEditor) flags.m_bPipeDraw = 0;
      break;
  }
}

NavButton CPageFlow::CurrentButton(int nPage) {
  switch (nPage) {
    case 1: return NAV_PROJECT;
    case 2: return NAV_DRAW;
    case 3: return NAV_CONTROLLER;
    case 4: return NAV_WIRING;
    case 5: return NAV_RESULT;
    case 7: return NAV_INDOOR;
    case 8: return NAV_OUTDOOR;
    case 9: return NAV_CALCULATE;
    default: return NAV_COUNT;
  }
}

CPageFlowResult CPageFlow::Refresh(int nPage, const CStepFlags& flags, const CEditorFacts& facts,
                                   const CNavLook (&before)[NAV_COUNT]) {
  CPageFlowResult r;
  r.flags = flags;
  for (int i = 0; i < NAV_COUNT; i++) r.looks[i] = before[i];
  if (nPage == 0) {
    r.bHideAll = true;
  } else {
    const NavButton nCurrent = CurrentButton(nPage);
    // A state without a button of its own, such as 6, keeps the looks from before; the flag locks
    // further down still apply to it.
    if (nCurrent != NAV_COUNT) {
      // The current button first, then the seven others available, in column order.
      MarkButton(nCurrent, NAVMARK_CURRENT, r.looks[nCurrent], r.flags);
      for (int i = 0; i < NAV_COUNT; i++)
        if (i != nCurrent) MarkButton(static_cast<NavButton>(i), NAVMARK_AVAILABLE, r.looks[i], r.flags);
    }
  }
  if (nPage == 1 || nPage == 2) {
    MarkButton(NAV_OUTDOOR, facts.bNoEmptyPort ? NAVMARK_AVAILABLE : NAVMARK_LOCKED, r.looks[NAV_OUTDOOR], r.flags);
    const bool bCalc = facts.bDrawingFinished && facts.bSystemCalculated;
    MarkButton(NAV_CALCULATE, bCalc ? NAVMARK_AVAILABLE : NAVMARK_LOCKED, r.looks[NAV_CALCULATE], r.flags);
  }
  // The flag locks come last so that they win over the available marks. On page 3 with only
  // m_bPipeDraw set, marking the controller current has already raised m_bControlSelct, so that
  // button stays open, while wiring and results, whose flags are still 0, are locked.
  if (r.flags.m_bPipeDraw == 0)
    for (NavButton n : {NAV_DRAW, NAV_INDOOR, NAV_OUTDOOR, NAV_CALCULATE}) MarkButton(n, NAVMARK_LOCKED, r.looks[n], r.flags);
  if (r.flags.m_bControlSelct == 0) MarkButton(NAV_CONTROLLER, NAVMARK_LOCKED, r.looks[NAV_CONTROLLER], r.flags);
  if (r.flags.m_bElectricDraw == 0) MarkButton(NAV_WIRING, NAVMARK_LOCKED, r.looks[NAV_WIRING], r.flags);
  if (r.flags.m_bResult == 0) MarkButton(NAV_RESULT, NAVMARK_LOCKED, r.looks[NAV_RESULT], r.flags);
  // NEXT is offered wherever Next leads on (project, piping, controller,
  // wiring and results pages): without it the controller, wiring and results
  // steps could never be opened, since only Next opens them.
  r.bShowNext = nPage == 1 || nPage == 2 || nPage == 3 || nPage == 4 || nPage == 5 || nPage == 7 || nPage == 8 ||
                nPage == 9;
  return r;
}

NextStep CPageFlow::Next(int nPage) {
  switch (nPage) {
    case 1: return NEXT_FROM_PROJECT;
    case 2:
    case 7:
    case 8:
    case 9: return NEXT_FROM_PIPING;
    case 3: return NEXT_FROM_CONTROLLER;
    case 4: return NEXT_FROM_WIRING;
    case 5: return NEXT_FROM_RESULTS;
    default: return NEXT_NONE;
  }
}

// States 7, 8 and 9 share the piping page's Next step but have no Previous step; 6 goes back to
// the results.
PreviousStep CPageFlow::Previous(int nPage) {
  switch (nPage) {
    case 2: return PREVIOUS_PROJECT;
    case 3: return PREVIOUS_DRAW;
    case 4: return PREVIOUS_CONTROLLER;
    case 5: return PREVIOUS_WIRING;
    case 6: return PREVIOUS_RESULTS;
    default: return PREVIOUS_NONE;
  }
}
