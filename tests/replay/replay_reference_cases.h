/*
 * Builds a replay and a run record from fixed values and compares two replays member by member.
 * ReferenceCurve takes its keys through a getter and AddKey, the way a recording does, and
 * ReferenceReplay gathers such curves with events and a level. ReferenceRunRecord goes through
 * TimedRunRecord, because its time has to be fixed. Differences answers with text instead of a
 * bool, so a failing test can print what went wrong.
 */
#pragma once
// The replay and run record the reference program (tests/nrbf_reference/ReplayReference.cs)
// writes and expects, built here with the game's own classes, and how two replays differ.

#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include "foundation/custom_level/custom_level.h"
#include "replay/replay.h"
#include "tests/replay/timed_run_record.h"

namespace replaytest {

// The getter reads the local value, which the loop sets before each AddKey. Five keys with step
// 0.5 hold -1, -0.5, 0, 0.5 and 1 at times 0, 1/15 up to 4/15. Zero keys give a curve that is
// declared but empty.
inline std::shared_ptr<ReplayCurve> ReferenceCurve(const std::string& path, ReplayComponentKind kind,
                                                   const std::string& property, int keys, float step) {
    float value = 0;
    auto curve = std::make_shared<ReplayCurve>(path, kind, property, [&value] { return value; });
    for (int i = 0; i < keys; ++i) {
        value = static_cast<float>(i) * step - 1;
        curve->AddKey(static_cast<float>(i) / 15.0f);
    }
    return curve;
}

/// "game_replay": a curve of every component kind, each kind of event parameter and a
/// custom level with a Cyrillic name.
inline Replay ReferenceReplay() {
    // The name is spelled as UTF-8 bytes, so it does not depend on the encoding the compiler
    // assumes for the source.
    auto level = std::make_shared<CustomLevel>("\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0 1");  // "Трасса 1"
    level->Time = DateTime(638300000000000000LL, DateTimeKind::Local);
    level->ZorblingZonePosition = std::make_shared<CustomVector3>(0.0f, 5.0f, 0.5f);
    level->IsValid = true;
    auto saw = std::make_shared<LevelItemInfo>();
    saw->Name = "Saw";
    saw->Position = std::make_shared<CustomVector3>(1.0f, 2.0f, 0.0f);
    saw->Scale = std::make_shared<CustomVector3>(1.0f, 1.0f, 1.0f);
    saw->Speed = 3;
    saw->IsKinematic = true;
    level->LevelItemsInfo->push_back(saw);
    // The replay copies the level when it is built, so the level has to be complete by this line.
    Replay replay(level);
    using K = ReplayComponentKind;
    auto& curves = replay.Curves();
    curves.push_back(ReferenceCurve("Doll/spine1", K::Transform, "localPosition.x", 5, 0.5f));
    curves.push_back(ReferenceCurve("Doll/spine1", K::Transform, "localRotation.z", 5, 0.25f));
    curves.push_back(ReferenceCurve("Doll/head", K::SpriteRenderer, "m_Color.a", 2, 0.75f));
    curves.push_back(ReferenceCurve("Camera", K::Camera, "orthographic size", 3, 2));
    curves.push_back(ReferenceCurve("Score", K::ScoreReplayElement, "_score", 3, 100));
    curves.push_back(ReferenceCurve("Bike(Clone)", K::Vehicle, "_engineAudioValue", 4, 0.125f));
    curves.push_back(ReferenceCurve("Bike(Clone)/wheel", K::VehicleWheel, "_angularSpeed", 4, -8));
    // This one has no keys and a path outside ASCII, so an empty key list and multi-byte paths are
    // covered too.
    curves.push_back(ReferenceCurve("Custom\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0 1/\xD0\xBF\xD0\xB8\xD0\xBB\xD0\xB0",
                                    K::Transform, "localRotation.w", 0, 1));
    // The three events hold the three forms a parameter can take here: none, a float and a string.
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.5f, "Doll", "SlowMo", ReplayEventParameter{}));
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.75f, "Doll", "Scream", ReplayEventParameter{1.25f}));
    replay.Events().push_back(std::make_shared<ReplayEvent>(1.0f, "Doll/head", "ShowDamage",
                                                            ReplayEventParameter{std::string("12.5_1.25;-0.5;0")}));
    return replay;
}

