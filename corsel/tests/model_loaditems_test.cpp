// The load items of a room: each type's hourly, sensible and heating results
// with the project's outdoor conditions taken from °F to °C, the orientation
// texts, copies, and the item records with their 24-value schedules.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AirState.h"
#include "CalculationFunction.h"
#include "IDPEx.h"
#include "LoadItems.h"
#include "Project.h"
#include "Units.h"

namespace {

// The new project's outdoor design conditions, stored in °F: summer 35/24 °C,
// winter 7/6 °C. The room defaults to 20 °C dry and 18 °C wet bulb.
const double kSummerDry = 35, kSummerWet = 24, kWinterDry = 7, kWinterWet = 6;
// The expected values are worked out from these two numbers while the items read the room's own
// texts, so they must stay equal to the room's defaults; the first test checks both texts.
const double kRoomDry = 20, kRoomWet = 18;

// googletest builds a new fixture object for each test, so a changed project or room never reaches
// the next one. Items keep a plain pointer to m_room and must therefore not outlive the test that
// made them.
class LoadItemTest : public ::testing::Test {
 protected:
  // The project has to exist before an item is calculated, and Airmath() reads its sun model. The
  // room's area and height are texts like the item inputs; 20 m² × 3 m gives the 60 m³ used for
  // infiltration.
  void SetUp() override {
    m_pProject = std::make_unique<CProject>();
    m_room.m_szArea = L"20";
    m_room.m_szHeight = L"3";
  }

  // The item in the room, calculated.
  template <class T>
  T& Calculated(T& item) {
    // The room must be set before Calculate, because the items take the indoor state, and for
    // infiltration the room's size, from it. The same object is returned and stays tied to m_room.
    item.m_pRoom = &m_room;
    item.Calculate();
    return item;
  }

  // What Airmath gives for the same inputs, at the project's sun model.
  CCalculationFunction Airmath() { return CCalculationFunction(0, m_pProject->m_pSunRadiation); }

  // EXPECT rather than ASSERT, so one run reports each hour that differs. The tolerance absorbs
  // the rounding left by the °C to °F and back conversion, which an exact comparison would not.
  static void ExpectHours(const double* pActual, const double* pExpected, const char* szWhat) {
    for (int h = 0; h < 24; h++) EXPECT_NEAR(pActual[h], pExpected[h], 1e-9) << szWhat << " hour " << h;
  }
  // For the items without a daily course: the same value is expected in all 24 hours.
  static void ExpectEveryHour(const double* pActual, double dbExpected, const char* szWhat) {
    for (int h = 0; h < 24; h++) EXPECT_NEAR(pActual[h], dbExpected, 1e-9) << szWhat << " hour " << h;
  }

