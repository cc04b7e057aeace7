/*
 * Runs a state machine over animation clips and writes the blended pose to the object.
 * SetController resets parameters and playheads, and the setters change values that the next
 * Update reads. Update keeps a fixed order: bind if needed, take at most one transition, advance
 * the playheads, sample and blend into slot buffers, apply the pose, add root motion, and last
 * send clip events. Bind builds the table that links each state's curves to those buffers, so it
 * must match the current controller. Event receivers may switch the machine or destroy the
 * component, so Update checks for both after each one.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/animation/animation_system.h"
#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace engine {
namespace {

// CurrentState and NextState return references, so their "no state" answer has to be an object
// that outlives the call.
const std::string NoState;

/// Non-looping states hold their last pose rather than stop.
WrapMode StateWrap(const AnimationClip& clip) { return clip.Wrap == WrapMode::Loop ? WrapMode::Loop : WrapMode::ClampForever; }

}  // namespace

// A controller set in code before creation wins over the file name. A missing file or bad data is
// logged and leaves the component without a controller, in which case Update returns at once.
void Animator::OnCreate() {
    if (Controller.empty() || _controller) return;
    try {
        auto controller = AnimatorController::Load(Controller);
        if (!controller) {
            Log::Error("Animator: no controller file '" + Controller + ".controller.json'", this);
            return;
        }
        SetController(std::move(controller));
    } catch (const AnimationDataError& error) {
        Log::Exception(error, this);
    }
}

void Animator::OnEnable() { AnimationSystem::Register(*this); }

void Animator::OnDisable() { AnimationSystem::Unregister(*this); }

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    _controller = std::move(controller);
    ++_version;
    // Slots and buffers were sized for the previous controller's states, so the next Update has to
    // bind again before it samples.
    _bound = false;
    _floats.clear();
    _bools.clear();
    _current = {};
    _next = {};
    _deltaPosition = glm::vec3(0.0f);
    _deltaRotation = glm::quat(1, 0, 0, 0);
    if (!_controller) return;
    // Both arrays get an entry for every parameter, whatever its type, so one parameter index fits
    // either. Triggers start unset.
    for (const AnimatorParameter& p : _controller->Parameters) {
        _floats.push_back(p.DefaultFloat);
        _bools.push_back(p.Type == AnimatorParameterType::Bool && p.DefaultBool ? 1 : 0);
    }
    // Without a default name the first state plays; max also turns a failed lookup (-1) into state
    // 0.
    if (!_controller->States.empty())
        _current.state = _controller->DefaultState.empty() ? 0 : std::max(0, _controller->FindState(_controller->DefaultState));
}

// Finds the index for the setters and getters, or gives -1 after a warning. Only float against
// non-float is told apart, so bools and triggers are interchangeable here: SetTrigger works on a
// bool parameter, and GetBool reads a trigger.
int Animator::Parameter(const std::string& name, bool wantFloat) const {
    const int index = _controller ? _controller->FindParameter(name) : -1;
    if (index < 0) {
        Log::Warning("Animator: no parameter '" + name + "'", this);
        return -1;
    }
    const bool isFloat = _controller->Parameters[size_t(index)].Type == AnimatorParameterType::Float;
    if (isFloat != wantFloat) {
        Log::Warning("Animator: parameter '" + name + "' is of another type", this);
        return -1;
    }
    return index;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (int i = Parameter(name, false); i >= 0) _bools[size_t(i)] = value ? 1 : 0;
}

bool Animator::GetBool(const std::string& name) const {
    const int i = Parameter(name, false);
    return i >= 0 && _bools[size_t(i)];
}

void Animator::SetFloat(const std::string& name, float value) {
    if (int i = Parameter(name, true); i >= 0) _floats[size_t(i)] = value;
}

float Animator::GetFloat(const std::string& name) const {
    const int i = Parameter(name, true);
    return i >= 0 ? _floats[size_t(i)] : 0.0f;
}

void Animator::SetTrigger(const std::string& name) { SetBool(name, true); }

void Animator::ResetTrigger(const std::string& name) { SetBool(name, false); }

const std::string& Animator::CurrentState() const {
    return _controller && _current.state >= 0 ? _controller->States[size_t(_current.state)].Name : NoState;
}

const std::string& Animator::NextState() const {
    return _controller && _next.state >= 0 ? _controller->States[size_t(_next.state)].Name : NoState;
}

void Animator::Play(const std::string& state, float normalizedTime) {
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        Log::Warning("Animator: no state '" + state + "'", this);
        return;
    }
    const auto& clip = _controller->States[size_t(index)].Clip;
    const float length = clip ? clip->Length() : 1.0f;
    // Splits the time into whole passes and a rest: 1.5 on a looping 2 second clip gives whole =
    // 1, a playhead at 1.0 second and loops = 1, which NormalizedTime turns back into 1.5.
    const float whole = std::floor(std::max(0.0f, normalizedTime));
    _current = {};
    _current.state = index;
    _current.head.Time = (std::max(0.0f, normalizedTime) - whole) * length;
    // The cap keeps the conversion to int in range.
    _current.loops = int(std::min(whole, 1e6f));
    _next = {};
    // Lets an Update that is sending events right now see that its layers were replaced.
    ++_version;
}

// Update reads this before Advance moves the playhead; the result is the start point from which
// RootDelta measures the step.
float Animator::SampleTime(const Layer& layer) const {
    const auto& clip = _controller->States[size_t(layer.state)].Clip;
    if (!clip || clip->Length() <= 0) return 0.0f;
    return clip->Wrap == WrapMode::Loop ? std::fmod(layer.head.Time, clip->Length())
                                        : std::min(layer.head.Time, clip->Length());
}

float Animator::NormalizedTime(const Layer& layer) const {
    if (!_controller || layer.state < 0) return 0.0f;
    const auto& clip = _controller->States[size_t(layer.state)].Clip;
    // A state without a clip counts one second as its length.
    const float length = clip ? clip->Length() : 1.0f;
    // A clip of no length counts as played through once, which also keeps the division below from
    // dividing by zero.
    if (length <= 0) return 1.0f;
    return (float(layer.loops) * length + layer.head.Time) / length;
}

bool Animator::Holds(const AnimatorCondition& condition) const {
    const int i = _controller->FindParameter(condition.Parameter);
    if (i < 0) return false;
    // Reading both values is in range for every parameter type; the mode decides which of them
    // counts.
    const float f = _floats[size_t(i)];
    const bool b = _bools[size_t(i)] != 0;
    switch (condition.Mode) {
        case ConditionMode::If: return b;
        case ConditionMode::IfNot: return !b;
        case ConditionMode::Greater: return f > condition.Threshold;
        case ConditionMode::Less: return f < condition.Threshold;
        case ConditionMode::Equals: return f == condition.Threshold;
        case ConditionMode::NotEqual: return f != condition.Threshold;
    }
    return false;
}

// Returns the index of the first transition that may be taken, or -1. Transitions from any state
// are tried before the current state's own, and within each group the controller's order decides,
// so reordering the list changes behaviour.
int Animator::FindTransition() const {
    const std::string& current = CurrentState();
    const float normalized = CurrentNormalizedTime();
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < _controller->Transitions.size(); ++i) {
            const AnimatorTransition& t = _controller->Transitions[i];
            const bool fromAny = t.From.empty();
            // Skipping a target that is already playing keeps a from-any transition from
            // restarting its state on every update while its conditions hold.
            if (pass == 0 && (!fromAny || t.To == current)) continue;  // first: from any state but to itself
            if (pass == 1 && (fromAny || t.From != current)) continue;  // then: the current state's own
            // The time counts on over loops, so the exit time is a threshold, not a point in each
            // pass: with 0.9, a state at 0.95 may leave, and so may one at 2.1.
            if (t.HasExitTime && normalized < t.ExitTime) continue;
            // With no conditions all_of is true, so such a transition is taken as soon as its exit
            // time allows, or at once if it has none.
            if (std::all_of(t.Conditions.begin(), t.Conditions.end(), [this](auto& c) { return Holds(c); }))
                return int(i);
        }
    }
    return -1;
}

// Builds the shared slot table. If two states both animate one property, their curves get the same
// slot, which is what lets Update blend them value by value; a property found in one clip alone
// still has its own slot.
void Animator::Bind() {
    // One slot per distinct property over all states' clips.
    std::vector<CurveBinding> table;
    std::map<std::tuple<std::string, std::string, std::string>, int> index;
    _stateSlots.assign(_controller->States.size(), {});
    for (size_t s = 0; s < _controller->States.size(); ++s) {
        const auto& clip = _controller->States[s].Clip;
        if (!clip) continue;
        for (const ClipCurve& c : clip->Curves()) {
            auto key = std::make_tuple(c.Binding.Path, c.Binding.Component, c.Binding.Property);
            // The table's size before the push is the index the new binding is about to get; for a
            // known key the stored slot comes back and the table stays as it is.
            auto [it, fresh] = index.try_emplace(key, int(table.size()));
            if (fresh) table.push_back(c.Binding);
            _stateSlots[s].slots.push_back(it->second);
        }
    }
    _bindings.Bind(Owner(), table);
    // The root's slots are known only after the bindings are made, hence this second pass. It
    // stores curve indices, not slots, because RootPosition and RootRotation evaluate the clip's
    // curves directly.
    for (size_t s = 0; s < _stateSlots.size(); ++s) {
        StateSlots& slots = _stateSlots[s];
        for (size_t i = 0; i < slots.slots.size(); ++i) {
            for (int c = 0; c < 3; ++c)
                if (_bindings.RootPositionSlots()[size_t(c)] == slots.slots[i]) slots.rootPosition[size_t(c)] = int(i);
            for (int c = 0; c < 4; ++c)
                if (_bindings.RootRotationSlots()[size_t(c)] == slots.slots[i]) slots.rootRotation[size_t(c)] = int(i);
        }
    }
    _values.assign(table.size(), 0.0f);
    _blend.assign(table.size(), 0.0f);
    _written.assign(table.size(), 0);
    _blendWritten.assign(table.size(), 0);
    _bound = true;
}

PlayheadStep Animator::Advance(Layer& layer, float seconds) {
    const AnimatorStateDef& def = _controller->States[size_t(layer.state)];
    const float delta = seconds * def.Speed;
    if (!def.Clip) {
        // Without a clip there is nothing to wrap, so time just adds up, and a negative state
        // speed cannot turn it back.
        layer.head.Time += std::max(0.0f, delta);
        return {};
    }
    PlayheadStep step = AdvancePlayhead(*def.Clip, StateWrap(*def.Clip), layer.head, delta);
    // Counting the wraps lets NormalizedTime go on past 1 while a clip loops.
    layer.loops += step.Wraps;
    return step;
}

// Touches only the slots this state's clip drives. Other slots keep values from earlier updates,
// so a reader must check the written flag first.
void Animator::SampleInto(const Layer& layer, float time, std::vector<float>& values,
                          std::vector<uint8_t>& written) const {
    const auto& clip = _controller->States[size_t(layer.state)].Clip;
    if (!clip) return;
    const auto& curves = clip->Curves();
    const auto& slots = _stateSlots[size_t(layer.state)].slots;
    for (size_t i = 0; i < curves.size(); ++i) {
        values[size_t(slots[i])] = curves[i].Curve.Evaluate(time);
        written[size_t(slots[i])] = 1;
    }
}

// An axis without a curve reads 0 at every time, so it adds nothing to the differences RootDelta
// takes. A state without a clip has no root curves, so the clip is not touched for it.
glm::vec3 Animator::RootPosition(int state, float time) const {
    const auto& clip = _controller->States[size_t(state)].Clip;
    const auto& root = _stateSlots[size_t(state)].rootPosition;
    glm::vec3 p{0.0f};
    for (int c = 0; c < 3; ++c)
        if (root[size_t(c)] >= 0) p[c] = clip->Curves()[size_t(root[size_t(c)])].Curve.Evaluate(time);
    return p;
}

glm::quat Animator::RootRotation(int state, float time) const {
    const auto& clip = _controller->States[size_t(state)].Clip;
    const auto& root = _stateSlots[size_t(state)].rootRotation;
    float q[4] = {0, 0, 0, 1};
    for (int c = 0; c < 4; ++c)
        if (root[size_t(c)] >= 0) q[c] = clip->Curves()[size_t(root[size_t(c)])].Curve.Evaluate(time);
    // The array holds x, y, z, w, but the glm constructor takes w first. Since the four curves are
    // evaluated one by one, the result need not have unit length and is normalized; one close to
    // zero becomes the identity.
    const glm::quat r(q[3], q[0], q[1], q[2]);
    const float length = glm::length(r);
    return length > 1e-6f ? r / length : glm::quat(1, 0, 0, 0);
}

void Animator::RootDelta(const Layer& layer, float from, const PlayheadStep& step, glm::vec3& move,
                         glm::quat& turn) const {
    move = glm::vec3(0.0f);
    turn = glm::quat(1, 0, 0, 0);
    const auto& clip = _controller->States[size_t(layer.state)].Clip;
    if (!clip) return;
    const float to = step.SampleTime;
    const int s = layer.state;
    if (step.Wraps == 0) {
        move = RootPosition(s, to) - RootPosition(s, from);
        // Relative to the starting rotation, so it can be multiplied onto whatever rotation the
        // object has.
        turn = glm::inverse(RootRotation(s, from)) * RootRotation(s, to);
        return;
    }
    // Across the loop's end: the rest of this pass, whole passes, then the new pass so far.
    const float end = clip->Length();
    const glm::vec3 pass = RootPosition(s, end) - RootPosition(s, 0);
    const glm::quat passTurn = glm::inverse(RootRotation(s, 0)) * RootRotation(s, end);
    // With a curve going evenly from 0 to 2, a step from 1.8 to 0.3 over one wrap gives 0.2 + 0 +
    // 0.3 = 0.5; with two wraps a whole pass is added and it gives 2.5.
    move = RootPosition(s, end) - RootPosition(s, from) + float(step.Wraps - 1) * pass + RootPosition(s, to) -
           RootPosition(s, 0);
    // The same three parts as for the move, but chained by multiplication, where the order
    // matters: each turn applies in the frame the previous one left.
    turn = glm::inverse(RootRotation(s, from)) * RootRotation(s, end);
    for (int i = 1; i < step.Wraps; ++i) turn = turn * passTurn;
    turn = turn * glm::inverse(RootRotation(s, 0)) * RootRotation(s, to);
}

void Animator::Update(float seconds) {
    if (!_controller || _current.state < 0) return;
    if (!_bound) Bind();
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0.0f;
    // Scaling here slows or stops transitions along with the clips. A state's own speed is applied
    // later, in Advance, and does not change how long a blend takes.
    seconds *= std::max(0.0f, Speed);

    // No search runs during a blend, so a transition cannot be interrupted by another, and a
    // trigger set meanwhile waits until it ends.
    if (_next.state < 0) {
        const int found = FindTransition();
        if (found >= 0) {
            const AnimatorTransition& t = _controller->Transitions[size_t(found)];
            // Only the transition that was taken uses up its triggers; bool parameters keep their
            // value.
            for (const AnimatorCondition& c : t.Conditions) {
                const int p = _controller->FindParameter(c.Parameter);
                if (p >= 0 && _controller->Parameters[size_t(p)].Type == AnimatorParameterType::Trigger)
                    _bools[size_t(p)] = 0;
            }
            Layer target;
            target.state = _controller->FindState(t.To);
            // Only durations above zero start a blend, which keeps the division for the weight
            // below valid.
            if (t.Duration > 0) {
                _next = target;
                _transitionElapsed = 0.0f;
                _transitionDuration = t.Duration;
            } else {
                _current = target;
            }
        }
    }

    // Must be read before Advance, which moves the playhead.
    const float currentFrom = SampleTime(_current);
    const PlayheadStep currentStep = Advance(_current, seconds);
    PlayheadStep nextStep;
    float nextFrom = 0.0f;
    float weight = 0.0f;
    if (_next.state >= 0) {
        nextFrom = SampleTime(_next);
        nextStep = Advance(_next, seconds);
        _transitionElapsed += seconds;
        // For a duration of 0.25 and steps of 0.1 the weight runs 0.4, 0.8, 1; the clamp absorbs
        // the overshoot of the last step.
        weight = std::clamp(_transitionElapsed / _transitionDuration, 0.0f, 1.0f);
    }

    // The pose: the current state, blended toward the next one by the transition's progress.
    std::fill(_written.begin(), _written.end(), uint8_t(0));
    SampleInto(_current, currentStep.SampleTime, _values, _written);
    if (_next.state >= 0) {
        std::fill(_blendWritten.begin(), _blendWritten.end(), uint8_t(0));
        SampleInto(_next, nextStep.SampleTime, _blend, _blendWritten);
        for (size_t i = 0; i < _values.size(); ++i) {
            if (!_blendWritten[i]) continue;
            // A slot that only the next state drives takes its value in full at once, as there is
            // nothing to blend from. One that only the current state drives was skipped above and
            // keeps its value.
            _values[i] = _written[i] ? _values[i] + (_blend[i] - _values[i]) * weight : _blend[i];
            _written[i] = 1;
        }
    }
    _bindings.Apply(_values, _written, ApplyRootMotion);

    // Cleared on every update, so the getters report no motion when root motion is off.
    _deltaPosition = glm::vec3(0.0f);
    _deltaRotation = glm::quat(1, 0, 0, 0);
    if (ApplyRootMotion) {
        glm::vec3 move;
        glm::quat turn;
        RootDelta(_current, currentFrom, currentStep, move, turn);
        if (_next.state >= 0) {
            glm::vec3 nextMove;
            glm::quat nextTurn;
            RootDelta(_next, nextFrom, nextStep, nextMove, nextTurn);
            move += (nextMove - move) * weight;
            turn = glm::slerp(turn, nextTurn, weight);
        }
        Transform& transform = GetTransform();
        // The clip's motion is in the object's own axes: after a quarter turn about y, a move of
        // (0, 0, 1) becomes (1, 0, 0). This uses the facing from before this update's turn, so it
        // has to come before SetRotation.
        _deltaPosition = transform.Rotation() * move;
        _deltaRotation = turn;
        transform.SetPosition(transform.Position() + _deltaPosition);
        transform.SetRotation(transform.Rotation() * turn);
    }

    // Events of both blended states, then the end of a finished transition.
    const Handle<Animator> self(this);
    const uint64_t version = _version;
    auto fire = [&](const Layer& layer, const PlayheadStep& step) {
        const auto clip = _controller->States[size_t(layer.state)].Clip;  // kept alive through the calls
        for (int e : step.Events) {
            const AnimationEvent& event = clip->Events()[size_t(e)];
            if (Owner().SendMessage(event.Method, event.Arg) == 0)
                Log::Error("AnimationEvent '" + event.Method + "' on '" + ObjectName() + "' has no receiver", this);
            // The handle is tested first, because after destruction no member may be read. A
            // changed version means Play or SetController ran, and the caller then returns without
            // touching the new state.
            if (!self || IsDestroying() || _version != version) return false;
        }
        return true;
    };
    const Layer next = _next;
    if (!fire(_current, currentStep)) return;
    if (next.state >= 0 && !fire(next, nextStep)) return;
    // Done after the events, so receivers still see the transition running. The next layer moves
    // over whole, with its playhead and loop count, and its state plays on from where the blend
    // left it.
    if (_next.state >= 0 && _transitionElapsed >= _transitionDuration) {
        _current = _next;
        _next = {};
    }
}

}  // namespace engine
