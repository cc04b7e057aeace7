#pragma once
// One body part of the doll: takes hits, flashes, shows its bone and bleeds, and
// notices when the physics tears its joint apart.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/physics/hinge_joint.h"
#include "gameplay/doll/ground_dedector.h"

class Doll;
class RandomAudio;
namespace engine {
class ParticleSystem;
class TintedDrawable;
}  // namespace engine

/// The blood of a recorded hit as replay text: the strength, then "_" x ";" y ";" z for
/// each point, numbers in the invariant form ("0.75_1.5;-2;0"). Reading accepts "." or
/// "," as the decimal point and never throws.
struct BloodText {
    float Strength = 0.0f;
    std::vector<glm::vec3> Points;

    /// The text form; an empty text stands for "no blood".
    std::string Format() const;
    /// None when the text is empty or its strength is not a number; points that are not
    /// three numbers are skipped.
    static std::optional<BloodText> Parse(const std::string& text);
};

/// A marker every part carries; the part switches it off when it tears.
class DontGoThroughThings : public engine::Component {};

/// A body part of the doll (Doll): its own rigid body, collider, sprite, usually a hinge
/// joint to the part it hangs from, a hidden bone sprite and two sound players. It is the
/// one entry through which hazards hurt the doll (Damage), and it reports counted hits
/// and its tearing-off to the doll through Hit and Tear. Its visible effects are recorded
/// as replay events named after the receiving method (ShowBone, ShowDamage, ShowTear).
class DollPart : public GroundDedector {
public:
    DollPart();
    ~DollPart() override;

    /// Raised after every counted hit (damage at least the doll's MinDamage) with the
    /// part and its damage score.
    engine::Event<DollPart*, std::int32_t> Hit;
    /// Raised once, when the part has been torn off.
    engine::Event<DollPart*> Tear;
    /// Raised after the bone flash starts (a broken bone, live or replayed).
    engine::Event<DollPart*> BoneShown;

    /// Joins the part to its doll: remembers it and moves the part's object directly
    /// under the doll's root (world placement kept).
    void Init(Doll* doll);
    /// Told by its doll when the doll starts simulating: only then does losing the hinge
    /// count as a tear.
    void SetDollSimulating() { _isDollSimulating = true; }
    /// The one way to hurt the doll. `damage` is raw damage (1.5 x the impact speed for
    /// impacts), `positions` the world points where blood shows (may be empty),
    /// `bloodAmount` scales the blood (1 for impacts). Nothing for a torn part or one
    /// without a doll.
    void Damage(std::int32_t damage, const std::vector<glm::vec3>& positions, float bloodAmount);
    /// The raw damage of an impact at `relativeSpeed` (physics m/s): 1.5 x the speed in
    /// the rules' unit, truncated, held within 0..1,000,000 so that any speed converts.
    static std::int32_t ImpactDamage(float relativeSpeed);

    /// The bone flash; receiver of the replay event "ShowBone".
    void ShowBone();
    /// The damage flash and the blood of a recorded hit; receiver of "ShowDamage".
    void ShowDamage(const std::string& parameters);
    /// The tear effects; receiver of "ShowTear".
    void ShowTear();
    /// Stops the colour tweens, restores the colour and hides the bone.
    void ClearColorAndBoneVisibility();

    /// Tenses the hinge towards `spring.TargetPosition` (strength and damper x SPRING);
    /// stops the part's routines first.
    void SetSpring(const engine::JointSpring& spring);
    /// The same, holding the hinge's present angle.
    void SetSpring(float springForce, float damper);
    /// Cycles through `springs`, each held for its duration in game time, endlessly. A
    /// length mismatch logs "Springs count not equals durations count!" and does nothing.
    void SetSpring(const std::vector<engine::JointSpring>& springs, const std::vector<float>& durations);
    /// Stops the routines and restores the template's spring switch and spring.
    void ClearSpring();

    /// The owning doll; null before Init.
    ::Doll* GetDoll() const;
    /// Weight of this part's damage in points and blood.
    float DamageMultiplier() const { return _damageMultiplier; }
    /// The part's class: "Head", "Spine", "Arm" or "Leg".
    const std::string& Desc() const { return _desc; }
    /// True once torn off (never undone).
    bool IsTeared() const { return _teared; }
    /// The part's hinge; null for a part without one and once the physics has broken it.
    engine::HingeJoint* Joint() const;
    /// The part's replay path, taken before its first frame.
    const std::string& Path() const { return _path; }

    void OnContactBegin(const engine::Collision& collision) override;

    // Scene data (the names are the template keys).
    /// The part's class ("Head", "Spine", "Arm", "Leg").
    std::string _desc;
    /// Weight of the part's damage in points and blood.
    float _damageMultiplier = 1.0f;
    /// The bone sprite, hidden until a bone breaks; none: no joint set-up at all.
    engine::Handle<engine::TintedDrawable> _bone;
    /// Impact sounds.
    engine::Handle<RandomAudio> _bodyHit;
    /// Bone-break sounds.
    engine::Handle<RandomAudio> _boneBreak;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    engine::Routine SpringCycle(std::vector<engine::JointSpring> springs, std::vector<float> durations);
    void Flash();
    void EmitBlood(const BloodText& blood) const;
    void Record(const char* method, const std::string& parameter, bool withParameter) const;

    engine::Color _color = engine::Color::White();
    engine::Handle<engine::TintedDrawable> _sprite;
    engine::Color _boneColor = engine::Color::White();
    engine::Handle<engine::HingeJoint> _joint;
    bool _hadJoint = false;  // a hinge was set up, so its loss is a tear
    bool _useSpring = false;
    engine::JointSpring _spring;
    std::string _path;
    engine::Handle<engine::ParticleSystem> _tearBlood;
    engine::Handle<engine::ParticleSystem> _parentTearBlood;
    bool _teared = false;
    bool _isDollSimulating = false;
    engine::Handle<::Doll> _doll;
};
