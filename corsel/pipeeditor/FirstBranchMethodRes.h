// Resource ids of the piping editor's first-branch calculation method dialog.
#pragma once

#define IDD_FIRST_BRANCH_METHOD 329
#define IDC_RADIO_BY_ODU 1268
#define IDC_RADIO_BY_IDU 1070
#define IDC_RADIO_BY_COMPARE 1151
