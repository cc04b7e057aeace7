#pragma once
// The click a button or toggle makes when the player presses it.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

/// Sits beside a button (or a toggle, or any widget the pointer can click) and plays
/// `_clip` once for each click the widget accepts: a button that is not interactable
/// stays silent, as it ignores the click. Every click sound of the game plays through
/// one mixer source that lives as long as the process, so a click rings on after its
/// button is gone (a dialog's OK closes the dialog, a menu button loads another scene).
/// The click keeps its pitch whatever the game's time scale (the pause dialog runs at
/// time scale 0) and is silent while the "Sound" setting is off, read at each click so
/// the sound switch counts at once.
class ClickSound : public engine::Component, public engine::PointerClickHandler {
public:
    /// "_clip": the sound of a click (none: silent).
    std::shared_ptr<engine::AudioClip> _clip;
    /// "_volume": its loudness, 0..1.
    float _volume = 1.0f;

    /// Plays the click now, as an accepted click of the widget does.
    void Play() const;

    /// Widgets other than buttons: a click while the widget is interactable. (A button
    /// tells its own accepted clicks through its OnClick.)
    void OnPointerClick(engine::PointerEventData& event) override;

protected:
    void OnCreate() override;

private:
    engine::Subscription _onClick;
    bool _onButton = false;
};
