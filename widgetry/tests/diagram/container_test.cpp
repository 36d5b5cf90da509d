// The entity container: paper header, extent, z-order, groups, paste buffer, undo.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "DiagramContainer.h"

namespace {

// Makes an entity on the heap for the tests to hand to Add; they never delete it themselves. It
// has no container while Select runs here, so selecting it cannot spread to a group.
CEntity* Box(double l, double t, double r, double b, int group = 0, BOOL selected = FALSE) {
  CEntity* e = new CEntity;
  e->SetRect(l, t, r, b);
  e->SetGroup(group);
  e->Select(selected);
  return e;
}

// Copies the rectangles by value, so a list taken before a change can still be compared after
// entities were moved, removed or restored.
std::vector<CRect> Rects(const CContainer& c) {
  std::vector<CRect> v;
  for (int i = 0; i < c.GetSize(); ++i) v.push_back(c.GetAt(i)->GetRect());
  return v;
}

TEST(ContainerHeader, WritesAndReadsThePaperSize) {
  CContainer c;
  c.SetVirtualSize(CSize(1200, 800));
  EXPECT_EQ(c.GetString(), L"paper:1200,800;");

  struct Case {
    const wchar_t* text;
    bool ok;
    CSize size;
  };
  // A header is accepted when it has the lower-case name, one colon and exactly two fields. Blanks
  // around the parts are ignored, and a field that is not a number reads as 0 without failing the
  // line.
  const Case cases[] = {
      {L"paper:1200,800;", true, CSize(1200, 800)},
      {L"paper:1200,800", true, CSize(1200, 800)},  // no closing ";": nothing is lost
      {L"  paper : 1200 , 800 ; ", true, CSize(1200, 800)},
      {L"paper:1200,x;", true, CSize(1200, 0)},
      {L"Paper:1200,800;", false, CSize()},
      {L"paper:1200;", false, CSize()},
      {L"paper:1,2,3;", false, CSize()},
      {L"paper1200,800;", false, CSize()},
      {L"paper:12:00,800;", false, CSize()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(k.text)));
    CContainer d;
    // A size that occurs in no case, so a rejected header can be seen to leave the old size alone.
    d.SetVirtualSize(CSize(7, 9));
    EXPECT_EQ(d.FromString(k.text), k.ok ? TRUE : FALSE);
    EXPECT_EQ(d.GetVirtualSize(), k.ok ? k.size : CSize(7, 9));
  }
}

TEST(ContainerExtent, StartPointAndTotalSize) {
  CContainer empty;
  EXPECT_EQ(empty.GetStartPoint(), CPoint(2000, 2000));
  // The size is the far corner minus the start point. With no entities it comes out as 1 - 2000 =
  // -1999 each way, so callers must expect a negative size from an empty container.
  EXPECT_EQ(empty.GetTotalSize(), CSize(-1999, -1999));

  CContainer one;
  one.Add(Box(10, 20, 110, 70));
  EXPECT_EQ(one.GetStartPoint(), CPoint(10, 20));
  EXPECT_EQ(one.GetTotalSize(), CSize(100, 50));
}

TEST(ContainerList, IndexesOutsideTheListDoNothing) {
  CContainer c;
  c.Add(Box(0, 0, 10, 10));
  // Add is a change as well; the flag is cleared so that the check below sees only the calls in
  // between.
  c.SetModified(FALSE);
  EXPECT_EQ(c.GetAt(-1), nullptr);
  EXPECT_EQ(c.GetAt(1), nullptr);
  c.RemoveAt(5);
  EXPECT_FALSE(c.IsModified());
  // Lives on the stack and was never added. Remove must look it up before it deletes anything, or
  // it would free memory the container does not own.
  CEntity stranger;
  c.Remove(&stranger);
  c.Up(&stranger);
  c.Duplicate(&stranger);
  c.Front(&stranger);
  EXPECT_EQ(c.GetSize(), 1);

  CContainer empty;
  empty.RemoveAll();  // an empty container is not modified by it
  EXPECT_FALSE(empty.IsModified());
}

