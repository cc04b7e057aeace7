/*
 * Answers whether a jointed figure stands on the ground. Contact callbacks keep two lists per
 * detector, one of ground surfaces and one of other detectors, while creation adds links along
 * joints. A query then searches depth-first through both, passing one set of visited marks down
 * the recursion. Everything is held by handle and tested again when read, so objects that vanish
 * between callbacks drop out of the answer.
 */
#include "gameplay/doll/ground_dedector.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/level/ground.h"

// The first link gets -1, the next -2.
GdLink::GdLink(engine::Joint* joint, GroundDedector* parent, GroundDedector* child)
    : Id(--_lastId), Joint(joint), Parent(parent), Child(child) {}

// The null test has to come first, since the other two read the joint. The last one catches a
// joint that is marked for destruction but still in memory.
bool GdLink::IsBroken() const {
    engine::Joint* joint = Joint.Get();
    return joint == nullptr || joint->IsBroken() || joint->IsDestroying();
}

namespace {

template <class T>
bool Contains(const std::vector<T>& list, T value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool IsSearchable(const GroundDedector* detector) {
    return detector != nullptr && !detector->IsDestroying() && detector->IsActiveAndEnabled();
}

}  // namespace

GroundDedector::~GroundDedector() = default;

void GroundDedector::OnCreate() {
    _body = Owner().GetComponent<engine::Rigidbody>();
    auto* joint = Owner().GetComponent<engine::Joint>();
    // Without a joint, a connected body or a detector at the other end, this detector makes no
    // link of its own; a detector created later can still add one to its list.
    if (joint == nullptr || joint->ConnectedBody() == nullptr) return;
    auto* other = joint->ConnectedBody()->Owner().GetComponent<GroundDedector>();
    if (other == nullptr) return;
    // Both ends share one link object, so its single Id marks it as walked whichever end the
    // search arrives from.
    auto link = std::make_shared<GdLink>(joint, other, this);
    other->_links.push_back(link);
    _links.push_back(std::move(link));
}

engine::Rigidbody* GroundDedector::Body() const { return _body.Get(); }

int GroundDedector::Grounds() const {
    int count = 0;
    for (const auto& contact : _grounds) {
        const Ground* surface = contact.Surface.Get();
        // A surface that is switched off is skipped but not erased, so an entry still in the list
        // counts again once the surface is back on.
        if (contact.Collider && surface && !surface->IsDestroying() && surface->IsActiveAndEnabled()) ++count;
    }
    return count;
}

std::vector<GroundDedector*> GroundDedector::TouchingDedectors() const {
    std::vector<GroundDedector*> out;
    out.reserve(_groundDedectors.size());
    for (const auto& contact : _groundDedectors) {
        GroundDedector* detector = contact.Dedector.Get();
        if (contact.Collider && IsSearchable(detector)) out.push_back(detector);
    }
    return out;
}

void GroundDedector::OnContactBegin(const engine::Collision& collision) {
    if (collision.OtherObject == nullptr) return;
    if (auto* surface = collision.OtherObject->GetComponent<Ground>())
        _grounds.push_back({collision.OtherCollider, surface});
    if (auto* detector = collision.OtherObject->GetComponent<GroundDedector>())
        _groundDedectors.push_back({collision.OtherCollider, detector});
}

void GroundDedector::OnContactEnd(const engine::Collision& collision) {
    // Entries are matched by the collider whose begin made them, so an end removes one
    // even when the other object has lost its marker since; entries whose collider is
    // gone are dropped on the way.
    const engine::Collider* other = collision.OtherCollider;
    // Two begins from one collider make two entries, and one end takes away just one of them,
    // leaving 1. The flag is captured by reference, so it holds across the whole pass.
    auto removeOne = [other](auto& list) {
        bool removed = false;
        std::erase_if(list, [&](const auto& entry) {
            if (!entry.Collider) return true;
            if (!removed && entry.Collider.Get() == other) {
                removed = true;
                return true;
            }
            return false;
        });
    };
    removeOne(_grounds);
    removeOne(_groundDedectors);
}

bool GroundDedector::CheckForGrounded() {
    // Marks left from the previous query would make this detector look visited and end the search
    // with false.
    _checkedIds.Clear();
    return Check(this, _checkedIds);
}

bool GroundDedector::Check(GroundDedector* detector, GroundQuery& checked) {
    if (!IsSearchable(detector)) return false;
    const std::uint64_t identity = detector->InstanceId();
    // Marking before walking on is what ends cycles: if A touches B and B touches A, the second
    // visit to A returns false, meaning only that it adds nothing new.
    if (Contains(checked.Detectors, identity)) return false;
    checked.Detectors.push_back(identity);

    if (detector->Grounds() > 0) return true;
    const std::vector<GroundDedector*> touching = detector->TouchingDedectors();
    // Looks at all direct neighbours before going deeper, which spares a long walk when one of
    // them is on the ground.
    for (GroundDedector* other : touching)
        if (other->Grounds() > 0) return true;
    for (GroundDedector* other : touching)
        if (Check(other, checked)) return true;

    // With pelvis, thigh and foot joined in a row and only the foot down, the search crosses one
    // link to the thigh and the next to the foot, whose ground count of 1 ends it with true. An
    // end whose handle is empty is passed on as null, which Check answers with false.
    for (const auto& link : detector->_links) {
        if (Contains(checked.Links, link->Id)) continue;
        checked.Links.push_back(link->Id);
        if (link->IsBroken()) continue;
        GroundDedector* parent = link->Parent.Get();
        GroundDedector* child = link->Child.Get();
        if (parent != detector && Check(parent, checked)) return true;
        if (child != detector && Check(child, checked)) return true;
    }
    return false;
}