  // Declared before the room, so it is destroyed after it: members go in reverse order.
  std::unique_ptr<CProject> m_pProject;
  CRoom m_room;
};

// The strict comparison keeps the earliest hour when several share the maximum, and 24 equal
// values give hour 0.
int PeakHour(const double* pHours) {
  int nPeak = 0;
  for (int h = 1; h < 24; h++)
    if (pHours[h] > pHours[nPeak]) nPeak = h;
  return nPeak;
}

TEST_F(LoadItemTest, ProjectHoldsOutdoorConditionsInFahrenheit) {
  // The items below rely on these °C values reaching them through °F.
  EXPECT_NEAR(FahrenheitToCelsius(m_pProject->m_dbSummerDry), kSummerDry, 1e-9);
  EXPECT_NEAR(FahrenheitToCelsius(m_pProject->m_dbSummeryWet), kSummerWet, 1e-9);
  EXPECT_NEAR(FahrenheitToCelsius(m_pProject->m_dbWinterDry), kWinterDry, 1e-9);
  EXPECT_NEAR(FahrenheitToCelsius(m_pProject->m_dbWinterWet), kWinterWet, 1e-9);
  // Compared as texts, since that is how the room stores its temperatures.
  EXPECT_EQ(m_room.m_szDryTemp, CString(L"20"));
  EXPECT_EQ(m_room.m_szWetTemp, CString(L"18"));
}

// The direction texts and the sun model's facades (from south toward west).
TEST_F(LoadItemTest, WallFacesTheNamedDirection) {
  // The two numberings run in opposite directions: nIndex counts from east through north, nFacade
  // from south through west. They are tied by nFacade = (14 − nIndex) mod 8: WEST is 4 and gives
  // 10 mod 8 = 2, SOUTHEAST is 7 and gives 7.
  const struct {
    const wchar_t* szDirection;
    int nIndex;  // GetDirectionIndex
    int nFacade;  // the sun model's orientation
  } cases[] = {
      {L"EAST", 0, 6},      {L"NORTHEAST", 1, 5}, {L"NORTH", 2, 4}, {L"NORTHWEST", 3, 3},
      {L"WEST", 4, 2},      {L"SOUTHWEST", 5, 1}, {L"SOUTH", 6, 0}, {L"SOUTHEAST", 7, 7},
      {L"south", 0, 6},  // exact texts only: taken as east
      {L"", 0, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(CStringA(c.szDirection).GetString());
    EXPECT_EQ(CParameterBase::GetDirectionIndex(c.szDirection), c.nIndex);
    CParameterWall wall;
    wall.m_szArea = L"10";
    wall.m_szK = L"2";
    wall.m_szDirection = c.szDirection;
    Calculated(wall);
    double dbExpected[24] = {};
    // The direct call receives the facade number, so the hours agree only if the item translates
    // its direction text the same way. Passing the index on unchanged would turn WEST, index 4,
    // into facade 4, which is north.
    Airmath().CalWallLoad(10, c.nFacade, kRoomDry, 0.87, m_pProject->m_ArrayWallStruct, 2, dbExpected);
    ExpectHours(wall.m_dbHourLoad, dbExpected, "wall");
    // 10 m² × (20 − 7) K × 2 W/(m²·K).
    EXPECT_EQ(wall.m_szHeatLoad, CString(L"260"));
  }
  // The sun reaches an east wall in the morning and a west wall in the
  // afternoon: the east wall's load peaks earlier.
  CParameterWall east, west;
  // Both walls are alike except for the direction, so a difference in the peak hour can come only
  // from the orientation.
  east.m_szArea = west.m_szArea = L"10";
  east.m_szK = west.m_szK = L"2";
  east.m_szDirection = L"EAST";
  west.m_szDirection = L"WEST";
  Calculated(east);
  Calculated(west);
  EXPECT_LT(PeakHour(east.m_dbHourLoad), PeakHour(west.m_dbHourLoad));
}

// The expected hours are put together from two separate Airmath results, which pins down what the
// shade factor applies to: it multiplies the conduction part, and the radiation part is added
// unscaled. The first radiation argument, 2, is the facade of WEST in the wall table above.
TEST_F(LoadItemTest, WindowIsShadedConductionPlusSolarGain) {
  CParameterWindow window;
  window.m_szArea = L"4";
  window.m_szK = L"3.5";
  window.m_szDirection = L"WEST";
  window.m_szInShadeCo = L"0.6";
  Calculated(window);
  double dbConduction[24] = {}, dbRadiation[24] = {}, dbExpected[24];
  Airmath().CalWinHeatConductionLoad(4, 3.5, kRoomDry, dbConduction);
  Airmath().CalWinHeatRadiationLoad(2, 4, 1.0, 0, 0, 0, 0, 0, dbRadiation);
  for (int h = 0; h < 24; h++) dbExpected[h] = dbConduction[h] * 0.6 + dbRadiation[h];
  ExpectHours(window.m_dbHourLoad, dbExpected, "window");
  // 4 × (20 − 7) × 3.5 = 182.
  EXPECT_EQ(window.m_szHeatLoad, CString(L"182"));
  // The hourly comparison would also pass if both sides were zero; this makes sure there is a real
  // load.
  EXPECT_GT(window.GetMaxLoad(), 0.0);
}

// CalRoofLoad is given the wall table but no K, so the 0.8 cannot influence the hourly load and
// shows only in the heating text.
TEST_F(LoadItemTest, RoofUsesTheWallTableAndKOnlyForHeating) {
  CParameterRoof roof;
  roof.m_szArea = L"50";
  roof.m_szK = L"0.8";
  Calculated(roof);
  double dbExpected[24] = {};
  Airmath().CalRoofLoad(50, kRoomDry, 0.87, m_pProject->m_ArrayWallStruct, dbExpected);
  ExpectHours(roof.m_dbHourLoad, dbExpected, "roof");
  // 50 × 13 × 0.8 = 520.
  EXPECT_EQ(roof.m_szHeatLoad, CString(L"520"));
}

// The outdoor conditions play no part here: area × K is multiplied by the item's own two
// temperature differences, 10 × 2 × 5 = 100 for cooling and 10 × 2 × 8 = 160 for heating.
TEST_F(LoadItemTest, GroundAndInnerWallUseFixedDifferences) {
  CParameterGround ground;
  CParameterInWall inWall;
  // The inner wall derives from the ground item, and one loop checks both through the shared base.
  // The cast gives the list a single element type.
  for (CParameterGround* p : {&ground, static_cast<CParameterGround*>(&inWall)}) {
    p->m_szArea = L"10";
    p->m_szK = L"2";
    p->m_szSummerDifferentTemp = L"5";
    p->m_szWinterDifferentTemp = L"8";
    Calculated(*p);
    EXPECT_EQ(p->m_szLoad, CString(L"100"));
    EXPECT_EQ(p->m_szHeatLoad, CString(L"160"));
    ExpectEveryHour(p->m_dbHourLoad, 100, "ground");
  }
  // The shared calculation must leave each type its own code, because records are read back by it.
  EXPECT_EQ(ground.nStyle, 3);
  EXPECT_EQ(inWall.nStyle, 9);
}

// The schedule values are percentages of the full input. Each expected result is made by scaling
// the heat by hand and sending it through the matching Airmath function, so both the scaling and
// the choice of function are checked.
TEST_F(LoadItemTest, PeopleEquipmentAndLightingFollowTheirSchedules) {
  CParameterBody body;
  body.m_szBodyCount = L"10";
  CParameterEquipment equipment;
  equipment.m_szPower = L"2000";
  CParameterLight light;
  light.m_szPower = L"500";
  for (int h = 0; h < 24; h++) {
    body.m_dbTime[h] = 100;
    equipment.m_dbTime[h] = h >= 8 && h <= 17 ? 50 : 0;
    // A different value for each hour, from 0 to 92 %, so that hours shifted by one would show.
    light.m_dbTime[h] = h * 4;
  }
  Calculated(body);
  Calculated(equipment);
  Calculated(light);

  // 10 people at 100 %: 1080 W total, 700 W sensible each hour.
  double dbTotal[24], dbSensible[24], dbExpected[24], dbExpectedSensible[24];
  // Per person this is 108 W in total and 70 W sensible, times 10 people at 100 %.
  for (int h = 0; h < 24; h++) {
    dbTotal[h] = 1080;
    dbSensible[h] = 700;
  }
  // Total and sensible heat go through the same function, one after the other. The output arrays
  // start unset and dbExpected is used again for equipment and lighting, so the comparison relies
  // on each call writing all 24 values.
  Airmath().CalBodyLoad(dbTotal, dbExpected);
  Airmath().CalBodyLoad(dbSensible, dbExpectedSensible);
  ExpectHours(body.m_dbHourLoad, dbExpected, "people");
  ExpectHours(body.m_dbHourSensibleLoad, dbExpectedSensible, "people sensible");

  double dbHeat[24];
  // 50 % of 2000 W from hour 8 through hour 17, both included, and nothing outside it.
  for (int h = 0; h < 24; h++) dbHeat[h] = h >= 8 && h <= 17 ? 1000 : 0;
  Airmath().CalEquipLoad(dbHeat, dbExpected);
  ExpectHours(equipment.m_dbHourLoad, dbExpected, "equipment");
  // The percentage h × 4 taken of 500 W: hour 10 has 40 %, which is 200 W.
  for (int h = 0; h < 24; h++) dbHeat[h] = h * 4 * 0.01 * 500;
  Airmath().CalLightLoad(dbHeat, dbExpected);
  ExpectHours(light.m_dbHourLoad, dbExpected, "lighting");

  // None of them has a heating load or (but people) a sensible array.
  for (const CParameterBase* p : {static_cast<CParameterBase*>(&body), static_cast<CParameterBase*>(&equipment),
                                  static_cast<CParameterBase*>(&light)})
    EXPECT_TRUE(p->m_szHeatLoad.IsEmpty());
  ExpectEveryHour(equipment.m_dbHourSensibleLoad, 0, "equipment sensible");
}

// Outside air: flow × Δenthalpy / 3.6 × room density, with the summer and
// winter states in °C; sensible flow × 0.28 × (summer dry − room dry).
struct AirExpectation {
  // Positive values mean that the outside air burdens the room: it is colder than the room in
  // winter for dbHeat, and holds more enthalpy or is warmer in summer for dbLoad and dbSensible.
  double dbHeat, dbLoad, dbSensible;
};

AirExpectation OutsideAir(double dbFlow) {
  CAirState room(101000), winter(101000), summer(101000);
  // All three states get the same pressure before their temperatures are set, so their enthalpies
  // differ through the temperatures alone.
  for (CAirState* p : {&room, &winter, &summer}) p->SetB(101325);
  room.SetD_W(kRoomDry, kRoomWet);
  winter.SetD_W(kWinterDry, kWinterWet);
  summer.SetD_W(kSummerDry, kSummerWet);
  // Both enthalpy terms use the room's density, not that of the outside air. The subtraction is
  // turned round between them so that heating and cooling each come out positive.
  return {dbFlow * (room.GetE() - winter.GetE()) / 3.6 * room.GetDensity(),
          dbFlow * (summer.GetE() - room.GetE()) / 3.6 * room.GetDensity(), dbFlow * 0.28 * (kSummerDry - kRoomDry)};
}

// Both items share one formula and differ in how they find the flow. For fresh air
// m_szFrequencyHourly is the flow itself, 100; for infiltration the same field holds air changes,
// multiplied by the room's volume: 10 × 2 + 0.5 × 60 = 50.
TEST_F(LoadItemTest, FreshAirAndInfiltrationWorkInCelsius) {
  CParameterNewAir fresh;
  fresh.m_szFrequencyHourly = L"100";
  CParameterAirInflitrated infiltration;
  // 10 people per hour × 2 m³ + 0.5 air changes × 20 m² × 3 m = 50 m³/h.
  infiltration.m_szHourPeople = L"10";
  infiltration.m_szInflitratedAirVolumn = L"2";
  infiltration.m_szFrequencyHourly = L"0.5";
  const struct {
    CParameterBase* pItem;
    double dbFlow;
  } cases[] = {{&fresh, 100}, {&infiltration, 50}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pItem->nStyle);
    c.pItem->m_pRoom = &m_room;
    c.pItem->Calculate();
    const AirExpectation expected = OutsideAir(c.dbFlow);
    CString szHeat, szLoad;
    // The items store whole numbers as text, so the expected values are rounded by the same format
    // before the comparison.
    szHeat.Format(L"%.0f", expected.dbHeat);
    szLoad.Format(L"%.0f", expected.dbLoad);
    EXPECT_EQ(c.pItem->m_szHeatLoad, szHeat);
    EXPECT_EQ(c.pItem->m_szLoad, szLoad);
    // The hourly load is the rounded load text.
    ExpectEveryHour(c.pItem->m_dbHourLoad, _wtof(szLoad), "outside air");
    // Unlike the total load, the sensible load is compared unrounded: 50 × 0.28 × 15 = 210 for
    // infiltration.
    ExpectEveryHour(c.pItem->m_dbHourSensibleLoad, expected.dbSensible, "outside air sensible");
    // Plausible for 35 °C outside and 20 °C inside: cooling and heating both positive.
    EXPECT_GT(expected.dbLoad, 0);
    EXPECT_GT(expected.dbHeat, 0);
  }
  ExpectEveryHour(fresh.m_dbHourSensibleLoad, 420, "fresh air sensible");  // 100 × 0.28 × 15
}

// Food multiplies its three inputs, 4 × 0.5 × 9 = 18, and counts the whole result as sensible.
// Water is the opposite case: its load has no sensible part.
TEST_F(LoadItemTest, FoodAndWaterSurfaces) {
  CParameterFood food;
  food.m_szPeopleNum = L"4";
  food.m_szPrecentCo = L"0.5";
  food.m_szSensibleHeat = L"9";
  Calculated(food);
  ExpectEveryHour(food.m_dbHourLoad, 18, "food");
  ExpectEveryHour(food.m_dbHourSensibleLoad, 18, "food sensible");
  EXPECT_TRUE(food.m_szHeatLoad.IsEmpty());

  // An area of 1 gives 50 and so 280. For 0.123456 the rounding comes before the multiplication:
  // 5.6 × 6.173 = 34.5688, where the unrounded 6.1728 would give 34.56768, far outside the
  // tolerance. An empty area counts as zero.
  const struct {
    const wchar_t* szArea;
    double dbExpected;
  } water[] = {
      {L"1", 0.28 * 20 * 50},
      {L"0.123456", 0.28 * 20 * 6.173},  // 6.1728 g/h taken to three decimals first
      {L"", 0},
  };
  for (const auto& c : water) {
    CParameterWater item;
    item.m_szArea = c.szArea;
    item.m_szK = L"99";  // stored, not used
    Calculated(item);
    ExpectEveryHour(item.m_dbHourLoad, c.dbExpected, "water");
    ExpectEveryHour(item.m_dbHourSensibleLoad, 0, "water sensible");
  }
}

// Covers all the type codes, 1 to 12, with their inputs as constructed; codes just outside that
// range give null. NewLoadItem hands over ownership, hence the unique_ptr.
TEST_F(LoadItemTest, UnfilledItemsAddNothing) {
  for (int nStyle = 1; nStyle <= 12; nStyle++) {
    SCOPED_TRACE(nStyle);
    std::unique_ptr<CParameterBase> pItem(NewLoadItem(nStyle));
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->nStyle, nStyle);
    pItem->m_pRoom = &m_room;
    pItem->Calculate();
    ExpectEveryHour(pItem->m_dbHourLoad, 0, "load");
    ExpectEveryHour(pItem->m_dbHourSensibleLoad, 0, "sensible");
    // Read as a number because _wtof gives 0 both for an empty text and for "0", and the types
    // differ in which of them they leave.
    EXPECT_EQ(_wtof(pItem->m_szHeatLoad), 0.0);
  }
  EXPECT_EQ(NewLoadItem(0), nullptr);
  EXPECT_EQ(NewLoadItem(13), nullptr);
}

