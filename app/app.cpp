/*
 * Starts the process up and keeps the state that later scenes read. Init passes its work through
 * Step, one guarded call at a time, and what App itself owns lands in the single State behind S(),
 * which the accessors expose. The values handed from scene to scene are statics outside that
 * State, so Reset clears them one by one. The remaining functions count affordable shop items,
 * paint a level in the device's colours and slide panels in and out.
 */
#include "app/app.h"

#include <algorithm>
#include <filesystem>
#include <exception>
#include <optional>
#include <vector>

#include "app/goal_ladder.h"
#include "app/gpgs.h"
#include "app/loading.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/nrbf/serializer.h"
#include "engine/graphics/shape_renderer.h"
#include "engine/graphics/sprite_renderer.h"
#include "engine/tween/tweens.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "gameplay/effects/particle_element.h"
#include "gameplay/effects/particles_manager.h"
#include "gameplay/hazards/bouncy.h"
#include "gameplay/hazards/piston.h"
#include "gameplay/level/ground.h"
#include "app/game_types.h"
#include "ui/dialogs/message_box.h"
#include "ui/tween/tl.h"

std::string App::CurrentLevelName;
std::shared_ptr<::CustomLevel> App::CustomLevel;
bool App::IsOnlineLevel = false;
std::shared_ptr<Replay> App::Replay;
std::shared_ptr<FlingoutData> App::ReplayData;
bool App::ReplayFromMenu = false;

namespace {

struct State {
    bool isInited = false;
    std::unique_ptr<DeviceData> deviceData;
    std::vector<Goal> goals;
    std::vector<App::ReplayEntry> replaysData;
    std::vector<std::shared_ptr<CustomLevel>> customLevels;
    App::StartupHooks hooks;
};

// Built on first use, so it does not depend on the order in which static objects of different
// source files are constructed.
State& S() {
    static State state;
    return state;
}

// Subtracts `less` from every channel of the table. The smallest entry is 150, so `less` must stay
// within 0 to 150: beyond that the cast to a byte would wrap round to a bright value instead of
// stopping at black.
std::array<engine::Color, App::COLORS_COUNT> MakeColors(int less) {
    static constexpr std::uint8_t Table[App::COLORS_COUNT][3] = {
        {200, 200, 200}, {175, 200, 200}, {150, 175, 200}, {175, 175, 200}, {200, 175, 200},
        {200, 175, 175}, {200, 175, 150}, {200, 200, 175}, {175, 200, 175},
    };
    std::array<engine::Color, App::COLORS_COUNT> colors;
    for (int i = 0; i < App::COLORS_COUNT; ++i)
        colors[i] = engine::Color::FromBytes(static_cast<std::uint8_t>(Table[i][0] - less),
                                             static_cast<std::uint8_t>(Table[i][1] - less),
                                             static_cast<std::uint8_t>(Table[i][2] - less));
    return colors;
}

// One step of start-up: a failure is logged with the step's name and start-up goes on.
template <class F>
void Step(const char* name, F&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("App.Init: ") + name + " failed: " + error.what());
    } catch (...) {
        // Takes whatever is thrown that is not a std::exception; without this branch it would
        // leave Init and the later steps would not run.
        engine::Log::Error(std::string("App.Init: ") + name + " failed");
    }
}

// Tests each item against the full purse, not against what is left after buying the others: with
// 1000 coins, two unbought items at 600 each count as 2. Without a cached player record the count
// is 0.
std::int32_t AvailableCount(const ShopCatalogue& catalogue) {
    const auto data = BaseGameData<PlayerData>::Cached();
    if (!data) return 0;
    std::int32_t count = 0;
    for (const auto& [name, price] : catalogue)
        if (!data->GetItemBuyStatus(name) && data->Coins() >= price) ++count;
    return count;
}

// The index comes from stored settings, so it is forced into the tables' range: -1 becomes 0 and
// 12 becomes 8.
int ColorIndex(std::int32_t value) { return std::clamp<std::int32_t>(value, 0, App::COLORS_COUNT - 1); }

void CollectGrounds(engine::GameObject& level, std::vector<engine::GameObject*>& out) {
    for (Ground* ground : level.GetComponentsInChildren<Ground>()) {
        if (!ground->IsActiveAndEnabled()) continue;
        engine::GameObject& object = ground->Owner();
        // Bouncy and Piston objects carry a Ground too but keep their own look, so they are left
        // out of the repaint.
        if (object.GetComponent<Bouncy>() || object.GetComponent<Piston>()) continue;
        out.push_back(&object);
    }
}

