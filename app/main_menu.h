#pragma once
// The controller of the "Menu" scene: the silent background run, the first screen,
// the cloud-save check, the start of levels, and the backdrop behind the screens.

#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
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
    void DollOnPartHit(DollPart* part, int damage);
    float OnScreenHide(BaseScreen& screen);
    static void AddDebugActions();
    static void MoveGoal(int step);

    static inline bool _firstTime = true;
    engine::Subscription _screenHide;
    engine::Subscription _partHit;
};
