#pragma once
// Painted scenery that takes its colour from the player's chosen sky or ground colour.

#include "gameplay/effects/static_batch_collection.h"

/// Which of the player's two chosen colours a piece of scenery is painted from.
enum class BackdropTintSource {
    Background = 0,  ///< the sky (camera background) colour
    Ground = 1,      ///< the ground colour
};

/// Paints the shape on its object, on creation, in a shade of the player's chosen sky or
/// ground colour: the colour times `_shade`, then mixed towards white by `_light`. So a
/// level's backdrop and the highlights on its grounds read under every colour setting.
/// It is a StaticObject: the scenery it paints merges with the rest by material, so it
/// belongs on still scenery only (under a moving object the merged copy would stay behind).
class BackdropTint : public StaticObject {
public:
    /// Scene data "_source": the colour painted from.
    BackdropTintSource _source = BackdropTintSource::Background;
    /// Scene data "_shade": factor on each channel (below 1 darkens).
    float _shade = 1.0f;
    /// Scene data "_light": share of white mixed in after the shade (0 to 1).
    float _light = 0.0f;

    /// The colour this piece is painted with when the chosen colour is `base`.
    engine::Color TintOf(const engine::Color& base) const;

protected:
    void OnCreate() override;
};
