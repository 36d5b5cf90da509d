// The project's objects made with plain new and plain assignment from the
// decoded tree. The fields are those the program's open assigns from the
// file, by the same keys; what the open does beyond that (the version and
// list checks, the link rules, names made distinct, the units' catalogue
// fields reloaded from the product database, the controllers) is left out.
// The benchmark's projects hold one floor with one room, and systems of an
// outdoor unit, joints and indoor units: the node kinds made here.
#include "plain_objects.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "EquipmentMap.h"
#include "Floor.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "OutUnitMap.h"
#include "RowData.h"
#include "UnitSystem.h"

namespace {

using Record = CIDPRecordReader;

// The elements of a list item by the number in their keys ("Row12" is
// element 12), walked in the node's own order; a key that names no element
// in range is passed over.
template <class Each>
void ForEachElement(const Record& list, std::string_view prefix, Each each) {
  if (!list) return;
  // The child count bounds the element numbers as well as the walk. Callers size their vectors by
  // the same count, so the number handed to them is a valid index. Children passed over are
  // counted too, so some slots may stay empty.
  const int nChildren = list.GetChildCount();
  for (int i = 0; i < nChildren; ++i) {
    std::string_view key;
    if (!list.GetPlainKeyAt(i, key) || key.substr(0, prefix.size()) != prefix) continue;
    int n = -1;
    const char* pEnd = key.data() + key.size();
    // The digits must reach the end of the key, so "Row1x" is passed over. For "Row" alone, or a
    // number too large for an int, from_chars leaves n at -1 and the range test rejects it.
    if (std::from_chars(key.data() + prefix.size(), pEnd, n).ptr != pEnd || n < 0 || n >= nChildren) continue;
    each(n, list.GetSubItemAt(i));
  }
}

// Fills the part that indoor and outdoor units share. It serves the unit inside a room row as well
// as, through AssignOutdoorUnit, the system's outdoor unit.
void AssignUnit(const Record& r, CUnit& unit) {
  r.GetSubValue(L"m_szModel"_key, unit.m_szModel);
  r.GetSubValue(L"m_szCapacityTH"_key, unit.m_szCapacityTH);
  r.GetSubValue(L"m_szCapacityHC"_key, unit.m_szCapacityHC);
  r.GetSubValue(L"m_szCapacitySH"_key, unit.m_szCapacitySH);
  r.GetSubValue(L"m_szContents"_key, unit.m_szContents);
  r.GetSubValue(L"m_szProductName"_key, unit.m_szProductName);
  r.GetSubValue(L"m_nStyle"_key, unit.m_nStyle);
  r.GetSubValue(L"m_szRefrigerant"_key, unit.m_szRefrigerant);
  r.GetSubValue(L"m_szSeries"_key, unit.m_szSeries);
  r.GetSubValue(L"m_szPrefix"_key, unit.m_szPrefix);
  r.GetSubValue(L"m_nFanSpeed"_key, unit.m_nFanSpeed);
  r.GetSubValue(L"m_szPower"_key, unit.m_szPower);
  r.GetSubValue(L"m_szMinCurrent"_key, unit.m_szMinCurrent);
  r.GetSubValue(L"m_szCurrent"_key, unit.m_szCurrent);
  r.GetSubValue(L"m_szRatedPower"_key, unit.m_szRatedPower);
  r.GetSubValue(L"m_szRatedCurrent"_key, unit.m_szRatedCurrent);
  r.GetSubValue(L"m_szSound"_key, unit.m_szSound);
  r.GetSubValue(L"m_szDimension"_key, unit.m_szDimension);
  r.GetSubValue(L"m_szWeight"_key, unit.m_szWeight);
  r.GetSubValue(L"m_szStaticPressure"_key, unit.m_szStaticPressure);
  r.GetSubValue(L"m_dbATH"_key, unit.m_dbATH);
  r.GetSubValue(L"m_dbASH"_key, unit.m_dbASH);
  r.GetSubValue(L"m_dbAHC"_key, unit.m_dbAHC);
  r.GetSubValue(L"m_bCheckManual"_key, unit.m_bCheckManual);
  r.GetSubValue(L"m_szCoolDBT"_key, unit.m_szCoolDBT);
  r.GetSubValue(L"m_szCoolRH"_key, unit.m_szCoolRH);
  r.GetSubValue(L"m_szCoolWBT"_key, unit.m_szCoolWBT);
  r.GetSubValue(L"m_dbCoolRTC"_key, unit.m_dbCoolRTC);
  r.GetSubValue(L"m_dbCoolRSC"_key, unit.m_dbCoolRSC);
  r.GetSubValue(L"m_szHeatDBT"_key, unit.m_szHeatDBT);
  r.GetSubValue(L"m_dbHeatRTC"_key, unit.m_dbHeatRTC);
  r.GetSubValue(L"m_nCoolSafelyFactor"_key, unit.m_nCoolSafelyFactor);
  r.GetSubValue(L"m_nHeatSafelyFactor"_key, unit.m_nHeatSafelyFactor);
}

void AssignOutdoorUnit(const Record& r, COutUnit& unit) {
  r.GetSubValue(L"m_nMaxInUnitCount"_key, unit.m_nMaxInUnitCount);
  r.GetSubValue(L"m_dbBasicRefriVolumn"_key, unit.m_dbBasicRefriVolumn);
  r.GetSubValue(L"m_dbAddRefriVolumn"_key, unit.m_dbAddRefriVolumn);
  r.GetSubValue(L"m_szNo"_key, unit.m_szNo);
  r.GetSubValue(L"m_nUnitPipeCount"_key, unit.m_nUnitPipeCount);
  // The array gets its six places first, because the loop below writes to them by index.
  unit.m_UnitPipeAr.SetSize(6);
  static const wchar_t* const kPipes[] = {L"UNITPIPE0", L"UNITPIPE1", L"UNITPIPE2",
                                          L"UNITPIPE3", L"UNITPIPE4", L"UNITPIPE5"};
  for (int i = 0; i < 6; ++i) {
    const Record pipe = r.GetSubItem(kPipes[i]);
    pipe.GetSubValue(L"szPipeDN"_key, unit.m_UnitPipeAr[i].szPipeDN);
    pipe.GetSubValue(L"szLength"_key, unit.m_UnitPipeAr[i].szLength);
  }
  // Under this key the file keeps the number of models, not the models themselves. They follow in
  // the same record: a count of 2 means UnitModel0 and UnitModel1.
  int nModules = 0;
  r.GetSubValue(L"m_szUnitModelAr"_key, nModules);
  for (int i = 0; i < nModules; ++i) {
    CString szKey, szModel;
    szKey.Format(L"UnitModel%d", i);
    r.GetSubValue(szKey, szModel);
    // Add appends to what the array already holds, so calling this twice for one unit would list
    // its models twice.
    unit.m_szUnitModelAr.Add(szModel);
  }
  AssignUnit(r, unit);
}

// A pipe size as the file writes it ("@12.7") and as the model holds it ("Ø12.7").
void AssignSize(const Record& r, const CIDPRecordKey& key, CString& szSize) {
  r.GetSubValue(key, szSize);
  szSize.Replace(L'@', L'\u00D8');
}

// Fills what all node kinds have in common, whatever class the caller made. Links to other nodes
// are not read here, since the nodes they name may not exist yet.
void AssignNode(const Record& r, CEquipmentMap& node) {
  r.GetSubValue(L"m_nTemp"_key, node.m_nTemp);
  r.GetSubValue(L"m_nWidth"_key, node.m_nWidth);
  r.GetSubValue(L"m_nHeight"_key, node.m_nHeight);
  r.GetSubValue(L"m_szFileName"_key, node.m_szFileName);
  r.GetSubValue(L"m_nStyle"_key, node.m_nStyle);
  r.GetSubValue(L"m_nNo"_key, node.m_nNo);
  r.GetSubValue(L"m_bSelected"_key, node.m_bSelected);
  // The second selection flag is not read from the record; it starts out equal to the first.
  node.m_bSelected2 = node.m_bSelected;
  r.GetSubValue(L"m_Coordinate"_key, node.m_Coordinate);
  r.GetSubValue(L"m_LeftPt"_key, node.m_LeftPt);
  r.GetSubValue(L"m_RightPt"_key, node.m_RightPt);
  r.GetSubValue(L"m_TopPt"_key, node.m_TopPt);
  r.GetSubValue(L"m_BottomPt"_key, node.m_BottomPt);
  // A node's pipe is a record of its own, and without one the node keeps the pipe values it was
  // constructed with.
  if (const Record pipe = r.GetSubItem(L"PIPE"_key)) {
    AssignSize(pipe, L"m_szLiquitPipe"_key, node.pipe.m_szLiquitPipe);
    AssignSize(pipe, L"m_szGasPipe"_key, node.pipe.m_szGasPipe);
    pipe.GetSubValue(L"m_nBowCount"_key, node.pipe.m_nBowCount);
    pipe.GetSubValue(L"m_nValveCount"_key, node.pipe.m_nValveCount);
    pipe.GetSubValue(L"m_nOilElbowCount"_key, node.pipe.m_nOilElbowCount);
    pipe.GetSubValue(L"m_dbLength"_key, node.pipe.m_dbLength);
  }
}

void AssignIndoorNode(const Record& r, CInUnitMap& node) {
  r.GetSubValue(L"m_bCheckOverrideProjectDesignPara"_key, node.m_bCheckOverrideProjectDesignPara);
  // The default goes in before the read so that a value from the file has the last word; the other
  // way round it would overwrite that value.
  node.m_bIsSetedDefaultStandardControl = 1;
  r.GetSubValue(L"m_bIsSetedDefaultStandardControl"_key, node.m_bIsSetedDefaultStandardControl);
  r.GetSubValue(L"m_bSelectByRTC"_key, node.m_bSelectByRTC);
  r.GetSubValue(L"m_bSelectByRSC"_key, node.m_bSelectByRSC);
  r.GetSubValue(L"m_dbLengthToFirstBranch"_key, node.m_dbLengthToFirstBranch);
  r.GetSubValue(L"ELE_POINT"_key, node.m_ElePoint);
  r.GetSubValue(L"m_bDrawControlModel"_key, node.m_bDrawControlModel);
  r.GetSubValue(L"m_nControlZoneNo"_key, node.m_nControlZoneNo);
  r.GetSubValue(L"m_szControlModel"_key, node.m_szControlModel);
  r.GetSubValue(L"m_szNo"_key, node.m_szNo);
  r.GetSubValue(L"RoomName"_key, node.RoomName);
}

// An outlet given its node, the placeholder it held let go.
void Fill(CEquipmentMap* pHolder, CEquipmentMap*& slot, CEquipmentMap* pNode) {
  // Without a node to link, the outlet keeps its placeholder.
  if (pNode == nullptr) return;
  // The slot is a reference to the holder's own pointer, so the old object has to be deleted
  // before the pointer to it is overwritten. The parent link is set in the same place, which keeps
  // both directions in step.
  delete slot;
  slot = pNode;
  pNode->m_pParent = pHolder;
}

}  // namespace

