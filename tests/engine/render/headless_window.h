#pragma once
// A headless window for render tests: software renderer, no display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/render/window.h"

namespace engine::test {

class HeadlessWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowDef def;
        def.headless = true;
        _window = std::make_unique<Window>(def);
    }
    void TearDown() override { _window.reset(); }

    Renderer& GetRenderer() { return _window->GetRenderer(); }

    std::unique_ptr<Window> _window;
};

/// The game's assets folder, as ctest passes it (or the source tree's).
inline std::filesystem::path AssetsFolder() {
    const char* fromEnvironment = std::getenv("FLING_ASSETS");
    return fromEnvironment ? std::filesystem::path(fromEnvironment)
                           : std::filesystem::path(FLING_SOURCE_DIR) / "assets";
}

}  // namespace engine::test