// Ground is drawn by a sprite or by a flat shape, whose lower edge is shaded a little
// darker than its face.
void Paint(engine::GameObject* object, const engine::Color& color) {
    // Null is accepted because the caller passes the result of a search by name straight in.
    if (!object) return;
    if (auto* sprite = object->GetComponent<engine::SpriteRenderer>()) sprite->Tint = color;
    // Not an else branch: an object with both renderers gets both painted. Only the three colour
    // channels are darkened for the edge; alpha stays that of the face.
    if (auto* shape = object->GetComponent<engine::ShapeRenderer>()) {
        shape->FillColor = color;
        shape->ShadeColor = engine::Color{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, color.a};
    }
}

// Drawn anew for each slide, so panels started together do not all arrive at the same moment.
float SlideTime() { return engine::Random::Range(0.35f, 0.7f); }

enum class Axis { X, Y };

void SlideFrom(engine::GameObject* panel, Axis axis, float offset, bool withDelay) {
    if (!panel) return;
    panel->SetActive(true);
    engine::Transform& t = panel->GetTransform();
    // The resting place must be read before the panel is displaced, as it becomes the tween's
    // absolute target. A panel resting at y 100 with offset 300 jumps to 400 and slides back to
    // 100.
    const glm::vec3 place = t.Position();
    glm::vec3 start = place;
    (axis == Axis::X ? start.x : start.y) += offset;
    t.SetPosition(start);
    const float end = axis == Axis::X ? place.x : place.y;
    engine::Tween tween = axis == Axis::X ? engine::Tweens::MoveX(panel, end, SlideTime())
                                          : engine::Tweens::MoveY(panel, end, SlideTime());
    tween.SetEase(engine::Ease::OutBack)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .SetDelay(withDelay ? Loading::FadeTime() : 0.0f);
}

void SlideTo(engine::GameObject* panel, Axis axis, float offset) {
    if (!panel) return;
    engine::Transform& t = panel->GetTransform();
    const glm::vec3 place = t.Position();
    const float end = (axis == Axis::X ? place.x : place.y) + offset;
    engine::Tween tween = axis == Axis::X ? engine::Tweens::MoveX(panel, end, SlideTime())
                                          : engine::Tweens::MoveY(panel, end, SlideTime());
    tween.SetEase(engine::Ease::OutBack).SetUpdate(engine::TweenUpdate::RealTime);
    // The tween may outlive the panel, for example when the scene changes, so the callback holds a
    // handle and not the raw pointer, and does nothing once the object is gone.
    engine::Handle<engine::GameObject> handle(panel);
    TL::OnComplete(tween, [handle, place] {
        engine::GameObject* object = handle.Get();
        if (!object) return;
        object->SetActive(false);
        // Puts the hidden panel back at its resting place, because SlideFrom takes the position it
        // finds as its target. Without this, each hide and show would leave the panel one offset
        // further out.
        object->GetTransform().SetPosition(place);
    });
}

}  // namespace

const std::array<engine::Color, App::COLORS_COUNT>& App::BackGroundColors() {
    static const auto colors = MakeColors(0);
    return colors;
}

const std::array<engine::Color, App::COLORS_COUNT>& App::GroundColors() {
    // The first entry, 200 in every channel, becomes 100 in every channel. Both tables keep the
    // same order, so equal indices give a matching background and ground.
    static const auto colors = MakeColors(100);
    return colors;
}

