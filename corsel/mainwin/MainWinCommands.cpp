// The main window's menus and commands: the File and Help pop-ups, the project
// commands, the help files, the price-password guard, the title line and the
// re-captioning after a language change.
#include <memory>

#include "BCMenu.h"
#include "BrowseDlg.h"
#include "CorselModule.h"
#include "ControlPicListDlg.h"
#include "DesignMessageBoxes.h"
#include "DrawEquipmentEditor.h"
#include "DrawingDlg.h"
#include "DrawingManagerDlg.h"
#include "ElectricDrawEditor.h"
#include "EndDialog.h"
#include "FileTools.h"
#include "HTempResource.h"
#include "HelpDialog.h"
#include "ModifyPassword.h"
#include "ProductNameDlg.h"
#include "SaveAutoDlg.h"
#include "Language.h"
#include "AboutDlg.h"
#include "MProjectDlg.h"
#include "SystemManagerDlg.h"
#include "PasswordDlg.h"
#include "PriceSetDlg.h"
#include "Project.h"
#include "ProjectSetDlg.h"
#include "win/paths.h"
#include "ResultDlg.h"
#include "UnitSetDlg.h"
#include "port/resources.h"
#include "win/shell.h"

namespace {

using namespace port::rc;

// The order of the pop-ups is relied on elsewhere: TrackMainMenu picks them by position, 0 for
// File and 2 for Help, so a pop-up inserted before either one would open the wrong menu. The
// captions of those two are replaced each time they open.
const port::ResourceModule s_MainWinCommandsResources(
    port::ThisModule(), {},
    {
        MENU(IDR_MAIN_MENU,
             {
                 POPUP(L"File",
                       {
                           MENUITEM(L"New", ID_MENU_NEW),
                           MENUITEM(L"Open", ID_MENU_OPEN),
                           MENUITEM(L"Save", ID_MENU_SAVE),
                           MENUITEM(L"Save As", ID_MENU_SAVEAS),
                           MENUITEM(L"Save Auto", ID_MENU_AUTOSAVEW),
                           MENUITEM(L"Unit", ID_MENU_SET),
                           MENUITEM(L"CAD output", ID_START_CAD),
                           MENUITEM(L"Close", ID_MENU_CLOSE),
                       }),
                 POPUP(L"Options",
                       {
                           MENUITEM(L"Unit", ID_MENU_SET),
                           MENUITEM(L"Language", ID_MENU_LANGUAGE),
                       }),
                 POPUP(L"Help",
                       {
                           MENUITEM(L"Current Topic", ID_HELP_HELP),
                           MENUITEM(L"Disclaimer", ID_HELP_DISCLAIMER),
                           MENUITEM(L"Software Version", ID_HELP_ABOUT),
                       }),
             }),
    });

// Joins a menu command to the key of its caption. The key is passed through MainText when the menu
// opens, so the tables hold no finished captions.
struct MenuCaption {
  UINT nID;
  const wchar_t* szKey;
};

// ID_START_CAD has a caption here although TrackMainMenu removes that item again before the File
// menu is shown.
const MenuCaption kFileMenu[] = {
    {ID_MENU_NEW, L"New project"}, {ID_MENU_OPEN, L"Open a project"}, {ID_MENU_SAVE, L"Save project"},
    {ID_MENU_SAVEAS, L"Save as"},  {ID_MENU_AUTOSAVEW, L"Save Auto"}, {ID_MENU_SET, L"Unit selection"},
    {ID_START_CAD, L"CAD output"}, {ID_MENU_CLOSE, L"Close"},
};
const MenuCaption kHelpMenu[] = {
    {ID_HELP_HELP, L"Current Topic"}, {ID_HELP_DISCLAIMER, L"Disclaimer"}, {ID_HELP_ABOUT, L"About"}};

// The swatch of every item: RGB(52, 174, 204) with a black border.
const COLORREF kSwatchFill = RGB(52, 174, 204);

// The captions of the buttons (control, key).
const std::pair<int, const wchar_t*> kButtonCaptions[] = {
    {IDC_BUTTON_PROJECT, L"PROJECT"},          {IDC_BUTTON_DRAW, L"PIPING DRAWING"},
    {IDC_BUTTON_INDOOR, L"INDOOR UNITS"},      {IDC_BUTTON_OUTDOORUNITS, L"OUTDOOR UNITS"},
    {IDC_BUTTON_CALCULATE, L"CALCULATION"},    {IDC_BUTTON_CONTROLLER, L"CONTROLLER"},
    {IDC_BUTTON_ELECTRIC_DRAW, L"WIRING"},     {IDC_BUTTON_RESULT, L"RESULT"},
    {IDC_BUTTON_ECONOMICS, L"ECONOMICS"},      {IDC_BUTTON_BROWSE, L"DATABASE"},
    {IDC_BUTTON_CLOSE, L"MAIN"},               {IDC_BUTTON_LANGUAGE, L"HELP"},
    {IDC_BUTTON_SAVE, L"SAVE"},                {IDC_BUTTON_NEXT, L"NEXT"},
    {IDC_BUTTON_UP, L"PREVIOUS"},
};

// True for a folder as well as for a file. GetHelpTarget needs both, since it tests the help
// folder first and the page inside it afterwards.
bool PathExists(const CString& szPath) { return GetFileAttributesW(szPath) != INVALID_FILE_ATTRIBUTES; }

// The result becomes part of the help folder and file names, so a missing language object leads to
// the names ending in "English".
CString CurrentLanguage() { return g_pLanguage != nullptr ? g_pLanguage->m_szLanguage : CString(L"English"); }

}  // namespace

