/*
 * Turns clock steps into values: Advance uses up the delay, starts the tween once, adds to
 * `elapsed` and hands over to ApplyAt during the run or to Finish at its end. Both work out an
 * eased share and a cycle count, and the subclass's Apply writes the value from them. User actions
 * run in between and may kill the tween or destroy its target, so Start and Finish test for that
 * after them. The handle's setters edit the same shared core and leave a dead one alone.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"
#include "engine/core/world.h"
#include "engine/tween/tween_manager.h"

namespace engine {
namespace detail {

void TweenCore::Advance(double delta) {
    if (!alive) return;
    if (!started) {
        delayElapsed += delta;
        if (delayElapsed < delay) return;
        // Time past the delay counts towards the run: 0.48 s waited of a 0.5 s delay plus a 0.05 s
        // step leaves 0.03 s.
        delta = delayElapsed - delay;
        if (!Start()) return;
    }
    elapsed += delta;
    // Durations are floats and clocks add up doubles: a millionth of a second of slack
    // keeps a 0.2 s tween from lasting one step more than ten 0.02 s steps.
    constexpr double slack = 1e-6;
    if (loops >= 0 && elapsed + slack >= static_cast<double>(duration) * loops) {
        Finish();
        return;
    }
    ApplyAt(elapsed);
    if (actions) RunUpdate();
}

bool TweenCore::Start() {
    // Set before Begin and the action, so a Complete called from the start action goes straight to
    // Finish instead of starting again.
    started = true;
    Begin();
    if (actions && actions->onStart) {
        auto action = actions->onStart;  // the action may replace itself
        GuardedCall("tween start action", Target(), action);
    }
    return IsLive();
}

void TweenCore::ApplyAt(double time) {
    // Only an endless tween gets here with no length, as Advance finishes a finite one first; it
    // holds full progress without dividing by zero.
    if (duration <= 0.0f) {
        Apply(EvaluateEase(ease, 1.0f, easeParams), 0);
        return;
    }
    if (time < duration) {  // the usual case: within the first loop
        completedLoops = 0;
        Apply(EvaluateEase(ease, static_cast<float>(time / duration), easeParams), 0);
        return;
    }
    // At 3.5 s of a 2 s loop, cycles is 1 and share 0.75: Yoyo eases 0.25 on this odd cycle,
    // Incremental eases 0.75 on top of one whole change.
    double cycles = std::floor(time / duration);
    // Capped to fit an int; share is taken from the uncapped count.
    int cycle = static_cast<int>(std::min(cycles, 1.0e9));
    float share = static_cast<float>((time - cycles * duration) / duration);
    completedLoops = cycle;
    switch (loopType) {
        case LoopType::Restart: Apply(EvaluateEase(ease, share, easeParams), 0); break;
        case LoopType::Yoyo:
            Apply(EvaluateEase(ease, cycle % 2 == 0 ? share : 1.0f - share, easeParams), 0);
            break;
        case LoopType::Incremental: Apply(EvaluateEase(ease, share, easeParams), cycle); break;
    }
}

void TweenCore::Finish() {
    finishing = true;
    completedLoops = loops;
    elapsed = static_cast<double>(duration) * loops;
    switch (loopType) {
        case LoopType::Restart: Apply(EvaluateEase(ease, 1.0f, easeParams), 0); break;
        case LoopType::Yoyo: Apply(EvaluateEase(ease, loops % 2 == 1 ? 1.0f : 0.0f, easeParams), 0); break;
        // Counts the cycles before the last: three loops give a full share on top of two whole
        // changes, three in all.
        case LoopType::Incremental: Apply(EvaluateEase(ease, 1.0f, easeParams), loops - 1); break;
    }
    RunUpdate();
    finishing = false;
    if (!IsLive()) {  // killed, or its target destroyed, by the update action
        alive = false;
        return;
    }
    // Dead before the completion actions run, so one that calls Complete on this tween cannot run
    // them again.
    alive = false;
    if (!actions) return;
    auto completion = std::move(actions->onComplete);
    actions->onComplete.clear();
    for (auto& action : completion) GuardedCall("tween completion action", Target(), action);
}

void TweenCore::RunUpdate() {
    if (!actions || !actions->onUpdate) return;
    auto action = actions->onUpdate;
    GuardedCall("tween update action", Target(), action);
}

void TweenCore::Complete() {
    if (!alive || loops < 0 || finishing) return;
    if (TargetGone()) {
        alive = false;
        return;
    }
    // A tween still in its delay skips the rest but starts first, so its start value is read
    // before the end is written.
    if (!started && !Start()) return;
    Finish();
}

void TweenCore::Release() {
    actions.reset();
    ReleaseAccess();
}

}  // namespace detail

Tween& Tween::SetTarget(Object* target) {
    if (Editable()) {
        _core->SetTarget(target);
    }
    return *this;
}

Tween& Tween::SetEase(Ease ease, const EaseParams& params) {
    if (Editable()) {
        // Allowed mid-run: the next update reads the new curve at the same progress, so the value
        // can jump.
        _core->ease = ease;
        _core->easeParams = params;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (Editable() && !_core->started) _core->delay = std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (Editable()) {
        _core->loops = loops < 0 ? -1 : std::max(1, loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(TweenUpdate update) {
    if (Editable() && _core->update != update) {
        _core->update = update;
        TweenManager::Get().Relist(_core);
    }
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    if (Editable() && !_core->started) _core->relative = relative;
    return *this;
}

Tween& Tween::From(bool relative) {
    if (Editable() && !_core->started && !_core->TargetGone()) {
        _core->ApplyFrom(relative);
        _core->relative = false;
    }
    return *this;
}

Tween& Tween::OnStart(std::function<void()> action) {
    if (Editable()) _core->EditActions().onStart = std::move(action);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> action) {
    if (Editable()) _core->EditActions().onUpdate = std::move(action);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> action) {
    // An empty function is dropped here because calling one throws; OnStart and OnUpdate take it
    // as a way to clear theirs.
    if (Editable() && action) _core->EditActions().onComplete.push_back(std::move(action));
    return *this;
}

Tween& Tween::SetOnComplete(std::function<void()> action) {
    if (Editable()) {
        auto& completion = _core->EditActions().onComplete;
        completion.clear();
        if (action) completion.push_back(std::move(action));
    }
    return *this;
}

void Tween::Complete() {
    if (_core) _core->Complete();
}

void Tween::Kill(bool complete) {
    if (!_core) return;
    // Complete passes over an endless tween, so Kill still has to follow.
    if (complete) _core->Complete();
    _core->Kill();
}

Object* Tween::Target() const { return _core ? _core->Target() : nullptr; }

float Tween::Duration(bool includeLoops) const {
    if (!_core) return 0.0f;
    if (!includeLoops) return _core->duration;
    if (_core->loops < 0) return std::numeric_limits<float>::infinity();
    return _core->duration * static_cast<float>(_core->loops);
}

namespace {
constexpr const char* LoopTypeNames[] = {"Restart", "Yoyo", "Incremental"};
}

void FieldCodec<LoopType>::Read(const Json& j, LoopType& v, const RefResolver&) {
    if (j.is_number_integer()) {
        int value = ReadIntegerField<int>(j);
        if (value < 0 || value > 2) throw std::runtime_error("loop type " + std::to_string(value) + " is out of range");
        v = static_cast<LoopType>(value);
        return;
    }
    if (j.is_string())
        for (int i = 0; i < 3; ++i)
            if (j.get<std::string>() == LoopTypeNames[i]) {
                v = static_cast<LoopType>(i);
                return;
            }
    throw std::runtime_error("expected a loop type: Restart, Yoyo or Incremental");
}

Json FieldCodec<LoopType>::Write(const LoopType& v, RefWriter&) {
    // The remainder keeps the index within the three names whatever the value: 4 would write Yoyo.
    return Json(LoopTypeNames[static_cast<int>(v) % 3]);
}

}  // namespace engine
