// Refrigerant systems of the demo catalogue's heat-pump series, built in a
// project as the piping editor builds them, for the piping-calculation tests
// and benchmark: an outdoor model with its combination data, four-way
// cassettes whose records carry the catalogue capacities, branch joints, pipe
// lengths (m) and elevations (m). The product database must be open.
#pragma once

#include <vector>

#include "Adolink.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "ModelBuilding.h"
#include "OutUnitMap.h"
#include "PipingTree.h"
#include "ProductDb.h"
#include "Project.h"
#include "RowData.h"
#include "Units.h"

// The design conditions at the rating points: indoor 19 °C wet bulb and
// 20 °C in heating, outdoor 35 °C and 7 °C; metres, kW, altitude 0,
// estimated loads.
inline void SetRatingConditions(CProject& project) {
  project.m_nUnit_Length = 1;
  project.m_nUnit_Load = 1;
  project.m_nUnit_Weight = 1;
  project.m_szAltitude = L"0";
  project.m_nLoadCalculation = 1;
  project.m_nSelection = 0;
  project.m_dbCoolWet = CelsiusToFahrenheit(19);
  project.m_dbHeatTemp = CelsiusToFahrenheit(20);
  project.m_dbSummerDry = CelsiusToFahrenheit(35);
  project.m_dbWinterDry = CelsiusToFahrenheit(7);
}

class PipingSystemBuilder {
 public:
  // A two-pipe heat-pump system named szName in the project, its outdoor
  // unit of the model as node 0.
  PipingSystemBuilder(CProject& project, const wchar_t* szOutdoorModel, const wchar_t* szName = L"Test system") {
    m_pSystem = AddTestSystem(project, szName);
    m_pSystem->SetConnectPipeStyle(-1);
    m_pSystem->m_szContents = L"Heat Pump";
    m_pSystem->m_szSeries = L"VRF_2";
    m_pSystem->m_szRefrigerant = L"R410A";
    COutUnit& out = m_pSystem->m_OutUnit;
    out.m_szModel = szOutdoorModel;
    out.m_szProductName = L"Heat pump outdoor unit";
    out.m_szContents = L"Heat Pump";
    out.m_szRefrigerant = L"R410A";
    out.m_szSeries = L"VRF_2";
    out.m_szPrefix = L"HPX";
    out.GetCombinationModules();
    out.ReadCombinationData();
    ReadCapacities(L"ODU_HPX_COMBINATION", out);
    m_pOdu = new COutUnitMap();
    m_pOdu->SetOutUnit(&out);
    m_pSystem->AddEquipmentMap(m_pOdu);
  }

  CMP2Map* Joint(CEquipmentMap*& slot, CEquipmentMap* pHolder, double dbLength) {
    return PutNode(*m_pSystem, slot, pHolder, new CMP2Map(), dbLength);
  }

  // A four-way ("CS4-56") or one-way ("CS1-22") cassette of the model, the
  // height (m) above the outdoor unit.
  CInUnitMap* Indoor(CEquipmentMap*& slot, CEquipmentMap* pHolder, const wchar_t* szModel, double dbLength,
                     double dbHeight) {
    auto* pNode = new CInUnitMap();
    pNode->m_pOwnUnit = new CUnit();
    pNode->m_pUnit = pNode->m_pOwnUnit;
    CUnit& unit = *pNode->m_pUnit;
    unit.m_szModel = szModel;
    const bool bOneWay = CString(szModel).Left(3) == L"CS1";
    unit.m_szProductName = bOneWay ? L"One-way cassette" : L"Four-way cassette";
    unit.m_szContents = L"Heat Pump";
    unit.m_szRefrigerant = L"R410A";
    unit.m_szSeries = L"VRF_2";
    unit.m_szPrefix = bOneWay ? L"CS1" : L"CS4";
    ReadCapacities(bOneWay ? L"IDU_CS1" : L"IDU_CS4", unit);
    pNode->m_Coordinate.z = m_pOdu->m_Coordinate.z + dbHeight;
    return PutNode(*m_pSystem, slot, pHolder, pNode, dbLength);
  }

  CUnitSystem* m_pSystem;
  COutUnitMap* m_pOdu;

