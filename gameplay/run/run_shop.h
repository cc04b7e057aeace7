#pragma once
// The shop inside a run: the item picker, purchases, the props-placing mode and manual
// driving.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"

class CameraFollow;
class Doll;
class Level;
class MyButton;
class Prop;
class PropPlaceholder;
class ScrollElement;
class Vehicle;
class Window;
enum class WindowType : int;
namespace engine {
class Component;
class GameObject;
}

/// The run controller's shop, made and owned by it. Before the launch the player picks
/// dolls, vehicles and props (on the level's placeholders, in the props-placing mode)
/// and may buy them or manual driving: each purchase takes the coins and grants the
/// item in one write, checked against the record as read for that write, so neither a
/// crash nor a stale counter can take coins without the item.
class RunShop {
public:
    /// What the shop is given of the run that owns it (and outlives it): the run's
    /// scene handles, which the shop reads and re-points when it swaps the doll, the
    /// vehicle or a prop, and the few things it asks the run to do.
    struct Links {
        /// The run controller: its object parents what the shop makes, it is the
        /// context of the shop's log lines, and a message box answered after it is
        /// gone does nothing.
        engine::Component& owner;
        engine::Handle<Window>& window;
        engine::Handle<CameraFollow>& cameraFollow;
        engine::Handle<MyButton>& playButton;
        engine::Handle<MyButton>& prevButton;
        engine::Handle<MyButton>& nextButton;
        engine::Handle<MyButton>& charButton;
        engine::Handle<MyButton>& propsButton;
        engine::Handle<MyButton>& vehicleButton;
        engine::Handle<MyButton>& changeModeButton;
        engine::Handle<MyButton>& stopButton;
        engine::Handle<MyButton>& accelerateButton;
        engine::Handle<engine::GameObject>& propsTitle;
        engine::Handle<engine::GameObject>& autoModeImage;
        engine::Handle<engine::GameObject>& manualModeImage;
        engine::Handle<engine::GameObject>& manualModeLock;
        engine::Handle<::Doll>& doll;
        engine::Handle<Vehicle>& vehicle;
        engine::Handle<::Level>& level;
        std::vector<engine::Handle<Prop>>& props;
        /// Whether the doll has been launched (the pickers stay shut then).
        std::function<bool()> isDollSimulating;
        /// The coins counter's target value.
        std::function<std::int32_t()> coins;
        /// Counts the coins counter to a value already saved.
        std::function<void(std::int32_t)> showCoins;
        /// Recounts the badges of affordable items.
        std::function<void()> refreshBadges;
        /// Makes a newly made doll the run's doll.
        std::function<void(::Doll*)> useDoll;
        /// Puts the (new) doll in the chosen start pose again.
        std::function<void()> applyPoseAgain;
        /// Steps to the next start pose.
        std::function<void()> nextPose;
        /// Makes the named prop on placeholder `index`.
        std::function<void(std::size_t, const std::string&)> placeProp;
        /// Hides and shows the tip shown before the launch.
        std::function<void()> hideTip, showTip;
    };

    /// The shop of the run that `links` ties it to.
    explicit RunShop(Links links);

    /// Reads whether manual driving is bought and shows the mode button's lock.
    void Init();
    /// Opens the picker of `type` at `at`; nothing while the doll simulates.
    void OpenPicker(WindowType type, engine::GameObject* at);
    /// Placeholder tapped: opens the prop picker there.
    void OnPropPlaceholderClick(PropPlaceholder* propPlaceholder);
    /// A picker tile tapped: selects it, or offers to buy a locked one.
    void WindowOnElementClick(WindowType windowType, ScrollElement* element);
    /// Buys a locked picker item in one write; false when nothing was bought.
    bool BuyWindowElement(WindowType windowType, ScrollElement* element);
    /// Applies a choice from the picker and closes it.
    void SelectWindowElement(WindowType windowType, ScrollElement* element);
    /// Enters the props-placing mode.
    void EnterPropsMode();
    /// Leaves the props-placing mode.
    void LeavePropsMode();
    /// The mode button: toggles manual driving once bought, else offers to buy it.
    void ModeButtonClick();
    /// Buys manual driving in one write; false when the saved coins are short.
    bool BuyManualMode();
    /// Switches between automatic and manual driving.
    void ChangeManualMode();

    /// Whether the props-placing mode is on.
    bool IsPropsMode() const { return _propsMode; }
    /// Whether manual driving has been bought.
    bool IsManualModeOpened() const { return _isManualModeOpened; }

private:
    void SelectDoll(const std::string& name);
    void SelectVehicle(const std::string& name);
    void SelectProp(const std::string& name);

    Links _run;
    bool _propsMode = false;
    engine::Handle<PropPlaceholder> _propPlaceholder;
    bool _isManualModeOpened = false;
};
