#include "ui/widgets/click_sound.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/selectable.h"
#include "foundation/preferences/device_data.h"

namespace {

/// The one mixer source of every click, made at the first click and kept.
std::uint32_t ClickSource() {
    static const std::uint32_t source = engine::AudioSystem::Mixer().CreateSource();
    return source;
}

}  // namespace

void ClickSound::OnCreate() {
    // A button says which clicks it takes (interactable ones, by the player or by code);
    // listening to it rather than to the pointer keeps the click right even when the
    // button's own listeners switch it off in the same click.
    if (auto* button = Owner().GetComponent<engine::Button>()) {
        _onButton = true;
        _onClick = button->OnClick.Add([this] { Play(); });
    }
}

void ClickSound::OnPointerClick(engine::PointerEventData&) {
    if (_onButton) return;
    const auto* widget = Owner().GetComponent<engine::Selectable>();
    if (widget && !widget->IsInteractable()) return;
    Play();
}

void ClickSound::Play() const {
    if (!_clip || !DeviceData::SoundOn()) return;
    engine::AudioSystem::Mixer().Play(ClickSource(), _clip, std::clamp(_volume, 0.0f, 1.0f), false);
}
