/*
 * Maps the physics components' settings to and from scene JSON. RegisterPhysicsTypes gives
 * reflection a name and a member pointer for each setting, and the FieldCodec specialisations
 * convert the members that are small structs. Reading is strict about what is present and lenient
 * about what is absent: an unknown key or a wrong type throws, while a missing key leaves the
 * member as it was. Values go straight into the members, so no setter runs on them.
 */
#include "engine/physics/physics_types.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/field_numbers.h"
#include "engine/core/reflection.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/edge_collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/polygon_collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

/// Reads the named numbers and flags of a small settings object; any other key fails.
class ObjectReader {
public:
    // Checks the keys before a value is read, so a misspelt {"Sprng": 5} fails by name instead of
    // quietly leaving Spring at its default.
    explicit ObjectReader(const Json& j, std::initializer_list<const char*> keys) : _j(j) {
        if (!j.is_object()) throw std::runtime_error("expected an object");
        for (auto& [key, value] : j.items()) {
            bool known = false;
            for (const char* k : keys) known |= key == k;
            if (!known) throw std::runtime_error("unknown key '" + key + "'");
        }
    }
    // An absent key is no error: {"Spring": 50} read into a fresh JointSpring leaves Damper and
    // TargetPosition at 0. Finiteness is tested on the float that is kept, not on the JSON number.
    void Number(const char* key, float& out) const {
        if (!_j.contains(key)) return;
        const Json& v = _j[key];
        if (!v.is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
        out = ReadFloatField(v);
        if (!std::isfinite(out)) throw std::runtime_error(std::string("'") + key + "' must be finite");
    }
    // Takes JSON booleans only; 0, 1 and "true" are refused.
    void Flag(const char* key, bool& out) const {
        if (!_j.contains(key)) return;
        if (!_j[key].is_boolean()) throw std::runtime_error(std::string("'") + key + "' must be true or false");
        out = _j[key].get<bool>();
    }

private:
    // Held by reference, so a reader must not outlive the Json it was given; the codecs use it as
    // a local.
    const Json& _j;
};

}  // namespace

// The codec is chosen by the member's type, so this specialisation must stand before the
// registration below that uses it. A new member needs its key in the list, a read call and an
// entry in Write; without the key in the list, Read would reject what Write produced.
template <>
struct FieldCodec<JointSpring> {
    static void Read(const Json& j, JointSpring& v, const RefResolver&) {
        ObjectReader r(j, {"Spring", "Damper", "TargetPosition"});
        r.Number("Spring", v.Spring);
        r.Number("Damper", v.Damper);
        r.Number("TargetPosition", v.TargetPosition);
    }
    static Json Write(const JointSpring& v, RefWriter&) {
        return {{"Spring", v.Spring}, {"Damper", v.Damper}, {"TargetPosition", v.TargetPosition}};
    }
};

template <>
struct FieldCodec<JointMotor> {
    static void Read(const Json& j, JointMotor& v, const RefResolver&) {
        ObjectReader r(j, {"TargetVelocity", "Force", "FreeSpin"});
        r.Number("TargetVelocity", v.TargetVelocity);
        r.Number("Force", v.Force);
        r.Flag("FreeSpin", v.FreeSpin);
    }
    static Json Write(const JointMotor& v, RefWriter&) {
        return {{"TargetVelocity", v.TargetVelocity}, {"Force", v.Force}, {"FreeSpin", v.FreeSpin}};
    }
};

template <>
struct FieldCodec<JointLimits> {
    // {"Max": 45} read into fresh limits gives the range 0 to 45.
    static void Read(const Json& j, JointLimits& v, const RefResolver&) {
        ObjectReader r(j, {"Min", "Max"});
        r.Number("Min", v.Min);
        r.Number("Max", v.Max);
    }
    static Json Write(const JointLimits& v, RefWriter&) { return {{"Min", v.Min}, {"Max", v.Max}}; }
};

