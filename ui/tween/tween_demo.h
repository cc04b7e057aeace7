#pragma once
// A small scene that shows the tween presets at work, for the demo scene.

#include "engine/core/component.h"
#include "engine/core/game_object.h"

/// Builds, under `root`, a dimmed backdrop, a dialog window, three buttons, a back
/// button and a pulsing coin, and replays the presets that show and hide them over
/// and over in real time (the window pops with a back-out scale, the backdrop fades,
/// the buttons pop one after another, the back button slides in). About 9 x 5 world
/// units around the root's origin.
void BuildTweenDemo(engine::GameObject* root);

/// Puts the tween showcase under its object when the scene starts (demo scenes).
class TweenDemo : public engine::Component {
protected:
    void OnStart() override { BuildTweenDemo(&Owner()); }
};
