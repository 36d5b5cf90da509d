// MFC's extension header: the window classes and the common dialogs.
#pragma once

#include "afxwin.h"
#include "afxdlgs.h"
