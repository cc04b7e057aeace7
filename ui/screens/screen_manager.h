#pragma once
// The menu's screen registry: one current screen, switched by a timed sequence.

#include <any>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "ui/screens/base_screen.h"

/// Holds the screens below its object (one per exact type), keeps one of them
/// current and switches between them: the hide hooks for the screen left, its Hide,
/// the new screen's Show and the show hooks, each followed by the real-time wait it
/// asks for. Requests made while a switch runs are refused with a warning, not
/// queued. Reached through class-wide operations; main thread only.
class ScreenManager : public engine::Component {
public:
    /// A hook of a switch: takes the screen and returns the seconds to wait.
    using ScreenHook = std::function<float(BaseScreen&)>;

    /// Switches to `screen`, one of the registered screens; `data` goes to its Show.
    static void Show(BaseScreen& screen, const std::any& data);
    /// Switches to the screen registered under the type T.
    template <class T>
    static void Show(const std::any& data = {}) {
        ShowType(typeid(T), ShortName<T>(), data);
    }
    /// The screen registered under T, or null (logged).
    template <class T>
    static T* Get() {
        return static_cast<T*>(GetType(typeid(T), ShortName<T>()));
    }
    /// True when the current screen's type is exactly T (a derived type does not count).
    template <class T>
    static bool IsCurrent() {
        return IsCurrentType(typeid(T));
    }
    /// The screen that was current before the latest switch began (null before the
    /// first switch and after a first switch from no screen).
    static BaseScreen* Last();
    /// The current screen of the live manager, or null.
    static BaseScreen* Current();
    /// True while the live manager runs a switch.
    static bool IsShowing();

    /// Adds a hook called with the screen being left; the last hook's result counts.
    /// It stays while the returned token lives. Hooks may add or remove hooks while
    /// they run: those added then wait for the next switch.
    [[nodiscard]] static engine::Subscription AddScreenHide(ScreenHook hook);
    /// Adds a hook called with the screen just shown; the last hook's result counts.
    [[nodiscard]] static engine::Subscription AddScreenShow(ScreenHook hook);

protected:
    /// Registers every screen below the object (inactive ones included) and hides them.
    void OnCreate() override;

private:
    template <class T>
    static std::string ShortName() {
        return TypeName(typeid(T));
    }
    static std::string TypeName(const std::type_info& type);
    static ScreenManager* Live();
    /// The live manager when it may start a switch now; null, with the reason logged,
    /// when there is none or a switch still runs.
    static ScreenManager* ReadyToSwitch();
    static void ShowType(const std::type_info& type, const std::string& name, const std::any& data);
    static BaseScreen* GetType(const std::type_info& type, const std::string& name);
    static bool IsCurrentType(const std::type_info& type);
    /// Calls the hooks of `event` with `screen`; nullopt when none is registered.
    static std::optional<float> RunHooks(engine::Event<BaseScreen&, float&>& event, BaseScreen& screen);
    engine::Routine Switch(engine::Handle<BaseScreen> target, std::any data);

    std::unordered_map<std::type_index, engine::Handle<BaseScreen>> _menus;
    engine::Handle<BaseScreen> _current;
    bool _isShowing = false;
};
