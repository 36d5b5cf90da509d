// The controller catalogue over a copy of the demo database with edge rows
// added: loading, lookups, pictures, notices and the central choice.
#include <gtest/gtest.h>

#include "ControllerFixtures.h"
#include "ResourceDll.h"

namespace {

class CatalogueTest : public ControllerDbTest {
 protected:
  void SetUp() override {
    ControllerDbTest::SetUp();
    // Edge rows: the flags in every spelling, empty numbers, a kind in other
    // letters and an unknown one, models with the digit zero or the letter O second.
    Execute(
        L"INSERT INTO _ControlSystem (Model, Kind, BMP, MaxUnitNum, bSelect, ControlName, ISSHOW, ISDRAW, [Default], "
        L"Type, IsOnlyBrio, apply_range_mix) VALUES "
        L"('E-SHOWN', 'Controller', 'WRC.bmp', '', '1', 'Edge shown', '', '', '', 'x', 'true', ''), "
        L"('E-HIDDEN', 'Controller', 'WRC.bmp', '2', '0', 'Edge hidden', 'No', '', '', '1', '', '1'), "
        L"('E-NODRAW', 'Controller', 'WRC.bmp', '', 'false', 'Edge not drawn', 'yes', 'no', 'yes', '1', '', '3'), "
        L"('W0-9', 'Controller', 'WRC.bmp', '3', '', 'Edge zero', 'YES', 'YES', '', '4', 'TRUE', '7x'), "
        L"('EO-7', 'Controller', 'WRC.bmp', '1', '0', 'Edge letter', 'YES', 'YES', '', '1', '', ''), "
        L"('E-ZPN', 'zpn network', 'CCM.bmp', '', '0', 'Edge central', 'YES', 'YES', '', '2', '', ''), "
        L"('E-ODD', 'Thermostat', 'WRC.bmp', '', '0', 'Edge odd', 'YES', 'YES', '', '2', '', '')");
    Catalogue().ReadControlSystemCatalogue();
  }

