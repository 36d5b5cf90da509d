// The nodes of a system's piping tree in the drafting program: the model
// fields the project reader fills, the links between nodes and the empty
// outlets that branch nodes keep in outlets that lead nowhere, and the
// drawing members of each symbol (defined in the Symbol*.cpp files).
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "IDPEx.h"  // COORDINATE
#include "acgeometry.h"
#include "afxcoll.h"
#include "Project.h"  // HArrayController
#include "UnitSystem.h"
#include "afx.h"

class CAHUGeoPlotter;
class CAHUBoxMap;
class CAHUMap;
class CEquipmentMap;

// The room of the nodes a system reads: taken a block at a time and given
// back at once when the system's nodes are gone (nodes of thousands of units
// are then neither allocated nor freed one by one).
class CNodeArena {
 public:
  CNodeArena() = default;
  ~CNodeArena();
  CNodeArena(const CNodeArena&) = delete;
  CNodeArena& operator=(const CNodeArena&) = delete;
  void* Allocate(size_t nSize);

 private:
  std::vector<unsigned char*> m_blocks;
  unsigned char* m_pFree = nullptr;
  size_t m_nFree = 0;
};

// Nodes made while this lives go into the arena (the reader makes a
// system's nodes so); any other on the heap.
class CNodeArenaScope {
 public:
  explicit CNodeArenaScope(CNodeArena* pArena);
  ~CNodeArenaScope();
  CNodeArenaScope(const CNodeArenaScope&) = delete;
  CNodeArenaScope& operator=(const CNodeArenaScope&) = delete;

 private:
  CNodeArena* m_pBefore;
};

// Where each pipe number of a system is first found, in the order the pipe
// texts search its nodes (an AHU kit's outgoing pipe before the kit's own
// pipe). While one lives, the pipe texts of that system are found through it
// instead of a walk over every node per number; the nodes' length labels must
// not change meanwhile (a composition only reads them).
class CPipeNumberIndex {
 public:
  explicit CPipeNumberIndex(CUnitSystem* pSystem);
  ~CPipeNumberIndex();
  CPipeNumberIndex(const CPipeNumberIndex&) = delete;
  CPipeNumberIndex& operator=(const CPipeNumberIndex&) = delete;

  // The index in force for pSystem, or nullptr.
  static const CPipeNumberIndex* For(const CUnitSystem* pSystem);
  // The first node whose pipe has number n (bWithKitPipes: or whose kit's
  // outgoing pipe has, bKitPipe then true); nullptr when none has.
  CEquipmentMap* Find(int n, bool bWithKitPipes, bool& bKitPipe) const;

 private:
  struct Owner {
    CEquipmentMap* pNode;
    bool bKitPipe;
  };
  CUnitSystem* m_pSystem;
  const CPipeNumberIndex* m_pOuter;
  std::unordered_map<int, Owner> m_withKits;
  std::unordered_map<int, CEquipmentMap*> m_own;
};

class CEquipmentMap {
 public:
  // A node lives in the arena of the scope it was made in, or on the heap;
  // deleting one in an arena leaves its room to the arena.
  static void* operator new(size_t nSize);
  static void operator delete(void* p, size_t nSize) noexcept;

  explicit CEquipmentMap(int nStyle);
  virtual ~CEquipmentMap();
  CEquipmentMap(const CEquipmentMap&) = delete;
  CEquipmentMap& operator=(const CEquipmentMap&) = delete;

  void SetUnitSystem(CUnitSystem* pSystem) { m_pUnitSystem = pSystem; }
  CUnitSystem* GetUnitSystem() const { return m_pUnitSystem; }

  // The downstream outlet slots of this node, in link-key order; the layout
  // walks these. Upstream references (an AHU's last kits) are not among them.
  virtual int GetOutletSlotCount() const { return 0; }
  virtual CEquipmentMap** GetOutletSlot(int /*i*/) { return nullptr; }
  // Puts a node into outlet slot i; the empty outlet this node's constructor
  // put there is destroyed.
  void SetOutlet(int i, CEquipmentMap* pNode);
  // Whether slot i still holds the empty outlet this node created.
  bool HoldsOwnOutlet(int i);

