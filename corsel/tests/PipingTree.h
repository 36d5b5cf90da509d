// Hand-built systems for the piping-rule tests: nodes join the system's node
// list and go into the outlets of their holders as the piping editor puts
// them (the empty outlet there is deleted, the holder becomes the parent).
// Loads are given to the nodes directly, so the rules are tested apart from
// the catalogue.
#pragma once

#include <gtest/gtest.h>

#include "AHUBoxMap.h"
#include "AHUMap.h"
#include "EquipmentEntity.h"
#include "InUnitMap.h"
#include "MP2Map.h"
#include "MP4Map.h"
#include "MSMap.h"
#include "OutUnitMap.h"
#include "TreeBuilder.h"
#include "UnitSystem.h"

// Nodes with a fixed load (kW).
class LoadedInUnit : public CInUnitMap {
 public:
  explicit LoadedInUnit(double dbLoad) : m_dbLoad(dbLoad) {}
  double GetLoad() override { return m_dbLoad; }
  double m_dbLoad;
};

class LoadedMSBox : public CMSMap {
 public:
  explicit LoadedMSBox(double dbLoad) : CMSMap(1), m_dbLoad(dbLoad) {}
  double GetLoad() override { return m_dbLoad; }
  double m_dbLoad;
};

class LoadedOutUnit : public COutUnitMap {
 public:
  explicit LoadedOutUnit(double dbLoad) : m_dbLoad(dbLoad) {}
  double GetLoad() override { return m_dbLoad; }
  double m_dbLoad;
};

// Puts a new node into an outlet of the holder (the empty outlet there is
// deleted) and appends it to the system's node list.
template <class TNode>
TNode* PutNode(CUnitSystem& system, CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode, double dbLength = 3.0,
               const CString& szLiquid = CString(), const CString& szGas = CString()) {
  pNode->pipe.m_dbLength = dbLength;
  pNode->pipe.m_szLiquitPipe = szLiquid;
  pNode->pipe.m_szGasPipe = szGas;
  return PutIntoTree(&system, slot, pHolder, pNode);
}

class PipingTree {
 public:
  // A system of the connect-pipe style with its outdoor unit (of the load, kW)
  // as node 0.
  explicit PipingTree(int nConnectPipeStyle = -1, double dbOutdoorLoad = 0) : m_system(0) {
    m_system.SetConnectPipeStyle(nConnectPipeStyle);
    m_pOdu = Add(new LoadedOutUnit(dbOutdoorLoad));
    m_pOdu->SetOutUnit(&m_system.m_OutUnit);
  }

  template <class TNode>
  TNode* Add(TNode* pNode) {
    m_system.AddEquipmentMap(pNode);
    return pNode;
  }
  // Puts a new node into an outlet of the holder and into the system.
  template <class TNode>
  TNode* Put(CEquipmentMap*& slot, CEquipmentMap* pHolder, TNode* pNode, double dbLength = 3.0,
             const CString& szLiquid = CString(), const CString& szGas = CString()) {
    return PutNode(m_system, slot, pHolder, pNode, dbLength, szLiquid, szGas);
  }

  CUnitSystem m_system;
  COutUnitMap* m_pOdu;
};
