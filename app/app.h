#pragma once
// The application's static state: the shop catalogues, the goal ladder, the colour
// tables, the values one scene hands to the next, and the start-up of the process.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "foundation/flingout/flingout_data.h"
#include "foundation/goals/goal.h"
#include "foundation/player/shop_catalogue.h"
#include "foundation/preferences/device_data.h"
#include "gameplay/level/level_colors.h"
#include "gameplay/run/run_request.h"
#include "gameplay/shop/shop_items.h"

namespace engine {
class Camera;
class Component;
class GameObject;
}  // namespace engine
class Replay;
struct CustomLevel;
class PlayerData;

/// Static application state, filled once per process by Init. Main thread only.
class App {
public:
    App() = delete;

    /// Coins for the item "Level Editor".
    static constexpr std::int32_t EDITOR_PRICE = 100000;
    /// Coins for the item "Manual Mode", bought in the run scene.
    static constexpr std::int32_t MANUAL_MODE_PRICE = ShopItems::MANUAL_MODE_PRICE;
    /// Entries per page of the online level browser.
    static constexpr std::int32_t LEVELS_PER_PAGE = 8;
    /// Number of entries of each colour table.
    static constexpr int COLORS_COUNT = LevelColors::COLORS_COUNT;

    /// One saved replay: its name and its run record (none when the ".add" file is missing).
    using ReplayEntry = std::pair<std::string, std::shared_ptr<FlingoutData>>;

    /// Background colours; index = DeviceData::BackGroundColor.
    static const std::array<engine::Color, COLORS_COUNT>& BackGroundColors();
    /// Ground colours, each the background colour less 100 per channel; index = DeviceData::GroundColor.
    static const std::array<engine::Color, COLORS_COUNT>& GroundColors();

    /// Runs once per process (later calls return at once). In order: the language
    /// ("ru" for a Russian, Ukrainian or Belarusian system), the four catalogues, the
    /// device settings, the replay list and custom levels (each file on its own: a
    /// damaged one is skipped with a log line), the player's record "player.gd", the
    /// cloud sign-in, the goal ladder and the message box's tweens and button texts.
    /// A failure of any step is logged and the steps after it still run, so the game
    /// always starts with a usable state.
    static void Init();
    /// Whether Init has run.
    static bool IsInited();

    /// Built-in levels: template object name to price, cheapest first.
    static const ShopCatalogue& Levels() { return ShopCatalogues::Levels(); }
    /// Props, cheapest first.
    static const ShopCatalogue& Properties() { return ShopCatalogues::Properties(); }
    /// Vehicles, cheapest first.
    static const ShopCatalogue& Vehicles() { return ShopCatalogues::Vehicles(); }
    /// Dolls, cheapest first; the first is the default doll.
    static const ShopCatalogue& Dolls() { return ShopCatalogues::Dolls(); }
    /// The device settings of the process; null before Init.
    static DeviceData* GetDeviceData();

    /// The goal ladder, 330 goals in ladder order; PlayerData::GoalIndex indexes it.
    static const std::vector<Goal>& Goals();
    /// Builds the ladder from its 41 series and the seed 24 (see goal_ladder.h).
    static void GenerateGoals();
    /// Total reward of the first `count` goals: 5n² + 105n, 0 for n <= 0.
    static std::int32_t GetTotalGoalsMoney(std::int32_t count);

    // Values handed from one scene to the next. Nothing clears them but the next writer.
    // The three of the run are the fields of the run request handed to the next run
    // scene (RunRequest::Pending); these names reach them.
    /// The level the run scene builds: a built-in level's name, or "Custom".
    static inline std::string& CurrentLevelName = RunRequest::Pending().LevelName;
    /// The custom level handed to the run scene or the editor; none for a built-in level.
    static inline std::shared_ptr<::CustomLevel>& CustomLevel = RunRequest::Pending().CustomLevel;
    /// The custom level being played came from the online browser.
    static inline bool& IsOnlineLevel = RunRequest::Pending().IsOnlineLevel;
    /// The recording handed to the replay viewer.
    static std::shared_ptr<::Replay> Replay;
    /// The run record that belongs to Replay.
    static std::shared_ptr<FlingoutData> ReplayData;
    /// The replay viewer was opened from the menu's replay list.
    static bool ReplayFromMenu;
    /// The next viewer plays its replay at once instead of standing paused (--replay).
    static bool ReplayPlayOnOpen;
    /// The name the run's recording is saved under when its results are saved
    /// (--save-replay); empty for none.
    static std::string SaveReplayAs;

