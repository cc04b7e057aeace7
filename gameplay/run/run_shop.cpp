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
#include "gameplay/run/game.h"
#include "gameplay/run/run_assembly.h"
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
        if (data.GetItemBuyStatus(item) || data.Coins() < price) return;
        data.SetCoins(data.Coins() - price);
        data.BuyItem(item);
        bought = true;
    });
    auto cached = BaseGameData<PlayerData>::Cached();
    return cached && cached->GetItemBuyStatus(item) ? cached : nullptr;
}

}  // namespace

RunShop::RunShop(Game& game) : _game(game) {}

void RunShop::Init() {
    auto cached = BaseGameData<PlayerData>::Cached();
    _isManualModeOpened = cached && cached->GetItemBuyStatus(ShopItems::ManualMode);
    SetActive(_game._manualModeLock.Get(), !_isManualModeOpened);
}

void RunShop::OpenPicker(WindowType type, GameObject* at) {
    if (_game.IsDollSimulating()) return;
    Window* window = _game._window.Get();
    if (!window || !at) return;
    window->Show(type, glm::vec2(at->GetTransform().Position()));
}

void RunShop::OnPropPlaceholderClick(PropPlaceholder* propPlaceholder) {
    Window* window = _game._window.Get();
    if (!propPlaceholder || !window || window->IsVisible() || _game.IsDollSimulating()) return;
    _propPlaceholder = propPlaceholder;
    glm::vec2 at(propPlaceholder->GetTransform().Position());
    CameraFollow* follow = _game._cameraFollow.Get();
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
    if (element->Price() > _game.Coins()) return;
    engine::Handle<ScrollElement> handle(element);
    MessageBoxConfig config;
    config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyDialog"), element->Text()));
    config.SetCancel();
    // The message box outlives the run scene: the answer finds the controller by handle.
    engine::Handle<Game> self(&_game);
    config.SetOk([self, windowType, handle] {
        Game* game = self.Get();
        ScrollElement* e = handle.Get();
        if (game && e) game->BuyWindowElement(windowType, e);
    });
    MessageBox::Show(config);
}

bool RunShop::BuyWindowElement(WindowType windowType, ScrollElement* element) {
    if (!element) return false;
    const std::string name = element->Name();
    bool bought = false;
    auto cached = BuyInOneWrite(name, std::max(element->Price(), 0), bought);
    if (!cached) {
        engine::Log::Warning("Game: '" + name + "' was not bought", &_game);
        return false;
    }
    _game.ShowCoins(cached->Coins());
    element->SetIsLocked(false);
    _game.RefreshBadges();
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
    if (Window* window = _game._window.Get()) window->Hide();
}

void RunShop::SelectDoll(const std::string& name) {
    if (name == Game::_dollName && _game._doll) return;
    GameObject* object = RunAssembly::MakeFromResource("Dolls/" + name, _game.Owner());
    ::Doll* doll = object ? object->GetComponentInChildren<::Doll>() : nullptr;
    if (!doll) {
        engine::Log::Error("Game: doll '" + name + "' cannot be made; the present doll stays", &_game);
        if (object) engine::World::Destroy(object);
        return;
    }
    if (::Doll* old = _game._doll.Get()) engine::World::Destroy(&old->Owner());
    Game::_dollName = name;
    _game.UseDoll(doll);
    _game.ApplyPoseAgain();
}

void RunShop::SelectVehicle(const std::string& name) {
    const std::string wanted = name == "None" ? std::string() : name;
    if (wanted == Game::_vehicleName) return;
    Vehicle* made = nullptr;
    GameObject* object = nullptr;
    if (!wanted.empty()) {
        object = RunAssembly::MakeFromResource("Vehicles/" + wanted, _game.Owner());
        made = object ? object->GetComponentInChildren<Vehicle>() : nullptr;
        if (!made) {
            engine::Log::Error("Game: vehicle '" + wanted + "' cannot be made; the present choice stays", &_game);
            if (object) engine::World::Destroy(object);
            return;
        }
    }
    if (Vehicle* old = _game._vehicle.Get()) {
        engine::World::Destroy(&old->Owner());
        // Destruction waits for the end of the frame; the pose list must not.
        old->Owner().SetActive(false);
    }
    Game::_vehicleName = wanted;
    _game._vehicle = made;
    if (!made && Game::_isManualMode) ChangeManualMode();
    SetActive(ObjectOf(_game._changeModeButton), made != nullptr);
    Game::_poseIndex = -1;
    _game.NextPose();
}

void RunShop::SelectProp(const std::string& name) {
    PropPlaceholder* placeholder = _propPlaceholder.Get();
    if (!placeholder) return;
    const int k = placeholder->Index();
    if (k < 0 || static_cast<size_t>(k) >= Game::_propNames.size() || static_cast<size_t>(k) >= _game._props.size()) {
        engine::Log::Warning("Game: prop place " + std::to_string(k) + " is not on this level", &_game);
        return;
    }
    const size_t index = static_cast<size_t>(k);
    if (name == Game::_propNames[index]) return;
    if (Prop* old = _game._props[index].Get()) engine::World::Destroy(&old->Owner());
    _game._props[index] = nullptr;
    Game::_propNames[index] = name;
    _game.PlaceProp(index, name);
}