// Opens pop-up nPopup of menu 276 at the button's top-left corner.
static void TrackMainMenu(CMProjectDlg* pMain, CWnd* pButton, int nPopup, const MenuCaption* pItems, size_t nItems) {
  // Screen coordinates, which is what TrackPopupMenu expects for its position.
  CRect rc;
  pButton->GetWindowRect(&rc);
  // Declared before the menu, so it is destroyed after it: locals go in reverse order.
  HTempResource resource(L"Corsel.dll");
  BCMenu menu;
  if (!menu.LoadMenu(IDR_MAIN_MENU)) return;
  BCMenu* pPopup = menu.GetSubMenu(nPopup);
  if (pPopup == nullptr) return;
  // The menu is loaded afresh on every click and captioned here, so a changed language shows at
  // the next opening and SetLanguage has no menu to update.
  for (size_t i = 0; i < nItems; i++) pPopup->ModifyODMenu(MainText(pItems[i].szKey), pItems[i].nID, kSwatchFill, 0, -1);
  // The drafting output is offered by the start window and the results page only.
  if (nPopup == 0) pPopup->RemoveMenu(ID_START_CAD, MF_BYCOMMAND);
  // The window given as owner receives the chosen item as a command message, which is how a click
  // ends up in the handlers of the main window.
  pPopup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rc.left, rc.top, pMain);
}

void CMProjectDlg::OnButtonClose() {
  TrackMainMenu(this, &m_btnClose, 0, kFileMenu, sizeof(kFileMenu) / sizeof(kFileMenu[0]));
}

void CMProjectDlg::OnButtonLanguage() {
  TrackMainMenu(this, &m_btnLanguage, 2, kHelpMenu, sizeof(kHelpMenu) / sizeof(kHelpMenu[0]));
}

void CMProjectDlg::OnMenuNew() {
  if (m_pProjectPage != nullptr) m_pProjectPage->OnButtonNew();
}

void CMProjectDlg::OnMenuOpen() {
  // The host reads the file first; Open goes on only when it did.
  if (SendToHost(WM_HOST_OPEN_PROJECT) != 1) return;
  // The page pointer is tested only after this call, so the test sees it as OnButtonProject leaves
  // it.
  OnButtonProject();
  if (m_pProjectPage != nullptr) m_pProjectPage->OnButtonOpen(CString());
}

void CMProjectDlg::OnMenuSave() {
  // When the shown page does not take its numbers, the host is not asked to save, so the file
  // keeps its former contents.
  if (ShownPageTakesItsNumbers()) SendToHost(WM_HOST_SAVE_PROJECT);
}

void CMProjectDlg::OnMenuSaveas() {
  if (m_pProjectPage != nullptr) m_pProjectPage->OnButtonSaveas();
}

// The auto-save dialog edits m_nSaveStyle, m_nMintues and m_bSaveAuto.
void CMProjectDlg::OnMenuAutosavew() {
  HTempResource resource(L"Corsel.dll");
  CSaveAutoDlg dlg;
  dlg.DoModal();
}

