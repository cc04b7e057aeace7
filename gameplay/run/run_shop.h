#pragma once
// The shop inside a run: the item picker, purchases, the props-placing mode and manual
// driving.

#include <cstdint>
#include <string>

#include "engine/core/object.h"

class Game;
class PropPlaceholder;
class ScrollElement;
enum class WindowType : int;
namespace engine {
class GameObject;
}

/// The run controller's shop, made and owned by it. Before the launch the player picks
/// dolls, vehicles and props (on the level's placeholders, in the props-placing mode)
/// and may buy them or manual driving: each purchase takes the coins and grants the
/// item in one write, checked against the record as read for that write, so neither a
/// crash nor a stale counter can take coins without the item.
class RunShop {
public:
    /// The shop of `game`, which outlives it.
    explicit RunShop(Game& game);

    /// Reads whether manual driving is bought and shows the mode button's lock.
    void Init();
    /// Opens the picker of `type` at `at`; nothing while the doll simulates.
    void OpenPicker(WindowType type, engine::GameObject* at);
    /// Placeholder tapped: opens the prop picker there.
    void OnPropPlaceholderClick(PropPlaceholder* propPlaceholder);
    /// A picker tile tapped: selects it, or offers to buy a locked one.
    void WindowOnElementClick(WindowType windowType, ScrollElement* element);
    /// Buys a locked picker item (see Game::BuyWindowElement).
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

    Game& _game;
    bool _propsMode = false;
    engine::Handle<PropPlaceholder> _propPlaceholder;
    bool _isManualModeOpened = false;
};
