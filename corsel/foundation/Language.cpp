#include "Language.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "DesignMessageBoxes.h"
#include "MSModel.h"
#include "Numbers.h"
#include "ProductDb.h"
#include "afxwin.h"

CLanguage* g_pLanguage = nullptr;

namespace {

// A database error inside a translation would translate its own message and
// come back here; the nested insert is skipped so that cannot recurse.
bool s_bInserting = false;

// Batches alive (CNewTextBatch); new texts wait for the outermost one's end.
int s_nTextBatches = 0;

// Texts of one insert statement: two parameters each, inside SQLite's limit
// of 32,766 bound parameters, so any dialog's or run's texts go in one.
constexpr size_t kTextsPerStatement = 16000;

void ShowDatabaseError() { _3MessageBox(TranslateString(L"\"Database error\"")); }

// The query that reads the translation table for `szLanguage`: its first two
// columns (the row's number, the source text) and the language's own column
// as the table names it. The other languages' columns are never read (the
// table is read at every start). Every column where the table's names do not
// allow that.
CString TranslationTableQuery(const CString& szLanguage) {
  const CString szAll = L"select * From _TRANSLATE";
  CAdoRecordSet rs;
  if (!OpenProductQuery(rs, L"select * From _TRANSLATE where 1 = 0") || rs.GetFieldsCount() < 2) return szAll;
  std::vector<CString> names = {rs.GetFieldName(0), rs.GetFieldName(1)};
  for (long i = 2; i < rs.GetFieldsCount(); i++) {
    if (rs.GetFieldName(i) == szLanguage) {
      names.push_back(rs.GetFieldName(i));
      break;
    }
  }
  CString szColumns;
  for (const CString& szName : names) {
    if (szName.IsEmpty() || szName.Find(L']') >= 0) return szAll;
    szColumns += (szColumns.IsEmpty() ? L"[" : L", [") + szName + L"]";
  }
  return L"select " + szColumns + L" From _TRANSLATE";
}

}  // namespace

CLanguage::CLanguage(const CAdoConnection& connection, const CString& szLanguage)
    : m_Connection(connection), m_szLanguage(szLanguage) {
  m_Metric.Init();
  m_Altitude.ReadData();
}

CLanguage::CLanguage(const CString& szLanguage) : m_szLanguage(szLanguage) {}

CLanguage::~CLanguage() {
  WriteNewStrings();
  m_mapText.clear();
  m_mapLowerText.clear();
}

int CLanguage::SetAdoConnection(const CAdoConnection& connection) {
  m_Connection = connection;
  return m_Connection.IsOpen() ? 1 : 0;
}

int CLanguage::UpdateData(const CString& szDBVersion) {
  // New texts of a batch still open go to the database they were asked of,
  // and the reload below then holds them.
  WriteNewStrings();
  m_szDBVersion = szDBVersion;
  EnsureProductDatabaseOpen(szDBVersion);
  // The language's decimal mark and the toolkit's own dialogs (file choosers,
  // standard buttons) follow the language whenever its texts are loaded, at
  // start-up as after a change.
  const CString szCode = GetCode(m_szLanguage);
  SetNumberDisplayLocale(szCode);
  port::SetUserInterfaceLanguage(szCode);
  m_mapText.clear();
  m_mapLowerText.clear();
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, TranslationTableQuery(m_szLanguage))) return 0;
    return UpdateData(rs);
  } catch (const _com_error&) {
    ShowDatabaseError();
    return 0;
  }
}

int CLanguage::UpdateData(CAdoRecordSet& rs) {
  m_mapText.clear();
  long nColumn = 1;
  for (long i = 1; i < rs.GetFieldsCount(); i++) {
    if (rs.GetFieldName(i) == m_szLanguage) {
      nColumn = i;
      break;
    }
  }
  // Room for every row at once: the tables are not rebuilt while they fill.
  const long nRows = rs.GetRecordCount();
  if (nRows > 0) {
    m_mapText.reserve(m_mapText.size() + static_cast<size_t>(nRows));
    m_mapLowerText.reserve(m_mapLowerText.size() + static_cast<size_t>(nRows));
  }
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    CString szSource = FieldText(rs, 1L);
    CString szTranslation = FieldText(rs, nColumn);
    if (!szTranslation.IsEmpty()) {
      CString szLower = szSource;
      szLower.MakeLower();
      m_mapLowerText.insert_or_assign(std::move(szLower), szTranslation);
    }
    m_mapText.insert_or_assign(std::move(szSource), std::move(szTranslation));
  }
  return 1;
}

