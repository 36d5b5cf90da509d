// Resource ids of the drafting program.
#pragma once

#define IDD_SYSTEMS_DIALOG 129

#define IDC_EDIT_PATH 100
#define IDC_BUTTON_BROWSE 101
#define IDC_LIST_SYSTEM 102
#define IDC_BUTTON_PIPING 105
#define IDC_BUTTON_WIRING 107
