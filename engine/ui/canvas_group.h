#pragma once
// Fading and switching off a whole tree of interface elements at once.

#include "engine/core/component.h"
#include "engine/tween/tween_targets.h"

namespace engine {

class GameObject;

/// Multiplies the opacity of every element at and below its object, and can make
/// them ignore input: not Interactable makes their selectables refuse (they stay hit
/// and so still hide what lies below), not BlocksRaycasts lets the pointer pass
/// through to what is under them. Groups above combine (alphas multiply, switches
/// and) unless IgnoreParentGroups.
class CanvasGroup : public Component, public Fadeable {
public:
    /// Opacity of the tree, 0..1.
    float Alpha = 1.0f;
    /// Selectables in the tree accept input.
    bool Interactable = true;
    /// Elements in the tree take the pointer (and hide what lies below).
    bool BlocksRaycasts = true;
    /// Starts afresh instead of combining with the groups above.
    bool IgnoreParentGroups = false;

    /// The combined effect of the groups at and above an object.
    struct Effect {
        float alpha = 1.0f;          ///< product of the alphas
        bool interactable = true;    ///< every group interactable
        bool blocksRaycasts = true;  ///< every group blocks raycasts
    };
    /// Combines the active groups at `object` and above it.
    static Effect At(const GameObject& object);
    /// Adds the object's own active groups to the effect of those above it.
    static Effect Combine(Effect above, const GameObject& object);

    // Fadeable (tweens).
    float GetAlpha() const override { return Alpha; }
    void SetAlpha(float alpha) override { Alpha = alpha; }
    VisualKind GetVisualKind() const override { return VisualKind::CanvasGroup; }
};

}  // namespace engine
