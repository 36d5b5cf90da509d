// Export macro of the Toolbelt library.
#pragma once

#define TOOLBELT_API __attribute__((visibility("default")))
