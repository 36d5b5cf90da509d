// The property dialogs of the piping symbols: the outdoor unit (template 173),
// the indoor unit (174), the two-way branch joint (176), the four-way
// distributor box (264), the mode-selection box (262) and the pipe (327).
// Each symbol owns one and shows it on a double-click; the controls, checks and
// write-back of each dialog live in its own source file.
#pragma once

#include "PipeEditorRes.h"
#include "PropertyDlg.h"

#include "EditBranchDlgs.h"
#include "EditInUnit.h"
#include "EditOutUnit.h"
#include "EditPipeDlg.h"
