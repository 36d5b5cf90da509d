// Resource ids of the results folder: its dialogs and the controls that code
// names.
#pragma once

#define IDD_RESULT 181

#define IDC_RESULT_PAGE_NAME 1300
