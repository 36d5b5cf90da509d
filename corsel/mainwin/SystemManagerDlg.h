// The system manager: the list of the project's refrigerant systems beside the
// piping, controller and wiring pages, with its pop-up commands (new, delete,
// rename, copy, paste, calculate all), and the two name dialogs it opens.
#pragma once

#include <memory>

#include "BtnST.h"
#include "DrawingDlg.h"
#include "MyDialog.h"
#include "PagesRes.h"
#include "ReportCtrl.h"
#include "afxdialogex.h"

class CProgressWnd;
class CProject;
class CUnitSystem;

// The name rules of systems, shared by the two name dialogs.
// The default name of a new system: the project's prefix and the smallest n
// from 1 that no system has (names compared without regard to case).
AFX_EXT_API CString GetDefaultSystemName(const CProject& project);
// 1 when the name holds none of \ / : * ? " < > |.
AFX_EXT_API int IsAllowedSystemName(const CString& szName);

class AFX_EXT_CLASS CSystemMangerDlg : public CDialogEx, public HSystemManagerPane {
 public:
  explicit CSystemMangerDlg(CWnd* pParent = nullptr);
  ~CSystemMangerDlg() override;

  // Rebuilds the rows from the project and marks the current system.
  void ShowUnitSystem();
  // Makes a non-null system current and moves the mark.
  void RefreshCurruentSystemSign(CUnitSystem* pSystem) override;
  // Calculates every listed system one after another.
  void CAL();
  // Calculates the system the piping editor holds.
  void Calculate();
  CUnitSystem* GetCurSelSystem();
  int CopySystemContent(CUnitSystem* pSource, CUnitSystem* pTarget);
  int CopyOverWriteSystem(CUnitSystem* pSource, CUnitSystem* pTarget);
  void DeleteAllListItems();

  afx_msg void OnBUTTONCalculation();
  afx_msg void OnButtonMore();
  afx_msg void OnMenuNewSystem();
  afx_msg void OnMenuDelSystem();
  afx_msg void OnMenuRenameSystem();
  afx_msg void OnMenuCalculateAll();
  afx_msg void OnMenuSystemCopy();
  afx_msg void OnMenuSystemPaste();

  CReportCtrl m_listSystem;
  CButtonST m_btnCalculation;
  CButtonST m_btnMore;
  CString m_szIduQuantity;
  CString m_szCombinationRatio;
  CUnitSystem* m_pCurrentSystem = nullptr;  // not owned

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  // The manager never closes itself on Enter or Escape.
  void OnOK() override {}
  void OnCancel() override {}
  void SetCurrrentSystem(int nRow);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDblclkListSystem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnRclickListSystem(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  int SelectedRow() const;
  void MarkEditorSystem();
  void OpenProgress(CProgressWnd& progress);

 public:
  // The two status lines of the system in the piping editor (the bare labels
  // without one).
  void RefreshStatusTexts();
  // The buttons, the list's heading and the status lines in the current language.
  void SetLanguage();
};

// The one system manager; the piping page creates it.
AFX_EXT_DATA extern CSystemMangerDlg* g_pSystemManagerDlg;

// Makes and creates a system manager whose parent is the window; the main
// window hands it to the piping page as g_pMakeSystemManager.
std::unique_ptr<CDialogEx> MakeSystemManager(CWnd* pParent);

// The new-system dialog: name, contents, refrigerant and series.
class AFX_EXT_CLASS CSystemNameDlg : public CMyDialog {
 public:
  explicit CSystemNameDlg(CWnd* pParent = nullptr);

  CString m_szName;
  CString m_szContents;
  CString m_szRefrigerant;
  CString m_szSeries;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnSelchangeComboContents();
  DECLARE_MESSAGE_MAP()

  CComboBox m_cbContents;
  CComboBox m_cbRefrigerant;
  CComboBox m_cbSeries;
  // The catalogue's series codes ("VRF_2"), one per item of the series combo,
  // which shows their translations ("Two pipe system").
  CStringArray m_arSeriesCodes;
  CStringArray m_arContentsCodes;  // the families of m_cbContents's items, which show them translated
};

// A one-line name input; Rename uses it.
class AFX_EXT_CLASS CInputNameDlg : public CMyDialog {
 public:
  CInputNameDlg(CString szName, CWnd* pParent = nullptr);

  CString m_szName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
};
