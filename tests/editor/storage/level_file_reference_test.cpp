// Level files against the reference implementation of the stream format (Mono's
// BinaryFormatter, tests/nrbf_reference/LevelReference.cs), both ways: its files read
// here into equal levels whatever library they name, and ours read there into equal
// objects.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "editor/storage/custom_levels_manager.h"
#include "foundation/custom_level/custom_level.h"
#include "tests/support/mono_reference.h"

namespace {

namespace fs = std::filesystem;
using enginetest::ReadBytes;
using enginetest::WriteBytes;

// Built from the source folder given at compile time, so the tests do not depend on the working
// directory.
fs::path Fixtures() { return fs::path(FLING_SOURCE_DIR) / "tests/nrbf_reference/fixtures"; }

// Makes a new object at each call, so two items share a position only where the same pointer is
// passed twice.
std::shared_ptr<CustomVector3> V(float x, float y, float z) { return std::make_shared<CustomVector3>(x, y, z); }

/// The levels LevelReference.cs builds, case by case.
CustomLevel Expected(const std::string& name) {
    // The plain case: a level as its constructor leaves it, with a name and nothing else set.
    if (name == "level_new") return CustomLevel("CustomLevel");
    CustomLevel level("Уровень 1");
    level.Image = std::vector<std::uint8_t>{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 0x49, 0x48, 0x44,
                                            0x52, 0, 0, 0, 240, 0, 0, 0, 180, 8, 6, 0, 0, 0};
    // A .NET date carries its kind besides its ticks, and the stream has to bring back both.
    level.Time = DateTime(637600000000000000LL, DateTimeKind::Local);
    level.ZorblingZonePosition = V(3, 8, 0.1f);
    level.IsValid = true;
    level.CameraOrtho = 11.5f;
    // Given to the first two items below. The stream must store it as one record with two
    // references, which Differences checks by pointer.
    auto shared = V(1.5f, -2, 0);
    auto item = [](std::string itemName, std::shared_ptr<CustomVector3> position, std::shared_ptr<CustomVector3> rotation,
                   std::shared_ptr<CustomVector3> scale, int speed, bool kinematic) {
        // Filled field by field, so that a position, rotation or scale can also be null.
        auto info = std::make_shared<LevelItemInfo>();
        info->Name = std::move(itemName);
        info->Position = std::move(position);
        info->Rotation = std::move(rotation);
        info->Scale = std::move(scale);
        info->Speed = speed;
        info->IsKinematic = kinematic;
        return info;
    };
    level.LevelItemsInfo->push_back(item("Block", shared, V(0, 0, 30), V(2, 1, 1), 0, true));
    // Covers three edge cases at once: a shared position, a null rotation and a negative speed.
    level.LevelItemsInfo->push_back(item("Saw", shared, nullptr, V(1, 1, 1), -7, false));
    level.LevelItemsInfo->push_back(item("Fan", V(9, 0, 0), V(0, 0, -90), V(1, 1, 1), 10, true));
    return level;
}

// Turns null into a text, so that a missing vector differs from a zero one and is never
// dereferenced.
std::string Text(const std::shared_ptr<CustomVector3>& v) { return v ? v->ToString() : "null"; }

/// Field by field; an empty text when equal. Sharing of the first two positions too.
std::string Differences(const CustomLevel& expected, const CustomLevel& actual) {
    std::string out;
    auto check = [&](bool same, const std::string& what) {
        // Collects the names of all differing fields instead of stopping at the first, so one
        // failure shows the full extent.
        if (!same) out += what + "; ";
    };
    check(expected.Name == actual.Name, "Name");
    check(expected.Image == actual.Image, "Image");
    check(expected.Time == actual.Time, "Time");
    // Compared as text, because == on shared pointers compares addresses, and two separately read
    // levels never share those.
    check(Text(expected.ZorblingZonePosition) == Text(actual.ZorblingZonePosition), "ZorblingZonePosition");
    check(expected.IsValid == actual.IsValid, "IsValid");
    check(Text(expected.CameraPosition) == Text(actual.CameraPosition), "CameraPosition");
    check(expected.CameraOrtho == actual.CameraOrtho, "CameraOrtho");
    const auto& e = *expected.LevelItemsInfo;
    const auto& a = *actual.LevelItemsInfo;
    // Must come before the loop, which indexes both lists by the expected size.
    if (e.size() != a.size()) return out + "item count";
    for (size_t i = 0; i < e.size(); ++i) {
        const std::string at = "item " + std::to_string(i) + " ";
        check(e[i]->Name == a[i]->Name, at + "Name");
        check(Text(e[i]->Position) == Text(a[i]->Position), at + "Position");
        check(Text(e[i]->Rotation) == Text(a[i]->Rotation), at + "Rotation");
        check(Text(e[i]->Scale) == Text(a[i]->Scale), at + "Scale");
        check(e[i]->Speed == a[i]->Speed, at + "Speed");
        check(e[i]->IsKinematic == a[i]->IsKinematic, at + "IsKinematic");
    }
    // Here the address is what matters: equal values in two separate objects would mean that the
    // sharing was lost in reading. The size check leaves out level_new, which has no items.
    if (e.size() >= 2) check(a[0]->Position == a[1]->Position, "the shared position is one record");
    return out;
}

const char* const Cases[] = {"level_full", "level_new"};

TEST(LevelFileReferenceTest, ReferenceFilesReadIntoEqualLevels) {
    for (const std::string name : Cases) {
        SCOPED_TRACE(name);
        // The committed fixture is decoded without running Mono, so this direction needs no
        // reference program.
        auto level = CustomLevelsManager::Decode(ReadBytes(Fixtures() / (name + ".lvl")), name);
        ASSERT_TRUE(level);
        EXPECT_EQ(Differences(Expected(name), *level), "");
    }
}

// The reference program with the level records.
struct LevelReferenceProgram {
    // MonoReferenceTest takes the program's name and its source files from this struct.
    static constexpr const char* Name = "NrbfReference";
    static std::vector<std::string> Sources() { return {"NrbfReference.cs", "LevelReference.cs"}; }
};
using LevelFileMonoTest = enginetest::MonoReferenceTest<LevelReferenceProgram>;

TEST_F(LevelFileMonoTest, ReferenceReadsOurFilesIntoEqualLevelsAndWeReadItsCopies) {
    const fs::path dir = Reference().Scratch("check");
    // First half of the round trip: our encoder writes the files that the reference program is to
    // read.
    for (const std::string name : Cases) WriteBytes(dir / (name + ".ours.lvl"), CustomLevelsManager::Encode(Expected(name)));
    // A nonzero exit code stops the test before the copies are read, and the program's log goes
    // into the message.
    ASSERT_EQ(Reference().Run("level-check", dir), 0) << Reference().RunLog();
    for (const std::string name : Cases) {
        SCOPED_TRACE(name);
        // Second half: the program's own copies come back through our decoder, so a value it
        // misread from our file shows up as a difference.
        auto level = CustomLevelsManager::Decode(ReadBytes(dir / (name + ".mono.lvl")), name);
        ASSERT_TRUE(level);
        EXPECT_EQ(Differences(Expected(name), *level), "");
    }
}

TEST_F(LevelFileMonoTest, CommittedFixturesAreWhatTheReferenceWrites) {
    const fs::path dir = Reference().Scratch("write");
    ASSERT_EQ(Reference().Run("level-write", dir), 0) << Reference().RunLog();
    for (const std::string name : Cases) {
        // Compares bytes and not levels, so a change in the reference program shows here even when
        // its files still decode to equal levels.
        EXPECT_EQ(ReadBytes(dir / (name + ".lvl")), ReadBytes(Fixtures() / (name + ".lvl")))
            << name << ": regenerate the fixtures (see README, 'Stream format fixtures')";
    }
}

}  // namespace
