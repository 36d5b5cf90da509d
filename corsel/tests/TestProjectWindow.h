// A main window for model tests without windows: it answers the model's
// questions from its fields and records what the model tells it; it stands in
// for the real one while it lives.
#pragma once

#include "ProjectWindow.h"

class TestProjectWindow : public HProjectWindow {
 public:
  TestProjectWindow() : m_pBefore(g_pProjectWindow) { g_pProjectWindow = this; }
  ~TestProjectWindow() override { g_pProjectWindow = m_pBefore; }
  TestProjectWindow(const TestProjectWindow&) = delete;
  TestProjectWindow& operator=(const TestProjectWindow&) = delete;

  void RefreshProjectTitle() override { nTitles++; }
  int GetSelectionMark() const override { return m_nSelection; }
  void SetSelectionMark(int nMark) override { m_nSelection = nMark; }
  void SetAutoSaveBase(const CTime& tm) override { tmAutoSave = tm; }
  CString GetDatabaseVersionInUse() const override { return szDatabaseVersion; }
  void SetDetailedCalculationBox(bool bChecked) override { nDetailedBox = bChecked ? 1 : 0; }

  // The main window's own names for its marks.
  int m_nSelection = -1;
  int nTitles = 0, nDetailedBox = -1;
  CTime tmAutoSave;
  CString szDatabaseVersion;

 private:
  HProjectWindow* m_pBefore;
};
