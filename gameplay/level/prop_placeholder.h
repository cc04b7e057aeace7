#pragma once
// A marked spot of a level where the player may put a prop.

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}
class Level;

/// A spot of a level where a prop can go. Its first child is the visible marker, which
/// grows in when shown and shrinks away when hidden. A press on the placeholder's
/// collider released over it tells the level.
class PropPlaceholder : public engine::Component {
public:
    PropPlaceholder() = default;

    /// Seconds the marker takes to grow in or shrink away.
    static constexpr float TweenTime = 0.35f;
    /// Seconds before the marker starts growing.
    static constexpr float ShowDelay = 0.15f;

    /// Stores the owning level and this placeholder's index in its list.
    void Init(Level* level, int index);
    /// Activates the placeholder and grows the marker from nothing to its full size.
    void Show();
    /// Shrinks the marker to nothing, then deactivates the placeholder.
    void Hide();

    /// The owning level (none before Init or once it is gone).
    Level* GetLevel() const { return _level.Get(); }
    /// The index in the level's PropPlaceholders.
    int Index() const { return _index; }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    engine::Handle<engine::GameObject> _child;
    glm::vec3 _childScale{1.0f};
    engine::Handle<Level> _level;
    int _index = 0;
    bool _pressed = false;
};
