/*
 * Keeps tweens in two lists, one for each loop phase, and advances them from hooks that Add
 * installs. A pass walks the entries present when it began, hands a tween whose clock changed to
 * the other list, and leaves dead ones in place for Compact. While `_updating` is above zero
 * nothing is erased from either list, because actions called from Advance can re-enter the
 * manager. A clock check before each Add and pass kills tweens left from before an engine reset.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/loop.h"
#include "engine/core/time.h"

namespace engine {

TweenManager& TweenManager::Get() {
    // Never destroyed: actions of tweens still listed at exit must not outlive it.
    static TweenManager* manager = new TweenManager();
    return *manager;
}

void TweenManager::EnsureHooks() {
    Loop::AddSystemHook("tweens", LoopPhase::Frame, HookOrder::Tweens, [] { TweenManager::Get().UpdateFrame(); });
    Loop::AddSystemHook("physics-step tweens", LoopPhase::PhysicsStep, HookOrder::PhysicsTweens,
                        [] { TweenManager::Get().UpdatePhysicsStep(); });
}

void TweenManager::CheckClockReset() {
    double now = Time::RealTime();
    int64_t frame = Time::FrameCount();
    if (now < _lastRealTime || frame < _lastFrame) {
        KillAll(false);
        _timeScale = 1.0f;
        // Add can come here from an action during a pass, whose loop indexes these lists, so the
        // dead tweens then wait for a later Compact.
        if (_updating == 0) {
            Compact(_frame);
            Compact(_physics);
        }
    }
    _lastRealTime = now;
    _lastFrame = frame;
}

void TweenManager::Add(std::shared_ptr<detail::TweenCore> tween) {
    if (!tween) return;
    CheckClockReset();
    EnsureHooks();
    tween->inPhysicsList = tween->update == TweenUpdate::PhysicsStep;
    (tween->inPhysicsList ? _physics : _frame).push_back(std::move(tween));
}

void TweenManager::Relist(const std::shared_ptr<detail::TweenCore>& tween) {
    bool wantPhysics = tween->update == TweenUpdate::PhysicsStep;
    if (tween->inPhysicsList == wantPhysics || _updating > 0) return;  // an update pass moves it
    auto& from = tween->inPhysicsList ? _physics : _frame;
    // A tween is usually switched right after it was made: search from the back.
    for (size_t i = from.size(); i-- > 0;) {
        if (from[i] == tween) {
            from.erase(from.begin() + static_cast<std::ptrdiff_t>(i));
            tween->inPhysicsList = wantPhysics;
            (wantPhysics ? _physics : _frame).push_back(tween);
            return;
        }
    }
}

void TweenManager::Compact(std::vector<std::shared_ptr<detail::TweenCore>>& list) {
    std::erase_if(list, [](const std::shared_ptr<detail::TweenCore>& t) {
        if (!t) return true;
        if (t->alive) return false;
        t->Release();
        return true;
    });
}

namespace {

/// The tween at `i` if it is to advance; null (and `compact` set) when it is dead or
/// its target is gone.
detail::TweenCore* LiveAt(const std::vector<std::shared_ptr<detail::TweenCore>>& list, size_t i, size_t count,
                          bool& compact) {
    // Tweens lie scattered on the heap; fetching a few ahead hides the wait.
    // The anchor of a tween fetched earlier is read for its target check.
    if (i + 8 < count) {
        const char* ahead = reinterpret_cast<const char*>(list[i + 8].get());
        __builtin_prefetch(ahead);
        __builtin_prefetch(ahead + 64);
    }
    // This reads the tween itself for its anchor, so an empty slot must be tested; the prefetch
    // above takes only an address.
    if (i + 4 < count)
        if (auto* ahead = list[i + 4].get(); ahead && ahead->targetAnchor) __builtin_prefetch(ahead->targetAnchor.get());
    detail::TweenCore* t = list[i].get();
    if (!t || !t->alive) {
        compact = true;
        return nullptr;
    }
    if (t->TargetGone()) {
        t->alive = false;
        compact = true;
        return nullptr;
    }
    return t;
}

}  // namespace

void TweenManager::UpdateFrame() {
    CheckClockReset();
    ++_updating;
    // The manager's scale multiplies both clocks: at 0.5, a 0.02 s unscaled step moves real-time
    // tweens by 0.01 s.
    const double game = static_cast<double>(Time::DeltaTime()) * _timeScale;
    const double real = static_cast<double>(Time::UnscaledDeltaTime()) * _timeScale;
    bool compact = false;
    const size_t count = _frame.size();  // tweens started now wait for the next update
    // Looks the tween up by index each round, as an action may add tweens and reallocate the list;
    // the tween itself stays put on the heap.
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = LiveAt(_frame, i, count, compact);
        if (!t) continue;
        if (t->update == TweenUpdate::PhysicsStep) {
            t->inPhysicsList = true;
            // Leaves a null slot for Compact; the tween gets no frame time and next moves in a
            // physics step.
            _physics.push_back(std::move(_frame[i]));
            compact = true;
            continue;
        }
        t->Advance(t->update == TweenUpdate::RealTime ? real : game);
        if (!t->alive) compact = true;
    }
    --_updating;
    if (compact && _updating == 0) Compact(_frame);
}

void TweenManager::UpdatePhysicsStep() {
    CheckClockReset();
    ++_updating;
    const double step = Time::FixedDeltaTime * _timeScale;
    bool compact = false;
    const size_t count = _physics.size();
    for (size_t i = 0; i < count; ++i) {
        detail::TweenCore* t = LiveAt(_physics, i, count, compact);
        if (!t) continue;
        if (t->update != TweenUpdate::PhysicsStep) {
            t->inPhysicsList = false;
            _frame.push_back(std::move(_physics[i]));
            compact = true;
            continue;
        }
        t->Advance(step);
        if (!t->alive) compact = true;
    }
    --_updating;
    if (compact && _updating == 0) Compact(_physics);
}

template <class F>
void TweenManager::ForEachLive(F&& visit) const {
    // Each list's size is read as the walk reaches it: a tween added to the list being walked is
    // skipped, one added to _physics during the _frame walk is visited.
    for (const auto* list : {&_frame, &_physics}) {
        const size_t count = list->size();  // actions may start new tweens
        for (size_t i = 0; i < count; ++i) {
            std::shared_ptr<detail::TweenCore> t = (*list)[i];  // kept while its actions run
            if (t && t->IsLive()) visit(*t);
        }
    }
}

int TweenManager::Kill(const Object* target, bool complete) {
    // Target() is null for a tween without a target, so a null here would match all of those.
    if (!target) return 0;
    int count = 0;
    ForEachLive([&](detail::TweenCore& t) {
        if (t.Target() != target) return;
        if (complete) t.Complete();
        t.Kill();
        ++count;
    });
    return count;
}

int TweenManager::Complete(const Object* target) {
    if (!target) return 0;
    int count = 0;
    ForEachLive([&](detail::TweenCore& t) {
        if (t.Target() != target || t.loops < 0) return;
        t.Complete();
        ++count;
    });
    return count;
}

bool TweenManager::IsTweening(const Object* target) const {
    if (!target) return false;
    bool found = false;
    ForEachLive([&](detail::TweenCore& t) { found = found || t.Target() == target; });
    return found;
}

int TweenManager::KillAll(bool complete) {
    int count = 0;
    ForEachLive([&](detail::TweenCore& t) {
        if (complete) t.Complete();
        t.Kill();
        ++count;
    });
    return count;
}

int TweenManager::AliveCount() const {
    int count = 0;
    ForEachLive([&](detail::TweenCore&) { ++count; });
    return count;
}

void TweenManager::SetTimeScale(float scale) {
    // A NaN or infinite scale keeps the old one; a negative one becomes 0, which adds no time to
    // any delay or run.
    if (std::isfinite(scale)) _timeScale = std::max(0.0f, scale);
}

void TweenManager::Reset() {
    _timeScale = 1.0f;
    // Without these, clocks already set back would look like a reset at the next Add or pass and
    // kill tweens again.
    _lastRealTime = Time::RealTime();
    _lastFrame = Time::FrameCount();
    // A running pass still indexes the lists, so tweens are only killed here and a later Compact
    // removes them.
    if (_updating > 0) {
        KillAll(false);
        return;
    }
    for (auto* list : {&_frame, &_physics}) {
        for (auto& t : *list)
            if (t) {
                // Handles may still hold the core, so it is marked dead before its actions and
                // accessors go.
                t->Kill();
                t->Release();
            }
        list->clear();
    }
}

}  // namespace engine
