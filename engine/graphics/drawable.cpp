/*
 * Leaves screen mapping to the camera; for placement, the pose source set on RenderSystem is asked
 * first, and the transform serves when it has no pose for the object.
 */
#include "engine/graphics/drawable.h"

#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/render_system.h"

namespace engine {

glm::vec2 DrawContext::ToScreen(const glm::vec3& world) const { return camera.WorldToScreen(world); }

float DrawContext::PixelsPerUnit() const {
    float upp = camera.UnitsPerPixel();
    return upp > 0 ? 1.0f / upp : 0.0f;
}

glm::mat4 Drawable::DrawMatrix() const {
    if (const auto& poses = RenderSystem::Poses()) {
        glm::mat4 pose;
        if (poses(Owner(), pose)) return pose;
    }
    return GetTransform().LocalToWorld();
}

}  // namespace engine
