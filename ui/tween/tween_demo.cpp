/*
 * Builds a looping showcase of the preset library out of plain shapes. BuildTweenDemo lays out the
 * boxes and hands the backdrop, window and buttons to a TweenDemoPlayer, whose routine plays the
 * show presets, pauses, plays the hide presets and starts again. Each box carries a DemoShapeTint,
 * through which fades and colour tweens reach its shape's tint. The coin runs apart from that
 * loop, driven by a TLComponent set up from a scene template.
 */
#include "ui/tween/tween_demo.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/template.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/tween/tween_targets.h"
#include "ui/tween/tl.h"
#include "ui/tween/tl_names.h"
#include "ui/tween/tl_types.h"

using engine::Color;
using engine::GameObject;

namespace {

/// Lets the preset library fade and colour a shape through its tint.
class DemoShapeTint : public engine::Component, public engine::Fadeable, public engine::Colorable {
public:
    float GetAlpha() const override { return Shape() ? Shape()->Tint.a : 0.0f; }
    void SetAlpha(float alpha) override {
        if (auto* s = Shape()) s->Tint.a = alpha;
    }
    Color GetColor() const override { return Shape() ? Shape()->Tint : Color::White(); }
    // Writes the alpha too, so a colour tween and a fade running together on one shape overwrite
    // each other's opacity.
    void SetColor(const Color& color) override {
        if (auto* s = Shape()) s->Tint = color;
    }
    engine::VisualKind GetVisualKind() const override { return engine::VisualKind::Sprite; }

private:
    // Looked up on each call, so the shape and this component can be added in either order; with
    // no shape the setters do nothing.
    engine::ShapeRenderer* Shape() const { return Owner().GetComponent<engine::ShapeRenderer>(); }
};

GameObject* Box(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size, Color fill,
                Color shade, int order) {
    GameObject* o = GameObject::Create(name, parent);
    o->GetTransform().SetLocalPosition({position, 0});
    auto* shape = o->AddComponent<engine::ShapeRenderer>();
    shape->Size = size;
    shape->FillColor = fill;
    shape->ShadeColor = shade;
    shape->OutlineWidth = 4.0f;
    shape->SortingLayer = 10;
    shape->SortingOrder = order;
    o->AddComponent<DemoShapeTint>();
    return o;
}

/// Replays the show and hide presets of the demo's objects, in real time.
class TweenDemoPlayer : public engine::Component {
public:
    GameObject* Backdrop = nullptr;
    GameObject* Window = nullptr;
    GameObject* BackButton = nullptr;
    std::vector<GameObject*> Buttons;

protected:
    // BuildTweenDemo fills the object pointers after AddComponent returns, and they must be set
    // before this runs: Cycle calls Buttons.back(), which needs at least one button.
    void OnStart() override { StartRoutine(Cycle()); }

private:
    // Keeps the tweens on the same clock as the WaitRealSeconds pauses in Cycle, so a changed time
    // scale does not pull them apart.
    static engine::Tween RealTime(engine::Tween tween) { return tween.SetUpdate(engine::TweenUpdate::RealTime); }

