#pragma once
// A trigger zone that looses a volley of arrows when a doll part enters it.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

namespace engine {
class GameObject;
}
class Arrow;

/// Holds _arrowsCount arrows ("arrow1", "arrow2", ...) scattered over its zone and shoots
/// them one after another the first time a doll part enters its trigger.
class ArrowsLauncher : public engine::Component, public engine::PhysicsListener {
public:
    ArrowsLauncher() = default;

    void OnTriggerEnter(engine::Collider& other) override;

    /// The arrows, in firing order.
    const std::vector<engine::Handle<Arrow>>& Arrows() const { return _arrows; }

    // Scene data.
    /// "_arrowTemplate": the (inactive) object each arrow is a copy of.
    engine::Handle<engine::GameObject> _arrowTemplate;
    /// "_arrowsCount": number of arrows.
    int _arrowsCount = 0;
    /// "_arrowsAngle": the arrows' angle about z, degrees.
    float _arrowsAngle = 0.0f;
    /// "_spawnZone": width and height of the scatter zone.
    glm::vec2 _spawnZone{10.0f, 10.0f};
    /// "_widthSpawn", "_heightSpawn": scatter along x, along y.
    bool _widthSpawn = true;
    bool _heightSpawn = true;
    /// "_arrowsDelay": seconds before each arrow.
    float _arrowsDelay = 0.0f;

protected:
    void OnStart() override;

private:
    engine::Routine Volley();

    std::vector<engine::Handle<Arrow>> _arrows;
    bool _fired = false;
};
