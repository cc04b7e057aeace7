// doll_sheet [ASSETS] [OUT]: renders the dolls headless with the game's own drawing and
// physics: an icon per doll (ASSETS/DollIcons/<name>.png), a contact sheet of every doll
// standing and mid-crash (OUT/dolls_sheet.png) and frames of one doll crashing down a
// flight of stairs (OUT/doll_stairs_frames.png). Run by hand; the files are committed.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/screen_capture.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/text_renderer.h"
#include "engine/host/host.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/image.h"
#include "gameplay/doll/doll.h"
#include "gameplay/doll/doll_pose.h"
#include "gameplay/level/ground.h"

namespace {

const char* const kDolls[] = {"Simple", "Big",    "Zombie",    "Big Zombie", "Spider",
                              "Iron",   "Bat",    "Speedster", "Deadpull",   "BlackDeath"};
constexpr int kSide = 512;

void Clear() {
    engine::World::Get().Reset();
    engine::PhysicsWorld::Get().Reset();
    engine::Time::SetTimeScale(1.0f);
}

engine::Camera* MakeCamera(glm::vec2 at, float halfHeight, engine::Color background) {
    auto* go = engine::GameObject::Create("camera");
    go->GetTransform().SetPosition({at, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->Size = halfHeight;
    camera->BackgroundColor = background;
    return camera;
}

/// A drawn static box that the doll counts as ground.
void Block(glm::vec2 center, glm::vec2 size) {
    auto* go = engine::GameObject::Create("ground");
    go->GetTransform().SetPosition({center, 0});
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    go->AddComponent<Ground>();
    auto* shape = go->AddComponent<engine::ShapeRenderer>();
    shape->Size = size;
    shape->FillColor = engine::Color::FromBytes(96, 104, 118);
    shape->ShadeColor = engine::Color::FromBytes(70, 76, 88);
    shape->SortingOrder = -10;
}

/// A long flight going down to the right from the launch floor, so that a full-power
/// launch lands on the steps and tumbles down them.
void Stairs() {
    Block({-6, -5}, {14, 10});
    constexpr int steps = 48;
    for (int i = 0; i < steps; ++i) Block({1.6f + 1.2f * i, -5.0f - 0.7f * i}, {1.2f, 10});
    Block({1.0f + 1.2f * steps + 30.0f, -5.0f - 0.7f * steps}, {60, 10});
}

Doll* MakeDoll(const std::string& name, const std::string& pose) {
    auto tmpl = engine::Assets::LoadTemplate("Dolls/" + name);
    engine::GameObject* root = engine::Instantiate(*tmpl);
    Doll* doll = root->GetComponent<Doll>();
    DollPose::Load("Poses/NoVehicle/" + pose).Set(*doll);
    return doll;
}

void Effects() {
    if (auto blood = engine::Assets::LoadTemplate("Particles/ParticlesManager")) engine::Instantiate(*blood);
}

engine::Image Capture(engine::Host& host) {
    host.StepFrame(1.0 / 60.0);
    return engine::CaptureScreen(1);
}

/// `image` shrunk by a whole `factor`, each pixel the mean of its block.
engine::Image Shrink(const engine::Image& image, int factor) {
    engine::Image out(image.Width() / factor, image.Height() / factor);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x) {
            int r = 0, g = 0, b = 0, a = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    auto c = image.GetPixel(x * factor + dx, y * factor + dy);
                    r += c.r, g += c.g, b += c.b, a += c.a;
                }
            const int n = factor * factor;
            out.SetPixel(x, y, {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n),
                                static_cast<uint8_t>(a / n)});
        }
    return out;
}

void Paste(engine::Image& into, const engine::Image& tile, int left, int top) {
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x) into.SetPixel(left + x, top + y, tile.GetPixel(x, y));
}

