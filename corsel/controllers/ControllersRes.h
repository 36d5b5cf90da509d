// Resource ids of the controllers' folder: its dialogs and the controls that
// code names.
#pragma once

#define IDD_ELECTRIC_DRAW 229
#define IDD_ELECTRIC_SELECTION 230
#define IDD_CONTROL_PIC_LIST 231