// The loads run from −5 down to −28, so a maximum of 0 shows that the search starts from zero and
// not from the first hour.
TEST(ParameterBase, MaximaStartFromZeroAndCopyValuesTakesTheTotals) {
  CParameterBase item;
  for (int h = 0; h < 24; h++) {
    item.m_dbHourLoad[h] = -5 - h;
    item.m_dbHourSensibleLoad[h] = h == 13 ? 812.6 : 1;
  }
  EXPECT_EQ(item.GetMaxLoad(), 0.0);
  EXPECT_EQ(item.GetMaxLoadText(), CString(L"0"));
  // Filled by the GetMaxLoadText call before it, so the order of these checks matters. The
  // sensible text works the same way, with 812.6 rounded to 813.
  EXPECT_EQ(item.m_szLoad, CString(L"0"));
  EXPECT_EQ(item.GetMaxSensibleLoadText(), CString(L"813"));
  EXPECT_EQ(item.m_szSensibleLoad, CString(L"813"));

  CParameterWall wall;
  // Sets the hourly load to 200 throughout. The second array, the sensible value and the text then
  // get values of their own, so that each field shows whether CopyValues took it.
  wall.FillDefaultLoad();
  for (int h = 0; h < 24; h++) wall.m_dbHourLoad2[h] = h;
  wall.m_dbHourSensibleLoad[3] = 7;
  wall.m_szLoad = L"text";
  CParameterBase copy;
  copy.CopyValues(&wall);
  for (int h = 0; h < 24; h++) {
    EXPECT_EQ(copy.m_dbHourLoad[h], 200.0);
    EXPECT_EQ(copy.m_dbHourLoad2[h], h);
  }
  // The type code is taken over as well, although the copy is a plain base object. The sensible
  // hours and the load text stay as they were.
  EXPECT_EQ(copy.nStyle, 1);
  EXPECT_EQ(copy.m_dbHourSensibleLoad[3], 0.0);
  EXPECT_TRUE(copy.m_szLoad.IsEmpty());
}

