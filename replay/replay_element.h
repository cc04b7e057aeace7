#pragma once
// Replay elements that record an object's placement and its sprite's colour.

#include "engine/core/object.h"
#include "replay/base_replay_element.h"

namespace engine {
class SpriteRenderer;
}

/// Records the local position (x, y, z), rotation (x, y, z, w), scale (x, y, z) and,
/// when the object has a sprite renderer, its colour (r, g, b, a), each behind its
/// switch. With every switch on: 10 curves, 14 with a sprite.
class ReplayElement : public BaseReplayElement {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;

    /// Scene data "_recordPosition".
    bool _recordPosition = true;
    /// Scene data "_recordRotation".
    bool _recordRotation = true;
    /// Scene data "_recordScale".
    bool _recordScale = true;
    /// Scene data "_recordSpriteColor".
    bool _recordSpriteColor = true;

protected:
    void OnCreate() override;
    /// Adds the position, rotation (the given quaternion components), scale (the first
    /// `scaleAxes` axes) and colour curves, as the switches allow.
    void AddPlacementCurves(bool fullRotation, int scaleAxes);

    /// The sprite renderer of the object, taken on creation; may be none.
    engine::Handle<engine::SpriteRenderer> _spriteRenderer;
};

/// The side-view form: position (x, y, z), rotation about z only (z, w), scale x and y.
/// With every switch on: 7 curves, 11 with a sprite.
class ReplayElement2D : public ReplayElement {
public:
    /// Declares the curves listed above.
    void PrepareToRecord() override;
};
