#pragma once
// The customisation screen: background colour, ground colour and the parallax
// decoration behind every run, each picked with a previous/next field.

#include <any>

#include "engine/base/event.h"
#include "engine/core/object.h"
#include "engine/graphics/camera.h"
#include "engine/ui/ui_image.h"
#include "ui/screens/my_screen.h"
#include "ui/widgets/list_field.h"

/// Pickers show numbers from 1; the device settings keep 0-based indexes. Every change
/// is stored at once and previewed on the screen and on the menu's background level.
class CustomizationScreen : public MyScreen {
public:
    /// Re-tints and re-skins the parallax preview from the background swatch and the
    /// parallax setting.
    void SetParallax();
    /// Flushes the settings, then hides.
    float Hide() override;
    /// The number of parallax sprites ("ParallaxElements/0", "1", ...).
    static int ParallaxCount();

    engine::Handle<engine::UiImage> _backGround;
    engine::Handle<engine::UiImage> _ground;
    engine::Handle<engine::GameObject> _parallax;
    engine::Handle<ListField> _backGroundField;
    engine::Handle<ListField> _groundField;
    engine::Handle<ListField> _elementField;
    engine::Handle<engine::Camera> _camera;
    /// The level the colours are shown on; unset: the menu's background level.
    engine::Handle<engine::GameObject> _level;

protected:
    void OnCreate() override;

private:
    engine::GameObject* Level() const;
    void OnBackGround(int value);
    void OnGround(int value);
    void OnElement(int value);

    engine::Subscription _backGroundChanged;
    engine::Subscription _groundChanged;
    engine::Subscription _elementChanged;
};
