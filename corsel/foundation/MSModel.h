// Mode-selection-box and distributor-box models of the product database
// (table "_MSModel").
#pragma once

#include "afx.h"

// "Model" of the first row whose key (MSModel, else OstraModel, else
// BaseModel) equals the base model ignoring case; the base model when none.
// An empty base model, or a row without a model, matches nothing.
AFX_EXT_API CString GetMSModel(const CString& szBaseModel);
// "Min_Current" and "power" of the first row whose "Model" equals the model
// ignoring case; empty when there is none (always for an empty model).
AFX_EXT_API CString GetMSMinCurrent(CString szModel);
AFX_EXT_API CString GetMSPower(CString szModel);

// The models of the fixed base models, one per box.
AFX_EXT_API CString GetMS01();    // mode-selection box with 1 port
AFX_EXT_API CString GetMS02();    // 2 ports
AFX_EXT_API CString GetMS04();    // 4 ports
AFX_EXT_API CString GetMS06();    // 6 ports
AFX_EXT_API CString GetMS02E();   // 2-port box for one large indoor unit
AFX_EXT_API CString GetMS04E();   // 4-port box for one large indoor unit
AFX_EXT_API CString GetMS02N1();  // 2 ports, second box generation
AFX_EXT_API CString GetMS04N1();  // 4 ports, second box generation
AFX_EXT_API CString GetMP4();     // four-way distributor box
AFX_EXT_API CString GetM_MS06();
AFX_EXT_API CString GetM_MS08();
AFX_EXT_API CString GetM_MS10();
AFX_EXT_API CString GetM_MS16();
AFX_EXT_API CString GetV_MS06();
AFX_EXT_API CString GetV_MS08();
AFX_EXT_API CString GetV_MS10();
AFX_EXT_API CString GetV_MS16();
