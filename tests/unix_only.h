#pragma once
// A test that needs virelta-sim on a pseudo-terminal, a Linux tool or the
// LUMIVOX_COMn devices is skipped on Windows, which has none of them.

#include <gtest/gtest.h>

#ifdef _WIN32
#define SKIP_ON_WINDOWS() GTEST_SKIP() << "needs a pseudo-terminal or a Linux tool"
#else
#define SKIP_ON_WINDOWS() static_cast<void>(0)
#endif
