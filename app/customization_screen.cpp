/*
 * Lets the player pick background colour, ground colour and parallax sprite, and keeps three
 * things in step: the picker, the stored device setting and the preview. OnCreate loads the
 * settings into the pickers and then subscribes to them; from then on each change goes through its
 * own handler, which stores the value and redraws what depends on it. Pickers count from 1 and
 * settings from 0, so values shift by one at that border. SetParallax reads the background swatch
 * and the stored sprite index, so both must be current before it runs.
 */
#include "app/customization_screen.h"

#include <algorithm>
#include <string>

#include "app/app.h"
#include "app/main_menu.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/graphics/sprite.h"

namespace {

constexpr const char* ParallaxFolder = "ParallaxElements/";
constexpr int MaxParallaxSprites = 100;

void Flush() {
    if (DeviceData* device = App::GetDeviceData()) device->SaveAll();
}

// Turns a 1-based picker value into a table colour. The clamp keeps the index inside the table: 1
// gives entry 0, and a value of 0 or less gives entry 0 too.
engine::Color Entry(const std::array<engine::Color, App::COLORS_COUNT>& table, int value) {
    return table[std::clamp(value - 1, 0, App::COLORS_COUNT - 1)];
}

}  // namespace

// Counts upwards from 0 and stops at the first gap: with 0.png, 1.png and 3.png present the result
// is 2. New sprites must therefore continue the numbering.
int CustomizationScreen::ParallaxCount() {
    int count = 0;
    while (count < MaxParallaxSprites && engine::Assets::Exists(ParallaxFolder + std::to_string(count) + ".png")) ++count;
    return count;
}

void CustomizationScreen::OnCreate() {
    MyScreen::OnCreate();
    DeviceData* device = App::GetDeviceData();
    ListField* back = _backGroundField.Get();
    ListField* ground = _groundField.Get();
    ListField* element = _elementField.Get();
    if (back) {
        back->SetMinValue(1);
        back->SetMaxValue(App::COLORS_COUNT);
        back->SetValue(device ? device->BackGroundColor.Value() + 1 : 1);
    }
    if (ground) {
        ground->SetMinValue(1);
        ground->SetMaxValue(App::COLORS_COUNT);
        ground->SetValue(device ? device->GroundColor.Value() + 1 : 1);
    }
    if (element) {
        element->SetMinValue(1);
        // Keeps the range valid when no sprite is found: the maximum is then 1, equal to the
        // minimum.
        element->SetMaxValue(std::max(1, ParallaxCount()));
        element->SetValue(device ? device->ParallaxElement.Value() + 1 : 1);
    }
    if (engine::UiImage* swatch = _ground.Get(); swatch && ground) swatch->Tint = Entry(App::GroundColors(), ground->Value());
    if (engine::UiImage* swatch = _backGround.Get(); swatch && back)
        swatch->Tint = Entry(App::BackGroundColors(), back->Value());
    // Runs after the background swatch is tinted, because the preview takes its colour from that
    // swatch.
    SetParallax();
    engine::Handle<CustomizationScreen> self(this);
    // Subscribed after the initial SetValue calls, so filling the pickers does not go through the
    // handlers. The lambdas hold a handle, not a bare pointer, and do nothing once the screen is
    // gone.
    if (back)
        _backGroundChanged = back->ValueChanged.Add([self](int v) {
            if (self) self->OnBackGround(v);
        });
    if (ground)
        _groundChanged = ground->ValueChanged.Add([self](int v) {
            if (self) self->OnGround(v);
        });
    if (element)
        _elementChanged = element->ValueChanged.Add([self](int v) {
            if (self) self->OnElement(v);
        });
    Flush();
}

float CustomizationScreen::Hide() {
    Flush();
    return MyScreen::Hide();
}

engine::GameObject* CustomizationScreen::Level() const {
    if (_level) return _level.Get();
    // The menu builds its background level when it is created, so the scene cannot
    // name it.
    MainMenu* menu = MainMenu::Instance();
    return menu ? menu->_level.Get() : nullptr;
}

void CustomizationScreen::OnBackGround(int value) {
    if (engine::UiImage* swatch = _backGround.Get()) swatch->Tint = Entry(App::BackGroundColors(), value);
    SetParallax();
    if (DeviceData* device = App::GetDeviceData()) device->BackGroundColor.SetValue(value - 1);
    Flush();
    // Comes after the setting is stored: the call receives a camera and a level but no colour.
    App::SetLevelColors(_camera.Get(), Level());
}

void CustomizationScreen::OnGround(int value) {
    if (engine::UiImage* swatch = _ground.Get()) swatch->Tint = Entry(App::GroundColors(), value);
    if (DeviceData* device = App::GetDeviceData()) device->GroundColor.SetValue(value - 1);
    Flush();
    App::SetLevelColors(_camera.Get(), Level());
}

void CustomizationScreen::OnElement(int value) {
    if (DeviceData* device = App::GetDeviceData()) device->ParallaxElement.SetValue(value - 1);
    Flush();
    // The sprite path is built from the stored index, so the setting has to be written first.
    SetParallax();
}

void CustomizationScreen::SetParallax() {
    engine::GameObject* root = _parallax.Get();
    if (!root) return;
    const engine::Color b = _backGround ? _backGround->Tint : engine::Color::White();
    DeviceData* device = App::GetDeviceData();
    const std::string path = ParallaxFolder + std::to_string(device ? device->ParallaxElement.Value() : 0);
    const std::shared_ptr<engine::Sprite> sprite =
        engine::Assets::Exists(path + ".png") ? engine::Sprite::Load(path) : nullptr;
    int i = 0;
    for (engine::UiImage* image : root->GetComponentsInChildren<engine::UiImage>(true)) {
        // Gives each image in turn a lighter shade of the background. t is 0.5, 0.75, then 1 from
        // the third image on, which scales the colour by 0.75, 0.875 and 1. A red of 0.8 becomes
        // 0.6, 0.7 and 0.8.
        const float t = std::min(1.0f, (i + 2) * 0.25f);
        image->Tint = engine::Color{b.r * 0.5f + (b.r - b.r * 0.5f) * t, b.g * 0.5f + (b.g - b.g * 0.5f) * t,
                                    b.b * 0.5f + (b.b - b.b * 0.5f) * t, 1.0f};
        // A null sprite is assigned as well, so a missing file clears the previous picture instead
        // of leaving it.
        image->SpriteImage = sprite;
        ++i;
    }
}
