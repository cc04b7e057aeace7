#include "ui/screens/screen_manager.h"

#include <cmath>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/base/log.h"
#include "engine/core/game_object.h"

namespace {

engine::Handle<ScreenManager> instance;
engine::Handle<BaseScreen> last;

// A local static is built on first use, so hooks can be added before any manager exists.
engine::Event<BaseScreen&, float&>& HideHooks() {
    static engine::Event<BaseScreen&, float&> event;
    return event;
}
engine::Event<BaseScreen&, float&>& ShowHooks() {
    static engine::Event<BaseScreen&, float&> event;
    return event;
}

/// A wait a step asked for, as a real-time wait that always ends: an endless or
/// broken value (an endless tween's length) would hold the manager for ever.
float UsableWait(float seconds, const BaseScreen& screen) {
    // Infinity and NaN are replaced by 0. A negative wait passes through, and Switch skips it
    // because it waits only for values above 0.
    if (std::isfinite(seconds)) return seconds;
    engine::Log::Warning("ScreenManager: endless wait asked by screen " + screen.ObjectName() + " is skipped",
                         &screen);
    return 0.0f;
}

}  // namespace

std::string ScreenManager::TypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // Falls back to the raw name if demangling fails. Otherwise "menu::MainScreen" is cut to
    // "MainScreen" below.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

ScreenManager* ScreenManager::Live() {
    ScreenManager* manager = instance.Get();
    // A manager already being destroyed counts as none, so no switch is started on it.
    return manager && !manager->IsDestroying() ? manager : nullptr;
}

BaseScreen* ScreenManager::Last() { return last.Get(); }

BaseScreen* ScreenManager::Current() {
    ScreenManager* manager = Live();
    return manager ? manager->_current.Get() : nullptr;
}

bool ScreenManager::IsShowing() {
    ScreenManager* manager = Live();
    return manager && manager->_isShowing;
}

engine::Subscription ScreenManager::AddScreenHide(ScreenHook hook) {
    // Each hook overwrites the same `wait`, which is why the last one called decides.
    return HideHooks().Add([hook = std::move(hook)](BaseScreen& screen, float& wait) { wait = hook(screen); });
}

engine::Subscription ScreenManager::AddScreenShow(ScreenHook hook) {
    return ShowHooks().Add([hook = std::move(hook)](BaseScreen& screen, float& wait) { wait = hook(screen); });
}

void ScreenManager::OnCreate() {
    // A manager created later takes over the static calls from an earlier one.
    instance = this;
    for (BaseScreen* screen : Owner().GetComponentsInChildren<BaseScreen>(true)) {
        std::type_index type(typeid(*screen));
        if (_menus.contains(type)) {
            // One screen per type: the first in child order stays registered.
            engine::Log::Warning("ScreenManager: second screen of type " + TypeName(typeid(*screen)) +
                                     " is ignored",
                                 screen);
        } else {
            _menus[type] = screen;
        }
        // Duplicates are deactivated too, although they can never be shown through the manager.
        screen->Owner().SetActive(false);
    }
}

ScreenManager* ScreenManager::ReadyToSwitch() {
    ScreenManager* manager = Live();
    if (!manager) {
        engine::Log::Warning("ScreenManager: there is no instance");
        return nullptr;
    }
    if (manager->_isShowing) {
        engine::Log::Warning("ScreenManager: is still showing screen");
        return nullptr;
    }
    return manager;
}

void ScreenManager::Show(BaseScreen& screen, const std::any& data) {
    ScreenManager* manager = ReadyToSwitch();
    if (!manager) return;
    bool registered = false;
    for (auto& [type, registeredScreen] : manager->_menus) registered |= registeredScreen.Get() == &screen;
    if (!registered) {
        engine::Log::Warning("ScreenManager: does not contain screen " + TypeName(typeid(screen)));
        return;
    }
    manager->StartRoutine(manager->Switch(&screen, data));
}

void ScreenManager::ShowType(const std::type_info& type, const std::string& name, const std::any& data) {
    ScreenManager* manager = ReadyToSwitch();
    if (!manager) return;
    auto found = manager->_menus.find(std::type_index(type));
    if (found == manager->_menus.end() || !found->second) {
        engine::Log::Warning("ScreenManager: does not contain screen " + name);
        return;
    }
    manager->StartRoutine(manager->Switch(found->second, data));
}

BaseScreen* ScreenManager::GetType(const std::type_info& type, const std::string& name) {
    ScreenManager* manager = Live();
    if (!manager) {
        engine::Log::Warning("ScreenManager: there is no instance");
        return nullptr;
    }
    auto found = manager->_menus.find(std::type_index(type));
    if (found == manager->_menus.end() || !found->second) {
        engine::Log::Warning("ScreenManager: does not contain screen " + name);
        return nullptr;
    }
    return found->second.Get();
}

bool ScreenManager::IsCurrentType(const std::type_info& type) {
    BaseScreen* current = Current();
    return current && typeid(*current) == type;
}

std::optional<float> ScreenManager::RunHooks(engine::Event<BaseScreen&, float&>& event, BaseScreen& screen) {
    // Tells "no hooks" apart from a hook that asked for 0 seconds.
    if (event.Count() == 0) return std::nullopt;
    float wait = 0.0f;
    event.Invoke(screen, wait);
    return wait;
}

// Both parameters are taken by value because the coroutine outlives the call that started it; a
// reference to the caller's data could dangle after the first wait.
engine::Routine ScreenManager::Switch(engine::Handle<BaseScreen> target, std::any data) {
    // Asking for the current screen again ends here, before the busy flag is set; its Show is not
    // called and the new data is dropped.
    if (!target || target == _current) co_return;
    _isShowing = true;
    // Both handles move before the first wait, so hide hooks already see the new screen as
    // Current() and the one being left as Last().
    last = _current;
    _current = target;
    if (BaseScreen* leaving = last.Get()) {
        if (std::optional<float> wait = RunHooks(HideHooks(), *leaving)) {
            float t = UsableWait(*wait, *leaving);
            if (t > 0) co_await engine::WaitRealSeconds(t);
        }
        // The screen may have been destroyed during the wait, so its handle is resolved again
        // before Hide.
        if ((leaving = last.Get())) {
            float t = UsableWait(leaving->Hide(), *leaving);
            if (t > 0) co_await engine::WaitRealSeconds(t);
        }
    }
    if (BaseScreen* entering = _current.Get()) {
        float t = UsableWait(entering->Show(data), *entering);
        if (t > 0) co_await engine::WaitRealSeconds(t);
        // The same check after the show wait: a screen gone by now gets no show hooks.
        if ((entering = _current.Get())) {
            if (std::optional<float> wait = RunHooks(ShowHooks(), *entering)) {
                float shown = UsableWait(*wait, *entering);
                if (shown > 0) co_await engine::WaitRealSeconds(shown);
            }
        }
    }
    _isShowing = false;
}
