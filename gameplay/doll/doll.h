#pragma once
// The ragdoll the player launches: its fourteen parts, the launch, the holders on the
// vehicle, rest and movement, air time, flips, the pose behaviours and the run's
// statistics of broken bones and torn limbs.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/base/event.h"
#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/physics/fixed_joint.h"
#include "gameplay/shop/base_shop_element.h"

class DollPart;
class DollPose;
class RandomAudio;
namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

/// How the doll tenses its joints; DollPart's springs carry it out.
enum class DollBehaviourType : std::int32_t {
    Relax = 0,      ///< limp, the template's springs
    Defence = 1,    ///< curled up while tumbling along the ground
    Fly = 2,        ///< arms and legs swinging in the air
    OnVehicle = 3,  ///< holding its pose on the vehicle
};

/// Root component of a doll template ("Dolls/<name>"). It finds its parts by name, holds
/// the vehicle with breakable holder joints, launches the doll and, every physics step of
/// the run, detects rest, scores air time and flips, measures distance and top speed,
/// notices the doll leaving the vehicle and picks the behaviour. Without a live run
/// controller (menu background run, replay viewer) it scores nothing and records nothing
/// but still detects rest, air, flips and behaviours.
class Doll : public BaseShopElement {
public:
    /// Part names; every doll template has parts of these fourteen names.
    static constexpr const char* Head = "head";
    static constexpr const char* Spine1 = "spine1";
    static constexpr const char* Spine2 = "spine2";
    static constexpr const char* Spine3 = "spine3";
    static constexpr const char* ArmLU = "armLU";
    static constexpr const char* ArmLL = "armLL";
    static constexpr const char* ArmRU = "armRU";
    static constexpr const char* ArmRL = "armRL";
    static constexpr const char* LegLU = "legLU";
    static constexpr const char* LegLL = "legLL";
    static constexpr const char* LegRU = "legRU";
    static constexpr const char* LegRL = "legRL";
    static constexpr const char* FootR = "footR";
    static constexpr const char* FootL = "footL";

    /// Physics layer of the parts; it ignores itself, so parts touch everything but
    /// each other.
    static constexpr int PartsLayer = 8;
    /// Speed of "spine1" (in the rules' unit) below which the doll is at rest.
    static constexpr float RestSpeed = 3.0f;
    /// The pull of Eject for one physics step, in the rules' force unit.
    static constexpr glm::vec2 EjectForce{10000.0f, 50000.0f};

    Doll();
    ~Doll() override;

    // Events.
    /// "spine1" sped up to 3 or more after rest.
    engine::Event<> MoveStart;
    /// "spine1" slowed below 3 after movement (also at the first step of a slow launch).
    engine::Event<> MoveEnd;
    /// After every scored hit of a part, with its damage score.
    engine::Event<DollPart*, std::int32_t> PartHit;
    /// Once, when the doll lets go of the vehicle.
    engine::Event<> BreakHolders;

    /// Launches the run with `amount` in 0..1: holders grab the vehicle, parts turn
    /// dynamic and the arrow's impulse hits the parts at its tip.
    void StartSimulate(float amount);
    /// Lets go of the vehicle at once and flings the doll upwards; only the first call acts.
    void Eject();
    /// Places the doll in `pose`.
    void SetPose(const DollPose& pose);
    /// Applies a behaviour's springs; nothing when unchanged or behaviours are off.
    void SetBehaviour(DollBehaviourType behaviour);
    /// A slow-motion moment: time scale 0.2, easing back to 1 after 0.2 s.
    void SlowMo();
    /// Starts the scream at `pitch` unless it plays; receiver of the replay event "Scream".
    void Scream(float pitch);
    /// Stops the scream if it plays.
    void StopScream();
    /// Restores every part's colour and hides every bone.
    void ClearPartsColor();
    /// Scores a part's hit; attached to every part's Hit.
    void PartOnHit(DollPart* part, std::int32_t damageScore);
    /// Scores a torn part; attached to every part's Tear.
    void PartOnTear(DollPart* part);
    /// Collects the parts below `object` (children with a DollPart, recursively).
    void FindParts(engine::GameObject& object);
    /// True while any holder joint still exists.
    bool CheckHolders() const;
    /// The text of the air mark after `count` earlier marks: "air", "air x2", ...
    static std::string AirDescription(std::int32_t count);
    /// The text of a flip after `count` earlier flips: "flip", "flip x2", ...
    static std::string FlipDescription(std::int32_t count);

