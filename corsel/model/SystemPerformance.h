// The outdoor performance lookups as a system asks them: its outdoor-unit
// record tells air from water source, the open project gives the design
// temperatures. The lookups themselves are the catalogue's
// (OutdoorPerformance.h), over the record and the temperatures.
#pragma once

#include "OutdoorPerformance.h"
#include "afx.h"
#include "afxtempl.h"

class CUnitSystem;

// The catalogue's lookups with the system's outdoor-unit record (none for a
// null system).
AFX_EXT_API double GetOutUnitCoolLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp,
                                      double dbIndoorTemp, CString szModel, double& dbWaterFlow, int bPowerInput);
AFX_EXT_API double GetOutUnitSHCoolLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp,
                                        double dbIndoorTemp, CString szModel);
AFX_EXT_API double GetOutUnitHeatLoad(CUnitSystem* pSystem, double dbPercent, double dbOutdoorTemp,
                                      double dbIndoorTemp, CString szModel, double& dbWaterFlow, int bPowerInput);
// The range check at the project's summer dry bulb and cooling water inlet
// temperature; 0 without a system or an open project.
AFX_EXT_API int IsSummerDBTOrWaterInletTempExceedTempRange(CUnitSystem* pSystem, CString szModel,
                                                           CString& szMessage);
AFX_EXT_API void LookArrayFromDataBase(CUnitSystem* pSystem, double dbPre, double dbTemperature, CString szTable,
                                       CArray<double, double>& arIndoorTemps, CArray<double, double>& arValues,
                                       CString szQuantity);
AFX_EXT_API void LookArrayFromDataBase(CUnitSystem* pSystem, double dbPre, double dbInletTemperature,
                                       double dbWaterFlow, CString szTable, CArray<double, double>& arIndoorTemps,
                                       CArray<double, double>& arValues, CString szQuantity);

// The actual capacities (kW) of an outdoor model.
struct SOutdoorCapacities {
  double dbTH = 0;
  double dbSH = 0;
  double dbHC = 0;
};
// The model and the five keys are written into the system's outdoor-unit
// record; the capacities are the three lookups at the connection ratio (%),
// the project's summer and winter dry bulbs (a water-source series: the
// system's inlet water temperatures and flows) and the rated indoor
// temperatures, summed over the model's modules (one module: the model
// itself), times the outdoor altitude factor. All 0 without a system.
AFX_EXT_API SOutdoorCapacities GetOutdoorActualCapacities(CUnitSystem* pSystem, CString szContents,
                                                          CString szProductName, CString szRefrigerant,
                                                          CString szSeries, CString szPrefix, CString szModel,
                                                          double dbPercent);
// The same over a list of modules at the project's dry bulbs; the record
// stays as it is.
AFX_EXT_API SOutdoorCapacities GetOutdoorActualCapacities(CUnitSystem* pSystem, const CStringArray& arModules,
                                                          double dbPercent);
