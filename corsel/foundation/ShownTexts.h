// What a dialog or page showed in its edits, so that OK writes back only what
// a person changed.
//
// A stored value is shown in the display unit, with the decimals the display
// gives it; read back, that text may give a slightly different value (a height
// of 3 m shown as "9.8 ft" is 2.987 m again). So a dialog notes the text it
// puts into each edit, and its OK reads a value back only where the person
// changed it: the edit is enabled and shown, and its text is no longer the
// one the dialog put there. Every other value keeps what is stored, untouched.
// The texts themselves keep enough decimals that typing back what is shown
// gives the stored value (EditNumberText in Units.h).
//
//   m_shown.Show(this, IDC_EDIT_HEIGHT, EditLengthText(pNode->m_Coordinate.z, 1));
//   ...
//   CString szText;
//   if (m_shown.Typed(this, IDC_EDIT_HEIGHT, szText)) pNode->m_Coordinate.z = ...(szText);
#pragma once

#include <map>

#include "afxwin.h"

class AFX_EXT_CLASS CShownTexts {
 public:
  // Puts the text into the control and notes it as the one shown.
  void Show(CWnd* pDialog, int nID, const CString& szText);
  // Notes the text a control shows, put there another way (data exchange).
  void Note(int nID, const CString& szText) { m_texts[nID] = szText; }
  // Whether the person changed the control: it is enabled and visible and its
  // text differs from the one noted (a control with no text noted counts as
  // changed when it is enabled and visible). The form with a text gives the
  // control's text.
  bool Typed(CWnd* pDialog, int nID) const;
  bool Typed(CWnd* pDialog, int nID, CString& szText) const;
  // The same for a text that no control of its own holds (a grid's cell, by
  // a key the dialog chooses): whether the text now differs from the one noted.
  bool Changed(int nKey, const CString& szNow) const;
  // The text noted for the control (empty when none).
  CString Shown(int nID) const;
  void Forget() { m_texts.clear(); }

 private:
  std::map<int, CString> m_texts;
};
