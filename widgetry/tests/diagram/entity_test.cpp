// The diagram entity and the line: text form, constraints, hit tests, copying.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DiagramContainer.h"
#include "DiagramEntity.h"
#include "testsupport/CommaLocale.h"

namespace {

// Entities here live without a window, and what they write, parse, measure and hit is compared
// with literal values. Text goes out through GetString and comes back through FromString,
// LoadFromString or the static CreateFromString, whose heap result the test deletes. Geometry
// tests set size limits before the rectangle, because the limits act at the moment a rectangle is
// set. Only the command test puts an entity in a container, since most commands refuse to run
// without one.
std::string Narrow(const CString& s) { return std::string(s.view().begin(), s.view().end()); }

// The casts cut the fraction off toward zero, so 100.9 would compare as 100. The tests that call
// this set whole coordinates, where nothing is lost.
CRect Rounded(const CEntity& e) {
  return CRect(static_cast<int>(e.GetLeft()), static_cast<int>(e.GetTop()), static_cast<int>(e.GetRight()),
               static_cast<int>(e.GetBottom()));
}

TEST(EntityText, FreshEntityWritesTheDefaultRecord) {
  CEntity e;
  EXPECT_EQ(Narrow(e.GetString()), "basic:0.000000,0.000000,0.000000,0.000000,,,0;");
  EXPECT_EQ(e.GetType(), L"basic");
  EXPECT_EQ(e.GetMarkerSize(), CSize(6, 6));
  EXPECT_EQ(e.GetMinimumSize(), CSize(1, 1));
  EXPECT_EQ(e.GetMaximumSize(), CSize(-1, -1));
}

// A colon ends the type, commas part the fields and a semicolon ends the record, so these
// characters must not appear raw inside a title or name. Each becomes a backslash word, and the CR
// LF pair becomes a single one: "n:1,2;3" is written as n\colon1\comma2\semicolon3.
TEST(EntityText, SeparatorsInTitleAndNameAreEscapedAndRoundTrip) {
  CEntity e;
  e.SetRect(10.5, 20.25, 110.75, 70.125);
  e.SetTitle(L"Room: A; B, C\r\nsecond");
  e.SetName(L"n:1,2;3");
  e.SetGroup(7);
  const CString line = e.GetString();
  EXPECT_EQ(Narrow(line),
            "basic:10.500000,20.250000,110.750000,70.125000,Room\\colon A\\semicolon B\\comma C\\newlinesecond,"
            "n\\colon1\\comma2\\semicolon3,7;");

  CEntity* back = CEntity::CreateFromString(line);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetTitle(), e.GetTitle());
  EXPECT_EQ(back->GetName(), e.GetName());
  EXPECT_EQ(back->GetGroup(), 7);
  EXPECT_DOUBLE_EQ(back->GetLeft(), 10.5);
  EXPECT_DOUBLE_EQ(back->GetBottom(), 70.125);
  delete back;
}

// The comma also parts the fields, so a number written as 1,500000 would be read as two fields and
// push all later ones out of place. Writing and reading must therefore both ignore the decimal
// sign of the locale.
TEST(EntityText, NumbersKeepThePointUnderACommaLocale) {
  testsupport::ScopedCommaLocale locale;
  if (!locale.active()) GTEST_SKIP() << "no locale with a decimal comma can be set";
  CEntity e;
  e.SetRect(1.5, 2.25, 30.5, 40.75);
  const CString line = e.GetString();
  EXPECT_EQ(Narrow(line), "basic:1.500000,2.250000,30.500000,40.750000,,,0;");
  CEntity back;
  ASSERT_TRUE(back.FromString(line));
  EXPECT_DOUBLE_EQ(back.GetLeft(), 1.5);
  EXPECT_DOUBLE_EQ(back.GetTop(), 2.25);
  EXPECT_DOUBLE_EQ(back.GetRight(), 30.5);
  EXPECT_DOUBLE_EQ(back.GetBottom(), 40.75);
}

