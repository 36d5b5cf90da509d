// Toolbelt: every public header of the library.
#pragma once

#include "JsonkitConfig.h"
#include "HTempResource.h"
#include "HVersion.h"
#include "HSendMessage.h"
#include "HHelpers.h"
