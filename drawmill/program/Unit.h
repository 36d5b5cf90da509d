// Unit records of the drafting program: the base record and the outdoor-unit
// record, read from a project file and never changed afterwards.
#pragma once

#include "afx.h"
#include "afxcoll.h"

class CIDPEx;
class CIDPRecordReader;
class CRoom;

class CUnit {
 public:
  CUnit() = default;
  CUnit(const CUnit& other) = default;
  virtual ~CUnit() = default;
  virtual int IsOutUnit() const { return 0; }
  // The design library's writer; the drafting program never writes a project.
  virtual void WriteData(CIDPEx* pNode) const;
  virtual void ReadData(CIDPEx* pNode);
  // The same on a record read through a tree or from a file's bytes (this
  // record's keys only).
  template <class R>
  void ReadRecord(const R& record);
  // Copies model, capacities, contents, product name, refrigerant, style and room.
  virtual CUnit& operator=(const CUnit& other);

  CRoom* GetRoom() const { return m_pRoom; }

  CString m_szModel;
  CString m_szCapacityTH;
  CString m_szCapacityHC;
  CString m_szCapacitySH;
  CString m_szContents;
  CString m_szProductName;
  int m_nStyle = -1;
  CString m_szRefrigerant;
  CString m_szSeries;
  int m_nFanSpeed = 0;
  CString m_szPower;
  CString m_szMinCurrent;
  CString m_szCurrent;
  CString m_szRatedPower;
  CString m_szAirFlow;
  CString m_szSound;
  CString m_szDimension;
  CString m_szWeight;
  CString m_szStaticPressure;
  double m_dbATH = 0.0;
  double m_dbASH = 0.0;
  double m_dbAHC = 0.0;
  int m_bCheckManual = 0;
  CString m_szCoolDBT;
  CString m_szCoolRH = L"0";
  CString m_szCoolWBT;
  CString m_szCoolRTC = L"0";
  CString m_szCoolRSC = L"0";
  CString m_szHeatDBT;
  CString m_szHeatRTC;
  int m_nCoolSafelyFactor = 0;
  int m_nHeatSafelyFactor = 0;
  CString m_szOutDWG;  // "OutDWG"
  CRoom* m_pRoom = nullptr;  // never set in the drafting program
};

class COutUnit : public CUnit {
 public:
  COutUnit() = default;
  COutUnit(const COutUnit& other) = default;
  int IsOutUnit() const override { return 1; }
  void ReadData(CIDPEx* pNode) override;
  // The outdoor keys, then the unit keys.
  template <class R>
  void ReadRecord(const R& record);
  CUnit& operator=(const CUnit& other) override { return CUnit::operator=(other); }
  virtual COutUnit& operator=(const COutUnit& other);

  int m_nMaxInUnitCount = 0;
  double m_dbBasicRefriVolumn = 0.0;
  double m_dbAddRefriVolumn = 0.0;
  CString m_szNo;
  CString m_szCommbinLinkModel;  // "GetCommbinLinkModelAr": the module models joined by "+"
  CStringArray m_ArrayModule;    // the same cut at "+"
  CString m_szBranchModel;
};
