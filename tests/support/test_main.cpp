// The main of every test program: tests run headless (no display, no audio device,
// the software renderer) and find the game's assets, however they are started.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    // Settings already in the environment win, so a developer can still override them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("FLING_ASSETS", FLING_SOURCE_DIR "/assets", 0);
    // The user's own data folder is never touched: a test that does not pick a data
    // folder of its own lands in SDL's per-user folder, which lies below this one.
    std::string home = (std::filesystem::temp_directory_path() / "fling-tests-XXXXXX").string();
    const bool haveHome = mkdtemp(home.data()) != nullptr;
    if (haveHome) setenv("XDG_DATA_HOME", home.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    if (haveHome) std::filesystem::remove_all(home, ignored);
    return result;
}
