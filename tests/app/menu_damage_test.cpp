// The game started over a copy of its resources with one piece damaged or missing:
// it never stays on the logo. A damaged template of the menu's background run is stood
// in for as a run would; a scene that cannot load at all is told to the player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "app/loading.h"
#include "app/main_screen.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/vehicle/vehicle.h"
#include "tests/app/hosted_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_folder.h"
#include "ui/dialogs/message_box.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/my_button.h"

namespace {

namespace fs = std::filesystem;

/// A resource folder that links to the game's own, file by file down the folders a
/// case touches, so one file can be replaced or left out without copying the rest.
class ScratchAssets {
public:
    // The temporary folder is a member, so it exists before the body fills it. The links store the
    // paths found under `original` as they are, so it should be absolute: a relative target would
    // be looked up from the link's own folder.
    explicit ScratchAssets(const fs::path& original) : _original(original) { Mirror(original, _folder.Path()); }

    /// Replaces `relative` (linked so far) with `text`.
    void Damage(const std::string& relative, const std::string& text) {
        // The link has to go first, because writing through it would change the game's own file.
        Unlink(relative);
        _folder.Write(relative, text);
    }
    /// Leaves `relative` out.
    void Remove(const std::string& relative) { Unlink(relative); }
    std::string Str() const { return _folder.Str(); }

private:
    // Links every entry of `from` in `to`; folders become real folders of links.
    static void Mirror(const fs::path& from, const fs::path& to) {
        // Folders are made for real and only files are linked, so taking an entry out of a
        // subfolder touches this copy alone.
        fs::create_directories(to);
        for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
            if (entry.is_directory()) {
                Mirror(entry.path(), to / entry.path().filename());
            } else {
                fs::create_symlink(entry.path(), to / entry.path().filename());
            }
        }
    }
    void Unlink(const std::string& relative) {
        const fs::path link = _folder.Path() / relative;
        // Catches a misspelt name, or a file already replaced or removed, which would otherwise
        // leave the test running on something other than it meant.
        ASSERT_TRUE(fs::is_symlink(link)) << relative << " is not one of the game's files";
        fs::remove(link);
    }

    fs::path _original;
    enginetest::TempFolder _folder;
};

// SetUp prepares the linked copy but leaves the game on its own resources. A test damages the copy
// first and then calls UseScratch, which makes the game read from it.
class DamagedResourcesTest : public apptest::HostedTest {
protected:
    void SetUp() override {
        HostedTest::SetUp();
        MainMenu::ResetFirstTime();
        // Kept for TearDown, since UseScratch changes the root for the whole process.
        _root = engine::Assets::Root();
        _scratch = std::make_unique<ScratchAssets>(fs::path(_root));
    }
    void TearDown() override {
        // The root goes back and the cache is emptied before the copy is deleted, so nothing is
        // left pointing into a folder that no longer exists. The host goes last.
        engine::Assets::SetRoot(_root);
        engine::Assets::ClearCache();
        _scratch.reset();
        HostedTest::TearDown();
    }
    void UseScratch() {
        engine::Assets::SetRoot(_scratch->Str());
        // Without this, resources already read from the game's own folder could be served from the
        // cache, and the damage would go unnoticed.
        engine::Assets::ClearCache();
    }
    // Waits until the menu exists and its main screen is the current one. The limit is in game
    // time: 6 seconds are 360 frames of 1/60 s, however long they take to run.
    bool ReachesTheMenu() {
        if (!engine::SceneManager::LoadSceneNow("Logo")) return false;
        return Until([] { return MainMenu::Instance() != nullptr && ScreenManager::IsCurrent<MainScreen>(); }, 6.0);
    }

