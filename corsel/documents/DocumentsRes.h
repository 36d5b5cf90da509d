// Resource ids of the documents folder: its dialogs and the controls that code
// names.
#pragma once

#define IDD_PASSWORD 243
#define IDD_PRICE_SET 315

#define IDC_PASSWORD_LABEL 1036
#define IDC_PASSWORD_EDIT 1006
#define IDC_BUTTON_EXPORT 1075
#define IDC_BUTTON_IMPORT 1076
