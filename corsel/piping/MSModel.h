// Mode-selection-box models of the product database (table "_MSModel").
#pragma once

#include "afx.h"

// "Model" of the first row whose key (MSModel, else OstraModel, else
// BaseModel) equals the base model ignoring case; the base model when none.
CString GetMSModel(const CString& szBaseModel);
CString GetMS02();
CString GetMS04();
CString GetMS06();
// One shared body: the row whose three key columns are empty.
CString GetMS01();
CString GetMS02E();
CString GetMS04E();
// The four-way distributor box.
CString GetMP4();
// "Min_Current" and "power" of the first row whose "Model" equals the model
// ignoring case; empty when there is none.
CString GetMSMinCurrent(CString szModel);
CString GetMSPower(CString szModel);
