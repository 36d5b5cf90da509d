// Resource ids of the product catalogue's dialogs and of the controls that
// code names. The numbers are those of the library's resource script.
#pragma once

// Product-database version
#define IDD_DATABASE_VERSION 310
#define IDC_LIST_DATABASE_VERSION 1167
