// Widgetry's dialog templates.
#include "WidgetryRes.h"
#include "afxwin.h"
#include "port/resources.h"
#include "win/paths.h"

namespace {
using namespace port::rc;

// A namespace-level object, so its constructor runs during static initialisation. Positions are in
// dialog units and scale with the dialog font. The picture dialog lists no controls;
// CShowGifDialog supplies its content in code.
const port::ResourceModule s_resources(port::ThisModule(), {
  DIALOG(IDD_INPUTNAME, 0, 0, 261, 67, L"Dialog", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, {
    LTEXT(L"Static", IDC_INPUTNAME_LABEL, 7, 14, 93, 8),
    EDITTEXT(IDC_INPUTNAME_EDIT, 103, 11, 151, 14, ES_AUTOHSCROLL),
    DEFPUSHBUTTON(L"\u786e\u5b9a", IDOK, 63, 46, 50, 14),
    PUSHBUTTON(L"\u53d6\u6d88", IDCANCEL, 140, 46, 50, 14),
  }),
  DIALOG(IDD_SHOWGIF, 0, 0, 142, 112, L"", WS_POPUP | WS_SYSMENU, {}),
});
}  // namespace
