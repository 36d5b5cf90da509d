// The user-interface translation table of the design library.
//
// Every text the library shows is written in the code as its English key and
// translated at run time from the product database's table "_TRANSLATE". The
// one translation object (g_pLanguage) keeps the current language, the texts
// of that language in memory, and adds every text it is asked for and does not
// know to the table, so the database collects the texts still to translate.
#pragma once

#include <unordered_map>

#include "Adolink.h"
#include "AltitudeTable.h"
#include "Metric.h"
#include <vector>

#include "afx.h"

struct STR_CONTENTS {
  CString szFirst;
  CString szSecond;
};

class AFX_EXT_CLASS CLanguage {
 public:
  CLanguage(const CAdoConnection& connection, const CString& szLanguage);
  explicit CLanguage(const CString& szLanguage);
  CLanguage(const CLanguage&) = delete;
  CLanguage& operator=(const CLanguage&) = delete;
  virtual ~CLanguage();

  int SetAdoConnection(const CAdoConnection& connection);
  // Reloads the texts of the current language; 0 when "_TRANSLATE" cannot be read.
  int UpdateData(const CString& szDBVersion);
  CString _GETString(const CString& szKey, const CString& szSecond);
  CString ReplaceMSModel(CString szText);
  // Makes a language current, sets the display number locale from its code
  // and reloads the texts.
  void SetLanguage(const CString& szLanguage);
  CString GetCode(const CString& szLanguage);
  // Adds a text "_TRANSLATE" lacks, as its own translation. While a
  // CNewTextBatch is alive the text is known at once and written with the
  // batch's other new texts when the outermost batch ends.
  void InsertNewString(const CString& szText);
  // Writes the new texts kept for the batch, all in one transaction (a
  // crash leaves either all of them in the table or none).
  void WriteNewStrings();
  void SaveData();
  CString GetBendEquipvalentLength(const CString& szPipeSize);
  CString GetSCoolLoad(const CString& szCoolLoad);
  CString AmplifyPipeDN(const CString& szPipeSize, int bSkip);
  CString ReducePipeDN(const CString& szPipeSize, int bSkip);

  CString m_szDBVersion;
  CAdoConnection m_Connection;
  CString m_szLanguage;
  CMetric m_Metric;
  AltitudeTable m_Altitude;
  std::unordered_map<CString, CString> m_mapText;
  std::unordered_map<CString, CString> m_mapLowerText;
  CArray<STR_CONTENTS, const STR_CONTENTS&> m_arrPending;

 private:
  int UpdateData(CAdoRecordSet& rs);
  std::vector<CString> m_arrNewTexts;  // new texts of the current batch, in order
};

// The new texts of one dialog or one calculation run, written together: while
// one is alive TranslateString only notes the texts "_TRANSLATE" lacks; the
// outermost batch writes them at its end.
class AFX_EXT_CLASS CNewTextBatch {
 public:
  CNewTextBatch();
  ~CNewTextBatch();
  CNewTextBatch(const CNewTextBatch&) = delete;
  CNewTextBatch& operator=(const CNewTextBatch&) = delete;
};

AFX_EXT_DATA extern CLanguage* g_pLanguage;

AFX_EXT_API CString TranslateString(CString szText);
AFX_EXT_API CString GetLanguageCode(const CString& szLanguage);
CString GetMetreLabel();
