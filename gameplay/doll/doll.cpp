/*
 * Takes a ragdoll from creation through launch and flight, and turns what happens to it into
 * scores, goal counts and replay events. OnCreate gathers the parts into a map by name and hooks
 * the hit and tear handlers to their events. StartSimulate then sets _isSimulating, without which
 * the physics step, the arrow impulse and the hit handler do nothing. From there OnPhysicsStep
 * measures "spine1" in a fixed order, because the choice of behaviour needs the ground and vehicle
 * results of the same step. _brokenBones and _tearedParts, filled by the two handlers, steer that
 * choice too, and a torn upper spine also ends the counting of flips.
 */
#include "gameplay/doll/doll.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/goals/goal.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/ground.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/run/run_context.h"
#include "gameplay/run/run_tally.h"
#include "gameplay/vehicle/vehicle_part.h"

namespace {

/// The figures of the run around the doll; null outside a run.
RunTally* Tally() {
    RunContext* run = RunContext::Current();
    return run != nullptr ? &run->Tally() : nullptr;
}

// The goal of the current run; null outside a run, so callers test it before use.
const Goal* RunGoal() {
    RunContext* run = RunContext::Current();
    return run != nullptr ? run->CurrentGoal() : nullptr;
}

// Search radii in world units: around a holder point, around the arrow's tip, around "spine1" when
// looking for the vehicle, and around the point ahead of the head when looking for ground (1.6).
constexpr float HolderRadius = 0.15f;
constexpr float ArrowRadius = 0.1f;
constexpr float VehicleRadius = 2.4f;
constexpr float GroundProbeRadius = 0.5f * 3.2f;

bool Contains(const std::vector<std::string>& list, const std::string& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Searches again from the start after each removal, so a copy of a copy is handled too:
// "Bob(Clone)(Clone)" gives "Bob".
std::string WithoutClone(std::string name) {
    static const std::string clone = "(Clone)";
    for (size_t at = name.find(clone); at != std::string::npos; at = name.find(clone)) name.erase(at, clone.size());
    return name;
}

glm::vec2 Planar(const glm::vec3& v) { return {v.x, v.y}; }

}  // namespace

Doll::Doll() = default;
Doll::~Doll() = default;

void Doll::OnCreate() {
    // The template name must be read before the object is renamed on the next line, or it would be
    // lost.
    _name = WithoutClone(Owner().Name());
    Owner().SetName("Doll");
    // The parts overlap where they hang together; only joints hold them to each other.
    engine::PhysicsWorld::Get().IgnoreLayerCollision(PartsLayer, PartsLayer);
    _brokenBones.clear();
    _tearedParts.clear();
    // A duplicate part name ends the search with an exception. It is logged here, and the doll
    // goes on with the parts found up to then.
    try {
        FindParts(Owner());
    } catch (const std::exception& error) {
        engine::Log::Error("doll '" + _name + "': " + error.what());
    }
    for (auto& [name, handle] : _parts) {
        DollPart* part = handle.Get();
        if (part == nullptr) continue;
        part->Init(this);
        _partSubscriptions.push_back(part->Hit.Add([this](DollPart* p, std::int32_t score) { PartOnHit(p, score); }));
        _partSubscriptions.push_back(part->Tear.Add([this](DollPart* p) { PartOnTear(p); }));
        // The scream ends when the head's bone shows.
        _partSubscriptions.push_back(part->BoneShown.Add([this](DollPart* p) {
            if (p->Owner().Name() == Head) StopScream();
        }));
    }
    // A missing part is only logged. Part() returns null for it, which is why the code below tests
    // each part and its body before use.
    for (const char* name : {Head, Spine1, Spine2, Spine3, ArmLU, ArmLL, ArmRU, ArmRL, LegLU, LegLL, LegRU, LegRL,
                             FootR, FootL})
        if (_parts.find(name) == _parts.end()) engine::Log::Error("doll '" + _name + "' has no part '" + name + "'");
}

void Doll::FindParts(engine::GameObject& object) {
    std::vector<engine::GameObject*> children;
    for (const auto& child : object.Children()) children.push_back(child.get());
    for (engine::GameObject* child : children) {
        // The search goes down only through children that are parts themselves; a part hanging
        // below a plain object is not found.
        DollPart* part = child->GetComponent<DollPart>();
        if (part == nullptr) continue;
        if (!_parts.emplace(child->Name(), part).second)
            throw std::runtime_error("two parts are named '" + child->Name() + "'");
        FindParts(*child);
    }
}

void Doll::OnStart() { _path = RunContext::PathOf(Owner()); }

void Doll::OnDestroy() {
    // The tween started by SlowMo has this doll as its target, and the part callbacks hold a bare
    // pointer to it, so both are let go before the doll is gone.
    engine::Tweens::Kill(this);
    _partSubscriptions.clear();
}

DollPart* Doll::Part(const std::string& name) const {
    auto it = _parts.find(name);
    return it == _parts.end() ? nullptr : it->second.Get();
}

engine::GameObject* Doll::TransformToFollow() const {
    DollPart* spine = Part(Spine1);
    return spine != nullptr ? &spine->Owner() : nullptr;
}

float Doll::TimeScale() const { return engine::Time::TimeScale(); }
void Doll::SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }

