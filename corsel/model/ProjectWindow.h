// What the model asks of the main window that shows the project: its title,
// its selection mark, its auto-save clock, the product
// database in use and the project page's detailed-calculation box. The model
// declares the service and the main window implements it; without a main
// window (null, as in headless use) every question gets its default answer.
#pragma once

#include "afxwin.h"
#include "atltime.h"

class AFX_EXT_CLASS HProjectWindow {
 public:
  virtual ~HProjectWindow() = default;
  // Shows the project's name and path in the window's title.
  virtual void RefreshProjectTitle() {}
  // The selection-mode mark (1 drawing directly, 0 selecting by rooms).
  virtual int GetSelectionMark() const { return 0; }
  virtual void SetSelectionMark(int /*nMark*/) {}
  // Automatic saving counts from this moment.
  virtual void SetAutoSaveBase(const CTime& /*tm*/) {}
  // The version of the product database in use.
  virtual CString GetDatabaseVersionInUse() const { return CString(); }
  // Ticks or unticks the project page's detailed-calculation box.
  virtual void SetDetailedCalculationBox(bool /*bChecked*/) {}
  // The window that owns the model's questions; null without one.
  virtual HWND GetQueryOwner() const { return nullptr; }
};

// The main window showing the project, or null.
AFX_EXT_DATA extern HProjectWindow* g_pProjectWindow;

// The selection method in force: the main window's copy of the project's
// m_nSelection, or the open project's own without a main window (0 without
// either). With 1 models are chosen on the piping diagram and, while a main
// window shows the project, every indoor unit and AHU put into a system gets
// a room row of its own, which leaves the system again with the unit; with 0
// units are the rows' own.
AFX_EXT_API int SelectionMethodInForce();