TEST(ContainerOrder, UpDownFrontAndBottom) {
  CContainer c;
  CEntity* a = Box(0, 0, 1, 1);
  CEntity* b = Box(2, 2, 3, 3);
  CEntity* d = Box(4, 4, 5, 5);
  c.Add(a);
  c.Add(b);
  c.Add(d);
  c.SetModified(FALSE);
  c.Up(d);  // already on top
  EXPECT_FALSE(c.IsModified());
  c.Front(d);  // the order stays, the flag is set
  EXPECT_TRUE(c.IsModified());
  EXPECT_EQ(c.GetAt(2), d);
  // From a, b, d this gives b, a, d: the entity changes places with its upper neighbour. Index 0
  // is the bottom and the last index the top.
  c.Up(a);
  EXPECT_EQ(c.GetAt(0), b);
  EXPECT_EQ(c.GetAt(1), a);
  // Moves d past both others in one call, from b, a, d to d, b, a.
  c.Bottom(d);
  EXPECT_EQ(c.GetAt(0), d);
  c.Down(d);  // already at the bottom
  EXPECT_EQ(c.GetAt(0), d);
  c.Front(d);
  EXPECT_EQ(c.GetAt(2), d);
}

TEST(ContainerGroups, SelectingAMemberSelectsItsGroup) {
  CContainer c;
  c.Add(Box(0, 0, 10, 10, 0, TRUE));
  c.Add(Box(20, 0, 30, 10, 0, TRUE));
  c.Add(Box(40, 0, 50, 10));
  c.Group();
  const int group = c.GetAt(0)->GetGroup();
  EXPECT_GT(group, 0);
  EXPECT_EQ(c.GetAt(1)->GetGroup(), group);
  EXPECT_EQ(c.GetAt(2)->GetGroup(), 0);
  // Group leaves its members selected, so the selection is cleared first; otherwise the check on
  // entity 0 would prove nothing about spreading.
  c.UnselectAll();
  c.GetAt(1)->Select(TRUE);
  EXPECT_TRUE(c.GetAt(0)->IsSelected());
  EXPECT_FALSE(c.GetAt(2)->IsSelected());
  c.GetAt(1)->Select(FALSE);  // unselecting does not spread
  EXPECT_TRUE(c.GetAt(0)->IsSelected());

  // One selected entity gets a group of its own; selecting it selects no other.
  c.UnselectAll();
  c.GetAt(2)->Select(TRUE);
  c.Group();
  // Group numbers go up with each call, which keeps this one apart from the pair's.
  EXPECT_GT(c.GetAt(2)->GetGroup(), group);
  c.UnselectAll();
  c.GetAt(2)->Select(TRUE);
  EXPECT_EQ(c.GetSelectCount(), 1);

  // Ungroup works on the selection, so all entities have to be selected for every group number to
  // go back to 0.
  c.SelectAll();
  c.Ungroup();
  for (int i = 0; i < c.GetSize(); ++i) EXPECT_EQ(c.GetAt(i)->GetGroup(), 0);
}

TEST(ContainerGroups, NewGroupsNeverJoinLoadedOnes) {
  // A diagram read from a file brings its group numbers with it.
  CContainer loaded;
  // The last field is the group number. Reading it has to move the counter for new groups past
  // 4000, or a later Group could hand out a number that a loaded entity already has.
  loaded.Add(CEntity::CreateFromString(L"basic:0,0,10,10,,,4000;"));
  loaded.Add(CEntity::CreateFromString(L"basic:20,0,30,10,,,4000;"));
  loaded.Add(CEntity::CreateFromString(L"basic:40,0,50,10,,,0;"));
  loaded.GetAt(2)->Select(TRUE);
  loaded.Group();
  EXPECT_GT(loaded.GetAt(2)->GetGroup(), 4000);
  loaded.UnselectAll();
  loaded.GetAt(2)->Select(TRUE);
  EXPECT_FALSE(loaded.GetAt(0)->IsSelected());
}