std::string Doll::AirDescription(std::int32_t count) {
    return count < 1 ? "air" : "air x" + std::to_string(count + 1);
}

std::string Doll::FlipDescription(std::int32_t count) {
    return count < 1 ? "flip" : "flip x" + std::to_string(count + 1);
}

// The hit handler adds the map entry at the first break of the head. A head torn off without a
// break still counts as alive here, so ChooseBehaviour tests for tearing separately.
bool Doll::IsAlive() const { return _brokenBones.find(Head) == _brokenBones.end(); }

bool Doll::CheckHolders() const {
    return std::any_of(_holdersJoints.begin(), _holdersJoints.end(), [](const auto& joint) {
        // A joint already marked for destruction counts as gone, even while its handle can still
        // be read.
        return joint && !joint->IsBroken() && !joint->IsDestroying();
    });
}

void Doll::ReleaseBrokenOffHolders() {
    // A piece that has broken off the vehicle no longer carries the rider: held to two
    // pieces drifting apart, the doll would be torn between them and shake for ever.
    for (auto& handle : _holdersJoints) {
        engine::FixedJoint* joint = handle.Get();
        if (joint == nullptr || joint->IsDestroying() || joint->ConnectedBody() == nullptr) continue;
        const VehiclePart* piece = joint->ConnectedBody()->Owner().GetComponent<VehiclePart>();
        // The handle stays in the list; CheckHolders passes over it, and the next OnFrame clears
        // _isHoldVehicle if no other joint holds.
        if (piece != nullptr && piece->IsBroken()) engine::World::Destroy(joint);
    }
}

void Doll::OnFrame() {
    if (auto* scream = ScreamSound.Get()) {
        // Keeps a playing scream in step with slow motion: a scream pitch of 0.8 at time scale 0.2
        // plays at 0.16.
        const float pitch = TimeScale() * _screamPitch;
        if (scream->GetPitch() != pitch) scream->SetPitch(pitch);
    }
    // The flag is refreshed once per frame, not at the moment a joint goes, so physics steps
    // before the next frame can still see the doll as holding.
    if (_isSimulating && _isHoldVehicle && !CheckHolders()) _isHoldVehicle = false;
}

