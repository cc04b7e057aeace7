#pragma once
// What the foundation's components need of a text label widget: the engine's text target.

#include "engine/ui/text_target.h"

/// A text label that shows a text in a font chosen by name (see engine::TextTarget).
using ITextLabel = engine::TextTarget;
