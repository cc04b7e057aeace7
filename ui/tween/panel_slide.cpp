#include "ui/tween/panel_slide.h"

#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "ui/tween/tl.h"

namespace {

float SlideTime() { return engine::Random::Range(0.35f, 0.7f); }

enum class Axis { X, Y };

void SlideFrom(engine::GameObject* panel, Axis axis, float offset, float delay) {
    if (!panel) return;
    panel->SetActive(true);
    engine::Transform& t = panel->GetTransform();
    const glm::vec3 place = t.Position();
    glm::vec3 start = place;
    (axis == Axis::X ? start.x : start.y) += offset;
    t.SetPosition(start);
    const float end = axis == Axis::X ? place.x : place.y;
    engine::Tween tween = axis == Axis::X ? engine::Tweens::MoveX(panel, end, SlideTime())
                                          : engine::Tweens::MoveY(panel, end, SlideTime());
    tween.SetEase(engine::Ease::OutBack).SetUpdate(engine::TweenUpdate::RealTime).SetDelay(delay);
}

void SlideTo(engine::GameObject* panel, Axis axis, float offset) {
    if (!panel) return;
    engine::Transform& t = panel->GetTransform();
    const glm::vec3 place = t.Position();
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