void Doll::StartSimulate(float amount) {
    _isSimulating = true;
    for (auto& [name, handle] : _parts)
        if (DollPart* part = handle.Get()) part->SetDollSimulating();
    // A pose applied this frame has moved the parts' transforms, which the physics takes
    // up only at its next step. The parts turn dynamic here (as they would below) and are
    // placed at once, so the holders and the arrow meet the doll where it now stands.
    for (auto& [name, handle] : _parts)
        if (DollPart* part = handle.Get())
            if (engine::Rigidbody* body = part->Body()) {
                const engine::Transform& t = part->GetTransform();
                body->SetKinematic(false);
                body->MovePosition(Planar(t.Position()));
                body->MoveRotation(t.EulerAngles().z);
            }
    auto& physics = engine::PhysicsWorld::Get();
    for (const auto& holderHandle : Holders) {
        engine::GameObject* holder = holderHandle.Get();
        if (holder == nullptr || holder->Parent() == nullptr) continue;
        const glm::vec2 at = Planar(holder->GetTransform().Position());
        engine::Rigidbody* grabbed = nullptr;
        bool found = false;
        // The first collider that is not a doll part decides. If it has no rigidbody, this holder
        // grabs nothing, even when another collider in the circle has one.
        for (engine::Collider* collider : physics.OverlapCircle(at, HolderRadius)) {
            if (collider->Owner().GetComponent<DollPart>() != nullptr) continue;
            grabbed = collider->AttachedRigidbody();
            found = true;
            break;
        }
        if (!found || grabbed == nullptr) continue;
        // The joint sits on the part that carries the holder point, so the holder's local position
        // serves directly as the anchor.
        auto* joint = holder->Parent()->AddComponent<engine::FixedJoint>();
        joint->SetAnchor(Planar(holder->GetTransform().LocalPosition()));
        joint->SetConnectedBody(grabbed);
        const float limit = MigrationCoefficients::ToNewtons(static_cast<float>(HoldersBreakForce) * MigrationCoefficients::BREAK);
        joint->SetBreakForce(limit);
        joint->SetBreakTorque(limit);
        joint->SetEnablePreprocessing(false);
        _holdersJoints.emplace_back(joint);
        _isHoldVehicle = true;
        // Stays set after the joints are gone. ChooseBehaviour uses it to tell a doll that has
        // lost its grip from one that never had any.
        _holderEverMade = true;
    }
    AddArrowForce(amount);
    // _isGrounded starts out false, so the doll may count as airborne from its first step. Without
    // this start time the half second would run from game time 0, and an air mark could fall at
    // once.
    _startAirTime = static_cast<float>(engine::Time::GameTime());
}

void Doll::AddArrowForce(float amount) {
    engine::GameObject* tip = ArrowEnd.Get();
    engine::GameObject* start = ArrowStart.Get();
    // The tip is switched off after a launch that touched something, so a second call ends here.
    if (!_isSimulating || tip == nullptr || !tip->ActiveInHierarchy()) return;
    std::vector<engine::Collider*> found =
        engine::PhysicsWorld::Get().OverlapCircle(Planar(tip->GetTransform().Position()), ArrowRadius);
    if (found.empty()) return;
    const float r = engine::Random::Range(0.9f, 1.1f);
    const float power = std::clamp(amount, 0.0f, 1.0f);
    // Linear between the two limits: with 50 and 600, power 0.5 gives 50 + 550 * 0.5 = 325. The
    // clamp keeps amounts outside 0..1 within them.
    const float force = static_cast<float>(MinForce) + static_cast<float>(MaxForce - MinForce) * power;
    // The force is split over every collider found, and the share of one that is not a doll part
    // is simply lost. With force 325, r = 1 and five colliders, each share is 65; if one belongs
    // to the vehicle, the doll gets 260.
    const float share = r * force / static_cast<float>(found.size());
    for (engine::Collider* collider : found) {
        DollPart* part = collider->Owner().GetComponent<DollPart>();
        if (part == nullptr || part->Body() == nullptr) continue;
        const glm::vec2 tipAt = Planar(tip->GetTransform().Position());
        const glm::vec2 from = start != nullptr ? Planar(start->GetTransform().Position()) : tipAt;
        // The arrow vector is not normalised, so a longer arrow pushes harder. Without a start
        // object the vector is zero and so is the impulse.
        part->Body()->AddForceAtPosition((tipAt - from) * MigrationCoefficients::ToNewtons(share), tipAt,
                                         engine::ForceMode::Impulse);
    }
    tip->SetActive(false);
}