// Works in three stages that build on each other: floors with rooms, then rows, which look for
// their room, then systems, which pick their rows by number. The count covers floors, rooms, rows,
// systems and nodes, but not the units embedded in rows and systems. One floor with one room, two
// rows and a system of an outdoor unit, a joint and two indoor units make 1 + 1 + 2 + 1 + 4 = 9.
int MakePlainProjectObjects(CIDPEx& tree) {
  int nMade = 0;
  const Record root(&tree);

  std::vector<CFloor*> floors;
  std::vector<CRoom*> rooms;
  // Floors and rooms have bare numbers as keys, hence the empty prefix. The number itself is
  // ignored and they are kept in the order of the tree.
  ForEachElement(root.GetSubItem(L"Building"_key), "", [&](int, const Record& r) {
    auto* pFloor = new CFloor;
    ++nMade;
    r.GetSubValue(L"m_nFloorNo"_key, pFloor->m_nFloorNo);
    r.GetSubValue(L"m_szName"_key, pFloor->m_szName);
    r.GetSubValue(L"m_szArea"_key, pFloor->m_szArea);
    ForEachElement(r.GetSubItem(L"RoomNum"_key), "", [&](int, const Record& room) {
      auto* pRoom = new CRoom;
      ++nMade;
      // The rows find their room through this pointer, by comparing the floor's name.
      pRoom->m_pFloor = pFloor;
      room.GetSubValue(L"m_nRoomNo"_key, pRoom->m_nRoomNo);
      room.GetSubValue(L"m_szRoomNo"_key, pRoom->m_szRoomNo);
      room.GetSubValue(L"m_szRoomName"_key, pRoom->m_szRoomName);
      room.GetSubValue(L"m_szArea"_key, pRoom->m_szArea);
      room.GetSubValue(L"m_szWetTemp"_key, pRoom->m_szWetTemp);
      room.GetSubValue(L"m_szDryTemp"_key, pRoom->m_szDryTemp);
      room.GetSubValue(L"m_szHeight"_key, pRoom->m_szHeight);
      room.GetSubValue(L"m_bLoadCalculate"_key, pRoom->m_bLoadCalculate);
      room.GetSubValue(L"m_szLoad"_key, pRoom->m_szLoad);
      room.GetSubValue(L"m_szHeatLoad"_key, pRoom->m_szHeatLoad);
      const Record estimate = room.GetSubItem(L"EstimateNum"_key);
      // The estimate has an m_szArea of its own. It goes into a separate field, so the room's area
      // read above is not overwritten.
      estimate.GetSubValue(L"m_szArea"_key, pRoom->m_szEstimateArea);
      estimate.GetSubValue(L"m_szIndex"_key, pRoom->m_szIndex);
      estimate.GetSubValue(L"m_szHeatIndex"_key, pRoom->m_szHeatIndex);
      pFloor->m_ArrayRoom.Add(pRoom);
      // The flat list spans all floors, so that the rows can search the rooms without walking the
      // floors.
      rooms.push_back(pRoom);
    });
    floors.push_back(pFloor);
  });

  // The rows by their number; each linked to the room its names give.
  const Record rowList = root.GetSubItem(L"RowListContent"_key);
  // Rows are stored by the number in their key, because the systems refer to them by it. Numbers
  // without a row leave a null.
  std::vector<CRowData*> rows(static_cast<size_t>(rowList ? rowList.GetChildCount() : 0), nullptr);
  ForEachElement(rowList, "Row", [&](int n, const Record& r) {
    auto* pRow = new CRowData;
    ++nMade;
    r.GetSubValue(L"m_szSystemName"_key, pRow->m_szSystemName);
    r.GetSubValue(L"m_szFloorName"_key, pRow->m_szFloorName);
    r.GetSubValue(L"m_szRoomName"_key, pRow->m_szRoomName);
    r.GetSubValue(L"m_szNoofIDU"_key, pRow->m_szNoofIDU);
    r.GetSubValue(L"m_szCoolLoad"_key, pRow->m_szCoolLoad);
    r.GetSubValue(L"m_szSCoolLoad"_key, pRow->m_szSCoolLoad);
    r.GetSubValue(L"m_szHeatLoad"_key, pRow->m_szHeatLoad);
    r.GetSubValue(L"m_szIUStyle"_key, pRow->m_szIUStyle);
    r.GetSubValue(L"m_szRoomArea"_key, pRow->m_szRoomArea);
    r.GetSubValue(L"m_szUnitCoolLoad"_key, pRow->m_szUnitCoolLoad);
    r.GetSubValue(L"m_szUnitHeatLoad"_key, pRow->m_szUnitHeatLoad);
    r.GetSubValue(L"m_szTemperature"_key, pRow->m_szTemperature);
    r.GetSubValue(L"m_szRH"_key, pRow->m_szRH);
    AssignUnit(r.GetSubItem(L"Unit"_key), pRow->m_Unit);
    for (CRoom* pRoom : rooms) {
      // Both names must agree, since different floors may use the same room number. The row's
      // m_szRoomName is compared with the room's m_szRoomNo, not with its m_szRoomName.
      if (pRoom->m_szRoomNo != pRow->m_szRoomName || pRoom->m_pFloor->m_szName != pRow->m_szFloorName) continue;
      pRow->m_pRoom = pRoom;
      pRow->m_Unit.SetRoom(pRoom);
      pRoom->m_ListLinkedRow.AddTail(pRow);
      // The first match wins, so a row ends up in at most one room's list. A row without a match
      // is kept, just without a room.
      break;
    }
    // The row is stored under its own number even when the tree lists the rows in another order.
    rows[static_cast<size_t>(n)] = pRow;
  });

  std::vector<CUnitSystem*> systems;
  ForEachElement(root.GetSubItem(L"UnitSystem"_key), "System", [&](int, const Record& r) {
    auto* pSystem = new CUnitSystem(-1);
    ++nMade;
    r.GetSubValue(L"m_szSystemName"_key, pSystem->m_szSystemName);
    r.GetSubValue(L"m_nAhuType"_key, pSystem->m_nAhuType);
    r.GetSubValue(L"CalFirstBranchMedhod"_key, pSystem->m_nCalFirstBranchMedhod);
    r.GetSubValue(L"m_nSystemStyle"_key, pSystem->m_nSystemStyle);
    r.GetSubValue(L"m_szContents"_key, pSystem->m_szContents);
    r.GetSubValue(L"m_szRefrigerant"_key, pSystem->m_szRefrigerant);
    r.GetSubValue(L"m_szSeries"_key, pSystem->m_szSeries);
    r.GetSubValue(L"m_szEER"_key, pSystem->m_szEER);
    r.GetSubValue(L"m_dbCoolInletWaterTempature"_key, pSystem->m_dbCoolInletWaterTempature);
    r.GetSubValue(L"m_dbHeatInletWaterTempature"_key, pSystem->m_dbHeatInletWaterTempature);
    r.GetSubValue(L"m_dbCoolWaterFlowRate"_key, pSystem->m_dbCoolWaterFlowRate);
    r.GetSubValue(L"m_dbHeatWaterFlowRate"_key, pSystem->m_dbHeatWaterFlowRate);
    r.GetSubValue(L"m_nSelectODUMode"_key, pSystem->m_nSelectODUMode);
    r.GetSubValue(L"m_nConnectPiptStyle"_key, pSystem->m_nConnectPiptStyle);
    r.GetSubValue(L"m_bIsMP4"_key, pSystem->m_bIsMP4);
    // The outdoor unit is part of the system object and is filled in place. The outdoor node made
    // further down points to it and holds no copy.
    AssignOutdoorUnit(r.GetSubItem(L"Unit"_key), pSystem->m_OutUnit);

    // The system's rows by the project's row numbers its list gives.
    const Record rowIndexes = r.GetSubItem(L"RowList"_key);
    std::vector<CRowData*> ownRows(static_cast<size_t>(rowIndexes ? rowIndexes.GetChildCount() : 0), nullptr);
    ForEachElement(rowIndexes, "RowIndex", [&](int n, const Record& index) {
      int k = -1;
      index.GetValue(k);
      // Two numbers meet here: the key gives the place within the system, the value the row in the
      // project. RowIndex2 with the value 7 puts rows[7] into ownRows[2].
      ownRows[static_cast<size_t>(n)] = rows[static_cast<size_t>(k)];
    });
    // The list is filled from the vector, so its order follows the index numbers and not the order
    // in the tree.
    for (CRowData* pRow : ownRows) pSystem->m_RowList.AddTail(pRow);

    // The nodes by their number, then the links their records name.
    const Record nodeList = r.GetSubItem(L"EquipmentAr"_key);
    const size_t nNodes = static_cast<size_t>(nodeList ? nodeList.GetChildCount() : 0);
    std::vector<CEquipmentMap*> nodes(nNodes, nullptr);
    // The records are kept beside the nodes because the links are read in a second pass, when all
    // nodes exist. A link may name a higher number that the first pass has not reached yet.
    std::vector<Record> records(nNodes);
    ForEachElement(nodeList, "Equipment", [&](int n, const Record& node) {
      int nStyle = -1;
      // The style is read ahead of the other fields, as it decides which class to make.
      node.GetSubValue(L"m_nStyle"_key, nStyle);
      CEquipmentMap* pNode = nullptr;
      if (nStyle == EQUIPMENT_OUT) {
        auto* pOut = new COutUnitMap;
        pOut->SetOutUnit(&pSystem->m_OutUnit);
        // These two values stand in the node's record but belong to the unit, so they go into the
        // system's outdoor unit and not into the node.
        node.GetSubValue(L"m_bCheckRatio"_key, pSystem->m_OutUnit.m_bCheckRatio);
        node.GetSubValue(L"m_dbRatio"_key, pSystem->m_OutUnit.m_dbRatio);
        node.GetSubValue(L"ELE_POINT"_key, pOut->m_ElePoint);
        pNode = pOut;
      } else if (nStyle == EQUIPMENT_IN) {
        auto* pIn = new CInUnitMap;
        AssignIndoorNode(node, *pIn);
        int nUnit = -1;
        node.GetSubValue(L"InUnitIndex"_key, nUnit);
        // InUnitIndex counts within the system's own rows, not the project's. The node points into
        // the row's embedded unit, so the row has to live as long as the node.
        pIn->m_pUnit = &ownRows[static_cast<size_t>(nUnit)]->m_Unit;
        pNode = pIn;
      } else if (nStyle == EQUIPMENT_MP2) {
        auto* pJoint = new CMP2Map;
        node.GetSubValue(L"Model"_key, pJoint->Model);
        pNode = pJoint;
      } else {
        // This leaves the callback for one child, and the walk goes on. Nodes of other styles are
        // neither made nor counted, and their slot stays null.
        return;
      }
      ++nMade;
      AssignNode(node, *pNode);
      // This must come after AssignNode, which reads m_nTemp from the file. The number from the
      // key replaces that value, so it matches the node's place in the vector.
      pNode->m_nTemp = n;
      pNode->SetUnitSystem(pSystem);
      nodes[static_cast<size_t>(n)] = pNode;
      records[static_cast<size_t>(n)] = node;
    });
    auto linked = [&](const Record& node, const CIDPRecordKey& key) {
      int n = -1;
      node.GetSubValue(key, n);
      // Gives null for a negative number and also for a number whose node was not made. Fill
      // treats both alike and leaves the outlet as it is.
      return n >= 0 ? nodes[static_cast<size_t>(n)] : nullptr;
    };
    for (size_t i = 0; i < nNodes; ++i) {
      CEquipmentMap* pNode = nodes[i];
      // Empty slots are left out, so a node's position in m_EquipmentAr can be lower than its
      // number: with slot 1 empty, node 2 lands at index 1.
      if (pNode == nullptr) continue;
      pSystem->m_EquipmentAr.Add(pNode);
      // The cast is sound because m_nStyle was read from the same record and key that chose the
      // class above. Indoor nodes match neither branch, as they end a line and link to nothing
      // further.
      if (pNode->m_nStyle == EQUIPMENT_OUT) {
        auto* pOut = static_cast<COutUnitMap*>(pNode);
        Fill(pOut, pOut->NEXTEQUIPMENT, linked(records[i], L"NEXTEQUIPMENT"_key));
      } else if (pNode->m_nStyle == EQUIPMENT_MP2) {
        auto* pJoint = static_cast<CMP2Map*>(pNode);
        Fill(pJoint, pJoint->RIGHT_EQUIPMENT, linked(records[i], L"RIGHT_EQUIPMENT"_key));
        Fill(pJoint, pJoint->LEFT_EQUIPMENT, linked(records[i], L"LEFT_EQUIPMENT"_key));
      }
    }
    systems.push_back(pSystem);
  });
  return nMade;
}
