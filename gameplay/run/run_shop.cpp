/*
 * Handles what the player picks and buys before a launch: doll, vehicle, props and manual mode. A
 * click on a picker element selects it at once or, if it is locked and affordable, asks first,
 * then buys it in one save and selects it. A selection is noted in RunChoices::Current() and
 * carried out on the scene through the links and callbacks in _run. Props mode is a separate state
 * of the same screen, with the camera moved to the level's prop view and the other buttons slid
 * away. Answers and tweens that finish later go through handles, because their objects may be gone
 * by then.
 */
#include "gameplay/run/run_shop.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/graphics/camera.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "foundation/game_data/base_game_data.h"
#include "foundation/localization/sl.h"
#include "foundation/player/player_data.h"
#include "foundation/utilities/ks_utilites.h"
#include "gameplay/camera/camera_follow.h"
#include "gameplay/doll/doll.h"
#include "gameplay/level/level.h"
#include "gameplay/level/prop.h"
#include "gameplay/level/prop_placeholder.h"
#include "gameplay/run/run_assembly.h"
#include "gameplay/run/run_choices.h"
#include "gameplay/run/run_panels.h"
#include "gameplay/shop/shop_items.h"
#include "gameplay/vehicle/vehicle.h"
#include "ui/dialogs/message_box.h"
#include "ui/widgets/my_button.h"
#include "ui/widgets/picker_window.h"
#include "ui/widgets/scroll_element.h"

using engine::GameObject;
using namespace RunPanels;