TEST(ContainerPaste, EveryPasteGetsFreshGroups) {
  CContainer c;
  // Two members of group 4, one ungrouped entity and one unselected; only the first three go into
  // the paste buffer.
  c.Add(Box(0, 0, 10, 10, 4, TRUE));
  c.Add(Box(20, 0, 30, 10, 4, TRUE));
  c.Add(Box(40, 0, 50, 10, 0, TRUE));
  c.Add(Box(60, 0, 70, 10));
  c.CopyAllSelected();
  EXPECT_EQ(c.ObjectsInPaste(), 3);
  c.Paste();
  c.Paste();
  ASSERT_EQ(c.GetSize(), 10);
  // The sources hold indexes 0 to 3, the first paste 4 to 6 and the second 7 to 9. Each paste
  // keeps the buffer's order, so 4 and 5 are the copied pair and 6 is the ungrouped entity.
  const int first = c.GetAt(4)->GetGroup();
  const int second = c.GetAt(7)->GetGroup();
  EXPECT_EQ(c.GetAt(5)->GetGroup(), first);
  EXPECT_EQ(c.GetAt(8)->GetGroup(), second);
  EXPECT_EQ(c.GetAt(6)->GetGroup(), 0);
  EXPECT_EQ(c.GetAt(9)->GetGroup(), 0);
  EXPECT_NE(first, second);
  EXPECT_NE(first, 4);
  EXPECT_NE(second, 4);
  // Both sets lie 10 x 10 from the source and arrive selected.
  EXPECT_EQ(c.GetAt(4)->GetRect(), CRect(10, 10, 20, 20));
  // The offset is counted from the buffered copy and does not add up over pastes: the second set
  // lies exactly on the first.
  EXPECT_EQ(c.GetAt(7)->GetRect(), CRect(10, 10, 20, 20));
  EXPECT_TRUE(c.GetAt(9)->IsSelected());
}

TEST(ContainerPaste, AShareHandlerCarriesCopiesBetweenDiagrams) {
  // Declared before the containers that are given its address, so it is destroyed after them.
  CDiagramClipboardHandler shared;
  CContainer a(&shared);
  CContainer b(&shared);
  CEntity* e = Box(5, 5, 25, 25, 0, TRUE);
  a.Add(e);
  a.Copy(e);
  b.Paste();
  ASSERT_EQ(b.GetSize(), 1);
  EXPECT_EQ(b.GetAt(0)->GetRect(), CRect(15, 15, 35, 35));
  EXPECT_EQ(b.GetAt(0)->GetParent(), &b);
  // The entity is gone after this call, so e must not be used again. The buffer then holds one
  // entity, not two: the cut replaces what the earlier Copy put there.
  a.Cut(e);  // copies, then deletes
  EXPECT_EQ(a.GetSize(), 0);
  EXPECT_EQ(b.ObjectsInPaste(), 1);
}

TEST(ContainerCommands, DuplicateAppliesTheConstraintsThenOffsets) {
  CContainer c;
  CEntity* e = new CEntity;
  e->SetConstraints(CSize(40, 40), CSize(-1, -1));
  e->SetRect(0, 0, 50, 50);
  e->Select(TRUE);
  c.Add(e);
  c.Duplicate(e);
  ASSERT_EQ(c.GetSize(), 2);
  // The copy keeps the 50 x 50 size, which the constraints allow, and lies 10 to the right and 10
  // down.
  EXPECT_EQ(c.GetAt(1)->GetRect(), CRect(10, 10, 60, 60));
  EXPECT_EQ(c.GetAt(1)->GetGroup(), 0);
}