TEST(EntityText, RecordsAcceptedAndRefused) {
  struct Case {
    const wchar_t* line;
    bool accepted;
    int group;
  };
  const Case cases[] = {
      {L"basic:1,2,30,40,t,n,3;", true, 3},
      {L"basic:1,2,30,40,t,n,3", true, 3},        // the closing ";" is optional
      {L"basic:1,2,30,40,t,n,3;;", true, 3},      // one ";" stays in the group field
      {L"  basic : 1,2,30,40,t,n,3; ", true, 3},  // blanks around header and record
      {L"line:1,2,30,40,t,n,3;", false, 0},       // another type
      {L"Basic:1,2,30,40,t,n,3;", false, 0},      // the type is case-sensitive
      {L"basic:1,2,30,40,t,n", false, 0},         // six fields
      {L"basic:", false, 0},                      // nothing after the colon
      {L"basic", false, 0},                       // no colon
      {L"basic:1,2:3,4,t,n,3", false, 0},         // two colons
      {L"basic:x,2,30,40,t,n,y;", true, 0},       // fields that are no numbers read as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.line));
    CEntity e;
    // Each case starts from the same known state, so that a refused record can be shown to have
    // changed neither the rectangle nor the title.
    e.SetRect(5, 5, 15, 15);
    e.SetTitle(L"before");
    EXPECT_EQ(e.FromString(c.line), c.accepted ? TRUE : FALSE);
    if (c.accepted) {
      EXPECT_EQ(e.GetGroup(), c.group);
      // Every accepted record carries the title "t", so this proves that the record replaced
      // "before".
      EXPECT_EQ(e.GetTitle(), L"t");
    } else {
      // A refused record leaves the entity as it was.
      EXPECT_EQ(Rounded(e), CRect(5, 5, 15, 15));
      EXPECT_EQ(e.GetTitle(), L"before");
    }
  }
}

// LoadFromString changes its argument: the type and the seven standard fields are taken off, along
// with the closing semicolon, and the rest stays in the string. A subclass can go on reading its
// own fields from there, and finds an empty string when there are none.
TEST(EntityText, SubclassFieldsAreHandedBackAfterTheStandardSeven) {
  CEntity e;
  CString line = L"basic:1,2,3,4,t,n,0,extra1,extra2;";
  ASSERT_TRUE(e.LoadFromString(line));
  EXPECT_EQ(line, L"extra1,extra2");
  CString seven = L"basic:1,2,3,4,t,n,0";
  ASSERT_TRUE(e.LoadFromString(seven));
  EXPECT_EQ(seven, L"");
}

// Each class creates an object only from its own type word and returns null for another, so a
// caller can offer a record to one class after the other.
TEST(EntityText, LineRecordsBelongToTheLineClass) {
  const CString record = L"line:100,100,0,0,,,0;";
  EXPECT_EQ(CEntity::CreateFromString(record), nullptr);
  CEntity* line = CDiagramLine::CreateFromString(record);
  ASSERT_NE(line, nullptr);
  // A line keeps its direction: start (100, 100), end (0, 0).
  EXPECT_EQ(line->GetRect(), CRect(100, 100, 0, 0));
  EXPECT_EQ(Narrow(line->GetString()), "line:100.000000,100.000000,0.000000,0.000000,,,0;");
  delete line;
}

TEST(EntityGeometry, ConstraintsApplyInSetRect) {
  CEntity e;
  // A limit of -1 means no limit. The left and top edges stay put while the far edges give way:
  // width 5 grows to 20 and height 1 to 10, then width 300 is cut to 100 while height 40 passes.
  e.SetConstraints(CSize(20, 10), CSize(100, -1));
  e.SetRect(5, 5, 10, 6);
  EXPECT_EQ(Rounded(e), CRect(5, 5, 25, 15));
  e.SetRect(0, 0, 300, 40);
  EXPECT_EQ(Rounded(e), CRect(0, 0, 100, 40));

  CEntity plain;
  plain.SetRect(10, 10, 0, 0);  // width and height -10 are below the minimum 1
  EXPECT_EQ(Rounded(plain), CRect(10, 10, 11, 11));
  CEntity free;
  free.SetMinimumSize(CSize(-1, -1));
  free.SetRect(10, 10, 0, 0);
  EXPECT_EQ(free.GetRect(), CRect(10, 10, 0, 0));  // not normalised

  // For a plain entity the CRect overload sorts the edges, unlike the overload with four numbers
  // used above.
  CEntity normalised;
  normalised.SetRect(CRect(50, 60, 10, 20));
  EXPECT_EQ(normalised.GetRect(), CRect(10, 20, 50, 60));
}

TEST(EntityGeometry, MarkersWinOverTheBodyAndTheLastMarkerWins) {
  CEntity e;
  e.SetRect(100, 100, 200, 150);
  EXPECT_EQ(e.GetHitCode(CPoint(150, 120)), HIT_BODY);
  EXPECT_EQ(e.GetHitCode(CPoint(300, 300)), HIT_NONE);
  // The markers are 6 by 6 and centred on the edge points, so this point lies in both the body and
  // the corner marker.
  EXPECT_EQ(e.GetHitCode(CPoint(101, 101)), HIT_TOP_LEFT);
  EXPECT_EQ(e.GetHitCode(CPoint(198, 148)), HIT_BOTTOM_RIGHT);
  EXPECT_EQ(e.GetHitCode(CPoint(150, 100)), HIT_TOP_MIDDLE);
  EXPECT_EQ(e.GetHitCode(CPoint(200, 125)), HIT_RIGHT_MIDDLE);
  EXPECT_EQ(e.GetHitCode(CPoint(200, 150)), HIT_BOTTOM_RIGHT);  // outside the body, on the marker

  CEntity narrow;  // markers 2 and 3 overlap: 3 is tested later and wins
  narrow.SetRect(0, 0, 2, 40);
  EXPECT_EQ(narrow.GetHitCode(CPoint(-2, 0)), HIT_TOP_MIDDLE);
}

