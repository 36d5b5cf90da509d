// Resource ids of Widgetry's own dialogs and of the controls that code names.
#pragma once

#define IDD_INPUTNAME 4004
#define IDC_INPUTNAME_LABEL 4001
#define IDC_INPUTNAME_EDIT 4000
#define IDD_SHOWGIF 4002

// The option tree that the option dialog creates over its own template.
#define IDC_OPTION_TREE 101
