// Resource ids of the main window's folder: its dialogs and the controls that
// code names.
#pragma once

#define IDD_MPROJECT 102
#define IDD_PROJECT_SET 143
#define IDD_NOTICE_DLG 254
#define IDD_QUERY_DLG 255

#define IDC_NOTICE_TEXT 1036
