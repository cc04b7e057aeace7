/*
 * Fills the game's process-wide state at start-up and serves it to the scenes through static
 * functions. Init runs a fixed chain of guarded steps: language, catalogues, device settings,
 * replays and custom levels, the player's record, sign-in, goals, message box. Later steps lean on
 * earlier ones, so their order matters. The lists and hooks live in one function-local State,
 * while catalogues, goals and device settings are kept by their own classes and only reached from
 * here. Reset undoes all of it, and Init can then run again.
 */
#include "app/app.h"

#include <algorithm>
#include <filesystem>
#include <exception>
#include <optional>
#include <vector>

#include "foundation/goals/goal_ladder.h"
#include "app/gpgs.h"
#include "app/loading.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/base/system.h"
#include "engine/core/assets.h"
#include "engine/core/scene_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/graphics/camera.h"
#include "engine/nrbf/serializer.h"
#include "engine/tween/tweens.h"
#include "foundation/custom_level/custom_level.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "app/shell_types.h"
#include "gameplay/level/level_colors.h"
#include "gameplay/shop/shop_items.h"
#include "replay/replay_files.h"
#include "replay/replay_manager.h"
#include "ui/dialogs/message_box.h"
#include "ui/tween/panel_slide.h"
#include "ui/tween/tl.h"

// These stand outside State because other code assigns them directly. Reset clears them one by
// one, so a new one needs its own line there.
std::shared_ptr<Replay> App::Replay;
std::shared_ptr<FlingoutData> App::ReplayData;
bool App::ReplayFromMenu = false;
bool App::ReplayPlayOnOpen = false;
std::string App::SaveReplayAs;

namespace {

// Kept in one struct so that Reset can drop everything by assigning a fresh State. The hooks are
// the exception: they are set before Init, not by it, and Reset carries them over.
struct State {
    bool isInited = false;
    std::vector<App::ReplayEntry> replaysData;
    std::vector<std::shared_ptr<CustomLevel>> customLevels;
    App::StartupHooks hooks;
};

// Built on first use, so SetStartupHooks can store its hooks before anything else here has run.
State& S() {
    static State state;
    return state;
}

// One step of start-up: a failure is logged with the step's name and start-up goes on.
template <class F>
void Step(const char* name, F&& step) {
    try {
        step();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("App.Init: ") + name + " failed: " + error.what());
    } catch (...) {
        engine::Log::Error(std::string("App.Init: ") + name + " failed");
    }
}

float SlideDelay(bool withDelay) { return withDelay ? Loading::FadeTime() : 0.0f; }

}  // namespace

const std::array<engine::Color, App::COLORS_COUNT>& App::BackGroundColors() { return LevelColors::BackGroundColors(); }

const std::array<engine::Color, App::COLORS_COUNT>& App::GroundColors() { return LevelColors::GroundColors(); }

// Works in passes: collect the file names, load the templates, read a name and price from each
// first root object, then sort and add. The catalogue is emptied first, so a call replaces its
// content rather than adding to it.
void App::BuildCatalogue(const std::string& folder, ShopCatalogue& catalogue) {
    catalogue = ShopCatalogue{};
    // Each file on its own: one damaged template leaves the rest of the folder on sale.
    std::vector<std::pair<std::string, std::shared_ptr<const engine::Template>>> templates;
    // Callers pass "Levels/" with its slash. It is cut here so that joining with "/" and a name
    // gives a single slash; the log lines keep using the folder as passed.
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    std::vector<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the catalogue simply ends up empty.
    std::error_code error;
    const std::filesystem::path full = std::filesystem::path(engine::Assets::Root()) / dir;
    constexpr std::string_view Extension = ".template.json";
    for (const auto& entry : std::filesystem::directory_iterator(full, error)) {
        const std::string file = entry.path().filename().string();
        // The extension is 14 characters long, so "car.template.json" (17) leaves "car". The
        // strict comparison drops a file called just ".template.json", which would leave an empty
        // name.
        if (entry.is_regular_file(error) && file.size() > Extension.size() && file.ends_with(Extension))
            names.push_back(file.substr(0, file.size() - Extension.size()));
    }
    // A directory is listed in no particular order. Sorting the names makes the order of equally
    // priced items the same on every device.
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
            // The template's own price wins, then the default of its component type, then 1000. A
            // price such as 99.5 throws and costs only this item its place, since the catch is
            // inside the loop.
            const engine::Json price = value ? *value : shop->type->Defaults().value("_price", engine::Json(1000));
            if (!price.is_number_integer()) throw std::runtime_error("the price is not a whole number");
            // The item is known by its root object's name, not its file name, so two files can
            // offer the same name.
            items.emplace_back(root.name, engine::ReadIntegerField<std::int32_t>(price));
        } catch (const std::exception& error) {
            engine::Log::Warning("template '" + folder + file + "': " + error.what() + "; it is not sold");
        }
    }
    // Sorting before adding decides which of two namesakes stays. A at 300, B at 100 and A at 200
    // are added as B 100, A 200, and the A at 300 is then refused with the warning.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (auto& [name, price] : items) {
        if (!catalogue.Add(name, price))
            engine::Log::Warning("two items named '" + name + "' in '" + folder + "'; the cheaper one is kept");
    }
}

