// The pipe segment that feeds an equipment node from its parent: length,
// sizes, fittings, the pipe number shown on the diagram and the branch-joint
// models at both ends of the segment.
#pragma once

#include "afx.h"
#include "afxcoll.h"

// Where a branch joint at the upstream end of a pipe turns; the piping
// calculation gives the values their meaning.
enum DOWNPIPE : int {
  DOWNPIPE_NONE = 0,
};

class AFX_EXT_CLASS PIPE {
 public:
  PIPE();
  PIPE(const PIPE& other);
  virtual PIPE& operator=(const PIPE& other);
  ~PIPE() = default;

  // "(%d)" of the pipe number.
  CString GetNoText() const;

  // Each setter empties its list and splits the models at "+" into it; the
  // start setters also keep the down-pipe value.
  void SetStartGasZjtModels(CString szModels, DOWNPIPE downPipe);
  void SetStartLiquidZjtModels(CString szModels, DOWNPIPE downPipe);
  void SetStartHighGasZjtModels(CString szModels, DOWNPIPE downPipe);
  void SetEndGasZjtModels(CString szModels);
  void SetEndLiquidZjtModels(CString szModels);
  void SetEndHighGasZjtModels(CString szModels);

  // Each getter fills the caller's list with the entries and returns them
  // joined by "+"; the start getters also hand out the down-pipe value.
  CString GetStartGasZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const;
  CString GetStartLiquidZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const;
  CString GetStartHighGasZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const;
  CString GetEndGasZjtText(CStringArray& arModels) const;
  CString GetEndLiquidZjtText(CStringArray& arModels) const;
  CString GetEndHighGasZjtText(CStringArray& arModels) const;

  double m_dbLength = 3.0;  // m, whatever unit the project shows
  CString m_szLiquitPipe;
  CString m_szGasPipe;
  CString m_szGasPipe1;  // high-pressure gas pipe of a three-pipe system
  int m_nBowCount = 0;
  int m_nValveCount = 0;
  int m_nOilElbowCount = 0;
  int m_nNo = 0;  // pipe number, given by the piping editor's numbering
  CStringArray m_StartGasZjtAr;
  CStringArray m_StartLiquidZjtAr;
  CStringArray m_StartHighGasZjtAr;
  CStringArray m_EndGasZjtAr;
  CStringArray m_EndLiquidZjtAr;
  CStringArray m_EndHighGasZjtAr;
  DOWNPIPE m_DownPipe = DOWNPIPE_NONE;  // not copied with the record
  int m_bCustomPipeDN = 0;              // 1 when the sizes were chosen by hand
};
