#include "ProductCatalogue.h"

#include <fstream>
#include <string>

#include "Project.h"
#include "FileTools.h"
#include "win/paths.h"

CProductCatalogue* g_pProductCatalogue = nullptr;

int CIndexContent::IsSameIndexContent(const CIndexContent& other) const {
  return m_nID == other.m_nID && m_szTableName == other.m_szTableName && m_szProductName == other.m_szProductName &&
                 m_szContents == other.m_szContents && m_szRefrigerant == other.m_szRefrigerant &&
                 m_szSeries == other.m_szSeries && m_szCode == other.m_szCode &&
                 m_szProductNamePrefix == other.m_szProductNamePrefix && m_szINOROUT == other.m_szINOROUT &&
                 m_szSTYLE == other.m_szSTYLE && m_szIduCatalog == other.m_szIduCatalog &&
                 m_dbMaxRatio == other.m_dbMaxRatio
             ? 1
             : 0;
}

CIndexContent CProductCatalogue::GetIndexContent(const CUnit* pUnit) const {
  if (pUnit) {
    for (const CIndexContent& record : m_arrIndexContent)
      if (record.m_szProductName == pUnit->m_szProductName && record.m_szContents == pUnit->m_szContents &&
          record.m_szSeries == pUnit->m_szSeries && record.m_szRefrigerant == pUnit->m_szRefrigerant)
        return record;
  }
  return CIndexContent();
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
