// The navigation column's marks and locks, and Next and Previous, over every
// page state and the step flags, without windows.
#include <gtest/gtest.h>

#include <string>

#include "PageFlow.h"

namespace {

CStepFlags Flags(int nPipe, int nControl, int nWiring, int nResult, int nEnd = 0) {
  CStepFlags f;
  f.m_bPipeDraw = nPipe;
  f.m_bControlSelct = nControl;
  f.m_bElectricDraw = nWiring;
  f.m_bResult = nResult;
  f.m_bEnd = nEnd;
  return f;
}

// The looks as a text, one letter per button: C current (enabled with the
// arrow), A available, L locked without arrow, K locked keeping the arrow.
std::string Looks(const CNavLook (&looks)[NAV_COUNT]) {
  std::string s;
  for (const CNavLook& l : looks) s += l.bEnabled ? (l.bArrow ? 'C' : 'A') : (l.bArrow ? 'K' : 'L');
  return s;
}

const CNavLook kFresh[NAV_COUNT] = {};
const CEditorFacts kReady{true, true, true};
const CEditorFacts kNoEditor{};

TEST(PageFlowTest, EveryStateMarksItsButtonAndTheFlagsLockTheRest) {
  // Columns: PROJECT DRAW INDOOR OUTDOOR CALC CONTROLLER WIRING RESULT.
  const struct Case {
    int nPage;
    CStepFlags flags;
    CEditorFacts facts;
    const char* looks;
    CStepFlags after;
    bool bHideAll;
  } cases[] = {
      // All steps open, the editor ready: the state's button is current.
      {1, Flags(1, 1, 1, 1), kReady, "CAAAAAAA", Flags(1, 1, 1, 1), false},
      {2, Flags(1, 1, 1, 1), kReady, "ACAAAAAA", Flags(1, 1, 1, 1), false},
      {3, Flags(1, 1, 1, 1), kReady, "AAAAACAA", Flags(1, 1, 1, 1), false},
      {4, Flags(1, 1, 1, 1), kReady, "AAAAAACA", Flags(1, 1, 1, 1), false},
      {5, Flags(1, 1, 1, 1), kReady, "AAAAAAAC", Flags(1, 1, 1, 1), false},
      {7, Flags(1, 1, 1, 1), kReady, "AACAAAAA", Flags(1, 1, 1, 1), false},
      {8, Flags(1, 1, 1, 1), kReady, "AAACAAAA", Flags(1, 1, 1, 1), false},
      {9, Flags(1, 1, 1, 1), kReady, "AAAACAAA", Flags(1, 1, 1, 1), false},
      // A fresh project: only PROJECT is open, even while it is current.
      {1, Flags(0, 0, 0, 0), kReady, "CLLLLLLL", Flags(0, 0, 0, 0), false},
      // Without an editor the two editor buttons are locked in states 1 and 2 only.
      {1, Flags(1, 1, 1, 1), kNoEditor, "CAALLAAA", Flags(1, 1, 1, 1), false},
      {2, Flags(1, 0, 0, 0), kNoEditor, "ACALLLLL", Flags(1, 0, 0, 0), false},
      {3, Flags(1, 1, 0, 0), kNoEditor, "AAAAACLL", Flags(1, 1, 0, 0), false},
      // An empty port locks OUTDOOR UNITS; an unfinished drawing or an
      // uncalculated system locks CALCULATION.
      {2, Flags(1, 1, 1, 1), CEditorFacts{false, false, true}, "ACALLAAA", Flags(1, 1, 1, 1), false},
      {2, Flags(1, 1, 1, 1), CEditorFacts{true, true, false}, "ACAALAAA", Flags(1, 1, 1, 1), false},
      {2, Flags(1, 1, 1, 1), CEditorFacts{true, false, true}, "ACAALAAA", Flags(1, 1, 1, 1), false},
      // A page's own flag is set again by its refresh, even after another part cleared it.
      {4, Flags(1, 1, 0, 0), kReady, "AAAAAACL", Flags(1, 1, 1, 0), false},
      {3, Flags(1, 0, 0, 0), kReady, "AAAAACLL", Flags(1, 1, 0, 0), false},
      {5, Flags(1, 1, 1, 0), kReady, "AAAAAAAC", Flags(1, 1, 1, 1), false},
      {9, Flags(0, 0, 0, 0), kReady, "AAAACLLL", Flags(1, 0, 0, 0), false},
      {7, Flags(0, 0, 0, 0), kReady, "AACAALLL", Flags(1, 0, 0, 0), false},
      // State 0 hides everything; the locks still follow the flags.
      {0, Flags(1, 0, 0, 0), kReady, "AAAAALLL", Flags(1, 0, 0, 0), true},
      // States outside the table mark nothing.
      {10, Flags(1, 1, 1, 1), kReady, "AAAAAAAA", Flags(1, 1, 1, 1), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.nPage) + " expecting " + c.looks);
    const CPageFlowResult r = CPageFlow::Refresh(c.nPage, c.flags, c.facts, kFresh);
    EXPECT_EQ(Looks(r.looks), c.looks);
    EXPECT_TRUE(r.flags == c.after);
    EXPECT_EQ(r.bHideAll, c.bHideAll);
  }
}

