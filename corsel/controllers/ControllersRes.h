// Resource ids of the controllers' folder: its dialogs and the controls that
// code names.
#pragma once

#define IDD_ELECTRIC_DRAW 229
#define IDD_ELECTRIC_SELECTION 230
#define IDD_CONTROL_PIC_LIST 231

// The controller page as it stands: its name.
#define IDC_ELECTRIC_SELECTION_NAME 1300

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
