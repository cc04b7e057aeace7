// The custom level records: a new level, the capture of the editor's items and its
// validity, the shallow copy, the object stream of level files, and the checks a
// level from outside passes before it is kept.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/nrbf/serializer.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/custom_level/custom_level_check.h"
#include "foundation/custom_level/level_item_palette.h"
#include "foundation/game_data/game_library.h"
#include "tests/foundation/log_capture.h"

namespace {

using foundationtest::LogCapture;

// Gives each field a value that stands out: position (1, 2, 0), a 45 degree turn on z alone, scale
// (2, 1, 1), speed -3, kinematic on. Swapped vectors or a dropped field then show in the tests,
// which repeat these numbers in their checks, so a change here must be made there too.
CapturedLevelItem Captured(std::string name, bool intersected = false) {
    CapturedLevelItem item;
    item.Name = std::move(name);
    item.Position = {1.0f, 2.0f, 0.0f};
    item.Rotation = {0.0f, 0.0f, 45.0f};
    item.Scale = {2.0f, 1.0f, 1.0f};
    item.Speed = -3;
    item.IsKinematic = true;
    item.IsIntersected = intersected;
    return item;
}

/// A 240x180 PNG header (the rest of the file does not matter to the checks).
std::vector<std::uint8_t> PngHeader(std::uint32_t width, std::uint32_t height) {
    // Signature, then the chunk length 13 as four big-endian bytes and the chunk type. These 16
    // bytes come before the width, so the sides must follow at once.
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t side : {width, height}) {
        // PNG stores both sides big-endian, highest byte first: 240 becomes 00 00 00 F0 and 100000
        // becomes 00 01 86 A0.
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(side >> shift));
    }
    // 24 bytes are filled so far. The zeros up to 33 complete the header chunk with its five
    // remaining fields and its checksum, which is therefore not a real one.
    png.resize(33, 0);
    return png;
}

// A new level is not valid until a capture says so, and its item list exists but is empty, unlike
// the image, which is absent. The mending test below expects the same zone, camera and 14.0 as
// fallbacks.
TEST(CustomLevelTest, NewLevelHasTheEditorsDefaults) {
    const CustomLevel level("My Level");
    EXPECT_EQ(level.Name, "My Level");
    EXPECT_EQ(level.ZorblingZonePosition->ToString(), "(0, 5, 0.1)");
    EXPECT_EQ(level.CameraPosition->ToString(), "(-2, -3, -100)");
    EXPECT_EQ(level.CameraOrtho, 14.0f);
    ASSERT_TRUE(level.LevelItemsInfo);
    EXPECT_TRUE(level.LevelItemsInfo->empty());
    EXPECT_FALSE(level.Image);
    EXPECT_FALSE(level.IsValid);
    EXPECT_EQ(level.Time, DateTime());
}

