#pragma once
// The scene's named burst effects, looked up by name from anywhere in the run.

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "gameplay/effects/particle_element.h"

/// On creation it registers every active ParticleElement below its object under the
/// lower-case form of the element's object name, replacing whatever an earlier scene
/// registered. Names in the game: "Blood", "Crash", "Dust", "WheelDust", "FireWorks".
class ParticlesManager : public engine::Component {
public:
    /// The effect registered under the lower-case form of `particleName`, or null
    /// (a destroyed effect counts as absent; callers then skip the burst).
    static ParticleElement* Get(std::string_view particleName);
    /// The first manager made while none was alive, or null.
    static ParticlesManager* Instance();

protected:
    void OnCreate() override;
};
