#pragma once
// The controller of the logo scene, the first scene of the game.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/graphics/sprite_renderer.h"

/// Starts the application, fades the logo in and then loads "Menu". The waits run on
/// game time, which start-up sets to normal speed.
class FirstScene : public engine::Component {
public:
    /// The logo picture.
    engine::Handle<engine::SpriteRenderer> _logo;
    /// Seconds before the logo fades in.
    float _logoShowDelay = 0.5f;
    /// Seconds of the fade-in.
    float _logoShowTime = 1.0f;
    /// Seconds the logo stays after the fade-in.
    float _logoStandTime = 1.0f;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    engine::Routine ShowLogo();
    void SetLogoAlpha(float alpha);
};