TEST(ContainerCommands, AnEntityThatCutsItselfEndsTheWalk) {
  CContainer c;
  c.Add(Box(0, 0, 10, 10, 0, TRUE));
  c.Add(Box(20, 0, 30, 10, 0, TRUE));
  // A cut takes the entity out of the very list being walked. Ending at the first one that accepts
  // the command keeps the walk off positions that have just shifted.
  c.SendMessageToObjects(CMD_CUT, TRUE);
  EXPECT_EQ(c.GetSize(), 1);  // the first accepted; the second was not asked
  EXPECT_EQ(c.GetAt(0)->GetRect(), CRect(20, 0, 30, 10));
  EXPECT_EQ(c.ObjectsInPaste(), 1);
}

TEST(ContainerUndo, SnapshotThenUndoRestoresTheSameDiagram) {
  CContainer c;
  c.SetVirtualSize(CSize(500, 400));
  c.Add(Box(0, 0, 10, 10, 3, TRUE));
  c.Add(Box(20, 0, 30, 10, 3));
  CDiagramLine* line = new CDiagramLine;
  // The line runs from lower right to upper left. Its corners must come back in this order, since
  // normalising them would turn its direction around.
  line->SetRect(CRect(90, 90, 50, 50));
  c.Add(line);
  const std::vector<CRect> before = Rects(c);
  // Undo returns to the state at this call, so the snapshot has to come before the changes. It
  // covers the paper size as well as the entities.
  c.Snapshot();
  c.GetAt(0)->MoveRect(100, 100);
  c.RemoveAt(1);
  c.SetVirtualSize(CSize(10, 10));
  c.Undo();
  EXPECT_EQ(Rects(c), before);
  EXPECT_EQ(c.GetVirtualSize(), CSize(500, 400));
  EXPECT_EQ(c.GetAt(2)->GetType(), L"line");
  // Groups come back as they were, so the pair still selects together.
  EXPECT_EQ(c.GetAt(0)->GetGroup(), 3);
  EXPECT_EQ(c.GetAt(1)->GetGroup(), 3);
  EXPECT_EQ(c.IsUndoPossible(), 0);
  c.Undo();  // nothing left: nothing happens
  EXPECT_EQ(Rects(c), before);
}

TEST(ContainerUndo, UndoWalksBackAndTheStackKeepsItsLimit) {
  CContainer c;
  c.Add(Box(0, 0, 10, 10));
  // The snapshots hold left = 0, 1 and 2, and the box ends at 3. The two undos below therefore
  // give 2 and then 1.
  for (int i = 1; i <= 3; ++i) {
    c.Snapshot();
    c.GetAt(0)->MoveRect(1, 0);
  }
  c.Undo();
  EXPECT_EQ(c.GetAt(0)->GetRect().left, 2);
  c.Undo();
  EXPECT_EQ(c.GetAt(0)->GetRect().left, 1);

  CContainer limited;
  limited.SetUndoStackSize(3);
  limited.Add(Box(0, 0, 10, 10));
  // Four snapshots, of left = 0, 1, 2 and 3, go onto a stack of three. The box ends at 4, and
  // three undos lead through 3 and 2 to 1; the state at 0 is no longer reachable.
  for (int i = 0; i < 4; ++i) {
    limited.Snapshot();
    limited.GetAt(0)->MoveRect(1, 0);
  }
  EXPECT_EQ(limited.IsUndoPossible(), 3);
  limited.Undo();
  limited.Undo();
  limited.Undo();
  EXPECT_EQ(limited.GetAt(0)->GetRect().left, 1);  // the oldest snapshot was dropped
  limited.Snapshot();
  // Takes the newest snapshot off the stack again, for a command that turns out to need no undo
  // step.
  limited.PopUndo();
  EXPECT_EQ(limited.IsUndoPossible(), 0);
}

TEST(ContainerExport, CollectsTheEntitiesExportLines) {
  CContainer c;
  c.Add(Box(0, 0, 1, 1));
  c.Add(Box(0, 0, 1, 1));
  CStringArray lines;
  c.Export(lines);
  // A plain entity exports an empty string, and it is still collected: one line for each entity.
  EXPECT_EQ(lines.GetSize(), 2);
  EXPECT_TRUE(lines.GetAt(0).IsEmpty());
}

}  // namespace
