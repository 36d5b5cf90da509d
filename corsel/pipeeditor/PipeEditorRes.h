// Resource ids of the piping editor's folder: its dialogs and the controls
// that code names.
#pragma once

#define IDD_DRAWING 104

#define IDC_DRAWING_PAGE_NAME 1300