CString CLanguage::_GETString(const CString& szKey, const CString& szSecond) {
  (void)szSecond;
  auto found = m_mapText.find(szKey);
  if (found == m_mapText.end() && !szKey.IsEmpty()) {
    InsertNewString(szKey);
    return ReplaceMSModel(szKey);
  }
  CString szResult = found != m_mapText.end() ? found->second : CString();
  if (szResult.IsEmpty()) {
    CString szLower = szKey;
    szLower.MakeLower();
    auto lower = m_mapLowerText.find(szLower);
    if (lower != m_mapLowerText.end()) szResult = lower->second;
  }
  if (szResult.IsEmpty()) szResult = szKey;
  return ReplaceMSModel(std::move(szResult));
}

CString CLanguage::ReplaceMSModel(CString szText) {
  static const struct {
    const wchar_t* szPlaceholder;
    CString (*pfnModel)();
  } s_placeholders[] = {{L"MSMODEL_02E", GetMS02E}, {L"MSMODEL_04E", GetMS04E}, {L"MSMODEL_02", GetMS02},
                        {L"MSMODEL_04", GetMS04},   {L"MSMODEL_06", GetMS06},   {L"MSMODEL_01", GetMS01}};
  if (szText.view().find(L"MSMODEL_") == std::wstring_view::npos) return szText;  // most texts hold none
  for (const auto& p : s_placeholders) {
    if (szText.Find(p.szPlaceholder) >= 0) {
      szText.Replace(p.szPlaceholder, p.pfnModel());
      return szText;
    }
  }
  return szText;
}

void CLanguage::SetLanguage(const CString& szLanguage) {
  m_szLanguage = szLanguage;
  UpdateData(m_szDBVersion);
}

CString CLanguage::GetCode(const CString& szLanguage) { return GetLanguageCode(szLanguage); }