void RunShop::EnterPropsMode() {
    if (_propsMode || _game.IsDollSimulating()) return;
    ::Level* level = _game._level.Get();
    _propsMode = true;
    if (MyButton* play = _game._playButton.Get()) play->SetIsEnabled(false);
    if (level) level->SetPropPlaceholdersVisibility(true);
    if (CameraFollow* follow = _game._cameraFollow.Get()) {
        follow->SetIsFollowTarget(false);
        GameObject* camera = &follow->Owner();
        const glm::vec2 place = level ? level->CameraPropsPosition() : glm::vec2(camera->GetTransform().Position());
        engine::Handle<MyButton> play = _game._playButton;
        engine::Tweens::Move(camera, {place.x, place.y, camera->GetTransform().Position().z}, 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera)
            .OnComplete([play] {
                if (play) play->SetIsEnabled(true);
            });
        engine::Handle<CameraFollow> handle(follow);
        engine::Tweens::To<float>([handle] { return handle ? handle->OrthoSize() : 0.0f; },
                                  [handle](float v) {
                                      if (handle) handle->SetOrthoSize(v);
                                  },
                                  level ? level->CameraPropsOrtho() : follow->OrthoSize(), 0.75f)
            .SetEase(engine::Ease::OutExpo)
            .SetTarget(camera);
    } else if (MyButton* play = _game._playButton.Get()) {
        play->SetIsEnabled(true);
    }
    for (GameObject* button : {ObjectOf(_game._prevButton), ObjectOf(_game._nextButton), ObjectOf(_game._charButton), ObjectOf(_game._propsButton),
                               ObjectOf(_game._vehicleButton)})
        SlideToBottom(button);
    SlideFromBottom(_game._propsTitle.Get(), false);
    if (MyButton* play = _game._playButton.Get()) play->SetText(Sl::GetValue("DONE"));
    if (_game._vehicle) {
        SlideToBottom(ObjectOf(_game._changeModeButton));
        if (Game::_isManualMode) {
            SlideFromRight(ObjectOf(_game._playButton), true);
            SlideToBottom(ObjectOf(_game._accelerateButton));
            SlideToBottom(ObjectOf(_game._stopButton));
        } else {
            _game.HideTip();
        }
    } else {
        _game.HideTip();
    }
}

void RunShop::LeavePropsMode() {
    _propsMode = false;
    if (::Level* level = _game._level.Get()) level->SetPropPlaceholdersVisibility(false);
    if (CameraFollow* follow = _game._cameraFollow.Get()) follow->SetIsFollowTarget(true);
    for (GameObject* button : {ObjectOf(_game._prevButton), ObjectOf(_game._nextButton), ObjectOf(_game._charButton), ObjectOf(_game._propsButton),
                               ObjectOf(_game._vehicleButton)})
        SlideFromBottom(button, false);
    SlideToBottom(_game._propsTitle.Get());
    if (MyButton* play = _game._playButton.Get()) play->SetText(Sl::GetValue("START"));
    if (_game._vehicle) {
        SlideFromBottom(ObjectOf(_game._changeModeButton), true);
        if (Game::_isManualMode) {
            SlideToRight(ObjectOf(_game._playButton));
            SlideFromBottom(ObjectOf(_game._accelerateButton), true);
            SlideFromBottom(ObjectOf(_game._stopButton), true);
        }
    }
}

void RunShop::ModeButtonClick() {
    if (_isManualModeOpened) {
        ChangeManualMode();
        return;
    }
    auto cached = BaseGameData<PlayerData>::Cached();
    const std::int32_t coins = cached ? cached->Coins() : 0;
    const std::string price = "<color=#CCAA00>" + std::to_string(ShopItems::MANUAL_MODE_PRICE) + "</color>";
    if (coins >= ShopItems::MANUAL_MODE_PRICE) {
        MessageBoxConfig config;
        config.SetText(KSUtilites::ToFormat(Sl::GetValue("BuyManualDialog"), price));
        config.SetCancel();
        engine::Handle<Game> self(&_game);
        config.SetOk([self] {
            if (Game* game = self.Get()) game->BuyManualMode();
        });
        MessageBox::Show(config);
    } else {
        MessageBox::Show(KSUtilites::ToFormat(Sl::GetValue("NotEnoughMoneyForManual"), price), false, nullptr);
    }
}

bool RunShop::BuyManualMode() {
    bool bought = false;
    auto cached = BuyInOneWrite(ShopItems::ManualMode, ShopItems::MANUAL_MODE_PRICE, bought);
    if (!cached) return false;
    _game.ShowCoins(cached->Coins());
    _isManualModeOpened = true;
    SetActive(_game._manualModeLock.Get(), false);
    return true;
}

void RunShop::ChangeManualMode() {
    Game::_isManualMode = !Game::_isManualMode;
    if (MyButton* mode = _game._changeModeButton.Get()) {
        GameObject* object = &mode->Owner();
        mode->SetIsEnabled(false);
        engine::Handle<MyButton> handle(mode);
        engine::Tweens::Scale(object, 0.0f, 0.25f)
            .SetUpdate(engine::TweenUpdate::RealTime)
            .SetTarget(object)
            .OnComplete([self = engine::Handle<Game>(&_game), handle, object] {
                if (Game* game = self.Get()) {
                    SetActive(game->_autoModeImage.Get(), Game::_isManualMode);
                    SetActive(game->_manualModeImage.Get(), !Game::_isManualMode);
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
        SetActive(_game._autoModeImage.Get(), Game::_isManualMode);
        SetActive(_game._manualModeImage.Get(), !Game::_isManualMode);
    }
    if (Game::_isManualMode) {
        _game.HideTip();
        SlideToRight(ObjectOf(_game._playButton));
        SlideFromBottom(ObjectOf(_game._stopButton), true);
        SlideFromBottom(ObjectOf(_game._accelerateButton), true);
    } else {
        _game.ShowTip();
        SlideFromRight(ObjectOf(_game._playButton), true);
        SlideToBottom(ObjectOf(_game._accelerateButton));
        SlideToBottom(ObjectOf(_game._stopButton));
    }
}