  const CControlStyle* Listed(const wchar_t* szModel) {
    for (auto* pList : {&Catalogue().m_ControllerArray, &Catalogue().m_ZPNArray, &Catalogue().m_BMSArray})
      for (const CControlStyle& style : *pList)
        if (style.m_szModel == szModel) return &style;
    return nullptr;
  }
};

TEST_F(CatalogueTest, LoadingSortsRowsIntoListsAndReadsFlagsAndNumbers) {
  struct Case {
    const wchar_t* szModel;
    bool bListed;
    int nMaxUnits = 0, bSelect = 0, bDraw = 0, bDefault = 0, bBrio = 0, nType = 0, nRangeMix = 0;
  };
  const Case cases[] = {
      // empty ISSHOW shows; empty ISDRAW draws and an empty count becomes 1; "1"
      // selects; "true" is not "TRUE"; a non-numeric kind and empty range give 0
      {L"E-SHOWN", true, 1, 1, 1, 0, 0, 0, 0},
      {L"E-HIDDEN", false},                     // "No" hides
      {L"E-NODRAW", true, 0, 1, 0, 1, 0, 1, 3},  // "false" selects; "no" does not draw
      {L"W0-9", true, 3, 1, 1, 0, 1, 4, 7},      // an empty bSelect selects; "7x" reads 7
      {L"EO-7", true, 1, 0, 1, 0, 0, 1, 0},      // "0" does not select
      {L"E-ODD", false},                        // an unknown kind is dropped
      {L"WRC-05", false},                       // the demo's never-listed controller
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(CStringA(c.szModel).GetString());
    const CControlStyle* pStyle = Listed(c.szModel);
    ASSERT_EQ(pStyle != nullptr, c.bListed);
    if (!c.bListed) continue;
    EXPECT_EQ(pStyle->m_nMaxUnitNum, c.nMaxUnits);
    EXPECT_EQ(pStyle->m_bSelect, c.bSelect);
    EXPECT_EQ(pStyle->m_bIsDraw, c.bDraw);
    EXPECT_EQ(pStyle->m_bDefault, c.bDefault);
    EXPECT_EQ(pStyle->m_bIsOnlyBrio, c.bBrio);
    EXPECT_EQ(pStyle->m_nType, c.nType);
    EXPECT_EQ(pStyle->m_nApplyRangeMix, c.nRangeMix);
    EXPECT_EQ(pStyle->m_nNum, 0);
  }
  // "zpn network" is a central controller; rows keep the table's order.
  const auto& zpn = Catalogue().m_ZPNArray;
  ASSERT_EQ(zpn.GetSize(), 6);
  EXPECT_EQ(zpn[0].m_szModel, CString(L"CCM-64"));
  EXPECT_EQ(zpn[0].m_szAssociationModel, CString(L"GTW-128"));
  EXPECT_EQ(zpn[5].m_szModel, CString(L"E-ZPN"));
  EXPECT_EQ(Catalogue().m_BMSArray.GetSize(), 3);
  EXPECT_EQ(Catalogue().m_ControllerArray.GetSize(), 19);
  EXPECT_EQ(Catalogue().GetControlStyle(L"VXK-52T/RM").m_szLinkLineDesc, CString(L"X1X2"));
  EXPECT_EQ(Catalogue().GetControlStyle(L"GTW-FA").m_szStatisModel, CString(L"Fresh air unit"));

  // A reload drops the choices made since.
  Catalogue().m_ZPNArray[0].m_nNum = 4;
  Catalogue().ReadControlSystemCatalogue();
  EXPECT_EQ(Catalogue().m_ZPNArray[0].m_nNum, 0);
  EXPECT_EQ(Catalogue().m_ZPNArray.GetSize(), 6);
}

TEST_F(CatalogueTest, LookupsMatchIndoorControllersLooselyAndCentralOnesExactly) {
  const struct {
    const wchar_t* szModel;
    const wchar_t* szName;  // empty: the default record
  } lookups[] = {
      {L"WRC-10", L"Wired remote controller"},
      {L"wrc-10", L"Wired remote controller"},  // letter case
      {L"WO-9", L"Edge zero"},                  // the letter O finds the digit zero
      {L"wo-9", L""},                           // the first character compares exactly
      {L"E0-7", L"Edge letter"},                // the digit zero finds the letter O
      {L"CCM-64", L"Central controller"},
      {L"ccm-64", L""},  // central records compare exactly
      {L"GTW-128", L"BMS gateway"},
      {L"Gtw-128", L""},  // so do gateways
      {L"WRC-05", L""},   // never listed
      {L"NONE-1", L""},
      {L"", L""},
  };
  for (const auto& l : lookups) {
    SCOPED_TRACE(CStringA(l.szModel).GetString());
    const CControlStyle style = Catalogue().GetControlStyle(l.szModel);
    EXPECT_EQ(style.m_szControlName, CString(l.szName));
    if (*l.szName == 0) {
      EXPECT_EQ(style.m_bIsShow, 1);  // the default record
      EXPECT_EQ(style.m_nApplyRangeMix, 2);
      EXPECT_TRUE(style.m_szModel.IsEmpty());
    }
  }
  CControlStyle style;
  ASSERT_EQ(Catalogue().GetDefaultControl(style), 1);
  EXPECT_EQ(style.m_szModel, CString(L"WRC-10"));
}

TEST_F(CatalogueTest, PicturesAndTheLargerHoverPicture) {
  CopyPictures({"_CCM.bmp", "CCM.bmp", "GTW.bmp"});
  const CString szFolder = BMPFilePath();
  EXPECT_EQ(Catalogue().GetBmpFile(L"CCM-64"), szFolder + L"CCM.bmp");
  EXPECT_EQ(Catalogue().GetBmpFile(L"wrc-10"), szFolder + L"WRC.bmp");
  EXPECT_EQ(Catalogue().GetBmpFile(L""), CString());
  EXPECT_EQ(Catalogue().GetBmpFile(L"NONE-1"), CString());
  EXPECT_EQ(Catalogue().GetBmpFile_(L"CCM-32"), szFolder + L"_CCM.bmp");
  EXPECT_EQ(Catalogue().GetBmpFile_(L"GTW-16"), szFolder + L"GTW.bmp");  // no "_" picture: the plain one
  EXPECT_EQ(Catalogue().GetBmpFile_(L"NONE-1"), CString());
}

TEST_F(CatalogueTest, NoticeGivesTranslatedNameNoticeAndDescriptionOnThreeLines) {
  EXPECT_EQ(Catalogue().GetNoticeInfo(L"wrc-30"),
            CString(L"Brio wired controller\nConnect with a two-core shielded cable.\n"
                    L"Wired controller for Brio indoor units."));
  EXPECT_EQ(Catalogue().GetNoticeInfo(L"WO-9"), CString());  // no letter-O rule here
  EXPECT_EQ(Catalogue().GetNoticeInfo(L"gtw-fa"), CString());  // gateways exactly
  EXPECT_EQ(Catalogue().GetNoticeInfo(L"NONE-1"), CString());

  CLanguage german(m_pMain->m_AdoConnection, L"German");
  ASSERT_EQ(german.UpdateData(L"V1.0"), 1);
  CLanguage* pEnglish = g_pLanguage;
  g_pLanguage = &german;
  const CString szGerman = Catalogue().GetNoticeInfo(L"GTW-FA");
  const CString szAccessory = Catalogue().GetNoticeInfo(L"ACC-01");
  g_pLanguage = pEnglish;
  EXPECT_EQ(szGerman, CString(L"GLT-Gateway für Frischluftgeräte\nMit zweiadrigem geschirmtem Kabel anschließen.\n"
                              L"GLT-Gateway für Frischluftgeräte."));
  EXPECT_EQ(szAccessory, CString(L"Externer Temperaturfühler\nWird im Verdrahtungsplan nicht gezeichnet.\n"
                                 L"Raumtemperaturfühler anstelle des Rückluftfühlers."));
}

TEST_F(CatalogueTest, ConnectionPicturesOfTheChosenEquipmentOncePerPath) {
  CStringArray files;
  files.Add(L"left over");
  Catalogue().GetControlFileAr(files);
  EXPECT_EQ(files.GetSize(), 0);

  auto& zpn = Catalogue().m_ZPNArray;
  auto& bms = Catalogue().m_BMSArray;
  zpn[0].m_nNum = 1;  // CCM-64
  zpn[1].m_nNum = 2;  // CCM-32: the same connection picture
  zpn[2].m_nNum = 1;  // CCM-08, no longer shown
  zpn[2].m_bIsShow = 0;
  zpn[2].m_szLinkBmp = L"Other.bmp";
  bms[1].m_nNum = 1;  // GTW-16
  Catalogue().GetControlFileAr(files);
  ASSERT_EQ(files.GetSize(), 2);
  // Gateways first, their picture's name lower-cased; the folder keeps its case.
  EXPECT_EQ(files[0], BMPFilePath() + L"gtw_link.bmp");
  EXPECT_EQ(files[1], BMPFilePath() + L"CCM_LINK.bmp");
}

TEST_F(CatalogueTest, CentralChoiceSetCountResetAndTheFirstCentralController) {
  CControlSystemCatalogue& catalogue = Catalogue();
  CControlStyle chosen = catalogue.GetControlStyle(L"CCM-32");
  chosen.m_bSelect = 1;
  chosen.m_nNum = 2;
  catalogue.SetAt(chosen);
  CControlStyle gateway = catalogue.GetControlStyle(L"GTW-16");
  gateway.m_bSelect = 1;
  catalogue.SetAt(gateway);
  CControlStyle wired = catalogue.GetControlStyle(L"WRC-10");
  wired.m_szControlName = L"changed";
  catalogue.SetAt(wired);  // indoor-unit controllers never change
  CControlStyle lower = chosen;
  lower.m_szModel = L"ccm-32";
  lower.m_nNum = 9;
  catalogue.SetAt(lower);  // the model compares exactly
  EXPECT_EQ(catalogue.GetControlStyle(L"WRC-10").m_szControlName, CString(L"Wired remote controller"));
  EXPECT_EQ(catalogue.GetControlStyle(L"CCM-32").m_nNum, 2);
  EXPECT_EQ(catalogue.Count(), 2);  // the two chosen records

  CControlStyle found;
  ASSERT_EQ(catalogue.IsCenterControl(found), 1);
  EXPECT_EQ(found.m_szModel, CString(L"CCM-32"));
  CControlStyle hidden = catalogue.GetControlStyle(L"CCM-32");
  hidden.m_bIsShow = 0;
  catalogue.SetAt(hidden);
  found.m_szModel = L"kept";
  EXPECT_EQ(catalogue.IsCenterControl(found), 0);
  EXPECT_EQ(found.m_szModel, CString(L"kept"));

  catalogue.m_ZPNArray[0].m_bDefault = 1;
  const INT_PTR nControllers = catalogue.m_ControllerArray.GetSize();
  catalogue.Reset();
  for (auto* pList : {&catalogue.m_ZPNArray, &catalogue.m_BMSArray}) {
    for (const CControlStyle& style : *pList) {
      EXPECT_EQ(style.m_bSelect + style.m_nNum + style.m_bIsShow + style.m_bDefault, 0)
          << CStringA(style.m_szModel).GetString();
    }
  }
  EXPECT_EQ(catalogue.Count(), 0);
  ASSERT_EQ(catalogue.m_ControllerArray.GetSize(), nControllers);  // untouched
  EXPECT_EQ(catalogue.GetControlStyle(L"WRC-10").m_bDefault, 1);
  EXPECT_EQ(catalogue.GetControlStyle(L"WRC-10").m_bIsShow, 1);
}

TEST(CatalogueOrder, SortCenterControlMovesBrioOnlyRecordsBothWays) {
  auto make = [](CArray<CControlStyle, const CControlStyle&>& list, const wchar_t* szModels) {
    list.RemoveAll();
    for (const wchar_t* p = szModels; *p; p++) {
      CControlStyle style;
      style.m_szModel = CString(*p);
      style.m_bIsOnlyBrio = *p == L'B' || *p == L'D';
      list.Add(style);
    }
  };
  auto text = [](const CArray<CControlStyle, const CControlStyle&>& list) {
    CString sz;
    for (const CControlStyle& style : list) sz += style.m_szModel;
    return sz;
  };
  CControlSystemCatalogue catalogue;
  for (int nFront : {1, 0}) {
    make(catalogue.m_ZPNArray, L"ABCD");
    make(catalogue.m_BMSArray, L"DBAC");
    make(catalogue.m_ControllerArray, L"ABCD");
    catalogue.SortCenterControl(nFront);
    EXPECT_EQ(text(catalogue.m_ZPNArray), CString(nFront ? L"BDAC" : L"ACBD"));
    EXPECT_EQ(text(catalogue.m_BMSArray), CString(nFront ? L"DBAC" : L"ACDB"));
    EXPECT_EQ(text(catalogue.m_ControllerArray), CString(L"ABCD"));
  }
}

}  // namespace
