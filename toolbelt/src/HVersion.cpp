/*
 * Fills the version texts from Version.ini once, at construction; later edits to the file need a
 * new object.
 */
#include "HVersion.h"

#include "FileTools.h"
#include "XIniEx.h"

HVersion::HVersion() {
  XIniEx ini(FilePath() + _T("\\Version.ini"));
  ini.GetIniValue(_T("SoftwareInfo"), _T("softwarename"), m_strSoftwareName);
  ini.GetIniValue(_T("SoftwareInfo"), _T("version"), m_strVersion);
  ini.GetIniValue(_T("SoftwareInfo"), _T("DatabaseVersion"), m_strDatabaseVersion);
}
