// Capacity corrections that the performance tables do not hold: the fan-speed
// factors (product database first, then Custom.ini), the pipe length from an
// indoor unit to the first branch joint, and four temperature coefficients
// that the host may call. The altitude factors are AltitudeTable's.
#pragma once

#include "afx.h"
#include "afxtempl.h"

// The six plain fan-speed factors: total (cooling and heating) at high,
// middle, low, then sensible at high, middle, low. Every entry starts at 1.0.
// The database's "_rule_correctionfactor" (type 0) is the only source once its
// query opens; only when it does not does Custom.ini [Correction] count.
// 1 when either source was read.
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor(double arValues[6]);
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor_Db(double arValues[6]);
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor_Ini(double arValues[6]);
// The fourteen factors of models with named fan speeds (type 1, section
// [Correction_New]): total at speeds 0-6, then sensible at 0-6; appended to
// the caller's empty array.
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor_New(CArray<double, double>& arValues);
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor_New_Db(CArray<double, double>& arValues);
AFX_EXT_API int GetIDUSensiableCapcacityCorrectionFactor_New_Ini(CArray<double, double>& arValues);

// The capacity factor for the pipe length (m) from an indoor unit to the first
// branch joint; bHeating non-zero for the heating capacity.
AFX_EXT_API double GetFactorIDUToFirstBranch(double dbLength, int bHeating);

// Temperature correction coefficients (x in °C).
AFX_EXT_API double GetInModifyCo(double x);
AFX_EXT_API double GetOutModifyCo(double x);
AFX_EXT_API double GetWinterInModifyCo(double x);
AFX_EXT_API double GetWinterOutModifyCo(double x);
