/*
 * Turns the stored colour numbers into table entries and writes them straight into the camera,
 * renderers and particle systems. Nothing is remembered between calls, so Apply has to run again
 * after the choice changes or new ground is made. Both tables come from one set of base colours,
 * the ground's being a darker copy.
 */
#include "gameplay/level/level_colors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/particles/particle_system.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/hazards/bouncy.h"
#include "gameplay/hazards/piston.h"
#include "gameplay/level/ground.h"

namespace {

// `less` must not exceed 150, the smallest entry, or the cast to a byte would wrap round to a
// bright value. With 100, the entry {150, 175, 200} becomes {50, 75, 100}.
std::array<engine::Color, LevelColors::COLORS_COUNT> MakeColors(int less) {
    static constexpr std::uint8_t Table[LevelColors::COLORS_COUNT][3] = {
        {200, 200, 200}, {175, 200, 200}, {150, 175, 200}, {175, 175, 200}, {200, 175, 200},
        {200, 175, 175}, {200, 175, 150}, {200, 200, 175}, {175, 200, 175},
    };
    std::array<engine::Color, LevelColors::COLORS_COUNT> colors;
    for (int i = 0; i < LevelColors::COLORS_COUNT; ++i)
        colors[i] = engine::Color::FromBytes(static_cast<std::uint8_t>(Table[i][0] - less),
                                             static_cast<std::uint8_t>(Table[i][1] - less),
                                             static_cast<std::uint8_t>(Table[i][2] - less));
    return colors;
}

// Bouncers and pistons count as ground for contacts but keep their own colours, so their objects
// are dropped here by component.
void CollectGrounds(engine::GameObject& level, std::vector<engine::GameObject*>& out) {
    for (Ground* ground : level.GetComponentsInChildren<Ground>()) {
        if (!ground->IsActiveAndEnabled()) continue;
        engine::GameObject& object = ground->Owner();
        if (object.GetComponent<Bouncy>() || object.GetComponent<Piston>()) continue;
        out.push_back(&object);
    }
}

// Ground is drawn by a sprite or by a flat shape, whose lower edge is shaded a little
// darker than its face.
void Paint(engine::GameObject* object, const engine::Color& color) {
    if (!object) return;
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->Tint = color;
    if (auto* shape = object->GetComponent<engine::ShapeRenderer>()) {
        shape->FillColor = color;
        shape->ShadeColor = engine::Color{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a};
    }
}

}  // namespace

const std::array<engine::Color, LevelColors::COLORS_COUNT>& LevelColors::BackGroundColors() {
    static const auto colors = MakeColors(0);
    return colors;
}

const std::array<engine::Color, LevelColors::COLORS_COUNT>& LevelColors::GroundColors() {
    static const auto colors = MakeColors(100);
    return colors;
}

int LevelColors::Index(int value) { return std::clamp(value, 0, COLORS_COUNT - 1); }

// A null level ends the work after the camera, so a camera-only call leaves the floor and the dust
// effects as they were. Without device data both choices fall back to entry 0.
void LevelColors::Apply(engine::Camera* camera, engine::GameObject* level) {
    DeviceData* device = DeviceData::Current();
    const int back = device ? Index(device->BackGroundColor.Value()) : 0;
    const int ground = device ? Index(device->GroundColor.Value()) : 0;
    if (camera) camera->BackgroundColor = BackGroundColors()[back];
    if (!level) return;
    const engine::Color g = GroundColors()[ground];
    std::vector<engine::GameObject*> grounds;
    CollectGrounds(*level, grounds);
    for (engine::GameObject* object : grounds) Paint(object, g);
    // The floor is looked up in the scene by name, so it is painted even when it lies outside
    // `level`; Paint accepts null if there is none.
    Paint(engine::GameObject::Find("floor"), g);
    const engine::Color dust{std::min(g.r * 2, 1.0f), std::min(g.g * 2, 1.0f), std::min(g.b * 2, 1.0f), 1.0f};
    for (const char* name : {"Dust", "WheelDust"}) {
        ParticleElement* element = ParticlesManager::Get(name);
        engine::ParticleSystem* system = element ? element->System() : nullptr;
        if (!system) continue;
        // Only the colour channels change; the effect keeps its own start alpha.
        system->StartColor = engine::Color{dust.r, dust.g, dust.b, system->StartColor.a};
    }
}