// ---------------------------------------------------------------------------
// Records and copies

// One item of every type with every input filled.
std::vector<std::unique_ptr<CParameterBase>> FilledItems() {
  std::vector<std::unique_ptr<CParameterBase>> items;
  // The item with type code n lands at index n − 1. The casts below are unchecked and depend on
  // this order.
  for (int nStyle = 1; nStyle <= 12; nStyle++) items.emplace_back(NewLoadItem(nStyle));
  auto& wall = static_cast<CParameterWall&>(*items[0]);
  wall.m_szArea = L"12";
  wall.m_szK = L"1.5";
  wall.m_szDirection = L"NORTH";
  auto& window = static_cast<CParameterWindow&>(*items[1]);
  window.m_szArea = L"3";
  window.m_szK = L"2.8";
  window.m_szDirection = L"SOUTHEAST";
  window.m_szInShadeCo = L"0.7";
  // Indices 2 and 8 are the ground and the inner wall, codes 3 and 9, which share their input
  // fields.
  for (int i : {2, 8}) {
    auto& ground = static_cast<CParameterGround&>(*items[i]);
    ground.m_szArea = L"40";
    ground.m_szK = L"0.5";
    ground.m_szSummerDifferentTemp = L"4";
    ground.m_szWinterDifferentTemp = L"10";
  }
  auto& roof = static_cast<CParameterRoof&>(*items[3]);
  roof.m_szArea = L"40";
  roof.m_szK = L"0.6";
  auto& body = static_cast<CParameterBody&>(*items[4]);
  body.m_szBodyCount = L"6";
  auto& equipment = static_cast<CParameterEquipment&>(*items[5]);
  equipment.m_szPower = L"1500";
  auto& light = static_cast<CParameterLight&>(*items[6]);
  light.m_szPower = L"400";
  for (int h = 0; h < 24; h++) {
    // These values have at most two decimals, so writing them to a record as "%.2f" loses nothing
    // and a read item can be compared with the original.
    body.m_dbTime[h] = h * 1.25;
    equipment.m_dbTime[h] = 100 - h;
    light.m_dbTime[h] = h % 2 ? 33.33 : 0;
  }
  static_cast<CParameterNewAir&>(*items[7]).m_szFrequencyHourly = L"120";
  auto& food = static_cast<CParameterFood&>(*items[9]);
  food.m_szPeopleNum = L"8";
  food.m_szPrecentCo = L"0.4";
  food.m_szSensibleHeat = L"12";
  auto& water = static_cast<CParameterWater&>(*items[10]);
  water.m_szArea = L"2";
  water.m_szK = L"5";
  auto& air = static_cast<CParameterAirInflitrated&>(*items[11]);
  air.m_szFrequencyHourly = L"0.3";
  air.m_szHourPeople = L"20";
  air.m_szInflitratedAirVolumn = L"1.5";
  return items;
}

