/*
 * Builds an immutable state machine description from JSON, for Animator components to run. Load
 * reads the file and hands it to FromJson, which reads parameters first, then states, then the
 * default state and transitions, because the later sections name entries of the earlier ones and
 * are checked against them. Errors go to the reader's Fail together with the place in the data, so
 * a controller is returned only when every reference in it has resolved. The two Find methods
 * serve both this checking and the running Animator.
 */
#include "engine/animation/animator_controller.h"

#include "engine/animation/animation_file.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {

// Upper bounds handed to the reader's List check for each array; MaxConditions applies to each
// transition separately.
constexpr size_t MaxParameters = 256;
constexpr size_t MaxStates = 1024;
constexpr size_t MaxTransitions = 4096;
constexpr size_t MaxConditions = 64;

// Maps the file's spelling, which is case sensitive, to the enum. No return follows the last line,
// so this relies on Fail not returning.
ConditionMode ReadMode(const AnimationFileReader& r, const Json& j, const std::string& where) {
    const std::string mode = r.Text(j, where);
    if (mode == "if") return ConditionMode::If;
    if (mode == "ifNot") return ConditionMode::IfNot;
    if (mode == "greater") return ConditionMode::Greater;
    if (mode == "less") return ConditionMode::Less;
    if (mode == "equals") return ConditionMode::Equals;
    if (mode == "notEqual") return ConditionMode::NotEqual;
    r.Fail(where, "unknown condition mode '" + mode + "'");
}

}  // namespace

