// Resource ids of the equipment property dialogs' folder: its dialogs and the
// controls that code names.
#pragma once

#define IDD_EDIT_AHU 322
#define IDD_EDIT_AHU_MP2 323
#define IDD_EDIT_AHU_BOX 324