  // Drawing. PlaceAt places the symbol so that its incoming pipe arrives at
  // the point; AlignToColumn moves every symbol of one type onto a column
  // after the whole layout; the piping drawing calls DrawPipingSymbol on every
  // node before DrawPipes on any.
  virtual void PlaceAt(AcGePoint3d pt);
  virtual void AlignToColumn(AcGePoint3d ptColumn, int nType);
  virtual void DrawPipes(CAHUGeoPlotter* pPlotter);
  virtual void DrawPipingSymbol(CAHUGeoPlotter* pPlotter);
  virtual void DrawWiringSymbol(CAHUGeoPlotter* pPlotter);
  virtual void DrawPipeLabels(CAHUGeoPlotter* pPlotter, const AcArray<AcGePoint3d>& points, CEquipmentMap* pNode,
                              double dbMinX, int bKitOutPipe);
  virtual void DrawPipeNote(CAHUGeoPlotter* pPlotter, const AcArray<AcGePoint3d>& points, CEquipmentMap* pNode,
                            double dbMinX, CString szText);
  virtual void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list);
  virtual void LayoutChildren();

  // Pipe labels: the pipe identifier and number, the size parts of
  // m_strLabelDN and the texts of a pipe found by its number.
  int GetPipeId(CString& szId);
  int GetSecondPipeId(CString& szId);
  void SyncPipeSizes();
  void SyncSecondPipeSizes();
  void GetGasSize(CString& szSize);
  void GetLiquidSize(CString& szSize);
  void GetSecondGasSize(CString& szSize);
  bool FindPipeTexts(int n, CString& szId, CString& szLiquid, CString& szGas, CString& szLength);
  bool FindPipeTexts3(int n, CString& szId, CString& szLiquid, CString& szSecondGas, CString& szGas,
                      CString& szLength);
  CString GetPipeLabel(int n);

  // Layout state shared by every symbol of the composition that runs.
  static int s_bPipingMode;
  static AcGePoint3d s_dbMP4ColumnX;
  static AcGePoint3d s_dbMSColumnX;
  static AcGePoint3d s_dbUnitColumnX;
  static CAHUBoxMap* s_pLastAHUBox;

  int m_nStyle;
  int m_nNo = 0;
  int m_nSequence = -1;
  int m_nTemp = 0;
  int m_nWidth = 0;
  int m_nHeight = 0;
  CString m_szFileName;
  int m_bSelected = 0;
  int m_bSelected2 = 0;
  COORDINATE m_Coordinate = {0.0, 0.0, 0.0};
  AcGePoint3d m_ptPosition;  // from "m_LeftPt" (x, y, 0)
  AcGePoint3d m_ptInlet;
  PIPE pipe;               // the pipe from the parent
  CString m_strLabelDN;
  CString m_strLabelLength;
  int bIsFirstAhuEquipment = 0;
  double dbPipeLengthToAhu = 0.0;
  int m_bConnectNextAHUMapIsAssist = 0;
  CString m_szPowersupply;
  CEquipmentMap* m_pParent = nullptr;

  // Puts a new empty outlet with this node as parent into every outlet slot
  // still empty: a reader that made the node without them links what the
  // file names first, so no outlet is made only to be deleted.
  void FillEmptyOutlets();

 protected:
  // Puts a new empty outlet with this node as parent into every outlet slot
  // (called by the constructors of the branch nodes).
  void MakeOwnOutlets();
  // Destroys the empty outlets this node created that are still in its slots
  // (called by the destructors of the branch nodes).
  void DeleteOwnOutlets();

  CUnitSystem* m_pUnitSystem = nullptr;

 private:
  friend class CUnitSystem;  // marks the nodes it links
  CEquipmentMap* m_pOwnOutlet[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  int m_nLinkPlace = -1;  // the node's place among the nodes a system's reader links
};