// Searches in list order and gives -1 for an unknown name. The index is what Animator keeps as its
// state, so it is valid only for this controller.
int AnimatorController::FindState(const std::string& name) const {
    for (size_t i = 0; i < States.size(); ++i)
        if (States[i].Name == name) return int(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
    for (size_t i = 0; i < Parameters.size(); ++i)
        if (Parameters[i].Name == name) return int(i);
    return -1;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const Json& data, const std::string& source) {
    AnimationFileReader r(source);
    auto controller = std::make_shared<AnimatorController>();
    if (!data.is_object()) r.Fail("", "a controller is an object");

    if (const Json* list = r.Member(data, "parameters", "parameters")) {
        r.List(*list, MaxParameters, "parameters");
        for (size_t i = 0; i < list->size(); ++i) {
            // Names the entry in error messages; a bad default in the third parameter is reported
            // at "parameters[2].default".
            const std::string where = "parameters[" + std::to_string(i) + "]";
            const Json& entry = (*list)[i];
            const Json* name = r.Member(entry, "name", where);
            const Json* type = r.Member(entry, "type", where);
            if (!name || !type) r.Fail(where, "a parameter needs name and type");
            AnimatorParameter p;
            p.Name = r.Text(*name, where + ".name");
            const std::string kind = r.Text(*type, where + ".type");
            // Optional: without it the parameter keeps the struct's own default. For a trigger it
            // is not used, since triggers start unset.
            const Json* value = r.Member(entry, "default", where);
            if (kind == "float") {
                p.Type = AnimatorParameterType::Float;
                if (value) p.DefaultFloat = r.Number(*value, where + ".default");
            } else if (kind == "bool") {
                p.Type = AnimatorParameterType::Bool;
                if (value) p.DefaultBool = r.Flag(*value, where + ".default");
            } else if (kind == "trigger") {
                p.Type = AnimatorParameterType::Trigger;
            } else {
                r.Fail(where + ".type", "unknown parameter type '" + kind + "' (float, bool or trigger)");
            }
            // Lookups by name return the first match, so a second parameter with the same name
            // could not be reached. The check comes before the push, or the entry would find
            // itself.
            if (controller->FindParameter(p.Name) >= 0) r.Fail(where, "parameter '" + p.Name + "' appears twice");
            controller->Parameters.push_back(std::move(p));
        }
    }

    const Json* states = r.Member(data, "states", "states");
    // Parameters, transitions and the default may be left out, but not the states.
    if (!states) r.Fail("states", "a controller needs states");
    r.List(*states, MaxStates, "states");
    for (size_t i = 0; i < states->size(); ++i) {
        const std::string where = "states[" + std::to_string(i) + "]";
        const Json& entry = (*states)[i];
        const Json* name = r.Member(entry, "name", where);
        if (!name) r.Fail(where, "a state needs a name");
        AnimatorStateDef state;
        state.Name = r.Text(*name, where + ".name");
        if (controller->FindState(state.Name) >= 0) r.Fail(where, "state '" + state.Name + "' appears twice");
        if (const Json* speed = r.Member(entry, "speed", where)) state.Speed = r.Number(*speed, where + ".speed");
        if (const Json* clip = r.Member(entry, "clip", where)) {
            // A string is the resource path of a clip file; anything else is read as a clip
            // written in place, with its position added to the source name for error messages.
            // Without the key the clip stays null, and Animator then counts one second as the
            // state's length.
            if (clip->is_string()) {
                const std::string path = clip->get<std::string>();
                state.Clip = AnimationClip::Load(path);
                if (!state.Clip) r.Fail(where + ".clip", "no clip file '" + path + ".anim.json'");
            } else {
                state.Clip = std::make_shared<const AnimationClip>(AnimationClip::FromJson(*clip, source + " " + where + ".clip"));
            }
        }
        controller->States.push_back(std::move(state));
    }

    // May be left out: DefaultState is then empty and Animator starts in the first state of the
    // list.
    if (const Json* initial = r.Member(data, "default", "default")) {
        controller->DefaultState = r.Text(*initial, "default");
        if (controller->FindState(controller->DefaultState) < 0)
            r.Fail("default", "no state '" + controller->DefaultState + "'");
    }

    if (const Json* list = r.Member(data, "transitions", "transitions")) {
        r.List(*list, MaxTransitions, "transitions");
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string where = "transitions[" + std::to_string(i) + "]";
            const Json& entry = (*list)[i];
            AnimatorTransition t;
            // Without this key From stays empty, which Animator::FindTransition takes as "from any
            // state".
            if (const Json* from = r.Member(entry, "from", where)) {
                t.From = r.Text(*from, where + ".from");
                if (controller->FindState(t.From) < 0) r.Fail(where + ".from", "no state '" + t.From + "'");
            }
            const Json* to = r.Member(entry, "to", where);
            if (!to) r.Fail(where, "a transition needs a target state");
            t.To = r.Text(*to, where + ".to");
            if (controller->FindState(t.To) < 0) r.Fail(where + ".to", "no state '" + t.To + "'");
            if (const Json* d = r.Member(entry, "duration", where)) t.Duration = r.Number(*d, where + ".duration");
            // The key's presence switches the exit time on, not its value, so a transition without
            // it can be taken at any moment its conditions hold.
            if (const Json* exit = r.Member(entry, "exitTime", where)) {
                t.HasExitTime = true;
                t.ExitTime = r.Number(*exit, where + ".exitTime");
            }
            // All listed conditions must hold together; alternatives need separate transitions to
            // the same target.
            if (const Json* conditions = r.Member(entry, "conditions", where)) {
                r.List(*conditions, MaxConditions, where + ".conditions");
                for (size_t k = 0; k < conditions->size(); ++k) {
                    const std::string at = where + ".conditions[" + std::to_string(k) + "]";
                    const Json& c = (*conditions)[k];
                    const Json* parameter = r.Member(c, "parameter", at);
                    const Json* mode = r.Member(c, "mode", at);
                    if (!parameter || !mode) r.Fail(at, "a condition needs parameter and mode");
                    AnimatorCondition condition;
                    condition.Parameter = r.Text(*parameter, at + ".parameter");
                    // Checked here because Animator::Holds treats an unknown parameter as a
                    // condition that fails, so a misspelt name would silently block the
                    // transition.
                    if (controller->FindParameter(condition.Parameter) < 0)
                        r.Fail(at + ".parameter", "no parameter '" + condition.Parameter + "'");
                    condition.Mode = ReadMode(r, *mode, at + ".mode");
                    // Only the comparing modes read the threshold; "if" and "ifNot" ignore it.
                    if (const Json* threshold = r.Member(c, "threshold", at))
                        condition.Threshold = r.Number(*threshold, at + ".threshold");
                    t.Conditions.push_back(std::move(condition));
                }
            }
            controller->Transitions.push_back(std::move(t));
        }
    }
    return controller;
}

// Null means that no data was found for the path. Bad content is reported through Fail in FromJson
// instead, so callers have two outcomes to handle, as Animator::OnCreate does.
std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    std::optional<Json> data = AnimationFileReader::ReadResource(path, ".controller.json");
    if (!data) return nullptr;
    return FromJson(*data, path + ".controller.json");
}

}  // namespace engine
