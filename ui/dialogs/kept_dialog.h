#pragma once
// What the message box and the popup box share: one live copy kept across scene
// loads, reached through class-wide operations, with show and hide times and a hide
// that waits for a tween but never sticks without one.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/tween/tween.h"

/// Base of a dialog type T with one live copy. The first copy made claims the place;
/// later ones destroy their object.
template <class T>
class KeptDialog : public engine::Component {
public:
    /// The show length of the live copy (0 without one).
    static float ShowTime() { return Live() ? Live()->_showTime : 0.0f; }
    static void SetShowTime(float seconds) {  ///< Sets it on the live copy.
        if (Live()) Live()->_showTime = seconds;
    }
    /// The hide length of the live copy (0 without one).
    static float HideTime() { return Live() ? Live()->_hideTime : 0.0f; }
    static void SetHideTime(float seconds) {  ///< Sets it on the live copy.
        if (Live()) Live()->_hideTime = seconds;
    }
    /// A copy is live (made, and not being destroyed).
    static bool Exists() { return Live() != nullptr; }
    /// A live copy is shown or hiding.
    static bool IsVisible() {
        T* dialog = Live();
        return dialog && dialog->_root && dialog->_root->ActiveSelf();
    }

protected:
    /// The live copy, or null (none made yet, or it is being destroyed).
    static T* Live() {
        T* dialog = s_instance.Get();
        return dialog && !dialog->IsDestroying() ? dialog : nullptr;
    }

    /// Claims the place for this copy and keeps it across loads; false (and the object
    /// destroyed) when another copy holds it. Call first in OnCreate.
    bool ClaimInstance() {
        if (Live() && Live() != this) {
            engine::World::Destroy(&Owner());
            return false;
        }
        s_instance = static_cast<T*>(this);
        engine::World::KeepAcrossLoads(&Owner());
        if (_root) _root->SetActive(false);
        return true;
    }

    /// Ends a hide whose tween died without completing.
    void OnFrame() override {
        if (_isHiding && !_hideTween.IsAlive()) static_cast<T*>(this)->CompleteHide();
    }

    engine::Handle<engine::GameObject> _root;
    float _showTime = 0.35f;
    float _hideTime = 0.35f;
    bool _isHiding = false;
    engine::Tween _hideTween;

private:
    static inline engine::Handle<T> s_instance;
};