// A level is valid only when the zone is free, there is at least one item and no item overlaps. An
// invalid level still keeps all its items in order: with the flags {false, true, false} the list
// holds Block0, Block1 and Block2 although IsValid is false.
TEST(CustomLevelTest, FillLevelItemsKeepsEveryItemAndDecidesValidity) {
    struct Case {
        const char* name;
        bool zoneIntersected;
        std::vector<bool> itemsIntersected;
        bool valid;
    };
    const Case cases[] = {
        {"free zone, free items", false, {false, false, false}, true},
        {"zone intersected", true, {false, false}, false},
        {"no items", false, {}, false},
        {"one overlapping item among several", false, {false, true, false}, false},
        {"last item overlapping", false, {false, false, true}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomLevel level("L");
        std::vector<CapturedLevelItem> items;
        for (size_t i = 0; i < c.itemsIntersected.size(); ++i) {
            items.push_back(Captured("Block" + std::to_string(i), c.itemsIntersected[i]));
        }
        level.FillLevelItems(items, c.zoneIntersected);
        EXPECT_EQ(level.IsValid, c.valid);
        ASSERT_EQ(level.LevelItemsInfo->size(), items.size());
        for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ((*level.LevelItemsInfo)[i]->Name, items[i].Name);
        EXPECT_EQ(level.Time.Kind(), DateTimeKind::Local);
        // The capture reads the clock, so only a lower bound can be checked here, not an exact
        // time.
        EXPECT_GT(level.Time.Ticks(), DateTime::UnixEpochTicks);
    }
}

// A second capture replaces the list instead of adding to it; appending would leave four items
// here.
TEST(CustomLevelTest, FillLevelItemsTwiceLeavesOneCopyOfEachItem) {
    CustomLevel level("L");
    const std::vector<CapturedLevelItem> items = {Captured("Saw"), Captured("Fan")};
    level.FillLevelItems(items, false);
    level.FillLevelItems(items, false);
    ASSERT_EQ(level.LevelItemsInfo->size(), 2u);
    const LevelItemInfo& saw = *(*level.LevelItemsInfo)[0];
    EXPECT_EQ(saw.Position->ToString(), "(1, 2, 0)");
    EXPECT_EQ(saw.Rotation->ToString(), "(0, 0, 45)");
    EXPECT_EQ(saw.Scale->ToString(), "(2, 1, 1)");
    EXPECT_EQ(saw.Speed, -3);
    EXPECT_TRUE(saw.IsKinematic);
}

// The copy is shallow: it points at the same zone, camera and item records as the original. Time
// is the exception and stays at its default, although the capture had set it on the original.
TEST(CustomLevelTest, CopySharesRecordsButNotTheTime) {
    CustomLevel level("Shared");
    level.FillLevelItems({Captured("Saw")}, false);
    level.Image = std::vector<std::uint8_t>{1, 2, 3};
    level.CameraOrtho = 9.0f;
    const std::shared_ptr<CustomLevel> copy = level.CopyCustomLevel();
    EXPECT_EQ(copy->Time, DateTime());
    // Comparing shared pointers compares addresses, so this passes only for the very same object,
    // not for an equal one. The image below is compared by content.
    EXPECT_EQ(copy->ZorblingZonePosition, level.ZorblingZonePosition);
    EXPECT_EQ(copy->CameraPosition, level.CameraPosition);
    EXPECT_EQ((*copy->LevelItemsInfo)[0], (*level.LevelItemsInfo)[0]);
    EXPECT_EQ(copy->Image, level.Image);
    EXPECT_EQ(copy->CameraOrtho, 9.0f);
    EXPECT_TRUE(copy->IsValid);
    // A write through the original shows in the copy. Code that wants to change only one of the
    // two must assign a new vector instead of writing into the shared one.
    level.ZorblingZonePosition->X = 7.0f;
    EXPECT_EQ(copy->ZorblingZonePosition->X, 7.0f);
}

// The level goes out and back with a non-ASCII name, an image, a vector shared by two items and an
// absent rotation. Each of these has its own way to get lost in the stream.
TEST(CustomLevelStreamTest, LevelComesBackEqualWithItsSharingAndUnderAnyLibraryName) {
    CustomLevel level("Уровень 1");
    // The overlapping Saw makes IsValid false, and the false value has to survive the trip as
    // well.
    level.FillLevelItems({Captured("Ramp"), Captured("Saw", true)}, false);
    (*level.LevelItemsInfo)[1]->Position = (*level.LevelItemsInfo)[0]->Position;
    (*level.LevelItemsInfo)[1]->Rotation = nullptr;
    level.Image = PngHeader(240, 180);
    level.CameraOrtho = 11.5f;
    // The library name is written into the stream, but reading must not depend on it: the second
    // name has no version part and still loads.
    for (const char* library : {"Flingdoll, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "SomeOtherBuild"}) {
        SCOPED_TRACE(library);
        const std::vector<std::uint8_t> bytes = engine::nrbf::Write(level, library);
        const CustomLevel back = engine::nrbf::Read<CustomLevel>(bytes);
        EXPECT_EQ(back.Name, level.Name);
        EXPECT_EQ(back.Image, level.Image);
        EXPECT_EQ(back.Time, level.Time);
        EXPECT_EQ(back.IsValid, level.IsValid);
        EXPECT_EQ(back.CameraOrtho, 11.5f);
        EXPECT_EQ(back.ZorblingZonePosition->ToString(), "(0, 5, 0.1)");
        ASSERT_EQ(back.LevelItemsInfo->size(), 2u);
        const auto& items = *back.LevelItemsInfo;
        // Address equality again: the reader has to restore one object with two references, not
        // two vectors with equal numbers.
        EXPECT_EQ(items[0]->Position, items[1]->Position) << "a shared vector stays one record";
        EXPECT_FALSE(items[1]->Rotation);
        EXPECT_EQ(items[1]->Speed, -3);
        // Type names stand in the stream as plain text, so a search through the raw bytes finds
        // them without parsing.
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find("CustomLevels.CustomLevel"), std::string::npos);
        EXPECT_NE(text.find("System.Collections.Generic.List`1[[CustomLevels.LevelItemInfo"), std::string::npos)
            << "the items travel as the framework's generic list";
    }
}

// The stream itself is well formed, only its root is a vector. The reader has to throw instead of
// handing back a level with nothing filled in.
TEST(CustomLevelStreamTest, AnotherRootRecordIsRefused) {
    const CustomVector3 vector(1, 2, 3);
    const std::vector<std::uint8_t> bytes = engine::nrbf::Write(vector, GameLibrary);
    EXPECT_THROW(engine::nrbf::Read<CustomLevel>(bytes), engine::nrbf::ReadError);
}

// Installs a palette that knows just Block and Saw. The palette is shared by the whole process, so
// TearDown puts an empty function in its place and later tests do not inherit these names.
class OutsideLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        LevelItemPalette::Install([](std::string_view name) { return name == "Block" || name == "Saw"; });
    }
    void TearDown() override { LevelItemPalette::Install({}); }

    // Builds an item that passes the checks when its name is in the palette and x is finite, so a
    // test spoils exactly one thing at a time.
    static std::shared_ptr<LevelItemInfo> Item(std::string name, float x = 0.0f) {
        return std::make_shared<LevelItemInfo>(std::move(name), glm::vec3(x, 0, 0), glm::vec3(0), glm::vec3(1), 0,
                                               false);
    }
};