// Changes the units and then refreshes what displays them. The project page is refreshed whatever
// the answer was; the system manager and the results page follow only after OK, because the
// results have to be calculated again for it.
void CMProjectDlg::OnMenuSet() {
  if (g_pDrawEquipmentEditor != nullptr && g_pDrawEquipmentEditor->isHaveEditDlgVisiual()) {
    _TRS_AfxMessageBox(TranslateString(L"\"Please close the edit dialog.\""), 0);
    return;
  }
  // Declared outside the block so that the answer outlives the dialog. The block ends the dialog
  // and the resource object before any page is refreshed.
  INT_PTR nAnswer = IDCANCEL;
  {
    HTempResource resource(L"Corsel.dll");
    CUnitSetDlg dlg;
    nAnswer = dlg.DoModal();
  }
  if (m_pProjectPage != nullptr && m_pProjectPage->GetSafeHwnd() != nullptr && m_pProjectPage->IsWindowVisible()) {
    m_pProjectPage->SetLanguage();
    m_pProjectPage->ShowWindow(SW_HIDE);
    m_pProjectPage->ShowWindow(SW_SHOW);
  }
  // The system manager's lines give the capacities in the load unit, as a
  // change of the tree makes them again.
  if (nAnswer == IDOK && g_pSystemManagerDlg != nullptr && g_pSystemManagerDlg->GetSafeHwnd() != nullptr)
    g_pSystemManagerDlg->RefreshStatusTexts();
  // The results page shows the report written in the units it was opened
  // with: it is made again as RESULT makes it (every system calculated anew,
  // so that the piping results are in the new units too) and shown again.
  if (nAnswer == IDOK && m_nCurrentPage == 5 && m_pResultPage != nullptr && m_pResultPage->GetSafeHwnd() != nullptr &&
      m_pResultPage->IsWindowVisible()) {
    NextToResultPage(1);
    // The call above may leave the window on another page, so page number and visibility are
    // tested once more before the results page is hidden and shown.
    if (m_nCurrentPage == 5 && m_pResultPage->IsWindowVisible()) {
      m_pResultPage->ShowWindow(SW_HIDE);
      m_pResultPage->ShowWindow(SW_SHOW);
    }
  }
}

void CMProjectDlg::OnStartCad() {
  // The drafting program is handed a path and not the project in memory, so a project that has
  // never been saved has nothing to pass on.
  if (g_pProject == nullptr || g_pProject->m_szProjectFilePath.IsEmpty()) {
    _3MessageBox(MainText(L"Please save project file."));
    return;
  }
  // One argument, quoted, so that a path with blanks reaches the program whole;
  // the drafting program takes the whole command line and removes the quotes.
  const CString szParameter = L"\"" + g_pProject->m_szProjectFilePath + L"\"";
  ShellExecuteW(nullptr, L"open", FilePath() + L"\\Drawmill.exe", szParameter, nullptr, SW_SHOWNORMAL);
}

// Finds the help document and reports one of three outcomes: a path, the key of a refusal text, or
// neither when the configured format is not mht or pdf. OnHelpHelp shows the refusal, opens the
// path, and does nothing in the third case.
CMProjectDlg::HelpTarget CMProjectDlg::GetHelpTarget() const {
  HelpTarget target;
  // The format used when there is no configuration object. Lowering the case below lets an entry
  // such as "PDF" match too.
  CString szFormat = L"mht";
  if (g_pJsonConfig != nullptr) g_pJsonConfig->getValue("config", "helpFileFormat", szFormat);
  szFormat.MakeLower();
  const CString szFolder = FilePath();
  if (szFormat == L"mht") {
    CString szHelp = szFolder + L"\\help_" + CurrentLanguage() + L"\\";
    // The fallback is decided for the folder as a whole. If the language's folder exists but lacks
    // the wanted page, the common folder is not tried and the refusal is given.
    if (!PathExists(szHelp)) szHelp = szFolder + L"\\help\\";
    const std::pair<CWnd*, const wchar_t*> pages[] = {
        {m_pProjectPage, L"Project.mht"},           {m_pDrawingPage, L"Piping Drawing.mht"},
        {m_pControllerPage, L"Controller.mht"},     {m_pWiringPage, L"ElectricalDrawing.mht"},
        {m_pResultPage, L"Result.mht"},             {m_pEndPage, L"complete.mht"},
    };
    // The first visible page in the order of the table names the document, and the loop stops
    // there so that only one file name is appended.
    for (const auto& page : pages) {
      if (page.first == nullptr || page.first->GetSafeHwnd() == nullptr || !page.first->IsWindowVisible()) continue;
      szHelp += page.second;
      break;
    }
    if (PathExists(szHelp)) target.szPath = szHelp;
    else target.szRefusal = L"No corresponding help mht file";
  } else if (szFormat == L"pdf") {
    target.bPdf = true;
    CString szHelp = szFolder + L"\\help_" + CurrentLanguage() + L".pdf";
    // With the language "English", help_English.pdf is tried first and help.pdf second.
    if (!PathExists(szHelp)) szHelp = szFolder + L"\\help.pdf";
    if (PathExists(szHelp)) target.szPath = szHelp;
    else target.szRefusal = L"No corresponding help pdf file";
  }
  return target;
}

