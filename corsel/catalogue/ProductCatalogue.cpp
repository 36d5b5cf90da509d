#include "ProductCatalogue.h"

#include <fstream>
#include <string>

#include "Unit.h"
#include "FileTools.h"
#include "win/paths.h"

CProductCatalogue* g_pProductCatalogue = nullptr;

int CIndexContent::IsSameIndexContent(const CIndexContent& other) const {
  const CString CIndexContent::*texts[] = {
      &CIndexContent::m_szTableName,       &CIndexContent::m_szProductName,   &CIndexContent::m_szContents,
      &CIndexContent::m_szRefrigerant,     &CIndexContent::m_szSeries,        &CIndexContent::m_szCode,
      &CIndexContent::m_szCassetteDecoPanel, &CIndexContent::m_szDrawingFileName, &CIndexContent::m_szProductNamePrefix,
      &CIndexContent::m_szToolTip,         &CIndexContent::m_szInOrOut,       &CIndexContent::m_szStyle,
      &CIndexContent::m_szBmp,             &CIndexContent::m_szIsMP4,         &CIndexContent::m_szIsWSeries,
  };
  const int CIndexContent::*numbers[] = {
      &CIndexContent::m_bFreshAirUnit, &CIndexContent::m_bDuct,         &CIndexContent::m_bAllowLinkFreshUnit,
      &CIndexContent::m_nID,           &CIndexContent::m_bAllowLinkAhu,
  };
  for (const auto pText : texts)
    if (this->*pText != other.*pText) return 0;  // CString compares case-sensitively
  for (const auto pNumber : numbers)
    if (this->*pNumber != other.*pNumber) return 0;
  return 1;
}

void CUnitaryCatalogue::DeleteAllData() {
  for (INT_PTR i = 0; i < m_arrUnitary.GetSize(); i++) delete m_arrUnitary.GetAt(i);
  m_arrUnitary.RemoveAll();
}

CUnitary* CProductCatalogue::GetUnitary(const CString& szContents, const CString& szRefrigerant) const {
  for (INT_PTR i = 0; i < m_UnitaryCatalogue.m_arrUnitary.GetSize(); i++) {
    CUnitary* pUnitary = m_UnitaryCatalogue.m_arrUnitary.GetAt(i);
    if (pUnitary != nullptr && pUnitary->m_szContents == szContents && pUnitary->m_szRefrigerant == szRefrigerant)
      return pUnitary;
  }
  return nullptr;
}

CIndexContent CProductCatalogue::GetIndexContent(CString szProductName, CString szContents, CString szRefrigerant,
                                                 CString szSeries, CString szPrefix) const {
  for (const CIndexContent& record : m_arrIndexContent) {
    if (record.m_szProductName != szProductName || record.m_szContents != szContents ||
        record.m_szRefrigerant != szRefrigerant || record.m_szSeries != szSeries)
      continue;
    if (record.m_szInOrOut == L"OUT" && record.m_szProductNamePrefix != szPrefix) continue;
    return record;
  }
  return CIndexContent();
}

CIndexContent CProductCatalogue::GetIndexContent(const CUnit* pUnit) const {
  if (pUnit == nullptr) return CIndexContent();
  return GetIndexContent(pUnit->m_szProductName, pUnit->m_szContents, pUnit->m_szRefrigerant, pUnit->m_szSeries,
                         pUnit->m_szPrefix);
}

CString CDatabaseVersion::GetDatabaseFilePath(const CString& szVersion) {
  CString szPath;
  szPath.Format(L"%s\\Database\\Product%s.mdb", FilePath().GetString(), szVersion.GetString());
  return szPath;
}

CString CDatabaseVersion::GetDefaultVersion() {
  CString szList = FilePath() + L"\\Database\\DefaultVersion.txt";
  std::ifstream file(port::NativePath(szList.str()));
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    CString szLine(line.c_str());
    szLine.MakeUpper();
    if (szLine.Find(L"SHOW") < 0) return szLine;
  }
  return CString();
}

CString CDatabaseVersion::GetDefaultVersionDatabaseFile() {
  CString szFile = GetDatabaseFilePath(GetDefaultVersion());
  if (GetFileAttributesW(szFile) == INVALID_FILE_ATTRIBUTES) return FilePath() + L"\\data.mdb";
  return szFile;
}
