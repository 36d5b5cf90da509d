// The MFC core for the suite: text, collections, objects, files and times.
#pragma once

#include "windows.h"
#include "afxstr.h"
#include "afxtempl.h"
#include "afxcoll.h"
#include "atltypes.h"
#include "afxobj.h"
#include "afxexcept.h"
#include "atltime.h"
#include "atlcomtime.h"
#include "afxfile.h"

#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define ASSERT_VALID(p) ((void)0)
#define TRACE(...) ((void)0)
#define DEBUG_NEW new
#define AFX_MANAGE_STATE(p) ((void)0)
#define AfxGetStaticModuleState() nullptr