    // Whether the message box on screen shows a text containing `part`.
    static bool BoxSays(const std::string& part) {
        // Searches the labels at any depth under the box. One label containing `part` is enough,
        // so the same call finds the heading or the message.
        if (!MessageBox::IsVisible()) return false;
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponent<MessageBox>())
                for (engine::TextLabel* label : root->GetComponentsInChildren<engine::TextLabel>())
                    if (label->Text.find(part) != std::string::npos) return true;
        return false;
    }
    void PressOk() {
        // The tap goes to the button's place on screen, so the box has to be at rest: 60 frames
        // are one second of game time.
        Frames(60);  // the box has come in
        for (engine::GameObject* root : engine::World::Get().Roots())
            if (root->GetComponent<MessageBox>())
                for (MyButton* button : root->GetComponentsInChildren<MyButton>())
                    if (button->Owner().Name() == "Ok") Tap(button);
        // The result is not checked here; callers test what pressing the button led to.
        Until([] { return !MessageBox::IsVisible(); }, 2.0);
    }

    std::string _root;
    std::unique_ptr<ScratchAssets> _scratch;
};

TEST_F(DamagedResourcesTest, AMenuThatCannotLoadIsToldOverTheLogoAndOkEndsTheGame) {
    for (const bool missing : {true, false}) {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        if (!missing) {
            // The first round took the menu's link away, and Damage insists on finding a link.
            // Running the fixture again by hand gives the second round a fresh copy and a new
            // host.
            TearDown();
            SetUp();
        }
        if (missing) {
            _scratch->Remove("scenes/Menu.scene.json");
        } else {
            // This is well-formed JSON, so the failure comes from the component type and not from
            // parsing. The missing file covers the earlier kind of failure.
            _scratch->Damage("scenes/Menu.scene.json", R"({"objects":[{"name":"Menu","components":[{"type":"Nope"}]}]})");
        }
        UseScratch();
        // The request is a flag that outlives a round, so it is cleared before the checks and
        // again after them.
        engine::System::ClearQuitRequest();
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Logo"));
        ASSERT_TRUE(Until([] { return BoxSays("cannot be loaded: Menu"); }, 6.0)) << "the logo stood alone";
        EXPECT_TRUE(BoxSays("Something went wrong"));
        EXPECT_EQ(engine::SceneManager::ActiveScene(), "Logo");
        // Showing the box must not end the game by itself; only pressing OK may ask for that.
        EXPECT_FALSE(engine::System::QuitRequested());
        PressOk();
        EXPECT_TRUE(engine::System::QuitRequested());
        engine::System::ClearQuitRequest();
    }
}

TEST_F(DamagedResourcesTest, ARunSceneThatCannotLoadIsToldAndThePlayerStaysInTheMenu) {
    // Breaks off inside the array, so the file does not even parse.
    _scratch->Damage("scenes/Game.scene.json", "{\"objects\": [");
    UseScratch();
    ASSERT_TRUE(ReachesTheMenu());
    // A load asked for while the overlay shows is dropped, so LoadLevel has to wait until it has
    // gone.
    Until([] { return !Loading::IsVisible(); }, 2.0);
    MainMenu::Instance()->LoadLevel("Simple Stairs");
    ASSERT_TRUE(Until([] { return BoxSays("cannot be loaded: Game"); }, 4.0));
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Menu");
    PressOk();
    // Another half second after OK, so a change of scene that came late would be seen.
    Frames(30);
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Menu");
    EXPECT_NE(MainMenu::Instance(), nullptr);
    EXPECT_FALSE(engine::System::QuitRequested());
}

// Runs on the game's own resources, as the failure comes from a builder that throws. Here there is
// no menu left to stay in, so OK has to load it again.
TEST_F(DamagedResourcesTest, ASceneThatBreaksWhileBuildingIsToldAndOkGoesBackToTheMenu) {
    ASSERT_TRUE(ReachesTheMenu());
    Until([] { return !Loading::IsVisible(); }, 2.0);
    // The old scene is gone by the time the new one fails halfway.
    engine::SceneManager::RegisterBuilder("Game", [] { throw std::runtime_error("a piece broke"); });
    MainMenu::Instance()->LoadLevel("Simple Stairs");
    // Kept in a variable instead of asserted at once, so that the throwing builder is replaced
    // before a failed ASSERT can leave the test.
    const bool told = Until([] { return BoxSays("cannot be loaded: Game"); }, 4.0);
    engine::SceneManager::RegisterBuilder("Game", {});
    ASSERT_TRUE(told);
    PressOk();
    ASSERT_TRUE(Until([] { return MainMenu::Instance() != nullptr; }, 4.0));
    EXPECT_EQ(engine::SceneManager::ActiveScene(), "Menu");
}

