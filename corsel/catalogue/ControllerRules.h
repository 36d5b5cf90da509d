// Controller rules of the product database, as far as the model uses them.
#pragma once

#include "afx.h"
#include "afxcoll.h"

// The fan speeds of a model from "_fanSpeedRule" (the row of the model or of
// its product whose "speed" text is not empty and not already one of the
// speeds), split at "+" into the list; the number of speeds in the list. A
// list without a rule is left as it was; a database failure gives 0.
AFX_EXT_API int getFanSpeedMode(CString szProductName, CString szModel, CStringArray& arSpeeds);
