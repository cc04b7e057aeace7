#pragma once
// Aiming an object at a target, alone or in a fixed order with others.

#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

/// Turns its object so the forward axis points at the target with the up axis towards
/// WorldUp, adds an extra turn, and blends from the old rotation by Weight. Below a
/// LookAtOrder it waits to be driven in the order's turn.
class LookAt : public engine::Component {
public:
    /// The aiming step: nothing unless active, with a target and a positive weight. A
    /// target at the object's own position keeps the present aim.
    void ProcessUpdate();

    /// Scene data "_target": what to look at.
    engine::Handle<engine::GameObject> _target;
    /// Scene data "_worldUp": the up direction kept while aiming.
    glm::vec3 _worldUp{0, 1, 0};
    /// Scene data "_offset": extra turn after aiming, Euler degrees about the own axes.
    glm::vec3 _offset{0.0f};
    /// Scene data "_weight": blend between the old and the aimed rotation.
    float _weight = 1.0f;
    /// Scene data "_isActive": aiming on.
    bool _isActive = true;

    /// Whether a LookAtOrder above drives this one (set before the first frame).
    bool IsByOrder() const { return _byOrder; }

    /// The rotation whose forward axis points along `direction` with its up axis as
    /// near `up` as it can be; `fallback` when the direction is zero or not finite, and
    /// a perpendicular up when `up` is parallel to it.
    static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up, const glm::quat& fallback);

protected:
    void OnStart() override;
    void OnAfterFrame() override;

private:
    bool _byOrder = false;
};

/// Runs the LookAts below it after every frame in one fixed order, so a child's aim
/// always starts from its parent's final aim of the same frame.
class LookAtOrder : public engine::Component {
public:
    /// Scene data "_orderByHierarchy": every LookAt below, depth first; else the custom list.
    bool _orderByHierarchy = true;
    /// Scene data "_customOrderedLookAts".
    std::vector<engine::Handle<LookAt>> _customOrderedLookAts;

protected:
    void OnCreate() override;
    void OnAfterFrame() override;

private:
    std::vector<engine::Handle<LookAt>> _lookAts;
};
