#pragma once
// Drops objects picked at random into the level after launch, one by one.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

/// At launch draws _amount template indices and drops copies of those templates
/// ("spawned0", "spawned1", ... under the spawner) over its zone at random pauses, each
/// thrown down at a random speed. Spawned bodies are bullets, so a fast one cannot pass
/// through thin scenery between two steps. The replay viewer places the same objects
/// from the recorded indices.
class Spawner : public engine::Component {
public:
    Spawner() = default;

    /// Draws this run's template indices, starts dropping and returns the indices.
    std::vector<std::int32_t> Spawn();
    /// Places the recorded objects at once, kinematic (the replay moves them). An index
    /// outside the templates is skipped with a warning: the object keeps its number so
    /// the others still match their recorded names.
    void SpawnForReplay(const std::vector<std::int32_t>& ids);

    /// The indices of the current run.
    const std::vector<std::int32_t>& Ids() const { return _ids; }
    /// Number of templates to draw from.
    int TemplateCount() const { return static_cast<int>(_templates.size()); }

    // Scene data.
    /// "_zone": width and height of the drop area, centred on the spawner.
    glm::vec2 _zone{1.0f, 1.0f};
    /// "_templates": the (inactive) objects to copy; each has a rigid body.
    std::vector<engine::Handle<engine::GameObject>> _templates;
    /// "_minStartSpeed", "_maxStartSpeed": range of the initial downward speed.
    float _minStartSpeed = 0.0f;
    float _maxStartSpeed = 10.0f;
    /// "_amount": number of objects.
    int _amount = 10;
    /// "_minDelay", "_maxDelay": range of the pause after each object, seconds.
    float _minDelay = 0.0f;
    float _maxDelay = 1.0f;

private:
    engine::Routine Drop();
    engine::GameObject* MakeCopy(int templateIndex, int number, glm::vec3 position, float angle);

    std::vector<std::int32_t> _ids;
};