void CLanguage::InsertNewString(const CString& szText) {
  if (s_bInserting) return;
  if (s_nTextBatches > 0) {
    // Known from now on; written when the batch ends.
    if (m_mapText.emplace(szText, szText).second) m_arrNewTexts.push_back(szText);
    return;
  }
  s_bInserting = true;
  EnsureProductDatabaseOpen(CString());
  try {
    // An empty record set of the table takes the new row; it also names the
    // source column, by which only the rows holding the text are read.
    CAdoRecordSet rsNew;
    if (OpenProductQuery(rsNew, L"select * From _TRANSLATE where 1 = 0")) {
      CAdoRecordSet rs;
      const CString szSource = L"[" + rsNew.GetFieldName(1) + L"]";
      if (OpenProductQuery(rs, L"select * From _TRANSLATE where " + szSource + L" = " + SqlQuoted(szText))) {
        bool bFound = false;
        for (rs.MoveFirst(); !rs.IsEOF() && !bFound; rs.MoveNext()) bFound = FieldText(rs, 1L) == szText;
        if (!bFound) {
          rsNew.AddNew();
          rsNew.PutCollect(1L, szText);
          rsNew.PutCollect(2L, szText);
          rsNew.Update();
        }
        // Known from now on: later requests neither read nor add it again. It
        // shows as itself until the texts are loaded again.
        m_mapText.emplace(szText, szText);
      }
    }
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
  s_bInserting = false;
}

void CLanguage::WriteNewStrings() {
  if (m_arrNewTexts.empty() || s_bInserting) return;
  std::vector<CString> arTexts;
  arTexts.swap(m_arrNewTexts);
  s_bInserting = true;
  EnsureProductDatabaseOpen(CString());
  try {
    CAdoRecordSet rsNew;
    CAdoConnection* pConnection = GetProductConnection();
    if (pConnection && OpenProductQuery(rsNew, L"select * From _TRANSLATE where 1 = 0")) {
      const CString szSource = L"[" + rsNew.GetFieldName(1) + L"]";
      const CString szTranslation = L"[" + rsNew.GetFieldName(2) + L"]";
      // The texts the table does not hold yet (another program may have added
      // some meanwhile), each once.
      std::vector<CString> arParameters;
      std::set<std::wstring> seen;
      for (const CString& szText : arTexts) {
        if (!seen.insert(szText.GetString()).second) continue;
        CAdoRecordSet rs;
        if (!OpenProductQuery(rs, L"select * From _TRANSLATE where " + szSource + L" = " + SqlQuoted(szText)))
          continue;
        bool bFound = false;
        for (rs.MoveFirst(); !rs.IsEOF() && !bFound; rs.MoveNext()) bFound = FieldText(rs, 1L) == szText;
        if (bFound) continue;
        arParameters.push_back(szText);
        arParameters.push_back(szText);
      }
      // One statement, and so one transaction, for a batch of up to 16,000 texts.
      for (size_t nFirst = 0; nFirst < arParameters.size(); nFirst += 2 * kTextsPerStatement) {
        const size_t nEnd = std::min(arParameters.size(), nFirst + 2 * kTextsPerStatement);
        CString szSQL = L"insert into _TRANSLATE (" + szSource + L", " + szTranslation + L") values ";
        for (size_t i = nFirst; i < nEnd; i += 2) szSQL += i == nFirst ? L"(?, ?)" : L", (?, ?)";
        pConnection->Execute(szSQL,
                             std::vector<CString>(arParameters.begin() + static_cast<std::ptrdiff_t>(nFirst),
                                                  arParameters.begin() + static_cast<std::ptrdiff_t>(nEnd)));
      }
    }
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
  s_bInserting = false;
}

CNewTextBatch::CNewTextBatch() { s_nTextBatches++; }

CNewTextBatch::~CNewTextBatch() {
  if (--s_nTextBatches == 0 && g_pLanguage) g_pLanguage->WriteNewStrings();
}

void CLanguage::SaveData() {
  EnsureProductDatabaseOpen(CString());
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, CString(L"select * From ") + L"_TableTemp")) return;
    for (const STR_CONTENTS& pair : m_arrPending) {
      rs.AddNew();
      rs.PutCollect(1L, pair.szFirst);
      rs.PutCollect(2L, pair.szFirst);
      rs.Update();
    }
  } catch (const _com_error&) {
    ShowDatabaseError();
  }
}

CString CLanguage::GetBendEquipvalentLength(const CString& szPipeSize) {
  return m_Metric.GetBendEquipvalent(StripPipeSizeMarks(szPipeSize));
}

CString CLanguage::GetSCoolLoad(const CString& szCoolLoad) { return m_Metric.GetSCoolLoad(szCoolLoad); }

CString CLanguage::AmplifyPipeDN(const CString& szPipeSize, int bSkip) { return m_Metric.AmplifyPipeDN(szPipeSize, bSkip); }

CString CLanguage::ReducePipeDN(const CString& szPipeSize, int bSkip) { return m_Metric.ReducePipeDN(szPipeSize, bSkip); }

CString TranslateString(CString szText) {
  // Stripped through a view: only a text that loses its wrapping is copied.
  std::wstring_view text = szText.view();
  if (text.size() >= 4 && text.substr(0, 3) == L"_T(" && text.back() == L')') text = text.substr(3, text.size() - 4);
  if (!text.empty() && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() >= 2 ? text.size() - 2 : 0);
  if (text.size() != static_cast<size_t>(szText.GetLength())) szText = CString(text);
  if (!g_pLanguage) return szText;
  return g_pLanguage->_GETString(szText, CString());
}

CString GetLanguageCode(const CString& szLanguage) {
  try {
    CAdoRecordSet rs;
    if (!OpenProductQuery(rs, L"select * From _TRANSLATE_LANGUAGE where [LANGUAGE] = " + SqlQuoted(szLanguage)))
      return L"en";
    if (rs.IsEOF()) return L"en";
    return FieldText(rs, L"code");
  } catch (const _com_error&) {
    ShowDatabaseError();
    return L"en";
  }
}

CString GetMetreLabel() {
  if (g_pLanguage && g_pLanguage->m_szLanguage == L"Russian") return CString(L"\u043C");
  return TranslateString(L"\"m\"");
}