TEST(PageFlowTest, TheEndPageMarksNothingAndKeepsTheLastArrow) {
  // From the results page to the end page: RESULT keeps its arrow and stays
  // enabled; a lock later takes it out of use but the icon stays.
  const CPageFlowResult results = CPageFlow::Refresh(5, Flags(1, 1, 1, 1), kReady, kFresh);
  const CPageFlowResult end = CPageFlow::Refresh(6, Flags(1, 1, 1, 1, 1), kReady, results.looks);
  EXPECT_EQ(Looks(end.looks), "AAAAAAAC");
  const CPageFlowResult locked = CPageFlow::Refresh(6, Flags(1, 1, 1, 0, 1), kReady, results.looks);
  EXPECT_EQ(Looks(locked.looks), "AAAAAAAK");
  EXPECT_EQ(locked.flags.m_bEnd, 1);
}

TEST(PageFlowTest, MarkingOneButton) {
  const struct Case {
    NavButton nButton;
    int nMark;
    CNavLook before;
    CStepFlags flags;
    CNavLook look;
    CStepFlags after;
  } cases[] = {
      {NAV_PROJECT, 0, {false, false}, Flags(0, 0, 0, 0), {true, true}, Flags(0, 0, 0, 0)},
      {NAV_PROJECT, 2, {true, true}, Flags(1, 1, 1, 1), {false, true}, Flags(1, 1, 1, 1)},
      {NAV_DRAW, 0, {true, false}, Flags(0, 0, 0, 0), {true, true}, Flags(1, 0, 0, 0)},
      {NAV_INDOOR, 2, {true, true}, Flags(1, 1, 1, 1), {false, true}, Flags(0, 1, 1, 1)},
      {NAV_CONTROLLER, 0, {true, false}, Flags(0, 0, 0, 0), {true, true}, Flags(0, 1, 0, 0)},
      {NAV_WIRING, 2, {true, false}, Flags(1, 1, 1, 1), {false, false}, Flags(1, 1, 0, 1)},
      {NAV_RESULT, 7, {true, true}, Flags(1, 1, 1, 1), {false, true}, Flags(1, 1, 1, 0)},
      // OUTDOOR UNITS and CALCULATION: current opens the piping step, locked
      // drops the icon and leaves the flag, any other mark clears the flag.
      {NAV_OUTDOOR, 0, {false, false}, Flags(0, 0, 0, 0), {true, true}, Flags(1, 0, 0, 0)},
      {NAV_CALCULATE, 1, {false, true}, Flags(0, 0, 0, 0), {true, false}, Flags(0, 0, 0, 0)},
      {NAV_OUTDOOR, 2, {true, true}, Flags(1, 1, 1, 1), {false, false}, Flags(1, 1, 1, 1)},
      {NAV_CALCULATE, 3, {true, true}, Flags(1, 1, 1, 1), {false, true}, Flags(0, 1, 1, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("button " + std::to_string(c.nButton) + " mark " + std::to_string(c.nMark));
    CNavLook look = c.before;
    CStepFlags flags = c.flags;
    CPageFlow::MarkButton(c.nButton, c.nMark, look, flags);
    EXPECT_TRUE(look == c.look);
    EXPECT_TRUE(flags == c.after);
  }
}

TEST(PageFlowTest, NextAndPreviousPerState) {
  const struct Case {
    int nPage;
    NextStep next;
    PreviousStep previous;
  } cases[] = {
      {0, NEXT_NONE, PREVIOUS_NONE},
      {1, NEXT_FROM_PROJECT, PREVIOUS_NONE},
      {2, NEXT_FROM_PIPING, PREVIOUS_PROJECT},
      {3, NEXT_FROM_CONTROLLER, PREVIOUS_DRAW},
      {4, NEXT_FROM_WIRING, PREVIOUS_CONTROLLER},
      {5, NEXT_FROM_RESULTS, PREVIOUS_WIRING},
      {6, NEXT_NONE, PREVIOUS_RESULTS},
      {7, NEXT_FROM_PIPING, PREVIOUS_NONE},
      {8, NEXT_FROM_PIPING, PREVIOUS_NONE},
      {9, NEXT_FROM_PIPING, PREVIOUS_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.nPage));
    EXPECT_EQ(CPageFlow::Next(c.nPage), c.next);
    EXPECT_EQ(CPageFlow::Previous(c.nPage), c.previous);
  }
}

}  // namespace
