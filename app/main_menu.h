#pragma once
// The controller of the "Menu" scene: the silent background run, the first screen,
// the cloud-save check, the start of levels, and the backdrop behind the screens.

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/graphics/sprite_renderer.h"
#include "ui/screens/screen_manager.h"
#include "ui/widgets/my_button.h"

class CameraFollow;
struct CustomLevel;
class Doll;
class DollPart;
class Vehicle;

/// One per menu scene, reached as MainMenu::Instance() while the scene is loaded. The
/// background run starts at time scale 10 and drops to a near standstill at its first
/// hit, so the menus stand before a frozen crash.
class MainMenu : public engine::Component {
public:
    /// The live controller, or null when no menu scene is loaded.
    static MainMenu* Instance();
    /// Starts the built-in level `levelName` (a key of App::Levels).
    void LoadLevel(const std::string& levelName);
    /// Starts a custom level; `isOnline` for one from the online browser.
    void LoadCustomLevel(std::shared_ptr<CustomLevel> level, bool isOnline);
    /// The background doll.
    Doll* GetDoll() const;
    /// The debug actions are registered on the first menu of the process only.
    static bool IsFirstTime() { return _firstTime; }
    /// Time scale of the background run until its first hit.
    static constexpr float BACKGROUND_TIME_SCALE = 10.0f;
    /// Time scale the first hit eases to.
    static constexpr float FROZEN_TIME_SCALE = 0.01f;

    /// Root of the background level, coloured with the device's colours.
    engine::Handle<engine::GameObject> _level;
    /// The menu camera.
    engine::Handle<CameraFollow> _cameraFollow;
    /// The objects of the background doll and of the vehicle it sits on (their Doll
    /// and Vehicle components are looked up on them, so a piece still being made
    /// leaves the menu working without it).
    engine::Handle<engine::GameObject> _doll;
    engine::Handle<engine::GameObject> _vehicle;
    /// Alternative background props; one of them is shown.
    std::vector<engine::Handle<engine::GameObject>> _props;

    /// The object the background run is built below, on creation, from the shop's
    /// templates named here: a piece the scene already gives (_level, _doll, _vehicle)
    /// is not built again. A missing or damaged template is repaired as a run repairs
    /// it (the first level or doll of the shop stands in, the doll goes on foot, a prop
    /// is left out), so the menu never depends on one template being sound.
    engine::Handle<engine::GameObject> _background;
    /// The built-in level behind the menu.
    std::string _levelName;
    /// The doll of the background run.
    std::string _dollName;
    /// The vehicle it sits on; empty: on foot.
    std::string _vehicleName;
    /// The alternative props, each placed at _propPosition (and added to _props).
    std::vector<std::string> _propNames;
    /// Where the props stand, below _background.
    glm::vec3 _propPosition{0.0f};
    /// The backdrop behind every screen but the main one.
    engine::Handle<engine::GameObject> _whiteBack;
    /// The back button shown with the backdrop.
    engine::Handle<MyButton> _backButton;

    /// Forgets the first-menu flag (tests).
    static void ResetFirstTime() { _firstTime = true; }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void BuildBackground();
    engine::Routine StartAfterPieces();
    void StartBackgroundRun();
    void DollOnPartHit(DollPart* part, int damage);
    float OnScreenHide(BaseScreen& screen);
    static void AddDebugActions();
    static void MoveGoal(int step);

    static inline bool _firstTime = true;
    engine::Subscription _screenHide;
    engine::Subscription _partHit;
};
