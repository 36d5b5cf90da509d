// Resource ids of the product catalogue's dialogs and of the controls that
// code names. The numbers are those of the library's resource script.
#pragma once

// Product-database version
#define IDD_DATABASE_VERSION 310
#define IDC_LIST_DATABASE_VERSION 1167

// Outdoor-unit detail dialog
#define IDD_OUTUNIT_DETAIL 234
#define IDC_EDIT_LEGACY_LENGTH1 1006
#define IDC_EDIT_LEGACY_LENGTH2 1007
#define IDC_EDIT_LEGACY_LENGTH3 1008
#define IDC_EDIT_LEGACY_LENGTH4 1009
#define IDC_EDIT_LEGACY_LENGTH5 1010
#define IDC_STATIC_PICTURE_A 1047
#define IDC_STATIC_PICTURE_B 1048
#define IDC_LABEL_LEGACY_PIPE1 1107
#define IDC_LABEL_LEGACY_PIPE2 1108
#define IDC_LABEL_LEGACY_PIPE3 1109
#define IDC_LABEL_LEGACY_PIPE4 1110
#define IDC_LABEL_LEGACY_PIPE5 1111
#define IDC_STATIC_BRANCH 1117
#define IDC_STATIC_BALANCE_PIPE 1118
#define IDC_STATIC_TEE 1119
#define IDC_GROUP_UNIT_PIPE 1254
#define IDC_GRID_PICTURE_A 5005
#define IDC_GRID_PICTURE_B 6006
#define IDC_GRID_UNIT_PIPE 7007

// Capacity tables
#define IDD_CAPACITY_TABLE 261
#define IDC_BUTTON_PRINT 1076
#define IDC_LIST_CAPACITY_TABLE 1133
#define IDC_GRID_CAPACITY 200001

// Product drawing manager
#define IDD_DRAWING_MANAGER 321
#define IDC_GRID_DRAWING 12102

// Product-database browser
#define IDD_BROWSE 105
#define IDC_LIST_TREE 1017
#define IDC_GRID_BROWSE 6540
#define IDR_MENU_BROWSE 277
#define ID_MENU_ADDMODEL 32820
#define ID_MENU_DELMODEL 32821
