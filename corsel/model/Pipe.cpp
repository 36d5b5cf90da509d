/*
 * Stores the values of one pipe and six lists of Zjt models: gas, liquid and high gas, for the
 * start and for the end. The setters take the models as one text joined with "+" and split it into
 * a list; the getters build the text again from that list and hand out a copy of the list as well.
 * The stored lists are therefore the one source for both forms.
 */
#include "Pipe.h"

#include "FileTools.h"

namespace {

void SplitModels(CStringArray& arList, const CString& szModels) { SplitCString(arList, szModels, L"+"); }

// Gives the list in both forms at once: A and B fill arOut and return "A+B". An empty list leaves
// arOut empty and returns an empty text.
CString JoinModels(const CStringArray& arList, CStringArray& arOut) {
  arOut.Copy(arList);
  CString szText;
  for (INT_PTR i = 0; i < arList.GetSize(); i++) {
    if (i > 0) szText += L"+";
    szText += arList[i];
  }
  return szText;
}

}  // namespace

PIPE::PIPE() = default;

// The assignment does not touch m_DownPipe, so it is set here first; a copy starts at
// DOWNPIPE_NONE whatever the source holds.
PIPE::PIPE(const PIPE& other) : m_DownPipe(DOWNPIPE_NONE) { *this = other; }

PIPE& PIPE::operator=(const PIPE& other) {
  if (this == &other) return *this;
  m_dbLength = other.m_dbLength;
  m_szLiquitPipe = other.m_szLiquitPipe;
  m_szGasPipe = other.m_szGasPipe;
  m_szGasPipe1 = other.m_szGasPipe1;
  m_nBowCount = other.m_nBowCount;
  m_nValveCount = other.m_nValveCount;
  m_nOilElbowCount = other.m_nOilElbowCount;
  m_nNo = other.m_nNo;
  m_bCustomPipeDN = other.m_bCustomPipeDN;
  m_StartGasZjtAr.Copy(other.m_StartGasZjtAr);
  m_StartLiquidZjtAr.Copy(other.m_StartLiquidZjtAr);
  m_StartHighGasZjtAr.Copy(other.m_StartHighGasZjtAr);
  m_EndGasZjtAr.Copy(other.m_EndGasZjtAr);
  m_EndLiquidZjtAr.Copy(other.m_EndLiquidZjtAr);
  m_EndHighGasZjtAr.Copy(other.m_EndHighGasZjtAr);
  return *this;
}

CString PIPE::GetNoText() const {
  CString szText;
  szText.Format(L"(%d)", m_nNo);
  return szText;
}

// The three start lists share one m_DownPipe, so the last start setter called decides the value
// that all three start getters report.
void PIPE::SetStartGasZjtModels(CString szModels, DOWNPIPE downPipe) {
  SplitModels(m_StartGasZjtAr, szModels);
  m_DownPipe = downPipe;
}

void PIPE::SetStartLiquidZjtModels(CString szModels, DOWNPIPE downPipe) {
  SplitModels(m_StartLiquidZjtAr, szModels);
  m_DownPipe = downPipe;
}

void PIPE::SetStartHighGasZjtModels(CString szModels, DOWNPIPE downPipe) {
  SplitModels(m_StartHighGasZjtAr, szModels);
  m_DownPipe = downPipe;
}

void PIPE::SetEndGasZjtModels(CString szModels) { SplitModels(m_EndGasZjtAr, szModels); }
void PIPE::SetEndLiquidZjtModels(CString szModels) { SplitModels(m_EndLiquidZjtAr, szModels); }
void PIPE::SetEndHighGasZjtModels(CString szModels) { SplitModels(m_EndHighGasZjtAr, szModels); }

CString PIPE::GetStartGasZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const {
  downPipe = m_DownPipe;
  return JoinModels(m_StartGasZjtAr, arModels);
}

CString PIPE::GetStartLiquidZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const {
  downPipe = m_DownPipe;
  return JoinModels(m_StartLiquidZjtAr, arModels);
}

CString PIPE::GetStartHighGasZjtText(CStringArray& arModels, DOWNPIPE& downPipe) const {
  downPipe = m_DownPipe;
  return JoinModels(m_StartHighGasZjtAr, arModels);
}

CString PIPE::GetEndGasZjtText(CStringArray& arModels) const { return JoinModels(m_EndGasZjtAr, arModels); }
CString PIPE::GetEndLiquidZjtText(CStringArray& arModels) const { return JoinModels(m_EndLiquidZjtAr, arModels); }
CString PIPE::GetEndHighGasZjtText(CStringArray& arModels) const { return JoinModels(m_EndHighGasZjtAr, arModels); }