TEST(EntityGeometry, LineHitsAlongItselfAndKeepsItsDirection) {
  CDiagramLine line;
  line.SetRect(CRect(100, 100, 0, 0));
  EXPECT_EQ(line.GetHitCode(CPoint(100, 100)), HIT_TOP_LEFT);  // the start point
  EXPECT_EQ(line.GetHitCode(CPoint(0, 0)), HIT_BOTTOM_RIGHT);
  EXPECT_EQ(line.GetHitCode(CPoint(51, 50)), HIT_BODY);
  // The point is inside the bounding rectangle but about 14 units from the diagonal, while (51,
  // 50) above is less than one unit away.
  EXPECT_EQ(line.GetHitCode(CPoint(60, 40)), HIT_NONE);
  // The editor passes the normalised window rectangle; the start stays at (100, 100).
  EXPECT_EQ(line.GetHitCode(CPoint(100, 100), CRect(0, 0, 100, 100)), HIT_TOP_LEFT);
  EXPECT_EQ(line.GetHitCode(CPoint(0, 0), CRect(0, 0, 100, 100)), HIT_BOTTOM_RIGHT);

  EXPECT_TRUE(line.BodyInRect(CRect(45, 45, 55, 55)));
  // This band lies within the line's bounding rectangle, yet its x values start at 60 and its y
  // values end at 40, so it never meets the diagonal where x equals y.
  EXPECT_FALSE(line.BodyInRect(CRect(60, 10, 90, 40)));
  CEntity box;
  box.SetRect(10, 10, 20, 20);
  EXPECT_TRUE(box.BodyInRect(CRect(25, 25, 15, 15)));  // reversed band
  EXPECT_FALSE(box.BodyInRect(CRect(30, 30, 40, 40)));
}

TEST(EntityCopy, CloneDropsTheGroupAndCopyKeepsTheTargets) {
  CEntity e;
  e.SetRect(1, 2, 30, 40);
  e.SetTitle(L"T");
  e.SetName(L"N");
  e.SetGroup(9);
  e.Select(TRUE);
  CEntity* clone = e.Clone();
  EXPECT_EQ(clone->GetGroup(), 0);
  EXPECT_TRUE(clone->IsSelected());
  EXPECT_EQ(clone->GetTitle(), L"T");
  EXPECT_EQ(clone->GetRect(), e.GetRect());
  delete clone;

  CEntity target;
  target.SetGroup(3);
  // Copy fills an existing entity, which stays in its own group 3 and does not take over 9. Clone
  // starts a new entity in group 0.
  target.Copy(&e);
  EXPECT_EQ(target.GetGroup(), 3);
  EXPECT_EQ(target.GetName(), L"N");

  CDiagramLine line;
  line.SetRect(CRect(5, 5, 1, 1));
  CEntity* lineClone = line.Clone();
  EXPECT_EQ(lineClone->GetType(), L"line");
  EXPECT_EQ(lineClone->GetRect(), CRect(5, 5, 1, 1));
  delete lineClone;
}

TEST(EntityCommands, CommandsNeedASelectedEntityInAContainer) {
  CEntity loose;
  loose.Select(TRUE);
  for (UINT cmd : {CMD_CUT, CMD_COPY, CMD_DUPLICATE, CMD_UP, CMD_DOWN, CMD_FRONT, CMD_BOTTOM})
    EXPECT_FALSE(loose.DoMessage(cmd, nullptr)) << cmd;
  EXPECT_TRUE(loose.DoMessage(CMD_PROPERTIES, nullptr));  // no parent needed; no dialog: nothing shown
  loose.Select(FALSE);
  EXPECT_FALSE(loose.DoMessage(CMD_PROPERTIES, nullptr));
  EXPECT_FALSE(loose.DoMessage(999, nullptr));

  CContainer box;
  CEntity* a = new CEntity;
  a->SetRect(0, 0, 10, 10);
  box.Add(a);
  EXPECT_FALSE(a->DoMessage(CMD_DUPLICATE, nullptr));  // not selected
  a->Select(TRUE);
  EXPECT_TRUE(a->DoMessage(CMD_DUPLICATE, nullptr));
  ASSERT_EQ(box.GetSize(), 2);
  // The selection passes to the duplicate, placed 10 units right and down at the end of the
  // container, so a following command would act on the copy.
  EXPECT_FALSE(a->IsSelected());  // the duplicate stays selected
  EXPECT_TRUE(box.GetAt(1)->IsSelected());
  EXPECT_EQ(box.GetAt(1)->GetRect(), CRect(10, 10, 20, 20));
}

}  // namespace