template <>
struct FieldCodec<JointBreakLimit> {
    // JSON has no number for infinity, hence the string, matched exactly; other strings throw.
    static void Read(const Json& j, JointBreakLimit& v, const RefResolver&) {
        if (j.is_null() || (j.is_string() && j.get<std::string>() == "Infinity")) {
            v.value = std::numeric_limits<float>::infinity();
            return;
        }
        if (!j.is_number()) throw std::runtime_error("a break limit is a number or \"Infinity\"");
        float value = ReadFloatField(j);
        // NaN needs its own test because NaN < 0 is false. Zero is accepted.
        if (std::isnan(value) || value < 0) throw std::runtime_error("a break limit must not be negative");
        v.value = value;
    }
    // Writes 250 as a number and no limit as "Infinity", both of which Read takes back.
    static Json Write(const JointBreakLimit& v, RefWriter&) {
        return std::isfinite(v.value) ? Json(v.value) : Json("Infinity");
    }
};

void RegisterPhysicsTypes() {
    // Registering again would rebuild the field tables that parsed scene data points into.
    static bool registered = false;
    if (registered) return;
    // Set before the work, so a call made while registration is still running returns at once.
    registered = true;
    Types::Register<Rigidbody>("Rigidbody")
        .Field("Mass", &Rigidbody::_mass)
        .Field("Drag", &Rigidbody::_drag)
        .Field("AngularDrag", &Rigidbody::_angularDrag)
        .Field("UseGravity", &Rigidbody::_useGravity)
        .Field("IsKinematic", &Rigidbody::_isKinematic)
        .Field("Interpolate", &Rigidbody::_interpolate)
        .Field("ContinuousCollision", &Rigidbody::_continuousCollision)
        .Field("Constraints", &Rigidbody::_constraints)
        .Field("MaxAngularVelocity", &Rigidbody::_maxAngularVelocity);

    Types::Register<Collider>("Collider")
        .Field("IsTrigger", &Collider::_isTrigger)
        .Field("Friction", &Collider::_friction)
        .Field("Bounciness", &Collider::_bounciness)
        .Field("Offset", &Collider::_offset);
    // Only the shape's own members are listed; IsTrigger, Friction, Bounciness and Offset come
    // through Base.
    Types::Register<BoxCollider>("BoxCollider").Base<Collider>().Field("Size", &BoxCollider::_size);
    Types::Register<CircleCollider>("CircleCollider").Base<Collider>().Field("Radius", &CircleCollider::_radius);
    Types::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Field("Radius", &CapsuleCollider::_radius)
        .Field("Height", &CapsuleCollider::_height)
        .Field("Direction", &CapsuleCollider::_direction);
    Types::Register<PolygonCollider>("PolygonCollider").Base<Collider>().Field("Points", &PolygonCollider::_points);
    Types::Register<EdgeCollider>("EdgeCollider")
        .Base<Collider>()
        .Field("Points", &EdgeCollider::_points)
        .Field("Loop", &EdgeCollider::_loop);

    // Only settings are listed. Live state such as _joint, _broken and _connectedGiven stays out,
    // and Joint::OnEnable sets _connectedGiven from the loaded handle and clamps the break limits.
    Types::Register<Joint>("Joint")
        .Field("ConnectedBody", &Joint::_connectedBody)
        .Field("Anchor", &Joint::_anchor)
        .Field("BreakForce", &Joint::_breakForce)
        .Field("BreakTorque", &Joint::_breakTorque)
        .Field("EnableCollision", &Joint::_enableCollision)
        .Field("EnablePreprocessing", &Joint::_enablePreprocessing);
    Types::Register<HingeJoint>("HingeJoint")
        .Base<Joint>()
        .Field("UseSpring", &HingeJoint::_useSpring)
        .Field("Spring", &HingeJoint::_spring)
        .Field("UseMotor", &HingeJoint::_useMotor)
        .Field("Motor", &HingeJoint::_motor)
        .Field("UseLimits", &HingeJoint::_useLimits)
        .Field("Limits", &HingeJoint::_limits);
    Types::Register<FixedJoint>("FixedJoint").Base<Joint>();
}

}  // namespace engine
