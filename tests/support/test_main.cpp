// The main of every test program: tests run headless (no display, no audio device,
// the software renderer) and find the game's assets, however they are started.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    // Settings already in the environment win, so a developer can still override them.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("FLING_ASSETS", FLING_SOURCE_DIR "/assets", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
