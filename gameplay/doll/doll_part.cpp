/*
 * Turns impacts and other damage into sounds, flashes, blood and recorded replay events for one
 * body part, and drives its hinge spring. A contact becomes raw damage and enters Damage, which
 * applies the doll's thresholds, while the physics step watches for the loss of the hinge. The
 * Show methods only play effects and the live paths do the recording, so replaying an event
 * through them does not record it again. Creation must capture the rest colours and the template
 * spring before anything flashes or tenses the part, because both are later restored from those
 * copies.
 */
#include "gameplay/doll/doll_part.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/core/template.h"
#include "engine/graphics/drawable.h"
#include "engine/particles/particle_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "foundation/text/invariant_number.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/doll/doll.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/physics/migration_coefficients.h"
#include "gameplay/run/run_context.h"

namespace {

/// Highest raw damage an impact gives; far above any threshold, far below the int range.
constexpr float MaxImpactDamage = 1'000'000.0f;

std::optional<float> ParseLenient(std::string_view text) {
    std::string copy(text);
    std::replace(copy.begin(), copy.end(), ',', '.');
    return InvariantNumber::ParseFloat(copy);
}

// Gives at least one piece even for empty text, which is why Parse can read the first piece
// unchecked. Empty pieces are kept: "1;;2" gives "1", "" and "2". The pieces are views and live
// only as long as the text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

float ZAngle(const engine::GameObject& object) { return object.GetTransform().EulerAngles().z; }

}  // namespace

std::string BloodText::Format() const {
    std::string text = InvariantNumber::Format(Strength);
    for (const glm::vec3& p : Points) {
        text += '_';
        text += InvariantNumber::Format(p.x);
        text += ';';
        text += InvariantNumber::Format(p.y);
        text += ';';
        text += InvariantNumber::Format(p.z);
    }
    return text;
}

std::optional<BloodText> BloodText::Parse(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::vector<std::string_view> pieces = Split(text, '_');
    std::optional<float> strength = ParseLenient(pieces[0]);
    if (!strength) return std::nullopt;
    BloodText blood;
    blood.Strength = *strength;
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::vector<std::string_view> xyz = Split(pieces[i], ';');
        if (xyz.size() != 3) continue;
        std::optional<float> x = ParseLenient(xyz[0]), y = ParseLenient(xyz[1]), z = ParseLenient(xyz[2]);
        if (x && y && z) blood.Points.push_back({*x, *y, *z});
    }
    return blood;
}

DollPart::DollPart() = default;
DollPart::~DollPart() = default;

Doll* DollPart::GetDoll() const { return _doll.Get(); }

std::int32_t DollPart::ImpactDamage(float relativeSpeed) {
    const float raw = MigrationCoefficients::ToRuleSpeed(relativeSpeed) * 1.5f;
    if (!(raw > 0.0f)) return 0;  // also NaN
    // Capping comes before the cast because converting a float outside the integer range is
    // undefined. A rule speed of 10.5 gives 15.75 and so 15; an infinite one gives 1,000,000.
    return static_cast<std::int32_t>(std::min(raw, MaxImpactDamage));
}

// The object may still exist after the hinge has broken or begun to be destroyed, so both states
// count as no hinge. The spring methods and the tear check rely on this one test.
engine::HingeJoint* DollPart::Joint() const {
    engine::HingeJoint* joint = _joint.Get();
    if (joint == nullptr || joint->IsBroken() || joint->IsDestroying()) return nullptr;
    return joint;
}

void DollPart::Init(Doll* doll) {
    _doll = doll;
    if (doll != nullptr) GetTransform().SetParent(&doll->GetTransform(), true);
}

void DollPart::OnCreate() {
    GroundDedector::OnCreate();
    _sprite = Owner().GetComponent<engine::TintedDrawable>();
    // The rest colour that Flash fades back to and ClearColorAndBoneVisibility restores.
    if (_sprite) _color = _sprite->Tint;
    engine::TintedDrawable* bone = _bone.Get();
    // Leaving here keeps the joint handle empty and _hadJoint false, so a part without a bone
    // ignores every SetSpring call and never reports a tear.
    if (bone == nullptr) return;
    bone->Owner().SetActive(false);
    _boneColor = bone->Tint;
    _joint = Owner().GetComponent<engine::HingeJoint>();
    engine::HingeJoint* joint = _joint.Get();
    if (joint == nullptr) return;
    _hadJoint = true;
    // ClearSpring puts these template values back, so they are read before any behaviour can
    // change them.
    _useSpring = joint->UseSpring();
    _spring = joint->Spring();
    joint->SetBreakForce(MigrationCoefficients::ToNewtons(joint->BreakForce() * MigrationCoefficients::DOLL_BREAK));
    joint->SetBreakTorque(MigrationCoefficients::ToNewtons(joint->BreakTorque() * MigrationCoefficients::DOLL_BREAK));
    joint->SetEnablePreprocessing(false);
}