// Works in passes: collect the file names, load the templates, read name and price from each root
// object, then sort and add. The catalogue is emptied first, so a second call replaces the content
// instead of adding to it.
void App::BuildCatalogue(const std::string& folder, ShopCatalogue& catalogue) {
    catalogue = ShopCatalogue{};
    // Each file on its own: one damaged template leaves the rest of the folder on sale.
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Template>>> templates;
    // Callers pass the folder with a trailing slash; it is cut off here because the load path
    // below puts its own slash between folder and name.
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    std::vector<std::string> names;
    std::error_code error;
    const std::filesystem::path full = std::filesystem::path(engine::Assets::Root()) / dir;
    constexpr std::string_view Extension = ".template.json";
    // With the error code given, a folder that cannot be opened yields an empty range instead of
    // an exception, and the catalogue stays empty.
    for (const auto& entry : std::filesystem::directory_iterator(full, error)) {
        const std::string file = entry.path().filename().string();
        if (entry.is_regular_file(error) && file.size() > Extension.size() && file.ends_with(Extension))
            names.push_back(file.substr(0, file.size() - Extension.size()));
    }
    // Directory iteration has no defined order. Sorting here, with the stable sort by price
    // further down, makes the order of equally priced items the same on every system.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        try {
            if (auto tmpl = engine::Assets::LoadTemplate(dir + "/" + name)) templates.emplace_back(name, std::move(tmpl));
        } catch (const std::exception& failure) {
            engine::Log::Error("template '" + folder + name + "' cannot be read; it is not sold: " + failure.what());
        }
    }
    std::vector<ShopCatalogue::Entry> items;
    for (const auto& [file, tmpl] : templates) {
        if (!tmpl || tmpl->roots.empty()) continue;
        const engine::ObjectTemplate& root = tmpl->roots.front();
        const engine::ComponentTemplate* shop = root.FindComponent("BaseShopElement");
        if (!shop) {
            engine::Log::Warning("template '" + folder + file + "' has no BaseShopElement; it is not sold");
            continue;
        }
        try {
            const engine::Json* value = shop->FieldValue("_price");
            // A template may leave the price out when it equals the default of its component type;
            // that default is used then, and 1000 if the type names none.
            const engine::Json price = value ? *value : shop->type->Defaults().value("_price", engine::Json(1000));
            if (!price.is_number_integer()) throw std::runtime_error("the price is not a whole number");
            // The item is sold under the name of the template's root object, which need not match
            // the file name. That is why two files can collide on one name below.
            items.emplace_back(root.name, engine::ReadIntegerField<std::int32_t>(price));
        } catch (const std::exception& error) {
            engine::Log::Warning("template '" + folder + file + "': " + error.what() + "; it is not sold");
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& [name, price] : items) {
        // Items arrive in ascending price, so when a name comes up twice the entry already present
        // is the cheaper one, or the first by file name at equal prices.
        if (!catalogue.Add(name, price))
            engine::Log::Warning("two items named '" + name + "' in '" + folder + "'; the cheaper one is kept");
    }
}

// The order of the steps matters: the language is set before the message box texts are looked up,
// and the player's record is opened before the sign-in, whose cloud reply works with the cached
// record.
void App::Init() {
    State& s = S();
    if (s.isInited) return;
    // Set before the work, not after it, so a call to Init from within a step returns at once and
    // a failed step is not repeated by a later call.
    s.isInited = true;

    Step("choosing the language", [] {
        const std::string language = engine::System::Language();
        if ((language == "ru" || language == "uk" || language == "be") && Sl::IsLanguageExist("ru"))
            Sl::ChangeLanguage("ru");
    });
    Step("building the catalogues", [] {
        RegisterGameTypes();  // the catalogue templates name the game's component types
        BuildCatalogue("Levels/", ShopCatalogues::Levels());
        BuildCatalogue("Props/", ShopCatalogues::Properties());
        BuildCatalogue("Vehicles/", ShopCatalogues::Vehicles());
        BuildCatalogue("Dolls/", ShopCatalogues::Dolls());
    });
    Step("reading the device settings", [&s] { s.deviceData = std::make_unique<DeviceData>(); });
    s.replaysData.clear();
    s.customLevels.clear();
    // Each loader reads its files one by one and skips (with a log line) what it cannot
    // read, so one damaged file never hides the others.
    Step("loading the replays", [&s] {
        s.replaysData = s.hooks.replays ? s.hooks.replays() : LoadReplaysData();
        // Runs within the same step as the loading: if the loader throws, the list stays as
        // cleared above and there is nothing to sort.
        SortReplaysData();
    });
    Step("loading the custom levels", [&s] {
        // Unlike the replays, custom levels have no loader of their own here; without the hook the
        // list stays empty.
        if (s.hooks.customLevels) s.customLevels = s.hooks.customLevels();
    });
    // UploadPlayerData is handed over as the callback for local saves, which is how a save on the
    // device reaches the cloud.
    Step("opening the player's record", [] { BaseGameData<PlayerData>::Init("player.gd", &App::UploadPlayerData); });
    Step("signing in to the games services", [&s] {
        GPGS::Init(true);
        GPGSLogin(s.hooks.afterSignIn);
    });
    Step("generating the goals", [] { GenerateGoals(); });
    Step("setting up the message box", [] {
        // These four run on real time, so a dialog still opens and closes while game time is
        // paused.
        MessageBox::ShowBackTween = [](engine::UiImage& back) {
            return TL::Play("ShowBackWindow", &back.Owner()).SetUpdate(engine::TweenUpdate::RealTime);
        };
        MessageBox::ShowPanelTween = [](engine::CanvasGroup& panel) {
            return TL::Play("ShowPanelWindow", &panel.Owner()).SetUpdate(engine::TweenUpdate::RealTime);
        };
        MessageBox::HideBackTween = [](engine::UiImage& back) {
            return TL::Play("HideBackWindow", &back.Owner()).SetUpdate(engine::TweenUpdate::RealTime);
        };
        MessageBox::HidePanelTween = [](engine::CanvasGroup& panel) {
            return TL::Play("HidePanelWindow", &panel.Owner()).SetUpdate(engine::TweenUpdate::RealTime);
        };
        // Looked up once and stored as text, so a language change after Init does not alter these
        // two defaults by itself.
        MessageBox::OkDefaultText = Sl::GetValue("Yes");
        MessageBox::CancelDefaultText = Sl::GetValue("No");
    });
    // The pointer is still null if the settings step threw; this second attempt gives the callers
    // of GetDeviceData an object to work with.
    if (!s.deviceData) s.deviceData = std::make_unique<DeviceData>();
}