// The empty outlet: a placeholder in an outlet that leads nowhere.
class CNILUnitMap : public CEquipmentMap {
 public:
  explicit CNILUnitMap(CEquipmentMap* pParent = nullptr);
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
};

class COutUnitMap : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit COutUnitMap(bool bOwnOutlets = true);
  ~COutUnitMap() override;
  int GetOutletSlotCount() const override { return 1; }
  CEquipmentMap** GetOutletSlot(int i) override { return i == 0 ? &m_pNext : nullptr; }
  void PlaceAt(AcGePoint3d pt) override;
  void LayoutChildren() override;
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void DrawWiringSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;
  // The piping symbol's block with its height, length, scales and file.
  CString FindBlock(int& nHeight, int& nLength, double& dbScaleX, double& dbScaleY, CString& szBlockFile);

  CString m_szActiveLoad;
  CString m_szNo;
  CString m_szPower;
  CString m_szMinCurrent;
  CString m_szDWGFile;
  CString m_szControlDwg;
  CString m_szModel;
  CString m_szBMPFile;
  CString m_szCapacityTH;
  CString m_szCapacityHC;
  CString m_szCapacitySH;
  CString m_szActualCapacityTH;
  CString m_szActualCapacityHC;
  CString m_szActualCapacitySH;
  CString m_szLinkModel;
  double m_dbWidth = 1800.0;   // W, the box the symbol is fitted into
  double m_dbHeight = 917.0;   // H
  AcGePoint3d m_ptOutlet;      // where the first pipe and the signal wiring start
  COutUnit* m_pOutUnit = nullptr;  // the system's record, not owned
  CEquipmentMap* m_pNext = nullptr;

};

class CInUnitMap : public CEquipmentMap {
 public:
  CInUnitMap();
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void DrawWiringSymbol(CAHUGeoPlotter* pPlotter) override;
  // The block to insert with its width, length, scales and reference file.
  CString FindSymbolBlock(int& nWidth, int& nLength, double& dbScaleX, double& dbScaleY, CString& szRefFile);
  void DrawZoneController(CAHUGeoPlotter* pPlotter);
  void DrawZoneLink(CAHUGeoPlotter* pPlotter, CInUnitMap* pPrevious, int nLane);
  void SetBigIDU(int n) { BigIDU = n; }
  void SetBranchModel(const CString& sz) { m_szBranchModel = sz; }
  void SetBranchNo(int n) { m_nBranchNo = n; }
  // Empties what the unit's record gives: model, pictures, capacities and
  // controllers (a unit the file gives no record).
  void ForgetModel();

  CString RoomName;
  CString m_szNo;
  CString m_szActiveLoad;
  CString m_szRoomLoad;
  CString m_szMinCurrent;
  CString m_szPower;
  CString m_szDimension;
  CString m_szDWGFile;
  int BigIDU = 0;
  CString m_szBranchModel;
  int m_nBranchNo = 0;
  CString m_szControlModel;
  int m_nControlZoneNo = 0;
  int m_bDrawControlModel = 0;
  int InUnitIndex = 0;  // below 0: the file gives no record (ForgetModel)
  CString m_szModel;
  CString m_szBMPFile;
  CString m_szCapacityTH;
  CString m_szCapacityHC;
  CString m_szCapacitySH;
  CString m_szActualCapacityTH;
  CString m_szActualCapacityHC;
  CString m_szActualCapacitySH;
  CString m_szATH;  // "m_dbATH" as "%.2f"
  CString m_szAHC;
  CString m_szASH;
  HArrayController m_ArrayGroupController;
  HArrayController m_ArrayStandardController;
  double m_dbSymbolLength = 1340.0;
  double m_dbSymbolWidth = 606.0;
};

