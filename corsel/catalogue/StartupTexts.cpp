#include "StartupTexts.h"

#include "Adolink.h"
#include "DatabaseVersion.h"
#include "DesignMessageBoxes.h"
#include "FileTools.h"
#include "IDPEx.h"
#include "Language.h"

namespace {

// The language the program will start in: the one "default.ini" stores.
CString StartupLanguage() {
  CString szLanguage = L"English";
  CIDPEx defaults;
  if (defaults.Open(FilePath() + L"\\default.ini")) defaults.GetSubValue(L"Language", szLanguage);
  return szLanguage;
}

}  // namespace

CString StartupText(CString szKey) {
  if (g_pLanguage != nullptr) return TranslateString(szKey);
  // One surrounding pair of quotes goes, as the translation table's keys are stored.
  if (szKey.GetLength() >= 2 && szKey[0] == L'"' && szKey[szKey.GetLength() - 1] == L'"')
    szKey = szKey.Mid(1, szKey.GetLength() - 2);
  if (szKey.IsEmpty()) return szKey;
  const CString szLanguage = StartupLanguage();
  CAdoConnection connection;
  if (!connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                             CDatabaseVersion::GetDefaultVersionDatabaseFile() +
                             L";Jet OLEDB:Database Password=" + adolink::GetDatabasePassword()))
    return szKey;
  try {
    // The table's second column holds the keys; the language's own column its texts.
    CAdoRecordSet columns(&connection);
    if (!columns.Open(L"select * From _TRANSLATE where 1 = 0") || columns.GetFieldsCount() < 2) return szKey;
    long nLanguage = -1;
    for (long i = 1; i < columns.GetFieldsCount(); i++)
      if (columns.GetFieldName(i) == szLanguage) nLanguage = i;
    const CString szSource = columns.GetFieldName(1);
    if (nLanguage < 0 || szSource.Find(L']') >= 0) return szKey;
    CAdoRecordSet rs(&connection);
    if (!rs.Open(L"select * From _TRANSLATE where [" + szSource + L"] = '" + SqlText(szKey) + L"'")) return szKey;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CString szFound, szText;
      rs.GetValueString(szFound, 1L);
      rs.GetValueString(szText, nLanguage);
      if (szFound == szKey && !szText.IsEmpty()) return szText;
    }
  } catch (const _com_error&) {
    // An unreadable table shows the key, as a missing one does.
  }
  return szKey;
}

int StartupMessageBox(HWND hWnd, const CString& szText, const CString& szCaption, UINT nType) {
  return MessageBoxTranslatedBy(StartupText, hWnd, szText, szCaption, nType);
}
