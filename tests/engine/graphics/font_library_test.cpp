// The game's two bundled faces stand in for each other when one of them is damaged.
#include "engine/graphics/font_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/assets.h"
#include "engine/graphics/text_renderer.h"
#include "engine/render/font.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace engine;

const std::string RegularFile = "fonts/DejaVuSans.ttf";
const std::string BoldFile = "fonts/DejaVuSans-Bold.ttf";

// A scratch resource folder holding the two faces, either of them replaced by `damage`.
class FontLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept for two purposes: TearDown puts it back, and UseFolder copies the sound font files
        // from it.
        _oldRoot = Assets::Root();
        FontLibrary::Clear();
        // Both font caches outlive a single test, so faces loaded by an earlier one have to go
        // before this one starts.
        Fonts::Clear();
    }
    void TearDown() override {
        FontLibrary::Clear();
        Fonts::Clear();
        Assets::SetRoot(_oldRoot);
        Assets::ClearCache();
    }
    // Copies both faces, damages at most one, and only then points Assets at the folder. The
    // copying overwrites, so damage from an earlier call is undone. The asset cache is cleared
    // last, because it may hold files read under the previous root.
    void UseFolder(const std::string& damagedFile, const std::string& damage) {
        std::filesystem::create_directories(_folder.Path() / "fonts");
        for (const std::string& file : {RegularFile, BoldFile}) {
            std::filesystem::copy_file(std::filesystem::path(_oldRoot) / file, _folder.Path() / file,
                                       std::filesystem::copy_options::overwrite_existing);
        }
        // The file name decides whether anything is damaged, not the content, so a file can also
        // be replaced by one with nothing in it.
        if (!damagedFile.empty()) _folder.Write(damagedFile, damage);
        Assets::SetRoot(_folder.Str());
        Assets::ClearCache();
    }

    enginetest::TempFolder _folder;
    std::string _oldRoot;
};

TEST_F(FontLibraryTest, ADamagedFaceIsReplacedByTheOtherBundledFaceWithOneLogLine) {
    struct Case {
        const char* name;
        std::string damagedFile;
        std::string damage;
        std::vector<std::string> damagedPaths;  // every name the damaged face goes by
        std::string soundPath;
        std::string standInFile;
    };
    const std::string garbage(4096, 'x');
    const std::vector<Case> cases = {
        {"bold garbage", BoldFile, garbage, {"fonts/DejaVuSans-Bold", "Bold"}, "fonts/DejaVuSans", RegularFile},
        {"bold empty", BoldFile, "", {"Bold", "fonts/DejaVuSans-Bold"}, "Regular", RegularFile},
        {"regular garbage", RegularFile, garbage, {"fonts/DejaVuSans", "Regular"}, "Bold", BoldFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, faces loaded for the previous row would be handed out and the new damage
        // never noticed.
        FontLibrary::Clear();
        UseFolder(c.damagedFile, c.damage);
        // Captures from here on, so the log holds only what the lookups below write.
        enginetest::LogCapture log;
        const std::shared_ptr<FontFace> sound = FontLibrary::Get(c.soundPath);
        ASSERT_NE(sound, nullptr);
        for (int pass = 0; pass < 3; ++pass)
            for (const std::string& path : c.damagedPaths) EXPECT_EQ(FontLibrary::Get(path), sound) << path;
        EXPECT_EQ(log.Count(LogLevel::Error, c.standInFile + " stands in"), 1);
        EXPECT_EQ(log.Count(LogLevel::Error, ""), 1);
        // The world's text blocks draw through the same faces.
        EXPECT_EQ(Fonts::Get("Bold"), sound);
        // Which of the two names is the damaged one depends on the row; both must lead to the
        // sound face.
        EXPECT_EQ(Fonts::Get("Regular"), sound);
    }
}

TEST_F(FontLibraryTest, WithBothFacesSoundEachKeepsItsOwn) {
    UseFolder("", "");
    enginetest::LogCapture log;
    const auto regular = FontLibrary::Get("Regular");
    const auto bold = FontLibrary::Get("Bold");
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NE(regular, bold);
    // The short name and the file path share one face object instead of loading it twice.
    EXPECT_EQ(FontLibrary::Get("fonts/DejaVuSans-Bold"), bold);
    EXPECT_EQ(Fonts::Get("Bold"), bold);
    // Without a name, the regular face is given.
    EXPECT_EQ(Fonts::Get(), regular);
    EXPECT_TRUE(log.Empty());
}

TEST_F(FontLibraryTest, WithBothFacesDamagedNoFaceIsGivenAndEachIsLoggedOnce) {
    UseFolder(BoldFile, "not a font");
    // Damaging the second file after the switch of folders still works, as no face has been loaded
    // yet.
    _folder.Write(RegularFile, "not a font either");
    enginetest::LogCapture log;
    // The failure is remembered: later passes give null again without another log line.
    for (int pass = 0; pass < 3; ++pass) {
        EXPECT_EQ(FontLibrary::Get("Bold"), nullptr);
        EXPECT_EQ(FontLibrary::Get("Regular"), nullptr);
    }
    EXPECT_EQ(log.Count(LogLevel::Error, "Font 'Bold'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Font 'Regular'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "stands in"), 0);
}

TEST_F(FontLibraryTest, AnotherMissingFontHasNoStandIn) {
    UseFolder("", "");
    enginetest::LogCapture log;
    EXPECT_EQ(FontLibrary::Get("fonts/Nowhere"), nullptr);
    // Asked twice to show that the miss is logged once. Both bundled faces are sound here, and
    // still neither replaces a font that is not one of the pair.
    EXPECT_EQ(FontLibrary::Get("fonts/Nowhere"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "fonts/Nowhere"), 1);
}

}  // namespace
