// Pipe-size table and inch fractions.
//
// CMetric is the product database's table "_Metric" in memory: metric and
// British pipe sizes with their bend equivalent lengths, and the capacity, load
// and ton conversions. Pipe-size texts carry the diameter mark "Ø" (U+00D8);
// blanks, "Ø" and "Ф" (U+0424) are removed before any comparison.
#pragma once

#include "afx.h"

struct PIPESIZE {
  CString szMetric;   // marks removed
  CString szBritish;  // marks removed
  CString szBendEquivalent;
  int nSkip = 0;
};

struct CAPACITY {
  double dbkW = 0;
  double dbHorse = 0;
};

struct SHCoolLoad {
  double dbCoolLoad = 0;
  double dbSCoolLoad = 0;
};

struct CAPACITY_TON {
  double dbTon = 0;
  double dbBtuh = 0;
};

class AFX_EXT_CLASS CMetric {
 public:
  CMetric() = default;
  virtual ~CMetric() = default;

  // Loads the lists from "_Metric" over the main window's connection.
  void Init();

  CString GetBritish(CString szMetric);
  CString GetMetric(CString szBritish);
  CString GetBendEquipvalent(CString szBritish);
  double GetkW(double dbHorse);
  double GetHorse(double dbkW);
  double Btu_HToTon(double dbBtuh);
  double TonToBtu_H(double dbTon);
  // The sensible part of a cooling capacity (kW texts, with the point).
  CString GetSCoolLoad(CString szCoolLoad);
  CString AmplifyPipeDN(CString szSize, int bSkip);
  CString ReducePipeDN(CString szSize, int bSkip);

  CArray<PIPESIZE, const PIPESIZE&> m_arrPipeSize;
  CArray<CAPACITY, const CAPACITY&> m_arrCapacity;
  CArray<SHCoolLoad, const SHCoolLoad&> m_arrCoolLoad;
  CArray<CAPACITY_TON, const CAPACITY_TON&> m_arrTon;

 private:
  // The British size of the nearest row above (nDirection 1) or below (-1).
  CString StepPipeDN(const CString& szSize, int bSkip, int nDirection);
};

// A pipe size in millimetres and as inch-fraction text in steps of 1/64 inch.
// The same record is the pipe item of a bill of materials: a size (SetDN,
// GetDN) with the summed length of all pipe of that size.
class AFX_EXT_CLASS CGasPipe {
 public:
  CGasPipe() = default;

  // Stores the size as an inch fraction with one "Ø" in front: a text
  // without "/" other than the whole inch "1" is read as millimetres and
  // converted first. A size that converts to nothing is stored empty.
  void SetDN(CString szSize);
  // The stored size, normalized once more (one "Ø" in front, no blanks).
  CString GetDN() const;
  // What SetDN followed by GetDN makes of a size: two sizes are the same when
  // these texts are equal.
  static CString DisplayedSize(const CString& szSize);

  int SetMillimetre(double dbMillimetre);
  int SetInchText(CString szInch);
  int FormatInch();
  int ParseInch();
  void ReduceFraction();

  double m_dbValue = 0;
  CString m_szText;
  int m_nWhole = 0;
  int m_nDenominator = 64;
  int m_nNumerator = 0;
  // As an item of a bill of materials.
  double m_dbLength = 0;  // m
  CString m_szDN;
};

// Pipe-size text helpers.
CString StripPipeSizeMarks(CString szText);
CString AddDiameterMark(CString szText);
CString NormalizePipeSizeText(CString szText);
CString GetBritishPipeSize(CString szMetric);
CString GetMetricPipeSize(CString szBritish);

// Inch conversions.
CString MmToInchFractionText(CString szMillimetre);
CString MmListToInchFractionText(CString szList);
CString InchFractionToMmText(CString szInch);
AFX_EXT_API double GetDNValue(CString szSize);
AFX_EXT_API CString Convertmm2In(double dbMillimetre);
AFX_EXT_API CString Convertmmstring2Instring(CString szList);
AFX_EXT_API CString ConvertIn2mm(CString szInch);
AFX_EXT_API CString DimmensionInchTomm(CString szList);
AFX_EXT_API CString GetLengthUnit(int nCode);
