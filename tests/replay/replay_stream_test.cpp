// A recording written as an object stream and read back: curves with their keys and
// component kinds, events with each kind of parameter, and the custom level played.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/custom_level/custom_level.h"
#include "engine/nrbf/read_error.h"
#include "engine/nrbf/serializer.h"
#include "foundation/game_data/game_library.h"
#include "replay/replay.h"

namespace {

// The level carries a thumbnail so that the test can see it vanish, while its zone position is
// left at the default, which the test expects back with Y at 5.
std::shared_ptr<CustomLevel> RampLevel() {
    auto level = std::make_shared<CustomLevel>("Ramp Party");
    level->Image = std::vector<std::uint8_t>{9, 9, 9};
    auto item = std::make_shared<LevelItemInfo>();
    item->Name = "Fan";
    item->Position = std::make_shared<CustomVector3>(1.0f, 2.0f, 0.0f);
    item->Speed = 3;
    item->IsKinematic = true;
    level->LevelItemsInfo->push_back(item);
    level->IsValid = true;
    return level;
}

// Writing and reading happen in memory, so a failure here points at the stream format and not at
// file handling.
Replay RoundTrip(const Replay& replay) {
    const std::vector<std::uint8_t> bytes = engine::nrbf::Write(replay, GameLibrary);
    return engine::nrbf::Read<Replay>(bytes);
}

TEST(ReplayStreamTest, CurvesEventsAndLevelSurviveTheStream) {
    Replay replay(RampLevel());
    float value = 1.5f;
    auto curve = std::make_shared<ReplayCurve>("Doll/spine1", ReplayComponentKind::Transform, "localPosition.x",
                                               [&value] { return value; });
    // AddKey reads the getter at once, so changing value between the two calls gives two different
    // keys: 1.5 at time 0 and -2.25 at 1/15.
    curve->AddKey(0);
    value = -2.25f;
    curve->AddKey(1.0f / 15);
    replay.Curves().push_back(curve);
    // This curve and the next have no keys; they are here for their component kinds, which have to
    // come back as the same enum values.
    replay.Curves().push_back(
        std::make_shared<ReplayCurve>("Score", ReplayComponentKind::ScoreReplayElement, "_score", [] { return 7.0f; }));
    replay.Curves().push_back(
        std::make_shared<ReplayCurve>("Chair/wheel", ReplayComponentKind::VehicleWheel, "_angularSpeed", [] { return 0.f; }));
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.5f, "Doll", "SlowMo", ReplayEventParameter{}));
    replay.Events().push_back(std::make_shared<ReplayEvent>(0.75f, "Doll", "Scream", ReplayEventParameter{0.9f}));
    replay.Events().push_back(
        std::make_shared<ReplayEvent>(1.0f, "Doll/head", "ShowDamage", ReplayEventParameter{std::string("2_0;1;0")}));

    const Replay loaded = RoundTrip(replay);
    ASSERT_EQ(loaded.Curves().size(), 3u);
    const ReplayCurve& first = *loaded.Curves()[0];
    EXPECT_EQ(first.GameObjectPath(), "Doll/spine1");
    EXPECT_EQ(first.PropertyName(), "localPosition.x");
    EXPECT_EQ(first.Type(), ReplayComponentKind::Transform);
    // The keys are compared exactly, which holds because the floats are stored in binary and not
    // as decimal text.
    EXPECT_EQ(first.Keys(), (std::vector<ReplayKey>{{0, 1.5f}, {1.0f / 15, -2.25f}}));
    EXPECT_FALSE(first.HasGetter()) << "a loaded curve cannot sample";
    EXPECT_EQ(loaded.Curves()[1]->Type(), ReplayComponentKind::ScoreReplayElement);
    EXPECT_EQ(loaded.Curves()[2]->Type(), ReplayComponentKind::VehicleWheel);

    ASSERT_EQ(loaded.Events().size(), 3u);
    // An absent parameter must come back as the empty alternative, not as an empty string or a
    // zero.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(loaded.Events()[0]->MethodParameter()));
    EXPECT_FLOAT_EQ(std::get<float>(loaded.Events()[1]->MethodParameter()), 0.9f);
    EXPECT_EQ(std::get<std::string>(loaded.Events()[2]->MethodParameter()), "2_0;1;0");
    EXPECT_EQ(loaded.Events()[2]->GameObjectPath(), "Doll/head");
    EXPECT_FLOAT_EQ(loaded.Events()[2]->Time(), 1.0f);

    const auto level = loaded.GetCustomLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Name, "Ramp Party");
    EXPECT_FALSE(level->Image) << "the replay's copy has no thumbnail";
    ASSERT_TRUE(level->LevelItemsInfo);
    ASSERT_EQ(level->LevelItemsInfo->size(), 1u);
    EXPECT_EQ((*level->LevelItemsInfo)[0]->Name, "Fan");
    // The item's position is an object of its own in the stream, so reading Y through it shows
    // that the reference was joined up again.
    EXPECT_EQ((*level->LevelItemsInfo)[0]->Position->Y, 2.0f);
    EXPECT_TRUE((*level->LevelItemsInfo)[0]->IsKinematic);
    EXPECT_EQ(level->ZorblingZonePosition->Y, 5.0f);

    EXPECT_EQ(RoundTrip(Replay(nullptr)).GetCustomLevel(), nullptr) << "a built-in level stores the null record";
}

TEST(ReplayStreamTest, DamagedStreamsAreRefused) {
    Replay replay(nullptr);
    replay.Curves().push_back(
        std::make_shared<ReplayCurve>("Doll", ReplayComponentKind::Camera, "orthographic size", [] { return 7.0f; }));
    std::vector<std::uint8_t> bytes = engine::nrbf::Write(replay, GameLibrary);
    // The cuts cover no bytes at all, a single byte, half the stream and all but the last byte.
    // The last one matters most: a stream whose content is complete but whose end is missing must
    // be refused too.
    for (size_t cut : {size_t{0}, size_t{1}, bytes.size() / 2, bytes.size() - 1}) {
        std::vector<std::uint8_t> shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(engine::nrbf::Read<Replay>(shortened), engine::nrbf::ReadError) << "cut at " << cut;
    }
    // A component kind this game never records reads, and names itself when asked.
    const std::string kind = "Engine.Camera";
    auto at = std::search(bytes.begin(), bytes.end(), kind.begin(), kind.end());
    // The write below needs a valid position, so the test stops here if the name is not in the
    // stream.
    ASSERT_NE(at, bytes.end());
    *(at + 7) = 'X';  // "Engine.Xamera"
    // "Engine." has seven characters, so offset 7 is the C of Camera. Swapping one letter for
    // another keeps the string's length, and the stream around it stays well formed.
    const Replay loaded = engine::nrbf::Read<Replay>(bytes);
    ASSERT_EQ(loaded.Curves().size(), 1u);
    // The kind is resolved when Type is called and not while reading, so one unknown name does not
    // cost the whole replay.
    EXPECT_THROW(loaded.Curves()[0]->Type(), std::runtime_error);
}

}  // namespace
