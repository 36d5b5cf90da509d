// Every text the program shows has its row in the product database's
// translation table: a text without one is added to the table as the program
// shows it. The fixtures that run the program over a fresh copy of the demo
// database check after each test that the copy's table gained no row, so any
// dialog, page, menu or message the tests open with an untranslated text fails
// the test that opened it, naming the texts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Adolink.h"
#include "afx.h"
#include "win/codepage.h"

class CTranslationGuard {
 public:
  // Remembers the last row of the copy's table (a Windows-form path).
  void Start(const CString& szDatabase) {
    m_szDatabase = szDatabase;
    m_nLastId = LastId();
  }
  // A test that adds rows on purpose (the translation table's own tests).
  void Allow() { m_bAllowed = true; }
  // Fails the current test with the texts added since Start.
  void Check() const {
    if (m_bAllowed || m_szDatabase.IsEmpty() || m_nLastId < 0) return;
    CAdoConnection connection;
    if (!connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_szDatabase)) return;
    CAdoRecordSet rs(&connection);
    CString szQuery;
    szQuery.Format(L"select [INDEX] from _TRANSLATE where ID > %ld order by ID", m_nLastId);
    if (!rs.Open(szQuery)) return;
    std::string added;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      CString szKey;
      rs.GetValueString(szKey, L"INDEX");
      added += "\n  \"" + port::WideToMultiByte(szKey.str(), CP_UTF8) + "\"";
    }
    EXPECT_TRUE(added.empty()) << "texts shown without a row in _TRANSLATE:" << added;
  }

 private:
  long LastId() const {
    CAdoConnection connection;
    if (!connection.AdoConnect(L"Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + m_szDatabase)) return -1;
    CAdoRecordSet rs(&connection);
    if (!rs.Open(L"select max(ID) as LAST from _TRANSLATE") || rs.IsEOF()) return -1;
    CString szLast;
    rs.GetValueString(szLast, L"LAST");
    return _wtol(szLast);
  }

  CString m_szDatabase;
  long m_nLastId = -1;
  bool m_bAllowed = false;
};