TEST_F(OutsideLevelTest, UnknownBrokenAndEmptyItemsAreLeftOutWithAWarning) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CustomLevel level("From afar");
    level.LevelItemsInfo = std::vector<std::shared_ptr<LevelItemInfo>>{
        Item("Block"), Item("Rocket"), nullptr, Item("../../Levels/Stairs"), Item("Saw", nan), Item("Saw", 3.0f)};
    (*level.LevelItemsInfo)[0]->Scale = nullptr;  // an absent vector is the identity, kept
    LogCapture log;
    // The result says whether the level is refused: false means it is kept, here after the bad
    // items were taken out.
    EXPECT_FALSE(CheckOutsideLevel(level, "test"));
    ASSERT_EQ(level.LevelItemsInfo->size(), 2u);
    EXPECT_EQ((*level.LevelItemsInfo)[0]->Name, "Block");
    // The Saw at x = 3 moves up to index 1, since removal closes the gaps and keeps the order.
    EXPECT_EQ((*level.LevelItemsInfo)[1]->Position->X, 3.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "'Rocket' is no item of this game"), 1);
    // One warning per dropped entry: the unknown Rocket, the null pointer, the name with a path
    // and the Saw at NaN.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "left out"), 4);
}

// Damage outside the item list does not cost the player the level. A zone or camera value that is
// not finite goes back to the default of a new level, and an unfit thumbnail is dropped.
TEST_F(OutsideLevelTest, BrokenZoneCameraAndThumbnailAreMended) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::uint8_t>> image;
        bool imageKept;
    };
    // The 40 bytes of 7 are longer than the 33-byte header, so that case is about content and not
    // about a short buffer.
    const Case cases[] = {
        {"a thumbnail", PngHeader(240, 180), true},
        {"not a PNG", std::vector<std::uint8_t>(40, 7), false},
        {"a side of zero", PngHeader(0, 180), false},
        {"a huge side", PngHeader(240, 100000), false},
        {"too many bytes", [] {
             auto png = PngHeader(240, 180);
             // The header stays correct and the size is one byte over the limit, so nothing but
             // the byte count can be the reason for dropping it.
             png.resize(CustomLevelLimits::MaxImageBytes + 1);
             return png;
         }(), false},
        {"none", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CustomLevel level;
        level.Image = c.image;
        level.ZorblingZonePosition = std::make_shared<CustomVector3>(std::numeric_limits<float>::infinity(), 0, 0);
        level.CameraOrtho = std::numeric_limits<float>::quiet_NaN();
        LogCapture log;
        EXPECT_FALSE(CheckOutsideLevel(level, "test"));
        EXPECT_EQ(level.Image.has_value(), c.imageKept);
        EXPECT_EQ(level.ZorblingZonePosition->ToString(), "(0, 5, 0.1)");
        EXPECT_EQ(level.CameraPosition->ToString(), "(-2, -3, -100)");
        EXPECT_EQ(level.CameraOrtho, 14.0f);
        ASSERT_TRUE(level.LevelItemsInfo);
    }
}

// The item limit is inclusive: MaxItems passes and one more is refused. Such a level is refused
// whole, not cut down to size.
TEST_F(OutsideLevelTest, LevelsOverTheLimitsAreRefusedWhole) {
    CustomLevel many("Many");
    // Every entry points at one shared Block, which is acceptable by itself, so the count alone
    // decides.
    many.LevelItemsInfo->assign(CustomLevelLimits::MaxItems + 1, Item("Block"));
    EXPECT_TRUE(CheckOutsideLevel(many, "test"));
    CustomLevel enough("Enough");
    enough.LevelItemsInfo->assign(CustomLevelLimits::MaxItems, Item("Block"));
    EXPECT_FALSE(CheckOutsideLevel(enough, "test"));
    CustomLevel named(std::string(CustomLevelLimits::MaxNameBytes + 1, 'a'));
    EXPECT_TRUE(CheckOutsideLevel(named, "test"));
}

// Covers the empty name, the parent folder, both kinds of slash and a drive colon. The test needs
// no palette, because only the form of the name is judged; a space is allowed.
TEST(LevelItemPaletteTest, NamesWithAFolderPartNeverCount) {
    for (const char* name : {"", "..", "a/b", "..\\x", "C:"}) EXPECT_FALSE(LevelItemPalette::IsPlainName(name)) << name;
    // The length is given because a string built from the literal alone would end at the zero byte
    // and become the harmless "Blo".
    EXPECT_FALSE(LevelItemPalette::IsPlainName(std::string("Blo\0ck", 6)));
    EXPECT_TRUE(LevelItemPalette::IsPlainName("Speed Boost"));
}

}  // namespace
