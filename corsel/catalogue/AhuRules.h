// The AHU-kit rules of the product database: kit models of an AHU type with
// their capacity ranges and pipe sizes, branch joints of AHU branches, the
// permitted lengths around kits, the reference air volume and the outdoor
// models that take no kit. Every lookup runs on the main window's connection
// (opening the product database when it is closed) and writes its outputs only
// when it finds a row; a database failure shows "Database error".
#pragma once

#include "afx.h"

// The kit model's row for an AHU type: inlet and outlet pipe as inch-fraction
// texts (empty for a size without one), capacity and range in kW. 1 when found.
AFX_EXT_API int GetAhuCalRule(CString szModel, CString& szPipeIn, CString& szPipeOut, double& dbCapacity,
                              double& dbCapacityMin, double& dbCapacityMax, int nAhuType);
// Appends the kit models of an AHU type that the list lacks, smallest capacity
// first; the list's size afterwards.
AFX_EXT_API int GetAhuModelsOfType(CStringArray& arrModel, int nAhuType);
// 1 when some kit model is listed for the AHU type.
AFX_EXT_API int HasAhuType(int nAhuType);
// The branch joint of the band that holds the capacity (kW, truncated to whole
// kW) and its liquid-side size as inch-fraction text. 1 when found.
AFX_EXT_API int GetAhuBranchJointModel(double dbCapacity, CString& szModel, CString& szLiquidSide);
// Appends every branch-joint model of the table, repeats kept; the number of rows.
AFX_EXT_API int GetAhuBranchJointModels(CStringArray& arrModel);
// The maximum pipe lengths (m) around kits, from the first row of the length rule.
AFX_EXT_API int GetAhuBoxToInUnitMaxLength(double& dbLength);
AFX_EXT_API int GetAhuBoxToFirstMp2MaxLength(double& dbLength);
AFX_EXT_API int GetAhuBoxToFirstMp2MaxLengthNoParallel(double& dbLength);
// The reference air volume of the band (min, max] that holds the cooling capacity (kW).
AFX_EXT_API int GetAhuAirVolume(double dbCoolingCapacity, double& dbAirVolume);
// 1 when the outdoor model must not be linked with AHU kits; 0 also when the
// table cannot be read (no message).
AFX_EXT_API int IsProhibitLinkAhuModel(CString szModel);