void App::Init() {
    State& s = S();
    if (s.isInited) return;
    // Set before the steps, so a step that calls Init again returns at once instead of starting
    // over. It also means a failed step is not retried by a later call.
    s.isInited = true;

    Step("choosing the language", [] {
        const std::string language = engine::System::Language();
        if ((language == "ru" || language == "uk" || language == "be") && Sl::IsLanguageExist("ru"))
            Sl::ChangeLanguage("ru");
    });
    Step("building the catalogues", [] {
        RegisterShellTypes();  // the catalogue templates name the game's component types
        BuildCatalogue("Levels/", ShopCatalogues::Levels());
        BuildCatalogue("Props/", ShopCatalogues::Properties());
        BuildCatalogue("Vehicles/", ShopCatalogues::Vehicles());
        BuildCatalogue("Dolls/", ShopCatalogues::Dolls());
    });
    Step("reading the device settings", [] { DeviceData::Install(std::make_unique<DeviceData>()); });
    s.replaysData.clear();
    s.customLevels.clear();
    // Each loader reads its files one by one and skips (with a log line) what it cannot
    // read, so one damaged file never hides the others.
    Step("loading the replays", [&s] {
        // The list is sorted whichever loader supplied it, so a hook may return its replays in any
        // order.
        s.replaysData = s.hooks.replays ? s.hooks.replays() : LoadReplaysData();
        SortReplaysData();
    });
    // Without a hook the list stays empty. The levels keep the loader's order here;
    // SortCustomLevelsInfos is left to the callers.
    Step("loading the custom levels", [&s] {
        if (s.hooks.customLevels) s.customLevels = s.hooks.customLevels();
    });
    // The catalogue scan parsed every shop asset; what no live object holds goes.
    Step("releasing unused resources", [] { engine::Assets::ReleaseUnused(); });
    // Must come before the sign-in: the cloud code compares and uploads the cached record.
    // UploadPlayerData is handed over as the callback through which local saves reach the cloud.
    Step("opening the player's record", [] { BaseGameData<PlayerData>::Init("player.gd", &App::UploadPlayerData); });
    Step("signing in to the games services", [&s] {
        GPGS::Init(true);
        GPGSLogin(s.hooks.afterSignIn);
    });
    Step("generating the goals", [] { GenerateGoals(); });
    Step("setting up the message box", [] {
        // The four tweens run on real time, so a box still opens and closes while game time is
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
        // These look-ups use the language chosen in the first step, which therefore has to stay
        // ahead of this one.
        MessageBox::OkDefaultText = Sl::GetValue("Yes");
        MessageBox::CancelDefaultText = Sl::GetValue("No");
    });
    // A scene that cannot load is told to the player rather than leaving the last one
    // (the logo, at worst) standing with nothing to do.
    Step("watching the scene loads", [] { engine::SceneManager::SetFailedCallback(&Loading::ShowSceneError); });
    // True only when the settings step failed before installing anything; this second try keeps
    // GetDeviceData from returning null after Init.
    if (!DeviceData::Current()) DeviceData::Install(std::make_unique<DeviceData>());
}

bool App::IsInited() { return S().isInited; }

DeviceData* App::GetDeviceData() { return DeviceData::Current(); }

const std::vector<Goal>& App::Goals() { return GoalLadder::Goals(); }

void App::GenerateGoals() { GoalLadder::Install(GoalLadder::Generate()); }

