#pragma once
// The shared log capture, under the name the foundation tests use.

#include "tests/support/log_capture.h"

namespace foundationtest {
using enginetest::LogCapture;
}  // namespace foundationtest
