#pragma once
// The generated backdrop of custom levels: a field of parallax decorations.

#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"

/// On creation scatters `_count` copies of the template element over `_zone`, each with
/// a random strength in [_min, _max]: far (strong) elements are smaller, packed closer
/// together and nearer to the background colour, and draw the sprite
/// "ParallaxElements/<DeviceData.ParallaxElement>" ("0" hills, "1" city, "2" clouds).
/// Stronger elements are also drawn further back.
class ParallaxBackGenerator : public engine::Component {
public:
    /// Resource path of the element template copied: an object with a Parallax and,
    /// normally, a sprite renderer.
    std::string _paralaxElementTemplate = "ParallaxElements/Element";
    /// The placement zone in the generator's local units.
    glm::vec2 _zone{10.0f, 10.0f};
    /// How far the farthest elements are packed together.
    float _zoneCoeff = 0.2f;
    /// Handed to every element as its depth factor.
    float _zCoeff = 10.0f;
    /// Lowest random strength.
    float _min = 0.5f;
    /// Highest random strength.
    float _max = 0.9f;
    /// Number of elements (at most MaxCount).
    int _count = 100;
    /// Most elements one generator makes, whatever its data says.
    static constexpr int MaxCount = 2000;

protected:
    void OnCreate() override;
};