void CMProjectDlg::OnHelpHelp() {
  const HelpTarget target = GetHelpTarget();
  if (!target.szRefusal.IsEmpty()) {
    _3MessageBox(MainText(target.szRefusal));
    return;
  }
  if (target.szPath.IsEmpty()) return;
  // A PDF goes to whatever program the system has registered for it, while an mht page is shown in
  // the application's own modal dialog.
  if (target.bPdf) {
    // Zeroed so that unused members are null, among them hProcess, which is tested after the call.
    SHELLEXECUTEINFOW info = {};
    info.cbSize = sizeof(info);
    info.fMask = 0x4008340;
    info.lpVerb = L"open";
    info.lpFile = target.szPath;
    info.lpParameters = L"";
    info.nShow = SW_SHOWNORMAL;
    // A successful call can still return no process handle, for example when a program already
    // running takes the document. A handle that does come back belongs to the caller and is
    // closed; closing it does not end the program.
    if (!ShellExecuteExW(&info))
      ShowUnopenedDocument(target.szPath, CString());
    else if (info.hProcess != nullptr)
      CloseHandle(info.hProcess);
    return;
  }
  HTempResource resource(L"Corsel.dll");
  CHelpDialog dlg(target.szPath);
  dlg.DoModal();
}

void CMProjectDlg::OnHelpDisclaimer() {
  // There is one disclaimer for all languages and help formats, so neither setting is consulted
  // here.
  const CString szPath = FilePath() + L"\\help\\Disclaimer.mht";
  if (!FileExists(szPath)) {
    _3MessageBox(MainText(L"No corresponding Disclaimer.mht file"));
    return;
  }
  HTempResource resource(L"Corsel.dll");
  CHelpDialog dlg(szPath);
  dlg.DoModal();
}

void CMProjectDlg::OnHelpAbout() {
  CAboutDlg dlg;
  dlg.DoModal();
}

// Decides whether a guarded dialog may open; the handlers that use it call it first and return at
// once on false. Cancelling the prompt counts as a refusal, since only IDOK gives true.
bool CMProjectDlg::PassPriceGuard() {
  bool bReadable = false;
  const CString szDigest = ReadPricePassword(&bReadable);
  if (!bReadable) {
    // An unreadable price database never opens the guarded dialogs unguarded.
    _3MessageBox(MainText(L"The price database cannot be read."));
    return false;
  }
  // The database was read, but its password table has no row or an empty entry, so there is
  // nothing to compare an input with and no prompt appears.
  if (szDigest.IsEmpty()) return true;
  HTempResource resource(L"Corsel.dll");
  CPasswordDlg dlg(szDigest);
  // Has to be set before DoModal, which returns only when the prompt is closed.
  dlg.m_bPricePassword = true;
  return dlg.DoModal() == IDOK;
}

void CMProjectDlg::OnOptionsImportpricelib() {
  if (!PassPriceGuard()) return;
  HTempResource resource(L"Corsel.dll");
  CPriceSetDlg dlg;
  dlg.DoModal();
}

// The unit-description manager opens behind the same guard once it is built.
void CMProjectDlg::OnOptionsManagerdwg() {
  if (!PassPriceGuard()) return;
  HTempResource resource(L"Corsel.dll");
  CDrawingManagerDlg dlg;
  dlg.DoModal();
}

void CMProjectDlg::OnOptionsModifyunitdesc() {
  if (!PassPriceGuard()) return;
  HTempResource resource(L"Corsel.dll");
  CManagerProductNameDlg dlg;
  dlg.DoModal();
}

