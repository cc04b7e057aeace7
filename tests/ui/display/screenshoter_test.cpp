/*
 * Checks the file name, image content, size and target folder of the screenshots the screenshoter
 * saves. The name tests call the static name function directly. The fixture tests start a headless
 * host with a temporary data folder and one camera, then either inject a key and step frames or
 * call the capture method. The fixture holds the clock reading, so each expected name is known in
 * advance.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>

#include "engine/base/files.h"
#include "engine/core/game_object.h"
#include "engine/graphics/camera.h"
#include "engine/host/host.h"
#include "engine/render/image.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/display/screenshoter.h"

namespace {

using Clock = std::chrono::system_clock;

/// A local time as a clock reading, plus some milliseconds.
Clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second, int millis) {
    // The tm fields count years from 1900 and months from 0, so 2026 and December go in as 126 and
    // 11.
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    return Clock::from_time_t(std::mktime(&t)) + std::chrono::milliseconds(millis);
}

TEST(ScreenshoterNameTest, LocalTimeOnTheTwelveHourClockWithPlainMilliseconds) {
    EXPECT_EQ(Screenshoter::FileName(LocalTime(2026, 12, 26, 16, 5, 7, 52)), "2026_12_26 04-05-07.52.png");
    // Hour 0 is written as 12, and the milliseconds have no leading zeros: 0 gives ".0", as 52
    // gives ".52" above.
    EXPECT_EQ(Screenshoter::FileName(LocalTime(2026, 1, 2, 0, 30, 0, 0)), "2026_01_02 12-30-00.0.png");
    EXPECT_EQ(Screenshoter::FileName(LocalTime(2026, 1, 2, 12, 0, 59, 999)), "2026_01_02 12-00-59.999.png");
}

class ScreenshoterTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::HostOptions options;
        options.headless = true;
        options.width = 320;
        options.height = 180;
        options.dataDir = (_root.Path() / "data").string();
        _host = std::make_unique<engine::Host>(options);
        auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
        camera->BackgroundColor = engine::Color::FromBytes(200, 40, 10);
        _shooter = engine::GameObject::Create("Screenshoter")->AddComponent<Screenshoter>();
        // The lambda reads _now on each call, so a test can move time between two shots.
        _shooter->Clock = [this] { return _now; };
        _now = LocalTime(2026, 12, 26, 9, 15, 0, 120);
    }
    void TearDown() override {
        _host.reset();
        EngineTest::TearDown();
    }
    void PressKey(engine::Key key = engine::Key::Print) {
        _host->GetInput().InjectKeyDown(key);
        _host->StepFrame(1.0 / 60.0);
        // The release gets a frame of its own, so a following PressKey counts as a new press.
        _host->GetInput().InjectKeyUp(key);
        _host->StepFrame(1.0 / 60.0);
    }
    std::filesystem::path Shots() const { return _root.Path() / Screenshoter::DefaultFolder; }

    enginetest::TempFolder _root;
    std::unique_ptr<engine::Host> _host;
    Screenshoter* _shooter = nullptr;
    Clock::time_point _now;
};

TEST_F(ScreenshoterTest, KeyWritesTheScreenBesideTheDataFolder) {
    PressKey(engine::Key::Escape);
    // Another key must not even create the folder.
    EXPECT_FALSE(std::filesystem::exists(Shots()));

    PressKey();
    _now += std::chrono::milliseconds(250);  // a second press within the same second
    PressKey();
    const auto files = engine::Files::ListFiles(Shots(), ".png");
    ASSERT_EQ(files, (std::vector<std::string>{"2026_12_26 09-15-00.120.png", "2026_12_26 09-15-00.370.png"}));
    engine::Image shot = engine::Image::LoadPng(Shots() / files[0]);
    EXPECT_EQ(shot.Width(), 320);
    EXPECT_EQ(shot.Height(), 180);
    // Nothing but the camera background is drawn, so the centre pixel has its colour, fully
    // opaque.
    EXPECT_EQ(shot.GetPixel(160, 90), (engine::Color32{200, 40, 10, 255}));
}

TEST_F(ScreenshoterTest, SameMillisecondNeverOverwritesAnEarlierShot) {
    PressKey();
    // _now has not moved, so both shots ask for the same name and the second gets "_2".
    PressKey();
    EXPECT_EQ(engine::Files::ListFiles(Shots(), ".png"),
              (std::vector<std::string>{"2026_12_26 09-15-00.120.png", "2026_12_26 09-15-00.120_2.png"}));
}

TEST_F(ScreenshoterTest, SuperSizeEnlargesTheCapture) {
    _shooter->_superSize = 2;
    const auto file = _shooter->TakeScreenshot();
    engine::Image shot = engine::Image::LoadPng(file);
    EXPECT_EQ(shot.Width(), 640);
    EXPECT_EQ(shot.Height(), 360);
}

TEST_F(ScreenshoterTest, FolderNamesThatCouldEscapeFallBackToTheDefault) {
    // Parent steps, absolute paths, separators and drive prefixes are all refused; only a single
    // plain folder name, like the one below, is used.
    for (const char* name : {"../../outside", "/tmp/outside", "a/b", "..", ".", "", "C:\\x"}) {
        SCOPED_TRACE(name);
        _shooter->_path = name;
        EXPECT_EQ(_shooter->Folder(), Shots());
    }
    _shooter->_path = "My Shots";
    const auto file = _shooter->TakeScreenshot();
    EXPECT_EQ(file.parent_path(), _root.Path() / "My Shots");
    EXPECT_TRUE(std::filesystem::exists(file));
}

}  // namespace
