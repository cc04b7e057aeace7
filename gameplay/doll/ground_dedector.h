#pragma once
// Ground contact of bodies joined into a figure: a doll part, a vehicle part.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_listener.h"

class Ground;
namespace engine {
class Collider;
class Joint;
class Rigidbody;
}  // namespace engine

class GroundDedector;

/// The joint between two detectors; the search walks it while the joint holds.
struct GdLink {
    /// The last id given out; ids only go down (-1, -2, ...) for the life of the process.
    static inline std::int32_t _lastId = 0;

    /// Takes the next id and remembers the three.
    GdLink(engine::Joint* joint, GroundDedector* parent, GroundDedector* child);

    /// Negative, unique for the process.
    std::int32_t Id = 0;
    /// The joint the link stands for.
    engine::Handle<engine::Joint> Joint;
    /// The detector on the joint's connected body.
    engine::Handle<GroundDedector> Parent;
    /// The detector that owns the joint.
    engine::Handle<GroundDedector> Child;

    /// True once the joint is gone (broken, destroyed, or about to be freed).
    bool IsBroken() const;
};

/// The visited marks of one search: detector identities and link ids in two sets, so
/// the two kinds of number can never be mistaken for each other.
struct GroundQuery {
    std::vector<std::uint64_t> Detectors;
    std::vector<std::int32_t> Links;

    void Clear() {
        Detectors.clear();
        Links.clear();
    }
};

/// Counts its object's contacts with `Ground` surfaces and with other detectors, and is
/// linked to the detector at the other end of its object's first joint. A query walks
/// contacts and intact joints depth-first and answers whether any detector it reaches
/// touches the ground, so a doll's pelvis counts as grounded while only a foot is down.
///
/// Contacts are kept as handles to the touching collider: a ground or a detector that is
/// destroyed or switched off while touching stops counting at once, and an end always
/// removes the entry its begin made, so a detector is never left grounded for good. A
/// switched-off detector keeps its counts balanced but takes no part in any search.
class GroundDedector : public engine::Component, public engine::PhysicsListener {
public:
    GroundDedector() = default;
    ~GroundDedector() override;

    /// Whether this detector or anything linked to it through contacts and intact joints
    /// touches the ground now.
    bool CheckForGrounded();
    /// The search from `detector`, sharing the visited marks of the whole recursion.
    static bool Check(GroundDedector* detector, GroundQuery& checked);

    /// The rigid body of this object, found at creation.
    engine::Rigidbody* Body() const;
    /// Current contacts with live, enabled `Ground` surfaces.
    int Grounds() const;
    /// Live, enabled detectors touching this one, one entry per contact (duplicates kept).
    std::vector<GroundDedector*> TouchingDedectors() const;
    /// Joint links where this detector is parent or child.
    const std::vector<std::shared_ptr<GdLink>>& Links() const { return _links; }
    /// The visited marks of the last CheckForGrounded.
    const GroundQuery& CheckedIds() const { return _checkedIds; }

    void OnContactBegin(const engine::Collision& collision) override;
    void OnContactEnd(const engine::Collision& collision) override;

protected:
    /// Finds the body and links the first joint; subclasses call it first.
    void OnCreate() override;

private:
    struct GroundContact {
        engine::Handle<engine::Collider> Collider;
        engine::Handle<Ground> Surface;
    };
    struct DedectorContact {
        engine::Handle<engine::Collider> Collider;
        engine::Handle<GroundDedector> Dedector;
    };

    std::vector<std::shared_ptr<GdLink>> _links;
    GroundQuery _checkedIds;
    std::vector<GroundContact> _grounds;
    std::vector<DedectorContact> _groundDedectors;
    engine::Handle<engine::Rigidbody> _body;
};
