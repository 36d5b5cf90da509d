// The number fields of the unit and pipe dialogs, opened as a person opens
// them (a double click on the piping page) and typed into key by key: each
// field refuses letters, nothing, a lone minus, an exponent and a number out
// of its range with one box that names it and its range, gives the field its
// text back and leaves the project as it was; a number within the range is
// taken, OK writes it, and the project survives the round trip. Cancel after
// typing leaves the project as it was.
#include <functional>
#include <string>
#include <vector>

#include "EditPipeDlg.h"
#include "InUnitMap.h"
#include "NumberFieldCases.h"
#include "Numbers.h"
#include "OutUnitMap.h"
#include "RoundTripFixture.h"
#include "Unit.h"
#include "Units.h"
#include "testsupport/Text.h"

namespace {

using numberfields::Typed;
using testsupport::Utf8;

class DialogNumbersTest : public RoundTripTest {
 protected:
  // Every refusal of every field leaves the project as it was; then the field
  // takes its number within the range.
  void TypeIntoFields(CWnd& dlg, int nNextID, const std::vector<numberfields::DialogField>& fields) {
    numberfields::TypeIntoFields(dlg, nNextID, fields, [this] { return Describe(*m_pProject); });
  }

  // The dialog of the demo's unit of that name, opened by a double click.
  CEditInUnit* OpenUnit(const wchar_t* szName) {
    CInUnitMap* pIdu = UnitNamed(szName);
    EXPECT_NE(pIdu, nullptr);
    return pIdu != nullptr ? OpenIndoorDialog(pIdu) : nullptr;
  }

  static void Tick(CWnd& dlg, int nID) {
    if (dlg.IsDlgButtonChecked(nID) == 0) port::user::Click(dlg.GetDlgItem(nID));
    ASSERT_NE(dlg.IsDlgButtonChecked(nID), 0u);
  }
};

TEST_F(DialogNumbersTest, TheIndoorUnitsFieldsRefuseWhatTheyCannotTakeAndOkWritesWhatTheyTook) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  CEditInUnit* pDlg = OpenUnit(L"IDU3");
  ASSERT_NE(pDlg, nullptr);
  CEditInUnit& dlg = *pDlg;
  CInUnitMap* pIdu = UnitNamed(L"IDU3");
  // The unit's own design conditions and both requirements.
  Tick(dlg, IDC_INUNIT_CHECK_OVERRIDE);
  Tick(dlg, IDC_INUNIT_CHECK_RTC);
  Tick(dlg, IDC_INUNIT_CHECK_RSC);
  TypeIntoFields(
      dlg, IDC_INUNIT_EDIT_NAME,
      {
          {IDC_INUNIT_EDIT_HEIGHT, L"IDU height takes a number from -1000.0 to 1000.0 m.", L"1000.1", L"2.5"},
          {IDC_INUNIT_EDIT_COOL_DBT, L"Cooling indoor dry bulb takes a number from 16.0 to 32.0 \u00B0C.", L"32.5",
           L"25"},
          {IDC_INUNIT_EDIT_COOL_WBT, L"Cooling indoor wet bulb takes a number from 11.5 to 29.0 \u00B0C.", L"11",
           L"18"},
          {IDC_INUNIT_EDIT_HEAT_DBT, L"Heating indoor dry bulb takes a number from 15.0 to 27.0 \u00B0C.", L"27.5",
           L"21"},
          {IDC_INUNIT_EDIT_RTC, L"Required total cooling capacity takes a number from 0.00 to 1000.00 kW.", L"-1",
           L"5"},
          {IDC_INUNIT_EDIT_RSC, L"Required sensible cooling capacity takes a number from 0.00 to 1000.00 kW.",
           L"1001", L"3"},
          {IDC_INUNIT_EDIT_COOL_SAFETY, L"Cooling safety factor takes a whole number from -10 to 20 %.", L"21",
           L"5"},
          {IDC_INUNIT_COMBO_ZONE, L"Group Control No. takes a whole number from 1 to 999.", L"0", L"2"},
      });
  port::CScriptedResponder script;  // no box
  port::user::Click(dlg.GetDlgItem(IDOK));
  EXPECT_TRUE(numberfields::Settle());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_DOUBLE_EQ(pIdu->m_Coordinate.z, 2.5);
  EXPECT_EQ(pIdu->m_nControlZoneNo, 2);
  const CUnit& unit = *pIdu->m_pUnit;
  EXPECT_NEAR(__tstof(unit.m_szCoolDBT), CelsiusToFahrenheit(25), 0.05);
  EXPECT_NEAR(__tstof(unit.m_szCoolWBT), CelsiusToFahrenheit(18), 0.05);
  EXPECT_NEAR(__tstof(unit.m_szHeatDBT), CelsiusToFahrenheit(21), 0.05);
  EXPECT_DOUBLE_EQ(unit.m_dbCoolRTC, 5);
  EXPECT_DOUBLE_EQ(unit.m_dbCoolRSC, 3);
  EXPECT_EQ(unit.m_nCoolSafelyFactor, 5);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("number-fields-indoor"));
}

