// The property dialogs of the AHU nodes: the kit (template 324), the AHU
// (template 322) and the AHU branch joint (template 323). Each symbol of an
// AHU node owns one; each reloads its controls whenever it is shown or hidden.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"
#include "ShownTexts.h"

class CAHUBoxMap;
class CAHUMap;
class CAHUMP2Map;
class CUnitSystem;

// The kit: the system's AHU type (first or second generation) and the kit model.
class AFX_EXT_CLASS CEditAhuBoxDlg : public CPropertyDlg {
 public:
  // Takes the generation from the system; a system with an AHU branch joint
  // is of the second generation at once.
  CEditAhuBoxDlg(CAHUBoxMap* pMap, CWnd* pParent);
  // The kit's values are loaded at every showing instead.
  void SetValues() override {}
  BOOL OnInitDialog() override;

  CAHUBoxMap* m_pMap;  // not owned
  int m_nGeneration = 0;  // 0 first generation, 1 second: the AHU type less 1
  CString m_szCapacity;   // static 1036
  CComboBox m_cbModel;    // 1200

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg void OnBnClickedRadioGeneration();
  afx_msg void OnCbnSelchangeComboModel();
  DECLARE_MESSAGE_MAP()

  CUnitSystem* System() const;
  // The list gets the kit models of the type, and the kit's model is chosen
  // (the first model when it is not listed).
  void FillModels(int nAhuType);
};

// The AHU: its name, height, capacity and fresh-air flag, with the capacity
// range of the kits that feed it.
class AFX_EXT_CLASS CEditAhuDlg : public CPropertyDlg {
 public:
  CEditAhuDlg(CAHUMap* pMap, CWnd* pParent);
  void SetValues() override {}

  CAHUMap* m_pMap;  // not owned
  CString m_szCapacity;  // edit 1008, kW
  CString m_szHeight;    // edit 1007, m
  CString m_szName;      // edit 1009
  BOOL m_bFresh = FALSE; // check box 1203
  CString m_szRange;     // static 1036

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  void OnOK() override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 private:
  CShownTexts m_shown;  // the capacity and height as shown: OK writes only what the person changed
};

// The AHU branch joint: the branch's load and its model among the AHU
// branch-joint models; it stores nothing, the calculation chooses the model.
class AFX_EXT_CLASS CEditAhuMp2Dlg : public CPropertyDlg {
 public:
  CEditAhuMp2Dlg(CAHUMP2Map* pMap, CWnd* pParent);
  void SetValues() override {}
  BOOL OnInitDialog() override;

  CAHUMP2Map* m_pMap;  // not owned
  CString m_szLoad;    // static 1036
  CComboBox m_cbModel; // 1201

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()
};