// Builds both blood jets while the hinge is intact, because the body on its other side is reached
// through the joint and Joint returns null once it breaks.
void DollPart::OnStart() {
    _path = RunContext::PathOf(Owner());
    engine::HingeJoint* joint = Joint();
    Doll* doll = _doll.Get();
    if (joint == nullptr || doll == nullptr || doll->TearBloodTemplate.empty()) return;
    std::shared_ptr<const engine::Template> jet;
    try {
        jet = engine::Assets::LoadTemplate(doll->TearBloodTemplate);
    } catch (const std::exception& error) {
        engine::Log::Error("doll '" + doll->Name() + "': tear blood '" + doll->TearBloodTemplate + "': " + error.what());
        return;
    }
    if (!jet) {
        engine::Log::Warning("doll '" + doll->Name() + "': no tear blood template '" + doll->TearBloodTemplate + "'");
        return;
    }
    const glm::vec3 at = GetTransform().Position();
    const float angle = ZAngle(Owner());
    const bool leg = _desc == "Leg";
    auto make = [&](const std::string& name, float turn, engine::GameObject* parent) -> engine::ParticleSystem* {
        engine::GameObject* copy = engine::Instantiate(*jet, parent);
        if (copy == nullptr) return nullptr;
        copy->SetName(name);
        copy->GetTransform().SetPosition(at);
        copy->GetTransform().SetEulerAngles({0.0f, 0.0f, turn});
        return copy->GetComponentInChildren<engine::ParticleSystem>(true);
    };
    // The two jets point opposite ways, and legs are reversed against the other parts. At an angle
    // of 30 a leg's own jet turns to 30 and the parent's to 210; an arm gets 210 and 30.
    _tearBlood = make("tear blood", leg ? angle : angle + 180.0f, &Owner());
    engine::Rigidbody* connected = joint->ConnectedBody();
    if (connected != nullptr)
        _parentTearBlood = make(Owner().Name() + " tear blood", leg ? angle + 180.0f : angle, &connected->Owner());
}

void DollPart::OnPhysicsStep() {
    Doll* doll = _doll.Get();
    // A missing hinge counts as a tear only if one was set up, the doll is simulating and the
    // part's own jet exists.
    if (doll == nullptr || !_isDollSimulating || !_tearBlood || _teared || !_hadJoint) return;
    if (Joint() != nullptr) return;
    // Set before the effects and the event, so the tear is handled once and a Damage call made by
    // a Tear listener is ignored.
    _teared = true;
    if (auto* marker = Owner().GetComponent<DontGoThroughThings>()) marker->SetEnabled(false);
    if (doll->TearBloodTemplate.empty()) return;
    ShowTear();
    Tear.Invoke(this);
    Record("ShowTear", {}, false);
}

void DollPart::ShowTear() {
    Doll* doll = _doll.Get();
    if (doll != nullptr)
        if (ParticleElement* blood = ParticlesManager::Get(doll->BloodParticlesName))
            blood->Emit(GetTransform().Position(), 0.0f, doll->BloodStrenght * 0.5f);
    if (auto* jet = _tearBlood.Get()) jet->Play();
    if (auto* jet = _parentTearBlood.Get()) jet->Play();
}

void DollPart::OnContactBegin(const engine::Collision& collision) {
    GroundDedector::OnContactBegin(collision);
    if (!_doll) return;
    std::vector<glm::vec3> positions;
    positions.reserve(collision.Contacts.size());
    for (const engine::ContactPoint& contact : collision.Contacts) positions.push_back({contact.Point, 0.0f});
    Damage(ImpactDamage(glm::length(collision.RelativeVelocity)), positions, 1.0f);
}

