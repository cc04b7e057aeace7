/*
 * Runs the logo scene from start-up to the request for the menu. OnCreate prepares the
 * application, time scale and music before OnStart launches the ShowLogo routine, which hides the
 * logo, fades it in with its child drawings and finally loads the next scene.
 */
#include "app/first_scene.h"

#include "app/app.h"
#include "app/loading.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "gameplay/audio/music_manager.h"

void FirstScene::OnCreate() {
    App::Init();
    engine::Time::SetTimeScale(1.0f);
    MusicManager::Init();
    MusicManager::StopMusic(false);
}

void FirstScene::OnStart() { StartRoutine(ShowLogo()); }

// The drawings below the logo (its caption) fade with it, keeping their own colours.
void FirstScene::SetLogoAlpha(float alpha) {
    engine::SpriteRenderer* logo = _logo.Get();
    if (!logo) return;
    // The logo is skipped because the tween drives its alpha; the update callback copies that
    // alpha to the others.
    for (engine::TintedDrawable* drawable : logo->Owner().GetComponentsInChildren<engine::TintedDrawable>(true))
        if (drawable != logo) drawable->Tint.a = alpha;
}

engine::Routine FirstScene::ShowLogo() {
    if (engine::SpriteRenderer* logo = _logo.Get()) logo->Tint = engine::Color{1, 1, 1, 0};
    SetLogoAlpha(0.0f);
    co_await engine::WaitSeconds(_logoShowDelay);
    if (engine::SpriteRenderer* logo = _logo.Get()) {
        engine::Tweens::ColorTo(logo, engine::Color::White(), _logoShowTime)
            .SetEase(engine::Ease::Linear)
            .OnUpdate([self = engine::Handle<FirstScene>(this), handle = engine::Handle<engine::SpriteRenderer>(logo)] {
                engine::SpriteRenderer* sprite = handle.Get();
                if (sprite && self) self->SetLogoAlpha(sprite->Tint.a);
            });
    }
    // The tween runs alongside the routine without holding it up, so this wait must cover the fade
    // as well as the standing time.
    co_await engine::WaitSeconds(_logoShowTime + _logoStandTime);
    Loading::Load("Menu");
}
