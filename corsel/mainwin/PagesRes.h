// Resource ids of the workflow dialogs of the main window's folder: the
// password change, the system manager and its name dialogs, the step bar,
// the help window, the small dialogs and the unit-description manager.
#pragma once

// Price-password change
#define IDD_MODIFY_PASSWORD 317
#define IDC_EDIT_OLD_PASSWORD 1006
#define IDC_EDIT_NEW_PASSWORD 1007
#define IDC_EDIT_CONFIRM_PASSWORD 1008
#define IDC_LABEL_OLD_PASSWORD 1036
#define IDC_LABEL_NEW_PASSWORD 1037
#define IDC_LABEL_CONFIRM_PASSWORD 1038

// System manager, its menu and its two name dialogs
#define IDD_SYSTEM_MANAGER 178
#define IDR_MENU_SYSTEM 174
#define IDC_LIST_SYSTEM 1036
#define IDC_BUTTON_CALCULATION 1114
#define IDC_BUTTON_MORE 1115
#define IDC_STATIC_IDU_QUANTITY 1130
#define IDC_STATIC_COMBINATION_RATIO 1008
#define ID_MENU_NEW_SYSTEM 32782
#define ID_MENU_DEL_SYSTEM 32830
#define ID_MENU_RENAME_SYSTEM 32885
#define ID_MENU_CALCULATE_ALL 32829
#define ID_MENU_SYSTEM_COPY 32832
#define ID_MENU_SYSTEM_PASTE 32833
#define ID_MENU_SYSTEM_DRAWING 32863
#define IDD_SYSTEM_NAME 179
#define IDC_COMBO_CONTENTS 1031
#define IDC_COMBO_REFRIGERANT 1051
#define IDC_COMBO_SERIES 1052
#define IDC_EDIT_SYSTEM_NAME 1006
#define IDC_STATIC_SYSTEM_PROMPT 1036
#define IDD_INPUT_NAME 146
#define IDC_EDIT_INPUT_NAME 1006
#define IDC_STATIC_INPUT_PROMPT 1036

// Selection step bar
#define IDD_SELECTION_BAR 103
#define IDC_BUTTON_STEP_IDU 1019
#define IDC_BUTTON_STEP_GROUP 1022
#define IDC_BUTTON_STEP_ODU 1023

// Help window
#define IDD_HELP 247
#define IDC_HELP_BROWSER 1145

// Small workflow dialogs
#define IDD_SAVE_AUTO 252
#define IDC_RADIO_SAVE_AUTO 1150
#define IDC_RADIO_SAVE_MANUAL 1151
#define IDC_CHECK_SAVE_EACH 1152
#define IDC_EDIT_SAVE_MINUTES 1006
#define IDD_LOOK_PIC 305
#define IDC_GRID_LOOK_PIC 150021
#define IDD_FIRST_BRANCH_METHOD 329
#define IDC_RADIO_BY_ODU 1268
#define IDC_RADIO_BY_IDU 1070
#define IDC_RADIO_BY_COMPARE 1151

// Unit-description manager
#define IDD_PRODUCT_NAME 320
#define IDC_GRID_PRODUCT_NAME 12101