// Selection by heating capacity in the humidity mode: the heating fields and
// the humidity; what was typed into them goes with Cancel.
TEST_F(DialogNumbersTest, TheIndoorUnitsHeatingFieldsAndCancelLeaveTheProject) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  m_pProject->m_nSelectByCoolOrHeat = 1;
  m_pProject->m_nHumidity = 1;
  CEditInUnit* pDlg = OpenUnit(L"IDU3");
  ASSERT_NE(pDlg, nullptr);
  CEditInUnit& dlg = *pDlg;
  Tick(dlg, IDC_INUNIT_CHECK_OVERRIDE);
  const std::string before = Describe(*m_pProject);
  TypeIntoFields(
      dlg, IDC_INUNIT_EDIT_NAME,
      {
          {IDC_INUNIT_EDIT_HEAT_RTC, L"Required heating capacity takes a number from 0.00 to 1000.00 kW.", L"-0.5",
           L"6"},
          {IDC_INUNIT_EDIT_HEAT_SAFETY, L"Heating safety factor takes a whole number from -10 to 20 %.", L"-11",
           L"-10"},
          {IDC_INUNIT_EDIT_COOL_RH, L"Cooling indoor relative humidity takes a number from 30.0 to 80.0 %.", L"29",
           L"55"},
      });
  port::user::Click(dlg.GetDlgItem(IDCANCEL));
  EXPECT_TRUE(numberfields::Settle());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_EQ(Describe(*m_pProject), before);
}

TEST_F(DialogNumbersTest, TheOutdoorUnitsHeightAndRatioRefuseWhatTheyCannotTake) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  CEditOutUnit* pDlg = OpenOutdoorDialog(System()->GetOutUnitMap());
  ASSERT_NE(pDlg, nullptr);
  CEditOutUnit& dlg = *pDlg;
  TypeIntoFields(dlg, IDC_ODU_EDIT_NAME,
                 {
                     {IDC_ODU_EDIT_HEIGHT, L"ODU height takes a number from -1000.0 to 1000.0 m.", L"-5000", L"3"},
                     {IDC_ODU_COMBO_RATIO, L"Connection ratio takes a number from 50 to 130 %.", L"131", L"90"},
                 });
  port::CScriptedResponder script;  // no box
  port::user::Click(dlg.GetDlgItem(IDOK));
  EXPECT_TRUE(numberfields::Settle());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_DOUBLE_EQ(System()->GetOutUnitMap()->m_Coordinate.z, 3);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("number-fields-outdoor"));
}

