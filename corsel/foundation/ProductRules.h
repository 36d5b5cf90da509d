// Product-rule lookups of the small rule and text tables of the product
// database, and list helpers for model lists and report notes.
#pragma once

#include "afx.h"

AFX_EXT_API double GetHorsePower(CString szCapacitykW);
AFX_EXT_API CString GetCombinationTableName(CString szTableName);
AFX_EXT_API CString FindCatalog(CString szModel);
CString GetSignalWireOfModel(CString szModelOrProductName);
CString GetProductNameText(CString szProductName);
CString GetProductNameFromText(CString szShownName);
AFX_EXT_API int GetTextCount(CString szText, CStringArray& arr);
AFX_EXT_API int FindModelCount(CString szModel, CStringArray& arr);
AFX_EXT_API void GetWaterFlowRange(int nHP, double& dbMin, double& dbMax);
AFX_EXT_API void GetWaterFlowRange(double& dbMin, double& dbMax);
AFX_EXT_API CString strArray2String(CStringArray& arr);
AFX_EXT_API int removeBranchAndMSNote(CStringArray& arrNote);
AFX_EXT_API CString findBaranchPartModel(double dbGas, CString szRuleName);
AFX_EXT_API CString getOutdoorTempConditionForFreshUnit();
bool GetFixConnectOduProducts(CString szIduName, CStringArray& arrOduProduct);
