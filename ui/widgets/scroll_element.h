#pragma once
// The tile of every scrolling catalogue: icon, upper-case name, price and lock.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/graphics/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_image.h"

class ScrollElement;

/// The receiver of a tile's clicks (the picker window, the level panels).
class IClickPerformable {
public:
    virtual ~IClickPerformable() = default;
    /// The tile was clicked.
    virtual void PerformElementClick(ScrollElement* element) = 0;
};

/// A tile is unlocked, locked and affordable, or locked and unaffordable. A locked
/// affordable tile's lock icon shakes and pulses without end in real time; a locked
/// tile the player cannot pay for cannot be clicked. A click is handed to the owner,
/// which decides what it means.
///
/// `Name()` is the item's key name (it hides the object's name, which stays reachable
/// through the object); the click receiver is `ClickOwner()`, as the component's own
/// `Owner()` is its object.
class ScrollElement : public engine::Component {
public:
    /// Says whether the item names are shown as they are instead of as text keys; the
    /// custom levels screen sets it so that a level named like a key keeps its name.
    static std::function<bool()> ShowsOwnNames;

    /// Fills the tile: owner, icon (its object hidden without one), name, price,
    /// affordability, then the lock (locked = not `isAvailable`).
    void Init(IClickPerformable* ownerWindow, std::shared_ptr<engine::Sprite> image, const std::string& elementName,
              int price, bool isAvailable, bool isEnoughMoney);

    /// True while the lock overlay exists and is shown.
    bool IsLocked() const;
    /// Shows or hides the lock, makes the button usable when unlocked or affordable and
    /// starts or stops the lock icon's attention animation. Nothing without an overlay.
    void SetIsLocked(bool locked);
    /// Whether the player can pay the price.
    bool IsEnoughMoney() const { return _enoughMoney; }
    /// Colours the price; the button and the lock follow at the next SetIsLocked.
    void SetIsEnoughMoney(bool enough);

    /// The text the name label shows (upper case, maybe localised).
    std::string Text() const { return _text ? _text->Text : std::string(); }
    /// The item's key name given to Init.
    const std::string& Name() const { return _name; }
    /// The price given to Init.
    int Price() const { return _price; }
    /// The receiver of clicks (null before Init or once it is gone).
    IClickPerformable* ClickOwner() const;
    /// The button on the tile's object.
    engine::Button* Button() const { return _button.Get(); }
    /// The tile's rectangle in the layout.
    engine::RectTransform* LayoutRect() const { return _layoutRect.Get(); }
    /// The same rectangle, under its other name.
    engine::RectTransform* RectTransform() const { return LayoutRect(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    friend void RegisterUiToolkitTypes();
    void StopLockAnimation();

    engine::Color _originPriceColor = engine::Color::White();
    bool _enoughMoney = false;
    engine::Handle<engine::UiImage> _image;
    engine::Handle<engine::TextLabel> _text;
    engine::Handle<engine::GameObject> _lock;
    engine::Handle<engine::UiImage> _lockImage;
    engine::Handle<engine::TextLabel> _buyPrice;
    engine::Color _canBuyColor = engine::Color::Green();

    engine::Handle<engine::Button> _button;
    engine::Handle<engine::RectTransform> _layoutRect;
    std::string _name;
    int _price = 0;
    IClickPerformable* _owner = nullptr;
    engine::Handle<engine::Component> _ownerComponent;  // reads none once an owner component is gone
    bool _ownerIsComponent = false;
    engine::Subscription _click;
};
