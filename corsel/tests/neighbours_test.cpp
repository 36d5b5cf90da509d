// Members of the catalogue, controller, model and piping-editor classes that
// the design foundation compiles: index-row comparison, unitary look-up,
// central-controller groups, controller notices, copied nodes, default forms.
#include <gtest/gtest.h>

#include <utility>

#include "ControlPicListDlg.h"
#include "DrawEquipmentEditor.h"
#include "Geometry.h"
#include "ProductCatalogue.h"
#include "Project.h"

namespace {

// Gives each of the twenty columns that the comparison test changes a known start value, so that a
// changed copy differs from the base in one place only. If a value here equalled its replacement
// in that test, the case would compare two equal rows and fail.
CIndexContent SampleRow() {
  CIndexContent row;
  row.m_szTableName = L"IDU_WALL";
  row.m_szProductName = L"Wall mounted unit";
  row.m_szContents = L"Heat Pump";
  row.m_szRefrigerant = L"R410A";
  row.m_szSeries = L"HPX";
  row.m_szCode = L"W";
  row.m_szCassetteDecoPanel = L"PNL-1";
  row.m_szDrawingFileName = L"wall.pdf";
  row.m_szProductNamePrefix = L"HPX";
  row.m_szToolTip = L"Wall unit";
  row.m_szInOrOut = L"IN";
  row.m_szStyle = L"VRF";
  row.m_szBmp = L"wall.bmp";
  row.m_szIsMP4 = L"NO";
  row.m_szIsWSeries = L"NO";
  row.m_bFreshAirUnit = 0;
  row.m_bDuct = 0;
  row.m_bAllowLinkFreshUnit = 1;
  row.m_nID = 7;
  row.m_bAllowLinkAhu = 0;
  row.m_dbMaxRatio = 1.3;
  row.m_szIduCatalog = L"2nd DC IDU";
  return row;
}

TEST(IndexContent, EveryComparedColumnCountsOnce) {
  const CIndexContent base = SampleRow();
  EXPECT_EQ(base.IsSameIndexContent(base), 1);
  // A copy at another address must match too, so the result cannot rest on comparing addresses. It
  // also shows that copying a row carries over every compared column.
  EXPECT_EQ(base.IsSameIndexContent(CIndexContent(base)), 1);

  using Change = void (*)(CIndexContent&);
  // Each case pairs a label for the failure message with a function that changes one column. The
  // lambdas capture nothing, which is what lets them convert to the plain function pointer type
  // Change. A column newly taken into the comparison needs a case here, or nothing notices when it
  // stops counting.
  const struct {
    const char* column;
    Change change;
  } cases[] = {
      {"_TableName", [](CIndexContent& r) { r.m_szTableName = L"IDU_HSD"; }},
      {"_ProductName", [](CIndexContent& r) { r.m_szProductName = L"wall mounted unit"; }},  // case counts
      {"_Contents", [](CIndexContent& r) { r.m_szContents = L"Heat Recovery"; }},
      {"_Refrigerant", [](CIndexContent& r) { r.m_szRefrigerant = L"r410a"; }},
      {"_Series", [](CIndexContent& r) { r.m_szSeries = L"HRX"; }},
      {"Code", [](CIndexContent& r) { r.m_szCode = L""; }},
      {"CassetteDecoPanel", [](CIndexContent& r) { r.m_szCassetteDecoPanel = L"PNL-2"; }},
      {"drawing_file_name", [](CIndexContent& r) { r.m_szDrawingFileName = L"wall2.pdf"; }},
      {"_ProductNamePrefix", [](CIndexContent& r) { r.m_szProductNamePrefix = L"HPX "; }},
      {"tool_tip", [](CIndexContent& r) { r.m_szToolTip = L"Wall"; }},
      {"_INOROUT", [](CIndexContent& r) { r.m_szInOrOut = L"OUT"; }},
      {"_STYLE", [](CIndexContent& r) { r.m_szStyle = L"MULTI"; }},
      {"_BMP", [](CIndexContent& r) { r.m_szBmp = L"wall.png"; }},
      {"ISMP4", [](CIndexContent& r) { r.m_szIsMP4 = L"YES"; }},
      {"ISWSERIES", [](CIndexContent& r) { r.m_szIsWSeries = L"YES"; }},
      {"FreshAirUnit", [](CIndexContent& r) { r.m_bFreshAirUnit = 1; }},
      {"Duct", [](CIndexContent& r) { r.m_bDuct = 1; }},
      {"bProhibitLinkFreshUnit", [](CIndexContent& r) { r.m_bAllowLinkFreshUnit = 0; }},
      {"ID", [](CIndexContent& r) { r.m_nID = 8; }},
      {"AllowLinkAhu", [](CIndexContent& r) { r.m_bAllowLinkAhu = 1; }},
  };
  // Every case starts from a fresh copy of the base, so changes do not add up. Both directions are
  // checked because the comparison has to be symmetric.
  for (const auto& c : cases) {
    CIndexContent other = base;
    c.change(other);
    EXPECT_EQ(base.IsSameIndexContent(other), 0) << c.column;
    EXPECT_EQ(other.IsSameIndexContent(base), 0) << c.column;
  }

  // Columns outside the comparison do not part two rows.
  CIndexContent other = base;
  other.m_dbMaxRatio = 1.5;
  other.m_szIduCatalog = L"DC IDU";
  EXPECT_EQ(base.IsSameIndexContent(other), 1);
}

TEST(ProductCatalogue, UnitaryByContentsAndRefrigerant) {
  CProductCatalogue catalogue;
  EXPECT_EQ(catalogue.GetUnitary(L"Heat Pump", L"R410A"), nullptr);
  const struct {
    const wchar_t *contents, *refrigerant, *series;
  } products[] = {{L"Cooling Only", L"R410A", L"U1"}, {L"Heat Pump", L"R410A", L"U2"}, {L"Heat Pump", L"R410A", L"U3"}};
  for (const auto& p : products) {
    auto* pUnitary = new CUnitary;
    pUnitary->m_szContents = p.contents;
    pUnitary->m_szRefrigerant = p.refrigerant;
    pUnitary->m_szSeries = p.series;
    catalogue.m_UnitaryCatalogue.m_arrUnitary.Add(pUnitary);
  }
  // The first product fails on its contents, the second matches both keys, and the third matches
  // as well but comes later. The look-up therefore depends on the order in which records were
  // added.
  CUnitary* pFound = catalogue.GetUnitary(L"Heat Pump", L"R410A");
  ASSERT_NE(pFound, nullptr);
  EXPECT_EQ(pFound->m_szSeries, CString(L"U2"));  // the first of two
  EXPECT_EQ(catalogue.GetUnitary(L"heat pump", L"R410A"), nullptr);  // case counts
  EXPECT_EQ(catalogue.GetUnitary(L"Heat Pump", L"R32"), nullptr);
  EXPECT_EQ(catalogue.GetUnitary(L"R410A", L"Heat Pump"), nullptr);  // keys in their order
}

TEST(Controllers, CentralGroupAndNotices) {
  CCenterControlGroup group;
  group.setControllerName(L"Central 1");
  group.setControllerModel(L"CC-64");
  group.setControllerCount(3);
  EXPECT_EQ(group.m_szControllerName, CString(L"Central 1"));
  EXPECT_EQ(group.m_szControllerModel, CString(L"CC-64"));
  // The two getters differ only in the case of their first letter: this one allows writing,
  // GetControllerCount is usable on a const group. 3 set above plus 2 added here gives the 5 read
  // below, and the address check shows that the const getter refers to the member itself and not
  // to a copy.
  group.getControllerCount() += 2;  // a modifiable reference to the count
  const CCenterControlGroup& constGroup = group;
  EXPECT_EQ(constGroup.GetControllerCount(), 5);
  EXPECT_EQ(&constGroup.GetControllerCount(), &group.m_nCount);

  CControlSystemCatalogue catalogue;
  // The records land at indexes 0, 1 and 2. The model of the first is repeated in the third with
  // another notice, so a look-up that took the last match would return the wrong text.
  for (auto [szModel, szNotice] : {std::pair{L"WRC-1", L"Needs a wire"}, std::pair{L"IRC-2", L""},
                                   std::pair{L"WRC-1", L"Max. 2 per unit"}}) {
    CControlStyle style;
    style.m_szModel = szModel;
    style.m_szNotice = szNotice;
    catalogue.m_ControllerArray.Add(style);
  }
  // Name, notice and description of the first record of the model.
  EXPECT_EQ(catalogue.GetNoticeInfo(L"WRC-1"), CString(L"\nNeeds a wire\n"));
  // A known model with empty texts still yields the two line breaks that separate the three parts,
  // while an unknown model yields an empty string. A caller can tell the two apart by that.
  EXPECT_EQ(catalogue.GetNoticeInfo(L"IRC-2"), CString(L"\n\n"));
  EXPECT_EQ(catalogue.GetNoticeInfo(L"IRC-3"), CString());
  // With three records, 3 is the first index past the end and must throw instead of returning a
  // record.
  EXPECT_THROW(catalogue.GetIduControl(3), std::invalid_argument);
  EXPECT_EQ(catalogue.GetIduControl(1).m_szModel, CString(L"IRC-2"));
}

// An editor that holds copied nodes, as its copy command will.
class CHoldingEditor : public CDrawEquipmentEditor {
 public:
  // Stores the addresses as given, without copying the nodes, so the caller must keep the nodes
  // alive for as long as the editor may hand them out.
  void Hold(CInUnitMap* pIn, CMSMap* pMS, CMP2Map* pMP2, CMP4Map* pMP4) {
    m_pCopyInUnitMap = pIn;
    m_pCopyMSMap = pMS;
    m_pCopyMP2Map = pMP2;
    m_pCopyMP4Map = pMP4;
  }
};

TEST(PipingEditor, CopiedNodesAndTheirEntities) {
  CHoldingEditor editor;
  EXPECT_EQ(editor.GetCopyInUnitMap(), nullptr);
  EXPECT_EQ(editor.GetCopyMSMap(), nullptr);
  EXPECT_EQ(editor.GetCopyMP2Map(), nullptr);
  EXPECT_EQ(editor.GetCopyMP4Map(), nullptr);

  // These nodes are declared after the editor and so are destroyed before it. The editor's
  // destructor must therefore not follow the copied-node pointers.
  CInUnitMap in;
  CMSMap ms(1);
  CMP2Map mp2;
  CMP4Map mp4;
  editor.Hold(&in, &ms, &mp2, &mp4);
  EXPECT_EQ(editor.GetCopyInUnitMap(), &in);
  EXPECT_EQ(editor.GetCopyMSMap(), &ms);
  EXPECT_EQ(editor.GetCopyMP2Map(), &mp2);
  EXPECT_EQ(editor.GetCopyMP4Map(), &mp4);
  // Nothing in this test assigns the global pointer, so the editor has to register itself.
  EXPECT_EQ(g_pDrawEquipmentEditor, &editor);
}

TEST(DefaultForms, NodeCodesAndStyles) {
  EXPECT_EQ(CEquipmentMap(0).getType(), 0);
  const CMSMap threePipe(1);
  // Style 1 builds the outlets: port 7 exists although the count is only 2, so the count does not
  // tell which outlets are there.
  EXPECT_EQ(threePipe.getType(), 4);
  EXPECT_EQ(threePipe.GetCount(), 2);
  EXPECT_NE(threePipe.GetPort(7), nullptr);
  // A box of another style has null ports, which code that walks the ports must expect.
  const CMSMap twoPipe(-1);
  EXPECT_EQ(twoPipe.GetPort(1), nullptr);
  EXPECT_EQ(twoPipe.GetPort(7), nullptr);
}

}  // namespace
