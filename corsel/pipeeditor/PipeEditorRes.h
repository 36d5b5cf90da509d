// Resource ids of the piping editor's folder: its page, the property dialogs
// of its AHU symbols, and the controls that code names.
#pragma once

#define IDD_DRAWING 104
#define IDD_EDIT_OUTUNIT 173
#define IDD_EDIT_INUNIT 174
#define IDD_EDIT_MP2 176
#define IDD_EDIT_MS 262
#define IDD_EDIT_MP4 264
#define IDD_EDIT_AHU 322
#define IDD_EDIT_AHU_MP2 323
#define IDD_EDIT_AHU_BOX 324
#define IDD_EDIT_PIPE 327

#define IDC_DRAWING_PAGE_NAME 1300
