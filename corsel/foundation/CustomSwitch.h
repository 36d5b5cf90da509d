// Configuration switches of "Custom.ini" in the program folder. Each switch
// reads its key anew on every call, so an edited file takes effect at once.
//
// Two keys of section "Config" hold the invisible character U+206A between
// "Capac" and "ity", as the files in use do; the C++ names of their functions
// are written without it, since an identifier cannot hold it.
#pragma once

#include "afx.h"

AFX_EXT_API CString getSpecialControllerModel();
AFX_EXT_API int getOdu_capacity_mode_for_ratio();
AFX_EXT_API double GetBigCapacityIndoorUnit();
AFX_EXT_API int GetBigCapacityIndoorUnitMaxQuantity();
AFX_EXT_API int IsCalculateODUPower();
AFX_EXT_API int _8kWLimitModeInMiniSystem();
AFX_EXT_API int _8kWLimit_MinODUCapacity();
AFX_EXT_API double _8kWLimit_MaxIDUCapacity();
AFX_EXT_API int IsOutputRatedCurrent();
AFX_EXT_API int MaxConnectRatioLimitMode();
