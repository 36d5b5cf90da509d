// The base of every node of a system's equipment tree: type code, symbol size
// and connection points, the pipe from the parent, the parent link and the
// operations through which editors, calculation and project file treat all
// nodes alike. Each kind adds its own outlets and data (OutUnitMap.h to
// AHUMP2Map.h).
#pragma once

#include "IDPEx.h"
#include "ObjectRooms.h"
#include "Pipe.h"
#include "afxwin.h"

class CUnitSystem;

// Type codes (m_nStyle) of the node kinds.
enum {
  EQUIPMENT_NIL = -1,     // empty outlet, CNILUnitMap
  EQUIPMENT_OUT = 0,      // outdoor unit, COutUnitMap, the root
  EQUIPMENT_IN = 1,       // indoor unit, CInUnitMap
  EQUIPMENT_MP2 = 2,      // two-way branch joint, CMP2Map
  EQUIPMENT_MP4 = 3,      // four-way distributor, CMP4Map
  EQUIPMENT_MS = 4,       // mode-selection box, CMSMap
  EQUIPMENT_AHUBOX = 5,   // AHU kit, CAHUBoxMap
  EQUIPMENT_AHU = 6,      // AHU, CAHUMap
  EQUIPMENT_AHUMP2 = 7,   // AHU branch joint, CAHUMP2Map
};

class AFX_EXT_CLASS CEquipmentMap {
 public:
  MODEL_OBJECT_ROOMS
  explicit CEquipmentMap(int nStyle);
  // Copies every field; the parent, owning system and ID as they are.
  CEquipmentMap(const CEquipmentMap& other) = default;

  // The nine operations through which all kinds are treated alike.
  virtual void UpdateElectricEntity() {}
  // Lays out the nodes below this one; the result is the last node placed
  // (this node when there is nothing below it).
  virtual CEquipmentMap* CalculateNextEquipmentPoint() { return this; }
  virtual void DrawLine() {}
  // Copies size, coordinate, connection points, pipe, type code and number;
  // keeps position in the array, bitmap file, parent, selection, system, ID,
  // model text and symbols.
  virtual CEquipmentMap& operator=(const CEquipmentMap& other);
  virtual double GetLoad() { return 0; }
  virtual double GetActualCapcity() { return 0; }
  virtual void DeleteAllEntity() {}
  // Places the node in a rectangle by its own width and height; the int is not used.
  virtual void MoveWindow(const RECT* pRect, int nRepaint);
  virtual ~CEquipmentMap() = default;

  // Places the node with its left connection point at the point.
  void MoveWindow(CPoint pt);
  void SetLftPt(CPoint pt) { MoveWindow(pt); }
  CPoint GetLeftPt() const { return m_LeftPt; }

  int getType() const { return m_nStyle; }
  int GetNo() const { return m_nNo; }
  void SetNo(int nNo) { m_nNo = nNo; }
  int GetID() const { return m_nID; }
  void SetID(int nID) { m_nID = nID; }
  CString GetModel() const { return m_szModel; }
  // Sets the model; an indoor unit also sets its unit record's model and
  // reloads the record's catalogue values.
  void SetModel(CString szModel);
  CUnitSystem* GetUnitSystem() const { return m_pUnitSystem; }
  void SetUnitSystem(CUnitSystem* pSystem) { m_pUnitSystem = pSystem; }
  double GetLength() const { return pipe.m_dbLength; }
  void SetBmpFile(CString szFile) { m_szFileName = szFile; }
  void LineTo(CEquipmentMap*) {}

  // The pipe's equivalent length in metres: its length, its bends and the
  // joint or box it feeds.
  double GetEquivalentLength();
  // The number of indoor units in the subtree; capacity ends with the cooling
  // capacity of the last one counted.
  int GetAllInUnitCount(double& dbCapacity);
  // Passes the error mark to the node's piping symbol, when it has one.
  void SetError(int nFlag, CString szError);
  // True when this node lies upstream of the node.
  bool isConnectToMe(CEquipmentMap* pNode);

  // Deletes the node in an outlet when it is an empty outlet (the holder owns
  // those) and clears the slot; other nodes belong to the system.
  static void DeleteEmptyOutlet(CEquipmentMap*& pOutlet);

  int m_nTemp = 0;  // position in the system's node array
  int m_nWidth;
  int m_nHeight;
  COORDINATE m_Coordinate = {0, 0, 0};  // z: elevation in metres
  CString m_szFileName;
  CPoint m_LeftPt;  // the node's position, the middle of its left edge
  CPoint m_RightPt;
  CPoint m_TopPt;
  CPoint m_BottomPt;
  PIPE pipe;  // the pipe from the parent to this node
  int m_nStyle;
  int m_bConnectNextAHUMapIsAssist = 0;
  CEquipmentMap* m_pParent = nullptr;
  int m_nNo = 0;
  int m_bSelected = 0;
  int m_bSelected2 = 0;  // stored under "m_bSelected" with the first flag
  CUnitSystem* m_pUnitSystem = nullptr;
  int m_nID = -1;  // -1 until SetID
  CString m_szModel;
};
