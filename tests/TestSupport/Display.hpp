#pragma once
#include <gtest/gtest.h>

#include <cstdlib>

// For a test that needs a display (run under xvfb-run): without one it is skipped, or fails where
// one was promised (VZ_REQUIRE_DISPLAY).
#define VZ_NEEDS_DISPLAY()                                                                       \
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {                            \
        if (std::getenv("VZ_REQUIRE_DISPLAY")) FAIL() << "no display, though one was promised"; \
        GTEST_SKIP() << "no display";                                                            \
    }
