/*
 * World placement is derived lazily from local values. A setter writes the local fields and marks
 * the node and its subtree dirty; the next world read brings the ancestors up to date and composes
 * downwards from them. World setters first convert into the parent's space, so the local values
 * stay the one source of truth. Reparenting and sibling order are handed to the owning GameObject,
 * while lookups walk its links directly. Const reads write the cache without a lock, so they must
 * not run on several threads at once.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// Brings an angle into [0, 360): 725 gives 5, and -90 gives 270.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in float, which would break the
    // open end of the range.
    if (d >= 360.0f) d -= 360.0f;
    // Tiny negative zero and rounding noise read as 0.
    if (std::abs(d) < 1e-4f || std::abs(d - 360.0f) < 1e-4f) d = 0.0f;
    return d;
}

// An axis with zero scale has no inverse, so it yields 0 instead of an infinity or NaN that would
// spread into positions.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto div = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts on a vector first. ToEuler's matrix terms hold for this order
    // only, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    // Inverse of FromEuler (rotation matrix R = Ry * Rx * Rz).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; R[1][2] (row 1, col 2) = -sin(x)
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near x = 90 degrees (from about 89.2) the terms below all shrink with cos(x), and atan2
    // would read noise. As x comes from asin, angles set beyond 90 return as an equal turn: (120,
    // 0, 0) reads back as (60, 180, 180).
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put all of the remaining turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

void Transform::MarkDirty() {
    if (_dirty) return;  // descendants of a dirty node are dirty already
    _dirty = true;
    for (auto& child : _owner._children) child->_transform.MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    if (GameObject* parent = _owner._parent) {
        const Transform& p = parent->_transform;
        // Parents are refreshed first, so no node is left clean below a dirty one. MarkDirty's
        // early return depends on that.
        p.UpdateWorld();
        _worldRotation = p._worldRotation * _localRotation;
        _worldScale = p._worldScale * _localScale;
        // Scale, then rotate, then move. With the parent at x = 10, turned 90 degrees about z and
        // scaled by 2, local (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
        _worldPosition = p._worldPosition + p._worldRotation * (p._worldScale * _localPosition);
    } else {
        _worldRotation = _localRotation;
        _worldScale = _localScale;
        _worldPosition = _localPosition;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const glm::vec3& position) {
    _localPosition = position;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& rotation) {
    // Renormalising keeps rounding from building up over repeated turns.
    _localRotation = glm::normalize(rotation);
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }
void Transform::SetLocalScale(const glm::vec3& scale) {
    _localScale = scale;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    UpdateWorld();
    return _worldPosition;
}
void Transform::SetPosition(const glm::vec3& position) {
    if (GameObject* parent = _owner._parent) {
        // On an axis where the parent's world scale is 0 the local value becomes 0, so the
        // requested position is not reached there.
        SetLocalPosition(parent->_transform.InverseTransformPoint(position));
    } else {
        SetLocalPosition(position);
    }
}
glm::quat Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
void Transform::SetRotation(const glm::quat& rotation) {
    if (GameObject* parent = _owner._parent) {
        // World is parent times local, so the parent's inverse has to stand on the left.
        SetLocalRotation(glm::inverse(parent->_transform.Rotation()) * rotation);
    } else {
        SetLocalRotation(rotation);
    }
}
void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    const float norm = glm::dot(rotation, rotation);
    // The dot product is the squared length, so this test needs no square root, and a root given a
    // rotation within the tolerance stores it unchanged.
    const glm::quat unit = std::fabs(norm - 1.0f) > 1e-5f ? glm::normalize(rotation) : rotation;
    if (GameObject* parent = _owner._parent) {
        const Transform& p = parent->_transform;
        _localPosition = p.InverseTransformPoint(position);
        _localRotation = glm::normalize(glm::inverse(p.Rotation()) * unit);
    } else {
        _localPosition = position;
        _localRotation = unit;
    }
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return _worldScale;
}

glm::mat4 Transform::LocalToWorld() const {
    UpdateWorld();
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _worldPosition);
    m *= glm::mat4_cast(_worldRotation);
    return glm::scale(m, _worldScale);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    UpdateWorld();
    return _worldPosition + _worldRotation * (_worldScale * local);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    UpdateWorld();
    // Undoes TransformPoint in reverse order: position, rotation, then scale.
    return SafeDivide(glm::inverse(_worldRotation) * (world - _worldPosition), _worldScale);
}
// Scale and position are left out, so a unit vector stays a unit vector.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return Rotation() * local; }
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::Translate(const glm::vec3& offset, bool local) {
    // A local offset is turned but not scaled: 1 along the local x axis moves one world unit even
    // on an object scaled by 2.
    SetPosition(Position() + (local ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& degrees, bool world) {
    glm::quat turn = FromEuler(degrees);
    if (world) {
        // A factor on the left turns about world axes; on the right, as below, about the object's
        // own.
        SetRotation(turn * Rotation());
    } else {
        SetLocalRotation(_localRotation * turn);
    }
}

Transform* Transform::Parent() const { return _owner._parent ? &_owner._parent->_transform : nullptr; }

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject* newParent = parent ? &parent->_owner : nullptr;
    _owner.Reparent(newParent, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(_owner._children.size()); }

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return &_owner._children[index]->_transform;
}

int Transform::GetSiblingIndex() const { return _owner.SiblingIndex(); }

void Transform::SetSiblingIndex(int index) { _owner.MoveToSiblingIndex(index); }

void Transform::SetAsLastSibling() { _owner.MoveToSiblingIndex(INT32_MAX); }

// An empty path returns this transform. Each step takes the first matching child and never
// backtracks: with two children named "a" where only the second holds "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* current = &_owner;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : current->_children)
            if (child->Name() == name && !child->IsDestroying()) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(&current->_transform);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the object itself, so a transform counts as a child of itself.
    for (const GameObject* o = &_owner; o; o = o->_parent)
        if (o == &ancestor._owner) return true;
    return false;
}

Transform& Transform::Root() {
    GameObject* o = &_owner;
    while (o->_parent) o = o->_parent;
    return o->_transform;
}

}  // namespace engine