// The pipe's length takes more than 0 m (a pipe of 0 m is none) up to what a
// system's piping can have; its bends a whole number.
TEST_F(DialogNumbersTest, ThePipesLengthAndBendsRefuseWhatTheyCannotTake) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  CEquipmentMap* pJoint = static_cast<COutUnitMap*>(System()->GetOutUnitMap())->NEXTEQUIPMENT;
  ASSERT_NE(pJoint, nullptr);
  CPropertyDlg* pDlg = OpenPipeDialog(pJoint);
  ASSERT_NE(pDlg, nullptr);
  CPropertyDlg& dlg = *pDlg;
  const CString szLengthRange = L"Pipe length takes a number above 0.00 up to 1000.00 m.";
  const CString szBendsRange = L"Number of bends takes a whole number from 0 to 1000.";
  // What the fields show before (the pipe's own values) comes back after
  // each refusal; a pipe of 0 m and half a bend are refused too.
  CWnd* pLength = dlg.GetDlgItem(IDC_PIPE_EDIT_LENGTH);
  CWnd* pBends = dlg.GetDlgItem(IDC_PIPE_EDIT_BOW);
  numberfields::TypeAndLeave(pLength, pBends, Typed{L"0", L"0 is outside the range.\n" + szLengthRange},
                             numberfields::TextOf(pLength));
  numberfields::TypeAndLeave(pBends, pLength, Typed{L"2.5", L"2.5 is not a whole number.\n" + szBendsRange},
                             numberfields::TextOf(pBends));
  TypeIntoFields(dlg, IDC_PIPE_EDIT_BOW, {{IDC_PIPE_EDIT_LENGTH, szLengthRange, L"1000.01", L"12.5"}});
  TypeIntoFields(dlg, IDC_PIPE_EDIT_LENGTH, {{IDC_PIPE_EDIT_BOW, szBendsRange, L"1001", L"4"}});
  port::CScriptedResponder script;  // no box
  port::user::Click(dlg.GetDlgItem(IDOK));
  EXPECT_TRUE(numberfields::Settle());
  EXPECT_FALSE(dlg.IsWindowVisible());
  EXPECT_DOUBLE_EQ(pJoint->pipe.m_dbLength, 12.5);
  EXPECT_EQ(pJoint->pipe.m_nBowCount, 4);
  ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip("number-fields-pipe"));
}

// A text typed and not left, then OK or Enter: one box, the dialog stays, the
// field gets its text back; Escape and Cancel after typing ask nothing.
TEST_F(DialogNumbersTest, OkRefusesATypedTextOnceAndCancelAsksNothing) {
  ASSERT_NO_FATAL_FAILURE(OpenDemo(1));
  CEquipmentMap* pJoint = static_cast<COutUnitMap*>(System()->GetOutUnitMap())->NEXTEQUIPMENT;
  ASSERT_NE(pJoint, nullptr);
  const std::string before = Describe(*m_pProject);
  CPropertyDlg* pDlg = OpenPipeDialog(pJoint);
  ASSERT_NE(pDlg, nullptr);
  CPropertyDlg& dlg = *pDlg;
  CWnd* pLength = dlg.GetDlgItem(IDC_PIPE_EDIT_LENGTH);
  const CString szShown = numberfields::TextOf(pLength);
  const auto typeAbc = [&] {
    ASSERT_TRUE(port::user::SetFocus(pLength));
    pLength->SendMessage(EM_SETSEL, 0, -1);
    port::user::Type(pLength, L"abc");
  };
  for (const char* szWay : {"OK clicked", "Enter"}) {
    SCOPED_TRACE(szWay);
    typeAbc();
    port::CScriptedResponder script;
    script.OnMessageBox(IDOK);
    if (std::string(szWay) == "Enter")
      port::user::Key(pLength, VK_RETURN);
    else
      port::user::Click(dlg.GetDlgItem(IDOK));
    EXPECT_TRUE(numberfields::Settle());
    ASSERT_EQ(script.Shown().size(), 1u);
    EXPECT_EQ(script.Shown()[0].strText,
              L"\"abc\" is not a number.\nPipe length takes a number above 0.00 up to 1000.00 m.");
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(numberfields::TextOf(pLength), szShown);
    EXPECT_EQ(CWnd::GetFocus(), pLength);
  }
  for (const char* szWay : {"Cancel clicked", "Escape"}) {
    SCOPED_TRACE(szWay);
    if (!dlg.IsWindowVisible()) {
      ASSERT_EQ(OpenPipeDialog(pJoint), &dlg);
    }
    typeAbc();
    port::CScriptedResponder script;  // no box
    if (std::string(szWay) == "Escape")
      port::user::Key(pLength, VK_ESCAPE);
    else
      port::user::Click(dlg.GetDlgItem(IDCANCEL));
    EXPECT_TRUE(numberfields::Settle());
    EXPECT_FALSE(dlg.IsWindowVisible());
  }
  EXPECT_EQ(Describe(*m_pProject), before);
}

}  // namespace
