#include "gameplay/hazards/bouncy.h"

#include "engine/core/game_object.h"

namespace {

engine::Routine Push(engine::Handle<engine::Rigidbody> body, glm::vec2 force, engine::ForceMode mode, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (auto* b = body.Get()) b->AddForce(force * (1.0f - static_cast<float>(i) / static_cast<float>(frames)), mode);
        co_await engine::WaitPhysicsStep();
    }
}

}  // namespace

void Bouncy::OnContactBegin(const engine::Collision& collision) {
    if (!collision.OtherBody || collision.Contacts.empty() || !IsActiveAndEnabled()) return;
    // The rules' push is (point - centre) in their length unit times a force in theirs;
    // the two factors between their units and ours cancel, so metres give newtons.
    glm::vec2 offset = collision.Contacts.front().Point - glm::vec2(GetTransform().Position());
    glm::vec2 force = offset * _bounceForce;
    _force = glm::vec3(force, 0.0f);
    StartRoutine(Push(collision.OtherBody, force, _forceMode, _bounceFrames));
}