bool App::IsInited() { return S().isInited; }

DeviceData* App::GetDeviceData() { return S().deviceData.get(); }

const std::vector<Goal>& App::Goals() { return S().goals; }

void App::GenerateGoals() { S().goals = GoalLadder::Generate(); }

// Goal n adds 10n + 100 to the sum: 110 for one goal, 230 for two, 1550 for ten. The arithmetic is
// done in 64 bits so the cap can act: 30000 goals come to 4503150000, which is returned as
// INT32_MAX.
std::int32_t App::GetTotalGoalsMoney(std::int32_t count) {
    if (count <= 0) return 0;
    const std::int64_t n = count;
    return static_cast<std::int32_t>(std::min<std::int64_t>(5 * n * n + 105 * n, INT32_MAX));
}

std::vector<App::ReplayEntry>& App::ReplaysData() { return S().replaysData; }

std::vector<std::shared_ptr<CustomLevel>>& App::CustomLevels() { return S().customLevels; }

void App::AddReplayData(std::string name, std::shared_ptr<FlingoutData> data) {
    S().replaysData.emplace_back(std::move(name), std::move(data));
}

void App::SortReplaysData() {
    auto& list = S().replaysData;
    std::stable_sort(list.begin(), list.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        // Two entries without a record compare as equal, which a sort needs for a consistent
        // order; being stable, it leaves them in their earlier sequence.
        if (!a.second || !b.second) return a.second && !b.second;  // records first, the rest last
        return a.second->Time().Ticks < b.second->Time().Ticks;
    });
}

std::int32_t App::GetAvailableLevelsCount() { return AvailableCount(Levels()); }
std::int32_t App::GetAvailableVehiclesCount() { return AvailableCount(Vehicles()); }
std::int32_t App::GetAvailablePropsCount() { return AvailableCount(Properties()); }
std::int32_t App::GetAvailableDollsCount() { return AvailableCount(Dolls()); }

