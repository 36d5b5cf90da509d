// Resource ids of the controllers' folder: its dialogs and the controls that
// code names.
#pragma once

#define IDD_ELECTRIC_DRAW 229
#define IDD_ELECTRIC_SELECTION 230
#define IDD_CONTROL_PIC_LIST 231

// The controller page as it stands: its name.
#define IDC_ELECTRIC_SELECTION_NAME 1300
