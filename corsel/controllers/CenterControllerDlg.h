// The central-controller group dialog (template 313): the name of one group,
// the systems it covers and the central controllers that serve them, with the
// quantities the limit rules give. The dialog edits a working copy of the
// group; OK writes the copy into the group once the controller rules pass.
#pragma once

#include "CenterControl.h"
#include "ControllersRes.h"
#include "GridListCtrlEx.h"
#include "afxdialogex.h"

class CProject;
class CUnitSystem;

class AFX_EXT_CLASS CCenterControllerDlg : public CDialogEx {
 public:
  explicit CCenterControllerDlg(CCenterControlGroup* pGroup, CWnd* pParent = nullptr);
  ~CCenterControllerDlg() override;

  BOOL OnInitDialog() override;

  void InitSystemList();
  void InitControllerList();
  void SetLanguage();
  // The working copy's systems from the ticked system rows, then the
  // quantities of the ticked controller rows (rows with a need per another
  // model last, from the quantities just found); a row needing 0 is unticked.
  void UpdateControllerQuantity();
  // TRUE (after its message) when two ticked controllers may not be chosen together.
  BOOL IsMutexControllerSelected();
  // FALSE (after its message) when the model's required partner is not ticked.
  BOOL IsCanMatchControllerSelected(CString szModel);
  BOOL IsAllCanMatchControllerSelected();
  BOOL CheckControllerRules();
  static BOOL IsUnitSystemInAnyGroup(CProject* pProject, CUnitSystem* pSystem);
  CString GetNewGroupName();

  CCenterControlGroup* m_pGroup;  // not owned; may be null
  CGridListCtrlEx m_listSystem;
  CGridListCtrlEx m_listController;
  CString m_szName;
  // The group as the dialog has it; written into m_pGroup by a successful OK.
  CCenterControlGroup m_Work;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnEnChangeEditName();
  afx_msg void OnLvnItemchangedListController(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnLvnItemchangedListSystem(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnNMClickListSystem(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

 private:
  // True when the notification is a change of the row's check box made by a
  // click on that box.
  static bool IsCheckBoxClick(CListCtrl& list, const NMHDR* pNMHDR);
  // The checked rows' models of the controller list.
  CStringArray CheckedModels();
  bool m_bFilling = false;
};
