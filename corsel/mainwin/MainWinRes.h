// Resource ids of the main window's folder: its dialogs, its menu and the
// controls and commands that code names.
#pragma once

// Templates
#define IDD_ABOUTBOX 100
#define IDD_MPROJECT 102
#define IDD_PROJECT_SET 143
#define IDD_END_PAGE 239

// The main window's menu: pop-ups "File", "Options" and "Help".
#define IDR_MAIN_MENU 276

// Controls of the main window (102)
#define IDC_BUTTON_PROJECT 10139
#define IDC_BUTTON_DRAW 1015
#define IDC_BUTTON_INDOOR 1021
#define IDC_BUTTON_OUTDOORUNITS 1020
#define IDC_BUTTON_CALCULATE 1018
#define IDC_BUTTON_CONTROLLER 1019
#define IDC_BUTTON_ELECTRIC_DRAW 1248
#define IDC_BUTTON_RESULT 1017
#define IDC_BUTTON_ECONOMICS 1016
#define IDC_BUTTON_BROWSE 1023
#define IDC_BUTTON_CLOSE 1053
#define IDC_BUTTON_LANGUAGE 1054
#define IDC_BUTTON_SAVE 1032
#define IDC_BUTTON_NEXT 1024
#define IDC_BUTTON_UP 1038
#define IDC_BUTTON_MAX 1077
#define IDC_BUTTON_MIN 1078
#define IDC_BUTTON_EXIT 1079
#define IDC_PAGE_AREA 1007
// The hidden status line that keeps the last status text of the library.
#define IDC_STATUS_LINE 1300

// Controls of the About box (100)
#define IDC_ABOUT_ICON 1171
#define IDC_ABOUT_TEXT 1036

// The notice and query dialogs are the foundation's (FoundationRes.h).

// Controls of the end page (239)
#define IDC_END_TITLE 1119
#define IDC_END_MESSAGE 1082
#define IDC_END_PRINT 1076
#define IDC_END_BACK 1085
#define IDC_END_YES 1077
#define IDC_END_NO 1079

// Controls of the project settings page (143): the project information
#define IDC_PROJECT_NAME 1006
#define IDC_PROJECT_SITE 1007
#define IDC_PROJECT_CLIENT 1010
#define IDC_PROJECT_CLIENT_ADDRESS 10126
#define IDC_PROJECT_DATE 1087
#define IDC_PROJECT_REFERENCE 1031
#define IDC_PROJECT_REVISION 1032
#define IDC_LABEL_PROJECT_NAME 1025
#define IDC_LABEL_PROJECT_SITE 1026
#define IDC_LABEL_PROJECT_CLIENT 1035
#define IDC_LABEL_PROJECT_CLIENT_ADDRESS 1037
#define IDC_LABEL_PROJECT_DATE 1088
#define IDC_LABEL_PROJECT_REFERENCE 1053
#define IDC_LABEL_PROJECT_REVISION 10541
#define IDC_CHECK_DRAW_LOAD 1057
#define IDC_CHECK_DRAW_DIRECT 1058

// Menu commands (menu 276 and the commands sent to the main window)
#define ID_MENU_NEW 32771
#define ID_MENU_SAVEAS 32794
#define ID_MENU_CLOSE 32795
#define ID_MENU_SET 32804
#define ID_MENU_OPEN 32805
#define ID_MENU_AUTOSAVEW 32806
#define ID_MENU_SAVE 32829
#define ID_MENU_LANGUAGE 32844
#define ID_START_CAD 32843
#define ID_HELP_HELP 32845
#define ID_HELP_ABOUT 32846
#define ID_HELP_DISCLAIMER 32847
#define ID_OPTIONS_IMPORTPRICELIB 32859
#define ID_OPTIONS_MANAGERDWG 32860
#define ID_OPTIONS_MODIFYUNITDESC 32861
#define ID_OPTIONS_MODIFYPASWORD 32862

// Requests to the host (the application's main window)
#include "HostProtocol.h"

// Timer of the auto-save check
#define IDT_AUTOSAVE 1
