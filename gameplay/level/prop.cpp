/*
 * Tints the drawables of a prop whose object tree holds ground with the ground colour chosen on
 * this device, brightened by GroundColorBoost.
 */
#include "gameplay/level/prop.h"

#include "foundation/preferences/device_data.h"
#include "gameplay/level/level_colors.h"
#include "engine/core/game_object.h"
#include "engine/graphics/drawable.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/level/components_below.h"
#include "gameplay/level/ground.h"

void Prop::OnCreate() {
    if (!ComponentBelow<Ground>(Owner())) return;
    const auto& colors = LevelColors::GroundColors();
    int index = 0;
    if (DeviceData* device = DeviceData::Current()) index = device->GroundColor.Value();
    // Without device data, or with an index outside the palette, entry 0 is used, so GroundColors
    // must never be empty.
    if (index < 0 || index >= static_cast<int>(colors.size())) index = 0;
    engine::Color c = colors[static_cast<size_t>(index)];
    engine::Color tint{c.r * GroundColorBoost, c.g * GroundColorBoost, c.b * GroundColorBoost, c.a * GroundColorBoost};
    for (auto* drawable : ComponentsBelow<engine::TintedDrawable>(Owner())) drawable->SetColor(tint);
}
