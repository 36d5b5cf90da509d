/*
 * Edits the auto-save settings, which live in the main window object and not in the dialog.
 * OnInitDialog copies them into the members and from there to the controls. A click on a radio
 * button writes the style back at once, while the interval and the check box wait for OnOK.
 * Without a main window the dialog still runs on its own defaults and stores nothing.
 */
#include "SaveAutoDlg.h"

#include "DialogTexts.h"
#include "MProjectDlg.h"
#include "Numbers.h"
#include "Units.h"
#include "port/resources.h"

namespace {

using namespace port::rc;

const port::ResourceModule s_SaveAutoDlgResources(
    port::ThisModule(),
    {
        DIALOG(IDD_SAVE_AUTO, 0, 0, 200, 96, L"Save Set", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
               {
                   AUTORADIOBUTTON(L"Save Auto", IDC_RADIO_SAVE_AUTO, 12, 10, 120, 12, WS_GROUP | WS_TABSTOP),
                   AUTORADIOBUTTON(L"Save Manual", IDC_RADIO_SAVE_MANUAL, 12, 28, 120, 12),
                   AUTOCHECKBOX(L"Save each(min)", IDC_CHECK_SAVE_EACH, 24, 48, 100, 12, WS_GROUP | WS_TABSTOP),
                   EDITTEXT(IDC_EDIT_SAVE_MINUTES, 128, 47, 50, 13, ES_AUTOHSCROLL | WS_TABSTOP),
                   DEFPUSHBUTTON(L"Ok", IDOK, 84, 74, 50, 14, WS_GROUP | WS_TABSTOP),
                   PUSHBUTTON(L"Cancel", IDCANCEL, 140, 74, 50, 14, WS_TABSTOP),
               }),
    });

}  // namespace

BEGIN_MESSAGE_MAP(CSaveAutoDlg, CMyDialog)
  ON_BN_CLICKED(IDC_RADIO_SAVE_AUTO, &CSaveAutoDlg::OnRadioSaveAuto)
  ON_BN_CLICKED(IDC_RADIO_SAVE_MANUAL, &CSaveAutoDlg::OnRadioSaveManual)
END_MESSAGE_MAP()

CSaveAutoDlg::CSaveAutoDlg(CWnd* pParent) : CMyDialog(IDD_SAVE_AUTO, 1, pParent) {}

void CSaveAutoDlg::DoDataExchange(CDataExchange* pDX) {
  CMyDialog::DoDataExchange(pDX);
  // The radio index counts from the button with WS_GROUP: Save Auto gives 0, Save Manual 1. The
  // next WS_GROUP, on the check box, ends the group.
  DDX_Radio(pDX, IDC_RADIO_SAVE_AUTO, m_nStyle);
  DDX_Check(pDX, IDC_CHECK_SAVE_EACH, m_bEach);
  DDX_Text(pDX, IDC_EDIT_SAVE_MINUTES, m_szMinutes);
}

// Works from m_nStyle, so the member must be current before the call: loaded in OnInitDialog, or
// read by UpdateData(TRUE) in the radio handlers.
void CSaveAutoDlg::EnableMinutes() {
  GetDlgItem(IDC_CHECK_SAVE_EACH)->EnableWindow(m_nStyle == 0);
  GetDlgItem(IDC_EDIT_SAVE_MINUTES)->EnableWindow(m_nStyle == 0);
}

BOOL CSaveAutoDlg::OnInitDialog() {
  CMyDialog::OnInitDialog();
  TranslateDialog(this, L"Save Set",
                  {{IDC_RADIO_SAVE_AUTO, L"Save Auto"},
                   {IDC_RADIO_SAVE_MANUAL, L"Save Manual"},
                   {IDC_CHECK_SAVE_EACH, L"Save each(min)"},
                   {IDCANCEL, L"\"Cancel\""}});
  if (g_pMProjectDlg) {
    m_szMinutes = EditNumberText(
        g_pMProjectDlg->m_nMintues, [](double db) { return db; }, [](double db) { return db; }, 2, 0);
    m_nStyle = g_pMProjectDlg->m_nSaveStyle;
    m_bEach = g_pMProjectDlg->m_bSaveAuto;
  }
  UpdateData(FALSE);
  // OnOK compares the edit with this text; an untouched field leaves the stored number as it was.
  m_shown.Note(IDC_EDIT_SAVE_MINUTES, m_szMinutes);
  EnableMinutes();
  // The check runs once a minute, so a shorter interval would be a minute
  // anyway; a day between saves is longer than any working session.
  AddNumberField(CNumberField::Plain(IDC_EDIT_SAVE_MINUTES, L"Autosave interval", 1, 1440, 0, L"min"));
  return TRUE;
}

// A chosen save style is stored at once; Cancel keeps it.
void CSaveAutoDlg::OnRadioSaveAuto() {
  // Brings the clicked button into m_nStyle before the style is stored.
  UpdateData(TRUE);
  if (g_pMProjectDlg) g_pMProjectDlg->m_nSaveStyle = m_nStyle;
  if (m_nStyle == 0) EnableMinutes();
}

void CSaveAutoDlg::OnRadioSaveManual() {
  UpdateData(TRUE);
  if (g_pMProjectDlg) g_pMProjectDlg->m_nSaveStyle = m_nStyle;
  if (m_nStyle == 1) EnableMinutes();
}

void CSaveAutoDlg::OnOK() {
  // A refused number or a failed data exchange returns before EndDialog, so the dialog stays open
  // and nothing below is stored.
  if (!CheckNumberFields() || !UpdateData(TRUE)) return;
  if (g_pMProjectDlg) {
    if (NumberFieldAccepts(IDC_EDIT_SAVE_MINUTES) && m_shown.Typed(this, IDC_EDIT_SAVE_MINUTES))
      g_pMProjectDlg->m_nMintues = __tstof(m_szMinutes);
    g_pMProjectDlg->m_nSaveStyle = m_nStyle;
    // Stored under Save Manual too, where the check box is disabled, so the choice is kept for a
    // return to automatic saving.
    g_pMProjectDlg->m_bSaveAuto = m_bEach;
  }
  EndDialog(IDOK);
}