    engine::Routine Cycle() {
        for (;;) {
            RealTime(TL::Play(TLNames::ShowBackWindow, Backdrop));
            RealTime(TL::Play(TLNames::ShowPanelWindow, Window));
            RealTime(TL::Play(TLNames::ShowBackButton, BackButton));
            float delay = 0.25f;
            for (GameObject* button : Buttons) {
                // The three buttons get delays of 0.25, 0.37 and 0.49 s, so they appear one after
                // the other.
                RealTime(TL::Play("ButtonAppear", button)).SetDelay(delay);
                delay += 0.12f;
            }
            co_await engine::WaitRealSeconds(3.0);
            RealTime(TL::Play("FlashRed", Buttons.back()));
            co_await engine::WaitRealSeconds(1.0);
            RealTime(TL::Play(TLNames::HideBackButton, BackButton));
            RealTime(TL::Play(TLNames::HideBackWindow, Backdrop));
            // The next round waits for the window's hide, however long it lasts; with no
            // tween at all it goes on at once.
            auto hidden = std::make_shared<bool>(false);
            engine::Tween hide = RealTime(TL::Play(TLNames::HidePanelWindow, Window));
            // The callback holds its own share of the flag, so the flag stays valid even if the
            // tween outlives this routine.
            TL::OnComplete(hide, [hidden] { *hidden = true; });
            // Without a live tween the callback may never run, and the loop below would wait for
            // ever.
            if (!hide.IsAlive()) *hidden = true;
            while (!*hidden) co_await engine::WaitNextFrame();
            // With a hide of 0.3 s, a round lasts about 3 + 1 + 0.3 + 0.6 = 4.9 s.
            co_await engine::WaitRealSeconds(0.6);
        }
    }
};

// A coin beside the window that pulses for ever, set up as scene data would set it.
constexpr const char* CoinTemplate = R"({
  "object": {
    "name": "coin",
    "position": [330, 170, 0],
    "components": [
      { "type": "TLComponent", "fields": {
          "_triggerType": "WhenEnabled", "_fromLibrary": true, "_name": "Pulse",
          "_loops": -1, "_loopType": "Yoyo", "_isTimeScaleIndependent": true } }
    ]
  }
})";

}  // namespace

void BuildTweenDemo(GameObject* root) {
    // Has to come before ParseText below, as the coin template names TLComponent.
    RegisterTLTypes();
    // Interface units: 100 to the world unit, as a canvas would lay them out.
    GameObject* canvas = GameObject::Create("TweenDemo", root);
    // The 900 by 520 backdrop thus spans 9 by 5.2 units of the root.
    canvas->GetTransform().SetLocalScale({0.01f, 0.01f, 1.0f});

    auto* player = canvas->AddComponent<TweenDemoPlayer>();
    player->Backdrop = Box("backdrop", canvas, {0, 0}, {900, 520}, Color{0.05f, 0.07f, 0.12f, 0.55f},
                           Color{0.05f, 0.07f, 0.12f, 0.55f}, 0);
    player->Backdrop->GetComponent<engine::ShapeRenderer>()->OutlineWidth = 0.0f;
    player->Window = Box("window", canvas, {0, 20}, {560, 380}, Color::FromBytes(250, 246, 236),
                         Color::FromBytes(226, 214, 190), 1);
    Box("title bar", player->Window, {0, 150}, {560, 80}, Color::FromBytes(255, 138, 76),
        Color::FromBytes(230, 100, 52), 2);
    const Color buttonFills[] = {Color::FromBytes(94, 196, 120), Color::FromBytes(86, 160, 230),
                                 Color::FromBytes(250, 200, 70)};
    for (int i = 0; i < 3; ++i) {
        Color fill = buttonFills[i];
        // Places the buttons at x = -170, 0 and 170 within the window. The added 0.2 alpha makes
        // up for what the 0.8 factor takes from an opaque fill: 0.8 + 0.2 = 1.
        player->Buttons.push_back(Box("button " + std::to_string(i + 1), player->Window, {-170.0f + 170.0f * i, -110},
                                      {140, 70}, fill, fill * 0.8f + Color{0, 0, 0, 0.2f}, 3));
    }
    player->BackButton = Box("back button", canvas, {-390, 200}, {90, 70}, Color::FromBytes(240, 90, 90),
                             Color::FromBytes(200, 60, 60), 2);

    try {
        auto coin = engine::Template::ParseText(CoinTemplate, "TweenDemo coin", nullptr);
        GameObject* c = engine::Instantiate(*coin, canvas);
        auto* shape = c->AddComponent<engine::ShapeRenderer>();
        shape->Kind = engine::ShapeKind::Circle;
        shape->Radius = 42.0f;
        shape->FillColor = Color::FromBytes(255, 214, 70);
        shape->ShadeColor = Color::FromBytes(232, 168, 40);
        shape->OutlineWidth = 4.0f;
        shape->SortingLayer = 10;
        shape->SortingOrder = 4;
    } catch (const engine::SceneDataError& error) {
        // A template that cannot be read costs only the coin; the boxes and the player built above
        // stay.
        engine::Log::Exception(error);
    }
}
