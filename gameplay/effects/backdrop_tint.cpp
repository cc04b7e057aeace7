/*
 * Recolours one piece of still scenery when its object is created. OnCreate picks the base from
 * the player's sky or ground table, TintOf shades and lightens it, and the result replaces the
 * shape's fill, shade and outline.
 */
#include "gameplay/effects/backdrop_tint.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/graphics/shape_renderer.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/level/level_colors.h"

engine::Color BackdropTint::TintOf(const engine::Color& base) const {
    const float shade = std::max(_shade, 0.0f);
    const float light = std::clamp(_light, 0.0f, 1.0f);
    // The cap at 1 comes before the white mix: a 0.5 channel with shade 0.5 and light 0.2 gives
    // 0.25 * 0.8 + 0.2 = 0.4.
    auto channel = [&](float c) { return std::min(c * shade, 1.0f) * (1.0f - light) + light; };
    return {channel(base.r), channel(base.g), channel(base.b), 1.0f};
}

void BackdropTint::OnCreate() {
    auto* shape = Owner().GetComponent<engine::ShapeRenderer>();
    if (!shape) return;
    const DeviceData* device = DeviceData::Current();
    const bool ground = _source == BackdropTintSource::Ground;
    const int index = device ? LevelColors::Index(ground ? device->GroundColor.Value() : device->BackGroundColor.Value())
                             : 0;
    const auto& table = ground ? LevelColors::GroundColors() : LevelColors::BackGroundColors();
    const engine::Color color = TintOf(table[size_t(index)]);
    // The face keeps the authored fall from top to bottom, as the grounds do.
    const float fall = shape->FillColor.r > 0 ? std::clamp(shape->ShadeColor.r / shape->FillColor.r, 0.0f, 1.0f) : 1.0f;
    // The authored ratio has to be taken before this write, which replaces the fill it divides by.
    shape->FillColor = color;
    shape->ShadeColor = {color.r * fall, color.g * fall, color.b * fall, 1.0f};
    shape->OutlineColor = {color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1.0f};
}