 private:
  // The model's catalogue capacities (kW) into the record's texts.
  static void ReadCapacities(const wchar_t* szTable, CUnit& unit) {
    CAdoRecordSet rs;
    CString szSQL;
    szSQL.Format(L"select * from %s where [Model+Model+Model] = %s", szTable, SqlQuoted(unit.m_szModel).GetString());
    if (!OpenProductQuery(rs, szSQL) || rs.IsEOF()) return;
    unit.m_szModelCapacity = FieldText(rs, L"ModelCapacity");
    unit.m_szCapacityTH = FieldText(rs, L"Capacity+Cooling+kW");
    unit.m_szCapacityHC = FieldText(rs, L"Capacity+Heating+kW");
    if (unit.IsOutUnit() == 0) unit.m_szCapacitySH = FieldText(rs, L"Sensible Cooling Capacity+kW");
  }
};

// Pipe sizes, joint models, numbers and twenty result lines as a calculated
// system has them, for the benchmarks of the outputs.
inline void SizeAsCalculated(CUnitSystem& system) {
  static const struct {
    const wchar_t *szGas, *szLiquid;
  } sizes[] = {{L"28.58", L"12.7"}, {L"22.22", L"9.52"}, {L"19.05", L"9.52"}, {L"15.88", L"6.35"}};
  int i = 0;
  for (CEquipmentMap* pNode : system.m_EquipmentAr) {
    PIPE& pipe = pNode->pipe;
    if (pNode->getType() == EQUIPMENT_IN) {
      pipe.m_szGasPipe = L"12.7";
      pipe.m_szLiquitPipe = L"6.35";
    } else if (pNode->getType() == EQUIPMENT_MP2) {
      pipe.m_szGasPipe = sizes[i % 4].szGas;
      pipe.m_szLiquitPipe = sizes[i % 4].szLiquid;
      static_cast<CMP2Map*>(pNode)->Model = i % 2 ? L"BJ-22" : L"BJ-11";
    }
    pipe.m_nNo = i;
    pNode->m_nNo = i++;
  }
  for (int k = 0; k < 20; k++) {
    CString szLine;
    szLine.Format(L"Result line %d: %d.00 kW", k, k);
    system.m_CalResultAr.Add(szLine);
  }
}

// The mixed system of the output tests, built on a water-source outdoor unit
// ("WSX-224"): the three-pipe series, an MS box on the main pipe, a joint
// feeding a fresh-air unit and a second joint with two AHU kits, the first
// feeding AHU 7, the second's outlet open. Gives the first kit.
inline CAHUBoxMap* MakeMixedWaterSourceSystem(PipingSystemBuilder& b) {
  b.m_pSystem->m_OutUnit.m_szProductName = L"Water source outdoor unit";
  b.m_pSystem->m_OutUnit.m_szContents = L"Water Source";
  b.m_pSystem->m_OutUnit.m_szPrefix = L"WSX";
  b.m_pSystem->m_OutUnit.ReadCombinationData();
  b.m_pSystem->m_szSeries = L"vrf_3";
  auto* pBox = PutNode(*b.m_pSystem, b.m_pOdu->NEXTEQUIPMENT, b.m_pOdu, new CMSMap(-1), 10, L"9.52", L"19.05");
  pBox->Model = L"MSB-1";
  CMP2Map* pJoint = b.Joint(pBox->NEXTEQUIPMENT1, pBox, 3);
  CInUnitMap* pFresh = b.Indoor(pJoint->LEFT_EQUIPMENT, pJoint, L"CS4-56", 3, 0);
  pFresh->m_pUnit->m_szModel = L"FAU-125";
  pFresh->m_pUnit->m_szProductName = L"Fresh air unit";
  pFresh->m_pUnit->m_szPrefix.Empty();
  CMP2Map* pKits = b.Joint(pJoint->RIGHT_EQUIPMENT, pJoint, 3);
  auto* pKit1 = PutNode(*b.m_pSystem, pKits->LEFT_EQUIPMENT, pKits, new CAHUBoxMap(nullptr), 2, L"6.35", L"12.7");
  auto* pKit2 = PutNode(*b.m_pSystem, pKits->RIGHT_EQUIPMENT, pKits, new CAHUBoxMap(nullptr), 2, L"6.35", L"12.7");
  auto* pAhu = PutNode(*b.m_pSystem, pKit1->NEXTEQUIPMENT, pKit1, new CAHUMap(nullptr), 1);
  pAhu->m_nNo = 7;
  delete pKit2->NEXTEQUIPMENT;  // the empty outlet the kit was made with
  pKit2->NEXTEQUIPMENT = nullptr;
  return pKit1;
}