// What an item holds as input, written out for comparison.
CString Inputs(CParameterBase* pItem) {
  // Goes through SaveLoadItem instead of reading the members, so one function serves all types.
  // Writing an empty text first creates the "Item" node that GetSubItem then returns.
  CIDPEx tree;
  tree.SetSubValue(L"Item", CString());
  SaveLoadItem(pItem, tree.GetSubItem(L"Item"));
  CString szAll;
  const struct {
    const wchar_t* szKey;
  } keys[] = {{L"m_szArea"}, {L"m_szK"}, {L"m_szDirection"}, {L"m_szInShadeCo"}, {L"m_szSummerDifferentTemp"},
              {L"m_szWinterDifferentTemp"}, {L"m_szBodyCount"}, {L"m_szPower"}, {L"Time"}, {L"m_szFrequencyHourly"},
              {L"m_szPeopleNum"}, {L"m_szPrecentCo"}, {L"m_szSensibleHeat"}, {L"m_szHourPeople"},
              {L"m_szInflitratedAirVolumn"}};
  int nStyle = 0;
  // The doubled backslash is a single path separator followed by "nStyle", not a line break.
  tree.GetSubValue(L"Item\\nStyle", nStyle);
  szAll.Format(L"nStyle=%d", nStyle);
  for (const auto& k : keys) {
    CString szValue;
    // Absent keys are skipped, so the text shows which of the listed keys a type writes as well as
    // their values. The order is that of the list; a key missing from the list would go unnoticed.
    if (tree.GetSubValue(CString(L"Item\\") + k.szKey, szValue)) szAll += CString(L";") + k.szKey + L"=" + szValue;
  }
  return szAll;
}

