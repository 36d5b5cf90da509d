// Resource ids of Widgetry's own dialogs.
#pragma once

#define IDD_INPUTNAME 4004
#define IDC_INPUTNAME_LABEL 4001
#define IDC_INPUTNAME_EDIT 4000
#define IDD_SHOWGIF 4002