// The eight-unit system of the piping tests on the 61.5 kW combination: a
// 30 m main pipe to joint J1, joints J2 to J7 in a chain on 3 m pipes, each
// branch outlet feeding one indoor unit and J7's main outlet the eighth.
// U1 14.0 kW 10 m, U2 9.0 kW 8 m, U3 and U4 7.1 kW 8 m, U5 and U6 5.6 kW 6 m,
// U7 and U8 2.8 kW 6 m and 12 m; U1 to U4 3 m below the outdoor unit, U5 to
// U8 2 m above it.
struct ChainSystem : PipingSystemBuilder {
  explicit ChainSystem(CProject& project) : PipingSystemBuilder(project, L"HPX-615") {
    static const struct {
      const wchar_t* szModel;
      double dbLength, dbHeight;
    } units[8] = {{L"CS4-140", 10, -3}, {L"CS4-90", 8, -3}, {L"CS4-71", 8, -3}, {L"CS4-71", 8, -3},
                  {L"CS4-56", 6, 2},    {L"CS4-56", 6, 2},  {L"CS4-28", 6, 2},  {L"CS4-28", 12, 2}};
    CEquipmentMap* pHolder = m_pOdu;
    CEquipmentMap** pSlot = &m_pOdu->NEXTEQUIPMENT;
    for (int i = 0; i < 7; i++) {
      J[i] = Joint(*pSlot, pHolder, i == 0 ? 30 : 3);
      U[i] = Indoor(J[i]->LEFT_EQUIPMENT, J[i], units[i].szModel, units[i].dbLength, units[i].dbHeight);
      pHolder = J[i];
      pSlot = &J[i]->RIGHT_EQUIPMENT;
    }
    U[7] = Indoor(*pSlot, pHolder, units[7].szModel, units[7].dbLength, units[7].dbHeight);
  }
  CMP2Map* J[7];
  CInUnitMap* U[8];
};

// A binary tree of branch joints on the large combination: 2^levels indoor
// units of the model, each joint's pipe 2 m (the main pipe 10 m), each
// unit's 3 m, all level with the outdoor unit.
struct BinaryTreeSystem : PipingSystemBuilder {
  BinaryTreeSystem(CProject& project, int nLevels, const wchar_t* szOutdoorModel = L"HPX-1350",
                   const wchar_t* szIndoorModel = L"CS1-22")
      : PipingSystemBuilder(project, szOutdoorModel) {
    Grow(m_pOdu->NEXTEQUIPMENT, m_pOdu, nLevels, szIndoorModel, 10);
  }
  int m_nJoints = 0;
  int m_nUnits = 0;

 private:
  void Grow(CEquipmentMap*& slot, CEquipmentMap* pHolder, int nLevels, const wchar_t* szModel, double dbLength) {
    if (nLevels == 0) {
      Indoor(slot, pHolder, szModel, 3, 0);
      m_nUnits++;
      return;
    }
    CMP2Map* pJoint = Joint(slot, pHolder, dbLength);
    m_nJoints++;
    Grow(pJoint->LEFT_EQUIPMENT, pJoint, nLevels - 1, szModel, 2);
    Grow(pJoint->RIGHT_EQUIPMENT, pJoint, nLevels - 1, szModel, 2);
  }
};

// Each indoor unit's record held by a row of its system, as a project file
// keeps it (the rows named by the system's name): the large projects of the
// real-window test and the RESULT benchmark are made so.
inline void HoldUnitsInRows(CProject& project, CUnitSystem& system) {
  for (int n = 0; n < system.GetEquipmentMapCount(); n++) {
    auto* pIn = dynamic_cast<CInUnitMap*>(system.GetEquipmentMap(n));
    if (pIn == nullptr || pIn->m_pUnit == nullptr) continue;
    auto* pRow = new CRowData;
    pRow->m_szSystemName = system.m_szSystemName;
    pRow->m_Unit = *pIn->m_pUnit;
    project.m_ListRowData.AddTail(pRow);
    system.AddRowData(pRow);
    pIn->m_pUnit = &pRow->m_Unit;
  }
}
