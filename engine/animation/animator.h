#pragma once
// The animation state machine component: plays the states of a controller, moving
// between them as named parameters change, optionally moving its object by the
// motion its clips give the object itself (root motion).

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator_controller.h"
#include "engine/animation/playhead.h"
#include "engine/animation/property_bindings.h"
#include "engine/core/component.h"

namespace engine {

/// Runs an AnimatorController on its object. Every frame (after the frame step, in game
/// time) it takes the first transition whose conditions hold, blends into its target
/// over the transition's duration, samples the clips and fires their events (methods by
/// name on this object's components). Triggers stay set until a transition uses them.
/// States whose clip does not loop hold their last pose.
///
/// With ApplyRootMotion, the clips' curves of this object's own local position and
/// rotation are not written; instead the object moves by how much they change each
/// frame, turned into the object's current facing, so a walk cycle walks it forward.
class Animator : public Component {
public:
    /// Resource path of the controller file (.controller.json), loaded on creation.
    std::string Controller;
    /// Moves the object by its clips' own motion instead of setting its position.
    bool ApplyRootMotion = false;
    /// Multiplies the playing speed of every state.
    float Speed = 1.0f;

    /// Uses `controller` from its default state with parameters at their defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* GetController() const { return _controller.get(); }

    /// Setters and getters by parameter name; an unknown name (or a parameter of another
    /// type) logs a warning and reads false or 0.
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);

    /// Switches to `state` at once (no blend) at `normalizedTime`, firing no events.
    void Play(const std::string& state, float normalizedTime = 0.0f);
    /// Advances by `seconds` of game time now; 0 evaluates the transitions and shows the
    /// pose at once. The animation system calls it every frame.
    void Update(float seconds);

    /// The playing state's name (empty without a controller).
    const std::string& CurrentState() const;
    /// Time in the playing state over its clip's length; loops count on (1.5 is halfway
    /// through the second pass).
    float CurrentNormalizedTime() const { return NormalizedTime(_current); }
    bool IsInTransition() const { return _next.state >= 0; }
    /// The state being blended into (empty outside a transition).
    const std::string& NextState() const;

    /// World movement and turn that root motion gave the object in the last update.
    glm::vec3 DeltaPosition() const { return _deltaPosition; }
    glm::quat DeltaRotation() const { return _deltaRotation; }

    /// Finds the animated properties again (after objects below were added or renamed).
    void Rebind() { _bound = false; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Layer {
        int state = -1;
        Playhead head;
        int loops = 0;
    };
    /// Per state: the table slot of each of its clip's curves, and which curves move the root.
    struct StateSlots {
        std::vector<int> slots;
        std::array<int, 3> rootPosition{-1, -1, -1};
        std::array<int, 4> rootRotation{-1, -1, -1, -1};
    };

    int Parameter(const std::string& name, bool wantFloat) const;
    void Bind();
    int FindTransition() const;
    bool Holds(const AnimatorCondition& condition) const;
    float NormalizedTime(const Layer& layer) const;
    /// Where in its clip a layer's pose is.
    float SampleTime(const Layer& layer) const;
    PlayheadStep Advance(Layer& layer, float seconds);
    void SampleInto(const Layer& layer, float time, std::vector<float>& values, std::vector<uint8_t>& written) const;
    glm::vec3 RootPosition(int state, float time) const;
    glm::quat RootRotation(int state, float time) const;
    void RootDelta(const Layer& layer, float from, const PlayheadStep& step, glm::vec3& move, glm::quat& turn) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<float> _floats;
    std::vector<uint8_t> _bools;
    Layer _current;
    Layer _next;
    float _transitionElapsed = 0.0f;
    float _transitionDuration = 0.0f;

    bool _bound = false;
    PropertyBindings _bindings;
    std::vector<StateSlots> _stateSlots;
    std::vector<float> _values, _blend;
    std::vector<uint8_t> _written, _blendWritten;
    glm::vec3 _deltaPosition{0.0f};
    glm::quat _deltaRotation{1, 0, 0, 0};
    /// Bumped by Play and SetController, so that events firing in an update notice a
    /// callee that switched the machine and stop.
    uint64_t _version = 0;
};

}  // namespace engine
