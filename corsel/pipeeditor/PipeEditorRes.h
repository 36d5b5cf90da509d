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

// ---- Branch-joint, box, pipe and AHU dialogs; AHU branch commands ----
#define ID_CMD_AHU_BOX 32865
#define ID_CMD_KWS_AHU 32866
#define ID_CMD_DELETE_AHU_BRANCH 32867
#define ID_CMD_FIRST_BRANCH_METHOD 32883

// Branch joint (176), distributor box (264), mode-selection box (262)
#define IDC_BOX_LOAD 1062
#define IDC_BOX_MODEL 1063
#define IDC_BOX_COMBO_MODEL 1061
#define IDC_BOX_COMBO_COUNT 1191
#define IDC_BOX_LABEL_COUNT 1192
#define IDC_BOX_CHECK_MAIN_MS 1255
#define IDC_BOX_EDIT_LENGTH 10068
#define IDC_BOX_LABEL_LENGTH 1036

// Pipe (327)
#define IDC_PIPE_EDIT_LENGTH 10068
#define IDC_PIPE_LABEL_LENGTH 1036
#define IDC_PIPE_NO 1060
#define IDC_PIPE_EDIT_BOW 1196
#define IDC_PIPE_LABEL_BOW 1176
#define IDC_PIPE_CHECK_DN 1207
#define IDC_PIPE_COMBO_GAS 1099
#define IDC_PIPE_COMBO_GAS1 1101
#define IDC_PIPE_COMBO_LIQUID 1100
#define IDC_PIPE_LABEL_GAS 1173
#define IDC_PIPE_LABEL_GAS1 1174
#define IDC_PIPE_LABEL_LIQUID 1175
#define IDC_PIPE_HIDDEN 1062

// AHU kit (324), AHU (322), AHU branch joint (323)
#define IDC_AHU_RADIO_FIRST 1198
#define IDC_AHU_RADIO_SECOND 1152
#define IDC_AHU_COMBO_MODEL 1200
#define IDC_AHU_TEXT 1036
#define IDC_AHU_EDIT_CAPACITY 1008
#define IDC_AHU_EDIT_HEIGHT 1007
#define IDC_AHU_EDIT_NAME 1009
#define IDC_AHU_LABEL_CAPACITY 1062
#define IDC_AHU_LABEL_HEIGHT 1037
#define IDC_AHU_LABEL_NAME 1038
#define IDC_AHU_CHECK_FRESH 1203
#define IDC_AHU_COMBO_JOINT 1201
