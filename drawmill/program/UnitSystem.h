// A refrigerant system of the drafting program: its own keys, the outdoor-unit
// record and the equipment tree read from one "System%d" node of a project file.
#pragma once

#include <utility>
#include <vector>

#include "Unit.h"
#include "afx.h"
#include "afxtempl.h"

class CIDPEx;
class CIDPRecordReader;
class CIDPRecordKey;
class CEquipmentMap;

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
  void ReadEquipmentData(CIDPEx* pNode, CEquipmentMap* pMap);
  void ReadPipeData(CIDPEx* pNode, PIPE& pipe);
  // The same on a record read from the file's bytes.
  void ReadEquipmentData(const CIDPRecordReader& record, CEquipmentMap* pMap);
  void ReadPipeData(const CIDPRecordReader& record, PIPE& pipe);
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

 private:
  // A node made from a list entry: the entry's index and the entry indexes
  // its link keys name (-1 where a key is missing), in the order ReadLinks
  // reads each kind's keys.
  struct SMadeNode {
    static constexpr int kLinks = 6;
    CEquipmentMap* pNode;
    int nEntry;
    int nLinks[kLinks];
  };
  // bStyleRead: the node was made for the style the record gives, which is not read again.
  void ReadEquipmentData(const CIDPRecordReader& record, CEquipmentMap* pMap, bool bStyleRead);
  void ReadSize(const CIDPRecordReader& record, const CIDPRecordKey& key, CString& szSize, bool bPrefix);
  static void ReadLinks(const CIDPRecordReader& entry, SMadeNode& node);
  void LinkEquipment(const std::vector<SMadeNode>& made, const std::vector<CEquipmentMap*>& nodeOfEntry);

  CString m_szSystemLabel = L"System";
  int m_nAhuType = 0;
};
