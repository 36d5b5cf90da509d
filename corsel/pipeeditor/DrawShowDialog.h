// The small floating window of the piping page that shows the summary of the
// last calculation of a system: a bold coloured title and one line per
// result item. The system manager's "More" button shows and hides it.
#pragma once

#include "MyDialog.h"
#include "PipeEditorRes.h"
#include "afxcmn.h"

class AFX_EXT_CLASS CDrawShowDialog : public CMyDialog {
 public:
  explicit CDrawShowDialog(CWnd* pParent = nullptr);

  BOOL OnInitDialog() override;
  // Replaces the whole text by the title and the lines.
  void ShowResult(const CStringArray& arLines);
  // The same for a run that failed: below the title, in red, that the run
  // failed and why, and, when lines follow, that they are not a result.
  void ShowFailedResult(const CString& szFailure, const CStringArray& arLines);
  // The title alone.
  void ClearResult();

  CComboBox m_cbUnit;       // hidden; the project settings choose the length unit
  CRichEditCtrl m_reText;   // the result text, read-only
  int m_nUnit = 0;
  CHARFORMAT m_cfTitle{};   // bold, RGB(200, 100, 100)
  CHARFORMAT m_cfLine{};    // automatic colour
  CHARFORMAT m_cfFailure{};  // red: a run that failed

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnSize(UINT nType, int cx, int cy);
  DECLARE_MESSAGE_MAP()

 private:
  static CString TitleText();  // the translated title
  void FitToText(const CStringArray& arLines);
  void Fill(const CString* pFailure, const CStringArray& arLines);
};

// The calculation result window; null while it does not exist.
AFX_EXT_DATA extern CDrawShowDialog* g_pDrawShowDialog;
