// Resource ids of the design foundation's dialogs and of the controls that code
// names. The numbers are those of the library's resource script.
#pragma once

// Language selection
#define IDD_LANGUAGE_SELECTION 180
#define IDC_LANGUAGE_LIST 1054

// Unit preferences
#define IDD_UNITSET 251
#define IDC_LABEL_LOAD 1062
#define IDC_LABEL_PRINT_PRICE 1063
#define IDC_LABEL_TEMP 1064
#define IDC_LABEL_DIM 1065
#define IDC_LABEL_WEIGHT 1066
#define IDC_LABEL_PIPE 1067
#define IDC_LABEL_AIRFLOW 1068
#define IDC_LABEL_PRESSURE 1069
#define IDC_LABEL_HUMIDITY 1070
#define IDC_LABEL_INDOOR_PREFIX 1071
#define IDC_LABEL_OUTDOOR_PREFIX 1072
#define IDC_LABEL_ROOM_PREFIX 1073
#define IDC_LABEL_SYSTEM_PREFIX 1074
#define IDC_LABEL_WATERFLOW 1075
#define IDC_LABEL_PRICE_RATIO 1076
#define IDC_LABEL_LENGTH 1190
#define IDC_COMBO_UNIT_PRESET 1099
#define IDC_COMBO_PRINT_PRICE 1100
#define IDC_COMBO_UNIT_LENGTH 1101
// 1102 to 1108 exchange the seven unit indices in this order.
#define IDC_COMBO_UNIT_TEMP 1102
#define IDC_COMBO_UNIT_DIM 1103
#define IDC_COMBO_UNIT_WEIGHT 1104
#define IDC_COMBO_UNIT_PIPE 1105
#define IDC_COMBO_UNIT_AIRFLOW 1106
#define IDC_COMBO_UNIT_PRESSURE 1107
#define IDC_COMBO_UNIT_WATERFLOW 1108
#define IDC_COMBO_UNIT_LOAD 1237
#define IDC_COMBO_HUMIDITY 1238
#define IDC_GROUP_UNIT 1239
#define IDC_GROUP_HUMIDITY 1240
#define IDC_GROUP_PRICE 1241
#define IDC_GROUP_PREFIX 1242
#define IDC_EDIT_INDOOR_PREFIX 1243
#define IDC_EDIT_OUTDOOR_PREFIX 1244
#define IDC_EDIT_SYSTEM_PREFIX 1245
#define IDC_EDIT_PRICE_RATIO 1246
#define IDC_EDIT_ROOM_PREFIX 1249
#define IDC_BUTTON_UNIT_DEFAULT 1257
#define IDC_GRID_UNIT_REFERENCE 23011

// Labels and pictures that code creates and never looks up again.
#define IDC_CREATED_STATIC 0xFFFF

// The notice and query dialogs of the message boxes
#define IDD_NOTICE_DLG 254
#define IDD_QUERY_DLG 255
#define IDC_NOTICE_TEXT 1036
