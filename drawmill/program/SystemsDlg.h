// The drafting program's only window: the project path, the list of the
// project's refrigerant systems and the two drawing commands.
#pragma once

#include "DrawmillRes.h"
#include "afxdialogex.h"
#include "afxwin.h"

class CUnitSystem;

class CSystemsDlg : public CDialogEx {
 public:
  explicit CSystemsDlg(const CString& szProjectPath, CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;

  const CString& GetProjectPath() const { return m_szProjectPath; }
  // The drawing the last command wrote; empty when it wrote none.
  const CString& GetLastDrawing() const { return m_szLastDrawing; }
  // The system the last command drew; null when it drew none.
  CUnitSystem* GetLastSystem() const { return m_pLastSystem; }

  CListBox m_listSystem;
  CString m_szPathText;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnBnClickedBrowse();
  afx_msg void OnBnClickedPiping();
  afx_msg void OnBnClickedWiring();
  DECLARE_MESSAGE_MAP()

 private:
  void RefillList();
  void Generate(BOOL bPiping);

  CString m_szProjectPath;
  CString m_szLastDrawing;
  CUnitSystem* m_pLastSystem = nullptr;
};

// The reference drawing of the generic blocks, set by the chooser's constructor.
extern CString g_szBlockDwgPath;
