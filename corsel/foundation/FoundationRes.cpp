// Dialog templates of the design foundation: the notice and query dialogs of
// the message boxes and the language selection dialog.
#include "FoundationRes.h"

#include "afxcmn.h"
#include "afxwin.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {
using namespace port::rc;

// A namespace-scope constant, so its constructor runs while the module loads, before code such as
// CorselStartup can ask for a dialog. The notice and query templates share IDC_NOTICE_TEXT for
// their message, and SS_NOPREFIX keeps an ampersand in that message literal. Button rows are
// centred by hand: three 50-unit buttons with gaps of 8 take 166 of 240, leaving 37 at each side.
const port::ResourceModule s_resources(port::ThisModule(), {
  DIALOG(IDD_NOTICE_DLG, 0, 0, 240, 92, L"", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, {
    LTEXT(L"", IDC_NOTICE_TEXT, 10, 10, 220, 52, SS_NOPREFIX),
    DEFPUSHBUTTON(L"Ok", IDOK, 66, 70, 50, 14),
    PUSHBUTTON(L"Cancel", IDCANCEL, 124, 70, 50, 14),
  }),
  DIALOG(IDD_QUERY_DLG, 0, 0, 240, 92, L"", DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, {
    LTEXT(L"", IDC_NOTICE_TEXT, 10, 10, 220, 52, SS_NOPREFIX),
    DEFPUSHBUTTON(L"Yes", IDYES, 37, 70, 50, 14),
    PUSHBUTTON(L"No", IDNO, 95, 70, 50, 14),
    PUSHBUTTON(L"Cancel", IDCANCEL, 153, 70, 50, 14),
  }),
  DIALOG(IDD_LANGUAGE_SELECTION, 0, 0, 120, 150, L"Select Language",
         DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU, {
    CONTROL(L"", IDC_LANGUAGE_LIST, WC_LISTVIEW, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP,
            7, 7, 106, 114),
    DEFPUSHBUTTON(L"Ok", IDOK, 7, 129, 50, 14),
    PUSHBUTTON(L"Cancel", IDCANCEL, 63, 129, 50, 14),
  }),
});
}  // namespace