TEST_F(LoadItemTest, RecordsHoldTheInputKeysOfEachType) {
  auto items = FilledItems();
  // Indexed like the items, type code minus one. The null entries are the three types with a
  // schedule, which the loop passes over.
  const wchar_t* const expected[] = {
      L"nStyle=1;m_szArea=12;m_szK=1.5;m_szDirection=NORTH",
      L"nStyle=2;m_szArea=3;m_szK=2.8;m_szDirection=SOUTHEAST;m_szInShadeCo=0.7",
      L"nStyle=3;m_szArea=40;m_szK=0.5;m_szSummerDifferentTemp=4;m_szWinterDifferentTemp=10",
      L"nStyle=4;m_szArea=40;m_szK=0.6",
      nullptr,  // people: "Time" checked below
      nullptr,
      nullptr,
      L"nStyle=8;m_szFrequencyHourly=120",
      L"nStyle=9;m_szArea=40;m_szK=0.5;m_szSummerDifferentTemp=4;m_szWinterDifferentTemp=10",
      L"nStyle=10;m_szPeopleNum=8;m_szPrecentCo=0.4;m_szSensibleHeat=12",
      L"nStyle=11;m_szArea=2;m_szK=5",
      L"nStyle=12;m_szFrequencyHourly=0.3;m_szHourPeople=20;m_szInflitratedAirVolumn=1.5",
  };
  for (size_t i = 0; i < items.size(); i++) {
    if (expected[i] == nullptr) continue;
    EXPECT_EQ(Inputs(items[i].get()), CString(expected[i])) << i;
  }

  // "Time": 24 values "%.2f", each followed by a comma.
  CIDPEx tree;
  tree.SetSubValue(L"Item", CString());
  // Index 6 is lighting, whose schedule alternates between 0 and 33.33.
  SaveLoadItem(items[6].get(), tree.GetSubItem(L"Item"));
  CString szTime, szPower;
  ASSERT_TRUE(tree.GetSubValue(L"Item\\Time", szTime));
  EXPECT_EQ(szTime, CString(L"0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,"
                            L"0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,0.00,33.33,"));
  ASSERT_TRUE(tree.GetSubValue(L"Item\\m_szPower", szPower));
  EXPECT_EQ(szPower, CString(L"400"));
}