// Without device settings both colours fall back to index 0. The camera is painted before the
// level is checked, so a null level still gets its background.
void App::SetLevelColors(engine::Camera* camera, engine::GameObject* level) {
    DeviceData* device = GetDeviceData();
    const int back = device ? ColorIndex(device->BackGroundColor.Value()) : 0;
    const int ground = device ? ColorIndex(device->GroundColor.Value()) : 0;
    if (camera) camera->BackgroundColor = BackGroundColors()[back];
    if (!level) return;
    const engine::Color g = GroundColors()[ground];
    std::vector<engine::GameObject*> grounds;
    CollectGrounds(*level, grounds);
    for (engine::GameObject* object : grounds) Paint(object, g);
    // The floor is looked up by name in the scene because it need not be part of the level object
    // searched above.
    Paint(engine::GameObject::Find("floor"), g);
    const engine::Color dust{std::min(g.r * 2, 1.0f), std::min(g.g * 2, 1.0f), std::min(g.b * 2, 1.0f), 1.0f};
    for (const char* name : {"Dust", "WheelDust"}) {
        ParticleElement* element = ParticlesManager::Get(name);
        engine::ParticleSystem* system = element ? element->System() : nullptr;
        if (!system) continue;
        // Only the hue comes from the ground; the effect keeps its own alpha, so its transparency
        // is unchanged.
        system->StartColor = engine::Color{dust.r, dust.g, dust.b, system->StartColor.a};
    }
}

// Looks at the object's own switch only: a component under a switched-off parent does not count as
// disabled, nor does one whose own enabled flag is off. One that is being destroyed counts as
// missing.
bool App::IsNullOrDisabled(const engine::Component* component) {
    return !component || component->IsDestroying() || !component->Owner().ActiveSelf();
}

void App::TweenFromTop(engine::GameObject* panel, bool withDelay) { SlideFrom(panel, Axis::Y, 300, withDelay); }
void App::TweenFromBottom(engine::GameObject* panel, bool withDelay) { SlideFrom(panel, Axis::Y, -300, withDelay); }
void App::TweenFromRight(engine::GameObject* panel, bool withDelay) { SlideFrom(panel, Axis::X, 350, withDelay); }
void App::TweenFromLeft(engine::GameObject* panel, bool withDelay) { SlideFrom(panel, Axis::X, -350, withDelay); }
void App::TweenToTop(engine::GameObject* panel) { SlideTo(panel, Axis::Y, 300); }
void App::TweenToBottom(engine::GameObject* panel) { SlideTo(panel, Axis::Y, -300); }
void App::TweenToRight(engine::GameObject* panel) { SlideTo(panel, Axis::X, 350); }
void App::TweenToLeft(engine::GameObject* panel) { SlideTo(panel, Axis::X, -350); }

// Lists the ".rpl" recordings and pairs each with its ".add" record; the recording itself is not
// opened here. If the listing fails, the result is empty.
std::vector<App::ReplayEntry> App::LoadReplaysData() {
    constexpr std::size_t MaxRecordBytes = 1 << 20;  // a run record is a few hundred bytes
    std::vector<ReplayEntry> entries;
    std::vector<std::string> files;
    try {
        files = engine::Files::ListFiles(".", ".rpl");
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("LOAD REPLAY list failed: ") + error.what());
        return entries;
    }
    for (const std::string& file : files) {
        // Drops the four characters of ".rpl", so "run1.rpl" becomes "run1" and its record is
        // sought as "run1.add".
        const std::string name = file.substr(0, file.size() - 4);
        const std::string recordFile = name + ".add";
        try {
            if (!engine::Files::Exists(recordFile)) {
                engine::Log::Warning("LOAD REPLAY " + name + ": no run record; listed without one");
                entries.emplace_back(name, nullptr);
                continue;
            }
            const auto bytes = engine::Files::ReadAll(recordFile, MaxRecordBytes);
            entries.emplace_back(name, std::make_shared<FlingoutData>(
                                           engine::nrbf::Read<FlingoutData>(std::span<const std::uint8_t>(bytes))));
        } catch (const std::exception& error) {
            // One damaged file costs only its own replay.
            engine::Log::Error("LOAD REPLAY " + name + ": the run record cannot be read (" + error.what() +
                               "); the replay is skipped");
        }
    }
    return entries;
}

void App::SetStartupHooks(StartupHooks hooks) { S().hooks = std::move(hooks); }

void App::Reset() {
    // The hooks are installed by the program and not by Init, so they are moved out before the
    // State is replaced and put back afterwards; the next Init then uses the same loaders.
    StartupHooks hooks = std::move(S().hooks);
    S() = State{};
    S().hooks = std::move(hooks);
    ShopCatalogues::Reset();
    ResetCloud();
    GPGS::Reset();
    CurrentLevelName.clear();
    CustomLevel.reset();
    IsOnlineLevel = false;
    Replay.reset();
    ReplayData.reset();
    ReplayFromMenu = false;
}
