/*
 * Makes the doll's components known to the engine's type registry, so that scene data can fill
 * their fields and some of their methods can be reached by name. Each entry pairs a text key with
 * a member pointer, and the whole set is made in one pass behind a run-once flag. The keys are
 * plain strings, so a renamed member can keep the key that scene data uses.
 */
#include "gameplay/doll/doll_types.h"

#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/graphics/drawable.h"
#include "gameplay/audio/random_audio.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_part.h"
#include "gameplay/doll/ground_dedector.h"
#include "gameplay/shop/shop_types.h"

void RegisterDollTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call that came back here from RegisterShopTypes would
    // return at once.
    done = true;
    // Comes ahead of the Doll entry, so the shop types are in place when Doll names
    // BaseShopElement as its base.
    RegisterShopTypes();
    engine::Types::Register<GroundDedector>("GroundDedector");
    engine::Types::Register<DontGoThroughThings>("DontGoThroughThings");
    // Names GroundDedector as its base, so that entry has to stay above this one.
    engine::Types::Register<DollPart>("DollPart")
        .Base<GroundDedector>()
        .Field("_desc", &DollPart::_desc)
        .Field("_damageMultiplier", &DollPart::_damageMultiplier)
        .Field("_bone", &DollPart::_bone)
        .Field("_bodyHit", &DollPart::_bodyHit)
        .Field("_boneBreak", &DollPart::_boneBreak)
        .Method("ShowTear", &DollPart::ShowTear)
        .Method("ShowBone", &DollPart::ShowBone)
        .Method("ShowDamage", &DollPart::ShowDamage);
    engine::Types::Register<Doll>("Doll")
        .Base<BaseShopElement>()
        .Field("ArrowStart", &Doll::ArrowStart)
        .Field("ArrowEnd", &Doll::ArrowEnd)
        .Field("Holders", &Doll::Holders)
        .Field("HoldersBreakForce", &Doll::HoldersBreakForce)
        .Field("ScreamSound", &Doll::ScreamSound)
        .Field("ScreamSoundMinPitch", &Doll::ScreamSoundMinPitch)
        .Field("ScreamSoundMaxPitch", &Doll::ScreamSoundMaxPitch)
        .Field("OuchSound", &Doll::OuchSound)
        .Field("BloodParticlesName", &Doll::BloodParticlesName)
        .Field("BloodStrenght", &Doll::BloodStrenght)
        .Field("DamageColor", &Doll::DamageColor)
        .Field("TearBloodTemplate", &Doll::TearBloodTemplate)
        .Field("MinForce", &Doll::MinForce)
        .Field("MaxForce", &Doll::MaxForce)
        .Field("MinDamage", &Doll::MinDamage)
        .Field("DamageToBrake", &Doll::DamageToBrake)
        .Field("HitBlinkTime", &Doll::HitBlinkTime)
        .Field("HitFadeTime", &Doll::HitFadeTime)
        .Field("BonesToSlowmo", &Doll::BonesToSlowmo)
        .Field("AirScore", &Doll::AirScore)
        .Field("FlipScore", &Doll::FlipScore)
        .Field("IsUseBehaviour", &Doll::IsUseBehaviour)
        .Field("IsUseSlowMo", &Doll::IsUseSlowMo)
        .Method("Scream", &Doll::Scream)
        .Method("SlowMo", &Doll::SlowMo);
}
