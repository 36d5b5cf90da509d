// HVersion: the version record of "Version.ini" in the program folder.
#pragma once

#include "ToolbeltApi.h"
#include "afx.h"

class TOOLBELT_API HVersion {
 public:
  // Reads section "SoftwareInfo"; a missing file or key leaves a member empty.
  HVersion();
  HVersion(const HVersion& other) = default;
  HVersion& operator=(const HVersion& other) = default;
  ~HVersion() = default;

  CString& getVersion() { return m_strVersion; }
  CString& getSoftwareName() { return m_strSoftwareName; }
  CString& getDatabaseVersion() { return m_strDatabaseVersion; }
  const CString& GetVersion() const { return m_strVersion; }
  const CString& GetSoftwareName() const { return m_strSoftwareName; }
  const CString& GetDatabaseVersion() const { return m_strDatabaseVersion; }
  // In memory only; the file is never written.
  void setVersion(const CString& strVersion) { m_strVersion = strVersion; }
  void setSoftwareName(const CString& strName) { m_strSoftwareName = strName; }
  void setDatabaseVersion(const CString& strVersion) { m_strDatabaseVersion = strVersion; }

 private:
  CString m_strVersion;
  CString m_strSoftwareName;
  CString m_strDatabaseVersion;
};
