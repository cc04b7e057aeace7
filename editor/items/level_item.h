#pragma once
// A placeable item of the level editor: the per-type settings its template gives, the
// per-copy speed and overlap flag, and the tap that selects it.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics_listener.h"
#include "engine/ui/pointer_events.h"
#include "engine/physics/collider.h"
#include "engine/core/transform.h"


/// On the root of each template in "LevelEditorItems/" and on every placed copy (and on
/// the editor's start zone). The root carries a trigger collider and a kinematic body, so
/// the physics reports the other items it overlaps; what a run builds hangs below the
/// child "Content", whose colliders stay off and whose sounds stay muted in the editor
/// (a run copies the template afresh, sounds and all). `Name` is the object's name
/// without "(Clone)": the template's name, the key of the palette and of level files.
class LevelItem : public engine::Component, public engine::PhysicsListener, public engine::ColliderPointerHandler {
public:
    /// Pixels a press may travel and still count as a tap.
    static constexpr float ClickTravel = 10.0f;

    /// Raised with the item when it is tapped (pressed and released over it without a drag).
    engine::Event<LevelItem*> OnLevelItemClicked;

    /// The object's name with every "(Clone)" removed.
    std::string Name() const;
    int Order() const { return _order; }
    /// Scaling changes both axes together.
    bool IsAspect() const { return _isAspect; }
    /// May overlap other items: records no overlaps, never warns.
    bool IsIntersectable() const { return _isIntersectable; }
    bool IsRotatable() const { return _isRotatable; }
    bool IsScalable() const { return _isScalable; }
    /// Marks the start zone, where the doll starts.
    bool IsZorblingZone() const { return _isZorblingZone; }
    /// The item's bodies stay fixed in a run.
    bool IsKinematic() const { return _isKinematic; }
    int DefaultSpeed() const { return _defaultSpeed; }
    /// Speeds stay within -MaxSpeed..MaxSpeed; 0: the item has no speed.
    int MaxSpeed() const { return _maxSpeed; }
    /// Factor from speed to the driven value (a saw's degrees per second, a spin).
    float SpeedMultiplier() const { return _speedMultiplier; }
    /// What a run builds (null when the template names none).
    engine::Transform* Content() const;
    int CurrentSpeed() const { return _currentSpeed; }
    /// The collider on the item's own object.
    engine::Collider* Collider() const { return _collider.Get(); }
    /// Whether the item overlaps another item now (always false for intersectable ones).
    bool IsIntersected() const { return _isIntersected; }
    /// The other items' colliders overlapping this one now.
    int OverlapCount() const { return static_cast<int>(_collidersEnter.size()); }

    /// Places the item: world position, Euler angles in degrees, local scale, then the
    /// speed; the warning is shown or hidden again to match the overlap flag.
    void SetItem(const glm::vec3& position, const glm::vec3& rotation, const glm::vec3& scale, int speed);
    /// Clamps the speed to the item's range and drives its first saw and spinning part.
    void SetCurrentSpeed(int speed);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    void OnColliderPointerDown() override;
    void OnColliderPointerClick() override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;

private:
    friend void RegisterEditorTypes();

    void SetIsIntersected(bool value);
    engine::Routine SilenceParticles();

    int _order = 0;
    bool _isAspect = false;
    bool _isIntersectable = false;
    bool _isRotatable = false;
    bool _isScalable = false;
    bool _isZorblingZone = false;
    bool _isKinematic = false;
    int _defaultSpeed = 0;
    int _maxSpeed = 0;
    float _speedMultiplier = 0.0f;
    engine::Handle<engine::GameObject> _content;
    engine::Handle<engine::GameObject> _intersectedSprite;
    bool _isAllowParticles = false;

    int _currentSpeed = 0;
    engine::Handle<engine::Collider> _collider;
    std::vector<engine::Handle<engine::Collider>> _collidersEnter;
    bool _isIntersected = false;
    glm::vec2 _startMousePosition{0.0f};
    bool _canClick = false;
};
