// The lists of a bill of materials without a tree: pipe sizes and their
// lengths, the order of the pipe list, the model lists' adders, the unit
// items and the pipe dialog's size list.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Material.h"
#include "Pipe.h"
#include "Unit.h"

namespace material_lists_test {

// U+00D8 stands before every size that GetDN is expected to show. Inputs may carry it too, so
// expected texts are built with Marked while some inputs spell the mark out.
const CString kMark(L"\u00D8");

CString Marked(const wchar_t* szInch) { return kMark + szInch; }

// The second gas size comes last because it is optional, although it fills m_szGasPipe1. Left out,
// it is an empty text, which describes an ordinary two-size segment.
PIPE Segment(const wchar_t* szGas, const wchar_t* szLiquid, double dbLength, const wchar_t* szSecondGas = L"") {
  PIPE pipe;
  pipe.m_szGasPipe = szGas;
  pipe.m_szLiquitPipe = szLiquid;
  pipe.m_szGasPipe1 = szSecondGas;
  pipe.m_dbLength = dbLength;
  return pipe;
}

// "size=length" of every pipe item, in list order.
std::vector<std::pair<CString, double>> Pipes(const CArray<CGasPipe*, CGasPipe*>& arPipes) {
  std::vector<std::pair<CString, double>> result;
  // Each slot is dereferenced without a null test, so a list with an empty slot, like the one in
  // the ordering test below, needs its own loop.
  for (const CGasPipe* pPipe : arPipes) result.emplace_back(pPipe->GetDN(), pPipe->m_dbLength);
  return result;
}

// Millimetres, inch fractions and already marked texts must all reach one spelling: 28.58 and
// 1-1/8 both show as the marked 1-1/8. A bare 1 is read as one inch, the same as 25.4. Texts that
// give no size show as an empty string without even the mark.
TEST(MaterialPipes, SizesDisplayAsMarkedInchFractions) {
  const struct {
    const wchar_t* szInput;
    CString szShown;
  } cases[] = {
      {L"9.52", Marked(L"3/8")},       {L"3/8", Marked(L"3/8")},        {L"\u00D83/8", Marked(L"3/8")},
      {L" \u0424 3/8", Marked(L"3/8")}, {L"1", Marked(L"1")},            {L"\u00D81", Marked(L"1")},
      {L"1-1/8", Marked(L"1-1/8")},    {L"28.58", Marked(L"1-1/8")},    {L"25.4", Marked(L"1")},
      {L"41.28", Marked(L"1-5/8")},    {L"15.88", Marked(L"5/8")},      {L"0", CString()},
      {L"", CString()},                {L"none", CString()},
  };
  for (const auto& c : cases) {
    // A fresh pipe for each row keeps the size of an earlier row from showing through where an
    // empty text is expected.
    CGasPipe pipe;
    pipe.SetDN(c.szInput);
    EXPECT_EQ(pipe.GetDN(), c.szShown) << CStringA(c.szInput).GetString();
    // The static conversion has to agree with the SetDN and GetDN pair on every input.
    EXPECT_EQ(CGasPipe::DisplayedSize(c.szInput), c.szShown) << CStringA(c.szInput).GetString();
  }
}

// A segment adds its full length once for each size it names, not shared between them. In the
// whole-inch row, the first segment gives 2 to both 1 and 3/8, and the second gives 3 to both 1
// and 1-1/8, so 1 ends at 2 + 3 = 5. In the last row gas and liquid are both 1/2, so that item
// takes 3 + 3 and then 1 from the next segment, 7 in all.
TEST(MaterialPipes, SegmentsAddTheirLengthsBySize) {
  using Items = std::vector<std::pair<CString, double>>;
  const struct {
    const char* szName;
    std::vector<PIPE> segments;
    Items expected;  // after sorting
  } cases[] = {
      {"metric and inch texts of one size meet in one item",
       {Segment(L"15.88", L"9.52", 10.0), Segment(L"5/8", L"\u00D83/8", 4.5)},
       {{Marked(L"5/8"), 14.5}, {Marked(L"3/8"), 14.5}}},
      {"the whole inch and an inch and an eighth",
       {Segment(L"1", L"3/8", 2), Segment(L"\u00D81", L"1-1/8", 3)},
       {{Marked(L"1-1/8"), 3}, {Marked(L"1"), 5}, {Marked(L"3/8"), 2}}},
      {"a second gas size of 0 adds nothing",
       {Segment(L"5/8", L"3/8", 2, L"0")},
       {{Marked(L"5/8"), 2}, {Marked(L"3/8"), 2}}},
      {"a three-size segment",
       {Segment(L"22.22", L"9.52", 2.5, L"15.88"), Segment(L"7/8", L"3/8", 1, L"5/8")},
       {{Marked(L"7/8"), 3.5}, {Marked(L"5/8"), 3.5}, {Marked(L"3/8"), 3.5}}},
      {"lengths are summed in metres, unrounded",
       {Segment(L"1/2", L"1/4", 1.04), Segment(L"1/2", L"1/4", 2.03)},
       {{Marked(L"1/2"), 1.04 + 2.03}, {Marked(L"1/4"), 1.04 + 2.03}}},
      {"a length of 0 or below creates nothing and takes nothing away",
       {Segment(L"1/2", L"1/4", 0), Segment(L"1/2", L"1/4", 2), Segment(L"1/2", L"1/4", -5)},
       {{Marked(L"1/2"), 2}, {Marked(L"1/4"), 2}}},
      {"sizes that convert to nothing create nothing",
       {Segment(L"none", L"", 2)},
       {}},
      // Gas and liquid of one size, both new: one item with both pipes, not
      // two items that each take every later length.
      {"two new sizes of one segment that display alike",
       {Segment(L"\u00D81/2", L"12.7", 3), Segment(L"1/2", L"3/8", 1)},
       {{Marked(L"1/2"), 7}, {Marked(L"3/8"), 1}}},
  };
  for (const auto& c : cases) {
    CMaterial material;
    // The segment is taken by value, so the table row stays as written whatever the call does with
    // its argument.
    for (PIPE segment : c.segments) material.AddGasPipeCount(segment);
    // Items are appended as their sizes first appear, so the expected rows, written largest first,
    // match only after sorting.
    material.sortPipeAr();
    // Lengths are compared as exact doubles. The rows with fractions hold because the expected
    // value is the same sum in the same order, such as 1.04 + 2.03; a rounded literal could fail.
    EXPECT_EQ(Pipes(material.m_PipeAr), c.expected) << c.szName;
  }

  // The two-size form: the first size before the second, no number test.
  CMaterial material;
  material.AddGasPipeCount(L"\u00D87/8", L"\u00D83/8", 1.5);
  // 22.22 joins the 7/8 item, 1.5 + 1.0 = 2.5, while the size 0 creates no item and leaves 3/8 at
  // 1.5.
  material.AddGasPipeCount(L"22.22", L"0", 1.0);
  EXPECT_EQ(Pipes(material.m_PipeAr), (Items{{Marked(L"7/8"), 2.5}, {Marked(L"3/8"), 1.5}}));
  // The lookup converts its argument first, so the metric 9.52 finds the item entered as 3/8.
  EXPECT_EQ(material.IsHaveGasPipe(L"9.52"), 1);
  EXPECT_EQ(material.IsHaveGasPipe(L"1/2"), 0);
  material.AddGasPipe(L"3/8");  // present: nothing appended
  material.AddGasPipe(L"12.7");
  // Without a sort the new size stays at the end, and the plain adder gives it length 0.
  EXPECT_EQ(Pipes(material.m_PipeAr).back(), std::make_pair(Marked(L"1/2"), 0.0));
  EXPECT_EQ(material.m_PipeAr.GetSize(), 3);
}

TEST(MaterialPipes, LargestDiameterFirstEqualDiametersKeepTheirOrder) {
  CMaterial material;
  // 1/2 and 2/4 are one diameter written two ways; 7/8 comes last.
  for (const wchar_t* szSize : {L"1/4", L"1/2", L"2/4", L"7/8", L"1-1/8", L"3/8"}) material.AddGasPipe(szSize);
  // The empty slot goes between 1/2 and 2/4, so the sort must move it to the end and still keep
  // those two equal diameters in their order of entry.
  material.m_PipeAr.InsertAt(2, static_cast<CGasPipe*>(nullptr));
  material.sortPipeAr();
  std::vector<CString> order;
  for (const CGasPipe* pPipe : material.m_PipeAr) order.push_back(pPipe ? pPipe->GetDN() : CString(L"null"));
  EXPECT_EQ(order, (std::vector<CString>{Marked(L"1-1/8"), Marked(L"7/8"), Marked(L"1/2"), Marked(L"2/4"),
                                         Marked(L"3/8"), Marked(L"1/4"), L"null"}));
}

// Each model list through its adders: counts go to every item of the model,
// a new model appends one item, the plain adder appends count 0 once, the
// lookup is exact.
TEST(MaterialModels, EachListCountsItsOwnModels) {
  // The lists hold different item types, so each function is wrapped to take the material as its
  // first argument, and one loop can then drive them all.
  struct List {
    const char* szName;
    std::function<void(CMaterial&, CString, int)> addCount;
    std::function<void(CMaterial&, CString)> add;
    std::function<int(CMaterial&, CString)> has;
    std::function<std::vector<std::pair<CString, int>>(CMaterial&)> items;
  };
  // Takes a pointer to a list member and returns a reader for that list. The generic parameter
  // lets one lambda serve every item type that has a model and a count.
  auto itemsOf = [](auto member) {
    return [member](CMaterial& m) {
      std::vector<std::pair<CString, int>> result;
      for (const auto* pItem : m.*member) result.emplace_back(pItem->m_szModel, pItem->m_nCount);
      return result;
    };
  };
  // The adders are named by plain member pointers, which works only while they are not overloaded:
  // std::function cannot choose between overloads without a cast.
  const List lists[] = {
      {"branch", &CMaterial::AddBranchCount, &CMaterial::AddBranch, &CMaterial::IsBranch,
       itemsOf(&CMaterial::m_BranchAr)},
      {"MS box", &CMaterial::AddMSBoxCount, &CMaterial::AddMSBox, &CMaterial::IsHaveMSBox,
       itemsOf(&CMaterial::m_MSBoxAr)},
      {"distributor", &CMaterial::AddMP4Count, &CMaterial::AddMP4, &CMaterial::IsHaveMP4, itemsOf(&CMaterial::m_MP4Ar)},
      {"reducer", &CMaterial::AddZJTCount, &CMaterial::AddZJT, &CMaterial::IsHaveZjt, itemsOf(&CMaterial::m_ZJTAr)},
      {"AHU kit", &CMaterial::AddAhuBoxCount, &CMaterial::AddAhuBox, &CMaterial::IsHaveAhuBox,
       itemsOf(&CMaterial::m_AhuBoxAr)},
      {"controller", &CMaterial::AddControllerCount, &CMaterial::AddController, &CMaterial::IsHaveController,
       itemsOf(&CMaterial::m_ControllerAr)},
  };
  using Items = std::vector<std::pair<CString, int>>;
  for (const List& list : lists) {
    CMaterial m;
    list.addCount(m, L"A-1", 2);
    list.addCount(m, L"B-1", 1);
    list.addCount(m, L"A-1", 3);
    list.add(m, L"B-1");
    list.add(m, L"C-1");
    list.add(m, L"C-1");
    // A-1 is 2 + 3 = 5. The plain adder finds B-1 present and leaves its count at 1, and the
    // second plain add of C-1 finds the first.
    EXPECT_EQ(list.items(m), (Items{{L"A-1", 5}, {L"B-1", 1}, {L"C-1", 0}})) << list.szName;
    EXPECT_EQ(list.has(m, L"A-1"), 1) << list.szName;
    EXPECT_EQ(list.has(m, L"a-1"), 0) << list.szName;
    // Only this list changed.
    int nItems = 0;
    // The sum runs over all the lists, the tested one included, so 3 means the others are still
    // empty.
    for (const List& other : lists) nItems += static_cast<int>(other.items(m).size());
    EXPECT_EQ(nItems, 3) << list.szName;
    // A total never wraps round, whatever a damaged file's quantities were.
    list.addCount(m, L"A-1", INT_MAX);
    // A-1 already stands at 5, so adding INT_MAX must stop at the limit.
    EXPECT_EQ(list.items(m)[0].second, INT_MAX) << list.szName;
  }

  // Nor does the project's total of the systems' items.
  CProjectMaterial project;
  CBranch system;
  system.m_szModel = L"A-1";
  system.m_nCount = INT_MAX - 1;
  project.AddBranch(&system);
  // Two additions of INT_MAX - 1 pass the limit together, whatever count the item began with.
  project.AddBranchCount(&system);
  project.AddBranchCount(&system);
  ASSERT_EQ(project.m_BranchAr.GetSize(), 1);
  EXPECT_EQ(project.m_BranchAr[0]->m_nCount, INT_MAX);

  // Two items of one model (put there by hand) both take the count.
  CMaterial m;
  for (int i = 0; i < 2; i++) {
    auto* pBranch = new CBranch;
    pBranch->m_szModel = L"A-1";
    pBranch->m_nCount = 1;
    m.m_BranchAr.Add(pBranch);
  }
  // With the empty slot at index 1 the two items sit at 0 and 2. The adder has to step over the
  // gap and go on past the first match: each item becomes 1 + 2 = 3 and nothing is appended.
  m.m_BranchAr.InsertAt(1, static_cast<CBranch*>(nullptr));
  m.AddBranchCount(L"A-1", 2);
  EXPECT_EQ(m.m_BranchAr[0]->m_nCount, 3);
  EXPECT_EQ(m.m_BranchAr[2]->m_nCount, 3);
  EXPECT_EQ(m.m_BranchAr.GetSize(), 3);
}

// Units take two steps, unlike the model lists: AddUnit creates the item and AddUnitCount only
// raises an existing one. A unit that is counted before it is added is therefore lost. The series
// is part of what tells two units apart; the kind is not.
TEST(MaterialUnits, EachDistinctUnitCountsItsOwnRecords) {
  CUnit cassette;
  cassette.m_szModel = L"CS4-56";
  cassette.m_szProductName = L"Four-way cassette";
  cassette.m_szContents = L"Heat Pump";
  cassette.m_szRefrigerant = L"R410A";
  cassette.m_szSeries = L"VRF_2";
  cassette.m_szPrefix = L"CS4";
  CUnit other = cassette;
  other.m_szSeries = L"VRF_3";

  CMaterial m;
  m.AddUnit(&cassette, L"Indoor Unit");
  m.AddUnit(&other, L"Indoor Unit");
  m.AddUnit(&cassette, L"another kind");  // equal record: no second item
  m.AddUnit(nullptr, L"Indoor Unit");
  // Stops the test here on failure, since the checks below index both items.
  ASSERT_EQ(m.m_UnitAr.GetSize(), 2);
  m.AddUnitCount(cassette);
  m.AddUnitCount(cassette);
  m.AddUnitCount(other);
  CUnit unknown = cassette;
  unknown.m_szModel = L"CS4-71";
  m.AddUnitCount(unknown);  // no item of its own: nothing created, nothing counted
  // One model in two series: two products, each with its own quantity.
  EXPECT_EQ(m.m_UnitAr[0]->m_nCount, 2);
  EXPECT_EQ(m.m_UnitAr[1]->m_nCount, 1);
  EXPECT_EQ(m.m_UnitAr.GetSize(), 2);
  const CMUnit& item = *m.m_UnitAr[0];
  EXPECT_EQ(item.m_szModel, CString(L"CS4-56"));
  EXPECT_EQ(item.m_szProductName, CString(L"Four-way cassette"));
  EXPECT_EQ(item.m_szPrefix, CString(L"CS4"));
  // The first AddUnit decides the kind; the later call with another kind did not overwrite it.
  EXPECT_EQ(item.m_szKind, CString(L"Indoor Unit"));
  EXPECT_EQ(item.m_szCombination, CString());
  EXPECT_EQ(m.IsHaveUnit(other), 1);
  EXPECT_EQ(m.IsHaveUnit(unknown), 0);
}

// With no system to count from, Count returns 0 before it empties anything, so entries made by
// hand survive: one branch and two pipe sizes.
TEST(MaterialWithoutSystem, CountLeavesTheListsAlone) {
  CMaterial m;
  m.AddBranchCount(L"A-1", 1);
  m.AddGasPipeCount(L"1/2", L"1/4", 2);
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(m.m_BranchAr.GetSize(), 1);
  EXPECT_EQ(m.m_PipeAr.GetSize(), 2);
}

TEST(PipeDimensionList, OneItemPerSizeAndPartEmptyTextsOnce) {
  CPipeDimensionList list;
  // Sizes are matched after conversion, so 3/8 meets 9.52 and the marked 1/2 meets 12.7. An empty
  // text is kept here as an item of its own, whereas the bill's pipe list creates nothing for it.
  for (const wchar_t* szSize : {L"9.52", L"3/8", L"", L"12.7", L"", L"\u00D81/2"}) list.AddGasPipeSize(szSize);
  for (const wchar_t* szPart : {L"BJ-01", L"", L"BJ-01", L"bj-01", L""}) list.AddBranchPart(szPart);
  std::vector<CString> sizes;
  for (const CGasPipe* pPipe : list.m_GasPipeAr) {
    sizes.push_back(pPipe->GetDN());
    EXPECT_EQ(pPipe->m_dbLength, 0);
  }
  EXPECT_EQ(sizes, (std::vector<CString>{Marked(L"3/8"), CString(), Marked(L"1/2")}));
  std::vector<CString> parts;
  for (const CBranch* pPart : list.m_BranchPartAr) {
    parts.push_back(pPart->m_szModel);
    EXPECT_EQ(pPart->m_nCount, 0);
  }
  // Parts are matched by exact text, so the lower-case bj-01 is a separate entry.
  EXPECT_EQ(parts, (std::vector<CString>{L"BJ-01", CString(), L"bj-01"}));
  EXPECT_EQ(list.IsHaveGasPipeSize(L"1/2"), 1);
  EXPECT_EQ(list.IsHaveGasPipeSize(L"5/8"), 0);
  EXPECT_EQ(list.IsHaveBranchPart(L"BJ-01"), 1);
  EXPECT_EQ(list.IsHaveBranchPart(L"BJ-02"), 0);
}

}  // namespace material_lists_test
