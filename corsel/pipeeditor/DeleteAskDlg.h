// The delete-choice dialog (template 311): how a branch joint (kind 0: delete
// all, up or down) or an indoor unit on a branch joint (kind 1: delete it
// alone or with its branch) leaves the piping tree. It only reports the
// choice; the editor carries it out.
#pragma once

#include "PipeEditorRes.h"
#include "afxdialogex.h"

class AFX_EXT_CLASS CDeleteAskDlg : public CDialogEx {
 public:
  explicit CDeleteAskDlg(int nKind, CWnd* pParent = nullptr);
  BOOL OnInitDialog() override;

  // The choices reported.
  enum {
    CHOICE_NONE = -1,
    CHOICE_ALL = 0,     // kind 0: the joint with everything below; kind 1: the unit alone
    CHOICE_UP = 1,      // kind 0: the main outlet's subtree; kind 1: the unit with its branch
    CHOICE_DOWN = 2     // kind 0: the branch outlet's subtree
  };
  int m_nKind;
  int m_nChoice = CHOICE_NONE;
  // What is to be deleted (the unit's name and model, the joint's model),
  // named in the caption after its translated title; empty names nothing.
  CString m_szWhat;

 protected:
  afx_msg void OnDeleteAll();
  afx_msg void OnDeleteUp();
  afx_msg void OnDeleteDown();
  DECLARE_MESSAGE_MAP()

  void Choose(int nChoice);
};
