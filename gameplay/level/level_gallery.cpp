#include "gameplay/level/level_gallery.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/preferences/device_data.h"
#include "gameplay/level/level_colors.h"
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

/// The box around every shape drawn below `root`, or none.
bool DrawnBounds(const engine::GameObject& root, engine::Bounds2D& out) {
    bool any = false;
    for (engine::ShapeRenderer* shape : ComponentsBelow<engine::ShapeRenderer>(root)) {
        glm::mat4 toWorld = shape->GetTransform().LocalToWorld();
        for (glm::vec2 p : shape->LocalOutline()) {
            glm::vec2 w(toWorld * glm::vec4(p, 0.0f, 1.0f));
            if (!any) out = {w, w};
            out.Min = glm::min(out.Min, w);
            out.Max = glm::max(out.Max, w);
            any = true;
        }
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
    LevelColors::Apply(camera, nullptr);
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
    // Below the run floor nothing shows.
    b.Min.y = std::max(b.Min.y, level.GetTransform().Position().y - 11.0f);
    b.Min -= glm::vec2(1.0f);
    b.Max += glm::vec2(1.0f);
    return b;
}

/// The prop and a strip of what it stands on, with a margin.
engine::Bounds2D PropView(const engine::GameObject& prop) {
    glm::vec2 at(prop.GetTransform().Position());
    engine::Bounds2D b{at - glm::vec2(1.0f, 0.0f), at + glm::vec2(1.0f, 2.0f)};
    DrawnBounds(prop, b);
    b.Min.y = std::min(b.Min.y, at.y) - 0.4f;
    b.Min.x -= 0.4f;
    b.Max += glm::vec2(0.4f);
    return b;
}

/// A slab of ground of `size` whose top face is centred on `top`, in the player's ground
/// colour; `order` puts it in front of the level's own ground (as the run scene's floor is).
void Slab(glm::vec2 top, glm::vec2 size, int order) {
    auto* go = engine::GameObject::Create("stand");
    go->GetTransform().SetPosition({top.x, top.y - size.y * 0.5f, 0.0f});
    go->AddComponent<engine::BoxCollider>()->SetSize(size);
    auto* shape = go->AddComponent<engine::ShapeRenderer>();
    shape->Size = size;
    shape->SortingOrder = order;
    go->AddComponent<Ground>();
    LevelColors::Apply(nullptr, go);
}

/// What a prop stands on: narrower than any prop's view, since a view draws what lies
/// beyond its own part of the screen too.
void Stand(glm::vec2 at) { Slab(at, {2.6f, 0.3f}, -10); }

/// The run scene's floor under a level: its top at y = -10, from 50 m left of the start
/// to 350 m right, drawn over the level's lowest blocks.
void RunFloor(glm::vec2 at) { Slab(at + glm::vec2(150.0f, -10.0f), {400.0f, 30.0f}, -2); }

void Grid(const std::vector<std::string>& names, const std::string& folder, int columns, bool levels) {
    int rows = std::max(1, static_cast<int>((names.size() + static_cast<size_t>(columns) - 1) / static_cast<size_t>(columns)));
    float cellAspect = (16.0f / columns) / (9.0f / rows);
    for (size_t i = 0; i < names.size(); ++i) {
        glm::vec2 at(Spacing * static_cast<float>(i + 1), 0.0f);
        int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        engine::RectF viewport{static_cast<float>(column) / columns, static_cast<float>(row) / rows, 1.0f / columns,
                               1.0f / rows};
        if (levels)
            RunFloor(at);
        else
            Stand(at);
        engine::GameObject* copy = MakeCopy(folder + names[i], at);
        if (!copy) continue;
        if (levels) {
            if (auto* level = copy->GetComponent<Level>()) level->SetPropPlaceholdersVisibility(false);
            LevelColors::Apply(nullptr, copy);
        }
        AddView(levels ? LevelView(*copy) : PropView(*copy), viewport, cellAspect, names[i]);
    }
}

void Single(const std::string& path, bool level) {
    glm::vec2 at(Spacing, 0.0f);
    if (level)
        RunFloor(at);
    else
        Stand(at);
    engine::GameObject* copy = MakeCopy(path, at);
    if (!copy) return;
    engine::Bounds2D view = PropView(*copy);
    if (level) {
        if (auto* l = copy->GetComponent<Level>()) l->SetPropPlaceholdersVisibility(false);
        LevelColors::Apply(nullptr, copy);
        view = LevelView(*copy);
        // The level's own choice of what its icon shows: an empty object "icon view" whose
        // position is the centre and whose x scale is the half-size.
        if (engine::Transform* marker = copy->GetTransform().Find("icon view")) {
            glm::vec2 c(marker->Position());
            float half = marker->LocalScale().x;
            view = {c - glm::vec2(half), c + glm::vec2(half)};
        }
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