namespace {

/// Takes `price` coins and grants `item` in one write, checked against the record as
/// read for that write: a crash between two writes could take the coins without
/// granting the item. Returns the record after the write when it holds the item (also
/// one bought before), else null; `bought` says whether this write bought it.
std::shared_ptr<const PlayerData> BuyInOneWrite(const std::string& item, std::int32_t price, bool& bought) {
    bought = false;
    BaseGameData<PlayerData>::Save([&](PlayerData& data) {
        // An owned item is never charged twice. Coins equal to the price are enough: 300 coins and
        // a price of 300 leave 0.
        if (data.GetItemBuyStatus(item) || data.Coins() < price) return;
        data.SetCoins(data.Coins() - price);
        data.BuyItem(item);
        bought = true;
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    return cached && cached->GetItemBuyStatus(item) ? cached : nullptr;
}

}  // namespace

RunShop::RunShop(Links links) : _run(std::move(links)) {}

void RunShop::Init() {
    auto cached = BaseGameData<PlayerData>::Cached();
    // Without a record manual mode counts as not bought. The answer is kept, and ModeButtonClick
    // relies on it, so Init has to run before the button is used.
    _isManualModeOpened = cached && cached->GetItemBuyStatus(ShopItems::ManualMode);
    SetActive(_run.manualModeLock.Get(), !_isManualModeOpened);
}

void RunShop::OpenPicker(WindowType type, GameObject* at) {
    if (_run.isDollSimulating()) return;
    Window* window = _run.window.Get();
    if (!window || !at) return;
    // The object's own world position is used as it is; a prop place needs the conversion made in
    // OnPropPlaceholderClick.
    window->Show(type, glm::vec2(at->GetTransform().Position()));
}

void RunShop::OnPropPlaceholderClick(PropPlaceholder* propPlaceholder) {
    Window* window = _run.window.Get();
    // Clicks are ignored while the picker is open, so the remembered place cannot change before
    // SelectProp uses it.
    if (!propPlaceholder || !window || window->IsVisible() || _run.isDollSimulating()) return;
    _propPlaceholder = propPlaceholder;
    // The place's own position serves as the fallback when there is no camera or no canvas to
    // convert through.
    glm::vec2 at(propPlaceholder->GetTransform().Position());
    CameraFollow* follow = _run.cameraFollow.Get();
    engine::Camera* camera = follow ? follow->GetCamera() : nullptr;
    if (camera) {
        // The picker opens at the placeholder's point on the screen, in the canvas's world space.
        const glm::vec2 pixel = camera->WorldToScreen(propPlaceholder->GetTransform().Position());
        if (auto* canvas = window->Owner().GetComponentInParent<engine::Canvas>(true))
            at = glm::vec2(canvas->ScreenToWorld(pixel));
    }
    window->Show(WindowType::Props, at);
}

void RunShop::WindowOnElementClick(WindowType windowType, ScrollElement* element) {
    if (!element) return;
    if (!element->IsLocked()) {
        SelectWindowElement(windowType, element);
        return;
    }
    // An element the player cannot afford gives no answer at all. This test only decides whether
    // to ask; BuyInOneWrite checks the coins again when the answer comes.
    if (element->Price() > _run.coins()) return;
    engine::Handle<ScrollElement> handle(element);
    MessageBoxConfig config;
    config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyDialog"), element->Text()));
    config.SetCancel();
    // The message box outlives the run scene: the answer finds the controller by handle.
    engine::Handle<engine::Component> self(&_run.owner);
    config.SetOk([this, self, windowType, handle] {
        ScrollElement* e = handle.Get();
        if (self.Get() && e) BuyWindowElement(windowType, e);
    });
    MessageBox::Show(config);
}

// Unlocks and selects the element whenever the record holds it after the save, but returns true
// only if this call paid for it.
bool RunShop::BuyWindowElement(WindowType windowType, ScrollElement* element) {
    if (!element) return false;
    const std::string name = element->Name();
    bool bought = false;
    // A negative price is raised to 0, since subtracting it would add coins.
    auto cached = BuyInOneWrite(name, std::max(element->Price(), 0), bought);
    if (!cached) {
        engine::Log::Warning("Game: '" + name + "' was not bought", &_run.owner);
        return false;
    }
    _run.showCoins(cached->Coins());
    // Unlocked before the selection, so the next click on this element selects it without asking.
    element->SetIsLocked(false);
    _run.refreshBadges();
    SelectWindowElement(windowType, element);
    return bought;
}

void RunShop::SelectWindowElement(WindowType windowType, ScrollElement* element) {
    if (element) {
        const std::string& name = element->Name();
        switch (windowType) {
            case WindowType::Doll: SelectDoll(name); break;
            case WindowType::Vehicles: SelectVehicle(name); break;
            case WindowType::Props: SelectProp(name); break;
        }
    }
    // The picker closes in every case, also when the selection changed nothing or failed.
    if (Window* window = _run.window.Get()) window->Hide();
}

void RunShop::SelectDoll(const std::string& name) {
    // The same name is skipped only while a doll exists; with none in the scene it is made even if
    // the name is already chosen.
    if (name == RunChoices::Current().DollName && _run.doll) return;
    // The new doll is made before the old one is touched, so a failure leaves both the scene and
    // the choice unchanged.
    GameObject* object = RunAssembly::MakeFromResource("Dolls/" + name, _run.owner.Owner());
    ::Doll* doll = object ? object->GetComponentInChildren<::Doll>() : nullptr;
    if (!doll) {
        engine::Log::Error("Game: doll '" + name + "' cannot be made; the present doll stays", &_run.owner);
        // An object that was made but carries no doll must not stay behind in the scene.
        if (object) engine::World::Destroy(object);
        return;
    }
    if (::Doll* old = _run.doll.Get()) engine::World::Destroy(&old->Owner());
    RunChoices::Current().DollName = name;
    _run.useDoll(doll);
    _run.applyPoseAgain();
}

void RunShop::SelectVehicle(const std::string& name) {
    // The picker's "None" becomes the empty name that RunChoices uses for on foot, so picking it
    // while on foot changes nothing.
    const std::string wanted = name == "None" ? std::string() : name;
    if (wanted == RunChoices::Current().VehicleName) return;
    Vehicle* made = nullptr;
    GameObject* object = nullptr;
    if (!wanted.empty()) {
        object = RunAssembly::MakeFromResource("Vehicles/" + wanted, _run.owner.Owner());
        made = object ? object->GetComponentInChildren<Vehicle>() : nullptr;
        if (!made) {
            engine::Log::Error("Game: vehicle '" + wanted + "' cannot be made; the present choice stays", &_run.owner);
            if (object) engine::World::Destroy(object);
            return;
        }
    }
    if (Vehicle* old = _run.vehicle.Get()) {
        engine::World::Destroy(&old->Owner());
        // Destruction waits for the end of the frame; the pose list must not.
        old->Owner().SetActive(false);
    }
    RunChoices::Current().VehicleName = wanted;
    _run.vehicle = made;
    // ChangeManualMode flips the choice, so it is called only while manual mode is on: driving by
    // hand needs a vehicle.
    if (!made && RunChoices::Current().IsManualMode) ChangeManualMode();
    SetActive(ObjectOf(_run.changeModeButton), made != nullptr);
    // A new vehicle starts the poses over: -1 lies just before the first index, 0. nextPose comes
    // last, when the old vehicle is inactive and the new one is in _run.vehicle.
    RunChoices::Current().PoseIndex = -1;
    _run.nextPose();
}

void RunShop::SelectProp(const std::string& name) {
    PropPlaceholder* placeholder = _propPlaceholder.Get();
    if (!placeholder) return;
    const int k = placeholder->Index();
    // The place must exist in both the chosen names and the live props, which share one index.
    // With three entries in each, 0 to 2 pass; a negative index is refused before the cast would
    // turn it into a huge number.
    if (k < 0 || static_cast<size_t>(k) >= RunChoices::Current().PropNames.size() || static_cast<size_t>(k) >= _run.props.size()) {
        engine::Log::Warning("Game: prop place " + std::to_string(k) + " is not on this level", &_run.owner);
        return;
    }
    const size_t index = static_cast<size_t>(k);
    if (name == RunChoices::Current().PropNames[index]) return;
    if (Prop* old = _run.props[index].Get()) engine::World::Destroy(&old->Owner());
    // Emptied before placeProp runs, so the slot does not go on pointing at a prop that is being
    // destroyed.
    _run.props[index] = nullptr;
    RunChoices::Current().PropNames[index] = name;
    _run.placeProp(index, name);
}

void RunShop::EnterPropsMode() {
    if (_propsMode || _run.isDollSimulating()) return;
    ::Level* level = _run.level.Get();
    _propsMode = true;
    // The play button, which serves as DONE in this mode, stays disabled until the camera move
    // completes, or is enabled again at once when there is no follow camera.
    if (MyButton* play = _run.playButton.Get()) play->SetIsEnabled(false);
    if (level) level->SetPropPlaceholdersVisibility(true);
    if (CameraFollow* follow = _run.cameraFollow.Get()) {
        // Following is switched off first, otherwise it would compete with the tween for the
        // camera's position.
        follow->SetIsFollowTarget(false);
        GameObject* camera = &follow->Owner();
        // Without a level the camera's target is where it already stands; the tween still runs,
        // and its completion enables the play button.
        const glm::vec2 place = level ? level->CameraPropsPosition() : glm::vec2(camera->GetTransform().Position());
        engine::Handle<MyButton> play = _run.playButton;
        engine::Tweens::Move(camera, {place.x, place.y, camera->GetTransform().Position().z}, 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera)
            .OnComplete([play] {
                if (play) play->SetIsEnabled(true);
            });
        engine::Handle<CameraFollow> handle(follow);
        // The zoom runs beside the move with the same length and easing, so both end together. Its
        // getter and setter tolerate a camera that is gone.
        engine::Tweens::To<float>([handle] { return handle ? handle->OrthoSize() : 0.0f; },
                                  [handle](float v) {
                                      if (handle) handle->SetOrthoSize(v);
                                  },
                                  level ? level->CameraPropsOrtho() : follow->OrthoSize(), 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera);
    } else if (MyButton* play = _run.playButton.Get()) {
        play->SetIsEnabled(true);
    }
    for (GameObject* button : {ObjectOf(_run.prevButton), ObjectOf(_run.nextButton), ObjectOf(_run.charButton), ObjectOf(_run.propsButton),
                               ObjectOf(_run.vehicleButton)})
        SlideToBottom(button);
    SlideFromBottom(_run.propsTitle.Get(), false);
    if (MyButton* play = _run.playButton.Get()) play->SetText(Sl::GetValue("DONE"));
    if (_run.vehicle) {
        SlideToBottom(ObjectOf(_run.changeModeButton));
        // In manual mode the play button had been slid out to the right, so it is brought back as
        // DONE while the driving buttons leave. Otherwise it is already in place and only the tip
        // has to go.
        if (RunChoices::Current().IsManualMode) {
            SlideFromRight(ObjectOf(_run.playButton), true);
            SlideToBottom(ObjectOf(_run.accelerateButton));
            SlideToBottom(ObjectOf(_run.stopButton));
        } else {
            _run.hideTip();
        }
    } else {
        _run.hideTip();
    }
}

// Undoes EnterPropsMode: the camera follows its target again, and the buttons and the START label
// return.
void RunShop::LeavePropsMode() {
    _propsMode = false;
    if (::Level* level = _run.level.Get()) level->SetPropPlaceholdersVisibility(false);
    if (CameraFollow* follow = _run.cameraFollow.Get()) follow->SetIsFollowTarget(true);
    for (GameObject* button : {ObjectOf(_run.prevButton), ObjectOf(_run.nextButton), ObjectOf(_run.charButton), ObjectOf(_run.propsButton),
                               ObjectOf(_run.vehicleButton)})
        SlideFromBottom(button, false);
    SlideToBottom(_run.propsTitle.Get());
    if (MyButton* play = _run.playButton.Get()) play->SetText(Sl::GetValue("START"));
    if (_run.vehicle) {
        SlideFromBottom(ObjectOf(_run.changeModeButton), true);
        // Manual mode starts with the driving buttons instead, so the play button leaves again and
        // they come back.
        if (RunChoices::Current().IsManualMode) {
            SlideToRight(ObjectOf(_run.playButton));
            SlideFromBottom(ObjectOf(_run.accelerateButton), true);
            SlideFromBottom(ObjectOf(_run.stopButton), true);
        }
    }
}

// Switches the mode once it is owned; before that it offers the purchase or says that the coins
// are too few.
void RunShop::ModeButtonClick() {
    if (_isManualModeOpened) {
        ChangeManualMode();
        return;
    }
    auto cached = BaseGameData<PlayerData>::Cached();
    // A missing record counts as 0 coins.
    const std::int32_t coins = cached ? cached->Coins() : 0;
    const std::string price = "<color=#CCAA00>" + std::to_string(ShopItems::MANUAL_MODE_PRICE) + "</color>";
    if (coins >= ShopItems::MANUAL_MODE_PRICE) {
        MessageBoxConfig config;
        config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyManualDialog"), price));
        config.SetCancel();
        engine::Handle<engine::Component> self(&_run.owner);
        config.SetOk([this, self] {
            if (self.Get()) BuyManualMode();
        });
        MessageBox::Show(config);
    } else {
        MessageBox::Show(KSUtilites::ToFormat(Sl::GetValue("NotEnoughMoneyForManual"), price), false, nullptr);
    }
}

// Removes the lock but leaves the mode as it was; the next click on the button switches it.
// Returns true also when the record already held the item.
bool RunShop::BuyManualMode() {
    bool bought = false;
    auto cached = BuyInOneWrite(ShopItems::ManualMode, ShopItems::MANUAL_MODE_PRICE, bought);
    if (!cached) return false;
    _run.showCoins(cached->Coins());
    _isManualModeOpened = true;
    SetActive(_run.manualModeLock.Get(), false);
    return true;
}

void RunShop::ChangeManualMode() {
    // The choice changes at once, while the button's animation follows, so code reading it
    // meanwhile already sees the new mode.
    RunChoices::Current().IsManualMode = !RunChoices::Current().IsManualMode;
    if (MyButton* mode = _run.changeModeButton.Get()) {
        GameObject* object = &mode->Owner();
        // Disabled for the whole animation (0.25 s shrinking, then 0.5 s growing), so a second
        // click cannot start another switch halfway.
        mode->SetIsEnabled(false);
        engine::Handle<MyButton> handle(mode);
        // Runs in real time, so a changed game time scale does not stretch it. The images are
        // swapped at scale 0, where the change cannot be seen.
        engine::Tweens::Scale(object, 0.0f, 0.25f)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .SetTarget(object)
            .OnComplete([this, self = engine::Handle<engine::Component>(&_run.owner), handle, object] {
                if (self.Get()) {
                    // The image shown belongs to the other mode: with manual mode on,
                    // autoModeImage is active.
                    SetActive(_run.autoModeImage.Get(), RunChoices::Current().IsManualMode);
                    SetActive(_run.manualModeImage.Get(), !RunChoices::Current().IsManualMode);
                }
                engine::Tweens::Scale(object, 1.0f, 0.5f)
                    .SetEase(engine::Ease::OutBack)
                    .SetUpdate(engine::TweenUpdate::RealTime)
                    .SetTarget(object)
                    .OnComplete([handle] {
                        if (handle) handle->SetIsEnabled(true);
                    });
            });
    } else {
        // With no button to animate, the images are swapped immediately.
        SetActive(_run.autoModeImage.Get(), RunChoices::Current().IsManualMode);
        SetActive(_run.manualModeImage.Get(), !RunChoices::Current().IsManualMode);
    }
    // The play button and the two driving buttons take turns: one side slides out as the other
    // slides in, and the tip is shown only outside manual mode.
    if (RunChoices::Current().IsManualMode) {
        _run.hideTip();
        SlideToRight(ObjectOf(_run.playButton));
        SlideFromBottom(ObjectOf(_run.stopButton), true);
        SlideFromBottom(ObjectOf(_run.accelerateButton), true);
    } else {
        _run.showTip();
        SlideFromRight(ObjectOf(_run.playButton), true);
        SlideToBottom(ObjectOf(_run.accelerateButton));
        SlideToBottom(ObjectOf(_run.stopButton));
    }
}

