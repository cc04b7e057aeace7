/*
 * Turns an element's record switches into curves, each with a getter that reads one float from a
 * live object. Both element forms go through AddPlacementCurves and differ only in the rotation
 * components and scale axes they ask for. Paths and names are fixed when the curves are declared;
 * the values are fetched through a handle at each sample.
 */
#include "replay/replay_element.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/graphics/sprite_renderer.h"
#include "replay/replay_manager.h"

namespace {

/// The value read from a live object; a getter of a destroyed one fails, which the
/// recorder takes as "stop sampling this element".
template <class T, class F>
ReplayCurve::Getter Reader(const engine::Handle<T>& handle, F read) {
    // Handle and reader are captured by value, since the getter is stored in the curve and runs
    // long after this call has returned.
    return [handle, read]() -> float {
        T* target = handle.Get();
        if (!target) throw std::runtime_error("recorded object is gone");
        return read(*target);
    };
}

}  // namespace

void ReplayElement::OnCreate() { _spriteRenderer = Owner().GetComponent<engine::SpriteRenderer>(); }

void ReplayElement::AddPlacementCurves(bool fullRotation, int scaleAxes) {
    // Prepared elements of inactive objects never ran OnCreate.
    if (!_spriteRenderer) _spriteRenderer = Owner().GetComponent<engine::SpriteRenderer>();
    // Taken once for all the curves below, so moving or renaming the object later does not change
    // the recorded path.
    const std::string path = ReplayManager::GetGameObjectPath(Owner());
    const engine::Handle<engine::GameObject> object(&Owner());
    auto add = [&](ReplayComponentKind kind, const char* name, ReplayCurve::Getter getter) {
        AddCurve(std::make_shared<ReplayCurve>(path, kind, name, std::move(getter)));
    };
    using K = ReplayComponentKind;
    if (_recordPosition) {
        static const char* names[] = {"localPosition.x", "localPosition.y", "localPosition.z"};
        // The index is captured by value, so each getter keeps its own component after the loop
        // has ended.
        for (int i = 0; i < 3; ++i)
            add(K::Transform, names[i], Reader(object, [i](engine::GameObject& o) { return o.GetTransform().LocalPosition()[i]; }));
    }
    if (_recordRotation) {
        // glm keeps x, y, z, w at indices 0..3.
        static const char* names[] = {"localRotation.x", "localRotation.y", "localRotation.z", "localRotation.w"};
        // Without full rotation the loop starts at z and adds z and w, which are enough for a turn
        // about z: at 90 degrees both are about 0.707.
        for (int i = fullRotation ? 0 : 2; i < 4; ++i)
            add(K::Transform, names[i], Reader(object, [i](engine::GameObject& o) { return o.GetTransform().LocalRotation()[i]; }));
    }
    if (_recordScale) {
        static const char* names[] = {"localScale.x", "localScale.y", "localScale.z"};
        // scaleAxes may be at most 3, the length of the name list; 2 leaves out z, and 0 adds no
        // curve.
        for (int i = 0; i < scaleAxes; ++i)
            add(K::Transform, names[i], Reader(object, [i](engine::GameObject& o) { return o.GetTransform().LocalScale()[i]; }));
    }
    // Without a sprite renderer the colour curves are left out even when the switch is on.
    if (_recordSpriteColor && _spriteRenderer) {
        static const char* names[] = {"m_Color.r", "m_Color.g", "m_Color.b", "m_Color.a"};
        for (int i = 0; i < 4; ++i)
            add(K::SpriteRenderer, names[i], Reader(_spriteRenderer, [i](engine::SpriteRenderer& s) {
                    const engine::Color c = s.Tint;
                    // The order here must match the names above, because one index picks both the
                    // curve's name and its value.
                    const float parts[] = {c.r, c.g, c.b, c.a};
                    return parts[i];
                }));
    }
}

void ReplayElement::PrepareToRecord() { AddPlacementCurves(true, 3); }

void ReplayElement2D::PrepareToRecord() { AddPlacementCurves(false, 2); }