// The change dialog stores the new password itself; nothing is written here.
void CMProjectDlg::OnOptionsModifypasword() {
  // PassPriceGuard is not used here because the dialog needs the digest itself, not just a yes or
  // no. The digest is empty when no password is stored yet.
  bool bReadable = false;
  const CString szDigest = ReadPricePassword(&bReadable);
  if (!bReadable) {
    _3MessageBox(MainText(L"The price database cannot be read."));
    return;
  }
  HTempResource resource(L"Corsel.dll");
  CModifyPassword dlg(szDigest);
  dlg.DoModal();
}

// Unlike the menu's Save, this button goes on to Save As after the host has been told to save. If
// the page does not take its numbers, neither step runs.
void CMProjectDlg::OnButtonSave() {
  if (!ShownPageTakesItsNumbers()) return;
  SendToHost(WM_HOST_SAVE_PROJECT);
  if (m_pProjectPage != nullptr) m_pProjectPage->OnButtonSaveas();
}

// One modeless, read-only browser for the whole run; the destructor deletes it.
void CMProjectDlg::OnButtonBrowse() {
  if (g_pBrowseDlg != nullptr) {
    // A reused browser may have had its flag changed since it was made, so read-only is set again
    // on every opening.
    g_pBrowseDlg->m_bEdit = 0;
  } else {
    HTempResource resource(L"Corsel.dll");
    auto* pBrowse = new CBrowseDlg;
    // A failed Create leaves an object without a window, which is deleted here.
    if (!pBrowse->Create(IDD_BROWSE, nullptr)) {
      delete pBrowse;
      return;
    }
  }
  // The new object is not stored here. The window is shown through the global pointer, so this
  // depends on the dialog having set g_pBrowseDlg itself by now.
  if (g_pBrowseDlg != nullptr) g_pBrowseDlg->ShowWindow(SW_SHOWMAXIMIZED);
}

// In contrast to OnButtonBrowse, this browser is modal and lives on the stack, so it ends with the
// call.
void CMProjectDlg::OnMenuBrowh() {
  CBrowseDlg dlg;
  dlg.m_bEdit = 0;
  dlg.DoModal();
}

void CMProjectDlg::OnMenuModifyDatabase() {
  // The prompt compares digests: it is given the digest of the database password.
  HTempResource resource(L"Corsel.dll");
  CPasswordDlg dlg(MD5(adolink::GetDatabasePassword()));
  if (dlg.DoModal() != IDOK) {
    _3MessageBox(MainText(L"Password incorrect"));
    return;
  }
  CBrowseDlg browse;
  // Editing is switched on only past the prompt, before the dialog starts.
  browse.m_bEdit = 1;
  browse.DoModal();
}

// Builds the caption from the parts that exist, for example "Title - [Tower] - [path]", leaving
// out the brackets of an empty name or path. m_szTitle keeps the bare title without them. Without
// a project, the caption stays as it was.
void CMProjectDlg::UpdateDialogTitle() {
  if (g_pProject == nullptr) return;
  m_szTitle = GetSoftwareTitle();
  CString szCaption = m_szTitle;
  if (!g_pProject->m_szProjectName.IsEmpty()) szCaption += L" - [" + g_pProject->m_szProjectName + L"]";
  if (!g_pProject->m_szProjectFilePath.IsEmpty()) szCaption += L" - [" + CString(port::DisplayPath(g_pProject->m_szProjectFilePath.str())) + L"]";
  if (GetSafeHwnd() != nullptr) SetWindowText(szCaption);
}

// Puts the current language's texts into the main window and the pages listed here, each of which
// may not exist yet. ReadDefaultData calls it even when the language did not change.
void CMProjectDlg::SetLanguage() {
  if (GetSafeHwnd() != nullptr)
    for (const auto& caption : kButtonCaptions) SetDlgItemText(caption.first, MainText(caption.second));
  // Comes after the captions because it measures the texts now on the buttons; a longer
  // translation may need the smaller font.
  FitNavTexts();
  UpdateDialogTitle();
  if (m_pEndPage != nullptr) m_pEndPage->SetLanguage();
  if (m_pResultPage != nullptr) m_pResultPage->SetLanguage();
  if (m_pControllerPage != nullptr) m_pControllerPage->SetLanguage();
  if (g_pSystemManagerDlg != nullptr) g_pSystemManagerDlg->SetLanguage();
  // Sent last, when the window and its pages already carry the new texts.
  SendToHost(WM_HOST_LANGUAGE_CHANGED);
}
