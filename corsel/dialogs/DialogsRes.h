// Resource ids of the dialogs folder's own dialogs and of the controls that
// code names (the unit-settings and language dialogs keep theirs in
// FoundationRes.h).
#pragma once

// Unit copy
#define IDD_COPY_IU 257
#define IDC_COPY_TARGET_LIST 1133
#define IDC_COPY_GROUP_OBJECT 1138
#define IDC_BUTTON_COPY 1139
