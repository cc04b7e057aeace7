#include "ui/tween/panel_slide.h"

#include <vector>

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "ui/tween/tl.h"

namespace {

float SlideTime() { return engine::Random::Range(0.35f, 0.7f); }

enum class Axis { X, Y };

// Where each panel rests, taken when a slide starts with none of its slides running, so
// a slide started during another slides to (or puts it back at) the same place instead
// of taking wherever the panel stands as its rest.
struct Resting {
    engine::Handle<engine::GameObject> panel;
    glm::vec3 place{0.0f};
    engine::Tween slide;
};

std::vector<Resting>& Rests() {
    static std::vector<Resting> rests;
    return rests;
}

// The panel's rest; a running slide of it is stopped where it stands.
Resting& RestOf(engine::GameObject* panel) {
    auto& rests = Rests();
    std::erase_if(rests, [](const Resting& r) { return !r.panel; });
    for (Resting& r : rests)
        if (r.panel.Get() == panel) {
            if (r.slide.IsAlive()) {
                r.slide.Kill();
            } else {
                r.place = panel->GetTransform().Position();
            }
            return r;
        }
    rests.push_back({engine::Handle<engine::GameObject>(panel), panel->GetTransform().Position(), {}});
    return rests.back();
}

void SlideFrom(engine::GameObject* panel, Axis axis, float offset, float delay) {
    if (!panel) return;
    Resting& rest = RestOf(panel);
    panel->SetActive(true);
    engine::Transform& t = panel->GetTransform();
    const glm::vec3 place = rest.place;
    glm::vec3 start = place;
    (axis == Axis::X ? start.x : start.y) += offset;
    t.SetPosition(start);
    const float end = axis == Axis::X ? place.x : place.y;
    engine::Tween tween = axis == Axis::X ? engine::Tweens::MoveX(panel, end, SlideTime())
                                          : engine::Tweens::MoveY(panel, end, SlideTime());
    tween.SetEase(engine::Ease::OutBack).SetUpdate(engine::TweenUpdate::RealTime).SetDelay(delay);
    rest.slide = tween;
}

void SlideTo(engine::GameObject* panel, Axis axis, float offset) {
    if (!panel) return;
    Resting& rest = RestOf(panel);
    const glm::vec3 place = rest.place;
    const float end = (axis == Axis::X ? place.x : place.y) + offset;
    engine::Tween tween = axis == Axis::X ? engine::Tweens::MoveX(panel, end, SlideTime())
                                          : engine::Tweens::MoveY(panel, end, SlideTime());
    tween.SetEase(engine::Ease::OutBack).SetUpdate(engine::TweenUpdate::RealTime);
    engine::Handle<engine::GameObject> handle(panel);
    TL::OnComplete(tween, [handle, place] {
        engine::GameObject* object = handle.Get();
        if (!object) return;
        object->SetActive(false);
        object->GetTransform().SetPosition(place);
    });
    rest.slide = tween;
}

}  // namespace

void PanelSlide::FromTop(engine::GameObject* panel, float delay) { SlideFrom(panel, Axis::Y, 300, delay); }
void PanelSlide::FromBottom(engine::GameObject* panel, float delay) { SlideFrom(panel, Axis::Y, -300, delay); }
void PanelSlide::FromRight(engine::GameObject* panel, float delay) { SlideFrom(panel, Axis::X, 350, delay); }
void PanelSlide::FromLeft(engine::GameObject* panel, float delay) { SlideFrom(panel, Axis::X, -350, delay); }
void PanelSlide::ToTop(engine::GameObject* panel) { SlideTo(panel, Axis::Y, 300); }
void PanelSlide::ToBottom(engine::GameObject* panel) { SlideTo(panel, Axis::Y, -300); }
void PanelSlide::ToRight(engine::GameObject* panel) { SlideTo(panel, Axis::X, 350); }
void PanelSlide::ToLeft(engine::GameObject* panel) { SlideTo(panel, Axis::X, -350); }
