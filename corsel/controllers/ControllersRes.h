// Resource ids of the controllers' folder: its dialogs and the controls that
// code names.
#pragma once

#define IDD_ELECTRIC_DRAW 229
#define IDD_ELECTRIC_SELECTION 230
#define IDD_CONTROL_PIC_LIST 231

// The controller page: its areas, picture frames, note, grids, group tree,
// menus and their commands.
#define IDC_GROUP_CONTROLLER_SELECTION 1106
#define IDC_GROUP_ZPN_NETWORK 1067
#define IDC_GROUP_BMS_SYSTEM 1068
#define IDC_STATIC_ZPN_PICTURE 1195
#define IDC_STATIC_BMS_PICTURE 1196
#define IDC_STATIC_CONTROLLER_NOTE 1267
#define IDC_STATIC_CONTROLLER_HINT 1268
#define IDC_GRID_IDU_CONTROLLER 20021
#define IDC_GRID_BMS 30021
#define IDC_GRID_ZPN 40021
#define IDC_GRID_ZPN_PICTURE 50021
#define IDC_GRID_BMS_PICTURE 50022
#define IDC_TREE_CENTER_GROUPS 50023
#define IDR_MENU_DEL 278
#define IDR_MENU_CENT_CONTROLLER 312
#define ID_UNITGRID_DEL 32827
#define ID_UNITGRID_COPY 32840
#define ID_UNITGRID_PASTE 32841
#define ID_UNITGRID_COPY_TO 32853
#define ID_CENTCONTROLLER_NEWGROUPS 32854
#define ID_CENTCONTROLLER_EDITGROUPS 32858
#define ID_CENTCONTROLLER_DELETEGROUPS 32855

// The controller dialogs: the central-controller group dialog, the controller
// selection dialog, the copy-controllers dialog and the controller chooser.
#define IDD_CONTROLLER_SELECT 306
#define IDD_COPY_CONTROL 307
#define IDD_CENTER_CONTROLLER 313
#define IDD_WIRE_CONTROLLER 328

// The group dialog.
#define IDC_STATIC_GROUP_NAME 1025
#define IDC_EDIT_GROUP_NAME 1006
#define IDC_LIST_SYSTEM 1036
#define IDC_LIST_CONTROLLER 1167

// The selection dialog.
#define IDC_STATIC_GRID_FRAME 1251
#define IDC_GRID_CONTROLLER 21001

// The copy dialog.
#define IDC_GROUP_COPY_TO 1138
#define IDC_CHECK_VXK 1255
#define IDC_CHECK_RC 1256
#define IDC_CHECK_ASSY 1257
#define IDC_LIST_COPY_UNITS 1167
#define IDC_BUTTON_COPY 1139

// The chooser.
#define IDC_LIST_WIRE_CONTROLLER 1167