// Takes each type along two routes, through a record and through CopyLoadItem, and compares the
// inputs of both results with the original. The original is calculated first, so that results
// exist which could be carried over by mistake.
TEST_F(LoadItemTest, RecordsAndCopiesGiveTheSameInputs) {
  auto items = FilledItems();
  for (auto& pItem : items) {
    SCOPED_TRACE(pItem->nStyle);
    pItem->m_pRoom = &m_room;
    pItem->Calculate();
    CIDPEx tree;
    tree.SetSubValue(L"Item", CString());
    SaveLoadItem(pItem.get(), tree.GetSubItem(L"Item"));
    std::unique_ptr<CParameterBase> pRead(ReadLoadItem(tree.GetSubItem(L"Item"), &m_room));
    ASSERT_NE(pRead, nullptr);
    // Applied to the objects, not the pointers, typeid gives the actual derived type; the pointers
    // themselves are all CParameterBase.
    EXPECT_EQ(typeid(*pRead), typeid(*pItem));
    EXPECT_EQ(pRead->m_pRoom, &m_room);
    EXPECT_EQ(Inputs(pRead.get()), Inputs(pItem.get()));
    // Computed again, the read item gives the same hours.
    pRead->Calculate();
    for (int h = 0; h < 24; h++) EXPECT_NEAR(pRead->m_dbHourLoad[h], pItem->m_dbHourLoad[h], 1e-6) << h;

    std::unique_ptr<CParameterBase> pCopy(CopyLoadItem(pItem.get()));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(Inputs(pCopy.get()), Inputs(pItem.get()));
    // Results are not copied: the next calculation fills them.
    EXPECT_EQ(pCopy->GetMaxLoad(), 0.0);
    // The read item was calculated again above, but the copy was not, so its results must still be
    // empty.
    EXPECT_TRUE(pCopy->m_szHeatLoad.IsEmpty());
  }
}

