#pragma once
// The design of an animation state machine: parameters, states playing clips, and
// transitions guarded by conditions on the parameters.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };

/// A named input of the machine. A trigger is a bool that a transition using it resets.
struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.0f;
    bool DefaultBool = false;
};

enum class ConditionMode {
    If,        ///< bool or trigger is set
    IfNot,     ///< bool is clear
    Greater,   ///< float > Threshold
    Less,      ///< float < Threshold
    Equals,    ///< float == Threshold
    NotEqual,  ///< float != Threshold
};

struct AnimatorCondition {
    std::string Parameter;
    ConditionMode Mode = ConditionMode::If;
    float Threshold = 0.0f;
};

/// A way from one state (or, with an empty From, from any state but the target) to
/// another, taken when all its conditions hold and, with HasExitTime, once the source
/// state's normalised time has reached ExitTime. The two states blend over Duration seconds.
struct AnimatorTransition {
    std::string From;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.0f;
    float Duration = 0.25f;
};

/// A state plays one clip (none: holds the pose) at a speed; the clip's wrap mode says
/// whether it loops.
struct AnimatorStateDef {
    std::string Name;
    std::shared_ptr<const AnimationClip> Clip;
    float Speed = 1.0f;
};

/// States, transitions and parameters; shared by every Animator that uses it.
struct AnimatorController {
    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorStateDef> States;
    /// Checked in order; transitions from any state come before the current state's own.
    std::vector<AnimatorTransition> Transitions;
    /// The state entered first (empty: the first state).
    std::string DefaultState;

    /// Index of state `name`, or -1.
    int FindState(const std::string& name) const;
    /// Index of parameter `name`, or -1.
    int FindParameter(const std::string& name) const;

    /// A controller from its file form; throws AnimationDataError naming `source`:
    ///   { "parameters": [ { "name": "Walk", "type": "bool" | "float" | "trigger", "default": 0 } ],
    ///     "states": [ { "name": "Idle", "clip": CLIP or "Animations/Idle", "speed": 1 } ],
    ///     "default": "Idle",
    ///     "transitions": [ { "from": "Idle" (absent: any state), "to": "Walk", "duration": 0.25,
    ///                        "exitTime": 0.9 (absent: none),
    ///                        "conditions": [ { "parameter": "Walk", "mode": "if" | "ifNot" |
    ///                                          "greater" | "less" | "equals" | "notEqual",
    ///                                          "threshold": 0 } ] } ] }
    /// where CLIP is a clip in the form of AnimationClip::FromJson, and a text names a clip file.
    static std::shared_ptr<const AnimatorController> FromJson(const Json& data, const std::string& source);
    /// The controller at resource path `path` (assets/<path>.controller.json); null when
    /// there is none, AnimationDataError when it is malformed.
    static std::shared_ptr<const AnimatorController> Load(const std::string& path);
};

}  // namespace engine
