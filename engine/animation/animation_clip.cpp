/*
 * Builds clips from JSON or from single curves and events, and samples them by curve index.
 * FromJson checks each entry through an AnimationFileReader and passes the results to AddCurve and
 * AddEvent, which keep the two rules players rely on: the length covers the last key of every
 * curve, and events stay in time order. Load puts file reading in front of that and supplies a
 * name where the file has none. EnsureQuaternionContinuity is a separate pass that edits rotation
 * keys in place, so it belongs after the curves are added.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/animation/animation_file.h"
#include "engine/core/reflection.h"

namespace engine {
namespace {

constexpr size_t MaxCurves = 4096;
// This cap holds for each curve's key list, not for the clip as a whole.
constexpr size_t MaxKeys = 1u << 20;
constexpr size_t MaxEvents = 1u << 16;

/// 0..3 for localRotation.x|y|z|w of a transform, else -1.
int RotationComponent(const CurveBinding& b) {
    if (b.Component != "Transform") return -1;
    // The match is exact, so Euler angle curves give -1 and are left alone by the continuity pass.
    static const std::array<const char*, 4> names{"localRotation.x", "localRotation.y", "localRotation.z",
                                                  "localRotation.w"};
    for (int i = 0; i < 4; ++i)
        if (b.Property == names[size_t(i)]) return i;
    return -1;
}

KeyInterpolation ReadInterpolation(const AnimationFileReader& r, const Json& j, const std::string& where) {
    const std::string mode = r.Text(j, where);
    if (mode == "linear") return KeyInterpolation::Linear;
    if (mode == "step") return KeyInterpolation::Step;
    if (mode == "smooth") return KeyInterpolation::Smooth;
    // Fail throws and never returns, which is why no value follows it.
    r.Fail(where, "unknown interpolation '" + mode + "' (linear, step or smooth)");
}

}  // namespace

void AnimationClip::AddCurve(CurveBinding binding, AnimationCurve curve) {
    // The end time must be read before the curve is moved away. The length starts at 0 and only
    // grows: curves ending at 1.5 and then 1 leave it at 1.5. Events do not extend it.
    _length = std::max(_length, curve.EndTime());
    _curves.push_back({std::move(binding), std::move(curve)});
}

void AnimationClip::AddEvent(AnimationEvent event) {
    // Finds the first event later than the new one. With events at 0.5, 1 and 2, another at 1 goes
    // to index 2, behind its equal.
    auto at = std::upper_bound(_events.begin(), _events.end(), event.Time,
                               [](float t, const AnimationEvent& e) { return t < e.Time; });
    _events.insert(at, std::move(event));
}

void AnimationClip::Sample(float time, std::span<float> values) const {
    // The shorter of the two lists decides; values beyond the last curve are left untouched.
    const size_t n = std::min(values.size(), _curves.size());
    for (size_t i = 0; i < n; ++i) values[i] = _curves[i].Curve.Evaluate(time);
}

void AnimationClip::EnsureQuaternionContinuity() {
    // The rotation curves of each object, by component (-1: that component is not animated).
    std::map<std::string, std::array<int, 4>> groups;
    for (size_t i = 0; i < _curves.size(); ++i) {
        const int c = RotationComponent(_curves[i].Binding);
        if (c < 0) continue;
        // An existing group is kept and only its slot is filled. If an object has two curves for
        // the same component, the later one takes the slot and the earlier is not adjusted.
        auto [it, fresh] = groups.try_emplace(_curves[i].Binding.Path, std::array<int, 4>{-1, -1, -1, -1});
        it->second[size_t(c)] = int(i);
    }
    for (auto& [path, members] : groups) {
        // Components without a curve are left out, of the dot product as well. The list is never
        // empty, because a group is made only when a curve is found for it.
        std::vector<AnimationCurve*> curves;
        for (int index : members)
            if (index >= 0) curves.push_back(&_curves[size_t(index)].Curve);
        // Keys must line up by index; if they do not, resample all at every key time.
        bool aligned = true;
        // A view into the first curve's keys; it is invalid once the resampling below replaces
        // that curve.
        const auto reference = curves[0]->Keys();
        for (AnimationCurve* c : curves) {
            auto keys = c->Keys();
            if (keys.size() != reference.size()) aligned = false;
            for (size_t k = 0; aligned && k < keys.size(); ++k)
                if (keys[k].Time != reference[k].Time) aligned = false;
        }
        if (!aligned) {
            // Keys at 0, 1 in one curve and 0, 0.5, 1 in another give all of them keys at 0, 0.5,
            // 1. The new keys are linear, so step or smooth shapes survive only as values at those
            // times.
            std::vector<float> times;
            for (AnimationCurve* c : curves)
                for (const Keyframe& k : c->Keys()) times.push_back(k.Time);
            std::sort(times.begin(), times.end());
            times.erase(std::unique(times.begin(), times.end()), times.end());
            for (AnimationCurve* c : curves) {
                std::vector<Keyframe> keys;
                keys.reserve(times.size());
                // Evaluate still needs the old keys, so the curve is replaced only once the new
                // list is complete.
                for (float t : times) keys.push_back({t, c->Evaluate(t), KeyInterpolation::Linear});
                *c = AnimationCurve(std::move(keys));
            }
        }
        const size_t count = curves[0]->Keys().size();
        // A quaternion and its negation are the same rotation, so flipping a key changes only the
        // path of the blend. Going forward matters, as each key is compared with its already
        // corrected predecessor: for a lone w curve of 1, -0.9, 0.8 the second key becomes 0.9,
        // and the third then stays.
        for (size_t k = 1; k < count; ++k) {
            float dot = 0;
            for (AnimationCurve* c : curves) dot += c->Keys()[k - 1].Value * c->Keys()[k].Value;
            if (dot < 0)
                for (AnimationCurve* c : curves) c->SetValue(k, -c->Keys()[k].Value);
        }
    }
}

// Every section is optional, and a null member counts as absent. The first bad entry throws, so no
// half-read clip is returned.
AnimationClip AnimationClip::FromJson(const Json& data, const std::string& source) {
    AnimationFileReader r(source);
    AnimationClip clip;
    if (!data.is_object()) r.Fail("", "a clip is an object");
    if (const Json* name = r.Member(data, "name", "name")) clip.Name = r.Text(*name, "name");
    if (const Json* wrap = r.Member(data, "wrap", "wrap")) {
        const std::string mode = r.Text(*wrap, "wrap");
        if (mode == "once") clip.Wrap = WrapMode::Once;
        else if (mode == "loop") clip.Wrap = WrapMode::Loop;
        else if (mode == "clamp") clip.Wrap = WrapMode::ClampForever;
        else r.Fail("wrap", "unknown wrap mode '" + mode + "' (once, loop or clamp)");
    }
    if (const Json* curves = r.Member(data, "curves", "curves")) {
        r.List(*curves, MaxCurves, "curves");
        for (size_t i = 0; i < curves->size(); ++i) {
            const std::string where = "curves[" + std::to_string(i) + "]";
            const Json& entry = (*curves)[i];
            CurveBinding binding;
            if (const Json* path = r.Member(entry, "path", where)) binding.Path = r.Text(*path, where + ".path");
            const Json* component = r.Member(entry, "component", where);
            const Json* property = r.Member(entry, "property", where);
            const Json* keys = r.Member(entry, "keys", where);
            if (!component || !property || !keys) r.Fail(where, "a curve needs component, property and keys");
            binding.Component = r.Text(*component, where + ".component");
            binding.Property = r.Text(*property, where + ".property");
            // The cap is checked before the reserve below, so an oversized list fails without
            // allocating for it.
            r.List(*keys, MaxKeys, where + ".keys");
            std::vector<Keyframe> frames;
            frames.reserve(keys->size());
            for (size_t k = 0; k < keys->size(); ++k) {
                const std::string at = where + ".keys[" + std::to_string(k) + "]";
                const Json& key = (*keys)[k];
                // [0.5, 2] is a linear key and [0.5, 2, "step"] holds its value; one or four
                // entries fail. Times need not ascend, since the curve sorts its keys.
                if (!key.is_array() || key.size() < 2 || key.size() > 3) r.Fail(at, "a key is [time, value] or [time, value, mode]");
                Keyframe frame{r.Number(key[0], at), r.Number(key[1], at), KeyInterpolation::Linear};
                if (key.size() == 3) frame.Interpolation = ReadInterpolation(r, key[2], at);
                frames.push_back(frame);
            }
            clip.AddCurve(std::move(binding), AnimationCurve(std::move(frames)));
        }
    }
    if (const Json* events = r.Member(data, "events", "events")) {
        r.List(*events, MaxEvents, "events");
        for (size_t i = 0; i < events->size(); ++i) {
            const std::string where = "events[" + std::to_string(i) + "]";
            const Json& entry = (*events)[i];
            const Json* time = r.Member(entry, "time", where);
            const Json* method = r.Member(entry, "method", where);
            if (!time || !method) r.Fail(where, "an event needs time and method");
            AnimationEvent event{r.Number(*time, where + ".time"), r.Text(*method, where + ".method"), {}};
            if (const Json* arg = r.Member(entry, "arg", where)) {
                // Anything but a text must be a number, so true or a list fails. Without an
                // argument the event keeps a default MethodArg.
                if (arg->is_string()) event.Arg = MethodArg(arg->get<std::string>());
                else event.Arg = MethodArg(r.Number(*arg, where + ".arg"));
            }
            clip.AddEvent(std::move(event));
        }
    }
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::string& path) {
    std::optional<Json> data = AnimationFileReader::ReadResource(path, ".anim.json");
    if (!data) return nullptr;
    auto clip = std::make_shared<AnimationClip>(FromJson(*data, path + ".anim.json"));
    // "Animations/Wave" gives "Wave". Without a slash the search yields npos, and adding 1 wraps
    // to 0, so the whole path becomes the name.
    if (clip->Name.empty()) clip->Name = path.substr(path.find_last_of('/') + 1);
    return clip;
}

}  // namespace engine
