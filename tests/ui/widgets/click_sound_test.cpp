// Buttons and toggles click when the player presses them, and only then.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"
#include "foundation/preferences/device_data.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/ui/ui_fixture.h"
#include "ui/widgets/click_sound.h"
#include "ui/widgets/my_button.h"

namespace {

constexpr float Level = 0.25f;
constexpr float Volume = 0.8f;
constexpr size_t ClipFrames = 2000;

class ClickSoundTest : public enginetest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        engine::AudioSystem::SetOutput(engine::AudioOutput::Manual, audiotest::Rate);
        audiotest::Render(8192);  // whatever an earlier test left ringing
        _clip = audiotest::LevelClip(Level, ClipFrames);
    }
    void TearDown() override {
        DeviceData::Install(nullptr);
        engine::Time::SetTimeScale(1);
        audiotest::Render(8192);
        UiTest::TearDown();
    }

    /// A widget of kind `W` in the middle of the screen, with a click sound.
    template <class W>
    engine::GameObject* Widget() {
        engine::GameObject* object = Element("Widget", {0, 0}, {200, 100});
        object->AddComponent<W>();
        if constexpr (std::is_same_v<W, engine::Button>) object->AddComponent<MyButton>();
        auto* sound = object->AddComponent<ClickSound>();
        sound->_clip = _clip;
        sound->_volume = Volume;
        return object;
    }
    /// The loudest sample of the next stretch of the mix: the whole clip and more.
    static float Heard() { return audiotest::Peak(audiotest::Render(ClipFrames * 2)); }

    std::shared_ptr<engine::AudioClip> _clip;
};

TEST_F(ClickSoundTest, AnAcceptedTapClicksAndARefusedOneIsSilent) {
    struct Case {
        const char* what;
        bool toggle;
        bool interactable;
        bool groupInteractable;
        bool soundOn;
        bool clicks;
    } cases[] = {
        {"button", false, true, true, true, true},
        {"disabled button", false, false, true, true, false},
        {"button in a group that takes no input", false, true, false, true, false},
        {"button with the sound setting off", false, true, true, false, false},
        {"toggle", true, true, true, true, true},
        {"disabled toggle", true, false, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* object = c.toggle ? Widget<engine::Toggle>() : Widget<engine::Button>();
        object->GetComponent<engine::Selectable>()->Interactable = c.interactable;
        object->AddComponent<engine::CanvasGroup>()->Interactable = c.groupInteractable;
        auto device = std::make_unique<DeviceData>();
        device->Sound.SetValue(c.soundOn);
        DeviceData::Install(std::move(device));
        Move({0, 0});
        Heard();
        Tap({0, 0});
        const float peak = Heard();
        if (c.clicks) {
            // A centred voice at full gain on both sides, folded into one.
            EXPECT_NEAR(peak, Level * Volume, 0.02f);
        } else {
            EXPECT_EQ(peak, 0.0f);
        }
        engine::World::Get().Destroy(object);
        Frame();
    }
}

TEST_F(ClickSoundTest, OneClickPerAcceptedPressAndNoneForPointerMovesOrCode) {
    engine::GameObject* object = Widget<engine::Button>();
    auto* button = object->GetComponent<engine::Button>();
    Move({0, 0});
    Press({0, 0});
    Move({300, 200});
    Release({300, 200});  // a press taken off the button is no click
    EXPECT_EQ(Heard(), 0.0f);
    button->Press();  // what code does on the player's behalf clicks as a tap would
    EXPECT_NEAR(Heard(), Level * Volume, 0.02f);
    // Two quick taps overlap: twice the level while both ring.
    Move({0, 0});
    Tap({0, 0});
    button->Press();
    EXPECT_NEAR(Heard(), 2 * Level * Volume, 0.04f);
}

TEST_F(ClickSoundTest, TheClickRingsOnAfterItsButtonIsGoneAndIgnoresTheTimeScale) {
    engine::Time::SetTimeScale(0);  // a pause dialog's buttons
    engine::GameObject* object = Widget<engine::Button>();
    object->GetComponent<MyButton>()->AddOnClickListener([object] { engine::World::Get().Destroy(object); });
    Move({0, 0});
    Tap({0, 0});
    Frame();
    // The whole clip at its own speed: a pitch following the time scale would hold it silent.
    std::vector<float> mix = audiotest::Render(ClipFrames - 200);
    EXPECT_NEAR(audiotest::Peak(mix, mix.size() - 100), Level * Volume, 0.02f);
    audiotest::Render(400);
    EXPECT_EQ(audiotest::Peak(audiotest::Render(ClipFrames)), 0.0f) << "and it ends with the clip";
}

}  // namespace
