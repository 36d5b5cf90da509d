// A refrigerant system of the drafting program: its own keys, the outdoor-unit
// record and the equipment tree read from one "System%d" node of a project file.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Unit.h"
#include "afx.h"
#include "afxtempl.h"

class CIDPEx;
class CEquipmentMap;
class CNodeArena;

// The pipe that feeds a node (or the pipe out of an AHU kit).
class PIPE {
 public:
  PIPE() = default;
  PIPE(const PIPE& other) = default;
  virtual ~PIPE() = default;
  // Copies the liquid and gas sizes, the three counts, the length and the
  // number; not the second gas size and not the two labels.
  virtual PIPE& operator=(const PIPE& other);
  // "%.1f%s" of the length in the project's length unit (szUnit receives "m"
  // or "ft"); the stored length stays in metres.
  CString GetLengthText(CString& szUnit) const;
  // "(%d)" of the pipe number.
  CString GetNumberText() const;

  CString m_szLiquitPipe;
  CString m_szGasPipe;
  CString m_szGasPipe1;
  int m_nBowCount = 0;
  int m_nValveCount = 0;
  int m_nOilElbowCount = 0;
  double m_dbLength = 3.0;
  CString m_strLabelLength;
  CString m_strLabelDN;
  int m_nPipeNo = 0;
};

class CUnitSystem {
 public:
  explicit CUnitSystem(int nStyle);
  virtual ~CUnitSystem();
  CUnitSystem(const CUnitSystem&) = delete;
  CUnitSystem& operator=(const CUnitSystem&) = delete;

  void ReadSystemData(CIDPEx* pNode);
  // The same on a record read through a tree or from a file's bytes
  // (CIDPRecordReader, CByteRecord).
  template <class R>
  void ReadSystemRecord(const R& system);
  // Leaves out of the nodes just read what no drawing can show (see
  // m_nValuesLeftOut).
  void LeaveOutDamagedValues();
  void DeleteAllEquipmentMap();

  CString GetSystemName() const { return m_szSystemName; }
  int GetEquipmentMapCount() const { return static_cast<int>(m_ArrayEquipmentMap.GetSize()); }
  CEquipmentMap* GetEquipmentMap(int i) const;
  int GetPipeCount() const;
  int GetModuleBranchModel(CString& szModel) const;
  int GetMaxInUnitX() const;
  int GetConnectPipeStyle() const { return m_nConnectPipeStyle; }

  void SetSystemLabel(const CString& szLabel) { m_szSystemLabel = szLabel; }
  const CString& GetSystemLabel() const { return m_szSystemLabel; }
  void SetAhuType(int nType) { m_nAhuType = nType; }
  int GetAhuType() const { return m_nAhuType; }

  CString m_szSystemName;
  int m_nSystemStyle;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szEER = L"3.2";
  double m_dbCoolInletWaterTempature = 30.0;
  double m_dbHeatInletWaterTempature = 20.0;
  int m_nConnectPipeStyle = -1000;  // -1 two-pipe, 1 three-pipe, 2 mini
  int m_bIsMP4 = 0;
  CString m_szTotalMinCurrent;
  COutUnit m_OutUnit;
  CArray<CEquipmentMap*, CEquipmentMap*> m_ArrayEquipmentMap;  // owned; node 0 is the outdoor unit
  // Indoor units of the last read whose record the file does not give
  // ("InUnitIndex" below 0 or naming no row of the system): read without a
  // model, as the design program opens them.
  int m_nUnitsWithoutModel = 0;
  // Values of the last read that no drawing can show (a number the file does
  // not hold as one, a length or load beyond any design, a size or text that
  // names no number): left out of the drawings, as the design program does
  // not show them either; their count.
  int m_nValuesLeftOut = 0;
  // While the project reads its systems: its room rows, each marked once a
  // system's row list has taken it (a row is one system's; a later list
  // naming it holds nothing there). Null for a system read on its own, whose
  // list entries hold any row they name. Not owned.
  std::vector<char>* m_pRowsTaken = nullptr;

 private:
  // A node made from a list entry: the entry's index and the entry indexes
  // its link keys name (-1 where a key is missing), by each kind's slot
  // order (see LinkEquipment).
  // Whether each entry of the row list ("RowList") holds a row; an indoor
  // unit's "InUnitIndex" names an entry. A system record without a list
  // (none the design program writes) takes the indexes as they stand.
  std::vector<char> m_rowEntryHolds;
  bool m_bRowList = false;
  template <class R>
  void ReadRowList(const R& system);

  struct SMadeNode {
    static constexpr int kLinks = 6;
    CEquipmentMap* pNode;
    int nEntry;
    int nLinks[kLinks];
  };
  // Reads a node of the style its record gives (read already) with the
  // entry indexes its links name, the keys in their stored order; false when
  // the record makes no node.
  template <class R>
  bool ReadNode(const R& entry, SMadeNode& node);
  // A node's pipe, or (bKitOutPipe) the pipe out of an AHU kit.
  template <class R>
  void ReadPipe(const R& record, PIPE& pipe, bool bKitOutPipe);
  void LinkEquipment(const std::vector<SMadeNode>& made, const std::vector<CEquipmentMap*>& nodeOfEntry);

  CString m_szSystemLabel = L"System";
  int m_nAhuType = 0;
  // The room of the nodes this system read (after them: it goes when they have).
  std::unique_ptr<CNodeArena> m_pNodeArena;
};
