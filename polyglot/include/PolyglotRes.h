// Resource ids of Polyglot's dialogs and of the controls that code names.
#pragma once

#define IDD_LANGUAGE_ROW 7000
#define IDD_SELECT_LANGUAGE 7001
#define IDC_LANGUAGE_CODE 7000
#define IDC_LANGUAGE_ENGLISH 7001
#define IDC_LANGUAGE_LIST 7001