    /// Every saved replay, oldest first after SortReplaysData.
    static std::vector<ReplayEntry>& ReplaysData();
    /// The player's own custom levels.
    static std::vector<std::shared_ptr<::CustomLevel>>& CustomLevels();
    /// Appends a replay (no sort).
    static void AddReplayData(std::string name, std::shared_ptr<FlingoutData> data);
    /// Orders ReplaysData by record time, oldest first (stable). Replays without a run
    /// record go last instead of failing the sort.
    static void SortReplaysData();
    /// Orders CustomLevels by their Time, newest first (stable; missing entries last).
    static void SortCustomLevelsInfos();

    /// Catalogue items the player has not bought and can pay for now (coins read afresh).
    static std::int32_t GetAvailableLevelsCount();
    /// The same for vehicles.
    static std::int32_t GetAvailableVehiclesCount();
    /// The same for props.
    static std::int32_t GetAvailablePropsCount();
    /// The same for dolls.
    static std::int32_t GetAvailableDollsCount();

    /// Paints the camera's background and the level's ground (every active Ground that
    /// is no Bouncy or Piston, and the scene object "floor") with the device's colours,
    /// and tints the "Dust" and "WheelDust" effects with twice the ground colour. Either
    /// argument may be null; missing sprites or effects are skipped.
    static void SetLevelColors(engine::Camera* camera, engine::GameObject* level);
    /// True when the component is missing or its object is switched off itself.
    static bool IsNullOrDisabled(const engine::Component* component);

    // Panel slides, on real time with an out-back ease lasting 0.35 to 0.7 s.
    /// Shows the panel and slides it down into place from 300 above
    /// (after Loading::FadeTime when `withDelay`).
    static void TweenFromTop(engine::GameObject* panel, bool withDelay);
    /// Slides it up into place from 300 below.
    static void TweenFromBottom(engine::GameObject* panel, bool withDelay);
    /// Slides it left into place from 350 to the right.
    static void TweenFromRight(engine::GameObject* panel, bool withDelay);
    /// Slides it right into place from 350 to the left.
    static void TweenFromLeft(engine::GameObject* panel, bool withDelay);
    /// Slides the panel 300 up, then hides it and puts it back where it was.
    static void TweenToTop(engine::GameObject* panel);
    /// Slides it 300 down, then hides it and puts it back.
    static void TweenToBottom(engine::GameObject* panel);
    /// Slides it 350 right, then hides it and puts it back.
    static void TweenToRight(engine::GameObject* panel);
    /// Slides it 350 left, then hides it and puts it back.
    static void TweenToLeft(engine::GameObject* panel);

    /// Fills `catalogue` from every template directly in the resource folder that
    /// carries a BaseShopElement (or a type derived from it), in ascending price
    /// (equal prices keep the folder's name order). A template that cannot be read or
    /// has no price is skipped with a warning; a second item of one name keeps the first.
    static void BuildCatalogue(const std::string& folder, ShopCatalogue& catalogue);

    /// What start-up needs from the layers above this one (replays, the editor's levels,
    /// the online client), installed by the program before Init. Each loader reads its
    /// files one by one and returns what it could read, logging what it skipped.
    struct StartupHooks {
        /// Every replay with its record (none when missing), in the store's order;
        /// empty: LoadReplaysData.
        std::function<std::vector<ReplayEntry>()> replays;
        /// The player's custom levels.
        std::function<std::vector<std::shared_ptr<::CustomLevel>>()> customLevels;
        /// Runs after a successful sign-in: the level-server connection.
        std::function<void()> afterSignIn;
    };
    /// Reads every replay of the data folder ("<name>.rpl") with its run record
    /// ("<name>.add"), each file on its own: a replay without a record is listed
    /// without one, one whose record is damaged is skipped; both with a log line.
    /// Start-up uses it unless StartupHooks::replays is set.
    static std::vector<ReplayEntry> LoadReplaysData();
    /// Sets the hooks Init uses; call before Init.
    static void SetStartupHooks(StartupHooks hooks);

    // Cloud saves: the player's record also lives in the saved game "GPGSgame".
    /// The signed-in player's display name, read anew at every use.
    static std::string PlayerName();
    /// One sign-in attempt per process: on success loads the cloud record and then runs
    /// `onLogin`; on failure the game stays offline and `onLogin` never runs.
    static void GPGSLogin(std::function<void()> onLogin);
    /// Decides a downloaded cloud record once (the menu calls it every frame): nothing
    /// when its play time is within 14 s of the device's, else asks which to keep.
    static void CheckCloudSave();
    /// A downloaded record is waiting for CheckCloudSave.
    static bool HasCloudPlayerData();
    /// A sign-in and its cloud load are in progress.
    static bool IsGPGSLogining();
    /// After every local save: uploads the written bytes unless the saved game holds
    /// more play time than the record.
    static void UploadPlayerData(const PlayerData& data, const std::optional<std::vector<std::uint8_t>>& bytes);

    /// Forgets everything Init did, so the next Init runs again (tests).
    static void Reset();

private:
    static void ResetCloud();
};