// Types 5 to 7 are read only with a schedule of exactly 24 values; a missing "Time" drops them
// just as a wrong count does. Codes outside 1 to 12 give null.
TEST(LoadItemRecord, ScheduleTextsAndTypesThatAreNotRead) {
  const struct {
    int nStyle;
    const wchar_t* szTime;  // null: no "Time" key
    bool bRead;
  } cases[] = {
      {5, L"0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,"
          L"0.00,0.00,0.00,0.00,",
       true},
      // 23 values: dropped.
      {6, L"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,", false},
      // 25 values: dropped.
      {7, L"1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", false},
      // Empty pieces are not values: 24 values read.
      {5, L",,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,,", true},
      {5, nullptr, false},
      {13, nullptr, false},
      {0, nullptr, false},
      {-1, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nStyle);
    CIDPEx tree;
    tree.SetSubValue(L"Item\\nStyle", c.nStyle);
    if (c.szTime) tree.SetSubValue(L"Item\\Time", CString(c.szTime));
    // No room is needed here, since the items are only read and never calculated.
    std::unique_ptr<CParameterBase> pItem(ReadLoadItem(tree.GetSubItem(L"Item"), nullptr));
    EXPECT_EQ(pItem != nullptr, c.bRead);
  }
  // Without "nStyle" nothing is made.
  CIDPEx tree;
  // Another key is written so that the "Item" node exists and only its type code is absent.
  tree.SetSubValue(L"Item\\m_szArea", CString(L"3"));
  EXPECT_EQ(ReadLoadItem(tree.GetSubItem(L"Item"), nullptr), nullptr);
}

}  // namespace