void Doll::OnPhysicsStep() {
    if (!_isSimulating) return;
    DollPart* spine = Part(Spine1);
    engine::Rigidbody* body = spine != nullptr ? spine->Body() : nullptr;
    if (body == nullptr) return;
    const float now = static_cast<float>(engine::Time::GameTime());
    const float step = static_cast<float>(engine::Time::FixedDeltaTime);
    const float speed = MigrationCoefficients::ToRuleSpeed(glm::length(body->Velocity()));

    // 1. Rest and movement.
    if (speed < RestSpeed) {
        // _sleep makes each event fire on the change only, not on every slow or fast step.
        if (!_sleep) {
            _sleep = true;
            MoveEnd.Invoke();
        }
    } else if (_sleep) {
        _sleep = false;
        MoveStart.Invoke();
    }

    // 2. Ground.
    const bool wasGrounded = _isGrounded;
    _isGrounded = spine->CheckForGrounded();
    if (wasGrounded && !_isGrounded) {
        // Leaving the ground starts a new flight: the half second runs anew and the score
        // multiplier falls back to 1.
        _startAirTime = now;
        _airCount = 0;
    }

    // 3. Air score.
    if (!_isGrounded && now - _startAirTime > 0.5f) {
        // Each mark restarts the half second and is worth more than the last: with AirScore 100 an
        // unbroken flight earns 100, 200, 300, so 600 after three marks.
        _startAirTime = now;
        RunContext::AddScore(ScoreType::Air, AirScore * (_airCount + 1));
        _airCount += 1;
        // _behaviour is still the one chosen in the previous step, since step 8 comes later. The
        // count to match is drawn afresh at each mark, so a flight may pass without a scream.
        if (_airCount == engine::Random::Range(2, 4) && _behaviour == DollBehaviourType::Fly)
            Scream(engine::Random::Range(ScreamSoundMinPitch, ScreamSoundMaxPitch));
    }

    // 4. Air time.
    if (!_isGrounded) {
        _totalAirTime += step;
        if (RunTally* tally = Tally()) tally->AirTime += step;
        RunContext::CountGoal(GoalType::Air, step);
    }

    // 5. Flips.
    _rotation += body->AngularVelocity();
    // The sum is signed, so turning back takes away from it, and whatever lies beyond 360 is
    // dropped at the reset. Unlike the air count, the flip count lasts for the whole run: the
    // third flip is worth 3 * FlipScore.
    if (std::abs(_rotation) > 360.0f && !Contains(_tearedParts, Spine3) && !Contains(_tearedParts, Spine2)) {
        _rotation = 0.0f;
        RunContext::AddScore(ScoreType::Flip, FlipScore * (_totalFlipCount + 1));
        _totalFlipCount += 1;
        if (RunTally* tally = Tally()) tally->Flips += 1;
        RunContext::CountGoal(GoalType::Flips);
    }

    // 6. Distance.
    _totalMeters += speed / 250.0f;

    // 7. Vehicle.
    ReleaseBrokenOffHolders();
    bool near = false;
    // Once the doll has left, `near` stays false, so OnVehicle cannot be chosen again and
    // BreakHolders is not raised a second time. Leaving takes both: being out of reach and holding
    // nothing.
    if (!_leftVehicle) {
        near = IsNearVehicle();
        if (!near && !_isHoldVehicle) {
            _leftVehicle = true;
            BreakHolders.Invoke();
        }
    }

    // 8. Behaviour.
    SetBehaviour(ChooseBehaviour(near));

    // 9. Top speed, of the flight only (see _launchSpread); a quarter second at most.
    if (!_launchSpread) {
        // Speeds of 40, 25, 18 and 19 in the first four steps open the measurement at the fourth,
        // so the top speed starts from 19 and not from 40. The first step can only store its
        // speed, having nothing to compare with.
        _launchSpread = _stepsSinceLaunch > 0 && (speed >= _launchSpeed || _stepsSinceLaunch >= 15);
        _launchSpeed = speed;
        ++_stepsSinceLaunch;
    }
    if (RunContext* run = RunContext::Current(); _launchSpread && run != nullptr && !run->IsCustomLevel()) {
        const std::int32_t top = static_cast<std::int32_t>(std::nearbyint(2.0 * static_cast<double>(speed)));
        _maxSpeed = std::max(_maxSpeed, top);
        // This goal's progress is a maximum, not a sum, so a slower step must not lower it.
        if (RunContext::GoalIs(GoalType::Velocity)) run->SetGoalProgress(std::max(run->GoalProgress(), static_cast<float>(top)));
    }
}

