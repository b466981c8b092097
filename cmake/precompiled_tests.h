// The test programs' precompiled headers: the program's, and the test framework.
#pragma GCC system_header
#include "precompiled.h"

#include <gtest/gtest.h>
