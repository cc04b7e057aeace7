/*
 * Fills a catalogue tile and forwards its click to an owner. Init stores the owner and the texts,
 * then sets affordability before the lock, because SetIsLocked derives both the button's state and
 * the icon animation from _enoughMoney. OnCreate wires the button once, and its handler looks up
 * the owner at click time, so a tile can be refilled for another owner without rewiring.
 */
#include "ui/widgets/scroll_element.h"

#include <utility>

#include "engine/core/transform.h"
#include "engine/tween/tweens.h"
#include "foundation/localization/sl.h"
#include "foundation/localization/sl_language.h"

std::function<bool()> ScrollElement::ShowsOwnNames;

void ScrollElement::Init(IClickPerformable* ownerWindow, std::shared_ptr<engine::Sprite> image,
                         const std::string& elementName, int price, bool isAvailable, bool isEnoughMoney) {
    _owner = ownerWindow;
    // The raw pointer alone cannot tell when its object is gone; the component handle can, and the
    // flag separates an owner that has died from one that was never a component.
    _ownerComponent = dynamic_cast<engine::Component*>(ownerWindow);
    _ownerIsComponent = _ownerComponent != nullptr;
    if (_image) {
        _image->Owner().SetActive(image != nullptr);
        _image->SpriteImage = std::move(image);
    }
    _name = elementName;
    const bool ownNames = ShowsOwnNames && ShowsOwnNames();
    const std::string shown = ownNames ? elementName : Sl::GetValue(elementName, SLTextCase::Original);
    if (_text) _text->Text = SlLanguage::ProcessTextCase(shown, SLTextCase::UpperCase);
    _price = price;
    if (_buyPrice) _buyPrice->Text = std::to_string(price);
    SetIsEnoughMoney(isEnoughMoney);
    SetIsLocked(!isAvailable);
}

bool ScrollElement::IsLocked() const { return _lock && _lock->ActiveSelf(); }

void ScrollElement::SetIsLocked(bool locked) {
    if (!_lock) return;
    _lock->SetActive(locked);
    // At price 50, a locked tile stays clickable with 50 coins but not with 49; an unlocked one is
    // clickable whatever the coins.
    if (_button) _button->Interactable = !locked || _enoughMoney;
    StopLockAnimation();
    if (!locked || !_enoughMoney || !_lockImage) return;
    engine::GameObject* icon = &_lockImage->Owner();
    // The yoyo scale below runs from this 1.1 down to 1.0 and back, half a second each way.
    icon->GetTransform().SetLocalScale(glm::vec3(1.1f));
    engine::Tweens::ShakeRotation(icon, 0.5f, {0.0f, 0.0f, 10.0f}, 100, 90.0f, true)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Scale(icon, 1.0f, 0.5f)
        .SetEase(engine::Ease::OutCubic)
        .SetUpdate(engine::TweenUpdate::RealTime)
        .SetLoops(-1, engine::LoopType::Yoyo);
}

void ScrollElement::SetIsEnoughMoney(bool enough) {
    _enoughMoney = enough;
    if (_buyPrice) _buyPrice->Tint = enough ? _canBuyColor : _originPriceColor;
}

IClickPerformable* ScrollElement::ClickOwner() const {
    return _ownerIsComponent && !_ownerComponent ? nullptr : _owner;
}

void ScrollElement::OnCreate() {
    _button = Owner().GetComponent<engine::Button>();
    _layoutRect = Owner().GetComponent<engine::RectTransform>();
    if (_button) {
        _click = _button->OnClick.Add([this] {
            if (IClickPerformable* owner = ClickOwner()) owner->PerformElementClick(this);
        });
    }
    if (_buyPrice) _originPriceColor = _buyPrice->Tint;
}

void ScrollElement::OnDestroy() { StopLockAnimation(); }

void ScrollElement::StopLockAnimation() {
    if (!_lockImage) return;
    engine::GameObject* icon = &_lockImage->Owner();
    // The endless tweens are stopped first, since one still running would overwrite the identity
    // rotation and unit scale set next.
    engine::Tweens::Kill(icon);
    icon->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    icon->GetTransform().SetLocalScale(glm::vec3(1.0f));
}