// The closed form saves walking the ladder: 1 goal gives 5 + 105 = 110, 2 give 20 + 210 = 230, so
// each goal pays 10 more than the one before.
std::int32_t App::GetTotalGoalsMoney(std::int32_t count) {
    if (count <= 0) return 0;
    // Widened before multiplying because the sum outgrows 32 bits: 20713 goals still fit, while at
    // 20714 the sum is 2147523950 and INT32_MAX is returned.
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
    // Two entries without a record compare false both ways, so they count as equal and keep their
    // order. Time is read only once both records are known to exist.
    std::stable_sort(list.begin(), list.end(), [](const ReplayEntry& a, const ReplayEntry& b) {
        if (!a.second || !b.second) return a.second && !b.second;  // records first, the rest last
        return a.second->Time().Ticks < b.second->Time().Ticks;
    });
}

void App::SortCustomLevelsInfos() {
    auto& levels = S().customLevels;
    // The comparison is turned round against the replays' one, which puts the newest first; null
    // entries still go last.
    std::stable_sort(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
        if (!a || !b) return a && !b;
        return a->Time.Ticks() > b->Time.Ticks();
    });
}

std::int32_t App::GetAvailableLevelsCount() { return ShopItems::AvailableCount(Levels()); }
std::int32_t App::GetAvailableVehiclesCount() { return ShopItems::AvailableCount(Vehicles()); }
std::int32_t App::GetAvailablePropsCount() { return ShopItems::AvailableCount(Properties()); }
std::int32_t App::GetAvailableDollsCount() { return ShopItems::AvailableCount(Dolls()); }

void App::SetLevelColors(engine::Camera* camera, engine::GameObject* level) { LevelColors::Apply(camera, level); }

// Looks at the object's own switch only: an object that is on under a switched-off parent does not
// count as disabled. A component already being destroyed counts as missing.
bool App::IsNullOrDisabled(const engine::Component* component) {
    return !component || component->IsDestroying() || !component->Owner().ActiveSelf();
}

// The panel slides live in ui/; here they wait for the loading overlay when asked.
void App::TweenFromTop(engine::GameObject* panel, bool withDelay) { PanelSlide::FromTop(panel, SlideDelay(withDelay)); }
void App::TweenFromBottom(engine::GameObject* panel, bool withDelay) { PanelSlide::FromBottom(panel, SlideDelay(withDelay)); }
void App::TweenFromRight(engine::GameObject* panel, bool withDelay) { PanelSlide::FromRight(panel, SlideDelay(withDelay)); }
void App::TweenFromLeft(engine::GameObject* panel, bool withDelay) { PanelSlide::FromLeft(panel, SlideDelay(withDelay)); }
void App::TweenToTop(engine::GameObject* panel) { PanelSlide::ToTop(panel); }
void App::TweenToBottom(engine::GameObject* panel) { PanelSlide::ToBottom(panel); }
void App::TweenToRight(engine::GameObject* panel) { PanelSlide::ToRight(panel); }
void App::TweenToLeft(engine::GameObject* panel) { PanelSlide::ToLeft(panel); }

// If the list itself cannot be read, the error is logged and an empty list returned, so callers
// need no catch of their own for that.
std::vector<App::ReplayEntry> App::LoadReplaysData() {
    std::vector<ReplayEntry> entries;
    std::vector<SavedReplay> saved;
    try {
        saved = ReplayManager::LoadReplayList();
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("LOAD REPLAY list failed: ") + error.what());
        return entries;
    }
    // A damaged run record stays in the list without one, so the player can delete it.
    for (SavedReplay& replay : saved)
        entries.emplace_back(std::move(replay.Name),
                             replay.Data ? std::make_shared<FlingoutData>(std::move(*replay.Data)) : nullptr);
    return entries;
}

void App::SetStartupHooks(StartupHooks hooks) { S().hooks = std::move(hooks); }

// The hooks are moved out before State is replaced and put back after, so the next Init finds the
// same loaders without another SetStartupHooks.
void App::Reset() {
    StartupHooks hooks = std::move(S().hooks);
    S() = State{};
    S().hooks = std::move(hooks);
    DeviceData::Install(nullptr);
    engine::SceneManager::SetFailedCallback({});
    GoalLadder::Install({});
    ShopCatalogues::Reset();
    ResetCloud();
    GPGS::Reset();
    // This name, CustomLevel and IsOnlineLevel are references into the pending run request, so
    // clearing them clears the request itself.
    CurrentLevelName.clear();
    CustomLevel.reset();
    IsOnlineLevel = false;
    Replay.reset();
    ReplayData.reset();
    ReplayFromMenu = false;
    ReplayPlayOnOpen = false;
    SaveReplayAs.clear();
}
