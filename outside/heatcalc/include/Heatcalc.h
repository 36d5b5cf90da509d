// Heatcalc: the hourly load of a year, loaded by the design library at run time
// ("\Heatcalc.dll" in the program folder, entry "GetDetailLoad").
//
// This stand-in computes a closed-form profile so that every one of the 8760
// results can be worked out by hand. Hour index i = d x 24 + h, day d = 0..364
// (day 0 is a Monday, as 1 January 2001), hour h = 0..23:
//
//   load(d, h) = peak x season(d) x daily(h) x work(d, h)                [kW]
//   daily(h)   = 0.5 + 0.5 cos(2 pi (h - peakHour) / 24)
//   season(d)  = 1 - swing x (1 - cos(2 pi (d - 196) / 365)) / 2   (day 196 = 16 July)
//   work(d, h) = 1 for the hours 8 to 16 of Monday to Friday, else nightShare
//
// The seven values, in order:
//   1 peak       the largest hourly load, kW; negative or not finite: no result
//   2 nightShare share of the load outside working hours, clamped to 0..1
//   3 peakHour   hour of the daily peak, solar time (any value; the cosine wraps)
//   4 swing      how much lower midwinter is than midsummer, clamped to 0..1
//   5-7          not used
// A value other than the peak that is not finite counts as 0.
#pragma once

#define HEATCALC_API extern "C" __attribute__((visibility("default")))

// Number of values written to pOut: one per hour of a year of 365 days.
#define HEATCALC_YEAR_HOURS 8760

// szFolder: the program folder in the file system's encoding (UTF-8); it must
// name an existing folder, as the library reads nothing else from outside.
// szReserved: not used (the design library passes an empty text).
// Returns false, with pOut untouched, for a missing folder, a null output or a
// peak that is negative or not finite.
HEATCALC_API bool GetDetailLoad(const char* szFolder, const char* szReserved, float fPeak, float fNightShare,
                                float fPeakHour, float fSwing, float fValue5, float fValue6, float fValue7,
                                float* pOut);
