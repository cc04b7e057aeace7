#pragma once
// A new process of the game with a headless window (960 x 540, or 1920 x 1080 when
// pictures are asked for, unless FLING_MENU_SIZE=WIDTHxHEIGHT says otherwise), every type registered, taps injected
// at the elements' places on screen, and pictures of the screen on request:
// FLING_MENU_SCREENSHOTS=folder writes them there, FLING_MENU_LANGUAGE=ru in Russian.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/game_types.h"
#include "engine/host/host.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "tests/app/app_fixture.h"

namespace apptest {

class HostedTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::HostOptions options;
        options.headless = true;
        // A quarter of the reference screen keeps the software renderer quick; pictures
        // are taken at the full size.
        options.width = WantsShots() ? 1920 : 960;
        options.height = WantsShots() ? 1080 : 540;
        if (const char* size = std::getenv("FLING_MENU_SIZE")) std::sscanf(size, "%dx%d", &options.width, &options.height);
        if (const char* language = std::getenv("FLING_MENU_LANGUAGE")) setenv("LANGUAGE", language, 1);
        options.screenshot = "enabled";  // keeps the last frame for SaveScreenshot
        _host = std::make_unique<engine::Host>(options);
        engine::EventSystem::Reset();
        RegisterGameTypes();
    }
    void TearDown() override {
        _host.reset();
        engine::EventSystem::Reset();
        AppTest::TearDown();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) _host->StepFrame(1.0 / 60.0);
    }
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static bool WantsShots() { return std::getenv("FLING_MENU_SCREENSHOTS") != nullptr; }
    /// Writes the screen as "<name>[-<language>]-<size>.png" when pictures are asked for.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("FLING_MENU_SCREENSHOTS");
        if (!folder) return;
        const char* size = std::getenv("FLING_MENU_SIZE");
        const char* language = std::getenv("FLING_MENU_LANGUAGE");
        const std::string file = name + (language ? std::string("-") + language : "") + "-" +
                                 (size ? size : "1920x1080") + ".png";
        Frames(1);
        _host->SaveScreenshot((std::filesystem::path(folder) / file).string());
    }
    /// A press and release at the middle of the element, as a finger would.
    void Tap(engine::Component* element) {
        ASSERT_NE(element, nullptr);
        auto* rect = element->Owner().GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        const auto corners = rect->WorldCorners();
        const engine::Canvas* canvas = rect->GetCanvas();
        ASSERT_NE(canvas, nullptr);
        const glm::vec2 screen = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
        _host->GetInput().InjectPointerMove(screen);
        Frames(1);
        _host->GetInput().InjectPointerDown(screen);
        Frames(1);
        _host->GetInput().InjectPointerUp(screen);
        Frames(2);
    }

    std::unique_ptr<engine::Host> _host;
};

}  // namespace apptest
