/*
 * Gives both component types and their scene fields the string names reflection knows them by; the
 * strings are separate from the C++ identifiers, so renaming a member leaves them unchanged.
 */
#include "engine/animation/animation_types.h"

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/reflection.h"

namespace engine {

void RegisterAnimationTypes() {
    Types::Register<Animation>("Animation")
        .Field("Clips", &Animation::Clips)
        .Field("PlayOnStart", &Animation::PlayOnStart);
    Types::Register<Animator>("Animator")
        .Field("Controller", &Animator::Controller)
        .Field("ApplyRootMotion", &Animator::ApplyRootMotion)
        .Field("Speed", &Animator::Speed);
}

}  // namespace engine