// Two-way branch joint.
class CMP2Map : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit CMP2Map(bool bOwnOutlets = true);
  ~CMP2Map() override;
  int GetOutletSlotCount() const override { return 2; }
  CEquipmentMap** GetOutletSlot(int i) override { return i == 0 ? &m_pRight : i == 1 ? &m_pLeft : nullptr; }
  void PlaceAt(AcGePoint3d pt) override;
  void LayoutChildren() override;
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;
  double GetNodeRows(CEquipmentMap* pNode);
  double GetRowCount();

  CString m_szModel;
  CEquipmentMap* m_pRight = nullptr;  // "RIGHT_EQUIPMENT"
  CEquipmentMap* m_pLeft = nullptr;   // "LEFT_EQUIPMENT"
  AcGePoint3d m_ptRightPort;
  AcGePoint3d m_ptLeftPort;

};

// Four-way distributor box.
class CMP4Map : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit CMP4Map(bool bOwnOutlets = true);
  ~CMP4Map() override;
  int GetOutletSlotCount() const override { return 4; }
  CEquipmentMap** GetOutletSlot(int i) override { return i >= 0 && i < 4 ? &m_pOutlet[i] : nullptr; }
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
  void LayoutChildren() override;
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void DrawWiringSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;

  CString m_szModel = L"DB4-R410A";  // a new box's model until the file names one
  int m_nCount = 4;
  CEquipmentMap* m_pOutlet[4] = {};
  double m_dbBoxLength = 1112.0;
  double m_dbBoxHeight = 525.0;
  AcGePoint3d m_ptPort[4];

};

// Mode-selection box.
class CMSMap : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit CMSMap(bool bOwnOutlets = true);
  ~CMSMap() override;
  int GetOutletSlotCount() const override { return 6; }
  CEquipmentMap** GetOutletSlot(int i) override { return i >= 0 && i < 6 ? &m_pOutlet[i] : nullptr; }
  void SetCount(int n) { m_nCount = n; }
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
  void LayoutChildren() override;
  void LayoutOutlet(CEquipmentMap* pNode);
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void DrawWiringSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;
  double GetNodeRows(CEquipmentMap* pNode);
  double GetRowCount();
  double GetRowsBefore(int i);
  void DrawSignalWiring(CAHUGeoPlotter* pPlotter, int nLane);
  void DrawOutletSignalWiring(int i, CAHUGeoPlotter* pPlotter, int nLane);

  CString m_szModel;
  CString m_szMinCurrent;
  CString m_szPower;
  CEquipmentMap* m_pOutlet[6] = {};
  int m_nCount = 2;
  double m_dbBoxLength = 1129.0;
  double m_dbBoxHeight = 525.0;
  double m_dbInletGap = 200.0;
  AcGePoint3d m_ptPort[6];

};

// AHU kit.
class CAHUBoxMap : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit CAHUBoxMap(bool bOwnOutlets = true);
  ~CAHUBoxMap() override;
  int GetOutletSlotCount() const override { return 1; }
  CEquipmentMap** GetOutletSlot(int i) override { return i == 0 ? &m_pNext : nullptr; }
  void SetModel(const CString& sz) { m_szModel = sz; }
  void SetLoad(double db) { m_dbLoad = db; }
  void SetConnectNextAHUMapIsAssist(int n) { m_bConnectNextAHUMapIsAssist = n; }
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
  void LayoutChildren() override;
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void DrawWiringSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;
  double GetCapacity() const { return m_dbLoad; }
  // Wiring drawing: the AHU this kit feeds, beside the kit, and the link
  // from the previous kit of the same AHU.
  void DrawLinkedAHU(CAHUGeoPlotter* pPlotter, CAHUMap* pAhu);
  void DrawKitLink(CAHUGeoPlotter* pPlotter, CAHUBoxMap* pPrevious, int nLane);
  // The gas and liquid parts of the outgoing pipe's own size label.
  void GetOutPipeGasSize(CString& szSize);
  void GetOutPipeLiquidSize(CString& szSize);

  double m_dbLength = 1340.0;  // L
  double m_dbHeight = 606.0;   // H
  AcGePoint3d m_ptOutlet;
  CString m_szModel;
  double m_dbLoad = 0.0;
  PIPE m_OutPipe;  // the pipe from the kit to its AHU or joint
  CEquipmentMap* m_pNext = nullptr;

};

