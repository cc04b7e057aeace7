/*
 * Builds a layered backdrop once, at creation, by copying one template under its own object. A
 * single random strength per copy drives its drift, placement, size, tint and sorting together,
 * which is what makes the copies read as near or far. The player's settings supply the base colour
 * and the sprite.
 */
#include "gameplay/effects/parallax_back_generator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/preferences/device_data.h"
#include "gameplay/level/level_colors.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/sprite_renderer.h"
#include "gameplay/effects/parallax.h"

namespace {

// Clamping t means a negative strength is placed, sized and tinted like strength 0.
float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

// The player's chosen background colour (the first one before the settings exist).
engine::Color BackgroundColor() {
    const auto& colors = LevelColors::BackGroundColors();
    const DeviceData* device = DeviceData::Current();
    const int index = device ? device->BackGroundColor.Value() : 0;
    // Keeps a stored index inside the table: with 10 colours, 12 becomes 9 and -1 becomes 0.
    return colors[size_t(std::clamp(index, 0, int(colors.size()) - 1))];
}

engine::Color LerpColor(const engine::Color& a, const engine::Color& b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

}  // namespace

void ParallaxBackGenerator::OnCreate() {
    if (_count <= 0) return;
    if (_count > MaxCount) {
        engine::Log::Warning("ParallaxBackGenerator: " + std::to_string(_count) + " elements asked, " +
                             std::to_string(MaxCount) + " made");
        // The cap is written back because the loop below counts to _count.
        _count = MaxCount;
    }
    auto tmpl = engine::Assets::LoadTemplate(_paralaxElementTemplate);
    if (!tmpl) {
        engine::Log::Error("ParallaxBackGenerator: no element template '" + _paralaxElementTemplate + "'");
        return;
    }
    const engine::Color background = BackgroundColor();
    // Stays null without device data, and the copies then keep the template's own sprite.
    std::shared_ptr<engine::Sprite> sprite;
    if (const DeviceData* device = DeviceData::Current())
        sprite = engine::Sprite::Load("ParallaxElements/" + std::to_string(device->ParallaxElement.Value()));

    for (int i = 0; i < _count; ++i) {
        engine::GameObject* copy = engine::Instantiate(*tmpl, &Owner());
        if (!copy) continue;
        float s = engine::Random::Range(_min, _max);
        if (Parallax* parallax = copy->GetComponent<Parallax>()) {
            parallax->SetStrength(s);
            // Read back after the clamp, so the look matches the drift: a drawn 1.3 is used as 1
            // from here on.
            s = parallax->Strength();
            parallax->SetZCoeff(_zCoeff);
        }
        engine::Transform& t = copy->GetTransform();
        const float x = engine::Random::Range(0.0f, _zone.x);
        const float y = engine::Random::Range(0.0f, _zone.y);
        // Positions shrink towards the generator's origin, not the zone's centre. With _zoneCoeff
        // 0.2, strength 0.5 gives a factor of 0.6, so x runs from 0 to 6 in a zone 10 wide.
        t.SetLocalPosition(glm::vec3(x, y, 0.0f) * Lerp(1.0f, _zoneCoeff, s));
        // Multiplies the template's own scale: by 2.05 at strength 0.5 and by 0.49 at 0.9.
        t.SetLocalScale(t.LocalScale() * Lerp(4.0f, 0.1f, s));
        if (auto* renderer = copy->GetComponent<engine::SpriteRenderer>()) {
            const engine::Color half{background.r * 0.5f, background.g * 0.5f, background.b * 0.5f, background.a * 0.5f};
            engine::Color color = LerpColor(half, background, s);
            // The half colour has its alpha halved too, so opacity is restored after the mix.
            color.a = 1.0f;
            renderer->Tint = color;
            if (sprite) renderer->SpriteImage = sprite;
            // Drawing follows sorting, not depth: farther (stronger) elements go behind.
            renderer->SortingOrder -= int(std::lround(s * 100.0f));
        }
    }
}