void DollPart::Damage(std::int32_t damage, const std::vector<glm::vec3>& positions, float bloodAmount) {
    Doll* doll = _doll.Get();
    if (doll == nullptr || _teared) return;
    // The doll's list is checked by object name in addition to the part's own flag, so a part
    // listed there takes no damage even if its own hinge still holds.
    const auto& torn = doll->TearedParts();
    if (std::find(torn.begin(), torn.end(), Owner().Name()) != torn.end()) return;
    // Raised to at least 1 because it divides the sound volumes below. The threshold comparisons
    // use the unraised value.
    const float toBreak = static_cast<float>(std::max(1, doll->DamageToBrake));

    // With a break threshold of 100, damage 16 gives 0.096 and stays silent, while 17 gives 0.102
    // and is heard.
    const float impact = static_cast<float>(damage) * 0.6f / toBreak;
    if (impact > 0.1f)
        if (auto* sound = _bodyHit.Get()) sound->Play(impact);
    // Raw damage decides here, without the part's multiplier, and damage equal to the threshold
    // breaks nothing.
    if (damage > doll->DamageToBrake) {
        if (auto* sound = _boneBreak.Get()) sound->Play(static_cast<float>(damage) * 0.4f / toBreak);
        ShowBone();
        Record("ShowBone", {}, false);
    }
    // Smaller hits may already have made a sound above, but they cause no flash, no event and no
    // score.
    if (damage < doll->MinDamage) return;

    Flash();
    // Rounds to the nearest integer, with halves going to the even one in the default rounding
    // mode: multiplier 1.5 and damage 3 give 4.5 and so 4.
    const std::int32_t score =
        static_cast<std::int32_t>(std::nearbyint(static_cast<double>(_damageMultiplier) * static_cast<double>(damage)));
    std::string bloodText;
    ParticleElement* effect = ParticlesManager::Get(doll->BloodParticlesName);
    // Blood depends on the weighted score, unlike the bone. With a threshold of 100 and multiplier
    // 0.5, damage 150 breaks the bone but scores 75 and draws no blood.
    if (score > doll->DamageToBrake && effect != nullptr) {
        BloodText blood;
        // The multiplier counts twice, in the score and again here. Score 300 with multiplier 2
        // and amount 1 gives 300 x 3 / 10000, or 0.09 of the doll's blood strength.
        blood.Strength = doll->BloodStrenght * bloodAmount * static_cast<float>(score) * (_damageMultiplier + 1.0f) / 10000.0f;
        blood.Points = positions;
        EmitBlood(blood);
        bloodText = blood.Format();
    }
    // Recorded even with empty blood text, so that a replay still shows the flash.
    Record("ShowDamage", bloodText, true);
    Hit.Invoke(this, score);
}

void DollPart::Flash() {
    Doll* doll = _doll.Get();
    engine::TintedDrawable* sprite = _sprite.Get();
    if (doll == nullptr || sprite == nullptr) return;
    sprite->Tint = doll->DamageColor;
    // An earlier fade would keep overwriting the tint. The new one ends at the stored rest colour,
    // not the current tint, so rapid hits cannot shift the colour for good.
    engine::Tweens::Kill(sprite);
    engine::Tweens::ColorTo(sprite, _color, doll->HitFadeTime).SetDelay(doll->HitBlinkTime).SetEase(engine::Ease::OutExpo);
}

void DollPart::EmitBlood(const BloodText& blood) const {
    Doll* doll = _doll.Get();
    if (doll == nullptr) return;
    ParticleElement* effect = ParticlesManager::Get(doll->BloodParticlesName);
    if (effect == nullptr) return;
    for (const glm::vec3& p : blood.Points) effect->Emit(p, 0.0f, blood.Strength);
}