/// "game_run_record": a run on a custom level with a vehicle, props and spawned ids.
inline FlingoutData ReferenceRunRecord() {
    TimedRunRecord record;
    // The time is a constant, so the record comes out the same on each run.
    record.Time = {638400000000000000LL, engine::nrbf::DateTimeKind::Local};
    record.LevelName = "Custom\xD0\xA2\xD1\x80\xD0\xB0\xD1\x81\xD1\x81\xD0\xB0 1";
    record.PoseIndex = 2;
    record.PropNames = {"Cone", ""};
    record.Score = 98765;
    // The empty list in the middle has to survive as an entry of its own: three lists go in, not
    // two.
    record.SpawnedIds = std::vector<std::vector<std::int32_t>>{{1, 2}, {}, {7}};
    return record.Make();
}

/// What differs between two replays, one line each; empty when they are equal.
inline std::string Differences(const Replay& expected, const Replay& actual) {
    std::ostringstream out;
    if (expected.Curves().size() != actual.Curves().size())
        out << "curves: " << expected.Curves().size() << " != " << actual.Curves().size() << "\n";
    // The loop stops at the shorter list, so a difference in number is reported above and the
    // pairs that exist are still compared without reading past an end.
    for (std::size_t i = 0; i < std::min(expected.Curves().size(), actual.Curves().size()); ++i) {
        const ReplayCurve& e = *expected.Curves()[i];
        const ReplayCurve& a = *actual.Curves()[i];
        // Type comes last because it throws for a component kind the game does not know; it is
        // asked only when path and property agree.
        if (e.GameObjectPath() != a.GameObjectPath() || e.PropertyName() != a.PropertyName() || e.Type() != a.Type())
            out << "curve " << i << ": " << e.GameObjectPath() << " " << e.PropertyName() << " != " << a.GameObjectPath()
                << " " << a.PropertyName() << "\n";
        // Keys are compared exactly, with no tolerance, since storing a float in binary does not
        // change it.
        if (e.Keys() != a.Keys()) out << "curve " << i << ": the keys differ\n";
    }
    if (expected.Events().size() != actual.Events().size())
        out << "events: " << expected.Events().size() << " != " << actual.Events().size() << "\n";
    for (std::size_t i = 0; i < std::min(expected.Events().size(), actual.Events().size()); ++i) {
        const ReplayEvent& e = *expected.Events()[i];
        const ReplayEvent& a = *actual.Events()[i];
        if (e.Time() != a.Time() || e.GameObjectPath() != a.GameObjectPath() || e.MethodName() != a.MethodName() ||
            e.MethodParameter() != a.MethodParameter())
            out << "event " << i << " (" << e.MethodName() << ") differs\n";
    }
    const auto el = expected.GetCustomLevel();
    const auto al = actual.GetCustomLevel();
    // Negating both pointers compares whether they are set. Past this branch the levels are both
    // there or both missing, and two missing ones count as equal.
    if (!el != !al) {
        out << "the custom level is " << (al ? "there" : "missing") << "\n";
    } else if (el) {
        if (el->Name != al->Name || el->Time.Ticks() != al->Time.Ticks() || el->IsValid != al->IsValid ||
            el->CameraOrtho != al->CameraOrtho || el->Image != al->Image)
            out << "the custom level's own members differ\n";
        // A missing item list counts as zero items, so it equals an empty one.
        const std::size_t items = el->LevelItemsInfo ? el->LevelItemsInfo->size() : 0;
        if (items != (al->LevelItemsInfo ? al->LevelItemsInfo->size() : 0)) {
            out << "the custom level's items differ in number\n";
        } else {
            for (std::size_t i = 0; i < items; ++i) {
                const auto& e = *(*el->LevelItemsInfo)[i];
                const auto& a = *(*al->LevelItemsInfo)[i];
                // Presence is compared before X is read, so a.Position is set whenever e.Position
                // is. Of the position only X counts, and of the rotation only whether it is there.
                if (e.Name != a.Name || e.Speed != a.Speed || e.IsKinematic != a.IsKinematic || !e.Position != !a.Position ||
                    (e.Position && e.Position->X != a.Position->X) || !e.Rotation != !a.Rotation)
                    out << "custom level item " << i << " differs\n";
            }
        }
    }
    return out.str();
}

}  // namespace replaytest