TEST_F(DamagedResourcesTest, TheMessageIsInTheGamesLanguage) {
    // Set before the logo scene loads, since the box is built after that. The scene's name stays
    // untranslated at the end of the Russian text.
    setenv("LANGUAGE", "ru", 1);
    _scratch->Remove("scenes/Menu.scene.json");
    UseScratch();
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Logo"));
    ASSERT_TRUE(Until([] { return BoxSays("Эту часть игры не удалось загрузить: Menu"); }, 6.0));
    EXPECT_TRUE(BoxSays("Что-то пошло не так"));
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores. `file` is relative to the resource root, and its first folder decides which checks
// apply. `logged` is text that an error in the log has to contain.
struct BackgroundCase {
    const char* name;
    std::string file;
    bool missing;  // left out rather than damaged
    std::string logged;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it the
// struct would be shown as raw bytes.
void PrintTo(const BackgroundCase& c, std::ostream* os) { *os << c.name; }

class MenuBackgroundRepairTest : public DamagedResourcesTest,
                                 public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(MenuBackgroundRepairTest, TheMenuStillPlaysItsBackgroundRun) {
    const BackgroundCase& c = GetParam();
    if (c.missing) {
        _scratch->Remove(c.file);
    } else {
        // Cut short, as a download broken off halfway would leave it.
        _scratch->Damage(c.file, R"({"object":{"name":"Cut","components":[{"type":)");
    }
    UseScratch();
    // Starts before the logo is loaded, so errors logged on the way to the menu are counted.
    enginetest::LogCapture log;

    ASSERT_TRUE(ReachesTheMenu()) << "the game stayed on the logo";
    MainMenu* menu = MainMenu::Instance();
    // Required in every case, the damaged doll included. That it simulates shows the run is under
    // way and the doll is not just placed.
    Doll* doll = menu->GetDoll();
    ASSERT_NE(doll, nullptr) << "a doll stands in";
    EXPECT_TRUE(doll->IsSimulating());
    ASSERT_TRUE(menu->_level);
    ::Level* level = menu->_level->GetComponent<::Level>();
    ASSERT_NE(level, nullptr) << "a level stands in";
    // When the level itself is broken, the one standing in must be a different one.
    if (c.file.starts_with("Levels/")) EXPECT_NE(level->Name, "Simple Stairs");
    // A vehicle gets no replacement, so it is null when its own template is broken. In the other
    // cases it has to be there, which shows that one bad piece does not cost the others.
    if (c.file.starts_with("Vehicles/")) EXPECT_FALSE(menu->_vehicle) << "the doll goes on foot";
    else EXPECT_TRUE(menu->_vehicle && menu->_vehicle->GetComponent<Vehicle>());
    // At least one, because the broken template may be asked for more than once.
    EXPECT_GE(log.Count(engine::LogLevel::Error, c.logged), 1);
}

// The closing lambda names each test after its case, such as DamagedLevel, where GoogleTest would
// otherwise use a number.
INSTANTIATE_TEST_SUITE_P(
    DamagedTemplates, MenuBackgroundRepairTest,
    ::testing::Values(BackgroundCase{"DamagedLevel", "Levels/Simple Stairs.template.json", false, "Levels/Simple Stairs"},
                      BackgroundCase{"MissingLevel", "Levels/Simple Stairs.template.json", true, "Simple Stairs"},
                      BackgroundCase{"DamagedDoll", "Dolls/Simple.template.json", false, "Dolls/Simple"},
                      BackgroundCase{"DamagedVehicle", "Vehicles/Shop Cart.template.json", false, "Vehicles/Shop Cart"}),
    [](const ::testing::TestParamInfo<BackgroundCase>& info) { return std::string(info.param.name); });

}  // namespace
