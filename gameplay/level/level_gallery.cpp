#include "gameplay/level/level_gallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/base/log.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/template.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/text_renderer.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "gameplay/level/components_below.h"
#include "gameplay/level/ground.h"
#include "gameplay/level/level.h"

namespace {

/// Copies sit this far apart so that no two touch.
constexpr float Spacing = 1000.0f;
constexpr std::string_view Extension = ".template.json";

std::vector<std::string> TemplateNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(engine::Assets::Root()) / folder, error)) {
        std::string file = entry.path().filename().string();
        if (file.size() > Extension.size() && file.ends_with(Extension)) names.push_back(file.substr(0, file.size() - Extension.size()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

/// The box around the solid colliders of `root`, or none.
bool SolidBounds(const engine::GameObject& root, engine::Bounds2D& out) {
    bool any = false;
    for (engine::Collider* collider : ComponentsBelow<engine::Collider>(root)) {
        if (collider->IsTrigger() || !collider->HasShape()) continue;
        engine::Bounds2D b = collider->Bounds();
        if (!any) out = b;
        out.Min = glm::min(out.Min, b.Min);
        out.Max = glm::max(out.Max, b.Max);
        any = true;
    }
    return any;
}

engine::GameObject* MakeCopy(const std::string& path, glm::vec2 at) {
    std::shared_ptr<const engine::Template> tmpl;
    try {
        tmpl = engine::Assets::LoadTemplate(path);
    } catch (const std::exception& error) {
        engine::Log::Error(error.what());
    }
    if (!tmpl) return nullptr;
    return tmpl->Instantiate(nullptr, [at](engine::GameObject& copy) { copy.GetTransform().SetPosition({at, 0.0f}); })
        .front();
}

/// A camera drawing `view` (centre and half-size) into `viewport` of the screen.
void AddView(const engine::Bounds2D& view, engine::RectF viewport, float aspect, const std::string& label) {
    glm::vec2 centre = view.Center();
    glm::vec2 half = view.Size() * 0.5f;
    float size = std::max(half.y, half.x / aspect);
    auto* go = engine::GameObject::Create("view " + label);
    go->GetTransform().SetPosition({centre, -10.0f});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->Size = size;
    camera->Viewport = viewport;
    App::SetLevelColors(camera, nullptr);
    if (label.empty()) return;
    auto* tag = engine::GameObject::Create("label " + label);
    tag->GetTransform().SetPosition({centre.x - size * aspect + size * 0.06f, centre.y + size * 0.86f, 0.0f});
    auto* text = tag->AddComponent<engine::TextRenderer>();
    text->Text = label;
    text->FontName = "Bold";
    text->FontSize = size * 0.16f;
    text->Align = engine::TextAlign::Left;
    text->Tint = engine::Color::FromBytes(30, 30, 40);
    text->SortingOrder = 200;
}

/// The level's view: everything solid, a little margin round it.
engine::Bounds2D LevelView(const engine::GameObject& level) {
    engine::Bounds2D b;
    if (!SolidBounds(level, b)) b = {{-10, -10}, {10, 10}};
    b.Min -= glm::vec2(1.0f);
    b.Max += glm::vec2(1.0f);
    return b;
}

engine::Bounds2D PropView(glm::vec2 at) { return {at + glm::vec2(-3.0f, -0.8f), at + glm::vec2(3.0f, 4.4f)}; }

/// A slab of ground for a prop to stand on.
void Stand(glm::vec2 at) {
    auto* go = engine::GameObject::Create("stand");
    go->GetTransform().SetPosition({at.x, at.y - 0.5f, 0.0f});
    go->AddComponent<engine::BoxCollider>()->SetSize({8.0f, 1.0f});
    auto* shape = go->AddComponent<engine::ShapeRenderer>();
    shape->Size = {8.0f, 1.0f};
    shape->SortingOrder = -10;
    go->AddComponent<Ground>();
}

void Grid(const std::vector<std::string>& names, const std::string& folder, int columns, bool levels) {
    int rows = std::max(1, static_cast<int>((names.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns)));
    float cellAspect = (16.0f / columns) / (9.0f / rows);
    for (size_t i = 0; i < names.size(); ++i) {
        glm::vec2 at(Spacing * static_cast<float>(i + 1), 0.0f);
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        engine::RectF viewport{static_cast<float>(column) / columns, static_cast<float>(row) / rows, 1.0f / columns,
                               1.0f / rows};
        if (!levels) Stand(at);
        engine::GameObject* copy = MakeCopy(folder + names[i], at);
        if (!copy) continue;
        if (levels) {
            if (auto* level = copy->GetComponent<Level>()) level->SetPropPlaceholdersVisibility(false);
            App::SetLevelColors(nullptr, copy);
        }
        AddView(levels ? LevelView(*copy) : PropView(at), viewport, cellAspect, names[i]);
    }
}

void Single(const std::string& path, bool level) {
    glm::vec2 at(Spacing, 0.0f);
    if (!level) Stand(at);
    engine::GameObject* copy = MakeCopy(path, at);
    if (!copy) return;
    engine::Bounds2D view = PropView(at);
    if (level) {
        if (auto* l = copy->GetComponent<Level>()) l->SetPropPlaceholdersVisibility(false);
        App::SetLevelColors(nullptr, copy);
        view = LevelView(*copy);
        // A square around the middle of the level, as tall as the level.
        glm::vec2 c = view.Center(), half = view.Size() * 0.5f;
        float side = std::max(half.y, std::min(half.x, half.y * 1.6f));
        view = {c - glm::vec2(side), c + glm::vec2(side)};
    }
    AddView(view, {0, 0, 1, 1}, 1.0f, "");
}

}  // namespace

void RegisterLevelGalleries() {
    engine::SceneManager::RegisterBuilder("LevelGallery", [] { Grid(TemplateNames("Levels"), "Levels/", 3, true); });
    engine::SceneManager::RegisterBuilder("PropGallery", [] { Grid(TemplateNames("Props"), "Props/", 5, false); });
    for (const std::string& name : TemplateNames("Levels"))
        engine::SceneManager::RegisterBuilder("LevelIcon/" + name, [name] { Single("Levels/" + name, true); });
    for (const std::string& name : TemplateNames("Props"))
        engine::SceneManager::RegisterBuilder("PropIcon/" + name, [name] { Single("Props/" + name, false); });
}
