#pragma once
// A turret that aims at the doll and fires its arrows one by one after launch.

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class Arrow;

/// Loads _shoots arrows on its bow ("arrow1", ...); after launch fires one every
/// _shootFrequency seconds, but only while the doll is within _radius, turning toward
/// the doll when _autoAim is set. Outside a run its arrows stay loaded and inert.
class BowTurrel : public engine::Component {
public:
    BowTurrel() = default;

    /// Handler of the run's launch: starts the firing.
    void OnStartFlingout();

    /// Index of the next arrow to fire.
    int NextArrow() const { return _index; }
    const std::vector<engine::Handle<Arrow>>& Arrows() const { return _arrows; }

    // Scene data.
    /// "_arrowTemplate": the (inactive) object each arrow is a copy of.
    engine::Handle<engine::GameObject> _arrowTemplate;
    /// "_arrowTransform": where a loaded arrow sits on the bow.
    engine::Handle<engine::GameObject> _arrowTransform;
    /// "_shoots": number of arrows.
    int _shoots = 5;
    /// "_shootFrequency": seconds before each shot.
    float _shootFrequency = 2.0f;
    /// "_radius": range.
    float _radius = 10.0f;
    /// "_autoAim": turn toward the doll.
    bool _autoAim = true;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Routine Fire();

    std::vector<engine::Handle<Arrow>> _arrows;
    int _index = 0;
    bool _inRadius = false;
    engine::Subscription _startFlingout;
};
