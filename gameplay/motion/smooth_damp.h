#pragma once
// The engine's critically damped smoothing, as the gameplay code calls it.

#include "engine/core/smooth_damp.h"

using engine::SmoothDamp;