void DollPart::ShowBone() {
    engine::TintedDrawable* bone = _bone.Get();
    if (bone == nullptr) return;
    Doll* doll = _doll.Get();
    const float blink = doll != nullptr ? doll->HitBlinkTime : 0.5f;
    bone->Owner().SetActive(true);
    engine::Color clear = _boneColor;
    clear.a = 0.0f;
    bone->Tint = clear;
    engine::Tweens::Kill(bone);
    // The bone may be destroyed before the tween completes, so the callback holds a handle and
    // checks it.
    engine::Handle<engine::TintedDrawable> handle(bone);
    // Two yoyo loops fade the bone in and out again, each taking half the blink time: a blink of
    // 0.5 gives 0.25 seconds each way.
    engine::Tweens::ColorTo(bone, _boneColor, blink * 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(2, engine::LoopType::Yoyo)
        .OnComplete([handle] {
            if (auto* b = handle.Get()) b->Owner().SetActive(false);
        });
    BoneShown.Invoke(this);
}

void DollPart::ShowDamage(const std::string& parameters) {
    Flash();
    if (parameters.empty()) return;
    std::optional<BloodText> blood = BloodText::Parse(parameters);
    if (!blood) {
        engine::Log::Warning("DollPart '" + Owner().Name() + "': unreadable blood text '" + parameters + "'");
        return;
    }
    EmitBlood(*blood);
}

void DollPart::ClearColorAndBoneVisibility() {
    if (auto* sprite = _sprite.Get()) {
        engine::Tweens::Kill(sprite);
        sprite->Tint = _color;
    }
    if (auto* bone = _bone.Get()) {
        // The bone is hidden directly below, since a flash stopped midway cannot be relied on to
        // hide it at its end.
        engine::Tweens::Kill(bone);
        bone->Owner().SetActive(false);
    }
}

void DollPart::OnDestroy() {
    if (auto* sprite = _sprite.Get()) engine::Tweens::Kill(sprite);
    if (auto* bone = _bone.Get()) engine::Tweens::Kill(bone);
}

// An event without a parameter is kept distinct from one whose parameter is empty, as ShowDamage
// takes an argument even when there is no blood.
void DollPart::Record(const char* method, const std::string& parameter, bool withParameter) const {
    if (withParameter)
        RunContext::AddEvent(_path, method, parameter);
    else
        RunContext::AddEvent(_path, method);
}

// Springs.

namespace {

/// A spring of the behaviour tables as the joint takes it: strength and damper x SPRING,
/// from the rules' torque unit to newton-metres per radian (and per radian per second).
engine::JointSpring Scaled(engine::JointSpring spring) {
    // Only strength and damper are converted; the target angle passes through unchanged. Apply
    // this once per spring, or SPRING is multiplied in twice.
    spring.Spring = MigrationCoefficients::ToNewtons(spring.Spring * MigrationCoefficients::SPRING);
    spring.Damper = MigrationCoefficients::ToNewtons(spring.Damper * MigrationCoefficients::SPRING);
    return spring;
}

}  // namespace

void DollPart::SetSpring(const engine::JointSpring& spring) {
    engine::HingeJoint* joint = Joint();
    if (joint == nullptr) return;
    // A running SpringCycle would otherwise replace this spring at its next step.
    StopAllRoutines();
    joint->SetUseSpring(true);
    joint->SetSpring(Scaled(spring));
    joint->SetEnablePreprocessing(false);
}

void DollPart::SetSpring(float springForce, float damper) {
    engine::HingeJoint* joint = Joint();
    if (joint == nullptr) return;
    // Passes the unscaled values on, because the overload it calls does the scaling. The angle is
    // read once, so the part is pulled back to where it was at this moment.
    SetSpring(engine::JointSpring{springForce, damper, joint->Angle()});
}

// Does not stop a cycle already running, so call ClearSpring first, as Doll::SetBehaviour does;
// otherwise two cycles would write to the same hinge in turn.
void DollPart::SetSpring(const std::vector<engine::JointSpring>& springs, const std::vector<float>& durations) {
    engine::HingeJoint* joint = Joint();
    if (joint == nullptr) return;
    if (springs.size() != durations.size()) {
        engine::Log::Warning("Springs count not equals durations count!");
        return;
    }
    std::vector<engine::JointSpring> scaled;
    scaled.reserve(springs.size());
    for (const auto& spring : springs) scaled.push_back(Scaled(spring));
    joint->SetUseSpring(true);
    joint->SetEnablePreprocessing(false);
    StartRoutine(SpringCycle(std::move(scaled), durations));
}

// Takes both lists by value so that they live in the coroutine and outlast the caller's
// temporaries. The springs must already be scaled, and durations must be as long as springs.
engine::Routine DollPart::SpringCycle(std::vector<engine::JointSpring> springs, std::vector<float> durations) {
    if (springs.empty()) co_return;
    size_t index = 0;
    while (true) {
        if (index >= springs.size()) index = 0;
        // Fetched anew each round because the hinge can break during the wait, which ends the
        // cycle.
        engine::HingeJoint* joint = Joint();
        if (joint == nullptr) co_return;
        joint->SetSpring(springs[index]);
        co_await engine::WaitSeconds(durations[index]);
        ++index;
    }
}

// With the hinge gone this returns before stopping the routines, but a waiting cycle then ends by
// itself when it next wakes.
void DollPart::ClearSpring() {
    engine::HingeJoint* joint = Joint();
    if (joint == nullptr) return;
    StopAllRoutines();
    joint->SetUseSpring(_useSpring);
    joint->SetSpring(_spring);
}
