/*
 * Connects the level's components to scene data: each registration ties a type name and its field
 * names to C++ members, and some methods to names by which they can be called. The small waypoint
 * records are no components, so they get codecs of their own, which read through one strict reader
 * and write the same keys back. The quoted names are the format of the level files, so renaming
 * one cuts off the data already stored under it.
 */
#include "gameplay/level/level_types.h"

#include <stdexcept>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/reflection.h"
#include "engine/particles/particle_system.h"
#include "gameplay/audio/time_scale_depended_audio.h"
#include "gameplay/hazards/arrow.h"
#include "gameplay/hazards/arrows_launcher.h"
#include "gameplay/hazards/bomb.h"
#include "gameplay/hazards/bouncy.h"
#include "gameplay/hazards/bow_turrel.h"
#include "gameplay/hazards/pendulum.h"
#include "gameplay/hazards/piston.h"
#include "gameplay/hazards/saw.h"
#include "gameplay/hazards/spawner.h"
#include "gameplay/hazards/speed_boost.h"
#include "gameplay/hazards/way_point.h"
#include "gameplay/hazards/way_point_agent.h"
#include "gameplay/hazards/wind.h"
#include "gameplay/level/custom_level_load.h"
#include "gameplay/level/ground.h"
#include "gameplay/level/level.h"
#include "gameplay/level/level_gallery.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/shop/base_shop_element.h"
#include "gameplay/shop/shop_types.h"

namespace engine {

namespace {

/// Reads the members of a small record of scene data by name; unknown names fail, so a
/// misspelt key in a level file is reported instead of ignored.
template <class R>
class RecordReader {
public:
    // Checks the kind of value first, so that the key lookups in Member run on an object only. The
    // reader keeps references to all three arguments and is meant to live for one chained
    // statement.
    RecordReader(const Json& j, const RefResolver& refs, R& record) : _j(j), _refs(refs), _record(record) {
        if (!j.is_object()) throw std::runtime_error("expected an object");
    }
    // An absent key is no error: the member keeps the value it had, normally its default. Each key
    // may be named once per chain, since a second mention would raise the found count again and
    // upset the check in Done.
    template <class V>
    RecordReader& Member(const char* key, V R::*member) {
        ++_known;
        if (_j.contains(key)) {
            FieldCodec<V>::Read(_j[key], _record.*member, _refs);
            ++_found;
        }
        return *this;
    }
    // Must end each chain, as nothing else notices unknown keys. It compares counts: {"_name":
    // ..., "_valu": ...} has two members but only "_name" is found, so 1 != 2 throws. The members
    // already read stay written in the record.
    void Done() const {
        if (_found != _j.size()) throw std::runtime_error("unknown member in " + _j.dump());
    }

private:
    const Json& _j;
    const RefResolver& _refs;
    R& _record;
    size_t _known = 0;
    size_t _found = 0;
};

}  // namespace

// The codec specialisations have to stand before the registrations below, because the language
// requires a specialisation to be declared before the first use that would instantiate the general
// template.
template <>
struct FieldCodec<WayPointPath> {
    static void Read(const Json& j, WayPointPath& v, const RefResolver& refs) {
        RecordReader<WayPointPath>(j, refs, v)
            .Member("_wayPoint", &WayPointPath::_wayPoint)
            .Member("_outStates", &WayPointPath::_outStates)
            .Done();
    }
    // The waypoint is a reference to another object, so it is written through `refs`; the states
    // are plain values and go into the JSON directly. A new member has to be added to both Read
    // and Write, or Read will reject what Write produced.
    static Json Write(const WayPointPath& v, RefWriter& refs) {
        return {{"_wayPoint", FieldCodec<Handle<WayPoint>>::Write(v._wayPoint, refs)}, {"_outStates", v._outStates}};
    }
};

template <>
struct FieldCodec<WayPointParameter> {
    static void Read(const Json& j, WayPointParameter& v, const RefResolver& refs) {
        RecordReader<WayPointParameter>(j, refs, v)
            .Member("_name", &WayPointParameter::_name)
            .Member("_value", &WayPointParameter::_value)
            .Done();
    }
    static Json Write(const WayPointParameter& v, RefWriter&) { return {{"_name", v._name}, {"_value", v._value}}; }
};

template <>
struct FieldCodec<WayPointTrigger> {
    static void Read(const Json& j, WayPointTrigger& v, const RefResolver& refs) {
        RecordReader<WayPointTrigger>(j, refs, v)
            .Member("_name", &WayPointTrigger::_name)
            .Member("_minDelay", &WayPointTrigger::_minDelay)
            .Member("_maxDelay", &WayPointTrigger::_maxDelay)
            .Done();
    }
    // The record holds plain values only, so the reference writer is not needed.
    static Json Write(const WayPointTrigger& v, RefWriter&) {
        return {{"_name", v._name}, {"_minDelay", v._minDelay}, {"_maxDelay", v._maxDelay}};
    }
};

// Holds a list of WayPointTrigger records, so it comes after their codec. A misspelt key inside
// one trigger is rejected by that trigger's own reader, not by the chain here.
template <>
struct FieldCodec<WayPointBehavior> {
    static void Read(const Json& j, WayPointBehavior& v, const RefResolver& refs) {
        RecordReader<WayPointBehavior>(j, refs, v)
            .Member("_inState", &WayPointBehavior::_inState)
            .Member("_transitionTime", &WayPointBehavior::_transitionTime)
            .Member("_minStateTime", &WayPointBehavior::_minStateTime)
            .Member("_maxStateTime", &WayPointBehavior::_maxStateTime)
            .Member("_triggers", &WayPointBehavior::_triggers)
            .Member("_additionalData", &WayPointBehavior::_additionalData)
            .Done();
    }
    static Json Write(const WayPointBehavior& v, RefWriter& refs) {
        return {{"_inState", v._inState},
                {"_transitionTime", v._transitionTime},
                {"_minStateTime", v._minStateTime},
                {"_maxStateTime", v._maxStateTime},
                {"_triggers", FieldCodec<std::vector<WayPointTrigger>>::Write(v._triggers, refs)},
                {"_additionalData", v._additionalData}};
    }
};

}  // namespace engine