// AHU.
class CAHUMap : public CEquipmentMap {
 public:
  explicit CAHUMap(CEquipmentMap* pParent = nullptr);
  ~CAHUMap() override;
  const CString& GetStyle() const { return m_szStyle; }
  void PlaceAt(AcGePoint3d pt) override;
  void AlignToColumn(AcGePoint3d ptColumn, int nType) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void SetLoad(double db) { m_dbLoad = db; }
  void SetAhuName(const CString& sz) { m_szAhuName = sz; }
  void SetAhuFreshUnit(int n) { m_nAhuFreshUnit = n; }
  void SetModel(const CString& sz) { m_szModel = sz; }
  void SetModelString(const CString& sz) { m_szModelString = sz; }
  void SetStyle(const CString& sz) { m_szStyle = sz; }
  void SetHeatLoad(const CString& sz) { m_szHeatLoad = sz; }
  void SetAirFlux(const CString& sz) { m_szAirFlux = sz; }
  void SetESP(const CString& sz) { m_szESP = sz; }
  void SetDirection(const CString& sz) { m_szDirection = sz; }
  void SetLeft(int n) { m_bLeft = n; }
  void SetWeight(const CString& sz) { m_szWeight = sz; }
  void SetDimension(const CString& sz) { m_szDimension = sz; }
  void SetPowerSupply(const CString& sz) { m_szPowerSupply = sz; }
  void SetActiveLoad(const CString& sz) { m_szActiveLoad = sz; }
  void SetNo(const CString& sz) { m_szNo = sz; }

  double m_dbLength = 1340.0;
  double m_dbHeight = 606.0;
  CUnit* m_pUnit;  // the AHU's own record, owned
  double m_dbLoad = 0.0;
  CString m_szAhuName;
  int m_nAhuFreshUnit = 0;
  CString m_szModel;
  CString m_szModelString;
  CString m_szStyle;
  CString m_szHeatLoad;
  CString m_szAirFlux;
  CString m_szESP;
  CString m_szDirection;
  int m_bLeft = 0;
  CString m_szWeight;
  CString m_szDimension;
  CString m_szPowerSupply;
  CString m_szActiveLoad;
  CString m_szNo;
  CEquipmentMap* m_pLast[3] = {nullptr, nullptr, nullptr};  // "LAST_EQUIPMENT1" to 3
};

// AHU branch joint.
class CAHUMP2Map : public CEquipmentMap {
 public:
  // Without its own empty outlets when told (FillEmptyOutlets gives them later).
  explicit CAHUMP2Map(bool bOwnOutlets = true);
  ~CAHUMP2Map() override;
  int GetOutletSlotCount() const override { return 1; }
  CEquipmentMap** GetOutletSlot(int i) override { return i == 0 ? &m_pNext : nullptr; }
  void PlaceAt(AcGePoint3d pt) override;
  void LayoutChildren() override;
  void DrawPipes(CAHUGeoPlotter* pPlotter) override;
  void DrawPipingSymbol(CAHUGeoPlotter* pPlotter) override;
  void CollectTerminals(CEquipmentMap* pStart, AcArray<CEquipmentMap*>& list) override;

  AcGePoint3d m_ptRightInlet;
  AcGePoint3d m_ptLeftInlet;
  AcGePoint3d m_ptOutlet;
  CEquipmentMap* m_pLastRight = nullptr;  // "LAST_RIGHT_EQUIPMENT"
  CEquipmentMap* m_pLastLeft = nullptr;   // "LAST_LEFT_EQUIPMENT"
  CEquipmentMap* m_pNext = nullptr;

};

// The node object of a type code (-1 to 7); nullptr for any other code. A
// branch node comes without its own empty outlets when told so.
CEquipmentMap* CreateEquipmentMap(int nStyle, bool bOwnOutlets = true);