    // Properties.
    /// The template's name (the object name without "(Clone)").
    const std::string& Name() const { return _name; }
    /// Bone breaks per part name.
    const std::map<std::string, std::int32_t>& BrokenBones() const { return _brokenBones; }
    /// Torn-off part names in tearing order.
    const std::vector<std::string>& TearedParts() const { return _tearedParts; }
    std::int32_t TotalBoneBreaksCount() const { return _totalBoneBreaksCount; }
    std::int32_t TotalFlipCount() const { return _totalFlipCount; }
    /// Seconds with "spine1" off the ground.
    float TotalAirTime() const { return _totalAirTime; }
    /// Distance measure: the speed of "spine1" (rules' unit) / 250 summed per step.
    float TotalMeters() const { return _totalMeters; }
    /// Highest 2 x speed of "spine1" (rules' unit), rounded half to even.
    std::int32_t MaxSpeed() const { return _maxSpeed; }
    /// "spine1" reaches the ground in this physics step.
    bool IsGrounded() const { return _isGrounded; }
    DollBehaviourType Behaviour() const { return _behaviour; }
    /// The run has been launched.
    bool IsSimulating() const { return _isSimulating; }
    /// At least one holder joint holds the vehicle.
    bool IsHoldVehicle() const { return _isHoldVehicle; }
    /// The "spine1" part's object; the camera and aiming hazards follow it.
    engine::GameObject* TransformToFollow() const;
    /// Offset added to a pose's root position.
    glm::vec3 PositionShift{0.0f};
    /// The engine's time scale.
    float TimeScale() const;
    void SetTimeScale(float scale);
    /// True while "head" has no broken bone.
    bool IsAlive() const;
    /// The part of that name; null when none.
    DollPart* Part(const std::string& name) const;
    /// Every part by name.
    const std::map<std::string, engine::Handle<DollPart>>& Parts() const { return _parts; }
    /// The holder joints made at launch (entries read none once broken).
    const std::vector<engine::Handle<engine::FixedJoint>>& HoldersJoints() const { return _holdersJoints; }
    /// The doll's replay path, taken before its first frame.
    const std::string& Path() const { return _path; }

    // Scene data (the names are the template keys).
    /// Start of the launch arrow: the impulse points from it to ArrowEnd.
    engine::Handle<engine::GameObject> ArrowStart;
    /// Tip of the launch arrow; the launch hits the parts it touches; placed by poses.
    engine::Handle<engine::GameObject> ArrowEnd;
    /// Holder points (children of parts) that grab the vehicle at launch.
    std::vector<engine::Handle<engine::GameObject>> Holders;
    /// Break force and torque of a holder joint before the factor BREAK.
    std::int32_t HoldersBreakForce = 100;
    engine::Handle<engine::AudioSource> ScreamSound;
    float ScreamSoundMinPitch = 0.75f;
    float ScreamSoundMaxPitch = 1.0f;
    /// Pain sounds on hits to head and spine.
    engine::Handle<RandomAudio> OuchSound;
    /// Particle effect of blood, used by the parts.
    std::string BloodParticlesName = "Blood";
    float BloodStrenght = 1.0f;
    /// Colour a part flashes when hurt.
    engine::Color DamageColor{0.5f, 0.2f, 0.2f, 1.0f};
    /// Resource path of the template of the two blood jets a torn joint shows; empty:
    /// no jets, and a broken joint is never reported as a tear.
    std::string TearBloodTemplate;
    /// Launch impulse at power 0 and at power 1.
    std::int32_t MinForce = 50;
    std::int32_t MaxForce = 600;
    /// Smallest damage that counts as a hit.
    std::int32_t MinDamage = 20;
    /// Damage above which a bone breaks.
    std::int32_t DamageToBrake = 100;
    /// Delay before a hurt part fades back; also the length of the bone flash.
    float HitBlinkTime = 0.5f;
    /// Fade of a hurt part back to its colour.
    float HitFadeTime = 2.0f;
    /// Part classes whose bone break starts slow motion.
    std::vector<std::string> BonesToSlowmo{"Head", "Spine"};
    /// Points per half second in the air, times the running count.
    std::int32_t AirScore = 100;
    /// Points per flip, times the flip number.
    std::int32_t FlipScore = 200;
    /// When false the behaviour stays Relax.
    bool IsUseBehaviour = true;
    /// When false SlowMo does nothing.
    bool IsUseSlowMo = true;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void AddArrowForce(float amount);
    void DestroyHolders();
    void ReleaseBrokenOffHolders();
    bool IsNearVehicle() const;
    DollBehaviourType ChooseBehaviour(bool nearVehicle) const;

    std::string _name;
    std::map<std::string, engine::Handle<DollPart>> _parts;
    std::vector<engine::Handle<engine::FixedJoint>> _holdersJoints;
    std::vector<engine::Subscription> _partSubscriptions;
    std::map<std::string, std::int32_t> _brokenBones;
    std::vector<std::string> _tearedParts;
    std::int32_t _totalBoneBreaksCount = 0;
    std::int32_t _totalFlipCount = 0;
    float _totalAirTime = 0.0f;
    float _totalMeters = 0.0f;
    std::int32_t _maxSpeed = 0;
    // The launch impulse reaches only the parts at the arrow's tip; until the joints have
    // spread it through the body, spine1 moves far faster than the doll flies. Top speed
    // counts from the first physics step in which spine1 no longer slows down.
    bool _launchSpread = false;
    int _stepsSinceLaunch = 0;
    float _launchSpeed = 0.0f;
    bool _isGrounded = false;
    DollBehaviourType _behaviour = DollBehaviourType::Relax;
    bool _isSimulating = false;
    bool _isHoldVehicle = false;
    bool _holderEverMade = false;
    float _startAirTime = 0.0f;
    std::int32_t _airCount = 0;
    float _rotation = 0.0f;
    bool _sleep = false;
    bool _leftVehicle = false;
    std::string _path;
    float _screamPitch = 1.0f;
};