// The flag is set before any work, so a repeated call, even one made during the registration,
// returns at once and no type is registered twice.
void RegisterLevelTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterShopTypes();
    using engine::Types;
    // Name, PropPlaceholders and Spawners are left out on purpose of the scene data: the level
    // fills them from its object when it is created.
    Types::Register<Level>("Level")
        .Base<BaseShopElement>()
        .Field("_cameraPropsPosition", &Level::_cameraPropsPosition)
        .Field("_cameraPropsOrtho", &Level::_cameraPropsOrtho);
    Types::Register<Prop>("Prop").Base<BaseShopElement>();
    Types::Register<PropPlaceholder>("PropPlaceholder");
    // The method name must stay equal to the event name that Ground passes to
    // RunContext::AddEvent, since a recorded puff carries only that text.
    Types::Register<Ground>("Ground")
        .Field("_particleName", &Ground::_particleName)
        .Field("_minForceToParticle", &Ground::_minForceToParticle)
        .Method("ShowDust", &Ground::ShowDust);

    Types::Register<Saw>("Saw")
        .Field("_damageMultiplier", &Saw::_damageMultiplier)
        .Field("_rotate", &Saw::_rotate)
        .Field("_rotateSpeed", &Saw::_rotateSpeed)
        .Field("_force", &Saw::_force)
        .Field("_audio", &Saw::_audio)
        .Field("_idleSound", &Saw::_idleSound)
        .Field("_activeSound", &Saw::_activeSound)
        .Field("_activeSoundMinTime", &Saw::_activeSoundMinTime)
        .Method("PlayActive", &Saw::PlayActive)
        .Method("PlayIdle", &Saw::PlayIdle);
    Types::Register<Pendulum>("Pendulum")
        .Field("_time", &Pendulum::_time)
        .Field("_randomDelay", &Pendulum::_randomDelay)
        .Field("_angle", &Pendulum::_angle)
        .Field("_gizmosRadius", &Pendulum::_gizmosRadius);
    // Ground is named as the base and is registered earlier, so its dust fields and ShowDust are
    // not listed again here.
    Types::Register<Piston>("Piston")
        .Base<Ground>()
        .Field("_time", &Piston::_time)
        .Field("_randomDelay", &Piston::_randomDelay)
        .Field("_movement", &Piston::_movement)
        .Field("_splitMovement", &Piston::_splitMovement)
        .Field("_parent", &Piston::_parent);
    Types::Register<Arrow>("Arrow")
        .Field("_mass", &Arrow::_mass)
        .Field("_speed", &Arrow::_speed)
        .Field("_autoAim", &Arrow::_autoAim)
        .Field("_autoAimSpeed", &Arrow::_autoAimSpeed)
        .Field("_forceMultiplier", &Arrow::_forceMultiplier)
        .Field("_damageMultiplier", &Arrow::_damageMultiplier)
        .Field("_breakForce", &Arrow::_breakForce)
        .Field("_shootSound", &Arrow::_shootSound)
        .Field("_hitSound", &Arrow::_hitSound)
        .Method("PlayShootSound", &Arrow::PlayShootSound)
        .Method("PlayHitSound", &Arrow::PlayHitSound);
    Types::Register<ArrowsLauncher>("ArrowsLauncher")
        .Field("_arrowTemplate", &ArrowsLauncher::_arrowTemplate)
        .Field("_arrowsCount", &ArrowsLauncher::_arrowsCount)
        .Field("_arrowsAngle", &ArrowsLauncher::_arrowsAngle)
        .Field("_spawnZone", &ArrowsLauncher::_spawnZone)
        .Field("_widthSpawn", &ArrowsLauncher::_widthSpawn)
        .Field("_heightSpawn", &ArrowsLauncher::_heightSpawn)
        .Field("_arrowsDelay", &ArrowsLauncher::_arrowsDelay);
    Types::Register<BowTurrel>("BowTurrel")
        .Field("_arrowTemplate", &BowTurrel::_arrowTemplate)
        .Field("_arrowTransform", &BowTurrel::_arrowTransform)
        .Field("_shoots", &BowTurrel::_shoots)
        .Field("_shootFrequency", &BowTurrel::_shootFrequency)
        .Field("_radius", &BowTurrel::_radius)
        .Field("_autoAim", &BowTurrel::_autoAim);
    Types::Register<Bomb>("Bomb")
        .Field("_blowParticles", &Bomb::_blowParticles)
        .Field("_sound", &Bomb::_sound)
        .Field("_triggerForce", &Bomb::_triggerForce)
        .Field("_blowForce", &Bomb::_blowForce)
        .Field("_blowRadius", &Bomb::_blowRadius)
        .Field("_blowTime", &Bomb::_blowTime)
        .Field("_blowDelay", &Bomb::_blowDelay)
        .Field("_blowTimer", &Bomb::_blowTimer)
        .Field("_cameraShake", &Bomb::_cameraShake)
        .Field("_isTNT", &Bomb::_isTNT)
        .Method("Blow", &Bomb::Blow);
    Types::Register<Bouncy>("Bouncy")
        .Field("_bounceForce", &Bouncy::_bounceForce)
        .Field("_forceMode", &Bouncy::_forceMode)
        .Field("_bounceFrames", &Bouncy::_bounceFrames);
    // Level::SpawnIds records indices of the templates a spawner drew, so reordering `_templates`
    // in a level changes what older recorded runs show.
    Types::Register<Spawner>("Spawner")
        .Field("_zone", &Spawner::_zone)
        .Field("_templates", &Spawner::_templates)
        .Field("_minStartSpeed", &Spawner::_minStartSpeed)
        .Field("_maxStartSpeed", &Spawner::_maxStartSpeed)
        .Field("_amount", &Spawner::_amount)
        .Field("_minDelay", &Spawner::_minDelay)
        .Field("_maxDelay", &Spawner::_maxDelay);
    Types::Register<SpeedBoost>("SpeedBoost").Field("_force", &SpeedBoost::_force);
    Types::Register<Wind>("Wind")
        .Field("_force", &Wind::_force)
        .Field("_damage", &Wind::_damage)
        .Field("_random", &Wind::_random);
    Types::Register<WayPointCollection>("WayPointCollection")
        .Field("_drawGizmos", &WayPointCollection::_drawGizmos)
        .Field("_startPointColor", &WayPointCollection::_startPointColor)
        .Field("_pointColor", &WayPointCollection::_pointColor)
        .Field("_lineColor", &WayPointCollection::_lineColor);
    // The paths, behaviours and parameters are lists of the records above, so their keys are
    // checked strictly. Each rotation axis has a switch and a value of its own.
    Types::Register<WayPoint>("WayPoint")
        .Field("_pointPaths", &WayPoint::_pointPaths)
        .Field("_behaviors", &WayPoint::_behaviors)
        .Field("_parameters", &WayPoint::_parameters)
        .Field("_zone", &WayPoint::_zone)
        .Field("_setRotationX", &WayPoint::_setRotationX)
        .Field("_rotationX", &WayPoint::_rotationX)
        .Field("_setRotationY", &WayPoint::_setRotationY)
        .Field("_rotationY", &WayPoint::_rotationY)
        .Field("_setRotationZ", &WayPoint::_setRotationZ)
        .Field("_rotationZ", &WayPoint::_rotationZ);
    Types::Register<WayPointAgent>("WayPointAgent")
        .Field("_startPoint", &WayPointAgent::_startPoint)
        .Field("_defaultOutState", &WayPointAgent::_defaultOutState)
        .Field("_rotationSpeed", &WayPointAgent::_rotationSpeed)
        .Field("_accuracy", &WayPointAgent::_accuracy)
        .Field("_lockXPosition", &WayPointAgent::_lockXPosition)
        .Field("_lockYPosition", &WayPointAgent::_lockYPosition)
        .Field("_lockZPosition", &WayPointAgent::_lockZPosition);
    // The icon scenes are made from the template folders as they are at this moment, so the asset
    // root has to be set before this function runs, and a template added later gets no icon scene.
    // A folder that cannot be read yields no names and no error. The two gallery scenes list their
    // folder only when they are built.
    RegisterLevelGalleries();
}