bool Doll::IsNearVehicle() const {
    engine::GameObject* spine = TransformToFollow();
    if (spine == nullptr) return false;
    for (engine::Collider* collider :
         engine::PhysicsWorld::Get().OverlapCircle(Planar(spine->GetTransform().Position()), VehicleRadius)) {
        engine::GameObject& object = collider->Owner();
        if (object.GetComponent<VehiclePart>() != nullptr) return true;
        // Looks one level up as well, for colliders on a direct child of a vehicle part.
        if (object.Parent() != nullptr && object.Parent()->GetComponent<VehiclePart>() != nullptr) return true;
    }
    return false;
}

DollBehaviourType Doll::ChooseBehaviour(bool nearVehicle) const {
    // The order of the tests matters: a dead or torn doll goes limp even on the vehicle, and the
    // vehicle comes before the ground.
    if (!IsAlive() || Contains(_tearedParts, Head) || Contains(_tearedParts, Spine3) || Contains(_tearedParts, Spine2))
        return DollBehaviourType::Relax;
    // A doll that never got a holder joint counts as riding by nearness alone; one that had joints
    // must still be holding.
    if (nearVehicle && (_isHoldVehicle || !_holderEverMade)) return DollBehaviourType::OnVehicle;
    DollPart* head = Part(Head);
    DollPart* spine = Part(Spine1);
    engine::Rigidbody* headBody = head != nullptr ? head->Body() : nullptr;
    engine::Rigidbody* spineBody = spine != nullptr ? spine->Body() : nullptr;
    bool groundNear = _isGrounded;
    if (!groundNear && headBody != nullptr && spineBody != nullptr) {
        // Looks half a second ahead of the head: at a "spine1" velocity of (4, -6) the circle lies
        // 2 units right and 3 below, so the doll can curl up before it lands.
        const glm::vec2 probe = headBody->Position() + 0.5f * spineBody->Velocity();
        for (engine::Collider* collider : engine::PhysicsWorld::Get().OverlapCircle(probe, GroundProbeRadius))
            if (collider->Owner().GetComponent<Ground>() != nullptr) {
                groundNear = true;
                break;
            }
    }
    if (groundNear) {
        const float headSpeed = headBody != nullptr ? MigrationCoefficients::ToRuleSpeed(glm::length(headBody->Velocity())) : 0.0f;
        // Near the ground the doll curls up only while the head still moves faster than 3; without
        // a head body the speed counts as 0 and the doll relaxes.
        return headSpeed > 3.0f ? DollBehaviourType::Defence : DollBehaviourType::Relax;
    }
    return DollBehaviourType::Fly;
}

void Doll::PartOnHit(DollPart* part, std::int32_t damageScore) {
    if (!_isSimulating || part == nullptr) return;
    RunContext::AddScore(ScoreType::Regular, damageScore);
    // The score already contains the part's multiplier, so it is divided out to compare plain
    // damage with the thresholds: score 300 at multiplier 2 is damage 150, above the default 100.
    // A multiplier of 0 counts as 1 to avoid dividing by zero.
    const float multiplier = part->DamageMultiplier() != 0.0f ? part->DamageMultiplier() : 1.0f;
    const float m = static_cast<float>(damageScore) / multiplier;
    const std::string& name = part->Owner().Name();
    if (m > static_cast<float>(DamageToBrake) && !Contains(_tearedParts, name)) {
        _totalBoneBreaksCount += 1;
        if (RunTally* tally = Tally()) tally->Bones += 1;
        if (!Contains(_tearedParts, Head) && !Contains(_tearedParts, Spine3) && !Contains(_tearedParts, Spine2) &&
            Contains(BonesToSlowmo, part->Desc()))
            SlowMo();
        // A goal without a part class, or with an empty one, counts any bone.
        if (const Goal* goal = RunGoal(); goal != nullptr && goal->Type() == GoalType::Bones)
            if (!goal->Additional() || goal->Additional()->empty() || *goal->Additional() == part->Desc())
                RunContext::CountGoal(GoalType::Bones);
        if (_brokenBones.find(name) == _brokenBones.end()) {
            _brokenBones[name] = 0;
            // A broken head makes the doll let go of the vehicle. This happens at the head's first
            // break only.
            if (name == Head) DestroyHolders();
        }
        _brokenBones[name] += 1;
        // The factor is one more than the breaks of this part so far, this one included: a score
        // of 150 brings 300 points at the first break and 450 at the second, on top of the regular
        // score above. The product is formed in 64 bits and capped, so it cannot overflow.
        const std::int64_t points = static_cast<std::int64_t>(damageScore) * (_brokenBones[name] + 1);
        RunContext::AddScore(ScoreType::BoneBreak, static_cast<std::int32_t>(std::min<std::int64_t>(points, INT32_MAX)));
    }
    engine::AudioSource* scream = ScreamSound.Get();
    const bool screaming = scream != nullptr && scream->IsPlaying();
    if (!screaming && IsAlive() && m > static_cast<float>(MinDamage) && _behaviour != DollBehaviourType::Relax &&
        engine::Random::Range(0, 2) == 1 && (part->Desc() == "Head" || part->Desc() == "Spine"))
        if (RandomAudio* ouch = OuchSound.Get())
            ouch->Play(std::min(1.0f, std::max(0.0f, m / (1.5f * static_cast<float>(std::max(1, MinDamage))))));
    PartHit.Invoke(part, damageScore);
}

