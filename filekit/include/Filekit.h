// Filekit: every public header of the library.
#pragma once

#include "InterDpData.h"
#include "IDPEx.h"
#include "IDPRecord.h"
#include "XMLFile.h"
#include "XMLEx.h"
#include "XIniEx.h"
#include "FileTools.h"