/// The doll standing, framed from the head down to the feet, on the floor or on nothing.
engine::Image Standing(engine::Host& host, const std::string& name, engine::Color background, float halfHeight,
                       bool floor) {
    Clear();
    Doll* doll = MakeDoll(name, "1 Standing");
    doll->ArrowEnd->SetActive(false);
    if (floor) {
        // On the sheet the floor carries the doll's name.
        Block({0, -5}, {40, 10});
        auto* label = engine::GameObject::Create("name");
        label->GetTransform().SetPosition({0.05f, -0.2f, 0});
        auto* text = label->AddComponent<engine::TextRenderer>();
        text->Text = name;
        text->FontSize = 0.22f;
        text->SortingOrder = 100;
        MakeCamera({0.05f, 0.98f}, halfHeight + 0.1f, background);
    } else {
        MakeCamera({0.05f, 1.05f}, halfHeight, background);
    }
    return Capture(host);
}

/// The doll launched at full power down the stairs, seen at each of `frames` (frame counts
/// after the launch, rising) by a camera that follows it.
std::vector<engine::Image> Crash(engine::Host& host, const std::string& name, const std::vector<int>& frames,
                                 float halfHeight) {
    Clear();
    Effects();
    Stairs();
    Doll* doll = MakeDoll(name, "1 Standing");
    engine::Camera* camera = MakeCamera({0, 1}, halfHeight, engine::Color::FromBytes(49, 77, 121));
    host.StepFrame(1.0 / 60.0);
    doll->StartSimulate(1.0f);
    std::vector<engine::Image> shots;
    int frame = 0;
    for (int wanted : frames) {
        for (; frame < wanted; ++frame) {
            host.StepFrame(1.0 / 60.0);
            // A little below the doll, so the steps it falls onto are in view.
            const glm::vec3 at = doll->TransformToFollow()->GetTransform().Position();
            camera->GetTransform().SetPosition({at.x + 0.8f, at.y - 1.2f, -10});
        }
        host.StepFrame(1.0 / 60.0);
        ++frame;
        shots.push_back(engine::CaptureScreen(1));
    }
    return shots;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string assets = argc > 1 ? argv[1] : "assets";
    const std::filesystem::path out = argc > 2 ? argv[2] : "docs/screenshots";
    std::filesystem::create_directories(out);
    engine::HostOptions options;
    options.headless = true;
    options.assetsDir = assets;
    options.width = kSide;
    options.height = kSide;
    engine::Host host(options);
    RegisterGameTypes();

    for (const char* name : kDolls) {
        engine::Image icon = Shrink(Standing(host, name, engine::Color{0, 0, 0, 0}, 1.12f, false), 4);
        icon.SavePng(std::filesystem::path(assets) / "DollIcons" / (std::string(name) + ".png"));
    }

    // Two rows of five: each doll standing above itself mid-crash.
    const int tile = kSide / 2;
    engine::Image sheet(tile * 5, tile * 4, {30, 34, 44, 255});
    for (int i = 0; i < 10; ++i) {
        const int column = i % 5;
        const int row = (i / 5) * 2;
        Paste(sheet, Shrink(Standing(host, kDolls[i], engine::Color::FromBytes(49, 77, 121), 1.3f, true), 2), column * tile,
              row * tile);
        Paste(sheet, Shrink(Crash(host, kDolls[i], {165}, 3.5f)[0], 2), column * tile, (row + 1) * tile);
    }
    sheet.SavePng(out / "dolls_sheet.png");

    // One doll down the stairs, a frame every 0.4 s of one run.
    engine::Image frames(tile * 4, tile * 2, {30, 34, 44, 255});
    std::vector<int> at;
    for (int i = 0; i < 8; ++i) at.push_back(30 + i * 24);
    std::vector<engine::Image> shots = Crash(host, "Simple", at, 3.5f);
    for (int i = 0; i < 8; ++i) Paste(frames, Shrink(shots[i], 2), (i % 4) * tile, (i / 4) * tile);
    frames.SavePng(out / "doll_stairs_frames.png");
    std::printf("icons in %s/DollIcons, sheets in %s\n", assets.c_str(), out.string().c_str());
    return 0;
}