void Doll::PartOnTear(DollPart* part) {
    if (part == nullptr) return;
    // Added before counting, so the first tear already has count 1: at multiplier 1 it brings 75 *
    // 5 = 375 points, the second 450.
    _tearedParts.push_back(part->Owner().Name());
    const auto count = static_cast<float>(_tearedParts.size());
    if (RunTally* tally = Tally()) tally->Tears += 1;
    RunContext::AddScore(ScoreType::Dismembered,
                         static_cast<std::int32_t>(std::trunc(part->DamageMultiplier() * 75.0f * (count + 4.0f))));
}

void Doll::DestroyHolders() {
    for (auto& joint : _holdersJoints)
        if (engine::FixedJoint* j = joint.Get(); j != nullptr && !j->IsDestroying()) engine::World::Destroy(j);
}

void Doll::Eject() {
    if (_leftVehicle) return;
    // Set before the event, so a listener that calls Eject again returns at once and the physics
    // step does not raise BreakHolders a second time.
    _leftVehicle = true;
    BreakHolders.Invoke();
    DestroyHolders();
    if (DollPart* spine = Part(Spine1))
        if (engine::Rigidbody* body = spine->Body())
            body->AddForce({MigrationCoefficients::ToNewtons(EjectForce.x), MigrationCoefficients::ToNewtons(EjectForce.y)},
                           engine::ForceMode::Force);
}

void Doll::SetPose(const DollPose& pose) { pose.Set(*this); }

void Doll::SlowMo() {
    if (!IsUseSlowMo) return;
    // Recorded before the setting is tested, so the event is added even when slow motion is
    // switched off.
    RunContext::AddEvent(_path, "SlowMo");
    if (!RunContext::SlowMoOn()) return;
    // Ends the easing of an earlier moment, which would otherwise go on changing the time scale
    // against the new one.
    engine::Tweens::Kill(this);
    SetTimeScale(0.2f);
    engine::Tweens::TimeScaleTo(1.0f, 1.0f).SetDelay(0.2f).SetEase(engine::Ease::OutExpo).SetTarget(this);
}

void Doll::Scream(float pitch) {
    engine::AudioSource* scream = ScreamSound.Get();
    if (scream != nullptr && scream->IsPlaying()) return;
    // Kept without the time scale, which OnFrame multiplies in anew each frame; the event below
    // carries the same unscaled pitch, and is added even with the sound off.
    _screamPitch = pitch;
    if (scream != nullptr && RunContext::SoundOn()) {
        scream->SetPitch(TimeScale() * pitch);
        scream->Play();
    }
    RunContext::AddEvent(_path, "Scream", pitch);
}

void Doll::StopScream() {
    if (engine::AudioSource* scream = ScreamSound.Get(); scream != nullptr && scream->IsPlaying()) scream->Stop();
}

void Doll::ClearPartsColor() {
    for (auto& [name, handle] : _parts)
        if (DollPart* part = handle.Get()) part->ClearColorAndBoneVisibility();
}
