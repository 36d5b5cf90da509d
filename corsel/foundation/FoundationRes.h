// Resource ids of the design foundation's dialogs.
#pragma once

#define IDD_LANGUAGE_SELECTION 180
#define IDD_NOTICE_DLG 254
#define IDD_QUERY_DLG 255

#define IDC_NOTICE_TEXT 1036
#define IDC_LANGUAGE_LIST 1054
